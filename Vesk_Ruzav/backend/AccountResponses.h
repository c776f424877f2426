#pragma once

#include "backend/Device.h"
#include "backend/UserProfile.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The data records of the account operations, as the service sends them. Each reads and writes JSON with
// keys equal to its member names; an absent optional is left out when writing and may be missing or null
// when reading; a missing, null or mistyped required member fails the record and the answer that holds it.

// One name and value pair as the service sends it.
struct MetadataResponse {
    QString name;
    QString value;

    bool operator==(const MetadataResponse&) const = default;
    QJsonObject toJson() const;
    static std::optional<MetadataResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// One device record as the service's GraphQL operations return it. Only id, uniqueDeviceId and
// deviceName are required, so an answer that selects just a few members decodes.
struct DeviceResponse {
    QString id;
    QString uniqueDeviceId;
    QString deviceName;
    std::optional<QString> deviceType; // the service's device type, in any letter case
    std::optional<QString> updated;
    std::optional<QList<MetadataResponse>> metadata;
    // Members of the parental screens, kept as the service sent them.
    std::optional<QJsonValue> dnsSettings;
    std::optional<QJsonValue> installedApps;
    std::optional<QJsonValue> lastInstalledAppsSync;

    bool operator==(const DeviceResponse&) const = default;
    QJsonObject toJson() const;
    static std::optional<DeviceResponse> fromJson(const QJsonValue& value, QString* error = nullptr);

    // The record as a Device: the type upper-cased and matched exactly against the raw values (unknown
    // when absent or none matches).
    Device asDevice() const;
};

// The data of GetMe.
struct UserProfileResponse {
    // The signed-in account.
    struct MeData {
        QString id;
        QString name;
        std::optional<QString> email;
        std::optional<QString> phone;
        std::optional<QString> picture;
        QString status;
        std::optional<QList<DeviceResponse>> devices;
        std::optional<QList<MetadataResponse>> metadata;

        bool operator==(const MeData&) const = default;
        QJsonObject toJson() const;
        static std::optional<MeData> fromJson(const QJsonValue& value, QString* error = nullptr);

        // The profile: absent lists become empty ones, devices as DeviceResponse::asDevice, no server time.
        UserProfile toUserProfile() const;
    };

    MeData me;

    bool operator==(const UserProfileResponse&) const = default;
    QJsonObject toJson() const;
    static std::optional<UserProfileResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The data of CreateDevice.
struct CreateDeviceResponse {
    DeviceResponse createDevice;

    bool operator==(const CreateDeviceResponse&) const = default;
    QJsonObject toJson() const;
    static std::optional<CreateDeviceResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The data of DeleteDevice.
struct DeleteDeviceResponse {
    std::optional<bool> deleteDevice;

    bool operator==(const DeleteDeviceResponse&) const = default;
    QJsonObject toJson() const;
    static std::optional<DeleteDeviceResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The data of UpdateFirebaseToken.
struct UpdateFirebaseTokenResponse {
    std::optional<DeviceResponse> updateFirebaseToken;

    bool operator==(const UpdateFirebaseTokenResponse&) const = default;
    QJsonObject toJson() const;
    static std::optional<UpdateFirebaseTokenResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};
