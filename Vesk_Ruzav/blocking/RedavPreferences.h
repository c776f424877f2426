#pragma once

#include "account/DeviceRoleStore.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace platform {
class Defaults;
class NotificationCenter;
} // namespace platform

// The user's own guard switches and the applications exempt from the VPN and Tor guard, kept in the
// standard defaults, and which of the user's guards are in force. The organisation's guards are kept
// apart (OrgPolicy::orgEnabledGuards); readers that act on guards take the union of both.
//
// Every read goes to the defaults afresh. Writers post "veskBlockingPolicyChanged" (default centre, no
// sender) after writing, and only when something changed. GUI thread only.
class RedavPreferences {
public:
    // Standard-defaults keys, written only here (the switch to a family child's role removes both).
    static constexpr const char* enabledGuardsKey = "user_enabled_guards";    // array of text, catalogue order
    static constexpr const char* vpnAllowedAppsKey = "user_vpn_allowed_apps"; // array of text, ascending

    static constexpr const char* vpnTorGuard = "group_block_vpn_tor";

    // The guards a user may switch, in this order: "youtube_shorts", "instagram_reels",
    // "facebook_reels", "telegram_search", "whatsapp_status", "risky_word_block", "group_block_vpn_tor".
    static const QStringList& userRuzavCatalog();

    // `isBlockingActive` answers whether the Mac is managed or signed in (the blocking-active flag,
    // worked out once and kept by its owner). `roleStore` reads the device role from the Keychain.
    RedavPreferences(platform::Defaults& standardDefaults, DeviceRoleStore roleStore,
                     platform::NotificationCenter& defaultCenter, std::function<bool()> isBlockingActive);

    // The stored guards that are in the catalogue; empty when nothing (or no array of texts) is stored.
    QSet<QString> userEnabledGuards() const;
    // userEnabledGuards while blocking is active, else nothing.
    QSet<QString> enabledGuards() const;
    // True only for the VPN and Tor guard, and only while blocking is active.
    bool ruzavStaysOnWithoutEnforcement(const QString& guard) const;
    // Switches one of the user's guards. Ignored for a guard outside the catalogue and on a family
    // child's Mac.
    void setRuzavEnabled(const QString& guard, bool on);

    // The applications exempt from the VPN and Tor guard; always empty on a fleet Mac.
    QSet<QString> userVpnAllowedApps() const;
    // Ignored on a fleet Mac.
    void setUserVpnAllowedApps(const QSet<QString>& bundleIDs);

    // True when some application opens `url`. Answered by the lookup the composition root installs
    // (the installed-application scanner's URL handlers); false until one is installed.
    bool canOpenURL(const QUrl& url) const;
    void setURLOpenerLookup(std::function<bool(const QUrl&)> lookup);

private:
    void postPolicyChanged();

    platform::Defaults& m_defaults;
    DeviceRoleStore m_roleStore;
    platform::NotificationCenter& m_defaultCenter;
    std::function<bool()> m_isBlockingActive;
    std::function<bool(const QUrl&)> m_canOpenURL;
};
