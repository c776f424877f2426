#pragma once

#include "backend/DeviceRole.h"

#include <QList>

#include <functional>
#include <optional>

class DeviceRoleState;
class UninstallProtectionLink;

namespace platform {
class Keychain;
}

// Who may change this Mac's role through the role chooser (first run or the sign-in card). A child's Mac
// stays a child's Mac unless a parent has unlocked it with the lock PIN; an organisation's Mac stays one
// unless its organisation has released it (it no longer requires uninstall protection, as its restriction
// list says). A held Mac may only go through its own managed form again (re-pairing or re-enrolment, which
// the parent or the organisation approves). A stored role that cannot be read holds as strictly as a
// managed one: only the two managed forms are offered. GUI thread.
class RoleChangeGuard {
public:
    enum class Hold {
        none,         // any role may be chosen
        parent,       // a child's Mac without the parent's unlock: only the pairing form
        organisation, // an organisation's Mac not released: only the enrolment form
        unreadable,   // the stored role cannot be read: only the managed forms
    };

    struct Sources {
        // The stored role; nothing when it cannot be read.
        std::function<std::optional<DeviceRole>()> storedRole;
        // True while a parent unlock (the lock PIN) is held on this Mac.
        std::function<bool()> parentUnlocked;
        // True when the organisation no longer holds this Mac.
        std::function<bool()> organisationReleases;
    };

    explicit RoleChangeGuard(Sources sources);

    // The application's guard: the role item of `keychain` (missing reads as personal, a failed read as
    // unreadable), the parent unlock of `roleState`, and the release that `protection` answers (none:
    // never released).
    static RoleChangeGuard forApplication(platform::Keychain& keychain, DeviceRoleState& roleState,
                                          UninstallProtectionLink* protection);
    // The stored role read from `keychain` as forApplication reads it.
    static std::optional<DeviceRole> readStoredRole(platform::Keychain& keychain);

    Hold hold() const;
    bool allows(DeviceRole target) const;
    QList<DeviceRole> allowedRoles() const;

private:
    Sources m_sources;
};
