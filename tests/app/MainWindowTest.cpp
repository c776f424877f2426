#include "app/AppUpdater.h"
#include "app/VeskRuzavMacApp.h"
#include "platform/RunningCopies.h"
#include "platform/SingleInstance.h"
#include "protection/MacRelaunchRuzav.h"
#include "platform/Defaults.h"
#include "platform/Platform.h"
#include "safe-internet/SafeInternetMonitor.h"

#include "MainViewWorld.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(MainWindow, LoadsOffscreenWithoutWarnings)
{
    QmlWarningGuard guard;
    {
        // The window's root view draws with the kit and shows the main view's tabs and sidebar.
        MainViewWorld world(DeviceRole::personal);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/App/qml/Main.qml")));
        ASSERT_EQ(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), "main");
        EXPECT_EQ(window->size(), QSize(800, 700));
        EXPECT_EQ(window->minimumSize(), QSize(800, 700));
        EXPECT_EQ(window->maximumSize(), QSize(800, 700));

        window->show();
        QSignalSpy quit(window, SIGNAL(quitRequested()));
        QMetaObject::invokeMethod(window, "quitRequested");
        EXPECT_EQ(quit.count(), 1);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

#include "app/VeskRuzavMacApp.h"
#include "support/TestPlatform.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

TEST(VeskRuzavMacApp, StartBuildsTheMainWindowAndReopensIt)
{
    QmlWarningGuard guard;
    QTemporaryDir root;
    VeskRuzavMacApp app(makeTestPlatform(root.path()));

    ASSERT_TRUE(app.start());
    QQuickWindow* window = app.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "main");
    window->close();
    EXPECT_FALSE(window->isVisible());
    app.openMainWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// A copy that must yield to a newer one ends before any area is built, the window shown or the
// address channel taken.
TEST(VeskRuzavMacApp, ACopyThatYieldsBuildsNothingAndShowsNoWindow)
{
    QTemporaryDir root;
    VeskRuzavMacApp app(makeTestPlatform(root.path()));
    auto& copies = dynamic_cast<platform::SimulatedRunningCopies&>(app.platform().runningCopies());
    copies.add({copies.ownPid() + 1, app.platform().clock().now().addSecs(5)});
    int exits = 0;
    app.setProcessExit([&] { ++exits; });

    EXPECT_FALSE(app.start());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(app.mainWindow(), nullptr);
    EXPECT_EQ(MacRelaunchRuzav::shared(), nullptr);
    EXPECT_EQ(AppUpdater::shared(), nullptr);
    EXPECT_FALSE(app.platform().singleInstance().isListening());
}

TEST(VeskRuzavMacApp, SafeInternetLooksOnlyWhereItIsBuiltToLook)
{
    // Preferences are the user's to write: none of them may move the fallback resolver a child's or a
    // strict Mac falls back to, nor the captive-portal check.
    QTemporaryDir root;
    std::unique_ptr<platform::Platform> platform = makeTestPlatform(root.path());
    platform::Defaults& defaults = platform->standardDefaults();
    for (const char* key : {"safeInternet.fallbackURL", "safeInternet.fallbackIPv4URL", "safeInternet.fallbackIPv6URL",
                            "safeInternet.captiveCheckURL"})
        defaults.set(QString::fromLatin1(key), QStringLiteral("https://resolver.example/dns-query"));
    defaults.set(QStringLiteral("safeInternet.fallbackServers"), QVariantList{QStringLiteral("203.0.113.7")});
    VeskRuzavMacApp app(std::move(platform));
    ASSERT_TRUE(app.start());

    const SafeInternetEndpoints& used = app.safeInternetMonitor().probes().endpoints();
    const SafeInternetEndpoints& standard = SafeInternetEndpoints::standard();
    EXPECT_EQ(used.fallbackURL, standard.fallbackURL);
    EXPECT_EQ(used.fallbackIPv4URL, standard.fallbackIPv4URL);
    EXPECT_EQ(used.fallbackIPv6URL, standard.fallbackIPv6URL);
    EXPECT_EQ(used.fallbackServers, standard.fallbackServers);
    EXPECT_EQ(used.captiveCheckURL, standard.captiveCheckURL);
}

TEST(VeskRuzavMacApp, QuitActionEndsTheEventLoopCleanly)
{
    QTemporaryDir root;
    VeskRuzavMacApp app(makeTestPlatform(root.path()));
    ASSERT_TRUE(app.start());
    QQuickWindow* window = app.mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QTimer::singleShot(0, window, [window] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&failsafe, &QTimer::timeout, [&] { timedOut = true; QCoreApplication::exit(3); });
    failsafe.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
}

#include "protection/MacRelaunchRuzav.h"

// The roads out of a running application: with protection in force a plain request is refused unless
// the emergency quit allows it; the session's end, or a guard released by a permitted road, quits. A
// launch always ends without the key of earlier versions.
TEST(VeskRuzavMacApp, QuitRoadsGoThroughThePolicy)
{
    QTemporaryDir root;
    std::unique_ptr<platform::Platform> platform = makeTestPlatform(root.path());
    platform->standardDefaults().set(QString::fromLatin1(VeskRuzavMacApp::legacyShieldsKey), QVariantList{});
    VeskRuzavMacApp app(std::move(platform));
    int exits = 0;
    app.setEventLoopExit([&] { ++exits; });
    bool emergencyAllows = false;
    app.setEmergencyQuit([&] { return emergencyAllows; });
    ASSERT_TRUE(app.start());
    EXPECT_FALSE(app.platform().standardDefaults().contains(QString::fromLatin1(VeskRuzavMacApp::legacyShieldsKey)));

    auto* guard = MacRelaunchRuzav::shared();
    ASSERT_NE(guard, nullptr);
    guard->setSessionActive(true);
    ASSERT_TRUE(guard->sessionActive());

    EXPECT_EQ(app.requestQuit(QuitReason::request), TerminateReply::cancel);
    EXPECT_EQ(app.requestQuit(QuitReason::update), TerminateReply::cancel); // no update was prepared
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(app.isQuitting());

    emergencyAllows = true;
    EXPECT_EQ(app.requestQuit(QuitReason::request), TerminateReply::now);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(app.isQuitting());
}

TEST(VeskRuzavMacApp, SessionEndQuitsAGuardedApplication)
{
    QTemporaryDir root;
    VeskRuzavMacApp app(makeTestPlatform(root.path()));
    int exits = 0;
    app.setEventLoopExit([&] { ++exits; });
    ASSERT_TRUE(app.start());
    MacRelaunchRuzav::shared()->setSessionActive(true);
    EXPECT_EQ(app.requestQuit(QuitReason::sessionEnding), TerminateReply::now);
    EXPECT_EQ(exits, 1);
}

#include "lock/LockServices.h"
#include "lock/PinCodeManager.h"

// A Mac with a PIN starts locked: the window's lock card shows the lock module's PIN pad, and the right
// PIN takes it away.
TEST(VeskRuzavMacApp, StartsLockedBehindThePinPad)
{
    QmlWarningGuard guard;
    QTemporaryDir root;
    std::unique_ptr<platform::Platform> platform = makeTestPlatform(root.path());
    {
        PinCodeManager setup(platform->keychain());
        ASSERT_TRUE(setup.setPin(QStringLiteral("24680")));
    }
    VeskRuzavMacApp app(std::move(platform));
    ASSERT_TRUE(app.start());
    EXPECT_TRUE(app.lock().pins->isLocked());
    QQuickWindow* window = app.mainWindow();
    ASSERT_NE(window, nullptr);
    // Cards are laid in the window's item tree, not under their creators.
    std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
        if (item->objectName() == QLatin1String("pinKeypad") && item->isVisible())
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = find(child))
                return found;
        return nullptr;
    };
    auto findPad = [&] { return find(window->contentItem()); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return findPad() != nullptr; }));
    EXPECT_TRUE(app.lock().pins->verifyPin(QStringLiteral("24680")));
    app.lock().pins->setLocked(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return findPad() == nullptr; }));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
