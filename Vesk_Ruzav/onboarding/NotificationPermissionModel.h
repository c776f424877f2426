#pragma once

#include "platform/DesktopSettingsOpener.h"
#include "platform/UserNotifications.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Timer;
} // namespace platform

// The notification step's logic: while the step is shown it re-reads the notification authorisation
// every second and ends the step once it reads "authorized"; the primary button asks the desktop for the
// authorisation while it is undecided and opens the notification settings otherwise; "Not now" ends the
// step only where it may be postponed. The step ends once (`completed`), whichever of a poll, an answer
// or "Not now" comes first. Without an environment nothing is read, asked or sent. GUI thread only.
class NotificationPermissionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "notDetermined", "denied", "authorized", "provisional", "ephemeral": the status read last.
    Q_PROPERTY(QString status READ statusName NOTIFY statusChanged)
    Q_PROPERTY(bool isNotDetermined READ isNotDetermined NOTIFY statusChanged)
    // The primary button was pressed at least once.
    Q_PROPERTY(bool didRequest READ didRequest NOTIFY didRequestChanged)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY completed)
    // True on a child's or an organisation's Mac: no "Not now".
    Q_PROPERTY(bool requiresSetup READ requiresSetup WRITE setRequiresSetup NOTIFY requiresSetupChanged)
    Q_PROPERTY(bool isPolling READ isPolling NOTIFY pollingChanged)
    // The last press found no notification settings of the desktop to open.
    Q_PROPERTY(bool settingsUnavailable READ settingsUnavailable NOTIFY settingsUnavailableChanged)

public:
    static constexpr std::chrono::seconds pollInterval{1};

    using StatusRead = std::function<void(std::function<void(platform::NotificationAuthorization)> answer)>;

    struct Environment {
        platform::Clock* clock = nullptr;
        // The desktop's notification authorisation; the answer may come later.
        StatusRead readStatus;
        // Asks the desktop for alert, sound and badge authorisation; the answer may come later.
        std::function<void(std::function<void(bool granted)> answer)> requestAuthorization;
        // The shell's handling of the desktop's answer (its notification manager's enabled flag), run first.
        std::function<void(bool granted)> authorizationAnswered;
        // Opens the desktop's own settings (the notification settings, once the desktop has answered).
        platform::DesktopSettingsOpener* desktopSettings = nullptr;
        // Captures a first-run event: its own properties over the funnel's common ones.
        std::function<void(const QString& event, const QVariantMap& properties)> capture;
    };

    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit NotificationPermissionModel(QObject* parent = nullptr);
    NotificationPermissionModel(Environment environment, QObject* parent = nullptr);
    ~NotificationPermissionModel() override;

    platform::NotificationAuthorization status() const { return m_status; }
    QString statusName() const;
    bool isNotDetermined() const { return m_status == platform::NotificationAuthorization::notDetermined; }
    bool didRequest() const { return m_didRequest; }
    bool settingsUnavailable() const { return m_settingsUnavailable; }
    bool isFinished() const { return m_finished; }
    bool requiresSetup() const { return m_requiresSetup; }
    void setRequiresSetup(bool requiresSetup);
    bool isPolling() const { return m_poll != nullptr; }

    // The step is on screen: reads the status now and then every second.
    Q_INVOKABLE void start();
    // The step left the screen: no more reads.
    Q_INVOKABLE void stop();
    Q_INVOKABLE void refresh();
    // "Grant Notification Permission" / "Open Notification Settings".
    Q_INVOKABLE void primary();
    // "Not now": ends the step, unless it requires setup.
    Q_INVOKABLE void notNow();

signals:
    void statusChanged();
    void didRequestChanged();
    void requiresSetupChanged();
    void pollingChanged();
    void settingsUnavailableChanged();
    // The step is over (once).
    void completed();

private:
    void handleResult(bool granted);
    void finish();
    void capture(const char* event, const QVariantMap& properties = {});

    Environment m_env;
    platform::NotificationAuthorization m_status = platform::NotificationAuthorization::notDetermined;
    bool m_didRequest = false;
    bool m_finished = false;
    bool m_settingsUnavailable = false;
    bool m_requiresSetup = false;
    std::unique_ptr<platform::Timer> m_poll;
    std::shared_ptr<bool> m_alive;
};
