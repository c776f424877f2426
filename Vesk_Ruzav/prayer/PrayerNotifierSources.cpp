#include "prayer/PrayerNotifier.h"

#include "prayer-core/HijriDate.h"
#include "prayer-core/PrayerCalculation.h"
#include "prayer/PrayerTimeService.h"

PrayerNotifier::Sources::Sources(PrayerTimeService& service)
{
    settings = [&service] { return service.settings(); };
    months = [&service] { return service.months(); };
    // The windows that start on that civil day of the place (of the computer's zone when the place names
    // none, as the planner's calendar does).
    dayMoments = [](int year, int month, int day, const PrayerSettings& place, bool isRamadan) {
        return prayer::civilDayMoments(year, month, day, place.zone(QTimeZone::systemTimeZone()), place.method,
                                       place.madhab, isRamadan, place.latitude, place.longitude);
    };
    hijriDay = &prayer::hijriDayFor;
    timeText = &prayer::prayerTimeText;
}
