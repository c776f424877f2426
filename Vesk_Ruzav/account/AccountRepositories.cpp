#include "account/AccountRepositories.h"

#include "account/StorageKeys.h"
#include "backend/AccountResponses.h"
#include "backend/VeskIdError.h"
#include "backend/VeskIdGraphQLQueries.h"

#include <QJsonObject>

namespace {

VeskIdError clientMissing()
{
    return VeskIdError::invalidConfiguration(QStringLiteral("GraphQL client not configured"));
}

} // namespace

// AuthRepository

AuthRepository::AuthRepository(TokenStorage& tokenStorage)
    : m_tokenStorage(tokenStorage)
    , m_logger{QStringLiteral("AuthRepository"), true}
{
}

void AuthRepository::storeTokens(const TokenInfo& tokenInfo)
{
    m_tokenStorage.storeAccessToken(tokenInfo.accessToken);
    Logger{QStringLiteral("TokenStorage"), true}.log(LogLevel::info, QStringLiteral("Token info stored successfully"));
    m_logger.log(LogLevel::info, QStringLiteral("✅ Tokens stored successfully"));
}

std::optional<QString> AuthRepository::getAccessToken()
{
    return m_tokenStorage.read(StorageKeys::accessToken);
}

std::optional<TokenInfo> AuthRepository::getTokenInfo()
{
    const std::optional<QString> token = getAccessToken();
    if (!token)
        return std::nullopt;
    TokenInfo info;
    info.accessToken = *token;
    return info;
}

bool AuthRepository::hasAccessToken()
{
    return getAccessToken().has_value();
}

void AuthRepository::clearTokens()
{
    // What is kept of the session in memory goes even when the Keychain refuses.
    if (m_sessionEnded)
        m_sessionEnded();
    m_tokenStorage.clearAll();
    m_logger.log(LogLevel::info, QStringLiteral("Auth tokens cleared"));
}

// UserRepository

UserRepository::UserRepository(UserProfileCache& cache, QPointer<GraphQLClient> client)
    : m_cache(cache)
    , m_client(std::move(client))
    , m_logger{QStringLiteral("UserRepository"), true}
{
}

QCoro::Task<UserProfile> UserRepository::getProfile()
{
    m_logger.log(LogLevel::info, QStringLiteral("📥 Getting user profile..."));
    if (std::optional<UserProfile> cached = m_cache.getProfile()) {
        m_logger.log(LogLevel::info, QStringLiteral("✅ Returning cached profile for: ") + cached->name);
        co_return std::move(*cached);
    }
    m_logger.log(LogLevel::info, QStringLiteral("No cached profile, fetching from network..."));
    UserProfile downloaded = co_await fetchProfile();
    co_return downloaded;
}

QCoro::Task<UserProfile> UserRepository::fetchProfile()
{
    m_logger.log(LogLevel::debug, QStringLiteral("📡 Fetching profile from network..."));
    const QPointer<GraphQLClient> client = m_client;
    if (!client)
        throw clientMissing();
    const UserProfileResponse response = co_await client->execute<UserProfileResponse>(VeskIdGraphQLQueries::getMe);
    UserProfile profile = response.me.toUserProfile();
    m_cache.save(profile);
    m_cache.recordAPICall();
    m_logger.log(LogLevel::info, QStringLiteral("✅ Profile fetched and cached: ") + profile.name);
    co_return profile;
}

QCoro::Task<UserProfile> UserRepository::refreshProfile()
{
    m_logger.log(LogLevel::info, QStringLiteral("🔄 Manual refresh triggered"));
    UserProfile downloaded = co_await fetchProfile();
    co_return downloaded;
}

void UserRepository::clearCache()
{
    m_cache.clear();
    m_logger.log(LogLevel::info, QStringLiteral("User cache cleared"));
}

// DeviceRepository

DeviceRepository::DeviceRepository(DeviceIdManager& deviceIdManager, QPointer<GraphQLClient> client)
    : m_deviceIdManager(deviceIdManager)
    , m_client(std::move(client))
    , m_logger{QStringLiteral("DeviceRepository"), true}
{
}

QCoro::Task<Device> DeviceRepository::registerDevice()
{
    const DeviceInfo info = m_deviceIdManager.deviceInfo();
    m_logger.log(LogLevel::info, QStringLiteral("📱 Registering device: ") + info.deviceName);
    const QPointer<GraphQLClient> client = m_client;
    if (!client)
        throw clientMissing();
    const QJsonObject variables{
        {QStringLiteral("uniqueDeviceId"), info.uniqueDeviceId},
        {QStringLiteral("deviceName"), info.deviceName},
        {QStringLiteral("deviceType"), info.deviceType},
    };
    const CreateDeviceResponse response =
        co_await client->execute<CreateDeviceResponse>(VeskIdGraphQLQueries::createDevice, variables);
    Device device = response.createDevice.asDevice();
    m_logger.log(LogLevel::info, QStringLiteral("✅ Device registered: ") + device.deviceName);
    co_return device;
}

QCoro::Task<void> DeviceRepository::deleteDevice(QString id)
{
    const QPointer<GraphQLClient> client = m_client;
    if (!client)
        throw clientMissing();
    const QJsonObject variables{{QStringLiteral("id"), id}};
    co_await client->execute<DeleteDeviceResponse>(VeskIdGraphQLQueries::deleteDevice, variables);
    m_logger.log(LogLevel::info, QStringLiteral("🗑️ Device deleted: ") + id);
}

QCoro::Task<void> DeviceRepository::syncFCMToken(QString token)
{
    const QString deviceId = m_deviceIdManager.deviceId();
    m_logger.log(LogLevel::info, QStringLiteral("📲 Syncing FCM token for device ") + deviceId);
    const QPointer<GraphQLClient> client = m_client;
    if (!client)
        throw clientMissing();
    const QJsonObject variables{
        {QStringLiteral("uniqueDeviceId"), deviceId},
        {QStringLiteral("firebaseToken"), token},
    };
    co_await client->execute<UpdateFirebaseTokenResponse>(VeskIdGraphQLQueries::updateFirebaseToken, variables);
    m_logger.log(LogLevel::info, QStringLiteral("✅ FCM token synced to server"));
}

// VeskIdRepository

VeskIdRepository::VeskIdRepository(GraphQLClient* client, platform::Keychain& keychain,
                                   platform::Defaults& standardDefaults, platform::Clock& clock)
    : m_tokenStorage(keychain)
    , m_cache(standardDefaults, clock)
    , m_deviceIdManager(keychain, standardDefaults)
    , m_auth(m_tokenStorage)
    , m_user(m_cache, client)
    , m_device(m_deviceIdManager, client)
    , m_logger{QStringLiteral("VeskIdRepository"), true}
{
    m_logger.log(LogLevel::info, QStringLiteral("✅ VeskIdRepository initialized"));
}

void VeskIdRepository::cleanup()
{
    m_auth.clearTokens();
    m_user.clearCache();
    m_logger.log(LogLevel::info, QStringLiteral("Repository cleanup complete"));
}
