// The analytics event of a failed account-service operation.
#include "backend/AnalyticsManager.h"

#include "backend/AnalyticsCatalogue.h"
#include "backend/GraphQLError.h"
#include "backend/JsonDecodingError.h"
#include "backend/URLError.h"
#include "platform/Error.h"

#include <optional>

namespace {

// What the event says about the type of failure; the status is set only where an HTTP status is
// known.
struct ErrorKind {
    QString kind;
    std::optional<int> httpStatus;
};

// Sorts by the exception's dynamic type, so the error has to arrive as a reference to the thrown
// object. A copy sliced to std::exception would end up as "unknown".
ErrorKind kindOf(const std::exception& error)
{
    if (const auto* graphQL = dynamic_cast<const GraphQLError*>(&error)) {
        switch (graphQL->kind()) {
        case GraphQLError::Kind::httpError:
            return {QStringLiteral("http"), graphQL->statusCode()};
        // Errors with and without a code of their own are counted together.
        case GraphQLError::Kind::graphQLError:
        case GraphQLError::Kind::coded:
            return {QStringLiteral("graphql"), std::nullopt};
        case GraphQLError::Kind::decodingError:
            return {QStringLiteral("decoding"), std::nullopt};
        case GraphQLError::Kind::invalidResponse:
        case GraphQLError::Kind::noData:
            return {QStringLiteral("invalid_response"), std::nullopt};
        // Shares its name with the URLError result below, so lost connections count as one kind
        // whichever class reports them.
        case GraphQLError::Kind::noInternet:
            return {QStringLiteral("transport"), std::nullopt};
        case GraphQLError::Kind::unauthorized:
            // The status is written out here because this kind stands for it by itself; only
            // httpError asks the error for its number.
            return {QStringLiteral("unauthorized"), 401};
        case GraphQLError::Kind::deviceRevoked:
            return {QStringLiteral("device_revoked"), std::nullopt};
        case GraphQLError::Kind::encodingError:
            return {QStringLiteral("encoding"), std::nullopt};
        }
    }
    // A decoding failure thrown directly gets the same name as one wrapped in a GraphQLError.
    if (dynamic_cast<const JsonDecodingError*>(&error))
        return {QStringLiteral("decoding"), std::nullopt};
    if (dynamic_cast<const URLError*>(&error))
        return {QStringLiteral("transport"), std::nullopt};
    // Other exception types are still reported, with the message as the only clue to their origin.
    return {QStringLiteral("unknown"), std::nullopt};
}

} // namespace

void AnalyticsManager::trackVeskIdError(const std::exception& error, const QString& operation)
{
    const ErrorKind kind = kindOf(error);
    QVariantMap properties{
        {QStringLiteral("operation"), operation},
        {QStringLiteral("kind"), kind.kind},
        {QStringLiteral("error_message"), AnalyticsCatalogue::errorMessage(platform::describeError(error))},
    };
    // The key is left out when there is no status, so its presence alone tells that one was known.
    // An httpError with status 500 sends kind "http" and http_status 500; a URLError sends kind
    // "transport" and no status.
    if (kind.httpStatus)
        properties.insert(QStringLiteral("http_status"), *kind.httpStatus);
    capture(AnalyticsEvent::veskIdError, properties);
}
