#pragma once

#include "backend/JsonDecodingError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The envelope of every answer of the account service's GraphQL API, and its error entries. Read from
// JSON only; decoding is all-or-nothing: one bad error entry, or a data member that does not decode as the
// operation's record, makes the whole answer undecodable (JsonDecodingError).

// A position in the operation text.
struct GraphQLErrorLocation {
    qint64 line = 0;
    qint64 column = 0;

    bool operator==(const GraphQLErrorLocation&) const = default;
    static std::optional<GraphQLErrorLocation> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// One error entry of an answer.
struct GraphQLResponseError {
    // The service's machine-readable details. Both members are read leniently: missing, null or of another
    // type reads as absent.
    struct Extensions {
        std::optional<QString> reason; // e.g. "DEVICE_REVOKED"
        std::optional<QString> code;   // e.g. an access-request refusal code
        bool operator==(const Extensions&) const = default;
        static std::optional<Extensions> fromJson(const QJsonValue& value, QString* error = nullptr);
    };

    // A path element names a field (text) or a list index (whole number).
    using PathElement = std::variant<QString, qint64>;

    QString message;
    std::optional<QList<GraphQLErrorLocation>> locations;
    std::optional<QList<PathElement>> path;
    std::optional<Extensions> extensions;

    bool operator==(const GraphQLResponseError&) const = default;
    static std::optional<GraphQLResponseError> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// How the data record T of an operation is read: T::fromJson(value, error) unless specialised. A raw
// QJsonObject or QJsonValue may serve as T for operations whose callers read the JSON themselves.
template <typename T>
struct GraphQLDataCoding {
    static std::optional<T> fromJson(const QJsonValue& value, QString* error) { return T::fromJson(value, error); }
};

template <>
struct GraphQLDataCoding<QJsonObject> {
    static std::optional<QJsonObject> fromJson(const QJsonValue& value, QString* error)
    {
        if (!value.isObject()) {
            if (error)
                *error = QStringLiteral("the member \"data\" is not an object");
            return std::nullopt;
        }
        return value.toObject();
    }
};

template <>
struct GraphQLDataCoding<QJsonValue> {
    static std::optional<QJsonValue> fromJson(const QJsonValue& value, QString*) { return value; }
};

// The envelope with its data member still as JSON: what the request road decodes first.
struct GraphQLEnvelope {
    std::optional<QJsonValue> data; // absent when missing or null
    std::optional<QList<GraphQLResponseError>> errors;

    // Throws JsonDecodingError when the bytes are not a JSON object or an error entry does not decode.
    static GraphQLEnvelope decode(const QByteArray& body);
};

template <typename T>
struct GraphQLResponse {
    std::optional<T> data;
    std::optional<QList<GraphQLResponseError>> errors;

    // Throws JsonDecodingError (see the rules above).
    static GraphQLResponse decode(const QByteArray& body)
    {
        GraphQLEnvelope envelope = GraphQLEnvelope::decode(body);
        GraphQLResponse response;
        response.errors = std::move(envelope.errors);
        if (envelope.data) {
            QString error;
            response.data = GraphQLDataCoding<T>::fromJson(*envelope.data, &error);
            if (!response.data)
                throw JsonDecodingError(QStringLiteral("data: ") + error);
        }
        return response;
    }
};
