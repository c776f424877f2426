#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Reading the query items of a browser tab's address as the tab shows it (the address's own
// components, not resolved against anything). Pure; any thread.
namespace BrowserAddress {

// The first query item named exactly `name`: nullopt when there is none; otherwise its value,
// percent-decoded, or nullopt inside when the item has no "=" at all.
std::optional<std::optional<QString>> firstQueryItem(const QUrl& url, const QString& name);

// The value of the first query item named `name`; nothing when it is missing or has no value.
std::optional<QString> queryValue(const QUrl& url, const QString& name);

} // namespace BrowserAddress
