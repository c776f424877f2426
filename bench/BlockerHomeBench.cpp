// The blocker home's hot paths: the active sessions source's rows (active and upcoming) over 100 sessions
// and 50 time limits, as the Blocker tab and the overlay compute them every second; and one refresh of the
// time-left pill with a limit on the application in front (limits read, usage copied, the text shown).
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
    const qint64 pid = w.t->workspace().launch({QStringLiteral("com.example.video"), QStringLiteral("Video")});
    w.t->workspace().activate(pid);
    LimitHUD hud({w.t->standardDefaults(), w.t.clock(), w.t->workspace(), w.services.childBlocker, w.services.orgPolicy,
                  nullptr, QStringLiteral("com.quorle.veskruzav.mac"), [] { return true; },
                  [] { return std::optional<QString>(); }, [&w] { return w.usage; }});
    hud.refresh();
    for (auto _ : state) {
        hud.refresh();
        w.usage.seconds[QStringLiteral("com.example.video")] += 1;
    }
}
BENCHMARK(pillRefresh)->Unit(benchmark::kMicrosecond);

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
