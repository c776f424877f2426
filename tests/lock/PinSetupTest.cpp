/*
 * Covers setting and removing the PIN from the settings section, first on the models and then on
 * screen. Opening the section model leads to the setup flow when no PIN is set and to a removal
 * gate when one is. The setup flow takes a first entry, waits for a matching second one and then
 * stores it, while a mismatch returns to the first step after a delay. Time comes from a
 * hand-driven clock, so delays and lockouts end when a test advances it. The screen tests publish
 * their PIN manager through a static pointer that the pads read, and they also save pictures.
 */
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "lock/PinSectionModel.h"
#include "lock/PinSetupFlow.h"

#include "platform/Clock.h"
#include "platform/Keychain.h"
#include "platform/MemoryKeychain.h"
#include "account/ScriptedKeychain.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/KitLooks.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Declaration order is required: pins takes the clock and keychain, model takes pins, and flow is
// a reference obtained from model. The scripted keychain lets a test make a chosen operation fail.
struct Section {
    platform::ManualClock clock;
    ScriptedKeychain keychain;
    PinCodeManager pins{keychain, clock};
    PinSectionModel model{pins, clock};
    PinSetupFlow& flow = *model.setupFlow();
};

} // namespace

TEST(PinSetupFlow, SameTwiceStoresUnlockedDifferentGoesBackAfterTheWait)
{
    Section s;
    s.model.open();
    ASSERT_TRUE(s.model.showSetup());

    // Two different PINs: the confirm step stays 0.6 s, then the first step is back.
    s.flow.enterFirst(QStringLiteral("13579"));
    EXPECT_TRUE(s.flow.isConfirming());
    // This schedules the return to the first step and does not perform it: 599 ms later the
    // confirm step is still there, and the next millisecond completes the 600.
    s.flow.restartAfterMismatch();
    s.clock.advance(std::chrono::milliseconds(599));
    EXPECT_TRUE(s.flow.isConfirming());
    s.clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(s.flow.isConfirming());
    EXPECT_FALSE(s.pins.isPinSet());

    // A refused store keeps the confirm step; trying again stores it, unlocked, and closes the card.
    s.flow.enterFirst(QStringLiteral("13579"));
    // Makes the keychain refuse to add the entry, so confirmMatched must report false and leave
    // both the step and the card as they were. The user can then try again without retyping the
    // first PIN.
    s.keychain.fail(ScriptedKeychain::Op::add, true, platform::keychain::notAvailable);
    EXPECT_FALSE(s.flow.confirmMatched());
    EXPECT_TRUE(s.flow.isConfirming());
    EXPECT_TRUE(s.model.showSetup());
    s.keychain.clearFailures();
    // Locked on purpose, since otherwise the check that storing leaves the window unlocked would
    // pass without confirmMatched doing anything.
    s.pins.setLocked(true);
    EXPECT_TRUE(s.flow.confirmMatched());
    EXPECT_TRUE(s.pins.isPinSet());
    EXPECT_FALSE(s.pins.isLocked()) << "setting a PIN does not lock the window";
    EXPECT_FALSE(s.model.showSetup());
    EXPECT_TRUE(s.pins.verifyPin(QStringLiteral("13579")));

    // With a PIN the flow cannot replace it.
    s.flow.enterFirst(QStringLiteral("00000"));
    // The flow refuses even though both steps were completed, so an existing PIN has to go through
    // removal first.
    EXPECT_FALSE(s.flow.confirmMatched());
    EXPECT_TRUE(s.pins.verifyPin(QStringLiteral("13579")));
}

TEST(PinSetupFlow, ClosesStepByStep)
{
    Section s;
    s.model.open();
    s.flow.enterFirst(QStringLiteral("13579"));
    s.flow.restartAfterMismatch();
    // Going back must also cancel the restart scheduled on the line above.
    s.flow.back();
    EXPECT_FALSE(s.flow.isConfirming()) << "the confirm step's close goes back";
    EXPECT_TRUE(s.model.showSetup());
    s.flow.enterFirst(QStringLiteral("24680"));
    // One second is longer than the 600 ms delay. A restart still pending from the first attempt
    // would have fired by now and thrown the new entry back to the first step.
    s.clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(s.flow.isConfirming()) << "a restart dropped by going back does not fire later";
    // From the confirm step back() returns to the first step, and close() then shuts the card
    // without storing anything.
    s.flow.back();
    s.flow.close();
    EXPECT_FALSE(s.model.showSetup());
    EXPECT_FALSE(s.pins.isPinSet());
    // Opened again, it starts at the first step.
    s.flow.enterFirst(QStringLiteral("24680"));
    // Hides the card through its property instead of the flow's close(), so this way out must
    // reset the step as well.
    s.model.setShowSetup(false);
    s.model.open();
    EXPECT_FALSE(s.flow.isConfirming());
}

TEST(PinSection, RemovalNeedsTheCurrentPinAndHonoursTheLockout)
{
    Section s;
    // Created before the PIN is set, so it sees one change for setting it and a second for
    // removing it. Failed tries and cancelling must add none.
    QSignalSpy pinSet(&s.model, &PinSectionModel::isPinSetChanged);
    ASSERT_TRUE(s.pins.setPin(QStringLiteral("24680")));
    EXPECT_EQ(pinSet.count(), 1);
    s.model.open();
    EXPECT_FALSE(s.model.showSetup());
    ASSERT_TRUE(s.model.showRemove());
    PinGate& removal = *s.model.removalGate();

    // Five wrong tries through the gate start the lockout, because the gate checks against the
    // same manager. The sixth try carries the right PIN and is refused all the same.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(removal.submit(QStringLiteral("11111")));
    EXPECT_FALSE(removal.submit(QStringLiteral("24680"))) << "refused during the lockout";
    EXPECT_TRUE(s.pins.isPinSet());
    removal.cancel();
    EXPECT_FALSE(s.model.showRemove());

    s.clock.advance(std::chrono::seconds(30));
    // Cancelling dropped the removal request, so the section has to be opened again before the
    // gate has anything to run on a match.
    s.model.open();
    EXPECT_TRUE(removal.submit(QStringLiteral("24680")));
    EXPECT_FALSE(s.pins.isPinSet());
    EXPECT_FALSE(s.model.showRemove());
    EXPECT_EQ(pinSet.count(), 2);
}

namespace {

// The manager, clock and model belong to the fixture, so they outlast every scene a test builds.
// The shared pointer is cleared first in the destructor, while pins still exists.
class PinScreens : public ::testing::Test {
protected:
    PinScreens() { PinCodeManager::setShared(&pins); }
    ~PinScreens() override
    {
        PinCodeManager::setShared(nullptr);
        EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
    }

    // The section property starts as null, and each test assigns the fixture's model once the
    // window has loaded.
    static constexpr const char* window = R"(
import VeskRuzav.Lock
Window {
    width: 800; height: 700; visible: true
    property PinSectionModel section: null
    PinSection { objectName: "section"; x: 40; y: 40; width: 320; height: 200; model: section }
    MacModalHost { anchors.fill: parent }
}
)";

    // The pad names no manager and so works on the shared one. Its mode is bound to the window's
    // property, which lets a test switch modes after loading.
    static constexpr const char* padWindow = R"(
import VeskRuzav.Lock
Window {
    id: win
    width: 720; height: 560; visible: true
    property string mode: "verify"
    AppLanguageModifier {
        anchors.fill: parent
        PinEntryView { objectName: "pad"; mode: win.mode; closeAction: function () {} }
    }
}
)";

    QmlWarningGuard guard;
    platform::ManualClock clock;
    platform::MemoryKeychain keychain;
    PinCodeManager pins{keychain, clock};
    PinSectionModel model{pins, clock};
};

// Typed once the pad holds the keyboard focus, which it takes as soon as it shows.
void typeKeys(KitScene& scene, const QString& digits)
{
    // During the change from one pad to the next the focus may be nowhere or on another item, and
    // keys sent then would be lost. Any focused item whose object name starts with "pin" counts as
    // ready, so callers first wait for the pad they mean. A failed wait leaves this helper alone,
    // and the test goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* focused = scene.root->activeFocusItem();
        return focused && focused->objectName().startsWith(QStringLiteral("pin"));
    }));
    for (QChar digit : digits)
        QTest::keyClick(scene.root.get(), digit.toLatin1());
}

} // namespace

TEST_F(PinScreens, SectionSetsUpAndRemovesThePinOnThePads)
{
    KitTestEnvironment kit;
    KitScene scene(window);
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    ASSERT_TRUE(scene.activate());
    scene.root->setProperty("section", QVariant::fromValue(&model));
    // Looks the label up on each call, so every reading reflects the current text.
    auto status = [&] { return scene.find("pinSectionStatus")->property("text").toString(); };
    EXPECT_EQ(status(), QStringLiteral("Off"));

    scene.click(scene.find("section"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinSetupFirst") != nullptr; }));
    // The title is searched for inside this pad, as other pads use the same object name for
    // theirs.
    EXPECT_EQ(scene.find("pinSetupFirst")->findChild<QObject*>("pinTitle")->property("text").toString(),
              QStringLiteral("Add PIN Code"));
    typeKeys(scene, QStringLiteral("13579"));
    // Read straight after the last key: the entry is still complete because the pad hands it on a
    // moment later.
    EXPECT_EQ(scene.find("pinSetupFirst")->property("entered").toString(), QStringLiteral("13579"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinSetupConfirm") != nullptr; }));
    typeKeys(scene, QStringLiteral("13570"));
    // Both conditions must hold together: the message is up and the confirm step has not gone. The
    // manual clock stands still, so the step cannot end while this waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.setupFlow()->isConfirming() && scene.find("pinSetupConfirm")->property("errorText").toString() == QStringLiteral("PINs don't match"); }));
    // Moves the clock by exactly the flow's delay. Without this the confirm pad would stay up and
    // the next wait would time out.
    clock.advance(PinSetupFlow::restartDelay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinSetupConfirm") == nullptr; }));
    // The first pad comes back empty, so the next five digits form a new entry.
    EXPECT_EQ(scene.find("pinSetupFirst")->property("entered").toString(), QString());

    typeKeys(scene, QStringLiteral("13579"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinSetupConfirm") != nullptr; }));
    typeKeys(scene, QStringLiteral("13579"));
    // An empty presenter means the card has closed, which happens after the PIN is stored, so the
    // checks below need no wait of their own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return kit.presenter.isEmpty(); }));
    EXPECT_TRUE(pins.isPinSet());
    EXPECT_FALSE(pins.isLocked());
    EXPECT_EQ(status(), QStringLiteral("On"));

    // With a PIN the card opens the removal pad: no emergency link; the right PIN removes it.
    scene.click(scene.find("section"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinGateEntry") != nullptr; }));
    QQuickItem* pad = scene.find("pinGateEntry");
    EXPECT_EQ(pad->findChild<QObject*>("pinTitle")->property("text").toString(), QStringLiteral("Remove PIN Code"));
    // The link exists in the removal pad too, so the test has to look at its visibility and not at
    // its presence.
    EXPECT_FALSE(pad->findChild<QQuickItem*>("pinEmergency")->isVisible());
    typeKeys(scene, QStringLiteral("13579"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pins.isPinSet(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return kit.presenter.isEmpty(); }));
    EXPECT_EQ(status(), QStringLiteral("Off"));
}

// The section, the setup steps and the pad in each mode, in English, Arabic and dark, to PNG files.
TEST_F(PinScreens, RenderInEveryLook)
{
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        // Drops the PIN stored in the previous round. With it still set, open() would lead to the
        // removal pad and the setup pictures could not be taken.
        pins.removePin();
        {
            KitScene scene(window);
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            scene.root->setProperty("section", QVariant::fromValue(&model));
            saveScreen(scene.root.get(), QStringLiteral("pin-section-off-%1").arg(look), 50);
            model.open();
            ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinSetupFirst") != nullptr; }));
            // Feeds the flow directly and skips typing on the first pad, since the picture needed
            // is that of the confirm step.
            model.setupFlow()->enterFirst(QStringLiteral("13579"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinSetupConfirm") != nullptr; }));
            QObject* confirm = scene.find("pinSetupConfirm")->property("model").value<QObject*>();
            // 13570 against the first entry 13579: a mismatch in the last digit.
            for (int d : {1, 3, 5, 7, 0})
                QMetaObject::invokeMethod(confirm, "appendDigit", Q_ARG(int, d));
            // Submitting by hand avoids the pad's own delay after the fifth digit. The return to
            // the first step waits for the clock, which this test does not advance, so the message
            // stays up for the picture.
            QMetaObject::invokeMethod(confirm, "submit");
            saveScreen(scene.root.get(), QStringLiteral("pin-setup-mismatch-%1").arg(look), 50);
            // Closes the card with the restart still pending. The PIN is then stored directly on
            // the manager, as the next picture needs the section in its "On" state.
            model.setupFlow()->close();
            ASSERT_TRUE(pins.setPin(QStringLiteral("13579")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return kit.presenter.isEmpty(); }));
            saveScreen(scene.root.get(), QStringLiteral("pin-section-on-%1").arg(look), 50);
            model.removalGate()->cancel();
        }
        for (const char* mode : {"setup", "verify", "remove"}) {
            KitScene scene(padWindow);
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            scene.root->setProperty("mode", QString::fromLatin1(mode));
            ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pad") != nullptr; }));
            QObject* pad = scene.find("pad")->property("model").value<QObject*>();
            ASSERT_NE(pad, nullptr);
            // Verify is shown locked out and the other modes half filled, so the pictures cover
            // both the error text and a partial entry.
            if (QByteArray(mode) == "verify") {
                // The lockout message after five wrong PINs.
                for (int i = 0; i < 5; ++i) {
                    // Five ones make a full wrong entry, and each submit empties it, so the next
                    // round starts clean.
                    for (int d = 0; d < 5; ++d)
                        QMetaObject::invokeMethod(pad, "appendDigit", Q_ARG(int, 1));
                    QMetaObject::invokeMethod(pad, "submit");
                }
                EXPECT_EQ(pad->property("errorText").toString(), QStringLiteral("Too many attempts. Try again later."));
            }
            else {
                for (int d : {4, 2})
                    QMetaObject::invokeMethod(pad, "appendDigit", Q_ARG(int, d));
            }
            saveScreen(scene.root.get(), QStringLiteral("pin-pad-%1-%2").arg(mode, look), 50);
            if (QByteArray(mode) == "verify") {
                // Called after the pad's own picture has been saved, as it changes what the pad
                // shows. Verify is the mode that has the emergency link.
                QMetaObject::invokeMethod(pad, "openEmergency");
                saveScreen(scene.root.get(), QStringLiteral("pin-pad-emergency-%1").arg(look), 50);
            }
        }
        // The failures are counted in pins, which outlives the scenes, and the clock stands still,
        // so the lockout would not run out before the next look.
        pins.resetLockout();
    }
}

// A PIN that cannot be read: the lock pad says why nothing it is given unlocks (and says nothing while
// the PIN can be read), in English, Arabic and dark.
TEST_F(PinScreens, TheLockPadSaysWhenThePinCannotBeRead)
{
    // Stands for a store that cannot be reached. The second manager built on it cannot tell what
    // the PIN is, while the fixture's own manager serves as the readable counterpart.
    platform::UnavailableKeychain unavailable;
    PinCodeManager unreadable(unavailable, clock);
    const QString line = QStringLiteral("Secure storage is unavailable. Vesk Redav stays locked until it can read your PIN.");
    for (const char* look : looks) {
        // Adds the name of the look to every failure message in this round.
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        applyLook(kit, look);
        // Put back at the start of each round, because the previous one ended on the unreadable
        // manager. The pointer changes while no scene exists, so each pad is built with the
        // manager it is meant to show.
        PinCodeManager::setShared(&pins);
        {
            KitScene scene(padWindow);
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinStorageUnavailable") != nullptr; }));
            // The notice is part of the pad in both cases, so what matters is whether it is
            // visible.
            EXPECT_FALSE(scene.find("pinStorageUnavailable")->isVisible()) << "the PIN can be read";
        }
        PinCodeManager::setShared(&unreadable);
        KitScene scene(padWindow);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinStorageUnavailable") != nullptr; }));
        QQuickItem* notice = scene.find("pinStorageUnavailable");
        EXPECT_TRUE(notice->isVisible());
        // The dark look keeps the English text and must match it exactly. For Arabic it is enough
        // that the text differs from the English line.
        if (QByteArray(look) != "ar")
            EXPECT_EQ(notice->property("text").toString(), line);
        else
            EXPECT_NE(notice->property("text").toString(), line) << "translated";
        saveScreen(scene.root.get(), QStringLiteral("pin-pad-storage-unavailable-%1").arg(look), 50);
    }
    // The unreadable manager is local to this test and disappears when the body ends, before the
    // fixture's destructor clears the pointer.
    PinCodeManager::setShared(&pins);
}
