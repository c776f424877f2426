#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The rows of the habit store. Rows belong together only through the same `habitId` text. Days are
// calendar dates (see HabitDays): the store keeps one completion row per habit and day, and one
// sub-habit row per habit, day and sub-habit.

// A habit the user tracks (built-in or custom).
struct SelectedHabit {
    QString habitId;     // a built-in habit's id, or a CustomHabit's "custom_<uuid>"
    QString categoryId;  // the catalogue category; "my_habits" for a custom habit
    bool isPrayer = false;
    QDateTime dateAdded; // the instant it was added

    friend bool operator==(const SelectedHabit&, const SelectedHabit&) = default;
};

// Whether one habit was done on one day.
struct HabitCompletion {
    QString habitId;
    QDate day;
    bool isCompleted = false;

    friend bool operator==(const HabitCompletion&, const HabitCompletion&) = default;
};

// A habit the user created; tracked while a SelectedHabit with its id exists.
struct CustomHabit {
    QString habitId;     // "custom_" + a new random UUID's text
    QString name;        // trimmed, never empty
    QString colorName;   // a name of customHabitColorTable
    QDateTime dateCreated;

    friend bool operator==(const CustomHabit&, const CustomHabit&) = default;
};

// The stored streak of one habit.
struct HabitStreak {
    QString habitId;
    qint64 currentStreak = 0;
    qint64 bestStreak = 0;   // never lowered
    std::optional<QDate> lastCompletedDate;

    friend bool operator==(const HabitStreak&, const HabitStreak&) = default;
};

// The deeds that can be ticked with a completed prayer, in their listing order.
enum class PrayerSubHabitType { prayedInMasjid, prayedAdhkar, recitedAyatulKursi };

// "prayed_in_masjid", "prayed_adhkar", "recited_ayatul_kursi".
QString rawValue(PrayerSubHabitType type);
// The type of a raw value, exactly as written (any other text: none).
std::optional<PrayerSubHabitType> prayerSubHabitType(const QString& rawValue);
// The three types in their order.
QList<PrayerSubHabitType> allPrayerSubHabitTypes();

// One sub-habit of one prayer on one day.
struct PrayerSubHabitCompletion {
    QString habitId;       // one of the five prayer habits
    QDate day;
    QString subHabitType;  // a PrayerSubHabitType raw value
    bool isCompleted = false;

    friend bool operator==(const PrayerSubHabitCompletion&, const PrayerSubHabitCompletion&) = default;
};

// The five prayer habits' ids, in prayer order, and the category of the user's own habits.
namespace HabitIds {
inline constexpr const char* prayerCategory = "prayers";
inline constexpr const char* customCategory = "my_habits";
inline constexpr const char* customPrefix = "custom_";
QList<QString> prayerHabitIds(); // "fajr_prayer", "dhuhr_prayer", "asr_prayer", "maghrib_prayer", "ishaa_prayer"
bool isPrayerHabit(const QString& habitId);
bool isCustomHabit(const QString& habitId);
} // namespace HabitIds
