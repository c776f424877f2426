#pragma once

#include "lock/EmergencyCodeSecrets.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

// The support desk's six-digit code of a calendar date, checked offline. Near midnight the Mac's date and
// the UTC date differ, and then both are today; the days either side are recognised as expired. With
// secrets that are not usable a date has no code (an empty text) and nothing matches. Pure computations.
class SupportEmergencyCodeValidator {
public:
    struct DateParts {
        int year = 0;
        int month = 0;
        int day = 0;
        bool operator==(const DateParts&) const = default;
    };

    enum class Result { today, neighbouringDay, noMatch };

    static Result validate(const QString& typed, const QDateTime& now, const QTimeZone& zone,
                           const EmergencyCodeSecrets& secrets);
    // The date in `zone`, then in UTC, without repeats.
    static QList<DateParts> todayParts(const QDateTime& now, const QTimeZone& zone);
    // The dates a day before and a day after, in `zone` then in UTC, without repeats and without today's.
    static QList<DateParts> neighbourParts(const QDateTime& now, const QTimeZone& zone);
    static QString codeOf(const DateParts& date, const EmergencyCodeSecrets& secrets);
    // Which of today's dates the typed code belongs to (for recording its use); nullopt when none.
    static std::optional<DateParts> matchingToday(const QString& typed, const QDateTime& now, const QTimeZone& zone,
                                                  const EmergencyCodeSecrets& secrets);
};
