#pragma once

#include "account/AccountRepositories.h"
#include "account/DeviceRoleStore.h"
#include "account/OrgSyncService.h"
#include "backend/AuthState.h"
#include "backend/Logger.h"
#include "backend/TokenInfo.h"
#include "backend/UserProfile.h"
#include "backend/UserProfileUIModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class BrowserAuthFlow;
class GraphQLClient;
class ParentUnlock;
class RefreshCoordinator;

namespace platform {
class Clock;
class Defaults;
class Keychain;
}

// How the application introduces itself to the account service; fixed for the process.
struct VeskIdConfiguration {
    // Used instead of the account service's root address for the sign-in page; the application sets none.
    std::optional<QString> baseUrlOverride;
    // The product's name at the account service (only logged).
    QString productId;
    // The application's URL scheme, to which the sign-in page sends the browser back.
    QString redirectScheme;
    // Not used by the client.
    std::optional<QString> clientId;
};

// The account client: signs in through the browser, restores the stored session at start-up, downloads
// the profile on demand, keeps this Mac's device record on the account service in step with the account,
// and signs out. It publishes the session state, the displayed profile and the last downloaded profile;
// the account manager owns the one instance and mirrors them.
//
// Every assignment of a published value is announced, also when the value did not change (the account
// manager mirrors each one). Storage and network go through the repositories. GUI thread only; the
// asynchronous operations resume on the GUI thread.
class VeskIdSDK : public QObject {
    Q_OBJECT

public:
    // What the client is built over. `graphQLClient` may be null (every request then fails with
    // VeskIdError::invalidConfiguration). `refreshCoordinator` may be null (initializeProfile then asks for
    // no refresh). `parentUnlock` may be null (no parent unlock: deleteDeviceRecord sends nothing).
    // `browserAuthFlow` may be null (login then fails with VeskIdError::invalidConfiguration). `rootAddress`
    // is the account service's root (the sign-in page unless the configuration overrides it); an empty one
    // stands for AccountServiceAddress::root(). `keychain`, `standardDefaults` and `clock` are required.
    struct Services {
        GraphQLClient* graphQLClient = nullptr;
        platform::Keychain* keychain = nullptr;
        platform::Defaults* standardDefaults = nullptr;
        platform::Clock* clock = nullptr;
        BrowserAuthFlow* browserAuthFlow = nullptr;
        RefreshCoordinator* refreshCoordinator = nullptr;
        ParentUnlock* parentUnlock = nullptr;
        QUrl rootAddress;
    };

    VeskIdSDK(VeskIdConfiguration config, Services services, QObject* parent = nullptr);
    ~VeskIdSDK() override;

    // Published values.
    const AuthState& authState() const { return m_authState; }
    const std::optional<UserProfileUIModel>& userProfile() const { return m_userProfile; }
    const std::optional<UserProfileUIModel>& serverProfile() const { return m_serverProfile; }

    const VeskIdConfiguration& config() const { return m_config; }
    VeskIdRepository& repository() { return *m_repository; }

    // The key under which the application delegate keeps this Mac's push-message token.
    static constexpr const char* pushTokenDefaultsKey = "FCMToken";

    // Restores the stored session at start-up (one token refresh first when no token is stored), publishes
    // the cached or downloaded profile, adopts the device record identifier and starts a background
    // refresh of the profile. Throws the profile read's failure (the session then stays signed in).
    QCoro::Task<void> initializeProfile();
    // Downloads the profile again and publishes it. Throws the download's failure.
    QCoro::Task<void> refreshProfile();

    // This Mac's device record. recordDeviceRecordId adopts the profile's entry for this Mac when no record
    // identifier is stored. checkDeviceRegistration runs one performDeviceRegistrationCheck at a time: callers
    // that arrive meanwhile wait for the running one (their profile is not looked at). The check registers a
    // personal Mac that the profile does not list; registration failures are logged, never thrown.
    // refreshProfileAndCheckDevice (the sign-in's profile step) downloads, publishes and checks. None of these
    // throws except refreshProfileAndCheckDevice (the profile download's failure).
    QCoro::Task<void> recordDeviceRecordId(UserProfile profile);
    QCoro::Task<void> checkDeviceRegistration(UserProfile profile);
    QCoro::Task<void> performDeviceRegistrationCheck(UserProfile profile);
    QCoro::Task<void> refreshProfileAndCheckDevice();
    // True when the check ran (signed in and the profile downloaded).
    QCoro::Task<bool> recheckDeviceRegistration();
    // Deletes the record only while a parent unlock is held; never throws.
    QCoro::Task<void> deleteDeviceRecord(QString deviceRecordId);

    // The browser sign-in. Throws the failure as raised (after publishing the error state).
    QCoro::Task<void> login();
    // The hand-over after a token rotation: stores the token and publishes the signed-in state.
    QCoro::Task<void> storeAccessToken(QString accessToken);
    // Removes the session items and the cached profile, then publishes the signed-out state. Throws the
    // cleanup's failure (nothing is published then).
    QCoro::Task<void> logout();

    // The sign-in page: the root address (or the override) with exactly one query item, "returnUrl" =
    // the scheme followed by "://auth".
    QUrl loginURL() const;
    // The sign-in's token from the callback address. Throws VeskIdError::invalidResponse (no query items),
    // VeskIdError::invalidToken (no "token" item, an item without a value, or an empty value).
    static TokenInfo tokenFromCallback(const QUrl& url);

signals:
    void authStateChanged();
    void userProfileChanged();
    void serverProfileChanged();

private:
    void setAuthState(AuthState state);
    // Setting no profile clears serverProfile as well.
    void setUserProfile(std::optional<UserProfileUIModel> profile);
    void setServerProfile(std::optional<UserProfileUIModel> profile);
    // Both run on a later turn of the event loop, hold the client weakly and end when it is gone.
    QCoro::Task<void> backgroundProfileRefresh();
    QCoro::Task<void> postLoginPushTokenSync();
    void publishDownloadedProfile(const UserProfile& profile);

    VeskIdConfiguration m_config;
    Services m_services;
    // Shared with the operations in flight, so that a request that ends after the client is gone still
    // finds the repository it started in.
    std::shared_ptr<VeskIdRepository> m_repository;
    DeviceRoleStore m_roleStore;
    OrgSyncService m_orgSync;
    // Over the same Keychain item as the repository's own: the identifier the device list is searched for.
    DeviceIdManager m_deviceIds;
    const Logger m_logger;

    AuthState m_authState = AuthState::unauthenticated();
    std::optional<UserProfileUIModel> m_userProfile;
    std::optional<UserProfileUIModel> m_serverProfile;
    // The running registration check, shared by callers that arrive while it runs.
    struct DeviceCheck;
    std::shared_ptr<DeviceCheck> m_deviceCheck;
};
