/*
 * Loads the blocker list into a real QML window and checks what is visible, what a click does and
 * how the kind tiles are drawn. Each test prepares a BlockerWorld, loads the scene, sets the
 * world's model on the window's `blocker` property and lets the event loop run before it looks
 * items up by object name. The list and the empty state are gone through in English, Arabic and
 * dark looks, with a screenshot saved for each. A QML warning raised along the way fails the test
 * at its end.
 */
#include "ManagedBlockerWorld.h"
#include "ui-kit/KitLooks.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/DisplayFormat.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

using managed_blocker_test::BlockerWorld;

namespace {

// The list in a window with the card stack over it, showing the model set on the window's "blocker".
constexpr const char* blockerScene = R"(
import VeskRuzav.Managed
Window {
    id: win
    width: 900; height: 700; visible: true
    property ManagedBlockerModel blocker: null
    property int backs: 0
    AppLanguageModifier { anchors.fill: parent
        Item {
            ManagedBlockerView { anchors.fill: parent; model: win.blocker; backAction: () => win.backs++ }
            MacModalHost { anchors.fill: parent }
        }
    }
})";

// A websites list with the policy's row, a quick block, a schedule of three sites and an inactive filter.
void fillWebsites(BlockerWorld& world)
{
    // Items with the same window become one row, so the list ends up with three: the policy's
    // always row, the quick block and this schedule.
    RestrictedItem scheduled = managed_blocker_test::item(RestrictedItemType::web, "a.com", BlockingMode::schedule);
    BlockSchedule window;
    // The end lies before the start, so the window runs over midnight.
    window.startTime = "22:00";
    window.endTime = "06:00";
    window.daysOfWeek = {DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday, DayOfWeek::thursday,
                         DayOfWeek::friday};
    window.isEnabled = true;
    scheduled.schedules = {window};
    // Copied after the schedule is set, so b.com and c.com carry the same window as a.com and fall
    // into its row.
    RestrictedItem b = scheduled;
    b.value = "b.com";
    RestrictedItem c = scheduled;
    c.value = "c.com";
    world.restrictions[0].restrictedItems << scheduled << b << c;
    world.blocker->rebuild();
}

} // namespace

TEST(ManagedBlockerScreen, ListsRulesAndOpensTheEditorInEveryLook)
{
    // Lives outside the loop, so it gathers the warnings of all three looks for the single check
    // at the end.
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        BlockerWorld world;
        fillWebsites(world);
        // Declared after the world and therefore destroyed before it: the window holds a plain
        // pointer to the world's model and must not outlive it.
        KitScene scene(blockerScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("blocker", QVariant::fromValue(world.blocker.get()));
        QCoreApplication::processEvents();
        ASSERT_EQ(world.blocker->ruleCount(), 3);
        // The rule count is written in the screen's own digits, whatever the process's default locale.
        if (QByteArray(look) == "ar") {
            // The process default is set to English while the screen stays Arabic. The rebuild
            // makes the list write its count again, so digits taken from the default locale would
            // show up in the comparison below.
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
            world.blocker->rebuild();
            QCoreApplication::processEvents();
        }
        QObject* count = scene.find("managedRuleCountText");
        ASSERT_NE(count, nullptr) << look;
        EXPECT_EQ(count->property("text").toString(), DisplayFormat::count(3)) << look;
        ASSERT_NE(scene.find("managedRule_always"), nullptr) << look;
        // The world's record has no setup, which is what brings up the internet filter warning.
        EXPECT_TRUE(scene.find("managedBlockerWarning")->isVisible());
        EXPECT_FALSE(scene.find("managedBlockerEmpty")->isVisible());
        EXPECT_EQ(scene.find("managedKindTile_hourglass"), nullptr) << "websites have no time limits";
        saveScreen(scene.root.get(), QStringLiteral("managed-blocker-websites-%1").arg(look));

        // A tile opens the editor card for a new rule.
        scene.click(scene.find("managedKindTile_calendar"));
        ASSERT_NE(world.blocker->editor(), nullptr) << look;
        // The model has its editor right after the click, but the card's items may appear later,
        // so the save button is waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return scene.find("managedEditorSave") != nullptr; })) << look;
        saveScreen(scene.root.get(), QStringLiteral("managed-blocker-new-schedule-%1").arg(look), 400);
        // Closing from the card's header must reach the model too: its editor goes away and the
        // unsaved rule leaves no journal entry.
        scene.click(scene.find("managedCardHeaderClose"));
        EXPECT_EQ(world.blocker->editor(), nullptr);
        EXPECT_TRUE(world.journal.isEmpty());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ManagedBlockerScreen, AnEmptyAppsListSaysSo)
{
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        BlockerWorld world(BlockKind::apps);
        world.device.policy->blockedApps.clear();
        // With Screen Time on there is nothing to warn about, so the empty text stands alone.
        world.device.screenTime = true;
        // Takes out the quick website block that each world starts with, which leaves no
        // restriction at all.
        world.restrictions.clear();
        world.blocker->rebuild();
        KitScene scene(blockerScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("blocker", QVariant::fromValue(world.blocker.get()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("managedBlockerEmpty")->isVisible()) << look;
        EXPECT_FALSE(scene.find("managedBlockerWarning")->isVisible()) << look;
        EXPECT_NE(scene.find("managedKindTile_hourglass"), nullptr) << look;
        saveScreen(scene.root.get(), QStringLiteral("managed-blocker-apps-empty-%1").arg(look));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Each kind tile draws its icon on the managed symbol circle, 40 points across with the symbol at 16.
TEST(ManagedBlockerScreen, KindTilesShowTheirIconsOnTheSymbolCircle)
{
    QmlWarningGuard guard;
    KitTestEnvironment kit;
    // Apps are used because they offer all four kinds; websites have no hourglass tile.
    BlockerWorld world(BlockKind::apps);
    KitScene scene(blockerScene);
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    scene.root->setProperty("blocker", QVariant::fromValue(world.blocker.get()));
    QCoreApplication::processEvents();
    for (const char* icon : {"infinity", "bolt.fill", "calendar", "hourglass"}) {
        SCOPED_TRACE(icon);
        QQuickItem* tile = scene.find(QByteArray("managedKindTile_").append(icon).constData());
        ASSERT_NE(tile, nullptr);
        // Searched inside the tile, since the same object name occurs in every tile and a search
        // of the whole scene could return another one's symbol.
        QQuickItem* symbol = KitScene::findItem(tile, "symbolCircleSymbol");
        ASSERT_NE(symbol, nullptr);
        // The symbol's parent is the circle, so its width is the 40 points.
        EXPECT_EQ(symbol->parentItem()->width(), 40);
        EXPECT_EQ(symbol->property("pointSize").toDouble(), 16);
        EXPECT_EQ(symbol->property("name").toString(), icon);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
