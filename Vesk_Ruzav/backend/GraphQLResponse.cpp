#include "backend/GraphQLResponse.h"

#include "backend/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// A whole number that fits a signed 64-bit integer.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble() || value.toInteger(0) != value.toInteger(1))
        return std::nullopt;
    return value.toInteger();
}

bool readWholeNumber(const QJsonObject& object, const QString& key, qint64& out, QString* error)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return accountjson::fail(error, accountjson::missing(key));
    const std::optional<qint64> number = wholeNumber(value);
    if (!number)
        return accountjson::fail(error, accountjson::mistyped(key, "a whole number"));
    out = *number;
    return true;
}

std::optional<QString> lenientText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<GraphQLErrorLocation> GraphQLErrorLocation::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    GraphQLErrorLocation location;
    if (!accountjson::readObject(value, object, error)
        || !readWholeNumber(object, QStringLiteral("line"), location.line, error)
        || !readWholeNumber(object, QStringLiteral("column"), location.column, error))
        return std::nullopt;
    return location;
}

std::optional<GraphQLResponseError::Extensions> GraphQLResponseError::Extensions::fromJson(const QJsonValue& value,
                                                                                           QString* error)
{
    QJsonObject object;
    if (!accountjson::readObject(value, object, error))
        return std::nullopt;
    return Extensions{lenientText(object, QStringLiteral("reason")), lenientText(object, QStringLiteral("code"))};
}

std::optional<GraphQLResponseError> GraphQLResponseError::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    GraphQLResponseError entry;
    if (!accountjson::readObject(value, object, error)
        || !accountjson::readText(object, QStringLiteral("message"), entry.message, error))
        return std::nullopt;

    const QJsonValue locations = object.value(QStringLiteral("locations"));
    if (!locations.isUndefined() && !locations.isNull()) {
        if (!locations.isArray()) {
            accountjson::fail(error, accountjson::mistyped(QStringLiteral("locations"), "a list"));
            return std::nullopt;
        }
        QList<GraphQLErrorLocation> list;
        for (const QJsonValue& item : locations.toArray()) {
            std::optional<GraphQLErrorLocation> location = GraphQLErrorLocation::fromJson(item, error);
            if (!location)
                return std::nullopt;
            list.append(*location);
        }
        entry.locations = std::move(list);
    }

    const QJsonValue path = object.value(QStringLiteral("path"));
    if (!path.isUndefined() && !path.isNull()) {
        if (!path.isArray()) {
            accountjson::fail(error, accountjson::mistyped(QStringLiteral("path"), "a list"));
            return std::nullopt;
        }
        // A path names fields by text and list positions by index.
        QList<PathElement> elements;
        for (const QJsonValue& item : path.toArray()) {
            if (item.isString()) {
                elements.append(item.toString());
            } else if (const std::optional<qint64> index = wholeNumber(item)) {
                elements.append(*index);
            } else {
                accountjson::fail(error, QStringLiteral("an element of \"path\" is neither text nor a list index"));
                return std::nullopt;
            }
        }
        entry.path = std::move(elements);
    }

    const QJsonValue extensions = object.value(QStringLiteral("extensions"));
    if (!extensions.isUndefined() && !extensions.isNull()) {
        entry.extensions = Extensions::fromJson(extensions, error);
        if (!entry.extensions) {
            accountjson::fail(error, accountjson::mistyped(QStringLiteral("extensions"), "an object"));
            return std::nullopt;
        }
    }
    return entry;
}

GraphQLEnvelope GraphQLEnvelope::decode(const QByteArray& body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JsonDecodingError(QStringLiteral("the answer is not JSON: ") + parseError.errorString());
    if (!document.isObject())
        throw JsonDecodingError(QStringLiteral("the answer is not a JSON object"));
    const QJsonObject object = document.object();

    GraphQLEnvelope envelope;
    const QJsonValue errors = object.value(QStringLiteral("errors"));
    if (!errors.isUndefined() && !errors.isNull()) {
        if (!errors.isArray())
            throw JsonDecodingError(accountjson::mistyped(QStringLiteral("errors"), "a list"));
        QList<GraphQLResponseError> entries;
        const QJsonArray array = errors.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            QString error;
            std::optional<GraphQLResponseError> entry = GraphQLResponseError::fromJson(array.at(i), &error);
            if (!entry)
                throw JsonDecodingError(QStringLiteral("errors[%1]: ").arg(i) + error);
            entries.append(std::move(*entry));
        }
        envelope.errors = std::move(entries);
    }
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (!data.isUndefined() && !data.isNull())
        envelope.data = data;
    return envelope;
}
