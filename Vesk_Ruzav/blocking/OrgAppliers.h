#pragma once

#include "backend/Restriction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Defaults;
class NotificationCenter;
} // namespace platform

// Turns the organisation's (or parent's) restrictions into the "org_" keys of the switches it can turn
// on (content rules, guards, application rules) and of its site rules. The restriction cache calls these
// in a fixed order each time it receives the device's restrictions; each applier writes only when its
// result differs from what is stored and then posts "veskBlockingPolicyChanged" (no sender) on the
// default centre. Nothing is kept between calls: the keys are the state. GUI thread only.
class OrgAppliers {
public:
    // The switchable features, each list in the order its key stores them.
    // The built-in URL path rules: "youtube_shorts", "instagram_reels", "facebook_reels".
    static const QStringList& contentRuleCatalog();
    // "dns_change_prevention", "whatsapp_status", "telegram_search", "risky_word_block",
    // "uninstall_prevention".
    static const QStringList& guardCatalog();
    // The five built-in application rules, then "group_block_social_media" and "group_block_vpn_tor".
    static const QStringList& orgAppRuzavCatalog();
    // The three catalogues together: the feature ids the restriction cache looks for.
    static const QStringList& featureCatalog();

    // What the site rules block: the sites of a block list, and the hosts of an allow-only list when the
    // organisation allows nothing else.
    struct SiteRules {
        QStringList blocked;
        std::optional<QStringList> allowOnly;

        bool operator==(const SiteRules&) const = default;
    };

    // `standardDefaults` hold the keys; `defaultCenter` carries "veskBlockingPolicyChanged".
    OrgAppliers(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter);
    OrgAppliers(const OrgAppliers&) = delete;
    OrgAppliers& operator=(const OrgAppliers&) = delete;

    // Each stores the catalogue ids among `ids` (in catalogue order, once each; others are dropped) under
    // its key: "org_enabled_content_rules", "org_enabled_guards", "org_blocked_apps". An empty result is
    // stored as an empty list; the key is never removed.
    void applyOrgContentRules(const QStringList& ids);
    void applyOrgEnabledGuards(const QStringList& ids);
    void applyOrgBlockedApps(const QStringList& ids);

    // From the first restriction "custom_site_blocking": stores whether the user may ask for a blocked
    // site under "org_site_requests" (always written, never posted for), and the blocked sites and the
    // allow-only hosts under "org_custom_blocked_sites" and "org_custom_allow_only" (removed when the
    // organisation does not restrict to a list).
    void applyOrgSiteRules(const QList<Restriction>& restrictions);

    // No restriction or a disabled one: nothing blocked, no allow-only list. "site_block_mode"
    // "allowlist": allow only the hosts of "allowed_urls". Otherwise the trimmed, lower-cased sites of
    // its WEB items, in order.
    static SiteRules siteRulesFromRestriction(const Restriction* restriction);
    // False only when the restriction's "site_requests" is "off" (trimmed, any case).
    static bool siteRequestsFlag(const Restriction* restriction);

private:
    void applyCatalogue(const QStringList& catalogue, const char* key, const QStringList& ids);

    platform::Defaults& m_defaults;
    platform::NotificationCenter& m_defaultCenter;
};

// A list of sites, as a JSON array of texts or else as comma-separated text, each reduced to its bare
// host (normalizeHost); entries that end up empty are dropped, order and repeats stay.
QStringList parseHostList(const std::optional<QString>& text);
