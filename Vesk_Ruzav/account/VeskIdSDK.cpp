/*
 * Runs the account session from start-up or browser sign-in to sign-out and announces each change
 * by signal. initializeProfile and login both lead to a published token state, a profile and then
 * a check of this Mac's device record, which adopts a listed record or registers a new one. The
 * operations are coroutines that can outlast the client: those that download hold the shared
 * repository themselves, and members are touched after the wait only when a QPointer shows that
 * the client still exists. Overlapping device checks share one run through m_deviceCheck.
 */
#include "account/VeskIdSDK.h"

#include "account/BrowserSignIn.h"
#include "account/ErrorHandler.h"
#include "account/ParentUnlock.h"
#include "account/RefreshCoordinator.h"
#include "account/SignInCallback.h"
#include "backend/AccountServiceAddress.h"
#include "backend/VeskIdError.h"
#include "platform/Defaults.h"
#include "platform/Error.h"

#include <QMetaObject>
#include <QUrlQuery>

#include <algorithm>

#include <coroutine>
#include <utility>
#include <vector>

namespace {

QString describe(const std::exception& error)
{
    return platform::describeError(error);
}

} // namespace

// The running registration check, shared by its starter and every caller that arrives meanwhile.
struct VeskIdSDK::DeviceCheck {
    bool finished = false;
    std::vector<std::coroutine_handle<>> waiters;

    // Resumes the waiters one after another inside this call, so their code runs before it
    // returns. The flag is set first, so an awaiter that arrives from then on does not suspend.
    // The list is swapped out before the loop because resumed code may reach this object again,
    // and changing the vector being walked would invalidate the iteration.
    void finish()
    {
        finished = true;
        for (std::coroutine_handle<> waiter : std::exchange(waiters, {}))
            waiter.resume();
    }
};

namespace {

// A template because DeviceCheck is a private nested type that code outside the class cannot name;
// the member function that creates the awaiter supplies it.
template <typename Check>
struct DeviceCheckAwaiter {
    // Shared ownership keeps the check alive for the awaiter's destructor, even when the client
    // has already dropped its own pointer.
    std::shared_ptr<Check> check;
    std::coroutine_handle<> handle;

    bool await_ready() const noexcept { return check->finished; }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        // Remembered so that the destructor can find this entry in the list. await_resume clears
        // it, which leaves the destructor nothing to remove after a normal wake-up.
        handle = waiter;
        check->waiters.push_back(waiter);
    }
    void await_resume() { handle = {}; }
    // A caller destroyed while it waits is never resumed.
    ~DeviceCheckAwaiter()
    {
        if (handle && check)
            std::erase(check->waiters, handle);
    }
};

} // namespace

// The members are built in the order of their declaration, so m_services is filled before the
// repository and the stores read it. The Keychain, the defaults and the clock are dereferenced at
// once and must not be null, while the other service pointers are tested where they are used.
VeskIdSDK::VeskIdSDK(VeskIdConfiguration config, Services services, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_services(std::move(services))
    , m_repository(std::make_shared<VeskIdRepository>(m_services.graphQLClient, *m_services.keychain,
                                                      *m_services.standardDefaults, *m_services.clock))
    , m_roleStore(*m_services.keychain)
    , m_orgSync(*m_services.keychain, *m_services.standardDefaults)
    , m_deviceIds(*m_services.keychain, *m_services.standardDefaults)
    , m_logger{QStringLiteral("VeskIdSDK"), true}
{
    if (m_services.rootAddress.isEmpty())
        m_services.rootAddress = AccountServiceAddress::root();
    // Every road out of a session passes through the token store's clean-up.
    m_repository->auth().setSessionEndedHandler(
        [coordinator = QPointer<RefreshCoordinator>(m_services.refreshCoordinator),
         client = QPointer<GraphQLClient>(m_services.graphQLClient)] {
            if (coordinator)
                coordinator->endSession();
            if (client)
                client->forgetPreparedRequest();
        });
    m_logger.log(LogLevel::info, QStringLiteral("✅ VeskIdSDK initialized for product: ") + m_config.productId);
}

VeskIdSDK::~VeskIdSDK() = default;

// Published values

void VeskIdSDK::setAuthState(AuthState state)
{
    // Compared before m_authState is overwritten. A change from token A to B drops the prepared
    // request, while publishing A again keeps it. The drop comes before the signal, so a slot that
    // sends a request at once does not meet one prepared under the old token.
    const bool tokenChanged = state.accessToken() != m_authState.accessToken();
    m_authState = std::move(state);
    if (tokenChanged && m_services.graphQLClient)
        m_services.graphQLClient->forgetPreparedRequest();
    emit authStateChanged();
}

void VeskIdSDK::setUserProfile(std::optional<UserProfileUIModel> profile)
{
    const bool cleared = !profile.has_value();
    m_userProfile = std::move(profile);
    // Sent before serverProfile is cleared below, so a slot connected here can still see the
    // previous downloaded profile; serverProfileChanged follows.
    emit userProfileChanged();
    // A downloaded profile must never outlive the displayed one (a signed-out client shows none).
    if (cleared)
        setServerProfile(std::nullopt);
}

void VeskIdSDK::setServerProfile(std::optional<UserProfileUIModel> profile)
{
    m_serverProfile = std::move(profile);
    emit serverProfileChanged();
}

// For profiles that come fresh from the service. initializeProfile calls setUserProfile alone
// instead, since its profile may come from the cache and must not count as downloaded.
void VeskIdSDK::publishDownloadedProfile(const UserProfile& profile)
{
    const UserProfileUIModel display(profile);
    setUserProfile(display);
    setServerProfile(display);
}

// Session and profile

QCoro::Task<void> VeskIdSDK::initializeProfile()
{
    QPointer<VeskIdSDK> self(this);
    const std::shared_ptr<VeskIdRepository> repository = m_repository;
    m_logger.log(LogLevel::info, QStringLiteral("🚀 Initializing user profile..."));

    const bool hasAccessToken = repository->auth().getAccessToken().has_value();
    m_logger.log(LogLevel::info, QStringLiteral("🔍 Token storage state - hasAccessToken: ")
                     + (hasAccessToken ? QStringLiteral("true") : QStringLiteral("false")));

    // Without a usable token one refresh is tried. With no coordinator, or after a failed refresh,
    // the second read below finds nothing and the method ends without publishing any state.
    if (!repository->auth().getTokenInfo()) {
        // Only the token read afterwards counts, whatever the refresh reports.
        if (QPointer<RefreshCoordinator> coordinator = m_services.refreshCoordinator) {
            try {
                co_await coordinator->refresh();
            } catch (...) {
            }
            if (!self)
                co_return;
        }
    }

    const std::optional<TokenInfo> tokenInfo = repository->auth().getTokenInfo();
    if (!tokenInfo) {
        m_logger.log(LogLevel::info, QStringLiteral("❌ No token found in storage"));
        co_return;
    }
    // Published before the profile is awaited, so a profile failure below does not undo the
    // restored session.
    setAuthState(AuthState::authenticated(tokenInfo->accessToken));
    m_logger.log(LogLevel::info, QStringLiteral("✅ Auth state restored"));

    UserProfile profile;
    try {
        profile = co_await repository->user().getProfile();
    } catch (const std::exception& error) {
        if (self)
            m_logger.log(LogLevel::error, QStringLiteral("Failed to initialize profile"), error);
        throw;
    }
    // The client may have been destroyed during the wait; from here on the members are used again.
    if (!self)
        co_return;

    setUserProfile(UserProfileUIModel(profile));
    // recordDeviceRecordId does not wait on anything itself, so it has finished when this line
    // returns and the client needs no second test.
    co_await recordDeviceRecordId(profile);
    m_logger.log(LogLevel::info, QStringLiteral("✅ Profile initialized: ") + profile.name);

    // Queued, so this operation completes before the download starts. Passing the client as
    // context object drops the call if the client is destroyed first.
    QMetaObject::invokeMethod(this, [this] { backgroundProfileRefresh(); }, Qt::QueuedConnection);
}

QCoro::Task<void> VeskIdSDK::backgroundProfileRefresh()
{
    QPointer<VeskIdSDK> self(this);
    const std::shared_ptr<VeskIdRepository> repository = m_repository;
    // A copy, because a failure is logged even when the client has gone during the download. It is
    // not rethrown, since the queued call leaves nobody to catch it.
    const Logger logger = m_logger;

    UserProfile profile;
    try {
        profile = co_await repository->user().refreshProfile();
    } catch (const std::exception& error) {
        logger.log(LogLevel::warning, QStringLiteral("Background profile refresh failed: ") + describe(error));
        co_return;
    }
    if (!self)
        co_return;

    publishDownloadedProfile(profile);
    m_logger.log(LogLevel::info, QStringLiteral("✅ Background profile refreshed"));
    co_await checkDeviceRegistration(std::move(profile));
}

// Downloads and publishes without looking at the device record; refreshProfileAndCheckDevice and
// recheckDeviceRegistration are the variants that go on to the check.
QCoro::Task<void> VeskIdSDK::refreshProfile()
{
    QPointer<VeskIdSDK> self(this);
    const std::shared_ptr<VeskIdRepository> repository = m_repository;
    m_logger.log(LogLevel::info, QStringLiteral("🔄 Manual profile refresh..."));

    UserProfile profile;
    try {
        profile = co_await repository->user().refreshProfile();
    } catch (const std::exception& error) {
        if (self)
            m_logger.log(LogLevel::error, QStringLiteral("Failed to refresh profile"), error);
        throw;
    }
    if (!self)
        co_return;

    publishDownloadedProfile(profile);
    m_logger.log(LogLevel::info, QStringLiteral("✅ Profile refreshed: ") + profile.name);
}

// Device record

QCoro::Task<void> VeskIdSDK::recordDeviceRecordId(UserProfile profile)
{
    // A stored identifier, even an empty one, is never replaced from the profile.
    if (m_orgSync.deviceRecordId())
        co_return;
    const QString deviceId = m_deviceIds.deviceId();
    // Searches by this Mac's own identifier but stores the service's record identifier. With
    // deviceId "m7", an entry whose uniqueDeviceId is "m7" and whose id is "r42" stores "r42". The
    // first match wins, and without a match nothing is stored.
    for (const Device& device : profile.devices) {
        if (device.uniqueDeviceId == deviceId) {
            m_orgSync.setDeviceRecordId(device.id);
            m_logger.log(LogLevel::info, QStringLiteral("🔁 Recorded device record id from profile: ") + device.id);
            co_return;
        }
    }
}

QCoro::Task<void> VeskIdSDK::checkDeviceRegistration(UserProfile profile)
{
    if (m_deviceCheck) {
        // A named awaiter: it must live in the coroutine frame until it is resumed.
        DeviceCheckAwaiter<DeviceCheck> joined{m_deviceCheck, {}};
        co_await joined;
        co_return;
    }

    QPointer<VeskIdSDK> self(this);
    const std::shared_ptr<DeviceCheck> check = std::make_shared<DeviceCheck>();
    // Set before the check starts, so that a caller arriving at its first wait finds it and joins
    // instead of registering this Mac in parallel.
    m_deviceCheck = check;
    try {
        co_await performDeviceRegistrationCheck(std::move(profile));
    } catch (...) {
        // The check reports its own failures; whatever escapes must not leave the joiners waiting.
    }
    // Cleared before the waiters are resumed, so one that asks for another check starts a new run
    // instead of joining the finished one. The comparison makes sure that only this run's entry is
    // removed. finish() follows even when the client is gone, because the joiners would otherwise
    // stay suspended.
    if (self && self->m_deviceCheck == check)
        self->m_deviceCheck.reset();
    check->finish();
}

QCoro::Task<void> VeskIdSDK::performDeviceRegistrationCheck(UserProfile profile)
{
    // Managed Macs get their record from pairing or enrolment; only a personal Mac registers itself.
    if (m_roleStore.current() != DeviceRole::personal) {
        co_await recordDeviceRecordId(std::move(profile));
        co_return;
    }

    // Three outcomes for a personal Mac: listed in the profile, its record is adopted; not listed,
    // it is registered and the new record's identifier stored; if that registration fails, nothing
    // is stored and a later check can try again.
    const QString deviceId = m_deviceIds.deviceId();
    const bool listed = std::any_of(profile.devices.cbegin(), profile.devices.cend(),
                                    [&](const Device& device) { return device.uniqueDeviceId == deviceId; });
    if (listed) {
        co_await recordDeviceRecordId(std::move(profile));
        co_return;
    }

    // The record the service creates is kept even when the client goes meanwhile: forgetting it would
    // register this Mac a second time at the next check.
    const std::shared_ptr<VeskIdRepository> repository = m_repository;
    const OrgSyncService orgSync = m_orgSync;
    const Logger logger = m_logger;
    try {
        const Device device = co_await repository->device().registerDevice();
        orgSync.setDeviceRecordId(device.id);
        logger.log(LogLevel::info, QStringLiteral("✅ Device registered: ") + device.deviceName);
    } catch (const std::exception& error) {
        logger.log(LogLevel::warning,
                   QStringLiteral("⚠️ Device registration failed, continuing anyway: ") + describe(error));
    }
}

QCoro::Task<void> VeskIdSDK::refreshProfileAndCheckDevice()
{
    QPointer<VeskIdSDK> self(this);
    const std::shared_ptr<VeskIdRepository> repository = m_repository;
    // Not caught here: a failed download reaches login, which publishes the error state and
    // rethrows.
    UserProfile profile = co_await repository->user().refreshProfile();
    if (!self)
        co_return;
    publishDownloadedProfile(profile);
    co_await checkDeviceRegistration(std::move(profile));
}

// The result tells whether the check was reached, not whether a registration succeeded: a failed
// registration is only logged and still gives true. Signed out, a failed download or a client
// destroyed meanwhile give false.
QCoro::Task<bool> VeskIdSDK::recheckDeviceRegistration()
{
    if (!m_authState.isAuthenticated())
        co_return false;

    QPointer<VeskIdSDK> self(this);
    const std::shared_ptr<VeskIdRepository> repository = m_repository;
    const Logger logger = m_logger;
    UserProfile profile;
    try {
        profile = co_await repository->user().refreshProfile();
    } catch (const std::exception& error) {
        logger.log(LogLevel::warning,
                   QStringLiteral("⚠️ Device registration re-check skipped, profile download failed: ")
                       + describe(error));
        co_return false;
    }
    if (!self)
        co_return false;

    publishDownloadedProfile(profile);
    co_await checkDeviceRegistration(std::move(profile));
    co_return true;
}

QCoro::Task<void> VeskIdSDK::deleteDeviceRecord(QString deviceRecordId)
{
    // Without the parent's unlock the gated mutation could only be refused; nothing is sent.
    const QPointer<ParentUnlock> unlock = m_services.parentUnlock;
    if (!unlock || !unlock->token())
        co_return;
    const std::shared_ptr<VeskIdRepository> repository = m_repository;
    try {
        co_await repository->device().deleteDevice(std::move(deviceRecordId));
    } catch (...) {
        // The sign-out that asked goes on either way.
    }
}

QCoro::Task<void> VeskIdSDK::postLoginPushTokenSync()
{
    // Repository and logger are copied before the wait, and no member is used after it, so the
    // upload can end after the client is gone without a QPointer test.
    const std::shared_ptr<VeskIdRepository> repository = m_repository;
    const Logger logger = m_logger;
    const std::optional<QString> pushToken =
        m_services.standardDefaults->string(QString::fromLatin1(pushTokenDefaultsKey));
    if (!pushToken || pushToken->isEmpty())
        co_return;
    try {
        co_await repository->device().syncFCMToken(*pushToken);
    } catch (const std::exception& error) {
        logger.log(LogLevel::warning, QStringLiteral("⚠️ FCM token sync after login failed: ") + describe(error));
    }
}

// Sign-in and sign-out

QCoro::Task<void> VeskIdSDK::login()
{
    QPointer<VeskIdSDK> self(this);
    const std::shared_ptr<VeskIdRepository> repository = m_repository;
    const Logger logger = m_logger;
    m_logger.log(LogLevel::info, QStringLiteral("🔐 Starting login..."));
    setAuthState(AuthState::authenticating());
    const QUrl page = loginURL();

    try {
        const QPointer<BrowserAuthFlow> flow = m_services.browserAuthFlow;
        // Thrown inside the try block so that a missing browser flow also publishes the error
        // state, like a failure of the sign-in itself.
        if (!flow)
            throw VeskIdError::invalidConfiguration(QStringLiteral("Browser sign-in not configured"));
        const QUrl callback = co_await flow->run(page, double(BrowserAuthFlow::signInTimeout.count()));
        // With the client gone the callback is dropped: its token is neither read nor stored.
        if (!self)
            co_return;
        const TokenInfo tokenInfo = tokenFromCallback(callback);
        // A new session: nothing of the one before may renew it.
        if (const QPointer<RefreshCoordinator> coordinator = m_services.refreshCoordinator)
            coordinator->endSession();
        repository->auth().storeTokens(tokenInfo);
        // Published before the profile step, so a failed download takes observers from
        // authenticating to authenticated and then to the error state.
        setAuthState(AuthState::authenticated(tokenInfo.accessToken));
        co_await refreshProfileAndCheckDevice();
        if (!self)
            co_return;
    } catch (const std::exception& error) {
        logger.log(LogLevel::error, QStringLiteral("Login failed"), error);
        // The sign-in's token, when it was stored, stays: the next start-up restores the session.
        if (self)
            setAuthState(AuthState::error(ErrorHandler::map(error)));
        throw;
    }

    // Reached only after a complete sign-in. It is queued, so login returns without waiting for
    // the push token upload.
    QMetaObject::invokeMethod(this, [this] { postLoginPushTokenSync(); }, Qt::QueuedConnection);
    m_logger.log(LogLevel::info, QStringLiteral("✅ Login successful"));
}

QCoro::Task<void> VeskIdSDK::storeAccessToken(QString accessToken)
{
    try {
        // Only the access token is filled in, the other fields stay empty. It is copied here
        // because the text is still needed for the published state below.
        m_repository->auth().storeTokens(TokenInfo{accessToken, {}, {}, {}, {}, {}, {}});
    } catch (...) {
        // The token store has logged it; the rotated token still serves this process.
    }
    setAuthState(AuthState::authenticated(std::move(accessToken)));
    co_return;
}

QCoro::Task<void> VeskIdSDK::logout()
{
    m_logger.log(LogLevel::info, QStringLiteral("👋 Logging out..."));
    try {
        // Storage is emptied before the signed-out state is announced, so observers learn of the
        // sign-out only once the clean-up has succeeded.
        m_repository->cleanup();
    } catch (const std::exception& error) {
        m_logger.log(LogLevel::error, QStringLiteral("Logout failed"), error);
        throw;
    }
    setAuthState(AuthState::unauthenticated());
    // Clears serverProfile as well, so a successful sign-out sends all three change signals.
    setUserProfile(std::nullopt);
    m_logger.log(LogLevel::info, QStringLiteral("✅ Logout successful"));
    co_return;
}

QUrl VeskIdSDK::loginURL() const
{
    QUrl base = m_services.rootAddress;
    if (m_config.baseUrlOverride) {
        // An override that is no absolute address cannot be a sign-in page; the service's own root is.
        const QUrl override(*m_config.baseUrlOverride, QUrl::StrictMode);
        // An override such as "signin" has no scheme and counts as relative, so the root address
        // is kept; a text that strict parsing rejects is passed over in the same way.
        if (override.isValid() && !override.isRelative())
            base = override;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("returnUrl"), m_config.redirectScheme + QStringLiteral("://auth"));
    base.setQuery(query);
    return base;
}

TokenInfo VeskIdSDK::tokenFromCallback(const QUrl& url)
{
    return SignInCallback::tokenFromCallback(url);
}
