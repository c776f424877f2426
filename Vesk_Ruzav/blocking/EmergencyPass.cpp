#include "blocking/EmergencyPass.h"

#include "blocking/JsonFields.h"
#include "blocking/UsageTracker.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Keychain.h"

#include <QJsonDocument>

#include <cmath>

namespace {

// The keychain copy: UTF-8 text of the seconds since 1970, a plain decimal number with nothing
// around it.
std::optional<QDateTime> keychainDate(platform::Keychain& keychain, const QString& account)
{
    platform::KeychainQuery query = platform::KeychainQuery::item(QLatin1String(EmergencyPass::keychainService), account);
    query.returnData = true;
    QList<platform::KeychainItem> items;
    if (keychain.copyMatching(query, &items) != platform::keychain::success || items.isEmpty())
        return std::nullopt;
    const QString text = QString::fromUtf8(items.first().data);
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), QTimeZone::utc());
}

} // namespace

QString EmergencyPass::storageKey(Key key)
{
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

std::optional<QDateTime> EmergencyPass::load(Key key, platform::Defaults& defaults, platform::Keychain& keychain)
{
    const QString account = storageKey(key);
    const std::optional<QDateTime> mirrored = keychainDate(keychain, account);
    const std::optional<QDateTime> stored = defaults.date(account);
    if (!mirrored || !stored)
        return mirrored ? mirrored : stored;
    if (key == Key::expiryAt)
        return std::min(*mirrored, *stored);
    return std::max(*mirrored, *stored);
}

EmergencyPass::EmergencyPass(platform::Defaults& defaults, platform::Keychain& keychain, const platform::Clock& clock)
    : m_defaults(defaults)
    , m_keychain(keychain)
    , m_clock(clock)
{
}

bool EmergencyPass::isActive() const
{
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
    return mark && mark->day == UsageTracker::dayKey(date, m_clock.timeZone()) && mark->ids.contains(id);
}

bool EmergencyPassSkips::isSkippedToday(const QString& id) const { return isSkipped(id, m_clock.now()); }
