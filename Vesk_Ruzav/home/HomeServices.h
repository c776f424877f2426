#pragma once

#include "home/ChildRestrictionWriters.h"

#include <memory>

class BlockEditorServices;
class BlockingServices;
class PinGate;
class DeviceRoleState;
class LockServices;
class SafeInternetServices;

namespace platform {
class Platform;
}

// The home area's collaborators, installed for the models its screens create: the guard rules and
// their sheet, the Safe Internet status card, the activation tutorial. Built once by the composition
// root after the blocking, lock and Safe Internet services; takes its environments back when destroyed.
class HomeServices {
public:
    HomeServices(platform::Platform& platform, BlockingServices& blocking, LockServices& lock,
                 BlockEditorServices& editor, SafeInternetServices& safeInternet, DeviceRoleState& roles);
    ~HomeServices();
    HomeServices(const HomeServices&) = delete;
    HomeServices& operator=(const HomeServices&) = delete;

    // The child side's writers of the parent's restriction: none yet, so every such write is refused.
    ChildRestrictionWriters childWriters;
    // The PIN in front of the guard editors' weakening changes.
    std::unique_ptr<PinGate> editorGate;
};
