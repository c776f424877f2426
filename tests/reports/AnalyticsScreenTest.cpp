#include "reports/ReportsWorld.h"

#include "reports/AnalyticsDateSelectorModel.h"
#include "reports/AnalyticsViewModel.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

// Checking until the first check has run; then the warning (the guide opened) until the trust is
// there, the report while it is; the screen follows the manager both ways without checking again.
TEST(AnalyticsScreen, PermissionStates)
{
    AnalyticsWorld w;
    AnalyticsViewModel vm(w.environment());
    EXPECT_EQ(vm.state(), "checking");
    vm.appeared();
    EXPECT_EQ(vm.state(), "checking"); // the check runs after this turn of the loop
    w.drain();
    EXPECT_EQ(vm.state(), "warning");
    EXPECT_EQ(w.guidesShown, 1);

    vm.warningPressed(); // still untrusted: the guide again
    w.drain();
    EXPECT_EQ(vm.state(), "warning");
    EXPECT_EQ(w.guidesShown, 2);

    w.setTrusted(true);
    vm.warningPressed();
    w.drain();
    EXPECT_EQ(vm.state(), "report");
    EXPECT_EQ(w.guidesShown, 2);

    QSignalSpy changes(&vm, &AnalyticsViewModel::stateChanged);
    w.permissions->setPermission(false); // lost while the report shows
    EXPECT_EQ(vm.state(), "warning");
    w.permissions->setPermission(true); // granted in the settings, published by the manager
    EXPECT_EQ(vm.state(), "report");
    EXPECT_EQ(changes.count(), 2);

    vm.appeared(); // coming back with the trust: nothing visible
    w.drain();
    EXPECT_EQ(vm.state(), "report");
    EXPECT_EQ(w.guidesShown, 2);
}

TEST(AnalyticsScreen, OpensOnTodayWithTheTrust)
{
    AnalyticsWorld w(true);
    AnalyticsViewModel vm(w.environment());
    vm.appeared();
    w.drain();
    EXPECT_EQ(vm.state(), "report");
    EXPECT_EQ(w.guidesShown, 0);
    EXPECT_EQ(vm.period(), "Day");
    EXPECT_EQ(vm.date(), w.clock().now());

    // Week, a week back, Day, Week again: the week stepped to.
    QSignalSpy report(&vm, &AnalyticsViewModel::reportChanged);
    vm.selector()->select("Week");
    vm.selector()->stepWeek(-1);
    vm.selector()->select("Day");
    vm.selector()->select("Week");
    EXPECT_EQ(vm.period(), "Week");
    EXPECT_EQ(vm.date(), w.clock().now().addDays(-7));
    EXPECT_GE(report.count(), 4);
}

// Every fixed text of the screens has its English and Arabic entry.
TEST(AnalyticsScreen, TextsAreTranslated)
{
    QSet<QString> keys;
    const QRegularExpression literal(QStringLiteral(R"re(qsTrId\("((?:[^"\\]|\\.)+)"\))re"));
    for (const char* file : {"AnalyticsView.qml", "AnalyticsDateSelectorView.qml", "AnalyticsWeekdayRowView.qml",
                             "DateDayView.qml"}) {
        QFile qml(QStringLiteral(":/qt/qml/VeskRuzav/Reports/") + QString::fromLatin1(file));
        ASSERT_TRUE(qml.open(QIODevice::ReadOnly)) << file;
        for (auto m = literal.globalMatch(QString::fromUtf8(qml.readAll())); m.hasNext();)
            keys << m.next().captured(1);
    }
    EXPECT_TRUE(keys.contains("Checking permissions..."));
    keys.remove(QStringLiteral("modelData")); // not a literal
    for (const QString& period : AnalyticsDateSelectorModel().periods())
        keys << period;
    keys << QStringLiteral("Accessibility Access Required")
         << QStringLiteral("Accessibility access has not been granted. Analytics features won't work without this permission");
    const QStringList missing = missingEnglishOrArabic(keys);
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

// The selector under each period and the screen in its three states, in English, Arabic and dark,
// without a QML warning.
TEST(AnalyticsScreen, RendersInEveryLook)
{
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            if (look == "ar")
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (look == "dark")
                AppAppearance::save(AppAppearance::dark);
            AnalyticsWorld w;

            KitScene scene(R"(
                import VeskRuzav.Reports
                Window {
                    id: win
                    width: 1100; height: 560; visible: true
                    color: Theme.isDark ? "#141415" : "#f6f6f7"
                    AppLanguageModifier {
                        anchors.fill: parent
                        Item {
                            anchors.fill: parent
                            AnalyticsDateSelectorView {
                                objectName: "selectorView"
                                x: 12; y: 12; width: 420
                                selector: AnalyticsDateSelectorModel {
                                    objectName: "selectorModel"
                                    selection: AnalyticsDateSelection {}
                                }
                            }
                            AnalyticsView {
                                objectName: "screen"
                                x: 450; y: 0; width: 640; height: 560
                                reportComponent: Component {
                                    Rectangle {
                                        property string period
                                        property var date
                                        objectName: "reportStandIn"
                                        color: "#2034C759"
                                        Text { anchors.centerIn: parent; text: parent.period + " " + parent.date
                                               textFormat: Text.PlainText }
                                    }
                                }
                            }
                        }
                    }
                })");
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            auto* selector = scene.find<AnalyticsDateSelectorModel>("selectorModel");
            QQuickItem* screen = scene.find("screen");
            ASSERT_NE(selector, nullptr);
            ASSERT_NE(screen, nullptr);
            auto* vm = screen->property("viewModel").value<AnalyticsViewModel*>();
            ASSERT_NE(vm, nullptr);

            // Day (the strip) and a screen whose first check has not run yet.
            AnalyticsViewModel checking(w.environment());
            screen->setProperty("viewModel", QVariant::fromValue(&checking));
            QTest::qWait(50);
            EXPECT_TRUE(scene.find("analyticsChecking")->isVisible());
            saveScreen(scene.root.get(), QStringLiteral("analytics-day-checking-%1").arg(look), 150);
            screen->setProperty("viewModel", QVariant::fromValue(vm));

            // Month one step back; the screen warns (its check ran when it appeared).
            w.drain();
            EXPECT_EQ(vm->state(), "warning");
            EXPECT_EQ(w.guidesShown, 1);
            // Hidden and shown again, the screen checks again.
            screen->setVisible(false);
            screen->setVisible(true);
            w.drain();
            EXPECT_EQ(w.guidesShown, 2);
            selector->select("Month");
            selector->stepMonth(-1);
            QTest::qWait(50);
            EXPECT_EQ(KitScene::findItem(scene.find("selectorView"), "navigatorTitle")->property("text").toString(),
                      look == "ar" ? QString::fromUtf8("الشهر الماضي") : QStringLiteral("Last Month"));
            saveScreen(scene.root.get(), QStringLiteral("analytics-month-warning-%1").arg(look), 150);

            // A press on the card checks again; once trusted the report shows under the selector.
            scene.click(scene.find("analyticsWarningCard"));
            w.drain();
            EXPECT_EQ(w.guidesShown, 3);
            w.setTrusted(true);
            scene.click(scene.find("analyticsWarningCard"));
            w.drain();
            EXPECT_EQ(vm->state(), "report");
            selector->select("Week");
            vm->selector()->select("Week");
            vm->selector()->stepWeek(-1);
            vm->selector()->stepWeek(-1);
            QTest::qWait(50);
            QQuickItem* stand = scene.find("reportStandIn");
            ASSERT_NE(stand, nullptr);
            EXPECT_EQ(stand->property("period"), "Week");
            saveScreen(scene.root.get(), QStringLiteral("analytics-week-report-%1").arg(look), 150);

            // The strip in the report, a day picked by a tap.
            vm->selector()->select("Day");
            QTest::qWait(300);
            QQuickItem* screenStrip = KitScene::findItem(scene.find("analyticsSelector"), "weekdayStrip");
            ASSERT_NE(screenStrip, nullptr);
            QQuickItem* day = KitScene::findItem(screenStrip, "day_12");
            ASSERT_NE(day, nullptr);
            scene.click(day);
            EXPECT_EQ(vm->dateSelection()->selectedDayDate(),
                      QDateTime(QDate(2026, 12, 14), QTime(0, 0), berlin));
            saveScreen(scene.root.get(), QStringLiteral("analytics-day-report-%1").arg(look), 150);

            // A drag across the stand-alone control from Month to Day passes Week on the way.
            if (look == "en") {
                selector->select("Month");
                QSignalSpy reports(selector, &AnalyticsDateSelectorModel::selectionChange);
                QQuickItem* pointer = KitScene::findItem(scene.find("selectorView"), "periodPointer");
                ASSERT_NE(pointer, nullptr);
                const auto point = [&](double x) { return pointer->mapToScene({x, pointer->height() / 2}).toPoint(); };
                QTest::mousePress(scene.root.get(), Qt::LeftButton, {}, point(20));
                for (double x = 30; x <= 260; x += 10)
                    QTest::mouseMove(scene.root.get(), point(x));
                QTest::mouseRelease(scene.root.get(), Qt::LeftButton, {}, point(260));
                ASSERT_EQ(reports.count(), 2);
                EXPECT_EQ(reports[0][0], "Week");
                EXPECT_EQ(reports[1][0], "Day");
                // A click picks its segment.
                scene.click(pointer->mapToScene({140, pointer->height() / 2}));
                EXPECT_EQ(selector->period(), "Week");
            }
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}
