#include "blocking/BlockListManager.h"

#include "account/TokenStorage.h"
#include "blocking/AppLimitManager.h"
#include "blocking/BlockingPolicyChanged.h"
#include "blocking/EmergencyPass.h"
#include "blocking/HostIndex.h"
#include "blocking/HostNormalization.h"
#include "blocking/RedavPreferences.h"
#include "blocking/ScheduleStore.h"
#include "blocking/VpnTorGuard.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"


namespace {

BlockListManager*& sharedBlockListManager()
{
    static BlockListManager* instance = nullptr;
    return instance;
}

template <typename Texts>
QSet<WebDomain> domains(const Texts& texts)
{
    QSet<WebDomain> result;
    for (const QString& text : texts)
        result.insert(WebDomain{text});
    return result;
}

// The blocked domains (normalised) and the exemptions (as stored) of one active websites session.
struct ExemptionGroup {
    // The session's block list (the policy's inputs hold it).
    const BlockList* targets = nullptr;
    // The blocked domains, and every domain that one of them is or lies under (each one's parts that
    // follow a "."), so that both directions of "one lies under the other" are one lookup.
    HostIndex blocked;
    QSet<QString> blockedReach;
    QStringList exempt;
    QSet<QString> exemptSet;

    // `host` and some blocked domain are the same, or one lies under the other.
    bool isRelated(const QString& host) const { return blocked.contains(host) || blockedReach.contains(host); }
};

void addReach(QSet<QString>& reach, const QString& domain)
{
    HostIndex::anyDomainOf(domain, [&reach](const QString& part) {
        reach.insert(QString(part.constData(), part.size())); // a copy: the view ends with the call
        return false;
    });
}

} // namespace

BlockListManager::BlockListManager(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                                   const platform::Clock& clock, platform::Keychain& keychain,
                                   DeviceRoleStore roleStore, ChildBlockerLink& childBlocker,
                                   AppLimitManager& appLimits, const WebContentRules& rules,
                                   const RedavPreferences& preferences, const VpnTorList& vpnTorList,
                                   const EmergencyPass& emergencyPass)
    : m_defaults(standardDefaults)
    , m_defaultCenter(defaultCenter)
    , m_clock(clock)
    , m_keychain(keychain)
    , m_roleStore(roleStore)
    , m_childBlocker(childBlocker)
    , m_appLimits(appLimits)
    , m_rules(rules)
    , m_preferences(preferences)
    , m_vpnTorList(vpnTorList)
    , m_emergencyPass(emergencyPass)
{
}

BlockListManager::~BlockListManager() = default;

BlockListManager* BlockListManager::shared()
{
    return sharedBlockListManager();
}

void BlockListManager::setShared(BlockListManager* instance)
{
    sharedBlockListManager() = instance;
}

std::optional<WebContentSettings::FilterPolicy> BlockListManager::currentFilterPolicy(bool includeOrgSites) const
{
    // On a family child's Mac only the parent's keys and the guards shape the web policy.
    QList<PCSchedule> schedules;
    QSet<QString> limitSites;
    if (m_roleStore.current() != DeviceRole::familyChild) {
        schedules = scheduleStore().schedules();
        limitSites = m_appLimits.blockedSiteHosts();
    }

    QSet<QString> vpnHosts;
    if (m_preferences.enabledGuards().contains(QLatin1String(RedavPreferences::vpnTorGuard))) {
        const QStringList hosts = m_vpnTorList.rule().hosts;
        vpnHosts = QSet<QString>(hosts.begin(), hosts.end());
    }

    QSet<QString> orgSites;
    std::optional<QSet<QString>> orgAllowOnly;
    if (includeOrgSites) {
        orgSites = m_rules.orgCustomBlockedSites();
        orgAllowOnly = m_rules.orgAllowOnlySites();
    }

    const EmergencyPassSkips skips(m_defaults, m_clock);
    FilterPolicyInputs inputs = filterPolicyInputs(
        schedules, limitSites, m_rules.orgBlockedHosts(), vpnHosts, orgSites, orgAllowOnly, m_rules.activePathRules(),
        isBlockingActive(), m_emergencyPass.isActive(), m_clock.now(), m_clock.timeZone(), skips);
    if (!m_cachedPolicy || !(m_cachedPolicy->inputs == inputs)) {
        std::optional<WebContentSettings::FilterPolicy> policy = filterPolicyOf(inputs);
        m_cachedPolicy = CachedPolicy{std::move(inputs), std::move(policy)};
    }
    return m_cachedPolicy->policy;
}

std::optional<WebContentSettings::FilterPolicy> BlockListManager::evaluateFilterPolicy(
    const QList<PCSchedule>& schedules, const QSet<QString>& limitSites, const QSet<QString>& orgHosts,
    const QSet<QString>& vpnHosts, const QSet<QString>& orgSites, const std::optional<QSet<QString>>& orgAllowOnly,
    const QList<URLPathRule>& pathRules, bool blockingActive, bool emergencyActive, const QDateTime& now,
    const QTimeZone& zone, const EmergencyPassSkips& skips)
{
    return filterPolicyOf(filterPolicyInputs(schedules, limitSites, orgHosts, vpnHosts, orgSites, orgAllowOnly,
                                             pathRules, blockingActive, emergencyActive, now, zone, skips));
}

BlockListManager::FilterPolicyInputs BlockListManager::filterPolicyInputs(
    const QList<PCSchedule>& schedules, const QSet<QString>& limitSites, const QSet<QString>& orgHosts,
    const QSet<QString>& vpnHosts, const QSet<QString>& orgSites, const std::optional<QSet<QString>>& orgAllowOnly,
    const QList<URLPathRule>& pathRules, bool blockingActive, bool emergencyActive, const QDateTime& now,
    const QTimeZone& zone, const EmergencyPassSkips& skips)
{
    FilterPolicyInputs inputs;
    // Without blocking only the VPN and Tor guard may still hold, as hard hosts.
    if (!blockingActive) {
        inputs.hardHosts = vpnHosts;
        return inputs;
    }
    inputs.hardHosts = orgHosts | vpnHosts;
    // A running emergency pass lifts the user's own blocking only.
    if (!emergencyActive) {
        for (const PCSchedule& session : schedules) {
            if (session.kind == BlockKind::websites && session.isActive(now, zone, skips))
                inputs.sessions << session.targets;
        }
        inputs.limitSites = limitSites;
    }
    inputs.orgSites = orgSites;
    inputs.orgAllowOnly = orgAllowOnly;
    inputs.pathRules = pathRules;
    return inputs;
}

std::optional<WebContentSettings::FilterPolicy> BlockListManager::filterPolicyOf(const FilterPolicyInputs& inputs)
{
    WebContentSettings::FilterPolicy policy;
    if (inputs.orgAllowOnly)
        policy.allowOnly << domains(*inputs.orgAllowOnly);

    QList<ExemptionGroup> groups;
    qsizetype blockedCount = 0;
    bool anyExemption = false;
    for (const BlockList& targets : inputs.sessions) {
        if (const std::optional<QStringList> allowed = targets.allowedDomains()) {
            policy.allowOnly << domains(*allowed);
            continue;
        }
        ExemptionGroup group;
        group.targets = &targets;
        group.exempt = targets.exemptDomains();
        blockedCount += targets.sites.size();
        for (const WebsiteCategory& category : targets.webCategories)
            blockedCount += category.websites.size();
        anyExemption = anyExemption || !group.exempt.isEmpty();
        groups << std::move(group);
    }
    policy.blocked.reserve(blockedCount + inputs.limitSites.size() + inputs.hardHosts.size() + inputs.orgSites.size());
    // The blocked domains go straight from the block lists into the set (BlockList::blockedDomains).
    for (const ExemptionGroup& group : std::as_const(groups)) {
        for (const WebsiteItem& site : group.targets->sites)
            policy.blocked.insert(WebDomain{site.domain});
        for (const WebsiteCategory& category : group.targets->webCategories) {
            for (const QString& text : category.websites)
                policy.blocked.insert(WebDomain{text});
        }
    }

    // One session's exemption never opens what another active session blocks, unless that session
    // makes the same exemption. A session's own blocked domains are only ever judged against the other
    // sessions' exemptions, so they are indexed only when there are such.
    if (groups.size() > 1 && anyExemption) {
        for (ExemptionGroup& group : groups) {
            const QStringList blocked = group.targets->blockedDomains();
            group.blocked = HostIndex::ofHosts(blocked, HostIndex::EmptyEntries::keep);
            group.blockedReach.reserve(blocked.size() * 2);
            for (const QString& text : blocked)
                addReach(group.blockedReach, normalizeHost(text));
            group.exemptSet = QSet<QString>(group.exempt.cbegin(), group.exempt.cend());
        }
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        for (const QString& exempt : std::as_const(groups[i].exempt)) {
            const QString host = normalizeHost(exempt);
            bool overruled = false;
            for (qsizetype j = 0; j < groups.size() && !overruled; ++j) {
                if (j == i || groups[j].exemptSet.contains(exempt))
                    continue;
                overruled = groups[j].isRelated(host);
            }
            if (!overruled)
                policy.except.insert(WebDomain{exempt});
        }
    }

    policy.hard = domains(inputs.limitSites | inputs.hardHosts | inputs.orgSites);
    for (const WebDomain& domain : std::as_const(policy.hard))
        policy.blocked.insert(domain);
    policy.pathRules = inputs.pathRules;

    if (policy.blocked.isEmpty() && policy.pathRules.isEmpty() && policy.allowOnly.isEmpty())
        return std::nullopt;
    return policy;
}

ScheduleStore& BlockListManager::scheduleStore() const
{
    if (!m_scheduleStore)
        m_scheduleStore = std::make_unique<ScheduleStore>(m_defaults, m_defaultCenter, m_clock, m_childBlocker);
    else
        m_scheduleStore->load();
    return *m_scheduleStore;
}

bool BlockListManager::computeBlockingActive() const
{
    const bool managed = m_roleStore.current() != DeviceRole::personal;
    return managed || TokenStorage::currentAccessToken(m_keychain).has_value();
}

bool BlockListManager::isBlockingActive() const
{
    if (!m_blockingActive)
        m_blockingActive = computeBlockingActive();
    return *m_blockingActive;
}

void BlockListManager::refreshBlockingActive()
{
    const bool value = computeBlockingActive();
    if (m_blockingActive == value)
        return;
    m_blockingActive = value;
    m_defaultCenter.post(blockingPolicyChanged);
}
