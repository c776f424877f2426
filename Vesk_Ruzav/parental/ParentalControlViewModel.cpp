/*
 * Keeps the parent's device list in step with the account service. The first load and the wait for
 * a new device both end in refresh(), which writes its result through setters that signal only
 * when a value differs. Account changes are counted in m_accountSession, and refresh() compares
 * that count after its awaits, so an answer for an earlier account is dropped. The coroutines hold
 * a QPointer to the view model and test it after resuming before touching members, because the
 * view model may be destroyed while they are suspended.
 */
#include "parental/ParentalControlViewModel.h"

#include "backend/GraphQLError.h"
#include "parental/ChildDeviceRepository.h"
#include "parental/ChildDeviceRepositoryProtocol.h"
#include "parental/ParentalErrors.h"
#include "platform/Clock.h"
#include "platform/ClockSleep.h"
#include "platform/Console.h"
#include "platform/Defaults.h"
#include "session/VeskIdManager.h"

#include <QPointer>

#include <coroutine>
#include <memory>

namespace {

const QString logPrefix = QStringLiteral("[ParentalControlVM] ");


} // namespace

std::optional<QString> signedInAccountOf(const VeskIdManager& account)
{
    if (!account.isAuthenticated())
        return std::nullopt;
    // A signed-in account without a profile gives an empty string, not nullopt; noteAccount()
    // needs that difference to tell a late profile from a sign-in.
    return account.userProfile() ? account.userProfile()->id : QString();
}

bool isUserNotFound(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const GraphQLError& graphQL) {
        // The message test applies only to this kind, so the same words in another kind of GraphQL
        // error stay an ordinary failure.
        return graphQL.kind() == GraphQLError::Kind::graphQLError
            && graphQL.message().contains(QLatin1String("user not found"), Qt::CaseInsensitive);
    } catch (...) {
        return false;
    }
}

std::optional<QList<ChildDevice>> readCachedChildDevices(const platform::Defaults& defaults, const QString& key)
{
    return ChildDeviceRepository::readCachedChildDevices(defaults, key);
}

ParentalControlViewModel::ParentalControlViewModel(ChildDeviceRepositoryProtocol& repository,
                                                   platform::Defaults& defaults, VeskIdManager& account,
                                                   platform::Clock& clock, std::function<void()> startSignIn,
                                                   QObject* parent)
    : QObject(parent)
    , m_repository(repository)
    , m_defaults(defaults)
    , m_account(account)
    , m_clock(clock)
    , m_startSignIn(std::move(startSignIn))
    , m_accountSource([&account] { return signedInAccountOf(account); })
{
    // Read before the signals are connected, so the first change is compared with the account
    // present at construction rather than with none.
    m_seenAccount = m_accountSource();
    observeAuthState();
}

void ParentalControlViewModel::setAccountSource(std::function<std::optional<QString>()> source)
{
    m_accountSource = std::move(source);
    m_seenAccount = m_accountSource();
}

void ParentalControlViewModel::noteAccount()
{
    const std::optional<QString> account = m_accountSource();
    // From none to "" is a sign-in and raises the count; from "" to "a" is the profile arriving
    // and does not; from "a" to "b" is another account and raises it again.
    const bool signedInOrOut = account.has_value() != m_seenAccount.has_value();
    const bool anotherKnownAccount = m_seenAccount && !m_seenAccount->isEmpty() && account != m_seenAccount;
    if (signedInOrOut || anotherKnownAccount)
        ++m_accountSession;
    m_seenAccount = account;
}

ParentalControlViewModel::~ParentalControlViewModel() = default;

bool ParentalControlViewModel::isSignedIn() const
{
    return m_account.isAuthenticated();
}

void ParentalControlViewModel::observeAuthState()
{
    // Counting at the signal also catches a sign-out followed by a sign-in to the same account
    // during a refresh; comparing ids only when the answer arrives would see no change.
    connect(&m_account, &VeskIdManager::authStateChanged, this, [this] {
        noteAccount();
        if (!isSignedIn())
            clearState();
    });
    connect(&m_account, &VeskIdManager::userProfileChanged, this, &ParentalControlViewModel::noteAccount);
    // The state at construction counts as the first delivery.
    if (!isSignedIn())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // This runs from the event loop after construction, so the state is read again: a
                // sign-in in between must not have its cached list removed.
                if (!isSignedIn())
                    clearState();
            },
            Qt::QueuedConnection);
}

void ParentalControlViewModel::setChildDevices(QList<ChildDevice> devices)
{
    if (devices == m_childDevices)
        return;
    // The value is stored before the signal, so a handler that reads the list back gets the new
    // one.
    m_childDevices = std::move(devices);
    emit childDevicesChanged();
}

void ParentalControlViewModel::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void ParentalControlViewModel::setIsRefreshing(bool refreshing)
{
    if (refreshing == m_isRefreshing)
        return;
    m_isRefreshing = refreshing;
    emit isRefreshingChanged();
}

void ParentalControlViewModel::markLoaded()
{
    if (m_hasLoadedOnce)
        return;
    m_hasLoadedOnce = true;
    emit hasLoadedOnceChanged();
}

void ParentalControlViewModel::setErrorMessage(std::optional<QString> message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

void ParentalControlViewModel::setSelectedDevice(std::optional<ChildDevice> device)
{
    if (device == m_selectedDevice)
        return;
    m_selectedDevice = std::move(device);
    emit selectedDeviceChanged();
}

void ParentalControlViewModel::removeCachedList()
{
    if (const std::optional<QString> key = m_repository.devicesCacheKey())
        m_defaults.remove(*key);
}

QCoro::Task<void> ParentalControlViewModel::loadChildDevices()
{
    if (!isSignedIn())
        co_return;
    QPointer<ParentalControlViewModel> self(this);
    if (const std::optional<QString> key = m_repository.devicesCacheKey()) {
        // An absent, an unreadable and an empty cached list all become an empty list here, and
        // each leads to the loading state instead of an empty screen marked as loaded.
        const QList<ChildDevice> cached = readCachedChildDevices(m_defaults, *key).value_or(QList<ChildDevice>());
        if (!cached.isEmpty()) {
            setChildDevices(cached);
            markLoaded();
            platform::consoleLine(logPrefix + QStringLiteral("Loaded %1 devices from cache").arg(cached.size()));
        } else {
            setIsLoading(true);
        }
    }
    co_await refresh();
    if (self)
        setIsLoading(false);
}

QCoro::Task<void> ParentalControlViewModel::refresh()
{
    if (!isSignedIn())
        co_return;
    QPointer<ParentalControlViewModel> self(this);
    setIsRefreshing(true);
    setErrorMessage(std::nullopt);
    // Without a cache key the service is not asked: the list stays as it is, and the refresh still
    // counts as loaded so that the screen can leave its first load.
    if (!m_repository.devicesCacheKey()) {
        setIsRefreshing(false);
        markLoaded();
        co_return;
    }

    ChildDeviceRepositoryProtocol& repository = m_repository;
    // An answer that arrives after the account changed belongs to the previous account: it is dropped.
    // The profile that arrives after the sign-in changes nothing: the answer is the signed-in account's.
    noteAccount();
    const quint64 session = m_accountSession;
    // The lambda uses this, so it may be called only after self has been tested.
    const auto accountChanged = [this, session] {
        noteAccount();
        return m_accountSession != session;
    };
    std::exception_ptr failure;
    try {
        const QStringList ids = co_await repository.fetchChildDeviceIds();
        if (!self)
            co_return;
        if (accountChanged()) {
            setIsRefreshing(false);
            co_return;
        }
        if (ids.isEmpty()) {
            setChildDevices({});
            // Removing the cached copy too keeps the next first load from showing children the
            // service no longer lists.
            removeCachedList();
        } else {
            QList<ChildDevice> devices = co_await repository.syncAndReload(ids);
            if (!self)
                co_return;
            // Checked again because the account can change during this second await as well.
            if (accountChanged()) {
                setIsRefreshing(false);
                co_return;
            }
            setChildDevices(std::move(devices));
        }
    } catch (...) {
        // The failure is only kept here; it is judged below, once self is known to be alive and
        // the account unchanged.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && !accountChanged())
        refreshFailed(failure);
    setIsRefreshing(false);
    markLoaded();
}

void ParentalControlViewModel::refreshFailed(const std::exception_ptr& error)
{
    // A cancelled refresh sets no error message and leaves the list and its cached copy alone.
    if (isCancellation(error)) {
        platform::consoleLine(logPrefix + QStringLiteral("Refresh cancelled: ") + parentalErrorDescription(error));
        return;
    }
    // Treated as an empty list rather than an error, so no alert text is set.
    if (isUserNotFound(error)) {
        setChildDevices({});
        removeCachedList();
        platform::consoleLine(logPrefix + QStringLiteral("No supervised children"));
        return;
    }
    const QString description = parentalErrorDescription(error);
    // The list is left in place, so devices already shown remain beside the error.
    setErrorMessage(description);
    platform::consoleLine(logPrefix + QStringLiteral("Refresh error: ") + description);
}

QCoro::Task<void> ParentalControlViewModel::waitForNewChildDevice()
{
    QPointer<ParentalControlViewModel> self(this);
    if (!m_repository.devicesCacheKey()) {
        co_await refresh();
        co_return;
    }
    // The baseline is the list held now, not the first poll's answer. With 2 devices held, a first
    // poll that lists 3 refreshes without any pause, while one that lists 2 waits for the next
    // poll.
    const qsizetype baseline = m_childDevices.size();
    ChildDeviceRepositoryProtocol& repository = m_repository;
    platform::Clock& clock = m_clock;
    for (int attempt = 0; attempt < newDevicePollAttempts; ++attempt) {
        // Stays empty when the poll throws, so a failure is not mistaken for a count of zero and
        // simply uses up one attempt.
        std::optional<qsizetype> listed;
        try {
            listed = (co_await repository.fetchChildDeviceIds()).size();
        } catch (...) {
            // A failed poll counts as one without a new device.
        }
        if (!self)
            co_return;
        if (listed && *listed > baseline) {
            co_await refresh();
            co_return;
        }
        // The pause also follows the last poll, so six polls 5 seconds apart pause for 30 seconds
        // in total, plus the time of the requests, before the final refresh.
        co_await ClockSleep(clock, std::chrono::duration_cast<platform::Duration>(newDevicePollInterval));
        if (!self)
            co_return;
    }
    co_await refresh();
}

void ParentalControlViewModel::clearState()
{
    setChildDevices({});
    setSelectedDevice(std::nullopt);
    removeCachedList();
}

void ParentalControlViewModel::signIn()
{
    // A supplied starter replaces the account manager's sign-in entirely, including raising its
    // loading flag.
    if (m_startSignIn) {
        m_startSignIn();
        return;
    }
    // Without a configured account client there is no sign-in to start.
    if (!m_account.sdk())
        return;
    m_account.setIsLoading(true);
    m_account.startLogin();
}
