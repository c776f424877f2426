#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "app/MainTabViewModel.h"
#include "app/PushNavigationRouter.h"
#include "app/SidebarViewModel.h"
#include "blocking/UsageTracker.h"

#include "MainViewWorld.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQmlProperty>

#include <gtest/gtest.h>

#include <iostream>

namespace {

QByteArray sceneText(bool dark)
{
    return QByteArray("import VeskRuzav.App\nWindow {\n    width: 800; height: 700; visible: true\n") +
           (dark ? "    property string colorScheme: \"dark\"\n" : "") + R"(
    AppLanguageModifier {
        anchors.fill: parent
        MainTabView { anchors.fill: parent }
    }
    MacModalHost { anchors.fill: parent }
}
)";
}

bool shown(QQuickItem* item)
{
    return item && item->isVisible();
}

void save(KitScene& scene, const QString& name)
{
    const QImage image = scene.root->grabWindow();
    ASSERT_FALSE(image.isNull());
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/main-tab-view-%1.png").arg(name);
    ASSERT_TRUE(image.save(path));
    std::cout << "main tab view: " << path.toStdString() << std::endl;
}

} // namespace

// Every tab, a titled pushed route and its back button, and the gate of a child's Mac, in English, in
// Arabic and in the dark appearance.
TEST(MainTabView, TabsRoutesAndGateInEveryLook)
{
    for (const char* look : {"en", "ar", "dark"}) {
        QmlWarningGuard guard;
        {
            MainViewWorld world(DeviceRole::personal);
            const bool dark = QByteArray(look) == "dark";
            world.kit.language->setSelectedLanguage(dark ? QStringLiteral("en") : QString::fromLatin1(look));
            KitScene scene(sceneText(dark));
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            ASSERT_TRUE(world.tabs.isShown());
            EXPECT_TRUE(world.sidebar.isShown());
            EXPECT_EQ(scene.find("screenTimeText")->property("text").toString(),
                      QByteArray(look) == "ar" ? QString::fromUtf8("٢ س ٥ د") : QStringLiteral("2h 5m"));
            EXPECT_EQ(scene.find("accountName")->property("text").toString(), "Aisha Rahman");
            EXPECT_EQ(scene.find("managedDeviceNoteSlot")->height(), 0);
            save(scene, QString::fromLatin1(look));

            // The sidebar's rows select their tabs; the account button selects Profile.
            const QStringList tabs = {"blocker", "habitTracker", "prayers", "parentalControl", "analytics", "home"};
            for (const QString& tab : tabs) {
                QQuickItem* row = scene.find(("tabRow_" + tab).toLatin1());
                ASSERT_NE(row, nullptr) << tab.toStdString();
                scene.click(row);
                EXPECT_EQ(world.tabs.selectedTabRawValue(), tab);
                EXPECT_TRUE(shown(scene.find(("tabRoot_" + tab).toLatin1()))) << tab.toStdString();
            }
            scene.click(scene.find("accountButton"));
            EXPECT_EQ(world.tabs.selectedTab(), AppTab::profile);
            ASSERT_NE(scene.find("tabTitle"), nullptr);
            EXPECT_FALSE(scene.find("screenTitleBack")->isVisible()) << "a tab's root has no back button";

            // A titled route above the Habits root; it survives a trip to another tab; back removes it.
            world.tabs.setSelectedTab(AppTab::habitTracker);
            world.tabs.habitTrackerNavigationController()->push(QStringLiteral("habitReport"));
            world.tabs.setSelectedTab(AppTab::home);
            world.tabs.setSelectedTab(AppTab::habitTracker);
            QQuickItem* route = scene.find("route_habitReport");
            ASSERT_TRUE(shown(route));
            EXPECT_FALSE(shown(scene.find("tabRoot_habitTracker")));
            QQuickItem* title = KitScene::findItem(route, QStringLiteral("screenTitleText"));
            ASSERT_NE(title, nullptr);
            EXPECT_FALSE(title->property("text").toString().isEmpty());
            if (QByteArray(look) == "en") {
                EXPECT_EQ(title->property("text").toString(), "Habit Report");
            }
            EXPECT_NE(KitScene::findItem(route, QStringLiteral("habitReportView")), nullptr);
            save(scene, QString::fromLatin1(look) + QStringLiteral("-route"));
            scene.click(KitScene::findItem(route, QStringLiteral("screenTitleBack")));
            EXPECT_EQ(world.tabs.habitTrackerNavigationController()->depth(), 0);
            EXPECT_TRUE(shown(scene.find("tabRoot_habitTracker")));

            // An untitled route has no title bar of the shell; a gated one opens directly on a personal Mac.
            world.tabs.habitTrackerNavigationController()->push(QStringLiteral("howToActivate"), {{"isActivate", false}});
            route = scene.find("route_howToActivate");
            ASSERT_NE(route, nullptr);
            EXPECT_EQ(KitScene::findItem(route, QStringLiteral("routeTitle")), nullptr);
            QQuickItem* tutorial = KitScene::findItem(route, QStringLiteral("homeHowToActivateView"));
            ASSERT_NE(tutorial, nullptr);
            EXPECT_FALSE(tutorial->property("isActivate").toBool());
            world.tabs.blockerNavigationController()->push(QStringLiteral("timeLimits"));
            world.tabs.setSelectedTab(AppTab::blocker);
            QQuickItem* gate = KitScene::findItem(scene.find("route_timeLimits"), QStringLiteral("parentGateLock"));
            ASSERT_NE(gate, nullptr);
            EXPECT_FALSE(gate->isVisible());
        }
        EXPECT_TRUE(guard.warnings().isEmpty()) << look << ": " << guard.warnings().join('\n').toStdString();
    }
}

// Every tab that has a title bar shows its title at the same height, and each tab is rendered while it
// is selected, so that its sidebar symbol can be seen in its selected form.
TEST(MainTabView, TitlesSitAtOneHeightOnEveryTab)
{
    QmlWarningGuard guard;
    {
        MainViewWorld world(DeviceRole::personal);
        KitScene scene(sceneText(false));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QMap<QString, qreal> tops;
        for (const QString& tab : {"home", "blocker", "habitTracker", "prayers", "parentalControl", "analytics", "profile"}) {
            world.tabs.setSelectedTabRawValue(tab);
            QCoreApplication::processEvents();
            QQuickItem* root = scene.find(("tabRoot_" + tab).toLatin1());
            ASSERT_TRUE(shown(root)) << tab.toStdString();
            save(scene, QStringLiteral("tab-") + tab);
            QQuickItem* title = KitScene::findItem(root, QStringLiteral("screenTitleText"));
            if (title && title->isVisible() && !title->property("text").toString().isEmpty())
                tops.insert(tab, title->mapToScene(QPointF(0, 0)).y());
        }
        ASSERT_TRUE(tops.contains("home") && tops.contains("blocker") && tops.contains("analytics")) << tops.size();
        for (auto it = tops.cbegin(); it != tops.cend(); ++it)
            EXPECT_EQ(it.value(), tops.value("home")) << it.key().toStdString();
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(MainTabView, AChildsMacListsFiveTabsAndGatesItsSettings)
{
    QmlWarningGuard guard;
    {
        MainViewWorld world(DeviceRole::familyChild);
        KitScene scene(sceneText(false));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        EXPECT_EQ(scene.find("tabRow_parentalControl"), nullptr);
        EXPECT_NE(scene.find("tabRow_analytics"), nullptr);

        world.tabs.setSelectedTab(AppTab::blocker);
        EXPECT_TRUE(shown(KitScene::findItem(scene.find("tabRoot_blocker"), QStringLiteral("parentGateLock"))));
        world.tabs.blockerNavigationController()->push(QStringLiteral("emergencyCodes"));
        QQuickItem* route = scene.find("route_emergencyCodes");
        ASSERT_TRUE(shown(route));
        EXPECT_TRUE(shown(KitScene::findItem(route, QStringLiteral("parentGateLock"))));
        save(scene, QStringLiteral("child-gated"));

        // The parent's unlock opens the gate; its end empties the Blocker stack again.
        world.unlock.adopt(QStringLiteral("parent-token"), 900);
        EXPECT_FALSE(KitScene::findItem(route, QStringLiteral("parentGateLock"))->isVisible());
        world.unlock.lock();
        EXPECT_EQ(world.tabs.blockerNavigationController()->depth(), 0);
        EXPECT_TRUE(shown(scene.find("tabRoot_blocker")));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
