#include "backend/AccountResponses.h"

#include "backend/JsonFields.h"

#include <QJsonArray>

using namespace accountjson;

namespace {

// An optional list whose every element must decode with `decode`.
template <typename T, typename Decode>
bool readOptionalList(const QJsonObject& object, const QString& key, std::optional<QList<T>>& out, Decode decode,
                      QString* error)
{
    out.reset();
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray())
        return fail(error, mistyped(key, "a list"));
    QList<T> list;
    for (const QJsonValue& item : value.toArray()) {
        std::optional<T> decoded = decode(item, error);
        if (!decoded)
            return false;
        list.append(std::move(*decoded));
    }
    out = std::move(list);
    return true;
}

template <typename T>
QJsonArray toArray(const QList<T>& list)
{
    QJsonArray array;
    for (const T& item : list)
        array.append(item.toJson());
    return array;
}

void readOptionalRaw(const QJsonObject& object, const QString& key, std::optional<QJsonValue>& out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        out.reset();
    else
        out = value;
}

} // namespace

QJsonObject MetadataResponse::toJson() const
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("value"), value}};
}

std::optional<MetadataResponse> MetadataResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    MetadataResponse entry;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("name"), entry.name, error)
        || !readText(object, QStringLiteral("value"), entry.value, error))
        return std::nullopt;
    return entry;
}

QJsonObject DeviceResponse::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("uniqueDeviceId"), uniqueDeviceId},
                       {QStringLiteral("deviceName"), deviceName}};
    putOptional(object, QStringLiteral("deviceType"), deviceType);
    putOptional(object, QStringLiteral("updated"), updated);
    if (metadata)
        object.insert(QStringLiteral("metadata"), toArray(*metadata));
    if (dnsSettings)
        object.insert(QStringLiteral("dnsSettings"), *dnsSettings);
    if (installedApps)
        object.insert(QStringLiteral("installedApps"), *installedApps);
    if (lastInstalledAppsSync)
        object.insert(QStringLiteral("lastInstalledAppsSync"), *lastInstalledAppsSync);
    return object;
}

std::optional<DeviceResponse> DeviceResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    DeviceResponse device;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), device.id, error)
        || !readText(object, QStringLiteral("uniqueDeviceId"), device.uniqueDeviceId, error)
        || !readText(object, QStringLiteral("deviceName"), device.deviceName, error)
        || !readOptionalText(object, QStringLiteral("deviceType"), device.deviceType, error)
        || !readOptionalText(object, QStringLiteral("updated"), device.updated, error)
        || !readOptionalList(object, QStringLiteral("metadata"), device.metadata, &MetadataResponse::fromJson, error))
        return std::nullopt;
    readOptionalRaw(object, QStringLiteral("dnsSettings"), device.dnsSettings);
    readOptionalRaw(object, QStringLiteral("installedApps"), device.installedApps);
    readOptionalRaw(object, QStringLiteral("lastInstalledAppsSync"), device.lastInstalledAppsSync);
    return device;
}

Device DeviceResponse::asDevice() const
{
    Device device;
    device.id = id;
    device.deviceName = deviceName;
    device.uniqueDeviceId = uniqueDeviceId;
    device.updated = updated;
    // QString::toUpper follows the Unicode tables, whatever the locale.
    const std::optional<VGDeviceType> type = deviceType ? vgDeviceTypeFromRawValue(deviceType->toUpper()) : std::nullopt;
    device.deviceType = type.value_or(VGDeviceType::unknown);
    return device;
}

QJsonObject UserProfileResponse::MeData::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("status"), status}};
    putOptional(object, QStringLiteral("email"), email);
    putOptional(object, QStringLiteral("phone"), phone);
    putOptional(object, QStringLiteral("picture"), picture);
    if (devices)
        object.insert(QStringLiteral("devices"), toArray(*devices));
    if (metadata)
        object.insert(QStringLiteral("metadata"), toArray(*metadata));
    return object;
}

std::optional<UserProfileResponse::MeData> UserProfileResponse::MeData::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    MeData me;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), me.id, error)
        || !readText(object, QStringLiteral("name"), me.name, error)
        || !readOptionalText(object, QStringLiteral("email"), me.email, error)
        || !readOptionalText(object, QStringLiteral("phone"), me.phone, error)
        || !readOptionalText(object, QStringLiteral("picture"), me.picture, error)
        || !readText(object, QStringLiteral("status"), me.status, error)
        || !readOptionalList(object, QStringLiteral("devices"), me.devices, &DeviceResponse::fromJson, error)
        || !readOptionalList(object, QStringLiteral("metadata"), me.metadata, &MetadataResponse::fromJson, error))
        return std::nullopt;
    return me;
}

UserProfile UserProfileResponse::MeData::toUserProfile() const
{
    UserProfile profile;
    profile.id = id;
    profile.name = name;
    profile.email = email;
    profile.phone = phone;
    profile.picture = picture;
    profile.status = status;
    if (devices) {
        for (const DeviceResponse& device : *devices)
            profile.devices.append(device.asDevice());
    }
    if (metadata) {
        for (const MetadataResponse& entry : *metadata)
            profile.metadata.append(ProfileMetadata{entry.name, entry.value});
    }
    return profile;
}

QJsonObject UserProfileResponse::toJson() const
{
    return {{QStringLiteral("me"), me.toJson()}};
}

std::optional<UserProfileResponse> UserProfileResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    if (!readObject(value, object, error))
        return std::nullopt;
    const QJsonValue me = object.value(QStringLiteral("me"));
    if (me.isUndefined() || me.isNull()) {
        fail(error, missing(QStringLiteral("me")));
        return std::nullopt;
    }
    std::optional<MeData> decoded = MeData::fromJson(me, error);
    if (!decoded)
        return std::nullopt;
    return UserProfileResponse{std::move(*decoded)};
}

QJsonObject CreateDeviceResponse::toJson() const
{
    return {{QStringLiteral("createDevice"), createDevice.toJson()}};
}

std::optional<CreateDeviceResponse> CreateDeviceResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    if (!readObject(value, object, error))
        return std::nullopt;
    const QJsonValue device = object.value(QStringLiteral("createDevice"));
    if (device.isUndefined() || device.isNull()) {
        fail(error, missing(QStringLiteral("createDevice")));
        return std::nullopt;
    }
    std::optional<DeviceResponse> decoded = DeviceResponse::fromJson(device, error);
    if (!decoded)
        return std::nullopt;
    return CreateDeviceResponse{std::move(*decoded)};
}

QJsonObject DeleteDeviceResponse::toJson() const
{
    QJsonObject object;
    if (deleteDevice)
        object.insert(QStringLiteral("deleteDevice"), *deleteDevice);
    return object;
}

std::optional<DeleteDeviceResponse> DeleteDeviceResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    if (!readObject(value, object, error))
        return std::nullopt;
    DeleteDeviceResponse response;
    const QJsonValue deleted = object.value(QStringLiteral("deleteDevice"));
    if (!deleted.isUndefined() && !deleted.isNull()) {
        if (!deleted.isBool()) {
            fail(error, mistyped(QStringLiteral("deleteDevice"), "a Boolean"));
            return std::nullopt;
        }
        response.deleteDevice = deleted.toBool();
    }
    return response;
}

QJsonObject UpdateFirebaseTokenResponse::toJson() const
{
    QJsonObject object;
    if (updateFirebaseToken)
        object.insert(QStringLiteral("updateFirebaseToken"), updateFirebaseToken->toJson());
    return object;
}

std::optional<UpdateFirebaseTokenResponse> UpdateFirebaseTokenResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    if (!readObject(value, object, error))
        return std::nullopt;
    UpdateFirebaseTokenResponse response;
    const QJsonValue device = object.value(QStringLiteral("updateFirebaseToken"));
    if (!device.isUndefined() && !device.isNull()) {
        response.updateFirebaseToken = DeviceResponse::fromJson(device, error);
        if (!response.updateFirebaseToken)
            return std::nullopt;
    }
    return response;
}
