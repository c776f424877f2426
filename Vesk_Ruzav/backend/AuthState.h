#pragma once

#include "backend/VeskIdError.h"

#include <QString>

#include <optional>

// The account session state: signed in with an access token, failed, signed out, or under way.
class AuthState {
public:
    enum class Kind { authenticated, error, unauthenticated, authenticating };

    static AuthState authenticated(QString accessToken) { return AuthState(Kind::authenticated, std::move(accessToken)); }
    static AuthState error(VeskIdError error) { return AuthState(std::move(error)); }
    static AuthState unauthenticated() { return AuthState(Kind::unauthenticated); }
    static AuthState authenticating() { return AuthState(Kind::authenticating); }

    Kind kind() const { return m_kind; }
    bool isAuthenticated() const { return m_kind == Kind::authenticated; }
    // The token while authenticated; nothing in the three other states.
    std::optional<QString> accessToken() const;
    // The error of the error state; nothing otherwise.
    const std::optional<VeskIdError>& carriedError() const { return m_error; }

    // Tokens compare by text; errors only by their codes (two errors without a code are equal).
    friend bool operator==(const AuthState& a, const AuthState& b);

private:
    explicit AuthState(Kind kind, QString token = {})
        : m_kind(kind)
        , m_token(std::move(token))
    {
    }
    explicit AuthState(VeskIdError error)
        : m_kind(Kind::error)
        , m_error(std::move(error))
    {
    }

    Kind m_kind;
    QString m_token;
    std::optional<VeskIdError> m_error;
};
