#include "support/QmlWarningGuard.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(MainWindow, LoadsOffscreenWithoutWarnings)
{
    QmlWarningGuard guard;
    {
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
