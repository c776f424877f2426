/*
 * Converts between QVariant trees and property lists, reading XML or binary bytes and writing
 * either form. Writing has two stages: normalize() reduces the caller's value to eight QVariant
 * types, then XmlWriter or toNode() walks that tree and relies on those types. Reading picks
 * XmlReader or BinaryReader by the leading bytes, and both build trees from the same eight types.
 * Failures travel as false, null or an empty optional beside a message, which for a bad value
 * names its place, as in "a.b[2]". The four functions at the end hand that message to the caller.
 */
#include "platform/PropertyList.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QMetaType>
#include <QStringList>
#include <QTime>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace platform::plist {

namespace {

// Deeper trees are refused: the readers and writers recurse, and no real preferences come near this.
constexpr int maxDepth = 256;

// 2001-01-01T00:00:00Z, the reference date of property-list dates, in milliseconds since 1970.
constexpr qint64 referenceDateMSecs = 978307200000LL;

// Callers may pass null when they do not want the message. A successful call never gets here, so
// *error then keeps what it held before.
void fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// Applied when a message is built, not while descending: keyPath() recognises the root by its
// empty path, and passing "(root)" down would give children like "(root).a".
QString shownPath(const QString& path)
{
    return path.isEmpty() ? QStringLiteral("(root)") : path;
}

// Paths serve messages alone. A dot inside a key is not escaped, so the key "b.c" under "a" also
// reads "a.b.c".
QString keyPath(const QString& parent, const QString& key)
{
    return parent.isEmpty() ? key : parent + u'.' + key;
}

// Item 2 of the key "b" under "a" gives "a.b[2]"; the first item of a root array gives "[0]".
QString indexPath(const QString& parent, qsizetype index)
{
    return parent + u'[' + QString::number(index) + u']';
}

// Names a normalised type in property-list words for the writers' messages; a type outside those
// falls back to its Qt name.
QString kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return QStringLiteral("boolean");
    case QMetaType::LongLong: return QStringLiteral("integer");
    case QMetaType::Double: return QStringLiteral("real");
    case QMetaType::QString: return QStringLiteral("string");
    case QMetaType::QByteArray: return QStringLiteral("data");
    case QMetaType::QDateTime: return QStringLiteral("date");
    case QMetaType::QVariantList: return QStringLiteral("array");
    case QMetaType::QVariantMap: return QStringLiteral("dictionary");
    default: return QString::fromLatin1(value.metaType().name());
    }
}

// ----------------------------------------------------------------------------------------------------
// Normalising

bool checkText(const QString& text, const QString& path, QString& error)
{
    // UTF-8 has no form for half a surrogate pair, so such text could not come back unchanged from
    // a written file. Keys and values both pass through here, which lets the writers convert to
    // UTF-8 without looking again.
    if (!text.isValidUtf16()) {
        error = shownPath(path) + QStringLiteral(": the text holds an unpaired UTF-16 surrogate");
        return false;
    }
    return true;
}

// Copies the value recursively while narrowing its types: the integer types become qint64, float
// becomes double, a QStringList becomes a list and a hash becomes a map. `out` is assigned just
// before a successful return, so a failure leaves it as it was. The root is called with an empty
// path and depth 0.
bool normalize(const QVariant& in, const QString& path, int depth, QVariant& out, QString& error)
{
    // Depth 256 still passes and 257 is refused. XmlWriter and toNode() recurse without a limit of
    // their own and depend on this one.
    if (depth > maxDepth) {
        error = shownPath(path) + QStringLiteral(": nested more than %1 levels deep").arg(maxDepth);
        return false;
    }
    switch (in.typeId()) {
    case QMetaType::Bool:
        out = in.toBool();
        return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        out = qint64(in.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 u = in.toULongLong();
        // 9223372036854775807 passes; 9223372036854775808 is refused, because the cast below would
        // turn it into a negative number.
        if (u > quint64(std::numeric_limits<qint64>::max())) {
            error = shownPath(path)
                + QStringLiteral(": the integer %1 does not fit a signed 64-bit integer").arg(u);
            return false;
        }
        out = qint64(u);
        return true;
    }
    case QMetaType::Float:
    case QMetaType::Double:
        out = in.toDouble();
        return true;
    case QMetaType::QString: {
        const QString text = in.toString();
        if (!checkText(text, path, error))
            return false;
        out = text;
        return true;
    }
    case QMetaType::QByteArray:
        out = in.toByteArray();
        return true;
    case QMetaType::QDateTime: {
        const QDateTime date = in.toDateTime();
        if (!date.isValid()) {
            error = shownPath(path) + QStringLiteral(": an invalid QDateTime is not a property-list value");
            return false;
        }
        // The instant stays the same and the zone is dropped: 12:00 at UTC+2 is kept as 10:00 UTC.
        out = date.toUTC();
        return true;
    }
    case QMetaType::QStringList: {
        const QStringList strings = in.toStringList();
        QVariantList list;
        list.reserve(strings.size());
        for (qsizetype i = 0; i < strings.size(); ++i) {
            // Items need no recursive call, since a QStringList holds nothing but text, but each
            // one is checked under its own index.
            if (!checkText(strings[i], indexPath(path, i), error))
                return false;
            list.append(strings[i]);
        }
        out = list;
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList items = in.toList();
        QVariantList list;
        list.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            QVariant item;
            if (!normalize(items[i], indexPath(path, i), depth + 1, item, error))
                return false;
            list.append(item);
        }
        out = list;
        return true;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // A QVariantMap is sorted by key, so a hash gives the same order of entries in the output
        // whatever order it is iterated in.
        QVariantMap map;
        // Shared by the map and hash branches below. The key is checked before its value, so a bad
        // key is reported at its own path; the captures by reference let a failure reach `error`.
        auto addEntry = [&](const QString& key, const QVariant& item) {
            const QString childPath = keyPath(path, key);
            if (!checkText(key, childPath, error))
                return false;
            QVariant normalizedItem;
            if (!normalize(item, childPath, depth + 1, normalizedItem, error))
                return false;
            map.insert(key, normalizedItem);
            return true;
        };
        if (in.typeId() == QMetaType::QVariantMap) {
            const QVariantMap source = in.toMap();
            for (auto it = source.cbegin(); it != source.cend(); ++it)
                if (!addEntry(it.key(), it.value()))
                    return false;
        } else {
            const QVariantHash source = in.toHash();
            for (auto it = source.cbegin(); it != source.cend(); ++it)
                if (!addEntry(it.key(), it.value()))
                    return false;
        }
        out = map;
        return true;
    }
    default:
        break;
    }
    // An invalid QVariant has no useful type name, so it gets a message of its own. Other types
    // are named, as in "a QUrl is not a property-list value".
    if (!in.isValid())
        error = shownPath(path) + QStringLiteral(": an empty QVariant is not a property-list value");
    else
        error = shownPath(path) + QStringLiteral(": a %1 is not a property-list value")
                                      .arg(QString::fromLatin1(in.metaType().name()));
    return false;
}

// ----------------------------------------------------------------------------------------------------
// XML writing

constexpr const char xmlHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// Tests one UTF-16 unit against the characters XML 1.0 allows. Surrogate units pass, because
// checkText() has already made sure that they come in pairs.
bool xmlCanCarry(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// The whole text is collected before `out` is touched, so a refused character adds nothing from
// this text. The opening tag that the caller wrote stays behind, and toXml() drops such unfinished
// output.
bool appendEscaped(QByteArray& out, const QString& text, const QString& path, QString& error)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // XML 1.0 does not allow these characters even as numeric references, so escaping cannot
        // help and the text is refused. The hexadecimal value is padded to four digits: a unit of
        // 1 is shown as U+0001.
        if (!xmlCanCarry(c)) {
            error = shownPath(path)
                + QStringLiteral(": the text holds U+%1, which an XML property list cannot carry")
                      .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
            return false;
        }
        switch (c) {
        case u'&': escaped += QStringLiteral("&amp;"); break;
        case u'<': escaped += QStringLiteral("&lt;"); break;
        case u'>': escaped += QStringLiteral("&gt;"); break;
        case u'\r': escaped += QStringLiteral("&#13;"); break; // a raw CR would come back as LF
        default: escaped += ch;
        }
    }
    // Converted in one go: a character above U+FFFF takes two QChars, and encoding them one at a
    // time would split the pair.
    out += escaped.toUtf8();
    return true;
}

// The words for NaN and the infinities are among those that xmlRealValue() reads back. Other
// numbers get the fewest digits that still give the same double, so 0.1 is written as "0.1" and
// not with 17 digits.
QByteArray xmlReal(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "+infinity" : "-infinity";
    if (value == 0 && std::signbit(value))
        return "-0.0"; // QString::number drops the sign of negative zero
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
}

// Milliseconds are written only when they are not zero: 2001-01-01T00:00:00Z, but
// 2001-01-01T00:00:00.050Z for 50 ms. Years outside 1 to 9999 give nullopt; a fifth digit or a
// minus sign would shift the fields that xmlDateValue() finds by position.
std::optional<QByteArray> xmlDate(const QDateTime& value)
{
    const QDateTime utc = value.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    if (date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    QByteArray text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(),
                                        date.day(), time.hour(), time.minute(), time.second())
                          .toLatin1();
    if (time.msec() != 0)
        text += QString::asprintf(".%03d", time.msec()).toLatin1();
    return text + 'Z';
}

// Appends one normalised tree to `out` by recursion. After write() returns false, `out` may end in
// the middle of an element and `error` says why, so the output must be discarded.
class XmlWriter
{
public:
    QByteArray out;
    QString error;

    // `level` is the number of tabs before the element. The root starts at 0, in line with the
    // <plist> tag, and the content of an array or dictionary is one level deeper.
    bool write(const QVariant& value, const QString& path, int level)
    {
        const QByteArray indent(level, '\t');
        switch (value.typeId()) {
        case QMetaType::Bool:
            out += indent + (value.toBool() ? "<true/>\n" : "<false/>\n");
            return true;
        case QMetaType::LongLong:
            out += indent + "<integer>" + QByteArray::number(value.toLongLong()) + "</integer>\n";
            return true;
        case QMetaType::Double:
            out += indent + "<real>" + xmlReal(value.toDouble()) + "</real>\n";
            return true;
        case QMetaType::QString:
            out += indent + "<string>";
            if (!appendEscaped(out, value.toString(), path, error))
                return false;
            out += "</string>\n";
            return true;
        case QMetaType::QByteArray:
            writeData(value.toByteArray(), indent);
            return true;
        case QMetaType::QDateTime: {
            const auto text = xmlDate(value.toDateTime());
            if (!text) {
                error = shownPath(path)
                    + QStringLiteral(": the date %1 is outside the years 1 to 9999")
                          .arg(value.toDateTime().toString(Qt::ISODate));
                return false;
            }
            out += indent + "<date>" + *text + "</date>\n";
            return true;
        }
        case QMetaType::QVariantList: {
            const QVariantList list = value.toList();
            // The stream reader reports <array/> as a start tag followed by an end tag, so
            // readArray() gives back an empty list. The same holds for <dict/> and readDict().
            if (list.isEmpty()) {
                out += indent + "<array/>\n";
                return true;
            }
            out += indent + "<array>\n";
            for (qsizetype i = 0; i < list.size(); ++i)
                if (!write(list[i], indexPath(path, i), level + 1))
                    return false;
            out += indent + "</array>\n";
            return true;
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
            if (map.isEmpty()) {
                out += indent + "<dict/>\n";
                return true;
            }
            out += indent + "<dict>\n";
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                // Built before the key is written, so that a character refused in the key itself
                // is also reported at this entry.
                const QString childPath = keyPath(path, it.key());
                out += indent + "\t<key>";
                if (!appendEscaped(out, it.key(), childPath, error))
                    return false;
                out += "</key>\n";
                if (!write(it.value(), childPath, level + 1))
                    return false;
            }
            out += indent + "</dict>\n";
            return true;
        }
        default:
            // normalize() lets nothing else through.
            error = shownPath(path) + QStringLiteral(": unexpected %1").arg(kindOf(value));
            return false;
        }
    }

private:
    // Breaks base64 into lines of 64 characters. 48 bytes encode to exactly 64 and stay on one
    // line with the tags; 49 bytes encode to 68 and become lines of 64 and 4.
    void writeData(const QByteArray& data, const QByteArray& indent)
    {
        const QByteArray encoded = data.toBase64();
        if (encoded.size() <= 64) {
            out += indent + "<data>" + encoded + "</data>\n";
            return;
        }
        out += indent + "<data>\n";
        for (qsizetype i = 0; i < encoded.size(); i += 64)
            out += indent + encoded.mid(i, 64) + '\n';
        out += indent + "</data>\n";
    }
};

// ----------------------------------------------------------------------------------------------------
// XML reading

std::optional<qint64> xmlInteger(QStringView text)
{
    // The signed reading comes first and settles every value in the qint64 range, negative ones
    // included.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (ok)
        return value;
    // An unsigned value above the qint64 range keeps its 64 bits (as binary files do).
    const quint64 unsignedValue = text.toULongLong(&ok, 10);
    // 9223372036854775808 becomes the lowest qint64 and 18446744073709551615 becomes -1. The minus
    // test keeps a number below the qint64 range from being taken as unsigned; that case, and a
    // number of more than 64 bits, ends in nullopt.
    if (ok && !text.startsWith(u'-'))
        return qint64(unsignedValue);
    return std::nullopt;
}

std::optional<double> xmlRealValue(QStringView text)
{
    // The special words are matched in lower case before any number is parsed, so "NaN" and
    // "+Infinity" are accepted too.
    const QString lower = text.toString().toLower();
    if (lower == u"nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (lower == u"inf" || lower == u"+inf" || lower == u"infinity" || lower == u"+infinity")
        return std::numeric_limits<double>::infinity();
    if (lower == u"-inf" || lower == u"-infinity")
        return -std::numeric_limits<double>::infinity();
    bool ok = false;
    // This conversion uses the C locale, so the decimal separator is a point whatever the user's
    // settings are.
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// "yyyy-MM-ddTHH:mm:ssZ", optionally with a fraction of a second before the Z.
std::optional<QDateTime> xmlDateValue(QStringView text)
{
    // Returns -1 at the first character that is not a digit, which the checks on the year, the
    // QDate and the QTime then reject. It does not test the length, so the size check must come
    // before the first call.
    auto number = [&](qsizetype from, qsizetype length) -> int {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    // The shortest form, such as 2001-01-01T00:00:00Z, has exactly 20 characters. The length is
    // tested first because || stops there for shorter text, before text[4] and the other fixed
    // positions are read.
    if (text.size() < 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':' || !text.endsWith(u'Z'))
        return std::nullopt;
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // QDate and QTime judge the ranges, so February 30 or a second of 60 is refused and not rolled
    // over.
    if (year < 1 || !date.isValid() || !time.isValid())
        return std::nullopt;
    qint64 msecs = 0;
    // The part between the seconds and the Z: empty for 20 characters, ".5" for 22. A lone point
    // is refused below, since at least one digit must follow it.
    const QStringView rest = text.sliced(19, text.size() - 20);
    if (!rest.isEmpty()) {
        if (rest.size() < 2 || rest[0] != u'.')
            return std::nullopt;
        const QStringView digits = rest.sliced(1);
        for (const QChar c : digits)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        // Round to the nearest millisecond.
        const QString padded = (digits.toString() + QStringLiteral("0000")).left(4);
        // Four digits are kept, filled up with zeros: ".5" gives 5000 and so 500 ms, ".1236" gives
        // 1236 and so 124 ms. ".9996" gives 1000 ms, which addMSecs() carries into the next
        // second.
        msecs = (padded.toInt() + 5) / 10;
    }
    return QDateTime(date, time, Qt::UTC).addMSecs(msecs);
}

// Reads by recursive descent over the stream's tokens. The current token links the methods:
// readValue() begins on a start tag and returns on the matching end tag, and nextTag() moves on
// from there. The stream is not rewound, so an instance reads one document.
class XmlReader
{
public:
    explicit XmlReader(const QByteArray& bytes) : m_xml(bytes) {}

    std::optional<QVariant> read(QString& error)
    {
        auto result = readDocument();
        if (!result)
            error = m_error;
        return result;
    }

private:
    // Accepts a value inside <plist> as well as a bare value as the document element. Either way
    // the root goes through readValue() with an empty path and depth 0.
    std::optional<QVariant> readDocument()
    {
        // When nextTag() has already recorded a cause, such as stray text, failure() keeps that
        // one and this general message is ignored.
        if (!nextTag() || !m_xml.isStartElement())
            return failure(QStringLiteral("no property list in the document"));
        QVariant value;
        if (m_xml.name() == u"plist") {
            if (!nextTag())
                return std::nullopt;
            if (m_xml.isEndElement())
                return failure(QStringLiteral("the <plist> element holds no value"));
            if (!readValue(value, QString(), 0))
                return std::nullopt;
            // readValue() has stopped on the value's end tag, so the next tag must be </plist>; a
            // start tag here is a second value.
            if (!nextTag())
                return std::nullopt;
            if (!m_xml.isEndElement())
                return failure(QStringLiteral("the <plist> element holds more than one value"));
        } else if (!readValue(value, QString(), 0)) {
            return std::nullopt;
        }
        // Nothing but comments and white space may follow, and the document must be complete.
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement
                || (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()))
                return failure(QStringLiteral("content after the property list"));
        }
        // atEnd() is also true after an error, so without this test a document that is cut off or
        // malformed behind its value would be returned as complete.
        if (m_xml.hasError())
            return failure(m_xml.errorString());
        return value;
    }

    // Keeps the first message, the one raised closest to the cause, and adds the line the stream
    // has reached. Returning nullopt_t lets a caller report and return in one statement.
    std::nullopt_t failure(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(message);
        return std::nullopt;
    }

    // The same for methods that return bool. Inside this class the name hides the two-argument
    // fail() of the namespace.
    bool fail(const QString& message)
    {
        failure(message);
        return false;
    }

    // Moves to the next start or end tag, stepping over white space, comments and processing
    // instructions.
    bool nextTag()
    {
        while (true) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    return fail(QStringLiteral("unexpected text \"%1\"").arg(m_xml.text().left(40)));
                break;
            case QXmlStreamReader::EntityReference:
                return fail(QStringLiteral("unknown entity &%1;").arg(m_xml.name()));
            case QXmlStreamReader::EndDocument:
                return fail(QStringLiteral("the document ends early"));
            case QXmlStreamReader::Invalid:
                return fail(m_xml.errorString());
            // The XML declaration and the DOCTYPE come through here as well and are skipped like
            // comments.
            default:
                break;
            }
        }
    }

    // The text of the current element, which must hold no elements.
    bool readText(QString& text)
    {
        // name() follows the current token, so the element's name is copied before the first
        // readNext() replaces it.
        const QString element = m_xml.name().toString();
        while (true) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
                // The text can arrive in several tokens, for instance when a comment stands in the
                // middle, so the pieces are joined.
                text += m_xml.text();
                break;
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::StartElement:
                return fail(QStringLiteral("unexpected <%1> inside <%2>").arg(m_xml.name(), element));
            case QXmlStreamReader::EntityReference:
                return fail(QStringLiteral("unknown entity &%1;").arg(m_xml.name()));
            case QXmlStreamReader::EndDocument:
                return fail(QStringLiteral("the document ends early"));
            case QXmlStreamReader::Invalid:
                return fail(m_xml.errorString());
            default:
                break;
            }
        }
    }

    // Reads the value whose start tag is the current token, up to and including its end tag.
    bool readValue(QVariant& out, const QString& path, int depth)
    {
        // Each dictionary or array raises the depth by one, so this bounds the recursion through
        // readDict() and readArray() before it can use up the stack.
        if (depth > maxDepth)
            return fail(QStringLiteral("%1: nested more than %2 levels deep").arg(shownPath(path)).arg(maxDepth));
        // Copied because readText() moves the stream on, and the name is still compared after
        // that.
        const QString element = m_xml.name().toString();
        if (element == u"dict")
            return readDict(out, path, depth);
        if (element == u"array")
            return readArray(out, path, depth);

        // Every element other than dict and array is read as text first. An unknown element with a
        // child is therefore reported for the child, and as unknown only when it holds plain text.
        QString text;
        if (!readText(text))
            return false;
        // Quotes at most 40 characters of the content, so a long text does not swell the message.
        auto invalid = [&](const QString& what) {
            return fail(QStringLiteral("%1: %2 \"%3\"").arg(shownPath(path), what, text.left(40)));
        };
        if (element == u"string") {
            // A string keeps its white space exactly as read; the numbers and dates below are
            // trimmed before they are parsed.
            out = text;
        } else if (element == u"integer") {
            const auto value = xmlInteger(QStringView(text).trimmed());
            if (!value)
                return invalid(QStringLiteral("invalid integer"));
            out = *value;
        } else if (element == u"real") {
            const auto value = xmlRealValue(QStringView(text).trimmed());
            if (!value)
                return invalid(QStringLiteral("invalid real"));
            out = *value;
        } else if (element == u"true" || element == u"false") {
            // White space between <true> and </true> is accepted, but other text is an error and
            // not silently ignored.
            if (!QStringView(text).trimmed().isEmpty())
                return invalid(QStringLiteral("text inside <%1/>").arg(element));
            out = element == u"true";
        } else if (element == u"date") {
            const auto value = xmlDateValue(QStringView(text).trimmed());
            if (!value)
                return invalid(QStringLiteral("invalid date"));
            out = *value;
        } else if (element == u"data") {
            QByteArray encoded = text.toLatin1();
            // AbortOnBase64DecodingErrors refuses white space like any other foreign character, so
            // the line breaks and tabs that writeData() puts in must go first.
            encoded.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
            auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return invalid(QStringLiteral("invalid base64 data"));
            out = *decoded;
        } else {
            return fail(QStringLiteral("%1: unknown element <%2>").arg(shownPath(path), element));
        }
        return true;
    }

    // Takes the tags in pairs, a <key> and then its value, until the end tag of the dictionary.
    // When a key is repeated, insert() replaces the earlier value, so the last one counts.
    bool readDict(QVariant& out, const QString& path, int depth)
    {
        QVariantMap map;
        while (true) {
            if (!nextTag())
                return false;
            if (m_xml.isEndElement())
                break;
            if (m_xml.name() != u"key")
                return fail(QStringLiteral("%1: <%2> where a <key> belongs")
                                .arg(shownPath(path), m_xml.name().toString()));
            QString key;
            if (!readText(key))
                return false;
            const QString childPath = keyPath(path, key);
            if (!nextTag())
                return false;
            // An end tag here closes the dictionary straight after a key. It must be caught before
            // readValue(), which expects a start tag as the current token.
            if (m_xml.isEndElement())
                return fail(QStringLiteral("%1: the key has no value").arg(childPath));
            QVariant value;
            if (!readValue(value, childPath, depth + 1))
                return false;
            map.insert(key, value);
        }
        out = map;
        return true;
    }

    bool readArray(QVariant& out, const QString& path, int depth)
    {
        QVariantList list;
        while (true) {
            if (!nextTag())
                return false;
            if (m_xml.isEndElement())
                break;
            QVariant value;
            // list.size() is the index this item will get once appended, so a message points at
            // the item that failed.
            if (!readValue(value, indexPath(path, list.size()), depth + 1))
                return false;
            list.append(value);
        }
        out = list;
        return true;
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

// ----------------------------------------------------------------------------------------------------
// Binary writing, through libplist

struct NodeDeleter {
    // plist_free() frees a node together with everything below it, so a Node owns a whole tree and
    // an early return in toNode() frees what was built so far.
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Builds the libplist tree for a normalised value. Null means failure; for a value refused here,
// `error` has the reason. Containers are filled child by child, and the first child that fails
// ends the whole conversion.
Node toNode(const QVariant& value, const QString& path, QString& error)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Node(plist_new_bool(value.toBool() ? 1 : 0));
    case QMetaType::LongLong:
        // A negative number is handed over as its 64-bit pattern, -1 as 0xFFFFFFFFFFFFFFFF.
        // BinaryReader turns the low 64 bits back into a signed number.
        return Node(plist_new_uint(uint64_t(value.toLongLong())));
    case QMetaType::Double:
        return Node(plist_new_real(value.toDouble()));
    case QMetaType::QString: {
        const QString text = value.toString();
        // plist_new_string() takes a C string and would stop at the first NUL, storing a shortened
        // text without an error.
        if (text.contains(QChar(0))) {
            error = shownPath(path) + QStringLiteral(": the text holds U+0000, which cannot be stored");
            return nullptr;
        }
        return Node(plist_new_string(text.toUtf8().constData()));
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return Node(plist_new_data(data.constData(), uint64_t(data.size())));
    }
    case QMetaType::QDateTime: {
        const qint64 msecs = value.toDateTime().toMSecsSinceEpoch() - referenceDateMSecs;
        const qint64 seconds = msecs / 1000;
        // The seconds are passed on as 32 bits counted from 2001, which reaches about 68 years to
        // each side. Without this test the cast below would wrap to a wrong date.
        if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max()) {
            error = shownPath(path)
                + QStringLiteral(": the date %1 is outside what a binary property list holds here "
                                 "(1932-12-13 to 2069-01-19)")
                      .arg(value.toDateTime().toString(Qt::ISODate));
            return nullptr;
        }
        // Division truncates toward zero and % keeps the sign, so the two parts add up before 2001
        // too: half a second before it is -500 ms, giving 0 seconds and -500000 microseconds.
        return Node(plist_new_date(int32_t(seconds), int32_t(msecs % 1000) * 1000));
    }
    case QMetaType::QVariantList: {
        Node array(plist_new_array());
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            Node item = toNode(list[i], indexPath(path, i), error);
            if (!item)
                return nullptr;
            // The array takes ownership of the item; release() gives it up, so that it is not
            // freed twice.
            plist_array_append_item(array.get(), item.release());
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        Node dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QString childPath = keyPath(path, it.key());
            // Keys are passed as C strings as well, so a key with a NUL would be cut there and
            // could collide with another one.
            if (it.key().contains(QChar(0))) {
                error = childPath + QStringLiteral(": the key holds U+0000, which cannot be stored");
                return nullptr;
            }
            Node item = toNode(it.value(), childPath, error);
            if (!item)
                return nullptr;
            // As with arrays, the container now owns the item. The temporary from toUtf8() lives
            // until the end of this statement, so the key pointer stays valid during the call.
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), item.release());
        }
        return dict;
    }
    default:
        error = shownPath(path) + QStringLiteral(": unexpected %1").arg(kindOf(value));
        return nullptr;
    }
}

// ----------------------------------------------------------------------------------------------------
// Binary reading
//
// Not through libplist: its 2.2 accessors assert (and so abort the process) on some damaged files, e.g. a
// key holding a NUL byte, and its date accessor truncates to 32-bit seconds. The format:
//   "bplist00", the objects, the offset table (one offset per object), and a 32-byte trailer:
//   5 unused bytes, sort version, offset size, object reference size, object count (8 bytes),
//   top object (8 bytes), offset table position (8 bytes); all big-endian.
// Each object starts with a marker byte: the high nibble is the kind, the low nibble a size or count
// (0xF: the count follows as an integer object).

class BinaryReader
{
public:
    // Keeps a reference and no copy, so `bytes` must outlive the reader; parse() creates and uses
    // it within one expression.
    explicit BinaryReader(const QByteArray& bytes) : m_bytes(bytes) {}

    std::optional<QVariant> read(QString& error)
    {
        // The order matters: readTrailer() sets the widths, the table position and the per-object
        // vectors that readObject() works with. || skips the second call when the trailer is
        // refused.
        QVariant value;
        if (!readTrailer() || !readObject(m_topObject, QString(), 0, value)) {
            error = m_error;
            return std::nullopt;
        }
        return value;
    }

private:
    // Trees bigger than this (counting a shared object at each place it appears) are refused, so that a
    // small file cannot expand into an enormous one.
    static constexpr quint64 maxExpandedValues = 10'000'000;

    // The kept result of one object. expandedValues counts the object and the values below it, a
    // shared child once for each reference to it; dictionary keys are left out.
    struct Decoded {
        QVariant value;
        quint64 expandedValues = 0;
    };

    bool fail(const QString& message)
    {
        // The first message stays, as in XmlReader.
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    bool damaged(const QString& path, const QString& what)
    {
        return fail(shownPath(path) + QStringLiteral(": damaged binary property list (%1)").arg(what));
    }

    // Does no bounds check: the caller must already have shown that the position lies inside
    // m_bytes.
    const uchar* at(quint64 position) const { return reinterpret_cast<const uchar*>(m_bytes.constData()) + position; }

    // An unsigned big-endian number of `size` (1 to 8) bytes at position, which must lie before `end`.
    std::optional<quint64> number(quint64 position, quint64 size, quint64 end) const
    {
        // The size is compared with the room left, because position + size could wrap for a huge
        // position read from a damaged file.
        if (size == 0 || size > 8 || position > end || end - position < size)
            return std::nullopt;
        quint64 value = 0;
        // Each step moves the earlier bytes up by eight bits: the bytes 0x01 0x02 give 1 * 256 + 2
        // = 258.
        for (quint64 i = 0; i < size; ++i)
            value = (value << 8) | at(position)[i];
        return value;
    }

    bool readTrailer()
    {
        const quint64 size = quint64(m_bytes.size());
        // Room for the 8-byte signature, at least one more byte and the 32-byte trailer. Only then
        // is size - 32 meaningful, and the number() calls below, whose results are used unchecked,
        // cannot fail.
        if (size < 8 + 1 + 32)
            return fail(QStringLiteral("damaged binary property list (too short)"));
        const quint64 trailer = size - 32;
        m_offsetSize = uchar(m_bytes.at(qsizetype(trailer + 6)));
        m_refSize = uchar(m_bytes.at(qsizetype(trailer + 7)));
        m_objectCount = *number(trailer + 8, 8, size);
        m_topObject = *number(trailer + 16, 8, size);
        m_tableOffset = *number(trailer + 24, 8, size);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return fail(QStringLiteral("damaged binary property list (trailer)"));
        // The table must start behind at least one object byte and have room for each offset
        // before the trailer. Dividing avoids a product that could wrap: with 100 bytes of room
        // and 2-byte offsets, 50 objects pass and 51 are refused.
        if (m_objectCount == 0 || m_topObject >= m_objectCount || m_tableOffset < 9 || m_tableOffset > trailer
            || (trailer - m_tableOffset) / m_offsetSize < m_objectCount)
            return fail(QStringLiteral("damaged binary property list (offset table)"));
        // Must follow the check above, which ties the object count to the size of the file; a
        // damaged count could otherwise ask for an enormous allocation.
        m_decoded.assign(m_objectCount, std::nullopt);
        m_inProgress.assign(m_objectCount, false);
        return true;
    }

    // The count in a marker's low nibble, or the integer object after the marker when it is 0xF.
    // `position` moves past what was read.
    std::optional<quint64> count(uchar marker, quint64& position)
    {
        // 0 to 14 is the count itself. For 15, take the marker 0x5F followed by 0x10 0x20: a
        // one-byte integer holding 32, so the count is 32 and `position` moves on by 2.
        if ((marker & 0x0F) != 0x0F)
            return quint64(marker & 0x0F);
        if (position >= m_tableOffset)
            return std::nullopt;
        const uchar intMarker = *at(position);
        // Accepts integer markers of 1, 2, 4 or 8 bytes. On failure `position` is left where it
        // was.
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3)
            return std::nullopt;
        const quint64 size = quint64(1) << (intMarker & 0x0F);
        const auto value = number(position + 1, size, m_tableOffset);
        if (value)
            position += 1 + size;
        return value;
    }

    // The object references of an array or dictionary: `n` of them from position.
    std::optional<std::vector<quint64>> references(quint64 position, quint64 n)
    {
        // std::min keeps the subtraction from wrapping when the position is past the objects.
        // Checking the room before reserve() stops a damaged count from causing a huge allocation
        // and guarantees that the number() calls below succeed.
        if ((m_tableOffset - std::min(position, m_tableOffset)) / m_refSize < n)
            return std::nullopt;
        std::vector<quint64> refs;
        refs.reserve(n);
        for (quint64 i = 0; i < n; ++i)
            refs.push_back(*number(position + i * m_refSize, m_refSize, m_tableOffset));
        return refs;
    }

    bool readObject(quint64 index, const QString& path, int depth, QVariant& out)
    {
        // The root's total is not needed afterwards; addExpanded() enforces the limit on the way.
        quint64 expanded = 0;
        return readCounted(index, path, depth, out, expanded);
    }

    // Objects referenced from several places are decoded once; the QVariants share their data.
    bool readCounted(quint64 index, const QString& path, int depth, QVariant& out, quint64& expanded)
    {
        // References come straight from the file, and both vectors are indexed with this one
        // below.
        if (index >= m_objectCount)
            return damaged(path, QStringLiteral("reference out of range"));
        // A finished object is handed out again with its full count, so its caller is charged for
        // each further reference although nothing is decoded twice.
        if (const auto& done = m_decoded[index]) {
            out = done->value;
            expanded = done->expandedValues;
            return true;
        }
        if (depth > maxDepth)
            return fail(shownPath(path) + QStringLiteral(": nested more than %1 levels deep").arg(maxDepth));
        // The flag is set while the object's children are being decoded, so meeting it again means
        // a cycle, such as an array that lists itself. Without it the recursion would go on to the
        // depth limit and report that instead.
        if (m_inProgress[index])
            return damaged(path, QStringLiteral("an object contains itself"));
        m_inProgress[index] = true;
        expanded = 1;
        const bool ok = decode(index, path, depth, out, expanded);
        m_inProgress[index] = false;
        if (!ok)
            return false;
        // Stored only after success, so a kept entry is a complete one.
        m_decoded[index] = Decoded{out, expanded};
        return true;
    }

    // Take one number inside seven nested arrays, each referring ten times to the next: the counts
    // run 1, 11, 111 and so on up to 11,111,111. The outermost array reaches exactly 10,000,000
    // with its ninth reference, which still passes, and is refused at the tenth. Both operands
    // stay within the limit, so the sum cannot wrap.
    bool addExpanded(quint64& expanded, quint64 more)
    {
        expanded += more;
        if (expanded > maxExpandedValues)
            return fail(QStringLiteral("the property list expands to more than %1 values").arg(maxExpandedValues));
        return true;
    }

    // Finds the object's offset in the table, reads the marker there and switches on its high
    // nibble. Children go back through readCounted(), which supplies the cache, the cycle test and
    // the depth limit. `expanded` arrives as 1 for the object itself and grows with array items
    // and dictionary values.
    bool decode(quint64 index, const QString& path, int depth, QVariant& out, quint64& expanded)
    {
        const auto offset = number(m_tableOffset + index * m_offsetSize, m_offsetSize, m_tableOffset + m_objectCount * m_offsetSize);
        // Objects lie between the 8-byte signature and the offset table. An offset in that span
        // also makes the marker byte readable without a further check.
        if (!offset || *offset < 8 || *offset >= m_tableOffset)
            return damaged(path, QStringLiteral("object offset"));
        quint64 position = *offset;
        const uchar marker = *at(position++);
        const uchar low = marker & 0x0F;

        switch (marker >> 4) {
        case 0x0:
            // Of this kind just false (0x08) and true (0x09) have a counterpart among the QVariant
            // types used here.
            if (marker == 0x08 || marker == 0x09) {
                out = marker == 0x09;
                return true;
            }
            return damaged(path, QStringLiteral("null or fill value"));
        case 0x1: {
            if (low > 4)
                return damaged(path, QStringLiteral("integer size"));
            // The low nibble is a power of two: 0 to 4 stand for 1, 2, 4, 8 and 16 bytes.
            const quint64 size = quint64(1) << low;
            // A 16-byte integer holds an unsigned value above the qint64 range in its low 8 bytes.
            const auto value = size == 16 ? number(position + 8, 8, m_tableOffset)
                                          : number(position, size, m_tableOffset);
            // Both halves of a 16-byte integer must be present, though just the low one gives the
            // value. 18446744073709551615 comes out as -1, the same as from xmlInteger().
            if (!value || (size == 16 && !number(position, 8, m_tableOffset)))
                return damaged(path, QStringLiteral("integer"));
            out = qint64(*value); // 1, 2 and 4 bytes are unsigned; 8 bytes are two's complement
            return true;
        }
        case 0x2: {
            if (low != 2 && low != 3)
                return damaged(path, QStringLiteral("real size"));
            const auto bits = number(position, quint64(1) << low, m_tableOffset);
            if (!bits)
                return damaged(path, QStringLiteral("real"));
            if (low == 2) {
                const quint32 bits32 = quint32(*bits);
                float value = 0;
                // number() has already turned the big-endian bytes into a host integer, so copying
                // its bits is right on any byte order. memcpy does this without the aliasing
                // problem of a pointer cast.
                std::memcpy(&value, &bits32, sizeof value);
                out = double(value);
            } else {
                double value = 0;
                std::memcpy(&value, &*bits, sizeof value);
                out = value;
            }
            return true;
        }
        case 0x3: {
            const auto bits = number(position, 8, m_tableOffset);
            if (marker != 0x33 || !bits)
                return damaged(path, QStringLiteral("date"));
            double seconds = 0;
            std::memcpy(&seconds, &*bits, sizeof seconds);
            // About ±30000 years: far beyond any real date, and safely inside what QDateTime holds.
            if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12)
                return damaged(path, QStringLiteral("date out of range"));
            // Goes from seconds since 2001 to milliseconds since 1970: 0.5 gives 500 +
            // 978307200000. The range check must come first, because llround() has no defined
            // result for NaN or a value too large for it.
            out = QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0) + referenceDateMSecs, Qt::UTC);
            return true;
        }
        case 0x4:
        case 0x5:
        case 0x6: {
            const auto n = count(marker, position);
            const quint64 unit = (marker >> 4) == 0x6 ? 2 : 1;
            // The count is in bytes for data and 8-bit text, but in 2-byte units for UTF-16: 10
            // bytes of room hold 5 units. Testing the position first keeps the subtraction from
            // wrapping, and dividing the room avoids a product that could.
            if (!n || position > m_tableOffset || (m_tableOffset - position) / unit < *n)
                return damaged(path, QStringLiteral("length"));
            const char* bytes = m_bytes.constData() + position;
            if ((marker >> 4) == 0x4) {
                out = QByteArray(bytes, qsizetype(*n));
            } else if ((marker >> 4) == 0x5) {
                out = QString::fromUtf8(bytes, qsizetype(*n)); // ASCII by the format; UTF-8 from lax writers
            } else {
                QString text(qsizetype(*n), Qt::Uninitialized);
                // The units are big-endian, so each is put together byte by byte: 0x00 0x41 gives
                // U+0041 on any host.
                for (quint64 i = 0; i < *n; ++i)
                    text[qsizetype(i)] = QChar(char16_t((uchar(bytes[2 * i]) << 8) | uchar(bytes[2 * i + 1])));
                out = text;
            }
            return true;
        }
        case 0x8:
            return fail(shownPath(path) + QStringLiteral(": a UID (keyed-archive reference) is not supported"));
        case 0xA: {
            const auto n = count(marker, position);
            const auto refs = n ? references(position, *n) : std::nullopt;
            if (!refs)
                return damaged(path, QStringLiteral("array"));
            QVariantList list;
            list.reserve(qsizetype(refs->size()));
            for (quint64 ref : *refs) {
                QVariant item;
                quint64 itemExpanded = 0;
                // The child's total is added for each reference, so an array that lists one large
                // object many times meets the limit although the object was decoded once.
                if (!readCounted(ref, indexPath(path, list.size()), depth + 1, item, itemExpanded)
                    || !addExpanded(expanded, itemExpanded))
                    return false;
                list.append(item);
            }
            out = list;
            return true;
        }
        case 0xD: {
            const auto n = count(marker, position);
            // A dictionary holds n key references followed by n value references. The test on n
            // keeps the doubling from wrapping to a small number that would pass the room check.
            const auto refs = n && *n <= std::numeric_limits<quint64>::max() / 2 ? references(position, 2 * *n)
                                                                               : std::nullopt;
            if (!refs)
                return damaged(path, QStringLiteral("dictionary"));
            QVariantMap map;
            for (quint64 i = 0; i < *n; ++i) {
                QVariant key;
                quint64 keyExpanded = 0;
                // Keys use the same cache and cycle test as values, but their count is not added
                // to `expanded`.
                if (!readCounted((*refs)[i], path, depth + 1, key, keyExpanded))
                    return false;
                if (key.typeId() != QMetaType::QString)
                    return damaged(path, QStringLiteral("a dictionary key that is not text"));
                const QString childPath = keyPath(path, key.toString());
                QVariant value;
                quint64 valueExpanded = 0;
                // Values start n places after the keys: with n = 3, the value of key 1 is
                // reference 4.
                if (!readCounted((*refs)[*n + i], childPath, depth + 1, value, valueExpanded)
                    || !addExpanded(expanded, valueExpanded))
                    return false;
                // A repeated key keeps its last value, as in readDict().
                map.insert(key.toString(), value);
            }
            out = map;
            return true;
        }
        default:
            return damaged(path, QStringLiteral("unknown object kind 0x%1").arg(uint(marker), 2, 16, QLatin1Char('0')));
        }
    }

    const QByteArray& m_bytes;
    // These five come from the trailer and are used only after readTrailer() has checked them; the
    // bounds arithmetic in the other methods relies on those checks.
    quint64 m_offsetSize = 0;
    quint64 m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    quint64 m_tableOffset = 0;
    // One slot per object, filled when the object has been fully decoded. Its size is fixed by
    // readTrailer(), so indexes stay valid through the recursion.
    std::vector<std::optional<Decoded>> m_decoded;
    // True for the objects on the chain from the root to the one being decoded.
    std::vector<bool> m_inProgress;
    QString m_error;
};

} // namespace

// Chooses the reader by the first bytes. The readers write to a local message, so they need not
// care whether the caller passed a null `error`.
std::optional<QVariant> parse(const QByteArray& bytes, QString* error)
{
    if (bytes.isEmpty()) {
        fail(error, QStringLiteral("empty input"));
        return std::nullopt;
    }
    QString message;
    std::optional<QVariant> value;
    if (bytes.size() >= 8 && plist_is_binary(bytes.constData(), 8)) {
        value = BinaryReader(bytes).read(message);
    } else if (bytes.startsWith("bplist")) {
        message = QStringLiteral("unsupported binary property list version \"%1\"")
                      .arg(QString::fromLatin1(bytes.left(8)));
    } else {
        value = XmlReader(bytes).read(message);
    }
    if (!value)
        fail(error, message);
    return value;
}

std::optional<QVariant> normalized(const QVariant& value, QString* error)
{
    QVariant out;
    QString message;
    if (!normalize(value, QString(), 0, out, message)) {
        fail(error, message);
        return std::nullopt;
    }
    return out;
}

std::optional<QByteArray> toXml(const QVariant& value, QString* error)
{
    // normalized() has already filled `error` when it fails, so nothing is added here.
    const auto tree = normalized(value, error);
    if (!tree)
        return std::nullopt;
    XmlWriter writer;
    writer.out = xmlHeader;
    if (!writer.write(*tree, QString(), 0)) {
        fail(error, writer.error);
        return std::nullopt;
    }
    // Closes the <plist> element that xmlHeader opened; XmlWriter writes just the value between
    // them.
    writer.out += "</plist>\n";
    return writer.out;
}

// Accepts fewer values than toXml() in one respect: dates must fit the 32-bit seconds checked in
// toNode(). In return, control characters other than U+0000 can be stored, which XML refuses.
std::optional<QByteArray> toBinary(const QVariant& value, QString* error)
{
    const auto tree = normalized(value, error);
    if (!tree)
        return std::nullopt;
    QString message;
    Node root = toNode(*tree, QString(), message);
    if (!root) {
        fail(error, message);
        return std::nullopt;
    }
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    // `bytes` starts as null and is set by libplist on success, so the pointer itself tells
    // whether the encoding worked.
    if (!bytes) {
        fail(error, QStringLiteral("libplist could not encode the value"));
        return std::nullopt;
    }
    // The QByteArray makes its own copy, so libplist's buffer can be given back to libplist right
    // after.
    QByteArray result(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return result;
}

} // namespace platform::plist
