#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <optional>

// Reads the members of one stored JSON object of the blocking records. Every read that fails writes
// "<record>: <reason>" to the error text (when one was given) and returns false; the caller stops at
// the first failure. Absent means the member is missing; null counts as a wrong type.
class JsonFields {
public:
    JsonFields(const QJsonValue& value, const char* record, QString* error);

    // False (and the error set) when the value given was not an object.
    bool isObject() const { return m_isObject; }
    const QJsonObject& object() const { return m_object; }
    bool has(const char* key) const { return m_object.contains(QLatin1String(key)); }

    // A required member: missing or of the wrong type fails.
    bool required(const char* key, QString& out);
    bool required(const char* key, bool& out);
    bool required(const char* key, double& out);
    bool required(const char* key, int& out);           // a whole number
    bool required(const char* key, QDateTime& out);     // seconds since 2001-01-01T00:00:00Z
    bool required(const char* key, QUuid& out);         // canonical text, any case
    bool required(const char* key, QStringList& out);   // an array of strings
    bool required(const char* key, QJsonArray& out);
    bool required(const char* key, QJsonObject& out);

    // An optional member: absent leaves `out` as it is; present, it must have the right type.
    template <typename T>
    bool ifPresent(const char* key, T& out)
    {
        return !has(key) || required(key, out);
    }
    template <typename T>
    bool ifPresent(const char* key, std::optional<T>& out)
    {
        if (!has(key))
            return true;
        T value{};
        if (!required(key, value))
            return false;
        out = std::move(value);
        return true;
    }

    // Records a failure of this record and returns false.
    bool fail(const QString& reason);

private:
    // The member, or nullopt after recording that it is missing.
    std::optional<QJsonValue> member(const char* key);
    bool wrongType(const char* key, const char* expected);

    QJsonObject m_object;
    bool m_isObject = false;
    const char* m_record;
    QString* m_error;
};

namespace blockingjson {

// A number that is a whole value within the range of int.
std::optional<int> toInt(const QJsonValue& value);

// An array of strings, sorted so that the same set always writes the same bytes.
QJsonArray sortedArray(const QSet<QString>& set);

// Parses the bytes of a stored top-level JSON array; nullopt (the reason in *error) for anything else.
std::optional<QJsonArray> parseArray(const QByteArray& bytes, QString* error);

// Decodes every element of a stored array with `decode` (std::optional<T>(const QJsonValue&, QString*)).
// The first element that fails fails the whole list.
template <typename T, typename Decode>
std::optional<QList<T>> decodeArray(const QJsonArray& array, Decode decode, QString* error)
{
    QList<T> items;
    items.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString reason;
        std::optional<T> item = decode(array.at(i), &reason);
        if (!item) {
            if (error)
                *error = QStringLiteral("element %1: ").arg(i) + reason;
            return std::nullopt;
        }
        items << std::move(*item);
    }
    return items;
}

// What could be read of a stored list: the records that decode, and a reason for each part that did not.
template <typename T>
struct DecodedList {
    QList<T> items;
    QStringList failures;
};

// Decodes a stored value (JSON array bytes) record by record with `decode`
// (std::optional<T>(const QJsonValue&, QString*)): one bad record never costs the others.
template <typename T, typename Decode>
DecodedList<T> decodeEach(const QVariant& stored, Decode decode)
{
    DecodedList<T> read;
    if (stored.typeId() != QMetaType::QByteArray) {
        read.failures << QStringLiteral("the stored value is not data");
        return read;
    }
    QString error;
    const std::optional<QJsonArray> array = parseArray(stored.toByteArray(), &error);
    if (!array) {
        read.failures << error;
        return read;
    }
    for (qsizetype i = 0; i < array->size(); ++i) {
        QString reason;
        if (std::optional<T> item = decode(array->at(i), &reason))
            read.items << std::move(*item);
        else
            read.failures << QStringLiteral("element %1: ").arg(i) + reason;
    }
    return read;
}

} // namespace blockingjson
