#include "prayer-core/HijriDate.h"
#include "prayer-core/PrayerCalculation.h"
#include "prayer-core/PrayerRecords.h"

#include <QDateTime>

// The four-day schedule of the screens and the widget: the previous day's isha, then every window of
// today, tomorrow and the day after, each day with the Hijri month in force during its isha.
//
// The days are the civil days of the place's zone. An engine day runs midnight to midnight of the
// longitude's whole-hour zone, which near the date line lies a day or more away from the civil date of the
// same number (Apia keeps UTC+13 at a longitude zone of -11): each civil day is made of the windows that
// start in it, taken from every engine day that covers it.
PrayerSchedule PrayerSchedule::build(const PrayerSettings& settings, const QList<HijriMonth>& months, qint64 now,
                                     const QTimeZone& fallbackZone)
{
    PrayerSchedule schedule;
    schedule.settings = settings;
    schedule.months = months;
    schedule.zone = settings.zone(fallbackZone);
    if (!prayer::isPlaceOnEarth(settings.latitude, settings.longitude))
        return schedule;

    const QDateTime today = QDateTime::fromSecsSinceEpoch(now, schedule.zone);
    const auto dayStart = [&](int offset) {
        return today.date().addDays(offset).startOfDay(schedule.zone).toSecsSinceEpoch();
    };
    const qint64 yesterdayStart = dayStart(-1);
    const qint64 todayStart = dayStart(0);
    const qint64 end = dayStart(3);

    // The engine days that cover the four civil days, with one more on each side for a Fajr or an Isha
    // that the rules carry over an engine midnight.
    const qint64 zoneSeconds = 3600 * static_cast<qint64>(prayer::longitudeZone(settings.longitude));
    for (qint64 day = prayer::engineDayAt(yesterdayStart, settings.longitude) - 1;
         day <= prayer::engineDayAt(end - 1, settings.longitude) + 1; ++day) {
        const QDate gregorian = QDate(1970, 1, 1).addDays(day);
        // The civil date of the engine day's noon, at the time of day of `now`: the Hijri month of the
        // civil day whose sun the engine day follows.
        const QDate civil = QDateTime::fromSecsSinceEpoch(day * 86400 + 43200 - zoneSeconds, schedule.zone).date();
        const QDateTime civilNow(civil, today.time(), schedule.zone);
        const HijriDate hijri = prayer::hijriDayFor(civilNow.toSecsSinceEpoch(), settings, months,
                                                    settings.hijriChangesAtSunset, schedule.zone);
        const QList<PrayerMoment> moments =
            prayer::buildDayMoments(gregorian.year(), gregorian.month(), gregorian.day(), settings.method,
                                    settings.madhab, hijri.month == 9, settings.latitude, settings.longitude, 0);
        for (const PrayerMoment& moment : moments) {
            if (moment.start >= end || moment.start < yesterdayStart)
                continue;
            // Of the previous day only what still runs at midnight, as its isha does.
            if (moment.start < todayStart && moment.waqt != Waqt::isha && moment.end < todayStart)
                continue;
            schedule.moments.append(moment);
        }
    }
    return schedule;
}
