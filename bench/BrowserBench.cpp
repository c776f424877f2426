// Reading the front Firefox window's address through the real accessibility (run under
// tests/support/with-x-desktop.sh; skipped without Firefox ESR, the accessibility bus or a display):
// Firefox ESR shows a local page, and each iteration reads the address field's text and the showing
// document's address as the browser watcher's tick would. CPU time of the whole process (the
// bus connection's thread included), median of 5.
#include "web-pages/LocalPageServer.h"

#include "support/RealFirefox.h"

#include "platform/AtSpiAccessibility.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QFile>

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runTable();
    benchmark::Shutdown();
    return 0;
}
