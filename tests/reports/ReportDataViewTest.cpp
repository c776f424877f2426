/*
 * Loads a QML window with two report views, once per look, and steers them only through the
 * window's own properties: chosen sets the date, showReports the visibility and period the span.
 * The model read from one view tells whether a report exists; items found by objectName tell what
 * is drawn. Each look gets its own environment, world and scene, which are gone before the
 * collected QML warnings are checked.
 */
#include "reports/ReportsWorld.h"

#include "reports/UsageReportModel.h"

#include "platform/Clock.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <iostream>

// The report host's view in English, Arabic and dark, without a QML warning: the progress indicator
// while hidden (nothing built yet), then the report drawn by the placeholder; a given delegate receives
// the report as its configuration, and a new period reaches it without the progress indicator.
TEST(ReportDataView, RendersInEveryLook)
{
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        // Declared outside the inner block so that it outlives the scene; a warning raised while
        // the items are being destroyed is collected too.
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            // Language and appearance are set before the scene is created, so the first evaluation
            // of its bindings already sees them. "en" takes neither branch.
            if (look == "ar")
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (look == "dark")
                AppAppearance::save(AppAppearance::dark);
            // Declared before the scene and therefore destroyed after it, so the views never
            // outlive the world.
            ViewWorld world;
            KitScene scene(R"(
                import QtQuick.Controls
                import VeskRuzav.Reports
                Window {
                    id: win
                    width: 420; height: 300; visible: true
                    color: Theme.isDark ? "#141415" : "#f6f6f7"
                    property bool showReports: false
                    property date chosen
                    property string period: "week"
                    AppLanguageModifier {
                        anchors.fill: parent
                        Column {
                            anchors.fill: parent
                            anchors.margins: 16
                            spacing: 12
                            UsageReportView {
                                objectName: "placeholderView"
                                width: parent.width; height: 120
                                visible: win.showReports
                                period: win.period
                                date: win.chosen
                            }
                            UsageReportView {
                                objectName: "delegateView"
                                width: parent.width; height: 120
                                visible: win.showReports
                                period: win.period
                                date: win.chosen
                                reportDelegate: Label {
                                    objectName: "customReport"
                                    property var configuration
                                    textFormat: Text.PlainText
                                    color: Theme.palette(this).primaryLabel
                                    text: configuration ? "report" : ""
                                }
                            }
                        }
                    }
                }
            )");
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            // The date is set while both views are still hidden, so the checks below also show
            // that choosing a date builds nothing.
            scene.root->setProperty("chosen", QDateTime(QDate(2026, 12, 15), QTime(9, 0), berlin));
            auto* view = scene.find("placeholderView");
            ASSERT_TRUE(view);
            auto* model = view->property("model").value<UsageReportModel*>();
            ASSERT_TRUE(model);
            EXPECT_FALSE(model->hasReport());
            // The delegate must not exist at all before there is a report; being hidden would not
            // be enough.
            EXPECT_FALSE(scene.find("usageReportPlaceholder"));

            scene.root->setProperty("showReports", true);
            ASSERT_TRUE(model->hasReport());
            // Both views become visible through the one property and each flushes for its own
            // report, hence 2 and not 1.
            EXPECT_EQ(world.flushes, 2);
            auto* placeholder = scene.find("usageReportPlaceholder");
            ASSERT_TRUE(placeholder);
            EXPECT_TRUE(placeholder->property("configuration").isValid());
            auto* custom = scene.find("customReport");
            ASSERT_TRUE(custom);
            EXPECT_EQ(custom->property("text").toString(), "report");
            EXPECT_EQ(custom->property("configuration").value<CombinedReportConfiguration>().period, ReportPeriod::weekly);
            EXPECT_EQ(custom->property("configuration").value<CombinedReportConfiguration>().totalScreenTime, 7 * 1800);

            scene.root->setProperty("period", "month");
            // The item found before the change is read again, so the delegate has to take the new
            // report in place; one created anew would leave this pointer dangling. No event loop
            // runs in between, so the new report must arrive within setProperty.
            EXPECT_EQ(custom->property("configuration").value<CombinedReportConfiguration>().period, ReportPeriod::monthly);
            EXPECT_FALSE(scene.find("usageReportProgress")->property("visible").toBool());
            saveScreen(scene.root.get(), QStringLiteral("ReportData_UsageReportView_%1").arg(look));
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}
