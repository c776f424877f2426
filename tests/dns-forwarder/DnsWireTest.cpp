// What the forwarder reads from upstream answers: which ones it refuses, how long it may keep them.
#include "DnsWire.h"

#include "support/FakeDohServer.h"

#include <gtest/gtest.h>

namespace {

// Builds DNS messages byte by byte and checks what dnswire reads from them: whether an upstream
// answer fits the question, for how many seconds it may be kept, and which queries share a cache
// key. A message is header, question and records joined in that order. The order matters, because
// records name their owner by a pointer to offset 12, where the question starts after the 12-byte
// header. Numbers go in big-endian, as DNS has them on the wire.
QByteArray u16(quint16 v)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(v >> 8);
    bytes[1] = char(v & 0xFF);
    return bytes;
}

QByteArray u32(quint32 v)
{
    return u16(quint16(v >> 16)) + u16(quint16(v & 0xFFFF));
}

// The literals are split because "\x07e" would be read as one longer hex escape. 13 counts two
// length bytes and the 7 + 4 letters; the closing zero byte is added apart, which makes 14 in all.
const QByteArray exampleName = QByteArray("\x07" "example" "\x04" "test", 13) + '\0';

// The id is 0 and the question count is fixed at 1, so a question() must follow.
QByteArray header(quint16 flags, int answers, int authority = 0, int additional = 0)
{
    return u16(0) + u16(flags) + u16(1) + u16(quint16(answers)) + u16(quint16(authority)) + u16(quint16(additional));
}

QByteArray question(quint16 type = 1)
{
    return exampleName + u16(type) + u16(1);
}

// A record whose owner is the question's name (a pointer to offset 12), or `owner` given.
QByteArray record(quint16 type, quint32 ttl, const QByteArray& rdata, const QByteArray& owner = u16(0xC00C))
{
    return owner + u16(type) + u16(1) + u32(ttl) + u16(quint16(rdata.size())) + rdata;
}

// Both names in the data are pointers to the question's name. The two parameters are the limits on
// a negative answer's life, and the smaller wins: soa(300, 60) gives 60, soa(20, 60) gives 20.
QByteArray soa(quint32 ttl, quint32 minimum)
{
    const QByteArray rdata = u16(0xC00C) + u16(0xC00C) + u32(1) + u32(3600) + u32(600) + u32(86400) + u32(minimum);
    return record(6, ttl, rdata);
}

const QByteArray address = QByteArray::fromHex("c0000201");

TEST(DnsWire, ReadsUpstreamAnswersAndHowLongTheyMayBeKept)
{
    struct Case {
        const char* what;
        QByteArray answer;
        bool valid;
        int keep; // -1: not kept
    };
    // In the flags, 0x8000 marks an answer, 0x0200 a truncated one, and the low four bits are the
    // rcode. The header (12) and question (18) put the first record at offset 30, so a pointer to
    // 30 is its own target and one to 40 leads ahead into the record.
    const Case cases[] = {
        {"an address", header(0x8180, 1) + question() + record(1, 300, address), true, 300},
        {"the smallest TTL", header(0x8180, 2) + question() + record(1, 300, address) + record(1, 30, address), true, 30},
        {"a TTL with the top bit set", header(0x8180, 1) + question() + record(1, 0x80000000u, address), true, -1},
        {"NXDOMAIN: the SOA's minimum", header(0x8183, 0, 1) + question() + soa(300, 60), true, 60},
        {"NXDOMAIN: the SOA's own TTL", header(0x8183, 0, 1) + question() + soa(20, 60), true, 20},
        {"NXDOMAIN without SOA", header(0x8183, 0) + question(), true, -1},
        {"SERVFAIL", header(0x8182, 0) + question(), true, -1},
        {"truncated", header(0x8380, 1) + question() + record(1, 300, address), true, -1},
        {"not an answer", header(0x0100, 1) + question() + record(1, 300, address), false, -1},
        {"another question", header(0x8180, 1) + question(28) + record(1, 300, address), false, -1},
        {"a record past the end", (header(0x8180, 1) + question() + record(1, 300, address)).chopped(1), false, -1},
        {"more records than there are", header(0x8180, 2) + question() + record(1, 300, address), false, -1},
        {"a name pointing at itself", header(0x8180, 1) + question() + record(1, 300, address, u16(0xC000 | 30)), false, -1},
        {"a name pointing ahead", header(0x8180, 1) + question() + record(1, 300, address, u16(0xC000 | 40)), false, -1},
        {"an OPT record among the answers", header(0x8180, 1) + question() + record(41, 0, {}, QByteArray(1, '\0')), false, -1},
    };
    // Spelled unlike the name in the answers, which must match it regardless of letter case.
    const dnswire::Query query = dnswire::parseQuery(FakeDohServer::query("Example.TEST", 1, 5), 512);
    ASSERT_EQ(query.verdict, dnswire::Query::Verdict::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const dnswire::Answer answer = dnswire::parseAnswer(c.answer, query.questionKey);
        EXPECT_EQ(answer.valid, c.valid);
        if (c.valid) {
            // No lifetime and a lifetime of 0 compare as equal here: -1 becomes 0, and so does an
            // absent cacheSeconds.
            EXPECT_EQ(answer.cacheSeconds.value_or(0), quint32(std::max(c.keep, 0)));
        }
    }
}

TEST(DnsWire, ShareAnswersOnlyBetweenQueriesThatMayReceiveTheSame)
{
    const auto key = [](const QString& name, int ednsSize, bool dnssecOk, bool checkingDisabled) {
        QByteArray message = FakeDohServer::query(name, 1, 1, ednsSize, dnssecOk);
        // Sets the checking-disabled bit, in the fourth byte of the header.
        if (checkingDisabled)
            message[3] = char(quint8(message[3]) | 0x10);
        return dnswire::parseQuery(message, 512).cacheKey();
    };
    const QByteArray plain = key("example.test", 0, false, false);
    EXPECT_EQ(key("EXAMPLE.Test", 0, false, false), plain);
    EXPECT_NE(key("example.test", 1232, false, false), plain);
    // That a query has EDNS is part of the key, as the line above shows; the size it offers is
    // not, so 4096 and 1232 share an answer.
    EXPECT_EQ(key("example.test", 4096, false, false), key("example.test", 1232, false, false));
    EXPECT_NE(key("example.test", 1232, true, false), key("example.test", 1232, false, false));
    EXPECT_NE(key("example.test", 0, false, true), plain);
    EXPECT_NE(key("example.tests", 0, false, false), plain);
}

} // namespace
