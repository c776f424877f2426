#pragma once

#include "blocking/BlockReason.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QRectF>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccessibilityPermissionManager;
class OrgPolicy;
class RedavPreferences;
class ShieldPresenter;

namespace platform {
class Accessibility;
class SyntheticEvents;
} // namespace platform

// What the application guards read and act through. The composition root builds one and hands it to
// every guard; tests build one over a private platform with a recording shield.
struct AppGuardServices {
    platform::Clock& clock;
    platform::Workspace& workspace;
    // Carries the workspace's application-activation notice.
    platform::NotificationCenter& workspaceCenter;
    // Carries "veskBlockingPolicyChanged".
    platform::NotificationCenter& defaultCenter;
    platform::Accessibility& accessibility;
    platform::SyntheticEvents& syntheticEvents;
    const AccessibilityPermissionManager& permission;
    // The user's guards and the organisation's: a guard is in force when either set holds it.
    const RedavPreferences& preferences;
    const OrgPolicy& orgPolicy;
    ShieldPresenter& shield;
};

// The loop every guard over a chat application runs. Once started, it looks again at every application
// activation and every "veskBlockingPolicyChanged": while the guard is in force, the accessibility
// permission is held and a watched application is in front, a repeating check of that application runs
// (once at once, then every interval); otherwise nothing runs. The check keeps the application that was
// in front at the last look until the next one.
//
// The emergency pass does not pause these guards: only the guard's switch, the permission and the
// application in front decide. GUI thread only; notices posted on another thread are handled on the
// loop's thread.
class AppGuardLoop : public QObject {
public:
    // How long a chat application gets to settle after a key press or click before the shield covers it.
    static constexpr std::chrono::milliseconds settleDelay{350};

    struct Config {
        // The guard identifier, as the user's and the organisation's guard sets hold it.
        QString guard;
        // The bundle identifiers of the watched applications.
        QSet<QString> bundleIDs;
        platform::Duration checkInterval;
        // The guard acts at most once in this span (claimAction).
        platform::Duration actionSpacing;
    };
    using Check = std::function<void(const platform::RunningApplication& application)>;

    AppGuardLoop(const AppGuardServices& services, Config config, Check check, QObject* parent = nullptr);
    ~AppGuardLoop() override;
    AppGuardLoop(const AppGuardLoop&) = delete;
    AppGuardLoop& operator=(const AppGuardLoop&) = delete;

    // Observes the two notices and looks once; later calls do nothing.
    void start();
    // Stops the check and starts it again when everything allows.
    void rearm();

    bool isStarted() const { return m_started; }
    // True while the repeating check runs.
    bool isArmed() const { return m_timer != nullptr; }

    // True, and remembered as the guard's last action, unless the guard acted less than the action
    // spacing ago.
    bool claimAction();
    // Covers the application's window (or, without a frame, the screen) with the shield, at once or
    // after the settle delay.
    void showShield(const QString& subject, BlockReason reason, std::optional<QRectF> windowFrame);
    void showShieldAfterSettling(const QString& subject, BlockReason reason, std::optional<QRectF> windowFrame);

    const AppGuardServices& services() const { return m_services; }

private:
    bool guardInForce() const;

    AppGuardServices m_services;
    Config m_config;
    Check m_check;
    std::unique_ptr<platform::Timer> m_timer;
    std::vector<platform::ObserverToken> m_observers;
    std::optional<QDateTime> m_lastEnforced; // none: the distant past
    bool m_started = false;
    std::vector<std::unique_ptr<platform::Timer>> m_pendingShields;
};
