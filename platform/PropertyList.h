#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Property lists (the XML and binary formats of Apple's CFPropertyList) as QVariant trees.
//
// Value mapping, both ways:
//   boolean <-> bool          integer <-> qint64        real <-> double
//   string  <-> QString       data    <-> QByteArray    date <-> QDateTime (UTC, millisecond precision)
//   array   <-> QVariantList  dict    <-> QVariantMap
//
// Writing also accepts the other integer types (int, uint, long long, ... up to the qint64 range), float,
// QStringList (an array of strings) and QVariantHash (a dictionary). Anything else - QUrl, QColor, an
// invalid QVariant, an invalid QDateTime - is refused with a message that names the key path of the
// offending value, e.g. "blocking.sites[2]: a QUrl is not a property-list value".
//
// Integers are signed 64-bit. A file may hold an unsigned integer above the qint64 range (both formats
// allow it); it reads as the qint64 with the same 64 bits, which is what libplist gives for binary files.
//
// XML is read and written here rather than by libplist: libplist 2.2 keeps only whole seconds of a date in
// XML (both ways) and writes control characters raw, which makes the document unreadable. Dates are
// written as "2024-05-01T12:00:00Z", with ".mmm" before the Z when they have milliseconds. XML cannot
// carry every character: text (values and keys) holding control characters other than tab, line feed
// and carriage return, or U+FFFE/U+FFFF, is refused by toXml.
//
// Binary files are read here too, with every offset and length checked: libplist 2.2 aborts the process
// on some damaged files (an assertion on a key holding a NUL byte). They are written by libplist, whose
// date writer takes 32-bit seconds from 2001-01-01: toBinary refuses dates before 1932-12-13T20:45:52Z or
// after 2069-01-19T03:14:07Z, and text holding U+0000. Reading takes any date.
namespace platform::plist {

// Reads an XML or binary property list. Empty, truncated or malformed input gives nullopt, with the
// reason in *error.
std::optional<QVariant> parse(const QByteArray& bytes, QString* error = nullptr);

std::optional<QByteArray> toXml(const QVariant& value, QString* error = nullptr);
std::optional<QByteArray> toBinary(const QVariant& value, QString* error = nullptr);

// Checks that value is made only of property-list values and gives it in the form parse() returns
// (qint64, double, QVariantList, QVariantMap, UTC dates), so that a value compares equal to what a round
// trip through a file gives back. Format limits (XML characters, binary date range) are not checked here.
std::optional<QVariant> normalized(const QVariant& value, QString* error = nullptr);

} // namespace platform::plist
