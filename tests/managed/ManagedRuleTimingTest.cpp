/*
 * Runs ManagedRule's timing functions over tables of fixed instants and compares the results with
 * expected values. The calls that depend on time get the moment and the zone as arguments, so the
 * outcome does not hang on when or where the tests run. Small helpers build instants, rules and
 * expected pills, and the tables share a handful of constant rules. Instants that a clock change
 * makes ambiguous in Berlin are written in UTC, which names them exactly.
 */
#include "managed/ManagedRule.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <limits>

namespace {

// Berlin is one hour ahead of UTC in winter and two in summer; in 2026 it changes on 29 March and
// 25 October, the dates the clock-change cases use.
const QTimeZone berlin("Europe/Berlin");

// A wall-clock time in Berlin. The week of 2026-05-04 runs Monday 4 to Sunday 10 May.
QDateTime local(int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), berlin);
}
QDateTime utc(int month, int day, int hour, int minute)
{
    // Names one instant even where Berlin's clock repeats an hour: utc(10, 25, 0, 30) is the first
    // 02:30 of that night and utc(10, 25, 1, 30) the second.
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone::utc());
}

// Takes minutes since midnight: 540 is 9 * 60, so 09:00. The rules in others add further windows
// to the rule's own.
ManagedRule dailyRule(int from, int to, QSet<Day> days, QList<ManagedRule> others = {})
{
    ManagedRule r;
    r.mode = ScheduleType::daily;
    r.from = from;
    r.to = to;
    r.days = days;
    r.others = others;
    return r;
}

ManagedRule::Pill pill(ManagedRule::Pill::Kind kind, QDateTime at = {}, int minutes = 0)
{
    ManagedRule::Pill p;
    p.kind = kind;
    p.at = at;
    p.minutes = minutes;
    return p;
}

std::string text(const QDateTime& date) { return date.toTimeZone(berlin).toString(Qt::ISODate).toStdString(); }

using K = ManagedRule::Pill::Kind;
// Must stand above the rules that use it, since constants in one file are initialised from top to
// bottom.
const QSet<Day> every = ManagedRule::allDays();
const ManagedRule mondayWork = dailyRule(540, 1020, {Day::monday});                       // 09:00-17:00
const ManagedRule nights = dailyRule(1320, 360, every);                                    // 22:00-06:00
// With a single day the wrapped window falls into two pieces of the same Monday, 00:00 to 06:00
// and 22:00 to midnight; nothing spills into Tuesday.
const ManagedRule mondayNight = dailyRule(1320, 360, {Day::monday});                       // 22:00-06:00 Mondays
const ManagedRule split = dailyRule(540, 720, {Day::monday}, {dailyRule(780, 1020, {Day::monday})}); // 9-12, 13-17
// The end minute belongs to a window, so 720 followed by 721 leaves no gap, whereas split is out
// of force from 12:01 to 12:59.
const ManagedRule chained = dailyRule(540, 720, {Day::monday}, {dailyRule(721, 1020, {Day::monday})}); // 9-12, 12:01-17

} // namespace

// A reading is the minute of the day and the weekday counted from Sunday as 0, both taken after
// converting to the zone. Seconds are dropped, so 23:59:59 reads 23 * 60 + 59 = 1439.
TEST(ManagedRuleTiming, ClockReadingIsTheWallClockOfTheZone)
{
    struct Case {
        QDateTime now;
        ManagedRule::Reading reading;
    };
    const QList<Case> cases{
        {utc(5, 4, 10, 0), {720, 1}},      // Monday 12:00 in Berlin (summer time)
        {utc(5, 9, 22, 30), {30, 0}},      // Sunday 00:30 in Berlin, still Saturday in UTC
        {local(5, 9, 23, 59, 59), {1439, 6}},
        {utc(3, 29, 1, 30), {210, 0}},     // 03:30 just after the spring change
        {utc(10, 25, 0, 30), {150, 0}},    // the first 02:30 of the autumn change
        {utc(10, 25, 1, 30), {150, 0}},    // and the second
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManagedRule::clockReading(c.now, berlin), c.reading) << text(c.now);
}

TEST(ManagedRuleTiming, WindowsAreTheRulesOwnFollowedByItsOthers)
{
    const QList<ManagedRule::Window> windows = ManagedRule::windows(split);
    EXPECT_EQ(windows, (QList<ManagedRule::Window>{{540, 720, {Day::monday}}, {780, 1020, {Day::monday}}}));
}

// The end minute counts to its last second, so a window to 17:00 holds at 17:00:59 and is over at
// 17:01. The weekday is that of the moment asked about, not that of the evening on which a night
// window began.
TEST(ManagedRuleTiming, InForceOverAWeek)
{
    ManagedRule emptyDays = dailyRule(0, 1439, {});
    ManagedRule limit;
    limit.limit = 30;
    limit.fromRow = true;
    const ManagedRule always;
    ManagedRule now;
    // Runs from 11:30 for 30 minutes with the end left out: 11:59:59 is in, 12:00:00 is out,
    // unlike the inclusive end of a daily window.
    now.mode = ScheduleType::instant;
    now.start = local(5, 4, 11, 30);
    now.minutes = 30;
    struct Case {
        const char* name;
        ManagedRule rule;
        QDateTime at;
        bool inForce;
    };
    const QList<Case> cases{
        {"Monday 08:59", mondayWork, local(5, 4, 8, 59), false},
        {"Monday 09:00", mondayWork, local(5, 4, 9, 0), true},
        {"Monday 17:00:59", mondayWork, local(5, 4, 17, 0, 59), true},
        {"Monday 17:01", mondayWork, local(5, 4, 17, 1), false},
        {"Tuesday 12:00", mondayWork, local(5, 5, 12, 0), false},
        {"Monday in UTC but Tuesday in Berlin", mondayWork, utc(5, 4, 22, 30), false},
        {"nights at 23:00", nights, local(5, 6, 23, 0), true},
        {"nights at midnight", nights, local(5, 7, 0, 0), true},
        {"nights at 06:00", nights, local(5, 7, 6, 0), true},
        {"nights at 06:01", nights, local(5, 7, 6, 1), false},
        {"nights at 21:59", nights, local(5, 7, 21, 59), false},
        {"Monday night, Monday 03:00 (its own morning)", mondayNight, local(5, 4, 3, 0), true},
        {"Monday night, Monday 23:00", mondayNight, local(5, 4, 23, 0), true},
        {"Monday night, Tuesday 03:00 (not carried over)", mondayNight, local(5, 5, 3, 0), false},
        {"Monday night, Sunday 23:00", mondayNight, local(5, 10, 23, 0), false},
        {"from equal to to holds all day", dailyRule(600, 600, {Day::friday}), local(5, 8, 3, 0), true},
        {"from equal to to, another day", dailyRule(600, 600, {Day::friday}), local(5, 7, 3, 0), false},
        {"second window", split, local(5, 4, 14, 0), true},
        {"between the windows", split, local(5, 4, 12, 30), false},
        {"empty days", emptyDays, local(5, 4, 12, 0), false},
        {"limit", limit, local(5, 4, 12, 0), true},
        {"always", always, local(5, 4, 12, 0), true},
        {"now, running", now, local(5, 4, 11, 59, 59), true},
        {"now, at its end", now, local(5, 4, 12, 0), false},
        {"spring change, 03:30 on a 03:00-04:00 window", dailyRule(180, 240, {Day::sunday}), utc(3, 29, 1, 30), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManagedRule::isInForce(c.rule, c.at, berlin), c.inForce) << c.name;
    EXPECT_FALSE(ManagedRule::isActive(local(5, 4, 12, 0), berlin, {}));
}

// A pill gives the start of the end minute, 17:00 rather than 17:01, though the rule holds through
// that minute. Where one piece meets the next without a gap the end is that of the last piece:
// nights shows 06:00, not midnight, and chained shows 17:00, not 12:00. Monday nights do stop at
// midnight, because Tuesday is not among their days.
TEST(ManagedRuleTiming, PillsOverAWeekIncludingMidnightAndTheClockChanges)
{
    ManagedRule limit;
    limit.limit = 45;
    limit.fromRow = true;
    ManagedRule now;
    // Ends at 12:20: at 12:00 there are 20 minutes left, and at 12:19:30 the remaining 30 seconds
    // round up to 1, so a rule still running does not show 0.
    now.mode = ScheduleType::instant;
    now.start = local(5, 4, 11, 50);
    now.minutes = 30;
    ManagedRule sixDays = dailyRule(0, 1439, every - QSet<Day>{Day::sunday});
    ManagedRule endless = now;
    endless.start = local(5, 5, 12, 0);
    // At Monday noon the end is a day plus the largest int of minutes away, which no int can hold,
    // so the result must be capped at that largest value.
    endless.minutes = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        ManagedRule rule;
        QDateTime at;
        ManagedRule::Pill pill;
    };
    const QList<Case> cases{
        {"Monday 09-17 at Monday noon", mondayWork, local(5, 4, 12, 0), pill(K::until, local(5, 4, 17, 0))},
        {"Monday 09-17 at Sunday evening", mondayWork, local(5, 3, 20, 0), pill(K::starts, local(5, 4, 9, 0))},
        {"Monday 09-17 after it, next week", mondayWork, local(5, 4, 18, 0), pill(K::starts, local(5, 11, 9, 0))},
        {"nights at 23:00", nights, local(5, 6, 23, 0), pill(K::until, local(5, 7, 6, 0))},
        {"nights at 03:00", nights, local(5, 7, 3, 0), pill(K::until, local(5, 7, 6, 0))},
        {"nights at noon", nights, local(5, 6, 12, 0), pill(K::starts, local(5, 6, 22, 0))},
        {"Monday night at 23:00 ends at midnight", mondayNight, local(5, 4, 23, 0), pill(K::until, local(5, 5, 0, 0))},
        {"Monday night on Tuesday", mondayNight, local(5, 5, 3, 0), pill(K::starts, local(5, 11, 0, 0))},
        {"whole days every day", dailyRule(0, 1439, every), local(5, 4, 12, 0), pill(K::always)},
        {"from equal to to every day", dailyRule(600, 600, every), local(5, 4, 12, 0), pill(K::always)},
        {"six whole days run to Saturday's end", sixDays, local(5, 4, 12, 0), pill(K::until, local(5, 9, 23, 59))},
        {"empty days", dailyRule(540, 1020, {}), local(5, 4, 12, 0), pill(K::off)},
        {"second window starts", split, local(5, 4, 12, 30), pill(K::starts, local(5, 4, 13, 0))},
        {"first window ends", split, local(5, 4, 10, 0), pill(K::until, local(5, 4, 12, 0))},
        {"chained windows run on", chained, local(5, 4, 10, 0), pill(K::until, local(5, 4, 17, 0))},
        {"now, 10 minutes in", now, local(5, 4, 12, 0), pill(K::left, {}, 20)},
        {"now, 29m30s in", now, local(5, 4, 12, 19, 30), pill(K::left, {}, 1)},
        {"now, the longest duration starting tomorrow", endless, local(5, 4, 12, 0),
         pill(K::left, {}, std::numeric_limits<int>::max())},
        {"limit", limit, local(5, 4, 3, 0), pill(K::limit, {}, 45)},
        {"always", ManagedRule{}, local(5, 4, 3, 0), pill(K::always)},
        // Spring: the night of 28-29 March is an hour shorter; the end is 06:00 summer time.
        {"nights across the spring change", nights, local(3, 28, 23, 0), pill(K::until, utc(3, 29, 4, 0))},
        {"02:30 does not exist: the next existing time", dailyRule(150, 200, every), local(3, 29, 1, 0),
         pill(K::starts, utc(3, 29, 1, 0))},
        // Autumn: 02:30 comes twice on 25 October; the first one counts.
        {"nights across the autumn change", nights, local(10, 24, 23, 0), pill(K::until, utc(10, 25, 5, 0))},
        {"02:30 twice: the first", dailyRule(150, 200, every), local(10, 25, 1, 0), pill(K::starts, utc(10, 25, 0, 30))},
    };
    for (const Case& c : cases) {
        const ManagedRule::Pill got = ManagedRule::pill(c.rule, c.at, berlin);
        EXPECT_EQ(got.kind, c.pill.kind) << c.name;
        EXPECT_EQ(got.minutes, c.pill.minutes) << c.name;
        // Dates compare as instants, so an expected value written in UTC matches a result in
        // Berlin time; the message shows both in Berlin time.
        EXPECT_EQ(got.at, c.pill.at) << c.name << ": " << text(got.at) << " instead of " << text(c.pill.at);
    }
}

// The first argument tells the search what to look for: an end when active, a start when not.
TEST(ManagedRuleTiming, NextChangeLooksNineDaysAheadAndARunOfAWeekHasNoEnd)
{
    // Active every day but one: the run ends; active on all seven days through midnight: it has none.
    const QList<ManagedRule::Window> weekLong{{0, 1439, every}};
    EXPECT_EQ(ManagedRule::nextChange(true, local(5, 4, 12, 0), berlin, weekLong), std::nullopt);
    const QList<ManagedRule::Window> untilSunday{{0, 1439, every - QSet<Day>{Day::sunday}}};
    EXPECT_EQ(ManagedRule::nextChange(true, local(5, 4, 12, 0), berlin, untilSunday), local(5, 9, 23, 59));
    // Inactive with a start eight days on is not possible for a weekly window; one a week on is found.
    const QList<ManagedRule::Window> mondays{{540, 1020, {Day::monday}}};
    EXPECT_EQ(ManagedRule::nextChange(false, local(5, 4, 17, 30), berlin, mondays), local(5, 11, 9, 0));
    EXPECT_EQ(ManagedRule::nextChange(false, local(5, 4, 12, 0), berlin, {}), std::nullopt);
    // Told it is active when no window holds: nothing to follow.
    EXPECT_EQ(ManagedRule::nextChange(true, local(5, 5, 12, 0), berlin, mondays), std::nullopt);
}

// An offset splits into whole days and a minute of the day, which is then set on the wall clock: 3
// * 1440 + 61 from 4 May is 7 May at 01:01. Adding elapsed minutes instead would go wrong over a
// clock change: 1440 + 360 from midnight on 28 March would give 07:00 summer time, not 06:00.
TEST(ManagedRuleTiming, DateAtOffsetCountsCalendarDaysFromTodaysMidnight)
{
    struct Case {
        const char* name;
        int offset;
        QDateTime now;
        std::optional<QDateTime> date;
    };
    const QList<Case> cases{
        {"today", 600, local(5, 4, 23, 30), local(5, 4, 10, 0)},
        {"in three days", 3 * 1440 + 61, local(5, 4, 0, 0), local(5, 7, 1, 1)},
        {"midnight after", 1440, local(5, 4, 12, 0), local(5, 5, 0, 0)},
        {"over the spring change", 1440 + 360, local(3, 28, 12, 0), utc(3, 29, 4, 0)},
        {"in the spring gap", 150, local(3, 29, 0, 30), utc(3, 29, 1, 0)},
        {"the repeated hour", 150, local(10, 25, 0, 30), utc(10, 25, 0, 30)},
        {"after the repeated hour", 180, local(10, 25, 0, 30), utc(10, 25, 2, 0)},
    };
    for (const Case& c : cases) {
        const std::optional<QDateTime> got = ManagedRule::dateAtOffset(c.offset, berlin, c.now);
        EXPECT_EQ(got, c.date) << c.name << ": " << (got ? text(*got) : "none");
        if (got) {
            // Equality of dates ignores their zone, so the zone needs its own check.
            EXPECT_EQ(got->timeZone(), berlin) << c.name;
        }
    }
    EXPECT_EQ(ManagedRule::dateAtOffset(600, QTimeZone(), local(5, 4, 12, 0)), std::nullopt);
}

TEST(ManagedRuleTiming, TodayAtAndTimeText)
{
    const QDateTime now = local(5, 4, 12, 34, 56);
    EXPECT_EQ(ManagedRule::todayAt(600, now, berlin), local(5, 4, 10, 0));
    EXPECT_EQ(ManagedRule::todayAt(0, utc(5, 4, 22, 30), berlin), local(5, 5, 0, 0)); // Berlin's today
    // Minutes of a day run from 0 to 1439; outside that range the moment passed in comes back
    // unchanged, seconds included.
    for (const int outside : {1440, 1500, -1})
        EXPECT_EQ(ManagedRule::todayAt(outside, now, berlin), now) << outside;

    const QString english = ManagedRule::timeText(1320, QLocale(QLocale::English, QLocale::UnitedStates));
    // Only both ends of the text are checked, since the blank before PM differs between versions
    // of the locale data.
    EXPECT_TRUE(english.startsWith(QStringLiteral("10:00"))) << english.toStdString();
    EXPECT_TRUE(english.endsWith(QStringLiteral("PM"))) << english.toStdString();
    EXPECT_EQ(ManagedRule::timeText(1320, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("22:00"));
    EXPECT_EQ(ManagedRule::timeText(425, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("07:05"));
}
