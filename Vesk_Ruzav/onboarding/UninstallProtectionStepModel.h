#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class UninstallProtectionManager;

namespace platform {
class Clock;
class Timer;
} // namespace platform

// The first run's uninstall-protection step: "Turn On" arms protection through the uninstall-protection
// manager; when a service waits for approval, the step offers to approve it (the administrator is asked
// again, or the desktop's start-at-login settings open) and waits. It completes once, as soon as protection is on (armed, or in either cooldown state)
// and the agent is healthy (enabled, no registration problem), whether the appearing check, the button or
// the one-second poll sees it first. There is no way to skip it.
//
// Without an environment the step never completes and its buttons do nothing. GUI thread only.
class UninstallProtectionStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A text key: why protection is asked for on this Mac.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // The agent waits for the user's approval in Login Items.
    Q_PROPERTY(bool requiresApproval READ requiresApproval NOTIFY changed)
    // The manager's last registration problem, worded for the user; empty when there is none.
    Q_PROPERTY(QString lastAgentError READ lastAgentError NOTIFY changed)
    // "Allow Start at Login" needed the desktop's start-at-login settings and none could be opened: the
    // step says where to approve instead.
    Q_PROPERTY(bool settingsUnavailable READ settingsUnavailable NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)

public:
    struct Environment {
        UninstallProtectionManager* manager = nullptr;
        platform::Clock* clock = nullptr;
    };

    static constexpr std::chrono::seconds pollInterval{1};
    static constexpr const char* childSubtitle = "Child mode requires Uninstall Protection on this computer.";
    static constexpr const char* organisationSubtitle =
        "Your organisation requires Uninstall Protection on this computer.";
    static constexpr const char* defaultSubtitle =
        "Vesk Redav can't be deleted while this is on. Turning it back off takes a 24-hour wait, so you can't "
        "remove it on a whim.";

    // Models made from QML read the environment installed here.
    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit UninstallProtectionStepModel(QObject* parent = nullptr);
    UninstallProtectionStepModel(Environment environment, QObject* parent = nullptr);
    ~UninstallProtectionStepModel() override;

    QString subtitle() const;
    bool requiresApproval() const;
    QString lastAgentError() const;
    bool settingsUnavailable() const { return m_settingsUnavailable; }
    bool finished() const { return m_finished; }
    // Protection is on and the agent healthy.
    bool isDone() const;
    bool isPolling() const { return m_poll != nullptr; }

    // The step came on screen: completes at once when done, else polls.
    Q_INVOKABLE void appeared();
    // The step left the screen: the poll stops.
    Q_INVOKABLE void disappeared();
    // "Turn On".
    Q_INVOKABLE void turnOn();
    // "Allow Start at Login": the manager asks for the approval again, or opens the desktop's
    // start-at-login settings.
    Q_INVOKABLE void approveInLoginItems();

signals:
    void changed();
    void finishedChanged();
    void completed();

private:
    void startPolling();
    void tick();
    void finishIfDone();

    Environment m_env;
    QPointer<UninstallProtectionManager> m_manager;
    std::unique_ptr<platform::Timer> m_poll;
    bool m_finished = false;
    bool m_settingsUnavailable = false;
};
