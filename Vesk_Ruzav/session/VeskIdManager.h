#pragma once

#include "account/SessionHandOver.h"
#include "account/VeskIdSDK.h"
#include "backend/AuthState.h"
#include "backend/Logger.h"
#include "backend/UserProfileUIModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class AnalyticsManager;
class AppIcons;
class BlockListManager;
class BrowserAuthFlow;
class DataWiper;
class DeviceRoleState;
class EmergencyGracePeriodManager;
class GraphQLClient;
class MacRelaunchRuzav;
class OrgPolicy;
class ParentUnlock;
class RefreshCoordinator;
class UninstallProtectionLink;

namespace platform {
class Clock;
class Defaults;
class DnsSettingsManager;
class Keychain;
}

// The application's one account session object. Every screen and service that needs to know whether the
// user is signed in, who the user is, or whether an account operation runs reads it; the GraphQL client
// takes the access token for its requests from authState().
//
// It owns the account client (created by configure), mirrors the client's published state, restores a
// stored session synchronously at start-up, wraps sign-in and profile refresh with the loading flag,
// hands the push-message token to the account service, and turns the client's authentication failure into
// a sign-out. It also holds every way the session ends:
//  - logout: the account client signs out, then logoutCleanup (organisation, parental and emergency-code
//    data gone, role personal);
//  - performLogout: the sign-out with erase (device record deleted when given, parent unlock ended, account
//    client signed out, relaunch guard released, system DNS configuration removed, all data wiped and a
//    fresh copy started);
//  - handleSessionExpired: on a child's Mac only the account client's sign-out, otherwise the stored
//    session removed and logoutCleanup;
//  - handleChildDeviceRemoved / handleFleetDeviceRevoked: the managed Mac leaves its parent or its
//    organisation, then performLogout.
//
// Access tokens, refresh tokens, the pairing credential and the account's email never reach a log line;
// the email reaches analytics only through the identify call made when a profile arrives.
//
// GUI thread only. The asynchronous operations are task bodies: callers start them and need not wait.
class VeskIdManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY authStateChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasUserProfile READ hasUserProfile NOTIFY userProfileChanged)
    // The signed-in user's name and email; empty without a profile (or without an email).
    Q_PROPERTY(QString userName READ userName NOTIFY userProfileChanged)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY userProfileChanged)

public:
    // The standard-defaults key under which the child-device repository caches its list.
    static constexpr const char* cachedChildDevicesKey = "cached_child_devices";
    // Every standard-defaults key that begins with this text holds cached parental permissions.
    static constexpr const char* cachedPermissionsPrefix = "cached_permissions_";
    // The push-message registration token of this Mac (written by the application delegate).
    static constexpr const char* fcmTokenKey = "FCMToken";
    static constexpr const char* hasCompletedOnboardingKey = "hasCompletedOnboarding";

    // What the manager works with. `keychain`, `standardDefaults` and `clock` are required; every other
    // collaborator may be null until the composition root has it, and the step that needs it is then
    // skipped. `uninstallProtection` stays null until the uninstall-protection manager exists: no owner is
    // recorded and nothing is disarmed. `browserAuthFlow`, `refreshCoordinator` and `rootAddress` are
    // handed to the account client that configure creates.
    struct Services {
        platform::Keychain* keychain = nullptr;
        platform::Defaults* standardDefaults = nullptr;
        platform::Clock* clock = nullptr;
        DeviceRoleState* roleState = nullptr;
        ParentUnlock* parentUnlock = nullptr;
        AnalyticsManager* analytics = nullptr;
        BlockListManager* blockListManager = nullptr;
        OrgPolicy* orgPolicy = nullptr;
        MacRelaunchRuzav* relaunchRuzav = nullptr;
        UninstallProtectionLink* uninstallProtection = nullptr;
        platform::DnsSettingsManager* dnsSettingsManager = nullptr;
        DataWiper* dataWiper = nullptr;
        EmergencyGracePeriodManager* gracePeriod = nullptr;
        AppIcons* appIcons = nullptr;
        BrowserAuthFlow* browserAuthFlow = nullptr;
        RefreshCoordinator* refreshCoordinator = nullptr;
        QUrl rootAddress;
    };

    explicit VeskIdManager(Services services, QObject* parent = nullptr);
    ~VeskIdManager() override;

    // The composition root's instance (nullptr until it installs one).
    static VeskIdManager* shared();
    static void setShared(VeskIdManager* instance);

    // Published values.
    const AuthState& authState() const { return m_authState; }
    const std::optional<UserProfileUIModel>& userProfile() const { return m_userProfile; }
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);
    virtual bool isAuthenticated() const { return m_authState.isAuthenticated(); }
    bool hasUserProfile() const { return m_userProfile.has_value(); }
    QString userName() const;
    QString userEmail() const;

    const std::optional<VeskIdConfiguration>& config() const { return m_config; }
    // The push-message token the account service last accepted in this process.
    const std::optional<QString>& lastSyncedFcmToken() const { return m_lastSyncedFcmToken; }
    // The account client; null until configure has run.
    VeskIdSDK* sdk() const { return m_sdk.get(); }

    // Start-up, before any window exists: removes a session an earlier installation left behind, creates
    // the account client over `graphQLClient`, installs the client's authentication-failure hook,
    // mirrors the client's published values and, when an access token is stored, publishes the signed-in
    // state and the cached profile before returning.
    virtual void configure(VeskIdConfiguration config, GraphQLClient& graphQLClient);

    // The browser sign-in of the profile screens; nothing when already signed in. Throws the client's
    // failure (after resetting isLoading).
    virtual QCoro::Task<void> login();
    // The sign-in of the parental screens, which set isLoading first; never throws.
    QCoro::Task<void> startLogin();
    // Downloads the profile again. Throws the client's failure (after resetting isLoading).
    virtual QCoro::Task<void> refreshProfile();
    // Hands the push-message token (or, with none, the stored one) to the account service, at most once
    // per process for the same token, and only while signed in. Starts a task when there is something to
    // send.
    virtual void syncFCMToken(std::optional<QString> token, bool isRetry);
    // Follows a change of the client's session state.
    virtual void authStatusChanged(const AuthState& state);

    // Makes a session that the pairing service (a child's Mac) or the enrolment service (an organisation's
    // Mac) issued the account session, through `handOver` (access token first; any refused write takes
    // back everything written and leaves the role as it was). Then records `organisationName` (empty on a
    // child's Mac), publishes the signed-in state and hands the stored push-message token to the service
    // (a failed upload is logged as a warning and does not fail the adoption). isLoading is set for the
    // whole adoption. False when the hand-over refused. Never throws.
    QCoro::Task<bool> adoptOrganisationSession(SessionHandOver& handOver, HandedOverSession session,
                                               QString organisationName);

    // The plain sign-out; callers set isLoading first. Never throws.
    QCoro::Task<void> logout();
    // The sign-out with erase; ends with the application terminating (isLoading, set by the caller, stays
    // set). Never throws.
    QCoro::Task<void> performLogout(std::optional<QString> deviceRecordId);
    // What a Mac forgets when its user signs out and the process goes on.
    virtual void logoutCleanup();
    virtual void clearParentalControlCaches();
    // The account service refused the session and it could not be repaired. Never throws.
    QCoro::Task<void> handleSessionExpired();
    // A token refresh reported this device removed from the parent's account. True when this is a child's
    // Mac and its sign-out with erase was started (or already runs).
    virtual bool handleChildDeviceRemoved();
    // Organisation sync reported this fleet Mac revoked.
    virtual void handleFleetDeviceRevoked();

signals:
    void authStateChanged();
    void userProfileChanged();
    void isLoadingChanged();

private:
    // Removes the parent's cached children: "cached_child_devices" and every "cached_permissions_" key.
    void removeChildDeviceCaches();
    void setAuthState(AuthState state);
    void setUserProfile(std::optional<UserProfileUIModel> profile);
    void mirrorAuthState();
    void mirrorUserProfile();
    void mirrorServerProfile();
    // Steps shared by the removal and revocation roads: leave the organisation, release protection when
    // allowed, and start the sign-out with erase.
    void startForcedSignOut();
    QCoro::Task<void> sendFcmToken(QString token, bool isRetry);
    // `text` with every secret of the session (tokens, pairing credential, the account's emails) masked.
    QString scrubbed(QString text) const;

    Services m_services;
    std::optional<VeskIdConfiguration> m_config;
    std::unique_ptr<VeskIdSDK> m_sdk;
    const Logger m_logger;
    AuthState m_authState = AuthState::unauthenticated();
    std::optional<UserProfileUIModel> m_userProfile;
    bool m_isLoading = false;
    std::optional<QString> m_lastSyncedFcmToken;
    // A sign-out with erase runs (or is queued): it ends the process, so no second one may start.
    bool m_eraseSignOutRunning = false;
};
