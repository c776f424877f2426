// The child device editor: deriving what the five protection tabs show (feature states, blocked sites,
// blocked applications, daily limits, the child's applications) from 100 restrictions of one child, as
// one load publishes them and the tabs read them through their properties. Aim: at most 5 ms.
#include "backend/RestrictionRepository.h"
#include "parental/ChildDeviceControlViewModel.h"
#include "lock/PinGate.h"
#include "platform/Clock.h"

#include "BenchSupport.h"

#include <QCoro/QCoroTask>
#include <QVariant>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

// Answers every read with the same rows; writes nothing.
class FixedRestrictions : public RestrictionRepositoryProtocol {
public:
    QList<Restriction> rows;

    QCoro::Task<QList<Restriction>> fetchRestrictions(QString) override
    {
        const QList<Restriction> answer = rows;
        co_return answer;
    }
    QCoro::Task<bool> toggleFeature(QStringList, QString, bool) override { co_return false; }
    QCoro::Task<bool> toggleAppBlocking(QStringList, FeatureConfig, bool) override { co_return false; }
    QCoro::Task<bool> setFeatureEnabled(QStringList, QString, bool, std::optional<QList<RestrictedItemInput>>) override
    {
        co_return false;
    }
    QCoro::Task<bool> addBlockedUrl(QStringList, QString) override { co_return false; }
    QCoro::Task<bool> updateRestrictionItems(QStringList, QString, std::optional<bool>, RestrictionEdit) override
    {
        co_return false;
    }
};

RestrictedItem appItem(int n)
{
    RestrictedItem item;
    item.id = QStringLiteral("app-%1").arg(n);
    item.type = RestrictedItemType::app;
    item.value = QStringLiteral("com.example.app%1").arg(n);
    switch (n % 3) {
    case 0: // a daily limit
        item.blockingMode = BlockingMode::always;
        item.duration = 30 + n;
        break;
    case 1: // a quick block
        item.blockingMode = BlockingMode::quick;
        item.startTimestamp = QStringLiteral("2026-01-05T09:00:00Z");
        item.duration = 60;
        break;
    default: { // a scheduled block
        item.blockingMode = BlockingMode::schedule;
        BlockSchedule schedule;
        schedule.name = QStringLiteral("School");
        schedule.startTime = QStringLiteral("08:00");
        schedule.endTime = QStringLiteral("15:00");
        schedule.daysOfWeek = {DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday, DayOfWeek::thursday,
                               DayOfWeek::friday};
        schedule.isEnabled = true;
        item.schedules = {schedule};
    }
    }
    return item;
}

// 100 rows: every catalogue feature, the application blocker with 120 applications, the site blocker with
// 80 sites, and rows of features outside the catalogue.
QList<Restriction> hundredRestrictions()
{
    QList<Restriction> rows;
    const auto row = [&](const QString& featureId, bool on) {
        Restriction restriction;
        restriction.id = QStringLiteral("r%1").arg(rows.size());
        restriction.featureId = featureId;
        restriction.isEnable = on;
        restriction.rev = 3;
        rows << restriction;
        return rows.size() - 1;
    };
    for (const FeatureConfig& feature : ParentalFeatureCatalog::all())
        row(feature.featureId, rows.size() % 2 == 0);
    for (Restriction& restriction : rows) {
        if (restriction.featureId == QLatin1String("custom_app_blocker")) {
            for (int n = 0; n < 120; ++n)
                restriction.restrictedItems << appItem(n);
            RestrictedItem youtube = appItem(1000);
            youtube.value = QStringLiteral("com.google.android.youtube");
            youtube.blockingMode = BlockingMode::always;
            youtube.duration.reset();
            restriction.restrictedItems << youtube;
        } else if (restriction.featureId == QLatin1String("custom_site_blocking")) {
            for (int n = 0; n < 80; ++n) {
                RestrictedItem site;
                site.id = QStringLiteral("site-%1").arg(n);
                site.type = RestrictedItemType::web;
                site.value = QStringLiteral("site%1.example").arg(n);
                restriction.restrictedItems << site;
            }
        }
    }
    while (rows.size() < 100)
        row(QStringLiteral("other_feature_%1").arg(rows.size()), true);
    return rows;
}

ChildDevice childDevice()
{
    ChildDevice device;
    device.id = QStringLiteral("device-1");
    device.deviceName = QStringLiteral("Tablet");
    device.deviceType = DeviceType::android;
    for (int n = 0; n < 150; ++n)
        device.installedApps << InstalledApp{QStringLiteral("com.example.app%1").arg(n),
                                             QStringLiteral("App %1").arg(n), n % 5 == 0};
    return device;
}

void deriveFiveTabsFromHundredRestrictions(benchmark::State& state)
{
    FixedRestrictions repository;
    repository.rows = hundredRestrictions();
    platform::ManualClock clock;
    PinGate gate(static_cast<PinCodeManager*>(nullptr));
    ChildDeviceControlViewModel model(childDevice(), repository, &clock, &gate);
    const char* const properties[] = {"featureStates",       "blockedUrls",       "blockedApps",
                                      "usageLimitItems",     "blockedPackageNames", "usageLimitedPackageNames",
                                      "userInstalledApps"};
    for (auto _ : state) {
        QCoro::waitFor(model.loadRestrictions());
        for (const char* property : properties)
            benchmark::DoNotOptimize(model.property(property));
        benchmark::DoNotOptimize(model.isFeatureEnabled(QStringLiteral("block_youtube_app")));
    }
    state.counters["restrictions"] = double(repository.rows.size());
}
BENCHMARK(deriveFiveTabsFromHundredRestrictions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
