/*
 * Reads and writes the account profile as JSON, both as a value and as stored bytes. The byte
 * forms are thin wrappers: toJsonData() prints what toJson() builds, and fromJsonData() parses and
 * then leaves the checking to fromJson(). Lists go through two templates that rely on each element
 * type having its own toJson() and fromJson(). Reading is all or nothing, so one bad list element
 * rejects the whole profile.
 */
#include "backend/UserProfile.h"

#include "backend/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Decodes every element of a list member; an element's failure fails the whole list.
template <typename T>
bool readList(const QJsonObject& object, const QString& key, QList<T>& out, QString* error)
{
    QJsonArray array;
    if (!accountjson::readArray(object, key, array, error))
        return false;
    // Cleared only once the array has been read. A failing element later leaves the list partly
    // filled, which is harmless here because fromJson() drops the whole profile.
    out.clear();
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // The element's own message is caught separately so that its place in the list can be put
        // in front of it.
        QString inner;
        std::optional<T> element = T::fromJson(array.at(i), &inner);
        // If the second device fails with "bad id", the error reads "devices[1]: bad id". The
        // inner text is inserted last, so a percent sign in it is not taken for a place marker.
        if (!element)
            return accountjson::fail(error, QStringLiteral("%1[%2]: %3").arg(key).arg(i).arg(inner));
        out.append(std::move(*element));
    }
    return true;
}

template <typename T>
QJsonArray writeList(const QList<T>& list)
{
    QJsonArray array;
    for (const T& element : list)
        array.append(element.toJson());
    return array;
}

} // namespace

QJsonObject ProfileMetadata::toJson() const
{
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("value"), value}};
}

// Both members are required: a pair without a value is refused, not read as having an empty one.
std::optional<ProfileMetadata> ProfileMetadata::fromJson(const QJsonValue& json, QString* error)
{
    using namespace accountjson;
    QJsonObject object;
    ProfileMetadata entry;
    if (!readObject(json, object, error) || !readText(object, QStringLiteral("name"), entry.name, error)
        || !readText(object, QStringLiteral("value"), entry.value, error))
        return std::nullopt;
    return entry;
}

QJsonObject UserProfile::toJson() const
{
    using accountjson::putOptional;
    // Empty lists are written as empty arrays, not left out, because fromJson() requires both
    // keys.
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("status"), status},
        {QStringLiteral("devices"), writeList(devices)},
        {QStringLiteral("metadata"), writeList(metadata)},
    };
    putOptional(object, QStringLiteral("email"), email);
    putOptional(object, QStringLiteral("phone"), phone);
    putOptional(object, QStringLiteral("picture"), picture);
    putOptional(object, QStringLiteral("serverTime"), serverTime);
    return object;
}

std::optional<UserProfile> UserProfile::fromJson(const QJsonValue& value, QString* error)
{
    using namespace accountjson;
    QJsonObject object;
    UserProfile profile;
    // Members are read in this order and the first failure ends the chain, so the error describes
    // one problem even when there are several.
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), profile.id, error)
        || !readText(object, QStringLiteral("name"), profile.name, error)
        || !readOptionalText(object, QStringLiteral("email"), profile.email, error)
        || !readOptionalText(object, QStringLiteral("phone"), profile.phone, error)
        || !readText(object, QStringLiteral("status"), profile.status, error)
        || !readOptionalText(object, QStringLiteral("picture"), profile.picture, error)
        || !readOptionalInt64(object, QStringLiteral("serverTime"), profile.serverTime, error)
        || !readList(object, QStringLiteral("devices"), profile.devices, error)
        || !readList(object, QStringLiteral("metadata"), profile.metadata, error))
        return std::nullopt;
    return profile;
}

QByteArray UserProfile::toJsonData() const
{
    // QJsonObject keeps its keys sorted, so the order of insertion in toJson() does not affect the
    // stored text.
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<UserProfile> UserProfile::fromJsonData(const QByteArray& data, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    // Malformed text is reported with the parser's message, before any member is looked at.
    if (parseError.error != QJsonParseError::NoError) {
        accountjson::fail(error, parseError.errorString());
        return std::nullopt;
    }
    // A parsed document holds an object or an array. An array is passed on too, so fromJson()
    // alone decides what a profile may look like.
    return fromJson(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()), error);
}
