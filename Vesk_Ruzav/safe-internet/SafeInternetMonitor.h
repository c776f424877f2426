#pragma once

#include "backend/Logger.h"
#include "platform/Clock.h"
#include "platform/DnsSettings.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetAllowanceStore.h"
#include "safe-internet/SafeInternetHealthProbes.h"
#include "safe-internet/SafeInternetMachine.h"
#include "safe-internet/SafeInternetStrictRule.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class AnalyticsClient;
class Defaults;
class Keychain;
class NetworkPathMonitor;
} // namespace platform

// Keeps the Mac's name resolution working while Safe Internet is in force. About once a minute it probes
// the selected DNS-over-HTTPS resolver and, when that fails, the captive-portal check and the fallback
// resolver; the machine turns the results into a wanted mode, and a change confirmed on two consecutive
// ticks rewrites the system configuration (the selected resolver, the selected resolver switched off for a
// portal login, or the fallback resolver). When the resolver answers, it also checks that filtering
// really reaches the Mac. Publishes isPaused and isCutOff for the interface.
//
// One instance for the process. Everything runs on the GUI thread, paced by one rescheduled timer on the
// clock; a tick suspends while the settings manager and the probes work, and `busy` keeps a second one out.
class SafeInternetMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool isCutOff READ isCutOff NOTIFY isCutOffChanged)

public:
    using Mode = SafeInternetMode;
    using Machine = SafeInternetMachine;
    using Probes = SafeInternetProbes;

    // The pace: a healthy Mac, a change waiting for its confirmation, after a network change or a request
    // that arrived during a tick.
    static constexpr std::chrono::seconds normalInterval{60};
    static constexpr std::chrono::seconds confirmationInterval{5};
    static constexpr std::chrono::seconds earlyInterval{3};
    // Ticks in a row with a failed filter check after which the Mac counts as bypassed.
    static constexpr std::int64_t bypassedTicks = 2;
    static constexpr const char* modeChangedEvent = "safe_internet_mode_changed";
    static constexpr const char* logTag = "com.quorle.veskruzav.mac/SafeInternet";

    // What the system configuration is doing now, with the selected resolver's endpoint.
    struct Configuration {
        Mode mode = Mode::active;
        QUrl url;
        bool operator==(const Configuration&) const = default;
    };

    // `standardDefaults` hold the resolver selection; `keychain` the kept state; `path` tells whether a
    // network is up and announces changes. Loads the kept state and accrues portal time up to now; does
    // not start ticking.
    SafeInternetMonitor(platform::Clock& clock, platform::Defaults& standardDefaults, platform::Keychain& keychain,
                        platform::DnsSettingsManager& settingsManager, SafeInternetHealthProbes probes,
                        SafeInternetStrictRule strictRule, std::unique_ptr<platform::NetworkPathMonitor> path,
                        platform::AnalyticsClient& analytics, QObject* parent = nullptr);
    ~SafeInternetMonitor() override;

    // The composition root's instance (nullptr until it installs one).
    static SafeInternetMonitor* shared();
    // The questions each tick asks, and where.
    const SafeInternetHealthProbes& probes() const { return m_probes; }
    static void setShared(SafeInternetMonitor* instance);

    // Wired by the composition root: the Safe Internet status's refresh, run whenever isPaused changes;
    // the organisation sync's status report, started (not forced, not waited for) when the Mac's
    // filtering flips between bypassed and filtered.
    void setStatusRefresh(std::function<void()> refresh);
    void setStatusReport(std::function<void(bool forced)> report);

    // Starts watching the network path and runs the first tick at once. Once only.
    void start();
    // Asks for a tick `after` from now. Unless forced, a request during a tick turns into one tick 3 seconds
    // after it, and a request never postpones a tick that is due sooner. "Retry" asks with 0.
    void schedule(bool force, platform::Duration after);
    // A network change: a tick 3 seconds later (at the latest).
    void handlePathUpdate();
    // The last step of a quit. Outside strict mode: false, and `reply` is never called. In strict mode the
    // monitor stops ticking for good, undoes a portal configuration (so the selected resolver filters
    // again once the application is gone) and calls `reply` exactly once: when that is done, or at the
    // latest `quitDeadline` from now; the result is true.
    bool prepareForQuit(std::function<void()> reply);
    static constexpr std::chrono::seconds quitDeadline{3};
    static constexpr std::chrono::milliseconds quitBusyPoll{100};
    bool isQuitting() const { return m_quitting; }

    bool isPaused() const { return m_isPaused; }
    bool isCutOff() const { return m_isCutOff; }
    std::int64_t bypassTicks() const { return m_bypassTicks; }
    const Machine& machine() const { return m_machine; }
    bool readFailed() const { return m_allowance.readFailed(); }
    bool isBusy() const { return m_busy; }
    // When the scheduled tick runs; nothing while a tick runs or before start.
    std::optional<QDateTime> nextTickAt() const;

    // The DNS-over-HTTPS endpoint of the selected resolver: none without a selection, for a resolver of no
    // protection, for DNS over TLS, or without an endpoint.
    std::optional<QUrl> selectedResolverServerURL() const;

    // The system form of a mode: the fallback for veskDown, else `selectedURL`; no server addresses but the
    // fallback's.
    platform::DnsOverHttpsSettings settingsForMode(Mode mode, const QUrl& selectedURL) const;
    // veskDown when the endpoint is the fallback's; else portal when a rule disconnects; else active.
    Mode modeOfConfiguration(const QList<platform::DnsOnDemandRule>& rules, const std::optional<QUrl>& serverURL) const;
    // Loads the system configuration: none on a load error, when it is not enabled, not DNS over HTTPS, or
    // without a selected resolver endpoint.
    QCoro::Task<std::optional<Configuration>> currentConfiguration();

signals:
    void isPausedChanged();
    void isCutOffChanged();
    // A tick has ended (early or not); for observers that follow the pace.
    void tickFinished();

private:
    QCoro::Task<> fire(std::uint64_t generation);
    QCoro::Task<> tick(std::uint64_t generation);
    QCoro::Task<bool> switchMode(Mode newMode, Mode oldMode);
    void finishEarly();
    void setPaused(bool paused);
    void setCutOff(bool cutOff);
    bool isBypassed() const;
    void reportStatus();
    void log(LogLevel level, const QString& message) const;
    void restoreWhenIdle(std::shared_ptr<std::function<void()>> reply);
    QCoro::Task<> restoreBeforeQuit(std::shared_ptr<std::function<void()>> reply);

    platform::Clock& m_clock;
    platform::DnsSettingsManager& m_settings;
    ResolverStore m_resolvers;
    SafeInternetAllowanceStore m_allowance;
    SafeInternetHealthProbes m_probes;

    SafeInternetStrictRule m_strictRule;
    platform::AnalyticsClient& m_analytics;
    std::function<void()> m_statusRefresh;
    std::function<void(bool)> m_statusReport;
    Logger m_logger;

    bool m_isPaused = false;
    std::int64_t m_bypassTicks = 0;
    bool m_isCutOff = false;
    Machine m_machine;
    std::unique_ptr<platform::Timer> m_loop;
    bool m_hasLoop = false;
    std::uint64_t m_loopGeneration = 0;
    bool m_busy = false;
    bool m_rerun = false;
    bool m_quitting = false;
    bool m_launched = false;
    std::unique_ptr<platform::NetworkPathMonitor> m_path;
    std::unique_ptr<platform::Timer> m_quitDeadline;
    std::unique_ptr<platform::Timer> m_quitPoll;
    std::optional<QDateTime> m_fireAt; // none stands for the far future
};
