#include "blocker-home/ActiveSessionsSource.h"
#include "blocker-home/BlockerHomeCardModel.h"
#include "blocker-home/BlockerHomeModel.h"

#include "blocking/EngineTestSupport.h"

#include "account/SignInRoute.h"
#include "backend/AnalyticsManager.h"
#include "blocking/EmergencyClockFloor.h"
#include "blocking/SessionControl.h"
#include "lock/EmergencyPassManager.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

std::optional<InstalledApps::Info> installed(const QString& id)
{
    return InstalledApps::Info{id.section(QLatin1Char('.'), -1), std::nullopt};
}

} // namespace

// A session in force on a personal Mac blocks nothing while no account is signed in. The Blocker tab (its
// active rows and the home card's count) and the emergency pass (whether it has anything to pause) read
// the same flag, so they never tell different stories; signed out, the tab says why and leads to the
// sign-in.
TEST(Enforcement, TheBlockerTabAndThePassAgreeWhetherAnythingBlocks)
{
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        EngineFixture f(DeviceRole::personal, signedIn);
        f.t.clock().setNow(QDateTime(QDate(2026, 1, 5), QTime(12, 0), QTimeZone::utc()));
        f.storeSessions({f.appSession("focus", {"com.example.game"})});
        f.engine->refresh();

        AnalyticsManager analytics{f.t->analytics()};
        SessionControl control(f.t->defaultCenter(), analytics);
        EmergencyClockFloor floor(f.defaults(), f.t->keychain(), f.t.clock(), [] { return std::chrono::milliseconds(0); });
        EmergencyPassManager pass(f.t.platform(), *f.services, *f.engine, control, floor, [] { return true; });

        const ActiveSessionsSource::Services services{
            f.defaults(), f.t->defaultCenter(), f.t.clock(), f.services->childBlocker, f.services->emergencyPassSkips,
            f.services->orgPolicy, f.services->rules, DeviceRoleStore(f.t->keychain()), &installed,
            [] { return UsageTracker(); }, [&f] { return f.services->blockListManager.isBlockingActive(); }};
        ActiveSessionsSource source(services);
        source.reload();
        BlockerHomeEnvironment environment;
        environment.source = &services;
        environment.clock = &f.t.clock();
        BlockerHomeModel tab(environment);
        tab.appeared();
        BlockerHomeCardModel card(&services);
        card.load();

        EXPECT_EQ(source.active(f.now()).size(), signedIn ? 1 : 0);
        EXPECT_EQ(tab.activeRows().size(), signedIn ? 1 : 0);
        // Signed out the session is listed apart, as blocking nothing, so that it can still be opened.
        EXPECT_EQ(tab.unenforcedRows().size(), signedIn ? 0 : 1);
        EXPECT_EQ(tab.counts()[0], (SectionCount{1, signedIn ? 1 : 0})) << "the App Blocking card";
        EXPECT_EQ(card.activeCount(), signedIn ? 1 : 0);
        EXPECT_EQ(pass.hasAnythingToPause(), signedIn);
        EXPECT_EQ(tab.showSignInNotice(), !signedIn);
        // The session itself is still there, waiting to be enforced.
        EXPECT_EQ(card.scheduleCount(), 1);

        int requests = 0;
        SignInRoute::install([&requests] { ++requests; });
        const auto uninstall = qScopeGuard([] { SignInRoute::install({}); });
        tab.signIn();
        EXPECT_EQ(requests, 1);

        if (signedIn)
            continue;
        // Signing in turns blocking on: the tab, the card and the pass all follow the announcement.
        TokenStorage(f.t->keychain()).storeAccessToken(QStringLiteral("token"));
        f.services->blockListManager.refreshBlockingActive();
        f.engine->refresh();
        EXPECT_EQ(tab.activeRows().size(), 1);
        EXPECT_TRUE(tab.unenforcedRows().isEmpty());
        EXPECT_EQ(tab.counts()[0], (SectionCount{1, 1}));
        EXPECT_EQ(card.activeCount(), 1);
        EXPECT_TRUE(pass.hasAnythingToPause());
        EXPECT_FALSE(tab.showSignInNotice());
        tab.disappeared();
    }
}
