#include "habits/HabitRecords.h"

#include "habits/HabitModels.h"

#include <QHashFunctions>
#include <QVariantList>

#include <algorithm>

namespace {

// QSet iterates in an unspecified order that can differ between runs, so the days are copied and
// sorted: {12, 3, 7} becomes 3, 7, 12.
QVariantList sortedDays(const QSet<int>& days)
{
    QList<int> sorted(days.begin(), days.end());
    std::sort(sorted.begin(), sorted.end());
    QVariantList list;
    for (int day : sorted)
        list.append(day);
    return list;
}

// An absent value becomes an invalid QVariant rather than a map of zeros, so a screen can tell "no
// figures" from "all counts are 0".
QVariant statsVariant(const std::optional<PrayerSubHabitStats>& stats)
{
    return stats ? QVariant(stats->toVariant()) : QVariant();
}

} // namespace

QVariantMap DisplayHabitItem::toVariant() const
{
    // Walks the known types instead of the set, which gives a stable order and drops any raw value
    // that matches no known type.
    QVariantList subHabits;
    for (PrayerSubHabitType type : allPrayerSubHabitTypes()) {
        if (completedSubHabits.contains(rawValue(type)))
            subHabits.append(rawValue(type));
    }
    // iconColor is derived from iconColorHex, with the alpha bits ignored: 0xFF9800 gives an
    // opaque red 255, green 152, blue 0. An absent customInitial and an empty one look the same
    // from here on.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("sfSymbol"), sfSymbol},
            {QStringLiteral("backgroundColor"), backgroundColor},
            {QStringLiteral("iconColorHex"), iconColorHex},
            {QStringLiteral("iconColor"), QColor::fromRgb(QRgb(iconColorHex))},
            {QStringLiteral("isCompleted"), isCompleted},
            {QStringLiteral("isPrayer"), isPrayer},
            {QStringLiteral("currentStreak"), currentStreak},
            {QStringLiteral("bestStreak"), bestStreak},
            {QStringLiteral("customInitial"), customInitial.value_or(QString())},
            {QStringLiteral("completedSubHabits"), subHabits}};
}

// Items that compare equal must hash equal, so only values that operator== also compares go in.
// The has_value() flag separates an absent initial from an empty one, which value_or() alone would
// merge.
size_t qHash(const DisplayHabitItem& item, size_t seed)
{
    // Sets hash alike whatever order they were filled in.
    size_t subHabits = 0;
    // XOR gives the same result in any order, and a set holds no duplicates that could cancel each
    // other out. The seed is mixed in once, below.
    for (const QString& value : item.completedSubHabits)
        subHabits ^= qHash(value);
    return qHashMulti(seed, item.id, item.name, item.sfSymbol, item.backgroundColor.rgba(), item.iconColorHex,
                      item.isCompleted, item.isPrayer, item.currentStreak, item.bestStreak,
                      item.customInitial.value_or(QString()), item.customInitial.has_value(), subHabits);
}

QVariantMap DisplayHabitCategory::toVariant() const
{
    QVariantList items;
    for (const DisplayHabitItem& item : habits)
        items.append(item.toVariant());
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("sfSymbol"), sfSymbol},
            {QStringLiteral("habits"), items},
            {QStringLiteral("isExpanded"), isExpanded}};
}

QVariantMap HabitReportInfo::toVariant() const
{
    return {{QStringLiteral("habitId"), habitId},
            {QStringLiteral("name"), name},
            {QStringLiteral("sfSymbol"), sfSymbol},
            {QStringLiteral("backgroundColor"), backgroundColor},
            {QStringLiteral("isCustom"), isCustom},
            {QStringLiteral("dateAdded"), dateAdded}};
}

QVariantMap PrayerSubHabitStats::toVariant() const
{
    return {{QStringLiteral("masjidCount"), masjidCount},
            {QStringLiteral("adhkarCount"), adhkarCount},
            {QStringLiteral("ayatulKursiCount"), ayatulKursiCount},
            {QStringLiteral("totalPrayerCompletions"), totalPrayerCompletions}};
}

// The weekly stats are flattened: their four figures are top-level keys beside the grid, not a
// nested map.
QVariantMap WeeklyReportData::toVariant() const
{
    QVariantList infos;
    for (const HabitReportInfo& info : habits)
        infos.append(info.toVariant());
    QVariantList grid;
    for (const QList<bool>& row : completionGrid) {
        QVariantList cells;
        for (bool cell : row)
            cells.append(cell);
        // The QVariant wrapper keeps the row as one element. Appending the bare list would pick
        // QList's list overload and spill its seven cells into the grid.
        grid.append(QVariant(cells));
    }
    QVariantList perfect;
    for (int index : perfectDayIndices)
        perfect.append(index);
    QVariantList dates;
    for (QDate date : weekDates)
        dates.append(date);
    return {{QStringLiteral("habits"), infos},
            {QStringLiteral("completionGrid"), grid},
            {QStringLiteral("bestDayIndex"), bestDayIndex.value_or(-1)},
            {QStringLiteral("perfectDayIndices"), perfect},
            {QStringLiteral("metPercentage"), stats.metPercentage},
            {QStringLiteral("bestDayCount"), stats.bestDayCount},
            {QStringLiteral("totalDone"), stats.totalDone},
            {QStringLiteral("bestStreak"), stats.bestStreak},
            {QStringLiteral("weekDates"), dates},
            {QStringLiteral("prayerSubHabitStats"), statsVariant(prayerSubHabitStats)}};
}

QVariantMap MonthlyHabitCard::toVariant() const
{
    // Blank cells stay in the list as invalid values, since a date's position decides where it
    // lands in the calendar.
    QVariantList cells;
    for (const std::optional<QDate>& cell : calendarCells)
        cells.append(cell ? QVariant(*cell) : QVariant());
    return {{QStringLiteral("info"), info.toVariant()},
            {QStringLiteral("completedDays"), sortedDays(completedDays)},
            {QStringLiteral("calendarCells"), cells},
            {QStringLiteral("completionPercentage"), completionPercentage},
            {QStringLiteral("bestStreak"), bestStreak},
            {QStringLiteral("isPerfect"), isPerfect},
            {QStringLiteral("daysInMonth"), daysInMonth},
            {QStringLiteral("daysPassed"), daysPassed}};
}

QVariantMap MonthlyReportData::toVariant() const
{
    QVariantList cards;
    for (const MonthlyHabitCard& card : habitCards)
        cards.append(card.toVariant());
    return {{QStringLiteral("habitCards"), cards},
            {QStringLiteral("prayerSubHabitStats"), statsVariant(prayerSubHabitStats)}};
}

QString heatmapCellName(HeatmapCell cell)
{
    // With no default case, a compiler can warn when a new enumerator lacks a name. The empty
    // string is reached only by a value outside the enumerators.
    switch (cell) {
    case HeatmapCell::completed:
        return QStringLiteral("completed");
    case HeatmapCell::missed:
        return QStringLiteral("missed");
    case HeatmapCell::future:
        return QStringLiteral("future");
    case HeatmapCell::empty:
        return QStringLiteral("empty");
    }
    return {};
}

QVariantMap YearlyHabitRow::toVariant() const
{
    QVariantList weeks;
    for (const QList<HeatmapCell>& week : heatmapWeeks) {
        QVariantList cells;
        for (HeatmapCell cell : week)
            cells.append(heatmapCellName(cell));
        // Wrapped for the same reason as the weekly grid rows, so that each week stays a list of
        // its own.
        weeks.append(QVariant(cells));
    }
    return {{QStringLiteral("info"), info.toVariant()},
            {QStringLiteral("completionPercentage"), completionPercentage},
            {QStringLiteral("bestStreak"), bestStreak},
            {QStringLiteral("heatmapWeeks"), weeks}};
}

QVariantMap YearlyReportData::toVariant() const
{
    QVariantList rows;
    for (const YearlyHabitRow& row : habitRows)
        rows.append(row.toVariant());
    return {{QStringLiteral("habitRows"), rows},
            {QStringLiteral("year"), year},
            {QStringLiteral("prayerSubHabitStats"), statsVariant(prayerSubHabitStats)}};
}
