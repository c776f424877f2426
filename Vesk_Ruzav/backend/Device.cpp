/*
 * Converts account devices and their types to and from JSON. One switch holds the raw texts, and
 * reading a type searches for the enumerator whose text matches, so both directions share the same
 * spelling. A device is read member by member into a local object that is returned only when
 * everything, the type included, was accepted.
 */
#include "backend/Device.h"

#include "backend/JsonFields.h"

#include <array>

namespace {

// The reverse lookup sees only the types listed here: an enumerator added to the switch but not to
// this list could be written to JSON but not read back.
constexpr std::array allTypes{VGDeviceType::android, VGDeviceType::ios, VGDeviceType::mac, VGDeviceType::web,
                              VGDeviceType::unknown};

} // namespace

QString vgDeviceTypeRawValue(VGDeviceType type)
{
    switch (type) {
    case VGDeviceType::android:
        return QStringLiteral("ANDROID");
    case VGDeviceType::ios:
        return QStringLiteral("IOS");
    case VGDeviceType::mac:
        return QStringLiteral("MAC");
    case VGDeviceType::web:
        return QStringLiteral("WEB");
    case VGDeviceType::unknown:
        return QStringLiteral("UNKNOWN");
    }
    return {};
}

std::optional<VGDeviceType> vgDeviceTypeFromRawValue(const QString& raw)
{
    for (VGDeviceType type : allTypes) {
        if (vgDeviceTypeRawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

std::optional<VGDeviceType> vgDeviceTypeFromJson(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return vgDeviceTypeFromRawValue(value.toString());
}

QJsonObject Device::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("deviceName"), deviceName},
        {QStringLiteral("uniqueDeviceId"), uniqueDeviceId},
        {QStringLiteral("deviceType"), vgDeviceTypeToJson(deviceType)},
    };
    accountjson::putOptional(object, QStringLiteral("updated"), updated);
    return object;
}

std::optional<Device> Device::fromJson(const QJsonValue& value, QString* error)
{
    using namespace accountjson;
    QJsonObject object;
    Device device;
    QString typeText;
    // The chain stops at the first member that fails, so no later read runs after the one that
    // failed.
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), device.id, error)
        || !readText(object, QStringLiteral("deviceName"), device.deviceName, error)
        || !readText(object, QStringLiteral("uniqueDeviceId"), device.uniqueDeviceId, error)
        || !readText(object, QStringLiteral("deviceType"), typeText, error)
        || !readOptionalText(object, QStringLiteral("updated"), device.updated, error))
        return std::nullopt;
    // The text "UNKNOWN" is itself a valid type and is accepted, whereas "mac" matches nothing and
    // rejects the whole device instead of falling back to unknown.
    const std::optional<VGDeviceType> type = vgDeviceTypeFromRawValue(typeText);
    if (!type) {
        fail(error, QStringLiteral("the member \"deviceType\" holds \"%1\", which is not a device type").arg(typeText));
        return std::nullopt;
    }
    device.deviceType = *type;
    return device;
}
