/*
 * Defines the account error as a value made of a kind, a message and a status code. Objects are
 * made through the static functions, which pair each kind with the data its text needs, since the
 * constructor is private. Readers then ask for the kind, the text or the optional code.
 */
#pragma once

#include "platform/Error.h"

#include <QString>

#include <optional>

// The account errors, each with its user-facing text and, for a few, the server's code.
class VeskIdError : public platform::Error {
public:
    // The enumeration is scoped because several static functions below carry the same names as its
    // values; unscoped, the two would clash inside the class.
    enum class Kind {
        networkError,
        serverError,
        authenticationFailed,
        deviceRegistrationFailed,
        invalidConfiguration,
        missingParameter,
        storageError,
        presentationFailed,
        requestTimeout,
        invalidResponse,
        unauthorized,
        forbidden,
        notFound,
        rateLimitExceeded,
        tokenExpired,
        invalidToken,
        refreshFailed,
        authCancelled,
        noTopViewController,
    };

    // The braces call the private constructor implicitly, here and in the functions below, so
    // making that constructor explicit would stop them compiling.
    static VeskIdError networkError(QString message) { return {Kind::networkError, std::move(message)}; }
    static VeskIdError serverError(int statusCode, QString message)
    {
        return {Kind::serverError, std::move(message), statusCode};
    }
    static VeskIdError authenticationFailed(QString message) { return {Kind::authenticationFailed, std::move(message)}; }
    static VeskIdError deviceRegistrationFailed(QString message)
    {
        return {Kind::deviceRegistrationFailed, std::move(message)};
    }
    static VeskIdError invalidConfiguration(QString message) { return {Kind::invalidConfiguration, std::move(message)}; }
    static VeskIdError missingParameter(QString message) { return {Kind::missingParameter, std::move(message)}; }
    static VeskIdError storageError(QString message) { return {Kind::storageError, std::move(message)}; }
    static VeskIdError presentationFailed(QString message) { return {Kind::presentationFailed, std::move(message)}; }
    // Meant for the kinds with a fixed text. A kind that expects a message would show only its
    // prefix: of(Kind::storageError) reads "Storage error: ".
    static VeskIdError of(Kind kind) { return {kind, {}}; }

    Kind kind() const { return m_kind; }
    // The carried message (cases with a message) and status code (serverError).
    QString message() const { return m_message; }
    // Zero for every kind made without a status, so check kind() before using it.
    int statusCode() const { return m_statusCode; }

    QString errorDescription() const;
    std::optional<QString> code() const;

    // Lets code that knows only platform::Error show the same text.
    QString localizedDescription() const override { return errorDescription(); }

private:
    VeskIdError(Kind kind, QString message, int statusCode = 0)
        : m_kind(kind)
        , m_message(std::move(message))
        , m_statusCode(statusCode)
    {
    }

    Kind m_kind;
    QString m_message;
    int m_statusCode;
};
