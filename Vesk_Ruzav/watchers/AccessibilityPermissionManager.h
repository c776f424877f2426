#pragma once

#include "platform/Workspace.h"

#include "platform/NotificationCenter.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace platform {
class Accessibility;
class Clock;
class Defaults;
class Timer;
} // namespace platform

// The one place that knows whether this process is trusted for accessibility. It publishes the
// answer, mirrors it into the standard defaults under "hasAccessibilityPermission" and, whenever the
// answer changes, has the block decision engine refresh and the organisation sync report the new
// permission status.
//
// The permission is never asked for with the system prompt: a screen that waits for it calls
// beginWatching (the answer is then polled every second) and endWatching when it goes away; the
// answer is also re-checked on every activation of the application. GUI thread only.
class AccessibilityPermissionManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasPermission READ hasPermission NOTIFY hasPermissionChanged)

public:
    static constexpr const char* defaultsKey = "hasAccessibilityPermission";
    // This application's own activation, posted on the default centre by the application shell.
    static constexpr const char* applicationDidBecomeActive = platform::application_notification::didBecomeActive;
    static constexpr std::chrono::seconds pollInterval{1};

    // Starts with the current trust answer and writes it to `defaults` (the standard defaults); runs
    // neither the engine refresh nor a status report. `defaultCenter` carries the activation notice.
    AccessibilityPermissionManager(platform::Accessibility& accessibility, platform::Defaults& defaults,
                                   platform::NotificationCenter& defaultCenter, platform::Clock& clock,
                                   QObject* parent = nullptr);
    ~AccessibilityPermissionManager() override;
    AccessibilityPermissionManager(const AccessibilityPermissionManager&) = delete;
    AccessibilityPermissionManager& operator=(const AccessibilityPermissionManager&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static AccessibilityPermissionManager* shared();
    static void setShared(AccessibilityPermissionManager* instance);

    // What a change of the answer sets off, wired by the composition root: the block decision engine's
    // refresh, run at once; and the organisation sync's status report (not forced), started once
    // setPermission has returned and not waited for.
    void setEngineRefresh(std::function<void()> refresh);
    void setStatusReport(std::function<void(bool forced)> report);

    bool hasPermission() const { return m_hasPermission; }

    // Stores a new answer (under "hasAccessibilityPermission" too) before announcing it, then runs the
    // change steps; nothing when the answer is unchanged.
    Q_INVOKABLE void setPermission(bool granted);
    // Asks the trust query (without the prompt) and passes the answer to setPermission.
    Q_INVOKABLE void recheck();
    // A screen starts waiting for the permission; the first one re-checks at once and starts the poll.
    Q_INVOKABLE void beginWatching();
    // A screen stops waiting; the last one stops the poll. Extra calls leave the count at 0.
    Q_INVOKABLE void endWatching();

    int watchers() const { return m_watchers; }
    bool isPolling() const { return m_pollTimer != nullptr; }

signals:
    void hasPermissionChanged();

private:
    platform::Accessibility& m_accessibility;
    platform::Defaults& m_defaults;
    platform::Clock& m_clock;
    bool m_hasPermission = false;
    std::unique_ptr<platform::Timer> m_pollTimer;
    int m_watchers = 0;
    platform::ObserverToken m_foregroundObserver;
    std::function<void()> m_engineRefresh;
    std::function<void(bool)> m_statusReport;
};
