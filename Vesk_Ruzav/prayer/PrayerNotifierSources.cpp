#include "prayer/PrayerNotifier.h"

#include "prayer-core/HijriDate.h"
#include "prayer-core/PrayerCalculation.h"
#include "prayer/PrayerTimeService.h"

PrayerNotifier::Sources::Sources(PrayerTimeService& service)
{
    settings = [&service] { return service.settings(); };
    months = [&service] { return service.months(); };
    dayMoments = [](int year, int month, int day, const PrayerSettings& place, bool isRamadan) {
        return prayer::buildDayMoments(year, month, day, place.method, place.madhab, isRamadan, place.latitude,
                                       place.longitude, 0);
    };
    hijriDay = &prayer::hijriDayFor;
    timeText = &prayer::prayerTimeText;
}
