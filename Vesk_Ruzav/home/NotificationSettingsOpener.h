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
    // From the installed environment (QML).
    explicit NotificationSettingsOpener(QObject* parent = nullptr);
    explicit NotificationSettingsOpener(HomeSheetsEnvironment environment, QObject* parent = nullptr);

    bool showWarning() const { return m_showWarning; }
    platform::NotificationAuthorization status() const { return m_status; }

    // Reads the authorisation again.
    Q_INVOKABLE void refresh();
    // Opens the desktop's notification settings. Answers whether they opened.
    Q_INVOKABLE bool openSettings();

signals:
    void showWarningChanged();

private:
    HomeSheetsEnvironment m_env;
    platform::NotificationAuthorization m_status = platform::NotificationAuthorization::notDetermined;
    bool m_showWarning = false;
    platform::ObserverToken m_activeObserver;
};
