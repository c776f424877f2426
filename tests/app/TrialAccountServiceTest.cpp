/*
 * Talks HTTP to a local account service that is started afresh for each test, with the client
 * driven from the same event loop that answers it. The sign-in page's redirect yields an access
 * token, which then travels as the bearer of a GraphQL profile query, and a refresh token granted
 * by the service is exchanged for a new pair. Status codes and JSON bodies show which tokens still
 * count, including after expiry and rotation.
 */
#include "app/TrialAccountService.h"
#include "backend/VeskIdGraphQLQueries.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// status is 0 when no HTTP answer arrived in time, so it matches none of the expected codes; body
// is empty when the answer is not a JSON object.
struct Reply {
    int status = 0;
    QByteArray location;
    QJsonObject body;
};

class TrialAccountServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.start()); }

    // One request, answered from this event loop.
    Reply send(const QByteArray& method, const QString& target, const QByteArray& body = {},
               const QString& bearer = {})
    {
        QNetworkRequest request(service.rootAddress().resolved(QUrl(target)));
        // Keeps the 302 itself as the answer: the token sits in its Location header, which
        // following the redirect would lose.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!bearer.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
        QNetworkReply* reply = network.sendCustomRequest(request, method, body);
        const QDeadlineTimer deadline(5s);
        // Waiting has to pump events, since the service answers from this same loop; a blocking
        // wait would leave the request unanswered until the 5 s ran out.
        while (!reply->isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Reply answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->rawHeader("Location"),
                     QJsonDocument::fromJson(reply->readAll()).object()};
        delete reply;
        return answer;
    }

    Reply getMe(const QString& bearer)
    {
        return send("POST", "graphql",
                    QJsonDocument(QJsonObject{{"query", VeskIdGraphQLQueries::getMe}}).toJson(QJsonDocument::Compact),
                    bearer);
    }

    Reply refresh(const QString& refreshToken)
    {
        return send("POST", "api/auth/refresh",
                    QJsonDocument(QJsonObject{{"refresh_token", refreshToken}}).toJson(QJsonDocument::Compact));
    }

    // Signs in through the page and returns the token its redirect carries.
    QString signIn()
    {
        // The return address is percent-encoded and already has a query, state=s1, which must
        // survive next to the token in the redirect.
        const Reply page = send("GET", "?returnUrl=com.quorle.veskruzav%3A%2F%2Fauth%3Fstate%3Ds1");
        EXPECT_EQ(page.status, 302);
        const QUrl callback = QUrl::fromEncoded(page.location);
        EXPECT_EQ(callback.adjusted(QUrl::RemoveQuery), QUrl("com.quorle.veskruzav://auth"));
        const QUrlQuery items(callback);
        EXPECT_EQ(items.queryItemValue("state"), "s1");
        return items.queryItemValue("token");
    }

    // Members are destroyed in reverse order, so the client goes before the service it talks to.
    TrialAccountService service;
    QNetworkAccessManager network;
};

TEST_F(TrialAccountServiceTest, TheSignInPageIssuesTheOneAcceptedTokenAndExpiryRefusesIt)
{
    EXPECT_EQ(send("GET", "/").status, 400);
    EXPECT_EQ(getMe({}).status, 401);

    const QString token = signIn();
    ASSERT_FALSE(token.isEmpty());
    const Reply me = getMe(token);
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.body["data"]["me"]["name"].toString(), "Trial User");
    EXPECT_EQ(me.body["data"]["me"]["devices"].toArray(), QJsonArray{});

    // A token that merely begins with the issued one is refused.
    const Reply wrong = getMe(token + "x");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.body["errors"][0]["message"].toString(), "Unauthorized");

    service.expireAccessToken();
    EXPECT_EQ(getMe(token).status, 401);
}

TEST_F(TrialAccountServiceTest, OnlyTheGrantedRefreshTokenRotatesAndOnlyOnce)
{
    const QString access = signIn();
    EXPECT_EQ(refresh("unknown").body["error"].toString(), "invalid_grant");

    const QString granted = service.grantRefreshToken();
    const Reply rotated = refresh(granted);
    ASSERT_EQ(rotated.status, 200);
    const QString newAccess = rotated.body["token"].toString();
    EXPECT_NE(newAccess, access);
    EXPECT_NE(rotated.body["refresh_token"].toString(), granted);
    EXPECT_EQ(rotated.body["expires_in"].toInteger(), TrialAccountService::accessLifetime);
    EXPECT_EQ(rotated.body["refresh_expires_in"].toInteger(), TrialAccountService::refreshLifetime);
    // Rotation replaces the access token too: the one from sign-in stops working at once, without
    // expireAccessToken().
    EXPECT_EQ(getMe(access).status, 401);
    EXPECT_EQ(getMe(newAccess).status, 200);

    // The rotated-away token is spent.
    const Reply reused = refresh(granted);
    EXPECT_EQ(reused.status, 401);
    EXPECT_EQ(reused.body["error"].toString(), "invalid_grant");
    // Refused requests count as answered: the unknown, the granted and the reused token make 3.
    EXPECT_EQ(service.refreshesAnswered(), 3);
}

} // namespace
