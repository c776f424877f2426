/*
 * Drives the account service over HTTP and checks the answers, the stored state and the files in
 * the state folder. Many tests begin with createAccount, and those about a child's computer go on
 * with pairChild, which runs the pairing steps in their order: ask for a code, approve it as the
 * parent, redeem it. Tokens, device ids and codes are made by the service, so a test takes them
 * from one answer and passes them to the next call. Lapses and lock-outs are reached by calling
 * advance with the server's own constants, and restartService shows that what was answered was
 * also saved.
 */
#include "AccountServiceTestSupport.h"

#include "AccountService/AccountState.h"
#include "backend/VeskIdGraphQLQueries.h"

#include <unistd.h>
#include <QCalendar>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

namespace Q = VeskIdGraphQLQueries;

namespace {

// The account that createAccount makes and pairChild approves with. It is written trimmed and in
// lower case, so a test can compare it directly with the address in the profile.
const QString email = QStringLiteral("ana@example.com");
const QString password = QStringLiteral("correct horse");
// Six digits: "12345" and "12ab56" are both refused below as invalid_lock_pin. The PIN goes in
// with the request for a pairing code and is asked for again by the parent unlock, so both must
// use this constant.
const QString lockPin = QStringLiteral("482913");
const QString checkIn = QStringLiteral("mutation OrgDeviceCheckIn($uniqueDeviceId: String!) { orgDeviceCheckIn(uniqueDeviceId: "
                                       "$uniqueDeviceId) { restrictionsRev dnsProfile } }");
const QString orgIdentity = QStringLiteral("query OrgIdentity { me { managedByOrg { id name } } }");
// Selects only id, yet tests read deviceName, dnsSettings and restrictions from its answer: the
// operation's name decides what comes back, not the fields listed here.
const QString restrictions = QStringLiteral("query GetDeviceRestrictions($deviceId: ID!) { device(id: $deviceId) { id } }");
// The selection { x } is a filler for the same reason. The name and the variables make the call,
// and its answer is found under data.updateDeviceDnsSettings, the operation's name with a small
// first letter.
const QString dnsReport = QStringLiteral("mutation UpdateDeviceDnsSettings($deviceId: ID!, $dnsUrl: String!) { x }");

// A complete request that the service accepts, so a test can overwrite one field and know that
// this field caused the refusal. Pass another id when several codes must wait at once: a second
// code for the same computer supersedes the first.
QJsonObject deviceCodeRequest(const QString& uniqueDeviceId = QStringLiteral("CHILD-MAC"))
{
    return QJsonObject{{"client_id", "VeskRuzav-macos"}, {"pairing_type", "child"}, {"device_type", "MAC"},
                       {"unique_device_id", uniqueDeviceId}, {"child_name", "Sami"}, {"lock_pin", lockPin}};
}

// Answers the code request with its own code and mint_secret, so `issued` must be the body of a
// successful device-code call. The id must be the one the code was asked for, else the redeem is
// refused with 403. The device gets its name from here, the child from the code request.
QJsonObject redeemRequest(const QJsonObject& issued, const QString& uniqueDeviceId = QStringLiteral("CHILD-MAC"))
{
    return QJsonObject{{"client_id", "VeskRuzav-macos"}, {"device_type", "MAC"}, {"code", issued.value("code")},
                       {"mint_secret", issued.value("mint_secret")}, {"unique_device_id", uniqueDeviceId},
                       {"device_name", "Sami's Mac"}};
}

} // namespace

class AccountServerTest : public LocalAccountServiceTest {
protected:
    // Succeeds only while the address has no account: a second "create" is answered 409, so tests
    // get further sessions from signIn with the password. The damaged-file test can call it again
    // because the account was lost with its file.
    QString createAccount()
    {
        return tokenOf(signIn(email, password, QStringLiteral("create")));
    }

    // A child's computer paired with the account: the redeem's answer.
    QJsonObject pairChild()
    {
        const HttpAnswer issued = postJson("api/v1/pairing/device-code", deviceCodeRequest());
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // do not compile in a function that returns one. After a failed step the remaining steps
        // still run, and the printed body tells which answer came first.
        EXPECT_EQ(issued.status, 200) << issued.body.toStdString();
        // The parent proves who they are with the address and password in the form itself; no
        // session token is passed. This has to come before the redeem, which is answered 202 and
        // without a pairing while the code waits for approval.
        const HttpAnswer approved = postForm("pair", {{"code", issued.json().value("code").toString()},
                                                      {"email", email},
                                                      {"password", password}});
        EXPECT_EQ(approved.status, 200) << approved.body.toStdString();
        const HttpAnswer redeemed = postJson("api/v1/pairing/redeem", redeemRequest(issued.json()));
        EXPECT_EQ(redeemed.status, 200) << redeemed.body.toStdString();
        // Callers take from this the computer's token and refresh_token, the pairing_credential
        // that the parent unlock needs beside the PIN, and device.id.
        return redeemed.json();
    }
};

TEST_F(AccountServerTest, ANewAccountSignsInOnThePageAndItsSessionReachesTheProfileAndDevices)
{
    // The return address has a query of its own (state=s1), so it is percent-encoded to arrive as
    // one value. The page must carry it on unchanged in its form, which the third check looks for.
    const HttpAnswer page = get(QStringLiteral("?returnUrl=") + QUrl::toPercentEncoding(QString::fromLatin1(callback)));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("action=\"/sign-in\""));
    EXPECT_TRUE(page.body.contains("value=\"com.quorle.veskruzav://auth?state=s1\""));

    const QString token = createAccount();
    ASSERT_FALSE(token.isEmpty());
    const HttpAnswer created = graphQL(Q::createDevice, token,
                                       {{"uniqueDeviceId", "MAC-1"}, {"deviceName", "Ana's Mac"}, {"deviceType", "MAC"}});
    const QString recordId = created.json()["data"]["createDevice"]["id"].toString();
    ASSERT_FALSE(recordId.isEmpty()) << created.body.toStdString();
    // Registering the same computer again names the same record.
    EXPECT_EQ(graphQL(Q::createDevice, token, {{"uniqueDeviceId", "MAC-1"}, {"deviceName", "Mac"}, {"deviceType", "MAC"}})
                  .json()["data"]["createDevice"]["id"].toString(),
              recordId);

    // A later sign-in with the password gets a session of its own, for the same account.
    const QString again = tokenOf(signIn(QStringLiteral("  ANA@example.com "), password));
    ASSERT_FALSE(again.isEmpty());
    EXPECT_NE(again, token);
    // The sign-in was typed with capitals and with spaces around the address, and still reached
    // the same account; the profile gives back the plain form.
    const QJsonObject me = graphQL(Q::getMe, again).json()["data"]["me"].toObject();
    EXPECT_EQ(me["email"].toString(), email);
    // createAccount passes no name; the profile shows the part of the address before the @, with a
    // capital first letter.
    EXPECT_EQ(me["name"].toString(), QStringLiteral("Ana"));
    EXPECT_EQ(me["status"].toString(), QStringLiteral("ACTIVE"));
    // Two registrations with the id MAC-1 left one device. The second kept the record's id but
    // replaced its name, so "Ana's Mac" now reads "Mac".
    ASSERT_EQ(me["devices"].toArray().size(), 1);
    EXPECT_EQ(me["devices"][0]["id"].toString(), recordId);
    EXPECT_EQ(me["devices"][0]["deviceName"].toString(), QStringLiteral("Mac"));
}

TEST_F(AccountServerTest, TheSignInPageRefusesBadInputWithAClearMessageAndNoSession)
{
    // The rows for a wrong password and for an account that exists need a real account to fail
    // against, and the counts after the loop start from this one account and its one session.
    ASSERT_FALSE(createAccount().isEmpty());
    // Each row gives the form one reason to be refused, so the status and the message can be put
    // down to it. An unknown account and a wrong password share 401 and the same words, so a
    // failed sign-in does not say which of the two was wrong.
    const struct {
        const char* name;
        QString email;
        QString password;
        QString action;
        QString returnUrl;
        int status;
        QByteArray says;
    } cases[] = {
        {"a return address elsewhere", "new@example.com", "long enough", "create", "https://elsewhere.example/take",
         400, "Sign in from the application"},
        {"no return address", "new@example.com", "long enough", "create", "", 400, "Sign in from the application"},
        {"no email address", "ana", "long enough", "create", callback, 400, "Enter an email address"},
        {"a short password", "new@example.com", "short", "create", callback, 400, "at least 8 characters"},
        {"no password", email, "", "sign-in", callback, 400, "Enter your password"},
        {"an unknown account", "nobody@example.com", password, "sign-in", callback, 401, "is not right"},
        {"a wrong password", email, "wrong password", "sign-in", callback, 401, "is not right"},
        {"an account that exists", email, "another password", "create", callback, 409, "already an account"},
        {"no action", email, password, "", callback, 400, "Choose Sign in or Create account"},
        {"markup in the address", "<script>@x.yz", "long enough", "create", callback, 400, "Enter an email address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpAnswer answer = signIn(c.email, c.password, c.action, c.returnUrl);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_TRUE(answer.body.contains(c.says)) << answer.body.toStdString();
        // A sign-in that succeeds is answered 303 with a location; an empty one shows that the
        // browser is sent nowhere, also when the return address was the thing refused.
        EXPECT_TRUE(answer.location.isEmpty());
        // Matters for the row with markup in the address: a page that shows the typed address
        // again must escape it, or the browser would run it as a script element.
        EXPECT_FALSE(answer.body.contains("<script>"));
    }
    // Only the one account of the first sign-in exists.
    const std::optional<account_state::State> state = service->store().read();
    // The store is read directly, because a refused request could still have left a record that no
    // answer shows.
    ASSERT_TRUE(state);
    EXPECT_EQ(state->accounts.size(), 1);
    EXPECT_EQ(state->sessions.size(), 1);
    // A foreign return address is refused when the page is opened, not just when its form is
    // posted.
    EXPECT_EQ(get(QStringLiteral("?returnUrl=https%3A%2F%2Felsewhere.example%2F")).status, 400);
}

TEST_F(AccountServerTest, AnAccountAndAPairingOutliveARestart)
{
    ASSERT_FALSE(createAccount().isEmpty());
    const HttpAnswer issued = postJson("api/v1/pairing/device-code", deviceCodeRequest());
    ASSERT_EQ(issued.status, 200);

    // The restarts fall between the steps, so each step has only what the one before it saved:
    // first the waiting code, then the approval, then the device with its tokens.
    restartService();
    // Sent in lower case on purpose: the pairing page must take the code however the parent types
    // its letters.
    ASSERT_EQ(postForm("pair", {{"code", issued.json()["code"].toString().toLower()}, {"email", email}, {"password", password}})
                  .status,
              200);
    restartService();
    const HttpAnswer redeemed = postJson("api/v1/pairing/redeem", redeemRequest(issued.json()));
    ASSERT_EQ(redeemed.status, 200) << redeemed.body.toStdString();
    EXPECT_EQ(redeemed.json()["user"]["name"].toString(), QStringLiteral("Sami"));

    restartService();
    const QString deviceId = redeemed.json()["device"]["id"].toString();
    const HttpAnswer read = graphQL(restrictions, redeemed.json()["token"].toString(), {{"deviceId", deviceId}});
    EXPECT_EQ(read.json()["data"]["device"]["id"].toString(), deviceId) << read.body.toStdString();
    EXPECT_EQ(read.json()["data"]["device"]["deviceName"].toString(), QStringLiteral("Sami's Mac"));
    // Uses the refresh token from before the last restart, so what the service needs to recognise
    // it must have been written to disk as well.
    const HttpAnswer renewed = postJson("api/auth/refresh", {{"refresh_token", redeemed.json()["refresh_token"]}});
    EXPECT_EQ(renewed.status, 200);
    EXPECT_FALSE(tokenOf(signIn(email, password)).isEmpty());
    // The approval makes one supervision, the link between parent and child. The count shows that
    // the restarts neither lost it nor made it twice.
    EXPECT_TRUE(service->store().read()->supervisions.size() == 1);
}

TEST_F(AccountServerTest, APairingCodeIsApprovedOnceByItsParentAndRedeemedOnce)
{
    ASSERT_FALSE(createAccount().isEmpty());
    // Each row replaces one field of a valid request. A name of two spaces counts as none, and the
    // PIN must be digits throughout and longer than five.
    const struct {
        const char* name;
        const char* key;
        QJsonValue value;
        const char* error;
    } refused[] = {
        {"another client", "client_id", "someone", "invalid_request"},
        {"no child's name", "child_name", "  ", "invalid_request"},
        {"a PIN of letters", "lock_pin", "12ab56", "invalid_lock_pin"},
        {"a short PIN", "lock_pin", "12345", "invalid_lock_pin"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so one row's bad value does not stay for the next. Inserting
        // under a key that exists replaces its value.
        QJsonObject body = deviceCodeRequest();
        body.insert(QLatin1String(c.key), c.value);
        const HttpAnswer answer = postJson("api/v1/pairing/device-code", body);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.json()["error"].toString(), QLatin1String(c.error));
    }

    const QJsonObject first = postJson("api/v1/pairing/device-code", deviceCodeRequest()).json();
    EXPECT_EQ(first["interval"].toInt(), 5);
    // The link the parent opens: the page that approves, with the code filled in.
    const HttpAnswer approvalPage = httpCall(network, "GET", QUrl(first["verification_url"].toString()));
    EXPECT_EQ(approvalPage.status, 200);
    // The code is looked for inside a value attribute, so the parent finds it in the field and
    // need not type it.
    EXPECT_TRUE(approvalPage.body.contains("value=\"" + first["code"].toString().toUtf8() + "\""));
    // A second code for the same computer replaces the first.
    const QJsonObject issued = postJson("api/v1/pairing/device-code", deviceCodeRequest()).json();
    // The first code dies as soon as the second is issued, before anybody has approved either. Its
    // own error lets the computer tell this from a code that ran out of time.
    EXPECT_EQ(postJson("api/v1/pairing/redeem", redeemRequest(first)).json()["error"].toString(), QStringLiteral("superseded"));
    // 202 means that the parent has not approved yet. The request does not use the code up, so the
    // same one can be sent again, as happens after the approval below.
    EXPECT_EQ(postJson("api/v1/pairing/redeem", redeemRequest(issued)).status, 202);
    // Changed in a copy, because `issued` is needed unspoilt for the approval and the redeem. The
    // parent sees the code, but mint_secret went only to the computer that asked; without it the
    // code alone is refused.
    QJsonObject wrongMint = redeemRequest(issued);
    wrongMint["mint_secret"] = "guess";
    EXPECT_EQ(postJson("api/v1/pairing/redeem", wrongMint).status, 403);
    // Here code and mint_secret are both right and only the computer differs: a code is bound to
    // the unique_device_id it was asked for.
    EXPECT_EQ(postJson("api/v1/pairing/redeem", redeemRequest(issued, "ANOTHER-MAC")).status, 403);

    const HttpAnswer wrongParent =
        postForm("pair", {{"code", issued["code"].toString()}, {"email", email}, {"password", "not it at all"}});
    EXPECT_EQ(wrongParent.status, 401);
    EXPECT_TRUE(wrongParent.body.contains("is not right"));
    // The password is right this time, so the 400 is about the code; a wrong password gave 401
    // just above.
    EXPECT_EQ(postForm("pair", {{"code", "ZZZZ-ZZZZ"}, {"email", email}, {"password", password}}).status, 400);
    ASSERT_EQ(postForm("pair", {{"code", issued["code"].toString()}, {"email", email}, {"password", password}}).status, 200);
    // The same form once more. The code stopped waiting when it was approved, so it is refused
    // even to the same parent, although the computer has not redeemed it yet.
    EXPECT_EQ(postForm("pair", {{"code", issued["code"].toString()}, {"email", email}, {"password", password}}).status, 400);

    const HttpAnswer redeemed = postJson("api/v1/pairing/redeem", redeemRequest(issued));
    ASSERT_EQ(redeemed.status, 200);
    for (const char* key : {"token", "refresh_token", "pairing_credential"})
        EXPECT_FALSE(redeemed.json()[QLatin1String(key)].toString().isEmpty()) << key;
    EXPECT_EQ(redeemed.json()["mode"].toString(), QStringLiteral("child"));
    // A repeated redeem gets no second set of tokens. It is answered like a code that lapsed, not
    // as superseded.
    EXPECT_EQ(postJson("api/v1/pairing/redeem", redeemRequest(issued)).json()["error"].toString(),
              QStringLiteral("expired_token"));

    // A code that was never approved lapses after ten minutes.
    const QJsonObject late = postJson("api/v1/pairing/device-code", deviceCodeRequest("LATE-MAC")).json();
    // Moves time by exactly the code's lifetime, and both doors must refuse it already: the code
    // is good up to that second but not in it.
    advance(AccountServer::pairingCodeSeconds);
    EXPECT_EQ(postForm("pair", {{"code", late["code"].toString()}, {"email", email}, {"password", password}}).status, 400);
    EXPECT_EQ(postJson("api/v1/pairing/redeem", redeemRequest(late, "LATE-MAC")).json()["error"].toString(),
              QStringLiteral("expired_token"));
}

TEST_F(AccountServerTest, ItsFormsAreTakenFromItsOwnPagesOnly)
{
    const HttpAnswer page = get(QStringLiteral("/?returnUrl=") + QString::fromLatin1(QUrl::toPercentEncoding(callback)));
    ASSERT_EQ(page.status, 200);
    // The mark is made by the service, so it has to be read out of the page's HTML before the rows
    // can send it back. Without a match the table would have nothing valid to send, hence the
    // ASSERT after it.
    const QRegularExpressionMatch mark =
        QRegularExpression(QStringLiteral("name=\"form\" value=\"([^\"]+)\"")).match(QString::fromUtf8(page.body));
    ASSERT_TRUE(mark.hasMatch()) << page.body.toStdString();
    // A browser's Origin header consists of scheme, host and port, so the port of the running
    // service has to be part of it.
    const QByteArray ownOrigin = "http://127.0.0.1:" + QByteArray::number(service->rootAddress().port());
    // The Origin header is weighed first: a foreign one is refused even with the right mark, and
    // the service's own is enough without it. With "null" the mark decides. The order of the rows
    // matters: the refused ones expect a store with no accounts, so they stand before the row that
    // creates one, and the last row signs in to that account.
    const struct {
        const char* name;
        const char* path;
        QByteArray origin;   // empty: none
        QString formMark;    // empty: none
        const char* action;
        int status;
    } cases[] = {
        {"another site's page", "sign-in", "https://evil.example", mark.captured(1), "create", 403},
        {"an opaque origin without the mark", "sign-in", "null", {}, "create", 403},
        {"an opaque origin with another mark", "sign-in", "null", QStringLiteral("forged"), "create", 403},
        {"the pairing page's form from elsewhere", "pair", "null", {}, "", 403},
        {"its own page giving no referrer", "sign-in", "null", mark.captured(1), "create", 303},
        {"its own page", "sign-in", ownOrigin, {}, "sign-in", 303},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One set of fields serves both forms: the code is there for the pairing page, the return
        // address and action for the sign-in page. A refusal then comes from the origin or the
        // mark and not from a field left out.
        QList<std::pair<QString, QString>> fields{{"returnUrl", callback}, {"email", email}, {"password", password},
                                                  {"code", "ABCD-EFGH"}, {"action", c.action}};
        if (!c.formMark.isEmpty())
            fields.append({"form", c.formMark});
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!c.origin.isEmpty())
            headers.append({"Origin", c.origin});
        const HttpAnswer answer = httpCall(network, "POST", at(QString::fromLatin1(c.path)), formBody(fields),
                                           "application/x-www-form-urlencoded", {}, headers);
        EXPECT_EQ(answer.status, c.status) << answer.body.toStdString();
        if (c.status == 403) {
            EXPECT_TRUE(answer.location.isEmpty());
            const std::optional<account_state::State> state = service->store().read();
            ASSERT_TRUE(state);
            // The refused rows carried good credentials and, on the sign-in page, the action
            // "create", so an account here would mean that the form was acted on before its origin
            // was checked.
            EXPECT_TRUE(state->accounts.isEmpty() && state->sessions.isEmpty());
        }
    }
}

TEST_F(AccountServerTest, TheParentUnlockLocksOutAfterFiveWrongPinsAndItsGrantLapses)
{
    ASSERT_FALSE(createAccount().isEmpty());
    const QJsonObject paired = pairChild();
    const QString deviceId = paired["device"]["id"].toString();
    // Returns the whole answer, because some callers look at the status and others at the error.
    // The device stays fixed; the PIN and the credential are the two proofs varied below.
    const auto unlock = [&](const QString& pin, const QString& credential) {
        return postJson("api/v1/pairing/delegate",
                        {{"deviceId", deviceId}, {"pairingCredential", credential}, {"lockPin", pin}});
    };
    const QString credential = paired["pairing_credential"].toString();
    // The right PIN with a wrong credential is refused, and this try does not count as a wrong
    // PIN: the loop that follows still gets its full number of wrong_pin answers.
    EXPECT_EQ(unlock(lockPin, QStringLiteral("forged")).status, 403);
    // One try fewer than the limit. With a limit of five, i runs from 1 to 4 and gets wrong_pin
    // four times; the fifth wrong PIN, after the loop, is itself answered 429.
    for (int i = 1; i < AccountServer::wrongPinsBeforeLockOut; ++i)
        EXPECT_EQ(unlock(QStringLiteral("000000"), credential).json()["error"].toString(), QStringLiteral("wrong_pin"));
    EXPECT_EQ(unlock(QStringLiteral("000000"), credential).status, 429);
    // While the lock-out lasts the right PIN is refused too; otherwise guessing could go on and a
    // hit would show itself.
    EXPECT_EQ(unlock(lockPin, credential).status, 429);
    advance(AccountServer::pinLockOutSeconds);

    const HttpAnswer granted = unlock(lockPin, credential);
    ASSERT_EQ(granted.status, 200);
    const QString grant = granted.json()["token"].toString();
    // The grant works as a bearer token for the one device it was given for. Another device gets a
    // GraphQL error with the code FORBIDDEN, while a lapsed grant, checked last, is turned away
    // with HTTP status 401.
    EXPECT_EQ(graphQL(restrictions, grant, {{"deviceId", deviceId}}).json()["data"]["device"]["id"].toString(), deviceId);
    EXPECT_EQ(graphQL(restrictions, grant, {{"deviceId", "device-other"}}).json()["errors"][0]["extensions"]["code"].toString(),
              QStringLiteral("FORBIDDEN"));
    advance(AccountServer::parentGrantSeconds);
    EXPECT_EQ(graphQL(restrictions, grant, {{"deviceId", deviceId}}).status, 401);
}

TEST_F(AccountServerTest, ARefreshRotatesTheTokensAndAReusedRefreshTokenEndsTheSession)
{
    ASSERT_FALSE(createAccount().isEmpty());
    const QJsonObject paired = pairChild();
    const QString deviceId = paired["device"]["id"].toString();
    // After exactly deviceAccessSeconds the access token has lapsed, but the refresh token from
    // the same pairing still works; that is why the renewal below can succeed.
    advance(AccountServer::deviceAccessSeconds);
    EXPECT_EQ(graphQL(restrictions, paired["token"].toString(), {{"deviceId", deviceId}}).status, 401);

    const HttpAnswer renewed = postJson("api/auth/refresh", {{"refresh_token", paired["refresh_token"]}});
    ASSERT_EQ(renewed.status, 200);
    EXPECT_EQ(renewed.json()["expires_in"].toInt(), AccountServer::deviceAccessSeconds);
    EXPECT_EQ(graphQL(restrictions, renewed.json()["token"].toString(), {{"deviceId", deviceId}}).status, 200);

    // The renewal spent this refresh token, so seeing it again means that two holders have it. The
    // service cannot tell which one is genuine and ends the whole session: the newer refresh token
    // then gives invalid_grant and the newer access token 401, though it was answered 200 a moment
    // ago.
    EXPECT_EQ(postJson("api/auth/refresh", {{"refresh_token", paired["refresh_token"]}}).json()["error"].toString(),
              QStringLiteral("refresh_reused"));
    EXPECT_EQ(postJson("api/auth/refresh", {{"refresh_token", renewed.json()["refresh_token"]}}).json()["error"].toString(),
              QStringLiteral("invalid_grant"));
    EXPECT_EQ(graphQL(restrictions, renewed.json()["token"].toString(), {{"deviceId", deviceId}}).status, 401);
    // A request with no refresh token is a malformed one and gets 400, apart from the two errors
    // for tokens that are no longer good.
    EXPECT_EQ(postJson("api/auth/refresh", {}).status, 400);
}

TEST_F(AccountServerTest, AnEnrolmentCodeEnrolsAComputerInItsOrganisation)
{
    QString error;
    // The code is put into the running service's store and not asked for over HTTP; the service
    // knows it at the next request, with no restart in between.
    const std::optional<QString> code = account_admin::makeEnrolmentCode(service->store(), QStringLiteral("Acme School"), &error);
    ASSERT_TRUE(code) << error.toStdString();
    EXPECT_FALSE(account_admin::makeEnrolmentCode(service->store(), QStringLiteral("  "), &error));

    const HttpAnswer preview = get(QStringLiteral("api/v1/enroll/preview?code=") + *code);
    EXPECT_EQ(preview.json()["org"]["name"].toString(), QStringLiteral("Acme School"));
    // A code that nobody issued is 404, while leaving the parameter out is 400.
    EXPECT_EQ(get(QStringLiteral("api/v1/enroll/preview?code=000000x")).status, 404);
    EXPECT_EQ(get(QStringLiteral("api/v1/enroll/preview")).status, 400);

    const QJsonObject redeem{{"code", *code}, {"client_id", "VeskRuzav-app-enroll"}, {"unique_device_id", "FLEET-MAC"},
                             {"device_name", "Lab 3"}, {"device_type", "MAC"}, {"app_version", "1.0"},
                             {"person", QJsonObject{{"name", "Dana"}}}};
    // Copies keep `redeem` whole for the enrolment that has to succeed. Both refusals come before
    // it, which also shows that a failed redeem leaves the code usable.
    QJsonObject wrongClient = redeem;
    wrongClient["client_id"] = "other";
    EXPECT_EQ(postJson("api/v1/enroll/redeem", wrongClient).status, 400);
    QJsonObject wrongCode = redeem;
    wrongCode["code"] = "NOPE-NOPE";
    EXPECT_EQ(postJson("api/v1/enroll/redeem", wrongCode).status, 404);

    const HttpAnswer enrolled = postJson("api/v1/enroll/redeem", redeem);
    ASSERT_EQ(enrolled.status, 200) << enrolled.body.toStdString();
    const QString token = enrolled.json()["token"].toString();
    const QString deviceId = enrolled.json()["device"]["id"].toString();
    EXPECT_EQ(enrolled.json()["person"]["name"].toString(), QStringLiteral("Dana"));
    EXPECT_EQ(graphQL(orgIdentity, token).json()["data"]["me"]["managedByOrg"]["name"].toString(), QStringLiteral("Acme School"));
    // The default of -1 tells a missing revision from a real 0, which is what a device has before
    // its first restriction. With toInt() alone, an answer with no revision would pass.
    EXPECT_EQ(graphQL(checkIn, token, {{"uniqueDeviceId", "FLEET-MAC"}}).json()["data"]["orgDeviceCheckIn"]["restrictionsRev"].toInt(-1), 0);
    // The profile of an enrolled computer carries the name of the person given in the redeem, not
    // the organisation's or the device's.
    EXPECT_EQ(graphQL(Q::getMe, token).json()["data"]["me"]["name"].toString(), QStringLiteral("Dana"));

    // A device reports for itself only.
    EXPECT_EQ(graphQL(dnsReport, token, {{"deviceId", "device-other"}, {"dnsUrl", "https://dns.example/q"}})
                  .json()["errors"][0]["extensions"]["code"].toString(),
              QStringLiteral("FORBIDDEN"));
    EXPECT_TRUE(graphQL(dnsReport, token, {{"deviceId", deviceId}, {"dnsUrl", "https://dns.example/q"}})
                    .json()["data"]["updateDeviceDnsSettings"]["success"].toBool());
    EXPECT_EQ(graphQL(restrictions, token, {{"deviceId", deviceId}}).json()["data"]["device"]["dnsSettings"]["dnsUrl"].toString(),
              QStringLiteral("https://dns.example/q"));
    // An enrolled computer has no account of its own to register devices with.
    EXPECT_EQ(graphQL(Q::createDevice, token, {{"uniqueDeviceId", "X"}, {"deviceName", "X"}, {"deviceType", "MAC"}})
                  .json()["errors"][0]["extensions"]["code"].toString(),
              QStringLiteral("FORBIDDEN"));
}

TEST_F(AccountServerTest, CallsWithoutALiveSessionOrOfAnUnknownOperationAreRefused)
{
    const QString token = createAccount();
    // The first two rows fail on the token, so they use a query the service knows. The last two
    // use a live token, so the operation is what they are refused for. An operation without a name
    // cannot be matched and counts as unknown.
    const struct {
        const char* name;
        QString query;
        QString bearer;
        int status;
    } cases[] = {
        {"no token", Q::getMe, "", 401},
        {"a token nobody was given", Q::getMe, "made-up", 401},
        {"an operation the service does not know", "query StealEverything { all }", token, 400},
        {"no operation name", "{ me { id } }", token, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(graphQL(c.query, c.bearer).status, c.status);
    }
    EXPECT_TRUE(graphQL("query StealEverything { all }", token).body.contains("does not serve StealEverything"));
    // Asked before and after the advance with the same query and token, so the passing of time is
    // the one difference between the 200 and the 401.
    EXPECT_EQ(graphQL(Q::getMe, token).status, 200);
    advance(AccountServer::accountSessionSeconds);
    EXPECT_EQ(graphQL(Q::getMe, token).status, 401);
}

TEST_F(AccountServerTest, NoPasswordTokenOrPinIsKeptInTheClearAndOnlyItsOwnerReadsTheState)
{
    const QString token = createAccount();
    const QJsonObject paired = pairChild();
    // Unlocks once so that a parent grant exists as well; its token joins the list of strings that
    // must not be found on disk.
    const HttpAnswer granted = postJson("api/v1/pairing/delegate", {{"deviceId", paired["device"]["id"]},
                                                                    {"pairingCredential", paired["pairing_credential"]},
                                                                    {"lockPin", lockPin}});
    ASSERT_EQ(granted.status, 200);
    const QStringList secrets{password, lockPin, token, paired["token"].toString(), paired["refresh_token"].toString(),
                              paired["pairing_credential"].toString(), granted.json()["token"].toString()};

    // Qt's permission flags give one hex digit to each class: owner 0x7000, user 0x0700, group
    // 0x0070, others 0x0007. The mask 0x0077 keeps the last two, so a folder that only its owner
    // can use, 0x7700, yields 0.
    EXPECT_EQ(QFileInfo(stateFolder).permissions() & 0x0077, 0) << "the folder is its owner's only";
    int files = 0;
    // QDir::Hidden is needed because names that start with a dot, as .journal does, are left out
    // otherwise. Subfolders are not entered.
    for (QDirIterator it(stateFolder, QDir::Files | QDir::Hidden); it.hasNext();) {
        const QString path = it.next();
        ++files;
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Searches the raw bytes, so a value would be found in whatever field or file it stood,
        // without knowing the format.
        for (const QString& secret : secrets)
            EXPECT_FALSE(bytes.contains(secret.toUtf8())) << secret.toStdString();
    }
    // Without this a wrong folder or an empty one would pass, since the loop would have had
    // nothing to look at.
    EXPECT_GE(files, 4);
}

TEST_F(AccountServerTest, ADamagedStateFileIsSetAsideAndTheOtherCollectionsAreKept)
{
    ASSERT_FALSE(createAccount().isEmpty());
    QString error;
    // Kept in another collection than the accounts, so its preview can show that damage to
    // accounts.json leaves the rest alone.
    const std::optional<QString> code = account_admin::makeEnrolmentCode(service->store(), QStringLiteral("Acme"), &error);
    ASSERT_TRUE(code);
    // The first text breaks off in the middle of a value and is not JSON at all. The second
    // parses, but holds a number where a record belongs. Both must be treated as damage.
    const struct {
        const char* name;
        QByteArray bytes;
    } damage[] = {{"not JSON", "{\"accounts\": [tru"}, {"a record that is no object", "{\"accounts\": [1]}"}};
    for (const auto& c : damage) {
        SCOPED_TRACE(c.name);
        {
            // The braces end the QFile's life here, which flushes and closes it before the next
            // request reads the file. The service is running meanwhile, so it must read the file
            // again and not answer from memory.
            QFile file(stateFile("accounts.json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        logLines.clear();
        // The account is gone with its file, and the next account is saved in a new one.
        EXPECT_EQ(signIn(email, password).status, 401);
        EXPECT_EQ(get(QStringLiteral("api/v1/enroll/preview?code=") + *code).status, 200);
        // Two requests were made but one line was logged: the first sets the file aside, and from
        // then on the collection is simply empty.
        ASSERT_EQ(logLines.size(), 1);
        EXPECT_TRUE(logLines.first().contains(QStringLiteral("accounts.json could not be read; set aside as")));
        const QStringList aside = QDir(stateFolder).entryList({QStringLiteral("accounts.json.corrupt.*")});
        ASSERT_FALSE(aside.isEmpty());
        QFile kept(stateFolder + u'/' + aside.last());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The damaged bytes are kept exactly as they were, so whatever can be saved from them is
        // still there.
        EXPECT_EQ(kept.readAll(), c.bytes);
        // Removed so that the next round finds just its own set-aside file. The account created
        // after it puts the starting point of the first round back, so each kind of damage meets
        // an existing account.
        QFile::remove(kept.fileName());
        EXPECT_FALSE(createAccount().isEmpty());
    }
}

// A state file that merely cannot be opened now is no damaged one: it stays as it is and the request
// fails, so that a passing failure never empties a collection.
TEST_F(AccountServerTest, AStateFileThatCannotBeOpenedIsLeftAsItIs)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser opens every file";
    ASSERT_FALSE(createAccount().isEmpty());
    // The status of a good sign-in is kept as the measure: it must differ while the file is closed
    // to the service and be the same again afterwards.
    const int signedIn = signIn(email, password).status;
    // Takes all rights from the file but leaves its content whole, so opening it fails although
    // nothing in it is damaged.
    ASSERT_TRUE(QFile::setPermissions(stateFile("accounts.json"), QFileDevice::Permissions()));
    EXPECT_NE(signIn(email, password).status, signedIn);
    EXPECT_TRUE(QDir(stateFolder).entryList({QStringLiteral("accounts.json.corrupt.*")}).isEmpty());
    ASSERT_TRUE(QFile::setPermissions(stateFile("accounts.json"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The same password works again once the rights are back, which shows that the account was not
    // replaced by an empty collection in the meantime.
    EXPECT_EQ(signIn(email, password).status, signedIn);
}

TEST_F(AccountServerTest, ThePrayerDataServesItsManifestAndContiguousMonthTables)
{
    const QJsonArray manifest = QJsonDocument::fromJson(get(QStringLiteral("prayer-data/appdata/data/data_source.json")).body).array();
    ASSERT_EQ(manifest.size(), 1);
    // updated_at is a Hijri year, not a time stamp. It is worked out from the day the test's clock
    // stands on, 18 December 2026, in Qt's civil Islamic calendar.
    const int hijriYear = QCalendar(QCalendar::System::IslamicCivil).partsFromDate(QDate(2026, 12, 18)).year;
    EXPECT_EQ(manifest[0]["updated_at"].toInt(), hijriYear);
    // {code} is a literal placeholder that the reader fills with one of the supported codes; the
    // test does so with "pak" for the next request.
    EXPECT_EQ(manifest[0]["url"].toString(), QStringLiteral("appdata/hijri/{code}.json"));
    EXPECT_TRUE(manifest[0]["supported_hijri_date_codes"].toArray().contains(QJsonValue("pak")));

    const QJsonArray months = QJsonDocument::fromJson(get(QStringLiteral("prayer-data/appdata/hijri/pak.json")).body).array();
    // Three years of twelve months.
    ASSERT_EQ(months.size(), 36);
    bool todayCovered = false;
    for (qsizetype i = 0; i < months.size(); ++i) {
        const QDate start = QDate::fromString(months[i]["start"].toString(), Qt::ISODate);
        const QDate end = QDate::fromString(months[i]["end"].toString(), Qt::ISODate);
        // The order starts again each year: index 0 gives 1, index 11 gives 12 and index 12 gives
        // 1.
        EXPECT_EQ(months[i]["order"].toInt(), int(i % 12) + 1);
        // The end day belongs to the month, so daysTo is one less than its length: 28 for a month
        // of 29 days and 29 for one of 30.
        EXPECT_GE(start.daysTo(end), 28);
        EXPECT_LE(start.daysTo(end), 29);
        // Each month must start on the day after the last one ended, so no date falls between two
        // months or into both. The first has none before it.
        if (i > 0)
            EXPECT_EQ(QDate::fromString(months[i - 1]["end"].toString(), Qt::ISODate).addDays(1), start);
        todayCovered = todayCovered || (start <= QDate(2026, 12, 18) && QDate(2026, 12, 18) <= end);
    }
    EXPECT_TRUE(todayCovered);
    // Index 8 is the ninth month of the first year.
    EXPECT_EQ(months[8]["name"].toString(), QStringLiteral("Ramadan"));
    for (const char* path : {"prayer-data/appdata/hijri/xyz.json", "prayer-data/appdata/hijri/../data.json",
                             "prayer-data/secret"})
        EXPECT_EQ(get(QString::fromLatin1(path)).status, 404) << path;
}

TEST_F(AccountServerTest, AChildsReportsReachItsParentsViewOfItsComputer)
{
    const QString parent = createAccount();
    const QString childDevices = QStringLiteral("query GetChildDevices { me { id } }");
    const QString permissionsQuery = QStringLiteral("query GetChildDevicesWithPermissionsQuery { me { id } }");
    // Asked before the pairing, so that the relationship found later can only have come from it.
    EXPECT_TRUE(graphQL(childDevices, parent).json()["data"]["me"]["relationships"].toArray().isEmpty());

    const QJsonObject paired = pairChild();
    const QString deviceId = paired["device"]["id"].toString();
    const QString child = paired["token"].toString();
    const QString appsReport = QStringLiteral("mutation UpdateDeviceInstalledApps($deviceId: ID!, $apps: [InstalledAppInput!]!) { x }");
    const QString permissionsReport = QStringLiteral("mutation UpdateDevicePermissionStatus($deviceId: ID) { x }");
    // Before any report: the child with its computer, no applications, no permission report.
    const QJsonObject before = graphQL(childDevices, parent).json()["data"]["me"].toObject();
    ASSERT_EQ(before["relationships"].toArray().size(), 1);
    EXPECT_EQ(before["relationships"][0]["whom"]["name"].toString(), QStringLiteral("Sami"));
    EXPECT_EQ(before["relationships"][0]["whom"]["devices"][0]["id"].toString(), deviceId);
    EXPECT_TRUE(before["relationships"][0]["whom"]["devices"][0]["installedApps"].toArray().isEmpty());
    // A device that has not reported yet has null here and not an empty report, while its list of
    // applications is an empty array; a reader has to handle both.
    EXPECT_TRUE(graphQL(permissionsQuery, parent).json()["data"]["me"]["relationships"][0]["whom"]["devices"][0]["permissionStatus"].isNull());

    // An application without a packageName is refused with BAD_USER_INPUT, though it has a name.
    EXPECT_EQ(graphQL(appsReport, child, {{"deviceId", deviceId}, {"apps", QJsonArray{QJsonObject{{"appName", "no package"}}}}})
                  .json()["errors"][0]["extensions"]["code"].toString(),
              QStringLiteral("BAD_USER_INPUT"));
    const QJsonArray apps{QJsonObject{{"packageName", "org.gnome.Chess"}, {"appName", "Chess"}, {"isSystemApp", false}}};
    EXPECT_TRUE(graphQL(appsReport, child, {{"deviceId", deviceId}, {"apps", apps}})
                    .json()["data"]["updateDeviceInstalledApps"]["success"].toBool());
    const QJsonArray permissions{QJsonObject{{"type", "ACCESSIBILITY"}, {"status", "GRANTED"}, {"isRequired", true}}};
    // No deviceId is sent, which the operation allows (ID without an exclamation mark). The report
    // is filed under the device the token belongs to, as the deviceId read back below shows.
    EXPECT_TRUE(graphQL(permissionsReport, child, {{"permissions", permissions}})
                    .json()["data"]["updateDevicePermissionStatus"]["success"].toBool());

    // What the parent reads from here on comes from the saved state, so both reports must have
    // reached the disk.
    restartService();
    const QJsonObject device = graphQL(childDevices, parent).json()["data"]["me"]["relationships"][0]["whom"]["devices"][0].toObject();
    EXPECT_EQ(device["installedApps"].toArray(), apps);
    // The time of the sync is the service's own clock at the report; the child's computer sent
    // none.
    EXPECT_EQ(device["lastInstalledAppsSync"].toString(), QStringLiteral("2026-12-18T09:00:00Z"));
    const QJsonObject status =
        graphQL(permissionsQuery, parent).json()["data"]["me"]["relationships"][0]["whom"]["devices"][0]["permissionStatus"].toObject();
    EXPECT_EQ(status["deviceId"].toString(), deviceId);
    EXPECT_EQ(status["permissions"][0]["status"].toString(), QStringLiteral("GRANTED"));
    // The report left the description out, and it comes back as null.
    EXPECT_TRUE(status["permissions"][0]["description"].isNull());
    // Another parent sees none of it.
    const QString stranger = tokenOf(signIn(QStringLiteral("other@example.com"), password, QStringLiteral("create")));
    EXPECT_TRUE(graphQL(childDevices, stranger).json()["data"]["me"]["relationships"].toArray().isEmpty());
    // A stranger gets NOT_FOUND where a device naming another device gets FORBIDDEN, so the answer
    // does not confirm that this computer exists. The same call from its parent succeeds.
    EXPECT_EQ(graphQL(QStringLiteral("mutation TriggerInstalledAppsSync($deviceId: ID!) { x }"), stranger, {{"deviceId", deviceId}})
                  .json()["errors"][0]["extensions"]["code"].toString(),
              QStringLiteral("NOT_FOUND"));
    EXPECT_TRUE(graphQL(QStringLiteral("mutation TriggerInstalledAppsSync($deviceId: ID!) { x }"), parent, {{"deviceId", deviceId}})
                    .json()["data"]["triggerInstalledAppsSync"]["success"].toBool());
}

TEST_F(AccountServerTest, ASiteRequestOfAChildsComputerWaitsForItsAnswerAndAnApprovalOpensTheSite)
{
    const QString parent = createAccount();
    const QJsonObject paired = pairChild();
    const QString deviceId = paired["device"]["id"].toString();
    const QString child = paired["token"].toString();
    const QString addRestriction = QStringLiteral("mutation AddRestriction($deviceIds: [ID!]!) { x }");
    // The second item is written as a full address with www and a path, unlike the first. The
    // approval below has to recognise it as the same site all the same.
    const QJsonArray blocked{QJsonObject{{"type", "WEB"}, {"value", "video.example"}},
                             QJsonObject{{"type", "WEB"}, {"value", "https://www.games.example/play"}}};
    ASSERT_TRUE(graphQL(addRestriction, parent, {{"deviceIds", QJsonArray{deviceId}}, {"featureId", "custom_site_blocking"},
                                                 {"isEnable", true}, {"restrictedItems", blocked}})
                    .json()["data"]["addRestriction"][0]["success"].toBool());

    const QString create = QStringLiteral("mutation CreateAccessRequest($deviceId: ID!, $input: CreateAccessRequestInput!) { x }");
    const QString list = QStringLiteral("query DeviceAccessRequests($deviceId: ID!) { x }");
    // The host is written with a capital, www and a path; the service keeps just games.example,
    // which the check on the answer shows.
    const QJsonObject asked{{"kind", "SITE"}, {"host", "https://www.Games.example/level/2"}, {"reason", "homework"},
                            {"blockReason", "custom_site_blocking"}, {"relatedHosts", QJsonArray{"cdn.games.example"}}};
    EXPECT_EQ(graphQL(create, child, {{"deviceId", deviceId}, {"input", QJsonObject{{"kind", "APP"}, {"host", "x.org"}}}})
                  .json()["errors"][0]["extensions"]["code"].toString(),
              QStringLiteral("BAD_USER_INPUT"));
    EXPECT_EQ(graphQL(create, child, {{"deviceId", "device-other"}, {"input", asked}}).json()["errors"][0]["extensions"]["code"].toString(),
              QStringLiteral("FORBIDDEN"));
    const QJsonObject request = graphQL(create, child, {{"deviceId", deviceId}, {"input", asked}}).json()["data"]["createAccessRequest"].toObject();
    EXPECT_EQ(request["host"].toString(), QStringLiteral("games.example"));
    EXPECT_EQ(request["state"].toString(), QStringLiteral("PENDING"));
    EXPECT_TRUE(request["decidedAt"].isNull());
    QString error;
    EXPECT_TRUE(account_admin::describe(*service->store().read()).contains(
        QStringLiteral("site request %1 from Sami's Mac: games.example (pending)").arg(request["id"].toString())));

    // One minute after the test's clock, which stands at 09:00:00, so the decision can be told
    // from the request: it reads back as 09:01:00.000Z.
    const QDateTime decided = QDateTime::fromSecsSinceEpoch(clock.load() + 60, QTimeZone::utc());
    EXPECT_FALSE(account_admin::decideAccessRequest(service->store(), QStringLiteral("request-none"), true, decided, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no pending site request")));
    ASSERT_TRUE(account_admin::decideAccessRequest(service->store(), request["id"].toString(), true, decided, &error))
        << error.toStdString();
    // A request is decided once. The opposite decision afterwards is refused, and the state stays
    // APPROVED, as the child's list shows.
    EXPECT_FALSE(account_admin::decideAccessRequest(service->store(), request["id"].toString(), false, decided, &error));

    const QJsonObject answered = graphQL(list, child, {{"deviceId", deviceId}}).json()["data"]["deviceAccessRequests"][0].toObject();
    EXPECT_EQ(answered["state"].toString(), QStringLiteral("APPROVED"));
    EXPECT_EQ(answered["decidedAt"].toString(), QStringLiteral("2026-12-18T09:01:00.000Z"));
    // The site is open on the computer: its blocked entry is gone, the other stays, and the revisions moved on.
    const QJsonObject row = graphQL(restrictions, child, {{"deviceId", deviceId}}).json()["data"]["device"]["restrictions"][0].toObject();
    // The approved host games.example matched the blocked entry with www and a path, since both
    // come down to the same host; video.example is another site and remains.
    ASSERT_EQ(row["restrictedItems"].toArray().size(), 1);
    EXPECT_EQ(row["restrictedItems"][0]["value"].toString(), QStringLiteral("video.example"));
    // The restriction was revision 1 when it was added, and taking an entry out made it 2. The
    // device's own restrictionsRev moved as well, which tells the computer at its check-in that
    // there is something new to fetch.
    EXPECT_EQ(row["rev"].toInt(), 2);
    EXPECT_EQ(graphQL(checkIn, child, {{"uniqueDeviceId", "CHILD-MAC"}}).json()["data"]["orgDeviceCheckIn"]["restrictionsRev"].toInt(), 2);
}

TEST_F(AccountServerTest, WrongPasswordsOnEitherPageLockTheAccountOutForAWhile)
{
    ASSERT_FALSE(createAccount().isEmpty());
    // A second account with the same password, used to show that the lock-out belongs to one
    // account and not to the service as a whole.
    ASSERT_FALSE(tokenOf(signIn(QStringLiteral("bo@example.com"), password, QStringLiteral("create"))).isEmpty());
    // The default code was issued to nobody. With the right password it therefore gives 400, or
    // 429 while the account is locked, as the password check comes before the code.
    const auto pairPage = [this](const QString& withPassword, const QString& code = QStringLiteral("ABCD-EFGH")) {
        return postForm("pair", {{"code", code}, {"email", email}, {"password", withPassword}});
    };
    // Counts the wrong tries on the pairing page to alternate them: try 1 has a wrong password
    // (401), try 2 the right one with a code that is not waiting (400), and so on.
    int guesses = 0;
    int children = 0;
    const struct {
        const char* name;
        std::function<HttpAnswer()> wrong; // answered 401 or 400
        std::function<HttpAnswer()> right;
        int rightStatus;
    } cases[] = {
        {"the sign-in page", [&] { return signIn(email, QStringLiteral("wrong password")); }, [&] { return signIn(email, password); },
         303},
        // With the right password, a code that is waiting nowhere counts as a wrong guess too.
        {"the pairing page",
         [&] { return ++guesses % 2 ? pairPage(QStringLiteral("wrong password")) : pairPage(password); },
         [&] {
             // A code can be approved once, so each right answer needs a new one. The numbered id
             // makes a computer of its own for it: CHILD-1, CHILD-2 and so on.
             const HttpAnswer issued = postJson("api/v1/pairing/device-code",
                                                deviceCodeRequest(QStringLiteral("CHILD-%1").arg(++children)));
             return pairPage(password, issued.json()["code"].toString());
         },
         200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Failures in a row count; the right answer starts the count again.
        const auto refusedAsWrong = [](int status) { return status == 400 || status == 401; };
        // One failure short of the limit, then a success. If the success did not clear the count,
        // the full run of failures after it would meet the lock-out early and one of them would
        // answer 429.
        for (int i = 1; i < AccountServer::wrongPasswordsBeforeLockOut; ++i)
            EXPECT_PRED1(refusedAsWrong, c.wrong().status);
        EXPECT_EQ(c.right().status, c.rightStatus);
        // All of these are still answered as wrong, the last included; the lock-out shows from the
        // next request on. The parent's PIN differs, where the try that reaches the limit gets the
        // 429 itself.
        for (int i = 0; i < AccountServer::wrongPasswordsBeforeLockOut; ++i)
            EXPECT_PRED1(refusedAsWrong, c.wrong().status);
        // Locked out: the right password is refused too, on both pages, and the account's other door.
        const HttpAnswer refused = c.right();
        EXPECT_EQ(refused.status, 429);
        EXPECT_TRUE(refused.body.contains("Too many sign-in attempts. Please wait a moment and try again."));
        EXPECT_TRUE(refused.location.isEmpty());
        EXPECT_EQ(signIn(email, password).status, 429);
        EXPECT_EQ(pairPage(password).status, 429);
        // Another account is not.
        EXPECT_EQ(signIn(QStringLiteral("bo@example.com"), password).status, 303);
        advance(AccountServer::passwordLockOutSeconds - 1);
        // One second before the end the account is still locked, and one second later it is open.
        // The tries refused in between did not make the lock-out longer.
        EXPECT_EQ(c.right().status, 429);
        advance(1);
        EXPECT_EQ(c.right().status, c.rightStatus);
        // The successful sign-in also clears the count, so the pairing page's round starts from
        // zero.
        EXPECT_EQ(signIn(email, password).status, 303);
    }
}

TEST_F(AccountServerTest, GuessingEnrolmentCodesIsRateLimited)
{
    QString error;
    const std::optional<QString> code = account_admin::makeEnrolmentCode(service->store(), QStringLiteral("Acme School"), &error);
    ASSERT_TRUE(code) << error.toStdString();
    // Picks a code that is sure to be wrong: 000000, or 000001 in the one case where 000000 is the
    // code just made.
    const QString wrong = *code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    const auto preview = [this](const QString& value) { return get(QStringLiteral("api/v1/enroll/preview?code=") + value); };
    const auto redeem = [this](const QString& value) {
        return postJson("api/v1/enroll/redeem", {{"code", value}, {"client_id", "VeskRuzav-app-enroll"},
                                                 {"unique_device_id", "FLEET-MAC"}, {"device_name", "Lab 3"},
                                                 {"device_type", "MAC"}, {"app_version", "1.0"},
                                                 {"person", QJsonObject{{"name", "Dana"}}}});
    };
    // Wrong codes count on both doors; the right one does not start the count again.
    const int limit = AccountServer::wrongEnrolmentCodesBeforeLockOut;
    // Odd tries go to the preview and even ones to the redeem, so the limit can be reached only if
    // both feed one count. The loop stops one short of it.
    for (int i = 1; i < limit; ++i)
        EXPECT_EQ((i % 2 ? preview(wrong) : redeem(wrong)).status, 404);
    // Goes to the last second of the window that the first wrong code opened; the counts must
    // still stand there.
    advance(AccountServer::enrolmentWindowSeconds - 1);
    EXPECT_EQ(preview(*code).status, 200);
    // This is the wrong code that reaches the limit, and it is still answered as wrong. Had the
    // right code just before it cleared the count, the 429 answers that follow would not come.
    EXPECT_EQ(redeem(wrong).json()["error"].toString(), QStringLiteral("invalid_code"));
    // Then every code is answered as the application knows too many attempts, the right one too, until the
    // window the first wrong code opened has ended.
    for (const HttpAnswer& answer : {preview(*code), redeem(*code), preview(wrong)}) {
        // The three requests are made before the loop body first runs, since the list is built
        // first. The right code is refused on both doors.
        EXPECT_EQ(answer.status, 429);
        EXPECT_EQ(answer.json()["error"].toString(), QStringLiteral("rate_limited"));
    }
    // Completes the window, counted from the first wrong code and not from the last, so the
    // refused requests did not lengthen it.
    advance(1);
    EXPECT_EQ(preview(*code).status, 200);
    EXPECT_EQ(redeem(*code).status, 200);
    // The next wrong code opens a new window; what was counted in one does not count in the next.
    for (int i = 1; i < limit; ++i)
        EXPECT_EQ(preview(wrong).status, 404);
    advance(AccountServer::enrolmentWindowSeconds);
    for (int i = 1; i < limit; ++i)
        EXPECT_EQ(preview(wrong).status, 404);
    // The code was redeemed above and can still be previewed, so one enrolment does not use it up.
    // It also leaves the count alone: the next wrong code is the one that reaches the limit.
    EXPECT_EQ(preview(*code).status, 200);
    EXPECT_EQ(preview(wrong).status, 404);
    EXPECT_EQ(preview(*code).status, 429);
}

TEST_F(AccountServerTest, ADeviceNamedTwiceInOneRestrictionCallIsWrittenOnce)
{
    const QString parent = createAccount();
    const QJsonObject paired = pairChild();
    const QString child = paired["device"]["id"].toString();
    const auto call = [&](const char* operation, QJsonObject variables) {
        // Names the same device twice in each call; the rest of the test is about this having the
        // effect of naming it once.
        variables.insert("deviceIds", QJsonArray{child, child});
        // The answer stands under the operation's name with a small first letter, so
        // "AddRestriction" is read from addRestriction. The result is a list with one entry for
        // each device written.
        return graphQL(QStringLiteral("mutation %1($deviceIds: [ID!]!) { x }").arg(QLatin1String(operation)), parent, variables)
            .json()["data"][QString::fromLatin1(operation).replace(0, 1, QString::fromLatin1(operation).left(1).toLower())]
            .toArray();
    };
    const auto rows = [&] {
        return graphQL(restrictions, parent, {{"deviceId", child}}).json()["data"]["device"]["restrictions"].toArray();
    };
    const QJsonArray items{QJsonObject{{"type", "WEB"}, {"value", "a.example"}}};
    // One entry although the id was sent twice. Two restrictions are added so that the removal at
    // the end has one to spare.
    EXPECT_EQ(call("AddRestriction", {{"featureId", "first"}, {"restrictedItems", items}}).size(), 1);
    EXPECT_EQ(call("AddRestriction", {{"featureId", "second"}, {"restrictedItems", items}}).size(), 1);
    ASSERT_EQ(rows().size(), 2);
    const QString first = rows().at(0).toObject().value("id").toString();

    // ifRev 1 asks for the change only if the stored revision is still 1. A second pass over the
    // same device would meet revision 2 and could not succeed, so one success and revision 2
    // afterwards show a single write.
    const QJsonArray updated = call("UpdateRestriction", {{"id", first}, {"ifRev", 1}, {"isEnable", true}});
    ASSERT_EQ(updated.size(), 1);
    EXPECT_TRUE(updated.at(0).toObject().value("success").toBool()) << QJsonDocument(updated).toJson().toStdString();
    EXPECT_EQ(rows().at(0).toObject().value("rev").toInt(), 2);

    EXPECT_TRUE(call("RemoveRestriction", {{"restrictionId", first}}).at(0).toObject().value("success").toBool());
    // The removal took the restriction it named and left the other, even with the device listed
    // twice.
    const QJsonArray left = rows();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0).toObject().value("featureId").toString(), QStringLiteral("second"));
}

TEST_F(AccountServerTest, AChangeCutOffBetweenItsFilesIsFinishedFromItsJournal)
{
    ASSERT_FALSE(createAccount().isEmpty());
    const HttpAnswer issued = postJson("api/v1/pairing/device-code", deviceCodeRequest());
    ASSERT_EQ(issued.status, 200);
    // A file that does not exist is left out of the map, and looking it up then gives empty bytes.
    // One that the approval creates therefore counts as changed.
    const auto contents = [this] {
        QHash<QString, QByteArray> files;
        for (const QString& name : account_state::Store::fileNames()) {
            QFile file(stateFile(name));
            if (file.open(QIODevice::ReadOnly))
                files.insert(name, file.readAll());
        }
        return files;
    };
    const QHash<QString, QByteArray> before = contents();
    // The parent's approval changes three files at once: the accounts, the devices and the codes.
    ASSERT_EQ(postForm("pair", {{"code", issued.json()["code"].toString()}, {"email", email}, {"password", password}}).status, 200);
    const QHash<QString, QByteArray> after = contents();
    // The journal exists only while a change is being written; once the files are complete it is
    // removed.
    EXPECT_FALSE(QFile::exists(stateFile(".journal")));
    QStringList changed;
    for (const QString& name : account_state::Store::fileNames())
        if (after.value(name) != before.value(name))
            changed.append(name);
    // The list follows the order of Store::fileNames(), so this compares the order too, not just
    // which files changed.
    ASSERT_EQ(changed, (QStringList{"accounts.json", "devices.json", "pairing.json"}));
    // The service is stopped before its files are rewritten by hand, so that the next start is
    // what finds them.
    service.reset();

    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile file(stateFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // Checks that the parts written to the different files agree: the approved code in one names
    // the device in another, and the supervision exists beside them. `state` is tested again in
    // the return because EXPECT_TRUE goes on after a failure.
    const auto pairedState = [this] {
        const std::optional<account_state::State> state = service->store().read();
        EXPECT_TRUE(state);
        return state && state->supervisions.size() == 1 && state->devices.size() == 1
            && state->pairingCodes.size() == 1 && state->pairingCodes.first().state == QStringLiteral("approved")
            && state->devices.first().id == state->pairingCodes.first().deviceId;
    };
    // Cut off after the journal and the first file: the files hold half the approval.
    QJsonObject journal;
    // The journal holds the whole new text of each changed file under its name, so finishing the
    // change means writing the files out again, whichever of them were done already.
    for (const QString& name : changed)
        journal.insert(name, QString::fromUtf8(after.value(name)));
    write(".journal", QJsonDocument(QJsonObject{{"files", journal}}).toJson(QJsonDocument::Compact));
    // Two files go back to their state before the approval while accounts.json keeps the new one:
    // the supervision is there, but its device is not.
    write("devices.json", before.value("devices.json"));
    write("pairing.json", before.value("pairing.json"));
    startService();
    EXPECT_TRUE(pairedState());
    EXPECT_FALSE(QFile::exists(stateFile(".journal")));
    // Compared byte for byte with the state of the approval that was not interrupted, over all of
    // the store's files.
    EXPECT_EQ(contents(), after);

    // A journal that is not one is set aside, and the files are left as they are.
    service.reset();
    // Well-formed JSON, but it names a file outside the state folder, so it is refused as a whole
    // and nothing is written from it.
    write(".journal", "{\"files\": {\"../elsewhere.json\": \"{}\"}}");
    startService();
    EXPECT_TRUE(pairedState());
    EXPECT_FALSE(QFile::exists(stateFile(".journal")));
    EXPECT_EQ(contents(), after);
    // The refused journal is renamed and not deleted. QDir::Hidden is needed to list it, as its
    // name starts with a dot.
    EXPECT_EQ(QDir(stateFolder).entryList({".journal.corrupt.*"}, QDir::Files | QDir::Hidden).size(), 1);
}
