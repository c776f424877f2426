/*
 * Loads a permission page written as QML text into a real window and checks its geometry, its
 * clicks and the warnings it raises. One helper writes the scene, and each test varies only the
 * title or the lists and then looks items up by object name. The language and the appearance must
 * be set before the scene is built. Clicks are counted by properties on the window itself, which
 * the tests read back from the scene's root.
 */
#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

// A permission page with three steps, three notes and a footer of the kit's three footer parts; `steps`
// and `notes` replace the lists when given.
QByteArray scaffoldScene(const QByteArray& title, const QByteArray& steps = {}, const QByteArray& notes = {})
{
    // Both defaults are JavaScript array literals pasted into a binding, so they may refer to
    // Theme. One tint is a plain colour name and the others are theme colours, which puts both
    // kinds through the page.
    const QByteArray defaultSteps
        = "[{number: \"01\", title: \"A banner appears, top-right\", detail: \"The system asks about notifications\"},"
          " {number: \"02\", title: \"Open the options\", detail: \"The small button on that banner\"},"
          " {number: \"03\", title: \"Choose Allow\", detail: \"That's it — come straight back here\"}]";
    const QByteArray defaultNotes
        = "[{label: \"Sends\", tint: Theme.appGreen, body: \"Your daily report, focus nudges and blocking reminders.\"},"
          " {label: \"Never\", tint: \"red\", body: \"Ads, marketing, or anything you didn't ask for.\"},"
          " {label: \"Control\", tint: Theme.appGreen, body: \"Turn any of it off in the settings, anytime.\"}]";
    // A null list means "not given" and takes the default, while "[]" is not null and reaches the
    // page as an empty list. The title is pasted between quotes as it is, so a quote or a line
    // break in it would end the QML string early.
    return "import QtQuick\nimport VeskRuzav.UiKit\nimport VeskRuzav.Onboarding\n"
           "Window {\n"
           "    width: 800; height: 700; visible: true\n"
           "    property int pills: 0\n"
           "    property int quiet: 0\n"
           "    AppLanguageModifier {\n"
           "        anchors.fill: parent\n"
           "        PermissionScaffold {\n"
           "            objectName: \"scaffold\"\n"
           "            anchors.fill: parent\n"
           "            title: \"" + title + "\"\n"
           "            subtitle: \"The application tells you when protection starts and how your week went.\"\n"
           "            steps: " + (steps.isNull() ? defaultSteps : steps) + "\n"
           "            notes: " + (notes.isNull() ? defaultNotes : notes) + "\n"
           "            PermissionPillButton { objectName: \"pill\"; width: parent.width; title: \"Grant Permission\";"
           "                                   onClicked: pills++ }\n"
           "            PermissionWaitingRow { anchors.horizontalCenter: parent.horizontalCenter }\n"
           "            PermissionQuietButton { objectName: \"quiet\"; anchors.horizontalCenter: parent.horizontalCenter;"
           "                                    title: \"Not now\"; onClicked: quiet++ }\n"
           "        }\n"
           "    }\n"
           "}\n";
}

} // namespace

TEST(PermissionKitScreens, RenderTheFullPageInEveryLook)
{
    for (const char* look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look);
        // Declared outside the inner block, so the scene and the kit are destroyed before the
        // warnings are read and those raised during teardown count too.
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            if (QByteArray(look) == "ar")
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (QByteArray(look) == "dark")
                AppAppearance::save(AppAppearance::dark);
            KitScene scene(scaffoldScene("Get notified about your report."));
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            ASSERT_TRUE(scene.exposed);
            QQuickItem* footer = scene.find("permissionFooter");
            ASSERT_NE(footer, nullptr);
            // In the 700 high window a footer 180 high has to start at 520.
            EXPECT_DOUBLE_EQ(footer->y() + footer->height(), scene.root->height()) << "the footer sits at the bottom";
            saveScreen(scene.root.get(), QStringLiteral("permission-kit-%1").arg(look));
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}

TEST(PermissionKitScreens, PillClickAnywhereOnTheCapsuleRunsItsActionOnce)
{
    QmlWarningGuard warnings;
    KitTestEnvironment kit;
    KitScene scene(scaffoldScene("Title"));
    ASSERT_TRUE(scene.exposed);
    QQuickItem* pill = scene.find("pill");
    ASSERT_NE(pill, nullptr);
    // Near the capsule's edge, inside its padding, away from the title.
    scene.click(pill->mapToScene(QPointF(pill->width() - 30, 4)));
    // Exactly 1 rules out both a missed click and one handled twice.
    EXPECT_EQ(scene.root->property("pills").toInt(), 1);
    scene.click(scene.find("quiet"));
    EXPECT_EQ(scene.root->property("quiet").toInt(), 1);
    // Read again after the other button's click: the two actions must stay apart.
    EXPECT_EQ(scene.root->property("pills").toInt(), 1);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

TEST(PermissionKitScreens, EmptyListsDrawNothingAndALongTitleScrollsUnderAFixedFooter)
{
    QmlWarningGuard warnings;
    KitTestEnvironment kit;
    {
        KitScene scene(scaffoldScene("Title", "[]", "[]"));
        ASSERT_TRUE(scene.exposed);
        // An empty list has to collapse to no height, or it would leave a gap in the page.
        EXPECT_EQ(scene.find("permissionSteps")->height(), 0);
        EXPECT_EQ(scene.find("permissionNotes")->height(), 0);
    }
    {
        // The text is 44 characters long, so twelve of them make 528, far more than one line of an
        // 800 wide window can hold.
        const QByteArray longTitle = QByteArray("A title long enough to wrap onto many lines ").repeated(12);
        KitScene scene(scaffoldScene(longTitle));
        ASSERT_TRUE(scene.exposed);
        QQuickItem* title = scene.find("permissionTitle");
        EXPECT_GT(title->height(), 38 * 4) << "wraps instead of truncating";
        QQuickItem* page = scene.find("permissionPage");
        EXPECT_GT(page->property("contentHeight").toReal(), page->height()) << "the page scrolls";
        QQuickItem* footer = scene.find("permissionFooter");
        // The content is now taller than the page, yet the footer still ends at the window's
        // bottom edge, so it is not part of what scrolls.
        EXPECT_DOUBLE_EQ(footer->y() + footer->height(), scene.root->height());
        saveScreen(scene.root.get(), QStringLiteral("permission-kit-long-title"));
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}
