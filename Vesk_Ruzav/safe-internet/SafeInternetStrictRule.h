#pragma once

#include "account/DeviceRoleStore.h"

#include <QSet>
#include <QString>

#include <functional>

class OrgPolicy;
class RedavPreferences;

// Whether Safe Internet must hold on to filtering: DNS-change prevention among the organisation's or the
// user's enabled guards, or a Mac that is not personal (a family child's or a fleet Mac). Worked out
// afresh on every question; nothing is cached. GUI thread only.
class SafeInternetStrictRule {
public:
    static constexpr const char* dnsChangePreventionGuard = "dns_change_prevention";

    using GuardSet = std::function<QSet<QString>()>;

    // `orgEnabledGuards` and `enabledGuards` answer the organisation's and the user's enabled guards;
    // `roleStore` reads the device role from the Keychain.
    SafeInternetStrictRule(DeviceRoleStore roleStore, GuardSet orgEnabledGuards, GuardSet enabledGuards);
    // Over the blocking rules' own readers.
    SafeInternetStrictRule(DeviceRoleStore roleStore, const OrgPolicy& orgPolicy, const RedavPreferences& preferences);

    // "dns_change_prevention" is in the union of the organisation's and the user's enabled guards.
    bool dnsChangePrevention() const;
    // dnsChangePrevention, or a stored role other than personal.
    bool isStrict() const;

private:
    DeviceRoleStore m_roleStore;
    GuardSet m_orgEnabledGuards;
    GuardSet m_enabledGuards;
};
