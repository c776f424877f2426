#pragma once

#include "home/ChildRestrictionWriters.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class BlockEditorServices;
class BlockingServices;
class BlockerHomeServices;
class ActiveSessionsOverlayModel;
class DeviceRoleState;
class LockServices;
class MindfulPauseServices;
class PinGate;
class SafeInternetServices;

namespace platform {
class Platform;
class UserNotificationCenter;
} // namespace platform

// The home area's collaborators, installed for the models its screens create: the home screen with its
// DNS switch, the guard rules, cards, sheet and editors, the Safe Internet status card, the activation
// tutorial and the home sheets. Built once by the composition root after the shell (whose notification
// centre and remote support number the home screen reads); takes its environments back when destroyed.
class HomeServices {
public:
    struct Needs {
        BlockingServices& blocking;
        LockServices& lock;
        BlockEditorServices& editor;
        BlockerHomeServices& blockerHome;
        MindfulPauseServices& mindfulPause;
        SafeInternetServices& safeInternet;
        DeviceRoleState& roles;
        // The desktop's notification facility (none: notifications read as not determined).
        const platform::UserNotificationCenter* notifications;
        // The support chat's address, from remote configuration.
        std::function<std::optional<QUrl>()> whatsAppSupportURL;
    };

    HomeServices(platform::Platform& platform, Needs needs);
    ~HomeServices();
    HomeServices(const HomeServices&) = delete;
    HomeServices& operator=(const HomeServices&) = delete;

    // The child side's writers of the parent's restriction: none yet, so every such write is refused.
    ChildRestrictionWriters childWriters;
    // The PIN in front of the guard editors' weakening changes.
    std::unique_ptr<PinGate> editorGate;
    // The home screen's panel of running and upcoming sessions.
    std::unique_ptr<ActiveSessionsOverlayModel> sessionsOverlay;
};
