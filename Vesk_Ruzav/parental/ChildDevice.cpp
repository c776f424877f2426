/*
 * Converts device and permission records to JSON and back, and hashes the device records. Each
 * enumeration has one function that gives its raw text, and parsing searches the list of cases
 * with that same function, so the two directions share one spelling. Reading a record is a chain
 * of member readers that stops at the first failure and yields none, with the reason passed out
 * through the optional error text. Lists are read entry by entry with the same record readers, so
 * writer and reader must agree on key names and on which members are optional.
 */
#include "parental/ChildDevice.h"

#include "backend/JsonFields.h"

using namespace accountjson;

namespace {

// Finds the case whose raw text equals the input exactly. For the device types, "IOS" stops at the
// second case, while "ios" matches none and gives none.
template <typename Enum, size_t N>
std::optional<Enum> fromRaw(const QString& raw, const std::array<Enum, N>& cases, QString (*rawValue)(Enum))
{
    for (Enum value : cases) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

// A required member holding one raw value of an enumeration.
template <typename Enum>
bool readEnum(const QJsonObject& object, const QString& key, Enum& out, std::optional<Enum> (*parse)(const QString&),
              QString* error)
{
    QString text;
    if (!readText(object, key, text, error))
        return false;
    const std::optional<Enum> value = parse(text);
    if (!value)
        return fail(error, QStringLiteral("the member \"%1\" is not a known value: \"%2\"").arg(key, text));
    // Written only after the text was recognised, so a failed read leaves the caller's value as it
    // was.
    out = *value;
    return true;
}

std::optional<PermissionType> permissionTypeOf(const QString& raw) { return permissionTypeFromRawValue(raw); }
std::optional<PermissionGrantStatus> grantStatusOf(const QString& raw)
{
    return permissionGrantStatusFromRawValue(raw);
}
std::optional<DeviceType> deviceTypeOf(const QString& raw) { return deviceTypeFromRawValue(raw); }

} // namespace

QString deviceTypeRawValue(DeviceType type)
{
    // No default branch, so a compiler that warns about unhandled enumerators can point at a newly
    // added one. A value outside the enumeration falls through to a null text.
    switch (type) {
    case DeviceType::android: return QStringLiteral("ANDROID");
    case DeviceType::ios: return QStringLiteral("IOS");
    case DeviceType::mac: return QStringLiteral("MAC");
    case DeviceType::web: return QStringLiteral("WEB");
    case DeviceType::desktop: return QStringLiteral("DESKTOP");
    }
    return {};
}

// A new device type must be added to deviceTypeAllCases as well as to the switch above; otherwise
// it is written to JSON but fails to read back.
std::optional<DeviceType> deviceTypeFromRawValue(const QString& raw)
{
    return fromRaw(raw, deviceTypeAllCases(), &deviceTypeRawValue);
}

QString permissionTypeRawValue(PermissionType type)
{
    switch (type) {
    case PermissionType::notification: return QStringLiteral("NOTIFICATION");
    case PermissionType::accessibility: return QStringLiteral("ACCESSIBILITY");
    case PermissionType::overlay: return QStringLiteral("OVERLAY");
    case PermissionType::usageStats: return QStringLiteral("USAGE_STATS");
    case PermissionType::dnd: return QStringLiteral("DND");
    case PermissionType::batteryOptimization: return QStringLiteral("BATTERY_OPTIMIZATION");
    case PermissionType::admin: return QStringLiteral("ADMIN");
    }
    return {};
}

// Depends on permissionTypeAllCases in the same way: a permission missing from that list cannot be
// parsed, and the record that holds it fails.
std::optional<PermissionType> permissionTypeFromRawValue(const QString& raw)
{
    return fromRaw(raw, permissionTypeAllCases(), &permissionTypeRawValue);
}

QString permissionGrantStatusRawValue(PermissionGrantStatus status)
{
    switch (status) {
    case PermissionGrantStatus::granted: return QStringLiteral("GRANTED");
    case PermissionGrantStatus::denied: return QStringLiteral("DENIED");
    case PermissionGrantStatus::unknown: return QStringLiteral("UNKNOWN");
    }
    return {};
}

std::optional<PermissionGrantStatus> permissionGrantStatusFromRawValue(const QString& raw)
{
    // The statuses have no shared list of cases, so this local one must grow together with the
    // enumeration and the switch above.
    constexpr std::array<PermissionGrantStatus, 3> all{PermissionGrantStatus::granted, PermissionGrantStatus::denied,
                                                       PermissionGrantStatus::unknown};
    return fromRaw(raw, all, &permissionGrantStatusRawValue);
}

QJsonObject installedAppToJson(const InstalledApp& app)
{
    return {{QStringLiteral("packageName"), app.packageName},
            {QStringLiteral("appName"), app.appName},
            {QStringLiteral("isSystemApp"), app.isSystemApp}};
}

// The members are read into a local record that is returned only when the whole chain succeeds, so
// a caller never gets a half-filled application.
std::optional<InstalledApp> installedAppFromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    InstalledApp app;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("packageName"), app.packageName, error)
        || !readText(object, QStringLiteral("appName"), app.appName, error)
        || !readBool(object, QStringLiteral("isSystemApp"), app.isSystemApp, error))
        return std::nullopt;
    return app;
}

// The application list is written even when empty, because fromJson reads it as a required member.
// The four optional texts are added separately so that absent ones can be left out.
QJsonObject ChildDevice::toJson() const
{
    QJsonArray apps;
    for (const InstalledApp& app : installedApps)
        apps.append(installedAppToJson(app));
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("uniqueDeviceId"), uniqueDeviceId},
                       {QStringLiteral("deviceName"), deviceName},
                       {QStringLiteral("deviceType"), deviceTypeRawValue(deviceType)},
                       {QStringLiteral("childUserId"), childUserId},
                       {QStringLiteral("childUserName"), childUserName},
                       {QStringLiteral("installedApps"), apps}};
    putOptional(object, QStringLiteral("childUserEmail"), childUserEmail);
    putOptional(object, QStringLiteral("dnsUrl"), dnsUrl);
    putOptional(object, QStringLiteral("dnsLastSyncTime"), dnsLastSyncTime);
    putOptional(object, QStringLiteral("lastInstalledAppsSync"), lastInstalledAppsSync);
    return object;
}

// The reading order decides which fault is reported when a record has several: with both a bad id
// and a bad device type, the chain ends at the id. The defaults of required members never reach
// the caller, since each is either read or the record fails.
std::optional<ChildDevice> ChildDevice::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    ChildDevice device;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), device.id, error)
        || !readText(object, QStringLiteral("uniqueDeviceId"), device.uniqueDeviceId, error)
        || !readText(object, QStringLiteral("deviceName"), device.deviceName, error)
        || !readEnum(object, QStringLiteral("deviceType"), device.deviceType, &deviceTypeOf, error)
        || !readText(object, QStringLiteral("childUserId"), device.childUserId, error)
        || !readText(object, QStringLiteral("childUserName"), device.childUserName, error)
        || !readOptionalText(object, QStringLiteral("childUserEmail"), device.childUserEmail, error)
        || !readOptionalText(object, QStringLiteral("dnsUrl"), device.dnsUrl, error)
        || !readOptionalText(object, QStringLiteral("dnsLastSyncTime"), device.dnsLastSyncTime, error)
        || !readList(object, QStringLiteral("installedApps"), device.installedApps, error, &installedAppFromJson)
        || !readOptionalText(object, QStringLiteral("lastInstalledAppsSync"), device.lastInstalledAppsSync, error))
        return std::nullopt;
    return device;
}

QJsonArray ChildDevice::listToJson(const QList<ChildDevice>& devices)
{
    QJsonArray array;
    for (const ChildDevice& device : devices)
        array.append(device.toJson());
    return array;
}

// An empty array gives an empty list, which differs from none: none means that the value was not
// an array or that an entry was faulty.
std::optional<QList<ChildDevice>> ChildDevice::listFromJson(const QJsonValue& value, QString* error)
{
    if (!value.isArray()) {
        fail(error, QStringLiteral("the value is not a list"));
        return std::nullopt;
    }
    const QJsonArray array = value.toArray();
    QList<ChildDevice> devices;
    devices.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Each entry's fault is collected apart from the caller's error, so that it can be
        // reported together with the entry's position, counted from zero: a fault in the third
        // device is passed on under "[2]".
        QString fault;
        std::optional<ChildDevice> device = fromJson(array.at(i), &fault);
        if (!device) {
            nested(error, QStringLiteral("[%1]").arg(i), fault);
            return std::nullopt;
        }
        devices << std::move(*device);
    }
    return devices;
}

// Covers the application's two texts and its system flag. The device hash below chains this
// function over its list.
size_t qHash(const InstalledApp& app, size_t seed) noexcept
{
    return qHashMulti(seed, app.packageName, app.appName, app.isSystemApp);
}

size_t qHash(const ChildDevice& device, size_t seed) noexcept
{
    size_t hash = qHashMulti(seed, device.id, device.uniqueDeviceId, device.deviceName, int(device.deviceType),
                             device.childUserId, device.childUserName);
    // Each optional contributes its text and whether it is present. An absent email and an empty
    // one both give an empty text, but equality tells them apart, and the flag lets the hash do so
    // too.
    hash = qHashMulti(hash, device.childUserEmail.value_or(QString()), device.childUserEmail.has_value(),
                      device.dnsUrl.value_or(QString()), device.dnsUrl.has_value(),
                      device.dnsLastSyncTime.value_or(QString()), device.dnsLastSyncTime.has_value(),
                      device.lastInstalledAppsSync.value_or(QString()), device.lastInstalledAppsSync.has_value());
    // Each application's hash seeds the next, so the order of the list counts, as it does in the
    // comparison of devices. A member added to the comparison may be left out here, but hashing
    // one that equality ignores would break hash lookups.
    for (const InstalledApp& app : device.installedApps)
        hash = qHash(app, hash);
    return hash;
}

// The description is the only optional member, so its key appears only when it has a value; the
// other three are written every time.
QJsonObject PermissionInfo::toJson() const
{
    QJsonObject object{{QStringLiteral("type"), permissionTypeRawValue(type)},
                       {QStringLiteral("status"), permissionGrantStatusRawValue(status)},
                       {QStringLiteral("isRequired"), isRequired}};
    putOptional(object, QStringLiteral("description"), description);
    return object;
}

// isRequired starts as true in a new record but must still be present in the JSON: a missing flag
// fails the read instead of falling back to that value.
std::optional<PermissionInfo> PermissionInfo::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    PermissionInfo info;
    if (!readObject(value, object, error)
        || !readEnum(object, QStringLiteral("type"), info.type, &permissionTypeOf, error)
        || !readEnum(object, QStringLiteral("status"), info.status, &grantStatusOf, error)
        || !readBool(object, QStringLiteral("isRequired"), info.isRequired, error)
        || !readOptionalText(object, QStringLiteral("description"), info.description, error))
        return std::nullopt;
    return info;
}

// Permissions are appended in list order, which keeps the order in which the device reported them.
QJsonObject DevicePermissionStatus::toJson() const
{
    QJsonArray list;
    for (const PermissionInfo& permission : permissions)
        list.append(permission.toJson());
    QJsonObject object{{QStringLiteral("deviceId"), deviceId},
                       {QStringLiteral("uniqueDeviceId"), uniqueDeviceId},
                       {QStringLiteral("permissions"), list}};
    putOptional(object, QStringLiteral("lastUpdated"), lastUpdated);
    return object;
}

// Each permission goes through PermissionInfo::fromJson, so one unknown type or status fails the
// whole status record instead of dropping just that permission.
std::optional<DevicePermissionStatus> DevicePermissionStatus::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    DevicePermissionStatus status;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("deviceId"), status.deviceId, error)
        || !readText(object, QStringLiteral("uniqueDeviceId"), status.uniqueDeviceId, error)
        || !readList(object, QStringLiteral("permissions"), status.permissions, error, &PermissionInfo::fromJson)
        || !readOptionalText(object, QStringLiteral("lastUpdated"), status.lastUpdated, error))
        return std::nullopt;
    return status;
}
