#pragma once

#include "account/DeviceRoleStore.h"
#include "blocking/OrgAppBlocks.h"
#include "blocking/PCSchedule.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DeviceRoleState;
class InstalledApps;

namespace platform {
class Clock;
class Defaults;
class NotificationCenter;
} // namespace platform

// The organisation's DNS keys. Safe Internet owns them (it installs a level's DNS settings and keeps the
// level under levelKey); what is here is the fleet profile's write and the names clearOrgPolicy removes.
class OrgDnsLevel {
public:
    static constexpr const char* levelKey = "org_dns_level";
    static constexpr const char* fleetProfileKey = "org_fleet_dns_profile";

    // Stores the profile text, or removes the key when there is none.
    static void setFleetProfile(platform::Defaults& standardDefaults, const std::optional<QString>& profile);
};

// Everything an organisation (on a fleet Mac) or a parent (on a family child's Mac) imposes on the
// blocker, as the "org_" keys of the standard defaults hold it: the readers the engine, the web filter,
// the watchers and the screens use, the locked lists of the blocker screens, and clearOrgPolicy, the one
// way out of management.
//
// Nothing is cached: every read decodes its key afresh, so the next read sees every write. A missing,
// malformed or wrongly typed value never fails; it reads as the key's default. GUI thread only.
class OrgPolicy {
public:
    // The policy keys, in the order clearOrgPolicy removes them.
    static constexpr const char* enabledContentRulesKey = "org_enabled_content_rules"; // [text]
    static constexpr const char* enabledGuardsKey = "org_enabled_guards";              // [text]
    static constexpr const char* blockedAppsKey = "org_blocked_apps";                  // [text]: app-rule ids
    static constexpr const char* customBlockedAppsKey = "org_custom_blocked_apps";     // [bundle id]
    static constexpr const char* customBlockedAppHostsKey = "org_custom_blocked_app_hosts"; // [text]
    static constexpr const char* customScheduleWindowsKey = "org_custom_schedule_windows";  // data: [Window]
    static constexpr const char* usageLimitsKey = "org_usage_limits";                  // {bundle id: minutes}
    static constexpr const char* mindfulPauseKey = "org_mindful_pause";                // data
    static constexpr const char* mindfulPauseOpensKey = "org_mindful_pause_opens";     // {"day|bundle id": count}
    static constexpr const char* customBlockedSitesKey = "org_custom_blocked_sites";   // [text]
    static constexpr const char* customAllowOnlyKey = "org_custom_allow_only";         // [host], only in allow-only mode
    static constexpr const char* siteRequestsKey = "org_site_requests";                // Boolean
    static constexpr const char* customRiskyWordsKey = "org_custom_risky_words";
    static constexpr const char* riskyWordListsKey = "org_risky_word_lists";
    // then OrgDnsLevel::levelKey.

    // The 15 policy keys, in removal order.
    static const QStringList& policyKeys();
    // The organisation sync's own bookkeeping keys (written by the sync, removed here), in removal order.
    static const QStringList& syncKeys();

    // What one of the organisation's application rules in force blocks.
    struct AppRuleTargets {
        QStringList bundleIDs;
        QStringList hosts;
    };
    // The application rules in force (the built-in rules the organisation switched on, then the VPN and
    // Tor rule), as the web filter's rule tables work them out from orgBlockedAppGuards.
    using ActiveAppBlockRules = std::function<QList<AppRuleTargets>()>;

    // `standardDefaults` hold the keys; `clock` gives the current time and calendar (and the emergency
    // pass's skipped sessions); `roleStore` reads the role from the Keychain; `roleState` is the shared
    // role state clearOrgPolicy sets back to personal; `installedApps` tells which applications are
    // installed; `defaultCenter` carries "veskBlockingPolicyChanged".
    OrgPolicy(platform::Defaults& standardDefaults, const platform::Clock& clock, DeviceRoleStore roleStore,
              DeviceRoleState& roleState, InstalledApps& installedApps, platform::NotificationCenter& defaultCenter);

    // Installed by the composition root. Without it no built-in rule is in force.
    void setActiveAppBlockRules(ActiveAppBlockRules rules);
    // What clearOrgPolicy asks of the organisation sync: forgetting the device record identifier (its
    // Keychain copy; the defaults copy is one of the sync keys) and resetting the site-request service.
    // Both do nothing until organisation management installs them.
    void setDeviceRecordIdClearer(std::function<void()> clearer);
    void setSiteRequestsReset(std::function<void()> reset);
    // Forgets the restrictions organisation management holds in memory, so that nothing keeps acting on
    // what the organisation wanted once it is left. Nothing until organisation management installs it.
    void setRestrictionCacheClearer(std::function<void()> clearer);

    // "org_usage_limits" when every value is an integer; otherwise no limits.
    QMap<QString, qint64> orgUsageLimits() const;
    // The texts under "org_blocked_apps" / "org_enabled_guards"; empty unless an array of texts.
    QSet<QString> orgBlockedAppGuards() const;
    QSet<QString> orgEnabledGuards() const;
    // "org_site_requests" when it is a Boolean, else true.
    bool orgSiteRequestsEnabled() const;

    // The windows under "org_custom_schedule_windows"; none when absent or undecodable (the bytes stay).
    QList<OrgAppBlocks::Window> windows() const;
    // The windows, in stored order, whose schedule is in force at `date` in the clock's time zone; a
    // window the emergency pass skipped today is not.
    QList<OrgAppBlocks::Window> activeWindows(const QDateTime& date) const;

    // The applications of the rules in force and "org_custom_blocked_apps".
    QSet<QString> orgAlwaysBlockedApps() const;
    // orgAlwaysBlockedApps and the applications of the windows in force now.
    QSet<QString> orgBlockedApps() const;
    // The hosts of the rules in force and "org_custom_blocked_app_hosts".
    QSet<QString> orgRuleHosts() const;

    // The blocked applications the blocker screens list as locked: on a family child's Mac only those of
    // the rules in force, otherwise orgAlwaysBlockedApps (never those of windows); only installed ones;
    // ascending.
    QStringList orgLockedAppIDs() const;
    // orgRuleHosts and, unless this is a family child's Mac, "org_custom_blocked_sites".
    QSet<QString> orgLockedSiteHosts() const;

    // The Mac leaves the organisation or the parent's control: removes every policy key and sync key,
    // forgets the device record identifier, resets the site requests, clears the restriction cache, sets
    // the role back to personal and posts "veskBlockingPolicyChanged".
    void clearOrgPolicy();

private:
    QList<AppRuleTargets> activeRules() const;
    QSet<QString> stringSet(const char* key) const;

    platform::Defaults& m_defaults;
    const platform::Clock& m_clock;
    DeviceRoleStore m_roleStore;
    DeviceRoleState& m_roleState;
    InstalledApps& m_installedApps;
    platform::NotificationCenter& m_defaultCenter;
    ActiveAppBlockRules m_activeRules;
    std::function<void()> m_clearDeviceRecordId;
    std::function<void()> m_resetSiteRequests;
    std::function<void()> m_clearRestrictionCache;
};
