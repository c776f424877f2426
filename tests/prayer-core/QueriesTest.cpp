#include "PrayerCoreTestHelpers.h"

#include "prayer-core/PrayerQueries.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

qint64 at(QDate day, int hour, int minute, int second = 0)
{
    return QDateTime(day, QTime(hour, minute, second), riyadh).toSecsSinceEpoch();
}

// One day's window starts (local time in Riyadh), in day order.
struct Start {
    Waqt waqt;
    int hour;
    int minute;
};

QList<Start> dayStarts(QDate day)
{
    const Waqt noon = day.dayOfWeek() == Qt::Friday ? Waqt::jumma : Waqt::dhuhr;
    return {{Waqt::fajr, 5, 0},   {Waqt::sunrise, 6, 13}, {Waqt::duha, 6, 30},     {Waqt::zawal, 12, 5},
            {noon, 12, 15},       {Waqt::asr, 15, 35},    {Waqt::maghrib, 18, 17}, {Waqt::isha, 19, 47}};
}

// A schedule as the calculation lays it out: the previous day's isha, then the windows of `first` and
// the two days after it. Each window ends one second before the next starts; isha ends at the next fajr.
PrayerSchedule scheduleFrom(QDate first)
{
    PrayerSchedule schedule;
    schedule.settings.timeZoneId = QStringLiteral("Asia/Riyadh");
    schedule.zone = riyadh;
    QList<std::pair<Waqt, qint64>> starts{{Waqt::isha, at(first.addDays(-1), 19, 47)}};
    for (int d = 0; d < 4; ++d) {
        for (const Start& s : dayStarts(first.addDays(d)))
            starts.append({s.waqt, at(first.addDays(d), s.hour, s.minute)});
    }
    for (qsizetype i = 0; i + 1 < starts.size(); ++i) {
        const auto [waqt, start] = starts[i];
        if (start >= at(first.addDays(3), 0, 0))
            break;
        const qint64 next = starts[i + 1].second;
        schedule.moments.append({waqt, start, waqt == Waqt::isha ? next : next - 1});
    }
    return schedule;
}

const QDate wednesday(2024, 3, 13);

std::optional<Waqt> waqtOf(const std::optional<PrayerMoment>& moment)
{
    return moment ? std::optional<Waqt>(moment->waqt) : std::nullopt;
}

} // namespace

TEST(QueriesSchedule, TheHandBuiltScheduleHasTheCalculationsShape)
{
    const PrayerSchedule s = scheduleFrom(wednesday);
    ASSERT_EQ(s.moments.size(), 1 + 3 * 8);
    EXPECT_EQ(s.moments.first().waqt, Waqt::isha);
    EXPECT_EQ(s.moments.first().end, at(wednesday, 5, 0));
    EXPECT_EQ(s.moments[1].end, at(wednesday, 6, 12, 59));
    EXPECT_EQ(s.moments.last().waqt, Waqt::isha);
    EXPECT_EQ(s.moments[1 + 2 * 8 + 4].waqt, Waqt::jumma); // Friday 15 March
}

TEST(QueriesWindows, TheEdgesOfEveryWindow)
{
    const PrayerSchedule s = scheduleFrom(wednesday);
    // Wednesday's windows and the prayer that follows each.
    const QList<PrayerMoment> today = s.momentsOnSameDay(at(wednesday, 12, 0));
    ASSERT_EQ(today.size(), 8);
    const std::optional<Waqt> nextAfter[] = {Waqt::duha, Waqt::duha, Waqt::dhuhr, Waqt::dhuhr,
                                             Waqt::asr,  Waqt::maghrib, Waqt::isha, Waqt::fajr};
    for (qsizetype i = 0; i < today.size(); ++i) {
        const PrayerMoment m = today[i];
        const std::string what = prayer::name(m.waqt).toStdString();
        const bool prohibited = m.waqt == Waqt::sunrise || m.waqt == Waqt::zawal;
        const std::optional<Waqt> asPrayer = prohibited ? std::nullopt : std::optional<Waqt>(m.waqt);

        // Its first second.
        EXPECT_EQ(waqtOf(s.currentMoment(m.start)), m.waqt) << what;
        EXPECT_EQ(waqtOf(s.currentPrayer(m.start)), asPrayer) << what;
        EXPECT_EQ(waqtOf(s.nextPrayer(m.start)), nextAfter[i]) << what;
        // The second before it: the previous window's end second, in which no window is current, except
        // before fajr, where the night's isha lasts up to fajr's start.
        const std::optional<Waqt> before = m.waqt == Waqt::fajr ? std::optional<Waqt>(Waqt::isha) : std::nullopt;
        EXPECT_EQ(waqtOf(s.currentMoment(m.start - 1)), before) << what;
        EXPECT_EQ(waqtOf(s.currentPrayer(m.start - 1)), before) << what;
        if (!prohibited) {
            EXPECT_EQ(waqtOf(s.nextPrayer(m.start - 1)), m.waqt) << what;
        }
        // Its last covered second, then its end second.
        EXPECT_EQ(waqtOf(s.currentMoment(m.end - 1)), m.waqt) << what;
        EXPECT_EQ(waqtOf(s.currentPrayer(m.end - 1)), asPrayer) << what;
        if (m.waqt != Waqt::isha) {
            EXPECT_EQ(s.currentMoment(m.end), std::nullopt) << what;
            EXPECT_EQ(s.currentPrayer(m.end), std::nullopt) << what;
            EXPECT_EQ(waqtOf(s.nextPrayer(m.end)), nextAfter[i]) << what;
        } else {
            // Isha ends exactly where the next fajr starts: fajr is then current and duha next.
            EXPECT_EQ(waqtOf(s.currentMoment(m.end)), Waqt::fajr);
            EXPECT_EQ(waqtOf(s.nextPrayer(m.end)), Waqt::duha);
        }
    }
}

TEST(QueriesWindows, ProhibitedWindowsAreNeverTheCurrentOrNextPrayer)
{
    const PrayerSchedule s = scheduleFrom(wednesday);
    EXPECT_EQ(waqtOf(s.currentMoment(at(wednesday, 6, 20))), Waqt::sunrise);
    EXPECT_EQ(s.currentPrayer(at(wednesday, 6, 20)), std::nullopt);
    EXPECT_EQ(waqtOf(s.nextPrayer(at(wednesday, 6, 0))), Waqt::duha);
    EXPECT_EQ(waqtOf(s.currentMoment(at(wednesday, 12, 10))), Waqt::zawal);
    EXPECT_EQ(s.currentPrayer(at(wednesday, 12, 10)), std::nullopt);
    EXPECT_EQ(waqtOf(s.nextPrayer(at(wednesday, 12, 0))), Waqt::dhuhr);
    EXPECT_EQ(waqtOf(s.currentPrayer(at(wednesday, 9, 0))), Waqt::duha);
    // On Friday jumma takes dhuhr's place.
    const QDate friday = wednesday.addDays(2);
    EXPECT_EQ(waqtOf(s.nextPrayer(at(friday, 12, 0))), Waqt::jumma);
    EXPECT_EQ(waqtOf(s.currentPrayer(at(friday, 13, 0))), Waqt::jumma);
}

// On a short day near the polar circle the sun barely rises: the quarter hour after sunrise reaches into
// the zawal window and there is no duha between them. While both run, the current moment is the one that
// runs longer, so that "ends in" counts down to the end of the prohibited time.
TEST(QueriesWindows, WhereSunriseAndZawalOverlapTheLongerOneIsCurrent)
{
    const qint64 sunrise = at(wednesday, 11, 0);
    const struct {
        const char* what;
        qint64 sunriseEnd, zawalStart, zawalEnd, t;
        Waqt current;
    } cases[] = {
        {"before zawal", sunrise + 900 - 1, sunrise + 600, sunrise + 1200 - 1, sunrise + 300, Waqt::sunrise},
        {"zawal runs on past sunrise", sunrise + 900 - 1, sunrise + 600, sunrise + 1200 - 1, sunrise + 700,
         Waqt::zawal},
        {"after sunrise", sunrise + 900 - 1, sunrise + 600, sunrise + 1200 - 1, sunrise + 1000, Waqt::zawal},
        {"zawal within sunrise", sunrise + 900 - 1, sunrise + 300, sunrise + 600 - 1, sunrise + 400, Waqt::sunrise},
        {"zawal within sunrise, after it", sunrise + 900 - 1, sunrise + 300, sunrise + 600 - 1, sunrise + 700,
         Waqt::sunrise},
    };
    for (const auto& c : cases) {
        PrayerSchedule s;
        s.zone = riyadh;
        s.moments = {{Waqt::fajr, sunrise - 3600, sunrise - 1},
                     {Waqt::sunrise, sunrise, c.sunriseEnd},
                     {Waqt::zawal, c.zawalStart, c.zawalEnd},
                     {Waqt::dhuhr, std::max(c.zawalEnd, c.sunriseEnd) + 1, sunrise + 7200}};
        EXPECT_EQ(waqtOf(s.currentMoment(c.t)), c.current) << c.what;
        EXPECT_EQ(s.currentPrayer(c.t), std::nullopt) << c.what;
    }
}

TEST(QueriesWindows, ThePreviousIshaCoversTheNight)
{
    const PrayerSchedule s = scheduleFrom(wednesday);
    for (qint64 t : {at(wednesday, 0, 0), at(wednesday, 2, 30), at(wednesday, 4, 59, 59)}) {
        const std::optional<PrayerMoment> current = s.currentPrayer(t);
        ASSERT_TRUE(current);
        EXPECT_EQ(*current, s.moments.first());
        EXPECT_EQ(waqtOf(s.nextPrayer(t)), Waqt::fajr);
        EXPECT_EQ(s.nextPrayer(t)->start, at(wednesday, 5, 0));
    }
    // Past the schedule's last window nothing is next.
    EXPECT_EQ(s.nextPrayer(s.moments.last().start), std::nullopt);
    EXPECT_EQ(s.currentPrayer(s.moments.last().end), std::nullopt);
}

TEST(QueriesWindows, TheDaysWindowsAreFajrToIshaOfThatDay)
{
    const PrayerSchedule s = scheduleFrom(wednesday);
    for (qint64 t : {at(wednesday, 0, 0), at(wednesday, 2, 0), at(wednesday, 12, 0), at(wednesday, 23, 59, 59)}) {
        const QList<PrayerMoment> day = s.momentsOnSameDay(t);
        ASSERT_EQ(day.size(), 8);
        EXPECT_EQ(day.first().waqt, Waqt::fajr);
        EXPECT_EQ(day.first().start, at(wednesday, 5, 0));
        EXPECT_EQ(day.last().waqt, Waqt::isha);
        EXPECT_EQ(day.last().start, at(wednesday, 19, 47));
    }
    // The day is the place's: 22:00 UTC on Wednesday is already Thursday in Riyadh.
    const qint64 lateUtc = QDateTime(wednesday, QTime(22, 0), QTimeZone::utc()).toSecsSinceEpoch();
    EXPECT_EQ(s.momentsOnSameDay(lateUtc).first().start, at(wednesday.addDays(1), 5, 0));
    EXPECT_TRUE(s.momentsOnSameDay(at(wednesday.addDays(5), 12, 0)).isEmpty());
}

TEST(QueriesHijri, TheDateAdvancesAtMaghribWhenAsked)
{
    PrayerSchedule s = scheduleFrom(QDate(2024, 3, 11));
    s.months = {{9, QStringLiteral("Ramadan"), QStringLiteral("2024-03-11"), QStringLiteral("2024-04-09"),
                 QStringLiteral("1445")}};
    const QDate first(2024, 3, 11);
    const qint64 maghrib = at(first, 18, 17);

    struct Case {
        const char* what;
        bool atSunset;
        qint64 t;
        int day;
    };
    const Case cases[] = {
        {"morning", true, at(first, 9, 0), 1},
        {"the second before maghrib", true, maghrib - 1, 1},
        {"maghrib's start", true, maghrib, 2},
        {"the last second of the day", true, at(first, 23, 59, 59), 2},
        {"after midnight, before fajr", true, at(first.addDays(1), 3, 0), 2},
        {"the next day's morning", true, at(first.addDays(1), 9, 0), 2},
        {"the next maghrib", true, at(first.addDays(1), 18, 17), 3},
        {"at midnight when the setting is off", false, maghrib, 1},
        {"the next day when the setting is off", false, at(first.addDays(1), 0, 0), 2},
    };
    for (const Case& c : cases) {
        s.settings.hijriChangesAtSunset = c.atSunset;
        EXPECT_EQ(s.hijriDateAt(c.t), (HijriDate{c.day, 9, 1445})) << c.what;
    }

    // A day without a maghrib moment keeps its own date all day.
    s.settings.hijriChangesAtSunset = true;
    s.moments.removeIf([&](const PrayerMoment& m) { return m.waqt == Waqt::maghrib && m.start == maghrib; });
    EXPECT_EQ(s.hijriDateAt(at(first, 21, 0)), (HijriDate{1, 9, 1445}));
}

TEST(QueriesLabels, TitlesAndSymbolsOfEveryWaqt)
{
    struct Case {
        Waqt waqt;
        const char* title;
        const char* symbol;
    };
    const Case cases[] = {
        {Waqt::fajr, "Fajr", "sun.haze.fill"},
        {Waqt::sunrise, "Prohibited Time", "sunrise.fill"},
        {Waqt::duha, "Duha", "sunrise.fill"},
        {Waqt::zawal, "Prohibited Time", "sun.max.fill"},
        {Waqt::dhuhr, "Dhuhr", "sun.max.fill"},
        {Waqt::jumma, "Jumu'ah", "sun.max.fill"},
        {Waqt::asr, "Asr", "cloud.sun.fill"},
        {Waqt::maghrib, "Maghrib", "sunset.fill"},
        {Waqt::isha, "Isha", "moon.stars.fill"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prayer::waqtTitle(c.waqt), QString::fromLatin1(c.title));
        EXPECT_EQ(prayer::waqtSymbol(c.waqt), QString::fromLatin1(c.symbol));
    }
}
