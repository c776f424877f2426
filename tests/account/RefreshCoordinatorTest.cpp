#include "account/KeychainAccess.h"
#include "account/RefreshCoordinator.h"
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "account/TokenStorage.h"

#include "ScriptedKeychain.h"
#include "support/FakeAccountService.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Outcome = RefreshTokenFlow::Outcome;

TEST(RefreshTokenFlow, ClassifiesTheAnswer)
{
    const struct {
        std::optional<int> status;
        std::optional<RefreshErrorBody> body;
        Outcome outcome;
    } cases[] = {
        {std::nullopt, RefreshErrorBody{"invalid_grant", {}}, Outcome::transient},
        {200, std::nullopt, Outcome::rotated},
        {200, RefreshErrorBody{"invalid_grant", {}}, Outcome::rotated},
        {400, RefreshErrorBody{"invalid_grant", {}}, Outcome::transient},
        {403, RefreshErrorBody{"invalid_grant", {}}, Outcome::transient},
        {500, std::nullopt, Outcome::transient},
        {401, std::nullopt, Outcome::transient},
        {401, RefreshErrorBody{"invalid_grant", "device_removed"}, Outcome::deviceRemoved},
        {401, RefreshErrorBody{"invalid_grant", "Device_Removed"}, Outcome::sessionLost},
        {401, RefreshErrorBody{"invalid_grant", {}}, Outcome::sessionLost},
        {401, RefreshErrorBody{"refresh_reused", "device_removed"}, Outcome::sessionLost},
        {401, RefreshErrorBody{"Invalid_Grant", {}}, Outcome::transient},
        {401, RefreshErrorBody{"expired", {}}, Outcome::transient},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefreshTokenFlow::classify(c.status, c.body), c.outcome)
            << c.status.value_or(-1) << " " << (c.body ? c.body->error.toStdString() : "none");

    // A body needs a textual "error"; a "reason" alone, or one of another type, is no body at all.
    EXPECT_FALSE(RefreshErrorBody::fromJsonData(R"({"reason":"device_removed"})"));
    EXPECT_FALSE(RefreshErrorBody::fromJsonData(R"({"error":"invalid_grant","reason":7})"));
    EXPECT_EQ(RefreshErrorBody::fromJsonData(R"({"error":"invalid_grant","reason":null})"),
              (RefreshErrorBody{"invalid_grant", std::nullopt}));
}

TEST(RefreshCoordinatorText, ExpiriesAreShortestDecimalTextWithAFraction)
{
    EXPECT_EQ(RefreshCoordinator::expiryText(1767607200.0), QStringLiteral("1767607200.0"));
    EXPECT_EQ(RefreshCoordinator::expiryText(1767607200.125), QStringLiteral("1767607200.125"));
    EXPECT_EQ(RefreshCoordinator::parseExpiryText(QStringLiteral("1767607200.125")), 1767607200.125);
    EXPECT_FALSE(RefreshCoordinator::parseExpiryText(QStringLiteral(" 1767607200")));
    EXPECT_FALSE(RefreshCoordinator::parseExpiryText(QStringLiteral("soon")));
}

namespace {

class RefreshCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        coordinator = std::make_unique<RefreshCoordinator>(keychain, platform.clock(), service.rootAddress());
        coordinator->setAccessTokenHandler([this](const QString& token) { handedOver.append(token); });
    }

    void seedSession()
    {
        for (QLatin1String account : StorageKeys::sessionAccounts)
            store.write(account, QStringLiteral("old-") + account);
        store.write(StorageKeys::refreshToken, QStringLiteral("R1"));
    }
    int sessionItemsLeft()
    {
        int left = 0;
        for (QLatin1String account : StorageKeys::sessionAccounts)
            left += store.read(account).has_value();
        return left;
    }
    Outcome refresh() { return *awaitTask(coordinator->refresh()).value; }

    TestPlatform platform;
    ScriptedKeychain keychain;
    SessionTokenStore store{keychain, StorageKeys::sessionService};
    FakeAccountService service;
    std::unique_ptr<RefreshCoordinator> coordinator;
    QStringList handedOver;
};

} // namespace

TEST_F(RefreshCoordinatorTest, ARotationStoresTheNewSession)
{
    seedSession();
    service.refreshRotates(QStringLiteral("A2"), QStringLiteral("R2"), 3600, 86400);
    EXPECT_EQ(refresh(), Outcome::rotated);

    ASSERT_EQ(service.refreshRequests().size(), 1);
    const FakeAccountService::Request request = service.refreshRequests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_FALSE(request.headers.contains("authorization"));
    EXPECT_FALSE(request.headers.contains("x-device-id"));
    EXPECT_EQ(FakeAccountService::bodyOf(request), (QJsonObject{{"refresh_token", "R1"}}));

    const double now = double(platform.clock().now().toMSecsSinceEpoch()) / 1000.0;
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("R2"));
    EXPECT_EQ(store.read(StorageKeys::tokenExpiration), RefreshCoordinator::expiryText(now + 3600));
    EXPECT_EQ(store.read(StorageKeys::tokenExpiration), QStringLiteral("1767607200.0"));
    EXPECT_EQ(store.read(StorageKeys::refreshExpiration), RefreshCoordinator::expiryText(now + 86400));
    EXPECT_EQ(handedOver, QStringList{"A2"});

    // Without a handler the new access token goes straight into the Keychain.
    coordinator->setAccessTokenHandler({});
    service.refreshRotates(QStringLiteral("A3"), QStringLiteral("R3"));
    EXPECT_EQ(refresh(), Outcome::rotated);
    EXPECT_EQ(TokenStorage::currentAccessToken(keychain), QStringLiteral("A3"));
    EXPECT_EQ(FakeAccountService::bodyOf(service.refreshRequests().last()), (QJsonObject{{"refresh_token", "R2"}}));
}

TEST_F(RefreshCoordinatorTest, RefusalsEndOrKeepTheSession)
{
    const struct {
        const char* name;
        int status;
        QByteArray body;
        bool childRemoval;
        Outcome outcome;
        bool cleared;
        int removalsAsked;
    } cases[] = {
        {"removed child", 401, R"({"error":"invalid_grant","reason":"device_removed"})", true, Outcome::deviceRemoved, true, 1},
        {"removed, not a child", 401, R"({"error":"invalid_grant","reason":"device_removed"})", false,
         Outcome::sessionLost, true, 1},
        {"reused", 401, R"({"error":"refresh_reused","reason":"device_removed"})", true, Outcome::sessionLost, true, 0},
        {"invalid grant", 401, R"({"error":"invalid_grant"})", true, Outcome::sessionLost, true, 0},
        {"reason without error", 401, R"({"reason":"device_removed"})", true, Outcome::transient, false, 0},
        {"400 invalid grant", 400, R"({"error":"invalid_grant"})", true, Outcome::transient, false, 0},
        {"403 invalid grant", 403, R"({"error":"invalid_grant"})", true, Outcome::transient, false, 0},
        {"success without refresh lifetime", 200, R"({"token":"A","refresh_token":"R","expires_in":60})", true,
         Outcome::transient, false, 0},
    };
    for (const auto& c : cases) {
        seedSession();
        int removalsAsked = 0;
        coordinator->setDeviceRemovedHandler([&] {
            ++removalsAsked;
            return c.childRemoval;
        });
        service.refreshAnswers(c.status, c.body);
        EXPECT_EQ(refresh(), c.outcome) << c.name;
        EXPECT_EQ(sessionItemsLeft(), c.cleared ? 0 : 5) << c.name;
        if (!c.cleared) {
            EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("R1")) << c.name;
        }
        EXPECT_EQ(removalsAsked, c.removalsAsked) << c.name;
    }
    EXPECT_TRUE(handedOver.isEmpty());
}

TEST_F(RefreshCoordinatorTest, CallersAtTheSameMomentShareOneRequest)
{
    seedSession();
    service.refreshRotates(QStringLiteral("A2"), QStringLiteral("R2"), 3600, 86400, 100ms);
    auto first = captureTask(coordinator->refresh());
    auto second = captureTask(coordinator->refresh());
    EXPECT_TRUE(coordinator->isRefreshing());
    EXPECT_EQ(*QCoro::waitFor(first).value, Outcome::rotated);
    EXPECT_EQ(*QCoro::waitFor(second).value, Outcome::rotated);
    EXPECT_EQ(service.refreshRequests().size(), 1);
    EXPECT_FALSE(coordinator->isRefreshing());

    service.refreshRotates(QStringLiteral("A3"), QStringLiteral("R3"));
    EXPECT_EQ(refresh(), Outcome::rotated);
    EXPECT_EQ(service.refreshRequests().size(), 2);
}

TEST_F(RefreshCoordinatorTest, WithoutARefreshTokenNothingIsSentOrDeleted)
{
    store.write(StorageKeys::accessToken, QStringLiteral("A1"));
    EXPECT_EQ(refresh(), Outcome::sessionLost);
    EXPECT_FALSE(awaitTask(coordinator->refreshIfNeeded(platform.clock().now())).value->has_value());
    EXPECT_TRUE(service.refreshRequests().isEmpty());
    EXPECT_EQ(store.read(StorageKeys::accessToken), QStringLiteral("A1"));
}

TEST_F(RefreshCoordinatorTest, RefreshIfNeededLooksAtTheExpiry)
{
    const QDateTime now = platform.clock().now();
    const double nowSeconds = double(now.toMSecsSinceEpoch()) / 1000.0;
    const struct {
        const char* name;
        bool accessToken;
        std::optional<QString> expiry;
        bool refreshes;
    } cases[] = {
        {"301 s left", true, RefreshCoordinator::expiryText(nowSeconds + 301), false},
        {"300 s left", true, RefreshCoordinator::expiryText(nowSeconds + 300), true},
        {"expired", true, RefreshCoordinator::expiryText(nowSeconds - 10), true},
        {"no expiry", true, std::nullopt, false},
        {"expiry with a leading blank", true, QStringLiteral(" 1"), false},
        {"no access token", false, std::nullopt, true},
    };
    service.refreshAnswers(503, "{}");
    for (const auto& c : cases) {
        for (QLatin1String account : StorageKeys::sessionAccounts)
            keychainDelete(keychain, store.baseQuery(account));
        store.write(StorageKeys::refreshToken, QStringLiteral("R1"));
        if (c.accessToken)
            store.write(StorageKeys::accessToken, QStringLiteral("A1"));
        if (c.expiry)
            store.write(StorageKeys::tokenExpiration, *c.expiry);
        const int before = service.refreshRequests().size();
        const auto result = awaitTask(coordinator->refreshIfNeeded(now));
        EXPECT_EQ(result.value->has_value(), c.refreshes) << c.name;
        EXPECT_EQ(service.refreshRequests().size() - before, c.refreshes ? 1 : 0) << c.name;
    }
}

TEST_F(RefreshCoordinatorTest, ARotatedTokenTheKeychainRefusesIsKept)
{
    seedSession();
    keychain.fail(ScriptedKeychain::Op::update, true, platform::keychain::notAvailable, QString(StorageKeys::sessionService));
    keychain.fail(ScriptedKeychain::Op::add, true, platform::keychain::notAvailable, QString(StorageKeys::sessionService));
    service.refreshRotates(QStringLiteral("A2"), QStringLiteral("R2"));
    EXPECT_EQ(refresh(), Outcome::rotated);
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("R1"));
    EXPECT_EQ(coordinator->refreshToken(), QStringLiteral("R2"));

    // The next refresh presents the rotated token, and a successful write ends the stand-in.
    keychain.clearFailures();
    service.refreshRotates(QStringLiteral("A3"), QStringLiteral("R3"));
    EXPECT_EQ(refresh(), Outcome::rotated);
    EXPECT_EQ(FakeAccountService::bodyOf(service.refreshRequests().last()), (QJsonObject{{"refresh_token", "R2"}}));
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("R3"));
    EXPECT_EQ(coordinator->refreshToken(), QStringLiteral("R3"));
}

TEST_F(RefreshCoordinatorTest, AnEndedSessionLeavesNothingToRenewIt)
{
    // A rotated token the Keychain refused is kept in memory; the session then ends (a sign-out on any
    // road, or another account signing in).
    seedSession();
    keychain.fail(ScriptedKeychain::Op::update, true, platform::keychain::notAvailable, QString(StorageKeys::sessionService));
    keychain.fail(ScriptedKeychain::Op::add, true, platform::keychain::notAvailable, QString(StorageKeys::sessionService));
    service.refreshRotates(QStringLiteral("A2"), QStringLiteral("R2"));
    EXPECT_EQ(refresh(), Outcome::rotated);
    keychain.clearFailures();
    for (QLatin1String account : StorageKeys::sessionAccounts)
        keychainDelete(keychain, store.baseQuery(account));
    coordinator->endSession();
    EXPECT_FALSE(coordinator->refreshToken());
    EXPECT_EQ(refresh(), Outcome::sessionLost);
    EXPECT_EQ(service.refreshRequests().size(), 1) << "the old account's token is never presented again";

    // A refresh under way when the session ends stores nothing and hands nothing over.
    seedSession();
    handedOver.clear();
    service.refreshRotates(QStringLiteral("A3"), QStringLiteral("R3"), 3600, 86400, 200ms);
    auto pending = captureTask(coordinator->refresh());
    while (service.refreshRequests().size() < 2)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    coordinator->endSession();
    EXPECT_EQ(*QCoro::waitFor(pending).value, Outcome::transient);
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("R1"));
    EXPECT_TRUE(handedOver.isEmpty());
}

TEST_F(RefreshCoordinatorTest, NoAnswerIsTransient)
{
    seedSession();
    service.refreshRotates(QStringLiteral("A2"), QStringLiteral("R2"), 3600, 86400, 10s);
    auto pending = captureTask(coordinator->refresh());
    while (service.refreshRequests().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    platform.clock().advance(RefreshCoordinator::requestTimeout);
    EXPECT_EQ(*QCoro::waitFor(pending).value, Outcome::transient);
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("R1"));

    RefreshCoordinator unreachable(keychain, platform.clock(), QUrl("http://127.0.0.1:1/"));
    EXPECT_EQ(*awaitTask(unreachable.refresh()).value, Outcome::transient);
    EXPECT_EQ(sessionItemsLeft(), 5);
}
