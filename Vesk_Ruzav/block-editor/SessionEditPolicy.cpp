/*
 * Decides whether a session or time limit may be changed, testing the device's role first and the
 * stored record after it, and returns the first refusal that applies. It only reports that a PIN
 * is needed, through asksPin; asking for it is left to the caller.
 */
#include "block-editor/SessionEditPolicy.h"

#include "account/DeviceRoleState.h"
#include "blocking/AppLimitStore.h"
#include "blocking/ScheduleStore.h"
#include "lock/PinCodeManager.h"
#include "ui-kit/Localization.h"

SessionEditPolicy::SessionEditPolicy(DeviceRoleState& roles, PinCodeManager* pins)
    : m_roles(roles)
    , m_pins(pins)
{
}

SessionEditPolicy::Decision SessionEditPolicy::check(Operation operation, const QString& scheduleId,
                                                     ScheduleStore& store) const
{
    if (m_roles.role() == DeviceRole::fleet)
        return {Refusal::fleet};
    if (!m_roles.canChangeSettings())
        return {Refusal::parentLocked};
    // Reloading first makes a strict flag stored since the screen was filled count in this
    // decision.
    store.load();
    const auto stored = store.schedule(scheduleId);
    if (!stored) {
        // An unknown id is the normal case for a new session, which is allowed without a PIN; the
        // other operations need a stored one.
        if (operation != Operation::create)
            return {Refusal::notFound};
        return {};
    }
    // Tested for create as well, because creating under an id already in use would replace the
    // strict session.
    if (stored->isStrict)
        return {Refusal::strict};
    const bool pinSet = m_pins && m_pins->isPinSet();
    // With a PIN set, an edit yields {none, true}: allowed, but only once the PIN is entered.
    return {Refusal::none, operation != Operation::create && pinSet};
}

SessionEditPolicy::Decision SessionEditPolicy::checkLimit(Operation operation, const QString& limitId,
                                                          AppLimitStore& store) const
{
    // Unlike block sessions, an organisation's Mac keeps its user's own time limits (the organisation's
    // limits are separate and read-only).
    if (!m_roles.canChangeSettings())
        return {Refusal::parentLocked};
    const auto stored = store.limitWithID(limitId);
    if (!stored) {
        if (operation != Operation::create)
            return {Refusal::notFound};
        return {};
    }
    // A limit without a stored strict flag counts as not strict.
    if (stored->isStrict.value_or(false))
        return {Refusal::strict};
    const bool pinSet = m_pins && m_pins->isPinSet();
    return {Refusal::none, operation != Operation::create && pinSet};
}

QString SessionEditPolicy::refusalName(Refusal refusal)
{
    switch (refusal) {
    case Refusal::none:
        return {};
    case Refusal::fleet:
        return QStringLiteral("fleet");
    case Refusal::parentLocked:
        return QStringLiteral("parentLocked");
    case Refusal::notFound:
        return QStringLiteral("notFound");
    case Refusal::strict:
        return QStringLiteral("strict");
    case Refusal::pinRequired:
        return QStringLiteral("pinRequired");
    }
    return {};
}

QString SessionEditPolicy::strictAlertTitle()
{
    return appLocalized(QStringLiteral("Session Locked"));
}

QString SessionEditPolicy::strictAlertMessage()
{
    return appLocalized(QStringLiteral("This session is in Strict Mode. It can't be stopped or edited."));
}
