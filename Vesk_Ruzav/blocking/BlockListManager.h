#pragma once

#include "account/DeviceRoleStore.h"
#include "blocking/PCSchedule.h"
#include "blocking/WebContentSettings.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>

class AppLimitManager;
class ChildBlockerLink;
class EmergencyPass;
class EmergencyPassSkips;
class RedavPreferences;
class ScheduleStore;
class VpnTorList;

namespace platform {
class Clock;
class Defaults;
class Keychain;
class NotificationCenter;
} // namespace platform

// Computes the web filter policy the browser watcher judges pages by, and keeps whether this Mac
// enforces blocking at all (the blocking-active flag: a managed role or a signed-in account).
//
// The flag is worked out by its first reader and kept for the life of the process; only
// refreshBlockingActive works it out again (after sign-in, sign-out and role changes). The policy is
// computed anew on every call. GUI thread only.
class BlockListManager {
public:
    // `standardDefaults`, `defaultCenter`, `clock` and `childBlocker` serve the schedule store each
    // computation reads; `keychain` holds the access token and `roleStore` the device role;
    // `appLimits` tells the sites of tripped limits; `rules` the organisation's hosts, sites and the
    // path rules in force; `preferences` the user's guards; `vpnTorList` the VPN and Tor hosts;
    // `emergencyPass` whether a pass runs.
    BlockListManager(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                     const platform::Clock& clock, platform::Keychain& keychain, DeviceRoleStore roleStore,
                     ChildBlockerLink& childBlocker, AppLimitManager& appLimits, const WebContentRules& rules,
                     const RedavPreferences& preferences, const VpnTorList& vpnTorList,
                     const EmergencyPass& emergencyPass);
    ~BlockListManager();
    BlockListManager(const BlockListManager&) = delete;
    BlockListManager& operator=(const BlockListManager&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static BlockListManager* shared();
    static void setShared(BlockListManager* instance);

    // The policy now: local sessions and tripped limit sites (not on a family child's Mac), the
    // organisation's hosts, the VPN and Tor hosts while the user's guard is on, the path rules in force
    // and, with `includeOrgSites`, the organisation's custom blocked sites and allow-only list. nullopt
    // when nothing applies. The policy is made again only when what it is made from changed (see
    // FilterPolicyInputs); otherwise the last one is handed out again.
    std::optional<WebContentSettings::FilterPolicy> currentFilterPolicy(bool includeOrgSites) const;

    // The policy of the given inputs; reads nothing else but the sessions' timing at `now` in `zone`
    // (with the emergency pass's skipped sessions). Without blocking active only the VPN hosts count.
    // While an emergency pass runs the sessions and limit sites drop out. An exemption of one active
    // websites session is dropped when another active session blocks that domain, a domain above it or
    // one below it, and does not make the same exemption. nullopt when nothing is blocked, no path rule
    // applies and there is no allow-only set.
    static std::optional<WebContentSettings::FilterPolicy>
    evaluateFilterPolicy(const QList<PCSchedule>& schedules, const QSet<QString>& limitSites,
                         const QSet<QString>& orgHosts, const QSet<QString>& vpnHosts, const QSet<QString>& orgSites,
                         const std::optional<QSet<QString>>& orgAllowOnly, const QList<URLPathRule>& pathRules,
                         bool blockingActive, bool emergencyActive, const QDateTime& now, const QTimeZone& zone,
                         const EmergencyPassSkips& skips);

    // What a policy is made from once the sessions' timing has been judged: the block lists of the
    // active websites sessions in order, the hard hosts (organisation's and VPN), the tripped limit
    // sites, the organisation's custom sites and allow-only list, the path rules. Equal inputs give
    // equal policies; lists that still share their data compare in constant time.
    struct FilterPolicyInputs {
        QList<BlockList> sessions;
        QSet<QString> hardHosts;
        QSet<QString> limitSites;
        QSet<QString> orgSites;
        std::optional<QSet<QString>> orgAllowOnly;
        QList<URLPathRule> pathRules;
        bool operator==(const FilterPolicyInputs&) const = default;
    };
    // The inputs evaluateFilterPolicy makes its policy from.
    static FilterPolicyInputs filterPolicyInputs(const QList<PCSchedule>& schedules, const QSet<QString>& limitSites,
                                                 const QSet<QString>& orgHosts, const QSet<QString>& vpnHosts,
                                                 const QSet<QString>& orgSites,
                                                 const std::optional<QSet<QString>>& orgAllowOnly,
                                                 const QList<URLPathRule>& pathRules, bool blockingActive,
                                                 bool emergencyActive, const QDateTime& now, const QTimeZone& zone,
                                                 const EmergencyPassSkips& skips);
    // The policy of `inputs`; its cost grows linearly with the number of sites.
    static std::optional<WebContentSettings::FilterPolicy> filterPolicyOf(const FilterPolicyInputs& inputs);

    // The schedule store the engine, the policy and the browser watcher share, made on first use and
    // brought up to date with the stored sessions on every call (decoding them only when they changed).
    ScheduleStore& scheduleStore() const;

    // True when the role is not personal or an access token is stored, as worked out by the first
    // reader.
    bool isBlockingActive() const;
    // Works the flag out again and posts "veskBlockingPolicyChanged" when it was not known yet or
    // changed.
    void refreshBlockingActive();

private:
    bool computeBlockingActive() const;

    platform::Defaults& m_defaults;
    platform::NotificationCenter& m_defaultCenter;
    const platform::Clock& m_clock;
    platform::Keychain& m_keychain;
    DeviceRoleStore m_roleStore;
    ChildBlockerLink& m_childBlocker;
    AppLimitManager& m_appLimits;
    const WebContentRules& m_rules;
    const RedavPreferences& m_preferences;
    const VpnTorList& m_vpnTorList;
    const EmergencyPass& m_emergencyPass;
    mutable std::optional<bool> m_blockingActive; // nullopt: not worked out yet
    mutable std::unique_ptr<ScheduleStore> m_scheduleStore;
    // The last policy currentFilterPolicy made, with its inputs: made again only when they change.
    struct CachedPolicy {
        FilterPolicyInputs inputs;
        std::optional<WebContentSettings::FilterPolicy> policy;
    };
    mutable std::optional<CachedPolicy> m_cachedPolicy;
};
