#include "EngineTestSupport.h"

#include "blocking/EmergencyPass.h"
#include "blocking/RedavPreferences.h"
#include "blocking/ScheduleStore.h"
#include "blocking/VpnTorGuard.h"
#include "platform/SimulatedScutil.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString vpnApp = QStringLiteral("com.nordvpn.macos");

TEST(BlockerEngine, PolicyPostsOfOneTurnMakeOneRefresh)
{
    EngineFixture f;
    f.engine->start();
    f.refreshes = 0;
    for (int i = 0; i < 10; ++i)
        f.t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
    EXPECT_EQ(f.refreshes, 0);
    f.drain();
    EXPECT_EQ(f.refreshes, 1);
    f.t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
    f.drain();
    EXPECT_EQ(f.refreshes, 2);
}

TEST(BlockerEngine, StartRunsOnceStartsTheWatcherAndPillAndHandsOverThePolicy)
{
    EngineFixture f;
    f.engine->start();
    f.engine->start();
    EXPECT_EQ(f.watcher.starts, 1);
    EXPECT_EQ(f.hud.starts, 1);
    EXPECT_EQ(f.refreshes, 1);
    EXPECT_GE(f.watcher.rearms, 1);
}

TEST(BlockerEngine, ABlockedApplicationIsShieldedHiddenAndTerminatedOnLaunch)
{
    EngineFixture f;
    f.storeSessions({f.appSession("s", {"com.game"})});
    f.engine->start();
    EXPECT_TRUE(f.engine->decision().blocked.contains("com.game"));

    const qint64 pid = f.launch("com.game");
    EXPECT_FALSE(f.isRunning(pid));
    EXPECT_EQ(f.shield.subjectsAndReasons(), (QList<std::pair<QString, BlockReason>>{{"com.game", BlockReason::appBlock}}));
    EXPECT_EQ(f.simulatedWorkspace().requests(),
              (QStringList{QStringLiteral("hide %1").arg(pid), QStringLiteral("terminate %1").arg(pid)}));

    // Not before start: nothing is enforced.
    EngineFixture idle;
    idle.storeSessions({idle.appSession("s", {"com.game"})});
    idle.engine->refresh();
    EXPECT_TRUE(idle.engine->decision().blocked.contains("com.game"));
    const qint64 other = idle.launch("com.game");
    EXPECT_TRUE(idle.isRunning(other));
}

// The shield names the application as the user knows it: the installed name, else the name it runs
// under, and the identifier only when it has neither.
TEST(BlockerEngine, TheShieldNamesTheApplication)
{
    EngineFixture f;
    f.simulatedWorkspace().installApplication("com.example.Known", f.t->paths().fixed("/Applications/Known Tool.app"));
    f.storeSessions({f.appSession("s", {"com.example.Known", "com.example.Game", "com.example.Nameless"})});
    f.engine->start();

    f.simulatedWorkspace().launch({QStringLiteral("com.example.Known"), QStringLiteral("Known"), false});
    f.simulatedWorkspace().launch({QStringLiteral("com.example.Game"), QStringLiteral("Game"), false});
    f.simulatedWorkspace().launch({QStringLiteral("com.example.Nameless"), QString(), false});
    EXPECT_EQ(f.shield.subjectsAndReasons(), (QList<std::pair<QString, BlockReason>>{
                                                 {"Known Tool", BlockReason::appBlock},
                                                 {"Game", BlockReason::appBlock},
                                                 {"com.example.Nameless", BlockReason::appBlock}}));
}

TEST(BlockerEngine, EnforcementIsDebouncedForTwoSecondsPerApplication)
{
    EngineFixture f;
    f.storeSessions({f.appSession("s", {"com.game"})});
    f.engine->start();
    f.launch("com.game");
    f.t.clock().advance(1999ms);
    const qint64 within = f.launch("com.game");
    EXPECT_EQ(f.shield.shown.size(), 1);
    EXPECT_TRUE(f.isRunning(within));
    f.t.clock().advance(1ms);
    f.simulatedWorkspace().activate(within);
    EXPECT_EQ(f.shield.shown.size(), 2);
    EXPECT_FALSE(f.isRunning(within));
}

TEST(BlockerEngine, AnApplicationThatIgnoresTerminateIsForcedThreeSecondsLater)
{
    EngineFixture f;
    f.storeSessions({f.appSession("s", {"com.stubborn"})});
    f.engine->start();
    const qint64 pid = f.launch("com.stubborn", true);
    EXPECT_TRUE(f.isRunning(pid));
    f.t.clock().advance(2999ms);
    EXPECT_TRUE(f.isRunning(pid));
    f.t.clock().advance(1ms);
    EXPECT_FALSE(f.isRunning(pid));
    EXPECT_EQ(f.simulatedWorkspace().requests().last(), QStringLiteral("force %1").arg(pid));
}

TEST(BlockerEngine, TheForcedTerminateSparesAProgramThatReusedTheProcessIdentifier)
{
    EngineFixture f;
    f.storeSessions({f.appSession("s", {"com.stubborn"})});
    f.engine->start();
    const qint64 pid = f.launch("com.stubborn", true);
    // The blocked application ends by itself within the three seconds, and the system gives its process
    // identifier to the next program started.
    f.t.clock().advance(1s);
    ASSERT_TRUE(f.simulatedWorkspace().quit(pid));
    const qint64 reused = f.simulatedWorkspace().launch({QStringLiteral("com.editor"), QStringLiteral("Editor"), false, pid});
    ASSERT_EQ(reused, pid);
    f.t.clock().advance(2s);
    EXPECT_TRUE(f.isRunning(reused));
    EXPECT_FALSE(f.simulatedWorkspace().requests().contains(QStringLiteral("force %1").arg(pid)));
}

TEST(BlockerEngine, SystemApplicationsAndThisApplicationAreNeverTouched)
{
    const QStringList spared{"com.apple.finder", "com.apple.dock", "com.apple.loginwindow",
                             "com.apple.systempreferences", "com.quorle.veskruzav.mac"};
    EngineFixture f;
    f.storeSessions({f.appSession("s", spared)});
    f.engine->start();
    for (const auto& id : spared) {
        const qint64 pid = f.launch(id);
        EXPECT_TRUE(f.isRunning(pid)) << id.toStdString();
    }
    EXPECT_TRUE(f.shield.shown.isEmpty());
    EXPECT_TRUE(f.simulatedWorkspace().requests().isEmpty());
}

TEST(BlockerEngine, TheReasonNamesTheStrongestSourceOfTheBlock)
{
    EngineFixture f;
    f.storeSessions({f.appSession("s", {"com.org", "com.limited", "com.session"})});
    f.setOrgBlockedApps({"com.org"});
    AppLimit tripped = f.limit("l", {"com.limited"}, 10);
    tripped.blockedUntilDate = f.now().addSecs(600);
    f.storeLimits({tripped});
    f.engine->start();

    f.launch("com.org");
    f.launch("com.limited");
    f.launch("com.session");
    EXPECT_EQ(f.shield.subjectsAndReasons(), (QList<std::pair<QString, BlockReason>>{{"com.org", BlockReason::orgApp},
                                                                            {"com.limited", BlockReason::appLimit},
                                                                            {"com.session", BlockReason::appBlock}}));
}

TEST(BlockerEngine, AnEmergencyPassLiftsOnlyTheUsersOwnBlocks)
{
    EngineFixture f;
    f.storeSessions({f.appSession("s", {"com.session"})});
    AppLimit tripped = f.limit("l", {"com.limited"}, 10);
    tripped.blockedUntilDate = f.now().addSecs(600);
    f.storeLimits({tripped});
    f.setOrgBlockedApps({"com.org"});
    f.services->preferences.setRuzavEnabled(RedavPreferences::vpnTorGuard, true);
    f.services->emergencyPass.setActive(true);
    f.engine->start();

    const auto& blocked = f.engine->decision().blocked;
    EXPECT_TRUE(blocked.contains("com.org") && blocked.contains(vpnApp));
    EXPECT_FALSE(blocked.contains("com.session") || blocked.contains("com.limited"));
    EXPECT_TRUE(f.isRunning(f.launch("com.session")));
    EXPECT_TRUE(f.isRunning(f.launch("com.limited")));
    EXPECT_FALSE(f.isRunning(f.launch("com.org")));
    EXPECT_FALSE(f.isRunning(f.launch(vpnApp)));
}

TEST(BlockerEngine, OnAChildsMacOnlyTheParentsRulesBlockAndExpiredSessionsWaitForTheBoundary)
{
    EngineFixture f(DeviceRole::familyChild, false);
    PCSchedule expired = f.appSession("old", {"com.old"});
    expired.startTime = f.now().addSecs(-7200);
    expired.endTime = f.now().addSecs(-3600);
    PCSchedule running = f.appSession("now", {"com.session"});
    running.endTime = f.now().addSecs(600);
    f.storeSessions({expired, running});
    AppLimit tripped = f.limit("l", {"com.limited"}, 10);
    tripped.blockedUntilDate = f.now().addSecs(600);
    f.storeLimits({tripped});
    f.setOrgBlockedApps({"com.org"});
    f.engine->start();

    EXPECT_EQ(f.engine->decision().blocked, QSet<QString>{"com.org"});
    EXPECT_EQ(idsOf(f.storedSessions()), (QStringList{"old", "now"}));
    // The running session's end is the next boundary: the purge happens then.
    f.t.clock().advance(601s);
    EXPECT_TRUE(f.storedSessions().isEmpty());
}

TEST(BlockerEngine, WithoutBlockingActiveNothingBlocks)
{
    EngineFixture f(DeviceRole::personal, false);
    f.storeSessions({f.appSession("s", {"com.session"})});
    f.setOrgBlockedApps({"com.org"});
    f.setOrgUsageLimits({{"com.orglimited", 1}});
    f.engine->start();
    // A minute of use: the organisation's one-minute limit is used up.
    f.engine->usage().running.insert("com.orglimited", 60);
    f.engine->switchApp(std::nullopt, f.now());
    f.drain();
    EXPECT_TRUE(f.engine->decision().blocked.isEmpty());
    const qint64 org = f.launch("com.org");
    const qint64 limited = f.launch("com.orglimited");
    EXPECT_TRUE(f.isRunning(org));
    EXPECT_TRUE(f.isRunning(limited));

    // Signed in, the same rules and the same use block all three.
    TokenStorage(f.t->keychain()).storeAccessToken(QStringLiteral("token"));
    f.services->blockListManager.refreshBlockingActive();
    f.engine->switchApp(std::nullopt, f.now());
    f.drain();
    EXPECT_EQ(f.engine->decision().blocked, (QSet<QString>{"com.session", "com.org", "com.orglimited"}));
    EXPECT_FALSE(f.isRunning(org));
    EXPECT_FALSE(f.isRunning(limited));
}

TEST(BlockerEngine, ADailySessionReEvaluatesOneSecondAfterItsStartAndAfterItsEndMinute)
{
    EngineFixture f;
    f.t.clock().setNow(f.at(8, 0));
    f.storeSessions({f.dailySession("d", QTime(9, 0), QTime(10, 0), {"com.game"})});
    f.engine->start();
    EXPECT_TRUE(f.engine->decision().blocked.isEmpty());

    QList<QDateTime> refreshedAt;
    QObject::connect(f.engine.get(), &BlockerEngine::refreshed, [&] { refreshedAt << f.now(); });
    f.t.clock().advanceTo(f.at(9, 0, 1));
    EXPECT_EQ(refreshedAt, QList<QDateTime>{f.at(9, 0, 1)});
    EXPECT_TRUE(f.engine->decision().blocked.contains("com.game"));
    // The boundary's own post brings one more, coalesced refresh.
    EXPECT_EQ(f.posts, 1);
    f.drain();
    EXPECT_EQ(refreshedAt.size(), 2);

    f.t.clock().advanceTo(f.at(10, 1, 0));
    EXPECT_TRUE(f.engine->decision().blocked.contains("com.game"));
    f.t.clock().advanceTo(f.at(10, 1, 1));
    EXPECT_TRUE(f.engine->decision().blocked.isEmpty());
    EXPECT_EQ(f.posts, 2);
}

// A boundary passed while the computer slept is acted on at waking, not a sleep's length later.
TEST(BlockerEngine, ASessionThatStartedDuringASleepBlocksOnWaking)
{
    EngineFixture f;
    f.t.clock().setNow(f.at(8, 0));
    f.storeSessions({f.dailySession("d", QTime(9, 0), QTime(10, 0), {"com.game"})});
    f.engine->start();
    EXPECT_TRUE(f.engine->decision().blocked.isEmpty());

    f.t.clock().sleep(90min);
    EXPECT_TRUE(f.engine->decision().blocked.contains("com.game"));
    EXPECT_EQ(f.posts, 1);
}

TEST(BlockerEngine, WithoutSessionsOnlyTheUsageTimerRuns)
{
    EngineFixture f;
    f.engine->start();
    EXPECT_EQ(f.t.clock().activeTimerCount(), 1);
    EXPECT_EQ(f.t.clock().nextFireDate(), f.now().addSecs(60));

    const qint64 pid = f.launch("com.editor");
    f.simulatedWorkspace().activate(pid);
    f.t.clock().advance(60s);
    // The tick booked the minute in front.
    EXPECT_DOUBLE_EQ(f.engine->usage().seconds.value("com.editor"), 60);
    EXPECT_EQ(f.dayFile(f.now())->seconds.value("com.editor"), 60);
}

TEST(BlockerEngine, TheRelaunchGuardFollowsWhatMustPersist)
{
    struct Case {
        const char* name;
        DeviceRole role;
        bool permission;
        bool sessionInForce;
        bool onboarded;
        bool armed;
    };
    const Case cases[] = {
        {"personal, all conditions", DeviceRole::personal, true, true, false, true},
        {"personal without permission", DeviceRole::personal, false, true, false, false},
        {"personal without a session or strict limit", DeviceRole::personal, true, false, false, false},
        {"fleet, onboarded", DeviceRole::fleet, false, false, true, true},
        {"fleet, not onboarded", DeviceRole::fleet, true, true, false, false},
        {"child, onboarded", DeviceRole::familyChild, false, false, true, true},
    };
    for (const auto& c : cases) {
        EngineFixture f(c.role);
        f.permission = c.permission;
        if (c.sessionInForce)
            f.storeSessions({f.appSession("s", {"com.game"})});
        f.defaults().set(QStringLiteral("hasCompletedOnboarding"), c.onboarded);
        f.engine->refresh();
        EXPECT_FALSE(f.relaunch->sessionActive()) << c.name << ": not before start";
        f.engine->start();
        EXPECT_EQ(f.relaunch->sessionActive(), c.armed) << c.name;
    }

    // A strict limit that applies today keeps it armed without a session.
    EngineFixture strict;
    AppLimit limit = strict.limit("l", {"com.game"}, 30);
    limit.isStrict = true;
    strict.storeLimits({limit});
    strict.engine->start();
    EXPECT_TRUE(strict.relaunch->sessionActive());
}

TEST(BlockerEngine, ARefreshReadsTheStoredSessionsOnlyAfterTheyChanged)
{
    // Every reading of the stored sessions logs one line of what it found.
    const auto readings = [](const QString& logged) {
        return logged.count(QStringLiteral("Schedules loaded successfully")) + logged.count(QStringLiteral("No saved schedules"));
    };
    EngineFixture f;
    LogCapture first{"vesk.blocking.schedules"};
    f.engine->refresh();
    f.engine->refresh();
    EXPECT_EQ(readings(first.finish()), 1) << "nothing stored: said once";

    f.storeSessions({f.appSession("s", {"com.game"})});
    LogCapture changed{"vesk.blocking.schedules"};
    f.engine->refresh();
    EXPECT_EQ(changed.finish().count(QStringLiteral("Schedules loaded successfully: 1 schedules.")), 1);
    EXPECT_TRUE(f.engine->decision().blocked.contains("com.game"));

    LogCapture unchanged{"vesk.blocking.schedules"};
    for (int i = 0; i < 3; ++i)
        f.engine->refresh();
    EXPECT_EQ(readings(unchanged.finish()), 0);

    // A change by another store is read once, by the store the engine, the policy and the watcher share.
    LogCapture again{"vesk.blocking.schedules"};
    f.storeSessions({f.appSession("s", {"com.game"}), f.appSession("t", {"com.other"})});
    f.t->defaultCenter().post(ScheduleStore::didChangeNotification);
    f.engine->refresh();
    f.engine->refresh();
    EXPECT_EQ(again.finish().count(QStringLiteral("Schedules loaded successfully: 2 schedules.")), 1);
    EXPECT_TRUE(f.engine->decision().blocked.contains("com.other"));
}

TEST(BlockerEngine, ANetworkChangeStopsTheTunnelsOfBlockedApplications)
{
    EngineFixture f;
    const QString first = QStringLiteral("6F2D3A0C-1111-4A2B-9C3D-0123456789AB");
    const QString second = QStringLiteral("6F2D3A0C-2222-4A2B-9C3D-0123456789AB");
    f.t->scutil().addConfiguration({first, "VPN", vpnApp, "Connected"});
    f.services->preferences.setRuzavEnabled(RedavPreferences::vpnTorGuard, true);
    f.engine->start();
    f.services->vpnTunnels.waitForStops();
    EXPECT_EQ(f.t->scutil().stopped(), QStringList{first});

    // The tunnel comes back on another configuration; the next network change stops it too.
    f.t->scutil().addConfiguration({second, "VPN", vpnApp, "Connected"});
    f.t->networkPaths().simulateChange();
    f.drain();
    f.services->vpnTunnels.waitForStops();
    EXPECT_EQ(f.t->scutil().stopped(), (QStringList{first, second}));
}

TEST(BlockingServices, LeavingTheFamilyDropsTheParentsContentRulesAndRecomputesBlocking)
{
    EngineFixture f(DeviceRole::familyChild, false);
    f.defaults().set(OrgPolicy::enabledContentRulesKey, QStringList{"block_youtube_shorts"});
    EXPECT_TRUE(f.services->blockListManager.isBlockingActive());
    f.posts = 0;

    ASSERT_TRUE(f.roleState->setRole(DeviceRole::personal));
    EXPECT_TRUE(f.defaults().stringArray(OrgPolicy::enabledContentRulesKey).value_or(QStringList{}).isEmpty());
    EXPECT_FALSE(f.services->blockListManager.isBlockingActive());
    EXPECT_GE(f.posts, 1);
}

} // namespace
