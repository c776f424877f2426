// Weak stand-ins for the prayer-time service's members that the prayer area's meta-object code refers
// to. They let this test program link while the library holds no definitions of them; a library that
// does define them wins over these (a weak symbol gives way), and then this file may go. None of them is
// ever called by the tests here: they end the program if they are.

#include <cstdlib>

extern "C" [[noreturn]] void vesk_prayer_service_stand_in()
{
    std::abort();
}

#define VESK_WEAK_STAND_IN(symbol) asm(".weak " #symbol "\n.set " #symbol ", vesk_prayer_service_stand_in\n")

VESK_WEAK_STAND_IN(_ZNK17PrayerTimeService8settingsEv);
VESK_WEAK_STAND_IN(_ZNK17PrayerTimeService13locationErrorEv);
VESK_WEAK_STAND_IN(_ZNK17PrayerTimeService10isLocatingEv);
VESK_WEAK_STAND_IN(_ZN17PrayerTimeService14detectLocationEv);
VESK_WEAK_STAND_IN(_ZN17PrayerTimeServiceD1Ev);
VESK_WEAK_STAND_IN(_ZN17PrayerTimeServiceD0Ev);
VESK_WEAK_STAND_IN(_ZN17PrayerTimeServiceD2Ev);
