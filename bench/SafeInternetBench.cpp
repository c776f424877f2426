// The Safe Internet monitor's cost on a healthy Mac: one tick against a local resolver that answers at
// once (load the configuration, one DNS-over-HTTPS probe, the filter check's two lookups, save the
// state), and the status's 30-second poll (load the configuration, decide, publish nothing new).
#include "../tests/safe-internet/SafeInternetMonitorSupport.h"

#include "safe-internet/SafeInternetStatus.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

using namespace std::chrono_literals;

static void MonitorTickHealthyResolver(benchmark::State& state)
{
    safe_internet_test::MonitorRig rig;
    if (!rig.started) {
        state.SkipWithError("local servers did not start");
        return;
    }
    auto monitor = rig.makeMonitor();
    monitor->start();
    rig.settle(*monitor);
    for (auto _ : state) {
        monitor->schedule(true, 0ms);
        rig.settle(*monitor);
    }
    if (monitor->isPaused())
        state.SkipWithError("the tick did not find filtering in force");
}
BENCHMARK(MonitorTickHealthyResolver)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void StatusPollUnchanged(benchmark::State& state)
{
    safe_internet_test::MonitorRig rig;
    SafeInternetStatus status(rig.t.clock(), rig.t->standardDefaults(), rig.t->simulatedDnsSettingsManager(),
                              rig.t->defaultCenter());
    QCoro::waitFor(status.refresh());
    for (auto _ : state)
        QCoro::waitFor(status.refresh());
    if (status.state() != SafeInternetStatus::State::on)
        state.SkipWithError("the status is not on");
}
BENCHMARK(StatusPollUnchanged)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
