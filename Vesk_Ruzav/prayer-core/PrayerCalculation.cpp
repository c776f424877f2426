#include "prayer-core/PrayerCalculation.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace prayer {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double toRadians = pi / 180;
constexpr double toDegrees = 180 / pi;
// cos 90.833°: the sun's centre at sunrise and sunset (refraction and the sun's radius).
constexpr double horizonCosine = -0.01453808050249674;
// How close to the target elevation a search must come, and the bracket width at which it gives up.
constexpr double elevationTolerance = 0.0009;
constexpr double bracketLimit = 1e-8;

double sinDeg(double x) { return std::sin(x * toRadians); }
double cosDeg(double x) { return std::cos(x * toRadians); }
double tanDeg(double x) { return std::tan(x * toRadians); }

// The sun's declination and the equation of time at one instant (the solar position's steps 1 to 8).
struct SunTerms {
    double declination = 0;    // degrees
    double equationOfTime = 0; // minutes
};

SunTerms sunTerms(qint64 day, double f, double zoneHours)
{
    const double julianDay = static_cast<double>(day + 25567) + 2415020.5 + f - zoneHours / 24;
    const double t = (julianDay - 2451545) / 36525;

    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + 0.0003032 * t), 360);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);

    // sin M and sin 2M appear in the equation of centre and in the equation of time: taken once.
    const double sinM = sinDeg(meanAnomaly);
    const double sin2M = sinDeg(2 * meanAnomaly);
    const double centre = sinM * (1.914602 - t * (0.004817 + 0.000014 * t)) + sin2M * (0.019993 - 0.000101 * t)
                          + sinDeg(3 * meanAnomaly) * 0.000289;

    const double omega = 125.04 - 1934.136 * t;
    const double apparentLongitude = meanLongitude + centre - 0.00569 - 0.00478 * sinDeg(omega);

    const double meanObliquity = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - 0.001813 * t))) / 60) / 60;
    const double obliquity = meanObliquity + 0.00256 * cosDeg(omega);

    SunTerms terms;
    terms.declination = std::asin(sinDeg(obliquity) * sinDeg(apparentLongitude)) * toDegrees;

    const double halfObliquityTan = tanDeg(obliquity / 2);
    const double y = halfObliquityTan * halfObliquityTan;
    const double e = eccentricity;
    const double equation = y * sinDeg(2 * meanLongitude) - 2 * e * sinM
                            + 4 * e * y * sinM * cosDeg(2 * meanLongitude) - 0.5 * y * y * sinDeg(4 * meanLongitude)
                            - 1.25 * e * e * sin2M;
    terms.equationOfTime = 4 * (equation * toDegrees);
    return terms;
}

// The place's latitude taken once for the many positions of a search.
struct Place {
    double latitude = 0;
    double longitude = 0;
    double zoneHours = 0;
    double sinLatitude = 0;
    double cosLatitude = 0;

    Place(double lat, double lon)
        : latitude(lat)
        , longitude(lon)
        , zoneHours(longitudeZone(lon))
        , sinLatitude(sinDeg(lat))
        , cosLatitude(cosDeg(lat))
    {
    }
};

// The refracted elevation of the sun at fraction f (the solar position's steps 9 to 11).
double elevationAt(const SunTerms& terms, double f, const Place& place)
{
    const double trueSolarTime =
        std::fmod(std::fabs(f * 1440 + terms.equationOfTime + 4 * place.longitude - 60 * place.zoneHours + 1440),
                  1440);
    const double hourAngle = trueSolarTime / 4 - 180;

    const double zenithCosine = place.sinLatitude * sinDeg(terms.declination)
                                + place.cosLatitude * cosDeg(terms.declination) * cosDeg(hourAngle);
    const double altitude = 90 - std::acos(zenithCosine) * toDegrees;

    // Refraction in arc seconds.
    double refraction = 0;
    if (altitude > 85) {
        refraction = 0;
    } else if (altitude > 5) {
        const double t = tanDeg(altitude);
        refraction = 58.1 / t - 0.07 / (t * t * t) + 0.000086 / (t * t * t * t * t);
    } else if (altitude > -0.575) {
        refraction = 1735 + altitude * (-518.2 + altitude * (103.4 + altitude * (-12.79 + altitude * 0.711)));
    } else {
        refraction = -20.772 / tanDeg(altitude);
    }
    return altitude + refraction / 3600;
}

SolarPosition positionAt(qint64 day, double f, const Place& place)
{
    const SunTerms terms = sunTerms(day, f, place.zoneHours);
    SolarPosition position;
    position.declination = terms.declination;
    position.elevation = elevationAt(terms, f, place);
    position.noon = (720 - 4 * place.longitude - terms.equationOfTime + 60 * place.zoneHours) / 1440;
    const double cosDeclination = cosDeg(terms.declination);
    const double sunriseHourAngle =
        std::acos(horizonCosine / (place.cosLatitude * cosDeclination)
                  - tanDeg(place.latitude) * tanDeg(terms.declination))
        * toDegrees;
    position.sunrise = position.noon - 4 * sunriseHourAngle / 1440;
    position.sunset = position.noon + 4 * sunriseHourAngle / 1440;
    return position;
}

// The positions that one day's windows ask for again and again (the noons of the neighbouring days, the
// search brackets), each computed once. The functions are pure, so a remembered position is the same
// value the computation would give again.
class Sky {
public:
    explicit Sky(const Place& where)
        : place(where)
    {
    }

    const Place place;

    const SolarPosition& at(qint64 day, double f)
    {
        for (int i = 0; i < m_count; ++i) {
            if (m_entries[i].day == day && m_entries[i].f == f)
                return m_entries[i].position;
        }
        Entry& entry = m_entries[m_count < capacity ? m_count++ : capacity - 1];
        entry = {day, f, positionAt(day, f, place)};
        return entry.position;
    }

private:
    static constexpr int capacity = 12;
    struct Entry {
        qint64 day = 0;
        double f = 0;
        SolarPosition position;
    };
    Entry m_entries[capacity];
    int m_count = 0;
};

double searchAt(SunSearch search, qint64 day, double target, Sky& sky)
{
    const Place& place = sky.place;
    if (std::isnan(target))
        return notANumber;
    double lo = 0;
    double hi = 1;
    if (search == SunSearch::afternoon)
        lo = sky.at(day, 0.75).noon;
    else
        hi = sky.at(day, 0.25).noon;

    double mid = (lo + hi) / 2;
    double elevation = elevationAt(sunTerms(day, mid, place.zoneHours), mid, place);
    while (elevation < target - elevationTolerance || elevation > target + elevationTolerance) {
        if (std::fabs(hi - lo) < bracketLimit)
            return notANumber;
        const bool below = elevation < target - elevationTolerance;
        if (search == SunSearch::afternoon) {
            if (below)
                hi = mid;
            else
                lo = mid;
        } else {
            if (below)
                lo = mid;
            else
                hi = mid;
        }
        mid = (lo + hi) / 2;
        elevation = elevationAt(sunTerms(day, mid, place.zoneHours), mid, place);
    }
    // A NaN elevation (or a NaN bracket) ends the loop without meeting the target: no time.
    if (std::isnan(elevation) || std::isnan(mid))
        return notANumber;
    return mid;
}

bool capsTwilight(double latitude) { return std::fabs(latitude) >= 55; }

double fajrAt(qint64 day, CalculationMethod method, Sky& sky)
{
    double fajr = searchAt(SunSearch::morning, day, methodRules(method).fajrAngle, sky);
    const double sunrise = sky.at(day, 0.5).sunrise;
    const double night = reducedFraction(sunrise - sky.at(day - 1, 0.5).sunset);
    if (std::isnan(fajr))
        fajr = sunrise - night / 7;
    else if (capsTwilight(sky.place.latitude) && night / 7 < reducedFraction(sunrise - fajr))
        fajr = sunrise - night / 7;
    return fajr;
}

double ishaAt(qint64 day, CalculationMethod method, bool isRamadan, Sky& sky)
{
    const MethodRules rules = methodRules(method);
    const double sunset = sky.at(day, 0.5).sunset;
    const double night = reducedFraction(sky.at(day + 1, 0.5).sunrise - sunset);
    double isha = 0;
    if (rules.ishaMinutes > 0) {
        const int minutes = isRamadan ? rules.ramadanIshaMinutes : rules.ishaMinutes;
        isha = sunset + minutes / 1440.0;
        if (std::isnan(isha))
            isha = sunset + night / 7;
    } else {
        isha = searchAt(SunSearch::afternoon, day, rules.ishaAngle, sky);
        if (std::isnan(isha))
            isha = sunset + night / 7;
        else if (capsTwilight(sky.place.latitude) && reducedFraction(isha - sunset) > night / 7)
            isha = sunset + night / 7;
    }
    return isha;
}

double asrAt(qint64 day, Madhab madhab, Sky& sky)
{
    const double declination = sky.at(day, 0.5).declination;
    const double target =
        std::atan(1 / (shadowFactor(madhab) + std::fabs(tanDeg(sky.place.latitude - declination)))) * toDegrees;
    return searchAt(SunSearch::afternoon, day, target, sky);
}

// The elevation 0.01° below the day's highest: the zawal window lies above it.
double zawalTarget(qint64 day, Sky& sky)
{
    const double noon = sky.at(day, 0.5).noon;
    return sky.at(day, noon).elevation - 0.01;
}

} // namespace

MethodRules methodRules(CalculationMethod method)
{
    switch (method) {
    case CalculationMethod::muslimWorldLeague:
        return {-18, -17, 0, 0};
    case CalculationMethod::karachi:
        return {-18, -18, 0, 0};
    case CalculationMethod::tehran:
        return {-17.7, -14, 0, 0};
    case CalculationMethod::ummAlQura:
        return {-18.5, 0, 90, 120};
    case CalculationMethod::ummAlQura90:
        return {-18.5, 0, 90, 90};
    case CalculationMethod::ummAlQura120:
        return {-18.5, 0, 120, 120};
    case CalculationMethod::egyptian:
        return {-19.5, -17.5, 0, 0};
    case CalculationMethod::northAmerica:
        return {-15, -15, 0, 0};
    case CalculationMethod::kuwait:
        return {-18, -17.5, 0, 0};
    case CalculationMethod::france:
        return {-12, -12, 0, 0};
    case CalculationMethod::singapore:
        return {-20, -18, 0, 0};
    case CalculationMethod::turkey:
        return {-18, -17, 0, 0};
    case CalculationMethod::russia:
        return {-16, -15, 0, 0};
    case CalculationMethod::malaysia:
        return {-20, -18, 0, 0};
    case CalculationMethod::jafari:
        return {-16, -14.5, 0, 0};
    }
    return {-18, -17, 0, 0};
}

int shadowFactor(Madhab madhab) { return madhab == Madhab::hanafi ? 2 : 1; }

qint64 dayNumber(int year, int month, int day)
{
    // Days from civil (proleptic Gregorian), with the month first brought into 1..12.
    qint64 y = year;
    qint64 m = month - 1;
    y += m >= 0 ? m / 12 : -((11 - m) / 12);
    m = ((m % 12) + 12) % 12 + 1;
    if (m <= 2)
        --y;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + (day - 1);
}

int longitudeZone(double longitude) { return static_cast<int>(std::floor(longitude / 15 + 0.5)); }

qint64 engineDayAt(qint64 secs, double longitude)
{
    const qint64 zoneSeconds = 3600 * static_cast<qint64>(longitudeZone(longitude));
    return static_cast<qint64>(std::floor(double(secs + zoneSeconds) / 86400));
}

SolarPosition solarPosition(qint64 day, double f, double latitude, double longitude, double zoneHours)
{
    Place place(latitude, longitude);
    place.zoneHours = zoneHours;
    return positionAt(day, f, place);
}

double altitudeSearch(SunSearch search, qint64 day, double target, double latitude, double longitude)
{
    Sky sky{Place(latitude, longitude)};
    return searchAt(search, day, target, sky);
}

double reducedFraction(double x)
{
    double fraction = x - std::trunc(x);
    if (fraction < 0)
        fraction += 1;
    return fraction;
}

double fajrTime(qint64 day, CalculationMethod method, double latitude, double longitude)
{
    Sky sky{Place(latitude, longitude)};
    return fajrAt(day, method, sky);
}

double ishaTime(qint64 day, CalculationMethod method, bool isRamadan, double latitude, double longitude)
{
    Sky sky{Place(latitude, longitude)};
    return ishaAt(day, method, isRamadan, sky);
}

double asrTime(qint64 day, Madhab madhab, double latitude, double longitude)
{
    Sky sky{Place(latitude, longitude)};
    return asrAt(day, madhab, sky);
}

double zawalStart(qint64 day, double latitude, double longitude)
{
    Sky sky{Place(latitude, longitude)};
    return searchAt(SunSearch::morning, day, zawalTarget(day, sky), sky);
}

double zawalEnd(qint64 day, double latitude, double longitude)
{
    Sky sky{Place(latitude, longitude)};
    return searchAt(SunSearch::afternoon, day, zawalTarget(day, sky), sky);
}

double fractionSeconds(qint64 day, double f)
{
    if (!std::isfinite(f))
        return notANumber;
    const double hours = std::trunc(24 * f);
    const double minutes = std::trunc((24 * f - hours) * 60);
    const double seconds = std::trunc((1440 * f - 60 * hours - minutes) * 60);
    // The hours are not wrapped at 24: a time past the day's end stays in the next day.
    return 86400 * static_cast<double>(day) + 3600 * hours + 60 * std::fmod(minutes, 60) + std::fmod(seconds, 60);
}

double minuteUp(double seconds) { return std::ceil(seconds / 60) * 60; }

double minuteBefore(double seconds) { return minuteUp(seconds) - 60; }

QList<PrayerMoment> buildDayMoments(int year, int month, int day, CalculationMethod method, Madhab madhab,
                                    bool isRamadan, double latitude, double longitude, int marginMinutes)
{
    // A place off the globe has no sun to follow (and a longitude with no zone of whole hours).
    if (!isPlaceOnEarth(latitude, longitude))
        return {};
    const qint64 d = dayNumber(year, month, day);
    Sky sky{Place(latitude, longitude)};
    const Place& place = sky.place;

    const SolarPosition noonPosition = sky.at(d, 0.5);
    const double sunrise = fractionSeconds(d, noonPosition.sunrise);
    const double sunset = fractionSeconds(d, noonPosition.sunset);
    const double sunrise15 = fractionSeconds(d, noonPosition.sunrise + 15 / 1440.0);
    const double fajr = fractionSeconds(d, fajrAt(d, method, sky));
    const double nextFajr = fractionSeconds(d + 1, fajrAt(d + 1, method, sky));
    const double asr = fractionSeconds(d, asrAt(d, madhab, sky));
    const double isha = fractionSeconds(d, ishaAt(d, method, isRamadan, sky));
    const double zawalTargetElevation = zawalTarget(d, sky);
    const double zs = fractionSeconds(d, searchAt(SunSearch::morning, d, zawalTargetElevation, sky));
    const double ze = fractionSeconds(d, searchAt(SunSearch::afternoon, d, zawalTargetElevation, sky));
    const double margin = 60.0 * marginMinutes;
    // 1970-01-01 was a Thursday, so day numbers of Fridays leave 1 modulo 7.
    const bool friday = ((d % 7) + 7) % 7 == 1;

    // Maghrib lasts until Isha; on a night too short for Isha (which then has no window) it ends where the
    // next day's Fajr begins, so that the two never overlap.
    const double maghribEnd = !std::isnan(isha) && !std::isnan(nextFajr) && minuteUp(isha) > minuteBefore(nextFajr)
        ? minuteBefore(nextFajr) - 1
        : minuteUp(isha) - 1;

    struct Window {
        Waqt waqt;
        double start;
        double end;
    };
    const Window windows[] = {
        {Waqt::fajr, minuteBefore(fajr), minuteBefore(sunrise) - 1},
        {Waqt::sunrise, minuteBefore(sunrise), minuteUp(sunrise15) - 1},
        {Waqt::duha, minuteUp(sunrise15), minuteBefore(zs) - 1},
        {Waqt::zawal, minuteBefore(zs), minuteUp(ze) - 1},
        {friday ? Waqt::jumma : Waqt::dhuhr, minuteUp(ze), minuteUp(asr) - 1},
        {Waqt::asr, minuteUp(asr), minuteUp(sunset) - 1},
        {Waqt::maghrib, minuteUp(sunset) + margin, maghribEnd},
        {Waqt::isha, minuteUp(isha), minuteBefore(nextFajr) - margin},
    };

    const qint64 zoneSeconds = 3600 * static_cast<qint64>(place.zoneHours);
    QList<PrayerMoment> moments;
    for (const Window& window : windows) {
        if (std::isnan(window.start) || std::isnan(window.end))
            continue;
        // A night too short for the rules (or a margin too wide) would give a window that ends before
        // it starts: there is no such window that day.
        if (window.end < window.start)
            continue;
        moments.append(PrayerMoment{window.waqt, static_cast<qint64>(window.start) - zoneSeconds,
                                    static_cast<qint64>(window.end) - zoneSeconds});
    }
    return moments;
}

QList<PrayerMoment> civilDayMoments(int year, int month, int day, const QTimeZone& zone, CalculationMethod method,
                                    Madhab madhab, bool isRamadan, double latitude, double longitude)
{
    if (!isPlaceOnEarth(latitude, longitude))
        return {};
    const QDate date(year, month, day);
    const QDateTime start = date.startOfDay(zone);
    const QDateTime end = date.addDays(1).startOfDay(zone);
    if (!start.isValid() || !end.isValid())
        return {};
    const qint64 from = start.toSecsSinceEpoch();
    const qint64 to = end.toSecsSinceEpoch();
    // The engine days that cover the civil day, with one more on each side for a Fajr or an Isha that the
    // rules carry over an engine midnight.
    QList<PrayerMoment> moments;
    for (qint64 d = engineDayAt(from, longitude) - 1; d <= engineDayAt(to - 1, longitude) + 1; ++d) {
        const QDate gregorian = QDate(1970, 1, 1).addDays(d);
        for (const PrayerMoment& moment : buildDayMoments(gregorian.year(), gregorian.month(), gregorian.day(), method,
                                                          madhab, isRamadan, latitude, longitude, 0)) {
            if (moment.start >= from && moment.start < to)
                moments.append(moment);
        }
    }
    return moments;
}

} // namespace prayer
