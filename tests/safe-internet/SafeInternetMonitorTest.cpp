#include "SafeInternetMonitorSupport.h"

#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

#include <iostream>

using namespace std::chrono_literals;
using namespace safe_internet_test;
using Mode = SafeInternetMonitor::Mode;

namespace {

QDateTime in(const platform::Clock& clock, platform::Duration after) { return clock.now().addMSecs(after.count()); }

} // namespace

// Against local servers: the resolver fails and the fallback takes over after one confirmation; the
// resolver returns; a captive portal gets the disconnect rule; a relaunch in fallback mode restores the
// resolver on its first answering tick.
TEST(SafeInternetMonitor, SwitchesModesAsResolverAndPortalChange)
{
    MonitorRig rig;
    ASSERT_TRUE(rig.started);
    auto monitor = rig.makeMonitor();
    auto& clock = rig.t.clock();

    monitor->start();
    rig.settle(*monitor);
    EXPECT_EQ(monitor->machine().mode, Mode::active);
    EXPECT_FALSE(monitor->isPaused());
    EXPECT_EQ(monitor->nextTickAt(), in(clock, 60s));

    // Outage right after a tick: found on the next tick, confirmed 5 seconds later.
    const QDateTime outage = clock.now();
    rig.resolverUp = false;
    rig.advance(*monitor, 60s);
    EXPECT_EQ(monitor->machine().pending, Mode::veskDown);
    EXPECT_EQ(monitor->nextTickAt(), in(clock, 5s));
    EXPECT_TRUE(monitor->isPaused());
    // The mode change is a routine line of the account side's logger, read with the printed ones.
    LogCapture routine{"vesk.backend.log", true, true};
    StdoutCapture capture;
    rig.advance(*monitor, 5s);
    const QString log = capture.finish();
    EXPECT_EQ(rig.storedMode(*monitor), Mode::veskDown);
    EXPECT_EQ(rig.storedSettings()->servers, rig.endpoints.fallbackServers);
    EXPECT_TRUE(log.contains("active → veskDown")) << log.toStdString();
    EXPECT_TRUE(log.contains("Vesk unreachable in active: vesk=false apple=true fallback=true")) << log.toStdString();
    const qint64 outageSeconds = outage.secsTo(clock.now());
    std::cout << "resolver outage to fallback: " << outageSeconds << " s (worst case: outage just after a tick)\n";
    EXPECT_EQ(outageSeconds, 65);
    ASSERT_EQ(rig.t->analytics().events().size(), 1);
    EXPECT_EQ(rig.t->analytics().events().first(),
              (platform::RecordingAnalytics::Event{"safe_internet_mode_changed", {{"from", "active"}, {"to", "veskDown"}}}));
    EXPECT_EQ(monitor->nextTickAt(), in(clock, 60s));
    EXPECT_EQ(rig.reports, QList<bool>{false}); // bypassed since the switch

    // The resolver answers again: two ticks 5 seconds apart restore it.
    rig.resolverUp = true;
    rig.advance(*monitor, 60s);
    EXPECT_EQ(rig.storedMode(*monitor), Mode::veskDown);
    rig.advance(*monitor, 5s);
    EXPECT_EQ(rig.storedMode(*monitor), Mode::active);
    EXPECT_EQ(rig.storedSettings()->serverURL, rig.resolver.url("/dns-query"));
    EXPECT_FALSE(monitor->isPaused());

    // A captive portal with the fallback unreachable: the disconnect rule.
    rig.resolverUp = false;
    rig.fallbackUp = false;
    rig.portalState = Portal::intercepted;
    rig.advance(*monitor, 60s);
    rig.advance(*monitor, 5s);
    EXPECT_EQ(rig.storedMode(*monitor), Mode::portal);
    EXPECT_EQ(rig.t->simulatedDnsSettingsManager().stored()->onDemandRules.size(), 1);

    // Someone removes the rule by hand: the next tick reads active and decides from there.
    rig.installEnabled();
    rig.advance(*monitor, 60s);
    EXPECT_EQ(monitor->machine().mode, Mode::active);
    EXPECT_EQ(monitor->machine().pending, Mode::portal);

    // A relaunch that finds the fallback in force restores the answering resolver on its first tick.
    monitor.reset();
    rig.resolverUp = true;
    rig.t->simulatedDnsSettingsManager().setStored(platform::SimulatedDnsSettingsManager::Stored{
        platform::DnsOverHttpsSettings{rig.endpoints.fallbackServers, rig.endpoints.fallbackURL}, {}, true});
    auto relaunched = rig.makeMonitor();
    relaunched->start();
    rig.settle(*relaunched);
    EXPECT_EQ(rig.storedMode(*relaunched), Mode::active);
}

TEST(SafeInternetMonitor, Pacing)
{
    MonitorRig rig;
    ASSERT_TRUE(rig.started);
    auto monitor = rig.makeMonitor();
    auto& clock = rig.t.clock();
    monitor->start();
    rig.settle(*monitor);
    ASSERT_EQ(rig.ticks, 1);

    // Three path updates within a second make one tick about 3 seconds after the first.
    const QDateTime first = clock.now();
    for (int i = 0; i < 3; ++i) {
        rig.t->networkPaths().simulateChange();
        QCoreApplication::processEvents();
        if (i < 2)
            clock.advance(400ms);
    }
    EXPECT_EQ(monitor->nextTickAt(), first.addSecs(3));
    rig.advance(*monitor, 2200ms);
    EXPECT_EQ(rig.ticks, 2);
    EXPECT_EQ(monitor->nextTickAt(), in(clock, 60s));

    // An early request never postpones a tick that is due sooner.
    clock.advance(59s);
    monitor->handlePathUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(monitor->nextTickAt(), in(clock, 1s));

    // "Retry" while a tick runs: one more tick 3 seconds after it ends.
    clock.advance(1s);
    ASSERT_TRUE(monitor->isBusy());
    monitor->schedule(false, 0ms);
    rig.settle(*monitor);
    EXPECT_EQ(rig.ticks, 3);
    EXPECT_EQ(monitor->nextTickAt(), in(clock, 3s));
    rig.advance(*monitor, 3s);
    EXPECT_EQ(rig.ticks, 4);
    EXPECT_EQ(monitor->nextTickAt(), in(clock, 60s));

    // No network: the tick changes nothing and the pace stays.
    rig.t->networkPaths().simulateSatisfied(false);
    rig.resolverUp = false;
    rig.advance(*monitor, 3s);
    const int requests = rig.resolver.requests().size();
    rig.advance(*monitor, 60s);
    EXPECT_EQ(rig.resolver.requests().size(), requests);
    EXPECT_FALSE(monitor->isPaused());
    EXPECT_EQ(monitor->machine().streak, 0);
}

// A save that fails leaves the machine as before the decision; the next tick, 5 seconds later, tries again.
TEST(SafeInternetMonitor, FailedSwitchKeepsTheMachine)
{
    MonitorRig rig;
    ASSERT_TRUE(rig.started);
    auto monitor = rig.makeMonitor();
    rig.resolverUp = false;
    monitor->start();
    rig.settle(*monitor);
    ASSERT_EQ(monitor->machine().pending, Mode::veskDown);

    rig.t->simulatedDnsSettingsManager().failNext(platform::SimulatedDnsSettingsManager::Operation::save,
                                         platform::dnsSettingsErrors::invalid("refused"));
    StdoutCapture capture;
    rig.advance(*monitor, 5s);
    EXPECT_TRUE(capture.finish().contains("could not switch to veskDown: refused"));
    EXPECT_EQ(monitor->machine().mode, Mode::active);
    EXPECT_EQ(monitor->machine().streak, 1);
    EXPECT_EQ(monitor->machine().pending, Mode::veskDown);
    EXPECT_EQ(monitor->nextTickAt(), rig.t.clock().now().addSecs(5));
    EXPECT_TRUE(rig.t->analytics().events().isEmpty());

    rig.advance(*monitor, 5s);
    EXPECT_EQ(rig.storedMode(*monitor), Mode::veskDown);
}

// Strict mode with neither resolver answering and no portal: filtering stays, the Mac is cut off; the
// resolver's return clears both flags.
TEST(SafeInternetMonitor, StrictCutOff)
{
    MonitorRig rig;
    ASSERT_TRUE(rig.started);
    rig.userGuards = {"dns_change_prevention"};
    auto monitor = rig.makeMonitor();
    rig.resolverUp = false;
    rig.fallbackUp = false;
    monitor->start();
    rig.settle(*monitor);
    rig.advance(*monitor, 60s);
    EXPECT_EQ(monitor->machine().mode, Mode::active);
    EXPECT_EQ(monitor->machine().streak, 0);
    EXPECT_TRUE(monitor->isCutOff());
    EXPECT_TRUE(monitor->isPaused());

    rig.resolverUp = true;
    rig.advance(*monitor, 60s);
    EXPECT_FALSE(monitor->isCutOff());
    EXPECT_FALSE(monitor->isPaused());
}

// The canary resolves unfiltered: the count reaches 2, the Mac counts as bypassed and one report starts;
// the first good filter check resets it and reports again.
TEST(SafeInternetMonitor, BypassCounting)
{
    MonitorRig rig;
    ASSERT_TRUE(rig.started);
    auto monitor = rig.makeMonitor();
    int refreshes = 0;
    monitor->setStatusRefresh([&] { ++refreshes; });
    rig.lookup->filtered = false;
    monitor->start();
    rig.settle(*monitor);
    EXPECT_EQ(monitor->bypassTicks(), 1);
    EXPECT_TRUE(monitor->isPaused());
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(rig.reports.isEmpty());
    rig.advance(*monitor, 60s);
    EXPECT_EQ(monitor->bypassTicks(), 2);
    EXPECT_EQ(rig.reports.size(), 1);
    rig.advance(*monitor, 60s);
    EXPECT_EQ(rig.reports.size(), 1);

    rig.lookup->filtered = true;
    rig.advance(*monitor, 60s);
    EXPECT_EQ(monitor->bypassTicks(), 0);
    EXPECT_EQ(rig.reports, (QList<bool>{false, false}));
    EXPECT_FALSE(monitor->isPaused());
    EXPECT_EQ(refreshes, 2);
}

// Without a configuration in force the monitor stays idle in active and clears its flags.
TEST(SafeInternetMonitor, IdleWithoutConfiguration)
{
    struct Case {
        const char* name;
        std::function<void(MonitorRig&)> arrange;
    };
    const Case cases[] = {
        {"disabled by the user", [](MonitorRig& rig) { rig.t->simulatedDnsSettingsManager().setEnabledByUser(false); }},
        {"no-protection resolver",
         [](MonitorRig& rig) {
             Resolver none = rig.selected;
             none.level = ProtectionLevel::none;
             ResolverStore(rig.t->standardDefaults(), rig.t.clock()).setServers({none});
         }},
        {"DNS over TLS resolver",
         [](MonitorRig& rig) {
             Resolver dot = rig.selected;
             dot.configuration = Configuration::dnsOverTLS({{"1.1.1.1"}, QString("dot.test")});
             ResolverStore(rig.t->standardDefaults(), rig.t.clock()).setServers({dot});
         }},
        {"no selection", [](MonitorRig& rig) { rig.t->standardDefaults().remove("usedID"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonitorRig rig;
        ASSERT_TRUE(rig.started);
        auto monitor = rig.makeMonitor();
        rig.lookup->filtered = false;
        monitor->start();
        rig.settle(*monitor);
        ASSERT_EQ(monitor->bypassTicks(), 1);
        c.arrange(rig);
        rig.advance(*monitor, 60s);
        EXPECT_EQ(monitor->machine().mode, Mode::active);
        EXPECT_EQ(monitor->bypassTicks(), 0);
        EXPECT_FALSE(monitor->isPaused());
        EXPECT_FALSE(monitor->isCutOff());
        EXPECT_EQ(rig.resolver.requests().size(), 1);
    }
}

// The last step of a quit: outside strict mode nothing happens; in strict mode a portal configuration
// is undone and the answer comes exactly once, at the latest after the deadline when a tick holds it up.
TEST(SafeInternetMonitor, QuitPreparation)
{
    const QList<platform::DnsOnDemandRule> disconnect{platform::DnsOnDemandRule{platform::OnDemandRuleAction::disconnect}};
    {
        SCOPED_TRACE("not strict: the quit goes ahead, the portal rule stays");
        MonitorRig rig;
        ASSERT_TRUE(rig.started);
        rig.installEnabled(disconnect);
        auto monitor = rig.makeMonitor();
        int replies = 0;
        EXPECT_FALSE(monitor->prepareForQuit([&] { ++replies; }));
        rig.advance(*monitor, 5s);
        EXPECT_EQ(replies, 0);
        EXPECT_EQ(rig.storedMode(*monitor), Mode::portal);
    }
    for (const bool portal : {false, true}) {
        SCOPED_TRACE(portal ? "strict in portal mode" : "strict in active mode");
        MonitorRig rig;
        ASSERT_TRUE(rig.started);
        rig.userGuards = {"dns_change_prevention"};
        if (portal)
            rig.installEnabled(disconnect);
        auto monitor = rig.makeMonitor();
        int replies = 0;
        EXPECT_TRUE(monitor->prepareForQuit([&] { ++replies; }));
        ASSERT_TRUE(eventually([&] { return replies == 1; }));
        EXPECT_EQ(rig.storedMode(*monitor), Mode::active);
        EXPECT_TRUE(rig.t->simulatedDnsSettingsManager().stored()->onDemandRules.isEmpty());
        EXPECT_EQ(rig.storedSettings()->serverURL, rig.resolver.url("/dns-query"));
        rig.advance(*monitor, 60s); // the deadline finds nothing left to call, and no tick runs
        EXPECT_EQ(replies, 1);
        EXPECT_EQ(rig.ticks, 0);
    }
    {
        SCOPED_TRACE("strict while a tick waits on its probe: the deadline answers");
        MonitorRig rig;
        ASSERT_TRUE(rig.started);
        rig.userGuards = {"dns_change_prevention"};
        rig.installEnabled(disconnect);
        std::atomic<bool> release{false};
        std::atomic<bool> asked{false};
        rig.resolver.route("GET", "/dns-query", [&](const LocalHttpServer::Request&) {
            asked = true;
            QDeadlineTimer cap(5000);
            while (!release && !cap.hasExpired())
                QThread::msleep(5); // the server's thread, not the test's clock
            return LocalHttpServer::Response{200, probeAnswer(), "application/dns-message"};
        });
        auto monitor = rig.makeMonitor();
        monitor->start();
        rig.t.clock().advance(0ms);
        ASSERT_TRUE(eventually([&] { return asked.load(); }));
        ASSERT_TRUE(monitor->isBusy());
        int replies = 0;
        EXPECT_TRUE(monitor->prepareForQuit([&] { ++replies; }));
        rig.t.clock().advance(2900ms);
        EXPECT_EQ(replies, 0);
        rig.t.clock().advance(100ms);
        EXPECT_EQ(replies, 1);
        release = true;
        rig.settle(*monitor);
        rig.t.clock().advance(1s);
        QCoreApplication::processEvents();
        EXPECT_EQ(replies, 1);
    }
}
