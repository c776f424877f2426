/*
 * Drives GraphQLClient against a local fake account service, with a scripted session and a
 * hand-moved clock, and checks what goes over the wire and what comes back. The fixture hands one
 * client to each of its tests: a test sets the session fields in the context, tells the service
 * how to answer, runs an operation, then reads the recorded requests, the analytics events and the
 * auth failure counter. Most tests walk a table of rows through that same client, so state left by
 * one row has to be reset or subtracted before the next. Callbacks from the client arrive through
 * the Qt event loop, which must be pumped before counters are read.
 */
#include "backend/AnalyticsManager.h"
#include "backend/GraphQLClient.h"
#include "backend/JsonDecodingError.h"
#include "backend/URLError.h"

#include "support/FakeAccountService.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = FakeAccountService::Answer;
using Outcome = RefreshTokenFlow::Outcome;

namespace {

const QString ping = QStringLiteral("query Ping { ping }");
// The client turns refusal codes it knows into Kind::coded for this operation and the next one;
// ping is the contrast, where such a code stays a plain graphQLError.
const QString createAccessRequest =
    QStringLiteral("mutation CreateAccessRequest { createAccessRequest(input: {host: \"bad.com\"}) { id } }");
const QString deviceAccessRequests = QStringLiteral("query DeviceAccessRequests { deviceAccessRequests { id } }");
// For a familyChild device this operation needs the parent's token, so the gating test is built on
// it. The line break inside the document also has to survive the trip.
const QString deleteDevice = QStringLiteral("mutation DeleteDevice($id: ID!) {\n  deleteDevice(id: $id)\n}");

const Answer pong = Answer::data(QJsonObject{{"ping", true}});

// The session as a test scripts it.
struct FakeContext final : GraphQLAccountContext {
    std::optional<QString> token;
    std::optional<QString> parentToken;
    DeviceRole role = DeviceRole::personal;
    bool refreshTokenStored = false;
    // With these defaults a refresh reports success but leaves the token as it was, because
    // tokenAfterRefresh is empty. A test that wants the repeat to carry a new token must set both.
    Outcome outcome = Outcome::rotated;
    std::optional<QString> tokenAfterRefresh;
    int refreshCalls = 0;
    int endParentUnlockCalls = 0;

    std::optional<QString> accessToken() override { return token; }
    std::optional<QString> parentUnlockToken() override { return parentToken; }
    void endParentUnlock() override
    {
        // Clearing the token as well as counting makes the unlock really end, so a table that
        // reuses this context has to set parentToken again for its next row.
        ++endParentUnlockCalls;
        parentToken.reset();
    }
    DeviceRole deviceRole() override { return role; }
    bool hasRefreshToken() override { return refreshTokenStored; }
    QCoro::Task<Outcome> refreshSession() override
    {
        ++refreshCalls;
        // The new token is put in place before the outcome is returned, so a caller that asks for
        // accessToken() after the await already gets it. Other outcomes leave the old token
        // standing.
        if (outcome == Outcome::rotated && tokenAfterRefresh)
            token = tokenAfterRefresh;
        co_return outcome;
    }
    QString device = QStringLiteral("DEVICE-1");
    QString deviceId() override { return device; }
};

class GraphQLClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null client.
        ASSERT_TRUE(service.start());
        // Built here and not in a member initializer, because the address is asked for after the
        // service has started.
        client = std::make_unique<GraphQLClient>(context, platform.clock(), &analytics, service.rootAddress());
        client->setOnAuthFailure([this] { ++authFailures; });
    }

    TaskResult<QJsonObject> run(const QString& query, std::optional<QJsonObject> variables = std::nullopt)
    {
        TaskResult<QJsonObject> result = awaitTask(client->execute<QJsonObject>(query, std::move(variables)));
        // The auth failure hook is delivered as a queued call. Pumping the loop once here lets it
        // run, so authFailures is settled when run() returns.
        QCoreApplication::processEvents();
        return result;
    }

    QList<platform::RecordingAnalytics::Event> reports() { return platform->analytics().events(); }

    // Declaration order matters here: analytics is initialised from platform, and members are
    // destroyed in reverse, so the client goes before the service, analytics, context and platform
    // it was built with.
    TestPlatform platform;
    FakeContext context;
    AnalyticsManager analytics{platform->analytics()};
    FakeAccountService service;
    std::unique_ptr<GraphQLClient> client;
    int authFailures = 0;
};

} // namespace

TEST_F(GraphQLClientTest, PostsTheOperationWithItsHeaders)
{
    // The rows separate absent from empty: the second has no variables at all, while the third has
    // an empty object, which must still be sent as a "variables" key.
    const struct {
        std::optional<QString> token;
        std::optional<QJsonObject> variables;
    } cases[] = {
        {QStringLiteral("tok-1"), QJsonObject{{"a", 1}}},
        {std::nullopt, std::nullopt},
        {QStringLiteral("tok-2"), QJsonObject{}},
    };
    service.answer(ping, pong);
    for (const auto& c : cases) {
        context.token = c.token;
        const auto result = run(ping, c.variables);
        ASSERT_TRUE(result.ok()) << result.what();
        EXPECT_EQ(result.value->value("ping"), true);

        // Earlier rows stay in the service's list, so the request of this row is the last one.
        const FakeAccountService::Request request = service.graphQLRequests().last();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("X-Device-Id"), "DEVICE-1");
        EXPECT_EQ(request.header("app-name"), "vesk-ruzav");
        // Without a token there is no Authorization header at all, not an empty one.
        EXPECT_EQ(request.headers.contains("authorization"), c.token.has_value());
        if (c.token) {
            EXPECT_EQ(request.header("Authorization"), "Bearer " + c.token->toUtf8());
        }
        const QJsonObject body = FakeAccountService::bodyOf(request);
        EXPECT_EQ(body.value("query").toString(), ping);
        EXPECT_EQ(body.contains("variables"), c.variables.has_value());
        if (c.variables) {
            EXPECT_EQ(body.value("variables").toObject(), *c.variables);
        }
    }
    EXPECT_EQ(client->endpoint(), service.rootAddress().resolved(QUrl("graphql")));
    // Successful calls leave no analytics event.
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(GraphQLClientTest, EveryCallSendsTheBytesOfItsOwnRequest)
{
    // The client keeps what repeats between calls; what it sends must still be exactly this call's: the
    // body as the JSON writer gives it for {"query", "variables"}, the current device identifier and token.
    const QString escaped = QStringLiteral("query Odd { odd(text: \"a\\\"b\", emoji: \"é😀\")\n}\t");
    // Quotes, backslashes, a line feed, a non-ASCII letter, a null and nested containers make the
    // writer use its escapes and number forms, so a body put together by hand would differ if it
    // skipped any of them.
    const QJsonObject nested{{"text", "quote \" back \\ line \n é"},
                             {"list", QJsonArray{1, 2.5, "two", QJsonValue::Null, QJsonObject{{"z", true}, {"a", false}}}}};
    // The order of the rows is part of the test. The query alternates, the device changes at row
    // three and returns at row six, and the token vanishes at row four and comes back as "tok-2"
    // at row five. Anything the client kept from the row before would show up as a wrong header or
    // body.
    const struct {
        QString query;
        std::optional<QJsonObject> variables;
        QString device;
        std::optional<QString> token;
    } cases[] = {
        {ping, std::nullopt, "DEVICE-1", QStringLiteral("tok-1")},
        {escaped, nested, "DEVICE-1", QStringLiteral("tok-1")},
        {ping, QJsonObject{}, "DEVICE-2", QStringLiteral("tok-1")},
        {escaped, std::nullopt, "DEVICE-2", std::nullopt},
        {ping, nested, "DEVICE-2", QStringLiteral("tok-2")},
        {ping, std::nullopt, "DEVICE-1", QStringLiteral("tok-2")},
    };
    service.answer(ping, pong);
    service.answer(escaped, pong);
    for (const auto& c : cases) {
        context.device = c.device;
        context.token = c.token;
        ASSERT_TRUE(run(c.query, c.variables).ok());

        const FakeAccountService::Request request = service.graphQLRequests().last();
        QJsonObject object{{"query", c.query}};
        if (c.variables)
            object.insert("variables", *c.variables);
        // Compares bytes, not parsed JSON. QJsonObject keeps its keys sorted, so "query" comes
        // before "variables" and the keys inside nested objects have one fixed order too.
        EXPECT_EQ(request.body, QJsonDocument(object).toJson(QJsonDocument::Compact));
        EXPECT_EQ(request.header("X-Device-Id"), c.device.toUtf8());
        EXPECT_EQ(request.headers.contains("authorization"), c.token.has_value());
        if (c.token) {
            EXPECT_EQ(request.header("Authorization"), "Bearer " + c.token->toUtf8());
        }
    }
}

TEST_F(GraphQLClientTest, JudgesEachAnswerInOrder)
{
    // The three ways an answer can end: a decoded value, a GraphQLError whose details are
    // compared, or a JsonDecodingError.
    enum class Ends { value, graphQL, decoding };
    const QJsonObject data{{"ping", true}};
    // The redirect points at the working endpoint, so a client that followed it would not end with
    // status 302.
    Answer redirect = Answer::raw(302, "");
    redirect.headers = {{"Location", service.rootAddress().resolved(QUrl("graphql")).toEncoded()}};
    // The rows pin down precedence. A 401 wins over usable data in its body; data of the wrong
    // type (5 where an object is expected) is a decoding failure even beside a revocation; a
    // non-empty error list wins over good data; an empty one counts as no errors, leaving the
    // value or noData.
    const struct {
        const char* name;
        QString query;
        Answer answer;
        Ends ends;
        // Rows may leave out the trailing fields, which are then value-initialised: status 0,
        // empty code and message. For rows that end in a value or a decoding error the kind is not
        // looked at.
        GraphQLError::Kind kind;
        int status;
        QString code;
        // The message comes from the first entry even when the code was found in a later one: "M2"
        // carries PENDING_LIMIT_REACHED, yet the expected message is "M1". Kinds other than
        // graphQLError and coded are expected with an empty message.
        QString message;
    } cases[] = {
        {"401 with data", ping, Answer::raw(401, R"({"data":{"ping":true}})"), Ends::graphQL, GraphQLError::Kind::unauthorized},
        {"403", ping, Answer::raw(403, "{}"), Ends::graphQL, GraphQLError::Kind::httpError, 403},
        {"redirect, not followed", ping, redirect, Ends::graphQL, GraphQLError::Kind::httpError, 302},
        {"portal page", ping, Answer::raw(200, "<html>Sign in to the Wi-Fi</html>"), Ends::decoding},
        {"empty body", ping, Answer::raw(200, ""), Ends::decoding},
        {"errors with data", ping,
         Answer::errors({FakeAccountService::errorEntry("Boom"), FakeAccountService::errorEntry("Second")}, data),
         Ends::graphQL, GraphQLError::Kind::graphQLError, 0, {}, "Boom"},
        {"empty errors with data", ping, Answer::errors({}, data), Ends::value},
        {"empty errors, null data", ping, Answer::errors({}, QJsonValue::Null), Ends::graphQL, GraphQLError::Kind::noData},
        {"data that is not the record, with errors", ping,
         Answer::errors({FakeAccountService::errorEntry("Boom", "DEVICE_REVOKED")}, 5), Ends::decoding},
        {"revocation under code only", ping, Answer::errors({FakeAccountService::errorEntry("M1", {}, "DEVICE_REVOKED")}),
         Ends::graphQL, GraphQLError::Kind::graphQLError, 0, {}, "M1"},
        {"revocation in a later entry wins over wording", ping,
         Answer::errors({FakeAccountService::errorEntry("NOT AUTHORIZED"), FakeAccountService::errorEntry("x", "DEVICE_REVOKED")}),
         Ends::graphQL, GraphQLError::Kind::deviceRevoked},
        {"jwt wording is only wording", ping, Answer::errors({FakeAccountService::errorEntry("JwT expired")}),
         Ends::graphQL, GraphQLError::Kind::graphQLError, 0, {}, "JwT expired"},
        {"path with list indexes", ping,
         Answer::raw(200, R"({"errors":[{"message":"Bad","path":["items",0,"id"]}]})"), Ends::graphQL,
         GraphQLError::Kind::graphQLError, 0, {}, "Bad"},
        // A refused access request is judged by its code before any wording.
        {"access request refused with FORBIDDEN", createAccessRequest,
         Answer::errors({FakeAccountService::errorEntry("Forbidden: requests are off", {}, "FORBIDDEN")}), Ends::graphQL,
         GraphQLError::Kind::coded, 0, "FORBIDDEN", "Forbidden: requests are off"},
        {"access request over the daily limit", createAccessRequest,
         Answer::errors({FakeAccountService::errorEntry("Try tomorrow", {}, "DAILY_LIMIT_REACHED")}), Ends::graphQL,
         GraphQLError::Kind::coded, 0, "DAILY_LIMIT_REACHED", "Try tomorrow"},
        {"access request code in a later entry", deviceAccessRequests,
         Answer::errors({FakeAccountService::errorEntry("M1", {}, "SOMETHING"),
                         FakeAccountService::errorEntry("M2", {}, "PENDING_LIMIT_REACHED")}),
         Ends::graphQL, GraphQLError::Kind::coded, 0, "PENDING_LIMIT_REACHED", "M1"},
        {"access request refused with another code", createAccessRequest,
         Answer::errors({FakeAccountService::errorEntry("Permission denied", {}, "SOMETHING")}), Ends::graphQL,
         GraphQLError::Kind::graphQLError, 0, {}, "Permission denied"},
        {"access request with session wording and no known code", createAccessRequest,
         Answer::errors({FakeAccountService::errorEntry("jwt expired", {}, "SOMETHING")}), Ends::graphQL,
         GraphQLError::Kind::graphQLError, 0, {}, "jwt expired"},
        {"a refusal is no lost session", ping, Answer::errors({FakeAccountService::errorEntry("Forbidden resource")}),
         Ends::graphQL, GraphQLError::Kind::graphQLError, 0, {}, "Forbidden resource"},
        {"unauthenticated by its code", ping,
         Answer::errors({FakeAccountService::errorEntry("Who are you?", {}, "UNAUTHENTICATED")}), Ends::graphQL,
         GraphQLError::Kind::unauthorized},
        {"access-request code on another operation", ping,
         Answer::errors({FakeAccountService::errorEntry("Off", {}, "REQUESTS_DISABLED")}), Ends::graphQL,
         GraphQLError::Kind::graphQLError, 0, {}, "Off"},
    };
    for (const auto& c : cases) {
        // Rows share queries, so this has to replace the answer the previous row set for the same
        // query.
        service.answer(c.query, c.answer);
        // Calls perform() directly with neither variables nor a token, so the judgement of one
        // answer is seen without the session repair that execute() adds around it.
        const auto result = awaitTask(client->perform<QJsonObject>(c.query, std::nullopt, std::nullopt));
        switch (c.ends) {
        case Ends::value:
            EXPECT_TRUE(result.ok()) << c.name << ": " << result.what();
            break;
        case Ends::decoding:
            EXPECT_TRUE(result.errorAs<JsonDecodingError>()) << c.name;
            break;
        case Ends::graphQL: {
            const auto error = result.errorAs<GraphQLError>();
            // Stops the test here, since the checks below dereference the error.
            ASSERT_TRUE(error) << c.name;
            EXPECT_EQ(error->kind(), c.kind) << c.name;
            EXPECT_EQ(error->statusCode(), c.status) << c.name;
            EXPECT_EQ(error->code(), c.code) << c.name;
            EXPECT_EQ(error->message(), c.message) << c.name;
            break;
        }
        }
    }
}

TEST_F(GraphQLClientTest, TransportFailuresPassThroughAndAreReported)
{
    // The answer is held back far longer than the test needs; the timeout comes from moving the
    // manual clock, not from waiting.
    service.answer(ping, pong.after(10s));
    auto pending = captureTask(client->execute<QJsonObject>(ping));
    // The request must have reached the service before the clock moves, otherwise the advance
    // could pass before there is a pending request to time out. Each turn pumps events for at most
    // 10 ms.
    while (service.graphQLRequests().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    platform.clock().advance(GraphQLClient::requestTimeout);
    const auto timedOut = QCoro::waitFor(pending);
    ASSERT_TRUE(timedOut.errorAs<URLError>());
    EXPECT_EQ(timedOut.errorAs<URLError>()->code(), URLError::Code::timedOut);

    // Nothing is expected to listen on port 1 of the loopback address, so the connection is
    // refused. This second client shares the analytics object, which is why two events are counted
    // below.
    GraphQLClient unreachable(context, platform.clock(), &analytics, QUrl("http://127.0.0.1:1/"));
    const auto refused = awaitTask(unreachable.execute<QJsonObject>(ping));
    ASSERT_TRUE(refused.errorAs<URLError>());
    EXPECT_EQ(refused.errorAs<URLError>()->code(), URLError::Code::cannotConnectToHost);

    ASSERT_EQ(reports().size(), 2);
    for (const auto& event : reports()) {
        EXPECT_EQ(event.name, QStringLiteral("vesk_id_error"));
        EXPECT_EQ(event.properties.value("operation"), QStringLiteral("Ping"));
        EXPECT_EQ(event.properties.value("kind"), QStringLiteral("transport"));
        // No HTTP answer arrived in either case, so there is no status to report.
        EXPECT_FALSE(event.properties.contains("http_status"));
    }
}

TEST_F(GraphQLClientTest, RepairsAnExpiredSessionOnce)
{
    const struct {
        const char* name;
        bool refreshTokenStored;
        Outcome outcome;
        // The one token the service accepts. A refresh yields "new", so "new" lets the repeat
        // through, while "other" refuses both attempts and shows that the client stops after two
        // requests.
        QString acceptedAfterRefresh;
        bool succeeds;
        int requests;
        int refreshes;
        // The signal fires when the session is beyond repair: the repeat was refused, the session
        // was lost, or there was no refresh token. A transient failure or a removed device returns
        // the unauthorized error without it.
        int authFailures;
    } cases[] = {
        {"rotated, repeat succeeds", true, Outcome::rotated, "new", true, 2, 1, 0},
        {"rotated, repeat refused again", true, Outcome::rotated, "other", false, 2, 1, 1},
        {"session lost", true, Outcome::sessionLost, "new", false, 1, 1, 1},
        {"transient", true, Outcome::transient, "new", false, 1, 1, 0},
        {"device removed", true, Outcome::deviceRemoved, "new", false, 1, 1, 0},
        {"no refresh token", false, Outcome::rotated, "new", false, 1, 0, 1},
    };
    service.answer(ping, pong);
    for (const auto& c : cases) {
        service.requireAccessToken(c.acceptedAfterRefresh);
        // A rotated row has overwritten the token with "new", so "old" is put back for the first
        // attempt to be refused again.
        context.token = QStringLiteral("old");
        context.tokenAfterRefresh = QStringLiteral("new");
        context.refreshTokenStored = c.refreshTokenStored;
        context.outcome = c.outcome;
        context.refreshCalls = 0;
        // Clears the throttle stamp; otherwise a failure signalled by the previous row would
        // suppress this row's, as the clock stands still between them.
        client->setLastAuthFailureTime(std::nullopt);
        authFailures = 0;
        // The service keeps its requests across rows, so the row's own number is a difference.
        const int before = service.graphQLRequests().size();

        const auto result = run(ping);
        EXPECT_EQ(result.ok(), c.succeeds) << c.name;
        if (!c.succeeds) {
            ASSERT_TRUE(result.errorAs<GraphQLError>()) << c.name;
            EXPECT_EQ(result.errorAs<GraphQLError>()->kind(), GraphQLError::Kind::unauthorized) << c.name;
        }
        EXPECT_EQ(service.graphQLRequests().size() - before, c.requests) << c.name;
        EXPECT_EQ(context.refreshCalls, c.refreshes) << c.name;
        EXPECT_EQ(authFailures, c.authFailures) << c.name;
    }
    // Authentication failures are the signal's business, not analytics'.
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(GraphQLClientTest, ARefusalOfAReplacedTokenRepeatsWithoutRefreshing)
{
    service.answer(ping, pong);
    service.requireAccessToken(QStringLiteral("new"));
    context.token = QStringLiteral("old");
    context.refreshTokenStored = true;
    // The task starts at once and takes "old" for its first attempt before the next line changes
    // the token. Swapping these two lines would send "new" straight away and leave nothing to
    // repeat.
    auto pending = captureTask(client->execute<QJsonObject>(ping));
    context.token = QStringLiteral("new"); // renewed while the first attempt is on its way
    EXPECT_TRUE(QCoro::waitFor(pending).ok());
    // The first request was refused with "old"; the client finds a different token in the context
    // and repeats with it, so a refresh would be wasted.
    EXPECT_EQ(service.graphQLRequests().size(), 2);
    EXPECT_EQ(context.refreshCalls, 0);
}

TEST_F(GraphQLClientTest, ARepeatThatFailsOtherwiseIsReportedOnce)
{
    std::atomic<int> served = 0;
    // The first attempt gets 401 and later ones 500. The refresh reports rotated by default, which
    // is enough to bring on the repeat although the token stays "old".
    service.answer(ping, [&](const FakeAccountService::Request&) {
        return ++served == 1 ? Answer::raw(401, "{}") : Answer::raw(500, "{}");
    });
    context.token = QStringLiteral("old");
    context.refreshTokenStored = true;
    const auto result = run(ping);
    ASSERT_TRUE(result.errorAs<GraphQLError>());
    EXPECT_EQ(result.errorAs<GraphQLError>()->kind(), GraphQLError::Kind::httpError);
    // The 401 that led to the repeat is not reported; the single event describes the final 500.
    ASSERT_EQ(reports().size(), 1);
    const QVariantMap properties = reports().first().properties;
    EXPECT_EQ(properties.value("operation"), QStringLiteral("Ping"));
    EXPECT_EQ(properties.value("kind"), QStringLiteral("http"));
    EXPECT_EQ(properties.value("http_status"), 500);
    EXPECT_EQ(properties.value("error_message"), QStringLiteral("HTTP error: 500"));
    EXPECT_EQ(authFailures, 0);
}

TEST_F(GraphQLClientTest, ParentGatedMutations)
{
    const QJsonObject deleted{{"deleteDevice", true}};
    const struct {
        const char* name;
        DeviceRole role;
        std::optional<QString> parentToken;
        Answer answer;
        // Zero for a child without an unlock: the call fails as unauthorized before anything is
        // sent, even though an account token is available.
        int sent;
        std::optional<GraphQLError::Kind> fails;
        QByteArray bearer;
        // A refused parent token ends the unlock, without a refresh, whereas a server failure says
        // nothing about the token and leaves the unlock in place.
        int unlocksEnded;
        int refreshes;
        int reported;
    } cases[] = {
        {"child without unlock", DeviceRole::familyChild, std::nullopt, Answer::data(deleted), 0,
         GraphQLError::Kind::unauthorized, {}, 0, 0, 0},
        {"child with unlock", DeviceRole::familyChild, QStringLiteral("parent"), Answer::data(deleted), 1, std::nullopt,
         "Bearer parent", 0, 0, 0},
        {"unlock refused", DeviceRole::familyChild, QStringLiteral("parent"), Answer::raw(401, "{}"), 1,
         GraphQLError::Kind::unauthorized, "Bearer parent", 1, 0, 0},
        {"unlock, server failure", DeviceRole::familyChild, QStringLiteral("parent"), Answer::raw(500, "{}"), 1,
         GraphQLError::Kind::httpError, "Bearer parent", 0, 0, 1},
        {"parent's own Mac", DeviceRole::personal, std::nullopt, Answer::data(deleted), 1, std::nullopt, "Bearer account",
         0, 0, 0},
        {"fleet Mac refused", DeviceRole::fleet, std::nullopt, Answer::raw(401, "{}"), 1, GraphQLError::Kind::unauthorized,
         "Bearer account", 0, 1, 0},
    };
    for (const auto& c : cases) {
        service.answer(deleteDevice, c.answer);
        context.role = c.role;
        // Set anew for each row because endParentUnlock() clears it.
        context.parentToken = c.parentToken;
        context.token = QStringLiteral("account");
        context.refreshTokenStored = true;
        // Makes the fleet row's refresh fail without losing the session, so it gives one request,
        // one refresh and no auth failure signal.
        context.outcome = Outcome::transient;
        context.refreshCalls = 0;
        context.endParentUnlockCalls = 0;
        authFailures = 0;
        // Events pile up across rows, so they are dropped here to make the reported count belong
        // to this row.
        platform->analytics().clear();
        const int before = service.graphQLRequests().size();

        const auto result = run(deleteDevice, QJsonObject{{"id", "r1"}});
        const int sent = service.graphQLRequests().size() - before;
        EXPECT_EQ(sent, c.sent) << c.name;
        if (c.fails) {
            ASSERT_TRUE(result.errorAs<GraphQLError>()) << c.name;
            EXPECT_EQ(result.errorAs<GraphQLError>()->kind(), *c.fails) << c.name;
        } else {
            EXPECT_TRUE(result.ok()) << c.name << ": " << result.what();
        }
        // The first row sends nothing, and the request list is then still empty, so last() must
        // not be called on it.
        if (sent) {
            EXPECT_EQ(service.graphQLRequests().last().header("Authorization"), c.bearer) << c.name;
        }
        EXPECT_EQ(context.endParentUnlockCalls, c.unlocksEnded) << c.name;
        EXPECT_EQ(context.refreshCalls, c.refreshes) << c.name;
        EXPECT_EQ(reports().size(), c.reported) << c.name;
        EXPECT_EQ(authFailures, 0) << c.name;
    }
}

TEST_F(GraphQLClientTest, AuthFailureSignalIsThrottled)
{
    platform::ManualClock& clock = platform.clock();
    const QDateTime start = clock.now();
    const struct {
        const char* name;
        // Offsets from start at which a failure is notified. In the 3 s row, 0 fires, 3000 is
        // dropped, 6000 fires as 6 s have passed, 9000 is 3 s after that and dropped, and 12000
        // fires: three callbacks. A dropped call therefore leaves the stamp alone; if it moved the
        // stamp, just the first would fire.
        std::vector<int> atMilliseconds;
        int callbacks;
    } cases[] = {
        {"4.9 s apart", {0, 4900}, 1},
        {"5.0 s apart", {0, 5000}, 2},
        {"every 3 s", {0, 3000, 6000, 9000, 12000}, 3},
    };
    for (const auto& c : cases) {
        client->setLastAuthFailureTime(std::nullopt);
        authFailures = 0;
        for (int at : c.atMilliseconds) {
            clock.setNow(start.addMSecs(at));
            client->notifyAuthFailure();
        }
        // Hooks are queued by notifyAuthFailure(), so nothing has been counted until the loop
        // runs.
        QCoreApplication::processEvents();
        EXPECT_EQ(authFailures, c.callbacks) << c.name;
    }

    // The clock set back: dropped until it has passed the stamp by 5 seconds.
    client->setLastAuthFailureTime(start.addSecs(100));
    authFailures = 0;
    // 104 is 4 s past the stamp of 100 and is dropped; 105 is exactly 5 s past it and fires, which
    // gives the one callback expected below.
    clock.setNow(start.addSecs(104));
    client->notifyAuthFailure();
    clock.setNow(start.addSecs(105));
    client->notifyAuthFailure();
    QCoreApplication::processEvents();
    EXPECT_EQ(authFailures, 1);

    // Without a hook the stamp still moves; a client gone before the queued call runs calls nothing.
    client->setOnAuthFailure({});
    client->setLastAuthFailureTime(std::nullopt);
    client->notifyAuthFailure();
    EXPECT_EQ(client->lastAuthFailureTime(), clock.now());
    client->setOnAuthFailure([this] { ++authFailures; });
    client->setLastAuthFailureTime(std::nullopt);
    client->notifyAuthFailure();
    // Destroys the client while its call is still queued. The counter stays at the 1 left by the
    // clock check above, so it is not reset in between.
    client.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(authFailures, 1);
}

// The service's time comes from its answers' "Date" and moves on with the machine's monotonic time,
// whatever the wall clock does; before an answer with a date there is none.
TEST_F(GraphQLClientTest, TheServicesTimeComesFromItsAnswersDate)
{
    service.answer(ping, pong);
    ASSERT_TRUE(run(ping).ok());
    // The plain answer carries no date the client could use, so the time is still empty after a
    // successful call.
    EXPECT_FALSE(client->serviceNow());

    // A copy, because pong is shared by the tests and const.
    FakeAccountService::Answer dated = pong;
    dated.headers = {{"Date", "Wed, 16 Dec 2026 09:30:00 GMT"}};
    service.answer(ping, dated);
    ASSERT_TRUE(run(ping).ok());
    const QDateTime served(QDate(2026, 12, 16), QTime(9, 30), Qt::UTC);
    ASSERT_TRUE(client->serviceNow());
    EXPECT_EQ(*client->serviceNow(), served);
    // Moves the clock with no new answer: 09:30 plus 90 minutes must read 11:00.
    platform.clock().advance(std::chrono::minutes(90));
    EXPECT_EQ(*client->serviceNow(), served.addSecs(90 * 60));

    // An answer whose date cannot be read leaves the last one.
    dated.headers = {{"Date", "yesterday"}};
    service.answer(ping, dated);
    ASSERT_TRUE(run(ping).ok());
    // The clock has not moved since the last check, so the unchanged 11:00 shows that the
    // unreadable date neither cleared nor replaced the earlier reading.
    EXPECT_EQ(*client->serviceNow(), served.addSecs(90 * 60));
}

// A plain TEST, since operationName() is static and needs no client or service.
TEST(GraphQLClientNames, OperationName)
{
    // The name is the word after "query" or "mutation", with any whitespace between, a line break
    // included. The keyword is also found inside a longer word, so "myquery Sneaky" gives
    // "Sneaky"; subscriptions and anonymous documents give "unknown".
    const struct {
        const char* query;
        const char* name;
    } cases[] = {
        {"query GetMe {", "GetMe"},
        {"mutation UpdateDeviceSiteVisits($deviceId: ID!, $days: [X!]!) { updateDeviceSiteVisits(deviceId: $deviceId, days: $days) }",
         "UpdateDeviceSiteVisits"},
        {"query GetChildDevicesWithPermissionsQuery {", "GetChildDevicesWithPermissionsQuery"},
        {"subscription OnChange { x }", "unknown"},
        {"{ me { id } }", "unknown"},
        {"myquery Sneaky {", "Sneaky"},
        {"query\n  Spaced {", "Spaced"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GraphQLClient::operationName(QString::fromUtf8(c.query)), QString::fromUtf8(c.name)) << c.query;
}
