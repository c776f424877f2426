// The usage reports' hot path: building a month report from 31 day files of 1,400 keys each (400
// applications with their hours and pickups, 1,000 websites with their hour tables), read through the
// blocking engine's own loader as the reports read them (without the hour tables) and named through
// the installed-applications service. Aim: under 50 ms. Reading the day files takes most of it; the
// second figure is the builder's own share over records already in memory.
#include "../tests/support/TestPlatform.h"

#include "BenchSupport.h"

#include "blocking/BlockerEngine.h"
#include "blocking/InstalledApps.h"
#include "platform/Workspace.h"
#include "reports/ReportBuilder.h"

#include <benchmark/benchmark.h>

namespace {

const QTimeZone berlin("Europe/Berlin");

// Writes a full month of day files with the day-file writer of the blocking area.
bool writeMonth(const platform::Paths& paths, const QDate& first)
{
    for (QDate day = first; day < first.addMonths(1); day = day.addDays(1)) {
        UsageTracker usage(UsageTracker::dayKey(day.startOfDay(berlin), berlin));
        for (int i = 0; i < 400; ++i) {
            const QString app = QStringLiteral("com.vendor%1.application%2").arg(i % 37).arg(i);
            QList<double> hours(UsageTracker::hoursPerDay, 0.0);
            QList<int> pickups(UsageTracker::hoursPerDay, 0);
            for (int h = 8; h < 20; ++h) {
                hours[h] = 12.25 * ((i + h + day.day()) % 17);
                pickups[h] = (i + h) % 5;
            }
            usage.seconds.insert(app, 61.5 * (i + 1));
            usage.hourly.insert(app, hours);
            usage.pickupHours.insert(app, pickups);
        }
        // A site is open in a few hours of the day; the table holds all 24 of them.
        for (int i = 0; i < 1000; ++i) {
            const QString host = QStringLiteral("site%1.example").arg(i);
            usage.seconds.insert(QStringLiteral("web:") + host, 33.0 * (i + 1));
            QList<UsageTracker::SiteHour> hours(UsageTracker::hoursPerDay);
            for (int h = 9 + i % 7; h < 12 + i % 7; ++h)
                hours[h] = {11.0 * (1 + (i + h) % 13), 1 + (i + h) % 3, (i + h) % 9 == 0 ? 1 : 0};
            usage.sites.insert(host, hours);
        }
        if (!usage.saveDayFile(paths))
            return false;
    }
    return true;
}

} // namespace

static void MonthReportFrom31DayFiles(benchmark::State& state)
{
    bench::QuietStdout quiet;
    TestPlatform t;
    const QDate first(2026, 12, 1);
    if (!writeMonth(t->paths(), first)) {
        state.SkipWithError("the day files were not written");
        return;
    }
    InstalledApps installed({}, t->simulatedWorkspace(), t.clock());
    // One after the other, each day reads what a month report reads.
    ReportServices services{[&t](const QString& key) {
                                return BlockerEngine::loadUsage(t->paths(), t->standardDefaults(), key,
                                                                UsageTracker::Tables::forTotals);
                            },
                            [&installed](const QString& id) { return installed.info(id); }};
    // As the application builds it: the month's files read side by side.
    if (state.range(0) == 1)
        services.loadUsageDays = [&t](const QStringList& keys, UsageTracker::Tables tables) {
            return BlockerEngine::loadUsageDays(t->paths(), t->standardDefaults(), keys, tables);
        };
    const ReportCalendar calendar = ReportCalendar::with(berlin, QLocale(QLocale::English, QLocale::UnitedStates));

    CombinedReportConfiguration report;
    for (auto _ : state) {
        report = ReportBuilder::build(AnalyticsDatePeriod::month, QDateTime(first.addDays(14), QTime(12, 0), berlin),
                                      calendar, services);
        benchmark::DoNotOptimize(report.totalScreenTime);
    }
    state.counters["days"] = double(report.chartData.size());
    state.counters["apps"] = double(report.apps.size());
    if (report.chartData.size() != 31 || report.apps.size() != 400)
        state.SkipWithError("the report did not cover the month's applications");
}
// Argument 1: the files read side by side, as the application does; 0: one after the other.
BENCHMARK(MonthReportFrom31DayFiles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The builder's own share: the same month from records already in memory (no file reading).
static void MonthReportFromLoadedRecords(benchmark::State& state)
{
    bench::QuietStdout quiet;
    TestPlatform t;
    const QDate first(2026, 12, 1);
    writeMonth(t->paths(), first);
    QHash<QString, UsageTracker> days;
    for (QDate day = first; day < first.addMonths(1); day = day.addDays(1)) {
        const QString key = UsageTracker::dayKey(day.startOfDay(berlin), berlin);
        days.insert(key, BlockerEngine::loadUsage(t->paths(), t->standardDefaults(), key));
    }
    InstalledApps installed({}, t->simulatedWorkspace(), t.clock());
    const ReportServices services{[&days](const QString& key) { return days.value(key); },
                                  [&installed](const QString& id) { return installed.info(id); }};
    const ReportCalendar calendar = ReportCalendar::with(berlin, QLocale(QLocale::English, QLocale::UnitedStates));
    CombinedReportConfiguration report;
    for (auto _ : state) {
        report = ReportBuilder::build(AnalyticsDatePeriod::month, QDateTime(first.addDays(14), QTime(12, 0), berlin),
                                      calendar, services);
        benchmark::DoNotOptimize(report.totalScreenTime);
    }
    if (report.apps.size() != 400)
        state.SkipWithError("the report did not cover the month's applications");
}
BENCHMARK(MonthReportFromLoadedRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The bytes of the first day file of a month written as the month report's benchmark writes it.
QByteArray firstDayFileOfAMonth(TestPlatform& t)
{
    const QDate first(2026, 12, 1);
    writeMonth(t->paths(), first);
    const QString path = *UsageTracker::dayFilePath(t->paths(), UsageTracker::dayKey(first.startOfDay(berlin), berlin));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// One day file's share: reading and parsing its JSON, then decoding the parsed document into a record.
void DayFileParse(benchmark::State& state)
{
    bench::QuietStdout quiet;
    TestPlatform t;
    const QByteArray bytes = firstDayFileOfAMonth(t);
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(DayFileParse)->Unit(benchmark::kMillisecond)->UseRealTime();

void DayFileDecode(benchmark::State& state)
{
    bench::QuietStdout quiet;
    TestPlatform t;
    const QJsonObject object = QJsonDocument::fromJson(firstDayFileOfAMonth(t)).object();
    for (auto _ : state) {
        auto usage = UsageTracker::fromJson(object);
        benchmark::DoNotOptimize(usage);
    }
}
BENCHMARK(DayFileDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// One day file's text read as a month report reads it: the hour tables cut out before parsing.
void DayFileTextForTotals(benchmark::State& state)
{
    bench::QuietStdout quiet;
    TestPlatform t;
    const QByteArray bytes = firstDayFileOfAMonth(t);
    for (auto _ : state) {
        auto usage = UsageTracker::fromJsonText(bytes, nullptr, UsageTracker::Tables::forTotals);
        benchmark::DoNotOptimize(usage);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(DayFileTextForTotals)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
