#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

// The values the habit view models hand to the screens: the daily list (DisplayHabitCategory,
// DisplayHabitItem) and one report period (WeeklyReportData, MonthlyReportData, YearlyReportData).
// Plain values, built whole by their builders; every number in them is computed there.

struct DisplayHabitItem {
    QString id;
    QString name;
    QString sfSymbol;          // "star.fill" for the user's own habits
    QColor backgroundColor;
    int iconColorHex = 0;      // 0xFF9800 for the user's own habits
    bool isCompleted = false;  // done on the selected day
    bool isPrayer = false;
    qint64 currentStreak = 0;
    qint64 bestStreak = 0;
    std::optional<QString> customInitial; // the first character of a custom habit's name, upper-cased
    QSet<QString> completedSubHabits;     // sub-habit raw values ticked on the selected day

    friend bool operator==(const DisplayHabitItem&, const DisplayHabitItem&) = default;

    // For QML: every field by its name; backgroundColor as a colour, customInitial "" when absent,
    // completedSubHabits as a list in the sub-habits' order.
    QVariantMap toVariant() const;
};
size_t qHash(const DisplayHabitItem& item, size_t seed = 0);

struct DisplayHabitCategory {
    QString id;        // a catalogue category, or "my_habits"
    QString name;      // localised ("My Habits" for the user's own)
    QString sfSymbol;  // "person.fill" for the user's own
    QList<DisplayHabitItem> habits;
    bool isExpanded = false;

    QVariantMap toVariant() const; // with "habits" as a list of item maps
};

struct HabitReportInfo {
    QString habitId;
    QString name;
    QString sfSymbol;
    QColor backgroundColor;
    bool isCustom = false;
    QDateTime dateAdded;

    QVariantMap toVariant() const;
};

struct PrayerSubHabitStats {
    qint64 masjidCount = 0;
    qint64 adhkarCount = 0;
    qint64 ayatulKursiCount = 0;
    qint64 totalPrayerCompletions = 0;

    friend bool operator==(const PrayerSubHabitStats&, const PrayerSubHabitStats&) = default;
    QVariantMap toVariant() const;
};

struct WeeklyStats {
    qint64 metPercentage = 0;
    qint64 bestDayCount = 0;
    qint64 totalDone = 0;
    qint64 bestStreak = 0;

    friend bool operator==(const WeeklyStats&, const WeeklyStats&) = default;
};

struct WeeklyReportData {
    QList<HabitReportInfo> habits;
    QList<QList<bool>> completionGrid; // one row per habit, 7 cells, Monday first
    std::optional<int> bestDayIndex;
    QList<int> perfectDayIndices;
    WeeklyStats stats;
    QList<QDate> weekDates;            // Monday first
    std::optional<PrayerSubHabitStats> prayerSubHabitStats;

    QVariantMap toVariant() const;     // bestDayIndex -1 when absent; prayerSubHabitStats null when absent
};

struct MonthlyHabitCard {
    HabitReportInfo info;
    QSet<int> completedDays;           // days of the month, 1-based
    QList<std::optional<QDate>> calendarCells;
    qint64 completionPercentage = 0;   // 0...100
    qint64 bestStreak = 0;
    bool isPerfect = false;
    qint64 daysInMonth = 0;
    qint64 daysPassed = 0;

    QVariantMap toVariant() const;     // calendarCells as dates or null; completedDays as a sorted list
};

struct MonthlyReportData {
    QList<MonthlyHabitCard> habitCards;
    std::optional<PrayerSubHabitStats> prayerSubHabitStats;

    QVariantMap toVariant() const;
};

enum class HeatmapCell { completed, missed, future, empty };
QString heatmapCellName(HeatmapCell cell); // "completed", "missed", "future", "empty"

struct YearlyHabitRow {
    HabitReportInfo info;
    qint64 completionPercentage = 0;   // 0...100
    qint64 bestStreak = 0;
    QList<QList<HeatmapCell>> heatmapWeeks; // Monday-first weeks covering the year, at most 54

    QVariantMap toVariant() const;     // heatmapWeeks as lists of cell names
};

struct YearlyReportData {
    QList<YearlyHabitRow> habitRows;
    int year = 0;
    std::optional<PrayerSubHabitStats> prayerSubHabitStats;

    QVariantMap toVariant() const;
};
