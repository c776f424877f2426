#include "prayer/PrayerRowModel.h"

#include "prayer-core/HijriDate.h"
#include "prayer-core/PrayerQueries.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

double clampUnit(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

// A span of time in seconds, used as at least one second.
double span(qint64 seconds)
{
    return seconds <= 1 ? 1.0 : double(seconds);
}

struct Stop {
    double position;
    double red, green, blue;
};

constexpr std::array<Stop, 5> dayStops{{
    {0.00, 0.925, 0.282, 0.600},
    {0.25, 0.851, 0.275, 0.937},
    {0.50, 0.545, 0.361, 0.965},
    {0.75, 0.231, 0.510, 0.965},
    {1.00, 0.133, 0.827, 0.933},
}};

} // namespace

PrayerRow::Marker PrayerRow::marker() const
{
    if (isCurrent)
        return Marker::current;
    return hasStarted() ? Marker::started : Marker::upcoming;
}

double PrayerRow::topPosition() const
{
    return double(index) / std::max(1, count);
}

double PrayerRow::centrePosition() const
{
    return (index + 0.5) / std::max(1, count);
}

double PrayerRow::bottomPosition() const
{
    return double(index + 1) / std::max(1, count);
}

qint64 PrayerRow::startOfDay() const
{
    const QTimeZone zone = settings.zone(fallbackZone);
    const QDate day = QDateTime::fromSecsSinceEpoch(moment.start, zone).date();
    return day.startOfDay(zone).toSecsSinceEpoch();
}

qint64 PrayerRow::nextMidnight() const
{
    const QTimeZone zone = settings.zone(fallbackZone);
    const QDate day = QDateTime::fromSecsSinceEpoch(moment.start, zone).date();
    return day.addDays(1).startOfDay(zone).toSecsSinceEpoch();
}

double PrayerRow::upperFill() const
{
    if (!previous) {
        const qint64 dayStart = startOfDay();
        return clampUnit(double(now - dayStart) / span(moment.start - dayStart));
    }
    return clampUnit(2.0 * double(now - previous->start) / span(moment.start - previous->start) - 1.0);
}

double PrayerRow::lowerFill() const
{
    if (!following)
        return clampUnit(double(now - moment.start) / span(nextMidnight() - moment.start));
    return clampUnit(2.0 * double(now - moment.start) / span(following->start - moment.start));
}

QVariantMap PrayerRow::toVariant() const
{
    const prayer::TimeParts parts = prayer::timeParts(prayer::prayerTimeText(moment.start, settings,
                                                                              settings.zone(fallbackZone)));
    static const char* const markers[] = {"current", "started", "upcoming"};
    return {
        {QStringLiteral("title"), prayer::waqtTitle(moment.waqt)},
        {QStringLiteral("waqt"), prayer::name(moment.waqt)},
        {QStringLiteral("index"), index},
        {QStringLiteral("number"), parts.number},
        {QStringLiteral("suffix"), parts.suffix},
        {QStringLiteral("upperFill"), upperFill()},
        {QStringLiteral("lowerFill"), lowerFill()},
        {QStringLiteral("upperTop"), prayer::prayerDayColor(topPosition())},
        {QStringLiteral("upperBottom"), prayer::prayerDayColor(centrePosition())},
        {QStringLiteral("lowerTop"), prayer::prayerDayColor(centrePosition())},
        {QStringLiteral("lowerBottom"), prayer::prayerDayColor(bottomPosition())},
        {QStringLiteral("markerColor"), prayer::prayerDayColor(centrePosition())},
        {QStringLiteral("marker"), QString::fromLatin1(markers[int(marker())])},
        {QStringLiteral("dimmed"), isDimmed()},
        {QStringLiteral("isCurrent"), isCurrent},
        {QStringLiteral("isPreviewed"), isPreviewed},
    };
}

namespace prayer {

TimeParts timeParts(const QString& timeText)
{
    qsizetype firstLetter = 0;
    while (firstLetter < timeText.size() && !timeText.at(firstLetter).isLetter())
        ++firstLetter;
    TimeParts parts;
    parts.number = timeText.left(firstLetter).trimmed();
    parts.suffix = timeText.mid(parts.number.size()).trimmed();
    return parts;
}

QColor prayerDayColor(double x)
{
    x = clampUnit(x);
    const int segment = std::min(3, int(4 * x));
    const Stop& from = dayStops[segment];
    const Stop& to = dayStops[segment + 1];
    const double t = (x - from.position) / std::max(0.0001, to.position - from.position);
    return QColor::fromRgbF(float(from.red + t * (to.red - from.red)), float(from.green + t * (to.green - from.green)),
                            float(from.blue + t * (to.blue - from.blue)));
}

QString liveCountdownText(qint64 targetMs, qint64 nowMs, const QLocale& locale)
{
    const qint64 s = std::max<qint64>(0, targetMs - nowMs) / 1000;
    const QString latin = QString::asprintf("%02lld : %02lld : %02lld", s / 3600, (s % 3600) / 60, s % 60);
    const QString zero = locale.zeroDigit();
    if (zero == QLatin1String("0") || zero.size() != 1)
        return latin;
    QString text = latin;
    for (QChar& c : text) {
        if (c.isDigit())
            c = QChar(zero.at(0).unicode() + (c.unicode() - u'0'));
    }
    return text;
}

} // namespace prayer
