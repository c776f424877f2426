#include "prayer/PrayerNotifier.h"

#include "prayer-core/HijriDate.h"
#include "prayer/PrayerTimeService.h"

namespace prayer {
// The prayer calculation's windows of one Gregorian date (prayer-core/PrayerCalculation.h).
QList<PrayerMoment> buildDayMoments(int year, int month, int day, CalculationMethod method, Madhab madhab,
                                    bool isRamadan, double latitude, double longitude, int marginMinutes);
} // namespace prayer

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
