#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The kind of an account device; the raw values travel in JSON.
enum class VGDeviceType { android, ios, mac, web, unknown };

// "ANDROID", "IOS", "MAC", "WEB", "UNKNOWN".
QString vgDeviceTypeRawValue(VGDeviceType type);
// Exactly one of the five raw values, upper case; nothing for any other text (lower case included).
std::optional<VGDeviceType> vgDeviceTypeFromRawValue(const QString& raw);

inline QJsonValue vgDeviceTypeToJson(VGDeviceType type) { return vgDeviceTypeRawValue(type); }
std::optional<VGDeviceType> vgDeviceTypeFromJson(const QJsonValue& value);

// One device registered to the account; lists of devices are keyed by `id`.
struct Device {
    QString id;
    QString deviceName;
    QString uniqueDeviceId;
    VGDeviceType deviceType = VGDeviceType::unknown;
    std::optional<QString> updated; // the service's stamp as received, never parsed

    bool operator==(const Device&) const = default;

    QJsonObject toJson() const;
    // Fails on a missing or mistyped member and on a device type outside the five raw values.
    static std::optional<Device> fromJson(const QJsonValue& value, QString* error = nullptr);
};
