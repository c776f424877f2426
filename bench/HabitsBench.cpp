// The habit tracker and its reports over a large store.
#include "BenchSupport.h"

#include "habits/HabitCatalogue.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitStore.h"
#include "habits/HabitTrackerViewModel.h"
#include "platform/Clock.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

// ---- Tracker: opening the tracker (a new view model and its first load) on a store of 50 habits
// with three years of days (aim: at most 50 ms).
namespace tracker_bench {

constexpr int habitCount = 50;
constexpr int dayCount = 3 * 365;

struct World {
    QTemporaryDir folder;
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
        const QDateTime added = QDateTime(today.addDays(-dayCount), QTime(9, 0), QTimeZone::utc());
        for (const HabitCategoryDefinition& category : builtInHabitCatalogue()) {
            for (const HabitDefinition& habit : category.habits) {
                if (habits.size() < habitCount)
                    habits.append({habit.id, category.id, category.id == QLatin1String(HabitIds::prayerCategory), added});
            }
        }
        for (const QString& prayer : HabitIds::prayerHabitIds()) {
            if (std::none_of(habits.cbegin(), habits.cend(), [&](const SelectedHabit& h) { return h.habitId == prayer; }))
                habits.prepend({prayer, QString::fromLatin1(HabitIds::prayerCategory), true, added});
        }
        while (habits.size() > habitCount)
            habits.removeLast();
        for (int i = 0; habits.size() < habitCount; ++i) {
            const QString id = QStringLiteral("custom_bench_%1").arg(i);
            store->saveCustomHabit({id, QStringLiteral("Habit %1").arg(i), QStringLiteral("blue"), added});
            habits.append({id, QString::fromLatin1(HabitIds::customCategory), false, added});
        }
        QRandomGenerator random(20261217);
        store->transaction([&] {
            for (const SelectedHabit& habit : habits) {
                store->saveSelectedHabit(habit);
                for (int d = 0; d < dayCount; ++d) {
                    const QDate day = today.addDays(-d);
                    if (random.bounded(10) < 8 && store->setCompletion(habit.habitId, day, true))
                        ++rows;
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
        HabitTrackerViewModel tracker(&world.environment);
        tracker.loadAll();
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

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
