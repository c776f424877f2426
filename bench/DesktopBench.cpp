// The real workspace on an X desktop (run under tests/support/with-x-desktop.sh): how soon a change of
// the front application is seen (aim: its activation posted within 50 ms of the request), and the
// workspace's CPU time at rest with 50 windows open (aim: 0.2 % of a core or less).
#include "platform/X11Workspace.h"

#include "support/DesktopPrograms.h"
#include "support/Eventually.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <csignal>

#include <sys/resource.h>

namespace {

namespace wn = platform::workspace_notification;
using namespace std::chrono_literals;

// Programs of the bench, started detached (no descriptor of theirs in this process's event loop, as
// for programs the user starts), their output kept off the table; killed with the desktop's programs.
struct Programs {
    DesktopPrograms& desktop;

    qint64 start(const QString& program, const QStringList& arguments = {})
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        qint64 pid = 0;
        if (process.startDetached(&pid))
            desktop.endAtTeardown(pid);
        return pid;
    }
};

struct World {
    DesktopPrograms desktop;
    platform::NotificationCenter center;
    platform::ManualClock clock;
    std::unique_ptr<platform::X11Workspace> workspace;
    Programs programs{desktop};

    World()
    {
        workspace = std::make_unique<platform::X11Workspace>(platform::X11Connection::open(), center, clock,
                                                             desktop.workspaceOptions());
    }
    bool running(qint64 pid)
    {
        const auto app = workspace->application(pid);
        return app && !app->isTerminated;
    }
};

std::vector<double> g_activationMs;

void FrontChangeSeen(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X display: run under tests/support/with-x-desktop.sh");
        return;
    }
    World world;
    const qint64 first = world.programs.start("xterm");
    const qint64 second = world.programs.start("xterm");
    if (!eventually([&] { return world.running(first) && world.running(second) &&
                                 !world.desktop.windowsOf(first).isEmpty() && !world.desktop.windowsOf(second).isEmpty(); },
                    20s)) {
        state.SkipWithError("the terminals did not come up");
        return;
    }
    qint64 seen = 0;
    const auto observer = world.center.addObserver(QString::fromLatin1(wn::didActivateApplication),
                                                   [&seen](const platform::Notification& n) {
                                                       seen = n.userInfo.value(QString::fromLatin1(wn::applicationKey)).toLongLong();
                                                   });
    // Start from the second in front.
    world.workspace->activate(second);
    eventually([&] { return world.workspace->frontmostApplication() &&
                            world.workspace->frontmostApplication()->processIdentifier == second; }, 5s);
    g_activationMs.clear();
    bool toFirst = true;
    for (auto _ : state) {
        const qint64 target = toFirst ? first : second;
        toFirst = !toFirst;
        seen = 0;
        QElapsedTimer timer;
        timer.start();
        world.workspace->activate(target);
        if (!eventually([&] { return seen == target; }, 2s)) {
            state.SkipWithError("an activation was not seen");
            return;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        g_activationMs.push_back(seconds * 1000);
    }
}
BENCHMARK(FrontChangeSeen)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

double processCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The processes the machine has started since it booted (/proc/stat).
long long processesStarted()
{
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("processes "))
            return line.mid(10).trimmed().toLongLong();
    return 0;
}

struct Rest {
    double cpu = 0;
    double seconds = 0;
    long long started = 0;
};

// This process's CPU time while only its event loop runs for `length`.
Rest measureRest(std::chrono::milliseconds length)
{
    Rest rest;
    const long long startedBefore = processesStarted();
    const double before = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(length, &loop, &QEventLoop::quit);
    loop.exec();
    rest.cpu = processCpuSeconds() - before;
    rest.seconds = double(wall.elapsed()) / 1000;
    rest.started = processesStarted() - startedBefore;
    return rest;
}

// 50 clocks open, then only the event loop runs for 10 s; the same without the workspace first, for
// what the event loop and the rest of this process take by themselves.
void reportAtRest()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const Rest bare = measureRest(10s);
    World world;
    std::vector<qint64> clocks;
    for (int i = 0; i < 50; ++i)
        clocks.push_back(world.programs.start("xclock", {"-geometry", QStringLiteral("60x60+%1+%2").arg(i % 10 * 70).arg(i / 10 * 70)}));
    const bool up = eventually(
        [&] {
            return std::all_of(clocks.begin(), clocks.end(), [&](qint64 pid) { return world.running(pid); }) &&
                   world.desktop.windowsOf(clocks.back()).size() == 1;
        },
        60s);
    // Let the windows settle before measuring.
    eventually([] { return false; }, 1s);
    int windows = 0;
    for (const qint64 pid : clocks)
        windows += int(world.desktop.windowsOf(pid).size());
    const Rest rest = measureRest(10s);
    const double share = (rest.cpu / rest.seconds - bare.cpu / bare.seconds) * 100;
    std::printf("workspace at rest with %d windows of %zu programs%s: %.3f %% of a core (aim: 0.2 %% or less); the "
                "process %.4f s CPU over %.1f s with it, %.4f s over %.1f s without; the machine started %lld and %lld "
                "processes meanwhile\n",
                windows, clocks.size(), up ? "" : " (not all came up)", share, rest.cpu, rest.seconds, bare.cpu,
                bare.seconds, rest.started, bare.started);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runTable();
    benchmark::Shutdown();
    if (!g_activationMs.empty()) {
        std::vector<double> sorted = g_activationMs;
        std::sort(sorted.begin(), sorted.end());
        std::printf("front change seen (activation request to its notice), %zu changes: median %.1f ms, slowest "
                    "%.1f ms (aim: 50 ms or less)\n",
                    sorted.size(), sorted[sorted.size() / 2], sorted.back());
    }
    reportAtRest();
    return 0;
}
