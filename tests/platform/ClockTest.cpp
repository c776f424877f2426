#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::ManualClock;
using testing::ElementsAre;

namespace {
QDateTime at(int h, int m, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 3, 1), QTime(h, m, s, ms), QTimeZone::utc());
}
} // namespace

TEST(ManualClock, FiresDueTimersInFireDateOrderWithNowAtEachFireDate)
{
    ManualClock clock(at(10, 0));
    std::vector<std::pair<QString, QDateTime>> fired;
    auto record = [&](const char* name) { return [&fired, &clock, name] { fired.emplace_back(QString::fromLatin1(name), clock.now()); }; };

    auto late = clock.singleShot(30s, record("late"));
    auto early = clock.singleShot(10s, record("early"));
    auto tieFirst = clock.singleShot(20s, record("tie-first"));
    auto tieSecond = clock.singleShot(20s, record("tie-second"));
    auto beyond = clock.singleShot(5min, record("beyond"));

    clock.advance(30s);

    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0], std::make_pair(QStringLiteral("early"), at(10, 0, 10)));
    EXPECT_EQ(fired[1], std::make_pair(QStringLiteral("tie-first"), at(10, 0, 20)));
    EXPECT_EQ(fired[2], std::make_pair(QStringLiteral("tie-second"), at(10, 0, 20)));
    EXPECT_EQ(fired[3], std::make_pair(QStringLiteral("late"), at(10, 0, 30)));
    EXPECT_EQ(clock.now(), at(10, 0, 30));
    EXPECT_FALSE(early->isActive());
    EXPECT_FALSE(early->fireDate().has_value());
    EXPECT_TRUE(beyond->isActive());
    EXPECT_EQ(beyond->fireDate(), at(10, 5));
}

TEST(ManualClock, RepeatingTimerInterleavesWithOneShotsAndKeepsItsFireDate)
{
    ManualClock clock(at(8, 0));
    QStringList fired;
    auto tick = clock.repeating(60s, [&] { fired << QStringLiteral("tick@") + clock.now().toString(QStringLiteral("mm:ss")); });
    auto once = clock.singleShot(90s, [&] { fired << QStringLiteral("once@") + clock.now().toString(QStringLiteral("mm:ss")); });

    EXPECT_EQ(tick->fireDate(), at(8, 1));
    EXPECT_EQ(tick->interval(), 60s);
    clock.advance(3min);

    EXPECT_EQ(fired, (QStringList{"tick@01:00", "once@01:30", "tick@02:00", "tick@03:00"}));
    EXPECT_EQ(tick->fireDate(), at(8, 4));
}

TEST(ManualClock, CancelAndDestroyStopTimers)
{
    ManualClock clock;
    int cancelled = 0, destroyed = 0, kept = 0;
    auto a = clock.singleShot(1s, [&] { ++cancelled; });
    auto b = clock.repeating(1s, [&] { ++destroyed; });
    auto c = clock.singleShot(1s, [&] { ++kept; });
    a->cancel();
    b.reset();
    EXPECT_FALSE(a->isActive());
    EXPECT_EQ(clock.activeTimerCount(), 1);

    clock.advance(10s);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(kept, 1);
}

TEST(ManualClock, CallbacksMayRescheduleCancelOthersAndDestroyThemselves)
{
    ManualClock clock(at(9, 0));
    QStringList fired;
    std::unique_ptr<platform::Timer> victim, chained, self;
    victim = clock.singleShot(20s, [&] { fired << QStringLiteral("victim"); });
    self = clock.repeating(10s, [&] {
        fired << QStringLiteral("self");
        victim->cancel();
        // Scheduled from inside a callback and due within the same advance: fires in this advance.
        chained = clock.singleShot(5s, [&] { fired << QStringLiteral("chained@") + clock.now().toString(QStringLiteral("ss")); });
        self.reset();
    });

    clock.advance(1min);
    EXPECT_EQ(fired, (QStringList{"self", "chained@15"}));
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(ManualClock, SetNowJumpsWithoutFiringAndAdvanceZeroFiresWhatIsDue)
{
    ManualClock clock(at(12, 0));
    int fired = 0;
    auto timer = clock.singleShot(1h, [&] { ++fired; });
    clock.setNow(at(11, 0)); // the user sets the clock back an hour
    clock.advance(1h);
    EXPECT_EQ(fired, 0); // the timer keeps its fire date
    clock.setNow(at(14, 0));
    EXPECT_EQ(fired, 0);
    clock.advance(0ms);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.now(), at(14, 0));
}

TEST(ManualClock, TimeZoneGivesLocalNow)
{
    ManualClock clock(at(23, 30), QTimeZone("Asia/Dhaka"));
    EXPECT_EQ(clock.localNow().date(), QDate(2026, 3, 2));
    EXPECT_EQ(clock.localNow().time(), QTime(5, 30));
    clock.setTimeZone(QTimeZone("America/New_York"));
    EXPECT_EQ(clock.localNow().time(), QTime(18, 30));
}

// The system clock's timers run on the event loop; a short real wait is the only way to see them.
TEST(SystemClock, TimersFireOnTheEventLoopAndCancelWorks)
{
    platform::SystemClock clock;
    QEventLoop loop;
    QStringList fired;
    int repeats = 0;
    std::unique_ptr<platform::Timer> repeating;
    auto cancelled = clock.singleShot(5ms, [&] { fired << QStringLiteral("cancelled"); });
    cancelled->cancel();
    // Real timers under load may fire late and in any order: the loop runs until both the repeats and the
    // single shot are done, or the cap.
    const auto quitWhenDone = [&] {
        if (repeats == 3 && !fired.isEmpty())
            loop.quit();
    };
    repeating = clock.repeating(2ms, [&] {
        if (++repeats == 3)
            repeating.reset(); // destroyed from inside its own callback
        quitWhenDone();
    });
    auto once = clock.singleShot(20ms, [&] {
        fired << QStringLiteral("once");
        quitWhenDone();
    });
    ASSERT_TRUE(once->fireDate().has_value());
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, QStringList{QStringLiteral("once")});
    EXPECT_EQ(repeats, 3);
    EXPECT_FALSE(once->isActive());
}

// A sleep holds back the waking-time timers and fires the overdue continuous ones once, on waking.
TEST(ManualClock, SleepDelaysWakingTimersAndFiresOverdueContinuousOnesOnWaking)
{
    ManualClock clock(at(10, 0));
    std::vector<std::pair<QString, QDateTime>> fired;
    auto record = [&](const char* name) {
        return [&fired, &clock, name] { fired.emplace_back(QString::fromLatin1(name), clock.now()); };
    };
    auto waking = clock.singleShot(10min, record("waking"));
    auto continuous = clock.continuousSingleShot(10min, record("continuous"));
    auto later = clock.continuousSingleShot(2h, record("later"));
    auto minutely = clock.continuousRepeating(1min, record("minutely"));

    clock.sleep(30min);
    EXPECT_THAT(fired, ElementsAre(std::pair(QStringLiteral("minutely"), at(10, 30)),
                                   std::pair(QStringLiteral("continuous"), at(10, 30))));
    EXPECT_FALSE(continuous->isActive());
    EXPECT_EQ(waking->fireDate(), at(10, 40));
    EXPECT_EQ(minutely->fireDate(), at(10, 31));
    EXPECT_EQ(clock.elapsed(), 30min);

    fired.clear();
    clock.advanceTo(at(12, 0));
    ASSERT_EQ(fired.size(), 92u); // 90 minutely ticks from 10:31 to 12:00, the waking one, the later one
    EXPECT_EQ(std::count_if(fired.begin(), fired.end(), [](const auto& f) { return f.first == QLatin1String("waking"); }), 1);
    EXPECT_EQ(fired[9], std::pair(QStringLiteral("waking"), at(10, 40)));
    EXPECT_TRUE(std::find(fired.begin(), fired.end(), std::pair(QStringLiteral("later"), at(12, 0))) != fired.end());
}

// The boot-time timers run on the event loop like the others; a short real wait is the only way to see them.
TEST(SystemClock, ContinuousTimersFireOnTheEventLoopAndCancelWorks)
{
    platform::SystemClock clock;
    QEventLoop loop;
    QStringList fired;
    int repeats = 0;
    std::unique_ptr<platform::Timer> repeating;
    auto cancelled = clock.continuousSingleShot(5ms, [&] { fired << QStringLiteral("cancelled"); });
    cancelled->cancel();
    EXPECT_FALSE(cancelled->isActive());
    // Real timers under load may fire late and in any order: the loop runs until both the repeats and the
    // single shot are done, or the cap.
    const auto quitWhenDone = [&] {
        if (repeats == 3 && !fired.isEmpty())
            loop.quit();
    };
    repeating = clock.continuousRepeating(2ms, [&] {
        if (++repeats == 3)
            repeating.reset(); // destroyed from inside its own callback
        quitWhenDone();
    });
    auto once = clock.continuousSingleShot(20ms, [&] {
        fired << QStringLiteral("once");
        quitWhenDone();
    });
    ASSERT_TRUE(once->fireDate().has_value());
    EXPECT_LE(QDateTime::currentDateTimeUtc().msecsTo(*once->fireDate()), 20);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, QStringList{QStringLiteral("once")});
    EXPECT_EQ(repeats, 3);
    EXPECT_FALSE(once->isActive());
}
