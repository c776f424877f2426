/*
 * Loads the rule editor's QML in a real window, clicks through it and checks both what is visible
 * and what the C++ model then holds. A test builds a model with makeEditor, loads the shared
 * scene, assigns the model to the window's editor property and lets pending events run before it
 * looks items up by name. The model is declared before the scene, so it is destroyed after the QML
 * that points at it. A warning guard spans the whole test body and must still be empty at the end.
 */
#include "managed/ManagedRuleEditorModel.h"
#include "managed/ManagedViewHelpers.h"

#include "ui-kit/KitLooks.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The editor in a window with the card stack over it.
constexpr const char* editorScene = R"(
import VeskRuzav.Managed
Window {
    id: win
    width: 640; height: 660; visible: true
    property ManagedRuleEditorModel editor: null
    AppLanguageModifier { anchors.fill: parent
        Item {
            ManagedRuleEditor { anchors.fill: parent; editor: win.editor }
            MacModalHost { anchors.fill: parent }
        }
    }
})";

// Builds the model on a device with a single app. An `old` rule means an existing rule is being
// edited, and nullopt means a new one, which decides whether the delete button shows. Draft and
// old rule are separate copies, so a click that changes the draft leaves the caller's rule as it
// was.
std::unique_ptr<ManagedRuleEditorModel> makeEditor(ManagedRule draft, std::optional<ManagedRule> old, BlockKind kind,
                                                   std::function<void()> onDelete = {})
{
    ManagedRuleEditorModel::Opening opening;
    opening.kind = kind;
    ManagedDevice::App app;
    app.id = "com.example.chat";
    app.name = "Chat";
    opening.device.apps = QList<ManagedDevice::App>{app};
    opening.old = std::move(old);
    opening.draft = std::move(draft);
    // A fixed clock and a UTC zone keep the results and the saved screens independent of the
    // machine and the day they run on.
    opening.now = [] { return QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()); };
    opening.zone = QTimeZone::utc();
    opening.onDelete = std::move(onDelete);
    return std::make_unique<ManagedRuleEditorModel>(std::move(opening));
}

} // namespace

// The template at index 2 runs from 22:00 to 06:00 (1320 to 360 minutes), so its end is smaller
// than its start and the midnight note must show. The rule is passed as draft and as old rule,
// which makes it an existing one with a delete button.
TEST(ManagedRuleEditorScreen, AScheduleAcrossMidnightShowsItsNoteAndThePickerOpens)
{
    // Declared outside the loop so that it outlives each look's scene and gathers the warnings of
    // all three looks for the single check at the end.
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        ManagedRule rule = ManagedRule::kinds()[2].rule;
        rule.items = {"a.com", "b.com"};
        auto editor = makeEditor(rule, rule, BlockKind::websites);
        KitScene scene(editorScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        // The scene is created with a null editor, so its bindings also run once without a model.
        // The property holds a bare pointer, and ownership stays with the unique_ptr.
        scene.root->setProperty("editor", QVariant::fromValue(editor.get()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("managedEditorMidnightNote")->isVisible()) << look;
        EXPECT_TRUE(scene.find("managedEditorDelete")->isVisible()) << look;
        EXPECT_FALSE(scene.find("managedEditorDuration")->isVisible()) << look;
        saveScreen(scene.root.get(), QStringLiteral("managed-editor-schedule-%1").arg(look));

        scene.click(scene.find("managedEditorItems"));
        ASSERT_NE(editor->picker(), nullptr);
        // The model has its picker as soon as the click returns, but the picker's button turns up
        // later, so the test polls for it. Closing is polled in the same way.
        EXPECT_TRUE(QTest::qWaitFor([&] { return scene.find("managedPickerDone") != nullptr; })) << look;
        saveScreen(scene.root.get(), QStringLiteral("managed-editor-picker-%1").arg(look), 400);
        scene.click(scene.find("managedPickerDone"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->picker() == nullptr; })) << look;
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// With no old rule there is nothing to delete, so the delete button must stay hidden.
TEST(ManagedRuleEditorScreen, ANewTimeLimitShowsItsChoicesAndTheSetupNote)
{
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        auto editor = makeEditor(ManagedRule::kinds()[3].rule, std::nullopt, BlockKind::apps);
        KitScene scene(editorScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("editor", QVariant::fromValue(editor.get()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("managedEditorLimit")->isVisible()) << look;
        EXPECT_TRUE(scene.find("managedEditorLimitNote")->isVisible()) << look;
        EXPECT_FALSE(scene.find("managedEditorClockNote")->isVisible()) << look;
        EXPECT_FALSE(scene.find("managedEditorDelete")->isVisible()) << look;
        // Chips are numbered from 0, so this clicks the fifth choice and moves the template's
        // limit from 60 to 90 minutes.
        scene.click(KitScene::findItem(scene.find("managedEditorLimit"), "blockDurationChip4"));
        EXPECT_EQ(editor->draft().limit, 90) << look;
        saveScreen(scene.root.get(), QStringLiteral("managed-editor-limit-%1").arg(look));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// A Now rule's duration and a limit's minutes are offered on the managed duration cards, and an existing
// rule's Delete Rule is the managed delete button: it hands the deletion back, then closes the card.
TEST(ManagedRuleEditorScreen, DurationsAndDeleteAreTheManagedCardPieces)
{
    QmlWarningGuard guard;
    KitTestEnvironment kit;
    // One row of the table covers the template with a duration (index 1), the other the template
    // with a daily limit (index 3). Both use the same chip names, which is why chips are searched
    // for inside their row.
    const struct {
        int kind;
        const char* row;
        const char* label;
        int chosen;  // the chip clicked
    } cases[] = {{1, "managedEditorDuration", "For this long", 4}, {3, "managedEditorLimit", "Each day", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ManagedRule rule = ManagedRule::kinds()[c.kind].rule;
        rule.items = {"a.com"};
        int deletes = 0;
        // The callback captures the counter by reference, so the counter has to be declared before
        // the editor that keeps the callback.
        auto editor = makeEditor(rule, rule, BlockKind::websites, [&deletes] { ++deletes; });
        const QVariantList choices = c.kind == 1 ? editor->durationChoices() : editor->limitChoices();
        KitScene scene(editorScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("editor", QVariant::fromValue(editor.get()));
        QCoreApplication::processEvents();
        QQuickItem* row = scene.find(c.row);
        ASSERT_NE(row, nullptr);
        QQuickItem* label = KitScene::findItem(row, "blockDurationLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->property("text").toString(), c.label);
        for (int i = 0; i < choices.size(); ++i) {
            QQuickItem* chip = KitScene::findItem(row, QStringLiteral("blockDurationChip%1").arg(i));
            ASSERT_NE(chip, nullptr) << i;
            // The expected text comes from the same helper with an English locale, as no look is
            // applied in this test.
            EXPECT_EQ(KitScene::findItem(chip, "blockDurationChipText")->property("text").toString(),
                      ManagedView::durationText(choices[i].toInt(), QLocale(QLocale::English)));
        }
        scene.click(KitScene::findItem(row, QStringLiteral("blockDurationChip%1").arg(c.chosen)));
        EXPECT_EQ(c.kind == 1 ? editor->minutes() : editor->limit(), choices[c.chosen].toInt());
        EXPECT_TRUE(KitScene::findItem(row, QStringLiteral("blockDurationChip%1").arg(c.chosen))->property("selected").toBool());

        // The spy must exist before the click, since it counts only signals emitted after its
        // creation.
        QSignalSpy closes(editor.get(), &ManagedRuleEditorModel::closeRequested);
        QQuickItem* remove = scene.find("managedEditorDelete");
        ASSERT_NE(KitScene::findItem(remove, "sheetDeleteButtonLabel"), nullptr);
        EXPECT_EQ(KitScene::findItem(remove, "sheetDeleteButtonLabel")->property("text").toString(), "Delete Rule");
        scene.click(remove);
        EXPECT_EQ(deletes, 1);
        EXPECT_EQ(closes.size(), 1);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Every duration chip shows its whole text, in Arabic too, where "1 hour 30 minutes" is wider than a
// chip's column.
TEST(ManagedRuleEditorScreen, DurationChipsShowTheirWholeTexts)
{
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar"}) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        applyLook(kit, look);
        auto editor = makeEditor(ManagedRule::kinds()[3].rule, std::nullopt, BlockKind::apps);
        KitScene scene(editorScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("editor", QVariant::fromValue(editor.get()));
        QCoreApplication::processEvents();
        QQuickItem* row = scene.find("managedEditorLimit");
        // The bound is read from the model, so a choice without a chip fails the null check below.
        for (int i = 0; i < editor->limitChoices().size(); ++i) {
            QQuickItem* chip = KitScene::findItem(row, QStringLiteral("blockDurationChip%1").arg(i));
            ASSERT_NE(chip, nullptr) << i;
            QQuickItem* text = KitScene::findItem(chip, "blockDurationChipText");
            // contentWidth measures the laid-out text rather than its item, so text wider than its
            // chip fails here.
            EXPECT_LE(text->property("contentWidth").toDouble(), chip->width()) << i;
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
