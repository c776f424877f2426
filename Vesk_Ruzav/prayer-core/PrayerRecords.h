#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <array>
#include <optional>

namespace platform {
class Paths;
}

// The prayer-times vocabulary shared by the application and the prayer widget: the named windows of a
// prayer day, the calculation conventions, the user's prayer settings, the managed Hijri month table and
// the schedule the screens and the widget show. Both programs read and write the same JSON documents, so
// the key names and value texts below are a contract between them.

// The named windows of a prayer day, in the order of a day. `jumma` takes the place of `dhuhr` on
// Fridays; `sunrise` and `zawal` are the two windows in which prayer is not performed.
enum class Waqt : quint8 { fajr, sunrise, duha, zawal, dhuhr, jumma, asr, maghrib, isha };

// The school that fixes the shadow factor of Asr: 2 for hanafi, 1 for standard.
enum class Madhab : quint8 { hanafi, standard };

// The convention that fixes the Fajr and Isha rules.
enum class CalculationMethod : quint8 {
    muslimWorldLeague,
    karachi,
    tehran,
    ummAlQura,
    ummAlQura90,
    ummAlQura120,
    egyptian,
    northAmerica,
    kuwait,
    france,
    singapore,
    turkey,
    russia,
    malaysia,
    jafari
};

// How the Hijri date is obtained: from the managed month table, or from the Umm al-Qura calendar plus
// the user's day offset.
enum class HijriMode : quint8 { managed, moonCalculation };

namespace prayer {

inline constexpr std::array<Waqt, 9> allWaqts{Waqt::fajr, Waqt::sunrise, Waqt::duha,  Waqt::zawal,  Waqt::dhuhr,
                                              Waqt::jumma, Waqt::asr,     Waqt::maghrib, Waqt::isha};
inline constexpr std::array<Madhab, 2> allMadhabs{Madhab::hanafi, Madhab::standard};
inline constexpr std::array<HijriMode, 2> allHijriModes{HijriMode::managed, HijriMode::moonCalculation};
std::array<CalculationMethod, 15> allCalculationMethods();

// The case names: the JSON and stored texts.
QString name(Waqt waqt);
QString name(Madhab madhab);
QString name(CalculationMethod method);
QString name(HijriMode mode);
// Exactly a case name (case-sensitive); nothing for any other text.
std::optional<Waqt> waqtFromName(const QString& text);
std::optional<Madhab> madhabFromName(const QString& text);
std::optional<CalculationMethod> methodFromName(const QString& text);
std::optional<HijriMode> hijriModeFromName(const QString& text);

// The fixed English name shown in the settings sheet, never translated ("Muslim World League", ...).
QString displayName(CalculationMethod method);

// The application group whose container both programs share.
inline constexpr const char* prayerAppGroup = "ABCDE12345.com.quorle.veskruzav.mac";
// The base names of the shared documents (each with ".json").
inline constexpr const char* settingsFileName = "prayer_settings";
inline constexpr const char* monthsFileName = "hijri_months";
inline constexpr const char* feedStampFileName = "hijri_feed_stamp";

// The shared prayer directory: the app group's container when there is one, else
// "<Application Support>/VeskRuzav/Prayer". Neither created nor checked here (a writer creates it).
QString sharedPrayerDirectory(const platform::Paths& paths);

} // namespace prayer

// One window of a prayer day. `start` is its first second and `end` its last second (the next window
// starts one second later, except that isha ends exactly at the next fajr's start), as whole seconds
// since 1970-01-01T00:00:00Z.
struct PrayerMoment {
    Waqt waqt = Waqt::fajr;
    qint64 start = 0;
    qint64 end = 0;

    QDateTime startTime() const { return QDateTime::fromSecsSinceEpoch(start, Qt::UTC); }
    QDateTime endTime() const { return QDateTime::fromSecsSinceEpoch(end, Qt::UTC); }
    // {"waqt", "start", "end"}: the case name and seconds since 1970.
    QJsonObject toJson() const;

    bool operator==(const PrayerMoment&) const = default;
};

// Everything the calculation needs: the content of the settings document.
struct PrayerSettings {
    CalculationMethod method = CalculationMethod::muslimWorldLeague;
    Madhab madhab = Madhab::hanafi;
    double latitude = 0;
    double longitude = 0;
    // The place's time zone (an IANA identifier). An identifier that names no zone means the computer's
    // current zone wherever it is used (zone()).
    QString timeZoneId;
    QString cityLabel;
    // Two capital letters; absent when unknown.
    std::optional<QString> countryCode;
    HijriMode hijriMode = HijriMode::managed;
    // Whole days added to the calculated Hijri date in the moonCalculation mode.
    int hijriOffset = 0;
    // The Hijri date advances at Maghrib instead of midnight.
    bool hijriChangesAtSunset = false;
    // The locale identifier in which times are written.
    QString language = QStringLiteral("en");

    // The zone named by timeZoneId, else `fallback` (the computer's current zone).
    QTimeZone zone(const QTimeZone& fallback) const;

    // One object with the field names as keys; "countryCode" left out when absent. Nothing when a number
    // is not finite (JSON cannot hold it) or the place is not on the globe (prayer::isPlaceOnEarth).
    std::optional<QJsonObject> toJson() const;
    // Every key but "countryCode" (which may be missing or null) must be present with its type; a
    // fractional "hijriOffset", an unknown case name or a place off the globe fails the whole document.
    // Unknown keys are ignored.
    static std::optional<PrayerSettings> fromJson(const QJsonObject& object);
    // The document's bytes (compact JSON), or nothing as toJson.
    std::optional<QByteArray> encoded() const;
    static std::optional<PrayerSettings> decode(const QByteArray& bytes);

    bool operator==(const PrayerSettings&) const = default;
};

// One month of the managed Hijri table.
struct HijriMonth {
    // The month's number in the Hijri year, 1 to 12 (9 is Ramadan).
    int order = 0;
    QString name;
    // The first and the last (inclusive) Gregorian day, "yyyy-MM-dd".
    QString start;
    QString end;
    // The Hijri year as decimal text.
    QString hijriYear;

    // {"order", "name", "start", "end", "hijri_year"}.
    QJsonObject toJson() const;
    static std::optional<HijriMonth> fromJson(const QJsonObject& object);

    bool operator==(const HijriMonth&) const = default;
};

namespace prayer {
// Whether a latitude and a longitude name a place: finite, latitude within ±90°, longitude within ±180°.
bool isPlaceOnEarth(double latitude, double longitude);
// The month table as a JSON array ("[]" when empty).
QByteArray encodeMonths(const QList<HijriMonth>& months);
// A JSON array of months, all keys required; a malformed element makes the whole table unreadable. An
// element whose order lies outside 1 to 12 is refused (left out) when the table loads.
std::optional<QList<HijriMonth>> decodeMonths(const QByteArray& bytes);
} // namespace prayer

// A Hijri date: day of the month (from 1), month (1 to 12, 9 being Ramadan) and year.
struct HijriDate {
    int day = 1;
    int month = 1;
    int year = 1;

    bool operator==(const HijriDate&) const = default;
};

// The prayer windows of several consecutive days around the instant it was built for, in time order:
// the previous day's isha, then every window of that day and of the two following days.
struct PrayerSchedule {
    PrayerSettings settings;
    QList<HijriMonth> months;
    QList<PrayerMoment> moments;
    // The calendar zone the schedule's days were taken in (the settings' zone, else the fallback).
    QTimeZone zone;

    // The schedule for `now` (see PrayerCalculation.h); `fallbackZone` stands for the computer's zone.
    static PrayerSchedule build(const PrayerSettings& settings, const QList<HijriMonth>& months, qint64 now,
                                const QTimeZone& fallbackZone);

    // The queries of the screens and the widget (PrayerQueries.cpp). A window covers its start and
    // excludes its end second.
    // The moments whose start lies on t's calendar day (in `zone`), in schedule order.
    QList<PrayerMoment> momentsOnSameDay(qint64 t) const;
    // The moment of any waqt (sunrise and zawal included) with start <= t < end; of two that overlap
    // (sunrise and zawal on a day the sun barely rises) the one that ends later, else the first.
    std::optional<PrayerMoment> currentMoment(qint64 t) const;
    // The same, passing over sunrise and zawal (duha counts).
    std::optional<PrayerMoment> currentPrayer(qint64 t) const;
    // The first moment, sunrise and zawal passed over, whose start is later than t.
    std::optional<PrayerMoment> nextPrayer(qint64 t) const;
    // The Hijri date shown at t (advancing at that day's Maghrib when hijriChangesAtSunset is on).
    HijriDate hijriDateAt(qint64 t) const;
};
