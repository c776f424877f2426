#include "session/VeskIdManager.h"

#include "account/AppIcons.h"
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "account/TokenStorage.h"
#include "account/UserProfileCache.h"
#include "backend/AnalyticsManager.h"
#include "backend/GraphQLClient.h"
#include "backend/GraphQLError.h"
#include "blocking/BlockListManager.h"
#include "blocking/EmergencyGracePeriodManager.h"
#include "blocking/OrgPolicy.h"
#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/DnsSettings.h"
#include "platform/Error.h"
#include "protection/MacRelaunchRuzav.h"
#include "protection/UninstallProtectionLink.h"
#include "session/DataWiper.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

QPointer<VeskIdManager>& sharedVeskIdManager()
{
    static QPointer<VeskIdManager> instance;
    return instance;
}

// What stands in a log line for a secret that outside text happened to carry.
const QString redactedText = QStringLiteral("<redacted>");

} // namespace

VeskIdManager::VeskIdManager(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_logger{QStringLiteral("VeskIdManager"), true}
{
    m_logger.log(LogLevel::info, QStringLiteral("✅ VeskIdManager initialized"));
}

VeskIdManager::~VeskIdManager()
{
    if (sharedVeskIdManager() == this)
        sharedVeskIdManager() = nullptr;
}

VeskIdManager* VeskIdManager::shared()
{
    return sharedVeskIdManager().data();
}

void VeskIdManager::setShared(VeskIdManager* instance)
{
    sharedVeskIdManager() = instance;
}

void VeskIdManager::setIsLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

QString VeskIdManager::userName() const
{
    return m_userProfile ? m_userProfile->name : QString();
}

QString VeskIdManager::userEmail() const
{
    return m_userProfile ? m_userProfile->email.value_or(QString()) : QString();
}

void VeskIdManager::setAuthState(AuthState state)
{
    m_authState = std::move(state);
    emit authStateChanged();
}

void VeskIdManager::setUserProfile(std::optional<UserProfileUIModel> profile)
{
    m_userProfile = std::move(profile);
    emit userProfileChanged();
}

// MARK: - Start-up

void VeskIdManager::configure(VeskIdConfiguration config, GraphQLClient& graphQLClient)
{
    platform::Keychain& keychain = *m_services.keychain;
    platform::Defaults& defaults = *m_services.standardDefaults;

    // The Keychain outlives a removed installation while the defaults do not: a session left behind must
    // go before anything reads it.
    TokenStorage::purgeOnFreshInstall(keychain, defaults);

    m_config = config;

    if (m_sdk)
        m_sdk->disconnect(this);
    VeskIdSDK::Services sdkServices;
    sdkServices.graphQLClient = &graphQLClient;
    sdkServices.keychain = &keychain;
    sdkServices.standardDefaults = &defaults;
    sdkServices.clock = m_services.clock;
    sdkServices.browserAuthFlow = m_services.browserAuthFlow;
    sdkServices.refreshCoordinator = m_services.refreshCoordinator;
    sdkServices.parentUnlock = m_services.parentUnlock;
    sdkServices.rootAddress = m_services.rootAddress;
    m_sdk = std::make_unique<VeskIdSDK>(std::move(config), sdkServices);

    // The client calls the hook on the GUI thread, at most once in 5 seconds; the sign-out runs as a task
    // of its own so that the failing request finishes first.
    QPointer<VeskIdManager> self(this);
    graphQLClient.setOnAuthFailure([self] {
        if (!self)
            return;
        self->m_logger.log(LogLevel::warning, QStringLiteral("⚠️ Session expired - clearing tokens and logging out"));
        QMetaObject::invokeMethod(
            self.data(), [self] {
                if (self)
                    self->handleSessionExpired();
            },
            Qt::QueuedConnection);
    });

    // Only later changes are mirrored: what the client holds right now is its initial state, and the
    // restore below may already know better.
    connect(m_sdk.get(), &VeskIdSDK::authStateChanged, this, &VeskIdManager::mirrorAuthState);
    connect(m_sdk.get(), &VeskIdSDK::serverProfileChanged, this, &VeskIdManager::mirrorServerProfile);
    connect(m_sdk.get(), &VeskIdSDK::userProfileChanged, this, &VeskIdManager::mirrorUserProfile);

    m_logger.log(LogLevel::info, QStringLiteral("✅ Manager initialized with SDK"));

    // The first window and the blocking engine start right after this call and must see the session.
    if (const auto token = TokenStorage::currentAccessToken(keychain)) {
        setAuthState(AuthState::authenticated(*token));
        m_logger.log(LogLevel::info, QStringLiteral("✅ Auth state restored synchronously from Keychain"));
        if (const auto cached = UserProfileCache::readCachedProfile(defaults)) {
            setUserProfile(UserProfileUIModel(*cached));
            m_logger.log(LogLevel::info,
                         scrubbed(QStringLiteral("✅ Cached profile restored synchronously: ") + cached->name));
        }
    }
}

void VeskIdManager::mirrorAuthState()
{
    const AuthState state = m_sdk->authState();
    setAuthState(state);
    authStatusChanged(state);
}

void VeskIdManager::mirrorServerProfile()
{
    const auto& profile = m_sdk->serverProfile();
    if (!profile)
        return;
    if (m_services.uninstallProtection)
        m_services.uninstallProtection->adoptOwner(profile->id);
}

void VeskIdManager::mirrorUserProfile()
{
    const std::optional<UserProfileUIModel> profile = m_sdk->userProfile();
    setUserProfile(profile);
    if (!profile || !profile->email || profile->email->isEmpty() || !m_services.analytics)
        return;
    m_services.analytics->alias(profile->id);
    m_services.analytics->identify(profile->id, {{QStringLiteral("email"), *profile->email}});
}

// MARK: - Sign-in and profile

QCoro::Task<void> VeskIdManager::login()
{
    if (isAuthenticated())
        co_return;
    setIsLoading(true);
    QPointer<VeskIdManager> self(this);
    std::exception_ptr failure;
    try {
        co_await m_sdk->login();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        setIsLoading(false);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> VeskIdManager::startLogin()
{
    QPointer<VeskIdManager> self(this);
    try {
        co_await m_sdk->login();
    } catch (...) {
        // The client has published the error state; the parental screens read it from there.
    }
    if (self)
        setIsLoading(false);
}

QCoro::Task<void> VeskIdManager::refreshProfile()
{
    setIsLoading(true);
    QPointer<VeskIdManager> self(this);
    std::exception_ptr failure;
    try {
        co_await m_sdk->refreshProfile();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        setIsLoading(false);
    if (failure)
        std::rethrow_exception(failure);
}

void VeskIdManager::authStatusChanged(const AuthState& state)
{
    // Whether blocking is active depends on being signed in.
    if (m_services.blockListManager)
        m_services.blockListManager->refreshBlockingActive();

    switch (state.kind()) {
    case AuthState::Kind::authenticated:
        m_logger.log(LogLevel::info, QStringLiteral("✅ User authenticated"));
        break;
    case AuthState::Kind::error: {
        // An account error always describes itself (an empty message stays empty); only a state without
        // an error reads "Unknown".
        const auto& error = state.carriedError();
        const QString description = error ? error->errorDescription() : QStringLiteral("Unknown");
        m_logger.log(LogLevel::error, scrubbed(QStringLiteral("Auth error: ") + description));
        break;
    }
    case AuthState::Kind::unauthenticated:
        m_logger.log(LogLevel::info, QStringLiteral("User not authenticated"));
        break;
    case AuthState::Kind::authenticating:
        m_logger.log(LogLevel::info, QStringLiteral("Authenticating..."));
        break;
    }
}

// MARK: - Push-message token

void VeskIdManager::syncFCMToken(std::optional<QString> token, bool isRetry)
{
    const std::optional<QString> t = token ? token : m_services.standardDefaults->string(fcmTokenKey);
    if (!t || t->isEmpty())
        return;
    if (!isAuthenticated()) {
        // The token stays stored; the client's sign-in sends it.
        m_logger.log(LogLevel::info, QStringLiteral("📲 FCM token cached; will sync after login"));
        return;
    }
    if (m_lastSyncedFcmToken == t)
        return;
    if (!m_sdk)
        return;
    QPointer<VeskIdManager> self(this);
    const QString value = *t;
    QMetaObject::invokeMethod(
        this, [self, value, isRetry] {
            if (self)
                self->sendFcmToken(value, isRetry);
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> VeskIdManager::sendFcmToken(QString token, bool isRetry)
{
    QPointer<VeskIdManager> self(this);
    std::exception_ptr failure;
    try {
        co_await m_sdk->repository().device().syncFCMToken(token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        m_lastSyncedFcmToken = token;
        co_return;
    }

    bool deviceMissing = false;
    QString description;
    try {
        std::rethrow_exception(failure);
    } catch (const GraphQLError& error) {
        deviceMissing = error.kind() == GraphQLError::Kind::graphQLError
            && error.message().startsWith(QStringLiteral("No device found"));
        description = error.localizedDescription();
    } catch (const std::exception& error) {
        description = platform::describeError(error);
    } catch (...) {
        description = QStringLiteral("Unknown error");
    }

    if (deviceMissing && !isRetry) {
        m_logger.log(LogLevel::warning,
                     QStringLiteral("⚠️ Device record missing — re-checking registration before FCM sync"));
        const bool registered = co_await m_sdk->recheckDeviceRegistration();
        if (!self)
            co_return;
        if (registered && isAuthenticated())
            syncFCMToken(token, true);
        co_return;
    }
    m_logger.log(LogLevel::warning, scrubbed(QStringLiteral("⚠️ Failed to sync FCM token: ") + description));
}

// MARK: - Handed-over sessions

QCoro::Task<bool> VeskIdManager::adoptOrganisationSession(SessionHandOver& handOver, HandedOverSession session,
                                                          QString organisationName)
{
    QPointer<VeskIdManager> self(this);
    const Logger sdkLogger{QStringLiteral("VeskIdSDK"), true};
    setIsLoading(true);
    sdkLogger.log(LogLevel::info, QStringLiteral("🏢 Adopting organisation session"));

    // The organisation's name is in place before the signed-in state is announced (its observers read
    // it); a refused hand-over puts the previous name back.
    const std::optional<QString> previousName = m_services.standardDefaults->string(StorageKeys::managedOrgName);
    m_services.standardDefaults->set(StorageKeys::managedOrgName, organisationName);
    if (!handOver.adopt(session)) {
        if (previousName)
            m_services.standardDefaults->set(StorageKeys::managedOrgName, *previousName);
        else
            m_services.standardDefaults->remove(StorageKeys::managedOrgName);
        setIsLoading(false);
        co_return false;
    }
    // The hand-over's announcement normally publishes the state through the account client already.
    if (m_authState.accessToken() != session.accessToken) {
        setAuthState(AuthState::authenticated(session.accessToken));
        authStatusChanged(m_authState);
    }

    const std::optional<QString> fcmToken = m_services.standardDefaults->string(fcmTokenKey);
    if (fcmToken && !fcmToken->isEmpty() && m_sdk) {
        bool failed = true;
        QString failure;
        try {
            co_await m_sdk->repository().device().syncFCMToken(*fcmToken);
            failed = false;
        } catch (const GraphQLError& error) {
            failure = error.localizedDescription();
        } catch (const std::exception& error) {
            failure = platform::describeError(error);
        } catch (...) {
            failure = QStringLiteral("Unknown error");
        }
        if (!self)
            co_return true;
        if (!failed)
            m_lastSyncedFcmToken = *fcmToken;
        else
            sdkLogger.log(LogLevel::warning,
                          scrubbed(QStringLiteral("⚠️ FCM token sync after org enrolment failed: ") + failure));
    }
    sdkLogger.log(LogLevel::info, QStringLiteral("✅ Organisation session active"));
    setIsLoading(false);
    co_return true;
}

// MARK: - Sign-out roads

QCoro::Task<void> VeskIdManager::logout()
{
    QPointer<VeskIdManager> self(this);
    try {
        // The client publishes the signed-out state, which reaches authStatusChanged through the mirror.
        co_await m_sdk->logout();
    } catch (...) {
        // Every road runs to its end.
    }
    if (!self)
        co_return;
    logoutCleanup();
    setIsLoading(false);
}

QCoro::Task<void> VeskIdManager::performLogout(std::optional<QString> deviceRecordId)
{
    m_eraseSignOutRunning = true;
    QPointer<VeskIdManager> self(this);
    if (deviceRecordId && !deviceRecordId->isEmpty()) {
        try {
            co_await m_sdk->deleteDeviceRecord(*deviceRecordId);
        } catch (...) {
        }
        if (!self)
            co_return;
    }

    if (m_services.parentUnlock)
        m_services.parentUnlock->lock();

    try {
        co_await m_sdk->logout();
    } catch (...) {
    }
    if (!self)
        co_return;

    // The termination that follows must be neither refused by the quit guard nor undone by the helper.
    if (m_services.relaunchRuzav) {
        m_services.relaunchRuzav->setSessionActive(false);
        m_services.relaunchRuzav->setAllowsQuit(true);
    }

    // The wipe runs after the system's answers: should the application be torn down meanwhile, it is
    // dropped rather than run against a wiper that is gone (the manager goes before the wiper).
    DataWiper* wiper = m_services.dataWiper;
    const auto wipe = [self, wiper] {
        runOnMainActor([self, wiper] {
            if (self && wiper)
                wiper->wipeAndRelaunch();
        });
    };
    platform::DnsSettingsManager* dns = m_services.dnsSettingsManager;
    if (!dns) {
        wipe();
        co_return;
    }
    // A load error changes nothing: the removal and the wipe run anyway.
    dns->loadFromPreferences([dns, wipe](std::optional<platform::DnsSettingsError>) {
        DataWiper::removeDNSSettings(*dns, wipe);
    });
}

void VeskIdManager::logoutCleanup()
{
    if (m_services.blockListManager)
        m_services.blockListManager->refreshBlockingActive();
    clearParentalControlCaches();
    if (m_services.analytics)
        m_services.analytics->reset();
    const DeviceRole role = m_services.roleState ? m_services.roleState->role() : DeviceRole::personal;
    if (m_services.orgPolicy)
        m_services.orgPolicy->clearOrgPolicy();
    // A managed Mac that leaves its organisation or parent goes through the first-run steps again.
    if (role != DeviceRole::personal)
        m_services.standardDefaults->set(hasCompletedOnboardingKey, false);
}

void VeskIdManager::clearParentalControlCaches()
{
    m_logger.log(LogLevel::info, QStringLiteral("🧹 Clearing all parental control caches..."));

    if (AppIcons* icons = m_services.appIcons) {
        QPointer<VeskIdManager> self(this);
        QMetaObject::invokeMethod(
            this, [self, icons] {
                if (self)
                    icons->clear();
            },
            Qt::QueuedConnection);
    }

    if (EmergencyGracePeriodManager* grace = m_services.gracePeriod) {
        grace->clearUsedCodes();
        grace->clearActiveCodes();
        grace->clearGracePeriod();
    }
    platform::consoleLine(QStringLiteral("[GracePeriod] Grace period deactivated manually"));

    removeChildDeviceCaches();

    m_logger.log(LogLevel::info, QStringLiteral("✅ All parental control caches cleared"));
}

void VeskIdManager::removeChildDeviceCaches()
{
    platform::Defaults& defaults = *m_services.standardDefaults;
    defaults.remove(cachedChildDevicesKey);
    const QString prefix = QString::fromLatin1(cachedPermissionsPrefix);
    const QStringList keys = defaults.dictionaryRepresentation().keys();
    for (const QString& key : keys) {
        if (key.startsWith(prefix))
            defaults.remove(key);
    }
}

QCoro::Task<void> VeskIdManager::handleSessionExpired()
{
    const DeviceRole role = m_services.roleState ? m_services.roleState->role() : DeviceRole::personal;
    if (role == DeviceRole::familyChild) {
        // The parent's restrictions stay on the child's Mac; only the account session ends, and the
        // manager follows the client's published sign-out. The children's devices and permissions that
        // an account read here go with it, so that the next account never sees them.
        removeChildDeviceCaches();
        try {
            co_await m_sdk->logout();
        } catch (...) {
        }
        co_return;
    }

    try {
        m_sdk->repository().cleanup();
    } catch (...) {
    }
    logoutCleanup();
    setAuthState(AuthState::unauthenticated());
    setUserProfile(std::nullopt);
    m_logger.log(LogLevel::info, QStringLiteral("🔒 User logged out due to session expiration"));
}

bool VeskIdManager::handleChildDeviceRemoved()
{
    // The first removal has already made the role personal and started the one sign-out; a second
    // outcome still counts as a removal, so that its refresh is not taken for a lost session.
    if (m_eraseSignOutRunning)
        return true;
    if (!m_services.roleState || m_services.roleState->role() != DeviceRole::familyChild)
        return false;
    startForcedSignOut();
    return true;
}

void VeskIdManager::handleFleetDeviceRevoked()
{
    if (m_eraseSignOutRunning)
        return;
    if (!m_services.roleState || m_services.roleState->role() != DeviceRole::fleet || m_isLoading)
        return;
    startForcedSignOut();
}

void VeskIdManager::startForcedSignOut()
{
    if (m_services.orgPolicy)
        m_services.orgPolicy->clearOrgPolicy();

    if (UninstallProtectionLink* protection = m_services.uninstallProtection) {
        if (!protection->orgRequiresUninstallProtection()
            && DeviceRoleStore(*m_services.keychain).current() != DeviceRole::familyChild
            && protection->canReleaseUninstallProtection())
            protection->disarm();
    }

    setIsLoading(true);
    m_eraseSignOutRunning = true;
    QPointer<VeskIdManager> self(this);
    QMetaObject::invokeMethod(
        this, [self] {
            if (self)
                self->performLogout(std::nullopt);
        },
        Qt::QueuedConnection);
}

// MARK: - Log hygiene

QString VeskIdManager::scrubbed(QString text) const
{
    QList<QString> secrets;
    const auto add = [&secrets](const std::optional<QString>& secret) {
        if (secret && !secret->isEmpty())
            secrets.append(*secret);
    };
    add(m_authState.accessToken());
    add(TokenStorage::currentAccessToken(*m_services.keychain));
    const SessionTokenStore store(*m_services.keychain, StorageKeys::sessionService);
    add(store.read(StorageKeys::refreshToken));
    add(store.read(StorageKeys::pairingCredential));
    if (m_userProfile)
        add(m_userProfile->email);
    if (m_sdk) {
        if (const auto& profile = m_sdk->userProfile())
            add(profile->email);
        if (const auto& profile = m_sdk->serverProfile())
            add(profile->email);
    }
    // Longest first, so that a secret containing another is masked whole.
    std::sort(secrets.begin(), secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : secrets)
        text.replace(secret, redactedText, Qt::CaseInsensitive);
    return text;
}
