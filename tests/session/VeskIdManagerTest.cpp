#include "SessionTestHelpers.h"
#include "SessionTestSupport.h"

#include "backend/VeskIdError.h"

#include "support/LogCapture.h"
#include "support/StdoutCapture.h"

using Answer = FakeAccountService::Answer;
namespace Q = VeskIdGraphQLQueries;

namespace {

const QString email = QStringLiteral("ana@example.com");

QStringList firebaseTokensSent(const FakeAccountService& service)
{
    QStringList tokens;
    for (const auto& request : service.graphQLRequests()) {
        const QJsonObject body = FakeAccountService::bodyOf(request);
        if (body.value(QStringLiteral("query")).toString() == Q::updateFirebaseToken)
            tokens << body.value(QStringLiteral("variables")).toObject().value(QStringLiteral("firebaseToken")).toString();
    }
    return tokens;
}

struct StartUpCase {
    const char* name;
    std::optional<QString> token;
    std::optional<UserProfile> cached;
    bool unreadableCache;
    std::optional<QString> expectedName;
    const char* expectedProfileLine; // nullptr: none
};

void PrintTo(const StartUpCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartUpTest : public SessionTest, public ::testing::WithParamInterface<StartUpCase> {};

} // namespace

TEST_P(StartUpTest, TheStoredSessionIsPublishedBeforeConfigureReturns)
{
    const StartUpCase& c = GetParam();
    seed({DeviceRole::personal, c.token, std::nullopt, c.cached, c.unreadableCache});
    // The account side's routine lines, read here together with the printed ones.
    LogCapture routine{"vesk.backend.log", true, true};
    StdoutCapture console;
    build();
    const QString output = console.finish();

    EXPECT_EQ(manager->isAuthenticated(), c.token.has_value());
    EXPECT_EQ(manager->authState().accessToken(), c.token);
    EXPECT_EQ(manager->userProfile().has_value(), c.expectedName.has_value());
    if (c.expectedName) {
        EXPECT_EQ(manager->userName(), *c.expectedName);
    }
    EXPECT_EQ(output.contains(QStringLiteral("✅ Auth state restored synchronously from Keychain")), c.token.has_value());
    if (c.expectedProfileLine)
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.expectedProfileLine))) << output.toStdString();
    else
        EXPECT_FALSE(output.contains(QStringLiteral("Cached profile restored"))) << output.toStdString();
    // The restore publishes directly; the account state's follow-up has not run.
    EXPECT_FALSE(output.contains(QStringLiteral("✅ User authenticated")));
    EXPECT_FALSE(output.contains(accessToken));
    EXPECT_FALSE(output.contains(email, Qt::CaseInsensitive)) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("✅ Manager initialized with SDK")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpTest,
    ::testing::Values(
        StartUpCase{"TokenAndCachedProfile", accessToken, profileOf("u1", "Ana", email), false, QStringLiteral("Ana"),
                    "✅ Cached profile restored synchronously: Ana"},
        // A profile whose name is its email: the line must not carry the address.
        StartUpCase{"NameIsTheEmail", accessToken, profileOf("u1", "Ana@Example.com", email), false,
                    QStringLiteral("Ana@Example.com"), "✅ Cached profile restored synchronously: <redacted>"},
        StartUpCase{"TokenAndUnreadableCache", accessToken, std::nullopt, true, std::nullopt, nullptr},
        StartUpCase{"NoToken", std::nullopt, profileOf("u1", "Ana", email), false, std::nullopt, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, LoginWhileSignedInReturnsAtOnce)
{
    start({DeviceRole::personal, accessToken});
    int loadingChanges = 0;
    QObject::connect(manager.get(), &VeskIdManager::isLoadingChanged, [&] { ++loadingChanges; });

    EXPECT_TRUE(awaitTask(manager->login()).ok());
    EXPECT_EQ(loadingChanges, 0);
    EXPECT_FALSE(manager->isLoading());
    EXPECT_TRUE(opener.opened().isEmpty());
}

TEST_F(SessionTest, ACancelledLoginEndsInTheErrorStateAndReachesTheCaller)
{
    start();
    QList<bool> loading;
    QObject::connect(manager.get(), &VeskIdManager::isLoadingChanged, [&] { loading << manager->isLoading(); });

    // The account side's routine lines, read here together with the printed ones.

    LogCapture routine{"vesk.backend.log", true, true};

    StdoutCapture console;
    auto login = captureTask(manager->login());
    drain();
    EXPECT_TRUE(manager->isLoading());
    ASSERT_EQ(opener.opened().size(), 1);
    flow->cancelBrowserFlows();
    const auto result = QCoro::waitFor(std::move(login));
    const QString output = console.finish();

    const auto error = result.errorAs<VeskIdError>();
    ASSERT_TRUE(error) << result.what();
    EXPECT_EQ(error->kind(), VeskIdError::Kind::authCancelled);
    EXPECT_EQ(loading, (QList<bool>{true, false}));
    EXPECT_EQ(manager->authState().kind(), AuthState::Kind::error);
    EXPECT_TRUE(output.contains(QStringLiteral("Authenticating...")));
    EXPECT_TRUE(output.contains(QStringLiteral("Auth error: Authentication was cancelled")));

    // The parental screens' sign-in swallows the same failure.
    manager->setIsLoading(true);
    auto startLogin = captureTask(manager->startLogin());
    drain();
    flow->cancelBrowserFlows();
    EXPECT_TRUE(QCoro::waitFor(std::move(startLogin)).ok());
    EXPECT_FALSE(manager->isLoading());
}

TEST_F(SessionTest, EachAccountStateIsLoggedWithoutSecrets)
{
    start({DeviceRole::personal, accessToken, std::nullopt, profileOf("u1", "Ana", email)});
    const struct {
        AuthState state;
        std::string line;
    } cases[] = {
        {AuthState::authenticated(accessToken), "[VeskIdManager] ✅ User authenticated"},
        {AuthState::unauthenticated(), "[VeskIdManager] User not authenticated"},
        {AuthState::authenticating(), "[VeskIdManager] Authenticating..."},
        {AuthState::error(VeskIdError::of(VeskIdError::Kind::forbidden)), "[VeskIdManager] Auth error: Access denied"},
        {AuthState::error(VeskIdError::networkError({})),
         "[VeskIdManager] Auth error: " + VeskIdError::networkError({}).errorDescription().toStdString()},
        {AuthState::error(VeskIdError::authenticationFailed(QStringLiteral("token ") + accessToken + " of " + email)),
         "[VeskIdManager] Auth error: Authentication failed: token <redacted> of <redacted>"},
    };
    for (const auto& c : cases) {
        // The account side's routine lines, read here together with the printed ones.
        LogCapture routine{"vesk.backend.log", true, true};
        StdoutCapture console;
        manager->authStatusChanged(c.state);
        const QString output = console.finish();
        // The whole line, to its end.
        EXPECT_TRUE(output.contains(QString::fromStdString(c.line + "\n"))) << c.line << "\n" << output.toStdString();
        EXPECT_FALSE(output.contains(accessToken)) << output.toStdString();
        EXPECT_FALSE(output.contains(email)) << output.toStdString();
    }
}

TEST_F(SessionTest, DownloadedProfilesAreMirroredAndOnlyAnEmailIsIdentified)
{
    start({DeviceRole::personal, accessToken, std::nullopt, profileOf("u1", "Ana", email)});
    t->analytics().clear();

    answerMe(profileOf("u1", "Ana Maria", email));
    ASSERT_TRUE(awaitTask(manager->refreshProfile()).ok());
    EXPECT_FALSE(manager->isLoading());
    EXPECT_EQ(manager->userName(), QStringLiteral("Ana Maria"));
    EXPECT_EQ(manager->userEmail(), email);
    using Call = platform::RecordingAnalytics::IdentityCall;
    const QList<Call> identified{{Call::Kind::alias, QStringLiteral("u1"), {}},
                                 {Call::Kind::identify, QStringLiteral("u1"), {{QStringLiteral("email"), email}}}};
    EXPECT_EQ(t->analytics().identityCalls(), identified);
    EXPECT_EQ(protection.owners, QStringList{QStringLiteral("u1")});

    answerMe(profileOf("u1", "Ana M.", std::nullopt));
    ASSERT_TRUE(awaitTask(manager->refreshProfile()).ok());
    EXPECT_EQ(manager->userName(), QStringLiteral("Ana M."));
    EXPECT_EQ(manager->userEmail(), QString());
    EXPECT_EQ(t->analytics().identityCalls(), identified);
    EXPECT_TRUE(t->analytics().events().isEmpty());

    // A failed refresh reaches the caller and still ends the loading state.
    service.answer(Q::getMe, Answer::raw(500, "{}"));
    EXPECT_FALSE(awaitTask(manager->refreshProfile()).ok());
    EXPECT_FALSE(manager->isLoading());
}

TEST_F(SessionTest, APushTokenWaitsForTheSignIn)
{
    start();
    defaults().set(VeskIdManager::fcmTokenKey, QStringLiteral("fcm-1"));

    // The account side's routine lines, read here together with the printed ones.

    LogCapture routine{"vesk.backend.log", true, true};

    StdoutCapture console;
    manager->syncFCMToken(std::nullopt, false);
    manager->syncFCMToken(QString(), false);
    drain();
    const QString output = console.finish();

    EXPECT_EQ(output.count(QStringLiteral("📲 FCM token cached; will sync after login")), 1);
    EXPECT_EQ(service.count(Q::updateFirebaseToken), 0);
    EXPECT_EQ(defaults().string(VeskIdManager::fcmTokenKey), QStringLiteral("fcm-1"));
}

TEST_F(SessionTest, APushTokenIsSentOncePerProcessUnlessStillInFlight)
{
    start({DeviceRole::personal, accessToken});
    service.answer(Q::updateFirebaseToken, Answer::data(QJsonObject{
                                               {"updateFirebaseToken", QJsonObject{{"id", "rec-1"},
                                                                                   {"uniqueDeviceId", deviceId()},
                                                                                   {"deviceName", "Mac"},
                                                                                   {"deviceType", "MAC"}}}}));

    // Two calls before the first answer: both send.
    manager->syncFCMToken(QStringLiteral("fcm-1"), false);
    manager->syncFCMToken(QStringLiteral("fcm-1"), false);
    ASSERT_TRUE(eventually([&] { return service.count(Q::updateFirebaseToken) == 2; }));
    ASSERT_TRUE(eventually([&] { return manager->lastSyncedFcmToken() == QStringLiteral("fcm-1"); }));

    // Accepted: the same token is not sent again, a new one is.
    manager->syncFCMToken(QStringLiteral("fcm-1"), false);
    manager->syncFCMToken(QStringLiteral("fcm-2"), false);
    ASSERT_TRUE(eventually([&] { return service.count(Q::updateFirebaseToken) == 3; }));
    EXPECT_EQ(firebaseTokensSent(service),
              (QStringList{QStringLiteral("fcm-1"), QStringLiteral("fcm-1"), QStringLiteral("fcm-2")}));
}

TEST_F(SessionTest, AMissingDeviceRecordIsRecheckedOnceBeforeOneRepeat)
{
    start({DeviceRole::personal, accessToken, std::nullopt, profileOf("u1", "Ana", email)});
    answerMe(profileOf("u1", "Ana", email));
    // The launch task: the client restores its own session and refreshes the profile in the background.
    ASSERT_TRUE(awaitTask(manager->sdk()->initializeProfile()).ok());
    ASSERT_TRUE(eventually([&] { return service.count(Q::getMe) == 1 && manager->sdk()->serverProfile(); }));
    drain();
    t->analytics().clear();

    service.answer(Q::updateFirebaseToken,
                   Answer::errors({FakeAccountService::errorEntry(QStringLiteral("No device found for ") + email)}));
    // The account side's routine lines, read here together with the printed ones.
    LogCapture routine{"vesk.backend.log", true, true};
    StdoutCapture console;
    manager->syncFCMToken(QStringLiteral("fcm-1"), false);
    // The client reports each failed request before handing the failure on.
    ASSERT_TRUE(eventually([&] { return t->analytics().events().size() == 2; }));
    drain();
    const QString output = console.finish();

    EXPECT_EQ(service.count(Q::updateFirebaseToken), 2);
    EXPECT_EQ(service.count(Q::getMe), 2) << "one re-check";
    EXPECT_EQ(output.count(QStringLiteral("⚠️ Device record missing — re-checking registration before FCM sync")), 1);
    EXPECT_EQ(output.count(QStringLiteral("⚠️ Failed to sync FCM token: No device found for <redacted>")), 1)
        << output.toStdString();
    EXPECT_FALSE(output.contains(email));

    // Any other failure is logged at once, without a re-check.
    service.answer(Q::updateFirebaseToken, Answer::raw(500, "{}"));
    StdoutCapture second;
    manager->syncFCMToken(QStringLiteral("fcm-2"), false);
    ASSERT_TRUE(eventually([&] { return t->analytics().events().size() == 3; }));
    drain();
    const QString secondOutput = second.finish();
    EXPECT_EQ(service.count(Q::getMe), 2);
    EXPECT_EQ(secondOutput.count(QStringLiteral("⚠️ Failed to sync FCM token: ")), 1);
    EXPECT_FALSE(secondOutput.contains(QStringLiteral("Device record missing")));
}
