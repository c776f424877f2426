#include "backend/RefreshTokenFlow.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>

std::optional<RefreshErrorBody> RefreshErrorBody::fromJsonData(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue error = object.value(QStringLiteral("error"));
    if (!error.isString())
        return std::nullopt;
    RefreshErrorBody decoded{error.toString(), std::nullopt};
    const QJsonValue reason = object.value(QStringLiteral("reason"));
    if (!reason.isUndefined() && !reason.isNull()) {
        if (!reason.isString())
            return std::nullopt;
        decoded.reason = reason.toString();
    }
    return decoded;
}

namespace RefreshTokenFlow {

QString outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::rotated:
        return QStringLiteral("rotated");
    case Outcome::sessionLost:
        return QStringLiteral("sessionLost");
    case Outcome::transient:
        return QStringLiteral("transient");
    case Outcome::deviceRemoved:
        return QStringLiteral("deviceRemoved");
    }
    return {};
}

Outcome classify(std::optional<int> httpStatus, const std::optional<RefreshErrorBody>& body)
{
    if (!httpStatus)
        return Outcome::transient;
    if (*httpStatus == 200)
        return Outcome::rotated;
    if (*httpStatus != 401 || !body)
        return Outcome::transient;
    if (body->error == QLatin1String("invalid_grant"))
        return body->reason == QStringLiteral("device_removed") ? Outcome::deviceRemoved : Outcome::sessionLost;
    if (body->error == QLatin1String("refresh_reused"))
        return Outcome::sessionLost;
    return Outcome::transient;
}

bool isAuthErrorMessage(const QString& message)
{
    // Only wording about the token or the authentication itself: "forbidden" or "permission" refuse one
    // call to a session that is fine, and must never sign anyone out.
    static const std::array<QLatin1String, 9> phrases{
        QLatin1String("not authorized"),    QLatin1String("invalid token"),     QLatin1String("token expired"),
        QLatin1String("expired token"),     QLatin1String("token has expired"), QLatin1String("not authenticated"),
        QLatin1String("unauthenticated"),   QLatin1String("unauthorized"),      QLatin1String("jwt"),
    };
    const QString lowered = message.toLower();
    for (QLatin1String phrase : phrases) {
        if (lowered.contains(phrase))
            return true;
    }
    return false;
}

} // namespace RefreshTokenFlow
