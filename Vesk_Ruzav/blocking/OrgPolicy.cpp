#include "blocking/OrgPolicy.h"

#include "account/DeviceRoleState.h"
#include "blocking/BlockingPolicyChanged.h"
#include "blocking/EmergencyPass.h"
#include "blocking/InstalledApps.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <algorithm>

// MARK: - OrgDnsLevel

void OrgDnsLevel::setFleetProfile(platform::Defaults& standardDefaults, const std::optional<QString>& profile)
{
    if (profile)
        standardDefaults.set(QLatin1String(fleetProfileKey), *profile);
    else
        standardDefaults.remove(QLatin1String(fleetProfileKey));
}

// MARK: - OrgPolicy

const QStringList& OrgPolicy::policyKeys()
{
    static const QStringList keys{
        QLatin1String(enabledContentRulesKey), QLatin1String(enabledGuardsKey),
        QLatin1String(blockedAppsKey),         QLatin1String(customBlockedAppsKey),
        QLatin1String(customBlockedAppHostsKey), QLatin1String(customScheduleWindowsKey),
        QLatin1String(usageLimitsKey),         QLatin1String(mindfulPauseKey),
        QLatin1String(mindfulPauseOpensKey),   QLatin1String(customBlockedSitesKey),
        QLatin1String(customAllowOnlyKey),     QLatin1String(siteRequestsKey),
        QLatin1String(customRiskyWordsKey),    QLatin1String(riskyWordListsKey),
        QLatin1String(OrgDnsLevel::levelKey),
    };
    return keys;
}

const QStringList& OrgPolicy::syncKeys()
{
    static const QStringList keys{
        QStringLiteral("vesk_id_managed_org_name"),
        QStringLiteral("vesk_id_device_record_id"),
        QStringLiteral("org_last_restrictions_rev"),
        QStringLiteral("org_last_installed_apps_hash"),
        QStringLiteral("org_last_installed_apps_sync"),
        QStringLiteral("org_last_identity_sync"),
        QStringLiteral("org_last_usage_upload"),
        QStringLiteral("org_site_days_sent"),
        QStringLiteral("org_block_counts"),
        QLatin1String(OrgDnsLevel::fleetProfileKey),
        QStringLiteral("org_last_permissions_fingerprint"),
        QStringLiteral("org_last_permissions_sync"),
        QStringLiteral("org_last_dns_fingerprint"),
        QStringLiteral("org_last_dns_sync"),
    };
    return keys;
}

OrgPolicy::OrgPolicy(platform::Defaults& standardDefaults, const platform::Clock& clock, DeviceRoleStore roleStore,
                     DeviceRoleState& roleState, InstalledApps& installedApps,
                     platform::NotificationCenter& defaultCenter)
    : m_defaults(standardDefaults)
    , m_clock(clock)
    , m_roleStore(roleStore)
    , m_roleState(roleState)
    , m_installedApps(installedApps)
    , m_defaultCenter(defaultCenter)
{
}

void OrgPolicy::setActiveAppBlockRules(ActiveAppBlockRules rules)
{
    m_activeRules = std::move(rules);
}

void OrgPolicy::setDeviceRecordIdClearer(std::function<void()> clearer)
{
    m_clearDeviceRecordId = std::move(clearer);
}

void OrgPolicy::setSiteRequestsReset(std::function<void()> reset)
{
    m_resetSiteRequests = std::move(reset);
}

void OrgPolicy::setRestrictionCacheClearer(std::function<void()> clearer)
{
    m_clearRestrictionCache = std::move(clearer);
}

QSet<QString> OrgPolicy::stringSet(const char* key) const
{
    const std::optional<QStringList> strings = m_defaults.stringArray(QLatin1String(key));
    return strings ? QSet<QString>(strings->begin(), strings->end()) : QSet<QString>();
}

QList<OrgPolicy::AppRuleTargets> OrgPolicy::activeRules() const
{
    return m_activeRules ? m_activeRules() : QList<AppRuleTargets>();
}

QMap<QString, qint64> OrgPolicy::orgUsageLimits() const
{
    const std::optional<QVariantMap> stored = m_defaults.dictionary(QLatin1String(usageLimitsKey));
    if (!stored)
        return {};
    QMap<QString, qint64> limits;
    for (auto it = stored->begin(); it != stored->end(); ++it) {
        if (it.value().typeId() != QMetaType::LongLong)
            return {};
        limits.insert(it.key(), it.value().toLongLong());
    }
    return limits;
}

QSet<QString> OrgPolicy::orgBlockedAppGuards() const
{
    return stringSet(blockedAppsKey);
}

QSet<QString> OrgPolicy::orgEnabledGuards() const
{
    return stringSet(enabledGuardsKey);
}

bool OrgPolicy::orgSiteRequestsEnabled() const
{
    const QVariant stored = m_defaults.value(QLatin1String(siteRequestsKey));
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
}

QList<OrgAppBlocks::Window> OrgPolicy::windows() const
{
    const std::optional<QByteArray> bytes = m_defaults.data(QLatin1String(customScheduleWindowsKey));
    if (!bytes)
        return {};
    return OrgAppBlocks::decodeWindows(*bytes).value_or(QList<OrgAppBlocks::Window>());
}

QList<OrgAppBlocks::Window> OrgPolicy::activeWindows(const QDateTime& date) const
{
    const EmergencyPassSkips skips(m_defaults, m_clock);
    const QTimeZone zone = m_clock.timeZone();
    QList<OrgAppBlocks::Window> active = windows();
    active.removeIf([&](const OrgAppBlocks::Window& window) { return !window.schedule.isActive(date, zone, skips); });
    return active;
}

QSet<QString> OrgPolicy::orgAlwaysBlockedApps() const
{
    QSet<QString> apps = stringSet(customBlockedAppsKey);
    for (const AppRuleTargets& rule : activeRules())
        apps.unite(QSet<QString>(rule.bundleIDs.begin(), rule.bundleIDs.end()));
    return apps;
}

QSet<QString> OrgPolicy::orgBlockedApps() const
{
    QSet<QString> apps = orgAlwaysBlockedApps();
    for (const OrgAppBlocks::Window& window : activeWindows(m_clock.now()))
        apps.unite(QSet<QString>(window.apps.begin(), window.apps.end()));
    return apps;
}

QSet<QString> OrgPolicy::orgRuleHosts() const
{
    QSet<QString> hosts = stringSet(customBlockedAppHostsKey);
    for (const AppRuleTargets& rule : activeRules())
        hosts.unite(QSet<QString>(rule.hosts.begin(), rule.hosts.end()));
    return hosts;
}

QStringList OrgPolicy::orgLockedAppIDs() const
{
    QSet<QString> candidates;
    if (m_roleStore.current() == DeviceRole::familyChild) {
        for (const AppRuleTargets& rule : activeRules())
            candidates.unite(QSet<QString>(rule.bundleIDs.begin(), rule.bundleIDs.end()));
    } else {
        candidates = orgAlwaysBlockedApps();
    }
    QStringList locked;
    for (const QString& bundleID : std::as_const(candidates)) {
        if (m_installedApps.info(bundleID))
            locked << bundleID;
    }
    std::sort(locked.begin(), locked.end());
    return locked;
}

QSet<QString> OrgPolicy::orgLockedSiteHosts() const
{
    QSet<QString> hosts = orgRuleHosts();
    if (m_roleStore.current() != DeviceRole::familyChild)
        hosts.unite(stringSet(customBlockedSitesKey));
    return hosts;
}

void OrgPolicy::clearOrgPolicy()
{
    for (const QStringList* keys : {&policyKeys(), &syncKeys()}) {
        for (const QString& key : *keys) {
            if (m_defaults.contains(key))
                m_defaults.remove(key);
        }
    }
    if (m_clearDeviceRecordId)
        m_clearDeviceRecordId();
    if (m_resetSiteRequests)
        m_resetSiteRequests();
    if (m_clearRestrictionCache)
        m_clearRestrictionCache();
    m_roleState.setRole(DeviceRole::personal);
    m_defaultCenter.post(blockingPolicyChanged);
}
