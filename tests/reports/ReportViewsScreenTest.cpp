/*
 * Draws the finished report view in a real window for every look, then checks that the texts it
 * can show are in the translation catalogue. The view is reached through objectNames, so renaming
 * an item in QML breaks the lookups here. The environment of CombinedReportModel is static and
 * outlives a model, so the drawing test sets it once for all looks and empties it at the end.
 */
#include "reports/ReportsWorld.h"

#include "block-editor/EditorControls.h"
#include "reports/CombinedReportModel.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

using namespace ReportViewsFixtures;

namespace {

// Finds an item below the given one. A null parent gives null again, so lookups can be nested, as
// for the bars inside a chart; the result still has to be checked, or known to exist, before it is
// dereferenced.
QQuickItem* in(QQuickItem* parent, const char* name)
{
    return parent ? KitScene::findItem(parent, QString::fromLatin1(name)) : nullptr;
}

} // namespace

// A day, a week, a month and a report without applications, in English, Arabic and dark, without a QML
// warning; the rows' names stay plain text, "Show More" pages and missing icons fall back.
TEST(ReportViewsScreen, RendersEveryReportInEveryLook)
{
    // The directory is deleted with this object, so it has to last as long as any scene that loads
    // the icon from it.
    QTemporaryDir icons;
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(QColor("#5b6ee1"));
    const QString iconPath = icons.filePath("app1.png");
    ASSERT_TRUE(icon.save(iconPath));
    // The first function refers to locals of this test, so the environment must be emptied before
    // they go. The second is a function and not a stored calendar, so the display locale is read
    // at the time of the call and can follow the language each look selects.
    CombinedReportModel::setEnvironment({[&](const QString& id) -> std::optional<QString> {
                                             if (id == "com.example.app1")
                                                 return iconPath;
                                             return std::nullopt;
                                         },
                                         [] { return ReportCalendar::with(zone(), EditorControls::displayLocale()); }});
    // The "empty" report lacks only applications: it keeps the week's series, so its charts still
    // have seven bars.
    const struct {
        const char* name;
        CombinedReportConfiguration report;
    } reports[] = {{"day", day()}, {"week", week()}, {"month", month()}, {"empty", week(apps(0))}};

    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            if (look == "ar")
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (look == "dark")
                AppAppearance::save(AppAppearance::dark);
            KitScene scene(R"(
                import VeskRuzav.Reports
                Window {
                    width: 620; height: 1500; visible: true
                    property var report
                    AppLanguageModifier {
                        anchors.fill: parent
                        CombinedReportView { objectName: "report"; anchors.fill: parent; configuration: report }
                    }
                })");
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            for (const auto& r : reports) {
                SCOPED_TRACE(r.name);
                // One scene takes all four reports in turn, so the view must also update correctly
                // from one report to the next, including from a filled list to none.
                scene.root->setProperty("report", QVariant::fromValue(r.report));
                // Runs the event loop briefly so that layout and freshly created rows can settle
                // before they are looked up.
                QTest::qWait(20);
                QQuickItem* view = scene.find("report");
                ASSERT_NE(view, nullptr);
                // The result is dereferenced unchecked: the section must exist for every report,
                // and only its visibility may depend on the applications.
                EXPECT_EQ(in(view, "mostUsedSection")->isVisible(), !r.report.apps.isEmpty());
                // One bar for each data point: 24 for the day, 7 for the week and 31 for the
                // month.
                EXPECT_EQ(in(in(view, "screenTimeChart"), "bars")->property("count"), r.report.chartData.size());
                if (!r.report.apps.isEmpty()) {
                    QQuickItem* first = in(view, "appRow_com.example.app1");
                    ASSERT_NE(first, nullptr);
                    // The name must arrive with its tags as literal characters, neither stripped
                    // nor escaped.
                    EXPECT_EQ(in(first, "appName")->property("text"), "App <b>1</b>");
                    EXPECT_TRUE(in(first, "appIconImage")->isVisible());
                    EXPECT_TRUE(in(in(view, "appRow_com.example.app2"), "genericIcon")->isVisible());
                }
                saveScreen(scene.root.get(), QStringLiteral("report-views-%1-%2").arg(QString::fromLatin1(r.name), look));
            }

            // Twelve applications: five rows, then ten, then all twelve and no button.
            scene.root->setProperty("report", QVariant::fromValue(week()));
            // The loop above ended with the report without applications, which starts the page
            // count again; that is why this week opens with five rows.
            QQuickItem* view = scene.find("report");
            QQuickItem* more = in(view, "showMore");
            ASSERT_NE(more, nullptr);
            // Each pair is the state after 0, 1 and 2 clicks. The second click raises the limit to
            // 15, but only 12 applications exist.
            for (const auto& [rows, button] : {std::pair(5, true), std::pair(10, true), std::pair(12, false)}) {
                EXPECT_EQ(in(view, "appRows")->property("count"), rows);
                EXPECT_EQ(more->isVisible(), button);
                if (button) {
                    // Goes back to the top first, so that the click does not depend on where the
                    // previous, shorter list was scrolled.
                    view->setProperty("contentY", 0);
                    scene.click(more);
                }
            }
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
    CombinedReportModel::setEnvironment({});
}

// Every text of the report views has its English entry and a real Arabic one.
TEST(ReportViewsScreen, EveryTextHasEnglishAndArabic)
{
    QSet<QString> keys;
    // Captures the literal after qsTrId( or after title:, so title: "Pickups" gives Pickups. The
    // word boundary keeps out longer names such as subtitle:, an escaped quote does not end the
    // match, and an empty literal is not matched.
    const QRegularExpression literal(QStringLiteral(R"re((?:qsTrId\(|\btitle:\s*)"((?:[^"\\]|\\.)+)")re"));
    int files = 0;
    for (const char* file : {"CombinedReportView", "ReportSectionFrame", "SummarySection", "StatView", "ChartSection",
                             "IntChartSection", "ReportBarChart", "ReportDashedLine", "MostScreenTimeSection",
                             "ReportAppRowView"}) {
        QFile qml(QStringLiteral(":/qt/qml/VeskRuzav/Reports/%1.qml").arg(QString::fromLatin1(file)));
        // Read from the compiled-in resources. A renamed or dropped file stops the test here
        // instead of silently taking its texts out of the check.
        ASSERT_TRUE(qml.open(QIODevice::ReadOnly)) << file;
        ++files;
        for (auto m = literal.globalMatch(QString::fromUtf8(qml.readAll())); m.hasNext();)
            keys << m.next().captured(1);
    }
    // The keys the model hands the views: captions, stat labels, chart titles and the hour labels.
    CombinedReportModel model;
    model.setChartWidth(300);
    // The two periods bring different keys: the day has the hour labels and "SCREEN TIME", the
    // week "DAILY AVERAGE" and the titles per day.
    for (const auto& report : {day(), week()}) {
        model.setConfiguration(QVariant::fromValue(report));
        keys << model.summary()["caption"].toString() << model.screenTimeChart()["title"].toString()
             << model.pickupsChart()["title"].toString();
        for (const QVariant& stat : model.summary()["stats"].toList())
            keys << stat.toMap()["label"].toString();
        for (const QVariant& label : model.screenTimeChart()["xLabels"].toList()) {
            // Only labels marked localizable are keys, such as "12 AM"; weekday names come
            // finished with the report and need no entry.
            if (label.toMap()["localizable"].toBool())
                keys << label.toMap()["text"].toString();
        }
    }
    // A bare count reads the same in every language.
    keys.remove(QStringLiteral("%lld"));
    EXPECT_EQ(files, 10);
    // Guards the check below, which an empty set would pass: if the pattern stopped matching, few
    // keys would be left and this fails.
    EXPECT_GE(keys.size(), 15);
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}
