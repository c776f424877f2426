/*
 * Covers how the engine books time to applications and sites, keeps it in day records and trips
 * limits from it. Spans open and close through switches, pauses and flushes, and the booked
 * seconds land in the current usage record and the day's file. Loading weighs that file against a
 * legacy record in the defaults. Organisation and personal limits are checked against the counted
 * seconds, and several tests write those seconds straight into the current record instead of
 * waiting for them.
 */
#include "EngineTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

UsageTracker recordWith(const QString& day, const QString& key, double seconds)
{
    UsageTracker usage(day);
    usage.seconds.insert(key, seconds);
    return usage;
}

TEST(EngineUsage, LoadingTakesTheRecordWithMoreTimeAndDropsNeverCountedApplications)
{
    struct Case {
        const char* name;
        double fileSeconds;
        double legacySeconds;
        double expected;
    };
    const Case cases[] = {
        {"legacy holds more", 500, 900, 900},
        {"a tie keeps the file", 900, 900, 900},
        {"the file holds more", 950, 900, 950},
    };
    for (const auto& c : cases) {
        EngineFixture f;
        const QString day = QStringLiteral("2026-03-07");
        // File and legacy use different keys, so the result shows one record taken whole and not a
        // sum of both.
        ASSERT_TRUE(recordWith(day, "com.file", c.fileSeconds).saveDayFile(f.t->paths()));
        const UsageTracker legacy = recordWith(day, "com.legacy", c.legacySeconds);
        f.defaults().set("mac.usage." + day, QJsonDocument(legacy.toJson()).toJson(QJsonDocument::Compact));

        const UsageTracker loaded = f.engine->loadUsage(day);
        const QString winner = c.expected == c.fileSeconds ? "com.file" : "com.legacy";
        EXPECT_EQ(loaded.seconds, (QHash<QString, double>{{winner, c.expected}})) << c.name;
    }

    // The never-counted applications leave every table of a loaded day.
    {
        EngineFixture f;
        UsageTracker file = recordWith("2026-03-07", "com.apple.dock", 30);
        // An entry in each of the three tables, since dropping it from the seconds alone would
        // leave the other two behind.
        file.hourly.insert("com.apple.dock", QList<double>(24, 1));
        file.pickupHours.insert("com.apple.dock", QList<int>(24, 1));
        ASSERT_TRUE(file.saveDayFile(f.t->paths()));
        const UsageTracker loaded = f.engine->loadUsage("2026-03-07");
        EXPECT_TRUE(loaded.seconds.isEmpty());
        EXPECT_TRUE(loaded.hourly.isEmpty());
        EXPECT_TRUE(loaded.pickupHours.isEmpty());
    }

    // Neither: a fresh record; an undecodable file counts as absent.
    EngineFixture f;
    EXPECT_EQ(f.engine->loadUsage("2026-03-08"), UsageTracker("2026-03-08"));
    const QString path = *BlockerEngine::usageFilePath(f.t->paths(), "2026-03-09");
    // No day was saved through this fixture, so the folder has to be made before the file can be
    // opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{not json");
    broken.close();
    f.defaults().set("mac.usage.2026-03-09",
                     QJsonDocument(recordWith("2026-03-09", "com.legacy", 5).toJson()).toJson());
    EXPECT_EQ(f.engine->loadUsage("2026-03-09").seconds.value("com.legacy"), 5);
}

// Loading many days at once (the reports read a month's files side by side) gives each day exactly what
// loading it alone gives: the larger of file and legacy record, without the never-counted applications,
// a fresh record for a day without either, in the order of the keys.
TEST(EngineUsage, LoadingManyDaysAtOnceMatchesLoadingEachDay)
{
    EngineFixture f;
    QStringList keys;
    for (int day = 1; day <= 31; ++day) {
        const QString key = QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0'));
        keys << key;
        // Days divisible by 3 get no file and even days get a legacy record of 1500, so the month
        // holds both, one or neither: day 14 loads the legacy record (1500 against 1400), day 16
        // the file (1600), day 3 a fresh record.
        if (day % 3 != 0) {
            UsageTracker file = recordWith(key, "com.file", 100.0 * day);
            file.seconds.insert("com.apple.dock", 5);
            file.sites.insert("a.com", QList<UsageTracker::SiteHour>(UsageTracker::hoursPerDay, {60, 1, day % 2}));
            ASSERT_TRUE(file.saveDayFile(f.t->paths()));
        }
        if (day % 2 == 0)
            f.defaults().set("mac.usage." + key,
                             QJsonDocument(recordWith(key, "com.legacy", 1500).toJson()).toJson(QJsonDocument::Compact));
    }
    const QList<UsageTracker> together = BlockerEngine::loadUsageDays(f.t->paths(), f.defaults(), keys);
    ASSERT_EQ(together.size(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(together[i], f.engine->loadUsage(keys[i])) << keys[i].toStdString();
    // Index 29 is day 30, divisible by both 2 and 3: no file, so the legacy record stands alone.
    EXPECT_EQ(together[29].day, "2026-03-30");
    EXPECT_EQ(together[29].seconds, (QHash<QString, double>{{"com.legacy", 1500}}));
    EXPECT_EQ(together[2], UsageTracker("2026-03-03"));
    EXPECT_EQ(together[0].sites.size(), 1);

    // Without the websites' hours every other table is the same.
    const QList<UsageTracker> withoutSites =
        BlockerEngine::loadUsageDays(f.t->paths(), f.defaults(), keys, UsageTracker::Tables::withoutSites);
    ASSERT_EQ(withoutSites.size(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        UsageTracker expected = together[i];
        expected.sites.clear();
        EXPECT_EQ(withoutSites[i], expected) << keys[i].toStdString();
    }
}

TEST(EngineUsage, SwitchingBooksTheFrontApplicationButNeverTheLoginWindowOrThisApplication)
{
    EngineFixture f;
    f.engine->start();
    const qint64 editor = f.launch("com.editor");
    f.simulatedWorkspace().activate(editor);
    f.t.clock().advance(30s);
    // Bringing the login window to the front closes the editor's span at 30 seconds and opens
    // none.
    f.simulatedWorkspace().activate(f.launch("com.apple.loginwindow"));
    EXPECT_FALSE(f.engine->usage().current.has_value());
    f.t.clock().advance(30s);
    f.simulatedWorkspace().activate(f.launch("com.quorle.veskruzav.mac"));
    EXPECT_FALSE(f.engine->usage().current.has_value());
    f.simulatedWorkspace().activate(editor);
    f.t.clock().advance(10s);
    f.engine->flushUsage();

    // 30 seconds before the login window plus 10 after the return; the 30 seconds in between are
    // not added.
    EXPECT_EQ(f.engine->usage().seconds.value("com.editor"), 40);
    EXPECT_FALSE(f.engine->usage().seconds.contains("com.apple.loginwindow"));
    EXPECT_EQ(f.dayFile(f.now())->seconds, f.engine->usage().seconds);
    EXPECT_EQ(f.hud.refreshes, 4);
}

TEST(EngineUsage, ASiteSwitchWithoutHostOrOpenSpanWritesNothing)
{
    EngineFixture f;
    f.engine->switchSite(std::nullopt, f.now());
    EXPECT_FALSE(f.dayFile(f.now()).has_value());

    f.engine->switchSite(QStringLiteral("example.com"), f.now());
    f.t.clock().advance(20s);
    f.engine->switchSite(std::nullopt, f.now());
    // Closing the span writes the file without a flush, under the host with a web: prefix.
    EXPECT_EQ(f.dayFile(f.now())->seconds.value("web:example.com"), 20);
}

TEST(EngineUsage, RunningTimeIsCreditedBetweenCallsAndCappedAtNinetySeconds)
{
    EngineFixture f;
    f.setOrgUsageLimits({{"com.game", 60}});
    f.launch("com.game"); // running, never in front
    // The first call has no earlier one to count from, so it credits nothing and just starts the
    // interval.
    f.engine->accrueRunningTime(f.now());
    f.t.clock().advance(60s);
    f.engine->accrueRunningTime(f.now());
    EXPECT_EQ(f.engine->usage().running.value("com.game"), 60);
    f.t.clock().advance(10min);
    f.engine->accrueRunningTime(f.now());
    // Ten minutes without a call are credited as 90 seconds: 60 + 90 = 150.
    EXPECT_EQ(f.engine->usage().running.value("com.game"), 150);

    // Paused: nothing accrues until a call after the pause ends.
    f.engine->pauseAccrual();
    f.t.clock().advance(60s);
    f.engine->accrueRunningTime(f.now());
    // The pause drops the time of the last call, so this call starts a new interval and the minute
    // is lost.
    EXPECT_EQ(f.engine->usage().running.value("com.game"), 150);
}

TEST(EngineUsage, AnOrganisationLimitTripsOnRunningTimeAndPostsOnce)
{
    EngineFixture f;
    f.setOrgUsageLimits({{"com.game", 30}});
    f.engine->start();
    f.launch("com.game");
    f.engine->usage().running.insert("com.game", 1799);
    f.engine->switchApp(std::nullopt, f.now());
    EXPECT_TRUE(f.engine->orgTripped().isEmpty());
    // Forgets anything posted so far, so the count below belongs to the trip.
    f.posts = 0;

    // 30 minutes are 1800 seconds, and reaching the allowance is enough: 1799 did not trip.
    f.engine->usage().running.insert("com.game", 1800);
    f.engine->switchApp(std::nullopt, f.now());
    f.engine->switchApp(std::nullopt, f.now());
    EXPECT_EQ(f.engine->orgTripped(), QSet<QString>{"com.game"});
    EXPECT_EQ(f.posts, 1);
    // The trip is recorded at once, but the decision is read after the waiting events have run.
    f.drain();
    EXPECT_TRUE(f.engine->decision().blocked.contains("com.game"));
}

TEST(EngineUsage, APersonalLimitTripsWhenTodaysUseBeyondItsBaselineReachesTheAllowance)
{
    struct Case {
        const char* name;
        int baselineDayOffset;
        double used;
        bool trips;
    };
    const Case cases[] = {
        {"baseline today, 899 s", 0, 899, false},
        {"baseline today, 900 s", 0, 900, true},
        {"baseline yesterday is ignored", -1, 600, true},
    };
    for (const auto& c : cases) {
        EngineFixture f;
        AppLimit limit = f.limit("l", {"com.game"}, 10);
        // The allowance is 10 minutes, 600 seconds, on top of the 300 already used when counting
        // began: 899 - 300 = 599 stays under, 900 - 300 = 600 trips. Yesterday's baseline is not
        // subtracted, so 600 alone is enough.
        limit.startedCounting = UsageBaseline{
            UsageTracker::dayKey(f.now().addDays(c.baselineDayOffset), f.t.clock().timeZone()), 300};
        f.storeLimits({limit});
        f.engine->usage().seconds.insert("com.game", c.used);
        f.engine->checkLimits(f.now());
        EXPECT_EQ(f.services->appLimits.limitStore().limitWithID("l")->blockedUntilDate.has_value(), c.trips) << c.name;
    }
}

TEST(EngineUsage, AnEndedBlockCountsAsTodaysTripButOneEndingAtMidnightDoesNot)
{
    EngineFixture f;
    f.t.clock().setNow(f.at(14, 0));
    AppLimit limit = f.limit("short", {"com.game"}, 10);
    limit.blockedUntilDate = f.at(14, 30);
    f.storeLimits({limit});
    f.engine->usage().seconds.insert("com.game", 5000);

    f.t.clock().setNow(f.at(14, 31));
    // The block ran out a minute ago: this check lifts it and notes the trip in the day's record,
    // which is what stops a second block although 5000 seconds are far over the 600 allowed.
    f.engine->checkLimits(f.now());
    EXPECT_FALSE(f.services->appLimits.limitStore().limitWithID("short")->blockedUntilDate);
    EXPECT_TRUE(f.engine->usage().trippedToday.contains("short"));
    f.engine->checkLimits(f.now());
    EXPECT_FALSE(f.services->appLimits.limitStore().limitWithID("short")->blockedUntilDate) << "no second trip today";

    // Blocked until tomorrow: lifted after midnight, not counted as the new day's trip, and can trip again.
    EngineFixture g;
    AppLimit untilTomorrow = g.limit("day", {"com.game"}, 10);
    untilTomorrow.blockUntil = BlockUntil::untilTomorrow();
    // The end is exactly the coming midnight, which already belongs to the new day, so lifting the
    // block must not count as a trip there.
    untilTomorrow.blockedUntilDate = g.at(0, 0, 0, 1);
    g.storeLimits({untilTomorrow});
    g.t.clock().setNow(g.at(0, 5, 0, 1));
    g.engine->switchApp(std::nullopt, g.now()); // rolls the day and checks
    EXPECT_FALSE(g.engine->usage().trippedToday.contains("day"));
    EXPECT_FALSE(g.services->appLimits.limitStore().limitWithID("day")->blockedUntilDate);
    // With no trip noted for the new day, 600 seconds reach the allowance and block again.
    g.engine->usage().seconds.insert("com.game", 600);
    g.engine->checkLimits(g.now());
    EXPECT_TRUE(g.services->appLimits.limitStore().limitWithID("day")->blockedUntilDate);
}

TEST(EngineUsage, CrossingMidnightClosesTheOldDayAtMidnightAndReopensAtTheFirstCall)
{
    EngineFixture f;
    f.t.clock().setNow(f.at(23, 50));
    f.engine->start();
    f.simulatedWorkspace().activate(f.launch("com.apple.Safari"));
    f.watcher.host = QStringLiteral("example.com");
    f.engine->switchSite(f.watcher.host, f.now());

    // Kept before the clock moves, because the closed day's file is looked up by its date.
    const QDateTime oldDay = f.now();
    f.t.clock().setNow(f.at(0, 5, 0, 1));
    f.engine->flushUsage();

    const auto old = f.dayFile(oldDay);
    ASSERT_TRUE(old);
    // 23:50 to midnight is 600 seconds, for the application and the site alike.
    EXPECT_EQ(old->seconds.value("com.apple.Safari"), 600);
    EXPECT_EQ(old->seconds.value("web:example.com"), 600);
    EXPECT_EQ(f.engine->usage().day, UsageTracker::dayKey(f.now(), f.t.clock().timeZone()));
    // Reopened at 00:05, not at midnight, so the application's five minutes in between are booked
    // to neither day.
    EXPECT_EQ(f.engine->usage().current->since, f.now());
    EXPECT_EQ(f.engine->usage().seconds.value("com.apple.Safari"), 0);
}

TEST(EngineUsage, PausesCloseTheSpansAndAPassStopsAllBooking)
{
    EngineFixture f;
    f.engine->start();
    const qint64 editor = f.launch("com.editor");
    f.simulatedWorkspace().activate(editor);
    f.t.clock().advance(30s);
    // Locking the screen puts the login window in front, as the system does.
    f.t->distributedCenter().post(platform::distributed_notification::screenIsLocked);
    EXPECT_TRUE(f.engine->accrualPaused());
    EXPECT_FALSE(f.engine->usage().current);
    // Locking closes and saves the span itself, with no flush called.
    EXPECT_EQ(f.dayFile(f.now())->seconds.value("com.editor"), 30);
    f.simulatedWorkspace().activate(f.launch("com.apple.loginwindow"));

    // The usage timer goes on ticking, but the login window is never use.
    f.t.clock().advance(10min);
    EXPECT_EQ(f.engine->usage().seconds.value("com.editor"), 30);
    f.simulatedWorkspace().activate(editor);
    f.t->distributedCenter().post(platform::distributed_notification::screenIsUnlocked);
    EXPECT_FALSE(f.engine->accrualPaused());
    f.t.clock().advance(30s);
    f.engine->flushUsage();
    EXPECT_EQ(f.engine->usage().seconds.value("com.editor"), 60);

    // With a pass running the minute is not booked, although the editor stays in front and the
    // screen is unlocked.
    f.services->emergencyPass.setActive(true);
    f.t.clock().advance(60s);
    f.engine->flushUsage();
    EXPECT_EQ(f.engine->usage().seconds.value("com.editor"), 60);
}

} // namespace
