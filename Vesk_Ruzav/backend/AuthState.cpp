/*
 * Reads and compares session states by kind first, since the kind decides whether token or error
 * counts.
 */
#include "backend/AuthState.h"

std::optional<QString> AuthState::accessToken() const
{
    if (m_kind != Kind::authenticated)
        return std::nullopt;
    return m_token;
}

bool operator==(const AuthState& a, const AuthState& b)
{
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case AuthState::Kind::authenticated:
        return a.m_token == b.m_token;
    case AuthState::Kind::error:
        // Only the error factory yields this kind, and it fills m_error, so the dereference is
        // valid.
        return a.m_error->code() == b.m_error->code();
    case AuthState::Kind::unauthenticated:
    case AuthState::Kind::authenticating:
        return true;
    }
    return false;
}
