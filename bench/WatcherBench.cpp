// The browser watcher's hot paths: judging one page's host against 100 and against 100,000 blocked
// sites with 100 path rules (the two medians and their ratio are printed after the run; the judge
// should not care how long the list is), one watcher tick over a 4,000-element page, and one
// risky-word scan of 4,000 elements against every word list.
#include "../tests/watchers/BrowserWorld.h"

#include "BenchSupport.h"

#include "blocking/RiskyWordSettings.h"
#include "blocking/RiskyWords.h"
#include "watchers/RiskyWordGuard.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using browsertest::World;
using platform::AXElement;

namespace {

QString siteName(int i)
{
    static const char* const endings[] = {"com", "org", "net", "co.uk", "io", "de"};
    return QStringLiteral("site%1.%2").arg(i).arg(QLatin1String(endings[i % 6]));
}

// Stores one websites session in force that blocks `count` sites (site0.com, site1.org, …).
void storeBlockedSites(World& w, int count)
{
    PCSchedule session;
    session.id = QStringLiteral("web");
    session.name = QStringLiteral("web");
    session.type = ScheduleType::alltime;
    session.startTime = w.now().addDays(-1);
    session.endTime = w.now().addDays(1);
    session.kind = BlockKind::websites;
    session.targets.sites.reserve(count);
    for (int i = 0; i < count; ++i)
        session.targets.sites << WebsiteItem::create(siteName(i));
    w.defaults().set("schedules", PCSchedule::encodeList({session}));
}

// 100 path rules on sites of their own, each with two sections.
QList<URLPathRule> pathRules()
{
    QList<URLPathRule> rules;
    for (int i = 0; i < 100; ++i) {
        rules << URLPathRule{QStringLiteral("rule_%1").arg(i), QStringLiteral("video%1.example").arg(i),
                             {QStringLiteral("/shorts"), QStringLiteral("/reels")}, QStringLiteral("Rule %1").arg(i)};
    }
    return rules;
}

// The pages judged in turn, with the verdict each must get: allowed hosts, blocked sites of the list
// (as themselves, below them, in capitals with a trailing dot), a look-alike, and path-rule sites inside
// and outside their sections. Every one is in both lists' reach.
struct JudgedPage {
    QUrl url;
    bool blocked;
};
const QList<JudgedPage>& judgedPages()
{
    static const QList<JudgedPage> pages{
        {QUrl(QStringLiteral("https://www.news.example.org/world/2026/article-12")), false},
        {QUrl(QStringLiteral("https://www.site42.com/")), true},
        {QUrl(QStringLiteral("https://docs.vendor.example.com/guide/start")), false},
        {QUrl(QStringLiteral("https://m.site17.de/feed")), true},
        {QUrl(QStringLiteral("https://video7.example/watch?v=1")), false},
        {QUrl(QStringLiteral("https://video93.example/shorts/abc")), true},
        {QUrl(QStringLiteral("https://notsite42.com/")), false},
        {QUrl(QStringLiteral("http://SITE99.CO.UK./index.html")), true},
    };
    return pages;
}

bool judge(const QUrl& url, const WebContentSettings::FilterPolicy& policy)
{
    return BrowserWatcher::isBlocked(url, policy) || BrowserWatcher::matchingPathRule(url, policy.pathRules);
}

// The first page the judge gets wrong, if any: a figure of a wrong judge is worth nothing.
std::optional<QString> wrongVerdict(const WebContentSettings::FilterPolicy& policy)
{
    for (const JudgedPage& page : judgedPages()) {
        if (judge(page.url, policy) != page.blocked)
            return page.url.toString();
    }
    return std::nullopt;
}

// Runs `judgeOne` over the pages for a while before the timing starts, so that the first timed
// iterations of each repetition do not pay for cold caches and a CPU still clocking up.
template <typename Judge>
void warmUp(const QList<JudgedPage>& pages, Judge judgeOne)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    do {
        for (const JudgedPage& page : pages)
            benchmark::DoNotOptimize(judgeOne(page.url));
    } while (std::chrono::steady_clock::now() < until);
}

// The policy as the engine builds it from the stored lists, with 100 path rules added.
WebContentSettings::FilterPolicy judgedPolicy(World& w, int sites)
{
    storeBlockedSites(w, sites);
    auto policy = w.services->blockListManager.currentFilterPolicy(true).value_or(WebContentSettings::FilterPolicy{});
    policy.pathRules << pathRules();
    return policy;
}

} // namespace

// The whole judgement of one page's host: the site sets, then the path rules.
static void HostJudge(benchmark::State& state)
{
    bench::QuietStdout quiet;
    World w;
    const auto policy = judgedPolicy(w, int(state.range(0)));
    if (const auto wrong = wrongVerdict(policy)) {
        state.SkipWithError(qPrintable(QStringLiteral("wrong verdict for ") + *wrong));
        return;
    }
    const QList<JudgedPage>& pages = judgedPages();
    warmUp(pages, [&policy](const QUrl& url) { return judge(url, policy); });
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(judge(pages[next].url, policy));
        next = (next + 1) % pages.size();
    }
    state.counters["sites"] = double(policy.blocked.size());
}
BENCHMARK(HostJudge)->Arg(100)->Arg(100000)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

// The site sets alone (what the host index serves), without the path rules.
static void HostJudgeSitesOnly(benchmark::State& state)
{
    bench::QuietStdout quiet;
    World w;
    const auto policy = judgedPolicy(w, int(state.range(0)));
    const QList<JudgedPage>& pages = judgedPages();
    warmUp(pages, [&policy](const QUrl& url) { return BrowserWatcher::isBlocked(url, policy); });
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BrowserWatcher::isBlocked(pages[next].url, policy));
        next = (next + 1) % pages.size();
    }
}
BENCHMARK(HostJudgeSitesOnly)->Arg(100)->Arg(100000)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

namespace {

// Innocent page text: sentences of 4 to 16 ordinary words.
QString pageText(int i)
{
    static const char* const words[] = {
        "the",      "local",   "council", "market",  "weather", "report", "today",   "city",    "garden",
        "travel",   "guide",   "review",  "season",  "team",    "school", "library", "music",   "photo",
        "family",   "weekend", "events",  "science", "space",   "mission", "health", "recipe",  "update",
        "and",      "with",    "for",     "new",     "open",    "more",    "read",    "about",   "class",
        "passenger", "grass",  "assessment", "shopping", "classic", "analysis", "therapist", "sussex",
    };
    constexpr int count = int(sizeof words / sizeof *words);
    QString text;
    const int length = 4 + (i * 7) % 13;
    for (int k = 0; k < length; ++k) {
        if (k)
            text += QLatin1Char(' ');
        text += QLatin1String(words[(i * 31 + k * 17) % count]);
    }
    if (i % 5 == 0)
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

// A browser in front whose focused window has the address field and a web area of `elements`
// elements below it (100 sections, text and links inside them). `pageFirst`: the web area comes
// before the toolbar in the window's children, so that reading the address walks the page.
struct PageWorld {
    PageWorld(int elements, bool pageFirst)
    {
        w.t->simulatedAccessibility().setTrusted(true);
        browser.bundleID = QStringLiteral("com.google.Chrome");
        browser.pid = w.t->simulatedWorkspace().launch({browser.bundleID, QStringLiteral("Chrome")});
        w.t->simulatedWorkspace().activate(browser.pid);
        auto& ax = w.ax();
        browser.app = ax.addApplication(browser.pid);
        browser.window = ax.addElement(browser.app, {{"AXRole", QString("AXWindow")}});
        ax.setFrame(browser.window, browsertest::windowFrame);
        ax.setAttribute(browser.app, "AXFocusedWindow", browser.window);
        const auto addToolbar = [&] {
            const auto toolbar = ax.addElement(browser.window, {{"AXRole", QString("AXToolbar")}});
            browser.field = ax.addElement(toolbar, {{"AXRole", QString("AXTextField")}});
            ax.setAttribute(browser.field, "AXValue", QString(), platform::SimulatedAccessibility::Settable::yes);
            ax.setAttribute(browser.field, "AXFocused", false, platform::SimulatedAccessibility::Settable::yes);
            ax.setActions(browser.field, {QStringLiteral("AXConfirm")});
        };
        if (!pageFirst)
            addToolbar();
        browser.web = ax.addElement(browser.window, {{"AXRole", QString("AXWebArea")}});
        if (pageFirst)
            addToolbar();

        const int sections = 100;
        const int leaves = elements - 1 - sections;
        int n = 0;
        for (int s = 0; s < sections; ++s) {
            const auto section = ax.addElement(browser.web, {{"AXRole", QString("AXGroup")}});
            const int inSection = leaves / sections + (s < leaves % sections ? 1 : 0);
            for (int e = 0; e < inSection; ++e, ++n) {
                if (n % 4 == 3)
                    ax.addElement(section, {{"AXRole", QString("AXLink")}, {"AXDescription", pageText(n)}});
                else
                    ax.addElement(section, {{"AXRole", QString("AXStaticText")}, {"AXValue", pageText(n)}});
            }
        }
        elementCount = 1 + sections + n;
    }

    platform::RunningApplication app() { return *w.t->simulatedWorkspace().application(browser.pid); }

    World w;
    browsertest::Browser browser;
    int elementCount = 0;
};

// Every word list on: both built-in levels, and the guard in force.
void allRiskyWords(World& w)
{
    w.setUserGuard(RiskyWords::guardId, true);
    w.services->riskyWordSettings.setUserRiskyWordLevel(RiskyWords::List::high, true);
    w.services->riskyWordSettings.setUserRiskyWordLevel(RiskyWords::List::medium, true);
}

// A watcher tick as the timer makes it: read the page, judge it (a policy of 1,000 sites and the
// built-in path rules), book the site. With `scanDue` the page address changes on every tick, so that
// the risky-word scan of the page (at most once per address every 10 seconds) runs every time.
void watcherTick(benchmark::State& state, bool pageFirst, bool scanDue)
{
    bench::QuietStdout quiet;
    PageWorld page(4000, pageFirst);
    World& w = page.w;
    allRiskyWords(w);
    storeBlockedSites(w, 1000);
    w.watcher->setPolicy(w.services->blockListManager.currentFilterPolicy(true));
    const QUrl first(QStringLiteral("https://www.news.example.org/world/2026/article-12"));
    const QUrl second(QStringLiteral("https://www.news.example.org/world/2026/article-13"));
    w.show(page.browser, first);
    const platform::RunningApplication app = page.app();
    w.watcher->scan(app);
    bool flip = false;
    for (auto _ : state) {
        if (scanDue) {
            flip = !flip;
            w.show(page.browser, flip ? second : first);
        }
        w.watcher->scan(app);
    }
    state.counters["elements"] = page.elementCount;
    if (w.watcher->lastHost() != QStringLiteral("news.example.org") || !w.shield.shown.isEmpty())
        state.SkipWithError("the page was not read, or was blocked");
}

} // namespace

static void WatcherTickFieldFirst(benchmark::State& state) { watcherTick(state, false, false); }
BENCHMARK(WatcherTickFieldFirst)->Unit(benchmark::kMicrosecond);
static void WatcherTickPageFirst(benchmark::State& state) { watcherTick(state, true, false); }
BENCHMARK(WatcherTickPageFirst)->Unit(benchmark::kMicrosecond);
static void WatcherTickRiskyScanDue(benchmark::State& state) { watcherTick(state, false, true); }
BENCHMARK(WatcherTickRiskyScanDue)->Unit(benchmark::kMicrosecond);

// One scan of a 4,000-element page for risky words, as a tick makes it: the active words, then the
// walk with the web budget and the web text length.
static void RiskyWordScan4000(benchmark::State& state)
{
    bench::QuietStdout quiet;
    PageWorld page(4000, false);
    World& w = page.w;
    allRiskyWords(w);
    std::optional<QString> found;
    int read = 0;
    for (auto _ : state) {
        int budget = BrowserWatcher::riskyWordBudget;
        found = scanForRiskyWord(page.browser.window, 0, RiskyWords::activeWords(w.services->riskyWordSettings),
                                 budget, BrowserWatcher::riskyWordLongestText);
        read = BrowserWatcher::riskyWordBudget - budget;
    }
    state.counters["elements"] = read;
    state.counters["words"] = double(RiskyWords::activeWords(w.services->riskyWordSettings).size());
    if (found)
        state.SkipWithError(qPrintable(QStringLiteral("the innocent page holds the risky word ") + *found));
}
BENCHMARK(RiskyWordScan4000)->Unit(benchmark::kMillisecond);

// The same walk with no words: what reading 4,000 elements through the simulated accessibility costs.
static void RiskyWordWalkOnly4000(benchmark::State& state)
{
    bench::QuietStdout quiet;
    PageWorld page(4000, false);
    for (auto _ : state) {
        int budget = BrowserWatcher::riskyWordBudget;
        benchmark::DoNotOptimize(
            scanForRiskyWord(page.browser.window, 0, {}, budget, BrowserWatcher::riskyWordLongestText));
    }
}
BENCHMARK(RiskyWordWalkOnly4000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    {
        bench::TableOnly quiet;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    const auto printRatio = [&](const char* name) {
        const auto* small = reporter.median(std::string(name) + "/100");
        const auto* large = reporter.median(std::string(name) + "/100000");
        if (small && large && small->cpu > 0)
            std::printf("%s: median %.0f ns at 100 sites, %.0f ns at 100,000 sites: ratio %.2f\n", name, small->cpu,
                        large->cpu, large->cpu / small->cpu);
    };
    printRatio("HostJudge");
    printRatio("HostJudgeSitesOnly");
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
