#include "protection/ProtectionServices.h"

#include "protection/MacRelaunchRuzav.h"

#include "platform/SharedInstance.h"

ProtectionServices::ProtectionServices(platform::Platform& platform)
    : relaunchGuard(std::make_unique<MacRelaunchRuzav>(platform))
{
}

ProtectionServices::~ProtectionServices()
{
    uninstallShared();
    relaunchGuard.reset();
}

void ProtectionServices::installShared() { MacRelaunchRuzav::setShared(relaunchGuard.get()); }

void ProtectionServices::uninstallShared() { platform::forgetShared(relaunchGuard); }
