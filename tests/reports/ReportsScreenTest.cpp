/*
 * Drives the analytics tab in a real QML scene over the week of use that ReportsWorld records,
 * once for each look. A period goes in through the view model's selector, and the outcome is read
 * back from the host model behind the item named "usageReport", so the path from selector to
 * report is covered. Each combination also saves a picture under its period and look.
 */
#include "reports/ReportsWorld.h"

#include "blocking/UsageTracker.h"
#include "reports/AnalyticsDateSelectorModel.h"
#include "reports/AnalyticsEnvironment.h"
#include "reports/AnalyticsViewModel.h"
#include "reports/CombinedReportModel.h"
#include "reports/UsageReportModel.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>

// The analytics tab with its own report (the host over the day records and the combined report view)
// for a day, a week and a month, in English, Arabic and dark, without a QML warning; the report follows
// the selector's period and shows only the applications' time.
TEST(ReportsScreen, TheTabShowsTheReportOfEachPeriod)
{
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        // Declared outside the inner block, so it still listens while the scene, the world and the
        // kit are torn down; the check follows that block.
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            if (look == "ar")
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (look == "dark")
                AppAppearance::save(AppAppearance::dark);
            // Stands between the kit and the scene: its constructor installs the environments
            // before the QML is created, and the scene is destroyed before its destructor clears
            // them.
            ReportsWorld w;
            KitScene scene(R"(
                import VeskRuzav.Reports
                Window {
                    width: 760; height: 1300; visible: true
                    color: Theme.isDark ? "#141415" : "#f6f6f7"
                    AppLanguageModifier {
                        anchors.fill: parent
                        AnalyticsView { objectName: "screen"; anchors.fill: parent }
                    }
                })");
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            QCoreApplication::sendPostedEvents();
            QTest::qWait(100);
            QQuickItem* screen = scene.find("screen");
            auto* vm = screen->property("viewModel").value<AnalyticsViewModel*>();
            ASSERT_NE(vm, nullptr);
            ASSERT_EQ(vm->state(), "report");

            const struct {
                // The selector takes the capitalised name, while the host gives its period in
                // lower case.
                const char* period;
                double total;
            } periods[] = {
                // Today: 2,400 + 1,500 + 600 seconds of the applications; the site's time is left out.
                {"Day", 4500},
                {"Week", 0},
                {"Month", 0},
            };
            for (const auto& p : periods) {
                vm->selector()->select(QString::fromLatin1(p.period));
                QTest::qWait(100);
                QQuickItem* report = scene.find("usageReport");
                ASSERT_NE(report, nullptr);
                auto* host = report->property("model").value<UsageReportModel*>();
                ASSERT_NE(host, nullptr);
                ASSERT_TRUE(host->report().has_value());
                EXPECT_EQ(host->period(), QString::fromLatin1(p.period).toLower());
                // A total of 0 in the table means that the sum is not compared for that period.
                if (p.total > 0)
                    EXPECT_DOUBLE_EQ(host->report()->totalScreenTime, p.total);
                // Each day's record holds four entries, three applications and one "web:" site, so
                // three shows that the site stays out of longer periods too.
                EXPECT_EQ(host->report()->apps.size(), 3);
                saveScreen(scene.root.get(), QStringLiteral("reports-%1-%2").arg(QString::fromLatin1(p.period).toLower(), look), 150);
            }
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}
