#pragma once

#include <memory>

class MacRelaunchRuzav;
class UninstallProtectionManager;

namespace platform {
class Platform;
}

// What keeps protection in place on the application's side: the relaunch guard and the uninstall
// protection manager (built over the Keychain snapshot and the bundle's launch agent and daemon job).
class ProtectionServices {
public:
    explicit ProtectionServices(platform::Platform& platform);
    ~ProtectionServices();
    ProtectionServices(const ProtectionServices&) = delete;
    ProtectionServices& operator=(const ProtectionServices&) = delete;

    void installShared();
    void uninstallShared();

    std::unique_ptr<MacRelaunchRuzav> relaunchGuard;
    std::unique_ptr<UninstallProtectionManager> uninstallProtection;
};
