/*
 * Runs the trial's DNS-over-HTTPS exchange over plain HTTP on the loopback address and plays both
 * ends of it. Lookup sends a query to the server named by the stored configuration; serve() picks
 * a reply by the server's role, dnsAnswer() builds the DNS message, and answerAddresses() reads it
 * back on the asking side. followConfiguration() passes the server's URL to Lookup under a mutex,
 * because look-ups may run on other threads. The up, down and portal switches are read for each
 * connection or request, so a change needs no restart. start() has to come before the URLs are
 * used, as they are empty until the servers listen.
 */
#include "app/TrialNetwork.h"

#include "safe-internet/SafeInternetHealthProbes.h"

#include "platform/Defaults.h"
#include "platform/DnsSettings.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>
#include <QStringList>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtEndian>

#include <algorithm>

namespace {

// The trial's system resolver gives a server this long to answer.
constexpr int lookupTimeoutMs = 3000;

// DNS names compare without regard to letter case or a final dot, so "Example.COM." and
// "example.com" both become "example.com".
QString normalizedName(QString name)
{
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.toLower();
}

} // namespace

// The system resolver of the trial: asks the one server the configuration in force points at.
class TrialNetwork::Lookup final : public platform::NameLookup {
public:
    // Blocks the calling thread for up to about six seconds: three to connect and three to read.
    // Every failure gives an empty set, the same result as a name without addresses.
    QSet<QString> resolveAddresses(const QString& host) override
    {
        // Works on a copy taken under the mutex, so the lock is not held during the network
        // exchange and a configuration change applies from the next look-up.
        const std::optional<QUrl> server = this->server();
        // Only the trial's own servers are ever asked.
        if (!server || server->scheme() != QLatin1String("http") || server->host() != QLatin1String("127.0.0.1")
            || server->port() <= 0)
            return {};
        QUrl target = *server;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("dns"),
                           QString::fromLatin1(SafeInternetHealthProbes::encodeProbeQuery(
                               SafeInternetHealthProbes::dnsQueryMessage(host))));
        target.setQuery(query);

        QTcpSocket socket;
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(server->port()));
        if (!socket.waitForConnected(lookupTimeoutMs))
            return {};
        socket.write("GET " + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\nHost: "
                     + server->authority().toLatin1()
                     + "\r\nAccept: application/dns-message\r\nConnection: close\r\n\r\n");
        // One time budget covers the whole reply: if the first part took 1200 ms, the next wait
        // lasts at most 1800 ms. A fresh timeout for each read would let a slow sender stretch the
        // look-up.
        QElapsedTimer elapsed;
        elapsed.start();
        QByteArray reply;
        // The server closes the connection after its answer.
        while (elapsed.elapsed() < lookupTimeoutMs && socket.waitForReadyRead(int(lookupTimeoutMs - elapsed.elapsed())))
            reply += socket.readAll();
        reply += socket.readAll();

        // The body starts after the blank line that ends the head, hence the 4. A portal's 302
        // fails the status test, so no name resolves behind a portal.
        const qsizetype headEnd = reply.indexOf("\r\n\r\n");
        if (headEnd < 0 || !reply.startsWith("HTTP/1.1 200 "))
            return {};
        return answerAddresses(reply.mid(headEnd + 4));
    }

    // Passing no URL makes later look-ups return nothing until a server is set again.
    void setServer(std::optional<QUrl> url)
    {
        QMutexLocker lock(&m_mutex);
        m_server = std::move(url);
    }

private:
    std::optional<QUrl> server() const
    {
        QMutexLocker lock(&m_mutex);
        return m_server;
    }

    // Guards m_server, which the GUI thread writes while look-ups read it; mutable because
    // server() is const and still has to lock.
    mutable QMutex m_mutex;
    std::optional<QUrl> m_server;
};

// The look-up is shared, so whoever got it from nameLookup() can keep using it after this object
// is gone.
TrialNetwork::TrialNetwork(QObject* parent)
    : QObject(parent)
    , m_lookup(std::make_shared<Lookup>())
{
}

TrialNetwork::~TrialNetwork() = default;

bool TrialNetwork::start()
{
    if (m_resolver)
        return true;
    // Holds the addresses of the member pointers, so that the loop can store each new server in
    // its own member.
    const std::pair<TrialHttpServer**, Role> servers[] = {
        {&m_resolver, Role::resolver}, {&m_fallback, Role::fallback}, {&m_captiveCheck, Role::captiveCheck}};
    // The role is captured by value because the handlers run long after the loop has ended. The
    // servers are children of this object, which is why they can capture it.
    for (const auto& [server, role] : servers) {
        *server = new TrialHttpServer(
            [this, role](const TrialHttpServer::Request& request) { return serve(role, request.method, request.target); },
            this);
        // A resolver that is down drops the connection at once (behind a portal it is not reached).
        (*server)->setRefusing([this, role] {
            // Evaluated for each new connection. With the portal on, even a resolver that is down
            // accepts the connection, so that serve() can send the redirect. The check page has no
            // down state.
            return !m_portal && ((role == Role::resolver && !m_resolverUp) || (role == Role::fallback && !m_fallbackUp));
        });
        if (!(*server)->start())
            return false;
    }
    return true;
}

QUrl TrialNetwork::url(const TrialHttpServer* server, const QString& path)
{
    return server ? server->url(path) : QUrl();
}

QUrl TrialNetwork::resolverURL() const { return url(m_resolver, QStringLiteral("/dns-query")); }
QUrl TrialNetwork::fallbackURL() const { return url(m_fallback, QStringLiteral("/dns-query")); }
// The IPv4 and IPv6 variants differ only in their path prefix; serve() accepts them because it
// tests just the "/dns-query" ending.
QUrl TrialNetwork::fallbackIPv4URL() const { return url(m_fallback, QStringLiteral("/ipv4/dns-query")); }
QUrl TrialNetwork::fallbackIPv6URL() const { return url(m_fallback, QStringLiteral("/ipv6/dns-query")); }
QUrl TrialNetwork::captiveCheckURL() const { return url(m_captiveCheck, QString::fromLatin1(checkPage)); }

SafeInternetEndpoints TrialNetwork::endpoints() const
{
    // Starts from the standard set so that the fields not replaced below keep their values.
    // dnsAnswer() takes the canary and block-answer hosts from that same set, so both sides agree
    // on which names are blocked.
    SafeInternetEndpoints endpoints = SafeInternetEndpoints::standard();
    endpoints.fallbackURL = fallbackURL();
    endpoints.fallbackIPv4URL = fallbackIPv4URL();
    endpoints.fallbackIPv6URL = fallbackIPv6URL();
    endpoints.fallbackServers = {QStringLiteral("127.0.0.1")};
    endpoints.captiveCheckURL = captiveCheckURL();
    return endpoints;
}

SafeInternetEndpoints TrialNetwork::unreachableEndpoints()
{
    SafeInternetEndpoints endpoints = SafeInternetEndpoints::standard();
    endpoints.fallbackURL = QUrl(QStringLiteral("http://127.0.0.1:1/dns-query"));
    endpoints.fallbackIPv4URL = QUrl(QStringLiteral("http://127.0.0.1:1/ipv4/dns-query"));
    endpoints.fallbackIPv6URL = QUrl(QStringLiteral("http://127.0.0.1:1/ipv6/dns-query"));
    endpoints.fallbackServers = {QStringLiteral("127.0.0.1")};
    endpoints.captiveCheckURL = QUrl(QStringLiteral("http://127.0.0.1:1") + QString::fromLatin1(checkPage));
    return endpoints;
}

namespace {

struct SilentNameLookup final : platform::NameLookup {
    QSet<QString> resolveAddresses(const QString&) override { return {}; }
};

} // namespace

std::shared_ptr<platform::NameLookup> TrialNetwork::silentNameLookup()
{
    return std::make_shared<SilentNameLookup>();
}

// The observer keeps a reference to the manager, which therefore has to outlive the observation;
// the look-up is held by a share of its own.
void TrialNetwork::followConfiguration(platform::SimulatedDnsSettingsManager& manager,
                                       platform::NotificationCenter& defaultCenter)
{
    const auto update = [lookup = m_lookup, &manager] {
        const auto& stored = manager.stored();
        std::optional<QUrl> server;
        if (stored && stored->enabled) {
            // One disconnect rule anywhere in the list counts as switched off, whatever else the
            // rule or its neighbours say.
            const bool switchedOff = std::any_of(stored->onDemandRules.cbegin(), stored->onDemandRules.cend(),
                                                 [](const platform::DnsOnDemandRule& rule) {
                                                     return rule.action == platform::OnDemandRuleAction::disconnect;
                                                 });
            // Null when the stored settings are of another kind than DNS-over-HTTPS; the look-up
            // then gets no server.
            const auto* doh = std::get_if<platform::DnsOverHttpsSettings>(&stored->settings);
            if (!switchedOff && doh)
                server = doh->serverURL;
        }
        // Runs in every case, so that disabling or removing the configuration clears the earlier
        // server.
        lookup->setServer(std::move(server));
    };
    // Takes over a configuration stored before the observer exists; otherwise names would not
    // resolve until the next change.
    update();
    m_configurationChanges = defaultCenter.addObserver(
        QString::fromLatin1(platform::DnsSettingsManager::configurationDidChangeNotification),
        [update](const platform::Notification&) { update(); });
}

std::shared_ptr<platform::NameLookup> TrialNetwork::nameLookup() const { return m_lookup; }

// The order of the tests decides the answer: first the portal, then the method, then the role and
// path, and last the DNS message.
TrialNetwork::Served TrialNetwork::serve(Role role, const QByteArray& method, const QByteArray& target) const
{
    const qsizetype mark = target.indexOf('?');
    const QByteArray path = mark < 0 ? target : target.left(mark);
    const QByteArray query = mark < 0 ? QByteArray() : target.mid(mark + 1);

    if (m_portal) {
        // The login page must be exempt from the redirect, or a client following it would be sent
        // round in circles. It lives on the check page's server, hence the role test.
        if (role == Role::captiveCheck && path == loginPage)
            return {200, "<HTML><BODY>Log in to use this network.</BODY></HTML>", "text/html", {}};
        return {302, {}, "text/html", url(m_captiveCheck, QString::fromLatin1(loginPage)).toEncoded()};
    }
    if (method != "GET")
        return {405, "GET only", "text/plain", {}};
    if (role == Role::captiveCheck) {
        if (path != checkPage)
            return {404, "not found", "text/plain", {}};
        return {200, "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>", "text/html", {}};
    }
    if (!path.endsWith("/dns-query"))
        return {404, "not found", "text/plain", {}};

    QByteArray encoded = QUrlQuery(QString::fromLatin1(query)).queryItemValue(QStringLiteral("dns"), QUrl::FullyEncoded).toLatin1();
    // The query item carries no padding.
    while (encoded.size() % 4 != 0)
        encoded.append('=');
    // Decoding stops at an illegal character rather than skipping it, so a garbled query gets 400.
    // A missing "dns" item decodes to an empty message, which dnsAnswer() refuses as shorter than
    // a header.
    const auto message =
        QByteArray::fromBase64Encoding(encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    const std::optional<QByteArray> reply = message ? dnsAnswer(*message) : std::nullopt;
    if (!reply)
        return {400, "not a DNS query", "text/plain", {}};
    return {200, *reply, "application/dns-message", {}};
}

std::optional<QByteArray> TrialNetwork::dnsAnswer(const QByteArray& query)
{
    const auto byte = [&query](qsizetype i) { return quint8(query[i]); };
    // A query (not a response) with exactly one question.
    if (query.size() < 12 || (byte(2) & 0x80) != 0 || byte(4) != 0 || byte(5) != 1)
        return std::nullopt;
    // The question follows the 12-byte header. Its name is a run of labels, each after its length
    // byte, closed by a zero: 7 "example" 3 "com" 0.
    qsizetype at = 12;
    QStringList labels;
    int nameLength = 0;
    for (;;) {
        if (at >= query.size())
            return std::nullopt;
        const int length = byte(at++);
        if (length == 0)
            break;
        // A question carries no compression pointers; labels are at most 63 bytes, names 255.
        nameLength += length + 1;
        if (length > 63 || nameLength > 255 || at + length > query.size())
            return std::nullopt;
        labels << QString::fromLatin1(query.mid(at, length));
        at += length;
    }
    if (at + 4 > query.size())
        return std::nullopt;
    // Type 1 (A) and class 1 (IN), each in two bytes with the high one first. Other types, such as
    // AAAA, still get a successful reply, but without an answer record.
    const bool addressQuestion = byte(at) == 0 && byte(at + 1) == 1 && byte(at + 2) == 0 && byte(at + 3) == 1;
    at += 4;

    const SafeInternetEndpoints& endpoints = SafeInternetEndpoints::standard();
    const QString name = normalizedName(labels.join(QLatin1Char('.')));
    const bool blocked =
        name == normalizedName(endpoints.canaryHost) || name == normalizedName(endpoints.blockAnswerHost);

    // The identifier comes back unchanged so that the asker can match the reply. In the flags byte
    // the mask 0x79 drops the authoritative and truncated bits: 0x01 comes back as 0x81.
    QByteArray response = query.left(2);
    // A response (opcode and recursion desired echoed), recursion available, response code 0.
    response.append(char(0x80 | (byte(2) & 0x79)));
    response.append(char(0x80));
    // Four 16-bit counts: one question, one or no answer, and no authority or additional records.
    const char counts[] = {0, 1, 0, char(addressQuestion ? 1 : 0), 0, 0, 0, 0};
    response.append(counts, sizeof counts);
    // Copies just the question, up to the end of its class; records after it in the query are left
    // out, in keeping with the zero counts.
    response.append(query.mid(12, at - 12));
    // The pointer 0xc0 0x0c means offset 12, where the copied question's name begins.
    if (addressQuestion) {
        // The name by a pointer to the question, type A, class IN, 60 seconds, four bytes.
        const char record[] = {char(0xc0), 0x0c, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4};
        response.append(record, sizeof record);
        char address[4];
        qToBigEndian(QHostAddress(QString::fromLatin1(blocked ? blockAddress : ordinaryAddress)).toIPv4Address(), address);
        response.append(address, sizeof address);
    }
    return response;
}

// A message that breaks off or is malformed gives an empty set, even when addresses were already
// read from it.
QSet<QString> TrialNetwork::answerAddresses(const QByteArray& response)
{
    const auto byte = [&response](qsizetype i) { return quint8(response[i]); };
    if (response.size() < 12 || (byte(2) & 0x80) == 0 || (byte(3) & 0x0f) != 0)
        return {};
    const int questions = (byte(4) << 8) | byte(5);
    const int answers = (byte(6) << 8) | byte(7);
    qsizetype at = 12;
    // Moves past a name without reading it. A pointer takes two bytes and ends the name; it is not
    // followed, so a pointer loop cannot trap the parser. A label reaching beyond the message is
    // caught on the next round.
    const auto skipName = [&]() {
        for (;;) {
            if (at >= response.size())
                return false;
            const int length = byte(at);
            if ((length & 0xc0) == 0xc0) {
                at += 2;
                return at <= response.size();
            }
            if (length > 63)
                return false;
            at += 1 + length;
            if (length == 0)
                return true;
        }
    };
    for (int i = 0; i < questions; ++i) {
        if (!skipName() || at + 4 > response.size())
            return {};
        at += 4;
    }
    QSet<QString> addresses;
    for (int i = 0; i < answers; ++i) {
        // Ten bytes follow a record's name: type 2, class 2, lifetime 4 and data length 2.
        if (!skipName() || at + 10 > response.size())
            return {};
        const int type = (byte(at) << 8) | byte(at + 1);
        const int klass = (byte(at + 2) << 8) | byte(at + 3);
        const int length = (byte(at + 8) << 8) | byte(at + 9);
        at += 10;
        if (at + length > response.size())
            return {};
        // Records of other kinds, such as CNAME, are passed over by their length, so an A record
        // behind them is still found.
        if (type == 1 && klass == 1 && length == 4)
            addresses.insert(QHostAddress(qFromBigEndian<quint32>(response.constData() + at)).toString());
        at += length;
    }
    return addresses;
}
