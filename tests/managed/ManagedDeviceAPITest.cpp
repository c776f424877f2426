/*
 * Runs the parent's client for managed phones against a fake organisation service over local HTTP
 * and checks both the answers it returns and the requests it sends. Most tests share a fixture
 * with one parent, one child and one iPhone whose record stands at revision 4. An edit carries the
 * revision it was based on, and the service takes it only while that is still the current one.
 * Some tests let the fake service decide, while others queue a ready-made status and body to pin
 * how the client reads them. The last two cover where the access token comes from and a complete
 * trial scenario loaded from a file.
 */
#include "managed/ManagedDeviceAPI.h"

#include "account/RefreshCoordinator.h"
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "session/VeskIdManager.h"

#include "support/Eventually.h"
#include "support/FakeManagedDevices.h"
#include "support/FakeOrgService.h"
#include "support/TestPlatform.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = ManagedDeviceService::Answer;
using Kind = ManagedDeviceService::Answer::Kind;
using Locate = ManagedDeviceService::LocateResult;

namespace {

// The location flag switches location sharing in the policy. The locate test turns it off to
// provoke a conflict.
QJsonObject policyJson(bool location = true)
{
    return QJsonObject{{"level", "high"},
                       {"paused", false},
                       {"sites", QJsonArray{"games.example.com"}},
                       {"blockedApps", QJsonArray{"com.example.chat"}},
                       {"approveNewApps", false},
                       {"location", location},
                       {"locationEvery", 5}};
}

// Revision 4 is the base of the fixture: edits sent with 4 are accepted until one of them has been
// stored, which moves the record on to 5.
QJsonObject recordJson(bool location = true)
{
    return QJsonObject{{"state", "enrolled"},
                       {"policy", policyJson(location)},
                       {"policyRev", 4},
                       {"apps", QJsonArray{QJsonObject{{"id", "com.example.chat"}, {"pending", false}, {"apple", false}}}},
                       {"location", QJsonObject{{"state", 2}}}};
}

// Holds the clock, the fake services and the client for one test. The tests pass the token into
// each call themselves; the client's own token source merely returns the same member.
class ManagedDeviceAPITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service has to be running before the client is made, because the client is given its
        // root address.
        ASSERT_TRUE(org.start());
        parent = org.addParent("Pat Rivers", "pat@example.com", "parent-pat");
        const QString sam = org.addChildUser("Sam");
        org.setSupervision(parent.recordId, sam);
        FakeOrgService::ChildDeviceSetup phone;
        phone.uniqueDeviceId = "sam-iphone";
        phone.name = "Sam's iPhone";
        phone.type = "IOS";
        phoneId = org.addSupervisedDevice(sam, phone, "device-sam-iphone");
        // Supervising a device does not by itself give it a managed record; that is added here as
        // a separate step.
        managed.addManagedDevice(phoneId, recordJson());
        token = parent.accessToken;
        api = std::make_unique<ManagedDeviceAPI>(
            t.clock(), [this]() -> QCoro::Task<std::optional<QString>> { co_return token; }, org.rootAddress());
    }

    // Another family: a parent of their own with a child's phone that has a managed record.
    QString otherFamilysPhone()
    {
        // The other phone gets a full record of its own. A "missing" answer for it therefore comes
        // from the family boundary and not from a lack of data.
        const FakeOrgService::Session other = org.addParent("Alex Stone", "alex@example.com", "parent-alex");
        const QString kim = org.addChildUser("Kim");
        org.setSupervision(other.recordId, kim);
        FakeOrgService::ChildDeviceSetup phone;
        phone.uniqueDeviceId = "kim-iphone";
        phone.name = "Kim's iPhone";
        phone.type = "IOS";
        const QString id = org.addSupervisedDevice(kim, phone, "device-kim-iphone");
        managed.addManagedDevice(id, recordJson());
        return id;
    }

    ManagedDevice::Policy editedPolicy() const
    {
        // The optional is dereferenced unchecked, so policyJson() must remain something that
        // fromJson accepts.
        ManagedDevice::Policy policy = *ManagedDevice::Policy::fromJson(policyJson());
        // One extra site makes the edit differ from the stored policy, so a test can tell whether
        // it was written.
        policy.sites << "videos.example.com";
        return policy;
    }

    // Copies the logged requests whose target begins with the prefix and keeps their order, so
    // last() is the newest. Requests to other parts of the service are left out of the counts.
    QList<LocalHttpServer::Request> requestsBelow(const QByteArray& prefix) const
    {
        QList<LocalHttpServer::Request> found;
        for (const LocalHttpServer::Request& request : org.httpRequests()) {
            if (request.target.startsWith(prefix))
                found << request;
        }
        return found;
    }

    // The order of these members matters. The managed devices are built on the organisation
    // service, and the client comes last so that it is destroyed first, while the clock and the
    // service it uses still exist.
    TestPlatform t;
    FakeOrgService org;
    FakeManagedDevices managed{org};
    FakeOrgService::Session parent;
    QString phoneId;
    QString token;
    std::unique_ptr<ManagedDeviceAPI> api;
};

} // namespace

TEST_F(ManagedDeviceAPITest, TheRecordIsReadWithTheParentsBearerToken)
{
    const Answer answer = QCoro::waitFor(api->fetchDevice(phoneId, token));
    ASSERT_EQ(answer.kind, Kind::ok);
    // The parsed record is compared as a whole with the JSON it was served from, so a field lost
    // or altered on the way would show.
    EXPECT_EQ(answer.device, ManagedDevice::fromJson(recordJson()));

    const QList<LocalHttpServer::Request> sent = requestsBelow("/managed-devices/");
    // Exactly one request: reading a record causes no extra call below this path.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].target, "/managed-devices/api/devices/device-sam-iphone");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + token.toUtf8());
    EXPECT_TRUE(sent[0].body.isEmpty());
}

TEST_F(ManagedDeviceAPITest, TheServicesAnswersMapToOkMissingStaleAndFailed)
{
    // A state alone is enough to make a record. The "no record" case shows the reverse: a 200 with
    // a revision but no state is a failure.
    const QByteArray onlyState = R"({"state":"enrolled"})";
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        Kind kind;
    };
    // Only an exact 200 can be a success; 201 with a good record still fails. For 404 and 409 the
    // status decides, even though the body holds a valid record.
    const QList<Case> cases = {
        {"ok", 200, onlyState, Kind::ok},
        {"ok, empty body", 200, "", Kind::failed},
        {"ok, no record", 200, R"({"policyRev":1})", Kind::failed},
        {"created", 201, onlyState, Kind::failed},
        {"no content", 204, "", Kind::failed},
        {"redirect", 302, onlyState, Kind::failed},
        {"unauthorised", 401, "", Kind::failed},
        {"forbidden", 403, "", Kind::failed},
        {"missing", 404, onlyState, Kind::missing},
        {"stale", 409, onlyState, Kind::stale},
        {"throttled", 429, "", Kind::failed},
        {"server", 500, onlyState, Kind::failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        managed.answerNext(c.status, c.body);
        EXPECT_EQ(QCoro::waitFor(api->fetchDevice(phoneId, token)).kind, c.kind);
        // A queued answer serves one request, so it is queued again for the update.
        managed.answerNext(c.status, c.body);
        EXPECT_EQ(QCoro::waitFor(api->updatePolicy(phoneId, token, editedPolicy(), 4)).kind, c.kind);
    }
    // A PUT answered with a record of only its state is that record, without a policy.
    managed.answerNext(200, onlyState);
    const Answer answer = QCoro::waitFor(api->updatePolicy(phoneId, token, editedPolicy(), 4));
    // The answer holds what the service returned. The policy that was just sent is not filled in
    // when the returned record lacks one.
    ASSERT_TRUE(answer.device);
    EXPECT_FALSE(answer.device->policy);
}

TEST_F(ManagedDeviceAPITest, WithoutALiveParentSessionTheServiceRefusesAndNothingChanges)
{
    // This token is real and comes from the same service, but it belongs to a fleet device and not
    // to a parent. The organisation has to exist before a device can join it, hence the small
    // function called on the spot.
    const FakeOrgService::Session fleet = [&] {
        org.addOrganisation("School", "SCHOOL-1");
        return org.addFleetDevice("SCHOOL-1", "lab-mac");
    }();
    for (const QString& wrong : {QString(), QStringLiteral("not-a-token"), fleet.accessToken}) {
        SCOPED_TRACE(wrong.toStdString());
        EXPECT_EQ(QCoro::waitFor(api->fetchDevice(phoneId, wrong)).kind, Kind::failed);
        EXPECT_EQ(QCoro::waitFor(api->updatePolicy(phoneId, wrong, editedPolicy(), 4)).kind, Kind::failed);
        EXPECT_EQ(QCoro::waitFor(api->requestLocate(phoneId, wrong)).kind, Locate::Kind::failed);
        // A refusal gives no list at all, which a caller can tell apart from an empty list for a
        // range without points.
        EXPECT_EQ(QCoro::waitFor(api->fetchLocations(phoneId, wrong, org.now().addDays(-1), org.now())), std::nullopt);
    }
    // An expired session is no better.
    org.advanceTime(std::chrono::hours(2));
    EXPECT_EQ(QCoro::waitFor(api->updatePolicy(phoneId, token, editedPolicy(), 4)).kind, Kind::failed);
    // These counts cover the whole test, the wrong tokens as well as the expired one. The record
    // must still equal the one the fixture stored, revision included.
    EXPECT_EQ(managed.storedPolicies(), 0);
    EXPECT_EQ(managed.askedLocates(), 0);
    EXPECT_EQ(managed.record(phoneId), recordJson());
}

TEST_F(ManagedDeviceAPITest, AnotherFamilysPhoneOrAPhoneWithoutARecordIsMissingAndNeverWritten)
{
    const QString kimsPhone = otherFamilysPhone();
    FakeOrgService::ChildDeviceSetup android;
    // The type is left unset on purpose. The phone belongs to the right child and has a record, so
    // only its type can make it missing.
    android.uniqueDeviceId = "sam-android";
    const QString samsAndroid = org.addSupervisedDevice(org.userOfDevice(phoneId), android, "device-sam-android");
    managed.addManagedDevice(samsAndroid, recordJson()); // not a managed phone: not IOS

    for (const QString& id : {kimsPhone, samsAndroid, QStringLiteral("device-nobody")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(QCoro::waitFor(api->fetchDevice(id, token)).kind, Kind::missing);
        EXPECT_EQ(QCoro::waitFor(api->updatePolicy(id, token, editedPolicy(), 4)).kind, Kind::missing);
        // A locate result has no kind for a missing phone; the same refusal appears there as a
        // failure.
        EXPECT_EQ(QCoro::waitFor(api->requestLocate(id, token)).kind, Locate::Kind::failed);
    }
    EXPECT_EQ(managed.record(kimsPhone), recordJson());
    EXPECT_EQ(managed.storedPolicies(), 0);
    EXPECT_EQ(managed.askedLocates(), 0);
}

TEST_F(ManagedDeviceAPITest, APolicyEditOnTheLoadedRevisionIsStoredAndAStaleOneChangesNothing)
{
    const Answer stored = QCoro::waitFor(api->updatePolicy(phoneId, token, editedPolicy(), 4));
    ASSERT_EQ(stored.kind, Kind::ok);
    // Storing an edit raises the revision by one, from 4 to 5, and the answer already carries the
    // new number for the next edit.
    EXPECT_EQ(stored.device->policyRev, 5);
    EXPECT_EQ(stored.device->policy, editedPolicy());
    const QList<LocalHttpServer::Request> sent = requestsBelow("/managed-devices/");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "PUT");
    EXPECT_EQ(sent[0].target, "/managed-devices/api/devices/device-sam-iphone/policy");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    // The revision travels in the body together with the policy, which is how the service can
    // notice an edit based on an old record.
    EXPECT_EQ(QJsonDocument::fromJson(sent[0].body).object(), editedPolicy().body(4));

    // The same edit again still carries revision 4: the service has moved on.
    ManagedDevice::Policy other = editedPolicy();
    other.level = "off";
    // The service holds 5 by now and the edit says 4, so it is turned down. The checks below make
    // sure that neither the revision nor the level moved.
    EXPECT_EQ(QCoro::waitFor(api->updatePolicy(phoneId, token, other, 4)).kind, Kind::stale);
    EXPECT_EQ(managed.record(phoneId)->value("policyRev"), 5);
    EXPECT_EQ(managed.record(phoneId)->value("policy").toObject()["level"], "high");
    EXPECT_EQ(managed.storedPolicies(), 1);

    // A change made elsewhere (another parent's Mac) moves the revision on too.
    managed.setPolicy(phoneId, policyJson(false));
    EXPECT_EQ(QCoro::waitFor(api->updatePolicy(phoneId, token, other, 5)).kind, Kind::stale);
    // Reading the record again is the way out of a stale answer: it yields revision 6, and the
    // same edit then goes through.
    const Answer reread = QCoro::waitFor(api->fetchDevice(phoneId, token));
    ASSERT_EQ(reread.kind, Kind::ok);
    EXPECT_EQ(reread.device->policyRev, 6);
    EXPECT_EQ(QCoro::waitFor(api->updatePolicy(phoneId, token, other, 6)).kind, Kind::ok);
    EXPECT_EQ(managed.record(phoneId)->value("policy").toObject()["level"], "off");
}

TEST_F(ManagedDeviceAPITest, APolicyThatCannotBeWrittenAsItIsSendsNothingAndFails)
{
    // A lone surrogate has no UTF-8 form. Written out anyway, it would be replaced and a different
    // site stored than the one entered, so the client refuses the whole policy before sending.
    ManagedDevice::Policy broken = editedPolicy();
    broken.sites << QString(QChar(0xD800)) + "bad.example.com"; // a lone surrogate
    EXPECT_EQ(ManagedDeviceAPI::policyBody(broken, 4), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(api->updatePolicy(phoneId, token, broken, 4)).kind, Kind::failed);
    // The level is a single string outside the site list and is checked too, here with a low
    // surrogate in place of a high one.
    ManagedDevice::Policy brokenLevel = editedPolicy();
    brokenLevel.level = QString(QChar(0xDC00));
    EXPECT_EQ(QCoro::waitFor(api->updatePolicy(phoneId, token, brokenLevel, 4)).kind, Kind::failed);
    // Covers both attempts: a policy that cannot be written causes no request at all, not even a
    // partial one.
    EXPECT_TRUE(requestsBelow("/managed-devices/").isEmpty());
    EXPECT_EQ(ManagedDeviceAPI::policyBody(editedPolicy(), 4),
              QJsonDocument(editedPolicy().body(4)).toJson(QJsonDocument::Compact));
}

TEST_F(ManagedDeviceAPITest, TheDeviceIdIsOneEncodedPathSegmentWhateverItHolds)
{
    const QString samsUser = org.userOfDevice(phoneId);
    // Each id holds something that could change the meaning of an address: separators, a query, a
    // fragment, parent steps, an escape that is already there, a space, a non-ASCII letter and a
    // semicolon.
    const QStringList ids = {"a/b", "x?y=1", "x#y", "../policy", "a/../../b", "..%2F", "with space", "naïve", "a;b"};
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        FakeOrgService::ChildDeviceSetup phone;
        phone.uniqueDeviceId = "u-" + id;
        phone.type = "IOS";
        ASSERT_EQ(org.addSupervisedDevice(samsUser, phone, id), id);
        QJsonObject record = recordJson();
        // Reading this value back proves that the answer belongs to the requested id and not to
        // another record with the same content.
        record["protection"] = id; // tells the records apart
        managed.addManagedDevice(id, record);

        const Answer read = QCoro::waitFor(api->fetchDevice(id, token));
        ASSERT_EQ(read.kind, Kind::ok);
        EXPECT_EQ(read.device->protection, id);
        EXPECT_EQ(QCoro::waitFor(api->updatePolicy(id, token, editedPolicy(), 4)).kind, Kind::ok);
        EXPECT_EQ(managed.record(id)->value("policyRev"), 5);
        const QByteArray target = requestsBelow("/managed-devices/").last().target;
        // The id is encoded exactly once. "a/b" becomes "a%2Fb", and the percent sign in "..%2F"
        // is itself escaped to give "..%252F", so the service decodes it back to the original
        // text.
        EXPECT_EQ(target, "/managed-devices/api/devices/" + QUrl::toPercentEncoding(id) + "/policy");
        EXPECT_EQ(managed.requestedIds().last(), id);
    }
    // Sam's own phone was never reached by another id's edit.
    EXPECT_EQ(managed.record(phoneId)->value("policyRev"), 4);

    // Ids that cannot be one segment are sent nowhere.
    const qsizetype before = requestsBelow("/managed-devices/").size();
    // Escaping cannot help with these. An empty id leaves an empty segment, and dots are
    // unreserved characters, so "." and ".." would still be read as path steps. The client fails
    // them locally.
    for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(ManagedDeviceAPI::deviceAddress(org.rootAddress(), id), std::nullopt);
        EXPECT_EQ(QCoro::waitFor(api->fetchDevice(id, token)).kind, Kind::failed);
        EXPECT_EQ(QCoro::waitFor(api->updatePolicy(id, token, editedPolicy(), 4)).kind, Kind::failed);
        EXPECT_EQ(QCoro::waitFor(api->requestLocate(id, token)).kind, Locate::Kind::failed);
        EXPECT_EQ(QCoro::waitFor(api->fetchLocations(id, token, org.now().addDays(-1), org.now())), std::nullopt);
    }
    // Compared with the earlier count because the ids above have already caused requests.
    EXPECT_EQ(requestsBelow("/managed-devices/").size(), before);
}

TEST_F(ManagedDeviceAPITest, ALocateRequestIsAskedThenThrottledWithinTheWindowAndConflictsWithSharingOff)
{
    const Locate first = QCoro::waitFor(api->requestLocate(phoneId, token));
    ASSERT_EQ(first.kind, Locate::Kind::asked);
    // The service stamps the request in whole seconds, so the comparison leaves room for the time
    // the call itself takes.
    EXPECT_NEAR(double(first.asked), double(org.now().toSecsSinceEpoch()), 2);
    const QList<LocalHttpServer::Request> sent = requestsBelow("/managed-devices/");
    EXPECT_EQ(sent.last().method, "POST");
    EXPECT_EQ(sent.last().target, "/managed-devices/api/devices/device-sam-iphone/locate");
    EXPECT_EQ(sent.last().body, "{}");
    EXPECT_EQ(sent.last().header("Content-Type"), "application/json");

    // No time has passed since the first request, so the second falls into the throttle window; 31
    // seconds later the window is over.
    EXPECT_EQ(QCoro::waitFor(api->requestLocate(phoneId, token)).kind, Locate::Kind::throttled);
    org.advanceTime(31s);
    EXPECT_EQ(QCoro::waitFor(api->requestLocate(phoneId, token)).kind, Locate::Kind::asked);

    // Puts a record without location sharing in place of the first one.
    managed.addManagedDevice(phoneId, recordJson(false));
    // The last accepted request has to be out of the window again. Otherwise throttling could hide
    // the conflict that is wanted here.
    org.advanceTime(31s);
    EXPECT_EQ(QCoro::waitFor(api->requestLocate(phoneId, token)).kind, Locate::Kind::conflict);
    // Only the two accepted requests count; the throttled and the conflicting one leave no trace.
    EXPECT_EQ(managed.askedLocates(), 2);
}

TEST_F(ManagedDeviceAPITest, LocateAnswersMapToAskedConflictThrottledAndFailed)
{
    struct Case {
        int status;
        QByteArray body;
        Locate expected;
    };
    // For a 200 the body must be an object with a whole number under "asked". Zero is valid and
    // extra keys are ignored, while a string, 1.5 or an array fails. For 409 and 429 the status
    // alone decides, so the body need not even be JSON.
    const QList<Case> cases = {
        {200, R"({"asked":0})", {Locate::Kind::asked, 0}},
        {200, R"({"asked":1765900000,"note":"x"})", {Locate::Kind::asked, 1765900000}},
        {200, R"({"asked":"1765900000"})", {Locate::Kind::failed, 0}},
        {200, R"({"asked":1.5})", {Locate::Kind::failed, 0}},
        {200, R"({})", {Locate::Kind::failed, 0}},
        {200, R"({"other":1})", {Locate::Kind::failed, 0}},
        {200, R"([1])", {Locate::Kind::failed, 0}},
        {200, "", {Locate::Kind::failed, 0}},
        {429, "not json", {Locate::Kind::throttled, 0}},
        {429, R"({"asked":3})", {Locate::Kind::throttled, 0}},
        {409, "", {Locate::Kind::conflict, 0}},
        {404, R"({"asked":3})", {Locate::Kind::failed, 0}},
        {201, R"({"asked":3})", {Locate::Kind::failed, 0}},
        {500, "", {Locate::Kind::failed, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        SCOPED_TRACE(c.body.toStdString());
        managed.answerNext(c.status, c.body);
        // The whole result is compared, so the time has to be 0 for each kind other than asked,
        // even when the body of a 429 or 404 names one.
        EXPECT_EQ(QCoro::waitFor(api->requestLocate(phoneId, token)), c.expected);
    }
}

TEST_F(ManagedDeviceAPITest, LocationsAreReadForARangeInMillisecondsAndAnswerALocateWhenThePhoneReports)
{
    const qint64 now = org.now().toSecsSinceEpoch();
    // Points lie two hours, one hour and one minute back. The range below leaves out the first and
    // takes in the other two.
    managed.addPoints(phoneId, QJsonArray{QJsonObject{{"t", now - 7200}, {"lat", 52.5}, {"lng", 13.4}, {"acc", 10}},
                                          QJsonObject{{"t", now - 3600}, {"lat", 52.6}, {"lng", 13.5}, {"acc", 20}},
                                          QJsonObject{{"t", now - 60}, {"lat", 52.7}, {"lng", 13.6}, {"acc", 30}}});
    // The limits carry odd milliseconds on purpose: one before the second point and 999 after the
    // last. A client that cut them to whole seconds would send other numbers than the ones
    // compared below.
    const QDateTime from = QDateTime::fromMSecsSinceEpoch((now - 3600) * 1000 - 1, QTimeZone::utc());
    const QDateTime to = QDateTime::fromMSecsSinceEpoch((now - 60) * 1000 + 999, QTimeZone::utc());
    const std::optional<QList<ManagedDevice::Point>> points = QCoro::waitFor(api->fetchLocations(phoneId, token, from, to));
    ASSERT_TRUE(points);
    EXPECT_EQ(*points, (QList<ManagedDevice::Point>{{now - 3600, 52.6, 13.5, 20, std::nullopt},
                                                    {now - 60, 52.7, 13.6, 30, std::nullopt}}));
    const LocalHttpServer::Request sent = requestsBelow("/managed-devices/").last();
    EXPECT_EQ(sent.path, "/managed-devices/api/devices/device-sam-iphone/locations");
    EXPECT_EQ(sent.query.queryItemValue("from"), QString::number(from.toMSecsSinceEpoch()));
    EXPECT_EQ(sent.query.queryItemValue("to"), QString::number(to.toMSecsSinceEpoch()));

    // An empty range is an empty list; the phone answers a locate on the next read.
    const QDateTime past = QDateTime::fromSecsSinceEpoch(now - 90000, QTimeZone::utc());
    // The range is a minute long and 25 hours back, well before the oldest point. Nothing found is
    // still a successful read, so the result is an empty list.
    EXPECT_EQ(QCoro::waitFor(api->fetchLocations(phoneId, token, past, past.addSecs(60))), QList<ManagedDevice::Point>{});
    managed.answerLocatesAfterReads(1);
    const Locate asked = QCoro::waitFor(api->requestLocate(phoneId, token));
    ASSERT_EQ(asked.kind, Locate::Kind::asked);
    // Ten seconds either side of now takes in the phone's answer but not the stored point from a
    // minute ago, which is why exactly one point is expected.
    const auto latest = QCoro::waitFor(api->fetchLocations(phoneId, token, org.now().addSecs(-10), org.now().addSecs(10)));
    ASSERT_TRUE(latest);
    ASSERT_EQ(latest->size(), 1);
    // The point repeats the time of the request it answers. A caller can match the two and tell a
    // fresh answer from an ordinary report.
    EXPECT_EQ(latest->first().asked, asked.asked);
    // The answer carries the latitude of the newest stored point, 52.7.
    EXPECT_EQ(latest->first().lat, 52.7);
}

TEST_F(ManagedDeviceAPITest, ALocationsAnswerOtherThanAPageIsNothing)
{
    struct Case {
        int status;
        QByteArray body;
        std::optional<QList<ManagedDevice::Point>> expected;
    };
    // One incomplete point spoils the whole page: {"t":5} alone gives nothing, not a shorter list.
    // "asked" is optional in a point. A status other than 200 gives nothing even with a
    // well-formed page.
    const QList<Case> cases = {
        {200, R"({"points":[]})", QList<ManagedDevice::Point>{}},
        {200, R"({"points":[{"t":5,"lat":1,"lng":2,"acc":3,"asked":4}]})", QList<ManagedDevice::Point>{{5, 1, 2, 3, 4}}},
        {200, R"({})", std::nullopt},
        {200, R"({"points":[{"t":5}]})", std::nullopt},
        {200, "", std::nullopt},
        {201, R"({"points":[]})", std::nullopt},
        {404, R"({"points":[]})", std::nullopt},
        {409, R"({"points":[]})", std::nullopt},
        {500, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        SCOPED_TRACE(c.body.toStdString());
        managed.answerNext(c.status, c.body);
        EXPECT_EQ(QCoro::waitFor(api->fetchLocations(phoneId, token, org.now().addDays(-7), org.now())), c.expected);
    }
}

TEST_F(ManagedDeviceAPITest, ARequestWithoutAnAnswerFailsAfterTwentySecondsOnTheClock)
{
    // One answer, held back for 30 seconds and thus longer than the client is willing to wait.
    managed.answerNext(200, R"({"state":"enrolled"})", 1, 30s);
    std::optional<Answer> answer;
    // The closure outlives the task: its captures are read when the task resumes.
    const auto fetch = [&]() -> QCoro::Task<> { answer = co_await api->fetchDevice(phoneId, token); };
    QCoro::Task<> running = fetch();
    // The request must have reached the service before the clock is moved; time advanced earlier
    // would not count towards its limit.
    ASSERT_TRUE(eventually([&] { return managed.count("device") == 1; }));
    t.clock().advance(19s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer);
    // 19 + 1 reaches the limit of 20 seconds exactly, and the waiting call must then end by
    // itself.
    t.clock().advance(1s);
    ASSERT_TRUE(eventually([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->kind, Kind::failed);
}

TEST_F(ManagedDeviceAPITest, ARequestRunningWhenTheClientGoesAwayEndsAsAFailure)
{
    managed.answerNext(200, R"({"state":"enrolled"})", 1, 30s);
    std::optional<Answer> answer;
    const auto fetch = [&]() -> QCoro::Task<> { answer = co_await api->fetchDevice(phoneId, token); };
    QCoro::Task<> running = fetch();
    ASSERT_TRUE(eventually([&] { return managed.count("device") == 1; }));
    // The client is destroyed while a call still waits inside it. The waiting task has to be
    // resumed with a failure; if it were simply dropped, its caller would hang.
    api.reset();
    ASSERT_TRUE(eventually([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->kind, Kind::failed);
}

TEST_F(ManagedDeviceAPITest, AnAnswerLargerThanTheLimitIsAFailure)
{
    // Builds a valid record of exactly the given size. The 2 stands for the closing quote and
    // brace: the opening part is 27 bytes, so a size of 100 takes 71 filler characters, and 27 +
    // 71 + 2 = 100.
    const auto padded = [](qint64 size) {
        QByteArray body = R"({"state":"enrolled","pad":")";
        body += QByteArray(size - body.size() - 2, 'x');
        body += "\"}";
        return body;
    };
    // The limit itself is still allowed. One byte more fails, although the JSON is just as valid,
    // so size is the only difference between the two calls.
    managed.answerNext(200, padded(ManagedDeviceAPI::answerByteLimit));
    EXPECT_EQ(QCoro::waitFor(api->fetchDevice(phoneId, token)).kind, Kind::ok);
    managed.answerNext(200, padded(ManagedDeviceAPI::answerByteLimit + 1));
    EXPECT_EQ(QCoro::waitFor(api->fetchDevice(phoneId, token)).kind, Kind::failed);
}

TEST_F(ManagedDeviceAPITest, NothingListensThereIsAFailure)
{
    LocalHttpServer closed;
    // The server is started only to obtain an address on this machine and is then stopped, so a
    // connection to it finds no listener.
    ASSERT_TRUE(closed.start());
    const QUrl address = closed.url("/");
    closed.stop();
    // The token source is empty. Asking for a token then gives nothing, while calls that are
    // handed a token still go out and fail at the connection.
    ManagedDeviceAPI unreachable(t.clock(), {}, address);
    EXPECT_EQ(QCoro::waitFor(unreachable.accessToken()), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(unreachable.fetchDevice(phoneId, token)).kind, Kind::failed);
    EXPECT_EQ(QCoro::waitFor(unreachable.requestLocate(phoneId, token)).kind, Locate::Kind::failed);
    EXPECT_EQ(QCoro::waitFor(unreachable.fetchLocations(phoneId, token, org.now().addDays(-1), org.now())), std::nullopt);
}

TEST(ManagedDeviceAPIToken, TheSessionIsRefreshedFirstAndASignedOutOrGoneAccountGivesNoToken)
{
    TestPlatform t;
    LocalHttpServer accountService;
    int refreshes = 0;
    accountService.route("POST", "/api/auth/refresh", [&refreshes](const LocalHttpServer::Request&) {
        ++refreshes;
        // The refresh is refused with a server error, so this test never gets a working session;
        // what counts is that the attempt was made.
        return LocalHttpServer::Response{503, "{}", "application/json"};
    });
    ASSERT_TRUE(accountService.start());
    // A refresh token and no access token: a refresh is due.
    SessionTokenStore(t->keychain(), StorageKeys::sessionService).write(StorageKeys::refreshToken, QStringLiteral("R1"));
    RefreshCoordinator coordinator(t->keychain(), t.clock(), accountService.url("/"));

    VeskIdManager::Services services;
    services.keychain = &t->keychain();
    services.standardDefaults = &t->standardDefaults();
    services.clock = &t.clock();
    // Held by pointer so that the account can be destroyed further down while the token sources
    // made from it live on.
    auto account = std::make_unique<VeskIdManager>(services);
    const ManagedDeviceAPI::TokenSource token = ManagedDeviceAPI::tokenFrom(*account, &coordinator, t.clock());
    EXPECT_EQ(QCoro::waitFor(token()), std::nullopt);
    // The refresh was tried once before the source gave up, so a stored refresh token is not
    // ignored.
    EXPECT_EQ(refreshes, 1);

    // Without a coordinator the source skips refreshing and goes by the account alone, which is
    // signed out here.
    ManagedDeviceAPI api(t.clock(), ManagedDeviceAPI::tokenFrom(*account, nullptr, t.clock()), accountService.url("/"));
    EXPECT_EQ(QCoro::waitFor(api.accessToken()), std::nullopt);
    // Both sources were made from a reference to this account. They must notice that it is gone
    // and give no token instead of reading a destroyed object.
    account.reset();
    EXPECT_EQ(QCoro::waitFor(token()), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(api.accessToken()), std::nullopt);
}

TEST(ManagedDeviceScenario, TheTrialFamilysIPhoneIsAManagedPhoneWithAppsAWeekOfPointsAndAnsweredLocates)
{
    TestPlatform t;
    FakeOrgService org;
    FakeManagedDevices managed(org);
    QFile file(QStringLiteral(VESK_SOURCE_DIR "/tests/support/fake-org-service/parental-managed.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject scenario = QJsonDocument::fromJson(file.readAll()).object();
    QString error;
    // The same scenario feeds both fakes: first the organisation with its people and devices, then
    // the managed records that belong to those devices.
    ASSERT_TRUE(org.loadScenario(scenario, &error)) << error.toStdString();
    ASSERT_TRUE(managed.loadScenario(scenario, &error)) << error.toStdString();
    ASSERT_TRUE(org.start());

    // The parent signs in on the page as the trial does; the page hands the token back.
    QNetworkAccessManager network;
    QNetworkRequest page(org.rootAddress().resolved(QUrl("/?returnUrl=" + QUrl::toPercentEncoding("vesk://auth"))));
    // The page answers with a redirect to an app address that the network manager could not load.
    // The redirect is therefore not followed, and the token is taken from its Location header.
    page.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network.get(page);
    QCoro::waitFor(qCoro(reply).waitForFinished());
    const QString token = QUrlQuery(QUrl::fromEncoded(reply->rawHeader("Location"))).queryItemValue("token");
    // The caller owns the reply, and it may go only after its header has been read.
    delete reply;
    ASSERT_FALSE(token.isEmpty());

    ManagedDeviceAPI api(t.clock(), [token]() -> QCoro::Task<std::optional<QString>> { co_return token; },
                         org.rootAddress());
    const Answer answer = QCoro::waitFor(api.fetchDevice("device-lena-iphone", token));
    ASSERT_EQ(answer.kind, Kind::ok);
    const ManagedDevice& phone = *answer.device;
    EXPECT_TRUE(phone.isEnrolled());
    EXPECT_TRUE(phone.isFilterActive());
    EXPECT_TRUE(phone.isProfileApplied());
    EXPECT_EQ(phone.apps->size(), 8);
    EXPECT_EQ(phone.recentBattery(org.now()), 72);
    EXPECT_EQ(phone.locationNote().kind, ManagedDevice::LocationNote::Kind::updated);

    const auto week = QCoro::waitFor(api.fetchLocations("device-lena-iphone", token, org.now().addDays(-7), org.now()));
    ASSERT_TRUE(week);
    // A point every half hour makes 48 a day, so a week holds at least 7 × 48 = 336.
    EXPECT_GE(week->size(), 7 * 48);
    // Points arrive oldest first, so the newest one is found at the end of a list, which is where
    // the locate answer is read below.
    EXPECT_TRUE(std::is_sorted(week->cbegin(), week->cend(), [](const auto& a, const auto& b) { return a.t < b.t; }));

    const Locate asked = QCoro::waitFor(api.requestLocate("device-lena-iphone", token));
    ASSERT_EQ(asked.kind, Locate::Kind::asked);
    const auto latest = QCoro::waitFor(api.fetchLocations("device-lena-iphone", token, org.now().addSecs(-5), org.now().addSecs(5)));
    ASSERT_TRUE(latest);
    ASSERT_FALSE(latest->isEmpty());
    // The ordinary points of the scenario may fall into this range too, so the last point is
    // checked and not the number of points.
    EXPECT_EQ(latest->last().asked, asked.asked);

    // The family's other phones are no managed phones.
    EXPECT_EQ(QCoro::waitFor(api.fetchDevice("device-sam-phone", token)).kind, Kind::missing);
}
