#pragma once

#include <QString>

#include <exception>
#include <optional>

// A failed HTTP exchange: its status code and, when the service sent one, its message. It has no text of
// its own; the account error mapping turns it into a VeskIdError by its status code.
class HTTPResponseError : public std::exception {
public:
    explicit HTTPResponseError(int statusCode, std::optional<QString> message = std::nullopt)
        : statusCode(statusCode)
        , message(std::move(message))
    {
    }

    const char* what() const noexcept override { return "HTTPResponseError"; }

    int statusCode;
    std::optional<QString> message;
};
