/*
 * Builds the lock features as one connected set and takes them apart in reverse. The clock floor,
 * the PIN manager and the record of used codes come early, because later parts keep pointers or
 * references to them. Small lambdas hand out the PIN manager's lockout and the floor's time, so
 * that PINs, unlock codes and passes share one count of failures. Publishing the parts and showing
 * the emergency quit are separate steps, taken after construction.
 */
#include "lock/LockServices.h"

#include "blocking/EmergencyClockFloor.h"
#include "lock/EmergencyCodeSecrets.h"
#include "lock/EmergencyCodeUseRecord.h"
#include "lock/EmergencyPassManager.h"
#include "lock/EmergencyQuitController.h"
#include "lock/EmergencyQuitPresenter.h"
#include "lock/EmergencyUnlock.h"
#include "lock/PinCodeManager.h"
#include "lock/PinEntryModel.h"
#include "lock/PinGate.h"
#include "lock/SupportEmergencyCodeValidator.h"

#include "platform/Console.h"
#include "platform/Platform.h"
#include "platform/SharedInstance.h"

#include <QDate>
#include <QUrl>

using platform::forgetShared;

namespace {

// Where the pad's "Emergency code" road loads its sheet.
const char* const emergencyUnlockSheet = "qrc:/qt/qml/VeskRuzav/Lock/qml/EmergencyUnlockSheet.qml";

} // namespace

LockServices::LockServices(platform::Platform& platform, Needs needs)
    : m_platform(platform)
{
    auto& defaults = platform.standardDefaults();
    auto& keychain = platform.keychain();
    auto& clock = platform.clock();
    clockFloor = std::make_unique<EmergencyClockFloor>(defaults, keychain, clock);
    pins = std::make_unique<PinCodeManager>(keychain, clock);
    // The lambda holds a plain pointer, so the floor has to outlive the PIN manager.
    pins->setTrustedNow([floor = clockFloor.get()] { return floor->trustedNow(); });
    pins->setLockoutMirror(&defaults);
    gate = std::make_unique<PinGate>(pins.get());

    // Every field that takes a code shares the PIN's lockout, and each code is accepted once.
    usedCodes = std::make_unique<EmergencyCodeUseRecord>(keychain, clock);
    // The lambdas below capture this pointer without owning the manager, so whatever holds them
    // must be destroyed before it.
    auto* pinManager = pins.get();
    unlockCodes = std::make_unique<EmergencyUnlockCodes>(
        clock, *usedCodes,
        CodeAttemptLockout{[pinManager] { return pinManager->isLockedOut(); },
                           [pinManager] { pinManager->registerFailure(); },
                           [pinManager] { pinManager->resetLockout(); }});
    // Set on the class, not on an object, since the pad's models are not made here.
    PinEntryModel::setEmergencySheetSource(QUrl(QString::fromLatin1(emergencyUnlockSheet)));

    // needs.isPersonal is moved only into the emergency quit further down; moving it before this
    // call would leave this manager a moved-from value.
    pass = std::make_unique<EmergencyPassManager>(platform, needs.blocking, needs.engine, needs.sessions, *clockFloor,
                                                  needs.isPersonal);
    // Only asking and counting are passed on. The call that clears the failures is left out, so an
    // accepted pass code gets no way to reset them from here.
    pass->setCodeLockout({[pinManager] { return pinManager->isLockedOut(); },
                          [pinManager] { pinManager->registerFailure(); }});
    // Only checks the code and marks nothing, so a code is not spent on a pass that then fails to
    // start.
    pass->setSupportCodeCheck([&clock, record = usedCodes.get()](const QString& code, const QDateTime& at) {
        using Match = EmergencyPassManager::SupportCodeMatch;
        const EmergencyCodeSecrets secrets = EmergencyCodeSecrets::builtIn();
        // This result tells a neighbouring day from a wrong code, but carries no date. The date
        // needed to look in the record comes from matchingToday below.
        switch (SupportEmergencyCodeValidator::validate(code, at, clock.timeZone(), secrets)) {
        case SupportEmergencyCodeValidator::Result::neighbouringDay:
            return Match::neighbouringDay;
        case SupportEmergencyCodeValidator::Result::noMatch:
            return Match::noMatch;
        case SupportEmergencyCodeValidator::Result::today:
            break;
        }
        // Today's code starts one pass on this Mac: a code already used here is refused like a wrong one.
        const auto date = SupportEmergencyCodeValidator::matchingToday(code, at, clock.timeZone(), secrets);
        if (!date || record->wasSupportCodeUsed(date->year, date->month, date->day))
            return Match::noMatch;
        return Match::today;
    });
    // Recorded once the code has really started a pass.
    pass->setSupportCodeUsed([&clock, record = usedCodes.get()](const QString& code, const QDateTime& at) {
        const EmergencyCodeSecrets secrets = EmergencyCodeSecrets::builtIn();
        // Worked out from the time passed in, not a new clock reading, so an `at` just before
        // midnight still finds that day's code once midnight has passed.
        const auto date = SupportEmergencyCodeValidator::matchingToday(code, at, clock.timeZone(), secrets);
        if (!date)
            return;
        if (!record->markSupportCodeUsed(date->year, date->month, date->day))
            platform::consoleLine(QStringLiteral("[EmergencyCode] The use of a code is kept for this run only"));
    });

    emergencyQuit = std::make_unique<EmergencyQuitController>(clock, defaults, keychain, needs.relaunchGuard,
                                                              std::move(needs.isPersonal),
                                                              std::move(needs.quitApplication));
    emergencyQuit->setTrustedNow([floor = clockFloor.get()] { return floor->trustedNow(); });
}

// Withdraws the shared pointers first, so that no one reaches a destroyed part through them. The
// explicit resets then remove users before what they use, whatever the order of the members: the
// presenter before the controller it refers to, the unlock codes before their record, and the
// floor last.
LockServices::~LockServices()
{
    uninstallShared();
    emergencyQuitPresenter.reset();
    emergencyQuit.reset();
    pass.reset();
    unlockCodes.reset();
    usedCodes.reset();
    gate.reset();
    pins.reset();
    clockFloor.reset();
}

// Hands out plain pointers while this object stays the owner, so they must be withdrawn before the
// parts are destroyed.
void LockServices::installShared()
{
    PinCodeManager::setShared(pins.get());
    EmergencyUnlockCodes::setShared(unlockCodes.get());
    EmergencyPassManager::setShared(pass.get());
    EmergencyQuitController::setShared(emergencyQuit.get());
}

// Goes in the reverse order of installShared. The destructor calls it as well, while the parts are
// still alive.
void LockServices::uninstallShared()
{
    forgetShared(emergencyQuit);
    forgetShared(pass);
    forgetShared(unlockCodes);
    forgetShared(pins);
}

// Until the first call, this object gives the emergency quit no presenter and creates no QML
// engine for it. Later calls return at once, so the presenter in use, with any open alert or
// panel, is not replaced.
void LockServices::showScene()
{
    if (emergencyQuitPresenter)
        return;
    emergencyQuitPresenter = std::make_unique<EmergencyQuitPresenter>(m_platform.clock());
    emergencyQuitPresenter->install(*emergencyQuit);
}
