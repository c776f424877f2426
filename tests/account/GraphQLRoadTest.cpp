/*
 * Drives the GraphQL client against a scripted account service and checks when a refused request
 * refreshes, ends or leaves alone the session. A test usually puts tokens in place, scripts the
 * answers, awaits the client's result and then inspects the recorded requests, the stored tokens
 * and the count of authentication failures. The fixture supplies the client, service and stores,
 * and GoogleTest builds it anew for each test. Pending events are processed before most of the
 * counts are read, so that effects delivered through the event loop are included.
 */
#include "AccountRoadFixture.h"

#include "account/DeviceRoleStore.h"
#include "account/OrgCheckInLink.h"
#include "backend/AccountResponses.h"
#include "backend/VeskIdGraphQLQueries.h"

#include <QJsonArray>

using Answer = FakeAccountService::Answer;

namespace {

const QString ping = QStringLiteral("query Ping { ping }");
const QString createAccessRequest =
    QStringLiteral("mutation CreateAccessRequest($deviceId: ID!) { createAccessRequest(deviceId: $deviceId) { id } }");

} // namespace

// Fifty calls go out with the expired token A1, are refused, and go out again with A2 after a
// refresh they share. That makes 50 + 50 = 100 GraphQL requests but a single refresh request.
TEST_F(AccountRoadTest, FiftyCallersMeetingAnExpiredSessionShareOneRefresh)
{
    signIn(QStringLiteral("A1"), QStringLiteral("R1"));
    service.answer(ping, Answer::data(QJsonObject{{"ping", true}}));
    // From here the service accepts only A2, so the stored A1 is already out of date when the
    // first call leaves.
    service.requireAccessToken(QStringLiteral("A2"));
    service.refreshRotates(QStringLiteral("A2"), QStringLiteral("R2"));

    // The tasks are kept in a vector so that all fifty are under way before any is awaited;
    // awaiting inside the first loop would let the first call refresh alone and the others would
    // never meet the old token.
    std::vector<QCoro::Task<TaskResult<QJsonObject>>> calls;
    for (int i = 0; i < 50; ++i)
        calls.push_back(captureTask(client->execute<QJsonObject>(ping)));
    for (auto& call : calls) {
        const auto result = QCoro::waitFor(call);
        EXPECT_TRUE(result.ok()) << result.what();
    }
    QCoreApplication::processEvents();

    EXPECT_EQ(service.refreshRequests().size(), 1);
    EXPECT_EQ(authFailures, 0);
    const QList<FakeAccountService::Request> requests = service.graphQLRequests();
    // ASSERT stops the test here on a wrong total, since the split between old and new tokens
    // below means little without it.
    ASSERT_EQ(requests.size(), 100);
    int withOld = 0;
    int withNew = 0;
    for (const auto& request : requests) {
        withOld += request.header("Authorization") == "Bearer A1";
        withNew += request.header("Authorization") == "Bearer A2";
    }
    EXPECT_EQ(withOld, 50);
    EXPECT_EQ(withNew, 50);
    // The rotated refresh token must have replaced R1 in the store, otherwise the next refresh
    // would present the old one.
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("R2"));
    EXPECT_EQ(authFailures, 0);
    EXPECT_TRUE(platform->analytics().events().isEmpty());
}

TEST_F(AccountRoadTest, ALostSessionIsClearedAndSignalledOnce)
{
    signIn(QStringLiteral("A1"), QStringLiteral("R1"));
    service.answer(ping, Answer::data(QJsonObject{{"ping", true}}));
    // No token the client can obtain matches this one, so the calls are refused and depend on the
    // refresh, which the service then refuses as well.
    service.requireAccessToken(QStringLiteral("nobody"));
    service.refreshRefuses(401, QStringLiteral("invalid_grant"));

    std::vector<QCoro::Task<TaskResult<QJsonObject>>> calls;
    for (int i = 0; i < 3; ++i)
        calls.push_back(captureTask(client->execute<QJsonObject>(ping)));
    for (auto& call : calls) {
        const auto result = QCoro::waitFor(call);
        ASSERT_TRUE(result.errorAs<GraphQLError>());
        EXPECT_EQ(result.errorAs<GraphQLError>()->kind(), GraphQLError::Kind::unauthorized);
    }
    QCoreApplication::processEvents();
    // Three callers fail together, yet the refresh is tried once, the stored session is wiped and
    // the failure is signalled once rather than three times.
    EXPECT_EQ(service.refreshRequests().size(), 1);
    EXPECT_EQ(sessionItemsLeft(), 0);
    EXPECT_EQ(authFailures, 1);
}

// Covers both sides of the parent lock on a familyChild device. Without a parent grant the call
// fails locally and nothing reaches the service; with one, the request carries the parent's token
// instead of the child's.
TEST_F(AccountRoadTest, DeleteDeviceOnAChildMacNeedsTheParent)
{
    DeviceRoleStore(keychain).write(DeviceRole::familyChild);
    signIn(QStringLiteral("A1"), QStringLiteral("R1"));
    const QJsonObject variables{{"id", "r1"}};

    const auto locked =
        awaitTask(client->execute<DeleteDeviceResponse>(VeskIdGraphQLQueries::deleteDevice, variables));
    ASSERT_TRUE(locked.errorAs<GraphQLError>());
    EXPECT_EQ(locked.errorAs<GraphQLError>()->kind(), GraphQLError::Kind::unauthorized);
    EXPECT_TRUE(service.graphQLRequests().isEmpty());

    // Counts the forced check-ins asked for after the grant's own.
    struct CountingLink final : OrgCheckInLink {
        // The object registers itself as the shared link and unregisters in its destructor, so the
        // shared pointer does not outlive this local variable.
        CountingLink() { OrgCheckInLink::setShared(this); }
        ~CountingLink() override { OrgCheckInLink::setShared(nullptr); }
        bool isTicking() const override { return false; }
        void requestForcedTick() override { ++forcedTicks; }
        void reportStatus(bool) override {}
        int forcedTicks = 0;
    } link;
    parentUnlock.adopt(QStringLiteral("P"), 900);
    QCoreApplication::processEvents();
    // Adopting the grant may itself ask for a check-in, so events are drained first and the
    // counter starts again from zero; the single tick expected below then belongs to the refused
    // request.
    link.forcedTicks = 0;
    service.answer(VeskIdGraphQLQueries::deleteDevice, Answer::raw(401, "{}"));
    const auto refused =
        awaitTask(client->execute<DeleteDeviceResponse>(VeskIdGraphQLQueries::deleteDevice, variables));
    QCoreApplication::processEvents();
    ASSERT_TRUE(refused.errorAs<GraphQLError>());
    EXPECT_EQ(refused.errorAs<GraphQLError>()->kind(), GraphQLError::Kind::unauthorized);
    ASSERT_EQ(service.graphQLRequests().size(), 1);
    EXPECT_EQ(service.graphQLRequests().first().header("Authorization"), "Bearer P");
    // A 401 on the parent's token ends the parent unlock and nothing more: the child's own session
    // is neither refreshed nor signed out, and its two stored items remain.
    EXPECT_FALSE(parentUnlock.isUnlocked());
    EXPECT_EQ(link.forcedTicks, 1);
    EXPECT_TRUE(service.refreshRequests().isEmpty());
    EXPECT_EQ(authFailures, 0);
    EXPECT_EQ(sessionItemsLeft(), 2);
}

TEST_F(AccountRoadTest, ARefusedSiteRequestNeverSignsOutAFleetMac)
{
    DeviceRoleStore(keychain).write(DeviceRole::fleet);
    signIn(QStringLiteral("A1"), QStringLiteral("R1"));
    // The refresh is scripted to succeed so that a wrongly attempted one would show up, both as a
    // recorded request and as R2 in place of R1.
    service.refreshRotates(QStringLiteral("A2"), QStringLiteral("R2"));
    service.answer(createAccessRequest,
                   Answer::errors({FakeAccountService::errorEntry(QStringLiteral("Forbidden"), {}, QStringLiteral("FORBIDDEN"))}));

    const auto result = awaitTask(client->execute<QJsonObject>(createAccessRequest, QJsonObject{{"deviceId", "r1"}}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(result.errorAs<GraphQLError>());
    // For this mutation the FORBIDDEN code gives the coded kind, which lets a caller read the code
    // itself instead of the message.
    EXPECT_EQ(result.errorAs<GraphQLError>()->kind(), GraphQLError::Kind::coded);
    EXPECT_EQ(result.errorAs<GraphQLError>()->code(), QStringLiteral("FORBIDDEN"));
    EXPECT_TRUE(service.refreshRequests().isEmpty());
    EXPECT_EQ(authFailures, 0);
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("R1"));
    ASSERT_EQ(platform->analytics().events().size(), 1);
    EXPECT_EQ(platform->analytics().events().first().properties.value("operation"), QStringLiteral("CreateAccessRequest"));
    EXPECT_EQ(platform->analytics().events().first().properties.value("kind"), QStringLiteral("graphql"));
}

TEST_F(AccountRoadTest, AWordedRefusalIsReportedOnceAndKeepsTheSession)
{
    DeviceRoleStore(keychain).write(DeviceRole::fleet);
    signIn(QStringLiteral("A1"), QStringLiteral("R1"));
    service.refreshRotates(QStringLiteral("A2"), QStringLiteral("R2"));
    // Neither the wording nor the code alone gives the coded kind: ping with FORBIDDEN and
    // CreateAccessRequest with NOT_ALLOWED both have to come back as a plain graphQLError with the
    // service's message intact.
    const struct {
        QString query;
        const char* message;
        const char* code;
    } cases[] = {
        {ping, "Forbidden resource", nullptr},
        {ping, "You do not have permission to do this", "FORBIDDEN"},
        {createAccessRequest, "Permission denied", "NOT_ALLOWED"},
    };
    for (const auto& c : cases) {
        // The service keeps its requests across rows, so the check works on the difference:
        // exactly one more than before means the refusal was not retried.
        const int sent = service.graphQLRequests().size();
        service.answer(c.query, Answer::errors({FakeAccountService::errorEntry(
                                    QString::fromUtf8(c.message), {},
                                    c.code ? std::optional<QString>(QString::fromUtf8(c.code)) : std::nullopt)}));
        const auto result = awaitTask(client->execute<QJsonObject>(c.query, QJsonObject{{"deviceId", "r1"}}));
        QCoreApplication::processEvents();
        ASSERT_TRUE(result.errorAs<GraphQLError>()) << c.message;
        EXPECT_EQ(result.errorAs<GraphQLError>()->kind(), GraphQLError::Kind::graphQLError) << c.message;
        EXPECT_EQ(result.errorAs<GraphQLError>()->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(service.graphQLRequests().size(), sent + 1) << c.message << ": not repeated";
    }
    EXPECT_TRUE(service.refreshRequests().isEmpty());
    EXPECT_EQ(authFailures, 0);
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("R1"));
    EXPECT_EQ(DeviceRoleStore(keychain).current(), DeviceRole::fleet);
}

TEST_F(AccountRoadTest, OnlyACodeOrAStatusEndsTheSession)
{
    // No refresh token at hand: whatever the road takes for a lost session signs the user out at once.
    signedInToken = QStringLiteral("A1");
    store.write(StorageKeys::accessToken, QStringLiteral("A1"));
    // Builds an answer with one error entry; leaving out the code produces an entry where only the
    // wording could hint at a lost session.
    const auto entry = [](const char* message, std::optional<QString> code = std::nullopt) {
        return Answer::errors({FakeAccountService::errorEntry(QString::fromUtf8(message), {}, std::move(code))});
    };
    const struct {
        const char* name;
        Answer answer;
        bool signsOut;
    } cases[] = {
        {"not authorized", entry("User is not authorized to view this device"), false},
        {"not authorized in capitals", entry("NOT AUTHORIZED"), false},
        {"permission", entry("You do not have permission to do this"), false},
        {"forbidden with its code", entry("Forbidden", QStringLiteral("FORBIDDEN")), false},
        {"token wording", entry("jwt expired"), false},
        {"expiry wording", entry("Your token has expired"), false},
        {"unauthenticated wording under another code", entry("Unauthenticated", QStringLiteral("BAD_USER_INPUT")), false},
        {"the code", entry("Please sign in", QStringLiteral("UNAUTHENTICATED")), true},
        {"the status", Answer::raw(401, "{}"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the time remembered from an earlier row, so that the two sign-out rows at the end
        // are each judged as a first failure.
        client->setLastAuthFailureTime(std::nullopt);
        const int failuresBefore = authFailures;
        service.answer(ping, c.answer);
        const auto result = awaitTask(client->execute<QJsonObject>(ping));
        QCoreApplication::processEvents();
        ASSERT_TRUE(result.errorAs<GraphQLError>());
        EXPECT_EQ(result.errorAs<GraphQLError>()->kind(),
                  c.signsOut ? GraphQLError::Kind::unauthorized : GraphQLError::Kind::graphQLError);
        // The fixture's counter runs on through the table, so each row compares it with its own
        // starting value: one more for a sign-out, no change otherwise.
        EXPECT_EQ(authFailures - failuresBefore, c.signsOut ? 1 : 0);
    }
    EXPECT_TRUE(service.refreshRequests().isEmpty());
    // The access token is still stored after the two rows that signalled a failure, so the signal
    // on its own does not erase it here.
    EXPECT_EQ(store.read(StorageKeys::accessToken), QStringLiteral("A1"));
}

TEST_F(AccountRoadTest, TheDeviceIdentifierTravelsWithEveryRequest)
{
    service.answer(ping, Answer::data(QJsonObject{{"ping", true}}));
    ASSERT_TRUE(awaitTask(client->execute<QJsonObject>(ping)).ok());
    ASSERT_TRUE(awaitTask(client->execute<QJsonObject>(ping)).ok());
    const QByteArray deviceId = service.graphQLRequests().first().header("X-Device-Id");
    EXPECT_EQ(deviceId.size(), 36);
    // Equality with its own upper-case form proves that the identifier holds no lower-case
    // letters.
    EXPECT_EQ(deviceId, deviceId.toUpper());
    EXPECT_EQ(service.graphQLRequests().last().header("X-Device-Id"), deviceId);
    // No one is signed in during this test, so the device header has to be sent without an
    // authorization header; the map is looked up by its lower-case name.
    EXPECT_FALSE(service.graphQLRequests().first().headers.contains("authorization"));
}
