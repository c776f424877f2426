/*
 * Gives the account service's tests a fixture that owns a running AccountServer, and blocking
 * helpers that speak to it over real HTTP. Every request helper ends in httpCall(), which spins a
 * local event loop until the reply has finished and hands back plain values. The server's date and
 * its elapsed time both come from one atomic count of seconds, so advance() moves them together.
 * State is kept in a folder that outlasts the server object, which lets restartService() start a
 * second server on what the first one left there.
 */
#pragma once

// A local account service on a scratch folder with a manual time, and a small HTTP client that waits for
// each answer (redirects are not followed: a test reads them).

#include "AccountService/AccountServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

struct HttpAnswer {
    // Stays 0 when the request ended without an HTTP answer, such as a refused connection: the
    // reply then has no status attribute, and toInt() turns the invalid value into 0.
    int status = 0;
    QByteArray body;
    QByteArray location;

    // const: a chain of keys (json()["data"]["me"]) reads values, never references into a temporary.
    const QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

inline HttpAnswer httpCall(QNetworkAccessManager& network, const QByteArray& method, const QUrl& url,
                           const QByteArray& body = {}, const QByteArray& contentType = "application/json",
                           const QString& bearer = {},
                           const QList<std::pair<QByteArray, QByteArray>>& headers = {})
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // An empty POST is labelled too, because Qt would otherwise send it as a form.
    if (!body.isEmpty() || method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // quit() does nothing before exec() has begun, so entering the loop for a reply that is
    // already finished would wait forever.
    if (!reply->isFinished())
        loop.exec();
    HttpAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                      reply->rawHeader("Location")};
    reply->deleteLater();
    return answer;
}

// A form's body, each value percent-encoded.
inline QByteArray formBody(const QList<std::pair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Encoding leaves no bare & or = inside a name or value: the pair "a&b", "c d" becomes
        // a%26b=c%20d.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

class LocalAccountServiceTest : public ::testing::Test {
protected:
    // tokenOf() expects this scheme and the state s1 back, so the three change together.
    static constexpr const char* callback = "com.quorle.veskruzav://auth?state=s1";

    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        stateFolder = scratch.filePath(QStringLiteral("state"));
        startService();
    }

    void startService()
    {
        AccountServer::Options options;
        options.stateFolder = stateFolder;
        options.passwordIterations = 1000; // the digest's shape, not its cost, is under test
        options.now = [this] { return QDateTime::fromSecsSinceEpoch(clock.load(), QTimeZone::utc()); };
        options.elapsed = [this] { return std::chrono::seconds(clock.load()); };
        options.log = [this](const QString& line) {
            // The lock allows the service to log from a thread other than the test's; reading
            // logLines while the service is up needs it as well.
            const QMutexLocker lock(&logMutex);
            logLines.append(line);
        };
        service = std::make_unique<AccountServer>(options);
        QString error;
        ASSERT_TRUE(service->start(&error)) << error.toStdString();
    }

    void restartService()
    {
        // The old server is destroyed before the new one is made; assigning alone would construct
        // the second while the first still lived on the same folder.
        service.reset();
        startService();
    }

    void advance(qint64 seconds) { clock += seconds; }

    // Paths are given without a leading slash and resolve below the service's root.
    QUrl at(const QString& path) const { return service->rootAddress().resolved(QUrl(path)); }

    HttpAnswer get(const QString& pathAndQuery) { return httpCall(network, "GET", at(pathAndQuery)); }
    HttpAnswer postJson(const QString& path, const QJsonObject& body, const QString& bearer = {})
    {
        return httpCall(network, "POST", at(path), QJsonDocument(body).toJson(QJsonDocument::Compact),
                        "application/json", bearer);
    }
    HttpAnswer postForm(const QString& path, const QList<std::pair<QString, QString>>& fields)
    {
        return httpCall(network, "POST", at(path), formBody(fields), "application/x-www-form-urlencoded");
    }
    HttpAnswer graphQL(const QString& query, const QString& bearer, const QJsonObject& variables = {})
    {
        return postJson(QStringLiteral("graphql"), QJsonObject{{"query", query}, {"variables", variables}}, bearer);
    }

    // The sign-in form sent with the application's callback; its answer.
    HttpAnswer signIn(const QString& email, const QString& password, const QString& action = QStringLiteral("sign-in"),
                      const QString& returnUrl = QString::fromLatin1(callback))
    {
        return postForm(QStringLiteral("sign-in"), {{"returnUrl", returnUrl},
                                                    {"email", email},
                                                    {"password", password},
                                                    {"name", "Ana"},
                                                    {"action", action}});
    }

    // The access token of a sign-in that succeeded (empty, with a failure, when it did not).
    QString tokenOf(const HttpAnswer& answer)
    {
        EXPECT_EQ(answer.status, 303) << answer.body.toStdString();
        const QUrl back(QString::fromUtf8(answer.location));
        EXPECT_EQ(back.scheme(), QStringLiteral("com.quorle.veskruzav"));
        EXPECT_EQ(QUrlQuery(back).queryItemValue("state"), QStringLiteral("s1"));
        return QUrlQuery(back).queryItemValue("token");
    }

    QString stateFile(const QString& name) const { return stateFolder + u'/' + name; }

    QTemporaryDir scratch;
    QString stateFolder;
    std::atomic<qint64> clock{QDateTime(QDate(2026, 12, 18), QTime(9, 0), QTimeZone::utc()).toSecsSinceEpoch()};
    QMutex logMutex;
    QStringList logLines;
    // Declared after the clock, the mutex and the lines its callbacks use, so it is destroyed
    // before them.
    std::unique_ptr<AccountServer> service;
    QNetworkAccessManager network;
};
