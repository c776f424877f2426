// The organisation check-in's hot paths: one forced tick against the fake organisation service that
// downloads 200 restrictions and applies them through the organisation policy writers (each iteration
// the list changes, so every writer writes), the restriction cache's apply alone, and building the
// application-usage upload over 15 day files of a busy Mac (150 applications, each used every hour).
#include "../tests/blocking/EngineTestSupport.h"

#include "BenchSupport.h"

#include "account/AccountGraphQLContext.h"
#include "account/DeviceIdManager.h"
#include "account/OrgSyncService.h"
#include "account/RefreshCoordinator.h"
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "backend/GraphQLClient.h"
#include "backend/RestrictionRepository.h"
#include "organisation/OrgCheckIn.h"
#include "organisation/OrgRestrictionCache.h"
#include "organisation/OrgStatusReports.h"
#include "organisation/OrgUploads.h"
#include "organisation/OrganisationServices.h"
#include "support/FakeOrgService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <atomic>

#include <benchmark/benchmark.h>

namespace {

// 200 rows: the 15 catalogue features, an application blocker of 100 applications, a site blocker of
// 100 sites, the mindful pause and the risky words, and rows of other features. `variant` changes the
// blocked applications and sites, so that consecutive lists differ in effect.
QList<Restriction> restrictions(int variant)
{
    QList<Restriction> list;
    const auto row = [](const QString& featureId) {
        Restriction r;
        r.id = featureId;
        r.featureId = featureId;
        r.isEnable = true;
        return r;
    };
    for (const QString& id : OrgAppliers::featureCatalog())
        list << row(id);
    Restriction apps = row("custom_app_blocker");
    Restriction sites = row("custom_site_blocking");
    for (int i = 0; i < 100; ++i) {
        RestrictedItem app;
        app.id = QStringLiteral("a%1").arg(i);
        app.type = RestrictedItemType::app;
        app.value = QStringLiteral("com.example.v%1.app%2").arg(variant).arg(i);
        app.blockingMode = BlockingMode::always;
        apps.restrictedItems << app;
        RestrictedItem site;
        site.id = QStringLiteral("s%1").arg(i);
        site.type = RestrictedItemType::web;
        site.value = QStringLiteral("site%1-%2.example.com").arg(i).arg(variant);
        site.blockingMode = BlockingMode::always;
        sites.restrictedItems << site;
    }
    list << apps << sites;
    Restriction pause = row("mindful_pause");
    pause.metadata = RestrictionMetadata{{"pause_duration_seconds", QString::number(10 + variant)}};
    Restriction words = row("risky_word_block");
    words.metadata = RestrictionMetadata{{"custom_words", QStringLiteral("[\"word%1\"]").arg(variant)}};
    list << pause << words;
    for (int i = 0; list.size() < 200; ++i)
        list << row(QStringLiteral("other_feature_%1").arg(i));
    // Each row its own id, as the service gives them (a feature may have more than one row).
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i].id = QStringLiteral("row-%1").arg(i);
    return list;
}

// The answer of "GetDeviceRestrictions" for `recordId` holding `list`, in the wire form.
QJsonObject restrictionsAnswer(const QString& recordId, const QList<Restriction>& list)
{
    const auto nameValues = [](const std::optional<RestrictionMetadata>& metadata) -> QJsonValue {
        if (!metadata)
            return QJsonValue::Null;
        QJsonArray pairs;
        for (auto it = metadata->cbegin(); it != metadata->cend(); ++it)
            pairs.append(QJsonObject{{"name", it.key()}, {"value", it.value()}});
        return pairs;
    };
    QJsonArray rows;
    for (const Restriction& r : list) {
        QJsonArray items;
        for (const RestrictedItem& item : r.restrictedItems) {
            items.append(QJsonObject{{"id", item.id},
                                     {"type", restrictedItemTypeRawValue(item.type)},
                                     {"value", item.value},
                                     {"blockingMode", item.blockingMode ? QJsonValue(blockingModeRawValue(*item.blockingMode)) : QJsonValue()},
                                     {"metadata", nameValues(item.metadata)},
                                     {"schedules", QJsonArray{}}});
        }
        rows.append(QJsonObject{{"id", r.id}, {"featureId", *r.featureId}, {"isEnable", true}, {"rev", 1},
                                {"metadata", nameValues(r.metadata)}, {"restrictedItems", items}});
    }
    return QJsonObject{{"device", QJsonObject{{"id", recordId}, {"deviceName", "Mac"}, {"restrictions", rows}}}};
}

// A fleet Mac enrolled with the fake, as the application builds it (see the cycle's tests).
struct EnrolledMac : EngineFixture {
    EnrolledMac()
        : EngineFixture(DeviceRole::fleet, false)
    {
        started = service.start();
        service.addOrganisation("Bench School", "BENCH");
        session = service.addFleetDevice("BENCH", deviceIds.deviceId());
        store.write(StorageKeys::accessToken, session.accessToken);
        store.write(StorageKeys::refreshToken, session.refreshToken);
        store.write(StorageKeys::tokenExpiration, RefreshCoordinator::expiryText(now().toSecsSinceEpoch() + 3600.0));
        recordIds.setDeviceRecordId(session.recordId);
        coordinator = std::make_unique<RefreshCoordinator>(t->keychain(), t.clock(), service.rootAddress());
        context = std::make_unique<AccountGraphQLContext>(t->keychain(), defaults(), *coordinator, &unlock);
        context->setAccessTokenSource([this] { return store.read(StorageKeys::accessToken); });
        client = std::make_unique<GraphQLClient>(*context, t.clock(), nullptr, service.rootAddress());
        OrgCheckIn::Hooks hooks;
        hooks.uniqueDeviceId = [this] { return deviceIds.deviceId(); };
        organisation = std::make_unique<OrganisationServices>(
            t.platform(), *services,
            OrganisationServices::Collaborators{*client, recordIds, *engine,
                                                [] { return platform::NotificationAuthorization::authorized; },
                                                std::move(hooks), [](double low, double) { return low; }});
    }

    FakeOrgService service;
    bool started = false;
    FakeOrgService::Session session;
    SessionTokenStore store{t->keychain(), StorageKeys::sessionService};
    DeviceIdManager deviceIds{t->keychain(), defaults()};
    OrgSyncService recordIds{t->keychain(), defaults()};
    std::unique_ptr<RefreshCoordinator> coordinator;
    std::unique_ptr<AccountGraphQLContext> context;
    std::unique_ptr<GraphQLClient> client;
    std::unique_ptr<OrganisationServices> organisation;
};

// One forced tick as most are: the check-in, the uploads and reports not yet due again (a tick comes every
// five minutes, the uploads every hour), and the download of 200 restrictions that differ from the last
// ones, in two pages of 100 as the service pages them, applied.
void ForcedTickApplying200Restrictions(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EnrolledMac mac;
    if (!mac.started) {
        state.SkipWithError("the fake organisation service did not start");
        return;
    }
    OrgCheckIn& cycle = *mac.organisation->checkIn;
    // Each list's pages, by offset.
    const auto pagesOf = [&](const QList<Restriction>& list) {
        QMap<int, FakeOrgService::Answer> pages;
        for (int offset = 0; offset <= list.size(); offset += RestrictionRepository::pageLimit)
            pages.insert(offset, FakeOrgService::Answer::data(restrictionsAnswer(
                                     mac.session.recordId, list.mid(offset, RestrictionRepository::pageLimit))));
        return pages;
    };
    const QMap<int, FakeOrgService::Answer> answers[] = {pagesOf(restrictions(0)), pagesOf(restrictions(1))};
    std::atomic<int> turn{0};
    mac.service.override("GetDeviceRestrictions", [&](const FakeOrgService::Request& request) {
        const int offset =
            QJsonDocument::fromJson(request.body).object().value("variables").toObject().value("offset").toInt();
        return answers[turn & 1].value(offset, answers[turn & 1].last());
    });
    for (auto _ : state) {
        state.PauseTiming();
        ++turn;
        mac.t.clock().advance(std::chrono::seconds(300));
        const int pulls = cycle.successfulPulls();
        state.ResumeTiming();
        QCoro::waitFor(cycle.tick(true)); // an event loop that sleeps while the answers are on their way
        if (cycle.successfulPulls() != pulls + 1) {
            state.SkipWithError("the tick did not reach the cache");
            return;
        }
    }
    if (mac.organisation->restrictionCache->restrictions().size() != 200)
        state.SkipWithError("the cache does not hold 200 restrictions");
}
BENCHMARK(ForcedTickApplying200Restrictions)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The restriction cache's apply alone: 200 rows through every writer, the list changing each time.
void CacheApply200Restrictions(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EngineFixture f(DeviceRole::fleet);
    OrgRestrictionCache cache(OrgRestrictionCache::writersOf(*f.services), f.t.clock());
    const QList<Restriction> lists[] = {restrictions(0), restrictions(1)};
    int turn = 0;
    for (auto _ : state)
        cache.apply(lists[turn++ & 1]);
}
BENCHMARK(CacheApply200Restrictions)->Unit(benchmark::kMillisecond);

// Writes 15 day files of a Mac on which `apps` applications are each used in `hours` hours of every day
// (with 300 websites a day, which the application usage does not read).
bool writeUsageDays(EngineFixture& f, qint64 apps, qint64 hours)
{
    const QTimeZone zone = f.t.clock().timeZone();
    for (int back = 0; back < OrgUploads::usageDays; ++back) {
        const QDateTime day = f.now().addDays(-back);
        UsageTracker record(UsageTracker::dayKey(day, zone));
        for (int app = 0; app < apps; ++app) {
            const QString key = QStringLiteral("com.example.app%1").arg(app);
            QList<double> used(24);
            for (int hour = 0; hour < hours; ++hour)
                used[(hour + app) % 24] = 1 + (app * 7 + hour * 13) % 600;
            record.hourly.insert(key, used);
            record.seconds.insert(key, 24 * 300);
        }
        for (int site = 0; site < 300; ++site) {
            QList<UsageTracker::SiteHour> siteHours(24);
            siteHours[site % 24] = {120.5, 3, 1};
            record.sites.insert(QStringLiteral("site%1.example.com").arg(site), siteHours);
        }
        if (!record.saveDayFile(f.t->paths()))
            return false;
    }
    return true;
}

// The application usage of 15 day files, read from disk and turned into the upload's entries (see
// writeUsageDays). 60 applications in 10 hours is a busy Mac; 150 in every hour is far beyond any (54,000
// entries).
void FifteenDayUsageUpload(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EngineFixture f(DeviceRole::fleet);
    if (!writeUsageDays(f, state.range(0), state.range(1))) {
        state.SkipWithError("a day file could not be written");
        return;
    }
    // The builder sends nothing; the client is there because the uploads hold one.
    RefreshCoordinator coordinator(f.t->keychain(), f.t.clock(), QUrl("http://127.0.0.1:9/"));
    AccountGraphQLContext account(f.t->keychain(), f.defaults(), coordinator, &f.unlock);
    GraphQLClient client(account, f.t.clock(), nullptr, QUrl("http://127.0.0.1:9/"));
    OrgSyncService recordIds(f.t->keychain(), f.defaults());
    OrgUploads uploads(OrgSyncContext::forApplication(f.t.platform(), client, *f.roleState, recordIds),
                       OrgUploads::Sources::forApplication(*f.services, *f.engine));
    qsizetype entries = 0;
    for (auto _ : state) {
        const QJsonArray built = uploads.appUsageEntries(f.now());
        entries = built.size();
        benchmark::DoNotOptimize(built);
    }
    if (entries != OrgUploads::usageDays * state.range(0) * state.range(1))
        state.SkipWithError("the upload does not hold every hour of every application");
    state.counters["entries"] = double(entries);
}
BENCHMARK(FifteenDayUsageUpload)->Args({60, 10})->Args({150, 24})->Unit(benchmark::kMillisecond);

// The whole usage upload of a fleet Mac against the fake organisation service, over the day files of
// FifteenDayUsageUpload: the entries built, sent and answered, the site days (sent once, unchanged after)
// and the block counts. The service's answer to the entries is a plain success, so that it keeps nothing.
void UsageUploadToTheService(benchmark::State& state)
{
    bench::QuietStdout quiet;
    EnrolledMac mac;
    if (!mac.started || !writeUsageDays(mac, state.range(0), state.range(1))) {
        state.SkipWithError("the fake organisation service did not start or a day file could not be written");
        return;
    }
    std::atomic<qsizetype> received{0};
    mac.service.override("UpdateDeviceAppUsage", [&received](const FakeOrgService::Request& request) {
        received = QJsonDocument::fromJson(request.body).object().value("variables").toObject().value("entries").toArray().size();
        return FakeOrgService::Answer::data(QJsonObject{{"updateDeviceAppUsage", QJsonObject{{"success", true}}}});
    });
    // The uploads as the application makes them, less the engine's booking of today's running use (it has
    // none, and would write today's file empty).
    OrgUploads::Sources sources = OrgUploads::Sources::forApplication(*mac.services, *mac.engine);
    sources.flushUsage = nullptr;
    OrgUploads uploads(OrgSyncContext::forApplication(mac.t.platform(), *mac.client, *mac.roleState, mac.recordIds),
                       sources);
    for (auto _ : state) {
        state.PauseTiming();
        mac.defaults().remove(OrgUploads::lastUsageUploadKey);
        received = 0;
        state.ResumeTiming();
        QCoro::waitFor(uploads.uploadUsage(true)); // an event loop that sleeps while the answers are on their way
    }
    if (received != OrgUploads::usageDays * state.range(0) * state.range(1))
        state.SkipWithError(("the service received " + std::to_string(received) + " entries, not every hour of every application").c_str());
    state.counters["entries"] = double(received);
}
BENCHMARK(UsageUploadToTheService)->Args({60, 10})->Args({150, 24})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
