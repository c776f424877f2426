#pragma once

#include "home/HomeSheetsEnvironment.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The home screen's side of the notification warning: whether the desktop reports the application's
// notifications as denied (re-read when the application becomes active again, so the warning goes once
// the user has allowed them), and the "Allow" action that opens the notification settings. It never
// asks the desktop for authorisation. GUI thread only.
class NotificationSettingsOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // True only while the authorisation read last is "denied".
    Q_PROPERTY(bool showWarning READ showWarning NOTIFY showWarningChanged)

public:
    static constexpr const char* settingsAddressPrefix =
        "x-apple.systempreferences:com.apple.Notifications-Settings.extension?id=";
    static constexpr const char* notificationsPaneAddress = "x-apple.systempreferences:com.apple.preference.notifications";
    static constexpr const char* settingsAddress = "x-apple.systempreferences:";

    // From the installed environment (QML).
    explicit NotificationSettingsOpener(QObject* parent = nullptr);
    explicit NotificationSettingsOpener(HomeSheetsEnvironment environment, QObject* parent = nullptr);

    // The notification settings' addresses, most precise first; an empty identifier still ends the
    // first one in "id=".
    static QStringList settingsAddresses(const QString& bundleIdentifier);

    bool showWarning() const { return m_showWarning; }
    platform::NotificationAuthorization status() const { return m_status; }

    // Reads the authorisation again.
    Q_INVOKABLE void refresh();
    // Opens the settings addresses in turn, stopping at the first that opens; an address that does not
    // parse is skipped. Answers whether one opened.
    Q_INVOKABLE bool openSettings();

signals:
    void showWarningChanged();

private:
    HomeSheetsEnvironment m_env;
    platform::NotificationAuthorization m_status = platform::NotificationAuthorization::notDetermined;
    bool m_showWarning = false;
    platform::ObserverToken m_activeObserver;
};
