/*
 * Fixed tables check how a schedule and a moment become a phase, a progress fraction and the
 * seconds left, how those seconds become text, and which drawing values a progress bar derives
 * from its settings. The timeline tests each build their own TimelineWorld, which supplies the
 * time zone and holds the skips, so a skip marked in one test does not reach the next. Within a
 * test the skip is marked after the table has run, because it changes later answers for that
 * schedule.
 */
#include "block-editor/BlockEditorWorld.h"

#include <gtest/gtest.h>

namespace {

using Phase = SessionTimeline::Phase;

// Must stay a real Monday: the office schedule below runs on Day::monday only, and the next date
// serves as its day off.
const QDate monday(2026, 1, 5);

} // namespace

// Progress is elapsed time over length: at 10:15, 900 of 3600 seconds give 0.25 with 2700 left.
// The end itself still counts as running, and one millisecond later the session has ended.
TEST(SessionTimelineInstant, PhaseProgressAndTimeLeftAroundItsEnds)
{
    TimelineWorld w;
    PCSchedule s;
    s.type = ScheduleType::instant;
    s.startTime = w.at(monday, 10, 0);
    s.endTime = w.at(monday, 11, 0);
    PCSchedule zero = s;
    zero.endTime = zero.startTime;
    // With its end a minute before its start, this session never runs: it goes from upcoming
    // straight to ended at the start time.
    PCSchedule backwards = s;
    backwards.endTime = s.startTime.addSecs(-60);

    const struct {
        const char* name;
        const PCSchedule& session;
        QDateTime now;
        // An upcoming session has no remaining value at all, while an ended one has 0.0; the two
        // must not be merged.
        SessionTimeline expected;
    } cases[] = {
        {"before", s, s.startTime.addMSecs(-1), {Phase::upcoming, 0, std::nullopt}},
        {"at start", s, s.startTime, {Phase::running, 0, 3600.0}},
        {"a quarter", s, w.at(monday, 10, 15), {Phase::running, 0.25, 2700.0}},
        {"at end", s, s.endTime, {Phase::running, 1, 0.0}},
        {"after end", s, s.endTime.addMSecs(1), {Phase::ended, 1, 0.0}},
        {"zero length at it", zero, zero.startTime, {Phase::running, 1, 0.0}},
        {"zero length after", zero, zero.startTime.addSecs(1), {Phase::ended, 1, 0.0}},
        {"backwards before", backwards, backwards.startTime.addSecs(-1), {Phase::upcoming, 0, std::nullopt}},
        {"backwards at start", backwards, backwards.startTime, {Phase::ended, 1, 0.0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.timeline(c.session, c.now), c.expected) << c.name;

    // The emergency pass's skip plays no part for an instant session.
    w.skips.mark({s.id}, w.at(monday, 10, 30));
    EXPECT_EQ(w.timeline(s, w.at(monday, 10, 30)).phase, Phase::running);
}

// The moment asked for is an hour before the stored start, yet the phase is already always: the
// stored times do not delay such a session.
TEST(SessionTimelineAlways, HasNoEnd)
{
    TimelineWorld w;
    PCSchedule s;
    s.type = ScheduleType::alltime;
    s.startTime = s.endTime = w.at(monday, 9, 0);
    EXPECT_EQ(w.timeline(s, w.at(monday, 8, 0)), (SessionTimeline{Phase::always, 1, std::nullopt}));
}

// A daily window includes its whole end minute, with progress held at 1 and nothing left: 06:00:30
// is still running, 06:01 is upcoming. Outside its window a daily session is upcoming rather than
// ended, since it comes round again.
TEST(SessionTimelineDaily, WindowsOvernightAcrossMidnightAndOnChosenDays)
{
    TimelineWorld w;
    const PCSchedule overnight = w.daily(QTime(22, 0), QTime(6, 0));
    const PCSchedule office = w.daily(QTime(9, 0), QTime(17, 0), QSet<Day>{Day::monday});
    const PCSchedule oneMinute = w.daily(QTime(9, 0), QTime(9, 0));
    // Midnight falls exactly halfway through these 7200 seconds, so one second earlier 3599 have
    // passed and 3601 are left.
    const PCSchedule lateHour = w.daily(QTime(23, 0), QTime(1, 0));
    const QDate tuesday = monday.addDays(1);

    const struct {
        const char* name;
        const PCSchedule& session;
        QDateTime now;
        SessionTimeline expected;
    } cases[] = {
        {"overnight at 23:00", overnight, w.at(monday, 23, 0), {Phase::running, 0.125, 25200.0}},
        {"overnight after midnight", overnight, w.at(tuesday, 2, 0), {Phase::running, 0.5, 14400.0}},
        {"overnight end minute", overnight, w.at(tuesday, 6, 0, 30), {Phase::running, 1, 0.0}},
        {"overnight after its end", overnight, w.at(tuesday, 6, 1), {Phase::upcoming, 0, std::nullopt}},
        {"day boundary 23:59:59", lateHour, w.at(monday, 23, 59, 59), {Phase::running, 0.5 - 1.0 / 7200, 3601.0}},
        {"day boundary 00:00", lateHour, w.at(tuesday, 0, 0), {Phase::running, 0.5, 3600.0}},
        {"on its day", office, w.at(monday, 13, 0), {Phase::running, 0.5, 14400.0}},
        {"on another day", office, w.at(tuesday, 13, 0), {Phase::upcoming, 0, std::nullopt}},
        {"start equals end", oneMinute, w.at(monday, 9, 0, 20), {Phase::running, 1, 0.0}},
    };
    for (const auto& c : cases) {
        const SessionTimeline got = w.timeline(c.session, c.now);
        EXPECT_EQ(got.phase, c.expected.phase) << c.name;
        // Progress comes from a division and is compared with a tolerance; phase and seconds left
        // must match exactly.
        EXPECT_NEAR(got.progress, c.expected.progress, 1e-9) << c.name;
        EXPECT_EQ(got.remaining, c.expected.remaining) << c.name;
    }

    EXPECT_EQ(scheduleWindowSeconds(overnight, w.zone), 28800);
    // Equal start and end times mean a window of one minute, not an empty one or a whole day.
    EXPECT_EQ(scheduleWindowSeconds(oneMinute, w.zone), 60);
    EXPECT_EQ(scheduleWindowSeconds(office, w.zone), 28800);

    // Skipped today by the emergency pass: upcoming, although inside its window.
    w.skips.mark({office.id}, w.at(monday, 13, 0));
    // The table expects this same schedule to be running at this same moment, so the skip has to
    // be marked after the loop.
    EXPECT_EQ(w.timeline(office, w.at(monday, 13, 0)), (SessionTimeline{Phase::upcoming, 0, std::nullopt}));
}

// The 22:00 to 06:00 window lasts 7 real hours in spring and 9 in autumn. At 03:30 after the
// spring change 4.5 hours have passed and 2.5 are left, so progress is 4.5 / 7, not a share of 8.
TEST(SessionTimelineDaily, CountsRealSecondsOnNightsTheClocksChange)
{
    TimelineWorld w(QTimeZone("Europe/Berlin"));
    // Without usable zone data there would be no clock change to test, so the test stops here.
    ASSERT_TRUE(w.zone.hasDaylightTime());
    const PCSchedule overnight = w.daily(QTime(22, 0), QTime(6, 0));
    const QDate springSaturday(2026, 3, 28); // clocks go 02:00 -> 03:00 that night
    const QDate autumnSaturday(2026, 10, 24); // clocks go 03:00 -> 02:00 that night

    const struct {
        const char* name;
        QDateTime now;
        double remaining;
        double total;
    } cases[] = {
        {"spring, 23:00", w.at(springSaturday, 23, 0), 6 * 3600, 7 * 3600},
        {"spring, 03:30 after the change", w.at(springSaturday.addDays(1), 3, 30), 2.5 * 3600, 7 * 3600},
        {"autumn, 23:00", w.at(autumnSaturday, 23, 0), 8 * 3600, 9 * 3600},
        {"autumn, 04:00 after the change", w.at(autumnSaturday.addDays(1), 4, 0), 2 * 3600, 9 * 3600},
    };
    for (const auto& c : cases) {
        const SessionTimeline got = w.timeline(overnight, c.now);
        EXPECT_EQ(got.phase, Phase::running) << c.name;
        EXPECT_EQ(got.remaining, c.remaining) << c.name;
        EXPECT_NEAR(got.progress, 1 - c.remaining / c.total, 1e-9) << c.name;
    }

    // A countdown one real second apart moves by one second across the change.
    const QDateTime before = QDateTime(springSaturday.addDays(1), QTime(1, 59, 59), w.zone);
    // One second after 01:59:59 the wall clock shows 03:00:00, so the values go from 10801 to
    // 10800. Both moments lie inside the window, which is why remaining can be dereferenced.
    EXPECT_EQ(*w.timeline(overnight, before).remaining - *w.timeline(overnight, before.addSecs(1)).remaining, 1.0);
    // The window's length from the hours alone stays the wall clock's.
    EXPECT_EQ(scheduleWindowSeconds(overnight, w.zone), 28800);
}

TEST(SessionRemainingText, RoundsAndFormats)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0s"},         {45, "45s"},        {59.4, "59s"},      {59.5, "1m"},         {60, "1m"},
        {61, "1m 01s"},    {300, "5m"},        {307, "5m 07s"},    {3599.6, "1h 00m"},   {3725, "1h 02m"},
        {90061, "25h 01m"}, {-3, "0s"},        {-0.4, "0s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sessionRemainingText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(SessionProgressBarModel, DrawingInputsFollowTheSettings)
{
    // One bar serves all cases, so each row has to set all six inputs or it would inherit values
    // from the row before.
    SessionProgressBarModel bar;
    const struct {
        const char* name;
        double progress;
        bool dimmed, compact, reduceMotion, glowing;
        int segments;
        double fill;
        bool fillShown, playhead;
        double outer, inner;
        // Lines stand between cells, so 12 cells give 11 lines; one, zero or negative cells give
        // 0.
        int lines;
    } cases[] = {
        {"full, still", 0.4, false, false, false, false, 12, 0.4, true, true, 0.5, 0.45, 11},
        {"full, glowing", 0.4, false, false, false, true, 12, 0.4, true, true, 0.85, 0.7, 11},
        {"reduce motion", 0.4, false, false, true, false, 12, 0.4, true, true, 0.85, 0.7, 11},
        {"over full", 1.7, false, false, false, false, 12, 1, true, true, 0.5, 0.45, 11},
        {"below empty", -0.2, false, false, false, false, 12, 0, true, true, 0.5, 0.45, 11},
        {"dimmed", 0.4, true, false, false, true, 12, 0.4, false, false, 0, 0, 11},
        {"compact", 0.4, false, true, false, false, 12, 0.4, true, false, 0.55, 0, 11},
        {"one cell", 0.4, false, false, false, false, 1, 0.4, true, true, 0.5, 0.45, 0},
        {"no cells", 0.4, false, false, false, false, 0, 0.4, true, true, 0.5, 0.45, 0},
        {"negative cells", 0.4, false, false, false, false, -3, 0.4, true, true, 0.5, 0.45, 0},
    };
    for (const auto& c : cases) {
        bar.setProgress(c.progress);
        bar.setDimmed(c.dimmed);
        bar.setCompact(c.compact);
        bar.setReduceMotion(c.reduceMotion);
        bar.setGlowing(c.glowing);
        bar.setSegments(c.segments);
        // The fraction is clamped to 0 to 1 and keeps its value when dimmed, where only the
        // drawing of the fill is switched off. Dimming also beats glowing, while reduced motion
        // gives the bright glow values without glowing being set.
        EXPECT_EQ(bar.fillFraction(), c.fill) << c.name;
        EXPECT_EQ(bar.showsFill(), c.fillShown) << c.name;
        EXPECT_EQ(bar.showsPlayhead(), c.playhead) << c.name;
        EXPECT_EQ(bar.outerGlowOpacity(), c.outer) << c.name;
        EXPECT_EQ(bar.innerGlowOpacity(), c.inner) << c.name;
        EXPECT_EQ(bar.lineCount(), c.lines) << c.name;
        EXPECT_EQ(bar.showsGrid(), !c.compact) << c.name; // a dimmed full bar keeps its lines
        EXPECT_EQ(bar.trackHeight(), c.compact ? 6 : 10) << c.name;
        EXPECT_EQ(bar.topInset(), c.compact ? 0 : 22) << c.name;
    }
    EXPECT_EQ(bar.stemHeight(), 16);
}
