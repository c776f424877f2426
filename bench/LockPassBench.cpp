// One tick of a running emergency pass: the manager's refresh, which reads the clock floor and the
// three pass dates from the defaults and the keychain mirror (the in-memory keychain of the tests)
// and republishes the decision; the floor is rewritten once a minute, as it is here every 60th tick.
#include "../tests/blocking/EngineTestSupport.h"

#include "backend/AnalyticsManager.h"
#include "blocking/EmergencyClockFloor.h"
#include "blocking/SessionControl.h"
#include "lock/EmergencyPassManager.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

void PassRefresh(benchmark::State& state)
{
    EngineFixture f;
    AnalyticsManager analytics{f.t->analytics()};
    SessionControl control(f.t->defaultCenter(), analytics);
    std::chrono::milliseconds elapsed{0};
    EmergencyClockFloor floor(f.defaults(), f.t->keychain(), f.t.clock(), [&] { return elapsed; });
    EmergencyPassManager manager(f.t.platform(), *f.services, *f.engine, control, floor, [] { return true; });
    if (!manager.claim()) {
        state.SkipWithError("the pass could not be claimed");
        return;
    }
    for (auto _ : state) {
        // One second of real time, without firing the manager's own timer.
        elapsed += std::chrono::seconds(1);
        f.t.clock().setNow(f.t.clock().now().addSecs(1));
        manager.refresh();
        if (manager.state() != EmergencyPassManager::State::Active) {
            state.PauseTiming();
            manager.refresh();
            f.t.clock().setNow(f.t.clock().now().addDays(8));
            elapsed += std::chrono::hours(24 * 8);
            manager.refresh();
            manager.claim();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(PassRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
