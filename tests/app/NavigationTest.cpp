#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "app/AppTab.h"
#include "app/GenericNavigationController.h"
#include "app/MainTabViewModel.h"
#include "app/NavigationRoute.h"
#include "app/PushDestination.h"
#include "app/PushNavigationRouter.h"
#include "app/SidebarViewModel.h"
#include "blocking/UsageTracker.h"
#include "ui-kit/MacModalPresenter.h"

#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using K = NavigationRoute::Kind;
using D = PushDestination::Kind;

namespace {

// The main tab view model over a private platform: the role state (personal unless told), a recording
// analytics client and URL opener, the router and a card stack.
struct TabsFixture {
    explicit TabsFixture(DeviceRole role = DeviceRole::personal)
        : roleState(DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(), unlock)
        , presenter([this] { return roleState.isParentUnlocked(); })
    {
        roleState.setRole(role);
        model = std::make_unique<MainTabViewModel>(MainTabViewModel::Collaborators{
            &platform.clock(), &platform->defaultCenter(), &roleState, &platform->analytics(), &opener, &router,
            &presenter, nullptr});
    }

    QStringList events()
    {
        QStringList names;
        for (const auto& event : platform->analytics().events())
            names << event.name;
        return names;
    }
    void clearEvents() { platform->analytics().clear(); }
    GenericNavigationController& stack(AppTab tab) { return *model->navigationController(tab); }
    // Hands a destination to the router and lets the event loop deliver it.
    void handOver(const PushDestination& destination)
    {
        router.handle(destination);
        QCoreApplication::processEvents();
    }

    TestPlatform platform;
    ParentUnlock unlock;
    DeviceRoleState roleState;
    MacModalPresenter presenter;
    platform::RecordingUrlOpener opener;
    PushNavigationRouter router;
    std::unique_ptr<MainTabViewModel> model;
};

QStringList rawValues(const QList<AppTab>& tabs)
{
    QStringList values;
    for (AppTab tab : tabs)
        values << AppTabs::rawValue(tab);
    return values;
}

} // namespace

TEST(AppTab, RawValuesEventsAndUnknownValues)
{
    const QStringList all = {"home", "blocker", "habitTracker", "prayers", "parentalControl", "analytics", "profile"};
    EXPECT_EQ(rawValues(AppTabs::all()), all);
    for (AppTab tab : AppTabs::all())
        EXPECT_EQ(AppTabs::fromRawValue(AppTabs::rawValue(tab)), tab);
    for (const char* unknown : {"Home", "habit_tracker", "", "settings"})
        EXPECT_FALSE(AppTabs::fromRawValue(QString::fromLatin1(unknown))) << unknown;
    EXPECT_FALSE(AppTabs::openedEvent(AppTab::blocker));
    EXPECT_EQ(AppTabs::openedEvent(AppTab::parentalControl), QStringLiteral("parental_tab_opened"));
    EXPECT_EQ(AppTabs::symbol(AppTab::home, true), "house.fill");
    EXPECT_EQ(AppTabs::symbol(AppTab::home, false), "house");
}

TEST(MainTabViewModel, VisibleTabsFollowTheRole)
{
    const struct {
        DeviceRole role;
        QStringList tabs;
    } cases[] = {
        {DeviceRole::personal, {"home", "blocker", "habitTracker", "prayers", "parentalControl", "analytics"}},
        {DeviceRole::familyChild, {"home", "blocker", "habitTracker", "prayers", "analytics"}},
        {DeviceRole::fleet, {"home", "blocker", "habitTracker", "prayers", "analytics"}},
    };
    for (const auto& c : cases) {
        TabsFixture f(c.role);
        EXPECT_EQ(f.model->visibleTabRawValues(), c.tabs) << deviceRoleRawValue(c.role).toStdString();
    }
    // A role change is announced, and the list follows it.
    TabsFixture f;
    QSignalSpy changes(f.model.get(), &MainTabViewModel::roleChanged);
    ASSERT_TRUE(f.roleState.setRole(DeviceRole::fleet));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(f.model->visibleTabRawValues().contains("parentalControl"));
}

TEST(NavigationRoute, TableOfTitlesGatesAndScreens)
{
    const struct {
        K kind;
        const char* name;
        const char* title; // nullptr: untitled
        bool gated;
        const char* screen;
    } rows[] = {
        {K::howToActivate, "howToActivate", nullptr, false, "HomeHowToActivateView"},
        {K::deviceDetails, "deviceDetails", "Device Details", true, "DeviceDetailsView"},
        {K::sessionDetail, "sessionDetail", nullptr, false, "ActiveSessionDetailView"},
        {K::mindfulPause, "mindfulPause", nullptr, false, "MindfulPauseHomeView"},
        {K::profile, "profile", "Profile", false, "qrc:/qt/qml/VeskRuzav/Profile/ProfileView"},
        {K::emergencyCodes, "emergencyCodes", "Emergency Code", true, "EmergencyCodesView"},
        {K::habitAdding, "habitAdding", "Add Habits", false, "HabitAddingView"},
        {K::habitReport, "habitReport", "Habit Report", false, "HabitReportView"},
        {K::tevrinWebView, "tevrinWebView", "Tevrin", false, "TevrinWebView"},
        {K::referralProgram, "referralProgram", "Referral Program", false,
         "qrc:/qt/qml/VeskRuzav/Profile/ReferralProgramView"},
        {K::uninstallProtectionDisable, "uninstallProtectionDisable", "Uninstall Protection", true,
         "UninstallProtectionDisableFlow"},
        {K::timeLimits, "timeLimits", "Time Limits", true, "BlockerView"},
    };
    for (const auto& r : rows) {
        const NavigationRoute route = NavigationRoute::of(r.kind);
        EXPECT_EQ(route.caseName(), QString::fromLatin1(r.name));
        EXPECT_EQ(NavigationRoute::kindFromCaseName(QString::fromLatin1(r.name)), r.kind);
        EXPECT_EQ(route.title(), r.title ? std::optional(QString::fromLatin1(r.title)) : std::nullopt) << r.name;
        EXPECT_EQ(route.isGated(), r.gated) << r.name;
        EXPECT_EQ(route.screen(), QString::fromLatin1(r.screen));
    }
    EXPECT_FALSE(NavigationRoute::fromCaseName("SessionDetail"));
    EXPECT_EQ(NavigationRoute::fromCaseName("sessionDetail", {{"scheduleId", "S-1"}}), NavigationRoute::sessionDetail("S-1"));
    EXPECT_EQ(NavigationRoute::fromCaseName("howToActivate", {{"isActivate", false}}), NavigationRoute::howToActivate(false));
}

TEST(NavigationRoute, EqualityComparesPayloadsAndTheHashLeavesIsActivateOut)
{
    const QJsonObject device{{"id", "dev-1"}, {"name", "Sam's Mac"}};
    QJsonObject renamed = device;
    renamed["name"] = "Other";

    EXPECT_NE(NavigationRoute::howToActivate(true), NavigationRoute::howToActivate(false));
    EXPECT_EQ(qHash(NavigationRoute::howToActivate(true)), qHash(NavigationRoute::howToActivate(false)));
    // A device is equal only as a whole value; its hash is its id's.
    EXPECT_NE(NavigationRoute::deviceDetails(device), NavigationRoute::deviceDetails(renamed));
    EXPECT_EQ(qHash(NavigationRoute::deviceDetails(device)), qHash(NavigationRoute::deviceDetails(renamed)));
    EXPECT_NE(qHash(NavigationRoute::deviceDetails(device)), qHash(NavigationRoute::deviceDetails({{"id", "dev-2"}})));
    EXPECT_NE(NavigationRoute::sessionDetail("a"), NavigationRoute::sessionDetail("b"));
    EXPECT_NE(qHash(NavigationRoute::sessionDetail("a")), qHash(NavigationRoute::sessionDetail("b")));
    EXPECT_NE(NavigationRoute::of(K::habitAdding), NavigationRoute::of(K::habitReport));

    QSet<NavigationRoute> set{NavigationRoute::howToActivate(true), NavigationRoute::howToActivate(false),
                              NavigationRoute::howToActivate(true)};
    EXPECT_EQ(set.size(), 2);
}

TEST(GenericNavigationController, AssignmentChangesOnlyTheRowsThatDiffer)
{
    GenericNavigationController controller;
    controller.append(NavigationRoute::of(K::habitAdding));
    controller.append(NavigationRoute::sessionDetail("a"));
    controller.append(NavigationRoute::of(K::profile));
    QSignalSpy removed(&controller, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&controller, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&controller, &GenericNavigationController::routeChanged);

    controller.setRoute({NavigationRoute::of(K::habitAdding), NavigationRoute::sessionDetail("b")});
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1); // from the second row on
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(changed.count(), 1);

    // The same stack again changes nothing; back and the dismiss of a screen remove from it upwards.
    controller.setRoute(controller.route());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(controller.push("nonsense"));
    EXPECT_TRUE(controller.push("emergencyCodes"));
    controller.removeLast();
    EXPECT_EQ(controller.depth(), 2);
    controller.dismissFrom(0);
    EXPECT_EQ(controller.depth(), 0);
    controller.removeLast();
    EXPECT_EQ(controller.depth(), 0);
}

TEST(PushDestination, ScreenNamesAreExact)
{
    const struct {
        const char* screen;
        std::optional<D> destination;
    } cases[] = {
        {"home", D::home},
        {"habit_tracker", D::habitTracker},
        {"habit_adding", D::habitAdding},
        {"habit_report", D::habitReport},
        {"appcontrol", D::appBlocker},
        {"app_blocker", D::appBlocker},
        {"website_blocker", D::websiteBlocker},
        {"referral", D::referralProgram},
        {"safe_internet", D::dnsProtection},
        {"dns_protection_selection", D::dnsProtection},
        {"app_usage_stats", D::analytics},
        {"user_profile", D::profile},
        {"child_device_control", D::parentalControl},
        {"child_app_usage", D::parentalControl},
        {"social_media_controls", D::parentalControl},
        {"Habit_Report", std::nullopt},
        {"habit-report", std::nullopt},
        {"HOME", std::nullopt},
        {"", std::nullopt},
        {"click_url", std::nullopt},
        {"dns_activation", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<PushDestination> found = PushDestination::fromScreen(QString::fromLatin1(c.screen));
        ASSERT_EQ(found.has_value(), c.destination.has_value()) << c.screen;
        if (found) {
            EXPECT_EQ(found->kind, *c.destination) << c.screen;
        }
    }
}

TEST(PushDestination, FromUrlReadsTheHostOnly)
{
    const struct {
        const char* url;
        std::optional<D> destination;
    } cases[] = {
        {"com.quorle.veskruzav://habit_report", D::habitReport},
        {"com.quorle.veskruzav://safe_internet/ignored/path?x=1", D::dnsProtection},
        {"https://referral/", D::referralProgram},
        {"com.quorle.veskruzav://auth?token=abc", std::nullopt},
        {"com.quorle.veskruzav:habit_report", std::nullopt},
        {"com.quorle.veskruzav://nowhere", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<PushDestination> found = PushDestination::fromUrl(QUrl(QString::fromLatin1(c.url)));
        ASSERT_EQ(found.has_value(), c.destination.has_value()) << c.url;
        if (found) {
            EXPECT_EQ(found->kind, *c.destination) << c.url;
        }
    }
    EXPECT_EQ(PushDestination::clickURL(QUrl("https://a.example")), PushDestination::clickURL(QUrl("https://a.example")));
    EXPECT_NE(PushDestination::clickURL(QUrl("https://a.example")), PushDestination::clickURL(QUrl("https://b.example")));
}

TEST(PushNavigationRouter, HandOverHappensOnALaterTurnAndOnlyChangesAreAnnounced)
{
    PushNavigationRouter router;
    QSignalSpy changes(&router, &PushNavigationRouter::pendingDestinationChanged);
    router.handle(PushDestination::of(D::analytics));
    EXPECT_FALSE(router.pendingDestination());
    QCoreApplication::processEvents();
    EXPECT_EQ(router.pendingDestination(), PushDestination::of(D::analytics));
    EXPECT_EQ(changes.count(), 1);
    router.handle(PushDestination::of(D::analytics));
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 1);
}

TEST(MainTabViewModel, DestinationsSelectTheirTabAndPushTheirRouteAfterTheDelay)
{
    const struct {
        D destination;
        AppTab tab;
        std::optional<NavigationRoute> route;
        QStringList events;
    } cases[] = {
        {D::habitReport, AppTab::habitTracker, NavigationRoute::of(K::habitReport), {"habit_tracker_tab_opened"}},
        {D::habitAdding, AppTab::habitTracker, NavigationRoute::of(K::habitAdding), {"habit_tracker_tab_opened"}},
        {D::referralProgram, AppTab::profile, NavigationRoute::of(K::referralProgram), {"profile_tab_opened"}},
        {D::dnsActivation, AppTab::home, NavigationRoute::howToActivate(true), {}},
        {D::appBlocker, AppTab::blocker, std::nullopt, {}},
        {D::websiteBlocker, AppTab::blocker, std::nullopt, {}},
        {D::analytics, AppTab::analytics, std::nullopt, {"analytics_tab_opened"}},
        {D::parentalControl, AppTab::parentalControl, std::nullopt, {"parental_tab_opened"}},
    };
    for (const auto& c : cases) {
        TabsFixture f;
        f.model->appear();
        // Whatever the tab's stack held before, the route ends up the only screen above its root.
        f.stack(c.tab).append(NavigationRoute::of(K::mindfulPause));
        f.stack(c.tab).append(NavigationRoute::of(K::tevrinWebView));
        const QList<NavigationRoute> before = f.stack(c.tab).route();
        f.clearEvents();

        f.handOver(PushDestination::of(c.destination));
        EXPECT_FALSE(f.router.pendingDestination()) << "taken at once";
        EXPECT_EQ(f.model->selectedTab(), c.tab);
        EXPECT_EQ(f.events(), c.events);
        f.platform.clock().advance(99ms);
        EXPECT_EQ(f.stack(c.tab).route(), before);
        f.platform.clock().advance(1ms);
        EXPECT_EQ(f.stack(c.tab).route(), c.route ? QList<NavigationRoute>{*c.route} : before)
            << int(c.destination);
    }
}

TEST(MainTabViewModel, SafeInternetAsksTheHomeScreenAfterThreeTenthsAndClickUrlOnlyOpens)
{
    TabsFixture f;
    f.model->appear();
    f.model->setSelectedTab(AppTab::prayers);
    int asked = 0;
    auto observer = f.platform->defaultCenter().addObserver("ShowProtectionSelectionSheet",
                                                            [&](const platform::Notification& n) {
                                                                ++asked;
                                                                EXPECT_EQ(n.sender, nullptr);
                                                            });
    f.handOver(*PushDestination::fromScreen("safe_internet"));
    EXPECT_EQ(f.model->selectedTab(), AppTab::home);
    f.platform.clock().advance(299ms);
    EXPECT_EQ(asked, 0);
    f.platform.clock().advance(1ms);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(f.stack(AppTab::home).route().isEmpty());

    f.stack(AppTab::home).append(NavigationRoute::of(K::mindfulPause));
    f.clearEvents();
    f.handOver(PushDestination::clickURL(QUrl("https://example.org/help")));
    EXPECT_EQ(f.opener.opened(), QList<QUrl>{QUrl("https://example.org/help")});
    EXPECT_EQ(f.model->selectedTab(), AppTab::home);
    EXPECT_EQ(f.stack(AppTab::home).depth(), 1);
    EXPECT_TRUE(f.events().isEmpty());
}

TEST(MainTabViewModel, ARouteDestinationOnTheSelectedTabRecordsNothingButStillRefillsTheStack)
{
    TabsFixture f;
    f.model->appear();
    f.model->setSelectedTab(AppTab::habitTracker);
    f.stack(AppTab::habitTracker).append(NavigationRoute::of(K::habitAdding));
    f.clearEvents();
    f.handOver(PushDestination::of(D::habitReport));
    f.platform.clock().advance(100ms);
    EXPECT_TRUE(f.events().isEmpty());
    EXPECT_EQ(f.stack(AppTab::habitTracker).route(), QList{NavigationRoute::of(K::habitReport)});
}

TEST(MainTabViewModel, ParentalOnAMacThatIsNotPersonalGoesBackToHome)
{
    for (DeviceRole role : {DeviceRole::familyChild, DeviceRole::fleet}) {
        for (AppTab from : {AppTab::home, AppTab::analytics}) {
            TabsFixture f(role);
            f.model->appear();
            f.model->setSelectedTab(from);
            f.clearEvents();
            f.handOver(*PushDestination::fromScreen("child_device_control"));
            EXPECT_EQ(f.model->selectedTab(), AppTab::home);
            EXPECT_EQ(f.events(), QStringList{"home_tab_opened"});
        }
    }
}

TEST(MainTabViewModel, AppearStartsAfreshAndEveryTabButBlockerRecordsItsEvent)
{
    TabsFixture f;
    f.model->setSelectedTab(AppTab::prayers);
    f.stack(AppTab::prayers).append(NavigationRoute::of(K::profile));
    f.clearEvents();
    f.model->appear();
    EXPECT_EQ(f.model->selectedTab(), AppTab::home);
    EXPECT_EQ(f.stack(AppTab::prayers).depth(), 0);
    EXPECT_EQ(f.events(), QStringList{"home_tab_opened"});

    f.clearEvents();
    for (AppTab tab : {AppTab::blocker, AppTab::habitTracker, AppTab::prayers, AppTab::parentalControl,
                       AppTab::analytics, AppTab::profile, AppTab::home, AppTab::home})
        f.model->setSelectedTab(tab);
    EXPECT_EQ(f.events(), (QStringList{"habit_tracker_tab_opened", "prayers_tab_opened", "parental_tab_opened",
                                       "analytics_tab_opened", "profile_tab_opened", "home_tab_opened"}));

    // A stack survives switching away and back.
    f.stack(AppTab::habitTracker).append(NavigationRoute::of(K::habitAdding));
    f.model->setSelectedTab(AppTab::habitTracker);
    f.model->setSelectedTab(AppTab::home);
    f.model->setSelectedTab(AppTab::habitTracker);
    EXPECT_EQ(f.model->currentNavigationController()->depth(), 1);
}

TEST(MainTabViewModel, HabitTrackerNotificationSelectsHabitsOnce)
{
    TabsFixture f;
    f.model->appear();
    f.clearEvents();
    f.platform->defaultCenter().post("NavigateToHabitTracker");
    EXPECT_EQ(f.model->selectedTab(), AppTab::habitTracker);
    f.platform->defaultCenter().post("NavigateToHabitTracker");
    EXPECT_EQ(f.events(), QStringList{"habit_tracker_tab_opened"});
}

TEST(MainTabViewModel, ADestinationHandedOverWhileHiddenIsAppliedWhenTheViewAppears)
{
    TabsFixture f;
    f.handOver(PushDestination::of(D::dnsActivation));
    f.handOver(PushDestination::of(D::analytics));
    EXPECT_EQ(f.router.pendingDestination(), PushDestination::of(D::analytics)) << "the latest waits";
    f.model->appear();
    EXPECT_EQ(f.model->selectedTab(), AppTab::analytics);
    EXPECT_FALSE(f.router.pendingDestination());

    // The same entry pressed again while shown is applied again.
    f.model->setSelectedTab(AppTab::home);
    f.handOver(PushDestination::of(D::analytics));
    EXPECT_EQ(f.model->selectedTab(), AppTab::analytics);

    // A route destination that waited gets its screen pushed after the delay.
    f.model->disappear();
    f.handOver(PushDestination::of(D::habitReport));
    f.handOver(PushDestination::of(D::habitReport));
    f.model->appear();
    EXPECT_EQ(f.model->selectedTab(), AppTab::habitTracker);
    f.platform.clock().advance(1s);
    EXPECT_EQ(f.stack(AppTab::habitTracker).route(), QList<NavigationRoute>{NavigationRoute::of(K::habitReport)});

    // Once the view went away, a queued route push is dropped and a destination waits for the next view.
    f.handOver(PushDestination::of(D::habitAdding));
    f.model->disappear();
    f.platform.clock().advance(1s);
    EXPECT_EQ(f.stack(AppTab::habitTracker).route(), QList<NavigationRoute>{NavigationRoute::of(K::habitReport)});
    f.handOver(PushDestination::of(D::profile));
    EXPECT_EQ(f.router.pendingDestination(), PushDestination::of(D::profile));
}

TEST(MainTabViewModel, TheEndOfAParentUnlockClearsHomeAndBlockerAndClosesParentCards)
{
    TabsFixture f(DeviceRole::familyChild);
    f.model->appear();
    EXPECT_TRUE(f.model->parentGateLocked());
    f.unlock.adopt(QStringLiteral("parent-token"), 900);
    EXPECT_FALSE(f.model->parentGateLocked());

    int closed = 0;
    f.presenter.present(QUuid::createUuid(), &f.router, [&] { ++closed; });
    for (AppTab tab : {AppTab::home, AppTab::blocker, AppTab::habitTracker, AppTab::analytics})
        f.stack(tab).append(NavigationRoute::of(K::timeLimits));

    f.unlock.adopt(QStringLiteral("another-token"), 900);
    EXPECT_EQ(closed, 0) << "a change that keeps the unlock does nothing";
    EXPECT_EQ(f.stack(AppTab::home).depth(), 1);

    f.unlock.lock();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(f.model->parentGateLocked());
    EXPECT_EQ(f.stack(AppTab::home).depth(), 0);
    EXPECT_EQ(f.stack(AppTab::blocker).depth(), 0);
    EXPECT_EQ(f.stack(AppTab::habitTracker).depth(), 1);
    EXPECT_EQ(f.stack(AppTab::analytics).depth(), 1);
}

TEST(SidebarViewModel, FormatScreenTime)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0m"}, {59.9, "0m"}, {60, "1m"}, {3599.99, "59m"}, {3600, "1h 0m"},
                 {7500, "2h 5m"}, {86399, "23h 59m"}, {-5, "0m"}};
    for (const auto& c : cases)
        EXPECT_EQ(SidebarViewModel::formatScreenTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(SidebarViewModel, ScreenTimeSumsApplicationsOnlyAndRefreshesEveryMinuteWhileShown)
{
    TestPlatform platform;
    QStringList calls;
    UsageTracker day(QString{});
    day.seconds = {{"com.apple.Safari", 3600}, {"web:example.com", 3600}, {"com.editor", 60}};
    SidebarViewModel::UsageSource usage{[&] { calls << "flush"; },
                                        [&](const QString& dayKey) {
                                            calls << "load " + dayKey;
                                            UsageTracker copy = day;
                                            copy.day = dayKey;
                                            return copy;
                                        }};
    SidebarViewModel model(platform.clock(), usage, {});

    model.appear();
    EXPECT_EQ(calls, (QStringList{"flush", "load 2026-01-05"}));
    EXPECT_EQ(model.screenTimeToday(), 3660);
    EXPECT_EQ(model.screenTimeText(), "1h 1m");

    day.seconds["com.editor"] = 600;
    platform.clock().advance(59s);
    EXPECT_EQ(model.screenTimeToday(), 3660);
    platform.clock().advance(1s);
    EXPECT_EQ(model.screenTimeToday(), 4200);
    EXPECT_EQ(calls.size(), 4);

    model.disappear();
    platform.clock().advance(10min);
    EXPECT_EQ(calls.size(), 4);
}

TEST(SidebarViewModel, AccountButtonAndProfileRefresh)
{
    TestPlatform platform;
    bool signedIn = false;
    std::optional<UserProfileUIModel> profile;
    int refreshes = 0;
    SidebarViewModel model(platform.clock(), {}, {[&] { return signedIn; }, [&] { return profile; }, [&] { ++refreshes; }});

    model.appear();
    EXPECT_EQ(refreshes, 0) << "signed out";
    EXPECT_TRUE(model.accountName().isEmpty());
    EXPECT_TRUE(model.accountPicture().isEmpty());

    // Signing in while the sidebar is shown downloads the missing profile, once.
    signedIn = true;
    model.accountSessionChanged();
    EXPECT_EQ(refreshes, 1);
    model.accountSessionChanged();
    EXPECT_EQ(refreshes, 1);

    const struct {
        const char* name;
        const char* picture; // nullptr: none
        const char* shownName;
        const char* shownPicture;
    } profiles[] = {
        {"", "https://cdn.example/p.png", "", "https://cdn.example/p.png"},
        {"Aisha Rahman", nullptr, "Aisha Rahman", ""},
        {"Aisha", "not a url", "Aisha", ""},
    };
    for (const auto& p : profiles) {
        UserProfileUIModel shown;
        shown.name = QString::fromUtf8(p.name);
        if (p.picture)
            shown.picture = QString::fromLatin1(p.picture);
        profile = shown;
        model.accountSessionChanged();
        EXPECT_EQ(model.accountName(), QString::fromUtf8(p.shownName));
        EXPECT_EQ(model.accountPicture(), QUrl(QString::fromLatin1(p.shownPicture))) << p.name;
    }

    // Shown again while signed in with a profile: nothing to download.
    model.disappear();
    model.appear();
    EXPECT_EQ(refreshes, 1);
}
