/*
 * Runs the real repository and GraphQL client against an in-process fake service to show that a
 * child device cannot change its own restrictions without the parent's grant. A write passes two
 * separate gates: the client refuses it locally when there is no unlock, and the service answers
 * 401 when the request carries the child's session token. The tests tell the gates apart by what
 * the fake counted: requests that arrived, requests it accepted and the kind of token on the last
 * one. The shared state is one unlock object, read by both the role state and the client's
 * context, so adopting or locking it takes effect on the next call.
 */
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "backend/GraphQLClient.h"
#include "backend/GraphQLError.h"
#include "backend/RestrictionRepository.h"
#include "backend/RestrictionWire.h"
#include "backend/VeskIdGraphQLQueries.h"

#include "support/Eventually.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/FakeOrgService.h"
#include "support/TestPlatform.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>

using Repo = RestrictionRepository;

namespace {

// The child's Mac as the GraphQL client sees it: its own session, and the parent's token while unlocked.
struct ChildMacContext final : GraphQLAccountContext {
    QString sessionToken;
    // Held by reference, so a token adopted or dropped in the middle of a test is seen by the
    // client's next request without rebuilding the context.
    ParentUnlock& unlock;
    DeviceRoleState& roles;
    ChildMacContext(QString token, ParentUnlock& u, DeviceRoleState& r)
        : sessionToken(std::move(token))
        , unlock(u)
        , roles(r)
    {
    }
    std::optional<QString> accessToken() override { return sessionToken; }
    std::optional<QString> parentUnlockToken() override { return unlock.token(); }
    void endParentUnlock() override { unlock.lock(); }
    DeviceRole deviceRole() override { return roles.role(); }
    // With no refresh token and a refresh outcome of transient, the context cannot obtain a new
    // session, so a 401 stays a 401 for the test to observe.
    bool hasRefreshToken() override { return false; }
    QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override { co_return RefreshTokenFlow::Outcome::transient; }
    QString deviceId() override { return QStringLiteral("UNIQUE-CHILD"); }
};

// One item blocked with mode always. The same input serves the refused and the accepted writes, so
// the differing results come from the token and not from the payload.
RestrictionInput blockedGame()
{
    RestrictedItemInput game;
    game.value = QStringLiteral("com.example.Game");
    game.blockingMode = BlockingMode::always;
    RestrictionInput input;
    input.featureId = QStringLiteral("custom_app_blocker");
    input.isEnable = true;
    input.restrictedItems = QList<RestrictedItemInput>{game};
    return input;
}

class TokenBoundaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake is started by a member initializer, before SetUp runs. A failed assertion here
        // ends the test before its body, where requests would otherwise go to a service that is
        // not listening.
        ASSERT_TRUE(started);
        ASSERT_TRUE(roles.setRole(DeviceRole::familyChild));
    }

    // Counts writes that reached the service whether or not it accepted them, so zero means the
    // client sent nothing. acceptedCount alone could not show that.
    int restrictionWritesSeen() const
    {
        return fake.count("AddRestriction") + fake.count("UpdateRestriction") + fake.count("RemoveRestriction");
    }

    // Members are built in declaration order and each depends on earlier ones: roles needs
    // platform and unlock, child needs the started fake, context needs the child's token, client
    // needs context. Reordering them would pass unbuilt objects along.
    TestPlatform platform;
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(),
                          unlock};
    FakeOrgService fake;
    bool started = fake.start();
    FakeOrgService::Session child = fake.addChildDevice("UNIQUE-CHILD", "Sam", "482913");
    ChildMacContext context{child.accessToken, unlock, roles};
    GraphQLClient client{context, platform.clock(), nullptr, fake.rootAddress()};
    Repo repository{client};
};

} // namespace

TEST_F(TokenBoundaryTest, TheRepositorySendsTheDocumentsTheServiceKnows)
{
    // The fake knows operations by name and text. If a query changes on one side only, this
    // comparison fails first and explains failures elsewhere.
    const QHash<QString, QString>& texts = FakeOrgService::operationTexts();
    EXPECT_EQ(texts.value("GetDeviceRestrictions"), Repo::getDeviceRestrictionsQuery);
    EXPECT_EQ(texts.value("AddRestriction"), Repo::addRestrictionMutation);
    EXPECT_EQ(texts.value("UpdateRestriction"), Repo::updateRestrictionMutation);
    EXPECT_EQ(texts.value("RemoveRestriction"), Repo::removeRestrictionMutation);
}

TEST_F(TokenBoundaryTest, TheClientRefusesAChildsWriteWithoutAnUnlockAndSendsNothing)
{
    const auto added = awaitTask(repository.addRestriction({child.recordId}, blockedGame()));
    const auto error = added.errorAs<GraphQLError>();
    ASSERT_TRUE(error.has_value()) << added.what();
    EXPECT_EQ(error->kind(), GraphQLError::Kind::unauthorized);

    // A read-modify-write reads (reads are not gated) and is refused at its write.
    const auto edited = awaitTask(repository.updateRestrictionItems(
        {child.recordId}, "custom_app_blocker", true,
        {{}, [](QList<RestrictedItemInput>) { return blockedGame().restrictedItems.value(); }, {}}));
    EXPECT_TRUE(edited.errorAs<GraphQLError>().has_value()) << edited.what();
    // One accepted read proves that the edit got past its first half, so the error above belongs
    // to the write step.
    EXPECT_EQ(fake.acceptedCount("GetDeviceRestrictions"), 1);

    EXPECT_EQ(restrictionWritesSeen(), 0);
    EXPECT_TRUE(fake.restrictions(child.recordId).isEmpty());
}

TEST_F(TokenBoundaryTest, TheServiceRefusesAWriteMadeWithTheChildsOwnSessionToken)
{
    // Past the client's gate: the request goes straight to the service with the child's session token.
    QNetworkAccessManager network;
    QNetworkRequest request(fake.rootAddress().resolved(QUrl("graphql")));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Authorization", "Bearer " + child.accessToken.toUtf8());
    const QJsonObject body{{"query", Repo::addRestrictionMutation},
                           {"variables", blockedGame().variables({child.recordId})}};
    QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    ASSERT_TRUE(eventually([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    reply->deleteLater();

    EXPECT_TRUE(fake.restrictions(child.recordId).isEmpty());
    // The count is 1 while the accepted count is 0: the fake recognised the mutation and refused
    // it, so the 401 is not the answer to a malformed request.
    ASSERT_EQ(fake.count("AddRestriction"), 1);
    EXPECT_EQ(fake.acceptedCount("AddRestriction"), 0);
    EXPECT_EQ(fake.requests().last().token, FakeOrgService::TokenKind::childSession);

    // A device mutation made the same way is refused too: the child cannot take its Mac off the account.
    const QJsonObject removal{{"query", VeskIdGraphQLQueries::deleteDevice},
                              {"variables", QJsonObject{{"id", child.recordId}}}};
    QNetworkReply* removing = network.post(request, QJsonDocument(removal).toJson(QJsonDocument::Compact));
    ASSERT_TRUE(eventually([&] { return removing->isFinished(); }));
    EXPECT_EQ(removing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    removing->deleteLater();
    ASSERT_EQ(fake.count("DeleteDevice"), 1);
    EXPECT_EQ(fake.acceptedCount("DeleteDevice"), 0);

    // The same write under the parent's grant goes through, with the parent's token on the wire.
    unlock.adopt(fake.parentToken(child.recordId), 900);
    const auto added = awaitTask(repository.addRestriction({child.recordId}, blockedGame()));
    ASSERT_TRUE(added.ok()) << added.what();
    ASSERT_TRUE(added.value->has_value());
    EXPECT_EQ(fake.requests().last().token, FakeOrgService::TokenKind::parent);
    ASSERT_EQ(fake.restrictions(child.recordId).size(), 1);
    EXPECT_EQ(fake.restrictions(child.recordId).first().restrictedItems.first().value, "com.example.Game");
}

TEST_F(TokenBoundaryTest, ARefusedParentTokenEndsTheUnlock)
{
    unlock.adopt(fake.parentToken(child.recordId), 900);
    // The tokens expire at the service only; the local unlock still holds its token. The write
    // therefore passes the client's gate and is refused remotely, and that refusal has to travel
    // back through endParentUnlock to lock the device again.
    fake.expireParentTokens(child.recordId);
    const auto added = awaitTask(repository.addRestriction({child.recordId}, blockedGame()));
    const auto error = added.errorAs<GraphQLError>();
    ASSERT_TRUE(error.has_value()) << added.what();
    EXPECT_EQ(error->kind(), GraphQLError::Kind::unauthorized);
    EXPECT_FALSE(unlock.isUnlocked());
    EXPECT_TRUE(fake.restrictions(child.recordId).isEmpty());
}
