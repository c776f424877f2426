#include "account/BrowserSignIn.h"
#include "app/RootViewModel.h"
#include "app/ShellServices.h"
#include "app/VeskRuzavMacApp.h"
#include "lock/LockServices.h"
#include "lock/PinCodeManager.h"
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseOverlay.h"
#include "mindful-pause/MindfulPauseServices.h"
#include "mindful-pause/MindfulPauseStats.h"
#include "watchers/WebMindfulPause.h"

#include "platform/SingleInstance.h"
#include "platform/UrlOpener.h"
#include "support/SignInPage.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

namespace {

TEST(UrlRouting, ASecondLaunchHandsTheSignInCallbackToTheWaitingFlow)
{
    QTemporaryDir root;
    VeskRuzavMacApp app(makeTestPlatform(root.path()));
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.platform().singleInstance().isListening());

    auto* opener = dynamic_cast<platform::RecordingUrlOpener*>(&app.platform().urlOpener());
    ASSERT_NE(opener, nullptr);
    auto* flow = BrowserAuthFlow::shared();
    ASSERT_NE(flow, nullptr);
    auto signIn = flow->run(QUrl("https://id.example.com/?returnUrl=com.quorle.veskruzav://auth"), 300);
    ASSERT_EQ(opener->opened().size(), 1);
    EXPECT_FALSE(app.handleURL(QUrl("com.quorle.veskruzav://auth?state=guess&token=t"))) << "not this flow's";
    EXPECT_TRUE(flow->isWaiting());

    // The second launch blocks until this copy answers, so it runs beside the event loop.
    const QString socket = app.platform().singleInstance().socketPath();
    const QUrl callback = callbackFor(opener->opened().first(), QStringLiteral("token"));
    auto handedOff = std::async(std::launch::async, [&] { return platform::SingleInstanceChannel::handOff(socket, callback); });
    while (handedOff.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(handedOff.get());
    QCoreApplication::processEvents();
    EXPECT_FALSE(flow->isWaiting());
}

TEST(UrlRouting, APauseLinkOpensOnePauseAndIsIgnoredWhileItShows)
{
    QTemporaryDir root;
    VeskRuzavMacApp app(makeTestPlatform(root.path()));
    ASSERT_TRUE(app.start());
    MindfulPauseCoordinator& coordinator = *app.mindfulPause().coordinator;
    app.mindfulPause().guardedItems->save({"web:example.com", "web:other.org"});

    EXPECT_FALSE(app.handleURL(QUrl("com.quorle.veskruzav://pause?app=")));
    // The host as received: a capital one is not a pause link.
    EXPECT_FALSE(app.handleLink("com.quorle.veskruzav://Pause?app=web:example.com"));
    EXPECT_FALSE(coordinator.hasRequest());
    EXPECT_FALSE(coordinator.hasRequest());
    EXPECT_TRUE(app.handleURL(QUrl("com.quorle.veskruzav://pause?x=1&app=web:example.com&app=web:other.org")));
    ASSERT_TRUE(coordinator.hasRequest());
    EXPECT_EQ(coordinator.app(), "web:example.com");
    EXPECT_EQ(coordinator.attempts(), 1);

    // Another link while the pause shows replaces nothing.
    const QUuid shown = coordinator.request()->id;
    app.handleURL(QUrl("com.quorle.veskruzav://pause?app=web:other.org"));
    EXPECT_EQ(coordinator.request()->id, shown);

    // The pause window shows the request and goes with the answer.
    MindfulPauseOverlay& window = *app.mindfulPause().overlay;
    EXPECT_TRUE(window.isShown());
    coordinator.letGo();
    EXPECT_FALSE(window.isShown());
}

// Closing the pause window from the window manager books a let-go and clears the request, so guarded
// items are paused again and links are taken again.
TEST(UrlRouting, ClosingThePauseWindowEndsThePauseAsALetGo)
{
    QTemporaryDir root;
    VeskRuzavMacApp app(makeTestPlatform(root.path()));
    ASSERT_TRUE(app.start());
    MindfulPauseCoordinator& coordinator = *app.mindfulPause().coordinator;
    MindfulPauseOverlay& window = *app.mindfulPause().overlay;

    coordinator.present(QStringLiteral("web:example.com"));
    ASSERT_TRUE(window.isShown());
    window.window()->close();
    EXPECT_FALSE(coordinator.hasRequest());
    EXPECT_FALSE(window.isShown());
    EXPECT_EQ(app.mindfulPause().stats->lifetimeTotals(QStringLiteral("web:example.com")).preventions, 1);
}

// The PIN card steps aside while a pause shows, and comes back when the pause ends.
TEST(UrlRouting, ThePinCardWithdrawsWhileAPauseShows)
{
    QTemporaryDir root;
    std::unique_ptr<platform::Platform> platform = makeTestPlatform(root.path());
    {
        PinCodeManager setup(platform->keychain());
        ASSERT_TRUE(setup.setPin(QStringLiteral("24680")));
    }
    VeskRuzavMacApp app(std::move(platform));
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.lock().pins->isLocked());
    RootViewModel& rootView = *app.shell().rootView;
    MindfulPauseCoordinator& coordinator = *app.mindfulPause().coordinator;
    EXPECT_TRUE(rootView.isLockShown());

    coordinator.present(QStringLiteral("web:example.com"));
    EXPECT_FALSE(rootView.isLockShown());
    coordinator.letGo();
    EXPECT_TRUE(rootView.isLockShown());
}

} // namespace
