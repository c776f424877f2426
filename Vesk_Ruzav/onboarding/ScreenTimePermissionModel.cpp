/*
 * Follows a permission held by a shared manager and ends an onboarding step once it is granted.
 * appear registers with the manager and disappear takes that back; a grant is noticed at
 * appearance, through the manager's change signal, or as the result of a click in requestAccess.
 * m_watching decides whether a grant may end the step, and m_inRequest puts off a change that
 * arrives in the middle of a click.
 */
#include "onboarding/ScreenTimePermissionModel.h"

#include "watchers/AccessibilityPermissionManager.h"

#include <QCoreApplication>

namespace {

std::optional<ScreenTimePermissionModel::Environment>& sharedScreenTimePermissionModelEnvironment()
{
    static std::optional<ScreenTimePermissionModel::Environment> environment;
    return environment;
}

} // namespace

void ScreenTimePermissionModel::setSharedEnvironment(std::optional<Environment> environment)
{
    // The constructor that takes no environment copies this value, so a model that already exists
    // keeps what it was given.
    sharedScreenTimePermissionModelEnvironment() = std::move(environment);
}

ScreenTimePermissionModel::ScreenTimePermissionModel(QObject* parent)
    : ScreenTimePermissionModel(sharedScreenTimePermissionModelEnvironment().value_or(Environment{}), parent)
{
}

ScreenTimePermissionModel::ScreenTimePermissionModel(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (m_env.manager)
        m_permissionConnection = connect(m_env.manager, &AccessibilityPermissionManager::hasPermissionChanged, this,
                                         &ScreenTimePermissionModel::permissionChanged);
    if (m_env.onRoleChange)
        m_env.onRoleChange(this, [this] { emit roleChanged(); });
}

QString ScreenTimePermissionModel::roleRawValue() const
{
    return deviceRoleRawValue(m_env.role ? m_env.role() : DeviceRole::personal);
}

ScreenTimePermissionModel::~ScreenTimePermissionModel()
{
    // Balances a beginWatching that is still open, which means the manager must outlive the model.
    disappear();
}

bool ScreenTimePermissionModel::hasPermission() const
{
    return m_env.manager && m_env.manager->hasPermission();
}

void ScreenTimePermissionModel::appear()
{
    if (!m_env.manager || m_watching)
        return;
    // The first watcher's re-check may publish the permission: it is judged once, below.
    m_env.manager->beginWatching();
    // Set only after beginWatching: a change published inside that call finds the flag still false
    // in permissionArrived and is dropped there. With the flag set earlier, the same grant would
    // be captured and completed twice.
    m_watching = true;
    if (m_env.manager->hasPermission()) {
        capture("onboard_screentime_permission_granted");
        emit completed();
    }
}

void ScreenTimePermissionModel::disappear()
{
    if (!m_watching)
        return;
    m_watching = false;
    if (m_env.manager)
        m_env.manager->endWatching();
    if (m_env.closeGuide)
        m_env.closeGuide();
}

void ScreenTimePermissionModel::requestAccess()
{
    if (!m_env.manager)
        return;
    if (!m_didRequest) {
        m_didRequest = true;
        emit didRequestChanged();
    }
    capture("onboard_screentime_dialog_tapped");
    const bool trusted = m_env.isTrusted && m_env.isTrusted();
    // A change that this click publishes is handled once the click's own events are captured, so the
    // result is reported with the step it belongs to and the step ends after it.
    m_inRequest = true;
    m_changedInRequest = false;
    // If this publishes a grant, permissionChanged only notes it, and the events come out as
    // dialog_tapped, permission_result, permission_granted, then completed. Without a change
    // nothing is noted, and the click does not end the step.
    m_env.manager->setPermission(trusted);
    if (!trusted && m_env.showGuide)
        m_env.showGuide();
    capture("onboard_screentime_permission_result", {{QStringLiteral("granted"), trusted}});
    if (!trusted)
        capture("onboard_screentime_permission_denied");
    m_inRequest = false;
    if (m_changedInRequest) {
        m_changedInRequest = false;
        permissionArrived();
    }
}

void ScreenTimePermissionModel::permissionChanged()
{
    emit hasPermissionChanged();
    if (m_inRequest) {
        m_changedInRequest = true;
        return;
    }
    permissionArrived();
}

void ScreenTimePermissionModel::permissionArrived()
{
    // Only the step on screen reacts; a permission withdrawn meanwhile changes nothing.
    if (!m_watching || !m_env.manager || !m_env.manager->hasPermission())
        return;
    capture("onboard_screentime_permission_granted");
    if (m_env.closeGuide)
        m_env.closeGuide();
    emit completed();
}

void ScreenTimePermissionModel::capture(const char* event, const QVariantMap& properties)
{
    if (m_env.capture)
        m_env.capture(QString::fromLatin1(event), properties);
}
