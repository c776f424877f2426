#include "lock/LockServices.h"

#include "lock/EmergencyQuitController.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include "platform/Platform.h"
#include "platform/SharedInstance.h"

LockServices::LockServices(platform::Platform& platform, MacRelaunchRuzav& relaunchGuard,
                           std::function<bool()> isPersonal, std::function<void()> quitApplication)
    : pins(std::make_unique<PinCodeManager>(platform.keychain(), platform.clock()))
    , gate(std::make_unique<PinGate>(pins.get()))
    , emergencyQuit(std::make_unique<EmergencyQuitController>(platform.clock(), platform.standardDefaults(),
                                                              platform.keychain(), relaunchGuard, std::move(isPersonal),
                                                              std::move(quitApplication)))
{
}

LockServices::~LockServices()
{
    uninstallShared();
    emergencyQuit.reset();
    gate.reset();
    pins.reset();
}

void LockServices::installShared()
{
    PinCodeManager::setShared(pins.get());
    EmergencyQuitController::setShared(emergencyQuit.get());
}

void LockServices::uninstallShared()
{
    platform::forgetShared(emergencyQuit);
    platform::forgetShared(pins);
}
