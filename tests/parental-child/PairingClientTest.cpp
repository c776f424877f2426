/*
 * Checks how a child's Mac is paired with a parent: the PIN rule, the mapping of service answers,
 * the polling for approval and the protection set up afterwards. PairingWorld joins a scripted
 * local server to a ChildPairingClient on a manual clock, so minutes of waiting pass without delay
 * and each poll can be pinned to a second. A test starts the wait with start(), then run() steps
 * the clock, letting the client settle between steps. SeedWorld does the same job for
 * ChildPairingSeed, recording what was called and whether the Mac was unlocked then. The last
 * tests repeat the pairing and PIN checks against FakeOrgService.
 */
#include "parental-child/ChildPairingClient.h"
#include "parental-child/ChildPairingSeed.h"

#include "account/DeviceRoleState.h"
#include "account/OrgCheckInLink.h"
#include "account/ParentUnlock.h"
#include "account/StorageKeys.h"
#include "backend/AccountServiceAddress.h"
#include "platform/Clock.h"

#include "support/Eventually.h"
#include "support/FakeOrgService.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <gtest/gtest.h>

#include <deque>

using namespace std::chrono_literals;
using Kind = RedeemStep::Kind;
using Response = LocalHttpServer::Response;

namespace {

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A body that isn't a JSON object gives an empty object, so a comparison with the expected members
// fails rather than crashes.
QJsonObject bodyOf(const LocalHttpServer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// A complete redeem answer. Tests damage one member at a time with with() and without(), so a
// refusal can be put down to that member.
QJsonObject sessionJson()
{
    return QJsonObject{{"mode", "child"},
                       {"token", "child-access"},
                       {"refresh_token", "child-refresh"},
                       {"expires_in", 3600},
                       {"refresh_expires_in", 86400},
                       {"pairing_credential", "credential-1"},
                       {"user", QJsonObject{{"id", "u1"}, {"name", "Parent"}}},
                       {"device", QJsonObject{{"id", "d1"}, {"name", "Sam's Mac"}}}};
}

// Takes the object by value, so the caller's copy stays whole for the next case.
QJsonObject without(QJsonObject object, const QString& key)
{
    object.remove(key);
    return object;
}

// Replaces the member if it is already there, which is how a test gives one a wrong value or type.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    object.insert(key, value);
    return object;
}

// Starts a task now; its value lands in the answer once it ends.
template <typename T>
std::shared_ptr<std::optional<T>> start(QCoro::Task<T> task)
{
    // The callback shares ownership of the slot, so it can still be written if the task ends after
    // the caller has let go. An empty slot means the task is still running.
    auto out = std::make_shared<std::optional<T>>();
    task.then([out](T value) { *out = std::move(value); });
    return out;
}

// Lifetime and interval are in seconds. The rest is fixed and reappears in the expected redeem
// request.
ChildPairingCode pairingCode(qint64 expiresIn, qint64 interval)
{
    return ChildPairingCode{"ABCD-1234", "https://example.com/pair", expiresIn, "mint-secret-1", interval};
}

// A local pairing service whose redeem answers are scripted in order (then 202), and a client over it
// on a manual clock. Each poll's time is noted as seconds on the clock.
struct PairingWorld {
    PairingWorld()
    {
        // The handler and answer() both touch the queue, so both take the mutex.
        server.route("POST", "/api/v1/pairing/redeem", [this](const LocalHttpServer::Request&) {
            QMutexLocker locker(&mutex);
            // Once the script is used up the service keeps answering "pending", so a test only
            // lists the answers that matter to it.
            if (redeemAnswers.empty())
                return Response{202, "{}", "application/json"};
            Response next = redeemAnswers.front();
            redeemAnswers.pop_front();
            return next;
        });
        EXPECT_TRUE(server.start());
        // Built after the server has started, since the client is given the server's address here.
        client = std::make_unique<ChildPairingClient>(clock, server.url());
    }

    // Call this before the poll it is meant for, because answers are handed out first in, first
    // out. The delay holds the reply back and so keeps a request under way.
    void answer(int status, const QByteArray& body = "{}", std::chrono::milliseconds delay = 0ms)
    {
        QMutexLocker locker(&mutex);
        redeemAnswers.push_back(Response{status, body, "application/json", {}, delay});
    }

    // Counts every request the server received. In this world the client sends nothing but redeem
    // requests, so that equals the number of polls.
    qsizetype polls() const { return server.requests().size(); }

    // Lets the client finish what the last clock step started: a poll's answer handled and the next
    // sleep begun, or the wait ended.
    template <typename T>
    void settle(const std::shared_ptr<std::optional<T>>& result)
    {
        // Without this wait the clock could move on before the next sleep has begun. That sleep
        // would then start late, and the polls would be noted at the wrong seconds.
        EXPECT_TRUE(eventually([&] { return result->has_value() || client->isSleeping(); }));
    }

    // Moves the clock in one-second steps until the wait ends (or `limit`), noting the second of each poll.
    template <typename T>
    void run(const std::shared_ptr<std::optional<T>>& result, std::chrono::seconds limit = 600s)
    {
        // The first sleep must have begun before the clock moves.
        settle(result);
        // If the limit is reached the result stays empty and the loop just stops, so callers
        // assert on the result afterwards.
        for (std::chrono::seconds t = 0s; t < limit && !result->has_value(); t += 1s) {
            const qsizetype before = polls();
            clock.advance(1s);
            settle(result);
            // Requests that arrived during this step are noted with the time after it, hence t +
            // 1: a poll set off by moving from 4 s to 5 s is noted as 5.
            for (qsizetype i = before; i < polls(); ++i)
                pollSeconds.append(int((t + 1s).count()));
        }
    }

    QMutex mutex;
    std::deque<Response> redeemAnswers;
    LocalHttpServer server;
    platform::ManualClock clock;
    // Declared after the clock and the server, so it is destroyed before them.
    std::unique_ptr<ChildPairingClient> client;
    QList<int> pollSeconds;
};

} // namespace

// The rules are tried in a fixed order and the first one broken decides the message: length and
// characters, then one repeated digit, then a run of digits.
TEST(LockPinRule, AnswersTheFirstRuleAPinBreaks)
{
    const QString digits = QStringLiteral("Use 6 to 10 digits.");
    const QString same = QStringLiteral("Don't use the same digit over and over.");
    const QString row = QStringLiteral("Don't use digits in a row, like 123456.");
    // Five and eleven digits fall just outside the length range. Only 0 to 9 count as digits, so
    // other scripts, spaces and letters are refused. A run must go up or down by one at every
    // step: 123457 passes because its last step is two.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"", digits},
        {"12345", digits},
        {"11111111111", digits}, // length comes before repetition
        {"12a456", digits},
        {QString::fromUtf8("١٢٣٤٥٧"), digits}, // Arabic-Indic digits
        {"482 91", digits},
        {"777777", same},
        {"123456", row},
        {"987654", row},
        {"1234567890", std::nullopt}, // nine to zero is no step of one
        {"123457", std::nullopt},
        {"135791", std::nullopt},
        {"121212", std::nullopt},
        {"482913", std::nullopt},
    };
    for (const auto& [pin, expected] : cases) {
        SCOPED_TRACE(pin.toStdString());
        EXPECT_EQ(lockPinRule(pin), expected);
    }
}

// Status 200 alone doesn't mean paired. A session missing a needed member is a failure rather than
// "pending", so the wait ends instead of polling on.
TEST(ChildPairingClient, ASessionCountsAsPairedOnlyWhenComplete)
{
    QJsonObject deviceWithoutName = sessionJson();
    deviceWithoutName.insert("device", QJsonObject{{"id", "d1"}});
    // The device's name may be missing but the device itself may not. The mode must be exactly
    // "child", in lower case, and a number sent as text is refused.
    const std::pair<QJsonObject, Kind> cases[] = {
        {sessionJson(), Kind::paired},
        {deviceWithoutName, Kind::paired},
        {with(sessionJson(), "mode", "parent"), Kind::failed},
        {with(sessionJson(), "mode", "Child"), Kind::failed},
        {without(sessionJson(), "pairing_credential"), Kind::failed},
        {without(sessionJson(), "device"), Kind::failed},
        {without(sessionJson(), "user"), Kind::failed},
        {without(sessionJson(), "refresh_token"), Kind::failed},
        {with(sessionJson(), "expires_in", "3600"), Kind::failed},
    };
    for (const auto& [body, kind] : cases) {
        SCOPED_TRACE(json(body).toStdString());
        const RedeemStep step = ChildPairingClient::mapRedeemStatus(200, json(body));
        EXPECT_EQ(step.kind, kind);
        // A session is present exactly when the step is paired, so a caller never gets a half-read
        // one with a failure.
        EXPECT_EQ(step.session.has_value(), kind == Kind::paired);
    }
    const RedeemStep paired = ChildPairingClient::mapRedeemStatus(200, json(sessionJson()));
    ASSERT_TRUE(paired.session);
    EXPECT_EQ(paired.session->pairingCredential, QStringLiteral("credential-1"));
    EXPECT_EQ(paired.session->device, (ChildSessionRef{"d1", QStringLiteral("Sam's Mac")}));
    // The hand-over flattens the session for storage: the device's id becomes the record id, and
    // the role is set to the child's.
    const HandedOverSession session = paired.session->handOver();
    EXPECT_EQ(session.accessToken, QStringLiteral("child-access"));
    EXPECT_EQ(session.refreshToken, QStringLiteral("child-refresh"));
    EXPECT_EQ(session.expiresIn, 3600);
    EXPECT_EQ(session.refreshExpiresIn, 86400);
    EXPECT_EQ(session.pairingCredential, QStringLiteral("credential-1"));
    EXPECT_EQ(session.deviceRecordId, QStringLiteral("d1"));
    EXPECT_EQ(session.role, DeviceRole::familyChild);
    EXPECT_EQ(ChildPairingClient::mapRedeemStatus(200, "not json").kind, Kind::failed);
}

// The status code is judged before the body. Each redeem case carries a full session, yet even 201
// must not pair with it.
TEST(ChildPairingClient, MapsRedeemAndDelegateStatuses)
{
    // 202 and 429 keep the wait going. 401 and 403 both read as expired, and status 0 falls in
    // with the failures.
    const std::pair<int, Kind> redeem[] = {{202, Kind::pending},  {429, Kind::pending},    {401, Kind::expired},
                                           {403, Kind::expired},  {409, Kind::superseded}, {503, Kind::unavailable},
                                           {500, Kind::failed},   {404, Kind::failed},     {201, Kind::failed},
                                           {204, Kind::failed},   {0, Kind::failed}};
    for (const auto& [status, kind] : redeem)
        EXPECT_EQ(ChildPairingClient::mapRedeemStatus(status, json(sessionJson())).kind, kind) << status;

    using D = DelegateResult::Kind;
    const QByteArray grant = json({{"token", "parent-token"}, {"expires_in", 900}});
    // A grant in the body doesn't help a 401 or a 201. A 200 without a usable expiry counts as
    // unreachable, not as a wrong PIN, so the parent isn't told that a correct PIN was refused.
    const std::tuple<int, QByteArray, DelegateResult> delegate[] = {
        {200, grant, DelegateResult{D::granted, "parent-token", 900}},
        {200, json({{"token", "parent-token"}}), DelegateResult::of(D::unreachable)},
        {200, json({{"token", "parent-token"}, {"expires_in", "900"}}), DelegateResult::of(D::unreachable)},
        {401, grant, DelegateResult::of(D::wrongPin)},
        {403, {}, DelegateResult::of(D::wrongPin)},
        {429, {}, DelegateResult::of(D::rateLimited)},
        {500, grant, DelegateResult::of(D::unreachable)},
        {201, grant, DelegateResult::of(D::unreachable)},
    };
    for (const auto& [status, body, expected] : delegate)
        EXPECT_EQ(ChildPairingClient::mapDelegateStatus(status, body), expected) << status << body.toStdString();
}

// One handler serves all the cases, and its answer is swapped before each request. Only a 200 with
// all members of the right type gives a code.
TEST(ChildPairingClient, RequestsACodeWithTheChildsDetails)
{
    LocalHttpServer server;
    QMutex mutex;
    Response answer;
    server.route("POST", "/api/v1/pairing/device-code", [&](const LocalHttpServer::Request&) {
        QMutexLocker locker(&mutex);
        return answer;
    });
    ASSERT_TRUE(server.start());
    platform::ManualClock clock;
    ChildPairingClient client(clock, server.url());
    const QJsonObject valid{{"code", "ABCD-1234"}, {"verification_url", "https://example.com/pair"},
                            {"expires_in", 600}, {"mint_secret", "mint"}, {"interval", 5}};
    const std::tuple<int, QJsonObject, bool> cases[] = {
        {200, valid, true},
        {201, valid, false},
        {200, without(valid, "interval"), false},
        {200, without(valid, "mint_secret"), false},
        {200, with(valid, "expires_in", "600"), false},
        {500, valid, false},
    };
    for (const auto& [status, body, gives] : cases) {
        SCOPED_TRACE(status);
        {
            // The lock ends with this block, before the request is sent. If it were still held,
            // the handler would wait for the mutex while the test waits for the handler's answer.
            QMutexLocker locker(&mutex);
            answer = Response{status, json(body), "application/json"};
        }
        const auto code = QCoro::waitFor(client.requestCode("Sam", "482913", "device-uuid"));
        EXPECT_EQ(code.has_value(), gives);
        if (gives)
            EXPECT_EQ(*code, (ChildPairingCode{"ABCD-1234", "https://example.com/pair", 600, "mint", 5}));
    }
    // The call has the same arguments in each case, so looking at the first request is enough.
    const LocalHttpServer::Request sent = server.requests().first();
    EXPECT_EQ(sent.header("content-type"), "application/json");
    // No authorization header goes out with the request for a code; the redeem answer is what
    // brings the child's tokens.
    EXPECT_TRUE(sent.header("authorization").isEmpty());
    EXPECT_EQ(bodyOf(sent), (QJsonObject{{"client_id", "VeskRuzav-macos"}, {"pairing_type", "child"},
                                         {"device_type", "MAC"}, {"unique_device_id", "device-uuid"},
                                         {"child_name", "Sam"}, {"lock_pin", "482913"}}));
}

// This call names its members in camel case, while the code and redeem requests use underscores.
// Making them uniform would break the request the test expects.
TEST(ChildPairingClient, DelegatesWithCamelCaseMembers)
{
    LocalHttpServer server;
    server.route("POST", "/api/v1/pairing/delegate", [](const LocalHttpServer::Request&) {
        return Response{200, json({{"token", "parent-token"}, {"expires_in", 900}}), "application/json"};
    });
    ASSERT_TRUE(server.start());
    platform::ManualClock clock;
    ChildPairingClient client(clock, server.url());
    const DelegateResult result = QCoro::waitFor(client.delegate("d1", "credential-1", "482913"));
    EXPECT_EQ(result, (DelegateResult{DelegateResult::Kind::granted, "parent-token", 900}));
    EXPECT_EQ(bodyOf(server.requests().first()),
              (QJsonObject{{"deviceId", "d1"}, {"pairingCredential", "credential-1"}, {"lockPin", "482913"}}));
    // A failed connection has to come back as a result the caller can handle, not as an exception.
    server.stop();
    // No service at all: unreachable.
    EXPECT_EQ(QCoro::waitFor(client.delegate("d1", "credential-1", "482913")).kind, DelegateResult::Kind::unreachable);
}

// Intervals from the service that are zero, negative or under five seconds are raised to five, so
// a bad value can't make the client hammer the service.
TEST(ChildPairingClient, PollsAtLeastFiveSecondsApart)
{
    for (qint64 interval : {qint64(0), qint64(-3), qint64(2), qint64(5)}) {
        SCOPED_TRACE(interval);
        PairingWorld w;
        w.answer(202);
        w.answer(202);
        w.answer(200, json(sessionJson()));
        const auto result = start(w.client->waitForApproval(pairingCode(600, interval), "device-uuid", "Sam's Mac"));
        w.run(result);
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ((*result)->kind, Kind::paired);
        // The first poll comes after one full interval, not at once, so three answers take 15
        // seconds.
        EXPECT_EQ(w.pollSeconds, (QList<int>{5, 10, 15}));
        const QJsonObject sent = bodyOf(w.server.requests().first());
        EXPECT_EQ(sent, (QJsonObject{{"code", "ABCD-1234"}, {"client_id", "VeskRuzav-macos"},
                                     {"mint_secret", "mint-secret-1"}, {"unique_device_id", "device-uuid"},
                                     {"device_name", "Sam's Mac"}, {"device_type", "MAC"}}));
    }
}

// The added time stays for the remainder of the wait; a plain "pending" answer doesn't reset it.
TEST(ChildPairingClient, EachSlowDownAddsFiveSecondsForTheRestOfTheWait)
{
    PairingWorld w;
    // Three kinds of answer slow the client down: a 429, and a 202 or 400 whose error is
    // "slow_down". The 400 must therefore not end the wait. The plain 202 between them leaves the
    // interval at 15 seconds.
    w.answer(429);
    w.answer(202, json({{"error", "slow_down"}}));
    w.answer(202);
    w.answer(400, json({{"error", "slow_down"}}));
    w.answer(401);
    const auto result = start(w.client->waitForApproval(pairingCode(600, 0), "device-uuid", "Mac"));
    w.run(result);
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->kind, Kind::expired);
    // 5, then +10, +15, +15, +20.
    EXPECT_EQ(w.pollSeconds, (QList<int>{5, 15, 30, 45, 65}));
}

// The deadline is checked before each poll, so a request never goes out for a code that has
// already run out.
TEST(ChildPairingClient, NoPollStartsAtOrAfterTheDeadline)
{
    struct Case {
        qint64 expiresIn;
        qint64 interval;
        QList<int> polls;
    };
    const Case cases[] = {
        {10, 5, {5}},      // the second poll would start at the deadline
        {12, 5, {5, 10}},  // the third would start after it
        {3, 5, {}},        // the lifetime is shorter than the first wait
        {600, 1000, {}},   // an interval beyond the lifetime
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiresIn);
        PairingWorld w;
        const auto result = start(w.client->waitForApproval(pairingCode(c.expiresIn, c.interval), "device-uuid", "Mac"));
        // The limit lies well above the longest lifetime, so the wait has to end by itself and not
        // because the loop gave up.
        w.run(result, 2000s);
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ((*result)->kind, Kind::expired);
        EXPECT_EQ(w.pollSeconds, c.polls);
        // The wait ended at the deadline, not an interval later.
        EXPECT_EQ(w.clock.elapsed(), std::chrono::seconds(std::min<qint64>(c.expiresIn, 600)));
    }
}

// Zero and negative lifetimes end the wait before the first request. The smallest 64-bit value is
// included because careless arithmetic on it would overflow.
TEST(ChildPairingClient, ACodeWithoutLifetimeExpiresAtOnce)
{
    for (qint64 expiresIn : {qint64(0), qint64(-1), std::numeric_limits<qint64>::min()}) {
        PairingWorld w;
        const auto result = start(w.client->waitForApproval(pairingCode(expiresIn, 5), "device-uuid", "Mac"));
        // Checked straight after start(), without turning the event loop, so the task must finish
        // without ever suspending.
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ((*result)->kind, Kind::expired);
        // Gives a sleep left behind by mistake the chance to wake and send a poll, which the count
        // below would show.
        w.clock.advance(60s);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.polls(), 0);
    }
}

// A single poll is enough to end the wait. The server would answer 202 to a second one, so polling
// on would show in the count.
TEST(ChildPairingClient, TheWaitEndsOnTheFirstAnswerThatIsNotPending)
{
    const std::pair<int, Kind> cases[] = {{401, Kind::expired}, {409, Kind::superseded},
                                          {503, Kind::unavailable}, {500, Kind::failed}};
    for (const auto& [status, kind] : cases) {
        PairingWorld w;
        w.answer(status);
        const auto result = start(w.client->waitForApproval(pairingCode(600, 5), "device-uuid", "Mac"));
        w.run(result);
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ((*result)->kind, kind);
        EXPECT_EQ(w.polls(), 1);
    }
}

// Cancelling is reported as expired. It can hit the client in two states, asleep between polls or
// waiting for a reply, and both must end without another request.
TEST(ChildPairingClient, CancellingEndsTheWaitWithoutAFurtherRequest)
{
    {
        SCOPED_TRACE("while asleep");
        PairingWorld w;
        const auto result = start(w.client->waitForApproval(pairingCode(600, 5), "device-uuid", "Mac"));
        // The first poll happens at 5 seconds. settle() then returns once its 202 is handled and
        // the next sleep has begun, so cancel() meets a sleeping client.
        w.clock.advance(5s);
        w.settle(result);
        ASSERT_EQ(w.polls(), 1);
        w.client->cancel();
        ASSERT_TRUE(eventually([&] { return result->has_value(); }));
        EXPECT_EQ((*result)->kind, Kind::expired);
        // Far longer than the interval, so a sleep that survived the cancel would wake and poll.
        w.clock.advance(60s);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.polls(), 1);
    }
    {
        SCOPED_TRACE("while a request is under way");
        PairingWorld w;
        // The late reply keeps the first poll open while cancel() is called.
        w.answer(202, "{}", 2s);
        const auto result = start(w.client->waitForApproval(pairingCode(600, 5), "device-uuid", "Mac"));
        w.clock.advance(5s);
        // settle() won't do here: it would wait until the reply had been handled, and the request
        // would no longer be under way.
        ASSERT_TRUE(eventually([&] { return w.polls() == 1; }));
        w.client->cancel();
        ASSERT_TRUE(eventually([&] { return result->has_value(); }));
        EXPECT_EQ((*result)->kind, Kind::expired);
        w.clock.advance(60s);
        QCoreApplication::processEvents();
        // The late "pending" reply must not bring the cancelled wait back to life.
        EXPECT_EQ(w.polls(), 1);
    }
}

TEST(ChildPairingClient, TalksOnlyToHttpsOrThisMachine)
{
    // The override is shared state that outlives this test, so it is saved here and put back at
    // the end.
    const std::optional<QString> before = AccountServiceAddress::currentOverride();
    platform::ManualClock clock;
    // Plain http to another host is ignored and the default https address used instead. Plain http
    // is accepted for the loopback address, which is what lets a local server be used.
    AccountServiceAddress::setOverride(QStringLiteral("http://example.com/"));
    EXPECT_EQ(ChildPairingClient(clock).baseURL(), AccountServiceAddress::defaultRoot());
    EXPECT_EQ(AccountServiceAddress::defaultRoot().scheme(), QStringLiteral("https"));
    AccountServiceAddress::setOverride(QStringLiteral("http://127.0.0.1:8123/"));
    EXPECT_EQ(ChildPairingClient(clock).baseURL(), QUrl("http://127.0.0.1:8123/"));
    AccountServiceAddress::setOverride(before);
}

namespace {

// Counts the forced check-ins asked for while it is installed.
struct SharedCountingLink final : OrgCheckInLink {
    // Registers itself as the shared link for as long as it lives, so two of these must not exist
    // at the same time.
    SharedCountingLink() { OrgCheckInLink::setShared(this); }
    ~SharedCountingLink() override { OrgCheckInLink::setShared(nullptr); }
    bool isTicking() const override { return false; }
    void requestForcedTick() override { ++forcedTicks; }
    void reportStatus(bool) override {}
    int forcedTicks = 0;
};

// A freshly paired child's Mac and a delegate service answering with `status` and `body`.
struct SeedWorld {
    // The members are set up in the order they are declared: the platform first, then the unlock
    // state, then the roles, which are given both. Moving the declarations changes that order.
    SeedWorld(int status, const QByteArray& body)
        : unlock(platform.clock(), &platform->standardDefaults())
        , roles(DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(), unlock)
    {
        server.route("POST", "/api/v1/pairing/delegate", [status, body](const LocalHttpServer::Request&) {
            return Response{status, body, "application/json"};
        });
        EXPECT_TRUE(server.start());
        // The role and the record id are put in place first, because the seed runs on a Mac that
        // has already been paired.
        EXPECT_TRUE(roles.setRole(DeviceRole::familyChild));
        platform->standardDefaults().set(QString(StorageKeys::deviceRecordId), QStringLiteral("rec-1"));
        // Planted so that tests can tell a cleared error from one left alone.
        unlock.setLastError(QStringLiteral("an older failure"));
    }

    ChildPairingSeed seed()
    {
        // The client is created through a factory, so it is made when the seed asks for it and
        // points at the local server.
        return ChildPairingSeed({[this] { return std::make_unique<ChildPairingClient>(platform.clock(), server.url()); },
                                 unlock, roles, platform->standardDefaults(),
                                 [this](QStringList ids) -> QCoro::Task<bool> {
                                     // Notes the lock state at the moment of the call. Looking
                                     // only afterwards would miss it, since the Mac is locked
                                     // again by then. The note is taken before the throw, so a
                                     // failing call is recorded too.
                                     ensured.append({ids, unlock.isUnlocked()});
                                     if (ensureThrows)
                                         throw std::runtime_error("refused");
                                     co_return true;
                                 }});
    }

    TestPlatform platform;
    SharedCountingLink link;
    ParentUnlock unlock;
    DeviceRoleState roles;
    LocalHttpServer server;
    // Expected to hold one entry after a granted PIN and none after a refused one.
    QList<std::pair<QStringList, bool>> ensured; // (device ids, unlocked at the time)
    bool ensureThrows = false;
};

} // namespace

// The order matters: the delegate grant unlocks, uninstall prevention is ensured while unlocked,
// then the lock closes again. The second round makes the middle step throw, and nothing else may
// change.
TEST(ChildPairingSeed, UnlocksEnsuresUninstallPreventionAndLocksAgain)
{
    for (bool ensureThrows : {false, true}) {
        SCOPED_TRACE(ensureThrows);
        SeedWorld w(200, json({{"token", "parent-token"}, {"expires_in", 900}}));
        w.ensureThrows = ensureThrows;
        // The seed is a temporary, but it lives until the end of this full expression, so it
        // outlasts the task that waitFor runs to its end.
        QCoro::waitFor(w.seed().seedAfterPairing("rec-1", "credential-1", "482913"));
        EXPECT_EQ(w.ensured, (QList<std::pair<QStringList, bool>>{{{"rec-1"}, true}}));
        // A failing step must not leave the child's Mac unlocked.
        EXPECT_FALSE(w.unlock.isUnlocked());
        // The older failure is cleared, and the exception leaves no new error behind.
        EXPECT_EQ(w.unlock.lastError(), std::nullopt);
        // Lets queued work run before the check-ins are counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(w.link.forcedTicks, 2);
        EXPECT_EQ(bodyOf(w.server.requests().first()),
                  (QJsonObject{{"deviceId", "rec-1"}, {"pairingCredential", "credential-1"}, {"lockPin", "482913"}}));
    }
}

// A wrong PIN, too many tries and a failing service are treated alike: nothing is ensured, the Mac
// stays locked, no check-in is forced, and the older error stays because no unlock took place.
TEST(ChildPairingSeed, ARefusedPinChangesNothing)
{
    for (int status : {401, 429, 500}) {
        SCOPED_TRACE(status);
        SeedWorld w(status, "{}");
        QCoro::waitFor(w.seed().seedAfterPairing("rec-1", "credential-1", "000000"));
        EXPECT_TRUE(w.ensured.isEmpty());
        EXPECT_FALSE(w.unlock.isUnlocked());
        EXPECT_EQ(w.unlock.lastError(), QStringLiteral("an older failure"));
        QCoreApplication::processEvents();
        EXPECT_EQ(w.link.forcedTicks, 0);
    }
}

// ---- Against the organisation and pairing service ----------------------------------------------------

namespace {

// Runs a wait for approval on a manual clock against the service: one-second steps, each poll's second
// noted, until the wait ends.
RedeemStep waitOnClock(ChildPairingClient& client, platform::ManualClock& clock, const ChildPairingCode& code,
                       QList<int>& pollSeconds, const std::function<qsizetype()>& polls)
{
    // Steps the clock as PairingWorld::run does, but the number of polls comes from a function,
    // since the requests are counted by the service here.
    const auto result = start(client.waitForApproval(code, "mac-uuid", "Sam's Mac"));
    const auto settle = [&] { EXPECT_TRUE(eventually([&] { return result->has_value() || client.isSleeping(); })); };
    settle();
    for (int second = 1; second <= 700 && !result->has_value(); ++second) {
        const qsizetype before = polls();
        clock.advance(1s);
        // Has to come before the count is read again; otherwise a poll set off by this step might
        // be missed or noted a second late.
        settle();
        for (qsizetype i = before; i < polls(); ++i)
            pollSeconds.append(second);
    }
    // A wait that never ended is returned as failed, so the caller's check for "paired" catches
    // it.
    return result->value_or(RedeemStep::of(Kind::failed));
}

} // namespace

// Joins the five-second floor and the slow-down rule in one run, from the request for a code to
// the finished session.
TEST(PairingWithTheService, AnIntervalOfNothingAndSlowDownsKeepThePollsApart)
{
    FakeOrgService service;
    ASSERT_TRUE(service.start());
    service.setPairingInterval(0);
    service.slowDownNext(2);
    service.autoApprovePairingAfter(2);
    platform::ManualClock clock;
    ChildPairingClient client(clock, service.rootAddress());
    const auto code = QCoro::waitFor(client.requestCode("Sam", "482913", "mac-uuid"));
    ASSERT_TRUE(code);
    // The code keeps the interval as the service sent it; the floor is applied only when the wait
    // begins.
    EXPECT_EQ(code->interval, 0);
    QList<int> seconds;
    const RedeemStep step = waitOnClock(client, clock, *code, seconds,
                                        [&] { return qsizetype(service.count("/api/v1/pairing/redeem")); });
    // Takes four polls: the first two are slowed down, the third is still pending, and the fourth
    // brings the session.
    ASSERT_EQ(step.kind, Kind::paired);
    // 5 s at least; each 429 "slow_down" 5 s more: 5, +10, +15, +15.
    EXPECT_EQ(seconds, (QList<int>{5, 15, 30, 45}));
    const ChildSession& session = *step.session;
    EXPECT_EQ(session.mode, QStringLiteral("child"));
    ASSERT_TRUE(session.device);
    // The service must know the device as a child's, under the name sent with the polls ("Sam's
    // Mac") and not the child's name sent with the code request.
    EXPECT_EQ(service.device(session.device->id)->role, FakeOrgService::Role::child);
    EXPECT_EQ(service.device(session.device->id)->name, QStringLiteral("Sam's Mac"));
}

// The PIN alone isn't enough: the right PIN with another credential is refused as well, and both
// refusals read as a wrong PIN.
TEST(PairingWithTheService, TheLockPinCheckGrantsOnlyTheRightPin)
{
    FakeOrgService service;
    ASSERT_TRUE(service.start());
    service.grantLifetime(600);
    const FakeOrgService::Session paired = service.addChildDevice("mac-uuid", "Sam", "482913");
    platform::ManualClock clock;
    ChildPairingClient client(clock, service.rootAddress());
    using D = DelegateResult::Kind;
    EXPECT_EQ(QCoro::waitFor(client.delegate(paired.recordId, paired.pairingCredential, "111111")).kind, D::wrongPin);
    EXPECT_EQ(QCoro::waitFor(client.delegate(paired.recordId, "another credential", "482913")).kind, D::wrongPin);
    const DelegateResult granted = QCoro::waitFor(client.delegate(paired.recordId, paired.pairingCredential, "482913"));
    ASSERT_EQ(granted.kind, D::granted);
    // The lifetime set on the service above arrives unchanged, in seconds.
    EXPECT_EQ(granted.expiresIn, 600);
    // Set only now, after the right PIN has been granted, so the lock-out can't get in the way of
    // the earlier cases. The next wrong PIN then reads as rate limited instead of wrong.
    service.lockOutAfterWrongPins(1);
    EXPECT_EQ(QCoro::waitFor(client.delegate(paired.recordId, paired.pairingCredential, "000000")).kind, D::rateLimited);
}
