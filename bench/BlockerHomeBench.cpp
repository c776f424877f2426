// The blocker home's hot paths: the active sessions source's rows (active and upcoming) over 100 sessions
// and 50 time limits, as the Blocker tab and the overlay compute them every second; and one refresh of the
// time-left pill with a limit on the application in front (limits read, usage copied, the text shown);
// the pill's judgement of a website in front over 1k to 100k limited sites, and the coverage it keeps.
#include "../tests/blocker-home/BlockerHomeWorld.h"
#include "../tests/ui-kit/UiKitTestSupport.h"

#include "blocker-home/LimitHUD.h"

#include <QGuiApplication>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

void seed(BlockerHomeWorld& w)
{
    QList<PCSchedule> sessions;
    for (int i = 0; i < 100; ++i) {
        const ScheduleType type = i % 3 == 0 ? ScheduleType::daily : i % 3 == 1 ? ScheduleType::instant : ScheduleType::alltime;
        PCSchedule s = schedule(QStringLiteral("session-%1").arg(i), type, w.at(-60 + i), w.at(30 + i * 3));
        if (i % 2)
            s.selectedDays = Day::weekdays();
        sessions << s;
    }
    w.storeSchedules(sessions);
    QList<AppLimit> limits;
    for (int i = 0; i < 50; ++i) {
        AppLimit l = limit(QStringLiteral("limit-%1").arg(i), 10 + i);
        l.sites = QStringList{QStringLiteral("site%1.example").arg(i)};
        limits << l;
    }
    w.storeLimits(limits);
    w.usage.seconds.insert(QStringLiteral("com.example.video"), 900);
}

void sourceRows(benchmark::State& state)
{
    BlockerHomeWorld w;
    seed(w);
    ActiveSessionsSource source(w.sourceServices);
    source.reload();
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.active(w.now()));
        benchmark::DoNotOptimize(source.upcoming(w.now()));
        w.t.clock().advance(std::chrono::seconds(1));
    }
}
BENCHMARK(sourceRows)->Unit(benchmark::kMicrosecond);

void pillRefresh(benchmark::State& state)
{
    // The pill's window is QML drawn with the kit's theme and language, as in the application.
    KitTestEnvironment kit;
    BlockerHomeWorld w;
    seed(w);
    const qint64 pid = w.t->simulatedWorkspace().launch({QStringLiteral("com.example.video"), QStringLiteral("Video")});
    w.t->simulatedWorkspace().activate(pid);
    LimitHUD hud({w.t->standardDefaults(), w.t.clock(), w.t->simulatedWorkspace(), w.services.childBlocker, w.services.orgPolicy,
                  nullptr, QStringLiteral("com.quorle.veskruzav.mac"), [] { return true; },
                  [] { return std::optional<QString>(); }, [&w] { return w.usage; }});
    hud.refresh();
    for (auto _ : state) {
        hud.refresh();
        w.usage.seconds[QStringLiteral("com.example.video")] += 1;
    }
}
BENCHMARK(pillRefresh)->Unit(benchmark::kMicrosecond);

// 50 limits of an hour, each over `perLimit` sites of its own ("site<limit>-<n>.example").
QList<AppLimit> fiftyLimits(int perLimit)
{
    QList<AppLimit> limits;
    for (int i = 0; i < 50; ++i) {
        AppLimit l = limit(QStringLiteral("limit-%1").arg(i), 60);
        QStringList sites;
        for (int j = 0; j < perLimit; ++j)
            sites << QStringLiteral("site%1-%2.example").arg(i).arg(j);
        l.sites = sites;
        limits << l;
    }
    return limits;
}

// The pill's judgement of a website in front: which limits cover the browser's host and the least time
// left under them, over 50 limits sharing state.range(0) sites, the host lying under the last one.
void pillJudgeSite(benchmark::State& state)
{
    const int perLimit = int(state.range(0)) / 50;
    const QList<AppLimit> limits = fiftyLimits(perLimit);
    const std::optional<QString> host = QStringLiteral("www.site49-%1.example").arg(perLimit - 1);
    // A busy day: 200 applications and 200 sites used.
    UsageTracker usage(QStringLiteral("2026-01-01"));
    for (int i = 0; i < 200; ++i) {
        usage.seconds.insert(QStringLiteral("com.example.app%1").arg(i), 60);
        usage.seconds.insert(QStringLiteral("web:www.site%1-0.example").arg(i), 60);
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString browser = QStringLiteral("com.example.browser");
    // Worked out once per change of the stored limits, as the pill keeps it.
    const LimitCoverage coverage(limits);
    for (int warm = 0; warm < 3; ++warm)
        benchmark::DoNotOptimize(LimitHUD::targetKey(browser, true, host, coverage));
    for (auto _ : state) {
        const QString key = LimitHUD::targetKey(browser, true, host, coverage);
        benchmark::DoNotOptimize(LimitHUD::userLimitRemaining(key, limits, coverage, usage, now, QTimeZone::utc()));
    }
    state.counters["sites"] = double(state.range(0));
}
BENCHMARK(pillJudgeSite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Working out the coverage again, as the pill does when the stored limits changed.
void pillCoverageBuild(benchmark::State& state)
{
    const int perLimit = int(state.range(0)) / 50;
    const QList<AppLimit> limits = fiftyLimits(perLimit);
    benchmark::DoNotOptimize(LimitCoverage(limits));
    for (auto _ : state)
        benchmark::DoNotOptimize(LimitCoverage(limits));
    state.counters["sites"] = double(state.range(0));
}
BENCHMARK(pillCoverageBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runTable();
    benchmark::Shutdown();
    return 0;
}
