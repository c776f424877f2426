#pragma once

#include "prayer/PrayersScreenModel.h"

#include <QDateTime>

// A prayer-time service as the Prayers screen sees it, driven by the test.
class FakePrayerSource final : public PrayerScreenSource {
public:
    std::optional<PrayerSettings> settings() const override { return settingsValue; }
    QList<HijriMonth> months() const override { return monthsValue; }
    bool isLocating() const override { return locating; }
    QString locationError() const override { return error; }
    void detectLocation() override { ++detectCalls; }
    QCoro::Task<void> refreshHijriFeed() override
    {
        ++refreshCalls;
        co_return;
    }

    void publish() { emit changed(); }

    std::optional<PrayerSettings> settingsValue;
    QList<HijriMonth> monthsValue;
    bool locating = false;
    QString error;
    int detectCalls = 0;
    int refreshCalls = 0;
};

// Settings for a place in `zoneId`, labelled `city`.
inline PrayerSettings placeIn(const QString& zoneId, const QString& city = QStringLiteral("Istanbul"),
                              const QString& language = QStringLiteral("en"))
{
    PrayerSettings settings;
    settings.latitude = 41.01;
    settings.longitude = 28.98;
    settings.timeZoneId = zoneId;
    settings.cityLabel = city;
    settings.countryCode = QStringLiteral("TR");
    settings.language = language;
    return settings;
}

// A hand-made prayer day in the settings' zone (the calculation's figures do not matter here):
// fajr 05:00, sunrise 06:30, duha 06:50, zawal 11:55, dhuhr 12:05 to 15:00, a gap, asr 15:45,
// maghrib 18:10, isha 19:30 to the next fajr. The schedule holds the day before's isha, the day of `now`
// and the two following days, as the real one does.
inline PrayerSchedule handMadeSchedule(const PrayerSettings& settings, const QList<HijriMonth>& months, qint64 now,
                                       const QTimeZone& fallbackZone)
{
    PrayerSchedule schedule;
    schedule.settings = settings;
    schedule.months = months;
    schedule.zone = settings.zone(fallbackZone);
    const QDate today = QDateTime::fromSecsSinceEpoch(now, schedule.zone).date();
    const auto at = [&](QDate day, int hour, int minute) {
        return QDateTime(day, QTime(hour, minute), schedule.zone).toSecsSinceEpoch();
    };
    const auto day = [&](QDate d) {
        return QList<PrayerMoment>{
            {Waqt::fajr, at(d, 5, 0), at(d, 6, 30) - 1},      {Waqt::sunrise, at(d, 6, 30), at(d, 6, 50) - 1},
            {Waqt::duha, at(d, 6, 50), at(d, 11, 55) - 1},    {Waqt::zawal, at(d, 11, 55), at(d, 12, 5) - 1},
            {Waqt::dhuhr, at(d, 12, 5), at(d, 15, 0) - 1},    {Waqt::asr, at(d, 15, 45), at(d, 18, 10) - 1},
            {Waqt::maghrib, at(d, 18, 10), at(d, 19, 30) - 1}, {Waqt::isha, at(d, 19, 30), at(d.addDays(1), 5, 0)},
        };
    };
    schedule.moments.append(day(today.addDays(-1)).last());
    for (int i = 0; i < 3; ++i)
        schedule.moments.append(day(today.addDays(i)));
    return schedule;
}
