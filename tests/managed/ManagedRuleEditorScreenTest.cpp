#include "managed/ManagedRuleEditorModel.h"

#include "ui-kit/KitLooks.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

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

std::unique_ptr<ManagedRuleEditorModel> makeEditor(ManagedRule draft, std::optional<ManagedRule> old, BlockKind kind)
{
    ManagedRuleEditorModel::Opening opening;
    opening.kind = kind;
    ManagedDevice::App app;
    app.id = "com.example.chat";
    app.name = "Chat";
    opening.device.apps = QList<ManagedDevice::App>{app};
    opening.old = std::move(old);
    opening.draft = std::move(draft);
    opening.now = [] { return QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()); };
    opening.zone = QTimeZone::utc();
    return std::make_unique<ManagedRuleEditorModel>(std::move(opening));
}

} // namespace

TEST(ManagedRuleEditorScreen, AScheduleAcrossMidnightShowsItsNoteAndThePickerOpens)
{
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        ManagedRule rule = ManagedRule::kinds()[2].rule;
        rule.items = {"a.com", "b.com"};
        auto editor = makeEditor(rule, rule, BlockKind::websites);
        KitScene scene(editorScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("editor", QVariant::fromValue(editor.get()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("managedEditorMidnightNote")->isVisible()) << look;
        EXPECT_TRUE(scene.find("managedEditorDelete")->isVisible()) << look;
        EXPECT_FALSE(scene.find("managedEditorDuration")->isVisible()) << look;
        saveScreen(scene.root.get(), QStringLiteral("managed-editor-schedule-%1").arg(look));

        scene.click(scene.find("managedEditorItems"));
        ASSERT_NE(editor->picker(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return scene.find("managedPickerDone") != nullptr; })) << look;
        saveScreen(scene.root.get(), QStringLiteral("managed-editor-picker-%1").arg(look), 400);
        scene.click(scene.find("managedPickerDone"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->picker() == nullptr; })) << look;
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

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
        scene.click(scene.find("managedEditorLimit_90"));
        EXPECT_EQ(editor->draft().limit, 90) << look;
        saveScreen(scene.root.get(), QStringLiteral("managed-editor-limit-%1").arg(look));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
