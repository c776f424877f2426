#pragma once

#include "backend/TokenInfo.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Reading the addresses through which the account service's pages return to the application.
namespace SignInCallback {

// One item of a query as it was written: the name, and the value when the item has "=".
struct QueryItem {
    QString name;
    std::optional<QString> value;
    bool operator==(const QueryItem&) const = default;
};

// The query items of `url`, split at "&" and at each item's first "=", each part percent-decoded ("+"
// stays "+"). Nothing when the address has no query; an empty query has no items.
std::optional<QList<QueryItem>> queryItems(const QUrl& url);

// The value of the first item named exactly `name` (case matters); nothing when there is no such item
// or it has no value.
std::optional<QString> firstValue(const QList<QueryItem>& items, const QString& name);

// The access token that a sign-in callback carries in its first "token" item. Throws VeskIdError:
// invalidResponse when the address has no query items at all, invalidToken when the item is missing,
// has no value, or is empty (a sign-in must come back with a token). The token is a secret: never log it.
TokenInfo tokenFromCallback(const QUrl& callback);

} // namespace SignInCallback
