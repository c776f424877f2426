/*
 * Keeps a few dates in two stores at once, works out from them what a pass may do at a given
 * moment, and remembers which sessions a pass stopped. EmergencyPass turns a key into a
 * MirroredDate with the right keep rule and leaves the reading and writing to it. The decision
 * reads neither store nor clock: a caller loads the dates first and hands them over with both
 * times. The running flag is separate from that decision and held in memory, while the skips live
 * in the defaults alone, under a day key.
 */
#include "blocking/EmergencyPass.h"

#include "account/KeychainAccess.h"

#include "blocking/JsonFields.h"
#include "blocking/UsageTracker.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Keychain.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace {

// The keychain copy: UTF-8 text of the seconds since 1970, a plain decimal number with nothing
// around it.
std::optional<QDateTime> keychainDate(platform::Keychain& keychain, const QString& service, const QString& account)
{
    platform::KeychainQuery query = keychainBaseQuery(service, account);
    query.returnData = true;
    QList<platform::KeychainItem> items;
    // A failed lookup and an empty result both read as no mirror, so a caller cannot tell a
    // refused item from a missing one.
    if (keychainCopyMatching(keychain, query, &items) != platform::keychain::success || items.isEmpty())
        return std::nullopt;
    const QString text = QString::fromUtf8(items.first().data);
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // Beyond about three million years a number is no date (and its milliseconds would not fit).
    if (!ok || !std::isfinite(seconds) || std::abs(seconds) > 1e14)
        return std::nullopt;
    // Rounding matters because the product can land just below a whole number: "12.345" has to
    // come back as 12345 ms, not 12344.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), QTimeZone::utc());
}

} // namespace

MirroredDate::MirroredDate(QString service, QString account, Keep keep)
    : m_service(std::move(service))
    , m_account(std::move(account))
    , m_keep(keep)
{
}

std::optional<QDateTime> MirroredDate::load(platform::Defaults& defaults, platform::Keychain& keychain) const
{
    const std::optional<QDateTime> mirrored = keychainDate(keychain, m_service, m_account);
    const std::optional<QDateTime> stored = defaults.date(m_account);
    // With one copy present that one is returned; with neither, `stored` is itself empty and
    // serves as the "no date" answer.
    if (!mirrored || !stored)
        return mirrored ? mirrored : stored;
    return m_keep == Keep::earlier ? std::min(*mirrored, *stored) : std::max(*mirrored, *stored);
}

std::optional<QDateTime> MirroredDate::loadWhenBoth(platform::Defaults& defaults, platform::Keychain& keychain) const
{
    const std::optional<QDateTime> mirrored = keychainDate(keychain, m_service, m_account);
    const std::optional<QDateTime> stored = defaults.date(m_account);
    if (!mirrored || !stored)
        return std::nullopt;
    return m_keep == Keep::earlier ? std::min(*mirrored, *stored) : std::max(*mirrored, *stored);
}

void MirroredDate::save(const std::optional<QDateTime>& date, platform::Defaults& defaults,
                        platform::Keychain& keychain) const
{
    const platform::KeychainQuery query = keychainBaseQuery(m_service, m_account);
    // Both copies have to go, since load would bring the date back from whichever one was left.
    if (!date) {
        keychainDelete(keychain, query);
        defaults.remove(m_account);
        return;
    }
    const QByteArray text = secondsText(*date);
    platform::KeychainQuery changes;
    changes.data = text;
    // Only "not found" leads to an add. After another failure the code goes on to the defaults
    // write below.
    if (keychainUpdate(keychain, query, changes) == platform::keychain::itemNotFound) {
        platform::KeychainQuery item = query;
        item.data = text;
        item.accessible = QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock);
        keychainAdd(keychain, item);
    }
    defaults.set(m_account, *date);
}

QByteArray MirroredDate::secondsText(const QDateTime& date)
{
    // The 'f' format rules out an exponent, and the shortest precision adds no padding: 1500 ms
    // gives "1.5" and 2000 ms gives "2".
    return QByteArray::number(double(date.toMSecsSinceEpoch()) / 1000.0, 'f', QLocale::FloatingPointShortest);
}

QString EmergencyPass::storageKey(Key key)
{
    // These texts name the entry in both stores, so changing one leaves the dates already saved
    // under the old text unread.
    switch (key) {
    case Key::lastClaimAt:
        return QStringLiteral("emergencyPass.lastClaimAt");
    case Key::expiryAt:
        return QStringLiteral("emergencyPass.expiryAt");
    case Key::lastRedemptionDate:
        return QStringLiteral("emergencyPass.lastRedemptionDate");
    case Key::maxDateSeen:
        return QStringLiteral("emergencyPass.maxDateSeen");
    }
    Q_UNREACHABLE();
}

MirroredDate EmergencyPass::mirror(Key key)
{
    return MirroredDate(QLatin1String(keychainService), storageKey(key),
                        key == Key::expiryAt ? MirroredDate::Keep::earlier : MirroredDate::Keep::later);
}

std::optional<QDateTime> EmergencyPass::load(Key key, platform::Defaults& defaults, platform::Keychain& keychain)
{
    return mirror(key).load(defaults, keychain);
}

void EmergencyPass::save(const std::optional<QDateTime>& date, Key key, platform::Defaults& defaults,
                         platform::Keychain& keychain)
{
    mirror(key).save(date, defaults, keychain);
}

EmergencyPass::Dates EmergencyPass::loadDates(platform::Defaults& defaults, platform::Keychain& keychain)
{
    // The order has to follow the members of Dates. They share one type, so a swapped pair would
    // still compile.
    return {load(Key::lastClaimAt, defaults, keychain), load(Key::expiryAt, defaults, keychain),
            load(Key::lastRedemptionDate, defaults, keychain)};
}

EmergencyPass::Decision EmergencyPass::decide(const QDateTime& now, const QDateTime& trusted, bool personal,
                                              const Dates& dates, const QTimeZone& zone)
{
    // Tested before the expiry, so a pass that is still stored as running reads as unavailable
    // here too. Equal times go on to the next rules.
    if (!personal || now < trusted)
        return Decision::makeUnavailable();
    // At the exact moment of the expiry the pass is already over. An expiry 5400 s ahead is
    // reported as 3600 s left.
    if (dates.expiryAt && trusted < *dates.expiryAt) {
        const double remaining = double(trusted.msecsTo(*dates.expiryAt)) / 1000.0;
        return Decision::makeActive(std::min(remaining, double(passLength.count())));
    }
    // After 604799 s the answer is still no, at 604800 s it is yes. A claim stamped later than the
    // trusted time gives a negative count and so also blocks.
    const bool canClaim = !dates.lastClaimAt || dates.lastClaimAt->secsTo(trusted) >= claimPeriod.count();
    // Day keys sort like the days: a redemption stamped on a later day than the trusted one (the clock
    // was ahead then) does not free today's code.
    const bool canRedeem = !dates.lastRedemptionDate
        || UsageTracker::dayKey(trusted, zone) > UsageTracker::dayKey(*dates.lastRedemptionDate, zone);
    // canClaim is false only when lastClaimAt holds a date, which is what allows the dereference
    // here.
    return Decision::makeIdle(canClaim, canRedeem,
                              canClaim ? std::nullopt : std::optional(dates.lastClaimAt->addSecs(claimPeriod.count())));
}

EmergencyPass::EmergencyPass(platform::Defaults& defaults, platform::Keychain& keychain, const platform::Clock& clock)
    : m_defaults(defaults)
    , m_keychain(keychain)
    , m_clock(clock)
{
}

bool EmergencyPass::isActive() const
{
    // The first answer is kept, so the flag does not fall by itself when the expiry passes;
    // setActive has to change it.
    if (!m_active) {
        const std::optional<QDateTime> expiry = load(Key::expiryAt, m_defaults, m_keychain);
        m_active = expiry && *expiry > m_clock.now();
    }
    return *m_active;
}

void EmergencyPass::setActive(bool active) { m_active = active; }

QJsonObject EmergencyPassSkips::Mark::toJson() const
{
    return QJsonObject{{QStringLiteral("day"), day}, {QStringLiteral("ids"), blockingjson::sortedArray(ids)}};
}

std::optional<EmergencyPassSkips::Mark> EmergencyPassSkips::Mark::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "EmergencyPassSkips.Mark", error);
    Mark mark;
    QStringList ids;
    // The mark may be half filled when a member fails to read, so it is returned only after both
    // succeeded.
    if (!fields.isObject() || !fields.required("day", mark.day) || !fields.required("ids", ids))
        return std::nullopt;
    mark.ids = QSet<QString>(ids.begin(), ids.end());
    return mark;
}

EmergencyPassSkips::EmergencyPassSkips(platform::Defaults& defaults, const platform::Clock& clock)
    : m_defaults(defaults)
    , m_clock(clock)
{
}

void EmergencyPassSkips::mark(const QSet<QString>& ids, const QDateTime& date)
{
    if (ids.isEmpty())
        return;
    // The day is fixed as text when the mark is written, and isSkipped builds its key the same
    // way, so the two compare as plain strings.
    const Mark mark{UsageTracker::dayKey(date, m_clock.timeZone()), ids};
    m_defaults.set(QLatin1String(storageKey), QJsonDocument(mark.toJson()).toJson(QJsonDocument::Compact));
}

bool EmergencyPassSkips::isSkipped(const QString& id, const QDateTime& date) const
{
    const std::optional<QByteArray> bytes = m_defaults.data(QLatin1String(storageKey));
    if (!bytes)
        return false;
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const std::optional<Mark> mark = Mark::fromJson(document.object());
    // Nothing deletes an old mark: on the next day its key no longer matches and it simply stops
    // counting.
    return mark && mark->day == UsageTracker::dayKey(date, m_clock.timeZone()) && mark->ids.contains(id);
}

bool EmergencyPassSkips::isSkippedToday(const QString& id) const { return isSkipped(id, m_clock.now()); }
