/*
 * Answers sign-in, GraphQL and token-refresh requests with fixed account data and tokens made on
 * the spot. The HTTP server hands each parsed request to serve(), which picks signInPage(),
 * graphQL() or refresh() by path and method. Two strings tie these together: the sign-in page and
 * a refresh replace the accepted access token, which graphQL() compares with the request's header.
 * A refresh succeeds only after grantRefreshToken() has issued a token, since the sign-in redirect
 * carries none.
 */
#include "app/TrialAccountService.h"

#include "profile/ReferralService.h"

#include "backend/VeskIdGraphQLQueries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QUuid>

namespace {

using Request = TrialHttpServer::Request;
using Response = TrialHttpServer::Response;

Response json(int status, const QJsonObject& body)
{
    return Response{status, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", {}};
}

Response graphQLError(int status, const QString& message)
{
    return json(status, QJsonObject{{QStringLiteral("errors"), QJsonArray{QJsonObject{{QStringLiteral("message"), message}}}}});
}

// The random UUID makes each token new, and the kind stays readable in front of it: "access" gives
// "trial-access-" followed by the UUID.
QString newToken(const char* kind)
{
    return QStringLiteral("trial-%1-%2").arg(QLatin1String(kind), QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// A device record as the mutations return it, from the request's variables.
QJsonObject deviceRecord(const QString& id, const QJsonObject& variables)
{
    // The defaults apply when a variable is missing or not a string: without a name and type the
    // device becomes "Mac" of type "MAC". A missing uniqueDeviceId comes back as an empty string.
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("uniqueDeviceId"), variables.value(QStringLiteral("uniqueDeviceId")).toString()},
                       {QStringLiteral("deviceName"), variables.value(QStringLiteral("deviceName")).toString(QStringLiteral("Mac"))},
                       {QStringLiteral("deviceType"), variables.value(QStringLiteral("deviceType")).toString(QStringLiteral("MAC"))}};
}

} // namespace

TrialAccountService::TrialAccountService(QObject* parent)
    : QObject(parent)
    , m_server(new TrialHttpServer([this](const Request& request) { return serve(request); }, this))
{
}

TrialAccountService::~TrialAccountService() = default;

bool TrialAccountService::start()
{
    return m_server->start();
}

QUrl TrialAccountService::rootAddress() const
{
    return m_server->url(QStringLiteral("/"));
}

QString TrialAccountService::grantRefreshToken()
{
    // One refresh token is held at a time, so granting a new one makes the previous one useless.
    // The access token is left alone.
    m_refreshToken = newToken("refresh");
    return m_refreshToken;
}

void TrialAccountService::expireAccessToken()
{
    // The refresh token stays valid, so the application can still recover through refresh().
    m_acceptedAccessToken.clear();
}

Response TrialAccountService::serve(const Request& request)
{
    // Paths must match exactly. A known path with the wrong method gets 405, and any other path
    // gets 404.
    if (request.path == "/")
        return request.method == "GET" ? signInPage(request) : Response{405, "GET only", "text/plain", {}};
    if (request.path == "/graphql")
        return request.method == "POST" ? graphQL(request) : Response{405, "POST only", "text/plain", {}};
    if (request.path == "/api/auth/refresh")
        return request.method == "POST" ? refresh(request) : Response{405, "POST only", "text/plain", {}};
    return Response{404, "not found", "text/plain", {}};
}

Response TrialAccountService::signInPage(const Request& request)
{
    const QString returnURL = QUrlQuery(QString::fromLatin1(request.query))
                                  .queryItemValue(QStringLiteral("returnUrl"), QUrl::FullyDecoded);
    QUrl callback(returnURL, QUrl::StrictMode);
    // The browser needs an absolute address to go back to, so a relative one is refused before any
    // token is issued.
    if (returnURL.isEmpty() || !callback.isValid() || callback.isRelative())
        return Response{400, "the sign-in page needs a returnUrl", "text/plain", {}};

    // The user signs in at once; the browser goes back to the application with the new session's token.
    m_acceptedAccessToken = newToken("access");
    QUrlQuery query(callback);
    query.addQueryItem(QStringLiteral("token"), m_acceptedAccessToken);
    callback.setQuery(query);
    return Response{302, {}, "text/html", callback.toEncoded()};
}

Response TrialAccountService::graphQL(const Request& request)
{
    // The emptiness test comes first because an empty string means that no token is in force. The
    // comparison is exact, including the case of "Bearer".
    if (m_acceptedAccessToken.isEmpty() || request.header("Authorization") != "Bearer " + m_acceptedAccessToken.toUtf8())
        return graphQLError(401, QStringLiteral("Unauthorized"));

    // A body that is not a JSON object raises no error here: it yields an empty query and empty
    // variables.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString query = body.value(QStringLiteral("query")).toString();
    const QJsonObject variables = body.value(QStringLiteral("variables")).toObject();
    namespace Q = VeskIdGraphQLQueries;
    // Operations are recognised by their whole query text, so even a change of spacing leads to
    // the 400 at the end.
    if (query == Q::getMe) {
        const QJsonObject me{{QStringLiteral("id"), QLatin1String(userID)},
                             {QStringLiteral("name"), QLatin1String(userName)},
                             {QStringLiteral("status"), QStringLiteral("ACTIVE")},
                             {QStringLiteral("devices"), QJsonArray{}},
                             {QStringLiteral("metadata"), QJsonArray{}}};
        return json(200, QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("me"), me}}}});
    }
    if (query == Q::createDevice) {
        // Only the count is kept, not the record: the first device is "trial-device-1", and getMe
        // goes on listing no devices.
        const QString id = QStringLiteral("trial-device-%1").arg(++m_devices);
        return json(200, QJsonObject{{QStringLiteral("data"),
                                      QJsonObject{{QStringLiteral("createDevice"), deviceRecord(id, variables)}}}});
    }
    if (query == Q::updateFirebaseToken) {
        // Names the device created last. Before any createDevice the count is 0, and qMax makes
        // the answer "trial-device-1".
        const QString id = QStringLiteral("trial-device-%1").arg(qMax(m_devices, 1));
        return json(200, QJsonObject{{QStringLiteral("data"),
                                      QJsonObject{{QStringLiteral("updateFirebaseToken"), deviceRecord(id, variables)}}}});
    }
    // The amounts agree with one another: 24.5 available and 12 withdrawn make the 36.5 earned.
    // Changing one means changing another.
    if (query == ReferralService::query()) {
        // The signed-in account takes part in the referral programme.
        const QJsonObject referral{{QStringLiteral("code"), QStringLiteral("TRIAL26")},
                                   {QStringLiteral("link"), rootAddress().toString() + QStringLiteral("r/TRIAL26")},
                                   {QStringLiteral("commissionRate"), 0.2},
                                   {QStringLiteral("totalPurchases"), 3},
                                   {QStringLiteral("totalRegistrations"), 12},
                                   {QStringLiteral("totalEarnings"), 36.5},
                                   {QStringLiteral("availableBalance"), 24.5},
                                   {QStringLiteral("totalWithdrawn"), 12},
                                   {QStringLiteral("status"), QStringLiteral("active")}};
        return json(200, QJsonObject{{QStringLiteral("data"),
                                      QJsonObject{{QStringLiteral("me"), QJsonObject{{QStringLiteral("referral"), referral}}}}}});
    }
    return graphQLError(400, QStringLiteral("Unknown operation"));
}

Response TrialAccountService::refresh(const Request& request)
{
    // Counted before the token is checked, so that refusals are included.
    ++m_refreshesAnswered;
    const QString presented =
        QJsonDocument::fromJson(request.body).object().value(QStringLiteral("refresh_token")).toString();
    // A body without a refresh_token reads as an empty string, which would equal an ungranted
    // token; the emptiness test prevents that match.
    if (m_refreshToken.isEmpty() || presented != m_refreshToken)
        return json(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_grant")}});

    // Both tokens change together, so a refresh token works once: presenting the same one again
    // gets "invalid_grant".
    m_acceptedAccessToken = newToken("access");
    m_refreshToken = newToken("refresh");
    // The lifetimes are only reported to the client; no timer here ends a token when they run out.
    return json(200, QJsonObject{{QStringLiteral("token"), m_acceptedAccessToken},
                                 {QStringLiteral("refresh_token"), m_refreshToken},
                                 {QStringLiteral("expires_in"), accessLifetime},
                                 {QStringLiteral("refresh_expires_in"), refreshLifetime}});
}
