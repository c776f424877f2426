#include "account/BrowserSignIn.h"
#include "app/RootViewModel.h"
#include "platform/Defaults.h"
#include "platform/UrlOpener.h"
#include "ui-kit/Onboarding.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "MainViewWorld.h"
#include "support/QmlWarningGuard.h"
#include "support/SignInPage.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

const QString onboardingKey = QString::fromLatin1(Onboarding::hasCompletedOnboardingKey);

// A PIN store as the root view sees it.
struct FakePinStore {
    bool pinSet = false;
    bool locked = false;
    int writes = 0;

    RootViewModel::PinLock seams()
    {
        return {[this] { return pinSet; }, [this] { return locked; }, [this](bool value) {
                    locked = value;
                    ++writes;
                }};
    }
};

// The root view model over a private platform, with the URL routes recorded.
struct RootFixture {
    explicit RootFixture(std::optional<bool> onboarded = true, bool permission = true)
    {
        if (onboarded)
            platform->standardDefaults().set(onboardingKey, *onboarded);
        platform->simulatedAccessibility().setTrusted(permission);
        accessibility = std::make_unique<AccessibilityPermissionManager>(
            platform->simulatedAccessibility(), platform->standardDefaults(), platform->defaultCenter(), platform.clock());
        model = std::make_unique<RootViewModel>(platform->standardDefaults(), platform->defaultCenter(), *accessibility);
        model->setPinLock(pin.seams());
        model->setPauseShown([this] { return pauseShown; });
        model->setHideApplication([this] { ++hides; });
        model->setRoutes({[this](const QString& link) {
                              routed << "pause " + link;
                              return pauseClaims;
                          },
                          [this](const QUrl& url) {
                              routed << "signIn " + url.toString();
                              return signInClaims;
                          },
                          [this](const QUrl& url) { routed << "screen " + url.toString(); }});
    }

    void setPermission(bool granted)
    {
        platform->simulatedAccessibility().setTrusted(granted);
        accessibility->recheck();
    }

    TestPlatform platform;
    std::unique_ptr<AccessibilityPermissionManager> accessibility;
    std::unique_ptr<RootViewModel> model;
    FakePinStore pin;
    bool pauseShown = false;
    bool pauseClaims = false;
    bool signInClaims = false;
    int hides = 0;
    QStringList routed;
};

} // namespace

TEST(RootViewModel, ContentFollowsOnboardingAndThePermission)
{
    const struct {
        std::optional<bool> onboarded;
        bool permission;
        const char* content;
    } cases[] = {
        {std::nullopt, true, "onboarding"}, // first start: onboarding even with the permission granted
        {false, true, "onboarding"},
        {false, false, "onboarding"},
        {true, false, "permission"},
        {true, true, "main"},
    };
    for (const auto& c : cases) {
        RootFixture f(c.onboarded, c.permission);
        EXPECT_EQ(f.model->content(), c.content) << (c.onboarded ? int(*c.onboarded) : -1) << c.permission;
        // The permission is polled exactly while its step shows.
        EXPECT_EQ(f.accessibility->watchers(), QString(c.content) == "permission" ? 1 : 0) << c.content;
    }

    RootFixture f(true, false);
    QSignalSpy changes(f.model.get(), &RootViewModel::contentChanged);
    // Granting switches to the main interface without any action of the step; revoking brings it back.
    f.setPermission(true);
    EXPECT_EQ(f.model->content(), "main");
    EXPECT_EQ(f.accessibility->watchers(), 0);
    f.setPermission(false);
    EXPECT_EQ(f.model->content(), "permission");
    f.setPermission(true);
    // A sign-out resets the flag; the next activation (or an explicit refresh) reads it again.
    f.platform->standardDefaults().set(onboardingKey, false);
    EXPECT_EQ(f.model->content(), "main");
    f.platform->defaultCenter().post(QString::fromLatin1(RootViewModel::applicationDidBecomeActive));
    EXPECT_EQ(f.model->content(), "onboarding");
    EXPECT_EQ(changes.count(), 4);

    // The first-run steps end through the view model: the flag is stored and the next screen shows.
    f.setPermission(false);
    f.model->completeOnboarding();
    EXPECT_TRUE(f.platform->standardDefaults().boolValue(onboardingKey));
    EXPECT_EQ(f.model->content(), "permission");
    f.model.reset();
    EXPECT_EQ(f.accessibility->watchers(), 0) << "a view model that goes stops waiting";
}

TEST(RootViewModel, LockCardFollowsThePinStoreAndGivesWayToTheMindfulPause)
{
    // Resign-active locks exactly when a PIN is set; a paused application hides the card, not the lock.
    const struct {
        bool pinSet;
        bool lockedAtStart;
        bool pauseShown;
        bool shownAtStart;
        bool lockedAfterResign;
        bool shownAfterResign;
    } cases[] = {
        {false, false, false, false, false, false},
        {true, true, false, true, true, true},    // with a PIN the application starts locked
        {true, false, false, false, true, true},
        {true, false, true, false, true, false},  // locked behind the pause
        {true, true, true, false, true, false},
    };
    for (const auto& c : cases) {
        RootFixture f;
        f.pin.pinSet = c.pinSet;
        f.pin.locked = c.lockedAtStart;
        f.pauseShown = c.pauseShown;
        f.model->setPinLock(f.pin.seams());
        EXPECT_EQ(f.model->isLockShown(), c.shownAtStart) << c.pinSet << c.lockedAtStart << c.pauseShown;
        f.platform->defaultCenter().post(QString::fromLatin1(RootViewModel::applicationDidResignActive));
        EXPECT_EQ(f.pin.locked, c.lockedAfterResign);
        EXPECT_EQ(f.model->isLockShown(), c.shownAfterResign);
        EXPECT_EQ(f.pin.writes, c.pinSet ? 1 : 0) << "without a PIN resign-active does nothing";
    }

    RootFixture f(std::nullopt, false); // on the first-run steps too
    f.pin.pinSet = true;
    QSignalSpy shown(f.model.get(), &RootViewModel::lockShownChanged);
    f.platform->defaultCenter().post(QString::fromLatin1(RootViewModel::applicationDidResignActive));
    EXPECT_TRUE(f.model->isLockShown());
    // A pause opened while locked withdraws the card; closing it brings the card back, still locked.
    f.pauseShown = true;
    f.model->refreshLock();
    EXPECT_FALSE(f.model->isLockShown());
    EXPECT_TRUE(f.pin.locked);
    f.pauseShown = false;
    f.model->refreshLock();
    EXPECT_TRUE(f.model->isLockShown());
    // The pad's close hides the application and leaves it locked; the right PIN unlocks.
    f.model->closeLockPad();
    EXPECT_EQ(f.hides, 1);
    EXPECT_TRUE(f.model->isLockShown());
    f.model->pinMatched();
    EXPECT_FALSE(f.pin.locked);
    EXPECT_FALSE(f.model->isLockShown());
    EXPECT_EQ(shown.count(), 4);
}

TEST(RootViewModel, UrlsGoToThePauseThenTheSignInThenTheScreens)
{
    const struct {
        bool pauseClaims;
        bool signInClaims;
        QStringList routed;
    } cases[] = {
        {true, true, {"pause x://pause?app=a"}},
        {false, true, {"pause x://pause?app=a", "signIn x://pause?app=a"}},
        {false, false, {"pause x://pause?app=a", "signIn x://pause?app=a", "screen x://pause?app=a"}},
    };
    for (const auto& c : cases) {
        RootFixture f;
        f.pauseClaims = c.pauseClaims;
        f.signInClaims = c.signInClaims;
        StdoutCapture out;
        EXPECT_TRUE(f.model->handleURL(QUrl("x://pause?app=a")));
        // Printed always, before anyone sees it, with its values masked.
        EXPECT_EQ(out.finish(), "x://pause?app=***\n");
        EXPECT_EQ(f.routed, c.routed);
    }

    // Without a screen route a link nobody took is dropped.
    RootFixture f;
    f.model->setRoutes({});
    EXPECT_FALSE(f.model->handleURL(QUrl("com.quorle.veskruzav://habit_tracker")));
}

TEST(RootViewModel, SignInCallbackReachesTheWaitingFlowOnly)
{
    RootFixture f;
    BrowserAuthFlow flow(f.platform.clock(), f.platform->urlOpener(), QStringLiteral("com.quorle.veskruzav"));
    f.model->setRoutes({[](const QUrl&) { return false; }, [&](const QUrl& url) { return flow.handleCallback(url); },
                        [&](const QUrl& url) { f.routed << "screen " + url.toString(); }});

    // No sign-in waits: the callback falls through to the screens, which name nothing for "auth".
    EXPECT_TRUE(f.model->handleURL(QUrl("com.quorle.veskruzav://auth?token=t")));
    EXPECT_EQ(f.routed, QStringList{"screen com.quorle.veskruzav://auth?token=t"});

    auto* opener = dynamic_cast<platform::RecordingUrlOpener*>(&f.platform->urlOpener());
    ASSERT_NE(opener, nullptr);
    auto signIn = flow.run(QUrl("https://id.example.com/?returnUrl=com.quorle.veskruzav://auth"), 300);
    ASSERT_EQ(opener->opened().size(), 1);
    QSignalSpy activation(&flow, &BrowserAuthFlow::activationRequested);
    EXPECT_TRUE(f.model->handleURL(callbackFor(opener->opened().first(), QStringLiteral("t"))));
    EXPECT_FALSE(flow.isWaiting());
    EXPECT_EQ(activation.count(), 1) << "the application comes to the front";
    EXPECT_EQ(f.routed.size(), 1);
}

TEST(RootViewModel, PrintedUrlsHideTheirValues)
{
    const struct {
        const char* url;
        const char* printed;
    } cases[] = {
        {"com.quorle.veskruzav://auth?token=abc.def", "com.quorle.veskruzav://auth?token=***"},
        {"com.quorle.veskruzav://auth?state=s1&token=t%20x", "com.quorle.veskruzav://auth?state=***&token=***"},
        {"com.quorle.veskruzav://habit_tracker", "com.quorle.veskruzav://habit_tracker"},
        {"com.quorle.veskruzav://pause?app=&flag", "com.quorle.veskruzav://pause?app=&***"},
        {"com.quorle.veskruzav://auth?secret-code", "com.quorle.veskruzav://auth?***"},
        {"com.quorle.veskruzav://auth?=v", "com.quorle.veskruzav://auth?=***"},
        {"https://user:pass@id.example.com/cb?x=1", "https://id.example.com/cb?x=***"},
        {"com.quorle.veskruzav://someone@auth", "com.quorle.veskruzav://auth"},
        {"com.quorle.veskruzav://auth#access_token=abc", "com.quorle.veskruzav://auth#***"},
        {"com.quorle.veskruzav://auth?a=b=c", "com.quorle.veskruzav://auth?a=***"},
        // A line break in the link cannot start a line of its own.
        {"com.quorle.veskruzav://auth/x%0Afake?token=t", "com.quorle.veskruzav://auth/x%0Afake?token=***"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RootViewModel::maskedForLog(QUrl(QString::fromUtf8(c.url))), c.printed) << c.url;
}

TEST(RootViewModel, ScreenLinksWaitForTheMainInterface)
{
    RootFixture f(false, false);
    const QUrl habits("com.quorle.veskruzav://habit_tracker");
    const QUrl profile("com.quorle.veskruzav://user_profile");
    // Handed over during the first-run steps and the permission step: kept, in order, the same one twice.
    EXPECT_TRUE(f.model->handleURL(habits));
    f.model->completeOnboarding();
    EXPECT_TRUE(f.model->handleURL(profile));
    EXPECT_TRUE(f.model->handleURL(habits));
    EXPECT_EQ(f.model->pendingScreenLinks(), (QList<QUrl>{habits, profile, habits}));
    EXPECT_FALSE(f.routed.contains("screen " + habits.toString()));

    // The main interface appears: each is handed on once, after the screen switched.
    QStringList contentWhenRouted;
    f.model->setRoutes({{}, {}, [&](const QUrl& url) {
                            f.routed << "screen " + url.toString();
                            contentWhenRouted << f.model->content();
                        }});
    f.routed.clear();
    f.setPermission(true);
    EXPECT_EQ(f.routed, (QStringList{"screen " + habits.toString(), "screen " + profile.toString(),
                                     "screen " + habits.toString()}));
    EXPECT_EQ(contentWhenRouted, (QStringList{"main", "main", "main"}));
    EXPECT_TRUE(f.model->pendingScreenLinks().isEmpty());

    // From now on straight through, twice for twice; a later fallback to the permission step keeps none
    // of them.
    f.routed.clear();
    f.model->handleURL(habits);
    f.model->handleURL(habits);
    EXPECT_EQ(f.routed.size(), 2);
    f.setPermission(false);
    f.setPermission(true);
    EXPECT_EQ(f.routed.size(), 2);
}

// The window with each of its screens and the lock card, in English, Arabic and the dark appearance.
class RootViewScreens : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString(); }

    // The application's main window over `model`, shown; nullptr when it did not load or show.
    static QQuickWindow* showMain(QQmlApplicationEngine& engine, QObject* model)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.setInitialProperties({{"rootViewModel", QVariant::fromValue(model)}});
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/App/qml/Main.qml")));
        if (engine.rootObjects().size() != 1)
            return nullptr;
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    QmlWarningGuard guard;
};

TEST_F(RootViewScreens, EachContentAndTheLockCard)
{
    const char* looks[] = {"en", "ar", "dark"};
    const struct {
        std::optional<bool> onboarded;
        bool permission;
        const char* content;
        const char* marker;
    } screens[] = {
        {std::nullopt, false, "onboarding", "onboardingView"},
        {true, false, "permission", "screenTimePermissionView"},
        {true, true, "main", "mainTabView"},
    };
    QTemporaryDir padFolder;
    const QString padPath = padFolder.filePath("PinPad.qml");
    {
        QFile pad(padPath);
        ASSERT_TRUE(pad.open(QIODevice::WriteOnly));
        pad.write("import QtQuick\n"
                  "Rectangle { objectName: \"stubPad\"; property string mode; signal matched(); signal closeRequested()\n"
                  "  color: \"transparent\"; Text { anchors.centerIn: parent; text: \"PIN pad\"; font.pixelSize: 24 } }\n");
    }

    for (const char* look : looks) {
        for (const auto& screen : screens) {
            MainViewWorld world(DeviceRole::personal);
            KitTestEnvironment& kit = world.kit;
            const bool dark = QByteArray(look) == "dark";
            kit.language->setSelectedLanguage(dark ? QStringLiteral("en") : QString::fromLatin1(look));
            if (dark)
                kit.appearance.save(AppAppearance::dark);
            RootFixture f(screen.onboarded, screen.permission);
            f.model->setPinPadSource(QUrl::fromLocalFile(padPath));

            QQmlApplicationEngine engine;
            QQuickWindow* window = showMain(engine, f.model.get());
            ASSERT_NE(window, nullptr);
            const auto find = [&](const char* name) { return KitScene::findItem(window->contentItem(), name); };
            ASSERT_NE(find(screen.marker), nullptr) << look << screen.content;
            EXPECT_EQ(window->color(), dark ? QColor(20, 20, 21) : QColor(246, 246, 247));
            QObject* content = find("rootContent");
            EXPECT_EQ(QQmlProperty(content, "LayoutMirroring.enabled", qmlContext(content)).read().toBool(),
                      QByteArray(look) == "ar");

            const QImage image = window->grabWindow();
            const QString path = QCoreApplication::applicationDirPath()
                + QStringLiteral("/root-view-%1-%2.png").arg(screen.content, look);
            ASSERT_TRUE(image.save(path));
            std::cout << "root view: " << path.toStdString() << std::endl;

            if (QByteArray(screen.content) != "main" || QByteArray(look) != "en")
                continue;

            // The lock card covers the main interface; Escape does not close it; the pad's match does.
            f.pin.pinSet = true;
            f.platform->defaultCenter().post(QString::fromLatin1(RootViewModel::applicationDidResignActive));
            ASSERT_TRUE(QTest::qWaitFor([&] { return find("stubPad") != nullptr; }));
            EXPECT_EQ(find("stubPad")->property("mode").toString(), "verify");
            EXPECT_EQ(kit.presenter.count(), 1);
            QTest::keyClick(window, Qt::Key_Escape);
            EXPECT_EQ(kit.presenter.count(), 1);
            // The card fades in before it is photographed.
            ASSERT_TRUE(QTest::qWaitFor([&] { return find("cardSlot")->parentItem()->opacity() == 1; }));
            ASSERT_TRUE(window->grabWindow().save(QCoreApplication::applicationDirPath() + "/root-view-locked-en.png"));
            QMetaObject::invokeMethod(find("stubPad"), "closeRequested");
            EXPECT_EQ(f.hides, 1);
            EXPECT_TRUE(f.model->isLockShown());
            QMetaObject::invokeMethod(find("stubPad"), "matched");
            EXPECT_FALSE(f.pin.locked);
            EXPECT_EQ(kit.presenter.count(), 0);
        }
    }
}

// The first run stores its own end and tells the window, which reads the stored flag again and shows the
// main interface.
TEST_F(RootViewScreens, TheFirstRunsEndShowsTheMainInterface)
{
    MainViewWorld world(DeviceRole::personal);
    RootFixture f(std::nullopt, true);
    QQmlApplicationEngine engine;
    QQuickWindow* window = showMain(engine, f.model.get());
    ASSERT_NE(window, nullptr);
    QQuickItem* onboarding = KitScene::findItem(window->contentItem(), "onboardingView");
    ASSERT_NE(onboarding, nullptr);
    f.platform->standardDefaults().set(onboardingKey, true);
    QMetaObject::invokeMethod(onboarding, "finished");
    EXPECT_NE(KitScene::findItem(window->contentItem(), "mainTabView"), nullptr);
}

// A link that names no screen (a stray sign-in callback with its token, an unknown host) is dropped at
// once, also during the first-run steps: only screen links are kept for later.
TEST(RootViewModel, OnlyScreenLinksAreKept)
{
    RootFixture f(false, false);
    QStringList screens;
    f.model->setRoutes({{}, {}, [&](const QUrl& url) { screens << url.host(); },
                        [](const QUrl& url) { return url.host() == QLatin1String("habit_tracker"); }});
    EXPECT_FALSE(f.model->handleURL(QUrl("com.quorle.veskruzav://auth?token=secret")));
    EXPECT_FALSE(f.model->handleURL(QUrl("com.quorle.veskruzav://nothing")));
    EXPECT_TRUE(f.model->handleURL(QUrl("com.quorle.veskruzav://habit_tracker")));
    EXPECT_EQ(f.model->pendingScreenLinks(), QList<QUrl>{QUrl("com.quorle.veskruzav://habit_tracker")});
    EXPECT_TRUE(screens.isEmpty());
}
