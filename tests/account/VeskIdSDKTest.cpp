/*
 * Drives VeskIdSDK through start-up, sign-in, sign-out, device registration and record deletion,
 * with a fake account service, a scripted Keychain and a recording URL opener around it. The
 * fixture points the request context at the client's own authState(), so the token a request
 * carries follows the session under test. A sign-in takes two steps: login() opens an address that
 * the opener records, then the test builds the callback from that address and hands it to the flow
 * before waiting for the result. The tests then compare the published state, the stored items and
 * the requests the service received.
 */
#include "AccountRoadFixture.h"
#include "AccountTestHelpers.h"

#include "account/BrowserSignIn.h"
#include "account/DeviceIdManager.h"
#include "account/DeviceRoleStore.h"
#include "account/ErrorHandler.h"
#include "account/OrgSyncService.h"
#include "account/SignInCallback.h"
#include "account/UserProfileCache.h"
#include "account/VeskIdSDK.h"
#include "backend/GraphQLError.h"
#include "backend/VeskIdError.h"
#include "backend/VeskIdGraphQLQueries.h"

#include "platform/UrlOpener.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/StdoutCapture.h"

#include <QJsonArray>

#include <functional>

using namespace std::chrono_literals;
using Answer = FakeAccountService::Answer;
using Kind = VeskIdError::Kind;
namespace Q = VeskIdGraphQLQueries;

namespace {

const QString signInToken = QStringLiteral("tok-secret-7f3a");

// A device as the service would send it. deviceRecord() below builds the decoded counterpart, so
// the two have to keep the same name and type.
QJsonObject deviceJson(const QString& id, const QString& uniqueDeviceId)
{
    return {{"id", id}, {"uniqueDeviceId", uniqueDeviceId}, {"deviceName", "Mac"}, {"deviceType", "MAC"}};
}

UserProfile profileNamed(const QString& name, QList<Device> devices = {})
{
    UserProfile profile;
    profile.id = QStringLiteral("u1");
    profile.name = name;
    profile.status = QStringLiteral("ACTIVE");
    profile.devices = std::move(devices);
    return profile;
}

// The two ids play different parts: uniqueDeviceId decides whether this Mac is listed in a
// profile, and id is the record id that gets stored once it is.
Device deviceRecord(const QString& id, const QString& uniqueDeviceId)
{
    return Device{id, QStringLiteral("Mac"), uniqueDeviceId, VGDeviceType::mac, std::nullopt};
}

class VeskIdSDKTest : public AccountRoadTest {
protected:
    void SetUp() override
    {
        AccountRoadTest::SetUp();
        // Has to exist before makeClient(), which passes the flow's raw pointer to the client.
        flow = std::make_unique<BrowserAuthFlow>(platform.clock(), opener, scheme);
        sdk = makeClient();
        // Requests carry the client's own session, as the account manager's state does in the application.
        context->setAccessTokenSource([this]() -> std::optional<QString> {
            // Evaluated when a request asks for its token, so it follows sign-in and sign-out. The
            // null check matters because some tests destroy the client while a request is still
            // under way.
            return sdk ? sdk->authState().accessToken() : std::nullopt;
        });
        // Must come before the canned answers below, because deviceJson() copies the id into them.
        // The client arrives at the same id through the same Keychain and defaults.
        deviceId = DeviceIdManager(keychain, defaults()).deviceId();
        answerRegistration(true);
        service.answer(Q::updateFirebaseToken,
                       Answer::data(QJsonObject{{"updateFirebaseToken", deviceJson("rec-new", deviceId)}}));
    }

    // Builds a client on the fixture's shared services, which are passed as plain pointers and
    // stay owned by the fixture. Two clients made here therefore see the same Keychain, defaults
    // and sign-in flow.
    std::unique_ptr<VeskIdSDK> makeClient(std::optional<QString> baseUrlOverride = std::nullopt)
    {
        VeskIdSDK::Services services;
        services.graphQLClient = client.get();
        services.keychain = &keychain;
        services.standardDefaults = &defaults();
        services.clock = &platform.clock();
        services.browserAuthFlow = flow.get();
        services.refreshCoordinator = coordinator.get();
        services.parentUnlock = &parentUnlock;
        services.rootAddress = service.rootAddress();
        return std::make_unique<VeskIdSDK>(
            VeskIdConfiguration{std::move(baseUrlOverride), QStringLiteral("vesk-ruzav"), scheme, std::nullopt},
            services);
    }

    // Sets what getMe returns from now on, so a test can begin with a failing answer and switch to
    // a good one midway. The device list decides whether this Mac counts as registered.
    void answerMe(const QString& name, const QJsonArray& devices)
    {
        service.answer(Q::getMe, Answer::data(QJsonObject{
                                     {"me", QJsonObject{{"id", "u1"},
                                                        {"name", name},
                                                        {"status", "ACTIVE"},
                                                        {"devices", devices},
                                                        {"metadata", QJsonArray{QJsonObject{{"name", "plan"}, {"value", "pro"}}}}}}}));
    }

    // A refusal is a GraphQL error entry, not a failed HTTP request. The answer embeds deviceId,
    // so that field must be set beforehand.
    void answerRegistration(bool accepted)
    {
        service.answer(Q::createDevice,
                       accepted ? Answer::data(QJsonObject{{"createDevice", deviceJson("rec-new", deviceId)}})
                                : Answer::errors({FakeAccountService::errorEntry(QStringLiteral("Registration closed"))}));
    }

    // The address the sign-in page sends the browser back to, with `tokenItem` written as given.
    QUrl callbackWith(const QString& tokenItem)
    {
        // Needs a preceding login(), since it reads the address opened last.
        const auto items = SignInCallback::queryItems(opener.opened().last());
        QUrl callback(SignInCallback::firstValue(*items, QStringLiteral("returnUrl")).value_or(QString()));
        // The query already on the return address is kept, and the item is appended undecoded.
        // StrictMode stops QUrl from repairing it, so a malformed or empty item such as "token="
        // arrives exactly as the test wrote it.
        callback.setQuery(callback.query(QUrl::FullyEncoded) + QLatin1Char('&') + tokenItem, QUrl::StrictMode);
        return callback;
    }

    platform::Defaults& defaults() { return platform->standardDefaults(); }
    // Each call makes a new reader over the Keychain and defaults, so the tests see what was
    // stored and not what the client holds in memory.
    OrgSyncService records() { return OrgSyncService(keychain, defaults()); }

    // Members are destroyed in reverse order: the client goes before the flow it points to, and
    // the flow before the opener it was given.
    platform::RecordingUrlOpener opener;
    std::unique_ptr<BrowserAuthFlow> flow;
    std::unique_ptr<VeskIdSDK> sdk;
    QString deviceId;
};

} // namespace

TEST_F(VeskIdSDKTest, StartUpShowsTheCachedProfileAtOnceThenTheDownloadedOne)
{
    // The client was built in SetUp, before this write, so the token has to be picked up by
    // initializeProfile() and not by the constructor.
    store.write(StorageKeys::accessToken, signInToken);
    UserProfileCache(defaults(), platform.clock()).save(profileNamed(QStringLiteral("Cached"), {deviceRecord("rec-1", deviceId)}));
    answerMe(QStringLiteral("Fresh"), {deviceJson("rec-1", deviceId)});
    // Each displayed profile with the number of downloads that had been asked for when it was shown.
    QList<std::pair<QString, int>> shown;
    // The request count is taken inside the signal. A count of 0 next to "Cached" proves that the
    // cached profile was shown before any download was asked for.
    QObject::connect(sdk.get(), &VeskIdSDK::userProfileChanged, [&] {
        shown.append({sdk->userProfile() ? sdk->userProfile()->name : QString(), service.count(Q::getMe)});
    });

    StdoutCapture console;

    // Messages are split between stdout and the log category; both captures are joined below, so
    // the checks do not depend on which way a line went.
    LogCapture routine{"vesk.backend.log"};
    const auto restored = awaitTask(sdk->initializeProfile());
    ASSERT_TRUE(restored.ok()) << restored.what();
    EXPECT_EQ(sdk->authState(), AuthState::authenticated(signInToken));
    EXPECT_EQ(records().deviceRecordId(), QStringLiteral("rec-1")) << "adopted from the cached profile";
    // initializeProfile() ends with the cached profile on display. The download goes on in the
    // background, so its result has to be waited for.
    ASSERT_TRUE(eventually([&] { return sdk->serverProfile().has_value(); }));
    const QString log = console.finish() + routine.finish();

    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], std::make_pair(QStringLiteral("Cached"), 0));
    EXPECT_EQ(shown[1].first, QStringLiteral("Fresh"));
    EXPECT_EQ(sdk->serverProfile(), sdk->userProfile());
    EXPECT_EQ(service.count(Q::getMe), 1);
    EXPECT_EQ(service.count(Q::createDevice), 0) << "this Mac is listed";
    EXPECT_EQ(service.graphQLRequests().first().header("Authorization"), "Bearer " + signInToken.toUtf8());
    for (const char* line : {"🔍 Token storage state - hasAccessToken: true", "✅ Auth state restored",
                             "🔁 Recorded device record id from profile: rec-1", "✅ Profile initialized: Cached",
                             "✅ Background profile refreshed"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    EXPECT_FALSE(log.contains(signInToken));
}

TEST_F(VeskIdSDKTest, StartUpWithoutATokenAsksForOneRefresh)
{
    store.write(StorageKeys::refreshToken, QStringLiteral("R1"));
    // The refresh is attempted and fails. Start-up still ends without an error, because having no
    // session is a normal outcome and not a failure.
    service.refreshAnswers(503, "{}");
    StdoutCapture console;
    LogCapture routine{"vesk.backend.log"};
    EXPECT_TRUE(awaitTask(sdk->initializeProfile()).ok());
    const QString log = console.finish() + routine.finish();
    EXPECT_EQ(service.refreshRequests().size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("🔍 Token storage state - hasAccessToken: false")));
    EXPECT_TRUE(log.contains(QStringLiteral("❌ No token found in storage")));
    EXPECT_EQ(sdk->authState(), AuthState::unauthenticated());
    EXPECT_FALSE(sdk->userProfile());
    EXPECT_TRUE(service.graphQLRequests().isEmpty());

    // A refresh that rotates the session restores it.
    service.refreshRotates(QStringLiteral("A2"), QStringLiteral("R2"));
    // The empty device list means this Mac is not registered, which is what makes the background
    // check send createDevice below.
    answerMe(QStringLiteral("Ana"), {});
    EXPECT_TRUE(awaitTask(sdk->initializeProfile()).ok());
    // One request from the failed first attempt and one from this run: each start-up without an
    // access token asks once.
    EXPECT_EQ(service.refreshRequests().size(), 2);
    EXPECT_EQ(sdk->authState(), AuthState::authenticated(QStringLiteral("A2")));
    EXPECT_EQ(sdk->userProfile()->name, QStringLiteral("Ana"));
    ASSERT_TRUE(eventually([&] { return service.count(Q::createDevice) == 1; })) << "the background check registers";
}

TEST_F(VeskIdSDKTest, AProfileThatCannotBeReadLeavesTheSessionSignedIn)
{
    store.write(StorageKeys::accessToken, signInToken);
    // Nothing is cached, so start-up depends on this download and reports its failure. The stored
    // token is still accepted, and the state stays signed in.
    service.answer(Q::getMe, Answer::raw(500, "{}"));
    const auto restored = awaitTask(sdk->initializeProfile());
    EXPECT_FALSE(restored.ok());
    EXPECT_EQ(sdk->authState(), AuthState::authenticated(signInToken));
    EXPECT_FALSE(sdk->userProfile());
    // Lets queued work run, so a background refresh that had been scheduled would show up in the
    // count.
    QCoreApplication::processEvents();
    EXPECT_EQ(service.count(Q::getMe), 1) << "no background refresh";
}

TEST(VeskIdSDKCallbackTest, TheTokenComesFromTheFirstTokenItem)
{
    // In the second row %2B decodes to a plus sign and the literal plus stays one, giving "a+b+c";
    // the later token item is ignored. The name is case-sensitive. A query without a usable token
    // is invalidToken, while a missing or empty query is invalidResponse.
    const struct {
        const char* url;
        std::optional<QString> token;
        std::optional<Kind> error;
    } cases[] = {
        {"com.quorle.veskruzav://auth?state=s&token=abc", QStringLiteral("abc"), {}},
        {"com.quorle.veskruzav://auth?token=a%2Bb+c&token=second", QStringLiteral("a+b+c"), {}},
        {"com.quorle.veskruzav://auth?token=", {}, Kind::invalidToken},
        {"com.quorle.veskruzav://auth?token", {}, Kind::invalidToken},
        {"com.quorle.veskruzav://auth?Token=abc&state=s", {}, Kind::invalidToken},
        {"com.quorle.veskruzav://auth?", {}, Kind::invalidResponse},
        {"com.quorle.veskruzav://auth", {}, Kind::invalidResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        try {
            const TokenInfo info = VeskIdSDK::tokenFromCallback(QUrl(QString::fromUtf8(c.url)));
            // Fails a row that expected an error but got a token. The catch branch covers the
            // reverse, because an empty expected error never equals a kind.
            ASSERT_TRUE(c.token);
            // A callback supplies the token and nothing else, so the other fields of TokenInfo
            // have to stay empty.
            EXPECT_EQ(info, (TokenInfo{*c.token, {}, {}, {}, {}, {}, {}}));
        } catch (const VeskIdError& error) {
            EXPECT_EQ(error.kind(), c.error);
        }
    }
}

TEST_F(VeskIdSDKTest, TheSignInPageCarriesOnlyTheReturnAddress)
{
    const QString returnItem = QStringLiteral("?returnUrl=com.quorle.veskruzav://auth");
    // An override keeps its path and fragment but loses its whole query, including a returnUrl of
    // its own. A relative override such as "signin/page" is not usable, and the root address takes
    // its place.
    const struct {
        std::optional<QString> override;
        QString expected;
    } cases[] = {
        {std::nullopt, service.rootAddress().toString() + returnItem},
        {QStringLiteral("https://id.example.com/signin?lang=de&returnUrl=x#top"),
         QStringLiteral("https://id.example.com/signin") + returnItem + QStringLiteral("#top")},
        {QStringLiteral("signin/page"), service.rootAddress().toString() + returnItem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override.value_or(QStringLiteral("no override")).toStdString());
        EXPECT_EQ(makeClient(c.override)->loginURL().toString(QUrl::FullyEncoded), c.expected);
    }
}

namespace {

// For the push token, nullopt leaves the defaults key unset and an empty text stores an empty
// value; neither may lead to an upload.
struct SignInCase {
    const char* name;
    std::optional<QString> pushToken;
    bool registrationAccepted;
};

class VeskIdSDKSignInTest : public VeskIdSDKTest, public ::testing::WithParamInterface<SignInCase> {};

} // namespace

TEST_P(VeskIdSDKSignInTest, SignInStoresTheTokenRegistersThisMacAndHandsOverThePushToken)
{
    const SignInCase& c = GetParam();
    // An earlier record id makes a refused registration visible: "old" must still be there
    // afterwards, while an accepted one replaces it with "rec-new".
    records().setDeviceRecordId(QStringLiteral("old"));
    // The profile lists a different Mac, so sign-in has to register this one.
    answerMe(QStringLiteral("Ana"), {deviceJson("rec-other", QStringLiteral("ANOTHER-MAC"))});
    answerRegistration(c.registrationAccepted);
    if (c.pushToken)
        defaults().set(QString::fromLatin1(VeskIdSDK::pushTokenDefaultsKey), *c.pushToken);

    StdoutCapture console;

    LogCapture routine{"vesk.backend.log"};
    auto pending = captureTask(sdk->login());
    // login() has already run up to the point where it waits for the browser, so the state and the
    // opened page can be checked before any callback arrives.
    EXPECT_EQ(sdk->authState(), AuthState::authenticating());
    ASSERT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(opener.opened().first().adjusted(QUrl::RemoveQuery), service.rootAddress());
    // The callback has to be delivered before the wait below, because login() cannot finish
    // without it.
    ASSERT_TRUE(flow->handleCallback(callbackWith(QStringLiteral("token=") + signInToken)));
    const auto result = QCoro::waitFor(pending);
    ASSERT_TRUE(result.ok()) << result.what();

    EXPECT_EQ(sdk->authState(), AuthState::authenticated(signInToken));
    EXPECT_EQ(store.read(StorageKeys::accessToken), signInToken);
    ASSERT_TRUE(sdk->userProfile());
    EXPECT_EQ(sdk->userProfile()->name, QStringLiteral("Ana"));
    EXPECT_EQ(sdk->serverProfile(), sdk->userProfile());
    EXPECT_EQ(service.count(Q::createDevice), 1);
    // A refused registration does not undo the sign-in; it just leaves the previous record id in
    // place.
    EXPECT_EQ(records().deviceRecordId(), c.registrationAccepted ? QStringLiteral("rec-new") : QStringLiteral("old"));

    const bool sendsPushToken = c.pushToken && !c.pushToken->isEmpty();
    if (sendsPushToken) {
        // The push token may go out after login() has finished, hence the wait. It also ensures
        // that the last request examined next is the upload.
        ASSERT_TRUE(eventually([&] { return service.count(Q::updateFirebaseToken) == 1; }));
        EXPECT_EQ(FakeAccountService::bodyOf(service.graphQLRequests().last()).value("variables").toObject(),
                  (QJsonObject{{"uniqueDeviceId", deviceId}, {"firebaseToken", *c.pushToken}}));
    } else {
        // There is no event to wait for when nothing should be sent, so the loop is run to give a
        // wrongly queued upload the chance to appear.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(service.count(Q::updateFirebaseToken), 0);
    }
    const QString log = console.finish() + routine.finish();
    EXPECT_TRUE(log.contains(QStringLiteral("✅ Login successful")));
    EXPECT_EQ(log.contains(QStringLiteral("⚠️ Device registration failed, continuing anyway: ")), !c.registrationAccepted);
    EXPECT_FALSE(log.contains(signInToken));
}

// The case names become part of the test names, where GoogleTest does not accept spaces, so they
// are written as single words.
INSTANTIATE_TEST_SUITE_P(Cases, VeskIdSDKSignInTest,
                         ::testing::Values(SignInCase{"PushTokenRegistered", QStringLiteral("fcm-1"), true},
                                           SignInCase{"EmptyPushTokenRegistrationRefused", QString(), false},
                                           SignInCase{"NoPushToken", std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VeskIdSDKTest, AFailedSignInIsPublishedAsTheErrorState)
{
    // The last row keeps its token because it is stored before the profile is downloaded. In the
    // other rows the callback yields no token, so nothing is stored.
    const struct {
        const char* name;
        QString tokenItem;
        bool profileAnswers;
        std::optional<Kind> raised; // a VeskIdError; otherwise the request's own error
        std::optional<QString> storedToken;
    } cases[] = {
        {"empty token", QStringLiteral("token="), true, Kind::invalidToken, std::nullopt},
        {"no token item", QStringLiteral("other=1"), true, Kind::invalidToken, std::nullopt},
        {"profile download fails", QStringLiteral("token=") + signInToken, false, std::nullopt, signInToken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One client serves all rows. Clearing the tokens first makes the storedToken check speak
        // for the current row alone.
        sdk->repository().auth().clearTokens();
        if (c.profileAnswers)
            answerMe(QStringLiteral("Ana"), {});
        else
            service.answer(Q::getMe, Answer::raw(500, "{}"));

        StdoutCapture console;

        LogCapture routine{"vesk.backend.log"};
        auto pending = captureTask(sdk->login());
        ASSERT_TRUE(flow->handleCallback(callbackWith(c.tokenItem)));
        const auto result = QCoro::waitFor(pending);
        const QString log = console.finish() + routine.finish();

        ASSERT_FALSE(result.ok());
        std::exception_ptr raised = result.error;
        VeskIdError mapped = VeskIdError::of(Kind::networkError);
        try {
            std::rethrow_exception(raised);
        } catch (const std::exception& error) {
            // login() passes the error on as it was raised, while the published state carries the
            // mapped one. The raised error is mapped here to get the kind expected in the state.
            mapped = ErrorHandler::map(error);
        }
        if (c.raised)
            EXPECT_EQ(result.errorAs<VeskIdError>()->kind(), *c.raised);
        else
            EXPECT_TRUE(result.errorAs<GraphQLError>()) << "passed on as raised, not mapped";
        ASSERT_EQ(sdk->authState().kind(), AuthState::Kind::error);
        EXPECT_EQ(sdk->authState().carriedError()->kind(), mapped.kind());
        EXPECT_EQ(store.read(StorageKeys::accessToken), c.storedToken);
        EXPECT_FALSE(sdk->userProfile());
        EXPECT_TRUE(log.contains(QStringLiteral("Login failed")));
        EXPECT_FALSE(log.contains(signInToken));
    }
    // Counted over all rows: a sign-in that fails at any of these points never gets as far as
    // registering the Mac.
    EXPECT_EQ(service.count(Q::createDevice), 0);
}

TEST_F(VeskIdSDKTest, RegistrationFollowsTheRoleAndTheDeviceList)
{
    const UserProfile listed = profileNamed(QStringLiteral("Ana"), {deviceRecord("rec-listed", deviceId)});
    const UserProfile unlisted = profileNamed(QStringLiteral("Ana"), {deviceRecord("rec-x", QStringLiteral("OTHER"))});
    // A listed Mac adopts the listed record id if none is stored and sends nothing, whatever its
    // role. An unlisted one registers just in the personal role, even when an id is already
    // stored, since the service no longer knows it. The rows hold references to the two profiles
    // above, which must outlive the table.
    const struct {
        const char* name;
        DeviceRole role;
        const UserProfile& profile;
        std::optional<QString> stored;
        bool accepted;
        int registrations;
        std::optional<QString> recordAfter;
    } cases[] = {
        {"child, listed", DeviceRole::familyChild, listed, std::nullopt, true, 0, QStringLiteral("rec-listed")},
        {"fleet, not listed", DeviceRole::fleet, unlisted, std::nullopt, true, 0, std::nullopt},
        {"fleet, listed", DeviceRole::fleet, listed, std::nullopt, true, 0, QStringLiteral("rec-listed")},
        {"child, not listed, stored", DeviceRole::familyChild, unlisted, QStringLiteral("paired"), true, 0,
         QStringLiteral("paired")},
        {"personal, listed, stored", DeviceRole::personal, listed, QStringLiteral("keep"), true, 0, QStringLiteral("keep")},
        {"personal, listed", DeviceRole::personal, listed, std::nullopt, true, 0, QStringLiteral("rec-listed")},
        {"personal, not listed", DeviceRole::personal, unlisted, QStringLiteral("old"), true, 1, QStringLiteral("rec-new")},
        {"personal, not listed, refused", DeviceRole::personal, unlisted, QStringLiteral("old"), false, 1, QStringLiteral("old")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceRoleStore(keychain).write(c.role);
        // Writing nullopt clears the id left by the previous row.
        records().setDeviceRecordId(c.stored);
        answerRegistration(c.accepted);
        // The request log grows over all rows, so each row is measured by the difference: 8 before
        // and 9 after would be one registration.
        const qsizetype before = service.graphQLRequests().size();
        EXPECT_TRUE(awaitTask(sdk->checkDeviceRegistration(c.profile)).ok());
        EXPECT_EQ(service.graphQLRequests().size() - before, c.registrations) << "only CreateDevice is ever sent";
        EXPECT_EQ(records().deviceRecordId(), c.recordAfter);
    }
}

TEST_F(VeskIdSDKTest, ChecksStartedTogetherRegisterOnce)
{
    const UserProfile unlisted = profileNamed(QStringLiteral("Ana"));
    auto first = captureTask(sdk->checkDeviceRegistration(unlisted));
    // Starts while the first check is still waiting for its answer, so it has to share that
    // registration and not send a second one.
    auto second = captureTask(sdk->checkDeviceRegistration(unlisted));
    EXPECT_TRUE(QCoro::waitFor(second).ok());
    EXPECT_TRUE(QCoro::waitFor(first).ok());
    EXPECT_EQ(service.count(Q::createDevice), 1);
    EXPECT_EQ(records().deviceRecordId(), QStringLiteral("rec-new"));

    // Once it has ended, the next check runs on its own.
    EXPECT_TRUE(awaitTask(sdk->checkDeviceRegistration(unlisted)).ok());
    // The same profile still does not list this Mac, so the id stored by the first registration
    // does not prevent another request.
    EXPECT_EQ(service.count(Q::createDevice), 2);
}

TEST_F(VeskIdSDKTest, SignOutForgetsTheSessionAndBothProfiles)
{
    // One call both publishes the signed-in state and writes the token to the Keychain.
    EXPECT_TRUE(awaitTask(sdk->storeAccessToken(signInToken)).ok());
    EXPECT_EQ(sdk->authState(), AuthState::authenticated(signInToken));
    EXPECT_EQ(store.read(StorageKeys::accessToken), signInToken);
    answerMe(QStringLiteral("Ana"), {});
    EXPECT_TRUE(awaitTask(sdk->refreshProfile()).ok());
    ASSERT_TRUE(sdk->serverProfile());
    EXPECT_EQ(service.count(Q::createDevice), 0) << "a plain refresh leaves the device record alone";
    records().setDeviceRecordId(QStringLiteral("rec-1"));

    EXPECT_TRUE(awaitTask(sdk->logout()).ok());
    EXPECT_EQ(sdk->authState(), AuthState::unauthenticated());
    EXPECT_FALSE(sdk->userProfile());
    EXPECT_FALSE(sdk->serverProfile());
    EXPECT_FALSE(store.read(StorageKeys::accessToken));
    // The cached copy has to go as well, or the next start-up could show the profile of the
    // account that signed out.
    EXPECT_FALSE(UserProfileCache::readCachedProfile(defaults()));
    // The record id and the device id describe the Mac and not the session, so both survive a
    // sign-out.
    EXPECT_EQ(records().deviceRecordId(), QStringLiteral("rec-1"));
    EXPECT_EQ(DeviceIdManager(keychain, defaults()).read(), deviceId);
}

TEST_F(VeskIdSDKTest, ARefreshTokenHeldInMemoryNeverOutlivesItsSession)
{
    // Account A's session rotates while the Keychain refuses writes: the new refresh token lives only in
    // memory.
    signIn(QStringLiteral("A1"), QStringLiteral("R1"));
    ASSERT_TRUE(awaitTask(sdk->storeAccessToken(QStringLiteral("A1"))).ok());
    const QString held = QStringLiteral("R-held-by-A");
    // Update and add both fail, so neither replacing nor creating an item works. The failure is
    // limited to the session service; items of other services can still be written.
    for (ScriptedKeychain::Op op : {ScriptedKeychain::Op::update, ScriptedKeychain::Op::add})
        keychain.fail(op, true, platform::keychain::notAvailable, QString(StorageKeys::sessionService));
    service.refreshRotates(QStringLiteral("A2"), held);
    // The rotation counts as successful although nothing could be stored, which leaves the
    // coordinator's memory as the one place that holds the new refresh token.
    ASSERT_EQ(*awaitTask(coordinator->refresh()).value, RefreshTokenFlow::Outcome::rotated);
    // Writes work again from here on, but the held token is still in memory, as the next check
    // confirms.
    keychain.clearFailures();
    ASSERT_EQ(coordinator->refreshToken(), held);

    // Each refused call would renew the session with whatever refresh token is at hand.
    const auto presentedTokens = [&] {
        QStringList presented;
        for (const FakeAccountService::Request& request : service.refreshRequests())
            presented.append(FakeAccountService::bodyOf(request).value("refresh_token").toString());
        return presented;
    };
    // Demands a token that no session has, so the call is refused and a renewal would be tried if
    // a refresh token were available. The demand is lifted again so that later sign-ins are
    // answered.
    const auto refusedCall = [&] {
        service.requireAccessToken(QStringLiteral("nobody"));
        EXPECT_FALSE(awaitTask(client->execute<QJsonObject>(Q::getMe)).ok());
        QCoreApplication::processEvents();
        service.requireAccessToken(std::nullopt);
    };

    // A signs out.
    ASSERT_TRUE(awaitTask(sdk->logout()).ok());
    EXPECT_FALSE(coordinator->refreshToken());
    refusedCall();

    // B signs in, and B's session is refused in its turn.
    answerMe(QStringLiteral("Bea"), {});
    auto pending = captureTask(sdk->login());
    // The callback brings B an access token but no refresh token, so any refresh token found
    // afterwards could only be a leftover from A.
    ASSERT_TRUE(flow->handleCallback(callbackWith(QStringLiteral("token=B1"))));
    const auto signedIn = QCoro::waitFor(pending);
    ASSERT_TRUE(signedIn.ok()) << signedIn.what();
    EXPECT_EQ(sdk->authState(), AuthState::authenticated(QStringLiteral("B1")));
    EXPECT_FALSE(coordinator->refreshToken());
    refusedCall();

    // R1 was presented by the rotation at the start. A leaked token would add "R-held-by-A" as a
    // second entry, from the refused call after the sign-out or from the one under B.
    EXPECT_EQ(presentedTokens(), QStringList{QStringLiteral("R1")}) << "only A's own rotation presented a token";
}

TEST_F(VeskIdSDKTest, RecheckAndDeletionNeedTheirPreconditions)
{
    // A missing session is reported as false and not as an error, so the result can be
    // dereferenced here.
    EXPECT_FALSE(*awaitTask(sdk->recheckDeviceRegistration()).value) << "signed out";
    EXPECT_TRUE(awaitTask(sdk->deleteDeviceRecord(QStringLiteral("rec-1"))).ok()) << "no parent unlock";
    EXPECT_TRUE(service.graphQLRequests().isEmpty());

    awaitTask(sdk->storeAccessToken(signInToken));
    // Being signed in is not enough: without a readable profile the recheck cannot tell whether
    // this Mac is listed, and it reports false.
    service.answer(Q::getMe, Answer::raw(500, "{}"));
    EXPECT_FALSE(*awaitTask(sdk->recheckDeviceRegistration()).value);
    answerMe(QStringLiteral("Ana"), {});
    EXPECT_TRUE(*awaitTask(sdk->recheckDeviceRegistration()).value);
    EXPECT_EQ(sdk->serverProfile()->name, QStringLiteral("Ana"));
    // The successful recheck received an empty device list and therefore registered; the two
    // earlier ones sent no registration.
    EXPECT_EQ(service.count(Q::createDevice), 1);

    // With the parent's unlock the deletion goes out under the parent's token; its failure stays inside.
    DeviceRoleStore(keychain).write(DeviceRole::familyChild);
    parentUnlock.adopt(QStringLiteral("P"), 900);
    service.answer(Q::deleteDevice, Answer::raw(500, "{}"));
    EXPECT_TRUE(awaitTask(sdk->deleteDeviceRecord(QStringLiteral("rec-new"))).ok());
    ASSERT_EQ(service.count(Q::deleteDevice), 1);
    // The request must carry the parent's token P although the client itself is signed in with
    // another one.
    EXPECT_EQ(service.graphQLRequests().last().header("Authorization"), "Bearer P");
    // This id came from the recheck above. The deletion failed, so the record id stays stored.
    EXPECT_EQ(records().deviceRecordId(), QStringLiteral("rec-new"));
}

TEST_F(VeskIdSDKTest, ARegistrationAnsweredAfterItsClientWentIsStillRecorded)
{
    // The delay leaves time to destroy the client while its request is still unanswered.
    service.answer(Q::createDevice,
                   Answer::data(QJsonObject{{"createDevice", deviceJson("rec-late", deviceId)}}).after(300ms));
    auto check = captureTask(sdk->checkDeviceRegistration(profileNamed(QStringLiteral("Ana"))));
    // Waits until the service has the request, so the reset below happens between the request and
    // its answer.
    ASSERT_TRUE(eventually([&] { return service.count(Q::createDevice) == 1; }));
    sdk.reset();

    // The service holds the record now; forgetting it would register this Mac again at the next check.
    EXPECT_TRUE(eventually([&] { return records().deviceRecordId() == QStringLiteral("rec-late"); }));
}

TEST_F(VeskIdSDKTest, ABackgroundRefreshOutlivedByItsClientEndsQuietly)
{
    store.write(StorageKeys::accessToken, signInToken);
    // With a cached profile, initializeProfile() finishes without waiting for the slow download,
    // which then runs in the background.
    UserProfileCache(defaults(), platform.clock()).save(profileNamed(QStringLiteral("Cached")));
    service.answer(Q::getMe, Answer::data(QJsonObject{{"me", QJsonObject{{"id", "u1"},
                                                                         {"name", "Fresh"},
                                                                         {"status", "ACTIVE"},
                                                                         {"devices", QJsonArray{}},
                                                                         {"metadata", QJsonArray{}}}}})
                                 .after(300ms));
    ASSERT_TRUE(awaitTask(sdk->initializeProfile()).ok());
    ASSERT_TRUE(eventually([&] { return service.count(Q::getMe) == 1; }));
    sdk.reset();

    // The download still lands in the cache; nothing is published and this Mac is not registered.
    ASSERT_TRUE(eventually([&] {
        // Reads the defaults directly, since there is no client left to ask.
        const auto cached = UserProfileCache::readCachedProfile(defaults());
        return cached && cached->name == QStringLiteral("Fresh");
    }));
    // The downloaded profile lists no devices, so a check that still ran after the client was gone
    // would register this Mac and raise the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(service.count(Q::createDevice), 0);
}
