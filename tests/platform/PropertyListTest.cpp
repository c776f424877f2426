/*
 * Tests the conversion of QVariant trees to XML and binary property lists and back. The
 * parameterised tests run once per format: they write through encode, parse the bytes and compare
 * trees with sameTreeInUtc. The plain tests feed the parser XML text, hand-assembled binaries,
 * damaged copies and libplist's own output. What a round trip changes, such as int becoming
 * qint64, is predicted by normalized, so that function is checked alongside. A refusal is an empty
 * result plus an error text, and the refusal tests check both.
 */
#include "PlatformTestHelpers.h"

#include "platform/PropertyList.h"

#include <QColor>
#include <QDateTime>
#include <QTimeZone>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cmath>
#include <limits>
#include <random>

namespace plist = platform::plist;

namespace {

// Equal values of the same types all the way down (QVariant's == would let an int equal a qint64), and
// dates in UTC.
testing::AssertionResult sameTreeInUtc(const QVariant& actual, const QVariant& expected, const QString& path = "(root)")
{
    // path grows with each level of recursion, as in (root).outer.inner or (root)[2][1], so a
    // failure names the node where the trees differ.
    if (actual.typeId() != expected.typeId())
        return testing::AssertionFailure() << path.toStdString() << ": type " << actual.typeName() << ", expected "
                                           << expected.typeName();
    if (expected.typeId() == QMetaType::QVariantList) {
        const QVariantList a = actual.toList(), e = expected.toList();
        // Sizes are compared first because the loop below indexes both lists by the expected
        // length.
        if (a.size() != e.size())
            return testing::AssertionFailure() << path.toStdString() << ": " << a.size() << " items, expected "
                                               << e.size();
        for (qsizetype i = 0; i < e.size(); ++i)
            if (auto r = sameTreeInUtc(a[i], e[i], path + '[' + QString::number(i) + ']'); !r)
                return r;
        return testing::AssertionSuccess();
    }
    if (expected.typeId() == QMetaType::QVariantMap) {
        const QVariantMap a = actual.toMap(), e = expected.toMap();
        // QVariantMap keeps its keys sorted, so equal key lists mean the same set of keys. That
        // matters below, where a.value would return an invalid QVariant for a missing key and give
        // a misleading type error.
        if (a.keys() != e.keys())
            return testing::AssertionFailure() << path.toStdString() << ": keys " << a.keys().join(',').toStdString()
                                               << ", expected " << e.keys().join(',').toStdString();
        for (auto it = e.cbegin(); it != e.cend(); ++it)
            if (auto r = sameTreeInUtc(a.value(it.key()), it.value(), path + '.' + it.key()); !r)
                return r;
        return testing::AssertionSuccess();
    }
    // QDateTime's == compares instants, so a date in another zone would pass the final comparison;
    // the time spec therefore needs a check of its own.
    if (expected.typeId() == QMetaType::QDateTime && actual.toDateTime().timeSpec() != Qt::UTC)
        return testing::AssertionFailure() << path.toStdString() << ": date not in UTC";
    // Only leaves get this far, since lists and maps have returned above.
    if (actual != expected)
        return testing::AssertionFailure() << path.toStdString() << ": " << actual.toString().toStdString()
                                           << ", expected " << expected.toString().toStdString();
    return testing::AssertionSuccess();
}

enum class Format { xml, binary };

// Picks the writer for the format. An empty result means the value was refused, and error, when
// given, receives the reason.
std::optional<QByteArray> encode(Format format, const QVariant& value, QString* error = nullptr)
{
    return format == Format::xml ? plist::toXml(value, error) : plist::toBinary(value, error);
}

// One value to write and what parsing must return. expected is filled in just where a round trip
// changes the type or the time zone.
struct RoundTripCase {
    const char* name;
    QVariant written;
    QVariant expected; // invalid: the same as written
};

std::vector<RoundTripCase> roundTripCases()
{
    // All 256 byte values, NUL included, so that neither base64 in XML nor raw bytes in the binary
    // format can lose or cut data.
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(i));
    // The qint64 minimum has no positive counterpart, so code that parsed the digits and then
    // negated them would overflow on it.
    const qint64 min64 = std::numeric_limits<qint64>::min();
    const qint64 max64 = std::numeric_limits<qint64>::max();
    // Integers of other widths come back as qint64, float as double, a hash as a map and a
    // QStringList as a QVariantList. The date in another zone is 12:00:00.007 at three hours ahead
    // of UTC, so it must return as 09:00:00.007 UTC. Dates before 2001 are negative in the binary
    // format, which counts from that year, so fractions of a second are tried on both sides of it.
    return {
        {"true", true, {}},
        {"false", false, {}},
        {"zero", qint64(0), {}},
        {"negative", qint64(-42), {}},
        {"minus one", qint64(-1), {}},
        {"int64 min", min64, {}},
        {"int64 max", max64, {}},
        {"beyond 32 bits", qint64(1) << 40, {}},
        {"int", int(-7), qint64(-7)},
        {"uint", uint(4000000000u), qint64(4000000000LL)},
        {"short", short(-3), qint64(-3)},
        {"unsigned long long", quint64(max64), max64},
        {"real", 0.1, {}},
        {"negative real", -2.5, {}},
        {"huge real", 1e300, {}},
        {"smallest real", std::numeric_limits<double>::denorm_min(), {}},
        {"integral real stays real", 3.0, {}},
        {"float", 1.5f, 1.5},
        {"empty string", QString(""), {}},
        {"non-ASCII", QString::fromUtf8("Grüße, 日本語, emoji 😀"), {}},
        {"markup", QString("<a href=\"x\">&amp;</a> ]]> 'q'"), {}},
        {"line breaks and tabs", QString("one\r\ntwo\rthree\n\tfour"), {}},
        {"surrounding spaces", QString("  padded  "), {}},
        {"empty data", QByteArray(""), {}},
        {"data with NUL", QByteArray("\0a\0\xff", 4), {}},
        {"every byte", everyByte, {}},
        {"date with ms", utc(2024, 2, 29, 13, 45, 12, 345), {}},
        {"whole-second date", utc(2026, 1, 1, 0, 0, 0), {}},
        {"date before 2001", utc(1999, 12, 31, 23, 59, 59, 999), {}},
        {"date in the last second before 2001", utc(2000, 12, 31, 23, 59, 59, 250), {}},
        {"date just after 1970", utc(1970, 1, 1, 0, 0, 0, 1), {}},
        {"date in another zone", QDateTime(QDate(2024, 6, 1), QTime(12, 0, 0, 7), QTimeZone(3 * 3600)),
         utc(2024, 6, 1, 9, 0, 0, 7)},
        {"empty array", QVariantList{}, {}},
        {"empty dictionary", QVariantMap{}, {}},
        {"nested array",
         QVariantList{qint64(1), QString("two"), QVariantList{3.5, QVariantList{true}},
                      QVariantMap{{"k", QByteArray("v")}}},
         {}},
        {"nested dictionary",
         QVariantMap{{"outer", QVariantMap{{"inner", QVariantMap{{"deep", qint64(-7)}}}}},
                     {"list", QVariantList{QString("a"), utc(2030, 5, 6, 7, 8, 9, 10)}},
                     {"", QString("empty key")},
                     {QString::fromUtf8("ключ <&> \"q\""), QString("odd key")}},
         {}},
        {"string list", QStringList{"a", "", "ü"}, QVariantList{QString("a"), QString(""), QString("ü")}},
        {"hash", QVariantHash{{"b", 2}, {"a", QVariantHash{{"c", true}}}},
         QVariantMap{{"b", qint64(2)}, {"a", QVariantMap{{"c", true}}}}},
    };
}

// A binary property list assembled by hand from raw objects (one-byte references, two-byte offsets), for
// what libplist's writer never produces.
QByteArray handBuiltBinary(const std::vector<QByteArray>& objects, quint64 top = 0)
{
    // The result is the eight-byte header, the objects, the offset table and a 32-byte trailer. An
    // object's position in the vector is the number other objects refer to it by. One-byte
    // references allow at most 256 objects, and two-byte offsets require each object to start
    // below 65536.
    QByteArray out("bplist00");
    QList<qsizetype> offsets;
    for (const QByteArray& object : objects) {
        // Offsets count from the start of the file, so the first object is at 8, just after the
        // header.
        offsets << out.size();
        out += object;
    }
    const qsizetype table = out.size();
    // Each offset is stored high byte first: 300 becomes 0x01 0x2C.
    for (qsizetype offset : offsets)
        out += QByteArray(1, char(offset >> 8)) + char(offset & 0xFF);
    const auto be64 = [](quint64 value) {
        QByteArray bytes(8, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    // The trailer is six zero bytes, the offset size 2, the reference size 1, then the object
    // count, the top object and the table position as big-endian 64-bit numbers. top is not
    // checked against the count, which lets a test name a top object that does not exist.
    return out + QByteArray(6, '\0') + char(2) + char(1) + be64(objects.size()) + be64(top) + be64(table);
}

// The text is also the suffix of the parameterised test names, so it must be unique for each
// format and hold only letters, digits or underscores.
QString formatName(Format format)
{
    return format == Format::xml ? "xml" : "binary";
}

class PropertyListFormats : public testing::TestWithParam<Format> {};

INSTANTIATE_TEST_SUITE_P(PropertyList, PropertyListFormats, testing::Values(Format::xml, Format::binary),
                         [](const auto& info) { return formatName(info.param).toStdString(); });

} // namespace

TEST_P(PropertyListFormats, EveryKindOfValueComesBackWithItsType)
{
    // Gathers every written value under its case name for the combined document at the end.
    QVariantMap all;
    for (const auto& c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        const QVariant expected = c.expected.isValid() ? c.expected : c.written;
        QString error;
        const auto bytes = encode(GetParam(), c.written, &error);
        ASSERT_TRUE(bytes) << error.toStdString();
        const auto back = plist::parse(*bytes, &error);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_TRUE(sameTreeInUtc(*back, expected));
        // normalized sees only the value written, yet must give the same tree as writing and
        // parsing it.
        EXPECT_TRUE(sameTreeInUtc(*plist::normalized(c.written), expected));
        // insert replaces an existing key, so two cases with the same name would silently drop a
        // value from the combined document.
        all.insert(c.name, c.written);
    }
    // And all of them in one document.
    const auto back = plist::parse(*encode(GetParam(), all));
    ASSERT_TRUE(back);
    EXPECT_TRUE(sameTreeInUtc(*back, *plist::normalized(all)));
}

TEST_P(PropertyListFormats, NonFiniteRealsAndNegativeZeroComeBack)
{
    // These values cannot go in the round-trip table, which compares with ==: NaN is unequal even
    // to itself, and -0.0 equals 0.0, so a lost sign would go unnoticed.
    const QVariantList reals{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), -0.0};
    const auto back = plist::parse(*encode(GetParam(), reals));
    ASSERT_TRUE(back);
    const QVariantList list = back->toList();
    ASSERT_EQ(list.size(), 4);
    EXPECT_TRUE(std::isnan(list[0].toDouble()));
    EXPECT_EQ(list[1].toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(list[2].toDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::signbit(list[3].toDouble()));
}

TEST_P(PropertyListFormats, RefusesValuesThatAreNotPropertyListsNamingTheKeyPath)
{
    // path is what the error must begin with. For example, a.b[1] is the second item of the list
    // under b in the map under a, and (root) stands for the top value itself.
    struct Case {
        const char* name;
        QVariant value;
        const char* path;
    };
    // A QList<int> is a type of its own to QVariant, not a QVariantList, so it is refused although
    // a single int is accepted. The largest quint64 is refused because it does not fit a qint64,
    // unlike the quint64 in the round-trip table.
    const Case cases[] = {
        {"URL at the root", QUrl("https://example.com"), "(root)"},
        {"empty QVariant at the root", QVariant(), "(root)"},
        {"colour deep inside", QVariantMap{{"a", QVariantMap{{"b", QVariantList{1, QColor(Qt::red)}}}}}, "a.b[1]"},
        {"empty QVariant in a list", QVariantMap{{"list", QVariantList{1, QVariant()}}}, "list[1]"},
        {"invalid date", QVariantMap{{"when", QDateTime()}}, "when"},
        {"unsigned beyond qint64", QVariantMap{{"big", std::numeric_limits<quint64>::max()}}, "big"},
        {"list of int", QVariantMap{{"ints", QVariant::fromValue(QList<int>{1, 2})}}, "ints"},
        {"hash holding a URL", QVariantHash{{"h", QVariantList{QUrl("x")}}}, "h[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(encode(GetParam(), c.value, &error));
        // The colon ends the path, so an error that names a longer one, such as h[0][1] in place
        // of h[0], does not pass.
        EXPECT_TRUE(error.startsWith(QString(c.path) + ':')) << error.toStdString();
        // Neither format can hold these values, so normalized has to refuse them as well.
        EXPECT_FALSE(plist::normalized(c.value));
    }
}

TEST_P(PropertyListFormats, EveryTruncationOfADocumentIsRefused)
{
    // Mixing text, numbers, a boolean, a date, data and nested containers makes the cuts fall
    // inside many kinds of item.
    const QVariantMap document{{"name", QString("Vesk")},
                               {"limits", QVariantList{qint64(30), 1.5, QVariantMap{{"on", true}}}},
                               {"since", utc(2024, 1, 2, 3, 4, 5, 600)},
                               {"blob", QByteArray("\x01\x02\x03", 3)}};
    const QByteArray bytes = *encode(GetParam(), document);
    // An XML document is complete once </plist> is closed; only the final line feed may go.
    const qsizetype complete = GetParam() == Format::xml ? bytes.lastIndexOf("</plist>") + 8 : bytes.size();
    // Every shorter prefix is tried, starting with no bytes at all. In XML, complete lies just
    // after the eight characters of </plist>, so the prefix ending there is the first that may
    // parse. In the binary format the trailer is located from the end of the file, so a cut puts
    // other bytes in its place.
    for (qsizetype length = 0; length < complete; ++length) {
        QString error;
        EXPECT_FALSE(plist::parse(bytes.left(length), &error)) << "length " << length;
        EXPECT_FALSE(error.isEmpty()) << "length " << length;
    }
    EXPECT_TRUE(plist::parse(bytes.left(complete)));
}

TEST_P(PropertyListFormats, TreesDeeperThanTheLimitAreRefusedNotOverflowed)
{
    // Wraps the number 1 in 300 single-item lists. The count has to stay above the nesting limit,
    // so raising the limit past it means raising the count too.
    QVariant deep = qint64(1);
    for (int i = 0; i < 300; ++i)
        deep = QVariantList{deep};
    QString error;
    EXPECT_FALSE(encode(GetParam(), deep, &error));
    EXPECT_TRUE(error.contains("nested")) << error.toStdString();
}

TEST(PropertyList, FormatLimitsAreReportedNotSilentlyDamaged)
{
    // xml and binary say whether that format can hold the value, as the two have different limits.
    struct Case {
        const char* name;
        QVariant value;
        bool xml;
        bool binary;
    };
    // XML 1.0 cannot express these control characters or U+FFFF, while the binary format takes
    // them. With dates it is the reverse: libplist's date calls take 32-bit seconds from 2001,
    // about 68 years either way, which 1900 and 2100 exceed. The year 10000 overruns the
    // four-digit year of the XML form as well.
    const Case cases[] = {
        {"control character", QVariantMap{{"k", QString("a\x01" "b")}}, false, true},
        {"control character in a key", QVariantMap{{QString("a\x1f"), 1}}, false, true},
        {"NUL", QVariantMap{{"k", QString(QChar(0))}}, false, false},
        {"U+FFFF", QVariantMap{{"k", QString(QChar(0xFFFF))}}, false, true},
        {"unpaired surrogate", QVariantMap{{"k", QString(QChar(0xD800))}}, false, false},
        {"year 2100", QVariantMap{{"d", utc(2100, 1, 1, 0, 0, 0)}}, true, false},
        {"year 1900", QVariantMap{{"d", utc(1900, 1, 1, 0, 0, 0)}}, true, false},
        {"year 10000", QVariantMap{{"d", utc(10000, 1, 1, 0, 0, 0)}}, false, false},
    };
    // Each value is a map with a single key, so firstKey is the path that a refusal has to name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Format format : {Format::xml, Format::binary}) {
            SCOPED_TRACE(formatName(format).toStdString());
            const bool accepted = format == Format::xml ? c.xml : c.binary;
            QString error;
            const auto bytes = encode(format, c.value, &error);
            ASSERT_EQ(bool(bytes), accepted) << error.toStdString();
            if (accepted)
                EXPECT_TRUE(sameTreeInUtc(*plist::parse(*bytes), *plist::normalized(c.value)));
            else
                EXPECT_TRUE(error.startsWith(c.value.toMap().firstKey() + ':')) << error.toStdString();
        }
    }
}

TEST(PropertyList, ReadsHandWrittenXml)
{
    // Puts a body inside a complete document with declaration, DOCTYPE and a comment, so the cases
    // using it also check that the parser gets past those.
    const auto document = [](const char* body) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<!-- written by hand -->\n<plist version=\"1.0\">\n")
            + body + "\n</plist>\n";
    };
    struct Case {
        const char* name;
        QByteArray xml;
        QVariant expected;
    };
    // The largest 64-bit unsigned number has all bits set, which reads as -1 in a qint64. The two
    // data lines join to SGVsbG8=, the base64 form of Hello, once the white space is dropped. Date
    // fractions round to the nearest millisecond: .12349 gives 123, while .9996 gives 1000 and so
    // carries second 30 over to 31.
    const Case cases[] = {
        {"padded integer", document("<integer>\n  -17 </integer>"), qint64(-17)},
        {"explicit plus", document("<integer>+5</integer>"), qint64(5)},
        {"unsigned beyond qint64 keeps its bits", document("<integer>18446744073709551615</integer>"), qint64(-1)},
        {"real with exponent", document("<real>-1.25E+2</real>"), -125.0},
        {"real without fraction", document("<real>7</real>"), 7.0},
        {"data over lines", document("<data>\n\tSGVs\n\tbG8=\n\t</data>"), QByteArray("Hello")},
        {"empty data", document("<data></data>"), QByteArray("")},
        {"CDATA and entities", document("<string>a<![CDATA[<b>]]>&amp;&#x263A;&#13;</string>"),
         QString::fromUtf8("a<b>&☺\r")},
        {"empty string element", document("<string/>"), QString("")},
        {"date with a long fraction rounds to ms", document("<date>2024-03-01T10:20:30.12349Z</date>"),
         utc(2024, 3, 1, 10, 20, 30, 123)},
        {"fraction rounding up into the next second", document("<date>2024-03-01T10:20:30.9996Z</date>"),
         utc(2024, 3, 1, 10, 20, 31)},
        {"comments between entries",
         document("<dict><!-- c --><key>a</key><!-- c --><true/>\n<key>b</key><false></false></dict>"),
         QVariantMap{{"a", true}, {"b", false}}},
        {"a later duplicate key wins", document("<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>"),
         QVariantMap{{"k", qint64(2)}}},
        {"no plist element", QByteArray("<array><string>x</string></array>"), QVariantList{QString("x")}},
        {"UTF-8 byte order mark", QByteArray("\xEF\xBB\xBF<plist><string>\xC3\xBC</string></plist>"),
         QString::fromUtf8("ü")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto value = plist::parse(c.xml, &error);
        ASSERT_TRUE(value) << error.toStdString();
        EXPECT_TRUE(sameTreeInUtc(*value, c.expected));
    }
}

TEST(PropertyList, MalformedInputIsRefusedWithAReason)
{
    const auto document = [](const QByteArray& body) { return "<plist version=\"1.0\">" + body + "</plist>"; };
    // Ten thousand levels could exhaust the stack of a reader that recursed without a limit.
    QByteArray deep = document(QByteArray("<array>").repeated(10000) + QByteArray("</array>").repeated(10000));
    QByteArray binaryWithBadTrailer = *plist::toBinary(QVariantMap{{"k", QString("value")}});
    // The last eight bytes of the trailer hold the offset table's position. Overwriting them
    // points the table far past the end of the file while everything before them stays intact.
    binaryWithBadTrailer.replace(binaryWithBadTrailer.size() - 8, 8, QByteArray(8, '\x7f'));

    // reason is looked for anywhere in the error, so it needs only the words that tell this cause
    // from others.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // The header decides the route: input starting with bplist must fail with a binary reason, and
    // other input with an XML one. Integers may run from -2^63 to 2^64-1, so one below the qint64
    // minimum is refused although the unsigned maximum is accepted in ReadsHandWrittenXml. The key
    // without a value also shows that reading errors name the key path.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"plain text", "hello", "Start tag expected"},
        {"NUL bytes", QByteArray(16, '\0'), "Start tag expected"},
        {"open plist", "<plist>", "Premature end"},
        {"plist with no value", document(""), "holds no value"},
        {"two values", document("<string>a</string><string>b</string>"), "more than one value"},
        {"second root element", document("<true/>") + "<plist/>", "Extra content"},
        {"text beside a value", document("x<true/>"), "unexpected text"},
        {"unknown element", document("<color>red</color>"), "unknown element <color>"},
        {"element inside a string", document("<string>a<b/>c</string>"), "unexpected <b> inside <string>"},
        {"undeclared entity", "<!DOCTYPE plist SYSTEM \"x.dtd\"><plist><string>&nosuch;</string></plist>",
         "unknown entity"},
        {"integer text", document("<integer>12abc</integer>"), "invalid integer"},
        {"integer beyond 64 bits", document("<integer>99999999999999999999999</integer>"), "invalid integer"},
        {"integer below qint64", document("<integer>-9223372036854775809</integer>"), "invalid integer"},
        {"real text", document("<real>fast</real>"), "invalid real"},
        {"month 13", document("<date>2024-13-01T00:00:00Z</date>"), "invalid date"},
        {"date without Z", document("<date>2024-01-01T00:00:00</date>"), "invalid date"},
        {"date with an empty fraction", document("<date>2024-01-01T00:00:00.Z</date>"), "invalid date"},
        {"words for a date", document("<date>yesterday</date>"), "invalid date"},
        {"bad base64", document("<data>!!!!</data>"), "invalid base64"},
        {"text in true", document("<true>yes</true>"), "text inside <true/>"},
        {"key without value", document("<dict><key>k</key></dict>"), "k: the key has no value"},
        {"value without key", document("<dict><string>v</string></dict>"), "where a <key> belongs"},
        {"nested too deeply", deep, "nested more than"},
        {"binary header only", "bplist00", "too short"},
        {"binary header and garbage", QByteArray("bplist00") + QByteArray(64, '\xAA'), "trailer"},
        {"binary with a bad trailer", binaryWithBadTrailer, "offset table"},
        {"unknown binary version", "bplist17xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "unsupported binary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(plist::parse(c.bytes, &error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

TEST(PropertyList, ReadsBinaryObjectsOtherWritersUse)
{
    // Objects are listed in reference order, and the first is the top one because handBuiltBinary
    // is called with its default.
    struct Case {
        const char* name;
        std::vector<QByteArray> objects;
        QVariant expected;
    };
    // Width decides the sign: the single byte 0xC8 is 200 and not -56, but eight bytes of 0xFF are
    // -1. The sixteen-byte integer has a zero upper half and a full lower half, so it is 2^64-1
    // and keeps its bits as -1, like its XML counterpart. The date holds -10.0, ten seconds before
    // 2001. Sixteen letters are the shortest text whose length no longer fits in the marker byte.
    const Case cases[] = {
        {"one-byte integers are unsigned", {QByteArray("\x10\xC8", 2)}, qint64(200)},
        {"four-byte integers are unsigned", {QByteArray("\x12\xFF\xFF\xFF\xFF", 5)}, qint64(4294967295LL)},
        {"eight-byte integers are signed", {QByteArray("\x13") + QByteArray(8, '\xFF')}, qint64(-1)},
        {"sixteen-byte integer", {QByteArray("\x14") + QByteArray(8, '\0') + QByteArray(8, '\xFF')}, qint64(-1)},
        {"single-precision real", {QByteArray("\x22\x3F\xC0\x00\x00", 5)}, 1.5},
        {"UTF-16 text", {QByteArray("\x63\x00\xFC\xD8\x3D\xDE\x00", 7)}, QString::fromUtf8("ü😀")},
        {"long text with its length after the marker", {QByteArray("\x5F\x10\x10") + QByteArray(16, 'a')},
         QString(16, 'a')},
        {"date", {QByteArray("\x33\xC0\x24\x00\x00\x00\x00\x00\x00", 9)}, utc(2000, 12, 31, 23, 59, 50)},
        {"dictionary", {QByteArray("\xD1\x01\x02", 3), QByteArray("\x51k", 2), QByteArray("\x09", 1)},
         QVariantMap{{"k", true}}},
        {"an object shared by two parents",
         {QByteArray("\xA2\x01\x01", 3), QByteArray("\xA1\x02", 2), QByteArray("\x08", 1)},
         QVariantList{QVariantList{false}, QVariantList{false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto value = plist::parse(handBuiltBinary(c.objects), &error);
        ASSERT_TRUE(value) << error.toStdString();
        EXPECT_TRUE(sameTreeInUtc(*value, c.expected));
    }
}

TEST(PropertyList, ImpossibleBinaryObjectGraphsAreRefused)
{
    // Each array holds the one before it twice: 2^60 values once expanded.
    std::vector<QByteArray> doubling{QByteArray("\x10\x01", 2)};
    // Level n refers twice to object n-1, so object 60 has to be the top. The 61 objects take
    // under 200 bytes, which means a check on file size alone could not catch the expansion.
    for (int level = 1; level <= 60; ++level)
        doubling.push_back(QByteArray("\xA2") + char(level - 1) + char(level - 1));

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // A cycle has to be told apart from mere sharing, since ReadsBinaryObjectsOtherWritersUse
    // accepts one object with two parents. The overlong text claims 2^63-1 characters, a length
    // that would overflow if it were added to a position before being checked. The date case holds
    // a NaN, which no range comparison with < or > would catch by being true.
    const Case cases[] = {
        {"an array holding itself", handBuiltBinary({QByteArray("\xA1\x00", 2)}), "contains itself"},
        {"a cycle through two objects", handBuiltBinary({QByteArray("\xA1\x01", 2), QByteArray("\xA1\x00", 2)}),
         "contains itself"},
        {"expanding past any sane size", handBuiltBinary(doubling, 60), "expands to more than"},
        {"a key that is not text", handBuiltBinary({QByteArray("\xD1\x01\x01", 3), QByteArray("\x10\x01", 2)}),
         "key that is not text"},
        {"a reference past the last object", handBuiltBinary({QByteArray("\xA1\x07", 2)}), "reference out of range"},
        {"a top object past the last", handBuiltBinary({QByteArray("\x09", 1)}, 3), "offset table"},
        {"text longer than the file",
         handBuiltBinary({QByteArray("\x5F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10)}), "length"},
        {"a date that is not a number",
         handBuiltBinary({QByteArray("\x33\x7F\xF8\x00\x00\x00\x00\x00\x00", 9)}), "date out of range"},
        {"a keyed-archive UID", handBuiltBinary({QByteArray("\x80\x01", 2)}), "UID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(plist::parse(c.bytes, &error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

TEST(PropertyList, DamagedBinaryFilesNeverCrashTheReader)
{
    const QByteArray good = *plist::toBinary(QVariantMap{
        {"names", QStringList{"a", QString::fromUtf8("ü😀"), "ccc"}},
        {"numbers", QVariantList{qint64(-1), qint64(1) << 40, 2.5}},
        {"when", utc(2024, 5, 6, 7, 8, 9, 10)},
        {"blob", QByteArray(40, 'x')},
        {"nested", QVariantMap{{"on", true}, {"off", false}}}});
    // A fixed seed damages the same bytes in every run, so a failing round can be reproduced.
    std::mt19937 random(20240506);
    for (int round = 0; round < 3000; ++round) {
        // Each round starts from the intact document, so damage does not build up.
        QByteArray damaged = good;
        // One to four bytes are overwritten. A position may come up twice or receive the value it
        // already had, so a round can leave the document readable.
        const int flips = 1 + int(random() % 4);
        // Positions start at 8 to spare the header, without which the input would no longer be
        // read as binary. For a 200-byte file the remainder is 0 to 191, so the index runs from 8
        // to 199.
        for (int i = 0; i < flips; ++i)
            damaged[8 + qsizetype(random() % quint32(good.size() - 8))] = char(random());
        QString error;
        const auto value = plist::parse(damaged, &error);
        // Some damage still yields a readable document, so a value is acceptable; what must not
        // happen is a refusal without a reason.
        EXPECT_TRUE(value || !error.isEmpty());
    }
}

// The library's own writer fixes what the formats mean: integers as two's complement, dates as seconds
// since 2001-01-01T00:00:00Z. Reading its output pins both down.
TEST(PropertyList, ReadsWhatLibplistWrites)
{
    // The dictionary takes ownership of each node set in it, so the single plist_free further down
    // releases them all.
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "negative", plist_new_uint(uint64_t(-5)));
    plist_dict_set_item(dict, "min", plist_new_uint(uint64_t(std::numeric_limits<qint64>::min())));
    plist_dict_set_item(dict, "text", plist_new_string("Grüße <&>"));
    plist_dict_set_item(dict, "reference date", plist_new_date(0, 0));
    // 1970 began 11,323 days before 2001, and 11,323 times 86,400 is 978,307,200 seconds.
    plist_dict_set_item(dict, "1970", plist_new_date(-978307200, 0));
    // Seconds and microseconds are added with their signs: -1 and -500000 make 1.5 seconds before
    // midnight, which is 23:59:58.500.
    plist_dict_set_item(dict, "a second and a half before", plist_new_date(-1, -500000));
    plist_dict_set_item(dict, "a quarter second before", plist_new_date(0, -250000));
    plist_dict_set_item(dict, "with ms", plist_new_date(10, 123000));
    plist_dict_set_item(dict, "data", plist_new_data("\0\1", 2));
    plist_dict_set_item(dict, "real", plist_new_real(0.1));

    const QVariantMap expected{
        {"negative", qint64(-5)},
        {"min", std::numeric_limits<qint64>::min()},
        {"text", QString::fromUtf8("Grüße <&>")},
        {"reference date", utc(2001, 1, 1, 0, 0, 0)},
        {"1970", utc(1970, 1, 1, 0, 0, 0)},
        {"a second and a half before", utc(2000, 12, 31, 23, 59, 58, 500)},
        {"a quarter second before", utc(2000, 12, 31, 23, 59, 59, 750)},
        {"with ms", utc(2001, 1, 1, 0, 0, 10, 123)},
        {"data", QByteArray("\0\1", 2)},
        {"real", 0.1},
    };

    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bytes, &length);
    // QByteArray copies the bytes, so libplist's buffer can be released straight after parsing.
    const auto fromBinary = plist::parse(QByteArray(bytes, length));
    plist_to_bin_free(bytes);
    ASSERT_TRUE(fromBinary);
    EXPECT_TRUE(sameTreeInUtc(*fromBinary, expected));

    // libplist's XML keeps whole seconds only; the rest must match.
    plist_to_xml(dict, &bytes, &length);
    const auto fromXml = plist::parse(QByteArray(bytes, length));
    plist_to_xml_free(bytes);
    // The tree serves both writes, so it cannot be freed before this point.
    plist_free(dict);
    ASSERT_TRUE(fromXml);
    // Fractions are dropped towards the 2001 reference date, not towards the earlier second: -1.5
    // becomes -1 (23:59:59), -0.25 becomes 0 (midnight) and 10.123 becomes 10.
    QVariantMap wholeSeconds = expected;
    wholeSeconds["with ms"] = utc(2001, 1, 1, 0, 0, 10);
    wholeSeconds["a second and a half before"] = utc(2000, 12, 31, 23, 59, 59);
    wholeSeconds["a quarter second before"] = utc(2001, 1, 1, 0, 0, 0);
    EXPECT_TRUE(sameTreeInUtc(*fromXml, wholeSeconds));
}

TEST(PropertyList, LibplistReadsWhatWeWrite)
{
    // Checks the opposite direction, so that a mistake shared by our writer and our parser cannot
    // hide in a round trip.
    const QVariantMap value{{"negative", qint64(-5)},
                            {"text", QString::fromUtf8("Grüße <&> \"q\"")},
                            {"data", QByteArray("\0\1", 2)},
                            {"when", utc(2001, 1, 1, 0, 0, 10, 500)}};
    for (Format format : {Format::xml, Format::binary}) {
        SCOPED_TRACE(formatName(format).toStdString());
        const QByteArray bytes = *encode(format, value);
        plist_t root = nullptr;
        // libplist recognises the format by itself, so one call serves both. root starts out null,
        // which lets the next assertion catch a failed read.
        plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
        ASSERT_NE(root, nullptr);

        uint64_t integer = 0;
        plist_get_uint_val(plist_dict_get_item(root, "negative"), &integer);
        // The getter hands the bits back as unsigned, and the cast turns them into -5 again.
        EXPECT_EQ(qint64(integer), -5);
        char* text = nullptr;
        // This getter allocates a copy that the caller must free, whereas plist_get_data_ptr below
        // points into the node and is valid only until plist_free.
        plist_get_string_val(plist_dict_get_item(root, "text"), &text);
        EXPECT_EQ(QString::fromUtf8(text), value["text"].toString());
        free(text);
        uint64_t length = 0;
        const char* data = plist_get_data_ptr(plist_dict_get_item(root, "data"), &length);
        EXPECT_EQ(QByteArray(data, qsizetype(length)), QByteArray("\0\1", 2));
        int32_t seconds = 0, micros = 0;
        plist_get_date_val(plist_dict_get_item(root, "when"), &seconds, &micros);
        // The date lies 10.5 seconds after the reference date; micros is fetched because the call
        // returns both parts, but only the whole seconds are compared.
        EXPECT_EQ(seconds, 10);
        plist_free(root);
    }
}
