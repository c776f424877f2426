#include "home/NotificationSettingsOpener.h"

#include "platform/Workspace.h"

#include <QUrl>

NotificationSettingsOpener::NotificationSettingsOpener(QObject* parent)
    : NotificationSettingsOpener(HomeSheetsEnvironment::installed(), parent)
{
}

NotificationSettingsOpener::NotificationSettingsOpener(HomeSheetsEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (m_env.defaultCenter) {
        m_activeObserver = m_env.defaultCenter->addObserver(
            QString::fromLatin1(platform::application_notification::didBecomeActive),
            [this](const platform::Notification&) { refresh(); });
    }
    refresh();
}

QStringList NotificationSettingsOpener::settingsAddresses(const QString& bundleIdentifier)
{
    return {QString::fromLatin1(settingsAddressPrefix) + bundleIdentifier, QString::fromLatin1(notificationsPaneAddress),
            QString::fromLatin1(settingsAddress)};
}

void NotificationSettingsOpener::refresh()
{
    m_status = m_env.notificationAuthorization ? m_env.notificationAuthorization()
                                               : platform::NotificationAuthorization::notDetermined;
    const bool show = m_status == platform::NotificationAuthorization::denied;
    if (show != m_showWarning) {
        m_showWarning = show;
        emit showWarningChanged();
    }
}

bool NotificationSettingsOpener::openSettings()
{
    if (!m_env.openUrl)
        return false;
    for (const QString& address : settingsAddresses(m_env.mainBundleIdentifier)) {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid())
            continue;
        if (m_env.openUrl(url))
            return true;
    }
    return false;
}
