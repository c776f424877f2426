// The managed phone's rule rows: merging the policy's blocked-app list and the child's app restriction of a
// phone with 200 apps into rows, then judging every row (its badge and whether it is in force), as the
// blocker list and the device screen do on each refresh of their timeline. Aim: at most 10 ms.
#include "managed/ManagedRule.h"

#include "BenchSupport.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

const QTimeZone zone("Europe/Berlin");
const QDateTime now(QDate(2026, 5, 4), QTime(12, 0), zone);

QString app(int n) { return QStringLiteral("com.example.app%1").arg(n); }

BlockSchedule window(const char* from, const char* to, QList<DayOfWeek> days)
{
    BlockSchedule schedule;
    schedule.startTime = QString::fromLatin1(from);
    schedule.endTime = QString::fromLatin1(to);
    schedule.daysOfWeek = days;
    schedule.isEnabled = true;
    return schedule;
}

// One item per app, its mode by the app's number: always, limits of five lengths, quick blocks (running
// and run out), school-day and overnight schedules (some with a second window), and a few items of
// another platform.
RestrictedItem appItem(int n)
{
    RestrictedItem item;
    item.id = QStringLiteral("item-%1").arg(n);
    item.type = RestrictedItemType::app;
    item.value = app(n);
    const QList<DayOfWeek> school{DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday, DayOfWeek::thursday,
                                  DayOfWeek::friday};
    const QList<DayOfWeek> everyDay(dayOfWeekAllCases().begin(), dayOfWeekAllCases().end());
    switch (n % 6) {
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
    case 3:
        item.blockingMode = BlockingMode::schedule;
        item.schedules = {window("08:00", "15:00", school)};
        break;
    case 4:
        item.blockingMode = BlockingMode::schedule;
        item.schedules = {window("21:00", "07:00", everyDay),
                          window("12:00", "13:00", {DayOfWeek::saturday, DayOfWeek::sunday})};
        break;
    default:
        item.metadata = RestrictionMetadata{{QStringLiteral("platform"), n % 12 == 5 ? QStringLiteral("macos")
                                                                                     : QStringLiteral("ios, macos")}};
        break;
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
    qsizetype inForce = 0;
    for (auto _ : state) {
        inForce = 0;
        const QList<ManagedRule> list = ManagedRule::rows(BlockKind::apps, phone.restrictions, phone.device, now);
        for (const ManagedRule& rule : list) {
            benchmark::DoNotOptimize(ManagedRule::pill(rule, now, zone));
            inForce += ManagedRule::isInForce(rule, now, zone) ? 1 : 0;
        }
    }
    state.counters["in force"] = double(inForce);
}
BENCHMARK(mergeAndTimeRulesOf200Apps)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
