#include "backend/GraphQLClient.h"

#include "platform/ReplyDeadline.h"

#include "backend/AnalyticsManager.h"
#include "backend/ParentGatedMutation.h"
#include "backend/RefreshTokenFlow.h"
#include "backend/URLError.h"
#include "platform/Clock.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

namespace {

QPointer<GraphQLClient>& sharedGraphQLClient()
{
    static QPointer<GraphQLClient> instance;
    return instance;
}

// A header value must not carry control characters: a value that did (a token from outside input, say)
// could end the header early and smuggle in others.
bool isSafeHeaderValue(const QString& value)
{
    for (QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// Deletes the reply once the attempt is over, unless its manager already took it along.
struct ReplyRelease {
    QPointer<QNetworkReply> reply;
    ~ReplyRelease()
    {
        if (reply)
            reply->deleteLater();
    }
};

} // namespace

GraphQLClient::GraphQLClient(GraphQLAccountContext& context, platform::Clock& clock, AnalyticsManager* analytics,
                             QUrl rootAddress, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_clock(clock)
    , m_analytics(analytics)
    , m_endpoint(AccountServiceAddress::resolve(rootAddress, QStringLiteral("graphql")))
    , m_network(new QNetworkAccessManager(this))
{
    // A redirect is an answer like any other status: following it would carry the bearer token to
    // wherever the answer points.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

GraphQLClient::~GraphQLClient() = default;

GraphQLClient* GraphQLClient::shared()
{
    return sharedGraphQLClient().data();
}

void GraphQLClient::setShared(GraphQLClient* instance)
{
    sharedGraphQLClient() = instance;
}

QCoro::Task<void> GraphQLClient::executeDecoded(QString query, std::optional<QJsonObject> variables, bool isRetry,
                                                DataDecoder decode)
{
    QPointer<GraphQLClient> self(this);
    const GraphQLError::Kind unauthorizedKind = GraphQLError::Kind::unauthorized;

    if (isParentGatedMutation(query)) {
        if (std::optional<QString> parentToken = m_context.parentUnlockToken()) {
            std::exception_ptr failure;
            bool refused = false;
            try {
                co_await performDecoded(query, variables, std::move(parentToken), decode);
                co_return;
            } catch (const GraphQLError& error) {
                if (error.kind() == unauthorizedKind)
                    refused = true;
                else
                    failure = std::current_exception();
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                throw URLError(URLError::Code::cancelled);
            if (refused) {
                // The parent's unlock is no longer good: end it, and nothing more.
                m_context.endParentUnlock();
                throw GraphQLError::unauthorized();
            }
            reportFailure(failure, query);
            std::rethrow_exception(failure);
        }
        if (m_context.deviceRole() == DeviceRole::familyChild)
            throw GraphQLError::unauthorized();
    }

    const std::optional<QString> sentToken = m_context.accessToken();
    std::exception_ptr failure;
    try {
        co_await performDecoded(query, variables, std::nullopt, decode);
        co_return;
    } catch (const GraphQLError& error) {
        if (error.kind() != unauthorizedKind)
            failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        throw URLError(URLError::Code::cancelled);
    if (failure) {
        reportFailure(failure, query);
        std::rethrow_exception(failure);
    }

    if (!isRetry) {
        // A refusal of a token that has been replaced meanwhile (a refresh finished while this attempt was
        // under way): the session is already renewed, so repeat with the new token.
        const std::optional<QString> current = m_context.accessToken();
        if (current && current != sentToken) {
            co_await executeDecoded(std::move(query), std::move(variables), true, std::move(decode));
            co_return;
        }
        if (m_context.hasRefreshToken()) {
            const RefreshTokenFlow::Outcome outcome = co_await m_context.refreshSession();
            if (!self)
                throw GraphQLError::unauthorized();
            if (outcome == RefreshTokenFlow::Outcome::rotated) {
                co_await executeDecoded(std::move(query), std::move(variables), true, std::move(decode));
                co_return;
            }
            // Only a lost session signs the user out; after a transient failure or a removed device (which
            // the account manager already handles) the caller just learns that this call failed.
            if (outcome == RefreshTokenFlow::Outcome::sessionLost)
                notifyAuthFailure();
            throw GraphQLError::unauthorized();
        }
    }
    notifyAuthFailure();
    throw GraphQLError::unauthorized();
}

QCoro::Task<void> GraphQLClient::performDecoded(QString query, std::optional<QJsonObject> variables,
                                                std::optional<QString> parentToken, DataDecoder decode)
{
    QPointer<GraphQLClient> self(this);
    const std::optional<QString> accountToken = m_context.accessToken();
    const std::optional<QString> bearer = parentToken ? parentToken : accountToken;
    const QString deviceId = m_context.deviceId();

    // A parent's unlock token is not kept past its own request.
    QNetworkReply* reply = m_network->post(parentToken ? buildRequest(deviceId, bearer) : requestFor(deviceId, bearer),
                                           bodyFor(query, variables));
    ReplyRelease release{reply};
    auto timedOut = std::make_shared<bool>(false);
    const std::unique_ptr<platform::Timer> deadline =
        platform::abortAfter(m_clock, reply, requestTimeout, [timedOut] { *timedOut = true; });
    co_await reply;

    if (!self || !release.reply)
        throw URLError(URLError::Code::cancelled);
    const QNetworkReply::NetworkError error = reply->error();
    if (URLError::isTransportFailure(error)) {
        if (*timedOut)
            throw URLError(URLError::Code::timedOut);
        throw URLError::fromReply(error, reply->errorString());
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() && error != QNetworkReply::NoError)
        throw URLError::fromReply(error, reply->errorString());
    // "Date: Sun, 06 Nov 1994 08:49:37 GMT", the HTTP date form; any other form is ignored.
    if (const QByteArray date = reply->rawHeader("Date"); !date.isEmpty()) {
        QDateTime served = QLocale::c().toDateTime(QString::fromLatin1(date).trimmed(),
                                                   QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
        served.setTimeSpec(Qt::UTC);
        if (served.isValid())
            m_serviceTime = ServiceTime{served.toUTC(),
                                        std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.elapsed())};
    }
    const std::optional<int> httpStatus = status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
    judgeAnswer(query, httpStatus, reply->readAll(), decode);
}

const QNetworkRequest& GraphQLClient::requestFor(const QString& deviceId, const std::optional<QString>& bearer)
{
    if (!m_prepared || m_prepared->deviceId != deviceId || m_prepared->bearer != bearer)
        m_prepared = PreparedRequest{deviceId, bearer, buildRequest(deviceId, bearer)};
    return m_prepared->request;
}

QNetworkRequest GraphQLClient::buildRequest(const QString& deviceId, const std::optional<QString>& bearer) const
{
    QNetworkRequest request(m_endpoint);
    // The manager's policy too, set here so that the manager need not copy the request to add it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Content-Type", "application/json");
    if (isSafeHeaderValue(deviceId))
        request.setRawHeader("X-Device-Id", deviceId.toUtf8());
    request.setRawHeader("app-name", productId);
    if (bearer && isSafeHeaderValue(*bearer))
        request.setRawHeader("Authorization", "Bearer " + bearer->toUtf8());
    return request;
}

QByteArray GraphQLClient::bodyFor(const QString& query, const std::optional<QJsonObject>& variables)
{
    // Far more than the application's documents: the bound only matters for a caller that builds texts.
    constexpr qsizetype maxKeptQueries = 64;
    auto kept = m_queryBodies.constFind(query);
    if (kept == m_queryBodies.cend()) {
        if (m_queryBodies.size() >= maxKeptQueries)
            m_queryBodies.clear();
        kept = m_queryBodies.insert(
            query, QJsonDocument(QJsonObject{{QStringLiteral("query"), query}}).toJson(QJsonDocument::Compact));
    }
    if (!variables)
        return *kept;

    // The compact writer puts the members in key order, "query" before "variables", and writes a nested
    // object exactly as it writes a document of its own: the kept text less its closing brace, then the
    // variables member, gives the very bytes of serialising the whole object.
    const QByteArray variablesText = QJsonDocument(*variables).toJson(QJsonDocument::Compact);
    static constexpr QByteArrayView variablesKey(",\"variables\":");
    QByteArray body;
    body.reserve(kept->size() + variablesKey.size() + variablesText.size());
    body.append(QByteArrayView(*kept).chopped(1)).append(variablesKey).append(variablesText).append('}');
    return body;
}

void GraphQLClient::judgeAnswer(const QString& query, std::optional<int> httpStatus, const QByteArray& body,
                                const DataDecoder& decode)
{
    if (!httpStatus)
        throw GraphQLError::invalidResponse();
    if (*httpStatus == 401)
        throw GraphQLError::unauthorized();
    if (*httpStatus < 200 || *httpStatus > 299)
        throw GraphQLError::httpError(*httpStatus);

    // The whole answer decodes before any error entry is judged.
    const GraphQLEnvelope envelope = GraphQLEnvelope::decode(body);
    if (envelope.data && decode)
        decode(*envelope.data);

    if (envelope.errors && !envelope.errors->isEmpty()) {
        const QList<GraphQLResponseError>& entries = *envelope.errors;
        const QString firstMessage = entries.first().message;
        for (const GraphQLResponseError& entry : entries) {
            if (entry.extensions && entry.extensions->reason == QStringLiteral("DEVICE_REVOKED"))
                throw GraphQLError::deviceRevoked();
        }
        // A refused site-access request says why in its code, and the code decides before any wording:
        // its message may well say "forbidden" without the session being in doubt.
        if (query.contains(QLatin1String("AccessRequest"))) {
            for (const GraphQLResponseError& entry : entries) {
                if (entry.extensions && entry.extensions->code
                    && accessRequestErrorCodes().contains(*entry.extensions->code))
                    throw GraphQLError::coded(*entry.extensions->code, firstMessage);
            }
        }
        // Only a session in doubt is unauthorized (which refreshes, repeats and may sign out), and only
        // the entry's code says so: a message is text for people, and wording such as "not authorized"
        // also refuses one call to a session that is fine. A refusal of this one call is reported as it is.
        for (const GraphQLResponseError& entry : entries) {
            if (entry.extensions && entry.extensions->code == QLatin1String(RefreshTokenFlow::unauthenticatedCode))
                throw GraphQLError::unauthorized();
        }
        throw GraphQLError::graphQLError(firstMessage);
    }
    if (!envelope.data)
        throw GraphQLError::noData();
}

std::optional<QDateTime> GraphQLClient::serviceNow() const
{
    if (!m_serviceTime)
        return std::nullopt;
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.elapsed()) - m_serviceTime->elapsed;
    return m_serviceTime->date.addMSecs(std::max<qint64>(0, since.count()));
}

void GraphQLClient::notifyAuthFailure()
{
    const QDateTime now = m_clock.now();
    if (m_lastAuthFailureTime
        && m_lastAuthFailureTime->msecsTo(now) < std::chrono::milliseconds(authFailureThrottle).count())
        return;
    m_lastAuthFailureTime = now;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_onAuthFailure)
                m_onAuthFailure();
        },
        Qt::QueuedConnection);
}

void GraphQLClient::reportFailure(const std::exception_ptr& failure, const QString& query) const
{
    if (!m_analytics || !failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        m_analytics->trackVeskIdError(error, operationName(query));
    } catch (...) {
    }
}

QString GraphQLClient::operationName(const QString& query)
{
    static const QRegularExpression pattern(QStringLiteral("(?:query|mutation)\\s+\\w+"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(query);
    if (!match.hasMatch())
        return QStringLiteral("unknown");
    static const QRegularExpression whitespace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList pieces = match.captured(0).split(whitespace, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("unknown") : pieces.last();
}

const QSet<QString>& GraphQLClient::accessRequestErrorCodes()
{
    static const QSet<QString> codes{
        QStringLiteral("REQUESTS_DISABLED"), QStringLiteral("DAILY_LIMIT_REACHED"),
        QStringLiteral("PENDING_LIMIT_REACHED"), QStringLiteral("BAD_USER_INPUT"), QStringLiteral("FORBIDDEN"),
    };
    return codes;
}
