/*
 * Turns the phone's JSON record into typed values, writes its policy back to JSON, and answers
 * questions about the record, such as whether the filter runs or which location note applies. The
 * readers stop at the first fault, describe it through the error pointer and return false or an
 * empty optional, so they can be chained with ||. Bytes enter through fromJsonData(), which passes
 * the object to ManagedDevice::fromJson(); that calls the readers for the nested parts. A fault in
 * a strict member loses the whole record, one in a tolerant member only that member. Location
 * pages are parsed separately by managedLocationPage().
 */
#include "managed/ManagedDevice.h"

#include "backend/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QTimeZone>

#include <limits>

using namespace accountjson;

namespace {

// A whole number that fits an int (battery percent, location codes, minutes).
bool readOptionalInt(const QJsonObject& object, const QString& key, std::optional<int>& out, QString* error)
{
    // Read as 64 bits first, so a value that does not fit is reported instead of being cut:
    // 3000000000 is above the int maximum of 2147483647 and fails. The output is cleared
    // beforehand, so a failure leaves it empty.
    std::optional<qint64> wide;
    out.reset();
    if (!readOptionalInt64(object, key, wide, error))
        return false;
    if (wide && (*wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max()))
        return fail(error, mistyped(key, "a whole number in range"));
    if (wide)
        out = int(*wide);
    return true;
}

bool readNumber(const QJsonObject& object, const QString& key, double& out, QString* error)
{
    const QJsonValue value = object.value(key);
    // Null counts as missing here, since the number is required. A number written as text is a
    // type fault and is not converted.
    if (value.isUndefined() || value.isNull())
        return fail(error, missing(key));
    if (!value.isDouble())
        return fail(error, mistyped(key, "a number"));
    out = value.toDouble();
    return true;
}

bool readOptionalDate(const QJsonObject& object, const QString& key, std::optional<QDateTime>& out, QString* error)
{
    std::optional<QString> text;
    out.reset();
    if (!readOptionalText(object, key, text, error))
        return false;
    if (!text)
        return true;
    // An absent date is fine, but one that is present and cannot be parsed is a fault.
    out = parseManagedDate(*text);
    if (!out)
        return fail(error, QStringLiteral("the member \"%1\" is not a date").arg(key));
    return true;
}

// A required list of texts.
bool readTexts(const QJsonObject& object, const QString& key, QStringList& out, QString* error)
{
    QJsonArray array;
    if (!readArray(object, key, array, error))
        return false;
    out.clear();
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // One element that is not text rejects the list, and the fault names its position, such as
        // sites[2]. The output then still holds the elements before it, so a caller must discard
        // it on failure.
        if (!array.at(i).isString())
            return nested(error, QStringLiteral("%1[%2]").arg(key).arg(i), QStringLiteral("the value is not text"));
        out << array.at(i).toString();
    }
    return true;
}

// An optional nested record: missing or null reads as absent; otherwise `read` must succeed.
template <typename T, typename Read>
bool readOptionalRecord(const QJsonObject& object, const QString& key, std::optional<T>& out, QString* error, Read read)
{
    out.reset();
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    // The inner reader always gets a real string to write to, even when the caller passes a null
    // error. Its message is then handed on together with the key. On failure the output is left
    // empty.
    QString fault;
    out = read(value, &fault);
    if (!out)
        return nested(error, key, fault);
    return true;
}

std::optional<ManagedDevice::Step> readStep(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    ManagedDevice::Step step;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("state"), step.state, error))
        return std::nullopt;
    return step;
}

// Each step may be absent, but a present step with a fault fails the whole setup.
// ManagedDevice::fromJson() then drops the setup, and isFilterActive() answers false.
std::optional<ManagedDevice::Setup> readSetup(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    ManagedDevice::Setup setup;
    if (!readObject(value, object, error) || !readOptionalRecord(object, QStringLiteral("app"), setup.app, error, readStep)
        || !readOptionalRecord(object, QStringLiteral("config"), setup.config, error, readStep)
        || !readOptionalRecord(object, QStringLiteral("vpn"), setup.vpn, error, readStep)
        || !readOptionalBool(object, QStringLiteral("openApp"), setup.openApp, error))
        return std::nullopt;
    return setup;
}

// Battery and time stand or fall together: an unreadable batteryAt also discards a good battery
// value.
std::optional<ManagedDevice::Info> readInfo(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    ManagedDevice::Info info;
    if (!readObject(value, object, error) || !readOptionalInt(object, QStringLiteral("battery"), info.battery, error)
        || !readOptionalDate(object, QStringLiteral("batteryAt"), info.batteryAt, error))
        return std::nullopt;
    return info;
}

std::optional<ManagedDevice::Phone> readPhone(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    ManagedDevice::Phone phone;
    if (!readObject(value, object, error) || !readOptionalRecord(object, QStringLiteral("info"), phone.info, error, readInfo))
        return std::nullopt;
    return phone;
}

std::optional<ManagedDevice::Location> readLocation(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    ManagedDevice::Location location;
    if (!readObject(value, object, error) || !readOptionalInt(object, QStringLiteral("state"), location.state, error)
        || !readOptionalDate(object, QStringLiteral("lastAt"), location.lastAt, error))
        return std::nullopt;
    return location;
}

// Only the name may be absent; ManagedBlockerModel::appName() then asks the icons for one.
std::optional<ManagedDevice::App> readApp(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    ManagedDevice::App app;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), app.id, error)
        || !readOptionalText(object, QStringLiteral("name"), app.name, error)
        || !readBool(object, QStringLiteral("pending"), app.pending, error)
        || !readBool(object, QStringLiteral("apple"), app.apple, error))
        return std::nullopt;
    return app;
}

} // namespace

// Accepts one strict form and returns the instant in UTC. A space in place of the "T", an offset
// without a colon or a missing zone gives an empty result, not a guess at local time.
std::optional<QDateTime> parseManagedDate(const QString& text)
{
    // Full date, "T", time with colons, optional fraction, "Z" or an offset with a colon.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,9}))?(?:(Z)|([+-])(\\d{2}):(\\d{2}))$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    int milliseconds = 0;
    // The fraction is padded and cut to three digits: ".5" becomes "500" and means 500 ms, where a
    // plain conversion would give 5 ms. ".123456" becomes 123, cut rather than rounded.
    if (match.hasCaptured(7))
        milliseconds = match.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toInt();
    const QTime time(number(4), number(5), number(6), milliseconds);
    // The pattern only checks for digits, so this is where February 30 or the hour 24 is refused.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    // Without a "Z" the offset groups are present. For "-05:30" the sum is 18000 + 1800 seconds,
    // negated to -19800, so 10:00 there becomes 15:30 UTC.
    if (!match.hasCaptured(8)) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 3600 + minutes * 60) * (match.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    const QDateTime at(date, time, QTimeZone(offsetSeconds));
    // Offsets up to 23:59 pass the check above, but QTimeZone supports a narrower range; beyond it
    // the zone, and with it the date, is invalid.
    if (!at.isValid())
        return std::nullopt;
    return at.toUTC();
}

QJsonObject ManagedDevice::Policy::toJson() const
{
    QJsonObject object{
        {QStringLiteral("level"), level},
        {QStringLiteral("paused"), paused},
        {QStringLiteral("sites"), QJsonArray::fromStringList(sites)},
        {QStringLiteral("blockedApps"), QJsonArray::fromStringList(blockedApps)},
        {QStringLiteral("approveNewApps"), approveNewApps},
    };
    // Absent optional members stay absent, so reading the result back gives the same policy.
    // body() fills them in instead.
    if (location)
        object.insert(QStringLiteral("location"), *location);
    if (locationEvery)
        object.insert(QStringLiteral("locationEvery"), *locationEvery);
    return object;
}

std::optional<ManagedDevice::Policy> ManagedDevice::Policy::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Policy policy;
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("level"), policy.level, error)
        || !readBool(object, QStringLiteral("paused"), policy.paused, error)
        || !readTexts(object, QStringLiteral("sites"), policy.sites, error)
        || !readTexts(object, QStringLiteral("blockedApps"), policy.blockedApps, error)
        || !readBool(object, QStringLiteral("approveNewApps"), policy.approveNewApps, error)
        || !readOptionalBool(object, QStringLiteral("location"), policy.location, error)
        || !readOptionalInt(object, QStringLiteral("locationEvery"), policy.locationEvery, error))
        return std::nullopt;
    return policy;
}

// Unlike toJson(), this includes the revision the caller passes and always writes both location
// members. A policy that has neither yields false for location and 2 for locationEvery.
QJsonObject ManagedDevice::Policy::body(qint64 rev) const
{
    return QJsonObject{
        {QStringLiteral("policyRev"), rev},
        {QStringLiteral("level"), level},
        {QStringLiteral("paused"), paused},
        {QStringLiteral("sites"), QJsonArray::fromStringList(sites)},
        {QStringLiteral("blockedApps"), QJsonArray::fromStringList(blockedApps)},
        {QStringLiteral("approveNewApps"), approveNewApps},
        {QStringLiteral("location"), location.value_or(false)},
        {QStringLiteral("locationEvery"), locationEvery.value_or(2)},
    };
}

// Only asked may be absent; a point lacking its time, position or accuracy is refused.
std::optional<ManagedDevice::Point> ManagedDevice::Point::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Point point;
    if (!readObject(value, object, error) || !readInt64(object, QStringLiteral("t"), point.t, error)
        || !readNumber(object, QStringLiteral("lat"), point.lat, error)
        || !readNumber(object, QStringLiteral("lng"), point.lng, error)
        || !readNumber(object, QStringLiteral("acc"), point.acc, error)
        || !readOptionalInt64(object, QStringLiteral("asked"), point.asked, error))
        return std::nullopt;
    return point;
}

std::optional<ManagedDevice> ManagedDevice::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    ManagedDevice device;
    // The strict members, in order; the first fault fails the record.
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("state"), device.state, error)
        || !readOptionalRecord(object, QStringLiteral("policy"), device.policy, error,
                               [](const QJsonValue& v, QString* e) { return Policy::fromJson(v, e); })
        || !readOptionalInt64(object, QStringLiteral("policyRev"), device.policyRev, error)
        || !readOptionalText(object, QStringLiteral("protection"), device.protection, error)
        || !readOptionalBool(object, QStringLiteral("screenTime"), device.screenTime, error)
        || !readOptionalBool(object, QStringLiteral("limitsReady"), device.limitsReady, error))
        return std::nullopt;
    // A missing or null list leaves apps empty as an optional, which keeps "no list given" apart
    // from a list with no entries. A present list is strict, and a fault in it fails the record.
    const QJsonValue apps = object.value(QStringLiteral("apps"));
    if (!apps.isUndefined() && !apps.isNull()) {
        QList<App> list;
        if (!readList(object, QStringLiteral("apps"), list, error, readApp))
            return std::nullopt;
        device.apps = std::move(list);
    }

    // The tolerant members: a fault blanks that member only.
    if (!readOptionalRecord(object, QStringLiteral("phone"), device.phone, nullptr, readPhone))
        device.phone.reset();
    // Null is passed as the error for these members, so a dropped one leaves no message on a
    // record that succeeds. Without a setup, both isFilterActive() and isProfileApplied() are
    // false.
    if (!readOptionalRecord(object, QStringLiteral("setup"), device.setup, nullptr, readSetup))
        device.setup.reset();
    if (!readOptionalDate(object, QStringLiteral("lastPollAt"), device.lastPollAt, nullptr))
        device.lastPollAt.reset();
    if (!readOptionalRecord(object, QStringLiteral("location"), device.location, nullptr, readLocation))
        device.location.reset();
    return device;
}

std::optional<ManagedDevice> ManagedDevice::fromJsonData(const QByteArray& body, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(error, parseError.errorString());
        return std::nullopt;
    }
    // An array at the top level is valid JSON but not a record, so it needs its own message. An
    // empty body already failed as a parse error.
    if (!document.isObject()) {
        fail(error, QStringLiteral("the value is not an object"));
        return std::nullopt;
    }
    return fromJson(document.object(), error);
}

bool ManagedDevice::isFilterActive() const
{
    // The tunnel step must be applied and protection must not be "silent". An absent protection
    // becomes an empty text, which does not count as silent.
    return setup && setup->vpn && setup->vpn->state == QLatin1String("applied")
        && protection.value_or(QString()) != QLatin1String("silent");
}

bool ManagedDevice::isProfileApplied() const
{
    return setup && setup->app && setup->app->state == QLatin1String("applied") && setup->config
        && setup->config->state == QLatin1String("applied");
}

bool ManagedDevice::isEnrolled() const
{
    // The state alone is not enough: both the policy and its revision must be present. The
    // revision is tested for presence, so a revision of 0 counts.
    return state == QLatin1String("enrolled") && policy && policyRev;
}

std::optional<int> ManagedDevice::recentBattery(const QDateTime& now) const
{
    // A battery value without its time cannot be judged for age, so it is withheld.
    if (!phone || !phone->info || !phone->info->battery || !phone->info->batteryAt)
        return std::nullopt;
    // Strictly less than six hours old: a reading exactly six hours old is no longer shown.
    constexpr qint64 limitMs = 21'600'000;
    // The difference is negative when the reading is later than now. A phone clock five minutes
    // ahead gives -300000, which passes as recent.
    if (phone->info->batteryAt->msecsTo(now) >= limitMs)
        return std::nullopt;
    return phone->info->battery;
}

ManagedDevice::LocationNote ManagedDevice::locationNote() const
{
    using Kind = LocationNote::Kind;
    // The policy is checked first: when it turns location off or does not mention it, the note is
    // "off" whatever the phone last reported.
    if (!policy || !policy->location.value_or(false))
        return {Kind::off, {}};
    // Location is wanted, but the phone has reported no state for it.
    if (!location || !location->state)
        return {Kind::update, {}};
    switch (*location->state) {
    case 2:
        // Only this case carries a time. The same state without one means there is nothing to
        // date, so the note is "empty".
        if (location->lastAt)
            return {Kind::updated, *location->lastAt};
        return {Kind::empty, {}};
    case 4:
        return {Kind::precise, {}};
    // Every other code, including ones this switch does not know, leads to the permission note.
    default:
        return {Kind::permission, {}};
    }
}

std::optional<QList<ManagedDevice::Point>> managedLocationPage(const QByteArray& body)
{
    const std::optional<QJsonObject> object = jsonObjectOf(body);
    if (!object)
        return std::nullopt;
    QList<ManagedDevice::Point> points;
    // A failed read discards the page instead of returning the points read so far, and the reason
    // is not kept. The caller can thus tell a bad page from one without points.
    if (!readList(*object, QStringLiteral("points"), points, nullptr,
                  [](const QJsonValue& v, QString* e) { return ManagedDevice::Point::fromJson(v, e); }))
        return std::nullopt;
    return points;
}

QString ManagedDevice::LocationNote::kindName(Kind kind)
{
    // There is no default label, so compilers that check enum switches can point out a kind added
    // without a name. The return after the switch covers values outside the enumeration.
    switch (kind) {
    case Kind::updated:
        return QStringLiteral("updated");
    case Kind::off:
        return QStringLiteral("off");
    case Kind::permission:
        return QStringLiteral("permission");
    case Kind::precise:
        return QStringLiteral("precise");
    case Kind::update:
        return QStringLiteral("update");
    case Kind::empty:
        return QStringLiteral("empty");
    }
    return QStringLiteral("off");
}
