/*
 * Turns the rows of the habit store into what the habit screen shows for one selected day, and
 * writes the user's ticks, removals and prayer sub-habit ticks back. A full load seeds the prayers
 * when nothing is tracked, then builds the category list and then the month's progress. A tick is
 * stored together with its streak in one transaction; events, reloads, the evening reminder and
 * the goal checks follow only once that has committed. The selected day is shared by nearly all of
 * it, and the store is asked of the environment afresh at each call, with null meaning there is
 * nothing to read.
 */
#include "habits/HabitTrackerViewModel.h"

#include "habits/HabitCalendar.h"
#include "habits/HabitCatalogue.h"
#include "habits/HabitDays.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitNotificationManager.h"
#include "habits/HabitStore.h"
#include "ui-kit/Localization.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Runs longer than this many days are counted from all of the habit's rows rather than a recent window.
constexpr int runWindowDays = 62;
// Compared for equality with the run, so a run of 7 days is a milestone and one of 8 is not.
constexpr qint64 streakMilestones[] = {7, 30, 100};

QString saveFailureText()
{
    return appLocalized(QStringLiteral("Couldn't save your change. Try again."));
}

// The run of consecutive done days ending at `end`: 0 when `end` itself is not done.
qint64 runEndingAt(const QSet<QDate>& doneDays, QDate end)
{
    qint64 run = 0;
    // Walks back a day at a time and stops at the first gap. With the 3rd, 4th and 6th done, a run
    // ending at the 6th is 1 and one ending at the 4th is 2. An invalid `end` gives 0.
    for (QDate day = end; day.isValid() && doneDays.contains(day); day = day.addDays(-1))
        ++run;
    return run;
}

// The longest run of consecutive days among `doneDays`.
qint64 longestRun(const QSet<QDate>& doneDays)
{
    // A QSet has no order, so the days are sorted first; neighbours in the list can then be
    // compared. Days 1, 2, 4, 5, 6 give runs of 1, 2, 1, 2, 3 and so a longest of 3. An empty set
    // gives 0.
    QList<QDate> days(doneDays.begin(), doneDays.end());
    std::sort(days.begin(), days.end());
    qint64 longest = 0;
    qint64 run = 0;
    QDate previous;
    for (QDate day : days) {
        // The invalid `previous` of the first round starts the first run at 1, as any gap does
        // later.
        run = previous.isValid() && previous.addDays(1) == day ? run + 1 : 1;
        longest = std::max(longest, run);
        previous = day;
    }
    return longest;
}

QSet<QDate> doneDaysOf(const QList<HabitCompletion>& rows)
{
    QSet<QDate> days;
    for (const HabitCompletion& row : rows) {
        // A day that was ticked and then unticked keeps a row with isCompleted false, so the mere
        // presence of a row does not mean done.
        if (row.isCompleted)
            days.insert(row.day);
    }
    return days;
}

// The done habits of each day.
QHash<QDate, QSet<QString>> doneByDay(const QList<HabitCompletion>& rows)
{
    QHash<QDate, QSet<QString>> done;
    for (const HabitCompletion& row : rows) {
        if (row.isCompleted)
            done[row.day].insert(row.habitId);
    }
    return done;
}

// The tracked habits, which count on every day as the day's list shows them all, whenever each was
// added. Completions of a habit that is no longer tracked never count, so completed never exceeds total.
class TrackedHabits {
public:
    // Ids go into a set, so a habit counts once in the total however many rows name it.
    explicit TrackedHabits(const QList<SelectedHabit>& rows)
    {
        for (const SelectedHabit& row : rows)
            m_ids.insert(row.habitId);
    }

    bool isEmpty() const { return m_ids.isEmpty(); }

    // (completed, total) of a day whose done habits are `done`.
    std::pair<int, int> counts(const QSet<QString>& done) const
    {
        // Counts by looking up each done id among the tracked ones. With three tracked habits, and
        // a day on which two of them and one since removed are done, the result is (2, 3).
        int completed = 0;
        for (const QString& id : done)
            completed += m_ids.contains(id) ? 1 : 0;
        return {completed, int(m_ids.size())};
    }

private:
    QSet<QString> m_ids;
};

// The runs of consecutive done days ending at `end` of each habit in `habitIds`.
QHash<QString, qint64> runsEndingAt(const HabitStore& store, QDate end, const QList<QString>& habitIds)
{
    QHash<QString, QSet<QDate>> recent;
    // Both ends are included, so the window starts 61 days before `end` and holds 62 days. One
    // query serves all the habits.
    for (const HabitCompletion& row : store.completionsBetween(end.addDays(-(runWindowDays - 1)), end)) {
        if (row.isCompleted)
            recent[row.habitId].insert(row.day);
    }
    QHash<QString, qint64> runs;
    for (const QString& habitId : habitIds) {
        qint64 run = runEndingAt(recent.value(habitId), end);
        // A run that fills the window may go on before it, so exactly 62 has to be counted again
        // from all the habit's rows. A run of 61 or less met its gap inside the window and is
        // already exact.
        if (run >= runWindowDays)
            run = runEndingAt(doneDaysOf(store.completionsOf(habitId)), end);
        // Every requested habit gets an entry, with 0 for one that has no done day at `end`.
        runs.insert(habitId, run);
    }
    return runs;
}

// The first character of a name as the user sees it, upper-cased ("" for an empty name).
QString initialOf(const QString& name)
{
    if (name.isEmpty())
        return {};
    // Cuts at a grapheme boundary rather than after one QChar, so an emoji stored as a surrogate
    // pair, or a letter followed by a combining accent, stays whole. The finder returns -1 when it
    // has no boundary, and then one QChar is taken.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

} // namespace

HabitTrackerViewModel::HabitTrackerViewModel(QObject* parent) : HabitTrackerViewModel(HabitEnvironment::shared(), parent) {}

HabitTrackerViewModel::HabitTrackerViewModel(HabitEnvironment* environment, QObject* parent)
    : QObject(parent), m_environment(environment)
{
    // Relies on m_environment being set already in the initialiser list, since today() reads the
    // date from it.
    m_selectedDate = today();
}

HabitTrackerViewModel::~HabitTrackerViewModel() = default;

// A null environment gives a null store, so a non-null result also proves that m_environment can
// be used. The methods below that check only the store before calling the environment depend on
// this.
HabitStore* HabitTrackerViewModel::store() const
{
    return m_environment ? m_environment->store : nullptr;
}

// The environment's day comes first, so that the selected day, the headings and the reminders
// agree on one clock; the system date is used only without an environment.
QDate HabitTrackerViewModel::today() const
{
    return m_environment ? m_environment->today() : QDate::currentDate();
}

void HabitTrackerViewModel::setSelectedDate(QDate day)
{
    // An invalid day is ignored and the old selection stays, which keeps m_selectedDate usable in
    // queries. The setter itself reloads nothing: the categories and counts remain those of the
    // last load.
    if (!day.isValid() || day == m_selectedDate)
        return;
    m_selectedDate = day;
    emit selectedDateChanged();
}

QString HabitTrackerViewModel::selectedDayText() const
{
    return HabitDays::dayText(m_selectedDate);
}

void HabitTrackerViewModel::setSelectedDayText(const QString& day)
{
    // Text that does not parse gives an invalid QDate, which setSelectedDate ignores.
    setSelectedDate(QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
}

QString HabitTrackerViewModel::todayText() const
{
    return HabitDays::dayText(today());
}

void HabitTrackerViewModel::setShowDatePicker(bool show)
{
    if (show == m_showDatePicker)
        return;
    m_showDatePicker = show;
    emit showDatePickerChanged();
}

void HabitTrackerViewModel::setShowPrayerSubHabitsSheet(bool show)
{
    if (show == m_showPrayerSubHabitsSheet)
        return;
    m_showPrayerSubHabitsSheet = show;
    emit showPrayerSubHabitsSheetChanged();
}

void HabitTrackerViewModel::setPrayerSubHabitContext(const std::optional<std::pair<QString, QDate>>& context)
{
    // Notifies even when the context is unchanged, unlike the setters above, so opening the same
    // prayer and day again still reaches listeners.
    m_prayerSubHabitContext = context;
    emit prayerSubHabitContextChanged();
}

QVariantList HabitTrackerViewModel::habitCategoriesVariant() const
{
    QVariantList list;
    for (const DisplayHabitCategory& category : m_habitCategories)
        list.append(category.toVariant());
    return list;
}

QString HabitTrackerViewModel::prayerSubHabitHabitId() const
{
    return m_prayerSubHabitContext ? m_prayerSubHabitContext->first : QString();
}

QString HabitTrackerViewModel::prayerSubHabitDay() const
{
    return m_prayerSubHabitContext ? HabitDays::dayText(m_prayerSubHabitContext->second) : QString();
}

int HabitTrackerViewModel::selectedCompleted() const
{
    // The pair cached by the last loadDailyProgress, not a fresh read of the store; selectedTotal
    // reads the same pair, so the two always belong together.
    return m_selectedCounts.first;
}

int HabitTrackerViewModel::selectedTotal() const
{
    return m_selectedCounts.second;
}

QString HabitTrackerViewModel::progressTitle() const
{
    return HabitCalendar::progressTitle(m_selectedDate, today());
}

void HabitTrackerViewModel::reportSaveFailure()
{
    emit saveFailed(saveFailureText());
}

// ---- Loading

void HabitTrackerViewModel::loadAll()
{
    m_isLoading = true;
    emit isLoadingChanged();
    // Seeding comes before both loads, so the prayers it adds already show in this same load.
    ensurePrayerHabits();
    loadHabits();
    loadDailyProgress();
    m_isLoading = false;
    emit isLoadingChanged();

    const auto [completed, total] = selectedDayProgress();
    // The fraction is cut, not rounded: 2 of 3 gives 66. With nothing tracked the total is 0, and
    // the test avoids dividing by it.
    const int percentage = total < 1 ? 0 : int(double(completed) / double(total) * 100.0);
    if (m_environment)
        m_environment->capture(QStringLiteral("habit_progress_snapshot"), {{QStringLiteral("completed"), completed},
                                                                           {QStringLiteral("total"), total},
                                                                           {QStringLiteral("percentage"), percentage}});
}

void HabitTrackerViewModel::ensurePrayerHabits()
{
    HabitStore* habits = store();
    if (!habits)
        return;
    bool ok = false;
    // Seeds only when the store was read and holds no tracked habit at all; a single tracked habit
    // of whatever kind is enough to leave it alone.
    const QList<SelectedHabit> tracked = habits->selectedHabits(&ok);
    // A store that cannot be read is left alone: seeding it would replace the prayers' stored rows.
    if (!ok || !tracked.isEmpty())
        return;
    const QDateTime now = m_environment->now();
    // All the prayers are added or none. A part of them left behind would make the table
    // non-empty, and the check above would then keep the rest from ever being added; after a
    // rollback the next load tries again.
    habits->transaction([&] {
        for (const QString& habitId : HabitIds::prayerHabitIds()) {
            if (!habits->saveSelectedHabit({habitId, QString::fromLatin1(HabitIds::prayerCategory), true, now}))
                return false;
        }
        return true;
    });
}

void HabitTrackerViewModel::loadHabits()
{
    // Stays empty without a store, and is still published at the end, so the screen is cleared
    // rather than left with old rows.
    QList<DisplayHabitCategory> categories;
    if (HabitStore* habits = store()) {
        const QDate day = m_selectedDate;
        const QList<SelectedHabit> tracked = habits->selectedHabits();
        // Serves two purposes: its keys are the tracked habits, tested with contains() below, and
        // its values tell whether a row is a prayer. The first row of an id wins, and trackedIds
        // keeps the store's order.
        QHash<QString, bool> isPrayer;
        QList<QString> trackedIds;
        for (const SelectedHabit& row : tracked) {
            if (!isPrayer.contains(row.habitId)) {
                isPrayer.insert(row.habitId, row.isPrayer);
                trackedIds.append(row.habitId);
            }
        }

        QSet<QString> done;
        for (const HabitCompletion& row : habits->completionsBetween(day, day)) {
            if (row.isCompleted)
                done.insert(row.habitId);
        }
        QHash<QString, QSet<QString>> subHabits;
        for (const PrayerSubHabitCompletion& row : habits->subHabitCompletionsBetween(day, day)) {
            if (row.isCompleted)
                subHabits[row.habitId].insert(row.subHabitType);
        }
        // Only the best streak is taken from the stored row. The stored current streak belongs to
        // the day last toggled, which need not be the day shown, so the run is worked out from the
        // completions instead.
        QHash<QString, qint64> bestStreaks;
        for (const HabitStreak& row : habits->streaks()) {
            if (!bestStreaks.contains(row.habitId))
                bestStreaks.insert(row.habitId, row.bestStreak);
        }
        const QHash<QString, qint64> runs = runsEndingAt(*habits, day, trackedIds);

        const LocalizedBundle texts = appLocalizedBundle();
        for (const HabitCategoryDefinition& definition : builtInHabitCatalogue()) {
            DisplayHabitCategory category{definition.id, texts.localized(definition.nameKey), definition.sfSymbol, {}, false};
            for (const HabitDefinition& habit : definition.habits) {
                // The catalogue sets the order and the texts, the store decides what is shown: an
                // untracked habit is skipped, and a category left with none is dropped below. The
                // value() lookups fall back to 0 or an empty set for a habit without rows.
                if (!isPrayer.contains(habit.id))
                    continue;
                category.habits.append({habit.id, texts.localized(habit.nameKey), habit.sfSymbol, habit.backgroundColor,
                                        habit.iconColorHex, done.contains(habit.id), isPrayer.value(habit.id),
                                        runs.value(habit.id), bestStreaks.value(habit.id), std::nullopt,
                                        subHabits.value(habit.id)});
            }
            if (!category.habits.isEmpty())
                categories.append(category);
        }

        DisplayHabitCategory mine{QString::fromLatin1(HabitIds::customCategory), texts.localized(QStringLiteral("My Habits")),
                                  QStringLiteral("person.fill"), {}, false};
        for (const CustomHabit& custom : habits->customHabits()) {
            // A custom habit can exist without being tracked; only tracked ones are listed.
            if (!isPrayer.contains(custom.habitId))
                continue;
            mine.habits.append({custom.habitId, custom.name, QStringLiteral("star.fill"), customHabitColor(custom.colorName),
                                0xFF9800, done.contains(custom.habitId), false, runs.value(custom.habitId),
                                bestStreaks.value(custom.habitId), initialOf(custom.name), {}});
        }
        if (!mine.habits.isEmpty())
            categories.append(mine);
    }

    // A category is open until the user closes it; one closed stays closed while this model lives.
    for (DisplayHabitCategory& category : categories) {
        // The two sets tell a category not seen before, which opens, from one the user closed,
        // which is in the collapsed set. With the expanded set alone, each reload would open
        // closed categories again.
        if (!m_expandedCategories.contains(category.id) && !m_collapsedCategories.contains(category.id))
            m_expandedCategories.insert(category.id);
        category.isExpanded = m_expandedCategories.contains(category.id);
    }
    m_habitCategories = categories;
    emit habitCategoriesChanged();
}

void HabitTrackerViewModel::loadDailyProgress()
{
    if (!m_selectedDate.isValid())
        return;
    // Covers the whole month of the selected day and replaces the month held before.
    m_dailyProgress = monthProgress(m_selectedDate);
    // The selected day's counts and heading hang on this signal too, so they are read with every reload.
    m_selectedCounts = selectedDayProgress();
    emit dailyProgressChanged();
}

QHash<QString, float> HabitTrackerViewModel::monthProgress(QDate day) const
{
    HabitStore* habits = store();
    if (!habits || !day.isValid())
        return {};
    const TrackedHabits tracked(habits->selectedHabits());
    // Without a store or tracked habits the map is empty rather than full of zeros; lookups in it
    // then give 0 all the same.
    if (tracked.isEmpty())
        return {};
    const QDate first(day.year(), day.month(), 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    const QHash<QDate, QSet<QString>> done = doneByDay(habits->completionsBetween(first, last));

    QHash<QString, float> progress;
    // Each day of the month gets an entry, those still to come included. With four tracked habits
    // and three of them done the value is 0.75; a day without completions gets 0.
    for (QDate each = first; each <= last; each = each.addDays(1)) {
        const auto [completed, total] = tracked.counts(done.value(each));
        progress.insert(HabitDays::dayText(each), total > 0 ? float(completed) / float(total) : 0.0f);
    }
    return progress;
}

QVariantMap HabitTrackerViewModel::monthProgressVariant(const QString& day) const
{
    QVariantMap map;
    const QHash<QString, float> progress = monthProgress(QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    for (auto it = progress.cbegin(); it != progress.cend(); ++it)
        map.insert(it.key(), double(it.value()));
    return map;
}

double HabitTrackerViewModel::progressForDate(const QString& day) const
{
    // Answers from the month last loaded, so a day of another month gives 0 whatever the store
    // holds; monthProgress reads any month afresh.
    return m_dailyProgress.value(day, 0.0f);
}

std::pair<int, int> HabitTrackerViewModel::progressOf(QDate day) const
{
    if (!day.isValid())
        return {0, 0};
    // Takes the given day as its `today`, so the same count serves past days and the home screen's
    // card.
    return todayHabitProgress(store(), day);
}

std::pair<int, int> HabitTrackerViewModel::selectedDayProgress() const
{
    return progressOf(m_selectedDate);
}

// ---- Reminders

void HabitTrackerViewModel::scheduleReminders()
{
    if (!m_environment || !m_environment->reminders)
        return;
    // The store passed on may be null; only the environment and the reminders have been checked
    // here.
    m_environment->reminders->scheduleReminders(store());
}

void HabitTrackerViewModel::planEveningReminder()
{
    if (!m_environment || !m_environment->reminders)
        return;
    // Whatever day the screen shows, the reminder speaks of the day it fires on.
    HabitNotificationManager& reminders = *m_environment->reminders;
    // One day is used for both the counts and the schedule, so the numbers in the reminder match
    // the day it is for.
    const QDate day = reminders.eveningReminderDay();
    const auto [completed, total] = todayHabitProgress(store(), day);
    reminders.scheduleEveningReminder(completed, total, day);
}

// ---- Completion, streaks and goals

bool HabitTrackerViewModel::toggleCompletion(const QString& habitId)
{
    HabitStore* habits = store();
    if (!habits || habitId.isEmpty() || !m_selectedDate.isValid()) {
        reportSaveFailure();
        return false;
    }
    // Copied once, so the completion, the sub-habit ticks and the sheet all use the same day.
    const QDate day = m_selectedDate;
    const std::optional<HabitCompletion> existing = habits->completion(habitId, day);
    // No row yet means not done, so the first toggle ticks the habit; after that the stored value
    // is flipped.
    const bool nowDone = existing ? !existing->isCompleted : true;
    const bool prayer = HabitIds::isPrayerHabit(habitId);

    // Filled in inside the transaction but sent only after the commit, so a toggle that is rolled
    // back reports no milestone.
    std::optional<qint64> milestone;
    const bool stored = habits->transaction([&] {
        // The completion has to be written before updateStreak, which reads the habit's rows back
        // and would otherwise count the old state. A false from any step undoes them all, so ticks
        // and streak cannot drift apart.
        if (!habits->setCompletion(habitId, day, nowDone))
            return false;
        if (!updateStreak(habitId, &milestone))
            return false;
        // A prayer not prayed carries no deeds on that day.
        if (prayer && !nowDone && !habits->removeSubHabitCompletions(habitId, day))
            return false;
        return true;
    });
    if (!stored) {
        reportSaveFailure();
        return false;
    }

    const QVariantMap habitProperty{{QStringLiteral("habitId"), habitId}};
    m_environment->capture(nowDone ? QStringLiteral("habit_completed") : QStringLiteral("habit_uncompleted"), habitProperty);
    if (milestone)
        m_environment->capture(QStringLiteral("habit_streak_milestone"),
                               {{QStringLiteral("habitId"), habitId}, {QStringLiteral("streakCount"), *milestone}});

    if (prayer && nowDone) {
        // The context is set before the sheet is shown, so the sheet finds its prayer and day when
        // it opens. Unticking a prayer does not open it.
        setPrayerSubHabitContext(std::pair{habitId, day});
        setShowPrayerSubHabitsSheet(true);
    }
    loadHabits();
    loadDailyProgress();
    planEveningReminder();
    if (nowDone) {
        // Read again from the store after the change, so the goal check sees this tick counted.
        const auto [completed, total] = selectedDayProgress();
        checkDailyGoal(habitId, completed, total);
    }
    return true;
}

// Runs inside toggleCompletion's transaction, which has already checked the store; a null store is
// not handled here. False makes the caller roll back.
bool HabitTrackerViewModel::updateStreak(const QString& habitId, std::optional<qint64>* milestone)
{
    HabitStore* habits = store();
    bool ok = false;
    const QList<HabitCompletion> rows = habits->completionsOf(habitId, &ok);
    // A failed read comes back as no rows, which would look like a habit never done and store a
    // run of 0, so it is told apart by `ok`.
    if (!ok)
        return false;
    const QSet<QDate> doneDays = doneDaysOf(rows);
    const QDate day = m_selectedDate;
    // The run ends at the selected day, not at today, so unticking that day gives 0. If days 1 to
    // 3 and 5 to 7 are done, ticking day 4 while it is selected gives a current run of 4 and a
    // longest of 7.
    const qint64 current = runEndingAt(doneDays, day);

    HabitStreak streak = habits->streak(habitId).value_or(HabitStreak{habitId, 0, 0, std::nullopt});
    streak.habitId = habitId;
    streak.currentStreak = current;
    // The longest run the days hold now (a tick can join two runs); a best once seen is kept.
    streak.bestStreak = std::max(streak.bestStreak, longestRun(doneDays));
    // Unticking leaves the last completed date as it was.
    if (current >= 1)
        streak.lastCompletedDate = day;
    if (!habits->saveStreak(streak))
        return false;

    // An untick has a run of 0, which is no milestone, so only ticks can set it.
    if (std::find(std::begin(streakMilestones), std::end(streakMilestones), current) != std::end(streakMilestones))
        *milestone = current;
    return true;
}

void HabitTrackerViewModel::checkDailyGoal(const QString& habitId, int completed, int total)
{
    HabitStore* habits = store();
    // The store holds exactly one completed row in all. The habit's own rows answer most ticks: with
    // more than one of them done, the whole store need not be read.
    const auto completedCount = [](const QList<HabitCompletion>& rows) {
        return std::count_if(rows.cbegin(), rows.cend(), [](const HabitCompletion& row) { return row.isCompleted; });
    };
    // The second count reads every completion in the store, and && runs it only when this habit
    // has exactly one done row.
    if (completedCount(habits->completionsOf(habitId)) == 1 && completedCount(habits->completions()) == 1)
        m_environment->capture(QStringLiteral("habit_first_completion"), {{QStringLiteral("habitId"), habitId}});

    // The week and month checks are worth their reads only when the selected day is itself
    // complete, since that day is the last of both ranges.
    if (total > 0 && completed == total) {
        m_environment->capture(QStringLiteral("habit_daily_goal_met"),
                               {{QStringLiteral("totalHabits"), total},
                                {QStringLiteral("date"), HabitDays::dayText(m_selectedDate)}});
        checkPerfectWeek();
        checkPerfectMonth();
    }
}

// Needs a non-null store, which holds because it is reached only through a stored tick. With
// nothing tracked the total is 0 and no day is perfect. Past days are judged by the habits tracked
// now, so a habit added today makes earlier days without it incomplete.
bool HabitTrackerViewModel::everyDayPerfect(QDate first, QDate last) const
{
    HabitStore* habits = store();
    const TrackedHabits tracked(habits->selectedHabits());
    const QHash<QDate, QSet<QString>> done = doneByDay(habits->completionsBetween(first, last));
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const auto [completed, total] = tracked.counts(done.value(day));
        if (total < 1 || completed < total)
            return false;
    }
    return true;
}

void HabitTrackerViewModel::checkPerfectWeek()
{
    // Weeks run Monday to Sunday; a week is judged when its Sunday's goal is met.
    const QDate day = m_selectedDate;
    const QDate weekStart = HabitDays::weekStart(day);
    // Six days after the week's start is its Sunday, so on other days the comparison fails first
    // and the store is not read.
    if (weekStart.addDays(6) != day || !everyDayPerfect(weekStart, day))
        return;
    m_environment->capture(QStringLiteral("habit_perfect_week"), {{QStringLiteral("weekStart"), HabitDays::dayText(weekStart)}});
}

void HabitTrackerViewModel::checkPerfectMonth()
{
    const QDate day = m_selectedDate;
    const QDate first(day.year(), day.month(), 1);
    // On the 30th of a 31-day month this stops before reading anything; on the 31st all the days
    // from the 1st are checked.
    if (day.day() != day.daysInMonth() || !everyDayPerfect(first, day))
        return;
    m_environment->capture(QStringLiteral("habit_perfect_month"),
                           {{QStringLiteral("month"), day.month()}, {QStringLiteral("year"), day.year()}});
}

bool HabitTrackerViewModel::removeHabit(const QString& habitId)
{
    HabitStore* habits = store();
    // Prayers cannot be removed, and the refusal is silent: saveFailed is kept for changes that
    // could not be stored.
    if (habitId.isEmpty() || HabitIds::isPrayerHabit(habitId))
        return false;
    if (!habits) {
        reportSaveFailure();
        return false;
    }
    // Also refuses a row stored as a prayer whose id isPrayerHabit does not recognise.
    if (const std::optional<SelectedHabit> row = habits->selectedHabit(habitId); row && row->isPrayer)
        return false;

    // The tracking row, completions and streak go together, and a custom habit's definition with
    // them. If one removal fails, all are rolled back and the habit stays whole. A built-in habit
    // has no definition in the store to remove.
    const bool stored = habits->transaction([&] {
        if (!habits->removeSelectedHabit(habitId) || !habits->removeCompletions(habitId) || !habits->removeStreak(habitId))
            return false;
        return !HabitIds::isCustomHabit(habitId) || habits->removeCustomHabit(habitId);
    });
    if (!stored) {
        reportSaveFailure();
        return false;
    }
    m_environment->capture(QStringLiteral("habit_removed"), {{QStringLiteral("habitId"), habitId}});
    // One habit fewer changes the total of every day, so the month's progress and the evening
    // reminder are worked out again too.
    loadHabits();
    loadDailyProgress();
    planEveningReminder();
    return true;
}

void HabitTrackerViewModel::toggleCategoryExpansion(const QString& categoryId)
{
    // An id sits in one of the two sets at a time; moving it to the collapsed set is what makes
    // loadHabits keep it closed.
    const bool expanded = !m_expandedCategories.contains(categoryId);
    if (expanded) {
        m_expandedCategories.insert(categoryId);
        m_collapsedCategories.remove(categoryId);
    } else {
        m_expandedCategories.remove(categoryId);
        m_collapsedCategories.insert(categoryId);
    }
    if (m_environment)
        m_environment->capture(QStringLiteral("habit_category_toggled"),
                               {{QStringLiteral("categoryId"), categoryId}, {QStringLiteral("expanded"), expanded}});
    // Updates the list in place, since opening or closing a category changes nothing in the store
    // that would need a reload.
    for (DisplayHabitCategory& category : m_habitCategories) {
        if (category.id == categoryId)
            category.isExpanded = expanded;
    }
    emit habitCategoriesChanged();
}

// ---- Prayer sub-habits

void HabitTrackerViewModel::openPrayerSubHabits(const QString& habitId)
{
    setPrayerSubHabitContext(std::pair{habitId, m_selectedDate});
    setShowPrayerSubHabitsSheet(true);
}

QHash<PrayerSubHabitType, bool> HabitTrackerViewModel::prayerSubHabitStates(const QString& habitId, QDate day) const
{
    // Each sub-habit type gets an entry, false when it has no row, so the caller can list them all
    // without testing for missing keys. A null store or an invalid day gives all false.
    QHash<PrayerSubHabitType, bool> states;
    QList<PrayerSubHabitCompletion> rows;
    if (HabitStore* habits = store(); habits && day.isValid())
        rows = habits->subHabitCompletionsOf(habitId, day);
    for (PrayerSubHabitType type : allPrayerSubHabitTypes()) {
        const QString raw = rawValue(type);
        const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const PrayerSubHabitCompletion& each) {
            return each.habitId == habitId && each.day == day && each.subHabitType == raw;
        });
        states.insert(type, row != rows.cend() && row->isCompleted);
    }
    return states;
}

QVariantMap HabitTrackerViewModel::prayerSubHabitStatesVariant(const QString& habitId, const QString& day) const
{
    QVariantMap map;
    const QHash<PrayerSubHabitType, bool> states =
        prayerSubHabitStates(habitId, QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        map.insert(rawValue(it.key()), it.value());
    return map;
}

bool HabitTrackerViewModel::togglePrayerSubHabit(const QString& habitId, QDate day, PrayerSubHabitType type)
{
    HabitStore* habits = store();
    if (!habits || habitId.isEmpty() || !day.isValid()) {
        reportSaveFailure();
        return false;
    }
    // A sub-habit without a row reads as not ticked, so its first toggle ticks it.
    const bool ticked = prayerSubHabitStates(habitId, day).value(type);
    if (!habits->setSubHabitCompletion(habitId, day, rawValue(type), !ticked)) {
        reportSaveFailure();
        return false;
    }
    // Only the category list is reloaded: daily progress counts habit completions, not sub-habit
    // ticks, so the month's values and the reminder stay right.
    loadHabits();
    return true;
}

bool HabitTrackerViewModel::togglePrayerSubHabitVariant(const QString& habitId, const QString& day, const QString& subHabitType)
{
    const std::optional<PrayerSubHabitType> type = prayerSubHabitType(subHabitType);
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    // A type or day that cannot be read is refused without saveFailed, before anything reaches the
    // store.
    if (!type || !date.isValid())
        return false;
    return togglePrayerSubHabit(habitId, date, *type);
}
