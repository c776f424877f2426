#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The error body of a refused session refresh: {"error": text, "reason": optional text}. A body without
// a textual "error" (or with a "reason" that is not text) does not decode, and counts as no body.
struct RefreshErrorBody {
    QString error;
    std::optional<QString> reason;

    bool operator==(const RefreshErrorBody&) const = default;
    static std::optional<RefreshErrorBody> fromJsonData(const QByteArray& body);
};

// The pure rules of renewing the account session: how the answer to a refresh request is sorted, and the
// code by which a GraphQL error entry says the session is in doubt.
namespace RefreshTokenFlow {

enum class Outcome {
    rotated,       // new tokens stored
    sessionLost,   // the session is gone and was cleared
    transient,     // nothing changed; try again later
    deviceRemoved, // this child's Mac was removed from the parent's account; session cleared and handled
};

QString outcomeName(Outcome outcome);

// The outcome for an answer's HTTP status (nothing when the answer was not HTTP) and decoded error body.
// Texts compare exactly, letter case included.
Outcome classify(std::optional<int> httpStatus, const std::optional<RefreshErrorBody>& body);

// The machine code of an error entry that says the request was not authenticated. Besides an HTTP 401,
// it is the only sign of a session in doubt in a GraphQL answer: an entry's message never is one.
inline constexpr const char* unauthenticatedCode = "UNAUTHENTICATED";

} // namespace RefreshTokenFlow
