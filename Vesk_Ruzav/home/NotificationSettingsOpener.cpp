/*
 * Turns the desktop's notification authorisation into a warning flag for QML. The status is read
 * at construction and again whenever the application becomes active.
 */
#include "home/NotificationSettingsOpener.h"

#include "platform/DesktopSettingsOpener.h"
#include "platform/Workspace.h"

NotificationSettingsOpener::NotificationSettingsOpener(QObject* parent)
    : NotificationSettingsOpener(HomeSheetsEnvironment::installed(), parent)
{
}

NotificationSettingsOpener::NotificationSettingsOpener(HomeSheetsEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // Without a centre the status changes only through explicit calls to refresh.
    if (m_env.defaultCenter) {
        m_activeObserver = m_env.defaultCenter->addObserver(
            QString::fromLatin1(platform::application_notification::didBecomeActive),
            [this](const platform::Notification&) { refresh(); });
    }
    refresh();
}

void NotificationSettingsOpener::refresh()
{
    m_status = m_env.notificationAuthorization ? m_env.notificationAuthorization()
                                               : platform::NotificationAuthorization::notDetermined;
    const bool show = m_status == platform::NotificationAuthorization::denied;
    // Signals only when the flag flips: a move from not determined to another status than denied
    // updates the status silently.
    if (show != m_showWarning) {
        m_showWarning = show;
        emit showWarningChanged();
    }
}

bool NotificationSettingsOpener::openSettings()
{
    // A missing opener answers false, just like a failed opening.
    return m_env.desktopSettings && m_env.desktopSettings->open(platform::DesktopSettingsPage::notifications);
}
