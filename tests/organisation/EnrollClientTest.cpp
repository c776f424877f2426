/*
 * Checks the enrolment client first against a local HTTP server that gives one scripted answer,
 * which pins the request format and the way a status and body become an error, and then against a
 * fake organisation service that keeps state between calls. In the second half the result of an
 * enrolment or a pairing is handed to a simulated Mac, and the tests look at the role, stored
 * tokens and parent unlock that follow. Client time limits and polling pauses run on a manual
 * clock that a test advances, while replies still arrive through the Qt event loop.
 */
#include "organisation/OrgEnrollClient.h"

#include "account/DeviceRoleState.h"
#include "account/OrgSyncService.h"
#include "account/ParentUnlock.h"
#include "account/SessionHandOver.h"
#include "account/TokenStorage.h"
#include "parental-child/ChildPairingClient.h"
#include "parental-child/ChildPairingSeed.h"
#include "parental-child/LockPinEntryModel.h"
#include "platform/Clock.h"

#include "support/Eventually.h"
#include "support/FakeOrgService.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Response = LocalHttpServer::Response;
using E = OrgEnrollError;

namespace {

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Works on its own copy, so the shared constant bodies stay whole and calls can be nested:
// without(without(previewBody, "kind"), "person") lacks both keys.
QJsonObject without(QJsonObject object, const QString& key)
{
    object.remove(key);
    return object;
}

// Replaces the value if the key exists and adds it otherwise. with(redeemBody, "expires_in",
// "3600") leaves the other fields valid, so when that case is refused the string in place of a
// number is the reason.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    object.insert(key, value);
    return object;
}

const QJsonObject previewBody{{"org", QJsonObject{{"name", "Trial School"}}},
                              {"kind", "code"},
                              {"expiresAt", "2026-12-31T00:00:00Z"},
                              {"person", QJsonObject{{"id", "p1"}, {"name", "Sam"}}}};

const QJsonObject redeemBody{{"token", "org-access"},
                             {"refresh_token", "org-refresh"},
                             {"expires_in", 3600},
                             {"refresh_expires_in", 2592000},
                             {"org", QJsonObject{{"id", "o1"}, {"name", "Trial School"}}},
                             {"person", QJsonObject{{"id", "p1"}, {"name", "Sam"}}},
                             {"device", QJsonObject{{"id", "rec-1"}, {"uniqueDeviceId", "device-uuid"}}},
                             {"fleet_ref", "F-1"}};

// A local enrolment service answering both calls with one scripted answer, and a client over it.
struct EnrollWorld {
    EnrollWorld()
    {
        // The handler looks up next when a request comes in, so a test can change the answer
        // between calls without new routes. The lock pairs with the one in answer().
        const auto answer = [this](const LocalHttpServer::Request&) {
            QMutexLocker locker(&mutex);
            return next;
        };
        server.route("GET", "/api/v1/enroll/preview", answer);
        server.route("POST", "/api/v1/enroll/redeem", answer);
        EXPECT_TRUE(server.start());
        client = std::make_unique<OrgEnrollClient>(clock, server.url());
    }

    // The answer stays in force for both routes until the next call replaces it. The delay is
    // handled by the server, which is not given the manual clock, so advancing that clock does not
    // shorten it.
    void answer(int status, const QByteArray& body, std::chrono::milliseconds delay = 0ms)
    {
        QMutexLocker locker(&mutex);
        next = Response{status, body, "application/json", {}, delay};
    }

    OrgEnrollOutcome<OrgPreviewResponse> preview(const QString& code = "CODE-1", bool isToken = false)
    {
        return QCoro::waitFor(client->preview(code, isToken));
    }

    OrgEnrollOutcome<OrgRedeemResponse> redeem(const QString& code = "CODE-1", bool isToken = false,
                                               const QString& person = "p1", bool personIsId = true)
    {
        return QCoro::waitFor(client->redeem(code, isToken, person, personIsId, "device-uuid", "Sam's Mac", "2.4 (118)"));
    }

    QJsonObject lastBody() const { return QJsonDocument::fromJson(server.requests().last().body).object(); }

    // Destruction runs from the bottom up: the client goes before the clock and server it was
    // built on, and the server before the mutex and answer its handlers read. Moving a member
    // changes that order.
    QMutex mutex;
    Response next;
    LocalHttpServer server;
    platform::ManualClock clock;
    std::unique_ptr<OrgEnrollClient> client;
};

} // namespace

TEST(OrgEnrollClient, ErrorsHaveTheirNamesAndTexts)
{
    // Compared as a whole list below, so the order of allOrgEnrollErrors() counts too: a new,
    // renamed or moved error fails until this list agrees.
    const QStringList names{"invalidRequest", "invalidCode",    "locked",    "rateLimited", "orgSuspended",
                            "personNotInOrg", "seatLimit",      "tokenExhausted", "network", "unknown"};
    QStringList listed;
    for (OrgEnrollError error : allOrgEnrollErrors()) {
        listed.append(orgEnrollErrorName(error));
        EXPECT_FALSE(orgEnrollErrorText(error).isEmpty());
    }
    EXPECT_EQ(listed, names);
    EXPECT_EQ(orgEnrollErrorText(E::seatLimit),
              QStringLiteral("This organisation has no free places. Ask your administrator to free one — this code will "
                             "still work."));
}

TEST(OrgEnrollClient, ARefusalIsReadFromTheBodysCodeFirstThenTheStatus)
{
    const auto body = [](const char* code) { return json({{"error", code}}); };
    // A known error string decides alone, whatever the status, even 200. Otherwise the status
    // decides: 404 with "seat_limit" gives seatLimit, but 404 with "SEAT_LIMIT" falls back to
    // invalidCode. An empty body, text that is not JSON and a number under "error" fall back in
    // the same way, so 429 with 7 gives rateLimited. A status without a meaning of its own, such
    // as 409 or 503, ends as unknown.
    const std::tuple<int, QByteArray, E> cases[] = {
        {404, body("seat_limit"), E::seatLimit},
        {404, body("SEAT_LIMIT"), E::invalidCode}, // codes match exactly
        {500, body("org_suspended"), E::orgSuspended},
        {200, body("person_not_in_org"), E::personNotInOrg},
        {403, body("invalid_request"), E::invalidRequest},
        {400, body("token_exhausted"), E::tokenExhausted},
        {409, body("rate_limited"), E::rateLimited},
        {409, body("locked"), E::locked},
        {409, body("invalid_code"), E::invalidCode},
        {400, {}, E::invalidRequest},
        {401, {}, E::invalidCode},
        {404, "not json", E::invalidCode},
        {410, {}, E::tokenExhausted},
        {423, {}, E::locked},
        {429, json({{"error", 7}}), E::rateLimited},
        {403, {}, E::unknown},
        {409, {}, E::unknown},
        {503, {}, E::unknown},
        {201, {}, E::unknown},
        {204, {}, E::unknown},
        {0, {}, E::unknown},
    };
    for (const auto& [status, answer, expected] : cases)
        EXPECT_EQ(OrgEnrollClient::mapFailure(status, answer), expected) << status << " " << answer.toStdString();
}

TEST(OrgEnrollClient, PreviewSendsTheCodeInTheQueryStringAndReadsTheOrganisation)
{
    EnrollWorld w;
    w.answer(200, json(previewBody));
    // A raw & would split this code into two parameters, and a raw + is read as a space by many
    // servers. Decoded again, the query must be the single pair of code and "AB+C&D 1".
    const auto outcome = w.preview("AB+C&D 1", false);
    ASSERT_TRUE(outcome.isSuccess());
    EXPECT_EQ(*outcome.payload(), (OrgPreviewResponse{"Trial School", QStringLiteral("code"),
                                                      QStringLiteral("2026-12-31T00:00:00Z"),
                                                      OrgPreviewResponse::Person{"p1", "Sam"}}));
    const LocalHttpServer::Request sent = w.server.requests().last();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.query.queryItems(QUrl::FullyDecoded),
              (QList<std::pair<QString, QString>>{{"code", "AB+C&D 1"}}));
    EXPECT_EQ(sent.header("accept"), "application/json");
    EXPECT_TRUE(sent.header("authorization").isEmpty());

    // A token from a link travels under t in place of code. The whole list of pairs is compared,
    // so sending both would fail.
    w.preview("link-token", true);
    EXPECT_EQ(w.server.requests().last().query.queryItems(QUrl::FullyDecoded),
              (QList<std::pair<QString, QString>>{{"t", "link-token"}}));
}

TEST(OrgEnrollClient, OnlyAReadable200PreviewSucceeds)
{
    // The organisation's name is required; kind, expiresAt and person may be missing. A 200 is
    // judged by its body alone and does not go through the error codes, so {"error": "seat_limit"}
    // is unknown with 200 but seatLimit with 404. A 201 fails even with a complete body.
    const std::tuple<int, QJsonObject, std::optional<E>> cases[] = {
        {200, previewBody, std::nullopt},
        {200, without(without(without(previewBody, "kind"), "expiresAt"), "person"), std::nullopt},
        {200, without(previewBody, "org"), E::unknown},
        {200, with(previewBody, "org", QJsonObject{}), E::unknown},
        {200, QJsonObject{{"error", "seat_limit"}}, E::unknown},
        {201, previewBody, E::unknown},
        {404, QJsonObject{{"error", "seat_limit"}}, E::seatLimit},
    };
    for (const auto& [status, body, error] : cases) {
        SCOPED_TRACE(json(body).toStdString());
        EnrollWorld w;
        w.answer(status, json(body));
        const auto outcome = w.preview();
        EXPECT_EQ(outcome.error(), error);
    }
}

TEST(OrgEnrollClient, RedeemWritesTheRequestAsTheServiceReadsIt)
{
    EnrollWorld w;
    w.answer(200, json(redeemBody));
    const auto outcome = w.redeem("CODE-1", false, "p1", true);
    ASSERT_TRUE(outcome.isSuccess());
    EXPECT_EQ(outcome.payload()->token, QStringLiteral("org-access"));
    EXPECT_EQ(outcome.payload()->device, (OrgRedeemResponse::Device{"rec-1", "device-uuid"}));
    EXPECT_EQ(outcome.payload()->fleetRef, QStringLiteral("F-1"));
    // handOver() turns the answer into the form that SessionHandOver::adopt takes. The record id
    // comes from device.id, not from the identifier the Mac sent, and an organisation's Mac has no
    // pairing credential.
    const HandedOverSession session = outcome.payload()->handOver();
    EXPECT_EQ(session.accessToken, QStringLiteral("org-access"));
    EXPECT_EQ(session.refreshToken, QStringLiteral("org-refresh"));
    EXPECT_EQ(session.expiresIn, 3600);
    EXPECT_EQ(session.refreshExpiresIn, 2592000);
    EXPECT_EQ(session.deviceRecordId, QStringLiteral("rec-1"));
    EXPECT_EQ(session.pairingCredential, std::nullopt);
    EXPECT_EQ(session.role, DeviceRole::fleet);
    EXPECT_EQ(w.lastBody(), (QJsonObject{{"code", "CODE-1"},
                                         {"client_id", "VeskRuzav-app-enroll"},
                                         {"unique_device_id", "device-uuid"},
                                         {"device_name", "Sam's Mac"},
                                         {"device_type", "MAC"},
                                         {"app_version", "2.4 (118)"},
                                         {"person", QJsonObject{{"personId", "p1"}}}}));
    const LocalHttpServer::Request sent = w.server.requests().last();
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_EQ(sent.header("accept"), "application/json");
    EXPECT_TRUE(sent.header("authorization").isEmpty());

    // With isToken set, the value moves from code to token and the code key is left out entirely,
    // not sent empty. A typed name goes under name instead of personId.
    w.redeem("link-token", true, "Sam Smith", false);
    EXPECT_FALSE(w.lastBody().contains("code"));
    EXPECT_EQ(w.lastBody().value("token"), QJsonValue("link-token"));
    EXPECT_EQ(w.lastBody().value("person"), QJsonValue(QJsonObject{{"name", "Sam Smith"}}));
    w.redeem("CODE-1", false, "", false);
    EXPECT_EQ(w.lastBody().value("person"), QJsonValue(QJsonObject{{"name", ""}}));
}

TEST(OrgEnrollClient, OnlyAReadable200RedeemSucceeds)
{
    // fleet_ref may be missing, but the refresh token and the device's uniqueDeviceId may not, and
    // the string "3600" is not converted to a number. In the last row the body's code wins over
    // the status: 423 alone would mean locked.
    const std::tuple<int, QJsonObject, std::optional<E>> cases[] = {
        {200, redeemBody, std::nullopt},
        {200, without(redeemBody, "fleet_ref"), std::nullopt},
        {200, without(redeemBody, "refresh_token"), E::unknown},
        {200, with(redeemBody, "expires_in", "3600"), E::unknown},
        {200, with(redeemBody, "device", QJsonObject{{"id", "rec-1"}}), E::unknown},
        {204, QJsonObject{}, E::unknown},
        {410, QJsonObject{}, E::tokenExhausted},
        {423, QJsonObject{{"error", "seat_limit"}}, E::seatLimit},
    };
    for (const auto& [status, body, error] : cases) {
        SCOPED_TRACE(json(body).toStdString());
        EnrollWorld w;
        w.answer(status, json(body));
        EXPECT_EQ(w.redeem().error(), error);
    }
}

TEST(OrgEnrollClient, NoAnswerWithinTwentySecondsIsNoConnection)
{
    EnrollWorld w;
    // The answer is held back so that it does not arrive while the test moves the clock; what ends
    // the call is then the client's own limit.
    w.answer(200, json(previewBody), 3s);
    std::optional<OrgEnrollOutcome<OrgPreviewResponse>> outcome;
    // Started without waiting, because the limit passes only when this test advances the clock.
    w.client->preview("CODE-1", false).then([&](OrgEnrollOutcome<OrgPreviewResponse> o) { outcome = o; });
    // The clock must not move before the request has reached the server, or the 20 seconds might
    // not yet be counting.
    ASSERT_TRUE(eventually([&] { return w.server.requests().size() == 1; }));
    w.clock.advance(19s);
    // Gives a callback that fired too early the chance to run, so the next check can catch it at
    // 19 s. One more second makes 20, the limit itself.
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome.has_value());
    w.clock.advance(1s);
    ASSERT_TRUE(eventually([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->error(), E::network);

    w.server.stop();
    EXPECT_EQ(w.redeem().error(), E::network);
}

TEST(OrgEnrollClient, TalksOnlyToHttpsOrThisMachine)
{
    // The override is shared by the whole process, so it is put back at the end. The checks
    // between are EXPECTs, which go on after a failure; an ASSERT would return before the last
    // line and leave later tests with the wrong address.
    const std::optional<QString> before = AccountServiceAddress::currentOverride();
    platform::ManualClock clock;
    // Plain http to another host is not reported as an error: the client falls back to the default
    // root. For localhost plain http is accepted and the address, port included, is kept.
    AccountServiceAddress::setOverride(QStringLiteral("http://enrol.example.com/"));
    EXPECT_EQ(OrgEnrollClient(clock).baseURL(), AccountServiceAddress::defaultRoot());
    AccountServiceAddress::setOverride(QStringLiteral("http://localhost:9000/"));
    EXPECT_EQ(OrgEnrollClient(clock).baseURL(), QUrl("http://localhost:9000/"));
    AccountServiceAddress::setOverride(before);
}

// ---- Against the organisation and pairing service ----------------------------------------------------

namespace {

// A Mac's account side over a private platform: the role, the parent unlock on the manual clock and the
// session hand-over; the announced access tokens are recorded.
struct MacWorld {
    // The callback keeps this, so a MacWorld must stay where it was built and must not be copied
    // or moved.
    MacWorld()
        : unlock(platform.clock(), &platform->standardDefaults())
        , roles(DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(), unlock)
        , handOver({platform->keychain(), platform->standardDefaults(), platform.clock(), roles, nullptr,
                    [this](const QString& token) { announced.append(token); }})
    {
    }

    // Initialisation follows this order, not that of the constructor's list. unlock, roles and
    // handOver are each built from members above them, so platform has to stay first and handOver
    // after roles.
    TestPlatform platform;
    ParentUnlock unlock;
    DeviceRoleState roles;
    SessionHandOver handOver;
    QStringList announced;
};

// Starts a coroutine without waiting for its end, so the caller can advance the clock the
// coroutine sleeps on. The slot is empty until the result arrives. The callback shares its
// ownership, so it still has somewhere to write if a failed ASSERT ends the test early.
template <typename T>
std::shared_ptr<std::optional<T>> startTask(QCoro::Task<T> task)
{
    auto out = std::make_shared<std::optional<T>>();
    task.then([out](T value) { *out = std::move(value); });
    return out;
}

} // namespace

TEST(EnrolmentWithTheService, EnrolsAndHandsTheSessionOver)
{
    FakeOrgService service;
    ASSERT_TRUE(service.start());
    service.addOrganisation("Trial School", "TRIAL-CODE");
    MacWorld mac;
    OrgEnrollClient client(mac.platform.clock(), service.rootAddress());

    const auto wrong = QCoro::waitFor(client.preview("NOT-A-CODE", false));
    EXPECT_EQ(wrong.error(), E::invalidCode);
    const auto preview = QCoro::waitFor(client.preview("TRIAL-CODE", false));
    ASSERT_TRUE(preview.isSuccess()) << orgEnrollErrorName(preview.error().value_or(E::unknown)).toStdString();
    EXPECT_EQ(preview.payload()->orgName, QStringLiteral("Trial School"));

    const auto redeemed =
        QCoro::waitFor(client.redeem("TRIAL-CODE", false, "Sam", false, "mac-uuid", "Sam's Mac", "2.4 (118)"));
    ASSERT_TRUE(redeemed.isSuccess()) << orgEnrollErrorName(redeemed.error().value_or(E::unknown)).toStdString();
    ASSERT_TRUE(mac.handOver.adopt(redeemed.payload()->handOver()));
    EXPECT_EQ(mac.roles.role(), DeviceRole::fleet);
    const QString recordId = redeemed.payload()->device.id;
    // A new OrgSyncService over the same keychain and defaults finds the id, so adopt has stored
    // it and not just held it in memory.
    EXPECT_EQ(OrgSyncService(mac.platform->keychain(), mac.platform->standardDefaults()).deviceRecordId(), recordId);
    ASSERT_TRUE(service.device(recordId));
    EXPECT_EQ(service.device(recordId)->uniqueDeviceId, QStringLiteral("mac-uuid"));
    EXPECT_EQ(TokenStorage::currentAccessToken(mac.platform->keychain()), service.sessionToken(recordId));
    EXPECT_EQ(mac.announced, QStringList{service.sessionToken(recordId)});
}

// A whole enrolment, pairing and parent unlock: the lock PIN, the tokens, the mint secret and the pairing
// credential reach neither a log line nor standard output.
TEST(EnrolmentWithTheService, NoSecretIsEverLogged)
{
    FakeOrgService service;
    ASSERT_TRUE(service.start());
    service.addOrganisation("Trial School", "TRIAL-CODE");
    service.autoApprovePairingAfter(1);
    service.setPairingInterval(0);
    // The right lock PIN and the mistyped one, which must not leak either. The other secrets are
    // added as the run produces them.
    QStringList secrets{QStringLiteral("482913"), QStringLiteral("917364")};
    QString everything;
    {
        LogCapture logs("");
        StdoutCapture out;

        MacWorld fleet;
        OrgEnrollClient enrol(fleet.platform.clock(), service.rootAddress());
        const auto redeemed =
            QCoro::waitFor(enrol.redeem("TRIAL-CODE", false, "Sam", false, "fleet-uuid", "Lab Mac", "2.4 (118)"));
        ASSERT_TRUE(redeemed.isSuccess());
        secrets << redeemed.payload()->token << redeemed.payload()->refreshToken;
        ASSERT_TRUE(fleet.handOver.adopt(redeemed.payload()->handOver()));

        MacWorld child;
        ChildPairingClient pairing(child.platform.clock(), service.rootAddress());
        const auto code = QCoro::waitFor(pairing.requestCode("Sam", "482913", "child-uuid"));
        ASSERT_TRUE(code);
        secrets << code->mintSecret;
        const auto step = startTask(pairing.waitForApproval(*code, "child-uuid", "Sam's Mac"));
        // Each round moves the clock one second and then waits until the task is done or asleep
        // again. Without that wait the clock could run ahead of a request still under way. Thirty
        // rounds bound the loop if approval does not come.
        for (int second = 0; second < 30 && !step->has_value(); ++second) {
            child.platform.clock().advance(1s);
            ASSERT_TRUE(eventually([&] { return step->has_value() || pairing.isSleeping(); }));
        }
        ASSERT_TRUE(step->has_value());
        ASSERT_EQ((*step)->kind, RedeemStep::Kind::paired);
        const ChildSession& session = *(*step)->session;
        secrets << session.token << session.refreshToken << *session.pairingCredential;
        ASSERT_TRUE(child.handOver.adopt(session.handOver()));

        // The parent types a wrong PIN, then the right one.
        LockPinEntryModel entry({&child.platform->standardDefaults(), &child.platform->keychain(),
                                 [&] { return std::make_unique<ChildPairingClient>(child.platform.clock(), service.rootAddress()); },
                                 &child.unlock});
        entry.setPin("917364");
        entry.submit();
        // submit() returns before the service has answered, so the message is read only once
        // busy() is false.
        ASSERT_TRUE(eventually([&] { return !entry.busy(); }));
        EXPECT_EQ(entry.errorMessage(), QStringLiteral("Wrong lock PIN."));
        entry.setPin("482913");
        entry.submit();
        ASSERT_TRUE(eventually([&] { return !entry.busy(); }));
        ASSERT_TRUE(child.roles.isParentUnlocked());
        secrets << *child.unlock.token();
        child.unlock.lock();

        everything = out.finish() + logs.finish();
    }
    for (const QString& secret : secrets) {
        // An empty entry would mean the run did not produce that secret, and as a text always
        // contains the empty string, the search below would fail for the wrong reason.
        ASSERT_FALSE(secret.isEmpty());
        EXPECT_FALSE(everything.contains(secret)) << "a secret was logged";
    }
}

// The road a trial run takes: enrol this Mac, then pair a second one as a child and seed it.
TEST(EnrolmentWithTheService, TheRoadsWithoutForms)
{
    FakeOrgService service;
    ASSERT_TRUE(service.start());
    service.addOrganisation("Trial School", "TRIAL-CODE");
    service.autoApprovePairingAfter(1);

    MacWorld fleet;
    OrgEnrollClient enrol(fleet.platform.clock(), service.rootAddress());
    // enrolThisMac does the preview, the redeem and the hand-over in one call. A wrong code stops
    // it before the hand-over, so the role stays personal.
    const auto wrong = QCoro::waitFor(enrolThisMac(enrol, fleet.handOver, "WRONG", "Sam", "fleet-uuid", "Lab Mac", "2.4"));
    EXPECT_EQ(wrong.error(), E::invalidCode);
    EXPECT_EQ(fleet.roles.role(), DeviceRole::personal);
    const auto enrolled = QCoro::waitFor(enrolThisMac(enrol, fleet.handOver, "TRIAL-CODE", "Sam", "fleet-uuid", "Lab Mac", "2.4"));
    ASSERT_TRUE(enrolled.isSuccess());
    EXPECT_EQ(enrolled.payload()->preview.orgName, QStringLiteral("Trial School"));
    EXPECT_EQ(fleet.roles.role(), DeviceRole::fleet);
    EXPECT_EQ(service.device(enrolled.payload()->redeemed.device.id)->name, QStringLiteral("Lab Mac"));

    MacWorld child;
    ChildPairingClient pairing(child.platform.clock(), service.rootAddress());
    // A PIN the rule refuses sends nothing.
    EXPECT_EQ(QCoro::waitFor(pairThisMac(pairing, child.handOver, "Sam", "123456", "child-uuid", "Mac", {})).kind,
              RedeemStep::Kind::failed);
    // A failed step alone could also come from the service; the zero count shows that "123456" was
    // refused before a request was sent.
    EXPECT_EQ(service.count("/api/v1/pairing/device-code"), 0);
    QString shownCode;
    const auto step = startTask(pairThisMac(pairing, child.handOver, "Sam", "482913", "child-uuid", "Sam's Mac",
                                            [&](const ChildPairingCode& code) { shownCode = code.code; }));
    for (int second = 0; second < 30 && !step->has_value(); ++second) {
        child.platform.clock().advance(1s);
        ASSERT_TRUE(eventually([&] { return step->has_value() || pairing.isSleeping(); }));
    }
    ASSERT_TRUE(step->has_value());
    ASSERT_EQ((*step)->kind, RedeemStep::Kind::paired);
    EXPECT_EQ(shownCode, service.pairingCodes().last());
    EXPECT_EQ(child.roles.role(), DeviceRole::familyChild);
    const QString recordId = (*step)->session->device->id;

    // The seed makes its own client through the first function and calls the last one with the
    // parent unlocked. The lambdas capture locals by reference, which holds because waitFor
    // returns only after the seeding has ended.
    ChildPairingSeed seed({[&] { return std::make_unique<ChildPairingClient>(child.platform.clock(), service.rootAddress()); },
                           child.unlock, child.roles, child.platform->standardDefaults(),
                           [&](QStringList ids) -> QCoro::Task<bool> {
                               EXPECT_EQ(ids, QStringList{recordId});
                               EXPECT_TRUE(child.roles.isParentUnlocked());
                               co_return true;
                           }});
    QCoro::waitFor(seed.seedAfterPairing(recordId, *(*step)->session->pairingCredential, "482913"));
    // The PIN is traded for one delegation, and the unlock is closed again by the time the seeding
    // ends.
    EXPECT_FALSE(child.unlock.isUnlocked());
    EXPECT_EQ(service.acceptedCount("/api/v1/pairing/delegate"), 1);
}
