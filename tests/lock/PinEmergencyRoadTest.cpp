/*
 * Drives the forgotten-PIN path through real QML: a PIN is stored and locked, the pad's emergency
 * link opens the sheet, and a code typed there must remove the PIN. QML reaches the C++ objects
 * through static shared pointers and a static sheet URL, so these are set before the scene is
 * built and cleared once it is gone. The expected code is computed from the same test clock the
 * unlock object is given, so both sides agree on the day.
 */
#include "lock/EmergencyCodeSecrets.h"
#include "lock/EmergencyCodeUseRecord.h"
#include "lock/EmergencyUnlock.h"
#include "lock/PinCodeManager.h"
#include "lock/PinEntryModel.h"
#include "lock/SupportEmergencyCodeValidator.h"

#include "platform/MemoryKeychain.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

// A forgotten PIN: the pad's "Emergency code" road opens the unlock sheet the application installs;
// today's support code removes the PIN and unlocks, and the same code is refused the next time.
TEST(PinEmergencyRoad, TheUnlockSheetRemovesAForgottenPin)
{
    // Declared outside the inner block so that warnings raised while the scene and the locals are
    // torn down still reach the final check.
    QmlWarningGuard guard;
    {
        TestPlatform t;
        platform::MemoryKeychain keychain;
        PinCodeManager pins(keychain, t.clock());
        ASSERT_TRUE(pins.setPin(QStringLiteral("24680")));
        pins.setLocked(true);
        EmergencyCodeUseRecord used(keychain, t.clock());
        // The callbacks tie code entry to the PIN's own lockout: a refused code counts as a PIN
        // failure, which is why the end of the test reads pins.lockout().
        EmergencyUnlockCodes unlock(t.clock(), used,
                                    {[&] { return pins.isLockedOut(); }, [&] { pins.registerFailure(); },
                                     [&] { pins.resetLockout(); }});
        PinCodeManager::setShared(&pins);
        EmergencyUnlockCodes::setShared(&unlock);
        PinEntryModel::setEmergencySheetSource(QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/Lock/qml/EmergencyUnlockSheet.qml")));

        const EmergencyCodeSecrets secrets = EmergencyCodeSecrets::builtIn();
        const QString code = SupportEmergencyCodeValidator::codeOf(
            SupportEmergencyCodeValidator::todayParts(t.clock().now(), t.clock().timeZone()).first(), secrets);

        {
            KitTestEnvironment kit;
            KitScene scene(R"(
import VeskRuzav.Lock
Window {
    width: 720; height: 560; visible: true
    PinEntryView { objectName: "pad"; anchors.fill: parent; mode: "verify"; manager: PinCodeManager }
}
)");
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            scene.click(scene.find("pinEmergency"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("emergencyCodeField") != nullptr; }));
            QQuickItem* field = scene.find("emergencyCodeField");
            field->forceActiveFocus();
            for (QChar digit : code)
                QTest::keyClick(scene.root.get(), digit.toLatin1());
            scene.click(scene.find("emergencyUnlockButton"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !pins.isPinSet(); }));
            EXPECT_FALSE(pins.isLocked());
        }

        // The code has been used on this Mac: a second time it is refused and counts as a wrong try.
        EXPECT_EQ(unlock.submit(code), EmergencyUnlockCodes::Outcome::alreadyUsed);
        // Exactly one failure: the accepted code left none behind, and the refused repeat added
        // one.
        EXPECT_EQ(pins.lockout().failures, 1);

        // Cleared while pins and unlock still exist, or the static pointers would outlive the
        // locals they point to.
        PinEntryModel::setEmergencySheetSource(QUrl());
        EmergencyUnlockCodes::setShared(nullptr);
        PinCodeManager::setShared(nullptr);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
