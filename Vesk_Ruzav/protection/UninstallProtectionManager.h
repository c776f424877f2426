#pragma once

#include "platform/Workspace.h"

#include "backend/DeviceRole.h"
#include "protection/ProtectionSnapshotStore.h"
#include "protection/RelaunchRuzavAgent.h"
#include "protection/UninstallProtectionLink.h"

#include "platform/NotificationCenter.h"
#include "platform/ServiceManager.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
class Timer;
}

// The application's owner of uninstall protection. It keeps the armed state and the 24-hour disable
// cooldown in the protection snapshot (the Keychain), derives the state the screens show, and registers
// or unregisters, through the service manager, the launch agent and the root daemon job that make
// protection real. It applies the requirement of an organisation or a parent to keep protection on,
// refuses the cooldown on managed Macs and records which account armed protection.
//
// The cooldown runs 24 hours on the machine's monotonic count (kept in the snapshot every ten minutes),
// not on the wall clock, so setting the clock forward never ends it early; time the machine is off is
// not counted.
//
// A snapshot that could not be read counts as armed and is never written over: changes then act on
// this process and the service registrations only. Without the keychain entitlement protection counts
// as off and nothing is saved or registered. A failed save is logged, reported through lastAgentError at
// once, and retried by refresh().
//
// GUI thread only.
class UninstallProtectionManager : public QObject, public UninstallProtectionLink {
    Q_OBJECT
    Q_PROPERTY(State state READ stateKind NOTIFY stateChanged)
    // When the cooldown began; invalid while none runs.
    Q_PROPERTY(QDateTime cooldownStart READ cooldownStart NOTIFY stateChanged)
    Q_PROPERTY(QString lastAgentError READ lastAgentError NOTIFY lastAgentErrorChanged)
    Q_PROPERTY(bool agentRequiresApproval READ agentRequiresApproval NOTIFY agentStatusChanged)
    Q_PROPERTY(bool isAgentHealthy READ isAgentHealthy NOTIFY agentHealthChanged)
    Q_PROPERTY(int remainingCooldown READ remainingCooldownSeconds NOTIFY remainingCooldownChanged)

public:
    enum class State { cooldownActive, cooldownExpired, off, armed };
    Q_ENUM(State)

    // The published state; the two cooldown cases carry the instant the cooldown began.
    struct ProtectionState {
        State kind = State::off;
        std::optional<QDateTime> start;
        bool operator==(const ProtectionState&) const = default;
    };

    static constexpr std::chrono::seconds cooldownLength{86400};
    static constexpr std::chrono::seconds cooldownTickInterval{30};
    // How often a running cooldown keeps what the monotonic count has measured.
    static constexpr std::chrono::seconds cooldownCheckpoint{600};
    // skipCooldown moves the start this far back: one second past the cooldown.
    static constexpr std::chrono::seconds skipOffset{86401};
    static constexpr const char* agentPlistName = "com.quorle.veskruzav.mac.agent.plist";
    static constexpr const char* daemonPlistName = "com.quorle.veskruzav.mac.ruzav.plist";
    static constexpr const char* orgGuardId = "uninstall_prevention";
    static constexpr const char* hasCompletedOnboardingKey = "hasCompletedOnboarding";
    static constexpr const char* orgEnabledGuardsKey = "org_enabled_guards";
    static constexpr const char* blockingPolicyChanged = "veskBlockingPolicyChanged";
    static constexpr const char* applicationDidBecomeActive = platform::application_notification::didBecomeActive;
    static constexpr const char* saveFailedLogLine = "UninstallProtection: keychain save failed";
    static constexpr const char* moveToApplicationsText =
        "Move Vesk Redav to the Applications folder to turn on uninstall protection.";
    static constexpr const char* askAdministratorText =
        "Ask an administrator to reinstall Vesk Redav to turn on uninstall protection.";
    static constexpr const char* saveFailedText = "Couldn't save uninstall protection. Try again.";

    // What the manager asks of the rest of the application. Each may be left empty:
    struct Hooks {
        // The organisation's or parent's enabled guards; empty: the standard defaults' "org_enabled_guards".
        std::function<QSet<QString>()> orgEnabledGuards;
        // The feature ids enabled by the downloaded organisation restrictions; none before the first
        // download (and while nothing answers), so that a managed Mac cannot release protection early.
        std::function<std::optional<QStringList>()> restrictionFeatureIds;
        // The id of the signed-in profile; none when signed out (and while nothing answers).
        std::function<std::optional<QString>()> currentAccountId;
        // The accounts offered "Skip cooldown" (the remote configuration's list); empty: nobody.
        std::function<QStringList()> cooldownWhitelistIds;
        // The system log; empty: syslog.
        std::function<void(const QString&)> systemLog;
    };

    // Creation loads the snapshot, registers what the state needs (never unregisters), starts the
    // cooldown timer when a cooldown runs, and applies the organisation policy. The platform gives the
    // clock, the keychain (stored role), the standard defaults, the default notification centre, the URL
    // opener, the main bundle and the Applications folder.
    UninstallProtectionManager(platform::Platform& platform, ProtectionStore store,
                               std::unique_ptr<RelaunchRuzavAgent> agent, std::unique_ptr<RelaunchRuzavAgent> daemon,
                               Hooks hooks = {}, QObject* parent = nullptr);
    ~UninstallProtectionManager() override;

    // The production manager: the Keychain store, the bundle's launch agent and daemon job.
    static std::unique_ptr<UninstallProtectionManager> create(platform::Platform& platform, Hooks hooks = {});

    // The composition root's instance (nullptr until it installs one).
    static UninstallProtectionManager* shared();
    static void setShared(UninstallProtectionManager* instance);

    // Hooks that can only be answered once later services exist.
    void setRestrictionFeatureIds(std::function<std::optional<QStringList>()> hook);
    void setCurrentAccountId(std::function<std::optional<QString>()> hook);
    void setCooldownWhitelistIds(std::function<QStringList()> hook);

    const ProtectionState& state() const { return m_state; }
    State stateKind() const { return m_state.kind; }
    QDateTime cooldownStart() const { return m_state.start.value_or(QDateTime()); }
    QString lastAgentError() const { return m_lastAgentError; }
    platform::ServiceStatus agentStatus() const { return m_agentStatus; }
    bool agentRequiresApproval() const { return m_agentStatus == platform::ServiceStatus::requiresApproval; }
    const ProtectionSnapshot& snapshot() const { return m_snapshot; }
    bool isTrusted() const { return m_trusted; }
    bool isAvailable() const { return m_available; }
    bool saveFailed() const { return m_saveFailed; }

    Q_INVOKABLE void arm();
    Q_INVOKABLE void disarm() override;
    Q_INVOKABLE void startCooldown();
    Q_INVOKABLE void cancelCooldown();
    Q_INVOKABLE void skipCooldown();
    Q_INVOKABLE void refresh();
    void adoptOwner(const QString& accountId) override;
    void applyServices(bool allowUnregister);
    void applyOrganisationPolicy();
    std::chrono::milliseconds remainingCooldown() const;
    int remainingCooldownSeconds() const;
    bool isAgentHealthy() const;
    bool orgRequiresUninstallProtection() const override;
    bool canReleaseUninstallProtection() const override;
    // "Skip cooldown" is offered only to an account of the remote list, and only once the account service
    // delivered that account's profile in this run: the profile cached on disk at start-up, which the user
    // can edit, never offers it.
    Q_INVOKABLE bool isCooldownSkipOffered() const;
    // The role stored in the Keychain (a missing item or a failed read: personal) and the organisation's
    // or parent's enabled guards, as the manager's own rules read them; the screens' guards read the same.
    DeviceRole storedRole() const;
    QSet<QString> orgEnabledGuards() const { return m_hooks.orgEnabledGuards(); }
    // Opens the desktop's settings of the programs started at login, where the agent is approved. False
    // when none could be opened.
    Q_INVOKABLE bool openLoginItemsSettings();
    // The approval that the screens' "Allow Start at Login" and repair ask for. A service waiting for an
    // approval that its registration asks (the root daemon's units, which wait for the administrator's
    // consent) is registered again while protection is on, so that the approval is asked again: one
    // consent for both units, and none more while one is pending. For any other waiting service the
    // desktop's start-at-login settings open, where the user approves it. False when those settings were
    // needed and none could be opened.
    Q_INVOKABLE bool approveServices();
    // Reads the launch agent's status from the service manager again; a daemon waiting for the user's
    // (or the administrator's) approval shows as the agent's.
    void refreshAgentStatus();
    // The administrator's consent to a service change has ended (service_notification::consentFinished):
    // its failure, or none, is the last error, and the status is read again.
    void consentFinished(const QString& error);

    ProtectionState deriveState(const ProtectionSnapshot& snapshot) const;

signals:
    void stateChanged();
    void lastAgentErrorChanged();
    void agentStatusChanged();
    void agentHealthChanged();
    // Each cooldown tick, and whenever the state changes: what shows the time left reads it again.
    void remainingCooldownChanged();
    void cooldownSkipOfferedChanged();

private:
    void setState(ProtectionState state);
    void setLastAgentError(const QString& text);
    void persist();
    // The failure of one service, or none.
    std::optional<QString> applyService(RelaunchRuzavAgent& service, bool allowUnregister);
    // Why the running copy may not register the services (not the trusted install), or none.
    std::optional<QString> untrustedInstallText() const;
    void startCooldownTimer();
    void stopCooldownTimer();
    void cooldownTick();
    bool isChildRoleStored() const;
    bool isPersonalRoleStored() const;
    QDateTime now() const;
    // How much of the cooldown that began at `start` has gone by, in milliseconds: measured on the
    // monotonic count, so that no setting of the clock ends it early.
    qint64 measuredCooldown(const ProtectionSnapshot& snapshot, const QDateTime& start) const;

    platform::Platform& m_platform;
    ProtectionStore m_store;
    std::unique_ptr<RelaunchRuzavAgent> m_agent;
    std::unique_ptr<RelaunchRuzavAgent> m_daemon;
    Hooks m_hooks;

    ProtectionState m_state;
    QString m_lastAgentError;
    platform::ServiceStatus m_agentStatus = platform::ServiceStatus::notRegistered;
    ProtectionSnapshot m_snapshot;
    bool m_trusted = false;
    bool m_available = false;
    bool m_saveFailed = false;
    // The profile id the account service delivered in this run (adoptOwner), whatever was cached.
    std::optional<QString> m_fetchedProfileId;
    std::unique_ptr<platform::Timer> m_timer;
    std::optional<platform::ObserverToken> m_didBecomeActiveObserver;
    std::optional<platform::ObserverToken> m_policyChangedObserver;
    std::optional<platform::ObserverToken> m_consentFinishedObserver;
};
