/*
 * Turns a string map into a JSON array of name and value objects; both overloads share one
 * template, so an ordered and a hashed map give identically shaped entries.
 */
#include "backend/NameValueInputs.h"

#include <QJsonObject>

namespace {

template <typename Map>
QJsonArray inputsOf(const Map& entries)
{
    QJsonArray inputs;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        inputs.append(QJsonObject{{QStringLiteral("name"), it.key()}, {QStringLiteral("value"), it.value()}});
    return inputs;
}

} // namespace

QJsonArray nameValueInputs(const QMap<QString, QString>& entries)
{
    return inputsOf(entries);
}

QJsonArray nameValueInputs(const QHash<QString, QString>& entries)
{
    return inputsOf(entries);
}
