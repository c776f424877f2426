// The managed phone's rule rows: merging the policy's blocked-app list and the child's app restriction of a
// phone with 200 apps into rows, then judging every row (its badge and whether it is in force), as the
// blocker list and the device screen do on each refresh of their timeline. Most apps have a schedule of
// their own, so most rows are daily rules whose next change is searched for. Aim: at most 10 ms.
#include "managed/ManagedRule.h"

#include "BenchSupport.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

const QTimeZone zone("Europe/Berlin");
const QDateTime now(QDate(2026, 5, 4), QTime(12, 0), zone);

QString app(int n) { return QStringLiteral("com.example.app%1").arg(n); }

BlockSchedule window(int from, int to, QList<DayOfWeek> days)
{
    const auto text = [](int minute) { return QTime(minute / 60, minute % 60).toString(QStringLiteral("HH:mm")); };
    BlockSchedule schedule;
    schedule.startTime = text(from);
    schedule.endTime = text(to);
    schedule.daysOfWeek = days;
    schedule.isEnabled = true;
    return schedule;
}

// A non-empty set of weekdays picked by the bits of `mask` (1-127).
QList<DayOfWeek> daysOf(int mask)
{
    QList<DayOfWeek> days;
    int bit = 0;
    for (const DayOfWeek day : dayOfWeekAllCases()) {
        if (mask & (1 << bit++))
            days << day;
    }
    return days;
}

// One item per app, its mode by the app's number: always, limits of five lengths, quick blocks (running
// and run out), a few items of another platform, and, for most apps, a schedule of its own: windows of
// varied starts, lengths and days, some across midnight, some with a second window, so that nearly every
// row is a daily rule of its own whose next change is searched for.
RestrictedItem appItem(int n)
{
    RestrictedItem item;
    item.id = QStringLiteral("item-%1").arg(n);
    item.type = RestrictedItemType::app;
    item.value = app(n);
    switch (n % 10) {
    case 0:
        item.blockingMode = BlockingMode::always;
        break;
    case 1:
        item.blockingMode = BlockingMode::always;
        item.duration = 30 * (1 + n % 5);
        break;
    case 2:
        item.blockingMode = BlockingMode::quick;
        item.startTimestamp = now.addSecs(-60 * (n % 90)).toUTC().toString(Qt::ISODate);
        item.duration = 45;
        break;
    case 9:
        item.metadata = RestrictionMetadata{{QStringLiteral("platform"), n % 20 == 9 ? QStringLiteral("macos")
                                                                                     : QStringLiteral("ios, macos")}};
        break;
    default: {
        item.blockingMode = BlockingMode::schedule;
        const int from = (n * 53) % 288 * 5;                       // any five minutes of the day
        const int to = (from + 30 + (n * 97) % 720) % 1440;        // half an hour to 12.5 hours: some past midnight
        item.schedules = {window(from, to, daysOf(1 + (n * 11) % 127))};
        if (n % 3 == 0)
            item.schedules << window((to + 60) % 1440, (to + 120 + n % 60) % 1440, daysOf(1 + (n * 29) % 127));
        break;
    }
    }
    return item;
}

struct Phone {
    QList<Restriction> restrictions;
    ManagedDevice device;
};

// 200 apps in the app restriction, 40 of them (and the store app) also on the policy's list.
Phone phoneWith200Apps()
{
    Phone phone;
    Restriction apps;
    apps.id = QStringLiteral("apps");
    apps.featureId = QStringLiteral("custom_app_blocker");
    apps.isEnable = true;
    for (int n = 0; n < 200; ++n)
        apps.restrictedItems << appItem(n);
    Restriction sites;
    sites.id = QStringLiteral("sites");
    sites.featureId = QStringLiteral("custom_site_blocking");
    sites.isEnable = true;
    phone.restrictions = {sites, apps};

    ManagedDevice::Policy policy;
    policy.level = QStringLiteral("high");
    policy.blockedApps << QStringLiteral("com.apple.AppStore");
    for (int n = 0; n < 200; n += 5)
        policy.blockedApps << app(n);
    phone.device.state = QStringLiteral("enrolled");
    phone.device.policy = policy;
    phone.device.policyRev = 7;
    return phone;
}

void mergeRulesOf200Apps(benchmark::State& state)
{
    const Phone phone = phoneWith200Apps();
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<ManagedRule> list = ManagedRule::rows(BlockKind::apps, phone.restrictions, phone.device, now);
        rows = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(mergeRulesOf200Apps)->Unit(benchmark::kMillisecond);

void mergeAndTimeRulesOf200Apps(benchmark::State& state)
{
    const Phone phone = phoneWith200Apps();
    qsizetype rows = 0, daily = 0, inForce = 0;
    for (auto _ : state) {
        inForce = 0;
        daily = 0;
        const QList<ManagedRule> list = ManagedRule::rows(BlockKind::apps, phone.restrictions, phone.device, now);
        rows = list.size();
        for (const ManagedRule& rule : list) {
            benchmark::DoNotOptimize(ManagedRule::pill(rule, now, zone));
            inForce += ManagedRule::isInForce(rule, now, zone) ? 1 : 0;
            daily += rule.mode == ScheduleType::daily ? 1 : 0;
        }
    }
    state.counters["rows"] = double(rows);
    state.counters["daily rows"] = double(daily);
    state.counters["in force"] = double(inForce);
}
BENCHMARK(mergeAndTimeRulesOf200Apps)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
