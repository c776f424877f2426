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

namespace {

const QTimeZone berlin("Europe/Berlin");

// The analytics tab as the shell builds it, over a trusted platform on 16 December 2026 and a week of
// recorded use of three applications (and of one site, which no report shows).
struct ReportsWorld {
    ReportsWorld()
    {
        t.clock().setTimeZone(berlin);
        t.clock().setNow(QDateTime(QDate(2026, 12, 16), QTime(18, 0), berlin).toUTC());
        t->accessibility().setTrusted(true);
        permissions = std::make_unique<AccessibilityPermissionManager>(t->accessibility(), t->standardDefaults(),
                                                                       t->defaultCenter(), t.clock());
        const auto calendar = [] { return ReportCalendar::with(berlin, QLocale(QLocale::English, QLocale::UnitedStates)); };
        for (int back = 0; back < 7; ++back) {
            const QDateTime day = t.clock().now().addDays(-back);
            const QString key = UsageTracker::dayKey(day, berlin);
            UsageTracker record(key);
            const struct {
                const char* app;
                int hour;
                double seconds;
                int pickups;
            } uses[] = {{"com.example.Editor", 9, 2400.0 + 300 * back, 4},
                        {"com.example.Game", 20, 1500.0 - 100 * back, 7},
                        {"com.example.Chat", 13, 600, 12}};
            for (const auto& use : uses) {
                record.seconds[use.app] = use.seconds;
                record.hourly[use.app] = QList<double>(24, 0.0);
                record.hourly[use.app][use.hour] = use.seconds;
                record.pickupHours[use.app] = QList<int>(24, 0);
                record.pickupHours[use.app][use.hour] = use.pickups;
            }
            record.seconds["web:video.example"] = 5000;
            record.hourly["web:video.example"] = QList<double>(24, 200.0);
            days.insert(key, record);
        }

        AnalyticsEnvironment analytics;
        analytics.clock = &t.clock();
        analytics.calendar = calendar;
        analytics.permissions = permissions.get();
        analytics.isProcessTrusted = [this] { return t->accessibility().isProcessTrusted(); };
        analytics.showAccessibilityGuide = [] {};
        AnalyticsEnvironment::install(std::move(analytics));

        UsageReportEnvironment reports;
        reports.flushUsage = [] {};
        reports.services.loadUsage = [this](const QString& key) { return days.value(key, UsageTracker(key)); };
        reports.calendar = calendar;
        reports.clock = &t.clock();
        UsageReportModel::setEnvironment(std::move(reports));
        CombinedReportModel::setEnvironment({[](const QString&) { return std::nullopt; }, calendar});
    }
    ~ReportsWorld()
    {
        AnalyticsEnvironment::install({});
        UsageReportModel::setEnvironment({});
        CombinedReportModel::setEnvironment({});
    }

    TestPlatform t;
    std::unique_ptr<AccessibilityPermissionManager> permissions;
    QHash<QString, UsageTracker> days;
};

} // namespace

// The analytics tab with its own report (the host over the day records and the combined report view)
// for a day, a week and a month, in English, Arabic and dark, without a QML warning; the report follows
// the selector's period and shows only the applications' time.
TEST(ReportsScreen, TheTabShowsTheReportOfEachPeriod)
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
                if (p.total > 0)
                    EXPECT_DOUBLE_EQ(host->report()->totalScreenTime, p.total);
                EXPECT_EQ(host->report()->apps.size(), 3);
                saveScreen(scene.root.get(), QStringLiteral("reports-%1-%2").arg(QString::fromLatin1(p.period).toLower(), look), 150);
            }
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}
