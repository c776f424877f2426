#include "reports/ReportsWorld.h"

#include "reports/UsageReportModel.h"
#include "reports/UsageReportServices.h"

#include "blocking/EngineTestSupport.h"

#include "platform/Clock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

double total(const UsageReportModel& model)
{
    return model.report() ? model.report()->totalScreenTime : -1;
}

} // namespace

// Nothing is built before the report is shown; showing flushes, then builds with the flushed use; the
// report is then refreshed every minute on the clock, and not while hidden.
TEST(ReportDataHost, BuildsOnShowingAndEveryMinute)
{
    HostWorld w;
    UsageReportModel model(w.environment());
    model.setDate(w.clock.now());
    EXPECT_FALSE(model.hasReport());
    EXPECT_FALSE(model.configuration().isValid());
    EXPECT_EQ(w.flushes, 0);

    QSignalSpy changed(&model, &UsageReportModel::configurationChanged);
    model.setShown(true);
    ASSERT_TRUE(model.hasReport());
    EXPECT_TRUE(model.configuration().canConvert<CombinedReportConfiguration>());
    EXPECT_EQ(total(model), 60);
    EXPECT_EQ(w.flushes, 1);
    EXPECT_EQ(model.dateRangeText(), "Tuesday, December 15");

    w.clock.advance(59s);
    EXPECT_EQ(w.flushes, 1);
    w.clock.advance(1s);
    EXPECT_EQ(w.flushes, 2);
    EXPECT_EQ(total(model), 120);
    w.clock.advance(120s);
    EXPECT_EQ(w.flushes, 4);
    EXPECT_EQ(changed.count(), 4);

    model.setShown(false);
    w.clock.advance(10min);
    EXPECT_EQ(w.flushes, 4);
    EXPECT_TRUE(model.hasReport()) << "the last report stays";
    model.setShown(true);
    EXPECT_EQ(w.flushes, 5);
}

// The minute is one of real time: a sleep longer than it brings one rebuild on waking, and the next a
// minute after that.
TEST(ReportDataHost, RebuildsOnWakingFromASleep)
{
    HostWorld w;
    UsageReportModel model(w.environment());
    model.setDate(w.clock.now());
    model.setShown(true);
    ASSERT_EQ(w.flushes, 1);
    w.clock.sleep(2h);
    EXPECT_EQ(w.flushes, 2);
    w.clock.advance(59s);
    EXPECT_EQ(w.flushes, 2);
    w.clock.advance(1s);
    EXPECT_EQ(w.flushes, 3);
}

// A change of period or date rebuilds at once and starts the minute anew, never emptying the report in
// between; the same values again change nothing, and a text that names no period is ignored. Past
// midnight the report keeps its date.
TEST(ReportDataHost, ChangesRebuildAtOnceAndSameValuesDoNot)
{
    HostWorld w;
    UsageReportModel model(w.environment());
    model.setDate(w.clock.now());
    model.setShown(true);
    ASSERT_EQ(w.flushes, 1);

    bool emptied = false;
    QObject::connect(&model, &UsageReportModel::configurationChanged, [&] { emptied |= !model.hasReport(); });

    struct Step {
        const char* name;
        std::function<void()> change;
        bool rebuilds;
        ReportPeriod period;
    };
    const QDateTime yesterday = w.clock.now().addDays(-1);
    const Step steps[] = {
        {"week", [&] { model.setPeriod("week"); }, true, ReportPeriod::weekly},
        {"same week", [&] { model.setPeriod("week"); }, false, ReportPeriod::weekly},
        {"unknown period", [&] { model.setPeriod("Week"); }, false, ReportPeriod::weekly},
        {"day", [&] { model.setPeriod("day"); }, true, ReportPeriod::daily},
        {"yesterday", [&] { model.setDate(yesterday); }, true, ReportPeriod::daily},
        {"same instant in UTC", [&] { model.setDate(yesterday.toUTC()); }, false, ReportPeriod::daily},
        {"month", [&] { model.setPeriod("month"); }, true, ReportPeriod::monthly},
    };
    // Each step starts just after a build, changes half-way through the minute and looks at the next
    // half: a rebuild starts a new minute; an ignored change keeps the running one.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        w.clock.advance(30s);
        int before = w.flushes;
        step.change();
        EXPECT_EQ(w.flushes - before, step.rebuilds ? 1 : 0);
        ASSERT_TRUE(model.report());
        EXPECT_EQ(model.report()->period, step.period);
        before = w.flushes;
        w.clock.advance(30s);
        EXPECT_EQ(w.flushes - before, step.rebuilds ? 0 : 1);
        if (step.rebuilds) {
            w.clock.advance(30s);
            EXPECT_EQ(w.flushes - before, 1);
        }
    }
    EXPECT_FALSE(emptied);
    EXPECT_EQ(model.period(), "month");

    model.setPeriod("day");
    w.clock.advanceTo(QDateTime(QDate(2026, 12, 16), QTime(0, 30), berlin));
    EXPECT_EQ(model.report()->rangeStart, QDateTime(QDate(2026, 12, 14), QTime(0, 0), berlin));
}

// Over the real engine: opening the report flushes, so the application in front counts up to the
// moment of opening, beside the day files already stored; a minute later the report has grown.
TEST(ReportDataHost, ReportsTheEngineUsageUpToNow)
{
    EngineFixture f;
    ASSERT_GT(f.now().date().day(), 1);
    f.engine->start();
    UsageTracker yesterday(UsageTracker::dayKey(f.now().addDays(-1), f.t.clock().timeZone()));
    yesterday.seconds.insert("com.mail", 900);
    ASSERT_TRUE(yesterday.saveDayFile(f.t->paths()));
    f.simulatedWorkspace().activate(f.launch("com.editor"));
    f.t.clock().advance(5min);

    UsageReportModel model(usageReportEnvironment(f.t.platform(), *f.engine, f.services->installedApps));
    model.setPeriod("month");
    model.setDate(f.now());
    model.setShown(true);
    ASSERT_TRUE(model.report());
    QHash<QString, double> durations;
    for (const AppActivityData& app : model.report()->apps)
        durations.insert(app.bundleIdentifier, app.duration);
    EXPECT_EQ(durations.value("com.editor"), 300);
    EXPECT_EQ(durations.value("com.mail"), 900); // yesterday lies in the same month (5 January)

    f.t.clock().advance(60s);
    EXPECT_EQ(model.report()->apps.constFirst().bundleIdentifier, "com.mail");
    double editor = 0;
    for (const AppActivityData& app : model.report()->apps)
        editor += app.bundleIdentifier == "com.editor" ? app.duration : 0;
    EXPECT_EQ(editor, 360);
}

// The rows name each application as the user knows it: the name it runs under when it is not installed,
// the identifier only when it has no name at all.
TEST(ReportDataHost, RowsNameTheApplications)
{
    EngineFixture f;
    f.engine->start();
    const qint64 game = f.simulatedWorkspace().launch({QStringLiteral("com.example.Game"), QStringLiteral("Game"), false});
    const qint64 nameless = f.simulatedWorkspace().launch({QStringLiteral("com.example.Nameless"), QString(), false});
    f.simulatedWorkspace().activate(game);
    f.t.clock().advance(5min);
    f.simulatedWorkspace().activate(nameless);
    f.t.clock().advance(2min);

    UsageReportModel model(usageReportEnvironment(f.t.platform(), *f.engine, f.services->installedApps));
    model.setPeriod("day");
    model.setDate(f.now());
    model.setShown(true);
    ASSERT_TRUE(model.report());
    QHash<QString, QString> names;
    for (const AppActivityData& app : model.report()->apps)
        names.insert(app.bundleIdentifier, app.appName);
    EXPECT_EQ(names.value("com.example.Game"), "Game");
    EXPECT_EQ(names.value("com.example.Nameless"), "com.example.Nameless");
}
