#pragma once

#include <memory>

class MacRelaunchRuzav;
class UninstallProtectionManager;

namespace platform {
class Platform;
class ProcessLauncher;
class ProgramProcesses;
} // namespace platform

// What keeps protection in place on the application's side: the relaunch guard and the uninstall
// protection manager (built over the Keychain snapshot and the bundle's launch agent and daemon job).
class ProtectionServices {
public:
    // With `realHelper`, the relaunch guard starts and watches the bundle's real helper program; without,
    // the helper is the simulated workspace's application (tests and trial runs).
    ProtectionServices(platform::Platform& platform, bool realHelper);
    ~ProtectionServices();
    ProtectionServices(const ProtectionServices&) = delete;
    ProtectionServices& operator=(const ProtectionServices&) = delete;

    void installShared();
    void uninstallShared();

    std::unique_ptr<MacRelaunchRuzav> relaunchGuard;
    std::unique_ptr<UninstallProtectionManager> uninstallProtection;

private:
    // What the real helper's control works through; they outlive the guard.
    std::unique_ptr<platform::ProgramProcesses> m_processes;
    std::unique_ptr<platform::ProcessLauncher> m_launcher;
};
