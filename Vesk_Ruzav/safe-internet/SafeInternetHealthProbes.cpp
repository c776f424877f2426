/*
 * Asks the network three questions and reduces each outcome to a small result. The resolver and
 * captive-portal probes build a request, pass it to fetchWithoutRedirects and judge the response;
 * the filter check instead races two system lookups on a worker thread against a deadline. Each
 * probe reads what it needs from the object before its first suspension, so a started probe can
 * outlive the object.
 */
#include "safe-internet/SafeInternetHealthProbes.h"

#include "safe-internet/OnceResult.h"


#include <QCoro/QCoroNetworkReply>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace {

// A session is let go from the event loop: its reply may still be delivering the signal that resumed us.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Failures below HTTP: no connection, no route, TLS, proxy, a broken or cancelled transfer, a protocol
// the network stack cannot speak. An HTTP status of any kind is an answer, not one of these.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::NoError)
        return false;
    const int code = int(error);
    // Qt groups its error codes by hundreds: 1 to 199 are connection and proxy errors, 200 to 299
    // and 400 upwards come from HTTP statuses, 300 to 399 are protocol errors. So host not found
    // (3) is a failure, while a 404 (203) or a 500 (401) still counts as an answer.
    return code < 200 || (code >= 300 && code < 400);
}

QNetworkRequest probeRequest(const QUrl& url, std::chrono::milliseconds requestTimeout)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(int(requestTimeout.count()));
    return request;
}

} // namespace

const SafeInternetEndpoints& SafeInternetEndpoints::standard()
{
    // The values are matched to the members by position. Neighbouring members share a type, so a
    // swapped pair would still compile.
    static const SafeInternetEndpoints endpoints{
        QUrl(QStringLiteral("https://family.cloudflare-dns.com/dns-query")),
        QUrl(QStringLiteral("https://1.1.1.3/dns-query")),
        QUrl(QStringLiteral("https://[2606:4700:4700::1113]/dns-query")),
        {QStringLiteral("1.1.1.3"), QStringLiteral("1.0.0.3"), QStringLiteral("2606:4700:4700::1113"),
         QStringLiteral("2606:4700:4700::1003")},
        QUrl(QStringLiteral("http://captive.apple.com/hotspot-detect.html")),
        QStringLiteral("veskdns.quorle.com."),
        QStringLiteral("pornhub.com"),
        QStringLiteral("block.veskdns.quorle.com"),
    };
    return endpoints;
}

// The probe query is computed from the member m_endpoints, as the parameter has been moved from by
// then. This relies on m_endpoints being declared before m_probeQuery.
SafeInternetHealthProbes::SafeInternetHealthProbes(std::shared_ptr<platform::NameLookup> nameLookup,
                                                   SafeInternetEndpoints endpoints, SafeInternetProbeTimeouts timeouts,
                                                   platform::Clock* clock)
    : m_nameLookup(std::move(nameLookup))
    , m_endpoints(std::move(endpoints))
    , m_timeouts(timeouts)
    , m_clock(clock)
    , m_probeQuery(encodeProbeQuery(dnsQueryMessage(m_endpoints.probeQueryName)))
{
}

QByteArray SafeInternetHealthProbes::dnsQueryMessage(const QString& name)
{
    // Header: id 0x1234, flags 0x0100 (recursion desired), one question, no other records.
    static const char header[] = {0x12, 0x34, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    QByteArray message(header, sizeof header);
    // The name is fully qualified: its trailing dot ends the last label, it is not an empty label.
    for (const QString& label : name.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        // Each label is preceded by its length in UTF-8 bytes, and a zero byte ends the name. For
        // "veskdns.quorle.com." that is 7, 6 and 3 with their labels, then 0: 20 bytes, and 36 for
        // the message with header and question.
        const QByteArray bytes = label.toUtf8();
        message.append(char(bytes.size()));
        message.append(bytes);
    }
    message.append('\0');
    static const char question[] = {0x00, 0x01, 0x00, 0x01}; // type A, class IN
    message.append(question, sizeof question);
    return message;
}

QByteArray SafeInternetHealthProbes::encodeProbeQuery(const QByteArray& message)
{
    // The URL alphabet has no plus or slash, and without padding there is no equals sign, so the
    // text fits a query item unescaped. A 36-byte message gives 48 characters.
    return message.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool SafeInternetHealthProbes::isProbeAnswer(const Response& response)
{
    const QByteArray& b = response.body;
    // The size test must precede the byte reads. Flag bytes 0x81 0x80 pass; 0x81 0x83 fail, since
    // the low four bits hold response code 3 (no such name). A response without an HTTP status
    // never equals 200.
    return response.httpStatus == 200 && b.size() >= 12 && quint8(b[0]) == 0x12 && quint8(b[1]) == 0x34
        && (quint8(b[2]) & 0x80) != 0 && (quint8(b[3]) & 0x0f) == 0;
}

QCoro::Task<bool> SafeInternetHealthProbes::probeResolver(QUrl url) const
{
    if (!url.isValid())
        co_return false;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("dns"), QString::fromLatin1(m_probeQuery));
    url.setQuery(query);
    if (!url.isValid())
        co_return false;
    QNetworkRequest request = probeRequest(url, m_timeouts.request);
    request.setRawHeader("Accept", "application/dns-message");
    const std::optional<Response> response = co_await fetchWithoutRedirects(std::move(request), m_timeouts.resource);
    co_return response && isProbeAnswer(*response);
}

QCoro::Task<std::optional<bool>> SafeInternetHealthProbes::checkCaptivePortal() const
{
    const std::optional<Response> response =
        co_await fetchWithoutRedirects(probeRequest(m_endpoints.captiveCheckURL, m_timeouts.request), m_timeouts.resource);
    if (!response)
        co_return std::nullopt;
    // A portal's redirect arrives here as its own 3xx status.
    if (response->httpStatus != 200)
        co_return false;
    // A login page served with status 200 in place of the check page lacks the word and gives
    // false.
    co_return QString::fromUtf8(response->body).contains(QLatin1String("Success"));
}

QCoro::Task<bool> SafeInternetHealthProbes::filterInEffect() const
{
    OnceResult<bool> result;
    // The system resolver blocks, so it runs on a worker; whichever of its answer and the timeout comes
    // first decides.
    QThreadPool::globalInstance()->start(
        [result, lookup = m_nameLookup, canary = m_endpoints.canaryHost, blockAnswer = m_endpoints.blockAnswerHost] {
            // The worker uses only its captured copies, never this object. If either set is empty
            // they cannot intersect, and the filter counts as not in effect.
            const QSet<QString> canaryAddresses = lookup->resolveAddresses(canary);
            const QSet<QString> blockAddresses = lookup->resolveAddresses(blockAnswer);
            result.resolveFromAnyThread(canaryAddresses.intersects(blockAddresses));
        });
    // Held in the coroutine frame, so a clock timer lasts as long as the wait does.
    std::unique_ptr<platform::Timer> deadline;
    if (m_clock)
        deadline = m_clock->singleShot(m_timeouts.filterCheck, [result] { result.resolve(false); });
    else
        QTimer::singleShot(m_timeouts.filterCheck, QCoreApplication::instance(), [result] { result.resolve(false); });
    co_return co_await result;
}

QCoro::Task<std::optional<SafeInternetHealthProbes::Response>>
SafeInternetHealthProbes::fetchWithoutRedirects(QNetworkRequest request, std::chrono::milliseconds resourceTimeout)
{
    // The reply is a child of its manager, so deleting the session later frees both.
    std::unique_ptr<QNetworkAccessManager, DeleteLater> session(new QNetworkAccessManager);
    session->setProxy(QNetworkProxy::NoProxy);
    session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // A policy on the request takes precedence over the session's, so this replaces whatever the
    // caller's request carried.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply* reply = session->get(request);
    QTimer deadline;
    deadline.setSingleShot(true);
    // Bounds the whole fetch, which the idle timeout cannot do: a server sending a byte each
    // second never idles for 5 seconds, but is cut off at 6 with the default timeouts. The abort
    // finishes the reply with a cancelled error, which becomes none below.
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline.start(resourceTimeout);
    co_await reply;
    deadline.stop();

    if (isTransportFailure(reply->error()))
        co_return std::nullopt;
    Response response;
    response.body = reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        response.httpStatus = status.toInt();
    co_return response;
}
