#pragma once

#include <QString>

class AppLimitStore;
class DeviceRoleState;
class PinCodeManager;
class ScheduleStore;

// Who may change block sessions on this Mac, and when. One answer for the session screens (to show
// their buttons' state) and for the writes themselves (SessionWriter), so that a screen can never
// allow what the write refuses:
//   - an organisation's Mac (role fleet) changes no session here;
//   - a family child's Mac changes sessions only while a parent unlock is active;
//   - a strict session, as stored now, can be neither edited, stopped nor deleted, nor replaced;
//   - editing, stopping and deleting ask for the application PIN first when one is set; creating does
//     not.
// The refusals apply in that order. GUI thread only.
class SessionEditPolicy {
public:
    enum class Operation { create, edit, stop, remove };
    enum class Refusal {
        none,
        fleet,        // the organisation manages this Mac's sessions
        parentLocked, // a family child's Mac without a parent unlock
        notFound,     // no stored session has that id (edit, stop, delete)
        strict,       // the stored session is strict
        pinRequired,  // a write that needs the PIN came without it (SessionWriter)
    };
    struct Decision {
        Refusal refusal = Refusal::none;
        // Allowed, after the application PIN (set on this Mac) is entered.
        bool asksPin = false;

        bool allowed() const { return refusal == Refusal::none; }
        bool operator==(const Decision&) const = default;
    };

    // `pins` is the PIN store; none means no PIN is set.
    SessionEditPolicy(DeviceRoleState& roles, PinCodeManager* pins);

    // Whether `operation` on the session `scheduleId` may run now. The session is read again from the
    // stored list (`store` reloads), never taken from what a screen holds.
    Decision check(Operation operation, const QString& scheduleId, ScheduleStore& store) const;
    // The same rules for a daily time limit (create, edit, remove), its strictness read again from the
    // stored limits (`store` reloads), except that an organisation's Mac may change its user's own limits.
    Decision checkLimit(Operation operation, const QString& limitId, AppLimitStore& store) const;

    // "fleet", "parentLocked", "notFound", "strict", "pinRequired"; "" for none.
    static QString refusalName(Refusal refusal);
    // The strict-lock alert, in the user's language.
    static QString strictAlertTitle();
    static QString strictAlertMessage();

private:
    DeviceRoleState& m_roles;
    PinCodeManager* m_pins;
};
