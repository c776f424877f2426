/*
 * Checks the emergency code screens in two ways: the view model alone with a clock moved by hand,
 * then QML scenes drawn once for each look. The fixture registers its own managers as the shared
 * ones, so screens built inside a scene work on the objects the test holds. Copied text lands in a
 * list that the tests read back. A scene test sets up the look, loads the scene, acts through a
 * model or a click, then saves a picture and checks the button titles.
 */
#include "blocking/EmergencyGracePeriodManager.h"
#include "lock/CodePasteboard.h"
#include "lock/EmergencyCodeGenerator.h"
#include "lock/EmergencyCodeUseRecord.h"
#include "lock/EmergencyCodesViewModel.h"
#include "lock/EmergencyUnlock.h"
#include "lock/PinCodeManager.h"

#include "platform/MemoryKeychain.h"
#include "support/QmlWarningGuard.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"
#include "ui-kit/TextContrast.h"
#include "ui-kit/KitLooks.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace std::chrono_literals;

TEST(EmergencyCodesViewModel, GeneratesBehindThePinListsCopiesAndCleansUp)
{
    TestPlatform t;
    platform::MemoryKeychain keychain;
    PinCodeManager pins(keychain);
    EmergencyGracePeriodManager codes(t->standardDefaults(), t.clock());
    QStringList pasted;
    EmergencyCodesViewModel model(&codes, &pins, [&](const QString& text) { pasted << text; });

    // The slider's raw values snap to the standard durations.
    const struct { double raw; double stored; } slider[] = {{240, 120}, {241, 360}, {10, 5}, {10.5, 15}, {30, 30}};
    // A value midway between two durations goes to the lower one: 240 lies between 120 and 360 and
    // gives 120, while 241 is nearer to 360. The last row leaves 30 minutes selected, which the
    // checks below rely on.
    for (const auto& s : slider) {
        model.setSelectedDuration(s.raw);
        EXPECT_EQ(model.selectedDuration(), s.stored) << s.raw;
    }
    EXPECT_EQ(model.selectedDurationText(), "30m");

    // With a PIN the code waits for it.
    ASSERT_TRUE(pins.setPin("13579"));
    model.requestCode();
    EXPECT_FALSE(model.generatedCode());
    // The right PIN makes the held-back code before submit returns, so the code can be read at
    // once without waiting for events.
    EXPECT_TRUE(model.pinGate()->submit("13579"));
    ASSERT_TRUE(model.generatedCode());
    EXPECT_EQ(model.activeCodeCount(), 1);
    EXPECT_EQ(model.generatedCode()->durationMinutes, 30);

    // The same minute and duration again: the same digits, one entry.
    model.generateCode();
    EXPECT_EQ(model.activeCodeCount(), 1);
    // With the 30-minute code already listed, these four durations bring the list to exactly five,
    // the limit.
    for (int minutes : {5, 15, 60, 120})
        (model.setSelectedDuration(minutes), model.generateCode());
    EXPECT_EQ(model.activeCodeCount(), 5);
    EXPECT_FALSE(model.canGenerate());
    // The next request repeats 120 minutes in the same minute, which would add no entry, yet it is
    // refused: the limit is judged before the duplicate. The refusal also leaves the code on
    // display untouched.
    const auto shown = model.generatedCode();
    model.generateCode();
    EXPECT_EQ(model.errorMessage(), "Maximum of 5 active codes allowed");
    EXPECT_EQ(model.generatedCode(), shown);
    // Ascending by expiry.
    EXPECT_EQ(model.activeCodes().first().durationMinutes, 5);

    model.copyCode("123456");
    EXPECT_EQ(pasted, QStringList{"123456"});
    EXPECT_TRUE(model.showCopiedConfirmation());
    t.clock().advance(2s);
    EXPECT_FALSE(model.showCopiedConfirmation());

    // The 5-minute code leaves the list and the register at the tick after it expired.
    t.clock().advance(5min + 10s);
    // By now 312 seconds have passed since the codes were made, 12 more than the 5-minute code
    // lasts; the other four still run.
    EXPECT_EQ(model.activeCodeCount(), 4);
    EXPECT_TRUE(model.canGenerate());
    // Reads the stored list itself, because a model that only hid the expired code would still
    // pass the count above.
    EXPECT_EQ(EmergencyCodeData::decodeList(*t->standardDefaults().data(EmergencyGracePeriodManager::activeCodesKey))->size(), 4);
    model.removeCode(model.activeCodes().first().code);
    EXPECT_EQ(model.activeCodeCount(), 3);
}

namespace {

// Members are built in the order they are declared, so each manager must stay below the keychain,
// clock or record it is given. The constructor body registers them once all of them exist.
class EmergencyCodeScreens : public ::testing::Test {
protected:
    EmergencyCodeScreens()
    {
        PinCodeManager::setShared(&pins);
        EmergencyGracePeriodManager::setShared(&codes);
        EmergencyUnlockCodes::setShared(&unlock);
        CodePasteboard::setWriter([this](const QString& text) { pasted << text; });
    }
    ~EmergencyCodeScreens() override
    {
        // The writer captures this fixture and the shared pointers lead to its members, so all are
        // withdrawn before the members are destroyed. Otherwise the next test could reach dead
        // objects.
        CodePasteboard::setWriter({});
        EmergencyUnlockCodes::setShared(nullptr);
        EmergencyGracePeriodManager::setShared(nullptr);
        PinCodeManager::setShared(nullptr);
        // Runs after the test body has destroyed its scenes, so QML warnings given during their
        // teardown count too.
        EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
    }

    QmlWarningGuard guard;
    TestPlatform t;
    platform::MemoryKeychain keychain;
    PinCodeManager pins{keychain};
    EmergencyGracePeriodManager codes{t->standardDefaults(), t.clock()};
    EmergencyCodeUseRecord used{keychain, t.clock()};
    int failures = 0;
    // The three callbacks are, in order, the lockout question, the count of a refused code and the
    // reset after an accepted one.
    EmergencyUnlockCodes unlock{t.clock(), used,
                                {[] { return false; }, [this] { ++failures; }, [] {}}};
    QStringList pasted;
};

} // namespace

TEST_F(EmergencyCodeScreens, UnlockSheetFiltersChecksAndRenders)
{
    for (const char* look : looks) {
        KitTestEnvironment kit;
        // The look is applied before the scene loads, and the environment is declared first so
        // that it outlives the scene.
        applyLook(kit, look);
        KitScene scene(R"(
import VeskRuzav.UiKit
import VeskRuzav.Lock
Window {
    width: 480; height: 420; visible: true
    property int accepted: 0
    AppLanguageModifier { anchors.fill: parent
        EmergencyUnlockSheet { anchors.fill: parent; model: EmergencyUnlockSheetModel { objectName: "model"; onAccepted: accepted++ } }
    }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        auto* model = scene.find<EmergencyUnlockSheetModel>("model");
        ASSERT_NE(model, nullptr);
        // The letter and the space are dropped first, then the digits are cut to six, so 7890 is
        // lost.
        model->setCode(QStringLiteral("12a 34567890"));
        EXPECT_EQ(model->code(), "123456");
        EXPECT_FALSE(model->submit());
        EXPECT_EQ(model->errorText(), "Invalid code");
        EXPECT_EQ(model->code(), "");
        model->setCode(QStringLiteral("1234"));
        saveScreen(scene.root.get(), QStringLiteral("emergency-unlock-%1").arg(look), 50);
        expectButtonTitlesRead(scene.root->contentItem(), QStringLiteral("emergency-unlock-%1").arg(look));
        EXPECT_FALSE(model->canSubmit());
        EXPECT_EQ(model->errorText(), "") << "typing clears the error";
    }
    // An accepted code runs the action once.
    KitTestEnvironment kit;
    EmergencyUnlockSheetModel sheet(&unlock, {});
    int ran = 0;
    sheet.setOnValid([&] { ++ran; });
    // Codes belong to whole minutes, so the time is rounded down before the code is made:
    // 1767603630000 ms becomes 1767603600000. With the seconds left in, the digits would not
    // belong to the minute that validation tries.
    sheet.setCode(EmergencyCodeGenerator::makeCode(
        (t.clock().now().toMSecsSinceEpoch() / 60000) * 60000, 60, EmergencyCodeSecrets{}));
    EXPECT_TRUE(sheet.submit());
    EXPECT_EQ(ran, 1);
}

TEST_F(EmergencyCodeScreens, CodesScreenAndSheetsRender)
{
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene scene(R"(
import VeskRuzav.UiKit
import VeskRuzav.Lock
Window {
    width: 760; height: 1300; visible: true
    AppLanguageModifier { anchors.fill: parent
        EmergencyCodesView { objectName: "screen"; anchors.fill: parent }
    }
    MacModalHost { anchors.fill: parent }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* screen = scene.find("screen");
        ASSERT_NE(screen, nullptr);
        auto* model = screen->property("viewModel").value<EmergencyCodesViewModel*>();
        ASSERT_NE(model, nullptr);
        // Durations and counts in the selected language's digits and units.
        const bool arabic = QByteArray(look) == "ar";
        EXPECT_EQ(scene.find("selectedDurationText")->property("text").toString(),
                  arabic ? QString::fromUtf8("٣٠ د") : QStringLiteral("30m"));
        EXPECT_FALSE(scene.find("activeCodesSection")->isVisible());
        model->setSelectedDuration(5);
        model->requestCode(); // no PIN: at once
        model->setSelectedDuration(120);
        model->requestCode();
        EXPECT_TRUE(scene.find("activeCodesSection")->isVisible());
        EXPECT_EQ(scene.find("activeCodesBadge")->property("text").toString(),
                  arabic ? QString::fromUtf8("٢/٥") : QStringLiteral("2/5"));
        // The sheet appears some time after the code is made, so the test lets events run until it
        // can be found.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("codeDisplaySheet") != nullptr; }));
        saveScreen(scene.root.get(), QStringLiteral("emergency-codes-%1").arg(look), 50);
        expectButtonTitlesRead(scene.root->contentItem(), QStringLiteral("emergency-codes-%1").arg(look));
        scene.click(scene.find("displayCopy"));
        EXPECT_EQ(pasted.last(), model->generatedCode()->code);
        model->clearGeneratedCode();
        // Waiting for the sheet to go keeps it out of the next picture, which is meant to show the
        // list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("codeDisplaySheet") == nullptr; }));
        saveScreen(scene.root.get(), QStringLiteral("emergency-codes-list-%1").arg(look), 50);
        expectButtonTitlesRead(scene.root->contentItem(), QStringLiteral("emergency-codes-list-%1").arg(look));
        scene.click(scene.find("activeCodeRemove"));
        EXPECT_EQ(model->activeCodeCount(), 1);
        // The manager outlives the scene, so the one code left would make the section visible at
        // the start of the next look and fail the check that it is hidden.
        codes.clearActiveCodes();
    }
}

TEST_F(EmergencyCodeScreens, ParentCodeSheetRenders)
{
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene scene(R"(
import VeskRuzav.UiKit
import VeskRuzav.Lock
Window {
    width: 480; height: 640; visible: true
    AppLanguageModifier { anchors.fill: parent
        EmergencyCodeSheet { objectName: "sheet"; anchors.fill: parent
            codeData: ({ code: "482913", durationMinutes: 120, expiresAt: new Date(Date.UTC(2026, 0, 5, 11, 0)) }) }
    }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        // The sheet gets its data as a plain object, with no manager involved; 120 minutes must
        // read as two hours in the language of the look.
        EXPECT_TRUE(scene.find("parentCodeValidFor")
                        ->property("text")
                        .toString()
                        .contains(QByteArray(look) == "ar" ? QString::fromUtf8("٢ س") : QStringLiteral("2h")));
        scene.click(scene.find("parentCodeCopy"));
        EXPECT_EQ(pasted.last(), "482913");
        saveScreen(scene.root.get(), QStringLiteral("parent-code-sheet-%1").arg(look), 50);
        expectButtonTitlesRead(scene.root->contentItem(), QStringLiteral("parent-code-sheet-%1").arg(look));
    }
}
