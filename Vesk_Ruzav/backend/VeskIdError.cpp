/*
 * Gives each account error its user-facing text and, for four kinds, a code string. Both methods
 * switch on the kind alone; the message and status code only fill in the text.
 */
#include "backend/VeskIdError.h"

QString VeskIdError::errorDescription() const
{
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a new kind that has no text yet.
    switch (m_kind) {
    // The message stands alone here without a prefix, so an empty message gives an empty
    // description.
    case Kind::networkError:
        return m_message;
    case Kind::serverError:
        // Status 503 with the message "busy" reads "Server error (503): busy".
        return QStringLiteral("Server error (") + QString::number(m_statusCode) + QStringLiteral("): ") + m_message;
    case Kind::authenticationFailed:
        return QStringLiteral("Authentication failed: ") + m_message;
    case Kind::deviceRegistrationFailed:
        return QStringLiteral("Device registration failed: ") + m_message;
    case Kind::invalidConfiguration:
        return QStringLiteral("Invalid configuration: ") + m_message;
    case Kind::missingParameter:
        return QStringLiteral("Missing parameter: ") + m_message;
    case Kind::storageError:
        return QStringLiteral("Storage error: ") + m_message;
    case Kind::presentationFailed:
        return QStringLiteral("Presentation failed: ") + m_message;
    // From here down the texts are fixed and a carried message is not shown.
    case Kind::requestTimeout:
        return QStringLiteral("Request timed out. Please try again.");
    case Kind::invalidResponse:
        return QStringLiteral("Invalid response from server");
    case Kind::unauthorized:
        return QStringLiteral("Authentication required. Please login again.");
    case Kind::forbidden:
        return QStringLiteral("Access denied");
    case Kind::notFound:
        return QStringLiteral("Resource not found");
    case Kind::rateLimitExceeded:
        return QStringLiteral("Rate limit exceeded. Please try again later.");
    case Kind::tokenExpired:
        return QStringLiteral("Session expired. Please login again.");
    case Kind::invalidToken:
        return QStringLiteral("Invalid authentication token");
    case Kind::refreshFailed:
        return QStringLiteral("Failed to refresh session");
    case Kind::authCancelled:
        return QStringLiteral("Authentication was cancelled");
    case Kind::noTopViewController:
        return QStringLiteral("Cannot find top view controller");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// Kinds that sound close may differ here: unauthorized has a code, while tokenExpired and
// invalidToken have none. Callers must therefore be ready for an absent code and use kind() to
// tell the rest apart.
std::optional<QString> VeskIdError::code() const
{
    switch (m_kind) {
    case Kind::unauthorized:
        return QStringLiteral("UNAUTHORIZED");
    case Kind::forbidden:
        return QStringLiteral("FORBIDDEN");
    case Kind::notFound:
        return QStringLiteral("NOT_FOUND");
    case Kind::authCancelled:
        return QStringLiteral("AUTH_CANCELLED");
    default:
        return std::nullopt;
    }
}
