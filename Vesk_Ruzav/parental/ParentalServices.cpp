/*
 * Wires the parental area together for as long as one ParentalServices object lives. The
 * constructor builds the child-device repository, then passes it, the defaults, the clock and the
 * trusted time to the screen, details and text classes through static setters. What they receive
 * includes bare pointers to the repository and the platform's objects, so the destructor empties
 * those slots in its body, before the repository member is destroyed.
 */
#include "parental/ParentalServices.h"

#include "backend/RestrictionRepository.h"
#include "parental/ChildDeviceControlViewModel.h"
#include "parental/ChildDeviceRepository.h"
#include "parental/DeviceDetailsViewModel.h"
#include "parental/ParentalControlScreenModel.h"
#include "parental/ParentalControlViewModel.h"
#include "parental/ParentalTabText.h"
#include "platform/Platform.h"

ParentalServices::ParentalServices(Reach reach, QObject* parent)
    : QObject(parent)
    , m_childDevices(std::make_unique<ChildDeviceRepository>(reach.graphQL, reach.platform.standardDefaults(),
                                                             reach.platform.clock()))
{
    VeskIdManager* account = &reach.account;
    // The lambda is called after this constructor has returned, so it captures a pointer to the
    // account itself and not the parameter `reach`, which ends here.
    const auto signedInAccount = [account] { return signedInAccountOf(*account); };
    m_childDevices->setSignedInAccount(signedInAccount);
    ChildDeviceRepository::setShared(m_childDevices.get());

    ParentalControlScreenModel::Environment screen;
    screen.childDevices = m_childDevices.get();
    screen.restrictions = &reach.restrictions;
    screen.standardDefaults = &reach.platform.standardDefaults();
    screen.account = &reach.account;
    screen.clock = &reach.platform.clock();
    screen.browserAuthFlow = reach.browser;
    screen.managedDevices = reach.managedDevices;
    screen.trustedNow = reach.trustedNow;
    ParentalControlScreenModel::setSharedEnvironment(std::move(screen));

    DeviceDetailsViewModel::setSharedEnvironment(DeviceDetailsViewModel::Environment{
        m_childDevices.get(), &reach.platform.standardDefaults(), &reach.platform.clock(), signedInAccount});
    ParentalTabText::setSharedEnvironment(ParentalTabText::Environment{&reach.platform.clock(), reach.trustedNow});
    // The move comes last because the two environments above copy `trustedNow`, and a moved-from
    // function has no specified content.
    ChildDeviceControlViewModel::setSharedTrustedNow(std::move(reach.trustedNow));
}

ParentalServices::~ParentalServices()
{
    ChildDeviceControlViewModel::setSharedTrustedNow({});
    ParentalTabText::setSharedEnvironment(std::nullopt);
    DeviceDetailsViewModel::setSharedEnvironment(std::nullopt);
    ParentalControlScreenModel::setSharedEnvironment(std::nullopt);
    ChildDeviceRepository::setShared(nullptr);
}
