#include "parental/ChildDeviceRepository.h"

#include "backend/GraphQLClient.h"
#include "parental/BoolText.h"
#include "parental/ParentalWire.h"
#include "platform/Clock.h"
#include "platform/ClockSleep.h"
#include "platform/Console.h"
#include "platform/Defaults.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace {

ChildDeviceRepository*& sharedChildDeviceRepository()
{
    static ChildDeviceRepository* instance = nullptr;
    return instance;
}


// Awaits the task and keeps its outcome, so that every started request is awaited before an error of
// an earlier one is thrown.
struct Settled {
    bool value = false;
    std::exception_ptr error;
};

QCoro::Task<Settled> settled(QCoro::Task<bool> task)
{
    Settled outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

QCoro::Task<Settled> settled(QCoro::Task<void> task)
{
    Settled outcome;
    try {
        co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

QByteArray compact(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

std::optional<QJsonValue> storedJson(const platform::Defaults& defaults, const QString& key)
{
    const std::optional<QByteArray> bytes = defaults.data(key);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}

} // namespace

const QString ChildDeviceRepository::getChildDeviceIdsQuery = QStringLiteral(
    "query GetChildDeviceIds {\n  me {\n    id\n    relationships {\n      id\n      type\n      status\n      "
    "whom {\n        devices {\n          id\n        }\n      }\n    }\n  }\n}");

const QString ChildDeviceRepository::getChildDevicesQuery = QStringLiteral(
    "query GetChildDevices {\n  me {\n    id\n    name\n    relationships {\n      id\n      type\n      status\n"
    "      whom {\n        id\n        name\n        email\n        isSupervised\n        devices {\n          id\n"
    "          uniqueDeviceId\n          deviceName\n          deviceType\n          metadata {\n            name\n"
    "            value\n          }\n          dnsSettings {\n            dnsUrl\n            lastSyncTime\n"
    "          }\n          installedApps {\n            packageName\n            appName\n"
    "            isSystemApp\n          }\n          lastInstalledAppsSync\n        }\n      }\n    }\n  }\n}");

const QString ChildDeviceRepository::getChildDevicesWithPermissionsQuery = QStringLiteral(
    "query GetChildDevicesWithPermissionsQuery {\n  me {\n    id\n    relationships {\n      whom {\n"
    "        devices {\n          permissionStatus {\n            deviceId\n            uniqueDeviceId\n"
    "            permissions {\n              type\n              status\n              isRequired\n"
    "              description\n            }\n            lastUpdated\n          }\n        }\n      }\n"
    "    }\n  }\n}");

const QString ChildDeviceRepository::triggerInstalledAppsSyncMutation = QStringLiteral(
    "mutation TriggerInstalledAppsSync($deviceId: ID!) {\n  triggerInstalledAppsSync(deviceId: $deviceId) {\n"
    "    success\n    message\n    error\n  }\n}");

const QString ChildDeviceRepository::triggerPermissionSyncMutation = QStringLiteral(
    "mutation TriggerPermissionSync($deviceId: ID!) {\n  triggerPermissionSync(deviceId: $deviceId) {\n"
    "    success\n    message\n    error\n  }\n}");

const QString ChildDeviceRepository::triggerDnsSyncMutation = QStringLiteral(
    "mutation TriggerDnsSync($deviceId: ID!) {\n  triggerDnsSync(deviceId: $deviceId) {\n    success\n"
    "    message\n    error\n  }\n}");

ChildDeviceRepository::ChildDeviceRepository(GraphQLClient& client, platform::Defaults& defaults,
                                             platform::Clock& clock, QString devicesCache)
    : m_client(client)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_devicesCache(std::move(devicesCache))
{
}

ChildDeviceRepository* ChildDeviceRepository::shared() { return sharedChildDeviceRepository(); }

void ChildDeviceRepository::setShared(ChildDeviceRepository* instance) { sharedChildDeviceRepository() = instance; }

QCoro::Task<QStringList> ChildDeviceRepository::fetchChildDeviceIds()
{
    const ChildDeviceIdsResponse response = co_await m_client.execute<ChildDeviceIdsResponse>(getChildDeviceIdsQuery);
    const QStringList ids = response.childDeviceIds();
    platform::consoleLine(
        QStringLiteral("[ChildDeviceRepository] Fetched %1 child device IDs (lightweight)").arg(ids.size()));
    co_return ids;
}

QCoro::Task<QList<ChildDevice>> ChildDeviceRepository::fetchChildDevices()
{
    const std::optional<QString> accountBefore =
        m_signedInAccount ? m_signedInAccount() : std::optional<QString>(QString());
    const ChildDevicesResponse response = co_await m_client.execute<ChildDevicesResponse>(getChildDevicesQuery);
    const QList<ChildDevice> devices = response.childDevices();
    // The cache belongs to the account that asked: a list answered after a sign-out or a change of
    // account is handed back but never stored.
    const std::optional<QString> accountAfter =
        m_signedInAccount ? m_signedInAccount() : std::optional<QString>(QString());
    if (accountBefore && accountBefore == accountAfter)
        saveDevicesCache(devices);
    platform::consoleLine(QStringLiteral("[ChildDeviceRepository] Fetched %1 child devices").arg(devices.size()));
    co_return devices;
}

QCoro::Task<bool> ChildDeviceRepository::trigger(QString mutation, QString deviceId, ResultMember member)
{
    QJsonObject variables;
    variables.insert(QStringLiteral("deviceId"), deviceId);
    const SyncMutationResponse response = co_await m_client.execute<SyncMutationResponse>(mutation, variables);
    const std::optional<SyncResultResponse>& result = response.*member;
    co_return result && result->success;
}

QCoro::Task<bool> ChildDeviceRepository::triggerInstalledAppsSync(QString deviceId)
{
    return trigger(triggerInstalledAppsSyncMutation, std::move(deviceId),
                   &SyncMutationResponse::triggerInstalledAppsSync);
}

QCoro::Task<bool> ChildDeviceRepository::triggerPermissionSync(QString deviceId)
{
    return trigger(triggerPermissionSyncMutation, std::move(deviceId), &SyncMutationResponse::triggerPermissionSync);
}

QCoro::Task<bool> ChildDeviceRepository::triggerDnsSync(QString deviceId)
{
    return trigger(triggerDnsSyncMutation, std::move(deviceId), &SyncMutationResponse::triggerDnsSync);
}

QCoro::Task<void> ChildDeviceRepository::triggerFullSync(QString deviceId)
{
    // The three requests are in flight together (a task runs until its first wait when it is made). Each
    // is awaited whatever happened to the one before, so none outlives this call.
    QCoro::Task<Settled> permission = settled(triggerPermissionSync(deviceId));
    QCoro::Task<Settled> dns = settled(triggerDnsSync(deviceId));
    QCoro::Task<Settled> apps = settled(triggerInstalledAppsSync(deviceId));
    // One statement per wait: GCC 12 miscompiles waits inside an array's initialiser.
    Settled outcomes[3];
    outcomes[0] = co_await std::move(permission);
    outcomes[1] = co_await std::move(dns);
    outcomes[2] = co_await std::move(apps);
    bool results[3] = {false, false, false};
    std::exception_ptr firstError;
    for (int i = 0; i < 3; ++i) {
        if (outcomes[i].error && !firstError)
            firstError = outcomes[i].error;
        results[i] = outcomes[i].value;
    }
    if (firstError)
        std::rethrow_exception(firstError);
    platform::consoleLine(QStringLiteral("[ChildDeviceRepository] Full sync triggered for %1 - permission: %2, dns: "
                                         "%3, apps: %4")
                              .arg(deviceId, boolText(results[0]), boolText(results[1]), boolText(results[2])));
}

QCoro::Task<QList<ChildDevice>> ChildDeviceRepository::syncAndReload(QStringList deviceIds)
{
    if (deviceIds.isEmpty())
        co_return QList<ChildDevice>{};
    std::vector<QCoro::Task<Settled>> syncs;
    syncs.reserve(deviceIds.size());
    for (const QString& id : deviceIds)
        syncs.push_back(settled(triggerFullSync(id)));
    // A device that cannot be reached does not stop the reload.
    for (auto& sync : syncs)
        co_await std::move(sync);
    co_await ClockSleep(m_clock, reloadPause);
    co_return co_await fetchChildDevices();
}

QCoro::Task<std::optional<DevicePermissionStatus>> ChildDeviceRepository::fetchDevicePermissions(QString deviceId)
{
    const DevicePermissionsResponse response =
        co_await m_client.execute<DevicePermissionsResponse>(getChildDevicesWithPermissionsQuery);
    const QHash<QString, DevicePermissionStatus> statuses = response.permissionStatusByDevice();
    platform::consoleLine(
        QStringLiteral("[ChildDeviceRepository] Fetched permissions for %1 devices").arg(statuses.size()));
    const auto found = statuses.constFind(deviceId);
    if (found == statuses.constEnd())
        co_return std::nullopt;
    co_return *found;
}

void ChildDeviceRepository::saveDevicesCache(const QList<ChildDevice>& devices)
{
    m_defaults.set(m_devicesCache, compact(ChildDevice::listToJson(devices)));
}

void ChildDeviceRepository::cachePermissionStatus(const QString& deviceId, const DevicePermissionStatus& status)
{
    m_defaults.set(permissionsCacheKey(deviceId), compact(status.toJson()));
}

QString ChildDeviceRepository::permissionsCacheKey(const QString& deviceId)
{
    return QString::fromLatin1(permissionsCachePrefix) + deviceId;
}

std::optional<QList<ChildDevice>> ChildDeviceRepository::readCachedChildDevices(const platform::Defaults& defaults,
                                                                               const QString& key)
{
    const std::optional<QJsonValue> json = storedJson(defaults, key);
    return json ? ChildDevice::listFromJson(*json) : std::nullopt;
}

std::optional<DevicePermissionStatus>
ChildDeviceRepository::readCachedPermissionStatus(const platform::Defaults& defaults, const QString& deviceId)
{
    const std::optional<QJsonValue> json = storedJson(defaults, permissionsCacheKey(deviceId));
    return json ? DevicePermissionStatus::fromJson(*json) : std::nullopt;
}
