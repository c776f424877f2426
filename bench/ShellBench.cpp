// The application shell's periodic refreshes: the menu-bar session list with the label's title redrawn
// (100 stored sessions, 20 timed and 5 always-on ones in force, in English and in Arabic: texts and
// digits of the selected language, read afresh for every title), and the sidebar's screen time.
#include "../tests/blocking/EngineTestSupport.h"

#include "app/MacMenuBarLabel.h"
#include "app/SidebarViewModel.h"
#include "app/MenuBarSessions.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/EmergencyPass.h"
#include "blocking/ScheduleStore.h"
#include "ui-kit/LanguageManager.h"

#include "support/TestPlatform.h"

#include "BenchSupport.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

QList<PCSchedule> storedSessions(const QDateTime& now)
{
    QList<PCSchedule> sessions;
    for (int i = 0; i < 100; ++i) {
        PCSchedule session;
        session.id = QStringLiteral("session-%1").arg(i);
        session.name = QStringLiteral("Session %1").arg(i);
        session.type = ScheduleType::instant;
        if (i < 20) { // in force, ending over the next hours
            session.startTime = now.addSecs(-600);
            session.endTime = now.addSecs(300 + 457 * i);
        } else if (i < 25) {
            session.type = ScheduleType::alltime;
            session.startTime = now.addSecs(-600);
            session.endTime = now;
        } else { // later today or tomorrow
            session.startTime = now.addSecs(3600 + 600 * i);
            session.endTime = session.startTime.addSecs(3600);
        }
        sessions << session;
    }
    return sessions;
}

} // namespace

static void MenuBarRefreshAndLabel(benchmark::State& state)
{
    bench::QuietStdout quiet;
    platform::ManualClock* clock = nullptr;
    QTemporaryDir root;
    std::unique_ptr<platform::Platform> platform = makeTestPlatform(root.path(), &clock);
    platform::Defaults& defaults = platform->standardDefaults();
    LanguageManager language(defaults, QStringLiteral("en"));
    LanguageManager::setShared(&language);
    language.setSelectedLanguage(state.range(0) ? QStringLiteral("ar") : QStringLiteral("en"));
    ChildBlockerLink childBlocker(nullptr);
    EmergencyPassSkips skips(defaults, *clock);
    {
        ScheduleStore writer(defaults, platform->defaultCenter(), *clock, childBlocker);
        writer.setSchedules(storedSessions(clock->now()));
        writer.save();
    }
    MenuBarSessions sessions(defaults, platform->defaultCenter(), *clock, childBlocker, skips);
    MacMenuBarLabel label(sessions, &language);

    // Each round a second later (within one minute, so that the same sessions stay in force): every
    // refresh publishes a new list and the title is redrawn.
    const QDateTime start = clock->now();
    int round = 0;
    for (auto _ : state) {
        round = (round + 1) % 60;
        clock->setNow(start.addSecs(round));
        sessions.refresh();
        benchmark::DoNotOptimize(label.title());
    }
    state.counters["inForce"] = double(sessions.sessions().size());
    if (sessions.sessions().size() != 25 || label.title().isEmpty())
        state.SkipWithError("the sessions in force were not listed");
    LanguageManager::setShared(nullptr);
}
BENCHMARK(MenuBarRefreshAndLabel)->ArgName("arabic")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One refresh of the sidebar's screen time on a busy day: the engine books the time in front, the day's
// record (300 applications with their hours, 200 websites) is read from its day file and its
// application time summed. It runs once a minute while the main window is shown.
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

// The language manager sets the interface's layout direction, which needs a GUI application object.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runTable();
    benchmark::Shutdown();
    return 0;
}
