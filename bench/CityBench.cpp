// The offline city database over the whole world seed: the first launch's seeding into a fresh file
// (reading and decoding the JSON, one transaction of every country and city; aim: at most 3 s), and
// one search per keystroke while a name is typed letter by letter: "karachi", "new york", and Riyadh and
// Karachi in Arabic (aim: at most 10 ms each).
#include "prayer/CityDatabase.h"

#include "BenchSupport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString seedPath = QStringLiteral(VESK_CITY_SEED);

void seedIntoAFreshFile(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        auto database = CityDatabase::open({folder->filePath(QStringLiteral("VeskRuzav/cities.sqlite")), seedPath});
        benchmark::DoNotOptimize(database.get());
        state.PauseTiming();
        database.reset();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(seedIntoAFreshFile)->Unit(benchmark::kMillisecond)->Iterations(3);

CityDatabase& seededDatabase()
{
    static QTemporaryDir folder;
    static std::unique_ptr<CityDatabase> database =
        CityDatabase::open({folder.filePath(QStringLiteral("cities.sqlite")), seedPath});
    return *database;
}

// The text typed so far: the first `state.range(1)` letters of the typed word `state.range(0)`.
const QStringList typedWords{QStringLiteral("karachi"), QStringLiteral("new york"), QString::fromUtf8("الرياض"),
                             QString::fromUtf8("كراتشي")};

void searchPerKeystroke(benchmark::State& state)
{
    const QString& word = typedWords.at(state.range(0));
    const QString typed = word.left(state.range(1));
    state.SetLabel(typed.toStdString());
    CityDatabase& database = seededDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(database.search(typed));
}
BENCHMARK(searchPerKeystroke)
    ->ArgsProduct({{0}, {1, 2, 3, 4, 5, 6, 7}})
    ->ArgsProduct({{1}, {1, 2, 3, 4, 5, 6, 7, 8}})
    ->ArgsProduct({{2, 3}, {1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
