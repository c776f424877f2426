#pragma once

#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>

// The role in which this Mac runs. The raw values are the stored and transmitted texts.
enum class DeviceRole { personal, familyChild, fleet };

// "personal", "family_child", "fleet".
QString deviceRoleRawValue(DeviceRole role);
// Exactly one of the three raw values (letter case included); nothing for any other text.
std::optional<DeviceRole> deviceRoleFromRawValue(const QString& raw);
// The three roles: personal, familyChild, fleet.
constexpr std::array<DeviceRole, 3> deviceRoleAllCases() { return {DeviceRole::personal, DeviceRole::familyChild, DeviceRole::fleet}; }

// The JSON form is the raw value.
inline QJsonValue deviceRoleToJson(DeviceRole role) { return deviceRoleRawValue(role); }
std::optional<DeviceRole> deviceRoleFromJson(const QJsonValue& value);
