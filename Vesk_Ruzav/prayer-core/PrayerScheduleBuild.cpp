#include "prayer-core/HijriDate.h"
#include "prayer-core/PrayerCalculation.h"
#include "prayer-core/PrayerRecords.h"

#include <QDateTime>

// The four-day schedule of the screens and the widget: the previous day's isha, then every window of
// today, tomorrow and the day after, each day with the Hijri month in force during its isha.
PrayerSchedule PrayerSchedule::build(const PrayerSettings& settings, const QList<HijriMonth>& months, qint64 now,
                                     const QTimeZone& fallbackZone)
{
    PrayerSchedule schedule;
    schedule.settings = settings;
    schedule.months = months;
    schedule.zone = settings.zone(fallbackZone);

    const QDateTime today = QDateTime::fromSecsSinceEpoch(now, schedule.zone);
    for (int offset = -1; offset <= 2; ++offset) {
        // The same time of day `offset` calendar days away.
        const QDateTime date = today.addDays(offset);
        const QDate gregorian = date.date();
        const HijriDate hijri = prayer::hijriDayFor(date.toSecsSinceEpoch(), settings, months,
                                                    settings.hijriChangesAtSunset, schedule.zone);
        const QList<PrayerMoment> day =
            prayer::buildDayMoments(gregorian.year(), gregorian.month(), gregorian.day(), settings.method,
                                    settings.madhab, hijri.month == 9, settings.latitude, settings.longitude, 0);
        for (const PrayerMoment& moment : day) {
            if (offset == -1 && moment.waqt != Waqt::isha)
                continue;
            schedule.moments.append(moment);
        }
    }
    return schedule;
}
