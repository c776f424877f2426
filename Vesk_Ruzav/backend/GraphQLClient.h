#pragma once

#include "backend/AccountServiceAddress.h"
#include "backend/GraphQLAccountContext.h"
#include "backend/GraphQLError.h"
#include "backend/GraphQLResponse.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AnalyticsManager;
class QNetworkAccessManager;

namespace platform {
class Clock;
}

// The one client of the account service's GraphQL API: every operation of the application, whoever sends
// it, goes through execute(). One attempt posts {"query", "variables"} to "<root>/graphql" and judges the
// answer into the decoded data record or exactly one error; around it, execute()
//  - sends the parent-gated mutations with the parent's unlock token (and refuses them unsent on a child's
//    Mac without one),
//  - on an authentication failure refreshes the session once (shared with every caller that fails at the
//    same time) and repeats the operation once,
//  - raises the auth-failure signal when the session cannot be repaired (at most once in 5 seconds, queued
//    on the GUI thread), which signs the user out,
//  - reports every other failure to analytics as "vesk_id_error" under the operation's name, and passes it
//    on unchanged.
//
// Failures reach callers as GraphQLError, JsonDecodingError (an answer that does not decode) or URLError
// (no answer: connection, time-out, cancellation). Runs on the GUI thread; many operations may be in
// flight at once. Tokens never reach a log line or analytics.
class GraphQLClient : public QObject {
    Q_OBJECT

public:
    // The whole exchange of one attempt, measured on the client's clock.
    static constexpr std::chrono::seconds requestTimeout{60};
    static constexpr std::chrono::seconds authFailureThrottle{5};
    // The application's product identifier at the account service ("app-name").
    static constexpr const char* productId = "vesk-ruzav";

    // `analytics` may be null (nothing is reported). `rootAddress` is the account service's root.
    GraphQLClient(GraphQLAccountContext& context, platform::Clock& clock, AnalyticsManager* analytics,
                  QUrl rootAddress = AccountServiceAddress::root(), QObject* parent = nullptr);
    ~GraphQLClient() override;

    // The composition root's instance (nullptr until it installs one).
    static GraphQLClient* shared();
    static void setShared(GraphQLClient* instance);

    // "<root>/graphql".
    QUrl endpoint() const { return m_endpoint; }

    // The auth-failure hook: the account manager's session-expired handling. Runs on the GUI thread.
    void setOnAuthFailure(std::function<void()> hook) { m_onAuthFailure = std::move(hook); }
    std::optional<QDateTime> lastAuthFailureTime() const { return m_lastAuthFailureTime; }
    void setLastAuthFailureTime(std::optional<QDateTime> time) { m_lastAuthFailureTime = std::move(time); }
    // Drops the request kept between calls, and the bearer token in it: called when the session ends
    // or its token changes.
    void forgetPreparedRequest() { m_prepared.reset(); }
    bool hasPreparedRequest() const { return m_prepared.has_value(); }

    // Runs the operation `query` with `variables` (none: the body carries no "variables" member) and
    // decodes the answer's data member as T (see GraphQLDataCoding). Every caller passes isRetry false.
    template <typename T>
    QCoro::Task<T> execute(QString query, std::optional<QJsonObject> variables = std::nullopt, bool isRetry = false);

    // One attempt, nothing around it: the bearer is `parentToken` when given, else the account's token.
    template <typename T>
    QCoro::Task<T> perform(QString query, std::optional<QJsonObject> variables, std::optional<QString> parentToken);

    // The service's own time: the "Date" of its last answer that carried one, moved on by the machine's
    // monotonic time since (setting the wall clock does not move it); none before such an answer. Time
    // limits judged on a parent's Mac use it rather than the Mac's clock.
    std::optional<QDateTime> serviceNow() const;

    // Raises the auth-failure signal unless one was accepted less than 5 seconds ago.
    void notifyAuthFailure();

    // The operation's name for reports: the last word of the first "query <Name>" or "mutation <Name>";
    // "unknown" when there is none.
    static QString operationName(const QString& query);

    // The refusal codes of the site-access request operations.
    static const QSet<QString>& accessRequestErrorCodes();

    // Receives the answer's data member (when present and not null) and decodes it, throwing
    // JsonDecodingError when it does not decode.
    using DataDecoder = std::function<void(const QJsonValue& data)>;

    // Judges one answer (HTTP status, nothing when the answer was not HTTP; body) of the operation `query`:
    // returns after handing the data to `decode`, or throws the one error the answer means.
    static void judgeAnswer(const QString& query, std::optional<int> httpStatus, const QByteArray& body,
                            const DataDecoder& decode);

private:
    QCoro::Task<void> executeDecoded(QString query, std::optional<QJsonObject> variables, bool isRetry,
                                     DataDecoder decode);
    QCoro::Task<void> performDecoded(QString query, std::optional<QJsonObject> variables,
                                     std::optional<QString> parentToken, DataDecoder decode);
    void reportFailure(const std::exception_ptr& failure, const QString& query) const;

    // The request of one attempt, its headers included. Between calls only the device identifier and the
    // bearer may change, so requestFor keeps the last one built and rebuilds it only when one of them did.
    const QNetworkRequest& requestFor(const QString& deviceId, const std::optional<QString>& bearer);
    QNetworkRequest buildRequest(const QString& deviceId, const std::optional<QString>& bearer) const;
    // The JSON text of {"query", "variables"}. The query member of each operation text is serialised once
    // and kept: the application sends a small fixed set of documents, most of them many times.
    QByteArray bodyFor(const QString& query, const std::optional<QJsonObject>& variables);

    template <typename T>
    static DataDecoder decoderInto(std::shared_ptr<std::optional<T>> slot)
    {
        return [slot](const QJsonValue& data) {
            QString error;
            *slot = GraphQLDataCoding<T>::fromJson(data, &error);
            if (!*slot)
                throw JsonDecodingError(QStringLiteral("data: ") + error);
        };
    }

    GraphQLAccountContext& m_context;
    platform::Clock& m_clock;
    AnalyticsManager* m_analytics;
    const QUrl m_endpoint;
    QNetworkAccessManager* m_network;
    std::function<void()> m_onAuthFailure;
    // The last answer's "Date" and the monotonic time it arrived at.
    struct ServiceTime {
        QDateTime date;
        std::chrono::milliseconds elapsed{0};
    };
    std::optional<ServiceTime> m_serviceTime;
    std::optional<QDateTime> m_lastAuthFailureTime;

    struct PreparedRequest {
        QString deviceId;
        std::optional<QString> bearer;
        QNetworkRequest request;
    };
    std::optional<PreparedRequest> m_prepared;
    // Operation text -> its body without variables ({"query":"…"}).
    QHash<QString, QByteArray> m_queryBodies;
};

template <typename T>
QCoro::Task<T> GraphQLClient::execute(QString query, std::optional<QJsonObject> variables, bool isRetry)
{
    auto slot = std::make_shared<std::optional<T>>();
    co_await executeDecoded(std::move(query), std::move(variables), isRetry, decoderInto(slot));
    co_return std::move(**slot);
}

template <typename T>
QCoro::Task<T> GraphQLClient::perform(QString query, std::optional<QJsonObject> variables,
                                      std::optional<QString> parentToken)
{
    auto slot = std::make_shared<std::optional<T>>();
    co_await performDecoded(std::move(query), std::move(variables), std::move(parentToken), decoderInto(slot));
    co_return std::move(**slot);
}
