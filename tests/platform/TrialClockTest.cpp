#include "platform/TrialClock.h"

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

// A trial's clock follows real time and can skip forward: skipping fires what falls due on the way, in
// order, and scheduling a timer never runs another's callback.
TEST(TrialClock, SkippingFiresWhatFallsDueInOrder)
{
    platform::TrialClock clock;
    const QDateTime start = clock.now();
    EXPECT_LE(qAbs(start.msecsTo(QDateTime::currentDateTimeUtc())), 1000);

    QStringList fired;
    auto hour = clock.singleShot(3600s, [&] { fired << "hour"; });
    auto continuous = clock.continuousSingleShot(1800s, [&] { fired << "continuous"; });
    int continuousTicks = 0;
    auto continuousTick = clock.continuousRepeating(900s, [&] { ++continuousTicks; });
    auto minute = clock.singleShot(60s, [&] {
        fired << "minute";
        // A timer fired on the way sees its own time, not the end of the skip.
        EXPECT_GE(start.secsTo(clock.now()), 60);
        EXPECT_LT(start.secsTo(clock.now()), 70);
    });
    int ticks = 0;
    auto tick = clock.repeating(600s, [&] { ++ticks; });
    auto later = clock.singleShot(7200s, [&] { fired << "later"; });
    EXPECT_TRUE(fired.isEmpty());

    clock.skip(3600s);
    EXPECT_EQ(fired, (QStringList{"minute", "continuous", "hour"}));
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(continuousTicks, 4);
    EXPECT_GE(start.secsTo(clock.now()), 3600);
    EXPECT_LT(start.secsTo(clock.now()), 3610);
    EXPECT_TRUE(later->isActive());
    later.reset(); // cancelled: a later skip does not fire it
    clock.skip(7200s);
    EXPECT_EQ(fired, (QStringList{"minute", "continuous", "hour"}));
}

// A script's step runs inside a timer of the same clock: a skip from there still fires what falls due.
TEST(TrialClock, ASkipFromInsideATimerFiresWhatFallsDue)
{
    platform::TrialClock clock;
    int ticks = 0;
    auto tick = clock.repeating(1s, [&] { ++ticks; });
    std::unique_ptr<platform::Timer> step;
    bool skipped = false;
    clock.skip(0s);
    step = clock.singleShot(0s, [&] {
        clock.skip(100s);
        skipped = true;
    });
    clock.skip(1ms);
    ASSERT_TRUE(skipped);
    EXPECT_GE(ticks, 100);
    EXPECT_LE(ticks, 101);
}

// A run given a start reads that time wherever and whenever it runs, and runs on from it.
TEST(TrialClock, AGivenStartIsWhereTheClockBegins)
{
    const QDateTime start(QDate(2025, 3, 10), QTime(8, 0), QTimeZone("Asia/Tokyo"));
    platform::TrialClock clock(start);
    EXPECT_GE(clock.now().toMSecsSinceEpoch(), start.toMSecsSinceEpoch());
    EXPECT_LT(start.msecsTo(clock.now()), 1000);
    int fired = 0;
    auto hour = clock.singleShot(3600s, [&] {
        ++fired;
        EXPECT_LT(start.addSecs(3600).msecsTo(clock.now()), 1000);
    });
    clock.skip(3600s);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(start.secsTo(clock.now()), 3600);
    EXPECT_LT(start.secsTo(clock.now()), 3610);
}

// A timer fired on the way of a skip that schedules another counts its delay from its own time, and the
// elapsed time it reads moves with that time: a 2-minute reminder set at minute 10 of a 25-minute skip is
// due at minute 12, and the wall clock and the elapsed time never seem to part.
TEST(TrialClock, TimersSetOnTheWayOfASkipCountFromTheirOwnTime)
{
    platform::TrialClock clock;
    const QDateTime start = clock.now();
    const auto wallMinusElapsed = [&] {
        return clock.now().toMSecsSinceEpoch()
            - std::chrono::duration_cast<std::chrono::milliseconds>(clock.elapsed()).count();
    };
    const qint64 before = wallMinusElapsed();
    std::optional<qint64> firedAtSeconds;
    QList<qint64> drifts;
    std::unique_ptr<platform::Timer> reminder;
    auto check = clock.repeating(300s, [&] { drifts << qAbs(wallMinusElapsed() - before); });
    auto setter = clock.singleShot(600s, [&] {
        reminder = clock.singleShot(120s, [&] { firedAtSeconds = start.secsTo(clock.now()); });
    });
    clock.skip(1500s);
    ASSERT_TRUE(firedAtSeconds.has_value());
    EXPECT_GE(*firedAtSeconds, 720);
    EXPECT_LT(*firedAtSeconds, 730);
    ASSERT_EQ(drifts.size(), 5);
    for (const qint64 drift : drifts)
        EXPECT_LT(drift, 1000);
}
