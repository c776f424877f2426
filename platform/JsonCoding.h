#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QTimeZone>
#include <QString>
#include <QUuid>

#include <cmath>
#include <optional>

// How stored records write the values JSON has no type for: dates as seconds since
// 2001-01-01T00:00:00Z (a number, fractions allowed) and UUIDs as upper-case canonical text.
namespace platform::json {

inline const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

inline QJsonValue fromDate(const QDateTime& date)
{
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

// A number of seconds since the reference date; nullopt for anything else.
inline std::optional<QDateTime> toDate(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return referenceDate().addMSecs(qint64(std::llround(value.toDouble() * 1000.0)));
}

inline QString fromUuid(const QUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toUpper(); }

// Canonical text (any case, no braces); nullopt for anything else.
inline std::optional<QUuid> toUuid(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return uuid;
}

} // namespace platform::json
