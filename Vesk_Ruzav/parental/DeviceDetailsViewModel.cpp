#include "parental/DeviceDetailsViewModel.h"

#include "parental/BoolText.h"
#include "parental/ChildDeviceRepositoryProtocol.h"
#include "parental/DeviceDisplay.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/Error.h"
#include "ui-kit/DisplayFormat.h"

#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

namespace {

std::optional<DeviceDetailsViewModel::Environment>& sharedDeviceDetailsViewModelEnvironment()
{
    static std::optional<DeviceDetailsViewModel::Environment> environment;
    return environment;
}

void log(const QString& text)
{
    platform::consoleLine(QStringLiteral("[DeviceDetails] ") + text);
}

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return platform::describeError(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// A sync request's answer: its success, false for any failure.
QCoro::Task<bool> successOf(QCoro::Task<bool> request)
{
    try {
        co_return co_await std::move(request);
    } catch (...) {
        co_return false;
    }
}

} // namespace

void DeviceDetailsViewModel::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedDeviceDetailsViewModelEnvironment() = environment;
}

DeviceDetailsViewModel::DeviceDetailsViewModel(QObject* parent)
    : QObject(parent)
    , m_env(sharedDeviceDetailsViewModelEnvironment().value_or(Environment{}))
{
}

DeviceDetailsViewModel::DeviceDetailsViewModel(ChildDevice device, Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(environment)
    , m_device(std::move(device))
{
}

// The timer handle goes with the model, which cancels the countdown: no reload follows.
DeviceDetailsViewModel::~DeviceDetailsViewModel() = default;

bool DeviceDetailsViewModel::hasEnvironment() const
{
    return m_env.repository && m_env.defaults && m_env.clock;
}

QString DeviceDetailsViewModel::permissionCacheKey() const
{
    return m_device ? QLatin1String(permissionCachePrefix) + m_device->id : QString();
}

const QList<PermissionInfo>& DeviceDetailsViewModel::defaultPermissions()
{
    static const QList<PermissionInfo> defaults{
        {PermissionType::notification, PermissionGrantStatus::unknown, true, QStringLiteral("Notification permission")},
        {PermissionType::accessibility, PermissionGrantStatus::unknown, true, QStringLiteral("Accessibility service")},
        {PermissionType::usageStats, PermissionGrantStatus::unknown, true, QStringLiteral("Usage stats permission")},
        {PermissionType::batteryOptimization, PermissionGrantStatus::unknown, true,
         QStringLiteral("Battery optimization disabled")},
    };
    return defaults;
}

QList<PermissionInfo> DeviceDetailsViewModel::displayedPermissions() const
{
    if (m_permissionStatus && !m_permissionStatus->permissions.isEmpty())
        return m_permissionStatus->permissions;
    return defaultPermissions();
}

QList<InstalledApp> DeviceDetailsViewModel::visibleApps() const
{
    QList<InstalledApp> apps;
    if (!m_device)
        return apps;
    for (const InstalledApp& app : m_device->installedApps) {
        if (!app.isSystemApp)
            apps << app;
    }
    std::stable_sort(apps.begin(), apps.end(), [](const InstalledApp& a, const InstalledApp& b) {
        return a.appName.toLower() < b.appName.toLower();
    });
    return apps;
}

// ---- Permissions -----------------------------------------------------------------------------------

std::optional<DevicePermissionStatus> DeviceDetailsViewModel::readCachedStatus() const
{
    const std::optional<QByteArray> data = m_env.defaults->data(permissionCacheKey());
    if (!data)
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::nullopt;
    return DevicePermissionStatus::fromJson(document.object());
}

void DeviceDetailsViewModel::writeCachedStatus(const DevicePermissionStatus& status) const
{
    m_env.defaults->set(permissionCacheKey(), QJsonDocument(status.toJson()).toJson(QJsonDocument::Compact));
}

QCoro::Task<void> DeviceDetailsViewModel::loadPermissions()
{
    if (!m_device || !hasEnvironment())
        co_return;
    QPointer<DeviceDetailsViewModel> self(this);
    const QString deviceId = m_device->id;

    if (std::optional<DevicePermissionStatus> cached = readCachedStatus()) {
        setPermissionStatus(std::move(*cached));
        log(QStringLiteral("Loaded permissions from cache for device: ") + deviceId);
    } else {
        setIsSyncing(true);
    }

    ChildDeviceRepositoryProtocol* repository = m_env.repository;
    const std::function<std::optional<QString>()> signedInAccount = m_env.signedInAccount;
    const std::optional<QString> accountBefore =
        signedInAccount ? signedInAccount() : std::optional<QString>(QString());
    std::optional<DevicePermissionStatus> fetched;
    std::exception_ptr failure;
    try {
        fetched = co_await repository->fetchDevicePermissions(deviceId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;

    if (failure) {
        log(QStringLiteral("Error loading permissions: ") + describe(failure));
    } else {
        log(QStringLiteral("Fetched permission status: %1 permissions").arg(fetched ? fetched->permissions.size() : 0));
        if (fetched) {
            const qsizetype count = fetched->permissions.size();
            // Stored only for the account that asked (none after a sign-out or a change of account).
            const std::optional<QString> accountAfter =
                signedInAccount ? signedInAccount() : std::optional<QString>(QString());
            if (accountBefore && accountBefore == accountAfter)
                writeCachedStatus(*fetched);
            setPermissionStatus(std::move(*fetched));
            log(QStringLiteral("Loaded %1 permissions for device: %2").arg(count).arg(deviceId));
        } else {
            log(QStringLiteral("No permission status found for device: ") + deviceId);
        }
    }
    setIsSyncing(false);
}

// ---- Sync and countdown ----------------------------------------------------------------------------

QCoro::Task<void> DeviceDetailsViewModel::syncDevice()
{
    if (m_syncCountdown != 0 || !m_device || !hasEnvironment())
        co_return;
    QPointer<DeviceDetailsViewModel> self(this);
    setIsSyncingPermissions(true);

    // The three requests run together; their answers are read in this order.
    ChildDeviceRepositoryProtocol* repository = m_env.repository;
    const QString deviceId = m_device->id;
    QCoro::Task<bool> permissionsRequest = successOf(repository->triggerPermissionSync(deviceId));
    QCoro::Task<bool> dnsRequest = successOf(repository->triggerDnsSync(deviceId));
    QCoro::Task<bool> appsRequest = successOf(repository->triggerInstalledAppsSync(deviceId));
    const bool permissions = co_await std::move(permissionsRequest);
    const bool dns = co_await std::move(dnsRequest);
    const bool apps = co_await std::move(appsRequest);
    if (!self)
        co_return;

    log(QStringLiteral("Sync results - Permissions: %1, DNS: %2, Apps: %3")
            .arg(boolText(permissions), boolText(dns), boolText(apps)));
    startSyncCountdown();
    setIsSyncingPermissions(false);
}

void DeviceDetailsViewModel::startSyncCountdown()
{
    setSyncCountdown(syncCountdownSeconds);
    m_syncTimer.reset();
    QPointer<DeviceDetailsViewModel> self(this);
    m_syncTimer = m_env.clock->repeating(std::chrono::seconds(1), [self] {
        if (self)
            self->countdownTick();
    });
}

void DeviceDetailsViewModel::countdownTick()
{
    if (m_syncCountdown < 1) {
        // The tick after the countdown reached 0 ends the timer (this callback's own handle) and reloads.
        m_syncTimer.reset();
        reloadAfterCountdown();
        return;
    }
    setSyncCountdown(m_syncCountdown - 1);
}

QCoro::Task<void> DeviceDetailsViewModel::reloadAfterCountdown()
{
    QPointer<DeviceDetailsViewModel> self(this);
    co_await loadPermissions();
    if (!self)
        co_return;
    co_await refreshDeviceData();
}

QCoro::Task<void> DeviceDetailsViewModel::refreshDeviceData()
{
    if (!m_device || !hasEnvironment())
        co_return;
    QPointer<DeviceDetailsViewModel> self(this);
    ChildDeviceRepositoryProtocol* repository = m_env.repository;
    try {
        const QList<ChildDevice> devices = co_await repository->fetchChildDevices();
        if (!self)
            co_return;
        const auto same = std::find_if(devices.cbegin(), devices.cend(),
                                       [&](const ChildDevice& device) { return device.id == m_device->id; });
        if (same != devices.cend() && *same != *m_device) {
            m_device = *same;
            emit deviceChanged();
        }
    } catch (...) {
        if (!self)
            co_return;
        log(QStringLiteral("Error refreshing device data: ") + describe(std::current_exception()));
    }
}

void DeviceDetailsViewModel::requestLoadPermissions()
{
    loadPermissions();
}

void DeviceDetailsViewModel::requestSyncDevice()
{
    if (!canSync())
        return;
    syncDevice();
}

// ---- Published state -------------------------------------------------------------------------------

void DeviceDetailsViewModel::adoptDevice(ChildDevice device)
{
    m_device = std::move(device);
    emit deviceChanged();
}

void DeviceDetailsViewModel::setPermissionStatus(DevicePermissionStatus status)
{
    m_permissionStatus = std::move(status);
    emit permissionStatusChanged();
    emit showsLoadingChanged();
}

void DeviceDetailsViewModel::setIsSyncing(bool syncing)
{
    if (m_isSyncing == syncing)
        return;
    m_isSyncing = syncing;
    emit isSyncingChanged();
    emit showsLoadingChanged();
}

void DeviceDetailsViewModel::setIsSyncingPermissions(bool syncing)
{
    if (m_isSyncingPermissions == syncing)
        return;
    m_isSyncingPermissions = syncing;
    emit isSyncingPermissionsChanged();
    emit canSyncChanged();
}

void DeviceDetailsViewModel::setSyncCountdown(int seconds)
{
    if (m_syncCountdown == seconds)
        return;
    m_syncCountdown = seconds;
    emit syncCountdownChanged();
    emit canSyncChanged();
}

QVariantMap DeviceDetailsViewModel::deviceMap() const
{
    return m_device ? m_device->toJson().toVariantMap() : QVariantMap();
}

void DeviceDetailsViewModel::setDeviceMap(const QVariantMap& map)
{
    if (m_device)
        return;
    QString error;
    std::optional<ChildDevice> device = ChildDevice::fromJson(QJsonObject::fromVariantMap(map), &error);
    if (!device) {
        if (!map.isEmpty())
            log(QStringLiteral("The route's device record does not decode: ") + error);
        return;
    }
    adoptDevice(std::move(*device));
}

QString DeviceDetailsViewModel::childUserName() const
{
    return m_device ? m_device->childUserName : QString();
}

QString DeviceDetailsViewModel::uniqueDeviceId() const
{
    return m_device ? m_device->uniqueDeviceId : QString();
}

QString DeviceDetailsViewModel::deviceSymbol() const
{
    return m_device ? DeviceDisplay::deviceSymbol(m_device->deviceType) : QString();
}

QString DeviceDetailsViewModel::platformLabel() const
{
    return m_device ? DeviceDisplay::platformLabel(m_device->deviceType) : QString();
}

bool DeviceDetailsViewModel::dnsConfigured() const
{
    return m_device && m_device->dnsUrl.has_value();
}

QString DeviceDetailsViewModel::dnsUrlText() const
{
    return m_device ? m_device->dnsUrl.value_or(QString()) : QString();
}

QVariantList DeviceDetailsViewModel::visibleAppsList() const
{
    QVariantList list;
    for (const InstalledApp& app : visibleApps()) {
        const QString displayName = app.appName.isEmpty() ? app.packageName : app.appName;
        list << QVariantMap{{QStringLiteral("packageName"), app.packageName},
                            {QStringLiteral("appName"), app.appName},
                            {QStringLiteral("displayName"), displayName},
                            {QStringLiteral("initial"), DeviceDisplay::initial(displayName)}};
    }
    return list;
}

QString DeviceDetailsViewModel::lastUpdatedText() const
{
    if (!m_permissionStatus || !m_permissionStatus->lastUpdated)
        return {};
    const QTimeZone zone = m_env.clock ? m_env.clock->timeZone() : QTimeZone::systemTimeZone();
    return DeviceDisplay::updatedDateText(*m_permissionStatus->lastUpdated, DisplayFormat::displayLocale(), zone);
}

QVariantList DeviceDetailsViewModel::displayedPermissionsList() const
{
    QVariantList list;
    for (const PermissionInfo& permission : displayedPermissions()) {
        list << QVariantMap{
            {QStringLiteral("type"), permissionTypeRawValue(permission.type)},
            {QStringLiteral("label"), DeviceDisplay::permissionLabel(permission.type)},
            {QStringLiteral("description"),
             permission.description.value_or(DeviceDisplay::permissionDefaultDescription(permission.type))},
            {QStringLiteral("isRequired"), permission.isRequired},
            {QStringLiteral("status"), permissionGrantStatusRawValue(permission.status)},
            {QStringLiteral("symbol"), DeviceDisplay::grantSymbol(permission.status)},
            {QStringLiteral("colorName"), DeviceDisplay::grantColorName(permission.status)},
        };
    }
    return list;
}
