#pragma once

#include "platform/Error.h"

#include <QString>

#include <exception>
#include <memory>

// The one error type of the GraphQL road, with a fixed English text for each case (never localised).
// Readers tell values apart by kind() and payload; the road never wraps one GraphQLError in another.
class GraphQLError : public platform::Error {
public:
    enum class Kind {
        httpError,
        graphQLError,
        coded,
        decodingError,
        invalidResponse,
        noData,
        noInternet,
        unauthorized,
        deviceRevoked,
        encodingError,
    };

    static GraphQLError httpError(int statusCode) { return GraphQLError(Kind::httpError, {}, {}, statusCode); }
    static GraphQLError graphQLError(QString message) { return GraphQLError(Kind::graphQLError, std::move(message)); }
    static GraphQLError coded(QString code, QString message)
    {
        return GraphQLError(Kind::coded, std::move(message), std::move(code));
    }
    template <typename E>
    static GraphQLError decodingError(const E& wrapped)
    {
        GraphQLError error(Kind::decodingError);
        error.m_wrapped = std::make_shared<E>(wrapped);
        return error;
    }
    static GraphQLError invalidResponse() { return GraphQLError(Kind::invalidResponse); }
    static GraphQLError noData() { return GraphQLError(Kind::noData); }
    static GraphQLError noInternet() { return GraphQLError(Kind::noInternet); }
    static GraphQLError unauthorized() { return GraphQLError(Kind::unauthorized); }
    static GraphQLError deviceRevoked() { return GraphQLError(Kind::deviceRevoked); }
    static GraphQLError encodingError() { return GraphQLError(Kind::encodingError); }

    Kind kind() const { return m_kind; }
    int statusCode() const { return m_statusCode; }  // httpError
    QString message() const { return m_message; }    // graphQLError, coded
    QString code() const { return m_code; }          // coded
    const std::exception* wrapped() const { return m_wrapped.get(); } // decodingError

    QString errorDescription() const;
    QString localizedDescription() const override { return errorDescription(); }

private:
    explicit GraphQLError(Kind kind, QString message = {}, QString code = {}, int statusCode = 0)
        : m_kind(kind)
        , m_message(std::move(message))
        , m_code(std::move(code))
        , m_statusCode(statusCode)
    {
    }

    Kind m_kind;
    QString m_message;
    QString m_code;
    int m_statusCode;
    std::shared_ptr<const std::exception> m_wrapped;
};
