#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QList>
#include <QTimeZone>

// The local prayer-time engine: from a place, a calculation method, a madhab and a Gregorian date it
// computes the day's prayer windows, with no network and no stored state. The sun's position follows the
// NOAA solar-calculation spreadsheet (the Meeus low-accuracy formulas); Fajr, Isha, Asr and the zawal
// window are found by bisection on the sun's refracted elevation.
//
// Days are counted from 1970-01-01 (day 0). A day fraction runs from 0 at midnight to 1 at the next
// midnight on the clock of the place's longitude zone (whole hours east of UTC), so an engine day runs
// from 00:00 to 24:00 of UTC + longitudeZone whatever the civil zone. Not a number (NaN) marks a time
// the sun does not give that day and removes the windows it bounds.
//
// A Fajr or Isha that the rules place outside the engine day (a 120-minute Isha after a late summer
// sunset, sunset + night/7 past midnight) stays outside it: a fraction of 1 or more lies in the next day
// and one below 0 in the previous day, so the windows keep their order. A window that would still end
// before it starts (a night too short for the rules) is left out, like one the sun does not give.
//
// Every function is pure and may run on any thread.
namespace prayer {

inline constexpr double pi = 3.141592653589793;

// The position of the sun at one instant, and the day's noon, sunrise and sunset as seen from it.
struct SolarPosition {
    double noon = 0;        // day fraction
    double sunrise = 0;     // day fraction, NaN when the sun does not cross the horizon that day
    double sunset = 0;      // day fraction, NaN likewise
    double declination = 0; // degrees
    double elevation = 0;   // degrees, refracted
};

// The method's Fajr rule (an angle) and Isha rule (an angle, or minutes after sunset).
struct MethodRules {
    double fajrAngle = 0;
    double ishaAngle = 0;
    // Minutes after sunset, 0 for an angle method; ummAlQura's value outside Ramadan.
    int ishaMinutes = 0;
    // Minutes after sunset in Ramadan (equal to ishaMinutes where Ramadan changes nothing).
    int ramadanIshaMinutes = 0;
};
MethodRules methodRules(CalculationMethod method);

// The Asr shadow factor: 2 for hanafi, 1 for standard.
int shadowFactor(Madhab madhab);

// Days since 1970-01-01 of a Gregorian date (its UTC midnight / 86,400). Out-of-range months and days
// roll over as a calendar does (2024-02-30 is 2024-03-01).
qint64 dayNumber(int year, int month, int day);

// The whole-hour zone of a longitude: floor(longitude / 15 + 0.5) hours east of UTC.
int longitudeZone(double longitude);

// The engine day (counted from 1970-01-01 on the clock of the longitude zone) that holds the instant
// `secs` (seconds since the epoch).
qint64 engineDayAt(qint64 secs, double longitude);

// The sun at fraction `f` of day `day`, seen from (latitude, longitude), on the clock of `zoneHours`.
SolarPosition solarPosition(qint64 day, double f, double latitude, double longitude, double zoneHours);

// The bisection on the sun's elevation shared by the searches. The afternoon search (sun sinking) runs
// from the day's noon to midnight, the morning search (sun rising) from midnight to noon. The result is
// the fraction at which the elevation lies within 0.0009 degrees of `target`, or NaN when the bracket
// closes to 1e-8 without reaching it, or when the target or an elevation met on the way is NaN.
enum class SunSearch : quint8 { afternoon, morning };
double altitudeSearch(SunSearch search, qint64 day, double target, double latitude, double longitude);

// x minus its whole part (truncated towards zero), plus 1 when negative: 0 up to but excluding 1.
double reducedFraction(double x);

// The day fractions of the prayer times, or NaN.
double fajrTime(qint64 day, CalculationMethod method, double latitude, double longitude);
double ishaTime(qint64 day, CalculationMethod method, bool isRamadan, double latitude, double longitude);
double asrTime(qint64 day, Madhab madhab, double latitude, double longitude);
double zawalStart(qint64 day, double latitude, double longitude);
double zawalEnd(qint64 day, double latitude, double longitude);

// Whole seconds since 1970-01-01 00:00 on the longitude zone's clock of fraction `f` of day `day`,
// truncated to the second; NaN for a NaN or infinite fraction. A fraction outside 0..1 lands in the
// neighbouring day.
double fractionSeconds(qint64 day, double f);

// Minute rounding of whole seconds: the smallest multiple of 60 not below x, and the largest multiple of
// 60 strictly below x (an exact minute goes back a full minute). NaN stays NaN.
double minuteUp(double seconds);
double minuteBefore(double seconds);

// The windows of one Gregorian date, in day order: fajr, sunrise, duha, zawal, dhuhr (jumma on a
// Friday), asr, maghrib, isha, without those the sun does not give. `marginMinutes` moves the Maghrib
// start later and the Isha end earlier. None for a place off the globe (prayer::isPlaceOnEarth).
QList<PrayerMoment> buildDayMoments(int year, int month, int day, CalculationMethod method, Madhab madhab,
                                    bool isRamadan, double latitude, double longitude, int marginMinutes);

// The windows that start on the civil date (year, month, day) of `zone`, in time order, taken from every
// engine day that covers it: near the date line a civil day lies a day or more away from the engine day
// of the same date (Apia keeps UTC+13 at a longitude zone of -11). No margin.
QList<PrayerMoment> civilDayMoments(int year, int month, int day, const QTimeZone& zone, CalculationMethod method,
                                    Madhab madhab, bool isRamadan, double latitude, double longitude);

} // namespace prayer
