#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <memory>

// A DNS-over-HTTPS resolver on 127.0.0.1 (RFC 8484 POST at /dns-query, HTTP/1.1 over TLS) for tests
// and trials. Its certificate, for "doh.test" and 127.0.0.1, is signed by a test CA made on first use
// (the `openssl` command), which callers trust through caCertificates(). It answers from a table of
// names → records: a known name without records of the asked type gets NOERROR without answers, an
// unknown name NXDOMAIN, both with the zone's SOA. Switches make it slow, wrong or broken. Requests are
// handled on the server's own threads; every method may be called from any thread.
class FakeDohServer {
public:
    enum class Mode {
        Normal,
        Slow,          // holds each request until release() or stop()
        Malformed,     // a DNS answer cut in the middle of a record
        Oversized,     // a DNS answer of 70,000 bytes
        WrongQuestion, // a well-formed answer to another question
        HttpError,     // status 500
        WrongType,     // a good answer labelled text/plain
    };

    static constexpr quint16 typeA = 1;
    static constexpr quint16 typeSoa = 6;
    static constexpr quint16 typeTxt = 16;
    static constexpr quint16 typeAaaa = 28;

    FakeDohServer();
    ~FakeDohServer();
    FakeDohServer(const FakeDohServer&) = delete;
    FakeDohServer& operator=(const FakeDohServer&) = delete;

    // Listens on 127.0.0.1 on a free port; false (with the reason in `error`) when that failed.
    bool start(QString* error = nullptr);
    void stop();

    quint16 port() const;
    // https://127.0.0.1:<port>/dns-query, or with `host` (e.g. "doh.test") in place of the address.
    QUrl url(const QString& host = QStringLiteral("127.0.0.1")) const;
    // The test CA, and the file holding it (PEM).
    static QList<QSslCertificate> caCertificates();
    static QString caFile();

    // `name` in dotted form without the final dot.
    void addRecord(const QString& name, quint16 type, quint32 ttl, const QByteArray& rdata);
    void addAddress(const QString& name, const QString& ipv4, quint32 ttl);
    // The SOA's own TTL and its minimum field, which bound negative answers (RFC 2308).
    void setSoaTtls(quint32 ttl, quint32 minimum);

    void setMode(Mode mode);
    // Lets every held request answer.
    void release();
    int heldCount() const;

    // Every request body received, in order, and how many there were.
    QList<QByteArray> requests() const;
    int requestCount() const;

    // Wire-format helpers for tests: a query, and what an answer says.
    static QByteArray query(const QString& name, quint16 type, quint16 id, int ednsSize = 0, bool dnssecOk = false);
    struct Parsed {
        bool valid = false;
        quint16 id = 0;
        quint16 flags = 0;
        int rcode = 0;
        bool truncated = false;
        QString name;
        int answerCount = 0;
        int additionalCount = 0;
        QList<quint32> ttls; // of the answer section's records
        QList<QByteArray> rdata;
    };
    static Parsed parse(const QByteArray& message);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
