// The habit tracker's heavy reads.
#include "habits/HabitEnvironment.h"
#include "habits/HabitModels.h"
#include "habits/HabitReportBuilders.h"
#include "habits/HabitReportViewModel.h"
#include "habits/HabitStore.h"
#include "platform/Clock.h"

#include "BenchSupport.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// ---- Reports -------------------------------------------------------------------------------------
// Month and year reports over 50 habits ticked on most of 365 days (aim: at most 20 ms each through the
// view model, with the store's reads). The builders alone show what the reads cost.

constexpr int reportHabits = 50;
const QDate reportToday(2025, 12, 31);

QString reportHabitId(int i)
{
    return QStringLiteral("custom_bench_%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Habit i is done on every day whose number is not a multiple of (i % 7 + 2).
bool reportDayDone(int habit, int dayOfYear)
{
    return dayOfYear % (habit % 7 + 2) != 0;
}

QList<HabitReportInfo> reportInfos()
{
    QList<HabitReportInfo> infos;
    for (int i = 0; i < reportHabits; ++i) {
        infos.append(HabitReportInfo{reportHabitId(i), QStringLiteral("Habit %1").arg(i), QStringLiteral("star.fill"),
                                     QColor(Qt::red), true,
                                     QDateTime(QDate(2025, 1, 1).addDays(i), QTime(9, 0), QTimeZone::utc())});
    }
    return infos;
}

QList<HabitCompletion> reportRows()
{
    QList<HabitCompletion> rows;
    for (int i = 0; i < reportHabits; ++i) {
        for (int day = 1; day <= 365; ++day) {
            if (reportDayDone(i, day))
                rows.append(HabitCompletion{reportHabitId(i), QDate(2025, 1, 1).addDays(day - 1), true});
        }
    }
    return rows;
}

void reportMonthBuilder(benchmark::State& state)
{
    const QList<HabitReportInfo> infos = reportInfos();
    const QList<HabitCompletion> rows = reportRows();
    for (auto _ : state) {
        const MonthlyReportData report =
            HabitReportBuilders::buildMonthlyReport(infos, rows, QDate(2025, 12, 1), reportToday, QTimeZone::utc());
        benchmark::DoNotOptimize(report.habitCards.constData());
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(reportMonthBuilder)->Unit(benchmark::kMillisecond);

void reportYearBuilder(benchmark::State& state)
{
    const QList<HabitReportInfo> infos = reportInfos();
    const QList<HabitCompletion> rows = reportRows();
    for (auto _ : state) {
        const YearlyReportData report =
            HabitReportBuilders::buildYearlyReport(infos, rows, 2025, reportToday, QTimeZone::utc());
        benchmark::DoNotOptimize(report.habitRows.constData());
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(reportYearBuilder)->Unit(benchmark::kMillisecond);

// A store in a temporary folder with the 50 habits and their year of days.
struct ReportStore {
    QTemporaryDir folder;
    std::unique_ptr<HabitStore> store;
    platform::ManualClock clock{QDateTime(reportToday, QTime(12, 0), QTimeZone::utc()), QTimeZone::utc()};
    HabitEnvironment environment;

    ReportStore()
    {
        store = HabitStore::open(folder.path());
        if (!store)
            return;
        const QList<HabitCompletion> rows = reportRows();
        const bool filled = store->transaction([&] {
            for (int i = 0; i < reportHabits; ++i) {
                const QDateTime added(QDate(2025, 1, 1).addDays(i), QTime(9, 0), QTimeZone::utc());
                if (!store->saveCustomHabit(CustomHabit{reportHabitId(i), QStringLiteral("Habit %1").arg(i),
                                                        QStringLiteral("blue"), added})
                    || !store->saveSelectedHabit(SelectedHabit{reportHabitId(i), QStringLiteral("my_habits"), false, added}))
                    return false;
            }
            for (const HabitCompletion& row : rows) {
                if (!store->setCompletion(row.habitId, row.day, true))
                    return false;
            }
            return true;
        });
        if (!filled)
            store.reset();
        environment.store = store.get();
        environment.clock = &clock;
    }
};

void reportThroughTheViewModel(benchmark::State& state, HabitReportPeriod period)
{
    ReportStore rig;
    if (!rig.store) {
        state.SkipWithError("no habit store");
        return;
    }
    HabitReportViewModel model(&rig.environment);
    model.setSelectedPeriod(period);
    for (auto _ : state)
        model.loadReport();
    const qsizetype habits = period == HabitReportPeriod::month ? model.monthlyData()->habitCards.size()
                                                                : model.yearlyData()->habitRows.size();
    state.counters["habits"] = double(habits);
}

void reportMonthThroughTheViewModel(benchmark::State& state)
{
    reportThroughTheViewModel(state, HabitReportPeriod::month);
}
BENCHMARK(reportMonthThroughTheViewModel)->Unit(benchmark::kMillisecond);

void reportYearThroughTheViewModel(benchmark::State& state)
{
    reportThroughTheViewModel(state, HabitReportPeriod::year);
}
BENCHMARK(reportYearThroughTheViewModel)->Unit(benchmark::kMillisecond);

// ---- End of reports ------------------------------------------------------------------------------

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
