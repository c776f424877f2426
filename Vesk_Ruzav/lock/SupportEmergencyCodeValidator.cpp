/*
 * Derives a code from a date by modular arithmetic and compares it, as text, with what was typed.
 * validate reduces the input to its numerals, tries today's dates through matchingToday and then
 * the neighbouring ones. Both date lists come from one instant read in two time zones, and nothing
 * is kept between calls.
 */
#include "lock/SupportEmergencyCodeValidator.h"

#include "lock/EmergencyCodeGenerator.h"

namespace {

SupportEmergencyCodeValidator::DateParts partsOf(const QDateTime& instant, const QTimeZone& zone)
{
    const QDate date = instant.toTimeZone(zone).date();
    return {date.year(), date.month(), date.day()};
}

void appendOnce(QList<SupportEmergencyCodeValidator::DateParts>& list, const SupportEmergencyCodeValidator::DateParts& p)
{
    if (!list.contains(p))
        list.append(p);
}

} // namespace

QList<SupportEmergencyCodeValidator::DateParts> SupportEmergencyCodeValidator::todayParts(const QDateTime& now,
                                                                                          const QTimeZone& zone)
{
    QList<DateParts> parts;
    // An invalid zone counts as UTC; both entries are then equal and the list holds one date.
    appendOnce(parts, partsOf(now, zone.isValid() ? zone : QTimeZone::utc()));
    appendOnce(parts, partsOf(now, QTimeZone::utc()));
    return parts;
}

QList<SupportEmergencyCodeValidator::DateParts> SupportEmergencyCodeValidator::neighbourParts(const QDateTime& now,
                                                                                              const QTimeZone& zone)
{
    const QList<DateParts> today = todayParts(now, zone);
    QList<DateParts> parts;
    // For 23:30 UTC on 10 March in a zone two hours ahead, today is the 11th and the 10th. The
    // zone's shifts give the 10th and 12th, UTC's the 9th and 11th; with today's dates left out,
    // the 12th and the 9th remain.
    for (const QTimeZone& z : {zone.isValid() ? zone : QTimeZone::utc(), QTimeZone::utc()}) {
        for (qint64 shift : {-86400, 86400}) {
            const DateParts p = partsOf(now.addSecs(shift), z);
            if (!today.contains(p))
                appendOnce(parts, p);
        }
    }
    return parts;
}

QString SupportEmergencyCodeValidator::codeOf(const DateParts& date, const EmergencyCodeSecrets& secrets)
{
    if (!secrets.isUsable())
        return {};
    // With made-up factors 3 for the month and 5 for the day, 10 March 2024 gives 9 + 2024 + 50 =
    // 2083.
    const qint64 mixed = qint64(date.month) * secrets.supportMonthFactor + date.year
        + qint64(date.day) * secrets.supportDayFactor;
    // Continuing with multiplier 7, modulus 1000 and offset 100000: 14581 % 1000 = 581, so the
    // code is 100581. The remainder takes the sign of the product, hence the negation of a
    // negative value before the offset is added.
    const qint64 value = (mixed * secrets.multiplier) % secrets.modulus;
    return QString::number((value < 0 ? -value : value) + secrets.offset);
}

std::optional<SupportEmergencyCodeValidator::DateParts>
SupportEmergencyCodeValidator::matchingToday(const QString& typed, const QDateTime& now, const QTimeZone& zone,
                                             const EmergencyCodeSecrets& secrets)
{
    const QString code = EmergencyCodeGenerator::sixNumerals(typed);
    // Must come before the comparison: codeOf gives an empty text for unusable secrets, which an
    // empty input would match.
    if (code.isEmpty())
        return std::nullopt;
    for (const DateParts& p : todayParts(now, zone)) {
        if (codeOf(p, secrets) == code)
            return p;
    }
    return std::nullopt;
}

SupportEmergencyCodeValidator::Result SupportEmergencyCodeValidator::validate(const QString& typed, const QDateTime& now,
                                                                              const QTimeZone& zone,
                                                                              const EmergencyCodeSecrets& secrets)
{
    const QString code = EmergencyCodeGenerator::sixNumerals(typed);
    if (code.isEmpty())
        return Result::noMatch;
    // Today goes first, so a code that a neighbouring date happens to share still counts as
    // today's.
    if (matchingToday(code, now, zone, secrets))
        return Result::today;
    for (const DateParts& p : neighbourParts(now, zone)) {
        if (codeOf(p, secrets) == code)
            return Result::neighbouringDay;
    }
    return Result::noMatch;
}
