#include "prayer-core/PrayerRecords.h"

#include "platform/Paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

template<typename T, std::size_t N>
struct NameTable {
    std::array<std::pair<T, const char*>, N> rows;

    QString nameOf(T value) const
    {
        for (const auto& [case_, text] : rows) {
            if (case_ == value)
                return QString::fromLatin1(text);
        }
        return {};
    }

    std::optional<T> fromName(const QString& text) const
    {
        for (const auto& [case_, name] : rows) {
            if (text == QLatin1String(name))
                return case_;
        }
        return std::nullopt;
    }
};

constexpr NameTable<Waqt, 9> waqtNames{{{
    {Waqt::fajr, "fajr"},
    {Waqt::sunrise, "sunrise"},
    {Waqt::duha, "duha"},
    {Waqt::zawal, "zawal"},
    {Waqt::dhuhr, "dhuhr"},
    {Waqt::jumma, "jumma"},
    {Waqt::asr, "asr"},
    {Waqt::maghrib, "maghrib"},
    {Waqt::isha, "isha"},
}}};

constexpr NameTable<Madhab, 2> madhabNames{{{
    {Madhab::hanafi, "hanafi"},
    {Madhab::standard, "standard"},
}}};

constexpr NameTable<HijriMode, 2> hijriModeNames{{{
    {HijriMode::managed, "managed"},
    {HijriMode::moonCalculation, "moonCalculation"},
}}};

struct MethodRow {
    CalculationMethod method;
    const char* name;
    const char* displayName;
};

// The case names and the fixed English names, in the order the settings sheet lists them.
constexpr std::array<MethodRow, 15> methodRows{{
    {CalculationMethod::muslimWorldLeague, "muslimWorldLeague", "Muslim World League"},
    {CalculationMethod::karachi, "karachi", "University of Islamic Sciences, Karachi"},
    {CalculationMethod::tehran, "tehran", "Institute of Geophysics, University of Tehran"},
    {CalculationMethod::ummAlQura, "ummAlQura", "Umm Al-Qura"},
    {CalculationMethod::ummAlQura90, "ummAlQura90", "Umm Al-Qura (90 Minutes)"},
    {CalculationMethod::ummAlQura120, "ummAlQura120", "Umm Al-Qura (120 Minutes)"},
    {CalculationMethod::egyptian, "egyptian", "Egyptian General Authority of Survey"},
    {CalculationMethod::northAmerica, "northAmerica", "Islamic Society of North America"},
    {CalculationMethod::kuwait, "kuwait", "Kuwait"},
    {CalculationMethod::france, "france", "Union des Organisations Islamiques de France"},
    {CalculationMethod::singapore, "singapore", "Majlis Ugama Islam Singapura"},
    {CalculationMethod::turkey, "turkey", "Diyanet \u0130\u015fleri Ba\u015fkanl\u0131\u011f\u0131, Turkey"},
    {CalculationMethod::russia, "russia", "Spiritual Administration of Muslims of Russia"},
    {CalculationMethod::malaysia, "malaysia", "Jabatan Kemajuan Islam Malaysia"},
    {CalculationMethod::jafari, "jafari", "Shia Ithna-Ashari, Leva Institute, Qum"},
}};

// A JSON number that is a whole number within int's range; nothing for a fraction, another type or a
// number int cannot hold.
std::optional<int> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number)
        return std::nullopt;
    if (number < double(std::numeric_limits<int>::min()) || number > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(number);
}

std::optional<QString> stringMember(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<double> numberMember(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

namespace prayer {

std::array<CalculationMethod, 15> allCalculationMethods()
{
    std::array<CalculationMethod, 15> methods{};
    for (std::size_t i = 0; i < methodRows.size(); ++i)
        methods[i] = methodRows[i].method;
    return methods;
}

QString name(Waqt waqt) { return waqtNames.nameOf(waqt); }
QString name(Madhab madhab) { return madhabNames.nameOf(madhab); }
QString name(HijriMode mode) { return hijriModeNames.nameOf(mode); }

QString name(CalculationMethod method)
{
    for (const MethodRow& row : methodRows) {
        if (row.method == method)
            return QString::fromLatin1(row.name);
    }
    return {};
}

std::optional<Waqt> waqtFromName(const QString& text) { return waqtNames.fromName(text); }
std::optional<Madhab> madhabFromName(const QString& text) { return madhabNames.fromName(text); }
std::optional<HijriMode> hijriModeFromName(const QString& text) { return hijriModeNames.fromName(text); }

std::optional<CalculationMethod> methodFromName(const QString& text)
{
    for (const MethodRow& row : methodRows) {
        if (text == QLatin1String(row.name))
            return row.method;
    }
    return std::nullopt;
}

QString displayName(CalculationMethod method)
{
    for (const MethodRow& row : methodRows) {
        if (row.method == method)
            return QString::fromUtf8(row.displayName);
    }
    return {};
}

QString sharedPrayerDirectory(const platform::Paths& paths)
{
    if (const std::optional<QString> container = paths.appGroupContainer(QString::fromLatin1(prayerAppGroup)))
        return *container;
    return paths.applicationSupport() + QStringLiteral("/VeskRuzav/Prayer");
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
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<HijriMonth> months;
    const QJsonArray array = document.array();
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            return std::nullopt;
        const std::optional<HijriMonth> month = HijriMonth::fromJson(element.toObject());
        if (!month)
            return std::nullopt;
        // A month number no Hijri year has would name no month in the date texts: such an element is
        // left out, and the days it claims fall to the next covering month or to the calendar.
        if (month->order < 1 || month->order > 12)
            continue;
        months.append(*month);
    }
    return months;
}

} // namespace prayer

QJsonObject PrayerMoment::toJson() const
{
    return QJsonObject{{QStringLiteral("waqt"), prayer::name(waqt)},
                       {QStringLiteral("start"), start},
                       {QStringLiteral("end"), end}};
}

QTimeZone PrayerSettings::zone(const QTimeZone& fallback) const
{
    if (!timeZoneId.isEmpty()) {
        const QTimeZone named(timeZoneId.toUtf8());
        if (named.isValid())
            return named;
    }
    return fallback;
}

std::optional<QJsonObject> PrayerSettings::toJson() const
{
    if (!prayer::isPlaceOnEarth(latitude, longitude))
        return std::nullopt;
    QJsonObject object{
        {QStringLiteral("method"), prayer::name(method)},
        {QStringLiteral("madhab"), prayer::name(madhab)},
        {QStringLiteral("latitude"), latitude},
        {QStringLiteral("longitude"), longitude},
        {QStringLiteral("timeZoneId"), timeZoneId},
        {QStringLiteral("cityLabel"), cityLabel},
        {QStringLiteral("hijriMode"), prayer::name(hijriMode)},
        {QStringLiteral("hijriOffset"), hijriOffset},
        {QStringLiteral("hijriChangesAtSunset"), hijriChangesAtSunset},
        {QStringLiteral("language"), language},
    };
    if (countryCode)
        object.insert(QStringLiteral("countryCode"), *countryCode);
    return object;
}

std::optional<PrayerSettings> PrayerSettings::fromJson(const QJsonObject& object)
{
    const std::optional<QString> methodText = stringMember(object, "method");
    const std::optional<QString> madhabText = stringMember(object, "madhab");
    const std::optional<double> latitude = numberMember(object, "latitude");
    const std::optional<double> longitude = numberMember(object, "longitude");
    const std::optional<QString> timeZoneId = stringMember(object, "timeZoneId");
    const std::optional<QString> cityLabel = stringMember(object, "cityLabel");
    const std::optional<QString> modeText = stringMember(object, "hijriMode");
    const std::optional<int> offset = wholeNumber(object.value(QLatin1String("hijriOffset")));
    const QJsonValue atSunset = object.value(QLatin1String("hijriChangesAtSunset"));
    const std::optional<QString> language = stringMember(object, "language");
    if (!methodText || !madhabText || !latitude || !longitude || !timeZoneId || !cityLabel || !modeText || !offset
        || !atSunset.isBool() || !language || !prayer::isPlaceOnEarth(*latitude, *longitude))
        return std::nullopt;

    const std::optional<CalculationMethod> method = prayer::methodFromName(*methodText);
    const std::optional<Madhab> madhab = prayer::madhabFromName(*madhabText);
    const std::optional<HijriMode> mode = prayer::hijriModeFromName(*modeText);
    if (!method || !madhab || !mode)
        return std::nullopt;

    std::optional<QString> countryCode;
    const QJsonValue country = object.value(QLatin1String("countryCode"));
    if (country.isString())
        countryCode = country.toString();
    else if (!country.isUndefined() && !country.isNull())
        return std::nullopt;

    PrayerSettings settings;
    settings.method = *method;
    settings.madhab = *madhab;
    settings.latitude = *latitude;
    settings.longitude = *longitude;
    settings.timeZoneId = *timeZoneId;
    settings.cityLabel = *cityLabel;
    settings.countryCode = countryCode;
    settings.hijriMode = *mode;
    settings.hijriOffset = *offset;
    settings.hijriChangesAtSunset = atSunset.toBool();
    settings.language = *language;
    return settings;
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
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

bool prayer::isPlaceOnEarth(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90
        && std::fabs(longitude) <= 180;
}

QJsonObject HijriMonth::toJson() const
{
    return QJsonObject{{QStringLiteral("order"), order},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("start"), start},
                       {QStringLiteral("end"), end},
                       {QStringLiteral("hijri_year"), hijriYear}};
}

std::optional<HijriMonth> HijriMonth::fromJson(const QJsonObject& object)
{
    const std::optional<int> order = wholeNumber(object.value(QLatin1String("order")));
    const std::optional<QString> name = stringMember(object, "name");
    const std::optional<QString> start = stringMember(object, "start");
    const std::optional<QString> end = stringMember(object, "end");
    const std::optional<QString> hijriYear = stringMember(object, "hijri_year");
    if (!order || !name || !start || !end || !hijriYear)
        return std::nullopt;
    return HijriMonth{*order, *name, *start, *end, *hijriYear};
}
