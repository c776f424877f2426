/*
 * Decodes the error body of a refresh answer and sorts the answer into an outcome. These functions
 * keep no state and only return values; storing tokens or clearing a session is left to the
 * caller.
 */
#include "backend/RefreshTokenFlow.h"

#include <QJsonDocument>
#include <QJsonObject>


std::optional<RefreshErrorBody> RefreshErrorBody::fromJsonData(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Malformed JSON gives a null document, which is no object either, so it ends here too.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue error = object.value(QStringLiteral("error"));
    if (!error.isString())
        return std::nullopt;
    RefreshErrorBody decoded{error.toString(), std::nullopt};
    const QJsonValue reason = object.value(QStringLiteral("reason"));
    // A null reason counts as a missing one.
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
    // Losing the session takes a 401 with a readable body; a 500, or a 401 with an undecodable
    // page, leaves it alone.
    if (*httpStatus != 401 || !body)
        return Outcome::transient;
    // A missing or different reason still means a lost session.
    if (body->error == QLatin1String("invalid_grant"))
        return body->reason == QStringLiteral("device_removed") ? Outcome::deviceRemoved : Outcome::sessionLost;
    if (body->error == QLatin1String("refresh_reused"))
        return Outcome::sessionLost;
    return Outcome::transient;
}

} // namespace RefreshTokenFlow
