#include "WidgetTestSupport.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace prayerwidget;

namespace {

struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/Prayer"); }
    void settings(const QByteArray& bytes) { writeFile(path(), QStringLiteral("prayer_settings.json"), bytes); }
    void months(const QByteArray& bytes) { writeFile(path(), QStringLiteral("hijri_months.json"), bytes); }
};

PrayerSchedule scheduleOf(QList<PrayerMoment> moments, const QTimeZone& zone = riyadh)
{
    PrayerSchedule schedule;
    schedule.settings.timeZoneId = QString::fromUtf8(zone.id());
    schedule.zone = zone;
    schedule.moments = std::move(moments);
    return schedule;
}

} // namespace

TEST(PrayerTimeline, WithoutAUsableSettingsDocumentOneEntryWithoutScheduleAndRetryInAnHour)
{
    const struct {
        const char* what;
        std::optional<QByteArray> settings;
    } cases[] = {
        {"no file", std::nullopt},
        {"invalid JSON", QByteArray("{\"method\": ")},
        {"a missing key", QByteArray("{\"method\":\"karachi\"}")},
        {"an array", QByteArray("[]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        if (c.settings)
            folder.settings(*c.settings);
        folder.months("[]");
        platform::ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()), riyadh);
        int builds = 0;
        PrayerTimelineProvider provider(folder.path(), clock, [&](auto&&...) {
            ++builds;
            return PrayerSchedule{};
        });
        const qint64 now = clock.now().toSecsSinceEpoch();
        const PrayerTimeline timeline = provider.getTimeline();
        ASSERT_EQ(timeline.entries.size(), 1);
        EXPECT_EQ(timeline.entries[0].date, now);
        EXPECT_FALSE(timeline.entries[0].schedule);
        EXPECT_EQ(timeline.reloadAfter, now + 3600);
        EXPECT_FALSE(provider.makeEntry(now).schedule);
        EXPECT_EQ(builds, 0);
    }
}

TEST(PrayerTimeline, TheDocumentsReachTheBuilderAndAMissingMonthTableIsEmpty)
{
    Folder folder;
    folder.settings(settingsJson(QStringLiteral("Asia/Riyadh"), QStringLiteral("ar"), QStringLiteral("Mecca")));
    platform::ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()), QTimeZone::utc());
    QList<QList<HijriMonth>> seen;
    QTimeZone fallbackSeen;
    PrayerTimelineProvider provider(folder.path(), clock,
                                    [&](const PrayerSettings& s, const QList<HijriMonth>& m, qint64 now,
                                        const QTimeZone& fallback) {
                                        seen.append(m);
                                        fallbackSeen = fallback;
                                        return fixedBuilder()(s, m, now, fallback);
                                    });
    PrayerEntry entry = provider.makeEntry(1000);
    ASSERT_TRUE(entry.schedule);
    EXPECT_EQ(entry.date, 1000);
    EXPECT_EQ(entry.schedule->settings.cityLabel, "Mecca");
    EXPECT_EQ(entry.schedule->settings.language, "ar");
    EXPECT_EQ(fallbackSeen, QTimeZone::utc());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].isEmpty());

    for (const QByteArray& broken : {QByteArray("not json"), QByteArray("{}")}) {
        folder.months(broken);
        EXPECT_TRUE(provider.makeEntry(1000).schedule);
        EXPECT_TRUE(seen.last().isEmpty());
    }
    folder.months(R"([{"order":9,"name":"Ramadan","start":"2026-02-18","end":"2026-03-19","hijri_year":"1447"}])");
    EXPECT_TRUE(provider.makeEntry(1000).schedule);
    ASSERT_EQ(seen.last().size(), 1);
    EXPECT_EQ(seen.last()[0].order, 9);
}

TEST(PrayerTimeline, BoundaryDatesAreStrictlyAfterTheStartWithinAClosedWindowWithoutDuplicates)
{
    const qint64 d = at(riyadh, 2026, 3, 2, 10, 0);
    const qint64 midnight1 = at(riyadh, 2026, 3, 3, 0, 0);
    const qint64 midnight2 = at(riyadh, 2026, 3, 4, 0, 0);
    const QList<PrayerMoment> moments{
        // Starts before d: only its end + 1 counts; that end + 1 equals the next start (one entry).
        {Waqt::duha, d - 600, d + 99},
        {Waqt::zawal, d + 100, d + 199},
        // Starts exactly at d (not repeated), ends on the next midnight's eve (end + 1 = midnight).
        {Waqt::dhuhr, d, midnight1 - 1},
        // Ends exactly at the window's end: end + 1 lies outside; its start exactly at d + w is kept.
        {Waqt::asr, d + 172800, d + 172800 + 50},
        {Waqt::maghrib, d + 172800 - 1, d + 172800 - 1},
    };
    const QList<qint64> dates = timelineDates(scheduleOf(moments), d, 172800, QTimeZone::utc());
    const QList<qint64> expected{d + 100, d + 200, midnight1, midnight2, d + 172800 - 1, d + 172800};
    QList<qint64> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(dates, sorted);
}

TEST(PrayerTimeline, EmptyMomentsGiveTheTwoDayStartsInTheSettingsZoneOrTheFallback)
{
    const qint64 d = at(riyadh, 2026, 3, 2, 10, 0);
    EXPECT_EQ(timelineDates(scheduleOf({}), d, 172800, QTimeZone::utc()),
              (QList<qint64>{at(riyadh, 2026, 3, 3, 0, 0), at(riyadh, 2026, 3, 4, 0, 0)}));
    // A window too short for the second day start.
    EXPECT_EQ(timelineDates(scheduleOf({}), d, 86400, QTimeZone::utc()), (QList<qint64>{at(riyadh, 2026, 3, 3, 0, 0)}));
    // A zone identifier that names no zone: the fallback's midnights.
    PrayerSchedule unnamed = scheduleOf({});
    unnamed.settings.timeZoneId = QStringLiteral("Nowhere/Atlantis");
    const QTimeZone tokyo("Asia/Tokyo");
    EXPECT_EQ(timelineDates(unnamed, d, 172800, tokyo),
              (QList<qint64>{at(tokyo, 2026, 3, 3, 0, 0), at(tokyo, 2026, 3, 4, 0, 0)}));
}

TEST(PrayerTimeline, AFullTimelineStartsNowIncreasesStrictlyAndReloadsAtTheNextLocalMidnight)
{
    Folder folder;
    folder.settings(settingsJson());
    // 23:59 in Riyadh.
    platform::ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(20, 59), QTimeZone::utc()), QTimeZone::utc());
    PrayerTimelineProvider provider(folder.path(), clock, fixedBuilder());
    const qint64 now = clock.now().toSecsSinceEpoch();
    const PrayerTimeline timeline = provider.getTimeline();
    ASSERT_GT(timeline.entries.size(), 10);
    EXPECT_EQ(timeline.entries[0].date, now);
    for (qsizetype i = 1; i < timeline.entries.size(); ++i) {
        EXPECT_GT(timeline.entries[i].date, timeline.entries[i - 1].date);
        EXPECT_LE(timeline.entries[i].date, now + 172800);
        ASSERT_TRUE(timeline.entries[i].schedule);
        EXPECT_EQ(timeline.entries[i].schedule->moments, timeline.entries[0].schedule->moments);
    }
    EXPECT_EQ(timeline.reloadAfter, now + 60);
    QList<qint64> dates;
    for (const PrayerEntry& entry : timeline.entries)
        dates.append(entry.date);
    EXPECT_TRUE(dates.contains(at(riyadh, 2026, 3, 3, 0, 0)));
    EXPECT_TRUE(dates.contains(at(riyadh, 2026, 3, 4, 0, 0)));
    // Window starts of the next day, and isha's end + 1 s (its end is fajr's start).
    EXPECT_TRUE(dates.contains(at(riyadh, 2026, 3, 3, 5, 0)));
    EXPECT_TRUE(dates.contains(at(riyadh, 2026, 3, 3, 5, 0, 1)));
    EXPECT_TRUE(dates.contains(at(riyadh, 2026, 3, 3, 6, 30)));
    EXPECT_TRUE(dates.contains(at(riyadh, 2026, 3, 3, 12, 5)));
}

TEST(PrayerTimeline, TheReloadDateFollowsTheCalendarAcrossAClockChange)
{
    // The night the clocks go forward in Berlin the day has 23 hours.
    const QTimeZone berlin("Europe/Berlin");
    Folder folder;
    folder.settings(settingsJson(QStringLiteral("Europe/Berlin")));
    platform::ManualClock clock(QDateTime(QDate(2026, 3, 29), QTime(0, 30), berlin).toUTC(), QTimeZone::utc());
    PrayerTimelineProvider provider(folder.path(), clock, fixedBuilder());
    EXPECT_EQ(provider.getTimeline().reloadAfter, at(berlin, 2026, 3, 30, 0, 0));
    EXPECT_EQ(at(berlin, 2026, 3, 30, 0, 0) - at(berlin, 2026, 3, 29, 0, 0), 23 * 3600);
}
