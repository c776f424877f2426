#pragma once

#include <memory>

class MacRelaunchRuzav;

namespace platform {
class Platform;
}

// What keeps protection in place on the application's side: the relaunch guard.
class ProtectionServices {
public:
    explicit ProtectionServices(platform::Platform& platform);
    ~ProtectionServices();
    ProtectionServices(const ProtectionServices&) = delete;
    ProtectionServices& operator=(const ProtectionServices&) = delete;

    void installShared();
    void uninstallShared();

    std::unique_ptr<MacRelaunchRuzav> relaunchGuard;
};
