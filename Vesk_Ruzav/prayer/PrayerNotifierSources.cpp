#include "prayer/PrayerNotifier.h"

#include "prayer-core/HijriDate.h"
#include "prayer/PrayerTimeService.h"

namespace prayer {
// The prayer calculation's windows of one Gregorian date (prayer-core/PrayerCalculation.h).
QList<PrayerMoment> buildDayMoments(int year, int month, int day, CalculationMethod method, Madhab madhab,
                                    bool isRamadan, double latitude, double longitude, int marginMinutes);
} // namespace prayer

PrayerNotifier::Sources PrayerNotifier::sourcesOf(PrayerTimeService& service)
{
    Sources sources;
    sources.settings = [&service] { return service.settings(); };
    sources.months = [&service] { return service.months(); };
    sources.dayMoments = [](int year, int month, int day, const PrayerSettings& settings, bool isRamadan) {
        return prayer::buildDayMoments(year, month, day, settings.method, settings.madhab, isRamadan, settings.latitude,
                                       settings.longitude, 0);
    };
    sources.hijriDay = &prayer::hijriDayFor;
    sources.timeText = &prayer::prayerTimeText;
    return sources;
}
