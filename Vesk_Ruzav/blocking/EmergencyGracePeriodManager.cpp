/*
 * Keeps two separate things in the defaults: the running grace period (end, duration and code) and
 * a JSON list of active emergency codes. The grace period is mirrored in members, loaded once by
 * the constructor and then checked by a repeating timer, which clears it when its end is reached.
 * The code list has no mirror: each operation reads it afresh, filters out expired entries and
 * writes the whole list back. The timer does not touch that list, so expired codes stay stored
 * until the next write or dropExpiredCodes().
 */
#include "blocking/EmergencyGracePeriodManager.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/JsonCoding.h"
#include "platform/StoredJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

EmergencyGracePeriodManager*& sharedEmergencyGracePeriodManager()
{
    static EmergencyGracePeriodManager* instance = nullptr;
    return instance;
}

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The bound lies just under 2^53 (about 9.007e15), up to which a double holds each whole
    // number exactly, so the cast loses nothing. 30.0 passes; 30.5 and 1e16 do not.
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

} // namespace

bool EmergencyCodeData::operator==(const EmergencyCodeData& other) const
{
    // The dates compare as instants, so the same moment expressed in two time zones counts as
    // equal.
    return id == other.id && code == other.code && durationMinutes == other.durationMinutes
        && generatedAt == other.generatedAt && expiresAt == other.expiresAt
        && normalizedTimestamp == other.normalizedTimestamp;
}

QJsonObject EmergencyCodeData::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), platform::json::fromUuid(id)},
        {QStringLiteral("code"), code},
        {QStringLiteral("durationMinutes"), durationMinutes},
        {QStringLiteral("generatedAt"), platform::json::fromDate(generatedAt)},
        {QStringLiteral("expiresAt"), platform::json::fromDate(expiresAt)},
        {QStringLiteral("normalizedTimestamp"), double(normalizedTimestamp)},
    };
}

std::optional<EmergencyCodeData> EmergencyCodeData::fromJson(const QJsonObject& object)
{
    const auto id = platform::json::toUuid(object.value(QStringLiteral("id")));
    const QJsonValue code = object.value(QStringLiteral("code"));
    const auto duration = wholeNumber(object.value(QStringLiteral("durationMinutes")));
    const auto generatedAt = platform::json::toDate(object.value(QStringLiteral("generatedAt")));
    const auto expiresAt = platform::json::toDate(object.value(QStringLiteral("expiresAt")));
    const auto timestamp = wholeNumber(object.value(QStringLiteral("normalizedTimestamp")));
    // One missing or mistyped field rejects the record; no defaults are filled in. The int range
    // is tested on the 64-bit value because the narrowing below would otherwise change a larger
    // number silently.
    if (!id || !code.isString() || !duration || *duration < INT_MIN || *duration > INT_MAX || !generatedAt
        || !expiresAt || !timestamp)
        return std::nullopt;
    return EmergencyCodeData{*id, code.toString(), int(*duration), *generatedAt, *expiresAt, *timestamp};
}

QByteArray EmergencyCodeData::encodeList(const QList<EmergencyCodeData>& codes)
{
    QJsonArray array;
    for (const EmergencyCodeData& code : codes)
        array.append(code.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// All or nothing: a single bad record fails the whole list, and the error text gives its index
// counted from 0. An empty array is valid and gives an empty list. The error pointer may be null.
std::optional<QList<EmergencyCodeData>> EmergencyCodeData::decodeList(const QByteArray& bytes, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON array");
        return std::nullopt;
    }
    QList<EmergencyCodeData> codes;
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const std::optional<EmergencyCodeData> code = EmergencyCodeData::fromJson(array.at(i).toObject());
        // toObject() turns a non-object element into an empty object, which fromJson() refuses as
        // well.
        if (!array.at(i).isObject() || !code) {
            if (error)
                *error = QStringLiteral("record %1 is incomplete").arg(i);
            return std::nullopt;
        }
        codes.append(*code);
    }
    return codes;
}

bool EmergencyCodeData::isExpiringSoon(const QDateTime& now) const
{
    const qint64 left = std::max<qint64>(0, now.msecsTo(expiresAt) / 1000);
    // The division drops the rest, so "soon" means under ten minutes: 599 s gives 9 and counts,
    // 600 s gives 10 and does not. The second test is needed because an expired code is clamped to
    // 0 s and would otherwise pass.
    return left / 60 <= 9 && now <= expiresAt;
}

QString EmergencyCodeData::remainingTimeText(const QDateTime& now) const
{
    // Past the expiry the text stays at "0s" and does not go negative.
    const qint64 s = std::max<qint64>(0, now.msecsTo(expiresAt) / 1000);
    if (s < 60)
        return QStringLiteral("%1s").arg(s);
    // 125 s reads "2m 05s". From an hour on the seconds are dropped: 3900 s reads "1h 05m".
    if (s < 3600)
        return QStringLiteral("%1m %2s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1h %2m").arg(s / 3600).arg((s % 3600) / 60, 2, 10, QLatin1Char('0'));
}

EmergencyGracePeriodManager::EmergencyGracePeriodManager(platform::Defaults& standardDefaults,
                                                         platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_defaults(standardDefaults)
    , m_clock(clock)
{
    // Loaded before the timer starts, so a period that ended while the app was not running is
    // cleared here and does not wait for the first tick.
    loadGracePeriod();
    m_cleanupTimer = m_clock.repeating(cleanupInterval, [this] { checkGracePeriod(); });
}

EmergencyGracePeriodManager::~EmergencyGracePeriodManager() = default;

QList<EmergencyCodeData> EmergencyGracePeriodManager::storedCodes() const
{
    return platform::loadStoredJson<QList<EmergencyCodeData>>(
        m_defaults, m_clock, QLatin1String(activeCodesKey),
        [](const QByteArray& bytes, QString* error) { return EmergencyCodeData::decodeList(bytes, error); });
}

QList<EmergencyCodeData> EmergencyGracePeriodManager::activeCodes() const
{
    const QDateTime now = m_clock.now();
    QList<EmergencyCodeData> codes = storedCodes();
    // A code is still active at the exact instant of its expiry and gone after it. Only the
    // returned copy is filtered; the stored list stays as it is.
    codes.removeIf([&](const EmergencyCodeData& code) { return now > code.expiresAt; });
    return codes;
}

bool EmergencyGracePeriodManager::addActiveCode(const EmergencyCodeData& code)
{
    // Works on the unexpired codes, so expired ones neither use up the limit nor block the same
    // code from being added again, and the save below removes them from storage.
    QList<EmergencyCodeData> codes = activeCodes();
    if (codes.size() >= maxActiveCodes) {
        platform::consoleLine(
            QStringLiteral("[GracePeriod] Cannot add code - max active codes (%1) reached").arg(maxActiveCodes));
        return false;
    }
    for (const EmergencyCodeData& stored : codes) {
        if (stored.code == code.code) {
            platform::consoleLine(QStringLiteral("[GracePeriod] Code already exists in active codes"));
            return false;
        }
    }
    codes.append(code);
    saveActiveCodes(codes);
    platform::consoleLine(QStringLiteral("[GracePeriod] Added active code. Total active: %1").arg(codes.size()));
    return true;
}

void EmergencyGracePeriodManager::removeActiveCode(const QString& code)
{
    // The list is written back even when no entry matches, which also drops expired codes.
    QList<EmergencyCodeData> codes = activeCodes();
    codes.removeIf([&](const EmergencyCodeData& stored) { return stored.code == code; });
    saveActiveCodes(codes);
    platform::consoleLine(QStringLiteral("[GracePeriod] Removed active code. Total active: %1").arg(codes.size()));
}

void EmergencyGracePeriodManager::saveActiveCodes(const QList<EmergencyCodeData>& codes)
{
    for (const EmergencyCodeData& code : codes) {
        // Dates are checked before anything is written, since decodeList() gives up the whole list
        // over one unreadable record. On refusal the list stored earlier stays in place.
        if (!code.generatedAt.isValid() || !code.expiresAt.isValid()) {
            platform::consoleLine(QStringLiteral("[GracePeriod] Failed to encode active codes"));
            return;
        }
    }
    m_defaults.set(QLatin1String(activeCodesKey), EmergencyCodeData::encodeList(codes));
}

bool EmergencyGracePeriodManager::dropExpiredCodes()
{
    const QList<EmergencyCodeData> stored = storedCodes();
    const QDateTime now = m_clock.now();
    QList<EmergencyCodeData> active = stored;
    active.removeIf([&](const EmergencyCodeData& code) { return now > code.expiresAt; });
    // Filtering can only shrink the list, so equal sizes mean nothing had expired and the write is
    // skipped.
    if (active.size() == stored.size())
        return false;
    saveActiveCodes(active);
    return true;
}

EmergencyGracePeriodManager* EmergencyGracePeriodManager::shared()
{
    return sharedEmergencyGracePeriodManager();
}

void EmergencyGracePeriodManager::setShared(EmergencyGracePeriodManager* instance)
{
    sharedEmergencyGracePeriodManager() = instance;
}

void EmergencyGracePeriodManager::loadGracePeriod()
{
    // The end is seconds since 1970; 0 or less (or no number) counts as no end.
    const double end = m_defaults.doubleValue(QLatin1String(gracePeriodEndKey));
    // Rounded to whole milliseconds, so the fraction survives: 1700000000.5 becomes 1700000000500.
    // The finite test comes first because llround() has no defined result for infinity or NaN.
    if (std::isfinite(end) && end > 0)
        m_gracePeriodEndTime = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(end * 1000.0)), QTimeZone::utc());
    m_gracePeriodDuration = int(m_defaults.integer(QLatin1String(gracePeriodDurationKey)));
    m_activeCode = m_defaults.string(QLatin1String(activeCodeKey));
    // Must come last: if the end has passed, the check clears the duration and code read just
    // above along with their stored keys.
    checkGracePeriod();
}

void EmergencyGracePeriodManager::checkGracePeriod()
{
    if (!m_gracePeriodEndTime) {
        setInGracePeriod(false);
        return;
    }
    // The period is over at the exact instant of its end, unlike a code, which still holds at its
    // expiry.
    if (m_clock.now() >= *m_gracePeriodEndTime) {
        clearGracePeriod();
        return;
    }
    setInGracePeriod(true);
}

void EmergencyGracePeriodManager::setInGracePeriod(bool value)
{
    // The check runs on each timer tick; without this return, listeners would be signalled every
    // time with nothing changed.
    if (m_isInGracePeriod == value)
        return;
    m_isInGracePeriod = value;
    emit isInGracePeriodChanged();
}

void EmergencyGracePeriodManager::clearUsedCodes()
{
    m_defaults.remove(QLatin1String(usedCodesKey));
    platform::consoleLine(QStringLiteral("[GracePeriod] Cleared all used codes"));
}

void EmergencyGracePeriodManager::clearActiveCodes()
{
    m_defaults.remove(QLatin1String(activeCodesKey));
    platform::consoleLine(QStringLiteral("[GracePeriod] Cleared all active codes"));
}

// Ends the period in storage first and then in the members, signalling only those that really
// change, so calling it with no period running emits nothing. The lists of active and used codes
// are left alone.
void EmergencyGracePeriodManager::clearGracePeriod()
{
    m_defaults.remove(QLatin1String(gracePeriodEndKey));
    m_defaults.remove(QLatin1String(gracePeriodDurationKey));
    m_defaults.remove(QLatin1String(activeCodeKey));

    if (m_gracePeriodEndTime) {
        m_gracePeriodEndTime.reset();
        emit gracePeriodEndTimeChanged();
    }
    if (m_gracePeriodDuration != 0) {
        m_gracePeriodDuration = 0;
        emit gracePeriodDurationChanged();
    }
    if (m_activeCode) {
        m_activeCode.reset();
        emit activeCodeChanged();
    }
    // Comes after the other resets, so whoever hears isInGracePeriodChanged finds the end,
    // duration and code already empty. Listeners to the earlier signals still see the period as
    // running.
    setInGracePeriod(false);
    platform::consoleLine(QStringLiteral("[GracePeriod] Grace period cleared"));
}
