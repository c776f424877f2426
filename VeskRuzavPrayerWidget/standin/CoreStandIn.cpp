// Interim definitions of the shared prayer core that the widget uses, compiled only for the functions the
// prayer-core library does not define yet (CMakeLists.txt looks for each definition there). Each one
// keeps to the contract of its declaration, with a fixed day of prayer windows in place of the prayer
// calculation. Once the core defines a function, its interim definition here drops out of the build.
#include "prayer-core/HijriDate.h"
#include "prayer-core/PrayerRecords.h"

#include "platform/Paths.h"

#include <QCalendar>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

[[maybe_unused]] const char* const waqtNames[] = {"fajr",  "sunrise", "duha",    "zawal", "dhuhr",
                                                  "jumma", "asr",     "maghrib", "isha"};

} // namespace

namespace prayer {

#ifdef VESK_STANDIN_WAQT_NAME
QString name(Waqt waqt)
{
    return QString::fromLatin1(waqtNames[static_cast<int>(waqt)]);
}
#endif

#ifdef VESK_STANDIN_WAQT_FROM_NAME
std::optional<Waqt> waqtFromName(const QString& text)
{
    for (const Waqt waqt : allWaqts) {
        if (text == QLatin1String(waqtNames[static_cast<int>(waqt)]))
            return waqt;
    }
    return std::nullopt;
}
#endif

#ifdef VESK_STANDIN_SHARED_DIRECTORY
QString sharedPrayerDirectory(const platform::Paths& paths)
{
    if (const auto container = paths.appGroupContainer(QString::fromLatin1(prayerAppGroup)))
        return *container;
    return QDir(paths.applicationSupport()).filePath(QStringLiteral("VeskRuzav/Prayer"));
}
#endif

#ifdef VESK_STANDIN_DECODE_MONTHS
std::optional<QList<HijriMonth>> decodeMonths(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<HijriMonth> months;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject o = value.toObject();
        if (!value.isObject() || !o.value("order").isDouble() || !o.value("name").isString()
            || !o.value("start").isString() || !o.value("end").isString() || !o.value("hijri_year").isString())
            return std::nullopt;
        HijriMonth month{o.value("order").toInt(), o.value("name").toString(), o.value("start").toString(),
                         o.value("end").toString(), o.value("hijri_year").toString()};
        if (month.order >= 1 && month.order <= 12)
            months.append(month);
    }
    return months;
}
#endif

#ifdef VESK_STANDIN_HIJRI_DATE_TEXT
QString hijriDateText(const QLocale& locale, const HijriDate& date)
{
    const QCalendar calendar(QCalendar::System::IslamicCivil);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(date.day) + QLatin1Char(' ') + calendar.monthName(locale, date.month, date.year)
           + QLatin1Char(' ') + plain.toString(date.year);
}
#endif

#ifdef VESK_STANDIN_PRAYER_TIME_TEXT
QString prayerTimeText(qint64 t, const PrayerSettings& settings, const QTimeZone& zone)
{
    const QLocale locale(settings.language);
    return locale.toString(QDateTime::fromSecsSinceEpoch(t, zone).time(), QLocale::ShortFormat);
}
#endif

} // namespace prayer

#ifdef VESK_STANDIN_SETTINGS_ZONE
QTimeZone PrayerSettings::zone(const QTimeZone& fallback) const
{
    const QTimeZone named(timeZoneId.toUtf8());
    return named.isValid() ? named : fallback;
}
#endif

#ifdef VESK_STANDIN_SETTINGS_DECODE
std::optional<PrayerSettings> PrayerSettings::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    for (const char* key : {"latitude", "longitude", "hijriOffset"}) {
        if (!o.value(QLatin1String(key)).isDouble())
            return std::nullopt;
    }
    for (const char* key : {"method", "madhab", "timeZoneId", "cityLabel", "hijriMode", "language"}) {
        if (!o.value(QLatin1String(key)).isString())
            return std::nullopt;
    }
    if (!o.value("hijriChangesAtSunset").isBool())
        return std::nullopt;
    PrayerSettings settings;
    settings.latitude = o.value("latitude").toDouble();
    settings.longitude = o.value("longitude").toDouble();
    settings.hijriOffset = o.value("hijriOffset").toInt();
    settings.timeZoneId = o.value("timeZoneId").toString();
    settings.cityLabel = o.value("cityLabel").toString();
    settings.language = o.value("language").toString();
    settings.hijriChangesAtSunset = o.value("hijriChangesAtSunset").toBool();
    settings.madhab = o.value("madhab").toString() == QLatin1String("standard") ? Madhab::standard : Madhab::hanafi;
    settings.hijriMode = o.value("hijriMode").toString() == QLatin1String("moonCalculation") ? HijriMode::moonCalculation
                                                                                            : HijriMode::managed;
    if (o.value("countryCode").isString())
        settings.countryCode = o.value("countryCode").toString();
    return settings;
}
#endif

#ifdef VESK_STANDIN_BUILD
// A fixed day: fajr 05:00, sunrise 06:30, duha 06:50, zawal 11:55, dhuhr (jumma on Fridays) 12:05,
// asr 15:30, maghrib 18:00, isha 19:30 until the next fajr, local time of the settings' zone.
PrayerSchedule PrayerSchedule::build(const PrayerSettings& settings, const QList<HijriMonth>& months, qint64 now,
                                     const QTimeZone& fallbackZone)
{
    PrayerSchedule schedule;
    schedule.settings = settings;
    schedule.months = months;
    schedule.zone = settings.zone(fallbackZone);
    const QDate today = QDateTime::fromSecsSinceEpoch(now, schedule.zone).date();
    const auto at = [&](const QDate& day, int h, int m) {
        return QDateTime(day, QTime(h, m), schedule.zone).toSecsSinceEpoch();
    };
    schedule.moments.append({Waqt::isha, at(today.addDays(-1), 19, 30), at(today, 5, 0)});
    for (int k = 0; k < 3; ++k) {
        const QDate day = today.addDays(k);
        const Waqt noon = day.dayOfWeek() == Qt::Friday ? Waqt::jumma : Waqt::dhuhr;
        schedule.moments.append({Waqt::fajr, at(day, 5, 0), at(day, 6, 30) - 1});
        schedule.moments.append({Waqt::sunrise, at(day, 6, 30), at(day, 6, 50) - 1});
        schedule.moments.append({Waqt::duha, at(day, 6, 50), at(day, 11, 55) - 1});
        schedule.moments.append({Waqt::zawal, at(day, 11, 55), at(day, 12, 5) - 1});
        schedule.moments.append({noon, at(day, 12, 5), at(day, 15, 30) - 1});
        schedule.moments.append({Waqt::asr, at(day, 15, 30), at(day, 18, 0) - 1});
        schedule.moments.append({Waqt::maghrib, at(day, 18, 0), at(day, 19, 30) - 1});
        schedule.moments.append({Waqt::isha, at(day, 19, 30), at(day.addDays(1), 5, 0)});
    }
    return schedule;
}
#endif

#ifdef VESK_STANDIN_MOMENTS_ON_SAME_DAY
QList<PrayerMoment> PrayerSchedule::momentsOnSameDay(qint64 t) const
{
    const QDate day = QDateTime::fromSecsSinceEpoch(t, zone).date();
    QList<PrayerMoment> same;
    for (const PrayerMoment& moment : moments) {
        if (QDateTime::fromSecsSinceEpoch(moment.start, zone).date() == day)
            same.append(moment);
    }
    return same;
}
#endif

#ifdef VESK_STANDIN_CURRENT_PRAYER
std::optional<PrayerMoment> PrayerSchedule::currentPrayer(qint64 t) const
{
    for (const PrayerMoment& moment : moments) {
        if (moment.waqt != Waqt::sunrise && moment.waqt != Waqt::zawal && moment.start <= t && t < moment.end)
            return moment;
    }
    return std::nullopt;
}
#endif

#ifdef VESK_STANDIN_NEXT_PRAYER
std::optional<PrayerMoment> PrayerSchedule::nextPrayer(qint64 t) const
{
    for (const PrayerMoment& moment : moments) {
        if (moment.waqt != Waqt::sunrise && moment.waqt != Waqt::zawal && moment.start > t)
            return moment;
    }
    return std::nullopt;
}
#endif

#ifdef VESK_STANDIN_HIJRI_DATE_AT
HijriDate PrayerSchedule::hijriDateAt(qint64 t) const
{
    const QDate day = QDateTime::fromSecsSinceEpoch(t, zone).date();
    for (const HijriMonth& month : months) {
        const QDate first = QDate::fromString(month.start, Qt::ISODate);
        const QDate last = QDate::fromString(month.end, Qt::ISODate);
        if (first.isValid() && last.isValid() && first <= day && day <= last)
            return HijriDate{static_cast<int>(first.daysTo(day)) + 1, month.order, month.hijriYear.toInt()};
    }
    const QCalendar::YearMonthDay parts = QCalendar(QCalendar::System::IslamicCivil).partsFromDate(day);
    return HijriDate{parts.day, parts.month, parts.year};
}
#endif
