/*
 * Checks the Blocker tab's model and the home screen's card against stored sessions, limits and
 * organisation policy, first through their C++ properties and then as drawn QML. A test builds a
 * BlockerHomeWorld, stores data in it and wraps it in a Home, whose environment() hands the model
 * pointers and callbacks into that same world. The world and the Home therefore have to outlive
 * the models built from them. The drawn tests pass the environment through a static setter before
 * the scene is built and clear it at the end.
 */
#include "blocker-home/BlockerHomeCardModel.h"
#include "platform/Workspace.h"
#include "blocker-home/BlockerHomeModel.h"
#include "blocker-home/LimitWriter.h"

#include "BlockerHomeWorld.h"

#include "backend/AnalyticsManager.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQmlProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The Blocker tab's model over a world, with the permission and the guide under the test's control.
struct Home {
    explicit Home(BlockerHomeWorld& w)
        : w(w)
    {
    }

    // The struct is built anew on each call, but its pointers and callbacks lead to this Home and
    // its world. A model may use it only while both are alive.
    BlockerHomeEnvironment environment()
    {
        BlockerHomeEnvironment env;
        env.source = &w.sourceServices;
        env.clock = &w.t.clock();
        env.policy = &policy;
        env.makeScheduleStore = [this] {
            return std::make_unique<ScheduleStore>(w.t->standardDefaults(), w.t->defaultCenter(), w.t.clock(),
                                                   w.services.childBlocker);
        };
        env.makeLimitStore = [this] {
            return std::make_unique<AppLimitStore>(w.t->standardDefaults(), w.t.clock(), w.services.childBlocker);
        };
        env.writer = &writer;
        env.analytics = &analytics;
        // Both callbacks read the field when called, so a test can flip permission on a model that
        // already exists.
        env.hasPermission = [this] { return permission; };
        env.checkPermission = [this] { return permission; };
        env.showAccessibilityGuide = [this] { ++guideShown; };
        // A fixed locale keeps expected texts such as "Today, 12:00" independent of the machine's
        // own settings.
        env.locale = [] { return QLocale(QLocale::English, QLocale::UnitedKingdom); };
        env.setup.analytics = &analytics;
        env.setup.appInfo = &BlockerHomeWorld::appInfo;
        env.setup.isParentUnlocked = [this] { return w.roles.isParentUnlocked(); };
        return env;
    }

    // Gives each logged event as name and card type, for example "app_blocker_card_tapped:apps".
    // An event without a card type ends in the bare colon, so it still shows up in a comparison.
    QStringList events() const
    {
        QStringList names;
        for (const auto& e : w.t->analytics().events())
            names << e.name + QLatin1Char(':') + e.properties.value(QStringLiteral("card_type")).toString();
        return names;
    }

    // Members are initialised in the order they are declared, and the later ones use the earlier:
    // gate points at pins, policy takes pins, and writer takes policy, gate and analytics. Moving
    // writer up would hand it objects not yet constructed.
    BlockerHomeWorld& w;
    AnalyticsManager analytics{w.t->analytics()};
    PinCodeManager pins{w.t->keychain(), w.t.clock()};
    PinGate gate{&pins};
    SessionEditPolicy policy{w.roles, &pins};
    LimitWriter writer{{policy, gate, w.t->defaultCenter(), analytics, [this] { return w.usage; }}};
    bool permission = true;
    int guideShown = 0;
};

// A running and an upcoming application session, a website session later, an enabled and a disabled
// limit, an organisation limit, the organisation's blocked application and a window later today.
void storeFixture(BlockerHomeWorld& w)
{
    PCSchedule running = schedule("running", ScheduleType::instant, w.at(-10), w.at(20));
    PCSchedule later = schedule("later", ScheduleType::daily, w.wall(18, 0), w.wall(19, 0));
    PCSchedule sites = schedule("sites", ScheduleType::daily, w.wall(12, 0), w.wall(13, 0));
    sites.kind = BlockKind::websites;
    // schedule() fills in an application by default; the list is emptied so that this session
    // blocks a site and nothing else.
    sites.targets = BlockList::empty();
    sites.targets.sites = {WebsiteItem::create("a.example")};
    w.storeSchedules({running, later, sites});
    AppLimit off = limit("off", 30);
    off.isEnabled = false;
    w.storeLimits({limit("video", 60), off});
    w.set(OrgPolicy::usageLimitsKey, QVariantMap{{"com.example.chat", 30}});
    // The chat application is both limited and blocked outright, which gives the organisation two
    // separate rows, "org-limit-com.example.chat" and "org".
    w.set(OrgPolicy::customBlockedAppsKey, QStringList{"com.example.chat", "com.example.game"});
    w.set(OrgPolicy::customBlockedSitesKey, QStringList{"blocked.example"});
    PCSchedule window = schedule("org-window", ScheduleType::daily, w.wall(12, 0), w.wall(14, 0));
    window.name = "Lessons";
    window.targets = BlockList::empty();
    w.set(OrgPolicy::customScheduleWindowsKey, OrgAppBlocks::encodeWindows({{window, {"com.example.game"}, {}}}));
}

} // namespace

// The cards' counts, what blocks now and what starts next, and how the clock moves rows between them.
TEST(BlockerHome, SectionsAndRowsFollowTheStoresAndTheClock)
{
    BlockerHomeWorld w;
    Home home(w);
    {
        // A model over empty stores has zero counts and an empty next name. Its own block destroys
        // it before the fixture is stored, so the second model starts from the stored data.
        BlockerHomeModel empty(home.environment());
        empty.appeared();
        EXPECT_EQ(empty.counts(), (std::array<SectionCount, 3>{}));
        EXPECT_TRUE(empty.activeRows().isEmpty());
        EXPECT_TRUE(empty.upcomingRows().isEmpty());
        EXPECT_EQ(empty.nextName(), QString());
    }

    storeFixture(w);
    BlockerHomeModel model(home.environment());
    model.appeared();
    // Both limits are listed as active although no usage has been recorded: an enabled limit is in
    // force from the start, not once its time is spent.
    EXPECT_EQ(rowIds(model.activeRows()),
              QStringList({"running", "org-limit-com.example.chat", "video", "org"}));
    // On equal starts the user's session comes before the organisation's window.
    EXPECT_EQ(rowIds(model.upcomingRows()), QStringList({"sites", "org-window", "later"}));
    // Apps: two own sessions, one running; sites: one own, not running, and the organisation's standing
    // block of sites; limits: the enabled one and the organisation's, with both limit rows active.
    EXPECT_EQ(model.counts(), (std::array<SectionCount, 3>{{{2, 1}, {2, 1}, {2, 2}}}));
    EXPECT_EQ(model.sections().at(2).toMap().value("footerKey"), "%lld limits");
    EXPECT_EQ(model.nextName(), "sites");
    EXPECT_EQ(model.nextStart(), "Today, 12:00");

    // Noon arrives with the tab open: the website session and the window run, with no notification.
    w.t.clock().advance(std::chrono::hours(3));
    // Three hours from 09:00 is exactly 12:00, so a session has to count as running from its very
    // first moment.
    EXPECT_TRUE(rowIds(model.activeRows()).contains("sites"));
    EXPECT_TRUE(rowIds(model.activeRows()).contains("org-window"));
    EXPECT_EQ(rowIds(model.upcomingRows()), QStringList({"later"}));
    EXPECT_EQ(model.counts()[1], (SectionCount{2, 2}));
    // The window enters the total only once it runs, taking it from 2 to 3. "running" ended at
    // 09:20 yet stays in the total, and "later" waits for 18:00, so the window is the one active
    // entry.
    EXPECT_EQ(model.counts()[0], (SectionCount{3, 1})); // the window blocks an application; "running" ended
}

// The guard before each editor: the policy's answer, then the permission; the writes refuse again.
TEST(BlockerHome, EditorsOpenOnlyThroughTheirGuards)
{
    {
        SCOPED_TRACE("a family child's Mac without a parent unlock");
        BlockerHomeWorld w(DeviceRole::familyChild);
        storeFixture(w);
        Home home(w);
        BlockerHomeModel model(home.environment());
        model.appeared();
        EXPECT_TRUE(model.locked());
        for (const char* card : {"apps", "websites", "timelimit"}) {
            model.openCard(QString::fromLatin1(card));
            EXPECT_TRUE(model.showOrgLimitAlert()) << card;
            model.setShowOrgLimitAlert(false);
        }
        // On a locked Mac even the user's own limit raises the shared alert, here with the family
        // title. Further down, the organisation's limit on a personal Mac raises the same flag
        // with another title.
        model.openActive("video");
        EXPECT_TRUE(model.showOrgLimitAlert());
        EXPECT_EQ(model.orgAlertTitle(), "Family protected");
        EXPECT_EQ(model.editorKind(), QString());
        EXPECT_EQ(model.limitSetup(), nullptr);
        // A tap the policy refuses is not logged, whereas below a tap stopped only by the missing
        // permission is.
        EXPECT_TRUE(home.events().isEmpty());
        // The write itself refuses, whatever a screen shows.
        auto store = home.environment().makeLimitStore();
        // The writer holds the same policy object as the model's environment, so the refusal does
        // not depend on the model having blocked the editor first.
        EXPECT_EQ(home.writer.save(limit("new", 10), *store).refusal, SessionEditPolicy::Refusal::parentLocked);
    }
    {
        SCOPED_TRACE("a personal Mac, first without the permission");
        BlockerHomeWorld w;
        storeFixture(w);
        AppLimit strict = limit("strict", 5);
        strict.isStrict = true;
        // Storing replaces the whole list: "off" from the fixture is gone, and "video" has to be
        // given again to stay.
        w.storeLimits({limit("video", 60), strict});
        Home home(w);
        home.permission = false;
        BlockerHomeModel model(home.environment());
        model.appeared();
        EXPECT_FALSE(model.locked());
        EXPECT_FALSE(model.hasPermission());
        // The policy lets this tap through, so it is logged, but without the permission the guide
        // is shown and no editor opens.
        model.openCard("apps");
        EXPECT_EQ(model.editorKind(), QString());
        EXPECT_EQ(home.guideShown, 1);
        EXPECT_EQ(home.events(), QStringList({"app_blocker_card_tapped:apps"}));

        home.permission = true;
        model.openCard("websites");
        EXPECT_EQ(model.editorKind(), "websites");
        model.openCard("timelimit");
        ASSERT_NE(model.limitSetup(), nullptr);
        // Closed here so that the check after opening "video" proves a new setup was made, not
        // that this one was left over.
        model.closeLimitSetup();

        model.openActive("strict");
        EXPECT_TRUE(model.showStrictLimitAlert());
        model.openActive("org-limit-com.example.chat");
        EXPECT_TRUE(model.showOrgLimitAlert());
        EXPECT_EQ(model.orgAlertTitle(), "Set by your organisation");
        model.openActive("video");
        ASSERT_NE(model.limitSetup(), nullptr);

        // The user's own sessions are announced by a signal carrying the id, whether they run now
        // or start later. The organisation's window is instead held by the model as orgDetail.
        QSignalSpy detail(&model, &BlockerHomeModel::openSessionDetail);
        model.openActive("running");
        model.openSession("later");
        ASSERT_EQ(detail.size(), 2);
        EXPECT_EQ(detail.at(1).at(0).toString(), "later");
        model.openSession("org-window");
        ASSERT_NE(model.orgDetail(), nullptr);
        EXPECT_EQ(model.orgDetail()->title(), "Lessons");
    }
}

// The home screen's card: new, off or active from its two counts; reloads on the policy notification;
// an injected card keeps its counts.
TEST(BlockerHome, CardCountsItsSessions)
{
    BlockerHomeWorld w;
    BlockerHomeCardModel card(&w.sourceServices);
    card.appeared();
    EXPECT_EQ(card.state(), "new");

    AppLimit off = limit("off", 30);
    off.isEnabled = false;
    // The card counts limits along with sessions: one disabled limit gives a total of 1 and none
    // active, which is "off" and not "new".
    w.storeLimits({off});
    w.t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
    EXPECT_EQ(card.state(), "off");
    EXPECT_EQ(card.scheduleCount(), 1);

    // The application coming back to the front reloads it too.
    w.storeSchedules({schedule("a", ScheduleType::instant, w.at(-1), w.at(30)),
                      schedule("b", ScheduleType::alltime, w.at(-1), w.at(-1))});
    w.t->defaultCenter().post(QString::fromLatin1(platform::application_notification::didBecomeActive));
    EXPECT_EQ(card.state(), "active");
    // "a" runs from 08:59 to 09:30. "b" ends at 08:59, already past, but is of type alltime, so
    // that end does not count. The disabled limit adds nothing, which leaves 2.
    EXPECT_EQ(card.activeCount(), 2);

    BlockerHomeCardModel injected(&w.sourceServices);
    // Set before appeared(), so the card keeps its own zero counts and stays "new", although the
    // stores now hold two active sessions.
    injected.setInjected(true);
    injected.appeared();
    w.t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
    EXPECT_EQ(injected.state(), "new");
}

// The tab and the card in English, Arabic and dark, without a QML warning.
TEST(BlockerHome, ScreensRenderInEveryLook)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        KitTestEnvironment kit(look == "ar" ? QStringLiteral("ar") : QStringLiteral("en"));
        if (look == "dark")
            AppAppearance::save(AppAppearance::dark);
        BlockerHomeWorld w;
        storeFixture(w);
        w.set(ActiveSessionsSource::orgNameKey, QStringLiteral("Acme <b>School</b>"));
        Home home(w);
        // Only English runs without the permission, so the loop sees the warning card both shown
        // and hidden.
        home.permission = look != "en";
        // The QML creates its own models, which take their environment and services from these
        // static setters; both have to be set before the scene is built.
        BlockerHomeModel::setEnvironment(home.environment());
        BlockerHomeCardModel::setServices(&w.sourceServices);
        KitScene scene(R"(
            import QtQuick.Layouts
            import VeskRuzav.BlockerHome
            Window {
                width: 1000; height: 820; visible: true
                AppLanguageModifier {
                    anchors.fill: parent
                    Item {
                        anchors.fill: parent
                        BlockerHomeView { objectName: "screen"; x: 0; y: 0; width: 720; height: 820 }
                        Column {
                            x: 736; y: 16; spacing: 12
                            BlockerHomeCard { objectName: "card"; width: 240; height: 210 }
                            BlockerHomeCard { width: 240; height: 210; viewModel: BlockerHomeCardModel { isInjected: true } }
                            BlockerHomeCard { width: 240; height: 210
                                viewModel: BlockerHomeCardModel { isInjected: true; scheduleCount: 2 } }
                        }
                    }
                }
                MacModalHost { anchors.fill: parent }
            }
        )");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* screen = scene.find("screen");
        ASSERT_TRUE(screen);
        auto* vm = qobject_cast<BlockerHomeModel*>(QQmlProperty::read(screen, "viewModel").value<QObject*>());
        ASSERT_TRUE(vm);
        QCoreApplication::processEvents();
        EXPECT_EQ(scene.find("permissionWarningCard")->isVisible(), look == "en");
        EXPECT_TRUE(scene.find("upcomingSection")->isVisible());
        ASSERT_TRUE(scene.find("active_running"));
        QTest::qWait(80);
        const QString dir = QCoreApplication::applicationDirPath();
        // The image is saved for viewing; the test checks that saving worked and does not compare
        // pixels.
        ASSERT_TRUE(scene.root->grabWindow().save(dir + "/blocker-home-" + look + ".png"));
        std::cout << "Blocker home: " << (dir + "/blocker-home-" + look + ".png").toStdString() << std::endl;

        vm->openSession("org");
        QTest::qWait(300);
        ASSERT_TRUE(scene.root->grabWindow().save(dir + "/blocker-home-org-" + look + ".png"));
        vm->closeOrgDetail();
        QTest::qWait(300);
        // The alert is expected in English too, where the permission is missing, because the
        // policy is asked first.
        vm->openActive("org-limit-com.example.chat");
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("orgAlert")->isVisible());
        ASSERT_TRUE(scene.root->grabWindow().save(dir + "/blocker-home-alert-" + look + ".png"));
        vm->setShowOrgLimitAlert(false);
    }
    // The last environment points into a world and a Home that the loop has already destroyed.
    // Clearing both setters keeps a later model from following those pointers.
    BlockerHomeModel::setEnvironment({});
    BlockerHomeCardModel::setServices(nullptr);
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Signed out on a personal Mac the tab lists nothing as active, says why and offers the sign-in, in
// English, Arabic and dark.
TEST(BlockerHome, SignedOutTheTabSaysWhyInEveryLook)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        KitTestEnvironment kit(look == "ar" ? QStringLiteral("ar") : QStringLiteral("en"));
        if (look == "dark")
            AppAppearance::save(AppAppearance::dark);
        BlockerHomeWorld w;
        storeFixture(w);
        // The world leaves isBlockingActive unset, and its sessions in force then count as active.
        // This copy supplies the real flag, which is false here because no access token has been
        // stored.
        ActiveSessionsSource::Services services = w.sourceServices;
        services.isBlockingActive = [&w] { return w.services.blockListManager.isBlockingActive(); };
        Home home(w);
        BlockerHomeEnvironment environment = home.environment();
        environment.source = &services;
        BlockerHomeModel::setEnvironment(environment);
        KitScene scene(R"(
            import VeskRuzav.BlockerHome
            Window {
                width: 720; height: 820; visible: true
                AppLanguageModifier {
                    anchors.fill: parent
                    BlockerHomeView { objectName: "screen"; anchors.fill: parent }
                }
                MacModalHost { anchors.fill: parent }
            }
        )");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("signInNotice")->isVisible());
        EXPECT_TRUE(scene.find("activeEmpty")->isVisible());
        // The row must not exist at all, not merely be hidden.
        EXPECT_EQ(scene.find("active_running"), nullptr);
        // The session in force is still listed, under the notice, and opens its detail (where it can be
        // deleted); the one that starts later stays in the upcoming list.
        QQuickItem* held = scene.find("unenforced_running");
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(held->isVisible());
        EXPECT_NE(scene.find("upcoming_later"), nullptr);
        EXPECT_EQ(scene.find("unenforced_later"), nullptr);
        QTest::qWait(80);
        const QString path = QCoreApplication::applicationDirPath() + "/blocker-home-signed-out-" + look + ".png";
        ASSERT_TRUE(scene.root->grabWindow().save(path));
        std::cout << "Blocker home: " << path.toStdString() << std::endl;
        auto* model = scene.find("screen")->property("viewModel").value<BlockerHomeModel*>();
        ASSERT_NE(model, nullptr);
        // The spy has to be connected before the click; a size of 1 then shows that one click
        // opens the detail once.
        QSignalSpy opened(model, &BlockerHomeModel::openSessionDetail);
        scene.click(held);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().first().toString(), "running");
    }
    BlockerHomeModel::setEnvironment({});
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
