// The habit tracker and its reports over a large store.
#include "BenchSupport.h"

#include "habits/HabitCatalogue.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitReportBuilders.h"
#include "habits/HabitReportViewModel.h"
#include "habits/HabitStore.h"
#include "habits/HabitTrackerViewModel.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "ui-kit/LanguageManager.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

// ---- Tracker: opening the tracker (a new view model and its first load) on a store of 50 habits
// with three years of days (aim: at most 50 ms).
namespace tracker_bench {

// Fills temporary habit stores with repeatable data, then times reading them back through the view
// models. The tracker part builds a World and times a new view model with its load. The report
// part times the builders on lists in memory, then the same periods through HabitReportViewModel
// on a ReportStore, so the gap between them is the cost of the store and the model. Clocks and
// data are fixed, so runs can be compared. Both fixtures can end up without a store, which the
// benchmarks check before the loop.
constexpr int habitCount = 50;
constexpr int dayCount = 3 * 365;

// The folder is declared first and so removed last, after the store inside it has been destroyed.
// environment holds plain pointers to store and clock, so a World must outlive any view model
// built on it.
struct World {
    QTemporaryDir folder;
    // A fixed moment, 12:00 in Berlin on 17 December 2026, keeps the date the same whenever the
    // benchmark runs.
    platform::ManualClock clock{QDateTime(QDate(2026, 12, 17), QTime(11, 0), QTimeZone::utc()), QTimeZone("Europe/Berlin")};
    std::unique_ptr<HabitStore> store;
    HabitEnvironment environment;
    qsizetype rows = 0;

    World()
    {
        store = HabitStore::open(folder.path());
        environment.store = store.get();
        environment.clock = &clock;
        if (!store)
            return;
        // The five prayers, then built-in habits in catalogue order, then custom habits up to 50.
        QList<SelectedHabit> habits;
        const QDate today = environment.today();
        // The habits are added 1095 days back, while the oldest filled day is 1094 days back, so
        // no completion comes before its habit.
        const QDateTime added = QDateTime(today.addDays(-dayCount), QTime(9, 0), QTimeZone::utc());
        for (const HabitCategoryDefinition& category : builtInHabitCatalogue()) {
            for (const HabitDefinition& habit : category.habits) {
                // Once 50 are taken, the rest of the catalogue is passed over.
                if (habits.size() < habitCount)
                    habits.append({habit.id, category.id, category.id == QLatin1String(HabitIds::prayerCategory), added});
            }
        }
        // A prayer that the cut at 50 left out is put at the front, so the trimming below takes
        // habits from the other end of the list.
        for (const QString& prayer : HabitIds::prayerHabitIds()) {
            if (std::none_of(habits.cbegin(), habits.cend(), [&](const SelectedHabit& h) { return h.habitId == prayer; }))
                habits.prepend({prayer, QString::fromLatin1(HabitIds::prayerCategory), true, added});
        }
        while (habits.size() > habitCount)
            habits.removeLast();
        // Runs only when the catalogue has fewer than 50 habits: with 42, it adds custom_bench_0
        // to custom_bench_7. The custom habit itself is saved here, its selection in the
        // transaction below.
        for (int i = 0; habits.size() < habitCount; ++i) {
            const QString id = QStringLiteral("custom_bench_%1").arg(i);
            store->saveCustomHabit({id, QStringLiteral("Habit %1").arg(i), QStringLiteral("blue"), added});
            habits.append({id, QString::fromLatin1(HabitIds::customCategory), false, added});
        }
        // The fixed seed gives the same pattern of days on each run; changing the order of the
        // draws below changes the data.
        QRandomGenerator random(20261217);
        // One transaction holds all the writes, up to 54750 completions, instead of a commit for
        // each.
        store->transaction([&] {
            for (const SelectedHabit& habit : habits) {
                store->saveSelectedHabit(habit);
                for (int d = 0; d < dayCount; ++d) {
                    const QDate day = today.addDays(-d);
                    // Draws 0 to 7 of 10 tick the day, about 80 percent or some 43800 rows. Only
                    // writes that the store reports as done are counted.
                    if (random.bounded(10) < 8 && store->setCompletion(habit.habitId, day, true))
                        ++rows;
                    // Drawn apart from the completion, so a prayer's sub-habit can be ticked on a
                    // day when the prayer is not.
                    if (habit.isPrayer && random.bounded(2) == 0)
                        store->setSubHabitCompletion(habit.habitId, day, QStringLiteral("prayed_adhkar"), true);
                }
            }
            return true;
        });
    }
};

void openTheTracker(benchmark::State& state)
{
    World world;
    if (!world.store) {
        state.SkipWithError("no habit store");
        return;
    }
    qsizetype listed = 0;
    for (auto _ : state) {
        // Built and destroyed inside the loop, so each iteration pays for a first load and nothing
        // is kept from the one before.
        HabitTrackerViewModel tracker(&world.environment);
        tracker.loadAll();
        // Reset each time, so the counter shows the habits of one load and not a sum over
        // iterations.
        listed = 0;
        for (const DisplayHabitCategory& category : tracker.habitCategories())
            listed += category.habits.size();
        benchmark::DoNotOptimize(tracker.dailyProgress().size());
    }
    state.counters["habits"] = double(listed);
    state.counters["completions"] = double(world.rows);
}
BENCHMARK(openTheTracker)->Unit(benchmark::kMillisecond);

} // namespace tracker_bench
// ---- End of the tracker's part.

// ---- Reports: the month and year reports over 50 habits ticked on most of 365 days (aim: at most 20 ms
// each through the view model, with the store's reads); the builders alone show what the reads cost.
namespace report_bench {

constexpr int reportHabits = 50;
// The last day of the year, so no filled day lies in the future for either report.
const QDate reportToday(2025, 12, 31);

QString reportHabitId(int i)
{
    // Padded to two digits: 7 gives custom_bench_07 and 49 gives custom_bench_49.
    return QStringLiteral("custom_bench_%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Habit i is done on every day whose number is not a multiple of (i % 7 + 2).
bool reportDayDone(int habit, int dayOfYear)
{
    // Habit 0 has divisor 2 and is done on the 183 odd days; habit 6 has divisor 8 and misses 45
    // days, leaving 320. The pattern repeats every seven habits, and dayOfYear counts from 1.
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

// Rows come out grouped by habit and by rising date within each. The pattern gives 13700 rows in
// all, which is the figure the rows counter shows.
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
    // Both inputs are made before the loop, so only the builder is timed, with no store involved.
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

// A store in a temporary folder with 50 tracked habits (every built-in one, the rest the user's own)
// and their year of days, read in Arabic.
struct ReportStore {
    // The order of the members matters: the folder outlives the files in it, and defaults outlives
    // the language manager built on it.
    QTemporaryDir folder;
    platform::Defaults defaults{QStringLiteral("com.quorle.veskruzav.mac"), folder.filePath(QStringLiteral("standard.plist"))};
    std::unique_ptr<LanguageManager> language;
    std::unique_ptr<HabitStore> store;
    platform::ManualClock clock{QDateTime(reportToday, QTime(12, 0), QTimeZone::utc()), QTimeZone::utc()};
    HabitEnvironment environment;

    ReportStore()
    {
        // Stored before the manager is built from these defaults, so the choice of Arabic is
        // already there.
        defaults.set(QStringLiteral("language"), QStringLiteral("ar"));
        language = std::make_unique<LanguageManager>(defaults, QStringLiteral("en"));
        LanguageManager::setShared(language.get());
        store = HabitStore::open(folder.path());
        if (!store)
            return;
        QStringList ids;
        for (const HabitCategoryDefinition& category : builtInHabitCatalogue()) {
            for (const HabitDefinition& habit : category.habits)
                ids << habit.id;
        }
        // Custom ids continue from the number of built-in habits, so with 42 of those the first is
        // custom_bench_42. If the catalogue has more than 50, the cut below drops the surplus.
        for (int i = int(ids.size()); i < reportHabits; ++i)
            ids << reportHabitId(i);
        ids = ids.mid(0, reportHabits);
        // Each write is checked, and the first that fails ends the filling with false.
        const bool filled = store->transaction([&] {
            for (int i = 0; i < reportHabits; ++i) {
                const QString& id = ids[i];
                const QDateTime added(QDate(2025, 1, 1).addDays(i), QTime(9, 0), QTimeZone::utc());
                const bool custom = HabitIds::isCustomHabit(id);
                if (custom
                    && !store->saveCustomHabit(CustomHabit{id, QStringLiteral("Habit %1").arg(i), QStringLiteral("blue"), added}))
                    return false;
                if (!store->saveSelectedHabit(SelectedHabit{id, custom ? QStringLiteral("my_habits") : QString(),
                                                            HabitIds::isPrayerHabit(id), added}))
                    return false;
                for (int day = 1; day <= 365; ++day) {
                    // The store is called only for days that are done, so a day left out does not
                    // count as a failure.
                    if (reportDayDone(i, day) && !store->setCompletion(id, QDate(2025, 1, 1).addDays(day - 1), true))
                        return false;
                }
            }
            return true;
        });
        // A partly filled store would give figures that are too good, so it is dropped and the
        // benchmark reports an error instead. The environment is set afterwards and then gets
        // null, not a dangling pointer.
        if (!filled)
            store.reset();
        environment.store = store.get();
        environment.clock = &clock;
    }
    // The shared pointer is cleared while the manager still exists, since the members are
    // destroyed only after this body. It also runs when the constructor returned early without a
    // store.
    ~ReportStore() { LanguageManager::setShared(nullptr); }
};

// Both report benchmarks run through here, so they differ only in the period. The model is built
// once, and the loop times repeated loads on it.
void reportThroughTheViewModel(benchmark::State& state, HabitReportPeriod period)
{
    ReportStore rig;
    if (!rig.store) {
        state.SkipWithError("no habit store");
        return;
    }
    HabitReportViewModel model(&rig.environment);
    model.setSelectedPeriod(period);
    const QList<HabitReportInfo> habits = model.fetchReportHabits();
    state.counters["builtIn"] =
        double(std::count_if(habits.cbegin(), habits.cend(), [](const HabitReportInfo& habit) { return !habit.isCustom; }));
    for (auto _ : state)
        model.loadReport();
    // Only the data of the chosen period is read, and only after the loop has loaded it; the
    // pointer is used without a check, so this must stay below the loop.
    const qsizetype rows = period == HabitReportPeriod::month ? model.monthlyData()->habitCards.size()
                                                              : model.yearlyData()->habitRows.size();
    state.counters["habits"] = double(rows);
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

} // namespace report_bench
// ---- End of the reports' part.

// A GUI application: the language manager of the reports' part sets the layout direction.
int main(int argc, char** argv)
{
    // Must be set before the application object is built, since that is when Qt picks its platform
    // plugin. With offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runTable();
    benchmark::Shutdown();
    return 0;
}
