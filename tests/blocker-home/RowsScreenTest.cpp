/*
 * Loads the blocker's row and card components into one window and checks them in English, Arabic
 * and dark. A pass builds its own kit, world and models, loads the scene with empty properties,
 * and then sets the rows and models on its root. The overlay is checked and pictured unfolded,
 * then folded through its model. QML warnings are collected for the whole pass, teardown included,
 * and must be none.
 */
#include "blocker-home/ActiveSessionsOverlayModel.h"
#include "blocker-home/BlockerRows.h"
#include "BlockerHomeWorld.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQuickWindow>

#include <iostream>

namespace {

// qWait keeps the event loop running, so pending changes can be drawn before the window is
// grabbed. A failed write ends this helper but not the test that called it.
void save(QQuickWindow* window, const QString& name)
{
    QTest::qWait(80);
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/%1.png").arg(name);
    ASSERT_TRUE(window->grabWindow().save(path));
    std::cout << "Screen: " << path.toStdString() << std::endl;
}

} // namespace

// The upcoming rows, section cards, strict badge, organisation sheet and overlay (unfolded, then folded)
// in English, Arabic and dark, without a QML warning. Names and hosts stay plain text.
TEST(BlockerRowsScreen, RendersInEveryLook)
{
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        // The guard sits outside the inner block, so it is still listening while the scene, the
        // models and the world are destroyed. Its check comes after that block for the same
        // reason.
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            if (look == "ar")
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (look == "dark")
                AppAppearance::save(AppAppearance::dark);
            BlockerHomeWorld w;
            w.set(OrgPolicy::customBlockedSitesKey, QStringList{"<b>bold</b>.example", "alpha.example"});
            // An allow-only list that is set but empty is not the same as no list: nothing is
            // allowed, so the organisation sheet must say that every website is blocked.
            w.set(OrgPolicy::customAllowOnlyKey, QStringList());
            w.set(OrgPolicy::customBlockedAppsKey, QStringList{"com.example.chat"});
            w.storeSchedules({schedule("Deep <b>work</b>", ScheduleType::instant, w.at(-10), w.at(20)),
                              schedule("always", ScheduleType::alltime, w.at(-1), w.at(6000))});
            w.storeLimits({limit("Video", 60)});
            // The overlay and detail models are declared before the scene, so they are destroyed
            // after it. QML holds plain pointers to them and would otherwise be left with dead
            // objects.
            ActiveSessionsOverlayModel overlay(w.sourceServices, w.t.clock());
            overlay.setShown(true);
            OrgBlockDetailModel detail("org", w.sourceServices);

            // A fixed locale and the test clock's zone keep the row texts from depending on the
            // machine that runs the test.
            const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
            const QTimeZone zone = w.t.clock().timeZone();
            // Starts at 22:00 and lasts 4 × 3600 s, so it ends at 02:00 on the next day and covers
            // a session that crosses midnight. The final true is what makes the lock show.
            UpcomingSession later{"later", "Evening <i>focus</i>", SessionKind::daily, w.wall(22, 0),
                                  w.wall(22, 0).addSecs(4 * 3600), 3, 0, true};
            // Nine days ahead and one hour long, which gives the row a start well beyond tomorrow.
            UpcomingSession far{"far", "Trip", SessionKind::instant, w.at(60 * 24 * 9), w.at(60 * 24 * 9 + 60), 0, 4, false};

            KitScene scene(R"(
                import QtQuick.Layouts
                import VeskRuzav.BlockerHome
                Window {
                    id: win
                    width: 760; height: 720; visible: true
                    color: Theme.isDark ? "#141415" : "#f6f6f7"
                    property var upcoming: []
                    property var overlay: null
                    property var detail: null
                    AppLanguageModifier {
                        anchors.fill: parent
                        Item {
                            anchors.fill: parent
                            Column {
                                x: 12; y: 12; width: 400; spacing: 12
                                Repeater {
                                    model: win.upcoming
                                    UpcomingRow { objectName: "upcoming_" + modelData.id; width: 400; session: modelData }
                                }
                                Row {
                                    spacing: 10
                                    BlockerSectionCard { objectName: "appsCard"; width: 190; height: 190; symbol: "hourglass"
                                        title: "App Blocking"; subtitle: "Block apps on a schedule or right now"; footer: "Open"; active: 2 }
                                    BlockerSectionCard { objectName: "sitesCard"; width: 190; height: 190; symbol: "globe"
                                        tint: "#3a8ee6"; title: "Website Blocking"; subtitle: "Sites"; footer: "Open"; active: 0; locked: true }
                                }
                                StrictModeBadge { subtitle: "Strict Mode" }
                                ActiveSessionsOverlay { objectName: "overlay"; width: 400; height: 260; model: win.overlay }
                            }
                            OrgBlockListView { objectName: "orgSheet"; x: 424; y: 12; width: 324; height: 696; detail: win.detail }
                        }
                    }
                })");
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            // The properties are filled after loading, so the components first run with no rows
            // and null models. They have to bear that without a warning, since the guard is
            // already listening.
            scene.root->setProperty("upcoming", QVariantList{upcomingSessionRow(later, w.now(), zone, locale),
                                                             upcomingSessionRow(far, w.now(), zone, locale)});
            scene.root->setProperty("overlay", QVariant::fromValue(&overlay));
            scene.root->setProperty("detail", QVariant::fromValue(&detail));
            // Gives the repeater and the lists time to create their items before the test looks
            // them up.
            QTest::qWait(50);

            // The pill texts are compared in English, which the dark pass uses too. An active
            // count of 0 reads "Off", even on the locked card.
            if (look != "ar") {
                EXPECT_EQ(KitScene::findItem(scene.find("appsCard"), "cardPill")->property("text"), "2 active");
                EXPECT_EQ(KitScene::findItem(scene.find("sitesCard"), "cardPill")->property("text"), "Off");
            }
            QQuickItem* laterRow = scene.find("upcoming_later");
            ASSERT_NE(laterRow, nullptr);
            EXPECT_EQ(KitScene::findItem(laterRow, "upcomingName")->property("text"), "Evening <i>focus</i>");
            EXPECT_TRUE(KitScene::findItem(laterRow, "upcomingLock")->isVisible());
            EXPECT_EQ(KitScene::findItem(scene.find("overlay"), "overlayList")->property("count"), 4); // three shown, the fourth by scrolling
            EXPECT_TRUE(KitScene::findItem(scene.find("orgSheet"), "orgEveryWebsiteBlocked")->isVisible());
            save(scene.root.get(), QStringLiteral("blocker-rows-%1").arg(look));

            // Folding keeps the count and the soonest row's time in the capsule.
            overlay.setCollapsed(true);
            // No animation clock is set up in this test, so the wait runs in real time and has to
            // outlast the fade.
            QTest::qWait(400); // the capsule's fade
            QQuickItem* capsule = KitScene::findItem(scene.find("overlay"), "overlayCapsule");
            EXPECT_TRUE(capsule->isVisible());
            // The same 4 that the unfolded list counted: folding hides the rows but drops none.
            EXPECT_EQ(KitScene::findItem(capsule, "capsuleCount")->property("text"), "4");
            save(scene.root.get(), QStringLiteral("blocker-rows-folded-%1").arg(look));
            // Unfolding happens while the guard still listens, so warnings from the way back count
            // as well.
            overlay.setCollapsed(false);
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}
