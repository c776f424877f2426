#include "account/DeviceRoleState.h"
#include "account/StorageKeys.h"
#include "account/TokenStorage.h"
#include "account/UserProfileCache.h"
#include "app/VeskRuzavMacApp.h"
#include "backend/AccountServiceAddress.h"
#include "backend/VeskIdGraphQLQueries.h"
#include "session/VeskIdManager.h"

#include "platform/MemoryKeychain.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "support/SignInPage.h"
#include "support/Eventually.h"
#include "support/FakeAccountService.h"
#include "support/QmlWarningGuard.h"
#include "support/LogCapture.h"
#include "support/StdoutCapture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using Answer = FakeAccountService::Answer;
namespace Q = VeskIdGraphQLQueries;

namespace {

// The Keychain outlives one run of the application, as the real one does: each run's platform reaches the
// same items through its own forwarder.
class ForwardingKeychain final : public platform::Keychain {
public:
    explicit ForwardingKeychain(std::shared_ptr<platform::Keychain> target)
        : m_target(std::move(target))
    {
    }
    platform::OSStatus copyMatching(const platform::KeychainQuery& query, QList<platform::KeychainItem>* out) override
    {
        return m_target->copyMatching(query, out);
    }
    platform::OSStatus add(const platform::KeychainQuery& item) override { return m_target->add(item); }
    platform::OSStatus update(const platform::KeychainQuery& query, const platform::KeychainQuery& changes) override
    {
        return m_target->update(query, changes);
    }
    platform::OSStatus remove(const platform::KeychainQuery& query) override { return m_target->remove(query); }

private:
    std::shared_ptr<platform::Keychain> m_target;
};

// The account service address the application reads at start-up, for the length of one test.
class AccountServiceAt {
public:
    explicit AccountServiceAt(const QUrl& root)
        : m_previous(AccountServiceAddress::currentOverride())
    {
        AccountServiceAddress::setOverride(root.toString());
    }
    ~AccountServiceAt() { AccountServiceAddress::setOverride(m_previous); }

private:
    std::optional<QString> m_previous;
};

class AccountSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        environment = std::make_unique<AccountServiceAt>(service.rootAddress());
        service.answer(Q::getMe, Answer::data(QJsonObject{
                                     {"me", QJsonObject{{"id", "u1"},
                                                        {"name", "Amal"},
                                                        {"email", "amal@example.com"},
                                                        {"status", "ACTIVE"},
                                                        {"devices", QJsonArray{}},
                                                        {"metadata", QJsonArray{}}}}}));
        service.answer(Q::updateFirebaseToken,
                       Answer::data(QJsonObject{{"updateFirebaseToken", QJsonObject{{"id", "rec-1"},
                                                                                    {"uniqueDeviceId", "this-mac"},
                                                                                    {"deviceName", "Mac"},
                                                                                    {"deviceType", "MAC"}}}}));
        service.answer(Q::createDevice,
                       Answer::data(QJsonObject{{"createDevice", QJsonObject{{"id", "rec-1"},
                                                                             {"uniqueDeviceId", "this-mac"},
                                                                             {"deviceName", "Mac"},
                                                                             {"deviceType", "MAC"}}}}));
    }

    // One run of the application over the same folders and Keychain.
    std::unique_ptr<VeskRuzavMacApp> launch()
    {
        platform::Platform::Parts parts;
        parts.clock = std::make_unique<platform::ManualClock>();
        parts.keychain = std::make_unique<ForwardingKeychain>(keychain);
        parts.paths = platform::Paths::underRoot(root.path());
        parts.mainBundleIdentifier = QString::fromLatin1(VeskRuzavMacApp::bundleIdentifier);
        auto app = std::make_unique<VeskRuzavMacApp>(std::make_unique<platform::Platform>(std::move(parts)));
        EXPECT_TRUE(app->start());
        return app;
    }

    FakeAccountService service;
    std::unique_ptr<AccountServiceAt> environment;
    QTemporaryDir root;
    std::shared_ptr<platform::Keychain> keychain = std::make_shared<platform::MemoryKeychain>();
};

TEST_F(AccountSession, SignsInThroughTheCallbackRestoresAtTheNextStartRefreshesOnceAndSignsOut)
{
    // The account side's routine lines, read here together with the printed ones.
    LogCapture routine{"vesk.backend.log", true, true};
    StdoutCapture log;
    QmlWarningGuard qmlWarnings;
    // Sign-in: the browser page, its callback to this copy, the profile and this Mac's registration.
    {
        auto app = launch();
        VeskIdManager& manager = app->accountManager();
        EXPECT_FALSE(manager.isAuthenticated());
        auto* opener = dynamic_cast<platform::RecordingUrlOpener*>(&app->platform().urlOpener());
        ASSERT_NE(opener, nullptr);

        auto signIn = manager.login();
        ASSERT_TRUE(eventually([&] { return !opener->opened().isEmpty(); }));
        EXPECT_EQ(opener->opened().first().adjusted(QUrl::RemoveQuery), service.rootAddress());
        // The waiting card covers the main window until the callback arrives.
        auto* card = app->mainWindow()->findChild<QQuickItem*>(QStringLiteral("browserAuthWaitingCard"));
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->property("shown").toBool());
        ASSERT_TRUE(app->handleURL(callbackFor(opener->opened().first(), QStringLiteral("first-token"))));

        ASSERT_TRUE(eventually([&] { return manager.isAuthenticated() && manager.hasUserProfile() && !manager.isLoading(); }));
        EXPECT_EQ(manager.userName(), "Amal");
        EXPECT_FALSE(card->property("shown").toBool());
        EXPECT_TRUE(eventually([&] { return service.count(Q::createDevice) == 1; }));
        EXPECT_EQ(TokenStorage::currentAccessToken(*keychain), "first-token");
        // The refresh token comes with a pairing, not with the browser sign-in: give this session one.
        ASSERT_TRUE(TokenStorage(*keychain).write(StorageKeys::refreshToken, QStringLiteral("refresh-1")));
    }

    // The next start: signed in with the cached profile before anything reaches the network.
    service.requireAccessToken(QStringLiteral("second-token"));
    service.refreshRotates(QStringLiteral("second-token"), QStringLiteral("refresh-2"));
    auto app = launch();
    VeskIdManager& manager = app->accountManager();
    EXPECT_TRUE(manager.isAuthenticated());
    EXPECT_EQ(manager.userName(), "Amal");

    // The stored access token has expired: the launch's profile download and a screen's refresh meet it at
    // once, and one refresh serves both.
    bool refreshed = false;
    [](VeskIdManager& m, bool& done) -> QCoro::Task<void> {
        co_await m.refreshProfile();
        done = true;
    }(manager, refreshed);
    ASSERT_TRUE(eventually([&] { return refreshed; }));
    EXPECT_EQ(service.refreshRequests().size(), 1);
    EXPECT_EQ(manager.authState().accessToken(), "second-token");
    EXPECT_EQ(TokenStorage::currentAccessToken(*keychain), "second-token");
    EXPECT_TRUE(manager.isAuthenticated());

    // A new push-message token is kept and handed to the account service once.
    app->didReceiveRegistrationToken(QStringLiteral("push-1"));
    EXPECT_EQ(app->platform().standardDefaults().string("FCMToken"), "push-1");
    ASSERT_TRUE(eventually([&] { return manager.lastSyncedFcmToken() == QStringLiteral("push-1"); }));
    app->didReceiveRegistrationToken(QStringLiteral("push-1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(service.count(Q::updateFirebaseToken), 1);

    // Sign-out: the session and the cached profile go, the Mac stays personal and keeps running.
    manager.setIsLoading(true);
    manager.logout();
    ASSERT_TRUE(eventually([&] { return !manager.isAuthenticated() && !manager.isLoading(); }));
    EXPECT_FALSE(manager.hasUserProfile());
    EXPECT_EQ(TokenStorage::currentAccessToken(*keychain), std::nullopt);
    EXPECT_FALSE(UserProfileCache::readCachedProfile(app->platform().standardDefaults()));
    EXPECT_EQ(app->roleState().role(), DeviceRole::personal);
    EXPECT_EQ(service.refreshRequests().size(), 1);

    EXPECT_TRUE(qmlWarnings.warnings().isEmpty()) << qmlWarnings.warnings().join('\n').toStdString();
    // No token of the session and no email ever reached a log line.
    const QString written = log.finish();
    EXPECT_TRUE(written.contains("Logout successful"));
    for (const char* secret : {"first-token", "second-token", "refresh-1", "refresh-2", "amal@example.com"})
        EXPECT_FALSE(written.contains(QLatin1String(secret))) << secret;
}

} // namespace
