#include "safe-internet/SafeInternetStrictRule.h"

#include "blocking/OrgPolicy.h"
#include "blocking/RedavPreferences.h"

SafeInternetStrictRule::SafeInternetStrictRule(DeviceRoleStore roleStore, GuardSet orgEnabledGuards, GuardSet enabledGuards)
    : m_roleStore(std::move(roleStore))
    , m_orgEnabledGuards(std::move(orgEnabledGuards))
    , m_enabledGuards(std::move(enabledGuards))
{
}

SafeInternetStrictRule::SafeInternetStrictRule(DeviceRoleStore roleStore, const OrgPolicy& orgPolicy,
                                               const RedavPreferences& preferences)
    : SafeInternetStrictRule(
          std::move(roleStore), [&orgPolicy] { return orgPolicy.orgEnabledGuards(); },
          [&preferences] { return preferences.enabledGuards(); })
{
}

bool SafeInternetStrictRule::dnsChangePrevention() const
{
    const QString guard = QString::fromLatin1(dnsChangePreventionGuard);
    return (m_orgEnabledGuards && m_orgEnabledGuards().contains(guard)) || (m_enabledGuards && m_enabledGuards().contains(guard));
}

bool SafeInternetStrictRule::isStrict() const
{
    return dnsChangePrevention() || m_roleStore.current() != DeviceRole::personal;
}
