#pragma once

#include "account/DeviceIdManager.h"
#include "account/TokenStorage.h"
#include "account/UserProfileCache.h"
#include "backend/Device.h"
#include "backend/GraphQLClient.h"
#include "backend/Logger.h"
#include "backend/TokenInfo.h"
#include "backend/UserProfile.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Clock;
class Defaults;
class Keychain;
}

// The account client's way to storage and to the account service. Every request goes through the GraphQL
// client with the texts of VeskIdGraphQLQueries; request failures (GraphQLError, JsonDecodingError,
// URLError) pass through unchanged. A missing client fails an operation with
// VeskIdError::invalidConfiguration ("GraphQL client not configured") before anything is sent.
// GUI thread; the repositories live as long as the account client that owns them.

// The session's access token in the Keychain.
class AuthRepository {
public:
    explicit AuthRepository(TokenStorage& tokenStorage);

    // Stores the record's access token (the other members are not kept). Throws VeskIdError::invalidToken
    // when the Keychain refuses it.
    void storeTokens(const TokenInfo& tokenInfo);
    std::optional<QString> getAccessToken();
    // A record holding only the stored access token; nothing when none is stored.
    std::optional<TokenInfo> getTokenInfo();
    bool hasAccessToken();
    // Deletes every session item, then tells the session-ended handler.
    void clearTokens();
    // Called whenever the session ends here, so that what is kept of it in memory goes too.
    void setSessionEndedHandler(std::function<void()> handler) { m_sessionEnded = std::move(handler); }

private:
    TokenStorage& m_tokenStorage;
    std::function<void()> m_sessionEnded;
    const Logger m_logger;
};

// The signed-in user's profile: downloaded with GetMe, kept by the profile cache.
class UserRepository {
public:
    UserRepository(UserProfileCache& cache, QPointer<GraphQLClient> client);

    // The cached profile, however old; a download when none is cached (or the cached bytes were unreadable).
    QCoro::Task<UserProfile> getProfile();
    // Downloads the profile and caches it.
    QCoro::Task<UserProfile> fetchProfile();
    // The download every refresh of the account client uses.
    QCoro::Task<UserProfile> refreshProfile();
    void clearCache();

private:
    UserProfileCache& m_cache;
    QPointer<GraphQLClient> m_client;
    const Logger m_logger;
};

// This Mac's device record on the account service.
class DeviceRepository {
public:
    DeviceRepository(DeviceIdManager& deviceIdManager, QPointer<GraphQLClient> client);

    // Creates this Mac's record (CreateDevice) and answers it; its id is the device record identifier.
    QCoro::Task<Device> registerDevice();
    // Deletes a record (DeleteDevice; parent-gated on a child's Mac). Any answer that decodes counts as done.
    QCoro::Task<void> deleteDevice(QString id);
    // Hands this Mac's push-message token to its record (UpdateFirebaseToken).
    QCoro::Task<void> syncFCMToken(QString token);

private:
    DeviceIdManager& m_deviceIdManager;
    QPointer<GraphQLClient> m_client;
    const Logger m_logger;
};

// The facade the account client holds: it builds its own token store, profile cache and device-identifier
// manager (over the same Keychain items and defaults keys as every other instance) and the three
// repositories over them.
class VeskIdRepository {
public:
    VeskIdRepository(GraphQLClient* client, platform::Keychain& keychain, platform::Defaults& standardDefaults,
                     platform::Clock& clock);
    VeskIdRepository(const VeskIdRepository&) = delete;
    VeskIdRepository& operator=(const VeskIdRepository&) = delete;

    AuthRepository& auth() { return m_auth; }
    UserRepository& user() { return m_user; }
    DeviceRepository& device() { return m_device; }
    UserProfileCache& profileCache() { return m_cache; }

    // Signs the stored session out: the session items, then the cached profile. The device identifier,
    // the device role and the device record identifier stay.
    void cleanup();

private:
    TokenStorage m_tokenStorage;
    UserProfileCache m_cache;
    DeviceIdManager m_deviceIdManager;
    AuthRepository m_auth;
    UserRepository m_user;
    DeviceRepository m_device;
    const Logger m_logger;
};
