#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Reading and writing the members of the account records' JSON forms: a required member must be present,
// not null and of its type; an optional one may be missing or null but, when present, must be of its type;
// an absent optional is left out when writing. Each reader returns false and describes the fault in
// *error (when given) on failure.
namespace accountjson {

inline bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

inline QString missing(const QString& key) { return QStringLiteral("the member \"%1\" is missing or null").arg(key); }
inline QString mistyped(const QString& key, const char* type)
{
    return QStringLiteral("the member \"%1\" is not %2").arg(key, QLatin1String(type));
}

inline bool readObject(const QJsonValue& value, QJsonObject& out, QString* error)
{
    if (!value.isObject())
        return fail(error, QStringLiteral("the value is not an object"));
    out = value.toObject();
    return true;
}

inline bool readText(const QJsonObject& object, const QString& key, QString& out, QString* error)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fail(error, missing(key));
    if (!value.isString())
        return fail(error, mistyped(key, "text"));
    out = value.toString();
    return true;
}

inline bool readOptionalText(const QJsonObject& object, const QString& key, std::optional<QString>& out, QString* error)
{
    const QJsonValue value = object.value(key);
    out.reset();
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return fail(error, mistyped(key, "text"));
    out = value.toString();
    return true;
}

// A whole number that fits a signed 64-bit integer; fractions are refused.
inline bool readOptionalInt64(const QJsonObject& object, const QString& key, std::optional<qint64>& out, QString* error)
{
    const QJsonValue value = object.value(key);
    out.reset();
    if (value.isUndefined() || value.isNull())
        return true;
    // toInteger answers its default for anything that is not a whole number in range: two different
    // defaults tell that case apart from a stored value equal to one of them.
    if (!value.isDouble() || value.toInteger(0) != value.toInteger(1))
        return fail(error, mistyped(key, "a whole number"));
    out = value.toInteger();
    return true;
}

// A whole number that must be there (see readOptionalInt64).
inline bool readInt64(const QJsonObject& object, const QString& key, qint64& out, QString* error = nullptr)
{
    std::optional<qint64> value;
    if (!readOptionalInt64(object, key, value, error))
        return false;
    if (!value)
        return fail(error, missing(key));
    out = *value;
    return true;
}

inline bool readBool(const QJsonObject& object, const QString& key, bool& out, QString* error)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fail(error, missing(key));
    if (!value.isBool())
        return fail(error, mistyped(key, "a Boolean"));
    out = value.toBool();
    return true;
}

inline bool readOptionalBool(const QJsonObject& object, const QString& key, std::optional<bool>& out, QString* error)
{
    out.reset();
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isBool())
        return fail(error, mistyped(key, "a Boolean"));
    out = value.toBool();
    return true;
}

// The bytes as one JSON object; nothing when they are not JSON or not an object.
inline std::optional<QJsonObject> jsonObjectOf(const QByteArray& bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

inline bool readArray(const QJsonObject& object, const QString& key, QJsonArray& out, QString* error)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fail(error, missing(key));
    if (!value.isArray())
        return fail(error, mistyped(key, "a list"));
    out = value.toArray();
    return true;
}

// Prefixes a nested record's fault with where it sits, e.g. "restrictedItems[2]: ...".
inline bool nested(QString* error, const QString& where, const QString& fault)
{
    return fail(error, QStringLiteral("%1: %2").arg(where, fault));
}

// A required list of records, each read by `read` (value, error) -> optional record; one faulty entry
// fails the whole list.
template <typename T, typename Read>
bool readList(const QJsonObject& object, const QString& key, QList<T>& out, QString* error, Read read)
{
    QJsonArray array;
    if (!readArray(object, key, array, error))
        return false;
    out.clear();
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString fault;
        std::optional<T> record = read(array.at(i), &fault);
        if (!record)
            return nested(error, QStringLiteral("%1[%2]").arg(key).arg(i), fault);
        out << std::move(*record);
    }
    return true;
}

inline void putOptional(QJsonObject& object, const QString& key, const std::optional<QString>& value)
{
    if (value)
        object.insert(key, *value);
}

inline void putOptional(QJsonObject& object, const QString& key, const std::optional<qint64>& value)
{
    if (value)
        object.insert(key, *value);
}

} // namespace accountjson
