#include "protection/ProtectionServices.h"

#include "protection/MacRelaunchRuzav.h"
#include "protection/RelaunchHelperControl.h"
#include "protection/UninstallProtectionManager.h"

#include "platform/Platform.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProgramProcesses.h"
#include "platform/SharedInstance.h"

RelaunchHelperTools::RelaunchHelperTools() = default;
RelaunchHelperTools::~RelaunchHelperTools() = default;
RelaunchHelperTools::RelaunchHelperTools(RelaunchHelperTools&&) noexcept = default;
RelaunchHelperTools& RelaunchHelperTools::operator=(RelaunchHelperTools&&) noexcept = default;

std::unique_ptr<MacRelaunchRuzav> makeRelaunchGuard(platform::Platform& platform, bool realHelper,
                                                    RelaunchHelperTools& tools)
{
    std::unique_ptr<RelaunchHelperControl> control;
    if (realHelper && !platform.mainBundlePath().isEmpty()) {
        tools.processes = std::make_unique<platform::ProcProgramProcesses>();
        tools.launcher = std::make_unique<platform::SystemProcessLauncher>();
        control = std::make_unique<ProcessRelaunchHelperControl>(
            platform.mainBundlePath() + QLatin1Char('/') + QString::fromLatin1(MacRelaunchRuzav::helperRelativePath),
            *tools.processes, platform.clock(), *tools.launcher);
    }
    return std::make_unique<MacRelaunchRuzav>(platform, std::move(control));
}

ProtectionServices::ProtectionServices(platform::Platform& platform, bool realHelper)
{
    relaunchGuard = makeRelaunchGuard(platform, realHelper, m_tools);
    uninstallProtection = UninstallProtectionManager::create(platform);
}

ProtectionServices::~ProtectionServices()
{
    uninstallShared();
    uninstallProtection.reset();
    relaunchGuard.reset();
    m_tools = {};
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
