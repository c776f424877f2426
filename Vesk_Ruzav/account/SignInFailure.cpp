#include "account/SignInFailure.h"

#include "backend/GraphQLError.h"
#include "backend/HTTPResponseError.h"
#include "backend/URLError.h"
#include "backend/VeskIdError.h"

#include <QtGlobal>

// The helpers live inside the named namespace so that no other file of the unity build shares their names.
namespace SignInFailure {
namespace {

// The text keys; the catalogues carry them in every language that has them.
const char* const cancelledText = QT_TRID_NOOP("The sign-in in the browser was cancelled or took too long.");
const char* const noBrowserText = QT_TRID_NOOP("Vesk Redav couldn't open your web browser.");
const char* const badCallbackText = QT_TRID_NOOP("The browser came back without a valid sign-in. Please try again.");
const char* const offlineText =
    QT_TRID_NOOP("Vesk Redav couldn't reach the account service. Check your internet connection and try again.");
const char* const slowText = QT_TRID_NOOP("The account service took too long to answer. Please try again.");
const char* const serviceDownText = QT_TRID_NOOP("The account service is having a problem. Please try again later.");
const char* const refusedText = QT_TRID_NOOP("The account service didn't accept this sign-in. Please sign in again.");
const char* const tooManyText = QT_TRID_NOOP("Too many sign-in attempts. Please wait a moment and try again.");
const char* const unreadableText = QT_TRID_NOOP("The account service sent an answer Vesk Redav couldn't read.");
const char* const notStoredText = QT_TRID_NOOP("Vesk Redav couldn't keep the sign-in on this computer.");
const char* const revokedText = QT_TRID_NOOP("This computer was removed from its organisation.");

QString key(const char* text)
{
    return QString::fromUtf8(text);
}

QString ofStatus(int status)
{
    if (status == 401 || status == 403)
        return key(refusedText);
    if (status == 429)
        return key(tooManyText);
    if (status == 408 || status == 504)
        return key(slowText);
    if (status >= 500)
        return key(serviceDownText);
    return {};
}

QString ofAccountError(const VeskIdError& error)
{
    using Kind = VeskIdError::Kind;
    switch (error.kind()) {
    case Kind::authCancelled:
        return key(cancelledText);
    case Kind::presentationFailed:
    case Kind::noTopViewController:
        return key(noBrowserText);
    case Kind::authenticationFailed:
        // The browser flow's one failure of its own; any other carries the service's word.
        return error.message() == QLatin1String("Could not open the browser") || error.message().trimmed().isEmpty()
                   ? key(noBrowserText)
                   : error.message().trimmed();
    case Kind::invalidResponse:
    case Kind::invalidToken:
    case Kind::missingParameter:
        return key(badCallbackText);
    case Kind::networkError:
        return key(offlineText);
    case Kind::requestTimeout:
        return key(slowText);
    case Kind::serverError:
        return key(serviceDownText);
    case Kind::unauthorized:
    case Kind::forbidden:
    case Kind::tokenExpired:
    case Kind::refreshFailed:
        return key(refusedText);
    case Kind::rateLimitExceeded:
        return key(tooManyText);
    case Kind::storageError:
        return key(notStoredText);
    case Kind::notFound:
    case Kind::deviceRegistrationFailed:
    case Kind::invalidConfiguration:
        break;
    }
    return {};
}

QString ofGraphQLError(const GraphQLError& error)
{
    using Kind = GraphQLError::Kind;
    switch (error.kind()) {
    case Kind::graphQLError:
    case Kind::coded:
        if (!error.message().trimmed().isEmpty())
            return error.message().trimmed();
        return {};
    case Kind::httpError:
        return ofStatus(error.statusCode());
    case Kind::noInternet:
        return key(offlineText);
    case Kind::unauthorized:
        return key(refusedText);
    case Kind::deviceRevoked:
        return key(revokedText);
    case Kind::decodingError:
    case Kind::invalidResponse:
    case Kind::noData:
        return key(unreadableText);
    case Kind::encodingError:
        break;
    }
    return {};
}

QString ofURLError(const URLError& error)
{
    switch (error.code()) {
    case URLError::Code::timedOut:
        return key(slowText);
    case URLError::Code::cancelled:
        return key(cancelledText);
    case URLError::Code::notConnectedToInternet:
    case URLError::Code::networkConnectionLost:
    case URLError::Code::cannotFindHost:
    case URLError::Code::cannotConnectToHost:
    case URLError::Code::secureConnectionFailed:
    case URLError::Code::other:
        break;
    }
    return key(offlineText);
}

} // namespace

QString reason(const std::exception& error)
{
    if (const auto* account = dynamic_cast<const VeskIdError*>(&error))
        return ofAccountError(*account);
    if (const auto* graphQL = dynamic_cast<const GraphQLError*>(&error))
        return ofGraphQLError(*graphQL);
    if (const auto* loading = dynamic_cast<const URLError*>(&error))
        return ofURLError(*loading);
    if (const auto* http = dynamic_cast<const HTTPResponseError*>(&error)) {
        if (http->message && !http->message->trimmed().isEmpty())
            return http->message->trimmed();
        return ofStatus(http->statusCode);
    }
    return {};
}

QStringList texts()
{
    QStringList keys;
    for (const char* text : {cancelledText, noBrowserText, badCallbackText, offlineText, slowText, serviceDownText,
                             refusedText, tooManyText, unreadableText, notStoredText, revokedText})
        keys << key(text);
    return keys;
}

} // namespace SignInFailure
