#pragma once

#include "backend/DeviceRole.h"
#include "safe-internet/ProtectionLevel.h"
#include "safe-internet/ResolverStore.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace platform {
class Clock;
class Defaults;
class DnsSettingsManager;
} // namespace platform

// The organisation's Safe Internet level on a fleet Mac: the DNS profile text each check-in carries is
// read as a protection level and, once per change of that level, the installed system configuration is
// pointed at the level's resolver, which also becomes the selected one. This path never installs a
// configuration where none exists, and never removes one. The defaults keys are OrgDnsLevel's (blocking).
// GUI thread only.
class OrgDnsLevelApplier {
public:
    using RoleSource = std::function<DeviceRole()>;

    // `currentRole` answers this Mac's published device role.
    OrgDnsLevelApplier(platform::Defaults& standardDefaults, const platform::Clock& clock,
                       platform::DnsSettingsManager& settingsManager, RoleSource currentRole);

    // The level a profile text names: a level's resolver host anywhere in it (weak first, then moderate,
    // then strong), else one of the words low/weak, medium/moderate, high/strong. Blanks and tabs around
    // it and letter case do not matter. Nothing for an absent or empty text, "none", "off" or anything else.
    static std::optional<ProtectionLevel> parse(const std::optional<QString>& text);
    // "https://<level host>/dns-query"; none for no protection.
    static std::optional<QUrl> dohURL(ProtectionLevel level);

    // The first stored resolver of that level.
    std::optional<QUuid> resolverID(ProtectionLevel level) const;
    // "org_fleet_dns_profile" holds a non-empty text.
    bool hasFleetProfile() const;
    // The level of "org_fleet_dns_profile"; none when missing or empty.
    std::optional<ProtectionLevel> fleetLevel() const;

    // Called by the organisation check-in after each successful check-in, with the text it has just stored
    // (OrgDnsLevel::setFleetProfile). Does nothing on a family child's Mac, for a text without a level, for
    // the level last installed, or when Safe Internet was never installed here; a load or save error leaves
    // everything as it was, so the next check-in tries again.
    QCoro::Task<> apply(std::optional<QString> profile);

private:
    platform::Defaults& m_defaults;
    ResolverStore m_resolvers;
    platform::DnsSettingsManager& m_settings;
    RoleSource m_currentRole;
};
