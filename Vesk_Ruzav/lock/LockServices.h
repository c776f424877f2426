#pragma once

#include <functional>
#include <memory>

class EmergencyQuitController;
class MacRelaunchRuzav;
class PinCodeManager;
class PinGate;

namespace platform {
class Platform;
}

// The PIN lock and the emergency roads as far as the application has them: the PIN record, the gate
// that puts the pad in front of guarded work, and the emergency quit.
class LockServices {
public:
    // `isPersonal` reads the Mac's role; `quitApplication` asks the application to quit once the
    // emergency countdown has released the guard.
    LockServices(platform::Platform& platform, MacRelaunchRuzav& relaunchGuard, std::function<bool()> isPersonal,
                 std::function<void()> quitApplication);
    ~LockServices();
    LockServices(const LockServices&) = delete;
    LockServices& operator=(const LockServices&) = delete;

    void installShared();
    void uninstallShared();

    std::unique_ptr<PinCodeManager> pins;
    // The gate the shell's own guarded work goes through (shown over the main window).
    std::unique_ptr<PinGate> gate;
    std::unique_ptr<EmergencyQuitController> emergencyQuit;
};
