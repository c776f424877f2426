// Stand-in for the prayer-core records and documents while they are built elsewhere: the JSON forms of
// the settings and the month table and the atomic document writer, as their headers describe them.
// Delete this file once prayer-core implements them (it would then define them twice).
#include "prayer-core/PrayerRecords.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cmath>

namespace prayer {

QString name(CalculationMethod method)
{
    static const char* names[] = {"muslimWorldLeague", "karachi", "tehran", "ummAlQura", "ummAlQura90",
                                  "ummAlQura120", "egyptian", "northAmerica", "kuwait", "france",
                                  "singapore", "turkey", "russia", "malaysia", "jafari"};
    return QString::fromLatin1(names[int(method)]);
}
QString name(Madhab madhab) { return madhab == Madhab::hanafi ? QStringLiteral("hanafi") : QStringLiteral("standard"); }
QString name(HijriMode mode)
{
    return mode == HijriMode::managed ? QStringLiteral("managed") : QStringLiteral("moonCalculation");
}

void writeDocument(const QString& directory, const QString& baseName, const std::optional<QByteArray>& bytes)
{
    QDir().mkpath(directory);
    const QString path = directory + QLatin1Char('/') + baseName + QStringLiteral(".json");
    if (!bytes) {
        QFile::remove(path);
        return;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size())
        file.commit();
}

QByteArray encodeMonths(const QList<HijriMonth>& months)
{
    QJsonArray array;
    for (const HijriMonth& month : months)
        array.append(month.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<HijriMonth>> decodeMonths(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isArray())
        return std::nullopt;
    QList<HijriMonth> months;
    for (const QJsonValue& value : document.array()) {
        const std::optional<HijriMonth> month = HijriMonth::fromJson(value.toObject());
        if (!value.isObject() || !month)
            return std::nullopt;
        if (month->order >= 1 && month->order <= 12)
            months.append(*month);
    }
    return months;
}

} // namespace prayer

std::optional<QJsonObject> PrayerSettings::toJson() const
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return std::nullopt;
    QJsonObject object{{"method", prayer::name(method)}, {"madhab", prayer::name(madhab)}, {"latitude", latitude},
                       {"longitude", longitude}, {"timeZoneId", timeZoneId}, {"cityLabel", cityLabel},
                       {"hijriMode", prayer::name(hijriMode)}, {"hijriOffset", hijriOffset},
                       {"hijriChangesAtSunset", hijriChangesAtSunset}, {"language", language}};
    if (countryCode)
        object.insert("countryCode", *countryCode);
    return object;
}

std::optional<PrayerSettings> PrayerSettings::fromJson(const QJsonObject& o)
{
    PrayerSettings s;
    bool found = false;
    for (CalculationMethod m : prayer::allCalculationMethods())
        if (prayer::name(m) == o.value("method").toString()) {
            s.method = m;
            found = true;
        }
    if (!found || !o.value("latitude").isDouble() || !o.value("longitude").isDouble()
        || !o.value("timeZoneId").isString() || !o.value("cityLabel").isString() || !o.value("language").isString()
        || !o.value("hijriOffset").isDouble() || !o.value("hijriChangesAtSunset").isBool())
        return std::nullopt;
    const QString madhab = o.value("madhab").toString();
    if (madhab != "hanafi" && madhab != "standard")
        return std::nullopt;
    s.madhab = madhab == "hanafi" ? Madhab::hanafi : Madhab::standard;
    const QString mode = o.value("hijriMode").toString();
    if (mode != "managed" && mode != "moonCalculation")
        return std::nullopt;
    s.hijriMode = mode == "managed" ? HijriMode::managed : HijriMode::moonCalculation;
    s.latitude = o.value("latitude").toDouble();
    s.longitude = o.value("longitude").toDouble();
    s.timeZoneId = o.value("timeZoneId").toString();
    s.cityLabel = o.value("cityLabel").toString();
    if (o.value("countryCode").isString())
        s.countryCode = o.value("countryCode").toString();
    s.hijriOffset = o.value("hijriOffset").toInt();
    s.hijriChangesAtSunset = o.value("hijriChangesAtSunset").toBool();
    s.language = o.value("language").toString();
    return s;
}

std::optional<QByteArray> PrayerSettings::encoded() const
{
    const std::optional<QJsonObject> object = toJson();
    if (!object)
        return std::nullopt;
    return QJsonDocument(*object).toJson(QJsonDocument::Compact);
}

std::optional<PrayerSettings> PrayerSettings::decode(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

std::array<CalculationMethod, 15> prayer::allCalculationMethods()
{
    std::array<CalculationMethod, 15> all{};
    for (int i = 0; i < 15; ++i)
        all[i] = CalculationMethod(i);
    return all;
}

QJsonObject HijriMonth::toJson() const
{
    return {{"order", order}, {"name", name}, {"start", start}, {"end", end}, {"hijri_year", hijriYear}};
}

std::optional<HijriMonth> HijriMonth::fromJson(const QJsonObject& o)
{
    if (!o.value("order").isDouble() || !o.value("name").isString() || !o.value("start").isString()
        || !o.value("end").isString() || !o.value("hijri_year").isString())
        return std::nullopt;
    return HijriMonth{o.value("order").toInt(), o.value("name").toString(), o.value("start").toString(),
                      o.value("end").toString(), o.value("hijri_year").toString()};
}

// The reminder planner's members that the QML registration reaches, until the planner is built.
#include "prayer/PrayerNotifier.h"

struct PrayerNotifier::Private {
    PrayerNotificationSettings settings;
};

PrayerNotifier::~PrayerNotifier() = default;

const PrayerNotificationSettings& PrayerNotifier::settings() const
{
    static const PrayerNotificationSettings none;
    return d ? d->settings : none;
}

bool PrayerNotifier::permissionDenied() const
{
    return false;
}

void PrayerNotifier::reschedule(qint64) {}
void PrayerNotifier::offerSetupIfNeeded(const QString&) {}
void PrayerNotifier::applySetupChoice(const QSet<PrayerReminderWaqt>&, PrayerReminderSound) {}
PrayerNotifier* PrayerNotifier::shared() { return nullptr; }
void PrayerNotifier::setShared(PrayerNotifier*) {}

// The city records' flag reading and the schedule's queries, as their headers describe them.
#include "platform/Paths.h"
#include "prayer/CityDatabase.h"

std::optional<QString> CitySearchResult::countryCode() const
{
    if (!countryEmoji)
        return std::nullopt;
    const QList<uint> scalars = countryEmoji->toUcs4();
    if (scalars.size() != 2)
        return std::nullopt;
    QString code;
    for (uint scalar : scalars) {
        if (scalar < 0x1F1E6 || scalar > 0x1F1FF)
            return std::nullopt;
        code += QChar(char16_t('A' + (scalar - 0x1F1E6)));
    }
    return code;
}

QString prayer::sharedPrayerDirectory(const platform::Paths& paths)
{
    return paths.applicationSupport() + QStringLiteral("/VeskRuzav/Prayer");
}

QString prayer::name(Waqt waqt)
{
    static const char* names[] = {"fajr", "sunrise", "duha", "zawal", "dhuhr", "jumma", "asr", "maghrib", "isha"};
    return QString::fromLatin1(names[int(waqt)]);
}

QTimeZone PrayerSettings::zone(const QTimeZone& fallback) const
{
    const QTimeZone named(timeZoneId.toUtf8());
    return named.isValid() ? named : fallback;
}

// A day of even three-hour windows from 03:00 in the settings' zone: enough to drive the commands.
PrayerSchedule PrayerSchedule::build(const PrayerSettings& settings, const QList<HijriMonth>& months, qint64 now,
                                     const QTimeZone& fallbackZone)
{
    PrayerSchedule schedule{settings, months, {}, settings.zone(fallbackZone)};
    const QDate day = QDateTime::fromSecsSinceEpoch(now, schedule.zone).date();
    qint64 start = QDateTime(day, QTime(3, 0), schedule.zone).toSecsSinceEpoch();
    for (Waqt waqt : {Waqt::fajr, Waqt::sunrise, Waqt::duha, Waqt::zawal, Waqt::dhuhr, Waqt::asr, Waqt::maghrib, Waqt::isha}) {
        schedule.moments.append(PrayerMoment{waqt, start, start + 3 * 3600 - 1});
        start += 3 * 3600;
    }
    return schedule;
}

QList<PrayerMoment> PrayerSchedule::momentsOnSameDay(qint64 t) const
{
    QList<PrayerMoment> day;
    const QDate date = QDateTime::fromSecsSinceEpoch(t, zone).date();
    for (const PrayerMoment& m : moments)
        if (QDateTime::fromSecsSinceEpoch(m.start, zone).date() == date)
            day.append(m);
    return day;
}

std::optional<PrayerMoment> PrayerSchedule::currentPrayer(qint64 t) const
{
    for (const PrayerMoment& m : moments)
        if (m.waqt != Waqt::sunrise && m.waqt != Waqt::zawal && m.start <= t && t < m.end)
            return m;
    return std::nullopt;
}

std::optional<PrayerMoment> PrayerSchedule::nextPrayer(qint64 t) const
{
    for (const PrayerMoment& m : moments)
        if (m.waqt != Waqt::sunrise && m.waqt != Waqt::zawal && m.start > t)
            return m;
    return std::nullopt;
}
