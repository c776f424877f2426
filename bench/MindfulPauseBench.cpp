// The mindful pause's costs: what 1,000 answered pauses cost in time and archive bytes, and its hot paths: from a guarded application's activation to the pause presented (the
// engine's decision, the window frame, hiding, the statistics and the published request) with 200
// guarded items, and one website-pause check of a browser host against 500 guarded domains, alone
// and as part of a whole watcher tick.
#include "../tests/mindful-pause/EngineWorld.h"
#include "../tests/mindful-pause/WebPauseWorld.h"

#include "BenchSupport.h"

#include "blocking/InstalledApps.h"
#include "blocking/OrgMindfulPause.h"
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseStats.h"
#include "watchers/WebMindfulPause.h"

#include "support/TestPlatform.h"

#include <QFileInfo>

#include <chrono>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QString siteName(int i)
{
    static const char* const endings[] = {"com", "org", "net", "co.uk", "io", "de"};
    return QStringLiteral("site%1.%2").arg(i).arg(QLatin1String(endings[i % 6]));
}

// 200 guarded items, half applications and half websites, the benchmarked application last.
QStringList guardedItems(const QString& last)
{
    QStringList keys;
    for (int i = 0; i < 199; ++i)
        keys << (i % 2 ? QStringLiteral("web:") + siteName(i) : QStringLiteral("com.example.app%1").arg(i));
    keys << last;
    return keys;
}

// One activation of a guarded application until the coordinator has published its pause. Between
// iterations the person lets go and an hour passes, so the statistics keep about two days of events,
// as they do in use.
void ActivationToPause200(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EngineWorld w;
    const QString app = QStringLiteral("com.example.game");
    w.guard(guardedItems(app));
    const qint64 pid = w.launch(app);
    w.engine->start();
    for (auto _ : state) {
        w.simulatedWorkspace().activate(pid);
        state.PauseTiming();
        if (!w.coordinator->hasRequest()) {
            state.SkipWithError("no pause was presented");
            break;
        }
        w.coordinator->letGo();
        w.f.t.clock().advance(std::chrono::hours(1));
        state.ResumeTiming();
    }
    state.counters["events"] = double(w.stats->events().size());
}
BENCHMARK(ActivationToPause200)->Unit(benchmark::kMicrosecond);

// 500 guarded domains (site0.com … site499.<ending>) and, as the watcher meets them, a host outside
// them and one deep under the last one.
struct GuardedSitesWorld : WebPauseWorld {
    GuardedSitesWorld()
    {
        QStringList keys;
        for (int i = 0; i < 500; ++i)
            keys << QStringLiteral("web:") + siteName(i);
        guard(keys);
    }
};

// What the watcher asks for one host: the guarded domain it enters (index, match against the previous
// host), and for a match the grace and whether a pause already shows.
void WebPauseCheck500(benchmark::State& state)
{
    bench::QuietStdout quiet;
    GuardedSitesWorld w;
    const bool hit = state.range(0) != 0;
    const QString host = hit ? QStringLiteral("news.") + siteName(499) : QStringLiteral("news.unguarded.org");
    const std::optional<QString> previous = QStringLiteral("elsewhere.org");
    int matches = 0;
    for (auto _ : state) {
        const std::optional<QString> domain =
            BrowserWatcher::guardedSiteMatch(host, GuardedItemsStore::guardedSiteIndex(w.defaults()), previous);
        if (domain) {
            const QString key = QStringLiteral("web:") + *domain;
            benchmark::DoNotOptimize(MindfulPauseGrace::graceUntil(w.defaults(), key));
            benchmark::DoNotOptimize(w.bridge->isPauseShown());
            ++matches;
        }
    }
    if (hit != (matches > 0))
        state.SkipWithError("the host was not judged as expected");
}
BENCHMARK(WebPauseCheck500)->Arg(0)->Arg(1)->ArgNames({"hit"})->Unit(benchmark::kMicrosecond);

// One whole watcher tick on a tab that enters a guarded site inside its grace (so nothing is steered):
// reading the page, judging the host, and the website-pause check against 500 guarded domains.
void WatcherTickOnGuardedSite500(benchmark::State& state)
{
    bench::QuietStdout quiet;
    GuardedSitesWorld w;
    const browsertest::Browser b = w.launch();
    const QString key = QStringLiteral("web:") + siteName(499);
    w.defaults().set(MindfulPauseGrace::graceKey(key), w.nowSeconds() + 365.0 * 86400);
    w.show(b, "https://elsewhere.org/");
    w.start(std::nullopt);
    const platform::RunningApplication app = *w.t->simulatedWorkspace().application(b.pid);
    const QUrl outside(QStringLiteral("https://elsewhere.org/"));
    const QUrl guarded(QStringLiteral("https://news.") + siteName(499) + QStringLiteral("/story"));
    bool inside = false;
    for (auto _ : state) {
        // Alternate, so that every other tick enters the guarded site from outside it.
        state.PauseTiming();
        inside = !inside;
        w.show(b, inside ? guarded : outside);
        state.ResumeTiming();
        w.watcher->scan(app);
    }
    if (!w.steers(b).isEmpty() || !w.events(key).isEmpty() || w.coordinator->hasRequest())
        state.SkipWithError("a pause was offered inside the grace");
}
BENCHMARK(WatcherTickOnGuardedSite500)->Unit(benchmark::kMicrosecond);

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
        InstalledApps apps(InstalledApps::searchRoots(t->paths()), t->simulatedWorkspace(), t.clock());
        OrgMindfulPause org(defaults, t.clock(), t->defaultCenter());
        GuardedItemsStore guarded(defaults, t->defaultCenter(), apps, org);
        MindfulPauseStats stats(defaults, t.clock(),
                                t->paths().appGroupContainer(MindfulPauseStats::appGroup), apps, guarded);
        MindfulPauseCoordinator coordinator(defaults, t.clock(), stats, org, apps, t->simulatedWorkspace());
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runTable();
    benchmark::Shutdown();
    return 0;
}
