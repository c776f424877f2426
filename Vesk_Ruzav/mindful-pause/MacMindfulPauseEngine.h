#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class BlockerEngine;
class EmergencyPass;
class InstalledApps;
class MindfulPauseCoordinator;
class OrgMindfulPause;
class ShieldPresenter;

namespace platform {
class Accessibility;
class Clock;
class Defaults;
class Workspace;
struct RunningApplication;
} // namespace platform

// Puts the mindful pause in front of guarded applications. It watches which application comes to the
// front; when a guarded one does (one of the user's guarded items, or any application the
// organisation's mindful-pause policy lists), it hides it and asks the pause coordinator for a pause
// over its window. An organisation application that has used up today's opens is shielded, hidden and
// asked to quit instead. Websites are the browser watcher's.
//
// Every activation is decided afresh from the stored state (the guarded list as stored, the grace
// values, the organisation policy and its opens, the emergency pass, the blocking engine's decision and
// the pause on screen); the engine keeps no per-application state. GUI thread only.
class MacMindfulPauseEngine : public QObject {
public:
    struct Services {
        const platform::Clock& clock;
        platform::Workspace& workspace;
        // Carries the workspace's application-activation notice.
        platform::NotificationCenter& workspaceCenter;
        platform::Accessibility& accessibility;
        // Holds "mindful_pause_guarded_apps" and the grace values.
        const platform::Defaults& standardDefaults;
        OrgMindfulPause& org;
        InstalledApps& installedApps;
        const EmergencyPass& emergencyPass;
        // Its current decision and the applications it never acts on.
        const BlockerEngine& blocker;
        ShieldPresenter& shield;
        MindfulPauseCoordinator& coordinator;
    };

    explicit MacMindfulPauseEngine(Services services, QObject* parent = nullptr);
    ~MacMindfulPauseEngine() override;
    MacMindfulPauseEngine(const MacMindfulPauseEngine&) = delete;
    MacMindfulPauseEngine& operator=(const MacMindfulPauseEngine&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static MacMindfulPauseEngine* shared();
    static void setShared(MacMindfulPauseEngine* instance);

    // Runs `installOverlay` (the pause window's subscription to the coordinator; none: nothing) and
    // starts observing activations. Later calls do nothing.
    void start(const std::function<void()>& installOverlay = {});
    bool isStarted() const { return m_started; }

    // One activation notice: decides for the application it names; without one it does nothing.
    void handleActivation(const platform::Notification& notification);
    // The decision for an application that came to the front.
    void onActivate(const platform::RunningApplication& app);

private:
    double nowSeconds() const;
    bool isBlockedNow(const QString& bundleID) const;
    // The frame of the application's focused window, as accessibility reports it.
    std::optional<QRectF> focusedWindowFrame(qint64 processIdentifier) const;
    // Shields, hides and asks to quit an organisation application over its daily opens.
    void shieldOverLimit(const platform::RunningApplication& app, const QString& bundleID);

    Services m_services;
    platform::ObserverToken m_observer;
    bool m_started = false;
};
