// One GraphQL call through the whole request road (session context, device identifier, request building,
// the exchange, judging and decoding) against a local account service, beside a bare POST of the same
// body with the same headers to the same server. The road should cost well under 1.2 times the bare POST.
#include "account/AccountGraphQLContext.h"
#include "account/ParentUnlock.h"
#include "account/RefreshCoordinator.h"
#include "backend/AccountResponses.h"
#include "backend/GraphQLClient.h"
#include "backend/VeskIdGraphQLQueries.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/MemoryKeychain.h"

#include "support/FakeAccountService.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QJsonObject me{{"id", "u1"},
                     {"name", "Ana"},
                     {"status", "ACTIVE"},
                     {"email", "ana@example.com"},
                     {"devices", QJsonArray{QJsonObject{{"id", "d1"}, {"uniqueDeviceId", "U1"}, {"deviceName", "Mac"},
                                                        {"deviceType", "MAC"}, {"updated", "2026-01-01"}}}},
                     {"metadata", QJsonArray{QJsonObject{{"name", "plan"}, {"value", "family"}}}}};

struct Road {
    Road()
        : defaults(QStringLiteral("bench"), dir.filePath(QStringLiteral("bench.plist")))
    {
        service.start();
        service.answer(VeskIdGraphQLQueries::getMe, FakeAccountService::Answer::data(QJsonObject{{"me", me}}));
        coordinator = std::make_unique<RefreshCoordinator>(keychain, clock, service.rootAddress());
        context = std::make_unique<AccountGraphQLContext>(keychain, defaults, *coordinator, &parentUnlock);
        context->setAccessTokenSource([] { return std::optional<QString>(QStringLiteral("access-token")); });
        client = std::make_unique<GraphQLClient>(*context, clock, nullptr, service.rootAddress());
    }

    QTemporaryDir dir;
    platform::Defaults defaults;
    platform::MemoryKeychain keychain;
    platform::SystemClock clock;
    ParentUnlock parentUnlock;
    FakeAccountService service;
    std::unique_ptr<RefreshCoordinator> coordinator;
    std::unique_ptr<AccountGraphQLContext> context;
    std::unique_ptr<GraphQLClient> client;
};

QCoro::Task<int> getMeThroughTheRoad(GraphQLClient* client)
{
    const UserProfileResponse response = co_await client->execute<UserProfileResponse>(VeskIdGraphQLQueries::getMe);
    co_return int(response.me.toUserProfile().devices.size());
}

QCoro::Task<int> barePost(QNetworkAccessManager* network, QNetworkRequest request, QByteArray body)
{
    QNetworkReply* reply = network->post(request, body);
    co_await reply;
    const int size = int(reply->readAll().size());
    reply->deleteLater();
    co_return size;
}

} // namespace

static void GraphQLGetMeThroughTheRoad(benchmark::State& state)
{
    Road road;
    // The account side writes a debug line per device-identifier read; keep it off the figures.
    bench::QuietStdout quiet;
    // Both sides start timing on an open connection (and here, an existing device identifier).
    QCoro::waitFor(getMeThroughTheRoad(road.client.get()));
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(getMeThroughTheRoad(road.client.get())));
}
BENCHMARK(GraphQLGetMeThroughTheRoad)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void GraphQLGetMeBarePost(benchmark::State& state)
{
    Road road;
    QNetworkAccessManager network;
    QNetworkRequest request(road.client->endpoint());
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Device-Id", "00000000-0000-0000-0000-000000000000");
    request.setRawHeader("app-name", "vesk-ruzav");
    request.setRawHeader("Authorization", "Bearer access-token");
    const QByteArray body =
        QJsonDocument(QJsonObject{{"query", VeskIdGraphQLQueries::getMe}}).toJson(QJsonDocument::Compact);
    QCoro::waitFor(barePost(&network, request, body));
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(barePost(&network, request, body)));
}
BENCHMARK(GraphQLGetMeBarePost)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
