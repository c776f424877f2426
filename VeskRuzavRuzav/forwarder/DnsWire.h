#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

// The few parts of the DNS wire format (RFC 1035, 6891, 2308) the forwarder reads: the header, the
// question, and, in an answer, where each record's TTL lies. Every read is bounded by the message.
namespace dnswire {

constexpr int headerSize = 12;
constexpr int standardUdpLimit = 512;
// Larger EDNS0 sizes are taken as this: beyond it datagrams fragment, and answers stay modest.
constexpr int maxUdpLimit = 4096;

enum Rcode : int { NoError = 0, FormErr = 1, ServFail = 2, NxDomain = 3, NotImp = 4 };

constexpr quint16 flagQr = 0x8000;
constexpr quint16 flagTc = 0x0200;
constexpr quint16 flagRd = 0x0100;
constexpr quint16 flagRa = 0x0080;
constexpr quint16 flagCd = 0x0010;

quint16 readU16(const QByteArray& m, int at);
quint32 readU32(const QByteArray& m, int at);
void writeU16(QByteArray& m, int at, quint16 value);
void writeU32(QByteArray& m, int at, quint32 value);

inline quint16 messageId(const QByteArray& m) { return readU16(m, 0); }
inline quint16 messageFlags(const QByteArray& m) { return readU16(m, 2); }
inline int opcodeOf(quint16 flags) { return (flags >> 11) & 0xF; }

// A query as far as the forwarder needs it.
struct Query {
    enum class Verdict {
        Ok,
        Drop,    // not worth an answer: shorter than a header, or itself an answer
        FormErr, // answered with FORMERR
        NotImp,  // an opcode other than QUERY
    };
    Verdict verdict = Verdict::Drop;
    quint16 id = 0;
    quint16 flags = 0;
    // The question as sent (name, type, class), and the same with the name in lower case.
    QByteArray question;
    QByteArray questionKey;
    // The largest UDP answer the client takes: 512, or its EDNS0 size (at most maxUdpLimit).
    int udpLimit = standardUdpLimit;
    bool edns = false;
    bool dnssecOk = false;
    // Identical questions with the same EDNS presence and DNSSEC bits (DO, CD) share one upstream
    // answer: an answer to an EDNS query carries an OPT record a plain query must not get.
    QByteArray cacheKey() const;
};

Query parseQuery(const QByteArray& message, int maxBytes);

// An upstream answer, checked against the question it should answer.
struct Answer {
    bool valid = false;
    int rcode = 0;
    bool truncated = false;
    // Where the question ends (it starts right after the header).
    int questionEnd = headerSize;
    // Offsets of every record's TTL (the OPT record's excepted), for ageing a cached copy.
    QList<int> ttlOffsets;
    // How long the answer may be kept: the smallest TTL, or for a negative answer the SOA's
    // (RFC 2308); nullopt when it may not be kept.
    std::optional<quint32> cacheSeconds;
    // The OPT record's bytes, if any, for a truncated answer.
    QByteArray optRecord;
};

// `questionKey` is Query::questionKey of the query sent.
Answer parseAnswer(const QByteArray& message, const QByteArray& questionKey);

// The answer for one client: its id, its own spelling of the question (answers may be shared by
// queries differing in letter case), TTLs lowered by `ageSeconds`.
QByteArray answerFor(QByteArray answer, const Query& query, const Answer& info, quint32 ageSeconds);

// The answer cut to its header, question and OPT record, with TC set, so the client asks again over TCP.
QByteArray truncatedAnswer(const QByteArray& answer, const Answer& info);

// Error answers no larger than the query: the header (and, for SERVFAIL, the question).
QByteArray errorAnswer(const Query& query, int rcode);
QByteArray headerOnlyError(const QByteArray& message, int rcode);

} // namespace dnswire
