#pragma once

#include <functional>
#include <memory>

class BlockerEngine;
class BlockingServices;
class EmergencyClockFloor;
class EmergencyCodeUseRecord;
class EmergencyPassManager;
class EmergencyQuitController;
class EmergencyQuitPresenter;
class EmergencyUnlockCodes;
class MacRelaunchRuzav;
class PinCodeManager;
class PinGate;
class SessionControl;

namespace platform {
class Platform;
}

// The PIN lock and the emergency roads: the PIN record with its lockout, the gate that puts the pad in
// front of guarded work, the emergency codes (each accepted once, sharing the PIN's lockout), the
// emergency pass over the blocking engine, and the emergency quit, all stamped with one trusted clock.
class LockServices {
public:
    struct Needs {
        BlockingServices& blocking;
        BlockerEngine& engine;
        SessionControl& sessions;
        MacRelaunchRuzav& relaunchGuard;
        // The Mac's role is personal.
        std::function<bool()> isPersonal;
        // Asks the application to quit (the emergency quit's countdown has run out).
        std::function<void()> quitApplication;
    };

    LockServices(platform::Platform& platform, Needs needs);
    ~LockServices();
    LockServices(const LockServices&) = delete;
    LockServices& operator=(const LockServices&) = delete;

    void installShared();
    void uninstallShared();
    // The scene is up: the emergency quit's confirmation, alert and countdown panel can be shown.
    void showScene();

    std::unique_ptr<EmergencyClockFloor> clockFloor;
    std::unique_ptr<PinCodeManager> pins;
    // The gate the shell's own guarded work goes through (shown over the main window).
    std::unique_ptr<PinGate> gate;
    std::unique_ptr<EmergencyCodeUseRecord> usedCodes;
    std::unique_ptr<EmergencyUnlockCodes> unlockCodes;
    std::unique_ptr<EmergencyPassManager> pass;
    std::unique_ptr<EmergencyQuitController> emergencyQuit;
    std::unique_ptr<EmergencyQuitPresenter> emergencyQuitPresenter;

private:
    platform::Platform& m_platform;
};
