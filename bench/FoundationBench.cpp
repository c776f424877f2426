// Hot paths of the foundation: posting a notification to its observers, timers on the manual
// clock, one preferences write, one log line's text, listing the desktop's applications.
#include "backend/Logger.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/DesktopEntries.h"
#include "platform/NotificationCenter.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace std::chrono_literals;

// Times small pieces of the foundation one at a time, each benchmark building its own objects so
// that none depends on another's state or order. Fixtures are prepared before the timed loop,
// except in the timer benchmark, where the clock and its timers are part of what is measured.
// Results go to DoNotOptimize where the compiler could otherwise drop the work, and the desktop
// entry benchmark also checks its result.
static void NotificationPostToTwentyObservers(benchmark::State& state)
{
    platform::NotificationCenter center;
    std::vector<platform::ObserverToken> tokens;
    int delivered = 0;
    // Odd i takes the posted name, so ten observers match and ten are registered under a name that
    // is not posted. The tokens stay in the vector for as long as the posts run.
    for (int i = 0; i < 20; ++i)
        tokens.push_back(center.addObserver(i % 2 ? QStringLiteral("veskBlockingPolicyChanged") : QStringLiteral("other"),
                                            [&](const platform::Notification&) { ++delivered; }));
    const QString name = QStringLiteral("veskBlockingPolicyChanged");
    for (auto _ : state)
        center.post(name);
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(NotificationPostToTwentyObservers);

static void ManualClockDayOfTimers(benchmark::State& state)
{
    for (auto _ : state) {
        // A new clock for each iteration starts the timers from the same point, so its
        // construction is timed too.
        platform::ManualClock clock;
        int fired = 0;
        auto usage = clock.repeating(60s, [&] { ++fired; });
        auto browser = clock.repeating(500ms, [&] { ++fired; });
        // One step covers an hour, in which the 60 s timer falls due 60 times and the 500 ms timer
        // 7200 times.
        clock.advance(1h);
        benchmark::DoNotOptimize(fired);
    }
}
BENCHMARK(ManualClockDayOfTimers)->Unit(benchmark::kMillisecond);

static void DefaultsWriteOfA10KValue(benchmark::State& state)
{
    QTemporaryDir dir;
    platform::Defaults defaults(QStringLiteral("bench"), dir.filePath(QStringLiteral("bench.plist")));
    // Twenty small keys are stored first, so the timed write happens in a store that already holds
    // other values.
    for (int i = 0; i < 20; ++i)
        defaults.set(QStringLiteral("key%1").arg(i), QStringLiteral("value %1").arg(i));
    QByteArray value(10 * 1024, 'x');
    int n = 0;
    for (auto _ : state) {
        // The first byte runs from a to z and then starts again, so no write repeats the value
        // just before it.
        value[0] = char('a' + (n++ % 26));
        defaults.set(QStringLiteral("schedules"), value);
    }
}
BENCHMARK(DefaultsWriteOfA10KValue)->Unit(benchmark::kMicrosecond);

static void LoggerLineText(benchmark::State& state)
{
    for (auto _ : state) {
        auto line = Logger::format(QStringLiteral("14:03:07.125"), LogLevel::info, QStringLiteral("TokenStorage"),
                                   QStringLiteral("Access token stored"), nullptr);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(LoggerLineText);

// Listing the desktop's applications from 500 desktop entries in two folders (aim: 100 ms or less), each
// with a localised name, an icon, a window class and URL schemes, as a desktop's entries carry them.
static void DesktopEntriesList500(benchmark::State& state)
{
    QTemporaryDir root;
    const QStringList folders{root.path() + QStringLiteral("/user/applications"),
                              root.path() + QStringLiteral("/system/applications")};
    for (const QString& folder : folders)
        QDir().mkpath(folder);
    for (int i = 0; i < 500; ++i) {
        // Every fifth entry goes to the user folder, 100 in all, and the other 400 to the system
        // folder. The number in the file name keeps the names distinct across both, so no entry
        // hides another.
        QFile file(folders[i % 5 == 0 ? 0 : 1] + QStringLiteral("/org.example.App%1.desktop").arg(i));
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the entries were not written");
            return;
        }
        // arg() replaces each %1 with the number and leaves %U alone, since a place marker needs a
        // digit. The file is closed when it goes out of scope, so its text is on disk before the
        // listing starts.
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Application %1\nName[ar]=Tatbiq %1\n"
                                  "Name[de]=Anwendung %1\nComment=An application\nIcon=org.example.App%1\n"
                                  "Exec=/usr/bin/app%1 %U\nStartupWMClass=App%1\nCategories=Utility;\n"
                                  "MimeType=text/plain;x-scheme-handler/app%1;\n")
                       .arg(i)
                       .toUtf8());
    }
    platform::DesktopEntryRules rules;
    rules.currentDesktops = {QStringLiteral("GNOME")};
    rules.language = QStringLiteral("ar");
    qsizetype listed = 0;
    for (auto _ : state) {
        listed = platform::readDesktopEntries(folders, rules).size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["entries"] = double(listed);
    // A reader that dropped entries would look faster, so a wrong count turns the result into an
    // error.
    if (listed != 500)
        state.SkipWithError("not every entry was listed");
}
BENCHMARK(DesktopEntriesList500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
