#include "DnsWire.h"

#include <algorithm>
#include <cstring>

namespace dnswire {

namespace {

constexpr quint16 typeSoa = 6;
constexpr quint16 typeOpt = 41;
constexpr int maxNameBytes = 255;
constexpr quint32 ttlLimit = 0x7FFFFFFF; // RFC 2181: a TTL with the top bit set counts as zero

quint32 effectiveTtl(quint32 ttl)
{
    return ttl > ttlLimit ? 0 : ttl;
}

// Reads the name at `at`. In the question no compression is allowed; elsewhere pointers are followed,
// each to an earlier offset, so a message cannot make the walk loop. `end` is where the name ends in
// place; `lower` (if given) receives the name's labels in lower case, uncompressed.
bool readName(const QByteArray& m, int at, bool allowPointers, int& end, QByteArray* lower)
{
    int pos = at;
    int total = 0;
    bool jumped = false;
    int lowestJump = at;
    while (true) {
        if (pos >= m.size())
            return false;
        const auto len = quint8(m[pos]);
        if ((len & 0xC0) == 0xC0) {
            if (!allowPointers || pos + 1 >= m.size())
                return false;
            const int target = ((len & 0x3F) << 8) | quint8(m[pos + 1]);
            if (target >= lowestJump)
                return false;
            if (!jumped)
                end = pos + 2;
            jumped = true;
            lowestJump = target;
            pos = target;
            continue;
        }
        if (len & 0xC0)
            return false;
        total += len + 1;
        if (total > maxNameBytes || pos + 1 + len > m.size())
            return false;
        if (lower) {
            lower->append(char(len));
            lower->append(m.mid(pos + 1, len).toLower());
        }
        pos += 1 + len;
        if (len == 0) {
            if (!jumped)
                end = pos;
            return true;
        }
    }
}

struct Record {
    int start = 0;
    quint16 type = 0;
    quint16 cls = 0;
    int ttlOffset = 0;
    int rdata = 0;
    int rdlength = 0;
    int end = 0;
};

bool readRecord(const QByteArray& m, int at, Record& r)
{
    r.start = at;
    int pos = 0;
    if (!readName(m, at, true, pos, nullptr) || pos + 10 > m.size())
        return false;
    r.type = readU16(m, pos);
    r.cls = readU16(m, pos + 2);
    r.ttlOffset = pos + 4;
    r.rdlength = readU16(m, pos + 8);
    r.rdata = pos + 10;
    r.end = r.rdata + r.rdlength;
    return r.end <= m.size();
}

} // namespace

quint16 readU16(const QByteArray& m, int at)
{
    return quint16((quint8(m[at]) << 8) | quint8(m[at + 1]));
}

quint32 readU32(const QByteArray& m, int at)
{
    return (quint32(readU16(m, at)) << 16) | readU16(m, at + 2);
}

void writeU16(QByteArray& m, int at, quint16 value)
{
    m[at] = char(value >> 8);
    m[at + 1] = char(value & 0xFF);
}

void writeU32(QByteArray& m, int at, quint32 value)
{
    writeU16(m, at, quint16(value >> 16));
    writeU16(m, at + 2, quint16(value & 0xFFFF));
}

QByteArray Query::cacheKey() const
{
    QByteArray key = questionKey;
    key.append(char((dnssecOk ? 1 : 0) | ((flags & flagCd) ? 2 : 0) | (edns ? 4 : 0)));
    return key;
}

Query parseQuery(const QByteArray& message, int maxBytes)
{
    Query q;
    if (message.size() < headerSize)
        return q;
    q.id = messageId(message);
    q.flags = messageFlags(message);
    if (q.flags & flagQr)
        return q;
    q.verdict = Query::Verdict::FormErr;
    if (message.size() > maxBytes)
        return q;
    if (opcodeOf(q.flags) != 0) {
        q.verdict = Query::Verdict::NotImp;
        return q;
    }
    if (readU16(message, 4) != 1 || readU16(message, 6) != 0 || readU16(message, 8) != 0)
        return q;
    int pos = 0;
    QByteArray lowerName;
    if (!readName(message, headerSize, false, pos, &lowerName) || pos + 4 > message.size())
        return q;
    q.question = message.mid(headerSize, pos + 4 - headerSize);
    q.questionKey = lowerName + message.mid(pos, 4);
    pos += 4;
    const int additional = readU16(message, 10);
    bool sawOpt = false;
    for (int i = 0; i < additional; ++i) {
        Record r;
        if (!readRecord(message, pos, r))
            return q;
        if (r.type == typeOpt) {
            if (sawOpt || quint8(message[r.start]) != 0)
                return q;
            sawOpt = true;
            q.edns = true;
            q.udpLimit = std::clamp<int>(r.cls, standardUdpLimit, maxUdpLimit);
            q.dnssecOk = (readU32(message, r.ttlOffset) & 0x8000) != 0;
        }
        pos = r.end;
    }
    q.verdict = Query::Verdict::Ok;
    return q;
}

Answer parseAnswer(const QByteArray& message, const QByteArray& questionKey)
{
    Answer a;
    if (message.size() < headerSize)
        return a;
    const quint16 flags = messageFlags(message);
    if (!(flags & flagQr) || opcodeOf(flags) != 0 || readU16(message, 4) != 1)
        return a;
    int pos = 0;
    QByteArray lowerName;
    if (!readName(message, headerSize, false, pos, &lowerName) || pos + 4 > message.size())
        return a;
    if (lowerName + message.mid(pos, 4) != questionKey)
        return a;
    pos += 4;
    a.questionEnd = pos;
    a.rcode = flags & 0xF;
    a.truncated = (flags & flagTc) != 0;

    const int answers = readU16(message, 6);
    const int authority = readU16(message, 8);
    const int additional = readU16(message, 10);
    std::optional<quint32> smallest;
    std::optional<quint32> negative;
    for (int i = 0; i < answers + authority + additional; ++i) {
        Record r;
        if (!readRecord(message, pos, r))
            return a;
        pos = r.end;
        if (r.type == typeOpt) {
            if (i < answers + authority || !a.optRecord.isEmpty())
                return a;
            a.optRecord = message.mid(r.start, r.end - r.start);
            continue;
        }
        a.ttlOffsets.append(r.ttlOffset);
        const quint32 ttl = effectiveTtl(readU32(message, r.ttlOffset));
        smallest = std::min(smallest.value_or(ttl), ttl);
        const bool inAuthority = i >= answers && i < answers + authority;
        if (inAuthority && r.type == typeSoa && r.rdlength >= 22 && !negative) {
            const quint32 minimum = effectiveTtl(readU32(message, r.end - 4));
            negative = std::min(ttl, minimum);
        }
    }
    a.valid = true;
    if (a.truncated)
        return a;
    if (a.rcode == NoError && answers > 0)
        a.cacheSeconds = smallest;
    else if (a.rcode == NoError || a.rcode == NxDomain)
        a.cacheSeconds = negative;
    if (a.cacheSeconds && *a.cacheSeconds == 0)
        a.cacheSeconds.reset();
    return a;
}

QByteArray answerFor(QByteArray answer, const Query& query, const Answer& info, quint32 ageSeconds)
{
    writeU16(answer, 0, query.id);
    // Same name in another letter case: the same length, and the question is never compressed.
    if (query.question.size() == info.questionEnd - headerSize)
        std::memcpy(answer.data() + headerSize, query.question.constData(), size_t(query.question.size()));
    if (ageSeconds > 0) {
        for (int offset : info.ttlOffsets) {
            const quint32 ttl = effectiveTtl(readU32(answer, offset));
            writeU32(answer, offset, ttl > ageSeconds ? ttl - ageSeconds : 0);
        }
    }
    return answer;
}

QByteArray truncatedAnswer(const QByteArray& answer, const Answer& info)
{
    QByteArray cut = answer.left(info.questionEnd);
    writeU16(cut, 2, messageFlags(answer) | flagTc);
    writeU16(cut, 6, 0);
    writeU16(cut, 8, 0);
    writeU16(cut, 10, info.optRecord.isEmpty() ? 0 : 1);
    cut.append(info.optRecord);
    return cut;
}

QByteArray errorAnswer(const Query& query, int rcode)
{
    QByteArray m(headerSize, '\0');
    writeU16(m, 0, query.id);
    writeU16(m, 2, quint16(flagQr | (query.flags & (0x7800 | flagRd | flagCd)) | flagRa | rcode));
    writeU16(m, 4, 1);
    m.append(query.question);
    return m;
}

QByteArray headerOnlyError(const QByteArray& message, int rcode)
{
    QByteArray m(headerSize, '\0');
    writeU16(m, 0, messageId(message));
    writeU16(m, 2, quint16(flagQr | (messageFlags(message) & (0x7800 | flagRd)) | flagRa | rcode));
    return m;
}

} // namespace dnswire
