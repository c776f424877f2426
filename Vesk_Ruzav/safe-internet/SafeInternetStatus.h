#pragma once

#include "platform/Workspace.h"

#include "platform/NotificationCenter.h"
#include "safe-internet/ResolverStore.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Clock;
class Defaults;
class DnsSettingsManager;
class Timer;
} // namespace platform

// Whether the DNS filter the user chose is actually in force: the selection in the standard defaults
// combined with the system configuration (present, and enabled by the user in System Settings), and the
// monitor's pause. Publishes the state and the configuration's enabled flag, has the system-settings guard
// re-decide when that flag changes, and announces every change between filtering and not filtering.
//
// Never shows or logs an error: a failed read counts as off. Several refreshes may be under way at once;
// each publishes only a change, so the last to finish decides. GUI thread only.
class SafeInternetStatus : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    // The enabled flag as last read; undefined until the first successful read.
    Q_PROPERTY(QVariant profileEnabled READ profileEnabledValue NOTIFY profileEnabledChanged)

public:
    enum class State { off, pendingSetup, on, paused };
    Q_ENUM(State)

    // True while the state is on or paused; read by the organisation status upload.
    static constexpr const char* profileOnKey = "safeInternet.profileOn";
    static constexpr const char* policyChangedNotification = "veskBlockingPolicyChanged";
    // This application's own activation, posted on the default centre by the application shell.
    static constexpr const char* applicationDidBecomeActive = platform::application_notification::didBecomeActive;
    static constexpr std::chrono::seconds refreshInterval{30};

    SafeInternetStatus(platform::Clock& clock, platform::Defaults& standardDefaults,
                       platform::DnsSettingsManager& settingsManager, platform::NotificationCenter& defaultCenter,
                       QObject* parent = nullptr);
    ~SafeInternetStatus() override;

    // The composition root's instance (nullptr until it installs one).
    static SafeInternetStatus* shared();
    static void setShared(SafeInternetStatus* instance);

    // Wired by the composition root before start: the monitor's pause; the system-settings guard's
    // re-decision, run when the enabled flag changes; the organisation sync's status report (started, not
    // forced, not waited for) when filtering switches on or off.
    void setPauseSource(std::function<bool()> isPaused);
    void setGuardEvaluation(std::function<void()> evaluate);
    void setStatusReport(std::function<void(bool forced)> report);

    // Refreshes once, then every 30 seconds, on each change of the system configuration and on each
    // activation of the application. Once only.
    void start();

    State state() const { return m_state; }
    std::optional<bool> profileEnabled() const { return m_profileEnabled; }

    // One re-evaluation; the caller need not wait for it.
    QCoro::Task<> refresh();

signals:
    void stateChanged();
    void profileEnabledChanged();

private:
    QVariant profileEnabledValue() const { return m_profileEnabled ? QVariant(*m_profileEnabled) : QVariant(); }
    bool hasProtectingSelection() const;

    platform::Clock& m_clock;
    platform::Defaults& m_defaults;
    ResolverStore m_resolvers;
    platform::DnsSettingsManager& m_settings;
    platform::NotificationCenter& m_defaultCenter;
    std::function<bool()> m_isPaused;
    std::function<void()> m_evaluateGuard;
    std::function<void(bool)> m_statusReport;

    State m_state = State::off;
    std::optional<bool> m_profileEnabled;
    std::vector<platform::ObserverToken> m_observers;
    std::unique_ptr<platform::Timer> m_timer;
};
