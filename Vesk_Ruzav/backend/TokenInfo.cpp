/*
 * Turns a sign-in result into a JSON object and back, with the same keys in both directions. A
 * member added to the struct has to be added to both methods, or it is lost on the way through
 * JSON.
 */
#include "backend/TokenInfo.h"

#include "backend/JsonFields.h"

QJsonObject TokenInfo::toJson() const
{
    using accountjson::putOptional;
    // The access token goes in as plain text, so the object is as secret as the struct.
    QJsonObject object{{QStringLiteral("accessToken"), accessToken}};
    putOptional(object, QStringLiteral("userId"), userId);
    putOptional(object, QStringLiteral("userName"), userName);
    putOptional(object, QStringLiteral("userEmail"), userEmail);
    putOptional(object, QStringLiteral("userPhone"), userPhone);
    putOptional(object, QStringLiteral("userPicture"), userPicture);
    putOptional(object, QStringLiteral("deviceId"), deviceId);
    return object;
}

std::optional<TokenInfo> TokenInfo::fromJson(const QJsonValue& value, QString* error)
{
    using namespace accountjson;
    QJsonObject object;
    TokenInfo info;
    // The chain stops at the first reader that fails, so later members are not looked at. The
    // half-filled local is then dropped and the caller gets either a complete value or nothing.
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("accessToken"), info.accessToken, error)
        || !readOptionalText(object, QStringLiteral("userId"), info.userId, error)
        || !readOptionalText(object, QStringLiteral("userName"), info.userName, error)
        || !readOptionalText(object, QStringLiteral("userEmail"), info.userEmail, error)
        || !readOptionalText(object, QStringLiteral("userPhone"), info.userPhone, error)
        || !readOptionalText(object, QStringLiteral("userPicture"), info.userPicture, error)
        || !readOptionalText(object, QStringLiteral("deviceId"), info.deviceId, error))
        return std::nullopt;
    return info;
}
