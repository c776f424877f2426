#pragma once

#include "block-editor/InstalledApp.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The records of a supervised child's device as the parent's copy of the application lists them: the
// device with its installed applications, and the permission status the device last reported. They are
// filled from the account service's answers (ParentalWire) and kept, as the JSON forms below, in the
// parent's user defaults so that the screens show the last lists at once.
//
// JSON (the records' own form, used by the caches): an object whose keys are the member names; an absent
// optional is left out, and a missing or null optional reads as absent. A missing required member, a
// mistyped member, or an enumeration text that is not exactly one of the raw values (letter case
// included) fails the record and every list that holds it. There are no defaults.

enum class DeviceType { android, ios, mac, web, desktop };
enum class PermissionType { notification, accessibility, overlay, usageStats, dnd, batteryOptimization, admin };
enum class PermissionGrantStatus { granted, denied, unknown };

// "ANDROID", "IOS", "MAC", "WEB", "DESKTOP".
QString deviceTypeRawValue(DeviceType type);
std::optional<DeviceType> deviceTypeFromRawValue(const QString& raw);
constexpr std::array<DeviceType, 5> deviceTypeAllCases()
{
    return {DeviceType::android, DeviceType::ios, DeviceType::mac, DeviceType::web, DeviceType::desktop};
}

// "NOTIFICATION", "ACCESSIBILITY", "OVERLAY", "USAGE_STATS", "DND", "BATTERY_OPTIMIZATION", "ADMIN".
QString permissionTypeRawValue(PermissionType type);
std::optional<PermissionType> permissionTypeFromRawValue(const QString& raw);
constexpr std::array<PermissionType, 7> permissionTypeAllCases()
{
    return {PermissionType::notification, PermissionType::accessibility,       PermissionType::overlay,
            PermissionType::usageStats,   PermissionType::dnd, PermissionType::batteryOptimization,
            PermissionType::admin};
}

// "GRANTED", "DENIED", "UNKNOWN".
QString permissionGrantStatusRawValue(PermissionGrantStatus status);
std::optional<PermissionGrantStatus> permissionGrantStatusFromRawValue(const QString& raw);

// InstalledApp's JSON form: {"packageName", "appName", "isSystemApp"}, all three required.
QJsonObject installedAppToJson(const InstalledApp& app);
std::optional<InstalledApp> installedAppFromJson(const QJsonValue& value, QString* error = nullptr);

// One device of a supervised child; identified by `id`.
struct ChildDevice {
    QString id;             // the device record's id on the account service
    QString uniqueDeviceId; // the id the device registered with
    QString deviceName;
    DeviceType deviceType = DeviceType::android;
    QString childUserId;
    QString childUserName;
    std::optional<QString> childUserEmail;
    std::optional<QString> dnsUrl;           // the resolver of the device's DNS settings
    std::optional<QString> dnsLastSyncTime;  // the service's text, unconverted
    QList<InstalledApp> installedApps;       // required, may be empty
    std::optional<QString> lastInstalledAppsSync; // the service's text, unconverted

    bool operator==(const ChildDevice&) const = default;

    QJsonObject toJson() const;
    static std::optional<ChildDevice> fromJson(const QJsonValue& value, QString* error = nullptr);

    // The cache's list form: a JSON array of devices; one faulty entry fails the whole list.
    static QJsonArray listToJson(const QList<ChildDevice>& devices);
    static std::optional<QList<ChildDevice>> listFromJson(const QJsonValue& value, QString* error = nullptr);
};

size_t qHash(const InstalledApp& app, size_t seed = 0) noexcept;
size_t qHash(const ChildDevice& device, size_t seed = 0) noexcept;

// One permission a device reported.
struct PermissionInfo {
    PermissionType type = PermissionType::notification;
    PermissionGrantStatus status = PermissionGrantStatus::unknown;
    bool isRequired = true;
    std::optional<QString> description;

    bool operator==(const PermissionInfo&) const = default;

    QJsonObject toJson() const;
    static std::optional<PermissionInfo> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The permissions one device last reported.
struct DevicePermissionStatus {
    QString deviceId; // the ChildDevice's id
    QString uniqueDeviceId;
    QList<PermissionInfo> permissions; // required, may be empty, in the order reported
    std::optional<QString> lastUpdated; // the service's text, unconverted

    bool operator==(const DevicePermissionStatus&) const = default;

    QJsonObject toJson() const;
    static std::optional<DevicePermissionStatus> fromJson(const QJsonValue& value, QString* error = nullptr);
};
