#pragma once

#include "backend/AccountResponses.h"
#include "parental/ChildDevice.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The account service's answers to the child-device operations, read strictly, and their mapping into
// the child-device records.
//
// Reading (every record here): keys are compared exactly; members a record does not name are ignored; a
// required member that is missing or null, and any member present with the wrong JSON type (text only
// from a string, Booleans only from true/false, lists only from arrays, records only from objects), fail
// the whole answer, as does one faulty element of a list. A missing or null optional member is absent.
// Enumerations (device types, relationship kinds and states, permission types and statuses) are read as
// text and never fail; only the mappings interpret them. Times stay the service's text. A failure reaches
// GraphQLClient::execute as the reader's message and the caller as JsonDecodingError.
//
// The answers to the restriction operations are in backend/RestrictionWire.h and
// backend/RestrictionRepository.h; a device record of the account is backend/AccountResponses.h's
// DeviceResponse (its asDevice() maps it to the account's Device).

// A supervision counts for the device lists only with exactly this kind and state (letter case counts).
namespace supervision {
inline constexpr const char* kind = "SUPERVISOR";
inline constexpr const char* accepted = "ACCEPTED";
bool counts(const QString& type, const QString& status);
} // namespace supervision

// The `data` of "GetChildDeviceIds".
struct ChildDeviceIdsResponse {
    struct Device {
        QString id;
    };
    struct Whom {
        std::optional<QList<Device>> devices;
    };
    struct Relationship {
        QString id;
        QString type;
        QString status;
        std::optional<Whom> whom;
    };
    struct Me {
        QString id;
        std::optional<QList<Relationship>> relationships;
    };
    std::optional<Me> me;

    // The ids of the devices under the counted supervisions, in answer order; a device listed under two
    // of them comes twice. Empty without `me` or its relationships.
    QStringList childDeviceIds() const;

    static std::optional<ChildDeviceIdsResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// A device's DNS settings as the service holds them.
struct DnsSettingsResponse {
    std::optional<QString> dnsUrl;
    std::optional<QString> lastSyncTime;

    bool operator==(const DnsSettingsResponse&) const = default;
    QJsonObject toJson() const;
    static std::optional<DnsSettingsResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// One application a device reported as installed; all three members are required.
struct InstalledAppResponse {
    QString packageName;
    QString appName;
    bool isSystemApp = false;

    bool operator==(const InstalledAppResponse&) const = default;
    QJsonObject toJson() const;
    static std::optional<InstalledAppResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// A child's device in the answer to "GetChildDevices": the account's device record (id, uniqueDeviceId
// and deviceName required; deviceType, updated and the name-value metadata, whose values are required,
// optional) with the parental members read strictly.
struct ChildDeviceResponse {
    DeviceResponse device;
    std::optional<DnsSettingsResponse> dnsSettings;
    std::optional<QList<InstalledAppResponse>> installedApps;
    std::optional<QString> lastInstalledAppsSync;

    bool operator==(const ChildDeviceResponse&) const = default;
    // The members under their own names; absent optionals are left out.
    QJsonObject toJson() const;
    static std::optional<ChildDeviceResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The `data` of "GetChildDevices".
struct ChildDevicesResponse {
    struct Whom {
        QString id;
        std::optional<QString> name;
        std::optional<QString> email;
        std::optional<QString> phone;
        std::optional<bool> isSupervised;
        std::optional<QList<ChildDeviceResponse>> devices;
    };
    struct From {
        QString id;
        std::optional<QString> name;
        std::optional<QString> email;
        std::optional<QString> phone;
    };
    struct Relationship {
        QString id;
        QString type;
        QString status;
        std::optional<Whom> whom;
        std::optional<From> from;
    };
    struct Me {
        QString id;
        std::optional<QString> name;
        std::optional<QList<Relationship>> relationships;
    };
    std::optional<Me> me;

    // One ChildDevice per device of each counted supervision, relationships first, devices within them,
    // in answer order (a device under two supervisions comes twice). The device type is matched exactly
    // against the raw values, ANDROID when it is absent or matches none; a child without a name is
    // "Child". Prints one line per device with its name and the number of its installed applications;
    // the applications themselves are never printed.
    QList<ChildDevice> childDevices() const;

    static std::optional<ChildDevicesResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The `data` of "GetChildDevicesWithPermissionsQuery".
struct DevicePermissionsResponse {
    struct PermissionInfoResponse {
        QString type;
        QString status;
        std::optional<bool> isRequired;
        std::optional<QString> description;
    };
    struct PermissionStatusResponse {
        QString deviceId;
        QString uniqueDeviceId;
        std::optional<QList<PermissionInfoResponse>> permissions;
        std::optional<QString> lastUpdated;
    };
    struct Device {
        std::optional<PermissionStatusResponse> permissionStatus;
    };
    struct Whom {
        std::optional<QList<Device>> devices;
    };
    struct Relationship {
        std::optional<Whom> whom;
    };
    struct Me {
        QString id;
        std::optional<QList<Relationship>> relationships;
    };
    std::optional<Me> me;

    // Every reported status by its device id (every relationship counts here; a later status of the same
    // device replaces an earlier one). A permission whose type or status is not exactly a raw value is
    // dropped; one without isRequired counts as required.
    QHash<QString, DevicePermissionStatus> permissionStatusByDevice() const;

    static DevicePermissionStatus statusOf(const PermissionStatusResponse& response);
    static std::optional<DevicePermissionsResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The answer of one sync trigger.
struct SyncResultResponse {
    bool success = false;
    std::optional<QString> message;
    std::optional<QString> error;

    bool operator==(const SyncResultResponse&) const = default;
    static std::optional<SyncResultResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The `data` of the three sync triggers: only the member named after the operation is present.
struct SyncMutationResponse {
    std::optional<SyncResultResponse> triggerPermissionSync;
    std::optional<SyncResultResponse> triggerDnsSync;
    std::optional<SyncResultResponse> triggerInstalledAppsSync;

    static std::optional<SyncMutationResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};
