#pragma once

#include "backend/URLError.h"
#include "backend/VeskIdError.h"

#include <QString>

#include <exception>
#include <optional>

// Turns any error that reaches the account client into a VeskIdError, so that sign-in failures show one
// family of texts, and gives the short server code of an error for analytics. Pure functions.
namespace ErrorHandler {

// A VeskIdError unchanged; a URLError by its code; an HTTPResponseError by its status; anything else a
// networkError carrying the error's description.
VeskIdError map(const std::exception& error);
VeskIdError mapURLError(const URLError& error);
VeskIdError mapHTTPStatus(int statusCode, const std::optional<QString>& message = std::nullopt);
// The server code of the mapped error ("UNAUTHORIZED", "FORBIDDEN", "NOT_FOUND", "AUTH_CANCELLED"), or
// nothing.
std::optional<QString> errorCode(const std::exception& error);

} // namespace ErrorHandler
