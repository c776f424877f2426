#include "blocking/OrgMindfulPause.h"

#include "blocking/BlockingPolicyChanged.h"
#include "blocking/OrgAppBlocks.h"
#include "blocking/OrgPolicy.h"
#include "blocking/UsageTracker.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString mindfulPauseFeature = QStringLiteral("mindful_pause");

// A JSON number that is a whole value within the range of qint64.
std::optional<qint64> exactInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const qint64 number = value.toInteger(0);
    if (number != value.toInteger(1))
        return std::nullopt;
    return number;
}

std::optional<qint64> metadataInteger(const std::optional<RestrictionMetadata>& metadata, const QString& member)
{
    if (!metadata)
        return std::nullopt;
    const auto it = metadata->constFind(member);
    return it == metadata->constEnd() ? std::nullopt : OrgAppBlocks::decimalInteger(*it);
}

bool setError(QString* error, const QString& reason)
{
    if (error)
        *error = QStringLiteral("OrgMindfulPause.Policy: ") + reason;
    return false;
}

} // namespace

// MARK: - Policy

QByteArray OrgMindfulPause::Policy::toJson() const
{
    QJsonObject appLimits;
    for (auto it = apps.begin(); it != apps.end(); ++it)
        appLimits.insert(it.key(), it.value());
    QJsonObject object{{QStringLiteral("apps"), appLimits}};
    if (pauseSeconds)
        object.insert(QStringLiteral("pauseSeconds"), *pauseSeconds);
    if (graceSeconds)
        object.insert(QStringLiteral("graceSeconds"), *graceSeconds);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<OrgMindfulPause::Policy> OrgMindfulPause::Policy::fromJson(const QByteArray& bytes, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        setError(error, QStringLiteral("not a JSON object"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue appLimits = object.value(QStringLiteral("apps"));
    if (!appLimits.isObject()) {
        setError(error, QStringLiteral("\"apps\" is missing or not an object"));
        return std::nullopt;
    }
    Policy policy;
    const QJsonObject limits = appLimits.toObject();
    for (auto it = limits.begin(); it != limits.end(); ++it) {
        const std::optional<qint64> limit = exactInteger(it.value());
        if (!limit) {
            setError(error, QStringLiteral("the limit of \"%1\" is not an integer").arg(it.key()));
            return std::nullopt;
        }
        policy.apps.insert(it.key(), *limit);
    }
    for (const auto& [key, field] : {std::pair{"pauseSeconds", &Policy::pauseSeconds},
                                     std::pair{"graceSeconds", &Policy::graceSeconds}}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            continue;
        const std::optional<qint64> seconds = exactInteger(value);
        if (!seconds) {
            setError(error, QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key)));
            return std::nullopt;
        }
        policy.*field = seconds;
    }
    return policy;
}

// MARK: - OrgMindfulPause

OrgMindfulPause::OrgMindfulPause(platform::Defaults& standardDefaults, const platform::Clock& clock,
                                 platform::NotificationCenter& defaultCenter)
    : m_defaults(standardDefaults)
    , m_clock(clock)
    , m_defaultCenter(defaultCenter)
{
}

OrgMindfulPause::Policy OrgMindfulPause::build(const QList<Restriction>& restrictions)
{
    const auto restriction = std::find_if(restrictions.begin(), restrictions.end(), [](const Restriction& r) {
        return r.featureId == mindfulPauseFeature;
    });
    if (restriction == restrictions.end())
        return {};
    Policy policy;
    policy.pauseSeconds = metadataInteger(restriction->metadata, QStringLiteral("pause_duration_seconds"));
    policy.graceSeconds = metadataInteger(restriction->metadata, QStringLiteral("switch_grace_seconds"));
    if (!restriction->isEnable.value_or(true))
        return policy;
    for (const RestrictedItem& item : restriction->restrictedItems) {
        if (item.type != RestrictedItemType::app || !OrgAppBlocks::passesPlatformFilter(item))
            continue;
        policy.apps.insert(item.value,
                           metadataInteger(item.metadata, QStringLiteral("daily_open_limit")).value_or(0));
    }
    return policy;
}

OrgMindfulPause::Policy OrgMindfulPause::policy() const
{
    const std::optional<QByteArray> bytes = m_defaults.data(QLatin1String(OrgPolicy::mindfulPauseKey));
    if (!bytes)
        return {};
    return Policy::fromJson(*bytes).value_or(Policy());
}

void OrgMindfulPause::apply(const QList<Restriction>& restrictions)
{
    const Policy built = build(restrictions);
    if (built == policy())
        return;
    m_defaults.set(QLatin1String(OrgPolicy::mindfulPauseKey), built.toJson());
    m_defaultCenter.post(blockingPolicyChanged);
}

std::optional<double> OrgMindfulPause::graceSeconds(const QString& bundleID) const
{
    const Policy current = policy();
    if (!current.apps.contains(bundleID) || !current.graceSeconds)
        return std::nullopt;
    return double(std::max(minimumGraceSeconds, *current.graceSeconds));
}

QString OrgMindfulPause::dayPrefix(const QDateTime& date) const
{
    return UsageTracker::dayKey(date, m_clock.timeZone()) + QLatin1Char('|');
}

QString OrgMindfulPause::opensKey(const QString& bundleID, const QDateTime& date) const
{
    return dayPrefix(date) + bundleID;
}

void OrgMindfulPause::recordOpen(const QString& bundleID, const QDateTime& date)
{
    const QString prefix = dayPrefix(date);
    const QString key = prefix + bundleID;
    QVariantMap counts = m_defaults.dictionary(QLatin1String(OrgPolicy::mindfulPauseOpensKey)).value_or(QVariantMap());
    // A count that is not an integer spoils the record: start a fresh one.
    const bool readable = std::all_of(counts.cbegin(), counts.cend(),
                                      [](const QVariant& count) { return count.typeId() == QMetaType::LongLong; });
    if (!readable)
        counts.clear();
    for (auto it = counts.begin(); it != counts.end();)
        it = it.key().startsWith(prefix) ? std::next(it) : counts.erase(it);
    counts.insert(key, QVariant::fromValue<qint64>(counts.value(key).toLongLong() + 1));
    m_defaults.set(QLatin1String(OrgPolicy::mindfulPauseOpensKey), counts);
}

qint64 OrgMindfulPause::opens(const QString& bundleID, const QDateTime& date) const
{
    const std::optional<QVariantMap> counts = m_defaults.dictionary(QLatin1String(OrgPolicy::mindfulPauseOpensKey));
    if (!counts)
        return 0;
    const QVariant count = counts->value(opensKey(bundleID, date));
    return count.typeId() == QMetaType::LongLong ? count.toLongLong() : 0;
}

bool OrgMindfulPause::isOverDailyLimit(const QString& bundleID, const QDateTime& date) const
{
    const Policy current = policy();
    const auto limit = current.apps.constFind(bundleID);
    if (limit == current.apps.constEnd() || *limit <= 0)
        return false;
    return opens(bundleID, date) >= *limit;
}
