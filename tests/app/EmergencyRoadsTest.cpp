#include "app/VeskRuzavMacApp.h"
#include "lock/EmergencyCodeSecrets.h"
#include "lock/EmergencyPassManager.h"
#include "lock/EmergencyUnlock.h"
#include "lock/LockServices.h"
#include "lock/SupportEmergencyCodeValidator.h"

#include "platform/Platform.h"
#include "support/TestPlatform.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Every field that takes a code shares one record of the codes used on this Mac: today's support code
// typed at the PIN pad's emergency road is refused by the emergency pass, and one that started a pass is
// refused the next time (and the refusal counts toward the PIN's lockout).
TEST(EmergencyRoads, ACodeIsAcceptedOnceAcrossEveryField)
{
    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    VeskRuzavMacApp app(makeTestPlatform(root.path(), &clock));
    ASSERT_TRUE(app.start());
    LockServices& lock = app.lock();
    const auto code = [&] {
        const EmergencyCodeSecrets secrets = EmergencyCodeSecrets::builtIn();
        return SupportEmergencyCodeValidator::codeOf(
            SupportEmergencyCodeValidator::todayParts(clock->now(), clock->timeZone()).first(), secrets);
    };

    // The weekly pass first (a support code starts a pass only after it), then its hour runs out.
    ASSERT_TRUE(lock.pass->claim());
    clock->advance(3601s);
    ASSERT_EQ(lock.pass->state(), EmergencyPassManager::State::Idle);

    // Today's code at the PIN pad: accepted; at the pass afterwards: refused as invalid.
    EXPECT_EQ(lock.unlockCodes->submit(code()), EmergencyUnlockCodes::Outcome::accepted);
    EXPECT_EQ(lock.pass->redeemSupportCode(code()), EmergencyPassManager::RedeemResult::Invalid);

    // The next day's code starts a pass once; after that pass it is refused at the pad too.
    clock->advance(24h);
    EXPECT_EQ(lock.pass->redeemSupportCode(code()), EmergencyPassManager::RedeemResult::Success);
    clock->advance(3601s);
    EXPECT_EQ(lock.unlockCodes->submit(code()), EmergencyUnlockCodes::Outcome::alreadyUsed);
}
