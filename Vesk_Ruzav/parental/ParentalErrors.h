#pragma once

#include <QString>

#include <exception>

// How the parental client tells a cancelled request from a failure, and what it shows of a failure.

// True when the error is a cancelled request: a URLError of kind `cancelled` (the GraphQL road throws one
// when its exchange is aborted). Decided by the error's type and kind alone, never by the words of a
// message: a server text that says "cancelled" is a failure like any other. False for a null pointer.
bool isCancellation(const std::exception_ptr& error);

// The error's user-readable description: the localised one of a platform::Error (a GraphQLError's
// fixed text, a URLError's), what() of any other std::exception, a generic text otherwise.
QString parentalErrorDescription(const std::exception_ptr& error);
