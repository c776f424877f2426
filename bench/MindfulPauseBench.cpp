// The mindful pause's statistics: what 1,000 answered pauses cost in time and in archive bytes.
#include "BenchSupport.h"

#include "blocking/InstalledApps.h"
#include "blocking/OrgMindfulPause.h"
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseStats.h"
#include "watchers/WebMindfulPause.h"

#include "support/TestPlatform.h"

#include <QFileInfo>

#include <chrono>

namespace {

// 1,000 pauses of one website, answered alternately with a let-go and a continue (two archive lines each).
void thousandPauses(benchmark::State& state)
{
    using namespace std::chrono_literals;
    const bench::QuietStdout quiet;
    qint64 archiveBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TestPlatform t;
        platform::Defaults& defaults = t->standardDefaults();
        InstalledApps apps(InstalledApps::searchRoots(t->paths()), t->workspace(), t.clock());
        OrgMindfulPause org(defaults, t.clock(), t->defaultCenter());
        GuardedItemsStore guarded(defaults, t->defaultCenter(), apps, org);
        MindfulPauseStats stats(defaults, t.clock(),
                                t->paths().appGroupContainer(MindfulPauseStats::appGroup), apps, guarded);
        MindfulPauseCoordinator coordinator(defaults, t.clock(), stats, org, apps, t->workspace());
        state.ResumeTiming();

        for (int i = 0; i < 1000; ++i) {
            coordinator.present(QStringLiteral("web:news.example.org"));
            (i % 2) ? coordinator.continueToApp() : coordinator.letGo();
            t.clock().advance(90s); // spread over about a day: the 48-hour list keeps them all
        }

        state.PauseTiming();
        archiveBytes = QFileInfo(*stats.archivePath()).size();
        state.ResumeTiming();
    }
    state.counters["archiveBytesPer1000"] = double(archiveBytes);
    state.counters["bytesPerLine"] = double(archiveBytes) / 2000.0;
}
BENCHMARK(thousandPauses)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
