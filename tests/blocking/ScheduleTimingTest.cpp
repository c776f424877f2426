/*
 * Checks when a schedule is in force, how long it still runs, when it next starts and at which
 * moment a list of schedules next changes. The tests build schedules with the fixture's helpers
 * and ask about explicit moments in Berlin time. Two sources of time meet here: the moment passed
 * in is compared with the schedule's window, while the platform clock decides whether a skip mark
 * still counts. Daily, instant and all-time sessions treat their ends differently, so the exact
 * seconds in the expectations matter.
 */
#include "blocking/EmergencyPass.h"
#include "blocking/PCSchedule.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace {

class ScheduleTiming : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so at() can already use zone and monday. The
    // clock stays at Monday 8:00 until a test moves it.
    ScheduleTiming()
    {
        t.clock().setTimeZone(zone);
        t.clock().setNow(at(monday, 8, 0));
    }

    QDateTime at(QDate day, int hour, int minute, int second = 0) const
    {
        return QDateTime(day, QTime(hour, minute, second), zone);
    }

    // A daily session; its dates lie in summer time, so only their wall-clock hour and minute count.
    PCSchedule daily(QTime start, QTime end, std::optional<QSet<Day>> days = std::nullopt) const
    {
        // The fixed id is what skip marks and expired-id sets refer to, so it has to differ from
        // the ids used by instant() and alltime().
        PCSchedule s;
        s.id = "D";
        s.type = ScheduleType::daily;
        s.startTime = QDateTime(QDate(2025, 6, 1), start, zone);
        s.endTime = QDateTime(QDate(2025, 6, 1), end, zone);
        s.selectedDays = std::move(days);
        return s;
    }

    PCSchedule instant(const QDateTime& start, const QDateTime& end) const
    {
        PCSchedule s;
        s.id = "I";
        s.type = ScheduleType::instant;
        s.startTime = start;
        s.endTime = end;
        return s;
    }

    PCSchedule alltime() const
    {
        // Both times stay unset, so timing code must look at the type before it reads them.
        PCSchedule s;
        s.id = "A";
        s.type = ScheduleType::alltime;
        return s;
    }

    bool active(const PCSchedule& s, const QDateTime& now) const { return s.isActive(now, zone, skips); }

    const QTimeZone zone{"Europe/Berlin"};
    const QDate monday{2026, 1, 5};
    TestPlatform t;
    // Takes its storage and clock from the member above, so it must be declared after it.
    EmergencyPassSkips skips{t->standardDefaults(), t.clock()};
};

} // namespace

TEST_F(ScheduleTiming, DailyWindowIncludesItsWholeEndMinute)
{
    // The end is inclusive to the minute: 9:00-10:00 still holds at 10:00:59 and stops at
    // 10:01:00. An end before the start wraps past midnight, and equal times mean a single minute,
    // not a whole day.
    const struct {
        QTime start, end;
        QTime probe;
        bool active;
    } cases[] = {
        {QTime(9, 0), QTime(10, 0), QTime(9, 0, 0), true},
        {QTime(9, 0), QTime(10, 0), QTime(10, 0, 59), true},
        {QTime(9, 0), QTime(10, 0), QTime(8, 59, 59), false},
        {QTime(9, 0), QTime(10, 0), QTime(10, 1, 0), false},
        {QTime(22, 0), QTime(6, 0), QTime(23, 15), true},
        {QTime(22, 0), QTime(6, 0), QTime(5, 30), true},
        {QTime(22, 0), QTime(6, 0), QTime(6, 0), true},
        {QTime(22, 0), QTime(6, 0), QTime(12, 0), false},
        {QTime(9, 0), QTime(9, 0), QTime(9, 0, 59), true},
        {QTime(9, 0), QTime(9, 0), QTime(9, 1, 0), false},
        {QTime(9, 0), QTime(9, 0), QTime(8, 59, 59), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(active(daily(c.start, c.end), QDateTime(monday, c.probe, zone)), c.active)
            << c.start.toString().toStdString() << "-" << c.end.toString().toStdString() << " at "
            << c.probe.toString().toStdString();
    }
}

TEST_F(ScheduleTiming, DailyRemainingNextStartAndBoundary)
{
    const PCSchedule morning = daily(QTime(9, 0), QTime(10, 0));
    // Remaining time counts to 10:00:00, not to the end of the last minute. It therefore stays at
    // 0 from 10:00:00 to 10:00:59 while the session is active, and becomes empty once it is not.
    EXPECT_EQ(morning.remaining(at(monday, 9, 59, 30), zone, skips), 30.0);
    EXPECT_EQ(morning.remaining(at(monday, 10, 0, 30), zone, skips), 0.0);
    EXPECT_EQ(morning.remaining(at(monday, 11, 0), zone, skips), std::nullopt);
    // The boundary is the first moment at which the state differs, so it is 10:01 and not the
    // nominal end 10:00.
    EXPECT_EQ(nextBoundary({morning}, at(monday, 9, 30), zone), at(monday, 10, 1));
    // A window already running does not count as a next start, so the answer is tomorrow's.
    EXPECT_EQ(morning.nextStart(at(monday, 9, 30), zone, skips), at(monday.addDays(1), 9, 0));
    EXPECT_EQ(morning.nextStart(at(monday, 8, 0), zone, skips), at(monday, 9, 0));

    const PCSchedule night = daily(QTime(22, 0), QTime(6, 0));
    // 23:00 to 6:00 the next morning is 7 hours, or 25200 seconds.
    EXPECT_EQ(night.remaining(at(monday, 23, 0), zone, skips), 25200.0);
    EXPECT_EQ(nextBoundary({night}, at(monday, 23, 0), zone), at(monday.addDays(1), 6, 1));
}

TEST_F(ScheduleTiming, SelectedDaysGateTheDayOfNow)
{
    const PCSchedule mondays = daily(QTime(9, 0), QTime(9, 30), QSet<Day>{Day::monday});
    EXPECT_TRUE(active(mondays, at(monday, 9, 15)));
    EXPECT_FALSE(active(mondays, at(monday.addDays(1), 9, 15)));
    // Monday's window has passed, so the search has to reach a full seven days ahead to find the
    // next one.
    EXPECT_EQ(mondays.nextStart(at(monday, 10, 0), zone, skips), at(monday.addDays(7), 9, 0));

    // After midnight an overnight window needs the new day to be selected.
    const PCSchedule mondayNights = daily(QTime(22, 0), QTime(6, 0), QSet<Day>{Day::monday});
    EXPECT_TRUE(active(mondayNights, at(monday, 23, 0)));
    EXPECT_FALSE(active(mondayNights, at(monday.addDays(1), 5, 0)));

    // An empty set means no day at all, unlike an absent set, which leaves each day allowed.
    const PCSchedule never = daily(QTime(9, 0), QTime(10, 0), QSet<Day>{});
    EXPECT_FALSE(active(never, at(monday, 9, 30)));
    EXPECT_EQ(never.nextStart(at(monday, 8, 0), zone, skips), std::nullopt);
    // Days are not consulted for boundaries.
    EXPECT_EQ(nextBoundary({never}, at(monday, 8, 0), zone), at(monday, 9, 0));
}

TEST_F(ScheduleTiming, TodaysSkipMarkSwitchesASessionOffButKeepsItsBoundaries)
{
    const PCSchedule morning = daily(QTime(9, 0), QTime(10, 0));
    // Marks are stored by schedule id, so one call covers the daily and the all-time session.
    skips.mark({"D", "A"}, t.clock().now());

    EXPECT_FALSE(active(morning, at(monday, 9, 30)));
    EXPECT_FALSE(active(alltime(), at(monday, 9, 30)));
    EXPECT_EQ(morning.remaining(at(monday, 9, 30), zone, skips), std::nullopt);
    // Today's 9:00 is passed over because of the mark, although it is still ahead.
    EXPECT_EQ(morning.nextStart(at(monday, 8, 0), zone, skips), at(monday.addDays(1), 9, 0));
    // nextBoundary takes no skips, so it still reports today's start.
    EXPECT_EQ(nextBoundary({morning}, at(monday, 8, 0), zone), at(monday, 9, 0));
    // The mark is judged by the clock's day, whatever moment the caller asks about.
    EXPECT_FALSE(active(morning, at(monday.addDays(1), 9, 30)));

    // Nothing removes the mark; moving the clock to the next day is enough to make it lapse.
    t.clock().setNow(at(monday.addDays(1), 8, 0));
    EXPECT_TRUE(active(morning, at(monday.addDays(1), 9, 30)));
    EXPECT_EQ(morning.nextStart(at(monday.addDays(1), 8, 0), zone, skips), at(monday.addDays(1), 9, 0));
}

TEST_F(ScheduleTiming, InstantSessionIncludesBothEndsAndThenExpires)
{
    // Unlike a daily window, an instant session ends at an exact second: 15:00:00 is still inside
    // and 15:00:01 is not.
    const PCSchedule session = instant(at(monday, 14, 0), at(monday, 15, 0));
    EXPECT_FALSE(active(session, at(monday, 13, 59, 59)));
    EXPECT_TRUE(active(session, at(monday, 14, 0)));
    EXPECT_TRUE(active(session, at(monday, 15, 0)));
    EXPECT_FALSE(active(session, at(monday, 15, 0, 1)));
    EXPECT_EQ(session.remaining(at(monday, 14, 30), zone, skips), 1800.0);

    // At the end itself the session is still active, so it must not be listed as expired yet.
    // Daily and all-time sessions do not expire, even when today's window is long over.
    EXPECT_TRUE(expiredScheduleIDs({session, alltime(), daily(QTime(1, 0), QTime(2, 0))}, at(monday, 15, 0)).isEmpty());
    EXPECT_EQ(expiredScheduleIDs({session, alltime(), daily(QTime(1, 0), QTime(2, 0))}, at(monday, 15, 0, 1)),
              QSet<QString>{"I"});

    EXPECT_EQ(session.nextStart(at(monday, 13, 0), zone, skips), at(monday, 14, 0));
    // A start equal to now is no longer a next start; the comparison is strict.
    EXPECT_EQ(session.nextStart(at(monday, 14, 0), zone, skips), std::nullopt);
    // Boundaries are strictly later than now too, so the answer moves from the start to the end
    // and then to nothing. The end is reported as it stands, without the extra minute of daily
    // windows.
    EXPECT_EQ(nextBoundary({session}, at(monday, 13, 0), zone), at(monday, 14, 0));
    EXPECT_EQ(nextBoundary({session}, at(monday, 14, 0), zone), at(monday, 15, 0));
    EXPECT_EQ(nextBoundary({session}, at(monday, 15, 0), zone), std::nullopt);
}

TEST_F(ScheduleTiming, AlltimeIsAlwaysInForceWithNoTimes)
{
    for (const QDateTime& moment : {at(monday, 0, 0), at(monday, 12, 0), QDateTime(QDate(2031, 7, 1), QTime(3, 0), zone)})
        EXPECT_TRUE(active(alltime(), moment));
    EXPECT_EQ(alltime().remaining(at(monday, 12, 0), zone, skips), std::nullopt);
    EXPECT_EQ(alltime().nextStart(at(monday, 12, 0), zone, skips), std::nullopt);
    EXPECT_EQ(nextBoundary({}, at(monday, 12, 0), zone), std::nullopt);
    EXPECT_EQ(nextBoundary({alltime(), alltime()}, at(monday, 12, 0), zone), std::nullopt);
    // The earliest candidate wins: 13:00 comes before 18:00 and 20:00, and the all-time session
    // adds none.
    EXPECT_EQ(nextBoundary({alltime(), daily(QTime(18, 0), QTime(19, 0)), instant(at(monday, 13, 0), at(monday, 20, 0))},
                           at(monday, 12, 0), zone),
              at(monday, 13, 0));
}

TEST_F(ScheduleTiming, ClockChangeDaysTakeTheFirstOccurrenceOrTheChangeover)
{
    const PCSchedule halfPastTwo = daily(QTime(2, 30), QTime(3, 0));
    // 29 March 2026: 02:00 CET becomes 03:00 CEST at 01:00 UTC, so 02:30 does not exist.
    const QDateTime springChange(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc());
    EXPECT_EQ(halfPastTwo.nextStart(QDateTime(QDate(2026, 3, 29), QTime(0, 0), zone), zone, skips), springChange);
    // The window's last minute is 2:29, so its boundary would be 2:30, which falls into the gap
    // and moves to the changeover.
    EXPECT_EQ(nextBoundary({daily(QTime(1, 0), QTime(2, 29))}, QDateTime(QDate(2026, 3, 29), QTime(1, 45), zone), zone),
              springChange);

    // 25 October 2026: 03:00 CEST becomes 02:00 CET at 01:00 UTC, so 02:30 occurs twice.
    const QDateTime firstHalfPastTwo(QDate(2026, 10, 25), QTime(0, 30), QTimeZone::utc());
    EXPECT_EQ(halfPastTwo.nextStart(QDateTime(QDate(2026, 10, 24), QTime(12, 0), zone), zone, skips), firstHalfPastTwo);
    // 15 minutes after the first 2:30 it is 2:45 summer time, and the second 2:30 is still ahead.
    // It is not taken as another start, so the next one is on the following day.
    EXPECT_EQ(halfPastTwo.nextStart(firstHalfPastTwo.addSecs(15 * 60), zone, skips),
              QDateTime(QDate(2026, 10, 26), QTime(2, 30), zone));
}
