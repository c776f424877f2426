#include "support/FakeAccountService.h"

#include "support/CompactJson.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

namespace {

LocalHttpServer::Response jsonResponse(int status, const QByteArray& body, std::chrono::milliseconds delay = {},
                                       QList<std::pair<QByteArray, QByteArray>> headers = {})
{
    LocalHttpServer::Response response;
    response.status = status;
    response.body = body;
    response.contentType = "application/json";
    response.delay = delay;
    response.headers = std::move(headers);
    return response;
}

} // namespace

FakeAccountService::Answer FakeAccountService::Answer::data(const QJsonValue& data)
{
    return Answer{200, compact(QJsonObject{{QStringLiteral("data"), data}}), {}, {}};
}

FakeAccountService::Answer FakeAccountService::Answer::errors(const QJsonArray& errors, std::optional<QJsonValue> data)
{
    QJsonObject body{{QStringLiteral("errors"), errors}};
    if (data)
        body.insert(QStringLiteral("data"), *data);
    return Answer{200, compact(body), {}, {}};
}

FakeAccountService::Answer FakeAccountService::Answer::raw(int status, QByteArray body)
{
    return Answer{status, std::move(body), {}, {}};
}

QJsonObject FakeAccountService::errorEntry(const QString& message, std::optional<QString> reason,
                                           std::optional<QString> code)
{
    QJsonObject entry{{QStringLiteral("message"), message}};
    if (reason || code) {
        QJsonObject extensions;
        if (reason)
            extensions.insert(QStringLiteral("reason"), *reason);
        if (code)
            extensions.insert(QStringLiteral("code"), *code);
        entry.insert(QStringLiteral("extensions"), extensions);
    }
    return entry;
}

FakeAccountService::FakeAccountService()
{
    m_server.route("POST", QStringLiteral("/graphql"), [this](const Request& request) { return serveGraphQL(request); });
    m_server.route("POST", QStringLiteral("/api/auth/refresh"),
                   [this](const Request& request) { return serveRefresh(request); });
}

FakeAccountService::~FakeAccountService()
{
    m_server.stop();
}

bool FakeAccountService::start()
{
    return m_server.start();
}

void FakeAccountService::stop()
{
    m_server.stop();
}

QUrl FakeAccountService::rootAddress() const
{
    return m_server.url(QStringLiteral("/"));
}

void FakeAccountService::answer(const QString& query, Answer answer)
{
    this->answer(query, [answer](const Request&) { return answer; });
}

void FakeAccountService::answer(const QString& query, Responder responder)
{
    QMutexLocker lock(&m_mutex);
    m_responders.insert(query, std::move(responder));
}

void FakeAccountService::requireAccessToken(std::optional<QString> token, std::optional<Answer> refusal)
{
    QMutexLocker lock(&m_mutex);
    m_requiredToken = std::move(token);
    m_refusal = std::move(refusal);
}

void FakeAccountService::refreshRotates(const QString& accessToken, const QString& refreshToken, qint64 expiresIn,
                                        qint64 refreshExpiresIn, std::chrono::milliseconds delay)
{
    const QJsonObject body{{QStringLiteral("token"), accessToken},
                           {QStringLiteral("refresh_token"), refreshToken},
                           {QStringLiteral("expires_in"), expiresIn},
                           {QStringLiteral("refresh_expires_in"), refreshExpiresIn}};
    QMutexLocker lock(&m_mutex);
    m_refreshStatus = 200;
    m_refreshBody = compact(body);
    m_refreshDelay = delay;
    m_tokenAfterRefresh = accessToken;
}

void FakeAccountService::refreshRefuses(int status, std::optional<QString> error, std::optional<QString> reason)
{
    QJsonObject body;
    if (error)
        body.insert(QStringLiteral("error"), *error);
    if (reason)
        body.insert(QStringLiteral("reason"), *reason);
    refreshAnswers(status, compact(body));
}

void FakeAccountService::refreshAnswers(int status, QByteArray body, std::chrono::milliseconds delay)
{
    QMutexLocker lock(&m_mutex);
    m_refreshStatus = status;
    m_refreshBody = std::move(body);
    m_refreshDelay = delay;
    m_tokenAfterRefresh.reset();
}

LocalHttpServer::Response FakeAccountService::serveGraphQL(const Request& request)
{
    Responder responder;
    {
        QMutexLocker lock(&m_mutex);
        if (m_requiredToken && request.header("Authorization") != "Bearer " + m_requiredToken->toUtf8()) {
            const Answer refusal = m_refusal.value_or(Answer::raw(401, R"({"message":"Unauthorized"})"));
            return jsonResponse(refusal.status, refusal.body, refusal.delay);
        }
        responder = m_responders.value(bodyOf(request).value(QStringLiteral("query")).toString());
    }
    if (!responder)
        return jsonResponse(400, compact(QJsonObject{
                                     {QStringLiteral("errors"),
                                      QJsonArray{errorEntry(QStringLiteral("Unknown operation"))}}}));
    const Answer answer = responder(request);
    return jsonResponse(answer.status, answer.body, answer.delay, answer.headers);
}

LocalHttpServer::Response FakeAccountService::serveRefresh(const Request&)
{
    QMutexLocker lock(&m_mutex);
    if (m_refreshStatus == 200 && m_tokenAfterRefresh)
        m_requiredToken = m_tokenAfterRefresh;
    return jsonResponse(m_refreshStatus, m_refreshBody, m_refreshDelay);
}

QList<FakeAccountService::Request> FakeAccountService::graphQLRequests() const
{
    QList<Request> found;
    for (const Request& request : m_server.requests()) {
        if (request.path == QLatin1String("/graphql"))
            found.append(request);
    }
    return found;
}

QList<FakeAccountService::Request> FakeAccountService::refreshRequests() const
{
    QList<Request> found;
    for (const Request& request : m_server.requests()) {
        if (request.path == QLatin1String("/api/auth/refresh"))
            found.append(request);
    }
    return found;
}

int FakeAccountService::count(const QString& query) const
{
    int n = 0;
    for (const Request& request : graphQLRequests())
        n += bodyOf(request).value(QStringLiteral("query")).toString() == query;
    return n;
}

QJsonObject FakeAccountService::bodyOf(const Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

namespace {

// The members of the service's Referral type.
const QStringList& referralTypeFields()
{
    static const QStringList fields{QStringLiteral("code"),           QStringLiteral("link"),
                                    QStringLiteral("commissionRate"), QStringLiteral("totalPurchases"),
                                    QStringLiteral("totalRegistrations"), QStringLiteral("totalEarnings"),
                                    QStringLiteral("availableBalance"), QStringLiteral("totalWithdrawn"),
                                    QStringLiteral("status")};
    return fields;
}

// The field names selected on `referral(...)` in `query` (a flat selection of names).
QStringList referralSelection(const QString& query)
{
    const qsizetype field = query.indexOf(QLatin1String("referral("));
    const qsizetype open = field < 0 ? -1 : query.indexOf(QLatin1Char('{'), field);
    const qsizetype close = open < 0 ? -1 : query.indexOf(QLatin1Char('}'), open);
    if (close < 0)
        return {};
    return query.mid(open + 1, close - open - 1).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
}

} // namespace

void FakeAccountService::serveReferrals(const QString& query, const QString& accessToken)
{
    answer(query, [this, accessToken](const Request& request) {
        // The document is validated against the schema before anything runs: a field the Referral type
        // does not have refuses the whole operation, as a GraphQL server does.
        const QStringList selected = referralSelection(bodyOf(request).value(QStringLiteral("query")).toString());
        for (const QString& name : selected) {
            if (!referralTypeFields().contains(name)) {
                Answer refusal = Answer::errors(QJsonArray{errorEntry(
                    QStringLiteral("Cannot query field \"%1\" on type \"Referral\".").arg(name), std::nullopt,
                    QStringLiteral("GRAPHQL_VALIDATION_FAILED"))});
                refusal.status = 400;
                return refusal;
            }
        }
        if (request.header("Authorization") != "Bearer " + accessToken.toUtf8()) {
            Answer refusal = Answer::errors(QJsonArray{errorEntry(QStringLiteral("Unauthorized"))});
            refusal.status = 401;
            return refusal;
        }
        const QString productId =
            bodyOf(request).value(QStringLiteral("variables")).toObject().value(QStringLiteral("productId")).toString();
        QJsonValue referral = QJsonValue::Null;
        {
            QMutexLocker lock(&m_mutex);
            if (m_referrals.contains(productId)) {
                // Only the selected members come back.
                const QJsonObject figures = m_referrals.value(productId);
                QJsonObject answered;
                for (auto member = figures.begin(); member != figures.end(); ++member) {
                    if (selected.contains(member.key()))
                        answered.insert(member.key(), member.value());
                }
                referral = answered;
            }
        }
        return Answer::data(QJsonObject{{QStringLiteral("me"), QJsonObject{{QStringLiteral("referral"), referral}}}});
    });
}

void FakeAccountService::setReferral(const QString& productId, std::optional<QJsonObject> figures)
{
    QMutexLocker lock(&m_mutex);
    if (figures)
        m_referrals.insert(productId, *figures);
    else
        m_referrals.remove(productId);
}

QJsonObject FakeAccountService::referralFigures(const QString& code, double availableBalance, const QString& status)
{
    return QJsonObject{{QStringLiteral("code"), code},
                       {QStringLiteral("link"), QStringLiteral("https://id.example.com/r/") + code},
                       {QStringLiteral("commissionRate"), 0.2},
                       {QStringLiteral("totalPurchases"), 3},
                       {QStringLiteral("totalRegistrations"), 1500},
                       {QStringLiteral("totalEarnings"), 1234.5},
                       {QStringLiteral("availableBalance"), availableBalance},
                       {QStringLiteral("totalWithdrawn"), 200},
                       {QStringLiteral("status"), status}};
}

// --- The account's deletion request.

void FakeAccountService::answerAccountDeletionRequest(bool requested)
{
    answer(QString::fromLatin1(accountDeletionRequestQuery),
           Answer::data(QJsonObject{{"accountDeletionRequest", QJsonObject{{"requested", requested}}}}));
}
