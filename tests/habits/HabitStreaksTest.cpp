// Ticks and unticks: one row per habit and day, the streak recount, the milestones and the day, week and
// month goals.
#include "HabitTrackerRig.h"

#include "habits/HabitDays.h"

#include <functional>

namespace {

using Event = platform::RecordingAnalytics::Event;
using Range = std::pair<QDate, QDate>;

QDate dec(int day) { return QDate(2026, 12, day); }
QDate nov(int day) { return QDate(2026, 11, day); }
QDate oct(int day) { return QDate(2026, 10, day); }

Event event(const char* name, QVariantMap properties = {})
{
    return {QString::fromLatin1(name), properties};
}

} // namespace

// A day that is ticked, unticked and ticked again keeps a single stored row whose flag changes.
// The events are compared as one ordered list, so a missing, extra or reordered event fails the
// test too.
TEST(HabitStreaks, OneRowPerHabitAndDay)
{
    HabitTrackerRig rig;
    const QString habit = QStringLiteral("custom_run");
    rig.trackCustom(habit, QStringLiteral("run"), dec(1));
    auto tracker = rig.tracker();
    tracker->loadAll();
    rig.client.clear();

    for (bool expected : {true, false, true}) {
        ASSERT_TRUE(tracker->toggleCompletion(habit));
        const QList<HabitCompletion> rows = rig.store->completionsOf(habit);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().day, dec(17));
        EXPECT_EQ(rows.first().isCompleted, expected);
    }
    const QVariantMap id{{"habitId", habit}};
    QList<Event> events = rig.events();
    // The rig gives the reminders the same analytics, so their scheduling event has to be taken
    // out before the lists can match.
    events.removeIf([](const Event& e) { return e.name == QLatin1String("habit_evening_notification_scheduled"); });
    // The third toggle repeats habit_first_completion because the untick left no completed day, so
    // the store again holds exactly one. The goal is met with one habit out of one, and the untick
    // sends only its own event.
    EXPECT_EQ(events, (QList<Event>{event("habit_completed", id), event("habit_first_completion", id),
                                          event("habit_daily_goal_met", {{"totalHabits", 1}, {"date", "2026-12-17"}}),
                                          event("habit_uncompleted", id),
                                          event("habit_completed", id), event("habit_first_completion", id),
                                          event("habit_daily_goal_met", {{"totalHabits", 1}, {"date", "2026-12-17"}})}));
}

// Each case fills the store directly, flips one day through the tracker, then checks the saved
// streak, the list's row and the milestone event. The current run is counted back from the toggled
// day, not from today, while the best run may lie anywhere in the stored days.
TEST(HabitStreaks, RunsAndBestRuns)
{
    // Today is Thursday 17 December 2026. `done` is stored first, then `tick` is toggled on that day.
    struct Case {
        const char* name;
        // Both ends are included: {dec(15), dec(16)} is two done days.
        QList<Range> done;
        // A record saved beforehand, with the current run before the best. Empty means no streak
        // is stored before the toggle.
        std::optional<HabitStreak> stored;
        // The toggle turns this day off when `done` already covers it.
        QDate tick;
        qint64 current;
        qint64 best;
        std::optional<QDate> last;
        std::optional<qint64> milestone;
    };
    const QString h = QStringLiteral("custom_h");
    // 17 to 30 November is 14 days and 1 to 15 December is 15, so the tick on the 16th makes 30.
    // Ticking the 4th between 1 to 3 and 5 to 9 gives a current run of 4, since counting ends at
    // the ticked day, but a best of 9. For 20 October the run back to the 11th is 10, and 11
    // October to 5 November is 21 + 5 = 26. The first untick leaves a run of only 2, yet the best
    // stays at the stored 3.
    const Case cases[] = {
        {"three in a row", {{dec(15), dec(16)}}, HabitStreak{h, 2, 2, dec(16)}, dec(17), 3, 3, dec(17), {}},
        {"an untick keeps the best and the last day", {{dec(15), dec(17)}}, HabitStreak{h, 3, 3, dec(17)}, dec(17), 0, 3,
         dec(17), {}},
        {"an untick before any streak was stored", {{dec(17), dec(17)}}, {}, dec(17), 0, 0, {}, {}},
        {"a past run of seven", {{dec(1), dec(6)}}, {}, dec(7), 7, 7, dec(7), 7},
        {"eight is no milestone", {{dec(1), dec(7)}}, {}, dec(8), 8, 8, dec(8), {}},
        {"thirty across a month's end", {{nov(17), dec(15)}}, {}, dec(16), 30, 30, dec(16), 30},
        {"a hundred", {{dec(15).addDays(-98), dec(15)}}, {}, dec(16), 100, 100, dec(16), 100},
        {"a gap ends a run", {{dec(1), dec(10)}, {dec(12), dec(15)}}, {}, dec(16), 5, 10, dec(16), {}},
        {"a tick that joins two runs", {{dec(1), dec(3)}, {dec(5), dec(9)}}, {}, dec(4), 4, 9, dec(4), {}},
        {"months with gaps", {{oct(1), oct(9)}, {oct(11), oct(19)}, {oct(21), nov(5)}}, {}, oct(20), 10, 26, oct(20), {}},
        {"today's run is longer", {{dec(10), dec(17)}}, {}, dec(1), 1, 8, dec(1), {}},
        {"a stored best is never lowered", {{dec(15), dec(16)}}, HabitStreak{h, 0, 40, nov(2)}, dec(17), 3, 40, dec(17), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HabitTrackerRig rig;
        rig.trackCustom(h, QStringLiteral("stretch"), QDate(2026, 1, 1));
        for (const Range& range : c.done)
            rig.doneRange(h, range.first, range.second);
        if (c.stored) {
            ASSERT_TRUE(rig.store->saveStreak(*c.stored));
        }
        // Read before the toggle flips the day. A day with no row falls back to a default
        // HabitCompletion.
        const bool untick = rig.store->completion(h, c.tick).value_or(HabitCompletion{}).isCompleted;
        auto tracker = rig.tracker();
        // toggleCompletion takes no date and acts on the selected day, so the day has to be set
        // first.
        tracker->setSelectedDate(c.tick);
        tracker->loadAll();
        rig.client.clear();

        ASSERT_TRUE(tracker->toggleCompletion(h));
        const std::optional<HabitStreak> streak = rig.store->streak(h);
        ASSERT_TRUE(streak.has_value());
        EXPECT_EQ(streak->currentStreak, c.current);
        EXPECT_EQ(streak->bestStreak, c.best);
        EXPECT_EQ(streak->lastCompletedDate, c.last);
        // The list shows the run ending at the selected day and the stored best.
        ASSERT_TRUE(item(*tracker, h));
        EXPECT_EQ(item(*tracker, h)->currentStreak, c.current);
        EXPECT_EQ(item(*tracker, h)->bestStreak, c.best);

        const QList<QVariantMap> milestones = rig.eventsNamed(QStringLiteral("habit_streak_milestone"));
        if (c.milestone) {
            ASSERT_EQ(milestones.size(), 1);
            EXPECT_EQ(milestones.first().value(QStringLiteral("habitId")).toString(), h);
            EXPECT_EQ(milestones.first().value(QStringLiteral("streakCount")).toLongLong(), *c.milestone);
        } else {
            EXPECT_TRUE(milestones.isEmpty());
        }
        // The toggle's own event comes before any goal or milestone event, so the first recorded
        // name tells the direction.
        EXPECT_EQ(rig.eventNames().first(), untick ? QStringLiteral("habit_uncompleted") : QStringLiteral("habit_completed"));
    }
}

TEST(HabitStreaks, DaysFollowTheClockZoneAcrossSummerTime)
{
    // Half past midnight on the night summer time starts in Berlin (still the 28th in UTC).
    HabitTrackerRig rig(HabitTrackerRig::at(QDate(2026, 3, 29), QTime(0, 30)));
    const QString h = QStringLiteral("custom_h");
    rig.trackCustom(h, QStringLiteral("stretch"), QDate(2026, 3, 1));
    // Four days are done, so the toggle on the 29th makes 5. Were the day taken in UTC, where it
    // is 23:30 on the 28th, the toggle would untick a done day instead.
    rig.doneRange(h, QDate(2026, 3, 25), QDate(2026, 3, 28));
    auto tracker = rig.tracker();
    tracker->loadAll();
    EXPECT_EQ(tracker->selectedDate(), QDate(2026, 3, 29));
    ASSERT_TRUE(tracker->toggleCompletion(h));
    EXPECT_TRUE(rig.store->completion(h, QDate(2026, 3, 29)).has_value());
    EXPECT_EQ(rig.store->streak(h)->currentStreak, 5);

    // The 23-hour day passes: ten past midnight is the 30th, whose run has not begun.
    rig.clock.advanceTo(HabitTrackerRig::at(QDate(2026, 3, 30), QTime(0, 10)));
    // A new tracker over the same store takes its selected day from the moved clock. Only 22 hours
    // and 40 minutes have passed, because the hour from 02:00 to 03:00 was skipped.
    auto next = rig.tracker();
    next->loadAll();
    EXPECT_EQ(next->selectedDate(), QDate(2026, 3, 30));
    ASSERT_TRUE(item(*next, h));
    EXPECT_EQ(item(*next, h)->currentStreak, 0);
    ASSERT_TRUE(next->toggleCompletion(h));
    EXPECT_EQ(rig.store->streak(h)->currentStreak, 6);

    // Half past eleven on the night summer time ends is still the 25th October.
    HabitTrackerRig autumn(HabitTrackerRig::at(QDate(2026, 10, 25), QTime(23, 30)));
    autumn.trackCustom(h, QStringLiteral("stretch"), QDate(2026, 10, 1));
    // Berlin is back at UTC+1 by this hour, so 23:30 is 22:30 UTC; adding the summer offset of two
    // hours would give 00:30 on the 26th. Five days are done, and the toggle on the 25th makes 6.
    autumn.doneRange(h, QDate(2026, 10, 20), QDate(2026, 10, 24));
    auto late = autumn.tracker();
    late->loadAll();
    ASSERT_TRUE(late->toggleCompletion(h));
    EXPECT_TRUE(autumn.store->completion(h, QDate(2026, 10, 25)).has_value());
    EXPECT_EQ(autumn.store->streak(h)->currentStreak, 6);
}

// A perfect day needs every habit tracked now, even on days before a habit was added. The weekly
// event is expected only for a tick on Sunday that leaves Monday to Sunday full, and it carries
// that Monday's date.
TEST(HabitGoals, PerfectDaysAreJudgedOnEveryTrackedHabitWheneverItWasAdded)
{
    // The week of Monday 14 to Sunday 20 December 2026; the clock stands at noon on the Sunday.
    struct Case {
        const char* name;
        std::function<void(HabitTrackerRig&)> setup; // "a" and "b" are tracked from 1 December
        QDate tick;                                   // "b" is ticked on that day
        bool dailyGoal;
        std::optional<QString> perfectWeek;
    };
    // Leaves b's Sunday open, so that ticking it is the step that completes the week.
    const auto allWeek = [](HabitTrackerRig& rig) {
        rig.doneRange(QStringLiteral("a"), dec(14), dec(20));
        rig.doneRange(QStringLiteral("b"), dec(14), dec(19));
    };
    const Case cases[] = {
        {"a whole week", allWeek, dec(20), true, QStringLiteral("2026-12-14")},
        {"a Saturday ends no week",
         [](HabitTrackerRig& rig) {
             rig.doneRange(QStringLiteral("a"), dec(14), dec(20));
             rig.doneRange(QStringLiteral("b"), dec(14), dec(18));
         },
         dec(19), true, {}},
        {"a habit added on Wednesday and done from then leaves Monday and Tuesday short",
         [&](HabitTrackerRig& rig) {
             allWeek(rig);
             // Monday and Tuesday stand at 2 of 3, although c was not tracked yet on those days.
             rig.track(QStringLiteral("c"), dec(16));
             rig.doneRange(QStringLiteral("c"), dec(16), dec(20));
         },
         dec(20), true, {}},
        {"a habit added on Wednesday and ticked for the whole week",
         [&](HabitTrackerRig& rig) {
             allWeek(rig);
             rig.track(QStringLiteral("c"), dec(16));
             // Days before the habit was added can be done too, and they count: the whole week
             // stands at 3 of 3 after the tick.
             rig.doneRange(QStringLiteral("c"), dec(14), dec(20));
         },
         dec(20), true, QStringLiteral("2026-12-14")},
        {"the Sunday before the week does not belong to it",
         [&](HabitTrackerRig& rig) {
             allWeek(rig);
             rig.done(QStringLiteral("b"), dec(13), false);
         },
         dec(20), true, QStringLiteral("2026-12-14")},
        {"a missed Monday",
         [](HabitTrackerRig& rig) {
             rig.doneRange(QStringLiteral("a"), dec(14), dec(20));
             rig.doneRange(QStringLiteral("b"), dec(15), dec(19));
         },
         dec(20), true, {}},
        {"an untracked habit's day does not stand in for a missed one",
         [](HabitTrackerRig& rig) {
             rig.doneRange(QStringLiteral("a"), dec(14), dec(20));
             rig.doneRange(QStringLiteral("b"), dec(14), dec(15));
             rig.doneRange(QStringLiteral("b"), dec(17), dec(19));
             // On the 16th, a and the untracked habit give two completed rows for two tracked
             // habits. Counting rows alone would call the day full; matching the habit ids shows
             // that b is missing.
             rig.done(QStringLiteral("gone"), dec(16));
         },
         dec(20), true, {}},
        {"a habit added today keeps today's goal open",
         [&](HabitTrackerRig& rig) {
             allWeek(rig);
             // Sunday stands at 2 of 3 after the tick, so neither the day nor the week is
             // complete.
             rig.track(QStringLiteral("c"), dec(20));
         },
         dec(20), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HabitTrackerRig rig(HabitTrackerRig::at(dec(20), QTime(12, 0)));
        rig.track(QStringLiteral("a"), dec(1));
        rig.track(QStringLiteral("b"), dec(1));
        c.setup(rig);
        auto tracker = rig.tracker();
        tracker->setSelectedDate(c.tick);
        tracker->loadAll();
        rig.client.clear();
        ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("b")));
        const QList<QVariantMap> goals = rig.eventsNamed(QStringLiteral("habit_daily_goal_met"));
        EXPECT_EQ(goals.size(), c.dailyGoal ? 1 : 0);
        if (c.dailyGoal && !goals.isEmpty()) {
            EXPECT_EQ(goals.first().value(QStringLiteral("totalHabits")).toInt(), tracker->selectedDayProgress().second);
            EXPECT_EQ(goals.first().value(QStringLiteral("date")).toString(), HabitDays::dayText(c.tick));
        }
        const QList<QVariantMap> weeks = rig.eventsNamed(QStringLiteral("habit_perfect_week"));
        if (c.perfectWeek)
            EXPECT_EQ(weeks, (QList<QVariantMap>{{{"weekStart", *c.perfectWeek}}}));
        else
            EXPECT_TRUE(weeks.isEmpty());
        EXPECT_TRUE(rig.eventsNamed(QStringLiteral("habit_perfect_month")).isEmpty());
    }
}

TEST(HabitGoals, PerfectMonthAndRepeatedGoals)
{
    // Thursday 31 December 2026: "b" was added on the 10th, and counts on every day of the month.
    enum class Month { everyDay, aMissedDay, doneSinceAdded };
    for (Month month : {Month::everyDay, Month::aMissedDay, Month::doneSinceAdded}) {
        // Only everyDay gives a perfect month. doneSinceAdded leaves b open from 1 to 9 December,
        // before it was added.
        const bool missed = month != Month::everyDay;
        SCOPED_TRACE(int(month));
        HabitTrackerRig rig(HabitTrackerRig::at(dec(31), QTime(21, 0)));
        rig.track(QStringLiteral("a"), dec(1));
        rig.track(QStringLiteral("b"), dec(10));
        rig.doneRange(QStringLiteral("a"), dec(1), dec(31));
        rig.doneRange(QStringLiteral("b"), month == Month::doneSinceAdded ? dec(10) : dec(1), dec(30));
        // The range above has already marked the 3rd as done, and this turns that day off again.
        if (month == Month::aMissedDay)
            rig.done(QStringLiteral("a"), dec(3), false);
        auto tracker = rig.tracker();
        tracker->loadAll();
        rig.client.clear();
        ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("b")));
        const QList<QVariantMap> months = rig.eventsNamed(QStringLiteral("habit_perfect_month"));
        if (missed)
            EXPECT_TRUE(months.isEmpty());
        else
            EXPECT_EQ(months, (QList<QVariantMap>{{{"month", 12}, {"year", 2026}}}));
        EXPECT_TRUE(rig.eventsNamed(QStringLiteral("habit_perfect_week")).isEmpty()); // a Thursday

        // Off and on again: the goals are sent again; the first completion is long past.
        ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("b")));
        ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("b")));
        // The recording was last cleared before the first toggle, so the counts cover on, off and
        // on, with each of the two ticks sending the goal. The daily goal is met in the missed
        // cases as well, since it looks at the 31st alone.
        EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_daily_goal_met")).size(), 2);
        EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_perfect_month")).size(), missed ? 0 : 2);
        EXPECT_TRUE(rig.eventsNamed(QStringLiteral("habit_first_completion")).isEmpty());
    }
}

// The event depends on how many completed days the store holds for all habits together, not on
// each habit's own first tick.
TEST(HabitGoals, FirstCompletionWhenTheStoreHoldsExactlyOne)
{
    HabitTrackerRig rig;
    rig.track(QStringLiteral("a"), dec(1));
    rig.track(QStringLiteral("b"), dec(1));
    auto tracker = rig.tracker();
    tracker->loadAll();
    ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("a")));
    ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("a")));
    ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("b")));
    ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("a")));
    // The completed rows after each toggle number 1, 0, 1 and 2, so a is first, then b, and the
    // last tick of a sends no first completion. That tick does bring the day to 2 of 2, hence the
    // single daily goal.
    EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_first_completion")),
              (QList<QVariantMap>{{{"habitId", "a"}}, {{"habitId", "b"}}}));
    EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_daily_goal_met")).size(), 1);
}
