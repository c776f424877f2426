#pragma once

#include "blocking/HostIndex.h"
#include "blocking/OrgPolicy.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class RedavPreferences;
class VpnTorList;

namespace platform {
class Clock;
class Defaults;
} // namespace platform

// One website or domain of the web filter, as its source stored it. The judge normalises it when it
// compares; equality and hashing use the text as it is.
struct WebDomain {
    QString domain;

    bool operator==(const WebDomain&) const = default;

    // {"domain": text}
    QJsonObject toJson() const;
    static std::optional<WebDomain> fromJson(const QJsonValue& value, QString* error = nullptr);
};

inline size_t qHash(const WebDomain& domain, size_t seed = 0) noexcept
{
    return qHash(domain.domain, seed);
}

// A section of one site (the short-video pages of a video or social site) blocked by its path.
struct URLPathRule {
    QString id;               // also the guard or content-rule identifier that switches it on
    QString host;             // the site's host, lower case
    QStringList pathPrefixes; // each beginning with "/"
    QString label;            // shown to the user

    bool operator==(const URLPathRule&) const = default;

    // The built-in rules, in the order activePathRules reports them: "youtube_shorts",
    // "instagram_reels", "facebook_reels".
    static const QList<URLPathRule>& all();
};

inline size_t qHash(const URLPathRule& rule, size_t seed = 0) noexcept
{
    return qHashMulti(seed, rule.id, rule.host, rule.pathPrefixes, rule.label);
}

// What one application rule blocks: the applications by bundle identifier and their sites.
struct AppBlockRule {
    QString id; // the identifier the organisation uses in its blocked-apps list
    QStringList bundleIDs;
    QStringList hosts;

    bool operator==(const AppBlockRule&) const = default;

    // The five built-in rules, in table order: "block_youtube_app", "block_instagram_app",
    // "block_facebook_app", "block_telegram_app", "block_whatsapp_app". The VPN and Tor rule
    // ("group_block_vpn_tor") is built at run time by VpnTorList::rule.
    static const QList<AppBlockRule>& all();
};

inline size_t qHash(const AppBlockRule& rule, size_t seed = 0) noexcept
{
    return qHashMulti(seed, rule.id, rule.bundleIDs, rule.hosts);
}

namespace WebContentSettings {

// What the browser watcher blocks. A host is blocked when it matches `blocked` and no `except` entry,
// or matches `hard` whatever `except` holds, or misses some set of `allowOnly` (an empty list allows
// everything); a page whose host and path match a rule of `pathRules` is blocked as well. `hard` is a
// subset of `blocked` as BlockListManager fills them.
//
// The judge reads the sets through their indexes (entries normalised, empty ones kept), made on first
// use and again after a set changed; the caches take no part in comparing or in what a policy is.
// GUI thread only.
struct FilterPolicy {
    QSet<WebDomain> blocked;
    QSet<WebDomain> except;
    QList<URLPathRule> pathRules;
    QList<QSet<WebDomain>> allowOnly; // one set per allow-only source
    QSet<WebDomain> hard;

    const HostIndex& blockedIndex() const;
    const HostIndex& exceptIndex() const;
    const HostIndex& hardIndex() const;
    const QList<HostIndex>& allowOnlyIndexes() const; // one per set of `allowOnly`, in order

    bool operator==(const FilterPolicy&) const = default;

    DerivedCache<QSet<WebDomain>, HostIndex> blockedCache;
    DerivedCache<QSet<WebDomain>, HostIndex> exceptCache;
    DerivedCache<QSet<WebDomain>, HostIndex> hardCache;
    DerivedCache<QList<QSet<WebDomain>>, QList<HostIndex>> allowOnlyCache;
};

} // namespace WebContentSettings

// The rules in force and the organisation's host lists, read from the standard defaults on every call
// (nothing is cached): the built-in path and application rules the organisation or the user switched
// on, the VPN and Tor rule, and the "org_" lists of hosts and sites. The texts are handed on as they
// were stored. GUI thread only.
class WebContentRules {
public:
    // The identifier under "org_blocked_apps" that switches on all five built-in application rules.
    static constexpr const char* socialMediaGroup = "group_block_social_media";

    // `standardDefaults` hold the "org_" keys; `clock` gives the moment organisation windows are judged
    // at; `orgPolicy` reads the organisation's switches and windows; `preferences` the user's guards;
    // `vpnTorList` builds the VPN and Tor rule.
    WebContentRules(platform::Defaults& standardDefaults, const platform::Clock& clock, const OrgPolicy& orgPolicy,
                    const RedavPreferences& preferences, const VpnTorList& vpnTorList);
    WebContentRules(const WebContentRules&) = delete;
    WebContentRules& operator=(const WebContentRules&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static WebContentRules* shared();
    static void setShared(WebContentRules* instance);

    // The built-in path rules, in table order, whose id is among "org_enabled_content_rules" or the
    // user's enabled guards.
    QList<URLPathRule> activePathRules() const;
    // The built-in application rules the organisation switched on, in table order (all five for
    // "group_block_social_media"), then the VPN and Tor rule when "group_block_vpn_tor" is switched on.
    QList<AppBlockRule> activeAppBlockRules() const;
    // The hosts of activeAppBlockRules and "org_custom_blocked_app_hosts".
    QSet<QString> orgRuleHosts() const;
    // orgRuleHosts and the hosts of the organisation windows in force now.
    QSet<QString> orgBlockedHosts() const;
    // "org_custom_blocked_sites"; empty when missing.
    QSet<QString> orgCustomBlockedSites() const;
    // "org_custom_allow_only": nullopt when missing (allow-only mode off), otherwise its texts,
    // possibly none.
    std::optional<QSet<QString>> orgAllowOnlySites() const;

    // The rules as OrgPolicy takes them (OrgPolicy::setActiveAppBlockRules).
    static QList<OrgPolicy::AppRuleTargets> ruleTargets(const QList<AppBlockRule>& rules);

private:
    std::optional<QSet<QString>> stringSet(const char* key) const;

    platform::Defaults& m_defaults;
    const platform::Clock& m_clock;
    const OrgPolicy& m_orgPolicy;
    const RedavPreferences& m_preferences;
    const VpnTorList& m_vpnTorList;
};

// The title of an application's row in the organisation's locked-applications list: its display name,
// or its bundle identifier when it has none.
QString appLabelTitle(const std::optional<QString>& name, const QString& bundleID);
