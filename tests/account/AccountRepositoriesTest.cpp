/*
 * Drives the account repositories against the fake account service and checks what each call
 * sends, returns and leaves in storage. The fixture puts a repository on top of the base fixture's
 * client, keychain, defaults and clock, so an answer registered on `service` is what a repository
 * call receives. Caching is shown by counting the getMe requests that reached the service, and the
 * cache is aged by moving the platform's clock, not by waiting. Stored state is read back through
 * static readers or newly built stores over the same defaults and keychain.
 */
#include "AccountRoadFixture.h"

#include "account/AccountRepositories.h"
#include "account/DeviceIdManager.h"
#include "account/DeviceRoleStore.h"
#include "account/UserProfileCache.h"
#include "backend/VeskIdError.h"
#include "backend/VeskIdGraphQLQueries.h"

#include "support/LogCapture.h"
#include "support/StdoutCapture.h"

#include <QJsonArray>

using namespace std::chrono_literals;
using Answer = FakeAccountService::Answer;

namespace {

// The device type is lower case here, while the registration test answers with "MAC";
// TheProfileIsCacheFirst expects this spelling to decode to VGDeviceType::mac.
const QJsonObject me{{"id", "u1"},
                     {"name", "Ana"},
                     {"status", "ACTIVE"},
                     {"devices", QJsonArray{QJsonObject{{"id", "d1"}, {"uniqueDeviceId", "U1"}, {"deviceName", "Mac"},
                                                        {"deviceType", "mac"}}}},
                     {"metadata", QJsonArray{}}};

class AccountRepositoriesTest : public AccountRoadTest {
protected:
    void SetUp() override
    {
        // Must come first: the base creates `client`, and with a null client the repository would
        // refuse its calls, as WithoutAClientNothingIsSent shows.
        AccountRoadTest::SetUp();
        repository = std::make_unique<VeskIdRepository>(client.get(), keychain, defaults(), platform.clock());
        service.answer(VeskIdGraphQLQueries::getMe, Answer::data(QJsonObject{{"me", me}}));
    }

    platform::Defaults& defaults() { return platform->standardDefaults(); }

    // Being a member of the derived class, it is destroyed before the client, keychain and
    // platform it was built on.
    std::unique_ptr<VeskIdRepository> repository;
};

} // namespace

TEST_F(AccountRepositoriesTest, TheProfileIsCacheFirst)
{
    const auto downloaded = awaitTask(repository->user().getProfile());
    ASSERT_TRUE(downloaded.ok()) << downloaded.what();
    EXPECT_EQ(downloaded.value->name, QStringLiteral("Ana"));
    EXPECT_EQ(downloaded.value->devices.first().deviceType, VGDeviceType::mac);
    EXPECT_EQ(service.count(VeskIdGraphQLQueries::getMe), 1);
    EXPECT_TRUE(defaults().boolValue(StorageKeys::hasCachedProfile));
    // The time of the call is kept in seconds as a double, with the milliseconds as the fraction:
    // 1500 ms would be stored as 1.5.
    EXPECT_EQ(defaults().doubleValue(StorageKeys::lastApiCall),
              double(platform.clock().now().toMSecsSinceEpoch()) / 1000.0);
    EXPECT_EQ(UserProfileCache::readCachedProfile(defaults()), *downloaded.value);

    // However old the cached copy is, it is what getProfile answers.
    platform.clock().advance(48h);
    const auto cached = awaitTask(repository->user().getProfile());
    EXPECT_EQ(cached.value, downloaded.value);
    EXPECT_EQ(service.count(VeskIdGraphQLQueries::getMe), 1);

    // refreshProfile goes to the service although a cached copy is there, so the count rises from
    // 1 to 2.
    EXPECT_TRUE(awaitTask(repository->user().refreshProfile()).ok());
    EXPECT_EQ(service.count(VeskIdGraphQLQueries::getMe), 2);
}

TEST_F(AccountRepositoriesTest, AnUnreadableCachedProfileIsAMiss)
{
    // Cut-off JSON with the flag still set: the flag promises a profile, so only the failed
    // decoding can turn this into a miss.
    defaults().set(StorageKeys::cachedUserProfile, QByteArray("{\"id\":"));
    defaults().set(StorageKeys::hasCachedProfile, true);
    EXPECT_FALSE(UserProfileCache::readCachedProfile(defaults()));

    StdoutCapture console;
    const auto profile = awaitTask(repository->user().getProfile());
    console.finish();
    ASSERT_TRUE(profile.ok()) << profile.what();
    EXPECT_EQ(service.count(VeskIdGraphQLQueries::getMe), 1);
    EXPECT_EQ(UserProfileCache::readCachedProfile(defaults()), *profile.value);

    // Only the start of the key is fixed, so the copy is searched for by prefix. The damaged value
    // was read directly above and again by getProfile, yet just one copy may exist, holding the
    // original bytes unchanged.
    QStringList setAside;
    for (const QString& key : defaults().keys()) {
        if (key.startsWith(QStringLiteral("vesk_id_cache_user_profile.corrupt.")))
            setAside.append(key);
    }
    ASSERT_EQ(setAside.size(), 1);
    EXPECT_EQ(defaults().data(setAside.first()), QByteArray("{\"id\":"));
}

TEST_F(AccountRepositoriesTest, ACacheIsDueAfterFiveMinutes)
{
    UserProfileCache& cache = repository->profileCache();
    // With no call recorded there is no age, and a fetch is due.
    EXPECT_TRUE(cache.shouldFetch(false));
    EXPECT_FALSE(cache.cacheAge());
    cache.recordAPICall();
    // The limit itself still counts as fresh: at 300 s nothing is due, at 301 s a fetch is.
    platform.clock().advance(300s);
    EXPECT_FALSE(cache.shouldFetch(false));
    EXPECT_EQ(cache.cacheAge(), 300);
    platform.clock().advance(1s);
    LogCapture console{"vesk.backend.log"};
    EXPECT_TRUE(cache.shouldFetch(false));
    EXPECT_TRUE(console.finish().contains(QStringLiteral("Cache expired (age: 301s / max: 300s), should fetch")));
    // Set back: a negative age is still valid.
    platform.clock().setNow(platform.clock().now().addSecs(-3600));
    // The age is now 301 - 3600 = -3299 s, which is below the limit.
    EXPECT_FALSE(cache.shouldFetch(false));
    // Passing true asks for a fetch even while the cache is valid.
    EXPECT_TRUE(cache.shouldFetch(true));
}

TEST_F(AccountRepositoriesTest, CleanupForgetsTheSessionOnly)
{
    // Fills both sides before the cleanup: session items and the cached profile, which must go,
    // and the device id, role and record id, which must stay.
    signIn(QStringLiteral("A1"), QStringLiteral("R1"));
    store.write(StorageKeys::pairingCredential, QStringLiteral("pair"));
    const QString deviceId = DeviceIdManager(keychain, defaults()).deviceId();
    DeviceRoleStore(keychain).write(DeviceRole::fleet);
    defaults().set(StorageKeys::deviceRecordId, QStringLiteral("r1"));
    ASSERT_TRUE(awaitTask(repository->user().getProfile()).ok());

    repository->cleanup();
    EXPECT_EQ(sessionItemsLeft(), 0);
    for (QLatin1String key : {StorageKeys::cachedUserProfile, StorageKeys::lastApiCall, StorageKeys::hasCachedProfile})
        EXPECT_FALSE(defaults().contains(key)) << key.data();
    EXPECT_FALSE(UserProfileCache::readCachedProfile(defaults()));
    // Compared with the id obtained before the cleanup, so a newly made id would fail as well.
    EXPECT_EQ(DeviceIdManager(keychain, defaults()).read(), deviceId);
    EXPECT_EQ(DeviceRoleStore(keychain).current(), DeviceRole::fleet);
    EXPECT_EQ(defaults().string(StorageKeys::deviceRecordId), QStringLiteral("r1"));
}

TEST_F(AccountRepositoriesTest, TheTokenRecordHoldsOnlyTheAccessToken)
{
    EXPECT_FALSE(repository->auth().getTokenInfo());
    EXPECT_FALSE(repository->auth().hasAccessToken());
    TokenInfo info;
    info.accessToken = QStringLiteral("A1");
    // Set on the way in but absent from `expected`: the user name must not come back from the
    // stored record.
    info.userName = QStringLiteral("Ana");
    repository->auth().storeTokens(info);
    TokenInfo expected;
    expected.accessToken = QStringLiteral("A1");
    EXPECT_EQ(repository->auth().getTokenInfo(), expected);
    EXPECT_TRUE(repository->auth().hasAccessToken());
}

TEST_F(AccountRepositoriesTest, DeviceOperationsSendTheirTextsAndVariables)
{
    const QString deviceId = DeviceIdManager(keychain, defaults()).deviceId();
    service.answer(VeskIdGraphQLQueries::createDevice,
                   Answer::data(QJsonObject{{"createDevice", QJsonObject{{"id", "rec-9"},
                                                                         {"uniqueDeviceId", deviceId},
                                                                         {"deviceName", "Mac"},
                                                                         {"deviceType", "MAC"}}}}));
    const auto registered = awaitTask(repository->device().registerDevice());
    ASSERT_TRUE(registered.ok()) << registered.what();
    EXPECT_EQ(registered.value->id, QStringLiteral("rec-9"));
    // The awaited call has finished, so the last recorded request is the registration.
    const QJsonObject createVariables = FakeAccountService::bodyOf(service.graphQLRequests().last()).value("variables").toObject();
    EXPECT_EQ(createVariables.value("uniqueDeviceId").toString(), deviceId);
    EXPECT_EQ(createVariables.value("deviceType").toString(), QStringLiteral("MAC"));
    // The name is not fixed by the test, so it is only required not to be empty.
    EXPECT_FALSE(createVariables.value("deviceName").toString().isEmpty());

    // Any decodable answer counts as deleted.
    for (const QJsonValue& answer : {QJsonValue(true), QJsonValue(false), QJsonValue(QJsonValue::Null)}) {
        service.answer(VeskIdGraphQLQueries::deleteDevice, Answer::data(QJsonObject{{"deleteDevice", answer}}));
        EXPECT_TRUE(awaitTask(repository->device().deleteDevice(QStringLiteral("rec-9"))).ok());
    }
    // Comparing the whole object also rules out additional variables.
    EXPECT_EQ(FakeAccountService::bodyOf(service.graphQLRequests().last()).value("variables").toObject(),
              (QJsonObject{{"id", "rec-9"}}));

    service.answer(VeskIdGraphQLQueries::updateFirebaseToken, Answer::data(QJsonObject{{"updateFirebaseToken", QJsonValue::Null}}));
    EXPECT_TRUE(awaitTask(repository->device().syncFCMToken(QStringLiteral("fcm-1"))).ok());
    EXPECT_EQ(FakeAccountService::bodyOf(service.graphQLRequests().last()).value("variables").toObject(),
              (QJsonObject{{"uniqueDeviceId", deviceId}, {"firebaseToken", "fcm-1"}}));
}

TEST_F(AccountRepositoriesTest, WithoutAClientNothingIsSent)
{
    VeskIdRepository detached(nullptr, keychain, defaults(), platform.clock());
    // The braces deduce an initializer_list of exception pointers, and its elements are evaluated
    // in the order written, so the calls run one after another.
    const auto results = {
        awaitTask(detached.user().fetchProfile()).error,
        awaitTask(detached.device().registerDevice()).error,
        awaitTask(detached.device().deleteDevice(QStringLiteral("r"))).error,
        awaitTask(detached.device().syncFCMToken(QStringLiteral("t"))).error,
    };
    for (const std::exception_ptr& error : results) {
        // Rethrowing a null exception_ptr is undefined, so a call that gave no error has to stop
        // the test here.
        ASSERT_TRUE(error);
        try {
            std::rethrow_exception(error);
        } catch (const VeskIdError& e) {
            EXPECT_EQ(e.kind(), VeskIdError::Kind::invalidConfiguration);
            EXPECT_EQ(e.message(), QStringLiteral("GraphQL client not configured"));
        } catch (...) {
            ADD_FAILURE() << "another error";
        }
    }
    // The fake service is running, so an empty list shows that the refusal came before anything
    // was sent.
    EXPECT_TRUE(service.graphQLRequests().isEmpty());
}
