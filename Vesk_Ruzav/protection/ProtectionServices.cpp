#include "protection/ProtectionServices.h"

#include "protection/MacRelaunchRuzav.h"
#include "protection/RelaunchHelperControl.h"
#include "protection/UninstallProtectionManager.h"

#include "platform/Platform.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProgramProcesses.h"
#include "platform/SharedInstance.h"

ProtectionServices::ProtectionServices(platform::Platform& platform, bool realHelper)
{
    std::unique_ptr<RelaunchHelperControl> control;
    if (realHelper && !platform.mainBundlePath().isEmpty()) {
        m_processes = std::make_unique<platform::ProcProgramProcesses>();
        m_launcher = std::make_unique<platform::SystemProcessLauncher>();
        control = std::make_unique<ProcessRelaunchHelperControl>(
            platform.mainBundlePath() + QLatin1Char('/') + QString::fromLatin1(MacRelaunchRuzav::helperRelativePath),
            *m_processes, platform.clock(), *m_launcher);
    }
    relaunchGuard = std::make_unique<MacRelaunchRuzav>(platform, std::move(control));
    uninstallProtection = UninstallProtectionManager::create(platform);
}

ProtectionServices::~ProtectionServices()
{
    uninstallShared();
    uninstallProtection.reset();
    relaunchGuard.reset();
    m_launcher.reset();
    m_processes.reset();
}

void ProtectionServices::installShared()
{
    MacRelaunchRuzav::setShared(relaunchGuard.get());
    UninstallProtectionManager::setShared(uninstallProtection.get());
}

void ProtectionServices::uninstallShared()
{
    platform::forgetShared(relaunchGuard);
    platform::forgetShared(uninstallProtection);
}
