/*
 * Drives the notification step from three sources: a repeating status read, the answer to the
 * permission request and the "Not now" button. All of them end in finish, which lets only the
 * first through. The callbacks come from the environment and may answer late, so each answer first
 * checks that the model still exists. An environment without a clock never starts polling, and an
 * empty callback is skipped.
 */
#include "onboarding/NotificationPermissionModel.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

std::optional<NotificationPermissionModel::Environment>& sharedNotificationPermissionModelEnvironment()
{
    static std::optional<NotificationPermissionModel::Environment> environment;
    return environment;
}

} // namespace

void NotificationPermissionModel::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedNotificationPermissionModelEnvironment() = std::move(environment);
}

NotificationPermissionModel::NotificationPermissionModel(QObject* parent)
    : NotificationPermissionModel(sharedNotificationPermissionModelEnvironment().value_or(Environment{}), parent)
{
}

NotificationPermissionModel::NotificationPermissionModel(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_alive(std::make_shared<bool>(true))
{
}

NotificationPermissionModel::~NotificationPermissionModel()
{
    *m_alive = false;
}

QString NotificationPermissionModel::statusName() const
{
    switch (m_status) {
    case platform::NotificationAuthorization::notDetermined: return QStringLiteral("notDetermined");
    case platform::NotificationAuthorization::denied: return QStringLiteral("denied");
    case platform::NotificationAuthorization::authorized: return QStringLiteral("authorized");
    case platform::NotificationAuthorization::provisional: return QStringLiteral("provisional");
    case platform::NotificationAuthorization::ephemeral: return QStringLiteral("ephemeral");
    }
    // A value outside the enumeration reads as undecided.
    return QStringLiteral("notDetermined");
}

void NotificationPermissionModel::setRequiresSetup(bool requiresSetup)
{
    if (requiresSetup == m_requiresSetup)
        return;
    m_requiresSetup = requiresSetup;
    emit requiresSetupChanged();
}

void NotificationPermissionModel::start()
{
    if (m_finished || !m_env.clock || m_poll)
        return;
    // The first read comes before the timer is made. If it answers at once with authorized, the
    // step is already over and no timer may be started, hence the second check.
    refresh();
    if (m_finished)
        return;
    m_poll = m_env.clock->repeating(pollInterval, [this] { refresh(); });
    emit pollingChanged();
}

void NotificationPermissionModel::stop()
{
    if (!m_poll)
        return;
    m_poll.reset();
    emit pollingChanged();
}

void NotificationPermissionModel::refresh()
{
    if (!m_env.readStatus || m_finished)
        return;
    // Only the model owns m_alive, so the weak pointer expires with it and a late answer never
    // reaches a destroyed object.
    std::weak_ptr<bool> alive = m_alive;
    m_env.readStatus([this, alive](platform::NotificationAuthorization status) {
        if (alive.expired() || m_finished)
            return;
        if (status != m_status) {
            m_status = status;
            emit statusChanged();
        }
        // A provisional or ephemeral grant does not end the step.
        if (status == platform::NotificationAuthorization::authorized)
            finish();
    });
}

void NotificationPermissionModel::primary()
{
    if (m_finished)
        return;
    if (!m_didRequest) {
        m_didRequest = true;
        emit didRequestChanged();
    }
    // Once the desktop has decided, the button leads to the settings instead of a request. A
    // missing opener counts as settings that did not open.
    if (!isNotDetermined()) {
        const bool opened =
            m_env.desktopSettings && m_env.desktopSettings->open(platform::DesktopSettingsPage::notifications);
        // The two flags are normally opposites, so equality means the stored one is out of date.
        // With settingsUnavailable false and opened false it turns true and is signalled; with
        // opened true nothing changes.
        if (opened == m_settingsUnavailable) {
            m_settingsUnavailable = !opened;
            emit settingsUnavailableChanged();
        }
        return;
    }
    if (!m_env.requestAuthorization)
        return;
    capture("onboard_notification_prompt_shown");
    QPointer<NotificationPermissionModel> self(this);
    // Copied out of the environment because the shell must get the answer even if the model, and
    // m_env with it, has been destroyed.
    const std::function<void(bool)> answered = m_env.authorizationAnswered;
    m_env.requestAuthorization([self, answered](bool granted) {
        // The desktop may answer on another thread: the answer is handled on the application's, and the
        // shell hears it even when the step has gone meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, answered, granted] {
                if (answered)
                    answered(granted);
                if (self)
                    self->handleResult(granted);
            },
            Qt::QueuedConnection);
    });
}

void NotificationPermissionModel::handleResult(bool granted)
{
    // Captured before finish, so the result is sent ahead of anything that completed sets off. A
    // refusal ends nothing: the status is read again, and once it is no longer undecided the
    // button opens the settings.
    capture("onboard_notification_permission_result", {{QStringLiteral("granted"), granted}});
    if (granted)
        finish();
    else
        refresh();
}

void NotificationPermissionModel::notNow()
{
    if (!m_requiresSetup)
        finish();
}

void NotificationPermissionModel::finish()
{
    if (m_finished)
        return;
    // Set before the signals, so a handler that calls back into start, primary or notNow finds the
    // step over and cannot end it twice.
    m_finished = true;
    stop();
    emit completed();
}

void NotificationPermissionModel::capture(const char* event, const QVariantMap& properties)
{
    if (m_env.capture)
        m_env.capture(QString::fromLatin1(event), properties);
}
