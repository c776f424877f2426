/*
 * Reads typed members out of one JSON object and turns a problem into a readable error text, so
 * that a record decoder can chain its reads and stop at the first failure. Each typed read fetches
 * the member through one shared lookup, checks its type and only then assigns the output, so a
 * failed read leaves the caller's variable as it was. Failures all end in one function that
 * prefixes the record name and returns false. The free functions apply the same strictness to
 * whole numbers and top-level arrays, and give sets a fixed order for writing.
 */
#include "blocking/JsonFields.h"

#include "platform/JsonCoding.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

// toObject() yields an empty object for any other kind of value, so later reads find nothing.
// Check isObject() before reading: a read would replace "not an object" with a missing-key
// message. The record name and the error pointer are kept as given and must outlive this reader.
JsonFields::JsonFields(const QJsonValue& value, const char* record, QString* error)
    : m_object(value.toObject())
    , m_isObject(value.isObject())
    , m_record(record)
    , m_error(error)
{
    if (!m_isObject)
        fail(QStringLiteral("not an object"));
}

bool JsonFields::fail(const QString& reason)
{
    // Each failure overwrites the one before. A window without applications reads:
    // OrgAppBlocks.Window: the key "apps" is missing.
    if (m_error)
        *m_error = QLatin1String(m_record) + QStringLiteral(": ") + reason;
    return false;
}

std::optional<QJsonValue> JsonFields::member(const char* key)
{
    const auto it = m_object.constFind(QLatin1String(key));
    if (it == m_object.constEnd()) {
        fail(QStringLiteral("the key \"%1\" is missing").arg(QLatin1String(key)));
        return std::nullopt;
    }
    // A member holding null is found here and fails later, in the type check of the read that
    // asked for it.
    return it.value();
}

bool JsonFields::wrongType(const char* key, const char* expected)
{
    return fail(QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

bool JsonFields::required(const char* key, QString& out)
{
    const auto value = member(key);
    if (!value)
        return false;
    if (!value->isString())
        return wrongType(key, "a string");
    out = value->toString();
    return true;
}

bool JsonFields::required(const char* key, bool& out)
{
    const auto value = member(key);
    if (!value)
        return false;
    if (!value->isBool())
        return wrongType(key, "a Boolean");
    out = value->toBool();
    return true;
}

bool JsonFields::required(const char* key, double& out)
{
    const auto value = member(key);
    if (!value)
        return false;
    if (!value->isDouble())
        return wrongType(key, "a number");
    out = value->toDouble();
    return true;
}

bool JsonFields::required(const char* key, int& out)
{
    const auto value = member(key);
    if (!value)
        return false;
    // 3 and 3.0 both give 3, while 3.5 is refused rather than rounded.
    const std::optional<int> number = blockingjson::toInt(*value);
    if (!number)
        return wrongType(key, "a whole number");
    out = *number;
    return true;
}

bool JsonFields::required(const char* key, QDateTime& out)
{
    const auto value = member(key);
    if (!value)
        return false;
    const std::optional<QDateTime> date = platform::json::toDate(*value);
    if (!date)
        return wrongType(key, "a date (a number of seconds)");
    out = *date;
    return true;
}

bool JsonFields::required(const char* key, QUuid& out)
{
    const auto value = member(key);
    if (!value)
        return false;
    const std::optional<QUuid> uuid = platform::json::toUuid(*value);
    if (!uuid)
        return wrongType(key, "a UUID");
    out = *uuid;
    return true;
}

bool JsonFields::required(const char* key, QStringList& out)
{
    const auto value = member(key);
    if (!value)
        return false;
    if (!value->isArray())
        return wrongType(key, "an array of strings");
    // Collected aside, so that a number in third place does not leave two texts in the output.
    QStringList texts;
    for (const QJsonValue& element : value->toArray()) {
        if (!element.isString())
            return wrongType(key, "an array of strings");
        texts << element.toString();
    }
    out = std::move(texts);
    return true;
}

bool JsonFields::required(const char* key, QJsonArray& out)
{
    const auto value = member(key);
    if (!value)
        return false;
    if (!value->isArray())
        return wrongType(key, "an array");
    out = value->toArray();
    return true;
}

bool JsonFields::required(const char* key, QJsonObject& out)
{
    const auto value = member(key);
    if (!value)
        return false;
    if (!value->isObject())
        return wrongType(key, "an object");
    out = value->toObject();
    return true;
}

namespace blockingjson {

std::optional<int> toInt(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range test has to come before the cast, because converting a double outside the range of
    // int is undefined. Both limits are exact as doubles, so 2147483647 passes and 2147483648 does
    // not.
    if (!std::isfinite(number) || std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

QJsonArray sortedArray(const QSet<QString>& set)
{
    // A QSet has no dependable iteration order, hence the sort.
    QStringList texts(set.begin(), set.end());
    std::sort(texts.begin(), texts.end());
    return QJsonArray::fromStringList(texts);
}

std::optional<QJsonArray> parseArray(const QByteArray& bytes, QString* error)
{
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    // Tested before the array check: a failed parse gives a null document, which is no array
    // either, and the syntax error would be lost.
    if (parse.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("not valid JSON: ") + parse.errorString();
        return std::nullopt;
    }
    if (!document.isArray()) {
        if (error)
            *error = QStringLiteral("not a JSON array");
        return std::nullopt;
    }
    return document.array();
}

} // namespace blockingjson
