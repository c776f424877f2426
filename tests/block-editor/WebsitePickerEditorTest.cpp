/*
 * A real QML window with the block editor sheet is driven by clicks to open the website picker,
 * change its draft, and close or save it, after which the editor's target list is read. The editor
 * classes take their environments through static setters, so these are set before a scene is
 * loaded and reset after the last one is gone. The whole path runs in English, in Arabic and in
 * the dark look.
 */
#include "block-editor/BlockEditorWorld.h"

#include "block-editor/BlockEditorModel.h"
#include "block-editor/EditorControls.h"
#include "block-editor/SessionEditPolicy.h"
#include "block-editor/SessionWriter.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "backend/AnalyticsManager.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/ScheduleStore.h"
#include "blocking/SessionControl.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "websites/WebsitePicker.h"

#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQmlProperty>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const char* const scene = R"(
import VeskRuzav.BlockEditor
Window {
    id: win
    width: 800; height: 720; visible: true
    property string colorScheme: "light"
    AppLanguageModifier {
        anchors.fill: parent
        BlockEditorSheet { objectName: "sheet"; anchors.fill: parent; kind: "websites" }
    }
    MacModalHost { anchors.fill: parent }
}
)";

} // namespace

// The editor's website card is the website picker over the editor's targets: what the picker saves
// becomes the editor's targets, a close drops it.
TEST(WebsitePickerEditor, TheEditorsWebsiteCardIsThePicker)
{
    QmlWarningGuard guard;
    EditorWorld w;
    BlockEditorModel::setEnvironment(w.env);
    // These callbacks hold the world by reference and read it when called, so they must not stay
    // installed once the test is over.
    EditorControlsQml::setEnvironment({[&] { return w.store.schedules(); }, [&] { return w.t.clock().timeZone(); }});
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit(QByteArray(look) == "ar" ? QStringLiteral("ar") : QStringLiteral("en"));
        // The appearance is saved before the scene loads, whereas the window's own colorScheme can
        // only be set once the root exists.
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        KitScene view(scene);
        ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
        if (QByteArray(look) == "dark")
            view.root->setProperty("colorScheme", "dark");
        auto* editor = qobject_cast<BlockEditorModel*>(
            QQmlProperty::read(view.find("sheet"), "viewModel").value<QObject*>());
        ASSERT_TRUE(editor);

        // Closing comes first, on the same editor: a draft that survived the close would make the
        // second toggleChip switch the category off again, and the save round would count 0
        // instead of 1.
        for (const bool save : {false, true}) {
            view.click(view.find("targetRow"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("websitePicker") != nullptr; }, 3000)) << look;
            // Looked up anew at each opening, because the previous picker is gone after a close or
            // save.
            auto* picker = qobject_cast<WebsitePickerModel*>(
                QQmlProperty::read(view.find("websitePicker"), "viewModel").value<QObject*>());
            ASSERT_TRUE(picker);
            picker->setQuery(QStringLiteral("https://www.Example.com/path"));
            picker->addTypedSite();
            picker->toggleChip(WebsiteCategory::pickerCategories().front().id.toString(QUuid::WithoutBraces));
            if (save) {
                QTest::qWait(400);
                // The look is part of the file name, so the three pictures do not overwrite each
                // other.
                const QString path = QCoreApplication::applicationDirPath()
                    + QStringLiteral("/editor-website-picker-%1.png").arg(QLatin1String(look));
                ASSERT_TRUE(view.root->grabWindow().save(path));
                std::cout << "Editor website picker: " << path.toStdString() << std::endl;
                view.click(view.find("pickerSave"));
            } else {
                view.click(view.find("pickerClose"));
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("websitePicker") == nullptr; }, 3000)) << look;
            const BlockList& targets = editor->targetList();
            EXPECT_EQ(targets.sites.size(), save ? 1 : 0) << look;
            EXPECT_EQ(targets.webCategories.size(), save ? 1 : 0) << look;
            if (save) {
                // The size checks above do not stop the test; value(0) yields a default item for
                // an empty list, where indexing would be invalid.
                EXPECT_EQ(targets.sites.value(0).domain, "example.com");
                EXPECT_TRUE(editor->canSave());
            }
        }
        // Reopened, the picker starts from the saved targets.
        view.click(view.find("targetRow"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("websitePicker") != nullptr; }, 3000));
        auto* picker = qobject_cast<WebsitePickerModel*>(
            QQmlProperty::read(view.find("websitePicker"), "viewModel").value<QObject*>());
        ASSERT_TRUE(picker);
        // Nothing was typed in this opening, so the one site can only have come from the editor's
        // targets.
        EXPECT_EQ(picker->draft().sites.size(), 1);
    }
    // Each scene lives inside one pass of the loop, so no editor from it is left when the
    // environments are emptied.
    BlockEditorModel::setEnvironment({});
    EditorControlsQml::setEnvironment({});
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
