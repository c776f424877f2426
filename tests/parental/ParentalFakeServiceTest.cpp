/*
 * Runs an in-process account service over real HTTP and checks what it answers to the parental
 * operations: listing children's devices, reading and writing restrictions, syncing, signing a
 * parent in, paging and loading a scenario. The fixture builds two families on one service before
 * each test, and tests reach it through blocking helpers that turn an operation name, variables
 * and a bearer token into a status and a parsed body. Writes are checked twice, in the reply and
 * in the service's own stored restrictions. The last tests leave the fixture's families aside in
 * part: they load families from JSON into a second service, or drive the application's own browser
 * sign-in and GraphQL client against the first. Replies arrive through the Qt event loop, so each
 * wait has to keep processing events.
 */
#include "account/BrowserSignIn.h"
#include "account/SignInCallback.h"
#include "backend/AccountResponses.h"
#include "backend/GraphQLClient.h"
#include "backend/VeskIdGraphQLQueries.h"
#include "platform/UrlOpener.h"

#include "support/FakeAccountServiceTasks.h"
#include "support/FakeOrgService.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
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

// The least a GraphQLClient needs here: a bearer token and a device id. It reports no refresh
// token and no parent unlock, so what a request achieves rests on the token alone. The token has
// to be set before the client sends anything, and the object has to outlive the client it is
// passed to.
struct AccountContext final : GraphQLAccountContext {
    QString token;
    std::optional<QString> accessToken() override { return token; }
    std::optional<QString> parentUnlockToken() override { return std::nullopt; }
    void endParentUnlock() override {}
    DeviceRole deviceRole() override { return DeviceRole::personal; }
    bool hasRefreshToken() override { return false; }
    // Ends at once with a transient outcome and sends no request, so a test using this context
    // never swaps its token for another.
    QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override { co_return RefreshTokenFlow::Outcome::transient; }
    QString deviceId() override { return QStringLiteral("PARENT-MAC"); }
};

// What is kept of an HTTP answer once its QNetworkReply is gone. The status stays 0 when no HTTP
// answer came, the body is an empty object when the payload is not a JSON object, and the raw
// bytes serve the failure messages.
struct Reply {
    int status = 0;
    QJsonObject body;
    QByteArray raw;
    QByteArray location;
};

// A parent with two children (one accepted with an Android phone and a Mac, one pending with a phone),
// and another family (a parent and an accepted child with a phone), on one service.
class ParentalFakeServiceTest : public ::testing::Test {
protected:
    // The order of the calls matters: tests read relationships and devices by index, so Sam is
    // supervised before Kim, and Sam's phone is added before the Mac.
    void SetUp() override
    {
        // A fatal failure here keeps GoogleTest from running the test body, so no test goes on
        // against a service that did not start.
        ASSERT_TRUE(fake.start());
        parent = fake.addParent("Pat", "pat@example.com");
        sam = fake.addChildUser("Sam", QStringLiteral("sam@example.com"));
        kim = fake.addChildUser("Kim");
        fake.setSupervision(parent.recordId, sam);
        // Without the third argument a supervision counts as accepted, as Sam's does. Kim's stays
        // pending, which gives the tests a child whose devices must not be reachable.
        fake.setSupervision(parent.recordId, kim, "PENDING");

        FakeOrgService::ChildDeviceSetup phone;
        phone.uniqueDeviceId = "sam-phone";
        phone.name = "Sam's Phone";
        phone.dnsUrl = "https://dns.example/sam";
        phone.dnsLastSyncTime = "2026-12-01T10:00:00Z";
        // One ordinary app and one system app, so that a test can see the system flag carried
        // through for both values.
        phone.installedApps = {{"com.whatsapp", "WhatsApp", false}, {"com.android.settings", "Settings", true}};
        phone.lastInstalledAppsSync = "2026-12-01T10:05:00Z";
        // Each entry leaves out a different optional value: the first has no description, the
        // second does not say whether it is required. The second is later expected to come back
        // with a JSON null for it.
        phone.permissions = QList<FakeOrgService::Permission>{{"ACCESSIBILITY", "GRANTED", true, std::nullopt},
                                                              {"OVERLAY", "DENIED", std::nullopt, "Draw over apps"}};
        phone.permissionsLastUpdated = "2026-12-01T10:06:00Z";
        samPhone = fake.addSupervisedDevice(sam, phone);
        // The Mac gets no DNS address and no permissions, so its dnsSettings and permissionStatus
        // are expected to be null rather than empty objects.
        FakeOrgService::ChildDeviceSetup mac;
        mac.uniqueDeviceId = "sam-mac";
        mac.name = "Sam's Mac";
        mac.type = "MAC";
        samMac = fake.addSupervisedDevice(sam, mac);
        // A copy of Sam's phone under another unique id. It carries the same apps, DNS address and
        // permissions, so a refusal cannot come from the device having nothing to show.
        FakeOrgService::ChildDeviceSetup kimsPhone = phone;
        kimsPhone.uniqueDeviceId = "kim-phone";
        kimPhone = fake.addSupervisedDevice(kim, kimsPhone);

        // The second family lives on the same service, so a query that ignored who is asking would
        // bring up Alex's phone in the first parent's answers.
        otherParent = fake.addParent("Lee", "lee@example.com");
        const QString alex = fake.addChildUser("Alex");
        fake.setSupervision(otherParent.recordId, alex);
        FakeOrgService::ChildDeviceSetup alexsPhone = phone;
        alexsPhone.uniqueDeviceId = "alex-phone";
        alexPhone = fake.addSupervisedDevice(alex, alexsPhone);
    }

    // Sends one request to the fixture's service and blocks until it has finished or five seconds
    // have passed. A timeout is not reported by itself: the answer then has status 0, which the
    // callers' status checks turn into a failure.
    Reply send(const QByteArray& method, const QString& target, const QJsonObject& body = {}, const QString& bearer = {})
    {
        // The target is resolved against the root address, so a relative path such as "graphql", a
        // "/?query" and a complete URL can all be passed.
        QNetworkRequest request(fake.rootAddress().resolved(QUrl(target)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // The sign-in page redirects to an application scheme that HTTP cannot follow. With manual
        // redirects the 302 and its Location header come back to the test.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // An empty bearer leaves the header out altogether, which makes the request an anonymous
        // one.
        if (!bearer.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
        // A GET carries no body. For the other methods an empty object is still sent, as "{}".
        QNetworkReply* reply = network.sendCustomRequest(
            request, method, method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
        const QDeadlineTimer deadline(5s);
        // The reply only makes progress while events are processed. The 10 ms bound returns to the
        // loop condition often enough for the deadline to be noticed.
        while (!reply->isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Reply answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.raw = reply->readAll();
        // Invalid JSON gives a null document and so an empty object. Lookups chained on it then
        // yield empty values instead of failing, so the raw bytes are the place to look when an
        // expectation fails.
        answer.body = QJsonDocument::fromJson(answer.raw).object();
        answer.location = reply->rawHeader("Location");
        // The caller owns the reply of a QNetworkAccessManager. Everything needed has been copied
        // into the answer by now.
        delete reply;
        return answer;
    }

    // Takes the document's text from the service's own table by operation name, so the tests name
    // operations and never repeat a query.
    Reply graphQL(const QString& operation, const QJsonObject& variables, const QString& bearer)
    {
        QJsonObject body{{"query", FakeOrgService::operationTexts().value(operation)}};
        // An operation without variables is sent without the member, not with an empty object.
        if (!variables.isEmpty())
            body.insert("variables", variables);
        return send("POST", "graphql", body, bearer);
    }

    // Variables for AddRestriction, with the restriction switched on. The device ids form a list
    // because one call can address several devices, each of which gets its own result.
    static QJsonObject addVariables(const QJsonArray& deviceIds, const QString& featureId)
    {
        return QJsonObject{{"deviceIds", deviceIds}, {"featureId", featureId}, {"isEnable", true}};
    }

    FakeOrgService fake;
    QNetworkAccessManager network;
    // Each session holds the parent's record id with its access and refresh token. The tokens
    // serve as the bearer, the record id names the parent in a supervision.
    FakeOrgService::Session parent;
    FakeOrgService::Session otherParent;
    QString sam;
    QString kim;
    // These are the service's record ids, which the operations take as deviceId. They are not the
    // unique ids given at setup: samPhone belongs to the device whose unique id is "sam-phone".
    QString samPhone;
    QString samMac;
    QString kimPhone;
    QString alexPhone;
};

} // namespace

// Asks three list operations about the same family, since they treat the pending child
// differently: one lists the relationship without devices, another leaves the relationship out.
TEST_F(ParentalFakeServiceTest, AParentSeesTheDevicesOfAcceptedChildrenOnly)
{
    const Reply devices = graphQL("GetChildDevices", {}, parent.accessToken);
    ASSERT_EQ(devices.status, 200) << devices.raw.toStdString();
    const QJsonObject me = devices.body["data"].toObject()["me"].toObject();
    EXPECT_EQ(me["id"].toString(), parent.recordId);
    EXPECT_EQ(me["name"].toString(), "Pat");
    const QJsonArray relationships = me["relationships"].toArray();
    ASSERT_EQ(relationships.size(), 2);
    const QJsonObject accepted = relationships[0].toObject();
    EXPECT_EQ(accepted["type"].toString(), "SUPERVISOR");
    EXPECT_EQ(accepted["status"].toString(), "ACCEPTED");
    const QJsonObject whom = accepted["whom"].toObject();
    EXPECT_EQ(whom["name"].toString(), "Sam");
    EXPECT_EQ(whom["email"].toString(), "sam@example.com");
    const QJsonArray samDevices = whom["devices"].toArray();
    ASSERT_EQ(samDevices.size(), 2);
    const QJsonObject phone = samDevices[0].toObject();
    EXPECT_EQ(phone["id"].toString(), samPhone);
    EXPECT_EQ(phone["deviceType"].toString(), "ANDROID");
    EXPECT_EQ(phone["dnsSettings"].toObject(),
              (QJsonObject{{"dnsUrl", "https://dns.example/sam"}, {"lastSyncTime", "2026-12-01T10:00:00Z"}}));
    // The size is checked before the second app is looked at by index.
    EXPECT_EQ(phone["installedApps"].toArray().size(), 2);
    EXPECT_EQ(phone["installedApps"].toArray()[1].toObject(),
              (QJsonObject{{"packageName", "com.android.settings"}, {"appName", "Settings"}, {"isSystemApp", true}}));
    EXPECT_EQ(phone["lastInstalledAppsSync"].toString(), "2026-12-01T10:05:00Z");
    EXPECT_EQ(samDevices[1].toObject()["deviceType"].toString(), "MAC");
    EXPECT_TRUE(samDevices[1].toObject()["dnsSettings"].isNull());
    // A pending child is still listed by name, so the parent can see the open request, but the
    // list of devices is empty although Kim has a phone.
    const QJsonObject pending = relationships[1].toObject();
    EXPECT_EQ(pending["status"].toString(), "PENDING");
    EXPECT_EQ(pending["whom"].toObject()["name"].toString(), "Kim");
    EXPECT_TRUE(pending["whom"].toObject()["devices"].toArray().isEmpty());

    const Reply ids = graphQL("GetChildDeviceIds", {}, parent.accessToken);
    QStringList idList;
    // Flattens the devices of all relationships into one list, so a device leaking from the
    // pending child would show as a third id.
    for (const QJsonValue& relationship : ids.body["data"].toObject()["me"].toObject()["relationships"].toArray())
        for (const QJsonValue& device : relationship.toObject()["whom"].toObject()["devices"].toArray())
            idList << device.toObject()["id"].toString();
    EXPECT_EQ(idList, (QStringList{samPhone, samMac}));

    const Reply permissions = graphQL("GetChildDevicesWithPermissionsQuery", {}, parent.accessToken);
    const QJsonArray permissionRelationships =
        permissions.body["data"].toObject()["me"].toObject()["relationships"].toArray();
    // Here the pending relationship is missing entirely: one entry, where GetChildDevices gave two
    // for the same parent.
    ASSERT_EQ(permissionRelationships.size(), 1);
    const QJsonArray permissionDevices = permissionRelationships[0].toObject()["whom"].toObject()["devices"].toArray();
    ASSERT_EQ(permissionDevices.size(), 2);
    const QJsonObject status = permissionDevices[0].toObject()["permissionStatus"].toObject();
    EXPECT_EQ(status["deviceId"].toString(), samPhone);
    EXPECT_EQ(status["uniqueDeviceId"].toString(), "sam-phone");
    EXPECT_EQ(status["lastUpdated"].toString(), "2026-12-01T10:06:00Z");
    // The comparison is of whole objects, so the unset isRequired must be present as null; a
    // missing member would not match.
    EXPECT_EQ(status["permissions"].toArray()[1].toObject(),
              (QJsonObject{{"type", "OVERLAY"}, {"status", "DENIED"}, {"isRequired", QJsonValue::Null},
                           {"description", "Draw over apps"}}));
    EXPECT_TRUE(permissionDevices[1].toObject()["permissionStatus"].isNull());

    // The other parent sees only its own child.
    const Reply other = graphQL("GetChildDeviceIds", {}, otherParent.accessToken);
    const QJsonArray otherRelationships = other.body["data"].toObject()["me"].toObject()["relationships"].toArray();
    ASSERT_EQ(otherRelationships.size(), 1);
    EXPECT_EQ(otherRelationships[0].toObject()["whom"].toObject()["devices"].toArray()[0].toObject()["id"].toString(),
              alexPhone);
}

// Puts the same read, write and sync to six devices and expects either all three to work or all
// three to be refused. Then it checks that one foreign device in a list stops the whole write.
TEST_F(ParentalFakeServiceTest, AParentReadsWritesAndSyncsOnlyItsAcceptedChildrensDevices)
{
    const FakeOrgService::Session childMac = fake.addChildDevice("kid-mac", "Robin", "482913");
    // Supervision joins a parent to a user, not to a device, so the paired Mac's user has to be
    // looked up first.
    fake.setSupervision(parent.recordId, fake.userOfDevice(childMac.recordId));
    const QString fleetCode = "SCHOOL";
    // The organisation comes first because the fleet Mac is added under its code.
    fake.addOrganisation("School", fleetCode);
    const FakeOrgService::Session fleet = fake.addFleetDevice(fleetCode, "lab-mac");

    const struct {
        const char* name;
        QString device;
        bool allowed;
    } cases[] = {
        {"an accepted child's phone", samPhone, true},
        {"an accepted child's paired Mac", childMac.recordId, true},
        {"a pending child's phone", kimPhone, false},
        {"another family's phone", alexPhone, false},
        {"a fleet Mac", fleet.recordId, false},
        {"no such device", "device-none", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the write, so the later check counts the change: one more for an allowed
        // device, none for a refused one.
        const QList<Restriction> before = fake.restrictions(c.device);

        const Reply read = graphQL("GetDeviceRestrictions", {{"deviceId", c.device}, {"offset", 0}, {"limit", 100}},
                                   parent.accessToken);
        // A refused read has no device object and reports NOT_FOUND, the same answer as for an id
        // that does not exist, so the parent cannot tell the two apart.
        EXPECT_EQ(read.body["data"].toObject()["device"].isObject(), c.allowed) << read.raw.toStdString();
        if (!c.allowed) {
            EXPECT_EQ(read.body["errors"].toArray()[0].toObject()["extensions"].toObject()["code"].toString(), "NOT_FOUND");
        }

        const Reply added = graphQL("AddRestriction", addVariables({c.device}, "block_vpn"), parent.accessToken);
        // A refused write still answers 200. The refusal is in the result of the device, as
        // success false with the code FORBIDDEN.
        ASSERT_EQ(added.status, 200);
        const QJsonObject result = added.body["data"].toObject()["addRestriction"].toArray()[0].toObject();
        EXPECT_EQ(result["deviceId"].toString(), c.device);
        EXPECT_EQ(result["success"].toBool(), c.allowed);
        EXPECT_EQ(fake.restrictions(c.device).size(), before.size() + (c.allowed ? 1 : 0));
        if (!c.allowed) {
            EXPECT_EQ(result["code"].toString(), "FORBIDDEN");
        }

        const Reply sync = graphQL("TriggerDnsSync", {{"deviceId", c.device}}, parent.accessToken);
        EXPECT_EQ(sync.body["data"].toObject()["triggerDnsSync"].toObject()["success"].toBool(), c.allowed)
            << sync.raw.toStdString();
    }

    // A list mixing the parent's device with a stranger's is refused as a whole: nothing is written,
    // whichever comes first, and each result says why.
    for (const QStringList& order : {QStringList{samPhone, alexPhone}, QStringList{alexPhone, samPhone}}) {
        // Sam's phone already holds block_vpn from the cases above, so the list is not empty. The
        // feature written next is a different one, so any write would change the list.
        const QList<Restriction> samBefore = fake.restrictions(samPhone);
        const Reply mixed = graphQL("AddRestriction", addVariables(QJsonArray::fromStringList(order), "block_porn"),
                                    parent.accessToken);
        const QJsonArray results = mixed.body["data"].toObject()["addRestriction"].toArray();
        ASSERT_EQ(results.size(), 2);
        for (const QJsonValue& result : results) {
            // The result is matched by device id, not by position, because the loop runs with both
            // orders.
            const bool foreign = result["deviceId"].toString() == alexPhone;
            EXPECT_FALSE(result["success"].toBool());
            // The two codes tell the cause from the consequence: FORBIDDEN marks the device the
            // parent may not touch, ABORTED the parent's own device that was given up with it.
            EXPECT_EQ(result["code"].toString(), foreign ? "FORBIDDEN" : "ABORTED");
        }
        EXPECT_EQ(fake.restrictions(samPhone), samBefore);
        EXPECT_EQ(fake.restrictions(alexPhone).size(), 0);
    }

    // The same for an update and a removal of a restriction the parent's device holds: the stranger's
    // device leaves it untouched.
    ASSERT_EQ(graphQL("AddRestriction", addVariables({samPhone}, "block_gambling"), parent.accessToken).status, 200);
    // The snapshot is taken after block_gambling was added. It holds the enabled restriction, so
    // an update to disabled or a removal that slipped through would make the lists differ.
    const QList<Restriction> samBefore = fake.restrictions(samPhone);
    const QJsonObject update{{"deviceIds", QJsonArray{samPhone, alexPhone}}, {"featureId", "block_gambling"},
                             {"isEnable", false}};
    const QJsonObject removal{{"deviceIds", QJsonArray{samPhone, alexPhone}}, {"featureId", "block_gambling"}};
    for (const auto& [operation, variables] :
         {std::pair<QString, QJsonObject>{"UpdateRestriction", update}, {"RemoveRestriction", removal}}) {
        const Reply mixed = graphQL(operation, variables, parent.accessToken);
        // The answer's member is the operation's name with a small first letter:
        // "UpdateRestriction" is looked up as "updateRestriction".
        const QString member = operation.at(0).toLower() + operation.mid(1);
        const QJsonArray results = mixed.body["data"].toObject()[member].toArray();
        ASSERT_EQ(results.size(), 2) << operation.toStdString() << mixed.raw.toStdString();
        // The ids are sent in a fixed order here, Sam's phone first, so the results can be read by
        // index.
        EXPECT_EQ(results[0]["code"].toString(), "ABORTED") << operation.toStdString();
        EXPECT_EQ(results[1]["code"].toString(), "FORBIDDEN") << operation.toStdString();
        EXPECT_EQ(fake.restrictions(samPhone), samBefore) << operation.toStdString();
    }
}

// The child's Mac is supervised by the parent, so the device itself is one that can be written to.
// What is refused is the child's own token.
TEST_F(ParentalFakeServiceTest, AChildsTokenNeverWritesRestrictions)
{
    const FakeOrgService::Session childMac = fake.addChildDevice("kid-mac", "Robin", "482913");
    fake.setSupervision(parent.recordId, fake.userOfDevice(childMac.recordId));
    const Reply refused = graphQL("AddRestriction", addVariables({childMac.recordId}, "block_vpn"), childMac.accessToken);
    // The request as a whole is turned down with 401, unlike a parent's write to a foreign device,
    // which answers 200 with a refused result.
    EXPECT_EQ(refused.status, 401);
    EXPECT_TRUE(fake.restrictions(childMac.recordId).isEmpty());
    // Looks at the data rather than the status, so both a null and an absent data member count as
    // refused.
    EXPECT_FALSE(graphQL("TriggerPermissionSync", {{"deviceId", childMac.recordId}}, childMac.accessToken)
                     .body["data"]
                     .isObject());
    // The child's account has no children of its own to list.
    const Reply ids = graphQL("GetChildDeviceIds", {}, childMac.accessToken);
    EXPECT_TRUE(ids.body["data"].toObject()["me"].toObject()["relationships"].toArray().isEmpty());
}

TEST_F(ParentalFakeServiceTest, TheSignInPageSignsTheParentInForItsProfileAndRefresh)
{
    // Without a return address the page has nowhere to send the token, and answers 400 instead of
    // a redirect.
    const Reply refused = send("GET", "/");
    EXPECT_EQ(refused.status, 400);

    // The return address is percent-encoded so that its own "?state=abc" stays part of the
    // returnUrl value and is not read as the page's query.
    const Reply page = send("GET", "/?returnUrl=" + QUrl::toPercentEncoding("vesk-ruzav://auth?state=abc"));
    ASSERT_EQ(page.status, 302);
    const QUrl callback = QUrl::fromEncoded(page.location);
    EXPECT_EQ(callback.scheme(), "vesk-ruzav");
    EXPECT_EQ(callback.host(), "auth");
    const QUrlQuery query(callback);
    // The state given in the return address has to survive beside the added token: the page
    // extends the existing query and does not replace it.
    EXPECT_EQ(query.queryItemValue("state"), "abc");
    const QString token = query.queryItemValue("token");
    ASSERT_FALSE(token.isEmpty());
    // Each visit opens a session of its own, so the token differs from the one the fixture's
    // parent already has.
    EXPECT_NE(token, parent.accessToken);

    const Reply me = graphQL("GetMe", {}, token);
    const QJsonObject profile = me.body["data"].toObject()["me"].toObject();
    EXPECT_EQ(profile["id"].toString(), parent.recordId);
    EXPECT_EQ(profile["name"].toString(), "Pat");
    EXPECT_EQ(profile["email"].toString(), "pat@example.com");
    EXPECT_TRUE(profile["devices"].toArray().isEmpty());
    // Reads the newest entry of the request log, so it has to stay directly after GetMe; another
    // request in between would be the last one instead.
    EXPECT_EQ(fake.requests().last().line(), "fake: GetMe by parent account session token: accepted");

    // The session's refresh token rotates like any other; the parent's children stay visible.
    const Reply refreshed = send("POST", "api/auth/refresh", {{"refresh_token", parent.refreshToken}});
    ASSERT_EQ(refreshed.status, 200) << refreshed.raw.toStdString();
    const QString rotated = refreshed.body["token"].toString();
    EXPECT_EQ(graphQL("GetChildDeviceIds", {}, rotated).status, 200);
    EXPECT_EQ(graphQL("GetChildDeviceIds", {}, parent.accessToken).status, 401); // rotated away
    EXPECT_EQ(graphQL("GetChildDeviceIds", {}, token).status, 200); // the page's session is another one

    // Another parent may be named for the page.
    fake.setSignInParent(otherParent.recordId);
    // This return address has no query of its own, so the token is also checked where the page has
    // to start one.
    const Reply second = send("GET", "/?returnUrl=" + QUrl::toPercentEncoding("vesk-ruzav://auth"));
    const QString otherToken = QUrlQuery(QUrl::fromEncoded(second.location)).queryItemValue("token");
    EXPECT_EQ(graphQL("GetMe", {}, otherToken).body["data"].toObject()["me"].toObject()["name"].toString(), "Lee");
}

// Walks a list longer than two full pages, including the short last page, the empty one after it
// and a request without paging values.
TEST_F(ParentalFakeServiceTest, RestrictionsArePagedByOffsetAndLimit)
{
    QList<Restriction> many;
    for (int i = 0; i < 250; ++i) {
        Restriction restriction;
        // The feature id carries the row's index, so the first row of a page shows which offset
        // was really used.
        restriction.featureId = QStringLiteral("feature_%1").arg(i);
        many << restriction;
    }
    fake.setRestrictions(samPhone, many);
    // With 250 rows, offset 200 and limit 100 leave 50, and offset 250 gives an empty page, not an
    // error. Undefined stands for a value left out, where the service starts at 0 and returns 100.
    const struct {
        QJsonValue offset;
        QJsonValue limit;
        int count;
        QString first;
    } pages[] = {
        {0, 100, 100, "feature_0"}, {100, 100, 100, "feature_100"}, {200, 100, 50, "feature_200"},
        {250, 100, 0, {}},          {QJsonValue::Undefined, QJsonValue::Undefined, 100, "feature_0"},
        {240, 5, 5, "feature_240"},
    };
    for (const auto& page : pages) {
        QJsonObject variables{{"deviceId", samPhone}};
        // An undefined value is not sent at all, so the service's defaults are tested and not its
        // handling of null.
        if (!page.offset.isUndefined())
            variables.insert("offset", page.offset);
        if (!page.limit.isUndefined())
            variables.insert("limit", page.limit);
        const Reply reply = graphQL("GetDeviceRestrictions", variables, parent.accessToken);
        const QJsonArray rows = reply.body["data"].toObject()["device"].toObject()["restrictions"].toArray();
        EXPECT_EQ(rows.size(), page.count) << page.offset.toInt();
        // The page past the end has no first row to compare. The check for empty rows keeps a
        // wrong count, already reported above, from leading to a lookup in an empty array.
        if (!page.first.isEmpty() && !rows.isEmpty()) {
            EXPECT_EQ(rows[0].toObject()["featureId"].toString(), page.first);
        }
    }
}

TEST_F(ParentalFakeServiceTest, AScenarioBuildsTheFamiliesAndTheStateShowsThemWithoutTokens)
{
    // A service of its own, so the state shown below holds just the scenario's families and none
    // of the fixture's.
    FakeOrgService world;
    ASSERT_TRUE(world.start());
    QString error;
    // Sam and the phone have ids in the scenario, which the checks below use as record ids. Kim
    // and the Mac are given without ids, which the loader has to accept.
    ASSERT_TRUE(world.loadScenario(QJsonDocument::fromJson(R"({"parents": [{"id": "parent-pat", "name": "Pat",
        "email": "pat@example.com", "children": [
          {"id": "child-sam", "name": "Sam", "devices": [{"id": "phone-1", "uniqueDeviceId": "sam-phone",
            "name": "Sam's Phone", "type": "ANDROID", "dnsUrl": "https://dns.example/sam",
            "installedApps": [{"packageName": "com.whatsapp", "appName": "WhatsApp", "isSystemApp": false}],
            "permissions": {"lastUpdated": "2026-12-01T10:06:00Z",
                            "entries": [{"type": "ACCESSIBILITY", "status": "GRANTED", "isRequired": true}]},
            "restrictions": [{"featureId": "custom_app_blocker", "isEnable": true, "restrictedItems": [
              {"type": "APP", "value": "com.whatsapp", "blockingMode": "ALWAYS"}]}]}]},
          {"name": "Kim", "status": "PENDING", "devices": [{"uniqueDeviceId": "kim-mac", "name": "Kim's Mac",
            "type": "MAC"}]}]}]})")
                                          .object(),
                                      &error))
        << error.toStdString();
    EXPECT_EQ(world.restrictions("phone-1").size(), 1);
    EXPECT_EQ(world.userOfDevice("phone-1"), "child-sam");

    // Built by hand because send() goes to the fixture's service. The state is asked for without a
    // bearer token.
    QNetworkRequest request(world.rootAddress().resolved(QUrl("_fake/state")));
    QNetworkReply* reply = network.get(request);
    const QDeadlineTimer deadline(5s);
    while (!reply->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QByteArray body = reply->readAll();
    delete reply;
    const QJsonObject state = QJsonDocument::fromJson(body).object();
    EXPECT_EQ(state["parents"].toArray()[0].toObject()["name"].toString(), "Pat");
    const QJsonArray relationships = state["relationships"].toArray();
    // Two relationships and two devices: the state also shows the pending child with its Mac,
    // which a parent's own query would hold back.
    ASSERT_EQ(relationships.size(), 2);
    EXPECT_EQ(relationships[1].toObject()["childName"].toString(), "Kim");
    EXPECT_EQ(relationships[1].toObject()["status"].toString(), "PENDING");
    const QJsonArray devices = state["devices"].toArray();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].toObject()["type"].toString(), "ANDROID");
    EXPECT_EQ(devices[0].toObject()["installedApps"].toArray().size(), 1);
    EXPECT_EQ(devices[0].toObject()["permissionStatus"].toObject()["permissions"].toArray().size(), 1);
    EXPECT_EQ(devices[1].toObject()["type"].toString(), "MAC");
    // Searched in the raw bytes, so a token's text would be found at any depth of the JSON and
    // under any member name.
    EXPECT_FALSE(body.contains("access-")) << body.toStdString();
    EXPECT_FALSE(body.contains("refresh-")) << body.toStdString();

    // A device without uniqueDeviceId makes the loader return false and fill in the error text.
    EXPECT_FALSE(world.loadScenario(QJsonDocument::fromJson(R"({"parents": [{"name": "Pat", "children": [
        {"name": "Sam", "devices": [{"name": "no unique id"}]}]}]})")
                                        .object(),
                                    &error));
    EXPECT_FALSE(error.isEmpty());
}

// Goes the way the application goes: browser flow, callback, token, then its GraphQL client with
// typed responses. Each step takes its input from the one before, hence the fatal assertions
// between them.
TEST_F(ParentalFakeServiceTest, TheApplicationsBrowserSignInProfileAndRegistrationWorkForAParent)
{
    // The account client's documents are the ones the fake answers.
    for (const char* operation : {"GetMe", "CreateDevice", "UpdateFirebaseToken"})
        EXPECT_TRUE(VeskIdGraphQLQueries::all().contains(FakeOrgService::operationTexts().value(operation))) << operation;

    // The browser flow opens the page the account client asks for; the "browser" follows the page's
    // redirect back into the application.
    TestPlatform platform;
    // Records the address instead of opening a browser, so the test can visit the page itself.
    platform::RecordingUrlOpener opener;
    // The scheme given here is the one of the return address below, which is how the redirect is
    // recognised as this flow's callback.
    BrowserAuthFlow flow(platform.clock(), opener, QStringLiteral("com.quorle.veskruzav"));
    QUrl page = fake.rootAddress();
    QUrlQuery pageQuery;
    pageQuery.addQueryItem("returnUrl", "com.quorle.veskruzav://auth");
    page.setQuery(pageQuery);
    auto signIn = captureTask(flow.run(page, 300));
    // The flow has to ask for the page before it first waits; the check also guards the first()
    // below against an empty list.
    ASSERT_EQ(opener.opened().size(), 1);
    // The test server takes one "?" in a request's target: the one inside the return address is sent
    // encoded, as it means the same.
    QUrl visited = opener.opened().first();
    visited.setQuery(visited.query(QUrl::FullyEncoded).replace(u'?', QStringLiteral("%3F")), QUrl::StrictMode);
    const Reply redirect = send("GET", visited.toString(QUrl::FullyEncoded));
    ASSERT_EQ(redirect.status, 302) << redirect.raw.toStdString();
    // The redirect is handed to the flow before the task is waited for, because nothing else in
    // the test completes the sign-in.
    ASSERT_TRUE(flow.handleCallback(QUrl::fromEncoded(redirect.location)));
    const auto callback = QCoro::waitFor(std::move(signIn));
    ASSERT_TRUE(callback.ok()) << callback.what();
    const TokenInfo token = SignInCallback::tokenFromCallback(*callback.value);
    ASSERT_FALSE(token.accessToken.isEmpty());

    AccountContext context;
    context.token = token.accessToken;
    GraphQLClient client(context, platform.clock(), nullptr, fake.rootAddress());
    // Registration comes before the profile query, so the profile lists exactly this Mac. In the
    // sign-in page test, where nothing was registered, the same query gives an empty list.
    const auto registered = awaitTask(client.execute<CreateDeviceResponse>(
        VeskIdGraphQLQueries::createDevice,
        QJsonObject{{"uniqueDeviceId", "PARENT-MAC"}, {"deviceName", "Pat's Mac"}, {"deviceType", "MAC"}}));
    ASSERT_TRUE(registered.ok()) << registered.what();
    const auto profile = awaitTask(client.execute<UserProfileResponse>(VeskIdGraphQLQueries::getMe));
    ASSERT_TRUE(profile.ok()) << profile.what();
    const UserProfileResponse::MeData& me = profile.value->me;
    EXPECT_EQ(me.name, "Pat");
    EXPECT_EQ(me.email, "pat@example.com");
    // The devices are optional in the response, so their presence is checked before they are
    // dereferenced, and their number before first().
    ASSERT_TRUE(me.devices.has_value());
    ASSERT_EQ(me.devices->size(), 1);
    EXPECT_EQ(me.devices->first().uniqueDeviceId, "PARENT-MAC");
    // Names the Mac by the unique id it was registered with, so this depends on the registration
    // above.
    const auto pushToken = awaitTask(client.execute<UpdateFirebaseTokenResponse>(
        VeskIdGraphQLQueries::updateFirebaseToken,
        QJsonObject{{"uniqueDeviceId", "PARENT-MAC"}, {"firebaseToken", "push"}}));
    EXPECT_TRUE(pushToken.ok()) << pushToken.what();
    // The parent's own Mac is no child's device: nobody supervises it, nothing is written to it.
    EXPECT_EQ(graphQL("AddRestriction", addVariables({fake.deviceByUniqueId("PARENT-MAC")->recordId}, "block_vpn"),
                      token.accessToken)
                  .body["data"].toObject()["addRestriction"].toArray()[0].toObject()["code"].toString(),
              "FORBIDDEN");
}

// Loads the family file from the source tree, so a change to the names, apps or restrictions in
// that file has to be matched by the expectations at the end.
TEST_F(ParentalFakeServiceTest, TheFamilyScenarioOfTheTrialListsTwoChildrenForTheSignedInParent)
{
    // The source tree, from the build tree's cache.
    QDir build(QCoreApplication::applicationDirPath());
    // Climbs from the test program's directory until a CMakeCache.txt is found. At the file
    // system's root cdUp() returns false, the loop ends and opening the cache fails the test.
    while (!build.exists("CMakeCache.txt") && build.cdUp()) {
    }
    QFile cache(build.filePath("CMakeCache.txt"));
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    QString source;
    for (const QByteArray& line : cache.readAll().split('\n')) {
        // CMake writes the source directory as "CMAKE_HOME_DIRECTORY:INTERNAL=/path". The cut is
        // made at the first "=", so a path that contains one itself stays whole.
        if (line.startsWith("CMAKE_HOME_DIRECTORY:INTERNAL="))
            source = QString::fromUtf8(line.mid(line.indexOf('=') + 1));
    }
    // If the cache had no such line, the source stays empty and the path begins at "/tests"; the
    // assertion below prints it.
    QFile file(source + "/tests/support/fake-org-service/parental-family.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();

    FakeOrgService family;
    ASSERT_TRUE(family.start());
    QString error;
    ASSERT_TRUE(family.loadScenario(QJsonDocument::fromJson(file.readAll()).object(), &error)) << error.toStdString();
    // Repeats what send() does for this second service, as send() is tied to the fixture's one.
    // The body is not read, since the token comes in the Location header.
    const Reply page = [&] {
        QNetworkRequest request(family.rootAddress().resolved(
            QUrl("/?returnUrl=" + QUrl::toPercentEncoding("com.quorle.veskruzav://auth"))));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = network.get(request);
        const QDeadlineTimer deadline(5s);
        while (!reply->isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Reply answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.location = reply->rawHeader("Location");
        delete reply;
        return answer;
    }();
    ASSERT_EQ(page.status, 302);
    const QString token = QUrlQuery(QUrl::fromEncoded(page.location)).queryItemValue("token");

    QNetworkRequest request(family.rootAddress().resolved(QUrl("graphql")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply* reply = network.post(
        request, QJsonDocument(QJsonObject{{"query", FakeOrgService::operationTexts().value("GetChildDevices")}}).toJson());
    const QDeadlineTimer deadline(5s);
    while (!reply->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QJsonObject me = QJsonDocument::fromJson(reply->readAll()).object()["data"].toObject()["me"].toObject();
    delete reply;
    EXPECT_EQ(me["name"].toString(), "Pat Rivers");
    // One line per device in the order of the answer, so a single comparison covers child, type,
    // name, number of apps and order. A child without devices would leave no line.
    QStringList children;
    for (const QJsonValue& relationship : me["relationships"].toArray()) {
        const QJsonObject whom = relationship.toObject()["whom"].toObject();
        for (const QJsonValue& device : whom["devices"].toArray())
            children << QStringLiteral("%1: %2 %3 (%4 apps)")
                            .arg(whom["name"].toString(), device.toObject()["deviceType"].toString(),
                                 device.toObject()["deviceName"].toString())
                            .arg(device.toObject()["installedApps"].toArray().size());
    }
    // The first arg() call fills the three texts and the second puts the number into the remaining
    // %4, giving for example "Robin: MAC Robin's MacBook (0 apps)".
    EXPECT_EQ(children, (QStringList{"Sam: ANDROID Sam's Phone (7 apps)", "Robin: MAC Robin's MacBook (0 apps)"}));
    // Read from the service's store and not through a query; the record id is the one the scenario
    // file gives to Sam's phone.
    EXPECT_EQ(family.restrictions("device-sam-phone").size(), 2);
}
