#pragma once

// Shared pieces of the widget's tests: a scratch shared directory with the two documents, and schedules
// built by hand so that the tests do not depend on the prayer calculation.
#include "PrayerTimeline.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

// The time zone the widget's tests are mostly set in.
inline const QTimeZone riyadh("Asia/Riyadh");

inline QByteArray settingsJson(const QString& zone = QStringLiteral("Asia/Riyadh"),
                               const QString& language = QStringLiteral("en"),
                               const QString& city = QStringLiteral("Mecca"))
{
    QJsonObject o{{"method", "ummAlQura"},
                  {"madhab", "standard"},
                  {"latitude", 21.4225},
                  {"longitude", 39.8262},
                  {"timeZoneId", zone},
                  {"cityLabel", city},
                  {"countryCode", "SA"},
                  {"hijriMode", "managed"},
                  {"hijriOffset", 0},
                  {"hijriChangesAtSunset", false},
                  {"language", language}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

inline void writeFile(const QString& directory, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(directory);
    QFile file(QDir(directory).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Seconds since 1970 of a local time in `zone`.
inline qint64 at(const QTimeZone& zone, int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), zone).toSecsSinceEpoch();
}

// A hand-made day of windows in `zone` from a list of (waqt, "HH:mm" start) pairs: each window ends one
// second before the next one starts; the last ends at `lastEnd`.
inline QList<PrayerMoment> dayOfMoments(const QTimeZone& zone, const QDate& day,
                                        const QList<std::pair<Waqt, QString>>& starts, qint64 lastEnd)
{
    QList<PrayerMoment> moments;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const QTime time = QTime::fromString(starts[i].second, QStringLiteral("HH:mm"));
        PrayerMoment moment{starts[i].first, QDateTime(day, time, zone).toSecsSinceEpoch(), 0};
        if (!moments.isEmpty())
            moments.last().end = moment.start - 1;
        moments.append(moment);
    }
    if (!moments.isEmpty())
        moments.last().end = lastEnd;
    return moments;
}

// A fixed schedule around `day` in `zone` (Friday gets jumma): previous isha, then three days of
// fajr 05:00, sunrise 06:30, duha 06:50, zawal 11:55, dhuhr 12:05, asr 15:30, maghrib 18:00, isha 19:30.
inline PrayerSchedule fixedSchedule(const PrayerSettings& settings, const QList<HijriMonth>& months, const QDate& day,
                                    const QTimeZone& zone)
{
    PrayerSchedule schedule;
    schedule.settings = settings;
    schedule.months = months;
    schedule.zone = zone;
    schedule.moments.append({Waqt::isha, QDateTime(day.addDays(-1), QTime(19, 30), zone).toSecsSinceEpoch(),
                             QDateTime(day, QTime(5, 0), zone).toSecsSinceEpoch()});
    for (int k = 0; k < 3; ++k) {
        const QDate d = day.addDays(k);
        const Waqt noon = d.dayOfWeek() == Qt::Friday ? Waqt::jumma : Waqt::dhuhr;
        schedule.moments += dayOfMoments(zone, d,
                                         {{Waqt::fajr, "05:00"},
                                          {Waqt::sunrise, "06:30"},
                                          {Waqt::duha, "06:50"},
                                          {Waqt::zawal, "11:55"},
                                          {noon, "12:05"},
                                          {Waqt::asr, "15:30"},
                                          {Waqt::maghrib, "18:00"},
                                          {Waqt::isha, "19:30"}},
                                         QDateTime(d.addDays(1), QTime(5, 0), zone).toSecsSinceEpoch());
    }
    return schedule;
}

// The builder the tests hand to the provider: the fixed schedule for the instant's day.
inline prayerwidget::ScheduleBuilder fixedBuilder()
{
    return [](const PrayerSettings& settings, const QList<HijriMonth>& months, qint64 now, const QTimeZone& fallback) {
        const QTimeZone zone = settings.zone(fallback);
        return fixedSchedule(settings, months, QDateTime::fromSecsSinceEpoch(now, zone).date(), zone);
    };
}
