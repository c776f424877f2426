/*
 * Maps device roles to their raw texts and back, the reverse by trying each role's text, so the
 * spellings stand in one place only.
 */
#include "backend/DeviceRole.h"

QString deviceRoleRawValue(DeviceRole role)
{
    switch (role) {
    case DeviceRole::personal:
        return QStringLiteral("personal");
    case DeviceRole::familyChild:
        return QStringLiteral("family_child");
    case DeviceRole::fleet:
        return QStringLiteral("fleet");
    }
    return {};
}

std::optional<DeviceRole> deviceRoleFromRawValue(const QString& raw)
{
    // A new role must also join deviceRoleAllCases(), or its text is not recognised here.
    for (DeviceRole role : deviceRoleAllCases()) {
        if (deviceRoleRawValue(role) == raw)
            return role;
    }
    return std::nullopt;
}

std::optional<DeviceRole> deviceRoleFromJson(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return deviceRoleFromRawValue(value.toString());
}
