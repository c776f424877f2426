/*
 * Checks how transport, HTTP and GraphQL failures are turned into a single account error type. A
 * table pairs a deferred conversion with the kind, description and optional code it must give, and
 * one loop runs the rows and compares the three values. Separate assertions then ask the handler
 * for the code alone. The rows share no state, so their order does not matter.
 */
#include "account/ErrorHandler.h"
#include "backend/GraphQLError.h"
#include "backend/HTTPResponseError.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ErrorHandler, MapsEveryErrorToAnAccountError)
{
    const struct {
        const char* name;
        // The inputs have different types, so each row wraps its call in a lambda; std::function
        // gives the rows one signature and delays the conversion until the loop runs it.
        std::function<VeskIdError()> map;
        VeskIdError::Kind kind;
        QString description;
        // std::nullopt means the error must carry no code at all: a time-out is told apart by its
        // kind only, while a 401 must also give UNAUTHORIZED.
        std::optional<QString> code;
    } cases[] = {
        {"account error unchanged", [] { return ErrorHandler::map(VeskIdError::storageError("disk")); },
         VeskIdError::Kind::storageError, "Storage error: disk", std::nullopt},
        {"time-out", [] { return ErrorHandler::map(URLError(URLError::Code::timedOut)); }, VeskIdError::Kind::requestTimeout,
         "Request timed out. Please try again.", std::nullopt},
        {"offline", [] { return ErrorHandler::map(URLError(URLError::Code::notConnectedToInternet)); },
         VeskIdError::Kind::networkError, "No internet connection", std::nullopt},
        {"connection lost", [] { return ErrorHandler::map(URLError(URLError::Code::networkConnectionLost)); },
         VeskIdError::Kind::networkError, "No internet connection", std::nullopt},
        {"no host", [] { return ErrorHandler::map(URLError(URLError::Code::cannotFindHost)); },
         VeskIdError::Kind::networkError, "Cannot connect to server", std::nullopt},
        {"refused", [] { return ErrorHandler::map(URLError(URLError::Code::cannotConnectToHost)); },
         VeskIdError::Kind::networkError, "Cannot connect to server", std::nullopt},
        {"cancelled", [] { return ErrorHandler::map(URLError(URLError::Code::cancelled)); },
         VeskIdError::Kind::authCancelled, "Authentication was cancelled", QStringLiteral("AUTH_CANCELLED")},
        {"other loading error", [] { return ErrorHandler::map(URLError(URLError::Code::other, "Odd")); },
         VeskIdError::Kind::networkError, "Odd", std::nullopt},
        {"401", [] { return ErrorHandler::map(HTTPResponseError(401)); }, VeskIdError::Kind::unauthorized,
         "Authentication required. Please login again.", QStringLiteral("UNAUTHORIZED")},
        {"403", [] { return ErrorHandler::map(HTTPResponseError(403)); }, VeskIdError::Kind::forbidden, "Access denied",
         QStringLiteral("FORBIDDEN")},
        {"404", [] { return ErrorHandler::map(HTTPResponseError(404)); }, VeskIdError::Kind::notFound,
         "Resource not found", QStringLiteral("NOT_FOUND")},
        {"429", [] { return ErrorHandler::map(HTTPResponseError(429)); }, VeskIdError::Kind::rateLimitExceeded,
         "Rate limit exceeded. Please try again later.", std::nullopt},
        {"503 without message", [] { return ErrorHandler::map(HTTPResponseError(503)); }, VeskIdError::Kind::serverError,
         "Server error (503): Server error", std::nullopt},
        {"500 with message", [] { return ErrorHandler::map(HTTPResponseError(500, QStringLiteral("Down"))); },
         VeskIdError::Kind::serverError, "Server error (500): Down", std::nullopt},
        {"418 with message", [] { return ErrorHandler::map(HTTPResponseError(418, QStringLiteral("Teapot"))); },
         VeskIdError::Kind::networkError, "HTTP 418: Teapot", std::nullopt},
        {"418 without message", [] { return ErrorHandler::map(HTTPResponseError(418)); }, VeskIdError::Kind::networkError,
         "HTTP 418: Unknown error", std::nullopt},
        {"anything else", [] { return ErrorHandler::map(GraphQLError::noData()); }, VeskIdError::Kind::networkError,
         "No data received", std::nullopt},
    };
    // EXPECT lets the later rows run after a mismatch, and the row name tells which one failed. A
    // 503 without a message must fall back to "Server error", giving "Server error (503): Server
    // error", whereas a 418 without one becomes a networkError reading "HTTP 418: Unknown error".
    for (const auto& c : cases) {
        const VeskIdError error = c.map();
        EXPECT_EQ(error.kind(), c.kind) << c.name;
        EXPECT_EQ(error.errorDescription(), c.description) << c.name;
        EXPECT_EQ(error.code(), c.code) << c.name;
    }
    // The shortcut must agree with the code that map attaches to the same input, including the
    // empty optional for a time-out.
    EXPECT_EQ(ErrorHandler::errorCode(HTTPResponseError(401)), QStringLiteral("UNAUTHORIZED"));
    EXPECT_EQ(ErrorHandler::errorCode(URLError(URLError::Code::cancelled)), QStringLiteral("AUTH_CANCELLED"));
    EXPECT_FALSE(ErrorHandler::errorCode(URLError(URLError::Code::timedOut)));
}
