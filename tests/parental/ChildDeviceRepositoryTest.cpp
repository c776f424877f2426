#include "parental/ChildDeviceRepository.h"

#include "backend/GraphQLClient.h"
#include "backend/GraphQLError.h"
#include "backend/JsonDecodingError.h"
#include "platform/Defaults.h"
#include "session/VeskIdManager.h"

#include "support/Eventually.h"
#include "support/FakeAccountService.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using Answer = FakeAccountService::Answer;
using Repo = ChildDeviceRepository;
using namespace std::chrono_literals;

namespace {

struct Context final : GraphQLAccountContext {
    std::optional<QString> accessToken() override { return QStringLiteral("parent-session"); }
    std::optional<QString> parentUnlockToken() override { return std::nullopt; }
    void endParentUnlock() override {}
    DeviceRole deviceRole() override { return DeviceRole::personal; }
    bool hasRefreshToken() override { return false; }
    QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override { co_return RefreshTokenFlow::Outcome::transient; }
    QString deviceId() override { return QStringLiteral("PARENT-MAC"); }
};

QJsonObject device(const QString& id, const QString& name, int apps = 0)
{
    QJsonArray installed;
    for (int i = 0; i < apps; ++i)
        installed.append(QJsonObject{{"packageName", QStringLiteral("com.app%1").arg(i)},
                                     {"appName", QStringLiteral("App %1").arg(i)},
                                     {"isSystemApp", false}});
    return QJsonObject{{"id", id},
                       {"uniqueDeviceId", "u-" + id},
                       {"deviceName", name},
                       {"deviceType", "ANDROID"},
                       {"installedApps", installed}};
}

// {"me": …} with one accepted supervision of child "c1" over `devices`.
QJsonObject childDevicesData(const QJsonArray& devices)
{
    QJsonObject relationship{{"id", "rel"},
                             {"type", "SUPERVISOR"},
                             {"status", "ACCEPTED"},
                             {"whom", QJsonObject{{"id", "c1"}, {"name", "Mia"}, {"devices", devices}}}};
    return QJsonObject{{"me", QJsonObject{{"id", "p"}, {"relationships", QJsonArray{relationship}}}}};
}

QJsonObject syncData(const QString& member, const QJsonValue& result)
{
    return QJsonObject{{member, result}};
}

QJsonObject succeeded(bool success) { return QJsonObject{{"success", success}, {"message", "queued"}}; }

Answer failure(const QString& message) { return Answer::errors(QJsonArray{FakeAccountService::errorEntry(message)}); }

class ChildDeviceRepositoryTest : public ::testing::Test {
protected:
    template <typename T>
    auto run(QCoro::Task<T> task)
    {
        auto result = awaitTask(std::move(task));
        QCoreApplication::processEvents();
        return result;
    }

    platform::Defaults& defaults() { return platform->standardDefaults(); }
    std::optional<QByteArray> cached() { return defaults().data(Repo::defaultDevicesCacheKey); }

    void answerTriggers(const Answer& permission, const Answer& dns, const Answer& apps)
    {
        service.answer(Repo::triggerPermissionSyncMutation, permission);
        service.answer(Repo::triggerDnsSyncMutation, dns);
        service.answer(Repo::triggerInstalledAppsSyncMutation, apps);
    }

    int triggerCount() const
    {
        return service.count(Repo::triggerPermissionSyncMutation) + service.count(Repo::triggerDnsSyncMutation)
            + service.count(Repo::triggerInstalledAppsSyncMutation);
    }

    // Only the reload's pause is pending: every request has ended (and with it its time-out).
    bool onlyThePauseIsPending()
    {
        platform::ManualClock& clock = platform.clock();
        return clock.activeTimerCount() == 1 && clock.nextFireDate() == clock.now().addSecs(2);
    }

    TestPlatform platform;
    Context context;
    FakeAccountService service;
    GraphQLClient client{context, platform.clock(), nullptr, [this] {
                             EXPECT_TRUE(service.start());
                             return service.rootAddress();
                         }()};
    Repo repository{client, platform->standardDefaults(), platform.clock()};
};

} // namespace

TEST_F(ChildDeviceRepositoryTest, SendsItsSixDocumentsExactlyWithTheDeviceAsTheTriggersOnlyVariable)
{
    const struct {
        const QString& text;
        qsizetype bytes;
        const char* firstLine;
    } documents[] = {
        {Repo::getChildDeviceIdsQuery, 166, "query GetChildDeviceIds {"},
        {Repo::getChildDevicesQuery, 585, "query GetChildDevices {"},
        {Repo::getChildDevicesWithPermissionsQuery, 382, "query GetChildDevicesWithPermissionsQuery {"},
        {Repo::triggerInstalledAppsSyncMutation, 141, "mutation TriggerInstalledAppsSync($deviceId: ID!) {"},
        {Repo::triggerPermissionSyncMutation, 135, "mutation TriggerPermissionSync($deviceId: ID!) {"},
        {Repo::triggerDnsSyncMutation, 121, "mutation TriggerDnsSync($deviceId: ID!) {"},
    };
    for (const auto& document : documents) {
        EXPECT_EQ(document.text.toUtf8().size(), document.bytes) << document.firstLine;
        EXPECT_EQ(document.text.section('\n', 0, 0), QLatin1String(document.firstLine));
        EXPECT_FALSE(document.text.endsWith('\n'));
        EXPECT_FALSE(document.text.contains('\t'));
    }
    EXPECT_TRUE(Repo::getChildDevicesQuery.contains("\n          installedApps {\n            packageName\n"));

    // The keys are the ones the session removes when it ends.
    EXPECT_EQ(QLatin1String(Repo::defaultDevicesCacheKey), QLatin1String(VeskIdManager::cachedChildDevicesKey));
    EXPECT_EQ(QLatin1String(Repo::permissionsCachePrefix), QLatin1String(VeskIdManager::cachedPermissionsPrefix));
    EXPECT_EQ(repository.devicesCacheKey(), QStringLiteral("cached_child_devices"));

    service.answer(Repo::getChildDeviceIdsQuery, Answer::data(childDevicesData({device("d1", "Tab")})));
    service.answer(Repo::triggerDnsSyncMutation, Answer::data(syncData("triggerDnsSync", succeeded(true))));
    StdoutCapture console;
    const auto ids = run(repository.fetchChildDeviceIds());
    const auto dns = run(repository.triggerDnsSync("d1"));
    const QString printed = console.finish();
    ASSERT_TRUE(ids.ok()) << ids.what();
    EXPECT_EQ(*ids.value, QStringList{"d1"});
    EXPECT_TRUE(printed.contains("[ChildDeviceRepository] Fetched 1 child device IDs (lightweight)\n"));
    ASSERT_TRUE(dns.ok()) << dns.what();
    EXPECT_TRUE(*dns.value);

    const auto requests = service.graphQLRequests();
    ASSERT_EQ(requests.size(), 2);
    const QJsonObject query = FakeAccountService::bodyOf(requests.at(0));
    EXPECT_EQ(query.value("query").toString(), Repo::getChildDeviceIdsQuery);
    EXPECT_FALSE(query.contains("variables"));
    const QJsonObject trigger = FakeAccountService::bodyOf(requests.at(1));
    EXPECT_EQ(trigger.value("query").toString(), Repo::triggerDnsSyncMutation);
    EXPECT_EQ(trigger.value("variables").toObject(), (QJsonObject{{"deviceId", "d1"}}));
    EXPECT_EQ(requests.at(1).header("authorization"), "Bearer parent-session");
    // The ids read wrote no cache.
    EXPECT_FALSE(cached());
}

TEST_F(ChildDeviceRepositoryTest, EachTriggerAnswersItsOwnMembersSuccess)
{
    const struct {
        const char* name;
        QJsonValue result;
        bool expected;
    } cases[] = {
        {"success", succeeded(true), true},
        {"refused", succeeded(false), false},
        {"null member", QJsonValue::Null, false},
        {"missing member", QJsonValue::Undefined, false},
    };
    using Trigger = QCoro::Task<bool> (Repo::*)(QString);
    const struct {
        const QString& mutation;
        const char* member;
        Trigger call;
    } triggers[] = {
        {Repo::triggerPermissionSyncMutation, "triggerPermissionSync", &Repo::triggerPermissionSync},
        {Repo::triggerDnsSyncMutation, "triggerDnsSync", &Repo::triggerDnsSync},
        {Repo::triggerInstalledAppsSyncMutation, "triggerInstalledAppsSync", &Repo::triggerInstalledAppsSync},
    };
    for (const auto& trigger : triggers) {
        for (const auto& c : cases) {
            QJsonObject data;
            if (!c.result.isUndefined())
                data.insert(QLatin1String(trigger.member), c.result);
            // Another trigger's member in the same answer is not read.
            data.insert(QLatin1String(trigger.member) + QStringLiteral("Other"), succeeded(true));
            service.answer(trigger.mutation, Answer::data(data));
            const auto result = run((repository.*trigger.call)("d1"));
            ASSERT_TRUE(result.ok()) << trigger.member << " " << c.name << ": " << result.what();
            EXPECT_EQ(*result.value, c.expected) << trigger.member << " " << c.name;
        }
    }
    // A malformed result is an error, not false.
    service.answer(Repo::triggerDnsSyncMutation, Answer::data(syncData("triggerDnsSync", QJsonObject{})));
    EXPECT_TRUE(run(repository.triggerDnsSync("d1")).errorAs<JsonDecodingError>());
}

TEST_F(ChildDeviceRepositoryTest, FetchingTheDevicesRewritesTheCacheAndAFailureKeepsIt)
{
    service.answer(Repo::getChildDevicesQuery,
                   Answer::data(childDevicesData({device("d1", "Tab", 3), device("d2", "Phone")})));
    StdoutCapture console;
    const auto fetched = run(repository.fetchChildDevices());
    const QString printed = console.finish();
    ASSERT_TRUE(fetched.ok()) << fetched.what();
    ASSERT_EQ(fetched.value->size(), 2);
    EXPECT_EQ(fetched.value->at(0).installedApps.size(), 3);
    EXPECT_TRUE(printed.endsWith("[ChildDeviceRepository] Fetched 2 child devices\n")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("App 1")) << printed.toStdString();
    EXPECT_EQ(Repo::readCachedChildDevices(defaults(), Repo::defaultDevicesCacheKey), *fetched.value);

    // A failed fetch, of either kind, leaves the list that was there.
    const QByteArray before = *cached();
    for (const Answer& answer : {Answer::raw(500, "{}"), Answer::data(QJsonObject{{"me", QJsonArray{}}})}) {
        service.answer(Repo::getChildDevicesQuery, answer);
        const auto failed = run(repository.fetchChildDevices());
        EXPECT_FALSE(failed.ok());
        EXPECT_EQ(cached(), before);
    }
    EXPECT_EQ(run(repository.fetchChildDevices()).errorAs<JsonDecodingError>().has_value(), true);
    service.answer(Repo::getChildDevicesQuery, Answer::raw(500, "{}"));
    const auto http = run(repository.fetchChildDevices()).errorAs<GraphQLError>();
    ASSERT_TRUE(http);
    EXPECT_EQ(http->kind(), GraphQLError::Kind::httpError);

    // No supervised device: an empty array is written.
    service.answer(Repo::getChildDevicesQuery, Answer::data(QJsonObject{{"me", QJsonObject{{"id", "p"}}}}));
    const auto empty = run(repository.fetchChildDevices());
    ASSERT_TRUE(empty.ok()) << empty.what();
    EXPECT_TRUE(empty.value->isEmpty());
    EXPECT_EQ(cached(), QByteArray("[]"));
}

TEST_F(ChildDeviceRepositoryTest, AListIsCachedOnlyWhenTheSameAccountIsSignedInBeforeAndAfterTheFetch)
{
    const std::optional<QString> none;
    const struct {
        const char* what;
        std::optional<QString> before;
        std::optional<QString> after;
        bool cached;
    } cases[] = {
        {"same account", QString("parent-1"), QString("parent-1"), true},
        {"signed out during the fetch", QString("parent-1"), none, false},
        {"another account by the answer", QString("parent-1"), QString("parent-2"), false},
        {"signed out throughout", none, none, false},
    };
    service.answer(Repo::getChildDevicesQuery, Answer::data(childDevicesData({device("d1", "Tab", 1)})));
    for (const auto& c : cases) {
        defaults().remove(Repo::defaultDevicesCacheKey);
        int asked = 0;
        repository.setSignedInAccount([&] { return asked++ == 0 ? c.before : c.after; });
        const auto fetched = run(repository.fetchChildDevices());
        ASSERT_TRUE(fetched.ok()) << c.what << fetched.what();
        EXPECT_EQ(fetched.value->size(), 1) << c.what;
        EXPECT_EQ(cached().has_value(), c.cached) << c.what;
    }
}

TEST_F(ChildDeviceRepositoryTest, TheCachesReadBackWhatWasWrittenAndNothingElse)
{
    DevicePermissionStatus status{"d1", "u1", {PermissionInfo{PermissionType::dnd, PermissionGrantStatus::denied,
                                                              true, std::nullopt}},
                                  "2026-01-01T00:00:00Z"};
    repository.cachePermissionStatus("d1", status);
    EXPECT_TRUE(defaults().contains("cached_permissions_d1"));
    EXPECT_EQ(Repo::readCachedPermissionStatus(defaults(), "d1"), status);
    EXPECT_FALSE(Repo::readCachedPermissionStatus(defaults(), "d2"));

    ChildDevice tab;
    tab.id = "d1";
    tab.uniqueDeviceId = "u1";
    tab.deviceName = "Tab";
    tab.childUserId = "c1";
    tab.childUserName = "Mia";
    repository.saveDevicesCache({tab});
    EXPECT_EQ(Repo::readCachedChildDevices(defaults(), "cached_child_devices"), QList<ChildDevice>{tab});

    // Absent, not JSON, of the wrong shape, with an unknown type, or not data: no cache.
    const QVariant unreadable[] = {QByteArray("not json"), QByteArray("{}"),
                                   QByteArray(R"([{"id":"d1","uniqueDeviceId":"u","deviceName":"n","deviceType":"ios",)"
                                              R"("childUserId":"c","childUserName":"m","installedApps":[]}])"),
                                   QStringLiteral("[]")};
    EXPECT_FALSE(Repo::readCachedChildDevices(defaults(), "elsewhere"));
    for (const QVariant& value : unreadable) {
        defaults().set("cached_child_devices", value);
        EXPECT_FALSE(Repo::readCachedChildDevices(defaults(), "cached_child_devices")) << value.toString().toStdString();
    }
}

TEST_F(ChildDeviceRepositoryTest, PermissionsAnswerTheAskedDeviceAndCountEveryDevice)
{
    const auto statusOf = [](const QString& id) {
        return QJsonObject{{"permissionStatus", QJsonObject{{"deviceId", id}, {"uniqueDeviceId", "u-" + id}}}};
    };
    const QJsonObject data{
        {"me", QJsonObject{{"id", "p"},
                           {"relationships", QJsonArray{QJsonObject{
                                                 {"whom", QJsonObject{{"devices", QJsonArray{statusOf("d1"),
                                                                                             statusOf("d2")}}}}}}}}}};
    service.answer(Repo::getChildDevicesWithPermissionsQuery, Answer::data(data));
    StdoutCapture console;
    const auto missing = run(repository.fetchDevicePermissions("d9"));
    const auto found = run(repository.fetchDevicePermissions("d2"));
    const QString printed = console.finish();
    ASSERT_TRUE(missing.ok()) << missing.what();
    EXPECT_FALSE(*missing.value);
    ASSERT_TRUE(found.ok()) << found.what();
    EXPECT_EQ(**found.value, (DevicePermissionStatus{"d2", "u-d2", {}, std::nullopt}));
    EXPECT_EQ(printed.count("[ChildDeviceRepository] Fetched permissions for 2 devices\n"), 2);
    // Nothing is cached by the read itself.
    EXPECT_FALSE(defaults().contains("cached_permissions_d2"));
}

TEST_F(ChildDeviceRepositoryTest, AFullSyncThrowsTheFirstErrorInOrderAfterEveryAnswer)
{
    const Answer permissionOk = Answer::data(syncData("triggerPermissionSync", succeeded(true)));
    const Answer dnsNull = Answer::data(syncData("triggerDnsSync", QJsonValue::Null));
    const Answer appsOk = Answer::data(syncData("triggerInstalledAppsSync", succeeded(true)));
    const struct {
        const char* name;
        Answer permission, dns, apps;
        std::optional<QString> thrown; // the error's message; none: success
    } cases[] = {
        {"all answer", permissionOk, dnsNull, appsOk, std::nullopt},
        // The permission trigger answers last, yet its error is the one thrown.
        {"permission fails", failure("trigger refused").after(150ms), failure("dns down"), appsOk, "trigger refused"},
        {"dns fails", permissionOk, failure("dns down"), failure("apps down"), "dns down"},
        {"apps fails", permissionOk, dnsNull, failure("apps down"), "apps down"},
    };
    for (const auto& c : cases) {
        answerTriggers(c.permission, c.dns, c.apps);
        const int before = triggerCount();
        StdoutCapture console;
        const auto result = run(repository.triggerFullSync("d1"));
        const QString printed = console.finish();
        // All three went out and were answered.
        EXPECT_EQ(triggerCount() - before, 3) << c.name;
        if (!c.thrown) {
            ASSERT_TRUE(result.ok()) << c.name << ": " << result.what();
            EXPECT_TRUE(printed.contains("[ChildDeviceRepository] Full sync triggered for d1 - permission: true, dns: "
                                         "false, apps: true\n"))
                << printed.toStdString();
            continue;
        }
        const auto error = result.errorAs<GraphQLError>();
        ASSERT_TRUE(error) << c.name << ": " << result.what();
        EXPECT_EQ(error->message(), *c.thrown) << c.name;
        EXPECT_FALSE(printed.contains("Full sync triggered")) << c.name;
    }
}

TEST_F(ChildDeviceRepositoryTest, AnEmptyReloadSendsNothingAndKeepsTheCache)
{
    defaults().set("cached_child_devices", QByteArray("[previous]"));
    const auto result = run(repository.syncAndReload({}));
    ASSERT_TRUE(result.ok()) << result.what();
    EXPECT_TRUE(result.value->isEmpty());
    EXPECT_TRUE(service.graphQLRequests().isEmpty());
    EXPECT_EQ(cached(), QByteArray("[previous]"));
    EXPECT_EQ(platform.clock().activeTimerCount(), 0);
}

TEST_F(ChildDeviceRepositoryTest, AReloadWaitsTwoSecondsOnTheClockAfterTheTriggersEvenWhenAllFail)
{
    answerTriggers(failure("offline"), Answer::raw(503, "{}"), failure("offline"));
    service.answer(Repo::getChildDevicesQuery, Answer::data(childDevicesData({device("d1", "Tab"), device("d2", "Pad")})));

    auto reload = captureTask(repository.syncAndReload({"d1", "d2"}));
    // Both devices' three triggers end (all refused); then only the pause is pending.
    ASSERT_TRUE(eventually([&] { return onlyThePauseIsPending(); }));
    EXPECT_EQ(triggerCount(), 6);
    EXPECT_EQ(service.count(Repo::getChildDevicesQuery), 0);

    platform.clock().advance(1999ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(service.count(Repo::getChildDevicesQuery), 0);
    EXPECT_FALSE(cached());

    platform.clock().advance(1ms);
    const auto result = QCoro::waitFor(std::move(reload));
    ASSERT_TRUE(result.ok()) << result.what();
    ASSERT_EQ(result.value->size(), 2);
    EXPECT_EQ(result.value->at(1).id, "d2");
    EXPECT_EQ(service.count(Repo::getChildDevicesQuery), 1);
    EXPECT_EQ(Repo::readCachedChildDevices(defaults(), "cached_child_devices"), *result.value);

    // The variables named each device once per trigger.
    QStringList asked;
    for (const auto& request : service.graphQLRequests()) {
        const QJsonObject body = FakeAccountService::bodyOf(request);
        if (body.contains("variables"))
            asked << body.value("variables").toObject().value("deviceId").toString();
    }
    asked.sort();
    EXPECT_EQ(asked, QStringList({"d1", "d1", "d1", "d2", "d2", "d2"}));
}

TEST_F(ChildDeviceRepositoryTest, AReloadWhoseListFailsThrowsAfterThePause)
{
    answerTriggers(Answer::data(syncData("triggerPermissionSync", succeeded(true))),
                   Answer::data(syncData("triggerDnsSync", succeeded(true))),
                   Answer::data(syncData("triggerInstalledAppsSync", succeeded(true))));
    service.answer(Repo::getChildDevicesQuery, failure("boom"));
    defaults().set("cached_child_devices", QByteArray("[]"));
    auto reload = captureTask(repository.syncAndReload({"d1"}));
    ASSERT_TRUE(eventually([&] { return onlyThePauseIsPending(); }));
    platform.clock().advance(Repo::reloadPause);
    const auto result = QCoro::waitFor(std::move(reload));
    const auto error = result.errorAs<GraphQLError>();
    ASSERT_TRUE(error) << result.what();
    EXPECT_EQ(error->message(), "boom");
    EXPECT_EQ(cached(), QByteArray("[]"));
}
