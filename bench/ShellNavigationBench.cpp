// One refresh of the sidebar's screen time on a busy day: the engine books the time in front, the day's
// record (300 applications with their hours, 200 websites) is read from its day file and its
// application time summed. It runs once a minute while the main window is shown.
#include "../tests/blocking/EngineTestSupport.h"

#include "BenchSupport.h"

#include "app/SidebarViewModel.h"

#include <benchmark/benchmark.h>

static void SidebarScreenTimeRefresh(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EngineFixture f;
    UsageTracker& usage = f.engine->usage();
    usage = UsageTracker(UsageTracker::dayKey(f.now(), f.t.clock().timeZone()));
    for (int i = 0; i < 300; ++i) {
        const QString app = QStringLiteral("com.vendor%1.application%2").arg(i % 37).arg(i);
        usage.seconds.insert(app, 61.5 * (i + 1));
        QList<double> hours(UsageTracker::hoursPerDay, 0.0);
        for (int h = 8; h < 20; ++h)
            hours[h] = 12.25 * ((i + h) % 17);
        usage.hourly.insert(app, hours);
    }
    for (int i = 0; i < 200; ++i)
        usage.seconds.insert(QStringLiteral("web:site%1.example").arg(i), 30.0 * (i + 1));
    f.engine->saveUsage();

    SidebarViewModel sidebar(f.t.clock(), SidebarViewModel::UsageSource::of(*f.engine), {});
    for (auto _ : state) {
        sidebar.refreshScreenTime();
        benchmark::DoNotOptimize(sidebar.screenTimeToday());
    }
    if (sidebar.screenTimeToday() <= 0)
        state.SkipWithError("the day's application time was not read");
}
BENCHMARK(SidebarScreenTimeRefresh)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
