#pragma once

#include <memory>

class MacRelaunchRuzav;
class UninstallProtectionManager;

namespace platform {
class Platform;
class ProcessLauncher;
class ProgramProcesses;
} // namespace platform

// What the real relaunch helper's control works through: the process table and the launcher.
struct RelaunchHelperTools {
    RelaunchHelperTools();
    ~RelaunchHelperTools();
    RelaunchHelperTools(RelaunchHelperTools&&) noexcept;
    RelaunchHelperTools& operator=(RelaunchHelperTools&&) noexcept;

    std::unique_ptr<platform::ProgramProcesses> processes;
    std::unique_ptr<platform::ProcessLauncher> launcher;
};

// The relaunch guard. With `realHelper` (and a known bundle) it starts and watches the bundle's real
// helper program through what it puts in `tools`, which must outlive it; without, the helper is the
// simulated workspace's application (tests and trial runs).
std::unique_ptr<MacRelaunchRuzav> makeRelaunchGuard(platform::Platform& platform, bool realHelper,
                                                    RelaunchHelperTools& tools);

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
    // They outlive the guard.
    RelaunchHelperTools m_tools;
};
