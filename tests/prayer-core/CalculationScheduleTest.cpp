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

    // An unknown zone identifier stands for the computer's zone. In UTC the 31st begins during the
    // sun's morning of the 31st at Urumqi and ends after the fajr of the 1st: its windows are those of the
    // two days that start on the 31st in UTC, and the window that runs at its midnight is kept before them.
    settings.timeZoneId = QStringLiteral("Nowhere/Atlantis");
    const PrayerSchedule fallback = PrayerSchedule::build(settings, {}, now, QTimeZone("UTC"));
    EXPECT_EQ(fallback.zone, QTimeZone("UTC"));
    const qint64 midnight = at(QDate(2025, 3, 31), QTime(0, 0), "UTC");
    QList<PrayerMoment> expected;
    std::optional<PrayerMoment> running;
    for (const PrayerMoment& moment : dayOf(settings, QDate(2025, 3, 31)) + dayOf(settings, QDate(2025, 4, 1))) {
        if (moment.start >= midnight && moment.start < midnight + 86400)
            expected.append(moment);
        if (moment.start < midnight && midnight <= moment.end)
            running = moment;
    }
    ASSERT_EQ(expected.size(), 8);
    ASSERT_TRUE(running);
    EXPECT_NE(expected.first().waqt, Waqt::fajr);
    EXPECT_EQ(fallback.momentsOnSameDay(now), expected);
    EXPECT_EQ(fallback.currentMoment(midnight), running);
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

// Near the date line the civil day lies a whole engine day (or more) away from the date of the same
// number: Apia and Tonga keep UTC+13 and Kiritimati UTC+14 at longitudes whose zones are -11, -12 and
// -10. Each civil day still holds its own fajr to isha, and the night after midnight is the isha begun
// the evening before.
TEST(CalculationSchedule, EachCivilDayHoldsItsOwnWindowsNearTheDateLine)
{
    const struct {
        const char* zone;
        double latitude, longitude;
    } places[] = {
        {"Pacific/Apia", -13.8333, -171.7667},
        {"Pacific/Tongatapu", -21.1394, -175.2018},
        {"Pacific/Kiritimati", 1.8721, -157.4278},
        {"Europe/London", 51.5074, -0.1278},
        {"Asia/Shanghai", 43.8256, 87.6168},
    };
    const QList<Waqt> weekday{Waqt::fajr, Waqt::sunrise, Waqt::duha, Waqt::zawal,
                              Waqt::dhuhr, Waqt::asr, Waqt::maghrib, Waqt::isha};
    for (const auto& place : places) {
        PrayerSettings settings = londonSettings();
        settings.latitude = place.latitude;
        settings.longitude = place.longitude;
        settings.timeZoneId = QString::fromLatin1(place.zone);
        const QTimeZone zone(place.zone);
        // A Wednesday.
        const QDate today(2025, 3, 12);
        for (const QTime time : {QTime(0, 40), QTime(13, 0), QTime(23, 50)}) {
            const qint64 now = at(today, time, place.zone);
            const PrayerSchedule schedule = PrayerSchedule::build(settings, {}, now, QTimeZone("UTC"));
            const QString where = QStringLiteral("%1 at %2").arg(place.zone, time.toString());

            QList<Waqt> waqts;
            for (const PrayerMoment& moment : schedule.momentsOnSameDay(now))
                waqts.append(moment.waqt);
            EXPECT_EQ(waqts, weekday) << where.toStdString();
            EXPECT_EQ(civilDayMoments(today.year(), today.month(), today.day(), zone, settings.method, settings.madhab,
                                      false, settings.latitude, settings.longitude),
                      schedule.momentsOnSameDay(now))
                << where.toStdString();
            const std::optional<PrayerMoment> current = schedule.currentPrayer(now);
            ASSERT_TRUE(current) << where.toStdString();
            if (time == QTime(0, 40)) {
                EXPECT_EQ(current->waqt, Waqt::isha) << where.toStdString();
                EXPECT_LT(current->start, now);
            }

            // The previous evening's isha, then today, tomorrow and the day after, without gaps.
            ASSERT_EQ(schedule.moments.size(), 25) << where.toStdString();
            EXPECT_EQ(QDateTime::fromSecsSinceEpoch(schedule.moments.first().start, zone).date(), today.addDays(-1))
                << where.toStdString();
            EXPECT_EQ(QDateTime::fromSecsSinceEpoch(schedule.moments.last().start, zone).date(), today.addDays(2))
                << where.toStdString();
            for (qsizetype i = 1; i < schedule.moments.size(); ++i) {
                const PrayerMoment& before = schedule.moments[i - 1];
                EXPECT_EQ(before.end + (before.waqt == Waqt::isha ? 0 : 1), schedule.moments[i].start)
                    << where.toStdString() << " " << i;
            }
        }
    }
}
