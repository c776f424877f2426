#include "parental/ParentalWire.h"

#include "backend/JsonFields.h"
#include "platform/Console.h"

#include <QJsonArray>

using namespace accountjson;

namespace {

bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

QString under(const QString& where, const QString& fault) { return where + QStringLiteral(": ") + fault; }

// An optional record member: absent when missing or null, else it must read with `read`.
template <typename T, typename Read>
bool readOptionalRecord(const QJsonObject& object, const QString& key, std::optional<T>& out, QString* error, Read read)
{
    out.reset();
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return true;
    QString fault;
    std::optional<T> record = read(value, &fault);
    if (!record)
        return fail(error, under(key, fault));
    out = std::move(*record);
    return true;
}

// An optional list member: absent when missing or null, else an array whose every element reads.
template <typename T, typename Read>
bool readOptionalList(const QJsonObject& object, const QString& key, std::optional<QList<T>>& out, QString* error,
                      Read read)
{
    out.reset();
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return true;
    if (!value.isArray())
        return fail(error, mistyped(key, "a list"));
    const QJsonArray array = value.toArray();
    QList<T> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString fault;
        std::optional<T> element = read(array.at(i), &fault);
        if (!element)
            return fail(error, under(QStringLiteral("%1[%2]").arg(key).arg(i), fault));
        list.append(std::move(*element));
    }
    out = std::move(list);
    return true;
}

// The `data` member must be an object; an absent or null `me` reads as absent.
template <typename Response, typename Read>
std::optional<Response> readMeAnswer(const QJsonValue& value, QString* error, Read read)
{
    QJsonObject data;
    if (!readObject(value, data, error))
        return std::nullopt;
    Response response;
    if (!readOptionalRecord(data, QStringLiteral("me"), response.me, error, read))
        return std::nullopt;
    return response;
}

template <typename T>
const QList<T>& orEmpty(const std::optional<QList<T>>& list)
{
    static const QList<T> empty;
    return list ? *list : empty;
}

// --- GetChildDeviceIds

using Ids = ChildDeviceIdsResponse;

std::optional<Ids::Device> idsDevice(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Ids::Device device;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), device.id, error))
        return std::nullopt;
    return device;
}

std::optional<Ids::Whom> idsWhom(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Ids::Whom whom;
    if (!readObject(value, object, error)
        || !readOptionalList(object, QStringLiteral("devices"), whom.devices, error, &idsDevice))
        return std::nullopt;
    return whom;
}

std::optional<Ids::Relationship> idsRelationship(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Ids::Relationship relationship;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), relationship.id, error)
        || !readText(object, QStringLiteral("type"), relationship.type, error)
        || !readText(object, QStringLiteral("status"), relationship.status, error)
        || !readOptionalRecord(object, QStringLiteral("whom"), relationship.whom, error, &idsWhom))
        return std::nullopt;
    return relationship;
}

std::optional<Ids::Me> idsMe(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Ids::Me me;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), me.id, error)
        || !readOptionalList(object, QStringLiteral("relationships"), me.relationships, error, &idsRelationship))
        return std::nullopt;
    return me;
}

// --- GetChildDevices

using Devices = ChildDevicesResponse;

std::optional<Devices::Whom> devicesWhom(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Devices::Whom whom;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), whom.id, error)
        || !readOptionalText(object, QStringLiteral("name"), whom.name, error)
        || !readOptionalText(object, QStringLiteral("email"), whom.email, error)
        || !readOptionalText(object, QStringLiteral("phone"), whom.phone, error)
        || !readOptionalBool(object, QStringLiteral("isSupervised"), whom.isSupervised, error)
        || !readOptionalList(object, QStringLiteral("devices"), whom.devices, error, &ChildDeviceResponse::fromJson))
        return std::nullopt;
    return whom;
}

std::optional<Devices::From> devicesFrom(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Devices::From from;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), from.id, error)
        || !readOptionalText(object, QStringLiteral("name"), from.name, error)
        || !readOptionalText(object, QStringLiteral("email"), from.email, error)
        || !readOptionalText(object, QStringLiteral("phone"), from.phone, error))
        return std::nullopt;
    return from;
}

std::optional<Devices::Relationship> devicesRelationship(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Devices::Relationship relationship;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), relationship.id, error)
        || !readText(object, QStringLiteral("type"), relationship.type, error)
        || !readText(object, QStringLiteral("status"), relationship.status, error)
        || !readOptionalRecord(object, QStringLiteral("whom"), relationship.whom, error, &devicesWhom)
        || !readOptionalRecord(object, QStringLiteral("from"), relationship.from, error, &devicesFrom))
        return std::nullopt;
    return relationship;
}

std::optional<Devices::Me> devicesMe(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Devices::Me me;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), me.id, error)
        || !readOptionalText(object, QStringLiteral("name"), me.name, error)
        || !readOptionalList(object, QStringLiteral("relationships"), me.relationships, error, &devicesRelationship))
        return std::nullopt;
    return me;
}

// --- GetChildDevicesWithPermissionsQuery

using Permissions = DevicePermissionsResponse;

std::optional<Permissions::PermissionInfoResponse> permissionInfo(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Permissions::PermissionInfoResponse info;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("type"), info.type, error)
        || !readText(object, QStringLiteral("status"), info.status, error)
        || !readOptionalBool(object, QStringLiteral("isRequired"), info.isRequired, error)
        || !readOptionalText(object, QStringLiteral("description"), info.description, error))
        return std::nullopt;
    return info;
}

std::optional<Permissions::PermissionStatusResponse> permissionStatus(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Permissions::PermissionStatusResponse status;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("deviceId"), status.deviceId, error)
        || !readText(object, QStringLiteral("uniqueDeviceId"), status.uniqueDeviceId, error)
        || !readOptionalList(object, QStringLiteral("permissions"), status.permissions, error, &permissionInfo)
        || !readOptionalText(object, QStringLiteral("lastUpdated"), status.lastUpdated, error))
        return std::nullopt;
    return status;
}

std::optional<Permissions::Device> permissionsDevice(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Permissions::Device device;
    if (!readObject(value, object, error)
        || !readOptionalRecord(object, QStringLiteral("permissionStatus"), device.permissionStatus, error,
                               &permissionStatus))
        return std::nullopt;
    return device;
}

std::optional<Permissions::Whom> permissionsWhom(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Permissions::Whom whom;
    if (!readObject(value, object, error)
        || !readOptionalList(object, QStringLiteral("devices"), whom.devices, error, &permissionsDevice))
        return std::nullopt;
    return whom;
}

std::optional<Permissions::Relationship> permissionsRelationship(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Permissions::Relationship relationship;
    if (!readObject(value, object, error)
        || !readOptionalRecord(object, QStringLiteral("whom"), relationship.whom, error, &permissionsWhom))
        return std::nullopt;
    return relationship;
}

std::optional<Permissions::Me> permissionsMe(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Permissions::Me me;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), me.id, error)
        || !readOptionalList(object, QStringLiteral("relationships"), me.relationships, error,
                             &permissionsRelationship))
        return std::nullopt;
    return me;
}

} // namespace

bool supervision::counts(const QString& type, const QString& status)
{
    return type == QLatin1String(kind) && status == QLatin1String(accepted);
}

// MARK: - ChildDeviceIdsResponse

QStringList ChildDeviceIdsResponse::childDeviceIds() const
{
    QStringList ids;
    if (!me)
        return ids;
    for (const Relationship& relationship : orEmpty(me->relationships)) {
        if (!supervision::counts(relationship.type, relationship.status) || !relationship.whom)
            continue;
        for (const Device& device : orEmpty(relationship.whom->devices))
            ids.append(device.id);
    }
    return ids;
}

std::optional<ChildDeviceIdsResponse> ChildDeviceIdsResponse::fromJson(const QJsonValue& value, QString* error)
{
    return readMeAnswer<ChildDeviceIdsResponse>(value, error, &idsMe);
}

// MARK: - The device members

QJsonObject DnsSettingsResponse::toJson() const
{
    QJsonObject object;
    putOptional(object, QStringLiteral("dnsUrl"), dnsUrl);
    putOptional(object, QStringLiteral("lastSyncTime"), lastSyncTime);
    return object;
}

std::optional<DnsSettingsResponse> DnsSettingsResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    DnsSettingsResponse settings;
    if (!readObject(value, object, error) || !readOptionalText(object, QStringLiteral("dnsUrl"), settings.dnsUrl, error)
        || !readOptionalText(object, QStringLiteral("lastSyncTime"), settings.lastSyncTime, error))
        return std::nullopt;
    return settings;
}

QJsonObject InstalledAppResponse::toJson() const
{
    return {{QStringLiteral("packageName"), packageName},
            {QStringLiteral("appName"), appName},
            {QStringLiteral("isSystemApp"), isSystemApp}};
}

std::optional<InstalledAppResponse> InstalledAppResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    InstalledAppResponse app;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("packageName"), app.packageName, error)
        || !readText(object, QStringLiteral("appName"), app.appName, error)
        || !readBool(object, QStringLiteral("isSystemApp"), app.isSystemApp, error))
        return std::nullopt;
    return app;
}

QJsonObject ChildDeviceResponse::toJson() const
{
    DeviceResponse account = device;
    account.dnsSettings.reset();
    account.installedApps.reset();
    account.lastInstalledAppsSync.reset();
    QJsonObject object = account.toJson();
    if (dnsSettings)
        object.insert(QStringLiteral("dnsSettings"), dnsSettings->toJson());
    if (installedApps) {
        QJsonArray apps;
        for (const InstalledAppResponse& app : *installedApps)
            apps.append(app.toJson());
        object.insert(QStringLiteral("installedApps"), apps);
    }
    putOptional(object, QStringLiteral("lastInstalledAppsSync"), lastInstalledAppsSync);
    return object;
}

std::optional<ChildDeviceResponse> ChildDeviceResponse::fromJson(const QJsonValue& value, QString* error)
{
    std::optional<DeviceResponse> account = DeviceResponse::fromJson(value, error);
    if (!account)
        return std::nullopt;
    const QJsonObject object = value.toObject();
    ChildDeviceResponse response;
    if (!readOptionalRecord(object, QStringLiteral("dnsSettings"), response.dnsSettings, error,
                            &DnsSettingsResponse::fromJson)
        || !readOptionalList(object, QStringLiteral("installedApps"), response.installedApps, error,
                             &InstalledAppResponse::fromJson)
        || !readOptionalText(object, QStringLiteral("lastInstalledAppsSync"), response.lastInstalledAppsSync, error))
        return std::nullopt;
    // The typed members are the ones kept; the account record holds only its own.
    account->dnsSettings.reset();
    account->installedApps.reset();
    account->lastInstalledAppsSync.reset();
    response.device = std::move(*account);
    return response;
}

// MARK: - ChildDevicesResponse

QList<ChildDevice> ChildDevicesResponse::childDevices() const
{
    QList<ChildDevice> devices;
    if (!me)
        return devices;
    for (const Relationship& relationship : orEmpty(me->relationships)) {
        if (!supervision::counts(relationship.type, relationship.status) || !relationship.whom)
            continue;
        const Whom& whom = *relationship.whom;
        for (const ChildDeviceResponse& wire : orEmpty(whom.devices)) {
            ChildDevice device;
            device.id = wire.device.id;
            device.uniqueDeviceId = wire.device.uniqueDeviceId;
            device.deviceName = wire.device.deviceName;
            device.deviceType = deviceTypeFromRawValue(wire.device.deviceType.value_or(QStringLiteral("ANDROID")))
                                    .value_or(DeviceType::android);
            device.childUserId = whom.id;
            device.childUserName = whom.name.value_or(QStringLiteral("Child"));
            device.childUserEmail = whom.email;
            if (wire.dnsSettings) {
                device.dnsUrl = wire.dnsSettings->dnsUrl;
                device.dnsLastSyncTime = wire.dnsSettings->lastSyncTime;
            }
            for (const InstalledAppResponse& app : orEmpty(wire.installedApps))
                device.installedApps.append(InstalledApp{app.packageName, app.appName, app.isSystemApp});
            device.lastInstalledAppsSync = wire.lastInstalledAppsSync;
            // A child's application list never reaches a log line: its size only.
            platform::consoleLine(QStringLiteral("[GraphQL] Device: %1 - Total installed apps: %2")
                                      .arg(device.deviceName)
                                      .arg(device.installedApps.size()));
            devices.append(std::move(device));
        }
    }
    return devices;
}

std::optional<ChildDevicesResponse> ChildDevicesResponse::fromJson(const QJsonValue& value, QString* error)
{
    return readMeAnswer<ChildDevicesResponse>(value, error, &devicesMe);
}

// MARK: - DevicePermissionsResponse

DevicePermissionStatus DevicePermissionsResponse::statusOf(const PermissionStatusResponse& response)
{
    DevicePermissionStatus status;
    status.deviceId = response.deviceId;
    status.uniqueDeviceId = response.uniqueDeviceId;
    status.lastUpdated = response.lastUpdated;
    for (const PermissionInfoResponse& info : orEmpty(response.permissions)) {
        const std::optional<PermissionType> type = permissionTypeFromRawValue(info.type);
        const std::optional<PermissionGrantStatus> grant = permissionGrantStatusFromRawValue(info.status);
        if (!type || !grant)
            continue;
        status.permissions.append(PermissionInfo{*type, *grant, info.isRequired.value_or(true), info.description});
    }
    return status;
}

QHash<QString, DevicePermissionStatus> DevicePermissionsResponse::permissionStatusByDevice() const
{
    QHash<QString, DevicePermissionStatus> statuses;
    if (!me)
        return statuses;
    for (const Relationship& relationship : orEmpty(me->relationships)) {
        if (!relationship.whom)
            continue;
        for (const Device& device : orEmpty(relationship.whom->devices)) {
            if (device.permissionStatus)
                statuses.insert(device.permissionStatus->deviceId, statusOf(*device.permissionStatus));
        }
    }
    return statuses;
}

std::optional<DevicePermissionsResponse> DevicePermissionsResponse::fromJson(const QJsonValue& value, QString* error)
{
    return readMeAnswer<DevicePermissionsResponse>(value, error, &permissionsMe);
}

// MARK: - The sync triggers

std::optional<SyncResultResponse> SyncResultResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    SyncResultResponse result;
    if (!readObject(value, object, error) || !readBool(object, QStringLiteral("success"), result.success, error)
        || !readOptionalText(object, QStringLiteral("message"), result.message, error)
        || !readOptionalText(object, QStringLiteral("error"), result.error, error))
        return std::nullopt;
    return result;
}

std::optional<SyncMutationResponse> SyncMutationResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject data;
    SyncMutationResponse response;
    if (!readObject(value, data, error)
        || !readOptionalRecord(data, QStringLiteral("triggerPermissionSync"), response.triggerPermissionSync, error,
                               &SyncResultResponse::fromJson)
        || !readOptionalRecord(data, QStringLiteral("triggerDnsSync"), response.triggerDnsSync, error,
                               &SyncResultResponse::fromJson)
        || !readOptionalRecord(data, QStringLiteral("triggerInstalledAppsSync"), response.triggerInstalledAppsSync,
                               error, &SyncResultResponse::fromJson))
        return std::nullopt;
    return response;
}
