#include "prayer-core/PrayerCalculation.h"
#include "prayer-core/PrayerRecords.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace prayer;

namespace {

PrayerSettings londonSettings()
{
    PrayerSettings settings;
    settings.method = CalculationMethod::muslimWorldLeague;
    settings.madhab = Madhab::standard;
    settings.latitude = 51.5074;
    settings.longitude = -0.1278;
    settings.timeZoneId = QStringLiteral("Europe/London");
    settings.cityLabel = QStringLiteral("London");
    settings.hijriMode = HijriMode::moonCalculation;
    return settings;
}

qint64 at(const QDate& date, const QTime& time, const char* zone)
{
    return QDateTime(date, time, QTimeZone(zone)).toSecsSinceEpoch();
}

QList<PrayerMoment> dayOf(const PrayerSettings& settings, const QDate& date, bool ramadan = false)
{
    return buildDayMoments(date.year(), date.month(), date.day(), settings.method, settings.madhab, ramadan,
                           settings.latitude, settings.longitude, 0);
}

qint64 ishaAfterMaghribMinutes(const QList<PrayerMoment>& moments, qsizetype from)
{
    qint64 maghrib = -1;
    for (qsizetype i = from; i < moments.size(); ++i) {
        if (moments[i].waqt == Waqt::maghrib)
            maghrib = moments[i].start;
        if (moments[i].waqt == Waqt::isha && maghrib >= 0)
            return (moments[i].start - maghrib) / 60;
    }
    return -1;
}

} // namespace

// The schedule holds the previous day's isha first, then every window of today, tomorrow and the day
// after, in time order, the isha of each day ending at the next fajr's start.
TEST(CalculationSchedule, PreviousIshaThenThreeDaysInTimeOrder)
{
    const PrayerSettings settings = londonSettings();
    const qint64 now = at(QDate(2025, 3, 15), QTime(13, 0), "Europe/London");
    const PrayerSchedule schedule = PrayerSchedule::build(settings, {}, now, QTimeZone("UTC"));

    QList<PrayerMoment> expected;
    expected.append(dayOf(settings, QDate(2025, 3, 14)).last());
    for (int day = 15; day <= 17; ++day)
        expected.append(dayOf(settings, QDate(2025, 3, day)));
    ASSERT_EQ(expected.first().waqt, Waqt::isha);
    EXPECT_EQ(schedule.moments, expected);
    ASSERT_EQ(schedule.moments.size(), 25);
    for (qsizetype i = 1; i < schedule.moments.size(); ++i)
        EXPECT_LT(schedule.moments[i - 1].start, schedule.moments[i].start) << i;
    EXPECT_EQ(schedule.moments[0].end, schedule.moments[1].start);
    EXPECT_EQ(schedule.moments[1].waqt, Waqt::fajr);
    EXPECT_EQ(schedule.settings, settings);
    EXPECT_EQ(schedule.zone, QTimeZone("Europe/London"));
}

// The days are those of the place's civil zone, not of UTC nor of the longitude's zone: at 01:00 in
// Urumqi on Beijing time (UTC+8, longitude zone +6) it is still the previous day in UTC.
TEST(CalculationSchedule, DaysAreTakenInThePlacesZone)
{
    PrayerSettings settings = londonSettings();
    settings.latitude = 43.8256;
    settings.longitude = 87.6168;
    settings.timeZoneId = QStringLiteral("Asia/Shanghai");
    const qint64 now = at(QDate(2025, 4, 1), QTime(1, 0), "Asia/Shanghai");
    const PrayerSchedule schedule = PrayerSchedule::build(settings, {}, now, QTimeZone("UTC"));
    ASSERT_EQ(schedule.moments.size(), 25);
    EXPECT_EQ(schedule.moments.mid(1, 8), dayOf(settings, QDate(2025, 4, 1)));
    EXPECT_EQ(schedule.moments.first(), dayOf(settings, QDate(2025, 3, 31)).last());

    // An unknown zone identifier stands for the computer's zone.
    settings.timeZoneId = QStringLiteral("Nowhere/Atlantis");
    const PrayerSchedule fallback = PrayerSchedule::build(settings, {}, now, QTimeZone("UTC"));
    EXPECT_EQ(fallback.zone, QTimeZone("UTC"));
    EXPECT_EQ(fallback.moments.mid(1, 8), dayOf(settings, QDate(2025, 3, 31)));
}

// ummAlQura's Isha follows the Hijri month of each day: 120 minutes after Maghrib in Ramadan (from the
// Umm al-Qura calendar, or from a managed month table that covers the day), 90 outside it.
TEST(CalculationSchedule, RamadanComesFromTheHijriMonthOfEachDay)
{
    PrayerSettings settings = londonSettings();
    settings.method = CalculationMethod::ummAlQura;
    settings.latitude = 21.4225;
    settings.longitude = 39.8262;
    settings.timeZoneId = QStringLiteral("Asia/Riyadh");

    // Ramadan 1446 ran through March 2025 in the Umm al-Qura calendar.
    const PrayerSchedule inRamadan =
        PrayerSchedule::build(settings, {}, at(QDate(2025, 3, 15), QTime(13, 0), "Asia/Riyadh"), QTimeZone("UTC"));
    EXPECT_EQ(ishaAfterMaghribMinutes(inRamadan.moments, 1), 120);
    const PrayerSchedule after =
        PrayerSchedule::build(settings, {}, at(QDate(2025, 4, 15), QTime(13, 0), "Asia/Riyadh"), QTimeZone("UTC"));
    EXPECT_EQ(ishaAfterMaghribMinutes(after.moments, 1), 90);

    // A managed table that makes June the ninth month.
    settings.hijriMode = HijriMode::managed;
    const QList<HijriMonth> months{HijriMonth{9, QStringLiteral("Ramadan"), QStringLiteral("2025-06-01"),
                                              QStringLiteral("2025-06-30"), QStringLiteral("1446")}};
    const PrayerSchedule managed =
        PrayerSchedule::build(settings, months, at(QDate(2025, 6, 15), QTime(13, 0), "Asia/Riyadh"), QTimeZone("UTC"));
    EXPECT_EQ(ishaAfterMaghribMinutes(managed.moments, 1), 120);
    EXPECT_EQ(managed.months, months);

    // With the Hijri date changing at sunset, the day before the table's first day already has the
    // month that is in force during its isha.
    const qint64 eve = at(QDate(2025, 5, 31), QTime(13, 0), "Asia/Riyadh");
    EXPECT_EQ(ishaAfterMaghribMinutes(PrayerSchedule::build(settings, months, eve, QTimeZone("UTC")).moments, 1), 90);
    settings.hijriChangesAtSunset = true;
    EXPECT_EQ(ishaAfterMaghribMinutes(PrayerSchedule::build(settings, months, eve, QTimeZone("UTC")).moments, 1), 120);
}
