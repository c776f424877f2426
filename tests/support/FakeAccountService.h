#pragma once

#include "support/LocalHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

// The account service for network tests: a real HTTP server on 127.0.0.1 that serves
//  - POST "/graphql", answering each operation by its exact query text with scripted data, errors, HTTP
//    statuses and delays (an unknown text gets 400), optionally refusing (401) every request that does
//    not carry the one accepted access token;
//  - POST "/api/auth/refresh", with a scripted answer (a rotation also switches the accepted access token
//    to the new one);
// and records every request, so that tests can assert headers and bodies. Point the code under test at
// rootAddress().
class FakeAccountService {
public:
    using Request = LocalHttpServer::Request;

    // One answer of "/graphql".
    struct Answer {
        int status = 200;
        QByteArray body;
        std::chrono::milliseconds delay{0};
        QList<std::pair<QByteArray, QByteArray>> headers;

        // {"data": data}
        static Answer data(const QJsonValue& data);
        // {"errors": errors} and, when given, "data".
        static Answer errors(const QJsonArray& errors, std::optional<QJsonValue> data = std::nullopt);
        static Answer raw(int status, QByteArray body);
        Answer after(std::chrono::milliseconds wait) const
        {
            Answer later = *this;
            later.delay = wait;
            return later;
        }
    };
    using Responder = std::function<Answer(const Request&)>;

    // An error entry with a message and, when given, the extensions' reason and code.
    static QJsonObject errorEntry(const QString& message, std::optional<QString> reason = std::nullopt,
                                  std::optional<QString> code = std::nullopt);

    FakeAccountService();
    ~FakeAccountService();
    FakeAccountService(const FakeAccountService&) = delete;
    FakeAccountService& operator=(const FakeAccountService&) = delete;

    bool start();
    // Stops listening: from then on a request finds nobody at the address (a service out of reach).
    void stop();
    // "http://127.0.0.1:<port>/".
    QUrl rootAddress() const;

    // Answers every request whose "query" member is exactly `query`.
    void answer(const QString& query, Answer answer);
    void answer(const QString& query, Responder responder);
    // Only requests with "Authorization: Bearer <token>" reach the answers; the others get `refusal`
    // (401 by default). Nothing: no check.
    void requireAccessToken(std::optional<QString> token, std::optional<Answer> refusal = std::nullopt);

    // "/api/auth/refresh" answers 200 with a new session and from then on accepts `accessToken`.
    void refreshRotates(const QString& accessToken, const QString& refreshToken, qint64 expiresIn = 3600,
                        qint64 refreshExpiresIn = 86400, std::chrono::milliseconds delay = {});
    // "/api/auth/refresh" answers `status` with {"error", "reason"} (each only when given).
    void refreshRefuses(int status, std::optional<QString> error, std::optional<QString> reason = std::nullopt);
    void refreshAnswers(int status, QByteArray body, std::chrono::milliseconds delay = {});

    QList<Request> graphQLRequests() const;
    QList<Request> refreshRequests() const;
    // How many "/graphql" requests carried exactly `query`.
    int count(const QString& query) const;

    // A request's body as a JSON object (empty when it is not one).
    static QJsonObject bodyOf(const Request& request);

    // The referral programme. The referral query `query` is answered as the service would: a selection of
    // a field its Referral type does not have (code, link, commissionRate, totalPurchases,
    // totalRegistrations, totalEarnings, availableBalance, totalWithdrawn, status) is refused with 400 and
    // a validation error; otherwise only the signed-in account ("Authorization: Bearer <accessToken>";
    // anything else gets 401 and an "Unauthorized" error) gets {"me": {"referral": the selected members of
    // the figures set for the "productId" variable, or null}}. Figures are the referral object as the
    // service holds it (a test may leave members out or give one a value of the wrong type).
    void serveReferrals(const QString& query, const QString& accessToken);
    void setReferral(const QString& productId, std::optional<QJsonObject> figures);
    // A referral with every member.
    static QJsonObject referralFigures(const QString& code, double availableBalance, const QString& status = "active");
    // --- The account's deletion request (the profile's deletion page asks after the form's success).
    // The operation's text, as the application sends it.
    static constexpr const char* accountDeletionRequestQuery =
        "query AccountDeletionRequest { accountDeletionRequest { requested } }";
    // Answers the operation with {"accountDeletionRequest": {"requested": requested}}.
    void answerAccountDeletionRequest(bool requested);

private:
    LocalHttpServer::Response serveGraphQL(const Request& request);
    LocalHttpServer::Response serveRefresh(const Request& request);

    LocalHttpServer m_server;
    mutable QMutex m_mutex;
    QHash<QString, Responder> m_responders;
    std::optional<QString> m_requiredToken;
    std::optional<Answer> m_refusal;
    int m_refreshStatus = 503;
    QByteArray m_refreshBody;
    std::chrono::milliseconds m_refreshDelay{0};
    std::optional<QString> m_tokenAfterRefresh;
    // The referral programme's figures by product identifier.
    QHash<QString, QJsonObject> m_referrals;
};
