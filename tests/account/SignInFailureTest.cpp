#include "account/SignInFailure.h"

#include "backend/GraphQLError.h"
#include "backend/HTTPResponseError.h"
#include "backend/URLError.h"
#include "backend/VeskIdError.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

// The failures the browser flow and the service road raise, each to its line; a service's message is
// passed on trimmed, and a failure without a name (a blank message included) gives no line.
TEST(SignInFailure, EachFailureToItsLine)
{
    const QString cancelled = "The sign-in in the browser was cancelled or took too long.";
    const QString noBrowser = "Vesk Redav couldn't open your web browser.";
    const QString offline = "Vesk Redav couldn't reach the account service. Check your internet connection and try again.";
    const QString slow = "The account service took too long to answer. Please try again.";
    const QString down = "The account service is having a problem. Please try again later.";
    const QString refused = "The account service didn't accept this sign-in. Please sign in again.";
    const QString tooMany = "Too many sign-in attempts. Please wait a moment and try again.";
    const struct {
        const char* name;
        std::function<QString()> reason;
        QString expected;
    } cases[] = {
        {"cancelled", [] { return SignInFailure::reason(VeskIdError::of(VeskIdError::Kind::authCancelled)); }, cancelled},
        {"browser refused",
         [] { return SignInFailure::reason(VeskIdError::authenticationFailed("Could not open the browser")); }, noBrowser},
        {"service's word", [] { return SignInFailure::reason(VeskIdError::authenticationFailed("  Wrong school code ")); },
         "Wrong school code"},
        {"time-out", [] { return SignInFailure::reason(URLError(URLError::Code::timedOut)); }, slow},
        {"no network", [] { return SignInFailure::reason(URLError(URLError::Code::notConnectedToInternet)); }, offline},
        {"TLS", [] { return SignInFailure::reason(URLError(URLError::Code::secureConnectionFailed)); }, offline},
        {"offline GraphQL", [] { return SignInFailure::reason(GraphQLError::noInternet()); }, offline},
        {"HTTP 502", [] { return SignInFailure::reason(GraphQLError::httpError(502)); }, down},
        {"HTTP 429", [] { return SignInFailure::reason(GraphQLError::httpError(429)); }, tooMany},
        {"rate limit", [] { return SignInFailure::reason(VeskIdError::of(VeskIdError::Kind::rateLimitExceeded)); }, tooMany},
        {"expired", [] { return SignInFailure::reason(VeskIdError::of(VeskIdError::Kind::tokenExpired)); }, refused},
        {"REST message", [] { return SignInFailure::reason(HTTPResponseError(400, QStringLiteral("Email not verified"))); },
         "Email not verified"},
        {"REST 403", [] { return SignInFailure::reason(HTTPResponseError(403)); }, refused},
        {"blank GraphQL message", [] { return SignInFailure::reason(GraphQLError::graphQLError("  ")); }, ""},
        {"storage", [] { return SignInFailure::reason(VeskIdError::storageError("keyring locked")); },
         "Vesk Redav couldn't keep the sign-in on this computer."},
        {"anything else", [] { return SignInFailure::reason(std::runtime_error("boom")); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reason(), c.expected);
    }
    for (const auto& c : cases) {
        const QString line = c.reason();
        if (!line.isEmpty() && line != "Wrong school code" && line != "Email not verified")
            EXPECT_TRUE(SignInFailure::texts().contains(line)) << c.name;
    }
}
