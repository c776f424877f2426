#include "protection/ProtectionServices.h"

#include "protection/MacRelaunchRuzav.h"
#include "protection/UninstallProtectionManager.h"

#include "platform/SharedInstance.h"

ProtectionServices::ProtectionServices(platform::Platform& platform)
    : relaunchGuard(std::make_unique<MacRelaunchRuzav>(platform))
    , uninstallProtection(UninstallProtectionManager::create(platform))
{
}

ProtectionServices::~ProtectionServices()
{
    uninstallShared();
    uninstallProtection.reset();
    relaunchGuard.reset();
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
