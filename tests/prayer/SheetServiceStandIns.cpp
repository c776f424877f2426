// Weak stand-ins for the prayer-time service's members that the area's screen models refer to and the
// service's own file does not yet define for this test program. A real definition wins over each of
// them (a weak symbol gives way), and then this file may go.

#include "prayer/PrayerTimeService.h"

#define STAND_IN __attribute__((weak))

STAND_IN PrayerTimeService* PrayerTimeService::shared()
{
    return nullptr;
}

STAND_IN const QList<HijriMonth>& PrayerTimeService::months() const
{
    static const QList<HijriMonth> none;
    return none;
}

STAND_IN QCoro::Task<void> PrayerTimeService::refreshHijriFeed()
{
    co_return;
}
