#include "prayer-core/HijriDate.h"

#include <QHash>
#include <QStringList>

#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <limits>
#include <memory>

namespace prayer {

namespace {

// A decimal integer as the month table writes it: an optional sign, then ASCII digits only.
std::optional<int> decimalInteger(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

QString dayText(const QDate& date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QTimeZone usableZone(const QTimeZone& zone) { return zone.isValid() ? zone : QTimeZone::utc(); }

struct CalendarCloser {
    void operator()(UCalendar* calendar) const { ucal_close(calendar); }
};
struct FormatCloser {
    void operator()(UDateFormat* format) const { udat_close(format); }
};

// One Umm al-Qura calendar per thread, kept open: opening one costs far more than reading a date, and
// the calculation asks for a date per day it computes.
UCalendar* ummAlQuraCalendar()
{
    thread_local std::unique_ptr<UCalendar, CalendarCloser> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        static const UChar utc[] = u"UTC";
        UCalendar* opened = ucal_open(utc, -1, "en@calendar=islamic-umalqura", UCAL_DEFAULT, &status);
        if (U_FAILURE(status)) {
            if (opened)
                ucal_close(opened);
            opened = nullptr;
        }
        return std::unique_ptr<UCalendar, CalendarCloser>(opened);
    }();
    return calendar.get();
}

// The Umm al-Qura date of a Gregorian calendar day. The day is read at its noon in UTC: the Islamic
// calendar's days begin at midnight like the Gregorian ones, so the day's date is that of its noon.
HijriDate ummAlQuraDate(const QDate& day)
{
    UCalendar* calendar = ummAlQuraCalendar();
    if (!calendar)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const QDateTime noon(day, QTime(12, 0), QTimeZone::utc());
    ucal_setMillis(calendar, UDate(noon.toMSecsSinceEpoch()), &status);
    HijriDate date;
    date.day = ucal_get(calendar, UCAL_DATE, &status);
    date.month = ucal_get(calendar, UCAL_MONTH, &status) + 1;
    date.year = ucal_get(calendar, UCAL_YEAR, &status);
    if (U_FAILURE(status))
        return {};
    return date;
}

// The managed table's date of `day`, or nothing when no month covers it or the covering month cannot
// be read.
std::optional<HijriDate> managedDate(const QDate& day, const QList<HijriMonth>& months, const QTimeZone& zone)
{
    const QString text = dayText(day);
    for (const HijriMonth& month : months) {
        if (month.start > text || text > month.end)
            continue;
        const std::optional<QDateTime> first = hijriDateFromDayKey(month.start, zone);
        const std::optional<int> year = decimalInteger(month.hijriYear);
        if (!first || !year)
            return std::nullopt;
        return HijriDate{int(first->date().daysTo(day)) + 1, month.order, *year};
    }
    return std::nullopt;
}

// The locale's wide Umm al-Qura month names, in month order (twelve, or none when ICU has none).
QStringList ummAlQuraMonthNames(const QLocale& locale)
{
    thread_local QHash<QString, QStringList> cache;
    const QString key = locale.name();
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;

    QStringList names;
    const QByteArray icuLocale = key.toUtf8() + "@calendar=islamic-umalqura";
    UErrorCode status = U_ZERO_ERROR;
    static const UChar pattern[] = u"MMMM";
    std::unique_ptr<UDateFormat, FormatCloser> format(
        udat_open(UDAT_PATTERN, UDAT_PATTERN, icuLocale.constData(), nullptr, 0, pattern, -1, &status));
    if (U_SUCCESS(status) && format) {
        for (int i = 0; i < 12; ++i) {
            UChar buffer[128];
            UErrorCode symbolStatus = U_ZERO_ERROR;
            const int32_t length = udat_getSymbols(format.get(), UDAT_MONTHS, i, buffer, 128, &symbolStatus);
            if (U_FAILURE(symbolStatus) || length <= 0 || length > 128) {
                names.clear();
                break;
            }
            names.append(QString(reinterpret_cast<const QChar*>(buffer), length));
        }
    }
    cache.insert(key, names);
    return names;
}

} // namespace

HijriDate hijriDayFor(qint64 t, const PrayerSettings& settings, const QList<HijriMonth>& months, bool afterSunset,
                      const QTimeZone& zone)
{
    const QTimeZone calendarZone = usableZone(zone);
    QDate day = QDateTime::fromSecsSinceEpoch(t, calendarZone).date();
    if (afterSunset)
        day = day.addDays(1);

    int shift = 0;
    if (settings.hijriMode == HijriMode::moonCalculation) {
        shift = settings.hijriOffset;
    } else if (const std::optional<HijriDate> managed = managedDate(day, months, calendarZone)) {
        return *managed;
    }
    return ummAlQuraDate(day.addDays(shift));
}

std::optional<QDateTime> hijriDateFromDayKey(const QString& text, const QTimeZone& zone)
{
    QList<int> numbers;
    const QStringList pieces = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (const std::optional<int> number = decimalInteger(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    // The components are taken leniently, as a calendar does: a month or day beyond its range carries
    // into the next (month 13 is the next January, day 0 the previous month's last day).
    const QDate january(numbers[0], 1, 1);
    if (!january.isValid())
        return std::nullopt;
    const QDate date = january.addMonths(numbers[1] - 1).addDays(qint64(numbers[2]) - 1);
    if (!date.isValid())
        return std::nullopt;
    const QDateTime midnight = date.startOfDay(usableZone(zone));
    if (!midnight.isValid())
        return std::nullopt;
    return midnight;
}

QString hijriDateText(const QLocale& locale, const HijriDate& date)
{
    QLocale numbers = locale;
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    const QStringList names = ummAlQuraMonthNames(locale);
    // A month outside 1 to 12 has no name (the loaded tables refuse such months); its number stands in
    // its place so that the text still says which month the data named.
    const QString month = date.month >= 1 && date.month <= names.size() ? names.at(date.month - 1)
                                                                         : numbers.toString(date.month);
    return numbers.toString(date.day) + QLatin1Char(' ') + month + QLatin1Char(' ') + numbers.toString(date.year);
}

QString prayerTimeText(qint64 t, const PrayerSettings& settings, const QTimeZone& zone)
{
    const QLocale locale(settings.language);
    return locale.toString(QDateTime::fromSecsSinceEpoch(t, usableZone(zone)).time(), QLocale::ShortFormat);
}

} // namespace prayer
