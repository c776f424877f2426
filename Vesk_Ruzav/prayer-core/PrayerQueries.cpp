#include "prayer-core/PrayerQueries.h"

#include "prayer-core/HijriDate.h"

namespace {

// Sunrise and zawal are the windows in which no prayer is performed: they are never the current or next
// prayer.
bool isProhibited(Waqt waqt) { return waqt == Waqt::sunrise || waqt == Waqt::zawal; }

QTimeZone calendarZone(const PrayerSchedule& schedule)
{
    return schedule.zone.isValid() ? schedule.zone : schedule.settings.zone(QTimeZone::utc());
}

} // namespace

QList<PrayerMoment> PrayerSchedule::momentsOnSameDay(qint64 t) const
{
    const QTimeZone calendar = calendarZone(*this);
    const QDate day = QDateTime::fromSecsSinceEpoch(t, calendar).date();
    QList<PrayerMoment> sameDay;
    for (const PrayerMoment& moment : moments) {
        if (QDateTime::fromSecsSinceEpoch(moment.start, calendar).date() == day)
            sameDay.append(moment);
    }
    return sameDay;
}

std::optional<PrayerMoment> PrayerSchedule::currentMoment(qint64 t) const
{
    // Windows overlap only where the sun barely rises (the quarter hour after sunrise reaching into zawal):
    // the one that runs longer is current, so that its end is where the prohibited time is over.
    std::optional<PrayerMoment> current;
    for (const PrayerMoment& moment : moments) {
        if (moment.start <= t && t < moment.end && (!current || moment.end > current->end))
            current = moment;
    }
    return current;
}

std::optional<PrayerMoment> PrayerSchedule::currentPrayer(qint64 t) const
{
    for (const PrayerMoment& moment : moments) {
        if (!isProhibited(moment.waqt) && moment.start <= t && t < moment.end)
            return moment;
    }
    return std::nullopt;
}

std::optional<PrayerMoment> PrayerSchedule::nextPrayer(qint64 t) const
{
    for (const PrayerMoment& moment : moments) {
        if (!isProhibited(moment.waqt) && moment.start > t)
            return moment;
    }
    return std::nullopt;
}

HijriDate PrayerSchedule::hijriDateAt(qint64 t) const
{
    bool afterSunset = false;
    if (settings.hijriChangesAtSunset) {
        for (const PrayerMoment& moment : momentsOnSameDay(t)) {
            if (moment.waqt == Waqt::maghrib) {
                afterSunset = t >= moment.start;
                break;
            }
        }
    }
    return prayer::hijriDayFor(t, settings, months, afterSunset, calendarZone(*this));
}

namespace prayer {

QString waqtTitle(Waqt waqt)
{
    switch (waqt) {
    case Waqt::fajr:
        return qtTrId("Fajr");
    case Waqt::sunrise:
    case Waqt::zawal:
        return qtTrId("Prohibited Time");
    case Waqt::duha:
        return qtTrId("Duha");
    case Waqt::dhuhr:
        return qtTrId("Dhuhr");
    case Waqt::jumma:
        return qtTrId("Jumu'ah");
    case Waqt::asr:
        return qtTrId("Asr");
    case Waqt::maghrib:
        return qtTrId("Maghrib");
    case Waqt::isha:
        return qtTrId("Isha");
    }
    return {};
}

QString waqtSymbol(Waqt waqt)
{
    switch (waqt) {
    case Waqt::fajr:
        return QStringLiteral("sun.haze.fill");
    case Waqt::sunrise:
    case Waqt::duha:
        return QStringLiteral("sunrise.fill");
    case Waqt::zawal:
    case Waqt::dhuhr:
    case Waqt::jumma:
        return QStringLiteral("sun.max.fill");
    case Waqt::asr:
        return QStringLiteral("cloud.sun.fill");
    case Waqt::maghrib:
        return QStringLiteral("sunset.fill");
    case Waqt::isha:
        return QStringLiteral("moon.stars.fill");
    }
    return {};
}

} // namespace prayer
