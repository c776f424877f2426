// Reading the front Firefox window's address through the real accessibility (run under
// tests/support/with-x-desktop.sh; skipped without Firefox ESR, the accessibility bus or a display):
// Firefox ESR shows a local page, and each iteration reads the address field's text and the showing
// document's address as the browser watcher's tick would. CPU time of the whole process (the
// bus connection's thread included), median of 5.
#include "web-pages/LocalPageServer.h"

#include "support/RealFirefox.h"

#include "platform/AtSpiAccessibility.h"

#include "watchers/BrowserWatcher.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct BrowserWorld {
    FirefoxDesktop firefox;
    std::unique_ptr<LocalPageServer> pages;
    QUrl address;
    QString failure;

    BrowserWorld()
    {
        if (!firefox.ready()) {
            failure = firefox.skipReason.isEmpty() ? firefox.failure : firefox.skipReason;
            return;
        }
        const QString page = firefox.scratch.filePath(QStringLiteral("page.html"));
        QFile file(page);
        file.open(QIODevice::WriteOnly);
        file.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Bench page</title></head>"
                   "<body><h1>Bench page</h1><p>A local page.</p></body></html>\n");
        file.close();
        pages = std::make_unique<LocalPageServer>(firefox.clock);
        if (!pages->addPage(QStringLiteral("/bench/"), page) || !pages->listen()) {
            failure = QStringLiteral("the local page could not be served");
            return;
        }
        address = pages->address(QStringLiteral("/bench/"));
        address.setQuery(QStringLiteral("q=bench"));
        if (!firefox.browser->openInNewTab(address) || !firefox.browser->waitForDocument(*firefox.ax, address))
            failure = QStringLiteral("the browser did not show the local page");
    }
};

BrowserWorld& world()
{
    static BrowserWorld instance;
    return instance;
}

void FirefoxFrontAddressRead(benchmark::State& state)
{
    BrowserWorld& w = world();
    if (!w.failure.isEmpty()) {
        state.SkipWithError(w.failure.toStdString().c_str());
        return;
    }
    const QString expected = w.address.toString();
    for (auto _ : state) {
        const RealFirefox::FrontPage page = w.firefox.browser->readFrontPage(*w.firefox.ax);
        if (page.documentAddress != expected || page.addressText != expected) {
            state.SkipWithError("the front page's address was not read");
            break;
        }
        benchmark::DoNotOptimize(page);
    }
}
// The process's CPU: the bus connection's own thread does part of each read.
BENCHMARK(FirefoxFrontAddressRead)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The browser watcher's tick on the same page: the front window of the browser, its page read as the
// watcher reads it and the address judged. `remembered`: the reads after the first go through the
// watcher's memory of where the field and the page were (a full read of the window every time
// otherwise). The counter "calls" is the accessibility bus calls per tick.
void watcherTick(benchmark::State& state, bool remembered)
{
    BrowserWorld& w = world();
    if (!w.failure.isEmpty()) {
        state.SkipWithError(w.failure.toStdString().c_str());
        return;
    }
    platform::AtSpiAccessibility& ax = *w.firefox.ax;
    const qint64 pid = w.firefox.browser->processIdentifier();
    const QSet<QString> roles{QStringLiteral("AXTextField"), QStringLiteral("AXComboBox")};
    WebContentSettings::FilterPolicy policy;
    for (const char* host : {"blocked.example", "games.example", "video.example"})
        policy.blocked.insert(WebDomain{QString::fromLatin1(host)});
    BrowserWatcher::PageMemo memo;
    // Events announced before the benchmark are taken in now, as the watcher's event loop would.
    QCoreApplication::processEvents();
    const quint64 callsBefore = ax.callsMade();
    qint64 ticks = 0;
    for (auto _ : state) {
        if (!remembered)
            memo = {};
        const platform::AXValue window =
            ax.copyAttributeValue(ax.applicationElement(pid), QString::fromLatin1(platform::ax_attribute::focusedWindow))
                .value;
        const auto* element = std::get_if<platform::AXElement>(&window);
        if (!element) {
            state.SkipWithError("the browser's front window was not read");
            break;
        }
        const BrowserWatcher::Page page = BrowserWatcher::readWindow(*element, roles, memo);
        if (!page.url || *page.url != w.address || !page.typed) {
            state.SkipWithError("the front page's address was not read");
            break;
        }
        benchmark::DoNotOptimize(BrowserWatcher::isBlocked(*page.url, policy));
        ++ticks;
    }
    if (ticks > 0)
        state.counters["calls"] = static_cast<double>(ax.callsMade() - callsBefore) / static_cast<double>(ticks);
}
void FirefoxWatcherTickFullRead(benchmark::State& state) { watcherTick(state, false); }
void FirefoxWatcherTick(benchmark::State& state) { watcherTick(state, true); }
BENCHMARK(FirefoxWatcherTickFullRead)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(FirefoxWatcherTick)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A minute of the watcher at rest with the browser in front on an unchanging page: its tick every
// scan interval and the accessibility bus's events taken in by the event loop, as in the application.
// The counter "cpu_percent" is the process's CPU over that minute (the browser harness's own share
// included), "calls" the bus calls per tick. Argument 1: the tick reads through the watcher's memory of
// where the field and the page were; 0: it reads the whole window every time.
void FirefoxIdleMinute(benchmark::State& state)
{
    BrowserWorld& w = world();
    if (!w.failure.isEmpty()) {
        state.SkipWithError(w.failure.toStdString().c_str());
        return;
    }
    platform::AtSpiAccessibility& ax = *w.firefox.ax;
    const qint64 pid = w.firefox.browser->processIdentifier();
    const QSet<QString> roles{QStringLiteral("AXTextField"), QStringLiteral("AXComboBox")};
    WebContentSettings::FilterPolicy policy;
    policy.blocked.insert(WebDomain{QStringLiteral("blocked.example")});
    BrowserWatcher::PageMemo memo;
    for (auto _ : state) {
        qint64 ticks = 0;
        bool failed = false;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (state.range(0) == 0)
                memo = {};
            const platform::AXValue window =
                ax.copyAttributeValue(ax.applicationElement(pid),
                                      QString::fromLatin1(platform::ax_attribute::focusedWindow))
                    .value;
            const auto* element = std::get_if<platform::AXElement>(&window);
            const BrowserWatcher::Page page =
                element ? BrowserWatcher::readWindow(*element, roles, memo) : BrowserWatcher::Page{};
            failed = failed || !page.url || *page.url != w.address;
            if (page.url)
                benchmark::DoNotOptimize(BrowserWatcher::isBlocked(*page.url, policy));
            ++ticks;
        });
        QEventLoop loop;
        QTimer::singleShot(std::chrono::seconds(60), &loop, &QEventLoop::quit);
        const quint64 callsBefore = ax.callsMade();
        const double before = processCpuSeconds();
        tick.start(BrowserWatcher::scanInterval);
        loop.exec();
        tick.stop();
        const double spent = processCpuSeconds() - before;
        if (failed) {
            state.SkipWithError("the front page's address was not read on every tick");
            break;
        }
        state.counters["cpu_percent"] = spent / 60.0 * 100.0;
        state.counters["ticks"] = static_cast<double>(ticks);
        if (ticks > 0)
            state.counters["calls"] = static_cast<double>(ax.callsMade() - callsBefore) / static_cast<double>(ticks);
    }
}
BENCHMARK(FirefoxIdleMinute)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runTable();
    benchmark::Shutdown();
    return 0;
}
