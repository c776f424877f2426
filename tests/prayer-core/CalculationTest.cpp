#include "prayer-core/PrayerCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace prayer;

namespace {

constexpr double noTime = std::numeric_limits<double>::quiet_NaN();

const PrayerMoment* find(const QList<PrayerMoment>& moments, Waqt waqt)
{
    for (const PrayerMoment& moment : moments) {
        if (moment.waqt == waqt)
            return &moment;
    }
    return nullptr;
}

// The first second of a day of the engine (midnight of the longitude zone) as an instant.
qint64 engineMidnight(qint64 day, double longitude) { return 86400 * day - 3600 * longitudeZone(longitude); }

} // namespace

TEST(CalculationDays, DayNumbersCountFrom1970AndFridaysLeaveOne)
{
    EXPECT_EQ(dayNumber(1970, 1, 1), 0);
    EXPECT_EQ(dayNumber(1969, 12, 31), -1);
    EXPECT_EQ(dayNumber(2000, 3, 1), 11017);
    EXPECT_EQ(dayNumber(2024, 2, 29), 19782);
    EXPECT_EQ(dayNumber(2024, 2, 30), dayNumber(2024, 3, 1));
    EXPECT_EQ(dayNumber(2024, 13, 1), dayNumber(2025, 1, 1));
    // 2025-06-20 was a Friday.
    EXPECT_EQ(dayNumber(2025, 6, 20) % 7, 1);
}

TEST(CalculationDays, LongitudeZoneIsTheNearestWholeHour)
{
    const struct {
        double longitude;
        int zone;
    } cases[] = {{0, 0}, {7.49, 0}, {7.5, 1}, {-7.5, 0}, {-7.51, -1}, {39.83, 3}, {-73.94, -5}, {87.6, 6}, {180, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(longitudeZone(c.longitude), c.zone) << c.longitude;
}

TEST(CalculationRounding, MinutesRoundUpOrGoBackAFullMinute)
{
    const struct {
        double seconds;
        double up;
        double before;
    } cases[] = {
        {43200, 43200, 43140}, // 12:00:00: before goes back a whole minute
        {43230, 43260, 43200}, // 12:00:30
        {43201, 43260, 43200},
        {43259, 43260, 43200},
        {0, 0, -60},
        {-30, 0, -60},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(minuteUp(c.seconds), c.up) << c.seconds;
        EXPECT_EQ(minuteBefore(c.seconds), c.before) << c.seconds;
    }
    EXPECT_TRUE(std::isnan(minuteUp(noTime)));
    EXPECT_TRUE(std::isnan(minuteBefore(noTime)));
}

TEST(CalculationRounding, FractionsBecomeWholeSecondsTruncated)
{
    EXPECT_EQ(fractionSeconds(0, 0.5), 43200);
    EXPECT_EQ(fractionSeconds(10, 0.25), 864000 + 21600);
    // 12:00:00.9 is still 12:00:00.
    EXPECT_EQ(fractionSeconds(0, (43200 + 0.9) / 86400), 43200);
    EXPECT_TRUE(std::isnan(fractionSeconds(0, noTime)));
    EXPECT_TRUE(std::isnan(fractionSeconds(0, std::numeric_limits<double>::infinity())));
}

// A time the rules place past midnight stays in the next day, and one before midnight in the day before;
// neither is folded back into the engine day.
TEST(CalculationRounding, FractionsOutsideTheDayLandInTheNeighbouringDay)
{
    EXPECT_EQ(fractionSeconds(10, 1.25), 86400 * 11 + 21600);
    EXPECT_EQ(fractionSeconds(10, 1.0), 86400 * 11);
    EXPECT_EQ(fractionSeconds(10, -0.01), 86400 * 10 - 864);
}

TEST(CalculationSearch, NoTargetOrNoElevationGivesNoTime)
{
    const qint64 day = dayNumber(2025, 3, 15);
    for (SunSearch search : {SunSearch::morning, SunSearch::afternoon}) {
        EXPECT_TRUE(std::isnan(altitudeSearch(search, day, noTime, 51.5, -0.13)));
        EXPECT_TRUE(std::isnan(altitudeSearch(search, day, -18, noTime, -0.13)));
        // The same search with a target the sun reaches gives a time.
        EXPECT_FALSE(std::isnan(altitudeSearch(search, day, -18, 51.5, -0.13)));
    }
    // An elevation the sun never reaches that day.
    EXPECT_TRUE(std::isnan(altitudeSearch(SunSearch::afternoon, day, 60, 51.5, -0.13)));
}

TEST(CalculationSearch, APlaceOffTheGlobeHasNoWindows)
{
    const struct {
        double latitude, longitude;
    } cases[] = {{21.42, 1e12}, {21.42, -1e12}, {21.42, 180.5}, {95, 39.83}, {-90.5, 39.83}};
    for (const auto& c : cases) {
        EXPECT_TRUE(buildDayMoments(2025, 3, 15, CalculationMethod::muslimWorldLeague, Madhab::standard, false,
                                    c.latitude, c.longitude, 0)
                        .isEmpty())
            << c.latitude << ", " << c.longitude;
    }
    // The edges of the globe are still places.
    EXPECT_FALSE(buildDayMoments(2025, 3, 15, CalculationMethod::muslimWorldLeague, Madhab::standard, false, -13.8,
                                 180, 0)
                     .isEmpty());
}

// Above 55° of latitude, north or south, a Fajr further from sunrise than a seventh of the night moves
// to sunrise - night/7; below 55° the angle holds.
TEST(CalculationHighLatitude, TheSeventhOfTheNightCapsFajrNorthAndSouth)
{
    const struct {
        double latitude;
        int year, month, day;
        bool capped;
    } cases[] = {
        {58, 2025, 5, 1, true},     // northern spring: the sun reaches -12 but late
        {-58, 2025, 11, 1, true},   // the same in the southern spring
        {-55, 2025, 11, 1, true},
        {54.9, 2025, 5, 1, false},
        {-54.9, 2025, 11, 1, false},
    };
    const double longitude = 10;
    for (const auto& c : cases) {
        const qint64 d = dayNumber(c.year, c.month, c.day);
        const double searched = altitudeSearch(SunSearch::morning, d, -12, c.latitude, longitude);
        ASSERT_FALSE(std::isnan(searched)) << c.latitude;
        const double sunrise = solarPosition(d, 0.5, c.latitude, longitude, longitudeZone(longitude)).sunrise;
        const double night =
            reducedFraction(sunrise - solarPosition(d - 1, 0.5, c.latitude, longitude, longitudeZone(longitude)).sunset);
        ASSERT_LT(night / 7, sunrise - searched) << c.latitude;
        const double fajr = fajrTime(d, CalculationMethod::france, c.latitude, longitude);
        EXPECT_EQ(fajr, c.capped ? sunrise - night / 7 : searched) << c.latitude;

        // Isha likewise, mirrored about the night.
        const double sunset = solarPosition(d, 0.5, c.latitude, longitude, longitudeZone(longitude)).sunset;
        const double nextNight =
            reducedFraction(solarPosition(d + 1, 0.5, c.latitude, longitude, longitudeZone(longitude)).sunrise - sunset);
        const double ishaSearched = altitudeSearch(SunSearch::afternoon, d, -12, c.latitude, longitude);
        ASSERT_FALSE(std::isnan(ishaSearched)) << c.latitude;
        const double isha = ishaTime(d, CalculationMethod::france, false, c.latitude, longitude);
        EXPECT_EQ(isha, c.capped ? sunset + nextNight / 7 : ishaSearched) << c.latitude;
    }
}

// Reykjavik at midsummer: the sun sets after 23:00 on the engine's clock, so a 120-minute Isha falls
// after midnight. It stays in the next day, after that day's Fajr, and the Maghrib window keeps its order.
TEST(CalculationHighLatitude, AnIshaPastMidnightIsCarriedIntoTheNextDay)
{
    const double latitude = 64.15, longitude = -21.94;
    const qint64 d = dayNumber(2025, 6, 21);
    const QList<PrayerMoment> moments =
        buildDayMoments(2025, 6, 21, CalculationMethod::ummAlQura120, Madhab::standard, false, latitude, longitude, 0);
    const PrayerMoment* fajr = find(moments, Waqt::fajr);
    const PrayerMoment* maghrib = find(moments, Waqt::maghrib);
    const PrayerMoment* isha = find(moments, Waqt::isha);
    ASSERT_TRUE(fajr && maghrib && isha);
    EXPECT_GE(isha->start, engineMidnight(d + 1, longitude));
    EXPECT_GT(isha->start, fajr->start);
    EXPECT_EQ(maghrib->end, isha->start - 1);
    EXPECT_LT(maghrib->start, maghrib->end);
    EXPECT_LE(isha->start, isha->end);
    // The isha of the day ends at the next day's fajr.
    const QList<PrayerMoment> next =
        buildDayMoments(2025, 6, 22, CalculationMethod::ummAlQura120, Madhab::standard, false, latitude, longitude, 0);
    ASSERT_TRUE(find(next, Waqt::fajr));
    EXPECT_EQ(isha->end, find(next, Waqt::fajr)->start);
}

// Further north the same Isha would fall after the next Fajr: the day then has no isha window rather
// than one that ends before it starts.
TEST(CalculationHighLatitude, AnIshaAfterTheNextFajrLeavesNoIshaWindow)
{
    const QList<PrayerMoment> moments =
        buildDayMoments(2025, 6, 21, CalculationMethod::ummAlQura120, Madhab::standard, false, 65, -18, 0);
    EXPECT_FALSE(find(moments, Waqt::isha));
    ASSERT_TRUE(find(moments, Waqt::maghrib));
    for (const PrayerMoment& moment : moments)
        EXPECT_LE(moment.start, moment.end) << static_cast<int>(moment.waqt);
    // Maghrib ends where the next day's Fajr begins: the two never overlap.
    const QList<PrayerMoment> next =
        buildDayMoments(2025, 6, 22, CalculationMethod::ummAlQura120, Madhab::standard, false, 65, -18, 0);
    ASSERT_TRUE(find(next, Waqt::fajr));
    EXPECT_EQ(find(moments, Waqt::maghrib)->end + 1, find(next, Waqt::fajr)->start);
}

// Over a year of days from 66° south to 66° north, with the angle and the minute methods: every window
// starts no later than it ends, the windows of a day start in day order, and isha never comes before fajr.
TEST(CalculationWindows, NoWindowEndsBeforeItStartsAtAnyLatitude)
{
    const CalculationMethod methods[] = {CalculationMethod::muslimWorldLeague, CalculationMethod::ummAlQura120,
                                         CalculationMethod::france, CalculationMethod::egyptian};
    for (double latitude = -66; latitude <= 66; latitude += 6) {
        for (int dayOfYear = 0; dayOfYear < 365; dayOfYear += 5) {
            for (CalculationMethod method : methods) {
                const QList<PrayerMoment> moments = buildDayMoments(2025, 1, 1 + dayOfYear, method, Madhab::hanafi,
                                                                    false, latitude, 37.5, 0);
                const QString where = QStringLiteral("lat %1 day %2 method %3")
                                          .arg(latitude)
                                          .arg(dayOfYear)
                                          .arg(static_cast<int>(method));
                for (qsizetype i = 0; i < moments.size(); ++i) {
                    EXPECT_LE(moments[i].start, moments[i].end) << qPrintable(where);
                    if (i > 0) {
                        EXPECT_LT(moments[i - 1].start, moments[i].start) << qPrintable(where);
                    }
                }
                const PrayerMoment* fajr = find(moments, Waqt::fajr);
                const PrayerMoment* isha = find(moments, Waqt::isha);
                if (fajr && isha) {
                    EXPECT_GT(isha->start, fajr->start) << qPrintable(where);
                }
            }
        }
    }
}

// Sunrise and sunset at the solstices against well-known published figures (local civil time), within
// three minutes: the engine's sunrise window starts on the minute before sunrise and Maghrib on the minute
// after sunset.
TEST(CalculationSanity, SolsticeSunrisesAndSunsetsMatchPublishedFigures)
{
    const struct {
        const char* place;
        double latitude, longitude;
        int month, day;
        int utcOffsetMinutes;
        int sunrise; // minutes after local midnight
        int sunset;
    } table[] = {
        {"London", 51.5074, -0.1278, 6, 21, 60, 4 * 60 + 43, 21 * 60 + 21},
        {"London", 51.5074, -0.1278, 12, 21, 0, 8 * 60 + 4, 15 * 60 + 53},
        {"New York", 40.7128, -74.0060, 6, 21, -240, 5 * 60 + 25, 20 * 60 + 31},
        {"Sydney", -33.8688, 151.2093, 12, 21, 660, 5 * 60 + 41, 20 * 60 + 5},
    };
    for (const auto& row : table) {
        const QList<PrayerMoment> moments = buildDayMoments(2025, row.month, row.day, CalculationMethod::muslimWorldLeague,
                                                            Madhab::standard, false, row.latitude, row.longitude, 0);
        const PrayerMoment* sunrise = find(moments, Waqt::sunrise);
        const PrayerMoment* maghrib = find(moments, Waqt::maghrib);
        ASSERT_TRUE(sunrise && maghrib) << row.place;
        const qint64 localMidnight = 86400 * dayNumber(2025, row.month, row.day) - 60 * row.utcOffsetMinutes;
        EXPECT_NEAR((sunrise->start - localMidnight) / 60.0, row.sunrise, 3) << row.place << " " << row.month;
        EXPECT_NEAR((maghrib->start - localMidnight) / 60.0, row.sunset, 3) << row.place << " " << row.month;
    }
}

// Between 50° south and 50° north every day has its eight windows, each ending one second before the
// next starts, and the isha ending exactly at the next day's fajr start.
TEST(CalculationWindows, WindowsFollowOneAnotherWithoutGapsOrOverlaps)
{
    for (double latitude = -50; latitude <= 50; latitude += 10) {
        for (int dayOfYear = 0; dayOfYear < 365; dayOfYear += 30) {
            const int day = 1 + dayOfYear;
            const QList<PrayerMoment> moments = buildDayMoments(2025, 1, day, CalculationMethod::muslimWorldLeague,
                                                                Madhab::standard, false, latitude, -71.3, 0);
            const QList<PrayerMoment> next = buildDayMoments(2025, 1, day + 1, CalculationMethod::muslimWorldLeague,
                                                             Madhab::standard, false, latitude, -71.3, 0);
            const QString where = QStringLiteral("lat %1 day %2").arg(latitude).arg(day);
            ASSERT_EQ(moments.size(), 8) << qPrintable(where);
            for (qsizetype i = 0; i + 1 < moments.size(); ++i)
                EXPECT_EQ(moments[i].end + 1, moments[i + 1].start) << qPrintable(where) << " window " << i;
            ASSERT_FALSE(next.isEmpty());
            EXPECT_EQ(next.first().waqt, Waqt::fajr);
            EXPECT_EQ(moments.last().waqt, Waqt::isha);
            EXPECT_EQ(moments.last().end, next.first().start) << qPrintable(where);
            // Fajr, sunrise and the zawal start on the minute before their time, the rest on the minute
            // after: every window starts on a whole minute.
            for (const PrayerMoment& moment : moments)
                EXPECT_EQ(moment.start % 60, 0) << qPrintable(where);
        }
    }
}

// With a margin the Maghrib start moves later and the Isha end earlier by as many minutes.
TEST(CalculationWindows, TheMarginShiftsMaghribStartAndIshaEnd)
{
    const auto build = [](int margin) {
        return buildDayMoments(2025, 3, 15, CalculationMethod::muslimWorldLeague, Madhab::standard, false, 51.5074,
                               -0.1278, margin);
    };
    const QList<PrayerMoment> plain = build(0);
    const QList<PrayerMoment> shifted = build(5);
    ASSERT_EQ(plain.size(), 8);
    ASSERT_EQ(shifted.size(), 8);
    for (qsizetype i = 0; i < 8; ++i) {
        const qint64 startShift = plain[i].waqt == Waqt::maghrib ? 300 : 0;
        const qint64 endShift = plain[i].waqt == Waqt::isha ? -300 : 0;
        EXPECT_EQ(shifted[i].start, plain[i].start + startShift);
        EXPECT_EQ(shifted[i].end, plain[i].end + endShift);
    }
}

// Fridays carry jumma in place of dhuhr; ummAlQura's Isha is 120 minutes after sunset in Ramadan and 90
// outside it, while the fixed-minute methods never change.
TEST(CalculationWindows, JummaOnFridaysAndTheRamadanIsha)
{
    const auto noonWaqt = [](int day) {
        const QList<PrayerMoment> moments = buildDayMoments(2025, 8, day, CalculationMethod::egyptian,
                                                            Madhab::standard, false, 30.0444, 31.2357, 0);
        return moments.size() == 8 ? moments[4].waqt : Waqt::fajr;
    };
    EXPECT_EQ(noonWaqt(14), Waqt::dhuhr);
    EXPECT_EQ(noonWaqt(15), Waqt::jumma); // a Friday
    EXPECT_EQ(noonWaqt(16), Waqt::dhuhr);

    const auto ishaAfterMaghrib = [](CalculationMethod method, bool ramadan) {
        const QList<PrayerMoment> moments =
            buildDayMoments(2025, 3, 14, method, Madhab::standard, ramadan, 21.4225, 39.8262, 0);
        const PrayerMoment* maghrib = find(moments, Waqt::maghrib);
        const PrayerMoment* isha = find(moments, Waqt::isha);
        return maghrib && isha ? (isha->start - maghrib->start) / 60 : -1;
    };
    EXPECT_EQ(ishaAfterMaghrib(CalculationMethod::ummAlQura, false), 90);
    EXPECT_EQ(ishaAfterMaghrib(CalculationMethod::ummAlQura, true), 120);
    EXPECT_EQ(ishaAfterMaghrib(CalculationMethod::ummAlQura90, true), 90);
    EXPECT_EQ(ishaAfterMaghrib(CalculationMethod::ummAlQura120, false), 120);
}
