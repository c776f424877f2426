#include "support/FakeDohServer.h"

#include <httplib.h>

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// The test CA and the server's certificate, made once per process with the openssl command.
struct FakeDohCertificates {
    QTemporaryDir dir;
    QString error;

    FakeDohCertificates()
    {
        if (!dir.isValid()) {
            error = QStringLiteral("no temporary folder");
            return;
        }
        QFile ext(path("server.ext"));
        if (!ext.open(QIODevice::WriteOnly)
            || ext.write("subjectAltName=DNS:doh.test,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n") < 0) {
            error = QStringLiteral("cannot write the certificate extensions");
            return;
        }
        ext.close();
        const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
            + QStringList{QStringLiteral("-keyout"), path("ca.key"), QStringLiteral("-out"), path("ca.pem"),
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                          QStringLiteral("/CN=Vesk fake DoH test CA"), QStringLiteral("-addext"),
                          QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                          QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
        run(QStringList{QStringLiteral("req")} + ec
            + QStringList{QStringLiteral("-keyout"), path("server.key"), QStringLiteral("-out"), path("server.csr"),
                          QStringLiteral("-subj"), QStringLiteral("/CN=doh.test")});
        run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path("server.csr"),
             QStringLiteral("-CA"), path("ca.pem"), QStringLiteral("-CAkey"), path("ca.key"),
             QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-out"),
             path("server.pem"), QStringLiteral("-extfile"), path("server.ext")});
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    void run(const QStringList& arguments)
    {
        if (!error.isEmpty())
            return;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), arguments);
        if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
            error = QStringLiteral("openssl %1 failed: %2")
                        .arg(arguments.first(), QString::fromLocal8Bit(openssl.readAllStandardError()));
    }

    static FakeDohCertificates& shared()
    {
        static FakeDohCertificates certificates;
        return certificates;
    }
};

void putU16(QByteArray& m, quint16 v)
{
    m.append(char(v >> 8));
    m.append(char(v & 0xFF));
}

void putU32(QByteArray& m, quint32 v)
{
    putU16(m, quint16(v >> 16));
    putU16(m, quint16(v & 0xFFFF));
}

quint16 getU16(const QByteArray& m, int at)
{
    return quint16((quint8(m[at]) << 8) | quint8(m[at + 1]));
}

QByteArray encodeName(const QString& name)
{
    QByteArray wire;
    for (const QString& label : name.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        const QByteArray bytes = label.toUtf8();
        wire.append(char(bytes.size()));
        wire.append(bytes);
    }
    wire.append('\0');
    return wire;
}

// Reads the name at `at` (following pointers), returning it dotted; `end` is where it ends in place.
bool decodeName(const QByteArray& m, int at, QString& name, int& end)
{
    int pos = at;
    bool jumped = false;
    QStringList labels;
    for (int steps = 0; steps < 128; ++steps) {
        if (pos >= m.size())
            return false;
        const int len = quint8(m[pos]);
        if ((len & 0xC0) == 0xC0) {
            if (pos + 1 >= m.size())
                return false;
            if (!jumped)
                end = pos + 2;
            jumped = true;
            pos = ((len & 0x3F) << 8) | quint8(m[pos + 1]);
            continue;
        }
        if (len == 0) {
            if (!jumped)
                end = pos + 1;
            name = labels.join(QLatin1Char('.'));
            return true;
        }
        if (pos + 1 + len > m.size())
            return false;
        labels.append(QString::fromUtf8(m.mid(pos + 1, len)));
        pos += 1 + len;
    }
    return false;
}

struct FakeRecord {
    quint16 type = 0;
    quint32 ttl = 0;
    QByteArray rdata;
};

} // namespace

struct FakeDohServer::Impl {
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    std::atomic<bool> loopEnded = false;
    int port = 0;

    mutable QMutex mutex;
    QHash<QString, QList<FakeRecord>> records; // by lower-case name
    quint32 soaTtl = 300;
    quint32 soaMinimum = 60;
    Mode mode = Mode::Normal;
    QList<QByteArray> requests;

    std::mutex holdMutex;
    std::condition_variable holdChanged;
    bool stopping = false;
    quint64 releases = 0;
    std::atomic<int> held = 0;

    // The answer to `request` from the table, or an empty array when it is not a DNS query.
    QByteArray answer(const QByteArray& request)
    {
        if (request.size() < 12 || getU16(request, 4) != 1)
            return {};
        QString name;
        int end = 0;
        if (!decodeName(request, 12, name, end) || end + 4 > request.size())
            return {};
        const quint16 type = getU16(request, end);
        const bool edns = getU16(request, 10) > 0;
        const QByteArray question = request.mid(12, end + 4 - 12);

        QMutexLocker lock(&mutex);
        const auto found = records.constFind(name.toLower());
        QList<FakeRecord> matching;
        if (found != records.cend()) {
            for (const FakeRecord& r : *found) {
                if (r.type == type)
                    matching.append(r);
            }
        }
        QByteArray m;
        putU16(m, getU16(request, 0));
        const int rcode = found == records.cend() ? 3 : 0;
        putU16(m, quint16(0x8000 | (getU16(request, 2) & 0x0110) | 0x0080 | rcode));
        putU16(m, 1);
        putU16(m, quint16(matching.size()));
        putU16(m, matching.isEmpty() ? 1 : 0);
        putU16(m, edns ? 1 : 0);
        m.append(question);
        for (const FakeRecord& r : matching) {
            putU16(m, 0xC00C);
            putU16(m, r.type);
            putU16(m, 1);
            putU32(m, r.ttl);
            putU16(m, quint16(r.rdata.size()));
            m.append(r.rdata);
        }
        if (matching.isEmpty()) {
            // The zone's SOA: the name's parent (or the name itself at the top).
            const int dot = name.indexOf(QLatin1Char('.'));
            QByteArray rdata = encodeName(QStringLiteral("ns.") + name) + encodeName(QStringLiteral("admin.") + name);
            for (quint32 v : {quint32(1), quint32(3600), quint32(600), quint32(86400), soaMinimum})
                putU32(rdata, v);
            m.append(encodeName(dot < 0 ? name : name.mid(dot + 1)));
            putU16(m, typeSoa);
            putU16(m, 1);
            putU32(m, soaTtl);
            putU16(m, quint16(rdata.size()));
            m.append(rdata);
        }
        if (edns) {
            m.append('\0');
            putU16(m, 41);
            putU16(m, 1232);
            putU32(m, 0);
            putU16(m, 0);
        }
        return m;
    }

    void handle(const httplib::Request& in, httplib::Response& out)
    {
        const QByteArray body = QByteArray::fromStdString(in.body);
        Mode current;
        {
            QMutexLocker lock(&mutex);
            requests.append(body);
            current = mode;
        }
        if (current == Mode::Slow) {
            std::unique_lock lock(holdMutex);
            const quint64 seen = releases;
            ++held;
            holdChanged.wait(lock, [&] { return stopping || releases != seen; });
            --held;
        }
        if (in.get_header_value("Content-Type") != "application/dns-message") {
            out.status = 415;
            return;
        }
        QByteArray m = answer(body);
        if (m.isEmpty()) {
            out.status = 400;
            return;
        }
        const char* type = "application/dns-message";
        switch (current) {
        case Mode::Normal:
        case Mode::Slow:
            break;
        case Mode::Malformed:
            m.truncate(std::max(int(m.size()) - 3, 12));
            m[7] = char(quint8(m[7]) + 1); // one answer more than there is
            break;
        case Mode::Oversized:
            m.append(QByteArray(70000, 'x'));
            break;
        case Mode::WrongQuestion: {
            QString name;
            int end = 0;
            decodeName(body, 12, name, end);
            m = answer(query(QStringLiteral("other.") + name, getU16(body, end), getU16(body, 0)));
            break;
        }
        case Mode::HttpError:
            out.status = 500;
            return;
        case Mode::WrongType:
            type = "text/plain";
            break;
        }
        out.status = 200;
        out.set_content(m.toStdString(), type);
    }
};

FakeDohServer::FakeDohServer()
    : d(std::make_unique<Impl>())
{
}

FakeDohServer::~FakeDohServer()
{
    stop();
}

bool FakeDohServer::start(QString* error)
{
    if (d->thread.joinable())
        return true;
    FakeDohCertificates& certificates = FakeDohCertificates::shared();
    if (!certificates.error.isEmpty()) {
        if (error)
            *error = certificates.error;
        return false;
    }
    d->server = std::make_unique<httplib::SSLServer>(certificates.path("server.pem").toLocal8Bit().constData(),
                                                     certificates.path("server.key").toLocal8Bit().constData());
    if (!d->server->is_valid()) {
        if (error)
            *error = QStringLiteral("the TLS server could not load its certificate");
        return false;
    }
    d->server->set_keep_alive_timeout(2);
    // Headers and body go out as separate writes: without this each answer waits for a delayed ACK.
    d->server->set_tcp_nodelay(true);
    d->server->set_payload_max_length(65535);
    d->server->Post("/dns-query", [this](const httplib::Request& in, httplib::Response& out) { d->handle(in, out); });
    d->port = d->server->bind_to_any_port("127.0.0.1");
    if (d->port <= 0) {
        if (error)
            *error = QStringLiteral("cannot listen on 127.0.0.1");
        return false;
    }
    {
        std::lock_guard lock(d->holdMutex);
        d->stopping = false;
    }
    d->loopEnded = false;
    d->thread = std::thread([this] {
        d->server->listen_after_bind();
        d->loopEnded = true;
    });
    while (!d->server->is_running() && !d->loopEnded)
        std::this_thread::yield();
    return true;
}

void FakeDohServer::stop()
{
    if (!d->thread.joinable())
        return;
    {
        std::lock_guard lock(d->holdMutex);
        d->stopping = true;
    }
    d->holdChanged.notify_all();
    d->server->stop();
    d->thread.join();
}

quint16 FakeDohServer::port() const
{
    return quint16(d->port);
}

QUrl FakeDohServer::url(const QString& host) const
{
    return QUrl(QStringLiteral("https://%1:%2/dns-query").arg(host).arg(d->port));
}

QList<QSslCertificate> FakeDohServer::caCertificates()
{
    return QSslCertificate::fromPath(caFile());
}

QString FakeDohServer::caFile()
{
    return FakeDohCertificates::shared().path("ca.pem");
}

void FakeDohServer::addRecord(const QString& name, quint16 type, quint32 ttl, const QByteArray& rdata)
{
    QMutexLocker lock(&d->mutex);
    d->records[name.toLower()].append({type, ttl, rdata});
}

void FakeDohServer::addAddress(const QString& name, const QString& ipv4, quint32 ttl)
{
    QByteArray rdata;
    for (const QString& part : ipv4.split(QLatin1Char('.')))
        rdata.append(char(part.toInt()));
    addRecord(name, typeA, ttl, rdata);
}

void FakeDohServer::setSoaTtls(quint32 ttl, quint32 minimum)
{
    QMutexLocker lock(&d->mutex);
    d->soaTtl = ttl;
    d->soaMinimum = minimum;
}

void FakeDohServer::setMode(Mode mode)
{
    QMutexLocker lock(&d->mutex);
    d->mode = mode;
}

void FakeDohServer::release()
{
    {
        std::lock_guard lock(d->holdMutex);
        ++d->releases;
    }
    d->holdChanged.notify_all();
}

int FakeDohServer::heldCount() const
{
    return d->held;
}

QList<QByteArray> FakeDohServer::requests() const
{
    QMutexLocker lock(&d->mutex);
    return d->requests;
}

int FakeDohServer::requestCount() const
{
    QMutexLocker lock(&d->mutex);
    return int(d->requests.size());
}

QByteArray FakeDohServer::query(const QString& name, quint16 type, quint16 id, int ednsSize, bool dnssecOk)
{
    QByteArray m;
    putU16(m, id);
    putU16(m, 0x0100); // recursion desired
    putU16(m, 1);
    putU16(m, 0);
    putU16(m, 0);
    putU16(m, ednsSize > 0 ? 1 : 0);
    m.append(encodeName(name));
    putU16(m, type);
    putU16(m, 1);
    if (ednsSize > 0) {
        m.append('\0');
        putU16(m, 41);
        putU16(m, quint16(ednsSize));
        putU32(m, dnssecOk ? 0x8000 : 0);
        putU16(m, 0);
    }
    return m;
}

FakeDohServer::Parsed FakeDohServer::parse(const QByteArray& message)
{
    Parsed p;
    if (message.size() < 12)
        return p;
    p.id = getU16(message, 0);
    p.flags = getU16(message, 2);
    p.rcode = p.flags & 0xF;
    p.truncated = (p.flags & 0x0200) != 0;
    p.answerCount = getU16(message, 6);
    p.additionalCount = getU16(message, 10);
    int pos = 12;
    if (getU16(message, 4) == 1) {
        int end = 0;
        if (!decodeName(message, pos, p.name, end) || end + 4 > message.size())
            return p;
        pos = end + 4;
    }
    for (int i = 0; i < p.answerCount; ++i) {
        QString owner;
        int end = 0;
        if (!decodeName(message, pos, owner, end) || end + 10 > message.size())
            return p;
        const quint32 ttl = (quint32(getU16(message, end + 4)) << 16) | getU16(message, end + 6);
        const int length = getU16(message, end + 8);
        if (end + 10 + length > message.size())
            return p;
        p.ttls.append(ttl);
        p.rdata.append(message.mid(end + 10, length));
        pos = end + 10 + length;
    }
    p.valid = true;
    return p;
}
