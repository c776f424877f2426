#pragma once

#include <QList>
#include <QString>

#include <optional>

// The tabs of the main window, in the order the sidebar lists them. Each tab has a raw value (its
// identity in QML and in stored state), a title (a text key of the catalogues), a symbol in a selected
// and a plain variant, and the analytics event recorded when it is opened (the Blocker tab has none).
enum class AppTab { home, blocker, habitTracker, prayers, parentalControl, analytics, profile };

namespace AppTabs {

// Every tab in declaration order.
const QList<AppTab>& all();

QString rawValue(AppTab tab);
// The tab of that raw value; nothing for any other text (the comparison is exact).
std::optional<AppTab> fromRawValue(const QString& rawValue);

// The title's text key; it is also the English title.
QString title(AppTab tab);
QString symbol(AppTab tab, bool selected);
// The event recorded when the tab is opened; nothing for the Blocker tab.
std::optional<QString> openedEvent(AppTab tab);

} // namespace AppTabs
