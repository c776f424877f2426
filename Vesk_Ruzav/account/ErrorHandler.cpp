#include "account/ErrorHandler.h"

#include "backend/HTTPResponseError.h"
#include "platform/Error.h"

namespace ErrorHandler {

VeskIdError map(const std::exception& error)
{
    if (const auto* account = dynamic_cast<const VeskIdError*>(&error))
        return *account;
    if (const auto* loading = dynamic_cast<const URLError*>(&error))
        return mapURLError(*loading);
    if (const auto* http = dynamic_cast<const HTTPResponseError*>(&error))
        return mapHTTPStatus(http->statusCode, http->message);
    return VeskIdError::networkError(platform::describeError(error));
}

VeskIdError mapURLError(const URLError& error)
{
    switch (error.code()) {
    case URLError::Code::timedOut:
        return VeskIdError::of(VeskIdError::Kind::requestTimeout);
    case URLError::Code::notConnectedToInternet:
    case URLError::Code::networkConnectionLost:
        return VeskIdError::networkError(QStringLiteral("No internet connection"));
    case URLError::Code::cannotFindHost:
    case URLError::Code::cannotConnectToHost:
        return VeskIdError::networkError(QStringLiteral("Cannot connect to server"));
    case URLError::Code::cancelled:
        return VeskIdError::of(VeskIdError::Kind::authCancelled);
    case URLError::Code::secureConnectionFailed:
    case URLError::Code::other:
        break;
    }
    return VeskIdError::networkError(error.localizedDescription());
}

VeskIdError mapHTTPStatus(int statusCode, const std::optional<QString>& message)
{
    switch (statusCode) {
    case 401:
        return VeskIdError::of(VeskIdError::Kind::unauthorized);
    case 403:
        return VeskIdError::of(VeskIdError::Kind::forbidden);
    case 404:
        return VeskIdError::of(VeskIdError::Kind::notFound);
    case 429:
        return VeskIdError::of(VeskIdError::Kind::rateLimitExceeded);
    default:
        break;
    }
    if (statusCode >= 500 && statusCode <= 599)
        return VeskIdError::serverError(statusCode, message.value_or(QStringLiteral("Server error")));
    return VeskIdError::networkError(QStringLiteral("HTTP ") + QString::number(statusCode) + QStringLiteral(": ")
                                     + message.value_or(QStringLiteral("Unknown error")));
}

std::optional<QString> errorCode(const std::exception& error)
{
    return map(error).code();
}

} // namespace ErrorHandler
