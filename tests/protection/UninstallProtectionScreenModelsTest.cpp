#include "UninstallProtectionWorld.h"

#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

using namespace protection_screens;
using Page = UninstallProtectionDisableFlowModel::Page;

namespace {

// The shell's route stack as the screens see it: push(name), removeLast() and depth.
class RecordingRoutes : public QObject {
    Q_OBJECT
    Q_PROPERTY(int depth READ depth)
public:
    int depth() const { return int(routes.size()); }
    Q_INVOKABLE bool push(const QString& route)
    {
        routes << route;
        return true;
    }
    Q_INVOKABLE void removeLast()
    {
        if (!routes.isEmpty())
            routes.removeLast();
        ++removed;
    }
    QStringList routes;
    int removed = 0;
};

// The screens' world with the card and the disable flow over it, on a recording route stack.
struct World : ProtectionWorld {
    using ProtectionWorld::ProtectionWorld;
    void make()
    {
        makeManager();
        card = std::make_unique<UninstallProtectionCardModel>(manager.get(), roles.get(), &services);
        card->setNavigationController(&routes);
        flow = std::make_unique<UninstallProtectionDisableFlowModel>(manager.get(), &services);
        flow->setNavigationController(&routes);
    }

    RecordingRoutes routes;
    std::unique_ptr<UninstallProtectionCardModel> card;
    std::unique_ptr<UninstallProtectionDisableFlowModel> flow;
};

} // namespace

TEST(UninstallProtectionPresenter, TextsFollowTheFirstRuleThatApplies)
{
    KitTestEnvironment kit;
    struct Case {
        const char* name;
        UninstallProtectionPresenter p;
        const char* subtitle;
        const char* badge;
    };
    using P = UninstallProtectionPresenter;
    const Case cases[] = {
        {"off", P{State::off}, "Stop Vesk Redav being deleted", "Off"},
        {"off ignores an unhealthy agent and the lock", P{State::off, false, true, true, 0, true},
         "Stop Vesk Redav being deleted", "Off"},
        {"armed", P{State::armed}, "Vesk Redav can't be deleted", "On"},
        {"cooldown", P{State::cooldownActive, true, false, false, 83159.9}, "Disabling — 23h 5m", "Pending"},
        {"expired", P{State::cooldownExpired}, "Tap to confirm", "Action"},
        {"needs approval", P{State::armed, false, true}, "Needs approval to start at login", "Fix"},
        {"repair", P{State::cooldownActive, false, false, true}, "Not active — tap to fix", "Fix"},
        {"organisation", P{State::armed, true, false, true}, "Set by your organisation", "On"},
        {"family", P{State::cooldownExpired, true, false, true, 0, true}, "Family protected", "Action"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.subtitle(), QString::fromUtf8(c.subtitle)) << c.name;
        EXPECT_EQ(c.p.badge(), QString::fromUtf8(c.badge)) << c.name;
    }
}

TEST(UninstallProtectionPresenter, ShortRemainingTruncatesToWholeMinutes)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0h 0m"}, {59, "0h 0m"}, {59.99, "0h 0m"}, {60, "0h 1m"}, {3599, "0h 59m"},
        {3600, "1h 0m"}, {83100, "23h 5m"}, {86399.9, "23h 59m"}, {90061, "25h 1m"}, {-3, "0h 0m"},
    };
    for (const auto& [seconds, text] : cases) {
        UninstallProtectionPresenter p;
        p.remainingCooldown = seconds;
        EXPECT_EQ(p.shortRemaining(), QString::fromLatin1(text)) << seconds;
    }
}

// What the card shows in each state of the manager, role and policy.
TEST(UninstallProtectionCard, ShowsEachStateWithItsSymbolTintAndArrow)
{
    KitTestEnvironment kit;
    const QColor blue(125, 159, 199), red(199, 125, 125);
    struct Case {
        const char* name;
        std::function<void(World&)> setup;
        const char* subtitle;
        const char* symbol;
        QColor tint;
        bool arrow;
    };
    const Case cases[] = {
        {"off on a managed Mac", [](World& w) { w.setRole(DeviceRole::fleet); w.listGuard(); },
         "Stop Vesk Redav being deleted", "", blue, true},
        {"armed", [](World& w) { w.store(State::armed); }, "Vesk Redav can't be deleted", "bolt.fill", blue, true},
        {"cooldown", [](World& w) { w.store(State::cooldownActive, 3600s); }, "Disabling — 23h 0m", "hourglass", blue,
         true},
        {"expired", [](World& w) { w.store(State::cooldownExpired, 86401s); }, "Tap to confirm", "hourglass", blue, true},
        {"repair outside Applications", [](World& w) { w.store(State::armed); }, "Not active — tap to fix",
         "exclamationmark.triangle.fill", red, true},
        {"needs approval", [](World& w) { w.store(State::armed); w.agentWaitsForApproval = true; },
         "Needs approval to start at login", "exclamationmark.triangle.fill", red, true},
        {"organisation lock", [](World& w) { w.store(State::armed); w.setRole(DeviceRole::fleet); w.listGuard(); },
         "Set by your organisation", "lock.fill", blue, false},
        {"family lock", [](World& w) { w.store(State::armed); w.setRole(DeviceRole::familyChild); },
         "Family protected", "lock.fill", blue, false},
        {"family, parent unlocked", [](World& w) { w.store(State::armed); w.setRole(DeviceRole::familyChild);
                                                   w.unlock.adopt(QStringLiteral("t"), 900); },
         "Family protected", "bolt.fill", blue, true},
    };
    for (const Case& c : cases) {
        World w(QString::fromLatin1(c.name).startsWith(QLatin1String("repair")) ? QStringLiteral("Downloads")
                                                                                 : QStringLiteral("Applications"));
        c.setup(w);
        w.make();
        const UninstallProtectionPresenter p = w.card->presenter();
        EXPECT_EQ(p.subtitle(), QString::fromUtf8(c.subtitle)) << c.name;
        EXPECT_EQ(w.card->badgeSymbol(), QString::fromLatin1(c.symbol)) << c.name;
        EXPECT_EQ(w.card->tint(), c.tint) << c.name;
        EXPECT_EQ(w.card->showsArrow(), c.arrow) << c.name;
    }
}

// The card's lock follows the organisation's guards at the moments it is refreshed: a policy change
// reaches it through the notification, on the next turn of the event loop.
TEST(UninstallProtectionCard, PolicyChangeRefreshesTheLock)
{
    KitTestEnvironment kit;
    World w;
    w.setRole(DeviceRole::fleet);
    w.store(State::armed);
    w.make();
    EXPECT_FALSE(w.card->orgLocked());
    w.listGuard();
    EXPECT_FALSE(w.card->orgLocked()) << "not on every read";
    w.platform->defaultCenter().post(QString::fromLatin1(UninstallProtectionManager::blockingPolicyChanged));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.card->orgLocked());
    EXPECT_EQ(w.card->lockLabel(), QStringLiteral("Set by your organisation"));
}

TEST(UninstallProtectionCard, TapTakesTheRoadOfItsState)
{
    struct Case {
        const char* name;
        std::function<void(World&)> setup;
        bool enableConfirm;
        QStringList routes;
        bool opensLoginItems;
        QList<QPair<QString, bool>> switches;
        bool confirmParentOff;
    };
    const auto disable = QStringList{QString::fromLatin1(UninstallProtectionCardModel::disableRoute)};
    const auto child = [](World& w) {
        w.setRole(DeviceRole::familyChild);
        w.unlock.adopt(QStringLiteral("parent"), 900);
    };
    const Case cases[] = {
        {"off: the confirmation", [](World& w) { w.setRole(DeviceRole::fleet); w.listGuard(); }, true, {}, false, {}, false},
        {"armed: the disable flow", [](World& w) { w.store(State::armed); }, false, disable, false, {}, false},
        {"expired: the disable flow", [](World& w) { w.store(State::cooldownExpired, 90000s); }, false, disable, false,
         {}, false},
        {"locked: nothing", [](World& w) { w.store(State::armed); w.setRole(DeviceRole::fleet); w.listGuard(); }, false,
         {}, false, {}, false},
        {"approval: login items", [](World& w) { w.store(State::armed); w.agentWaitsForApproval = true; },
         false, {}, true, {}, false},
        {"approval on a parent-unlocked child: login items",
         [&](World& w) { child(w); w.store(State::armed); w.agentWaitsForApproval = true; }, false,
         {}, true, {}, false},
        {"parent unlock, off: switch on", [&](World& w) { child(w); }, false, {}, false, {{guard, true}}, false},
        {"parent unlock, armed: ask first", [&](World& w) { child(w); w.store(State::armed); }, false, {}, false, {}, true},
    };
    for (const Case& c : cases) {
        World w;
        c.setup(w);
        w.make();
        const State before = w.manager->stateKind();
        w.card->handleTap();
        EXPECT_EQ(w.card->enableFlow()->isPresented(), c.enableConfirm) << c.name;
        EXPECT_EQ(w.routes.routes, c.routes) << c.name;
        EXPECT_EQ(w.settingsOpened().contains(platform::DesktopSettingsPage::startAtLogin), c.opensLoginItems) << c.name;
        EXPECT_EQ(w.switches, c.switches) << c.name;
        EXPECT_EQ(w.card->confirmParentOff(), c.confirmParentOff) << c.name;
        EXPECT_EQ(w.manager->stateKind(), before) << c.name << ": a tap itself never arms nor disarms";
    }
}

// A tap on a card waiting for approval asks the administrator again where the daemon's registration asks
// (no settings open), else opens the start-at-login settings; where none open, the card says where to go.
TEST(UninstallProtectionCard, ApprovalTapAsksAgainOrSaysWhereToGo)
{
    KitTestEnvironment kit;
    const QString waiting = QStringLiteral("Needs approval to start at login");
    {
        World w;
        w.daemonConsentAskedByRegistering = true;
        w.platform->simulatedServiceManager().setRequiresApproval(true);
        w.store(State::armed);
        w.make();
        ASSERT_EQ(w.card->presenter().subtitle(), waiting);
        w.platform->recordingDesktopSettingsOpener().setRefusing(true);
        w.card->handleTap();
        EXPECT_EQ(w.platform->simulatedServiceManager().registrationCount(ServiceKind::daemon, daemonName), 2);
        EXPECT_TRUE(w.settingsOpened().isEmpty());
        EXPECT_EQ(w.card->presenter().subtitle(), waiting);
    }
    World w;
    w.store(State::armed);
    w.agentWaitsForApproval = true;
    w.make();
    auto& opener = w.platform->recordingDesktopSettingsOpener();
    opener.setRefusing(true);
    QSignalSpy changed(w.card.get(), &UninstallProtectionCardModel::changed);
    w.card->handleTap();
    EXPECT_EQ(w.card->subtitleKey(), QString::fromUtf8(UninstallProtectionPresenter::startAtLoginSettingsMissingKey));
    EXPECT_GE(changed.count(), 1);
    opener.setRefusing(false);
    w.card->handleTap();
    EXPECT_EQ(w.card->presenter().subtitle(), waiting);
    EXPECT_EQ(w.settingsOpened(), QList<platform::DesktopSettingsPage>(2, platform::DesktopSettingsPage::startAtLogin));

    // Approved after a refused opening: the next wait reads as usual again.
    opener.setRefusing(true);
    w.card->handleTap();
    ASSERT_TRUE(w.card->presenter().startAtLoginSettingsMissing);
    w.agentWaitsForApproval = false;
    w.card->refreshStatus();
    w.agentWaitsForApproval = true;
    w.card->refreshStatus();
    EXPECT_EQ(w.card->presenter().subtitle(), waiting);
}

// A registration that is broken is repaired by a tap (the manager registers again).
TEST(UninstallProtectionCard, RepairTapRegistersAgain)
{
    KitTestEnvironment kit;
    World w;
    const QString agentFile = w.bundle + QStringLiteral("/Contents/Library/LaunchAgents/") + agentName;
    QFile::remove(agentFile);
    w.store(State::armed);
    w.make();
    ASSERT_TRUE(w.card->presenter().needsRepair());
    w.card->handleTap();
    EXPECT_TRUE(w.card->presenter().needsRepair()) << "still broken: the repair texts stay";
    touch(agentFile);
    w.card->handleTap();
    EXPECT_FALSE(w.card->presenter().needsRepair());
    EXPECT_EQ(w.card->presenter().subtitle(), QStringLiteral("Vesk Redav can't be deleted"));
    EXPECT_TRUE(w.routes.routes.isEmpty());
}

TEST(UninstallProtectionCard, ParentSwitchOffDisarmsOnlyWhenTheSwitchSucceeds)
{
    for (bool succeeds : {false, true}) {
        World w;
        w.setRole(DeviceRole::familyChild);
        w.unlock.adopt(QStringLiteral("parent"), 900);
        w.store(State::armed);
        w.childSwitchSucceeds = succeeds;
        w.make();
        w.card->handleTap();
        ASSERT_TRUE(w.card->confirmParentOff());
        w.card->turnOffForParent();
        EXPECT_FALSE(w.card->confirmParentOff());
        EXPECT_EQ(w.switches, (QList<QPair<QString, bool>>{{guard, false}}));
        EXPECT_EQ(w.manager->stateKind(), succeeds ? State::off : State::armed) << succeeds;
    }

    // Without the parent unlock (it ended while the dialog was open) nothing is switched.
    World w;
    w.setRole(DeviceRole::familyChild);
    w.unlock.adopt(QStringLiteral("parent"), 900);
    w.store(State::armed);
    w.make();
    w.card->handleTap();
    w.unlock.lock();
    w.card->turnOffForParent();
    EXPECT_TRUE(w.switches.isEmpty());
    EXPECT_EQ(w.manager->stateKind(), State::armed);
}

TEST(UninstallProtectionEnableFlow, TurnOnArmsOrShowsTheManagersText)
{
    KitTestEnvironment kit;
    World w;
    w.make();
    UninstallProtectionEnableFlowModel& flow = *w.card->enableFlow();
    flow.setPresented(true);
    flow.cancel();
    EXPECT_FALSE(flow.isPresented());
    EXPECT_EQ(w.manager->stateKind(), State::off);
    EXPECT_TRUE(flow.error().isEmpty());

    flow.setPresented(true);
    flow.turnOn();
    EXPECT_FALSE(flow.isPresented());
    EXPECT_EQ(w.manager->stateKind(), State::armed);
    EXPECT_TRUE(flow.error().isEmpty());

    World outside(QStringLiteral("Downloads"));
    outside.make();
    UninstallProtectionEnableFlowModel& failing = *outside.card->enableFlow();
    for (int attempt = 0; attempt < 2; ++attempt) {
        failing.setPresented(true);
        failing.turnOn();
        EXPECT_FALSE(failing.isPresented());
        EXPECT_EQ(failing.error(), QString::fromLatin1(UninstallProtectionManager::moveToApplicationsText)) << attempt;
        failing.dismissError();
        EXPECT_TRUE(failing.error().isEmpty());
    }
}

// The countdown and the card's line move on the screen services' clock.
TEST(UninstallProtectionDisableFlow, CountdownMovesOnTheClock)
{
    KitTestEnvironment kit;
    World w;
    w.store(State::armed);
    w.make();
    w.flow->appear();
    ASSERT_EQ(w.flow->page(), Page::Start);
    w.flow->startCooldown();
    ASSERT_EQ(w.flow->page(), Page::Cooldown);
    EXPECT_EQ(w.flow->countdown(), QStringLiteral("24:00:00"));
    QSignalSpy ticks(w.flow.get(), &UninstallProtectionDisableFlowModel::countdownChanged);
    w.clock->advance(1s);
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_EQ(w.flow->countdown(), QStringLiteral("23:59:59"));
    w.clock->advance(3600s + 59s);
    EXPECT_EQ(w.flow->countdown(), QStringLiteral("22:59:00"));
    EXPECT_EQ(w.card->presenter().subtitle(), QStringLiteral("Disabling — 22h 59m"));

    // Past the end the countdown stands at zero until the manager's own 30-second tick ends the
    // cooldown (here a cooldown that began 10 seconds before the manager's start).
    World end;
    end.store(State::cooldownActive, 10s);
    end.make();
    end.flow->appear();
    end.clock->advance(86389s);
    EXPECT_EQ(end.flow->countdown(), QStringLiteral("00:00:01"));
    end.clock->advance(2s);
    EXPECT_EQ(end.flow->countdown(), QStringLiteral("00:00:00"));
    EXPECT_EQ(end.flow->page(), Page::Cooldown);
    end.clock->advance(9s);
    EXPECT_EQ(end.flow->page(), Page::Confirm);
    EXPECT_EQ(end.flow->confirmTitle(), QStringLiteral("Cooldown complete"));
    EXPECT_EQ(end.card->presenter().subtitle(), QStringLiteral("Tap to confirm"));
    QSignalSpy after(end.flow.get(), &UninstallProtectionDisableFlowModel::countdownChanged);
    end.clock->advance(5s);
    EXPECT_EQ(after.count(), 0) << "the ticker stops with the countdown";

    // A cooldown longer than a day (the clock set back) shows its hours past 24.
    World back;
    back.store(State::cooldownActive, -3661s);
    back.make();
    EXPECT_EQ(back.flow->countdown(), QStringLiteral("25:01:01"));
}

TEST(UninstallProtectionDisableFlow, PagesAndGuardsByRole)
{
    struct Case {
        const char* name;
        std::function<void(World&)> setup;
        Page page;          // when armed
        bool startAllowed;  // "Start cooldown" (on the start page) starts it
        bool disarms;       // "Confirm Disable" after the cooldown (or at once on a free fleet Mac) disarms
        bool emergency;     // the emergency code is offered
    };
    const Case cases[] = {
        {"personal", [](World&) {}, Page::Start, true, true, true},
        {"personal with stale organisation keys", [](World& w) { w.listGuard(); }, Page::Start, true, true, false},
        {"family child", [](World& w) { w.setRole(DeviceRole::familyChild); w.restrictionFeatures = QStringList(); },
         Page::Start, false, false, false},
        {"fleet, required", [](World& w) { w.setRole(DeviceRole::fleet); w.listGuard(); w.restrictionFeatures = QStringList{guard}; },
         Page::Start, false, false, false},
        {"fleet, policy not downloaded", [](World& w) { w.setRole(DeviceRole::fleet); }, Page::Start, false, false, false},
        {"fleet, not required", [](World& w) { w.setRole(DeviceRole::fleet); w.restrictionFeatures = QStringList(); },
         Page::Confirm, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        c.setup(w);
        w.store(State::armed);
        w.make();
        w.flow->appear();
        EXPECT_EQ(w.flow->page(), c.page);
        EXPECT_EQ(w.flow->showsEmergencyButton(), c.emergency);
        if (c.page == Page::Confirm) {
            EXPECT_EQ(w.flow->confirmTitle(), QStringLiteral("Not required by your organisation"));
        }
        if (c.page == Page::Start) {
            w.flow->startCooldown();
            EXPECT_EQ(w.manager->stateKind(), c.startAllowed ? State::cooldownActive : State::armed);
            EXPECT_EQ(w.flow->page(), c.startAllowed ? Page::Cooldown : Page::Start);
        }

        // The disarm is guarded in the operation, whatever screen led to it.
        World x;
        c.setup(x);
        x.store(c.page == Page::Confirm ? State::armed : State::cooldownExpired, 86401s);
        x.make();
        x.flow->appear();
        x.routes.routes = {QStringLiteral("uninstallProtectionDisable")};
        x.flow->confirmDisable();
        EXPECT_EQ(x.manager->stateKind() == State::off, c.disarms);
        EXPECT_TRUE(x.routes.routes.isEmpty()) << "the flow leaves even when it refuses";

        // A valid emergency code disarms only where the code is offered.
        World e;
        c.setup(e);
        e.store(State::cooldownActive, 60s);
        e.make();
        e.flow->appear();
        e.flow->openEmergencyCode();
        EXPECT_EQ(e.flow->showEmergencyCode(), c.emergency);
        e.flow->emergencyCodeAccepted();
        EXPECT_EQ(e.manager->stateKind(), c.emergency ? State::off : State::cooldownActive);
    }
}

TEST(UninstallProtectionDisableFlow, KeepProtectionCancelsAndLeaves)
{
    World w;
    w.store(State::cooldownActive, 60s);
    w.make();
    w.routes.routes = {QStringLiteral("uninstallProtectionDisable")};
    w.flow->appear();
    w.flow->keepProtection();
    EXPECT_EQ(w.manager->stateKind(), State::armed);
    EXPECT_TRUE(w.routes.routes.isEmpty());
    EXPECT_EQ(w.routes.removed, 1);
}

// Opened while protection is off, or turned off elsewhere while shown: the screen closes itself, once.
TEST(UninstallProtectionDisableFlow, ClosesWhenProtectionIsOff)
{
    World w;
    w.make();
    w.routes.routes = {QStringLiteral("home"), QStringLiteral("uninstallProtectionDisable")};
    EXPECT_EQ(w.flow->page(), Page::Closed);
    EXPECT_FALSE(w.flow->showsEmergencyButton());
    w.flow->appear();
    EXPECT_EQ(w.routes.routes, QStringList{QStringLiteral("home")});

    World shown;
    shown.store(State::cooldownActive, 60s);
    shown.make();
    shown.routes.routes = {QStringLiteral("home"), QStringLiteral("uninstallProtectionDisable")};
    shown.flow->appear();
    shown.manager->disarm();
    EXPECT_EQ(shown.routes.routes, QStringList{QStringLiteral("home")});
    EXPECT_EQ(shown.routes.removed, 1);
}

// "Skip cooldown" is offered, and acts, only for a listed account whose profile came from the account
// service in this run.
TEST(UninstallProtectionDisableFlow, SkipCooldownOnlyWhenOffered)
{
    World w;
    w.signedIn = QStringLiteral("acc-7");
    w.whitelist = {QStringLiteral("acc-7")};
    w.store(State::cooldownActive, 60s);
    w.make();
    EXPECT_FALSE(w.flow->skipOffered()) << "only the cached profile is known";
    w.flow->skipCooldown();
    EXPECT_EQ(w.manager->stateKind(), State::cooldownActive);

    QSignalSpy changed(w.flow.get(), &UninstallProtectionDisableFlowModel::changed);
    w.manager->adoptOwner(QStringLiteral("acc-7"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(w.flow->skipOffered());
    w.flow->skipCooldown();
    EXPECT_EQ(w.manager->stateKind(), State::cooldownExpired);
    EXPECT_EQ(w.flow->page(), Page::Confirm);

    // Signed out since: not offered.
    World out;
    out.whitelist = {QStringLiteral("acc-7")};
    out.store(State::cooldownActive, 60s);
    out.make();
    out.manager->adoptOwner(QStringLiteral("acc-7"));
    EXPECT_FALSE(out.flow->skipOffered());
    out.flow->skipCooldown();
    EXPECT_EQ(out.manager->stateKind(), State::cooldownActive);
}

#include "UninstallProtectionScreenModelsTest.moc"
