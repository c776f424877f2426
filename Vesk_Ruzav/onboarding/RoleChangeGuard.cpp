/*
 * Decides which roles may be chosen from the role now stored and from whether a parent or the
 * organisation has let go. The hold is worked out afresh from the sources on each query, then
 * mapped to the permitted targets, and the role list is filtered through that same mapping. A
 * source that is not set counts as the strict answer: role unreadable, or not released.
 */
#include "onboarding/RoleChangeGuard.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "protection/UninstallProtectionLink.h"

#include <QPointer>

RoleChangeGuard::RoleChangeGuard(Sources sources)
    : m_sources(std::move(sources))
{
}

std::optional<DeviceRole> RoleChangeGuard::readStoredRole(platform::Keychain& keychain)
{
    const DeviceRoleStore::RawRole raw = DeviceRoleStore(keychain).readRaw();
    // An absent item means that no role was stored, which differs from a failed read: the first
    // leaves the choice open, the second restricts it.
    if (raw.status == platform::keychain::itemNotFound)
        return DeviceRole::personal;
    if (raw.status != platform::keychain::success || !raw.text)
        return std::nullopt;
    // Any other stored text reads as a child's Mac, as the role store reads it.
    return deviceRoleFromRawValue(*raw.text).value_or(DeviceRole::familyChild);
}

RoleChangeGuard RoleChangeGuard::forApplication(platform::Keychain& keychain, DeviceRoleState& roleState,
                                                UninstallProtectionLink* protection)
{
    // The guard may outlive the role state, and a destroyed one reads as not unlocked. The
    // keychain and the protection link are held without such a check, so both must outlive the
    // guard.
    const QPointer<DeviceRoleState> roles(&roleState);
    return RoleChangeGuard(Sources{
        [&keychain] { return readStoredRole(keychain); },
        [roles] { return roles && roles->isParentUnlocked(); },
        [protection] { return protection && protection->canReleaseUninstallProtection(); }});
}

RoleChangeGuard::Hold RoleChangeGuard::hold() const
{
    const std::optional<DeviceRole> stored =
        m_sources.storedRole ? m_sources.storedRole() : std::optional<DeviceRole>();
    const auto parentUnlocked = [&] { return m_sources.parentUnlocked && m_sources.parentUnlocked(); };
    // A parent unlock lifts this hold too; the organisation's release is not asked, since nothing
    // shows that the Mac is an organisation's.
    if (!stored)
        return parentUnlocked() ? Hold::none : Hold::unreadable;
    switch (*stored) {
    case DeviceRole::personal:
        return Hold::none;
    case DeviceRole::familyChild:
        return parentUnlocked() ? Hold::none : Hold::parent;
    case DeviceRole::fleet:
        // A parent unlock does not count here: only the organisation's release frees the Mac.
        return m_sources.organisationReleases && m_sources.organisationReleases() ? Hold::none : Hold::organisation;
    }
    return Hold::unreadable;
}

bool RoleChangeGuard::allows(DeviceRole target) const
{
    // For example, a locked child's Mac gives Hold::parent, so familyChild passes while personal
    // and fleet are refused.
    switch (hold()) {
    case Hold::none:
        return true;
    case Hold::parent:
        return target == DeviceRole::familyChild;
    case Hold::organisation:
        return target == DeviceRole::fleet;
    case Hold::unreadable:
        return target != DeviceRole::personal;
    }
    return false;
}

QList<DeviceRole> RoleChangeGuard::allowedRoles() const
{
    QList<DeviceRole> roles;
    // Keeps the order of deviceRoleAllCases(). Each pass reads the stored role again through
    // allows().
    for (DeviceRole role : deviceRoleAllCases()) {
        if (allows(role))
            roles.append(role);
    }
    return roles;
}
