#include "parental/ChildDeviceControlViewModel.h"

#include "backend/RestrictionRepository.h"
#include "lock/PinGate.h"
#include "platform/Clock.h"
#include "platform/Console.h"

#include <QPointer>

namespace {

platform::Clock& systemClock()
{
    static platform::SystemClock clock;
    return clock;
}

QVariantMap installedAppMap(const InstalledApp& app)
{
    return {{QStringLiteral("packageName"), app.packageName},
            {QStringLiteral("appName"), app.appName},
            {QStringLiteral("isSystemApp"), app.isSystemApp}};
}

QVariantMap scheduleMap(const BlockSchedule& schedule)
{
    QStringList days;
    for (DayOfWeek day : schedule.daysOfWeek)
        days << dayOfWeekRawValue(day);
    return {{QStringLiteral("name"), schedule.name.value_or(QString())},
            {QStringLiteral("startTime"), schedule.startTime.value_or(QString())},
            {QStringLiteral("endTime"), schedule.endTime.value_or(QString())},
            {QStringLiteral("daysOfWeek"), days},
            {QStringLiteral("daysSummary"), schedule.daysSummary()},
            {QStringLiteral("isEnabled"), schedule.isEnabled}};
}

QVariantMap itemMap(const RestrictedItem& item)
{
    QVariantList schedules;
    for (const BlockSchedule& schedule : item.schedules)
        schedules << scheduleMap(schedule);
    return {{QStringLiteral("id"), item.id},
            {QStringLiteral("value"), item.value},
            {QStringLiteral("blockingMode"), item.blockingMode ? blockingModeRawValue(*item.blockingMode) : QString()},
            {QStringLiteral("startTimestamp"), item.startTimestamp.value_or(QString())},
            {QStringLiteral("duration"), item.duration ? double(*item.duration) : -1.0},
            {QStringLiteral("isUsageLimit"), item.isUsageLimit()},
            {QStringLiteral("name"), item.name.value_or(QString())},
            {QStringLiteral("schedules"), schedules}};
}

} // namespace

ChildDeviceControlViewModel::ChildDeviceControlViewModel(ChildDevice device, RestrictionRepositoryProtocol& repository,
                                                         platform::Clock* clock, PinGate* pinGate, QObject* parent)
    : QObject(parent)
    , m_device(std::move(device))
    , m_repository(repository)
    , m_clock(clock ? clock : &systemClock())
    , m_pinGate(pinGate ? pinGate : new PinGate(this))
{
}

ChildDeviceControlViewModel::~ChildDeviceControlViewModel() = default;

void ChildDeviceControlViewModel::setDevice(ChildDevice device)
{
    if (device == m_device)
        return;
    m_device = std::move(device);
    emit deviceChanged();
}

bool ChildDeviceControlViewModel::isFeatureEnabled(const QString& featureId) const
{
    return m_featureStates.value(featureId, false);
}

bool ChildDeviceControlViewModel::isAppInstalled(const QString& packageName) const
{
    for (const InstalledApp& app : m_device.installedApps) {
        if (app.packageName == packageName)
            return true;
    }
    return false;
}

QList<InstalledApp> ChildDeviceControlViewModel::userInstalledApps() const
{
    QList<InstalledApp> apps;
    for (const InstalledApp& app : m_device.installedApps) {
        if (!app.isSystemApp)
            apps << app;
    }
    return apps;
}

QSet<QString> ChildDeviceControlViewModel::blockedPackageNames() const
{
    QSet<QString> names;
    for (const RestrictedItem& item : m_blockedApps)
        names.insert(item.value);
    return names;
}

QList<RestrictedItem> ChildDeviceControlViewModel::usageLimitItems() const
{
    QList<RestrictedItem> items;
    for (const RestrictedItem& item : m_blockedApps) {
        if (item.isUsageLimit())
            items << item;
    }
    return items;
}

QSet<QString> ChildDeviceControlViewModel::usageLimitedPackageNames() const
{
    QSet<QString> names;
    for (const RestrictedItem& item : usageLimitItems())
        names.insert(item.value);
    return names;
}

void ChildDeviceControlViewModel::deriveState()
{
    const Restriction* appBlocker = firstRestriction(m_restrictions, QLatin1String(appBlockerFeature));
    const Restriction* siteBlocker = firstRestriction(m_restrictions, QLatin1String(siteBlockerFeature));

    QStringList urls;
    if (siteBlocker) {
        for (const RestrictedItem& item : siteBlocker->restrictedItems) {
            if (item.type == RestrictedItemType::web)
                urls << item.value;
        }
    }
    m_blockedUrls = urls;
    platform::consoleLine(QStringLiteral("[ChildDeviceControlVM] Loaded %1 blocked URLs from custom_site_blocking")
                              .arg(urls.size()));

    QList<RestrictedItem> apps;
    if (appBlocker) {
        for (const RestrictedItem& item : appBlocker->restrictedItems) {
            if (item.type == RestrictedItemType::app)
                apps << item;
        }
    }
    m_blockedApps = apps;
    platform::consoleLine(QStringLiteral("[ChildDeviceControlVM] Loaded %1 blocked apps from custom_app_blocker")
                              .arg(apps.size()));

    QHash<QString, bool> states;
    for (const Restriction& restriction : m_restrictions) {
        if (restriction.featureId)
            states.insert(*restriction.featureId, restriction.isEnable.value_or(false));
    }
    // A whole-application block is on exactly when its first package is blocked (not merely held to a
    // daily limit) in the application blocker.
    QSet<QString> blockedPackages;
    for (const RestrictedItem& item : apps) {
        if (!item.isUsageLimit())
            blockedPackages.insert(item.value);
    }
    for (const FeatureConfig& feature : ParentalFeatureCatalog::all()) {
        if (!feature.isAppBlocking())
            continue;
        const QString& package = feature.packageNames.first();
        const bool on = blockedPackages.contains(package);
        states.insert(feature.featureId, on);
        if (on)
            platform::consoleLine(
                QStringLiteral("[ChildDeviceControlVM] Feature %1 is enabled (package %2 found in custom_app_blocker)")
                    .arg(feature.featureId, package));
    }
    m_featureStates = states;

    emit blockedUrlsChanged();
    emit blockedAppsChanged();
    emit featureStatesChanged();
}

void ChildDeviceControlViewModel::clearMessages()
{
    if (m_errorMessage) {
        m_errorMessage.reset();
        emit errorMessageChanged();
    }
    if (m_successMessage) {
        m_successMessage.reset();
        emit successMessageChanged();
    }
}

QCoro::Task<void> ChildDeviceControlViewModel::loadRestrictions()
{
    QPointer<ChildDeviceControlViewModel> self(this);
    const quint64 generation = ++m_loadGeneration;
    m_isLoading = true;
    emit isLoadingChanged();
    if (m_errorMessage) {
        m_errorMessage.reset();
        emit errorMessageChanged();
    }
    const QString deviceId = m_device.id;
    try {
        QList<Restriction> restrictions = co_await m_repository.fetchRestrictions(deviceId);
        if (!self || generation != m_loadGeneration)
            co_return;
        m_restrictions = std::move(restrictions);
        deriveState();
        platform::consoleLine(QStringLiteral("[ChildDeviceControlVM] Loaded %1 restrictions for device: %2")
                                  .arg(m_restrictions.size())
                                  .arg(m_device.deviceName));
    } catch (const std::exception&) {
        if (!self || generation != m_loadGeneration)
            co_return;
        // Left to the full load: the error's description and the cancellation test.
        m_errorMessage = QStringLiteral("Failed to load restrictions");
        emit errorMessageChanged();
    }
    m_isLoading = false;
    emit isLoadingChanged();
}

// ---- Edits: not built yet -----------------------------------------------------------------------

QCoro::Task<void> ChildDeviceControlViewModel::toggleFeature(QString, bool) { co_return; }
QCoro::Task<void> ChildDeviceControlViewModel::applyFeatureToggle(QString, std::optional<FeatureConfig>, bool)
{
    co_return;
}
QCoro::Task<void> ChildDeviceControlViewModel::addBlockedUrl(QString) { co_return; }
QCoro::Task<void> ChildDeviceControlViewModel::removeBlockedUrl(QString) { co_return; }
QCoro::Task<void> ChildDeviceControlViewModel::blockApp(QString, BlockingMode, std::optional<qint64>) { co_return; }
QCoro::Task<void> ChildDeviceControlViewModel::updateAppSchedules(QString, QList<BlockSchedule>) { co_return; }
QCoro::Task<void> ChildDeviceControlViewModel::unblockApp(QString) { co_return; }
QCoro::Task<void> ChildDeviceControlViewModel::setUsageLimit(InstalledApp, qint64) { co_return; }
QCoro::Task<void> ChildDeviceControlViewModel::updateUsageLimit(QString, qint64) { co_return; }
QCoro::Task<void> ChildDeviceControlViewModel::disableUsageLimits() { co_return; }
QCoro::Task<void> ChildDeviceControlViewModel::removeExpiredQuickBlocks() { co_return; }

void ChildDeviceControlViewModel::requestLoadRestrictions() { loadRestrictions(); }
void ChildDeviceControlViewModel::requestToggleFeature(const QString&, bool) {}
void ChildDeviceControlViewModel::requestAddBlockedUrl(const QString&) {}
void ChildDeviceControlViewModel::requestRemoveBlockedUrl(const QString&) {}
void ChildDeviceControlViewModel::requestBlockApp(const QString&, const QString&, int) {}
void ChildDeviceControlViewModel::requestUpdateAppSchedules(const QString&, const QVariantList&) {}
void ChildDeviceControlViewModel::requestUnblockApp(const QString&) {}
void ChildDeviceControlViewModel::requestSetUsageLimit(const QString&, int) {}
void ChildDeviceControlViewModel::requestUpdateUsageLimit(const QString&, int) {}
void ChildDeviceControlViewModel::requestRemoveUsageLimit(const QString&) {}
void ChildDeviceControlViewModel::requestDisableUsageLimits() {}
void ChildDeviceControlViewModel::requestRemoveExpiredQuickBlocks() {}

QString ChildDeviceControlViewModel::formatLimitDuration(qint64 minutes)
{
    if (minutes < 60)
        return QStringLiteral("%1m").arg(minutes);
    if (minutes % 60 == 0)
        return QStringLiteral("%1h").arg(minutes / 60);
    return QString::asprintf("%.1fh", double(minutes) / 60.0);
}

QVariantMap ChildDeviceControlViewModel::deviceMap() const
{
    QVariantList apps;
    for (const InstalledApp& app : m_device.installedApps)
        apps << installedAppMap(app);
    return {{QStringLiteral("id"), m_device.id},
            {QStringLiteral("uniqueDeviceId"), m_device.uniqueDeviceId},
            {QStringLiteral("deviceName"), m_device.deviceName},
            {QStringLiteral("deviceType"), deviceTypeRawValue(m_device.deviceType)},
            {QStringLiteral("childUserName"), m_device.childUserName},
            {QStringLiteral("childUserEmail"), m_device.childUserEmail.value_or(QString())},
            {QStringLiteral("dnsUrl"), m_device.dnsUrl.value_or(QString())},
            {QStringLiteral("installedApps"), apps}};
}

QVariantMap ChildDeviceControlViewModel::featureStatesMap() const
{
    QVariantMap map;
    for (auto it = m_featureStates.cbegin(); it != m_featureStates.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QVariantList ChildDeviceControlViewModel::blockedAppsList() const
{
    QVariantList list;
    for (const RestrictedItem& item : m_blockedApps)
        list << itemMap(item);
    return list;
}

QVariantList ChildDeviceControlViewModel::usageLimitItemsList() const
{
    QVariantList list;
    for (const RestrictedItem& item : usageLimitItems())
        list << itemMap(item);
    return list;
}

QStringList ChildDeviceControlViewModel::blockedPackageNamesList() const
{
    QStringList names;
    for (const RestrictedItem& item : m_blockedApps) {
        if (!names.contains(item.value))
            names << item.value;
    }
    return names;
}

QStringList ChildDeviceControlViewModel::usageLimitedPackageNamesList() const
{
    QStringList names;
    for (const RestrictedItem& item : usageLimitItems()) {
        if (!names.contains(item.value))
            names << item.value;
    }
    return names;
}

QVariantList ChildDeviceControlViewModel::userInstalledAppsList() const
{
    QVariantList list;
    for (const InstalledApp& app : userInstalledApps())
        list << installedAppMap(app);
    return list;
}
