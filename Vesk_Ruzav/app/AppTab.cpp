/*
 * Holds the texts of the main window's tabs in one constant table and answers every question from
 * it: by position when the tab is known, by a scan when only its raw value is.
 */
#include "app/AppTab.h"

namespace {

struct TabRow {
    AppTab tab;
    const char* rawValue;
    const char* title;
    const char* selectedSymbol;
    const char* symbol;
    const char* event; // nullptr: none
};

// Rows have to stand in the enum's declaration order, since row() uses the enum's number as the
// index: prayers is 3 and so needs the fourth row. A new tab needs its row at the matching place,
// otherwise lookups give another tab's texts or read past the end.
constexpr TabRow rows[] = {
    {AppTab::home, "home", "Home", "house.fill", "house", "home_tab_opened"},
    {AppTab::blocker, "blocker", "Blocker", "hand.raised.fill", "hand.raised", nullptr},
    {AppTab::habitTracker, "habitTracker", "Habits", "checkmark.circle.fill", "checkmark.circle",
     "habit_tracker_tab_opened"},
    {AppTab::prayers, "prayers", "Prayers", "moon.stars.fill", "moon.stars", "prayers_tab_opened"},
    {AppTab::parentalControl, "parentalControl", "Parental", "figure.and.child.holdinghands",
     "figure.and.child.holdinghands", "parental_tab_opened"},
    {AppTab::analytics, "analytics", "Analytics", "chart.bar.fill", "chart.bar", "analytics_tab_opened"},
    {AppTab::profile, "profile", "Profile", "person.fill", "person", "profile_tab_opened"},
};

const TabRow& row(AppTab tab)
{
    return rows[static_cast<int>(tab)];
}

} // namespace

namespace AppTabs {

const QList<AppTab>& all()
{
    // Built from the table on the first call; later calls return the same list, so the reference
    // stays good while the program runs.
    static const QList<AppTab> tabs = [] {
        QList<AppTab> list;
        for (const TabRow& r : rows)
            list << r.tab;
        return list;
    }();
    return tabs;
}

QString rawValue(AppTab tab)
{
    return QString::fromLatin1(row(tab).rawValue);
}

std::optional<AppTab> fromRawValue(const QString& rawValue)
{
    for (const TabRow& r : rows) {
        if (rawValue == QLatin1String(r.rawValue))
            return r.tab;
    }
    return std::nullopt;
}

QString title(AppTab tab)
{
    return QString::fromLatin1(row(tab).title);
}

QString symbol(AppTab tab, bool selected)
{
    return QString::fromLatin1(selected ? row(tab).selectedSymbol : row(tab).symbol);
}

std::optional<QString> openedEvent(AppTab tab)
{
    // Tested first because a null pointer here means that no event is recorded, which callers must
    // be able to tell from an empty name.
    if (!row(tab).event)
        return std::nullopt;
    return QString::fromLatin1(row(tab).event);
}

} // namespace AppTabs
