#pragma once

#include "habits/HabitModels.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct sqlite3;

// The habit tracker's store: one SQLite file in a folder of the application's own, with the five
// kinds of rows as tables (selected habits, completions, streaks, custom habits, prayer sub-habit
// ticks). Habit ids are unique in the selected, custom and streak tables; completions are unique per
// habit and day, sub-habit ticks per habit, day and sub-habit (unique indexes), so a day can never count
// twice. The schema is versioned and migrated in numbered steps when the store opens. Every write is one
// transaction; `transaction` groups several. Every text reaches SQLite as a bound value.
//
// Reads that fail give no rows and set *ok to false when asked; writes return whether they were stored.
// Rows come back in the order they were first inserted. GUI thread only.
class HabitStore {
public:
    // The store's file name in its folder.
    static QString fileName(); // "habits.sqlite"

    // Opens the store in `folder` (made when missing), migrating its schema to the current version. A
    // file that is not a sound habit store (damaged anywhere in its pages, of another shape, or with an
    // index the writes rely on missing or not unique) is set aside beside it under a new name
    // ("habits.sqlite.damaged-<UTC stamp>") and a fresh store is made. A store written by a newer version
    // is neither changed nor moved: it stays for that version, and the open fails with a warning (and
    // *keptForNewerVersion set, when asked). Null when no store can be opened at all.
    static std::unique_ptr<HabitStore> open(const QString& folder, bool* keptForNewerVersion = nullptr);

    // The data wipe: closes nothing (the caller drops its store first) and removes the store's files
    // (with SQLite's companions) from `folder`. True when none is left.
    static bool erase(const QString& folder);

    ~HabitStore();
    HabitStore(const HabitStore&) = delete;
    HabitStore& operator=(const HabitStore&) = delete;

    QString path() const;
    // The schema version the file holds (the newest after open).
    int schemaVersion() const;
    static int currentSchemaVersion();

    // Runs `work` as one transaction: committed when it returns true, rolled back otherwise (and when a
    // statement inside fails). Nested calls join the outer transaction. Returns whether it committed.
    bool transaction(const std::function<bool()>& work);

    // Selected habits.
    QList<SelectedHabit> selectedHabits(bool* ok = nullptr) const;
    std::optional<SelectedHabit> selectedHabit(const QString& habitId) const;
    // Inserts, or replaces the row of the same habit id with these values.
    bool saveSelectedHabit(const SelectedHabit& habit);
    bool removeSelectedHabit(const QString& habitId);

    // Custom habits.
    QList<CustomHabit> customHabits(bool* ok = nullptr) const;
    std::optional<CustomHabit> customHabit(const QString& habitId) const;
    bool saveCustomHabit(const CustomHabit& habit);
    bool removeCustomHabit(const QString& habitId);

    // Completions. `completionsBetween` takes the days from `first` to `last`, both included.
    QList<HabitCompletion> completions(bool* ok = nullptr) const;
    QList<HabitCompletion> completionsBetween(QDate first, QDate last, bool* ok = nullptr) const;
    QList<HabitCompletion> completionsOf(const QString& habitId, bool* ok = nullptr) const;
    std::optional<HabitCompletion> completion(const QString& habitId, QDate day) const;
    // Sets the habit's row of that day (made when missing).
    bool setCompletion(const QString& habitId, QDate day, bool isCompleted);
    bool removeCompletions(const QString& habitId);

    // Streaks.
    QList<HabitStreak> streaks(bool* ok = nullptr) const;
    std::optional<HabitStreak> streak(const QString& habitId) const;
    bool saveStreak(const HabitStreak& streak);
    bool removeStreak(const QString& habitId);

    // Prayer sub-habit ticks.
    QList<PrayerSubHabitCompletion> subHabitCompletions(bool* ok = nullptr) const;
    QList<PrayerSubHabitCompletion> subHabitCompletionsBetween(QDate first, QDate last, bool* ok = nullptr) const;
    QList<PrayerSubHabitCompletion> subHabitCompletionsOf(const QString& habitId, QDate day, bool* ok = nullptr) const;
    // Sets the tick of that habit, day and sub-habit raw value (made when missing).
    bool setSubHabitCompletion(const QString& habitId, QDate day, const QString& subHabitType, bool isCompleted);
    // Removes the habit's ticks of that day.
    bool removeSubHabitCompletions(const QString& habitId, QDate day);

private:
    explicit HabitStore(QString path);
    struct Private;
    std::unique_ptr<Private> d;
};

// Today's (completed, total) for the home screen's habit card: total counts the tracked habits, and
// completed the tracked habits done on `today` (a completion of a habit no longer tracked does not
// count, so it is never more than total). (0, 0) without a store or when the store cannot be read.
std::pair<int, int> todayHabitProgress(const HabitStore* store, QDate today);
