/*
 * Keeps the chooser's state in three values: the selected role, whether its form is open
 * (committed) and whether a role has been reported. A press goes through select and
 * continueChoice; the personal role is reported there, a managed one only after its form calls
 * formCompleted. Once a role is reported, further reports are blocked until reportRefused lifts
 * the block. The guard is asked again at each step that selects or continues, and refresh moves
 * the selection when a changed hold rules it out.
 */
#include "onboarding/DeviceRoleChooserModel.h"

#include "account/DeviceRoleState.h"

namespace {

std::optional<DeviceRoleChooserModel::Environment>& sharedDeviceRoleChooserModelEnvironment()
{
    // Created on first use and empty until setSharedEnvironment fills it.
    static std::optional<DeviceRoleChooserModel::Environment> environment;
    return environment;
}

} // namespace

void DeviceRoleChooserModel::setSharedEnvironment(std::optional<Environment> environment)
{
    // A model copies the environment when it is constructed, so a later call reaches new models
    // only.
    sharedDeviceRoleChooserModelEnvironment() = std::move(environment);
}

DeviceRoleChooserModel::DeviceRoleChooserModel(QObject* parent)
    : DeviceRoleChooserModel(sharedDeviceRoleChooserModelEnvironment(), parent)
{
}

DeviceRoleChooserModel::DeviceRoleChooserModel(std::optional<Environment> environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    m_hold = currentHold();
    // The selection starts as personal, which may be held back. Without an environment, for
    // example, personal is refused and family child allowed, so the family child card is selected.
    if (!allows(m_selected))
        m_selected = allows(DeviceRole::familyChild) ? DeviceRole::familyChild : DeviceRole::fleet;
    // The guard's answer changes with the parent's unlock and with the stored role (a pairing or an
    // enrolment stores one).
    if (m_env && m_env->roleState) {
        connect(m_env->roleState, &DeviceRoleState::isParentUnlockedChanged, this, &DeviceRoleChooserModel::refresh);
        connect(m_env->roleState, &DeviceRoleState::roleChanged, this, &DeviceRoleChooserModel::refresh);
    }
}

RoleChangeGuard::Hold DeviceRoleChooserModel::currentHold() const
{
    return m_env ? m_env->guard.hold() : RoleChangeGuard::Hold::unreadable;
}

bool DeviceRoleChooserModel::allows(DeviceRole role) const
{
    // Without an environment there is no guard to ask: the two managed roles stay open and
    // personal is refused, in line with the unreadable hold.
    return m_env ? m_env->guard.allows(role) : role != DeviceRole::personal;
}

QString DeviceRoleChooserModel::selected() const
{
    return deviceRoleRawValue(m_selected);
}

QStringList DeviceRoleChooserModel::allowedRoles() const
{
    QStringList roles;
    // The result keeps the order of deviceRoleAllCases.
    for (DeviceRole role : deviceRoleAllCases()) {
        if (allows(role))
            roles.append(deviceRoleRawValue(role));
    }
    return roles;
}

QString DeviceRoleChooserModel::hold() const
{
    switch (m_hold) {
    case RoleChangeGuard::Hold::none:
        return QStringLiteral("none");
    case RoleChangeGuard::Hold::parent:
        return QStringLiteral("parent");
    case RoleChangeGuard::Hold::organisation:
        return QStringLiteral("organisation");
    case RoleChangeGuard::Hold::unreadable:
        break;
    }
    // Standing after the switch rather than in a default label, this covers the unreadable case
    // and lets the compiler still warn about an enumerator without a case.
    return QStringLiteral("unreadable");
}

QString DeviceRoleChooserModel::holdMessage() const
{
    switch (m_hold) {
    case RoleChangeGuard::Hold::none:
        return QString();
    case RoleChangeGuard::Hold::parent:
        return tr("A parent looks after this computer. To change who it is for, a parent enters the lock PIN; "
                  "otherwise pair it with a parent again.");
    case RoleChangeGuard::Hold::organisation:
        return tr("Your organisation manages this computer. It can be changed once your organisation "
                  "releases it; until then you can only join with a new code.");
    case RoleChangeGuard::Hold::unreadable:
        break;
    }
    return tr("This computer's setup couldn't be read. Pair it with a parent or join your organisation again.");
}

void DeviceRoleChooserModel::setSelected(DeviceRole role)
{
    if (role == m_selected)
        return;
    m_selected = role;
    emit selectedChanged();
}

void DeviceRoleChooserModel::setCommitted(bool committed)
{
    if (committed == m_committed)
        return;
    m_committed = committed;
    emit committedChanged();
}

bool DeviceRoleChooserModel::select(const QString& role)
{
    const std::optional<DeviceRole> parsed = deviceRoleFromRawValue(role);
    if (!parsed || !allows(*parsed))
        return false;
    setSelected(*parsed);
    // Pressing the card that is already selected emits no selectedChanged but still closes its
    // form. The reported flag is left alone, so a new selection does not permit a second report.
    setCommitted(false);
    return true;
}

void DeviceRoleChooserModel::continueChoice()
{
    // The guard is asked again here because its answer may have changed since the card was
    // selected.
    if (m_committed || m_reported || !allows(m_selected))
        return;
    if (m_selected == DeviceRole::personal) {
        // Set before the signal: a receiver may call reportRefused from within its slot, and
        // setting the flag afterwards would undo that refusal.
        m_reported = true;
        emit chosen(deviceRoleRawValue(DeviceRole::personal));
        return;
    }
    setCommitted(true);
}

void DeviceRoleChooserModel::formCompleted(const QString& role)
{
    const std::optional<DeviceRole> parsed = deviceRoleFromRawValue(role);
    // A success counts only for the form that is open: "fleet" arriving while family child is
    // selected is dropped, as is a second success after the first was reported.
    if (!parsed || *parsed == DeviceRole::personal || *parsed != m_selected || !m_committed || m_reported)
        return;
    m_reported = true;
    emit chosen(deviceRoleRawValue(*parsed));
}

void DeviceRoleChooserModel::refresh()
{
    const RoleChangeGuard::Hold hold = currentHold();
    // Only a different hold leads to a signal or a new selection; with the same hold the current
    // choice stays untouched.
    if (hold == m_hold)
        return;
    m_hold = hold;
    emit allowedRolesChanged();
    if (!allows(m_selected)) {
        // The form is closed before the selection moves, so the new role never appears with a form
        // already open.
        setCommitted(false);
        setSelected(allows(DeviceRole::familyChild) ? DeviceRole::familyChild : DeviceRole::fleet);
    }
}

void DeviceRoleChooserModel::reportRefused()
{
    // Without an outstanding report there is nothing to refuse, and an open form is left as it is.
    if (!m_reported)
        return;
    m_reported = false;
    // A managed role's form has done its part; its card's "Continue" opens a fresh one.
    setCommitted(false);
    // Comes last, so that a changed hold can still move the selection; with an unchanged hold the
    // refused role stays selected for another try.
    refresh();
}
