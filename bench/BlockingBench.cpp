// The blocking engine's hot paths on a busy Mac: one refresh of the decision (100 sessions, 50 time
// limits, 200 running applications), one write of a day usage file of 500 keys, and the web filter
// policy of a websites session of 1,000, 10,000 and 100,000 sites (which should grow linearly; made
// afresh, and handed out again while nothing changed), and the reason a blocked page shows against long
// organisation lists.
#include "../tests/blocking/EngineTestSupport.h"

#include "BenchSupport.h"

#include "blocking/BlockCounts.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

// A made-up but plausible site name: "site<i>.<one of a few endings>".
QString siteName(int i)
{
    static const char* const endings[] = {"com", "org", "net", "co.uk", "io", "de"};
    return QStringLiteral("site%1.%2").arg(i).arg(QLatin1String(endings[i % 6]));
}

// The first `count` site names.
QStringList siteNames(int count)
{
    QStringList sites;
    sites.reserve(count);
    for (int i = 0; i < count; ++i)
        sites << siteName(i);
    return sites;
}

// A websites session in force now for a day, blocking `sites`.
PCSchedule websitesSession(EngineFixture& f, const QString& id, const QStringList& sites)
{
    PCSchedule session = f.appSession(id, {});
    session.kind = BlockKind::websites;
    session.type = ScheduleType::alltime;
    session.startTime = f.now().addDays(-1);
    session.endTime = f.now().addDays(1);
    for (const QString& site : sites)
        session.targets.sites << WebsiteItem::create(site);
    return session;
}

// 100 sessions: 40 application sessions in force (each blocking 5 applications that do not run),
// 20 daily application sessions not in force now, 20 future instant ones, and 20 websites sessions of
// 25 sites each, half of them in force. 50 limits of 3 applications and one site each, none run out.
// 200 running applications, none of them blocked.
void buildBusyMac(EngineFixture& f)
{
    QList<PCSchedule> sessions;
    for (int i = 0; i < 40; ++i) {
        QStringList apps;
        for (int j = 0; j < 5; ++j)
            apps << QStringLiteral("com.blocked.s%1.a%2").arg(i).arg(j);
        sessions << f.appSession(QStringLiteral("apps-%1").arg(i), apps, i % 4 == 0);
    }
    for (int i = 0; i < 20; ++i) {
        // 03:00-04:00 every day: not in force at the manual clock's start (09:00).
        sessions << f.dailySession(QStringLiteral("daily-%1").arg(i), QTime(3, 0), QTime(4, 0),
                                   {QStringLiteral("com.daily.%1").arg(i)});
    }
    for (int i = 0; i < 20; ++i) {
        PCSchedule later = f.appSession(QStringLiteral("later-%1").arg(i), {QStringLiteral("com.later.%1").arg(i)});
        later.startTime = f.now().addSecs(7200 + 600 * i);
        later.endTime = later.startTime.addSecs(3600);
        sessions << later;
    }
    for (int i = 0; i < 20; ++i) {
        QStringList sites;
        for (int j = 0; j < 25; ++j)
            sites << siteName(i * 25 + j);
        PCSchedule web = websitesSession(f, QStringLiteral("web-%1").arg(i), sites);
        if (i % 2) {
            web.type = ScheduleType::instant;
            web.startTime = f.now().addSecs(3600 * (i + 1));
            web.endTime = web.startTime.addSecs(3600);
        }
        sessions << web;
    }
    f.storeSessions(sessions);

    QList<AppLimit> limits;
    for (int i = 0; i < 50; ++i) {
        AppLimit limit = f.limit(QStringLiteral("limit-%1").arg(i),
                                 {QStringLiteral("com.limited.%1.a").arg(i), QStringLiteral("com.limited.%1.b").arg(i),
                                  QStringLiteral("com.limited.%1.c").arg(i)},
                                 120);
        limit.sites = QStringList{QStringLiteral("limited%1.com").arg(i)};
        limits << limit;
    }
    f.storeLimits(limits);

    for (int i = 0; i < 200; ++i)
        f.launch(QStringLiteral("com.running.app%1").arg(i));
}

} // namespace

static void EngineRefreshBusyMac(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EngineFixture f;
    buildBusyMac(f);
    f.engine->start();
    f.drain();
    for (auto _ : state)
        f.engine->refresh();
    state.counters["blocked"] = double(f.engine->decision().blocked.size());
    state.counters["running"] = double(f.simulatedWorkspace().runningApplications().size());
    if (f.engine->decision().blocked.size() < 200)
        state.SkipWithError("the sessions in force did not block their applications");
}
BENCHMARK(EngineRefreshBusyMac)->Unit(benchmark::kMicrosecond);

static void UsageDayFileSave500Keys(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EngineFixture f;
    UsageTracker& usage = f.engine->usage();
    usage = UsageTracker(UsageTracker::dayKey(f.now(), f.t.clock().timeZone()));
    // 300 applications with hours and pickups, 200 websites with their site hours.
    for (int i = 0; i < 300; ++i) {
        const QString app = QStringLiteral("com.vendor%1.application%2").arg(i % 37).arg(i);
        usage.seconds.insert(app, 61.5 * (i + 1));
        QList<double> hours(UsageTracker::hoursPerDay, 0.0);
        QList<int> pickups(UsageTracker::hoursPerDay, 0);
        for (int h = 8; h < 20; ++h) {
            hours[h] = 12.25 * ((i + h) % 17);
            pickups[h] = (i + h) % 5;
        }
        usage.hourly.insert(app, hours);
        usage.pickupHours.insert(app, pickups);
        if (i % 10 == 0)
            usage.running.insert(app, 300.0 + i);
    }
    for (int i = 0; i < 200; ++i) {
        const QString host = siteName(i);
        usage.seconds.insert(QStringLiteral("web:") + host, 33.0 * (i + 1));
        QList<UsageTracker::SiteHour> hours(UsageTracker::hoursPerDay);
        for (int h = 9; h < 18; ++h)
            hours[h] = {7.5 * ((i + h) % 11), (i + h) % 4, (i + h) % 7 == 0 ? 1 : 0};
        usage.sites.insert(host, hours);
    }
    usage.trippedToday = {QStringLiteral("limit-1"), QStringLiteral("limit-2")};

    for (auto _ : state)
        f.engine->saveUsage();

    const auto path = UsageTracker::dayFilePath(f.t->paths(), usage.day);
    const qint64 bytes = path ? QFileInfo(*path).size() : 0;
    state.counters["keys"] = double(usage.seconds.size());
    state.counters["fileKB"] = double(bytes) / 1024.0;
    if (bytes == 0)
        state.SkipWithError("the day file was not written");
}
BENCHMARK(UsageDayFileSave500Keys)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Making the web filter policy of one websites session of N sites (the inputs gathered once, as
// currentFilterPolicy gathers them); its own work is linear in the sites, so it grows as the set of its
// sites does: the program prints the ratio of the medians at 100,000 and 10,000 sites beside the set's.
static void FilterPolicyBlockedSites(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EngineFixture f;
    const int count = int(state.range(0));
    const QStringList sites = siteNames(count);
    const QList<PCSchedule> sessions{websitesSession(f, QStringLiteral("web"), sites)};
    const BlockListManager::FilterPolicyInputs inputs = BlockListManager::filterPolicyInputs(
        sessions, {}, {}, {}, {}, std::nullopt, {}, true, false, f.now(), f.t.clock().timeZone(),
        EmergencyPassSkips(f.defaults(), f.t.clock()));
    qsizetype entries = 0;
    for (auto _ : state) {
        const auto policy = BlockListManager::filterPolicyOf(inputs);
        entries = policy ? policy->blocked.size() : 0;
        benchmark::DoNotOptimize(entries);
    }
    state.SetComplexityN(count);
    state.counters["blocked"] = double(entries);
    if (entries < count)
        state.SkipWithError("the policy does not hold every site");
}
BENCHMARK(FilterPolicyBlockedSites)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The floor under the policy: the same N domains, from the same session's sites, put into one
// reserved set of domains as the policy's blocked set is, and let go. A hash set grows faster than
// its entries once it outgrows the processor's caches; the policy's ratio is judged against this one.
static void FilterPolicySetAlone(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EngineFixture f;
    const int count = int(state.range(0));
    const QStringList sites = siteNames(count);
    const PCSchedule session = websitesSession(f, QStringLiteral("web"), sites);
    qsizetype entries = 0;
    for (auto _ : state) {
        QSet<WebDomain> blocked;
        blocked.reserve(session.targets.sites.size());
        for (const WebsiteItem& site : session.targets.sites)
            blocked.insert(WebDomain{site.domain});
        entries = blocked.size();
        benchmark::DoNotOptimize(entries);
    }
    if (entries < count)
        state.SkipWithError("the set does not hold every site");
}
BENCHMARK(FilterPolicySetAlone)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// currentFilterPolicy as every engine refresh calls it, with a session of 100,000 sites that has not
// changed since the last call: the policy is handed out again, not made again.
static void FilterPolicyUnchangedInputs(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EngineFixture f;
    f.storeSessions({websitesSession(f, QStringLiteral("web"), siteNames(100000))});
    qsizetype entries = f.services->blockListManager.currentFilterPolicy(true)->blocked.size();
    for (auto _ : state) {
        const auto policy = f.services->blockListManager.currentFilterPolicy(true);
        entries = policy ? policy->blocked.size() : 0;
        benchmark::DoNotOptimize(entries);
    }
    state.counters["blocked"] = double(entries);
    if (entries < 100000)
        state.SkipWithError("the policy does not hold every site");
}
BENCHMARK(FilterPolicyUnchangedInputs)->Unit(benchmark::kMicrosecond);

// The reason shown for a blocked page when the organisation lists 10,000 sites, allows 10,000 others
// only and 1,000 limit sites have run out: one judgement of a host in none of the lists (every list is
// looked at). Argument 0: the caller hands the same lists again; 1: equal lists that share no data
// with the last call's (two copies taken in turn), as a caller that reads them afresh hands them.
static void SiteBlockReasonOrganisationLists(benchmark::State& state)
{
    QSet<QString> orgSites, allowOnly, limits, orgApps;
    for (int i = 0; i < 10000; ++i) {
        orgSites << siteName(i);
        allowOnly << QStringLiteral("allowed") + siteName(i);
    }
    for (int i = 0; i < 1000; ++i)
        limits << QStringLiteral("limit.") + siteName(i);
    for (int i = 0; i < 100; ++i)
        orgApps << QStringLiteral("app.") + siteName(i);
    const auto fresh = [](const QSet<QString>& set) { return QSet<QString>(set.cbegin(), set.cend()); };
    struct Lists {
        QSet<QString> limits, orgApps, orgSites, allowOnly;
    };
    const Lists copies[] = {{limits, orgApps, orgSites, allowOnly},
                            {fresh(limits), fresh(orgApps), fresh(orgSites), fresh(allowOnly)}};
    const QString host = QStringLiteral("www.allowed") + siteName(7);
    BlockReason reason = BlockReason::category;
    int turn = 0;
    for (auto _ : state) {
        const Lists& lists = copies[state.range(0) == 1 ? (turn++ & 1) : 0];
        reason = BlockCounts::siteBlockReason(host, {}, lists.limits, lists.orgApps, lists.orgSites, lists.allowOnly);
        benchmark::DoNotOptimize(reason);
    }
    if (reason != BlockReason::category)
        state.SkipWithError("the host was judged to lie in one of the lists");
}
BENCHMARK(SiteBlockReasonOrganisationLists)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto* small = reporter.median("FilterPolicyBlockedSites/10000");
    const auto* large = reporter.median("FilterPolicyBlockedSites/100000");
    if (small && large && small->cpu > 0)
        std::printf("FilterPolicyBlockedSites: median %.2f ms at 10,000 sites, %.2f ms at 100,000 sites: ratio %.2f\n",
                    small->cpu, large->cpu, large->cpu / small->cpu);
    const auto* setSmall = reporter.median("FilterPolicySetAlone/10000");
    const auto* setLarge = reporter.median("FilterPolicySetAlone/100000");
    if (small && large && setSmall && setLarge && setSmall->cpu > 0 && setLarge->cpu > 0)
        std::printf("FilterPolicySetAlone: the set of the same sites alone, ratio %.2f; the policy takes %.2f times "
                    "the set's time at 10,000 sites and %.2f times at 100,000\n",
                    setLarge->cpu / setSmall->cpu, small->cpu / setSmall->cpu, large->cpu / setLarge->cpu);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
