/*
 * Drives the fake organisation service over real HTTP and checks that enrolment, pairing,
 * delegation, restriction writes and access requests leave it in a consistent state. Each test
 * starts its own service in SetUp, prepares it through direct calls, sends requests the way a
 * client would and compares the replies with what the service reports about itself. Tokens, codes
 * and revisions from one reply feed the next request, so the order inside a test matters. The last
 * test also runs the service as a separate program and finds it through the port it prints.
 */
#include "support/FakeOrgService.h"

#include "backend/AccountResponses.h"
#include "backend/RestrictionWire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct Reply {
    int status = 0;
    QJsonObject body;
};

class FakeOrgServiceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test talks to a service
    // that did not start.
    void SetUp() override { ASSERT_TRUE(fake.start()); }

    Reply send(const QByteArray& method, const QString& target, const QJsonObject& body = {}, const QString& bearer = {})
    {
        QNetworkRequest request(fake.rootAddress().resolved(QUrl(target)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // With an empty bearer the header is left out altogether, which is how the tests send a
        // request without a session.
        if (!bearer.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
        QNetworkReply* reply = network.sendCustomRequest(
            request, method, method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
        // The reply progresses only while this thread's event loop runs, so the wait pumps events
        // instead of sleeping. After 5 seconds it gives up; the status attribute is then unset and
        // reads as 0 unless an answer had begun, and a body that is not a JSON object reads as an
        // empty one.
        const QDeadlineTimer deadline(5s);
        while (!reply->isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Reply answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                     QJsonDocument::fromJson(reply->readAll()).object()};
        delete reply;
        return answer;
    }

    Reply graphQL(const QString& operation, const QJsonObject& variables, const QString& bearer)
    {
        return send("POST", "graphql",
                    QJsonObject{{"query", FakeOrgService::operationTexts().value(operation)}, {"variables", variables}},
                    bearer);
    }

    static QJsonObject checkInVariables(const QString& uniqueDeviceId)
    {
        return QJsonObject{{"uniqueDeviceId", uniqueDeviceId},
                           {"client", QJsonObject{{"appVersion", "1.0 (1)"}, {"osVersion", "12"},
                                                  {"deviceModel", "Mac"}, {"timezone", "UTC"}}}};
    }

    static Restriction appBlocker(const QString& bundle)
    {
        RestrictedItem item;
        item.type = RestrictedItemType::app;
        item.value = bundle;
        item.blockingMode = BlockingMode::always;
        Restriction restriction;
        restriction.featureId = QStringLiteral("custom_app_blocker");
        restriction.isEnable = true;
        restriction.restrictedItems = {item};
        return restriction;
    }

    QJsonObject updateVariables(const QString& recordId, const Restriction& current, const QString& bundle,
                                std::optional<qint64> ifRev)
    {
        RestrictedItemInput item;
        item.type = RestrictedItemType::app;
        item.value = bundle;
        item.blockingMode = BlockingMode::always;
        item.duration = 30;
        QJsonObject variables{{"deviceIds", QJsonArray{recordId}},
                              {"id", current.id},
                              {"featureId", current.featureId.value_or(QString())},
                              {"isEnable", true},
                              {"metadata", QJsonArray{}},
                              {"restrictedItems", restrictedItemInputsToWire({item})}};
        // The revision the writer last read. Without one the key is left out, not sent as null.
        if (ifRev)
            variables.insert("ifRev", *ifRev);
        return variables;
    }

    FakeOrgService fake;
    QNetworkAccessManager network;
};

TEST_F(FakeOrgServiceTest, EnrolmentByCodeGivesASessionForCheckInAndRestrictionReads)
{
    fake.addOrganisation("Trial School", "SCHOOL-1");
    // Set on the organisation before a Mac has enrolled; the Mac enrolled below finds the
    // restriction at revision 1.
    fake.setOrganisationRestrictions("SCHOOL-1", {appBlocker("com.example.Game")});

    const Reply preview = send("GET", "api/v1/enroll/preview?code=SCHOOL-1");
    EXPECT_EQ(preview.status, 200);
    EXPECT_EQ(preview.body["org"].toObject()["name"].toString(), "Trial School");
    EXPECT_EQ(send("GET", "api/v1/enroll/preview?code=NOPE").body["error"].toString(), "invalid_code");

    const Reply redeem = send("POST", "api/v1/enroll/redeem",
                              QJsonObject{{"code", "SCHOOL-1"}, {"client_id", "VeskRuzav-app-enroll"},
                                          {"unique_device_id", "mac-1"}, {"device_name", "Lab Mac"},
                                          {"device_type", "MAC"}, {"app_version", "1.0"},
                                          {"person", QJsonObject{{"name", "Sam"}}}});
    ASSERT_EQ(redeem.status, 200);
    const QString token = redeem.body["token"].toString();
    const QString recordId = redeem.body["device"].toObject()["id"].toString();
    EXPECT_EQ(redeem.body["device"].toObject()["uniqueDeviceId"].toString(), "mac-1");
    EXPECT_EQ(redeem.body["org"].toObject()["name"].toString(), "Trial School");
    EXPECT_FALSE(redeem.body["refresh_token"].toString().isEmpty());
    EXPECT_EQ(fake.sessionToken(recordId), token);

    const Reply checkIn = graphQL("OrgDeviceCheckIn", checkInVariables("mac-1"), token);
    ASSERT_EQ(checkIn.status, 200);
    EXPECT_EQ(checkIn.body["data"].toObject()["orgDeviceCheckIn"].toObject()["restrictionsRev"].toInt(), 1);
    // Another Mac's identifier is not this session's device.
    EXPECT_EQ(graphQL("OrgDeviceCheckIn", checkInVariables("mac-2"), token).body["errors"].toArray()[0].toObject()["message"].toString(),
              "Device not found for this user");
    // Without a token the request fails as a whole with 401, whereas a session asking for the
    // wrong device gets a GraphQL error in the body.
    EXPECT_EQ(graphQL("OrgDeviceCheckIn", checkInVariables("mac-1"), {}).status, 401);

    const Reply read = graphQL("GetDeviceRestrictions", {{"deviceId", recordId}, {"offset", 0}, {"limit", 100}}, token);
    ASSERT_EQ(read.status, 200);
    // Decoding with DeviceRestrictionsResponse instead of picking fields by hand checks the shape
    // of the answer as well as its values.
    const std::optional<DeviceRestrictionsResponse> decoded = DeviceRestrictionsResponse::fromJson(read.body["data"]);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->restrictions().size(), 1);
    EXPECT_EQ(decoded->restrictions().first().restrictedItems.first().value, "com.example.Game");
    EXPECT_EQ(decoded->restrictions().first().rev, 1);
    EXPECT_EQ(decoded->restrictions(), fake.restrictions(recordId));

    // A session reads its own device only.
    const FakeOrgService::Session other = fake.addFleetDevice("SCHOOL-1", "mac-2");
    // The other Mac belongs to the same organisation, so it is the device and not the organisation
    // that limits a session: data is null instead of a list.
    EXPECT_TRUE(graphQL("GetDeviceRestrictions", {{"deviceId", other.recordId}}, token).body["data"].isNull());

    // The session's refresh rotates both tokens; the spent refresh token is refused.
    const Reply refreshed = send("POST", "api/auth/refresh", {{"refresh_token", redeem.body["refresh_token"]}});
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_NE(refreshed.body["token"].toString(), token);
    EXPECT_EQ(graphQL("OrgIdentity", {}, refreshed.body["token"].toString())
                  .body["data"].toObject()["me"].toObject()["managedByOrg"].toObject()["name"].toString(),
              "Trial School");
    // The access token from the enrolment stops working as soon as the refresh has issued a new
    // one.
    EXPECT_EQ(graphQL("OrgIdentity", {}, token).status, 401);

    // The account's profile lists the Mac, so the account layer finds its record without creating one.
    QString why;
    const std::optional<UserProfileResponse> profile =
        UserProfileResponse::fromJson(graphQL("GetMe", {}, refreshed.body["token"].toString()).body["data"], &why);
    ASSERT_TRUE(profile) << why.toStdString();
    ASSERT_TRUE(profile->me.devices);
    ASSERT_EQ(profile->me.devices->size(), 1);
    EXPECT_EQ(profile->me.devices->first().id, recordId);
}

TEST_F(FakeOrgServiceTest, PairingIsPendingUntilTheParentApprovesThenPaired)
{
    fake.setPairingInterval(2);
    const Reply code = send("POST", "api/v1/pairing/device-code",
                            QJsonObject{{"client_id", "VeskRuzav-macos"}, {"pairing_type", "child"},
                                        {"device_type", "MAC"}, {"unique_device_id", "kid-mac"},
                                        {"child_name", "Sam"}, {"lock_pin", "482913"}});
    ASSERT_EQ(code.status, 200);
    EXPECT_EQ(code.body["interval"].toInt(), 2);
    // The same body is sent in each poll, so the answers differ only through the service's state:
    // 202 while pending, 429 when told to slow down, 200 once approved and 401 after that.
    const QJsonObject redeemBody{{"code", code.body["code"]},        {"client_id", "VeskRuzav-macos"},
                                 {"mint_secret", code.body["mint_secret"]}, {"unique_device_id", "kid-mac"},
                                 {"device_name", "Sam's Mac"},       {"device_type", "MAC"}};

    EXPECT_EQ(send("POST", "api/v1/pairing/redeem", redeemBody).status, 202);
    // The polls here follow each other without the announced 2 second pause, and the first still
    // gets 202. The 429 comes from this call and covers a single poll.
    fake.slowDownNext(1);
    const Reply slowed = send("POST", "api/v1/pairing/redeem", redeemBody);
    EXPECT_EQ(slowed.status, 429);
    EXPECT_EQ(slowed.body["error"].toString(), "slow_down");

    ASSERT_TRUE(fake.approvePairing(code.body["code"].toString()));
    const Reply paired = send("POST", "api/v1/pairing/redeem", redeemBody);
    ASSERT_EQ(paired.status, 200);
    EXPECT_EQ(paired.body["mode"].toString(), "child");
    EXPECT_FALSE(paired.body["pairing_credential"].toString().isEmpty());
    const QString recordId = paired.body["device"].toObject()["id"].toString();
    ASSERT_TRUE(fake.device(recordId));
    EXPECT_EQ(fake.device(recordId)->role, FakeOrgService::Role::child);
    EXPECT_EQ(fake.sessionToken(recordId), paired.body["token"].toString());
    // The code is spent.
    EXPECT_EQ(send("POST", "api/v1/pairing/redeem", redeemBody).status, 401);
}

TEST_F(FakeOrgServiceTest, DelegationGrantsAParentTokenForTheRightPinOnly)
{
    fake.lockOutAfterWrongPins(3);
    const FakeOrgService::Session child = fake.addChildDevice("kid-mac", "Sam", "482913");
    const auto delegate = [&](const QString& pin) {
        return send("POST", "api/v1/pairing/delegate",
                    QJsonObject{{"deviceId", child.recordId}, {"pairingCredential", child.pairingCredential},
                                {"lockPin", pin}});
    };
    EXPECT_EQ(delegate("111111").status, 401);
    // This success clears the count of wrong PINs. After the earlier 111111, the first two wrong
    // PINs below are still 401 and the third is 429; had the count run on, 222222 would have been
    // the third and already locked the device.
    const Reply granted = delegate("482913");
    ASSERT_EQ(granted.status, 200);
    EXPECT_EQ(granted.body["expires_in"].toInt(), 900);
    EXPECT_FALSE(granted.body["token"].toString().isEmpty());
    // A wrong credential is no proof, whatever the PIN.
    EXPECT_EQ(send("POST", "api/v1/pairing/delegate",
                   QJsonObject{{"deviceId", child.recordId}, {"pairingCredential", "guess"}, {"lockPin", "482913"}})
                  .status,
              403);

    // Three in a row now. The third answers 429 itself, so the lock starts with the PIN that
    // reaches the limit, not the one after it. The wrong credential above did not count towards
    // it.
    EXPECT_EQ(delegate("111111").status, 401);
    EXPECT_EQ(delegate("222222").status, 401);
    EXPECT_EQ(delegate("333333").status, 429);
    EXPECT_EQ(delegate("482913").status, 429); // locked out, even with the right PIN
    // Moves the service's own clock, so the end of the lock is reached without waiting.
    fake.advanceTime(16min);
    EXPECT_EQ(delegate("482913").status, 200);
}

// The service is the boundary: a restriction write on a child's Mac needs the parent's delegated token.
TEST_F(FakeOrgServiceTest, RestrictionWritesOnAChildsMacNeedTheParentToken)
{
    const FakeOrgService::Session child = fake.addChildDevice("kid-mac", "Sam", "482913");
    fake.setRestrictions(child.recordId, {appBlocker("com.example.Game")});
    const Restriction stored = fake.restrictions(child.recordId).first();
    // The variables carry the current revision, so a refusal below is due to the token and not to
    // a conflict.
    const QJsonObject variables = updateVariables(child.recordId, stored, "com.example.Chat", stored.rev);

    fake.addOrganisation("Trial School", "SCHOOL-1");
    const FakeOrgService::Session fleet = fake.addFleetDevice("SCHOOL-1", "lab-mac");
    const FakeOrgService::Session otherChild = fake.addChildDevice("other-kid", "Alex", "135790");
    const QString otherParent = fake.parentToken(otherChild.recordId);
    struct Case {
        const char* name;
        QString token;
    };
    // Three tokens that are valid for something else. The last comes closest: it is of the right
    // kind but bound to another child's Mac.
    for (const Case& refused : {Case{"the child's own session", child.accessToken},
                                Case{"an organisation session", fleet.accessToken},
                                Case{"another device's parent token", otherParent}}) {
        SCOPED_TRACE(refused.name);
        const Reply reply = graphQL("UpdateRestriction", variables, refused.token);
        EXPECT_EQ(reply.status, 401);
        EXPECT_EQ(reply.body["errors"].toArray()[0].toObject()["message"].toString(), "Unauthorized");
        EXPECT_EQ(fake.restrictions(child.recordId).first(), stored);
    }
    EXPECT_EQ(fake.acceptedCount("UpdateRestriction"), 0);
    // The record shows the refused token as a parent token, so the refusal rests on the device it
    // was issued for.
    EXPECT_EQ(fake.requests().last().token, FakeOrgService::TokenKind::parent);

    const QString parent = fake.parentToken(child.recordId);
    const Reply accepted = graphQL("UpdateRestriction", variables, parent);
    ASSERT_EQ(accepted.status, 200);
    const QJsonObject result = accepted.body["data"].toObject()["updateRestriction"].toArray()[0].toObject();
    EXPECT_TRUE(result["success"].toBool());
    EXPECT_EQ(result["restriction"].toObject()["restrictedItems"].toArray()[0].toObject()["value"].toString(), "com.example.Chat");
    const Restriction updated = fake.restrictions(child.recordId).first();
    EXPECT_EQ(updated.restrictedItems.first().value, "com.example.Chat");
    EXPECT_EQ(updated.restrictedItems.first().duration, 30);
    EXPECT_EQ(updated.rev, *stored.rev + 1);
    EXPECT_EQ(fake.requests().last().line(), "fake: UpdateRestriction custom_app_blocker by parent token: accepted");

    // The old revision is stale now.
    const Reply stale = graphQL("UpdateRestriction", variables, parent);
    // The request still says ifRev 1 while the row is at 2. The conflict is reported inside data
    // with success false, so a caller has to read the body to notice it.
    const QJsonObject conflict = stale.body["data"].toObject()["updateRestriction"].toArray()[0].toObject();
    EXPECT_FALSE(conflict["success"].toBool());
    EXPECT_EQ(conflict["code"].toString(), "CONFLICT");
    EXPECT_EQ(fake.restrictions(child.recordId).first(), updated);

    // An expired grant is refused like no grant.
    fake.advanceTime(901s);
    // 901 s is one second past the 900 that a delegation reports as its lifetime. The revision
    // sent is the current one, so expiry is the only reason left for the 401.
    EXPECT_EQ(graphQL("UpdateRestriction", updateVariables(child.recordId, updated, "com.example.Mail", updated.rev), parent)
                  .status,
              401);
    EXPECT_EQ(fake.restrictions(child.recordId).first(), updated);
}

TEST_F(FakeOrgServiceTest, SettingRestrictionsKeepsAFeaturesRowAndMovesOnlyChangedRevisions)
{
    const FakeOrgService::Session child = fake.addChildDevice("kid-mac", "Sam", "482913");
    Restriction guard;
    guard.featureId = QStringLiteral("uninstall_prevention");
    fake.setRestrictions(child.recordId, {appBlocker("com.example.Game"), guard});
    const QList<Restriction> first = fake.restrictions(child.recordId);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].rev, 1);
    EXPECT_EQ(fake.restrictionsRevision(child.recordId), 1);

    // Built afresh, without the ids the service gave out. That the ids below are still the same
    // shows that the service updates the feature's existing row and item instead of making new
    // ones.
    Restriction blocker = appBlocker("com.example.Game");
    blocker.restrictedItems.first().duration = 30;
    fake.setRestrictions(child.recordId, {blocker, guard});
    const QList<Restriction> second = fake.restrictions(child.recordId);
    EXPECT_EQ(second[0].id, first[0].id);
    EXPECT_EQ(second[0].restrictedItems.first().id, first[0].restrictedItems.first().id);
    EXPECT_EQ(second[0].rev, 2);
    EXPECT_EQ(second[1], first[1]); // unchanged: same id, same rev
    // The device's revision moves by one, from 1 to 2, for a call that wrote two rows and changed
    // one.
    EXPECT_EQ(fake.restrictionsRevision(child.recordId), 2);
}

TEST_F(FakeOrgServiceTest, AnApprovedSiteRequestOpensTheHostInTheSiteRestriction)
{
    fake.addOrganisation("Trial School", "SCHOOL-1");
    // One poll is enough for approval: the request is created as PENDING and the first read of the
    // list already answers APPROVED.
    fake.autoApproveAccessRequestsAfter(1);
    const auto web = [](const QString& host) {
        RestrictedItem item;
        item.type = RestrictedItemType::web;
        item.value = host;
        return item;
    };
    struct Case {
        const char* name;
        RestrictionMetadata metadata;
        QStringList blockedAfter;
        QString allowedAfter;
    };
    // In a block list example.com covers news.example.com, so that entry goes and other.org stays.
    // In an allow list the blocked items are left alone and the host is appended to the JSON text
    // in allowed_urls.
    for (const Case& test :
         {Case{"block list: the sites covering the host go", {}, {"other.org"}, {}},
          Case{"allow list: the host joins it",
               {{"site_block_mode", "allowlist"}, {"allowed_urls", R"(["school.org"])"}},
               {"example.com", "other.org"},
               R"(["school.org","news.example.com"])"}}) {
        SCOPED_TRACE(test.name);
        // Both cases share one service, so the case name goes into the device id to give each its
        // own Mac.
        const FakeOrgService::Session mac = fake.addFleetDevice("SCHOOL-1", QString("mac-") + test.name);
        Restriction sites;
        sites.featureId = "custom_site_blocking";
        sites.metadata = test.metadata;
        sites.restrictedItems = {web("example.com"), web("other.org")};
        fake.setRestrictions(mac.recordId, {sites});
        const qint64 revision = fake.restrictionsRevision(mac.recordId);

        const Reply created = graphQL("CreateAccessRequest",
                                      {{"deviceId", mac.recordId},
                                       {"input", QJsonObject{{"kind", "SITE"}, {"host", "news.example.com"},
                                                             {"relatedHosts", QJsonArray{}},
                                                             {"blockReason", "BLOCKED_SITE"}, {"reason", "Homework"}}}},
                                      mac.accessToken);
        ASSERT_EQ(created.status, 200);
        EXPECT_EQ(created.body["data"].toObject()["createAccessRequest"].toObject()["state"].toString(), "PENDING");
        // Asking changes nothing by itself; the revision moves only with the approval.
        EXPECT_EQ(fake.restrictionsRevision(mac.recordId), revision);

        // This read is also the poll that triggers the approval, so the restrictions must be
        // fetched after it.
        const Reply polled = graphQL("DeviceAccessRequests", {{"deviceId", mac.recordId}}, mac.accessToken);
        EXPECT_EQ(polled.body["data"].toObject()["deviceAccessRequests"].toArray()[0].toObject()["state"].toString(),
                  "APPROVED");
        const Restriction after = fake.restrictions(mac.recordId).first();
        QStringList blocked;
        for (const RestrictedItem& item : after.restrictedItems)
            blocked.append(item.value);
        EXPECT_EQ(blocked, test.blockedAfter);
        // A row without metadata and one without the key both read as an empty text, which is what
        // the block list case expects.
        EXPECT_EQ(after.metadata.value_or(RestrictionMetadata{}).value("allowed_urls"), test.allowedAfter);
        EXPECT_EQ(fake.restrictionsRevision(mac.recordId), revision + 1);
    }
}

// The standalone program: a scenario in, "port <n>" out, then the world it describes.
TEST_F(FakeOrgServiceTest, TheProgramServesAScenarioAndPrintsItsPort)
{
    // Climbs from the test binary's directory to the first one holding CMakeCache.txt, the build
    // root. cdUp() returns false at the top of the file system, which ends the loop; the check
    // after it then fails with the path it tried.
    QDir build(QCoreApplication::applicationDirPath());
    while (!build.exists("CMakeCache.txt") && build.cdUp()) {
    }
    const QString program = build.filePath("tests/support/vesk-fake-org-service");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QFile scenario(scratch.filePath("scenario.json"));
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    scenario.write(R"({"organisations": [{"name": "Trial School", "code": "TRIAL-CODE",
        "restrictions": [{"featureId": "custom_app_blocker", "restrictedItems": [{"type": "APP",
        "value": "com.example.Game", "blockingMode": "ALWAYS"}]}]}],
        "pairing": {"autoApproveAfterPolls": 1}})");
    // Closing flushes the text to disk; the program started next might otherwise find a file that
    // is empty or cut short.
    scenario.close();

    QProcess process;
    process.start(program, {scenario.fileName()});
    // Ends the program on an early return too, as after a failed ASSERT. It asks first, kills
    // after 5 seconds and then waits again, as a QProcess should not be destroyed while its
    // program runs. Declared after process, it is destroyed before it.
    struct Ender {
        QProcess& process;
        ~Ender()
        {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
    } ender{process};
    ASSERT_TRUE(process.waitForStarted(5000));
    const QDeadlineTimer deadline(10s);
    // readLine() may return part of a line if the rest has not arrived, so the read waits for a
    // whole one. The 10 seconds are shared by the later lines, not granted to each.
    while (!process.canReadLine() && !deadline.hasExpired())
        process.waitForReadyRead(100);
    const QByteArray first = process.readLine().trimmed();
    ASSERT_TRUE(first.startsWith("port ")) << first.toStdString();
    // Skips the five characters of "port ", so "port 8080" gives 8080. toInt() returns 0 for text
    // that is not a number, and the next check stops there.
    const int port = first.mid(5).toInt();
    ASSERT_GT(port, 0);
    // The app-store lookup beside it says its own port next.
    while (!process.canReadLine() && !deadline.hasExpired())
        process.waitForReadyRead(100);
    const QByteArray second = process.readLine().trimmed();
    ASSERT_TRUE(second.startsWith("lookup-port ")) << second.toStdString();
    EXPECT_GT(second.mid(12).toInt(), 0);

    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/enroll/preview?code=TRIAL-CODE").arg(port)));
    QNetworkReply* reply = network.get(request);
    const QDeadlineTimer answered(5s);
    while (!reply->isFinished() && !answered.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(QJsonDocument::fromJson(reply->readAll()).object()["org"].toObject()["name"].toString(), "Trial School");
    delete reply;
    while (!process.canReadLine() && !deadline.hasExpired())
        process.waitForReadyRead(100);
    // The request above makes the program log a line, the third on its standard output. No token
    // was sent, hence "by no token"; the line has the same form as the one line() gives in the
    // restriction write test.
    EXPECT_EQ(process.readLine().trimmed(), "fake: /api/v1/enroll/preview by no token: accepted");
}

} // namespace
