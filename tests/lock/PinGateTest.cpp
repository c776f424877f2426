/*
 * Checks the gate that holds back an action until the PIN is entered, first as a plain object and
 * then behind its QML pad. run() executes the work at once when no PIN is set. Otherwise it keeps
 * the work as pending until submit() gets the right PIN or cancel() drops it. The screen tests
 * share a fixture that publishes its PIN manager before a scene is built, and they follow a
 * request from QML through the modal presenter to the pad and back.
 */
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include "LockTestHelpers.h"

#include "platform/MemoryKeychain.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/KitLooks.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

TEST(PinGate, RunsAtOnceWithoutAPinAndOnlyAfterTheMatchWithOne)
{
    platform::MemoryKeychain keychain;
    PinCodeManager pins(keychain);
    PinGate gate(&pins);
    // Counts changes of the asking state, so that even a brief flip during an immediate run would
    // be noticed.
    QSignalSpy asking(&gate, &PinGate::isAskingChanged);
    int first = 0;
    int second = 0;

    gate.run([&] { ++first; });
    EXPECT_EQ(first, 1) << "no PIN: at once";
    EXPECT_FALSE(gate.isAsking());
    EXPECT_EQ(asking.count(), 0);

    ASSERT_TRUE(pins.setPin(pin));
    gate.run([&] { ++first; });
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(gate.isAsking());
    // The id tells one waiting request from the next, and a replacement further down must change
    // it.
    EXPECT_FALSE(gate.pendingId().isEmpty());
    EXPECT_FALSE(gate.submit(QStringLiteral("13579")));
    EXPECT_TRUE(gate.isAsking()) << "a wrong PIN keeps the pad up";

    // A newer request replaces the waiting one; the match runs it exactly once.
    const QString firstId = gate.pendingId();
    gate.run([&] { ++second; });
    EXPECT_NE(gate.pendingId(), firstId);
    EXPECT_TRUE(gate.submit(pin));
    // Still 1 from the run without a PIN: the replaced request was dropped, not queued behind the
    // newer one.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(gate.isAsking());
    EXPECT_FALSE(gate.submit(pin)) << "nothing waits any more";
    EXPECT_EQ(second, 1);

    // Cancelling drops the work unrun.
    gate.run([&] { ++second; });
    gate.cancel();
    EXPECT_FALSE(gate.isAsking());
    EXPECT_FALSE(gate.submit(pin));
    EXPECT_EQ(second, 1);

    // Without a PIN store nothing can be checked, so nothing runs.
    PinGate unwired(static_cast<PinCodeManager*>(nullptr));
    // With a null manager the work is neither run nor kept: the gate stays closed and does not
    // ask.
    unwired.run([&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(unwired.isAsking());
}

namespace {

// The constructor body runs after the members are built, so the shared pointer refers to a
// finished manager, and the destructor clears it before they go. A test's scene is local to its
// body and is already destroyed by then, so warnings from its teardown are included in the check.
class PinGateScreen : public ::testing::Test {
protected:
    PinGateScreen() { PinCodeManager::setShared(&pins); }
    ~PinGateScreen() override
    {
        PinCodeManager::setShared(nullptr);
        EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
    }

    // The gate is given no manager here and uses the shared one. ask() queues a function that
    // raises performed, so the tests can read from the root object how often the guarded work ran.
    static constexpr const char* window = R"(
import VeskRuzav.Lock
Window {
    width: 800; height: 700; visible: true
    property int performed: 0
    function ask() { gate.run(function () { performed++ }) }
    PinGate { id: gate; objectName: "gate" }
    MacModalHost { anchors.fill: parent }
    PinGateCover { objectName: "cover"; gate: gate }
}
)";

    QmlWarningGuard guard;
    platform::MemoryKeychain keychain;
    PinCodeManager pins{keychain};
};

// A failed ASSERT leaves this helper alone, not the test that calls it.
void typeOnKeypad(KitScene& scene, const QString& digits)
{
    for (QChar digit : digits) {
        // Keys are found by object name, for example "pinKey7" for the digit 7. The temporary byte
        // array lives until the call has returned.
        QQuickItem* key = scene.find(("pinKey" + QString(digit)).toLatin1().constData());
        ASSERT_NE(key, nullptr) << digit.toLatin1();
        scene.click(key);
    }
}

} // namespace

TEST_F(PinGateScreen, PadGuardsTheActionAsACardOnlyItsCloseButtonCloses)
{
    ASSERT_TRUE(pins.setPin(pin));
    KitTestEnvironment kit;
    KitScene scene(window);
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    ASSERT_TRUE(scene.activate());
    QObject* root = scene.root.get();
    auto* gate = scene.find<PinGate>("gate");
    ASSERT_NE(gate, nullptr);

    QMetaObject::invokeMethod(root, "ask");
    ASSERT_EQ(kit.presenter.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinGateEntry") != nullptr; }));
    QQuickItem* pad = scene.find("pinGateEntry");
    // Smaller than the 800 by 700 window, so some backdrop stays uncovered for the click at (10,
    // 10) below.
    EXPECT_EQ(QSizeF(pad->width(), pad->height()), QSizeF(720, 560));

    // A wrong PIN: nothing runs, the dots empty, the pad stays.
    typeOnKeypad(scene, QStringLiteral("1357"));
    EXPECT_EQ(pad->property("entered").toString(), QStringLiteral("1357"));
    // Delete turns 1357 into 135, and the two nines then make 13599.
    scene.click(scene.find("pinKeyDelete"));
    typeOnKeypad(scene, QStringLiteral("99"));
    // The full entry is checked a moment after its last digit.
    EXPECT_EQ(pad->property("entered").toString(), QStringLiteral("13599"));
    // The check is delayed, so the emptied entry has to be waited for. The line above can still
    // see all five digits because no events are processed in between.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pad->property("entered").toString().isEmpty(); }));
    EXPECT_EQ(pad->property("shakeTrigger").toReal(), 1);
    EXPECT_EQ(root->property("performed").toInt(), 0);
    EXPECT_TRUE(gate->isAsking());

    // Neither the backdrop nor Escape closes it; the right PIN, typed on the keyboard, runs the work.
    scene.click(QPointF(10, 10));
    QTest::keyClick(scene.root.get(), Qt::Key_Escape);
    EXPECT_EQ(kit.presenter.count(), 1);
    // Keys are sent to the window, which passes them to the item with focus, so this also shows
    // that the pad still has the keyboard after the click and Escape.
    for (QChar digit : pin)
        QTest::keyClick(scene.root.get(), digit.toLatin1());
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->property("performed").toInt() == 1; }));
    EXPECT_FALSE(gate->isAsking());
    EXPECT_TRUE(kit.presenter.isEmpty());

    // The close button drops the work.
    QMetaObject::invokeMethod(root, "ask");
    // Visibility is part of the wait because the click needs a button that is already on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinClose") != nullptr && scene.find("pinClose")->isVisible(); }));
    scene.click(scene.find("pinClose"));
    EXPECT_FALSE(gate->isAsking());
    EXPECT_TRUE(kit.presenter.isEmpty());
    EXPECT_EQ(root->property("performed").toInt(), 1);

    // Without a PIN no pad is shown at all.
    pins.removePin();
    // No wait is needed afterwards: without a PIN the work runs inside this call.
    QMetaObject::invokeMethod(root, "ask");
    EXPECT_EQ(root->property("performed").toInt(), 2);
    EXPECT_TRUE(kit.presenter.isEmpty());
}

// The pad in English, Arabic and dark, to PNG files beside the test program.
TEST_F(PinGateScreen, PadRendersInEveryLook)
{
    ASSERT_TRUE(pins.setPin(pin));
    for (const char* look : looks) {
        // Each look gets its own environment, and the look is applied before the scene is built.
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene scene(window);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QMetaObject::invokeMethod(scene.root.get(), "ask");
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinGateEntry") != nullptr; }));
        QQuickItem* pad = scene.find("pinGateEntry");
        QObject* model = pad->property("model").value<QObject*>();
        // Two of five digits show both filled and empty dots and leave the entry incomplete, so no
        // check starts while the picture is taken.
        for (int digit : {1, 2})
            QMetaObject::invokeMethod(model, "appendDigit", Q_ARG(int, digit));
        QQuickItem* close = scene.find("pinClose");
        const qreal closeX = close->mapToScene(QPointF(0, 0)).x();
        // 400 is half the window width: the button must lie in the left half for the mirrored
        // Arabic layout and in the right half otherwise.
        EXPECT_EQ(closeX < 400, QByteArray(look) == "ar") << look << ": the close button at the trailing corner";
        // Lets the event loop run briefly so that the new digits are laid out before the window is
        // grabbed.
        QTest::qWait(50);
        const QImage image = scene.root->grabWindow();
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/pin-pad-%1.png").arg(look);
        ASSERT_TRUE(image.save(path));
        std::cout << "PIN pad: " << path.toStdString() << std::endl;
    }
}
