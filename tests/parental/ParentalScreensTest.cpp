/*
 * Shows the parental control screen's QML in a window over scripted repositories and a clock the
 * tests move by hand, and checks which named items are visible in each state of the model.
 * ScreenServices installs the services as the screen model's shared environment, parentalScene
 * builds the window, and screenModel fetches the model from the view inside it. Services have to
 * be installed and scripted before the scene is built, because the screen starts loading from them
 * at once. Each test repeats its steps for every entry of looks and finally requires that no QML
 * warning was collected on the way.
 */
#include "parental/ParentalControlScreenModel.h"
#include "parental/ParentalControlViewModel.h"

#include "account/BrowserSignIn.h"
#include "platform/UrlOpener.h"

#include "ParentalControlTestDoubles.h"
#include "ParentalTestHelpers.h"
#include "managed/InMemoryManagedDevices.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The screen's services as the composition root installs them, over scripted repositories.
struct ScreenServices {
    // `managedDevices`: the managed-devices service (none: iOS children show the protection tabs).
    explicit ScreenServices(bool signedIn, ManagedDeviceService* managedDevices = nullptr)
        : account(t.platform(), signedIn)
        , devices(t.clock())
        , restrictions(t.clock())
        , browser(t.clock(), opener, QStringLiteral("com.quorle.veskruzav"))
    {
        // The environment holds plain pointers to this struct's own members, so it is filled in
        // the constructor body, when all of them exist. Whatever reads the shared environment must
        // be gone before this struct is, which is why the tests declare the scene after it.
        ParentalControlScreenModel::Environment env;
        env.childDevices = &devices;
        env.restrictions = &restrictions;
        env.standardDefaults = &t->standardDefaults();
        env.account = &account;
        env.clock = &t.clock();
        env.browserAuthFlow = &browser;
        // An empty callable: a sign-in asked for by the screen does nothing here, and the
        // signed-in state stays as the constructor set it.
        env.signIn = [] {};
        env.managedDevices = managedDevices;
        ParentalControlScreenModel::setSharedEnvironment(env);
    }
    // The destructor body runs before the members are destroyed, so the shared environment is
    // cleared while its pointers are still valid, and the next test starts without one.
    ~ScreenServices() { ParentalControlScreenModel::setSharedEnvironment(std::nullopt); }

    // Members are built in this order, whatever the initialiser list says. The platform comes
    // first because the account, both repositories and the browser flow take something from it,
    // and the opener must precede the browser flow that is given it.
    TestPlatform t;
    SignInState account;
    FakeChildDeviceRepository devices;
    CountingRestrictionRepository restrictions;
    platform::RecordingUrlOpener opener;
    BrowserAuthFlow browser;
};

// A look is either a language code or the word "dark". For example, "ar" selects Arabic and leaves
// the appearance alone, while "dark" selects English and saves the dark appearance.
void setLanguageAndAppearance(KitTestEnvironment& kit, const QString& look)
{
    kit.language->setSelectedLanguage(look == "dark" ? QStringLiteral("en") : look);
    if (look == "dark")
        kit.appearance.save(AppAppearance::dark);
}

// The screen in a window as the tab shows it, with the card host.
std::unique_ptr<KitScene> parentalScene()
{
    // The modal host is declared after the screen, so QML stacks its cards above the screen's
    // content. Both fill the same area inside the language modifier.
    return std::make_unique<KitScene>(R"(import VeskRuzav.Parental
Window {
    width: 820; height: 900; visible: true
    color: Theme.appBackground
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            ParentalControlView { anchors.fill: parent }
            MacModalHost { anchors.fill: parent }
        }
    }
}
)");
}

// Gives null when the scene has no such item, and also when the item's property holds no model of
// this type, so a caller should assert the result before using it.
ParentalControlScreenModel* screenModel(KitScene& scene)
{
    QQuickItem* screen = scene.find("parentalControlView");
    return screen ? screen->property("viewModel").value<ParentalControlScreenModel*>() : nullptr;
}

} // namespace

// Signed out and signed in without children the screen shows the invitation and the feature overview,
// no chips and no tiles; while the first load runs without a cached list it shows LOADING.
TEST(ParentalScreens, TheEmptyStateSignedOutAndWithoutChildren)
{
    // Declared outside the loop so that it collects warnings from every pass, including those
    // raised while a scene is being torn down; it is read only after the last scene is gone.
    QmlWarningGuard guard;
    for (const QString look : looks) {
        SCOPED_TRACE(look.toStdString());
        for (const bool signedIn : {false, true}) {
            // Locals are destroyed in reverse order: the scene first, then the services it reads,
            // then the kit. Moving the scene above the services would leave its items alive with
            // no services behind them.
            KitTestEnvironment kit;
            setLanguageAndAppearance(kit, look);
            ScreenServices services(signedIn);
            auto scene = parentalScene();
            ASSERT_TRUE(scene->root) << scene->errors.join('\n').toStdString();
            ParentalControlScreenModel* model = screenModel(*scene);
            ASSERT_TRUE(model);
            drainEvents();
            // Both cases show the same items, so this string is the one check here that tells a
            // signed-out user from a signed-in one without children.
            EXPECT_EQ(model->content(), signedIn ? "empty" : "signedOut");
            EXPECT_TRUE(shown(*scene, "parentalEmptyState"));
            EXPECT_TRUE(shown(*scene, "parentalAddChildButton"));
            EXPECT_TRUE(shown(*scene, "parentalFeatureOverview"));
            EXPECT_FALSE(shown(*scene, "parentalDeviceArea"));
            EXPECT_FALSE(shown(*scene, "parentalManageAccountsButton"));
            EXPECT_TRUE(shown(*scene, "parentalRefreshButton"));
            EXPECT_FALSE(shown(*scene, "parentalErrorAlert"));
            EXPECT_EQ(scene->find("parentalEmptyTitle")->property("text").toString(),
                      look == "ar" ? QString::fromUtf8("احمِ حياة طفلك الرقمية")
                                   : QStringLiteral("Protect Your Child Digital Life"));
            saveScreen(scene->root.get(), QStringLiteral("parental-%1-%2").arg(signedIn ? "no-children" : "signed-out", look));
        }

        KitTestEnvironment kit;
        setLanguageAndAppearance(kit, look);
        ScreenServices services(true);
        services.devices.devices = {childDevice("a", "Lina")};
        // The delay must be set before the scene is built, since the first load starts with the
        // screen. It is counted on the test clock, so the loading state lasts until the clock is
        // advanced, however slow the machine is.
        services.devices.delay = 1s;
        auto scene = parentalScene();
        ASSERT_TRUE(scene->root);
        EXPECT_EQ(screenModel(*scene)->content(), "loading");
        EXPECT_TRUE(shown(*scene, "parentalLoading"));
        EXPECT_FALSE(shown(*scene, "parentalScroll"));
        EXPECT_TRUE(shown(*scene, "parentalRefreshBusy"));
        saveScreen(scene->root.get(), QStringLiteral("parental-loading-%1").arg(look));
        // Two seconds pass the one-second delay, so the load can answer; draining the events then
        // lets the result reach the items.
        services.t.clock().advance(2s);
        drainEvents();
        EXPECT_TRUE(shown(*scene, "parentalDeviceArea"));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// With two children the first is selected: its chip, the tiles, its card, the tab bar and the selected
// tab given the device's editor; each of the five tabs shows once. The error alert shows the editor's
// failure until OK, and Add Child presents the guide card.
TEST(ParentalScreens, TwoChildrenWithEachTabTheAlertAndTheGuide)
{
    QmlWarningGuard guard;
    // The index is the tab's number. Only the start of the class name is compared, because the QML
    // engine adds a generated suffix to the names of types written in QML.
    const char* const tabTypes[] = {"SocialMediaTabView", "AppBlockingTabView", "ScreenTimeLimitsTabView",
                                    "CustomSiteTabView", "SecurityProtectionTabView"};
    for (const QString look : looks) {
        SCOPED_TRACE(look.toStdString());
        KitTestEnvironment kit;
        setLanguageAndAppearance(kit, look);
        ScreenServices services(true);
        services.devices.devices = {childDevice("a", "Lina"), childDevice("b", "Omar")};
        auto scene = parentalScene();
        ASSERT_TRUE(scene->root) << scene->errors.join('\n').toStdString();
        ParentalControlScreenModel* model = screenModel(*scene);
        ASSERT_TRUE(model);
        drainEvents();
        ASSERT_EQ(model->content(), "devices");
        EXPECT_EQ(model->selectedDevice()->id, "a");
        EXPECT_TRUE(shown(*scene, "parentalDeviceChip_a"));
        EXPECT_TRUE(scene->find("parentalDeviceChip_a")->property("selected").toBool());
        EXPECT_FALSE(scene->find("parentalDeviceChip_b")->property("selected").toBool());
        EXPECT_TRUE(shown(*scene, "parentalActionTiles"));
        EXPECT_TRUE(scene->find("parentalEmergencyCodesTile")->isEnabled());
        EXPECT_EQ(scene->find("parentalEmergencyCodesTile")->property("text").toString(),
                  look == "ar" ? QString::fromUtf8("رموز\nالطوارئ") : QStringLiteral("Emergency\nCodes"));
        EXPECT_TRUE(shown(*scene, "parentalDeviceCard"));
        EXPECT_EQ(scene->find("parentalDeviceCard")->property("device").toMap().value("id"), "a");
        EXPECT_FALSE(shown(*scene, "parentalEmptyState"));

        // The view is fetched anew on each pass, because the content item may hold a different
        // object once the tab has changed.
        for (int tab = 0; tab < 5; ++tab) {
            model->setSelectedTab(tab);
            drainEvents();
            QQuickItem* content = scene->find("parentalTabContent");
            ASSERT_TRUE(content);
            QObject* view = content->property("item").value<QObject*>();
            ASSERT_TRUE(view) << tab;
            EXPECT_TRUE(QString::fromLatin1(view->metaObject()->className()).startsWith(tabTypes[tab]))
                << view->metaObject()->className();
            // Compares the pointers: the tab must work on the very editor the screen model holds
            // for the selected child, not on a second one for the same device.
            EXPECT_EQ(view->property("viewModel").value<QObject*>(), model->deviceViewModel());
            EXPECT_EQ(scene->find("parentalTabBar")->property("selectedTab").toInt(), tab);
            saveScreen(scene->root.get(), QStringLiteral("parental-tab-%1-%2").arg(tab).arg(look));
        }

        // The second child's restrictions cannot be read: the alert tells it until OK.
        services.restrictions.failing = {"b"};
        // The failure was scripted before this tap because selecting the child is what makes its
        // restrictions load.
        model->chipTapped("b", false);
        drainEvents();
        EXPECT_TRUE(scene->find("parentalDeviceChip_b")->property("selected").toBool());
        ASSERT_TRUE(shown(*scene, "parentalErrorAlert"));
        // Compared with the model's own message rather than a fixed text, so the check holds in
        // each language.
        EXPECT_EQ(scene->find("parentalErrorMessage")->property("text").toString(), model->alertMessage());
        saveScreen(scene->root.get(), QStringLiteral("parental-alert-%1").arg(look));
        scene->click(scene->find("parentalErrorOk"));
        EXPECT_FALSE(shown(*scene, "parentalErrorAlert"));
        EXPECT_FALSE(model->alertShown());

        model->startAddChild();
        // Presenting and dismissing the card need the event loop to run for a while, so the count
        // is polled instead of being read once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return kit.presenter.count() == 1; }));
        saveScreen(scene->root.get(), QStringLiteral("parental-guide-%1").arg(look), 300);
        model->guideContinued();
        ASSERT_TRUE(QTest::qWaitFor([&] { return kit.presenter.count() == 0; }));
        EXPECT_EQ(model->selectedWebFlow(), "addChild");
        // Continuing the guide opens exactly one address. The recording opener only notes it, so
        // no browser starts.
        EXPECT_EQ(services.opener.opened().size(), 1);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// An iOS child whose managed-device record is loading shows a progress indicator under its card, and
// "Try again" once the load failed, which loads it again.
TEST(ParentalScreens, AnIosChildWaitsForItsManagedRecordAndCanTryAgain)
{
    QmlWarningGuard guard;
    for (const QString look : looks) {
        SCOPED_TRACE(look.toStdString());
        KitTestEnvironment kit;
        setLanguageAndAppearance(kit, look);
        // Declared before the services, which keep a pointer to it, and given its clock after
        // them, since the clock lives inside the services. Both must be in place before the scene
        // starts the first fetch.
        InMemoryManagedDevices managed;
        managed.everyFetch = ManagedDeviceService::Answer::Kind::failed;
        managed.fetchDelay = 1s;
        ScreenServices services(true, &managed);
        managed.clock = &services.t.clock();
        services.devices.devices = {childDevice("i", "Noor", DeviceType::ios)};
        auto scene = parentalScene();
        ASSERT_TRUE(scene->root) << scene->errors.join('\n').toStdString();
        drainEvents();
        // The clock has not moved, so the one-second fetch is still waiting: the child's card has
        // an indicator below it and no protection tabs yet.
        EXPECT_TRUE(shown(*scene, "parentalManagedLoading"));
        EXPECT_FALSE(shown(*scene, "parentalProtection"));
        EXPECT_TRUE(shown(*scene, "parentalRefreshButton"));
        services.t.clock().advance(1s);
        drainEvents();
        EXPECT_FALSE(shown(*scene, "parentalManagedLoading"));
        ASSERT_TRUE(shown(*scene, "parentalManagedTryAgain"));
        EXPECT_TRUE(shown(*scene, "parentalActionTiles"));
        saveScreen(scene->root.get(), QStringLiteral("parental-ios-try-again-%1").arg(look));
        scene->click(scene->find("parentalManagedTryAgain"));
        // The first fetch and the one the click starts make two. The count is read without
        // advancing the clock, so it shows that the request was made, not that it was answered.
        EXPECT_EQ(managed.count("get"), 2);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
