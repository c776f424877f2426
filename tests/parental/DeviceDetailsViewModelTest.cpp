#include "DeviceDetailsTestSupport.h"

#include "parental/DeviceDetailsViewModel.h"
#include "parental/DeviceDisplay.h"
#include "platform/Defaults.h"

#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString cacheKey = QStringLiteral("cached_permissions_dev-1");

// A details page's model over the fake repository, the test platform's standard defaults and its manual
// clock.
struct DetailsWorld {
    explicit DetailsWorld(ChildDevice device = sampleDevice())
    {
        model = std::make_unique<DeviceDetailsViewModel>(std::move(device), environment());
    }
    DeviceDetailsViewModel::Environment environment()
    {
        return {&repository, &defaults(), &platform.clock()};
    }
    platform::Defaults& defaults() { return platform->standardDefaults(); }
    void cache(const QByteArray& data) { defaults().set(cacheKey, data); }
    void cache(const DevicePermissionStatus& status)
    {
        cache(QJsonDocument(status.toJson()).toJson(QJsonDocument::Compact));
    }
    std::optional<DevicePermissionStatus> cached()
    {
        const std::optional<QByteArray> data = defaults().data(cacheKey);
        if (!data)
            return std::nullopt;
        return DevicePermissionStatus::fromJson(QJsonDocument::fromJson(*data).object());
    }
    // Runs an operation that finishes without the event loop (nothing held).
    static void run(QCoro::Task<void> task) { QCoro::waitFor(std::move(task)); }

    TestPlatform platform;
    FakeChildDevices repository;
    std::unique_ptr<DeviceDetailsViewModel> model;
};

// Starts a sync whose three requests answer at once, so that the countdown runs.
void syncNow(DetailsWorld& w)
{
    DetailsWorld::run(w.model->syncDevice());
    ASSERT_EQ(w.model->syncCountdown(), 10);
}

QStringList triggerCalls(const QStringList& calls)
{
    return calls.filter(QStringLiteral("trigger"));
}

} // namespace

TEST(DeviceDetailsViewModel, WithoutCacheOrStatusItWaitsThenShowsTheFourDefaults)
{
    DetailsWorld w;
    w.repository.hold = true;
    QSignalSpy syncing(w.model.get(), &DeviceDetailsViewModel::isSyncingChanged);
    StdoutCapture out;
    auto load = w.model->loadPermissions();
    EXPECT_TRUE(w.model->isSyncing());
    EXPECT_TRUE(w.model->property("showsLoading").toBool());
    w.repository.gate.release();
    QCoro::waitFor(std::move(load));
    const QString log = out.finish();

    EXPECT_FALSE(w.model->isSyncing());
    EXPECT_EQ(syncing.count(), 2);
    EXPECT_FALSE(w.model->permissionStatus());
    EXPECT_FALSE(w.cached());
    EXPECT_EQ(w.repository.calls, QStringList{"permissions:dev-1"});
    EXPECT_TRUE(log.contains("[DeviceDetails] Fetched permission status: 0 permissions\n"));
    EXPECT_TRUE(log.contains("[DeviceDetails] No permission status found for device: dev-1\n"));

    const QList<PermissionInfo> expected{
        {PermissionType::notification, PermissionGrantStatus::unknown, true, QStringLiteral("Notification permission")},
        {PermissionType::accessibility, PermissionGrantStatus::unknown, true, QStringLiteral("Accessibility service")},
        {PermissionType::usageStats, PermissionGrantStatus::unknown, true, QStringLiteral("Usage stats permission")},
        {PermissionType::batteryOptimization, PermissionGrantStatus::unknown, true,
         QStringLiteral("Battery optimization disabled")},
    };
    EXPECT_EQ(w.model->displayedPermissions(), expected);
}

TEST(DeviceDetailsViewModel, AnEmptyPermissionListShowsTheDefaults)
{
    for (const bool fromCache : {true, false}) {
        SCOPED_TRACE(fromCache ? "cached" : "fetched");
        DetailsWorld w;
        DevicePermissionStatus empty = sampleStatus();
        empty.permissions.clear();
        if (fromCache)
            w.cache(empty);
        else
            w.repository.status = empty;
        DetailsWorld::run(w.model->loadPermissions());
        ASSERT_TRUE(w.model->permissionStatus());
        EXPECT_TRUE(w.model->permissionStatus()->permissions.isEmpty());
        EXPECT_EQ(w.model->displayedPermissions(), DeviceDetailsViewModel::defaultPermissions());
    }
}

TEST(DeviceDetailsViewModel, TheCachedStatusShowsAtOnceAndTheFetchedOneReplacesItInTheCache)
{
    DetailsWorld w;
    DevicePermissionStatus old = sampleStatus();
    old.permissions = {{PermissionType::dnd, PermissionGrantStatus::denied, false, std::nullopt}};
    old.lastUpdated.reset();
    w.cache(old);
    w.repository.status = sampleStatus();
    w.repository.hold = true;
    QSignalSpy syncing(w.model.get(), &DeviceDetailsViewModel::isSyncingChanged);
    StdoutCapture out;

    auto load = w.model->loadPermissions();
    EXPECT_EQ(w.model->permissionStatus(), old);
    EXPECT_FALSE(w.model->isSyncing());
    EXPECT_FALSE(w.model->property("showsLoading").toBool());
    w.repository.gate.release();
    QCoro::waitFor(std::move(load));
    const QString log = out.finish();

    EXPECT_EQ(w.model->permissionStatus(), sampleStatus());
    EXPECT_EQ(w.cached(), sampleStatus());
    EXPECT_EQ(w.model->displayedPermissions(), sampleStatus().permissions);
    EXPECT_EQ(syncing.count(), 0);
    EXPECT_TRUE(log.contains("[DeviceDetails] Loaded permissions from cache for device: dev-1\n"));
    EXPECT_TRUE(log.contains("[DeviceDetails] Fetched permission status: 3 permissions\n"));
    EXPECT_TRUE(log.contains("[DeviceDetails] Loaded 3 permissions for device: dev-1\n"));
}

TEST(DeviceDetailsViewModel, AStatusArrivingAfterTheAccountChangedIsNotCached)
{
    const std::optional<QString> none;
    const struct {
        const char* what;
        std::optional<QString> after;
        bool cached;
    } cases[] = {
        {"same account", QString("parent-1"), true},
        {"signed out during the fetch", none, false},
        {"another account by the answer", QString("parent-2"), false},
    };
    for (const auto& c : cases) {
        DetailsWorld w;
        std::optional<QString> account = QStringLiteral("parent-1");
        DeviceDetailsViewModel::Environment environment = w.environment();
        environment.signedInAccount = [&account] { return account; };
        w.model = std::make_unique<DeviceDetailsViewModel>(sampleDevice(), environment);
        w.repository.status = sampleStatus();
        w.repository.hold = true;
        auto load = w.model->loadPermissions();
        account = c.after;
        w.repository.gate.release();
        QCoro::waitFor(std::move(load));
        EXPECT_EQ(w.cached().has_value(), c.cached) << c.what;
    }
}

TEST(DeviceDetailsViewModel, AnUndecodableCacheEntryCountsAsNoneUntilAStatusReplacesIt)
{
    QJsonObject wrongStatus = sampleStatus().toJson();
    QJsonArray permissions = wrongStatus.value("permissions").toArray();
    QJsonObject first = permissions.at(0).toObject();
    first["status"] = "granted"; // lower case is not a raw value
    permissions[0] = first;
    wrongStatus["permissions"] = permissions;
    const QByteArray entries[] = {"not json", "[]", QJsonDocument(wrongStatus).toJson()};
    for (const QByteArray& entry : entries) {
        SCOPED_TRACE(entry.left(40).toStdString());
        for (const bool serviceHasStatus : {false, true}) {
            DetailsWorld w;
            w.cache(entry);
            if (serviceHasStatus)
                w.repository.status = sampleStatus();
            w.repository.hold = true;
            auto load = w.model->loadPermissions();
            EXPECT_TRUE(w.model->isSyncing());
            EXPECT_FALSE(w.model->permissionStatus());
            w.repository.gate.release();
            QCoro::waitFor(std::move(load));
            EXPECT_FALSE(w.model->isSyncing());
            if (serviceHasStatus) {
                EXPECT_EQ(w.cached(), sampleStatus());
            } else {
                EXPECT_EQ(w.defaults().data(cacheKey), entry) << "the entry stays in place";
                EXPECT_FALSE(w.model->permissionStatus());
            }
        }
    }
}

TEST(DeviceDetailsViewModel, AFailedFetchKeepsWhatWasShownAndLogsTheError)
{
    DetailsWorld w;
    w.cache(sampleStatus());
    w.repository.permissionsFail = true;
    StdoutCapture out;
    DetailsWorld::run(w.model->loadPermissions());
    const QString log = out.finish();
    EXPECT_EQ(w.model->permissionStatus(), sampleStatus());
    EXPECT_FALSE(w.model->isSyncing());
    EXPECT_TRUE(log.contains("[DeviceDetails] Error loading permissions: HTTP error: 500\n")) << log.toStdString();
    EXPECT_FALSE(log.contains("Fetched permission status"));
}

TEST(DeviceDetailsViewModel, SyncSendsTheThreeRequestsTogetherAndLogsTheirResults)
{
    using T = FakeChildDevices::Trigger;
    const struct {
        T permissions, dns, apps;
        const char* line;
    } cases[] = {
        {T::succeeds, T::succeeds, T::succeeds, "Sync results - Permissions: true, DNS: true, Apps: true"},
        {T::fails, T::refused, T::succeeds, "Sync results - Permissions: false, DNS: false, Apps: true"},
        {T::fails, T::fails, T::fails, "Sync results - Permissions: false, DNS: false, Apps: false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        DetailsWorld w;
        w.repository.permissionTrigger = c.permissions;
        w.repository.dnsTrigger = c.dns;
        w.repository.appsTrigger = c.apps;
        w.repository.hold = true;
        StdoutCapture out;
        auto sync = w.model->syncDevice();
        // All three are out before any answers.
        EXPECT_EQ(w.repository.calls,
                  (QStringList{"triggerPermission:dev-1", "triggerDns:dev-1", "triggerApps:dev-1"}));
        EXPECT_TRUE(w.model->isSyncingPermissions());
        EXPECT_FALSE(w.model->property("canSync").toBool());
        EXPECT_EQ(w.model->syncCountdown(), 0);
        w.repository.gate.release();
        QCoro::waitFor(std::move(sync));
        const QString log = out.finish();
        EXPECT_TRUE(log.contains(QStringLiteral("[DeviceDetails] ") + c.line + "\n")) << log.toStdString();
        EXPECT_FALSE(w.model->isSyncingPermissions());
        EXPECT_EQ(w.model->syncCountdown(), 10);
        EXPECT_TRUE(w.model->isCountingDown());
    }
}

TEST(DeviceDetailsViewModel, NoRequestGoesOutWhileTheCountdownRuns)
{
    DetailsWorld w;
    syncNow(w);
    w.repository.calls.clear();
    for (int remaining = 10; remaining >= 1; --remaining) {
        ASSERT_EQ(w.model->syncCountdown(), remaining);
        DetailsWorld::run(w.model->syncDevice());
        w.model->requestSyncDevice();
        EXPECT_FALSE(w.model->property("canSync").toBool());
        EXPECT_EQ(w.model->syncCountdown(), remaining);
        w.platform.clock().advance(1s);
    }
    EXPECT_TRUE(w.repository.calls.isEmpty()) << w.repository.calls.join(", ").toStdString();
    // At 0 a new request is accepted again, and restarts the countdown.
    EXPECT_EQ(w.model->syncCountdown(), 0);
    EXPECT_TRUE(w.model->property("canSync").toBool());
    DetailsWorld::run(w.model->syncDevice());
    EXPECT_EQ(triggerCalls(w.repository.calls).size(), 3);
    EXPECT_EQ(w.model->syncCountdown(), 10);
}

TEST(DeviceDetailsViewModel, TheReloadFollowsOnceOnTheEleventhTick)
{
    DetailsWorld w;
    DevicePermissionStatus fresh = sampleStatus();
    fresh.lastUpdated = QStringLiteral("2026-03-05T08:00:00Z");
    w.repository.status = fresh;
    ChildDevice renamed = sampleDevice();
    renamed.deviceName = QStringLiteral("Pixel 9");
    renamed.dnsUrl = QStringLiteral("https://dns.example.net/q/abc");
    w.repository.devices = {sampleDevice(QStringLiteral("dev-2")), renamed};
    QSignalSpy countdown(w.model.get(), &DeviceDetailsViewModel::syncCountdownChanged);
    syncNow(w);
    w.repository.calls.clear();

    w.platform.clock().advance(1s);
    EXPECT_EQ(w.model->syncCountdown(), 9);
    w.platform.clock().advance(9s);
    EXPECT_EQ(w.model->syncCountdown(), 0);
    EXPECT_TRUE(w.repository.calls.isEmpty());
    EXPECT_EQ(countdown.count(), 11); // 10, then 9 down to 0

    w.platform.clock().advance(1s);
    EXPECT_EQ(w.repository.calls, (QStringList{"permissions:dev-1", "devices"}));
    EXPECT_FALSE(w.model->isCountingDown());
    EXPECT_EQ(w.platform.clock().activeTimerCount(), 0);
    EXPECT_EQ(w.model->permissionStatus(), fresh);
    EXPECT_EQ(w.model->device(), renamed);

    w.platform.clock().advance(30s);
    EXPECT_EQ(w.repository.calls.size(), 2);
    EXPECT_EQ(w.model->syncCountdown(), 0);
}

TEST(DeviceDetailsViewModel, ARefreshKeepsTheDeviceWhenTheListLacksItOrFails)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing list" : "list without the device");
        DetailsWorld w;
        w.repository.devices = {sampleDevice(QStringLiteral("dev-10")), sampleDevice(QStringLiteral("DEV-1"))};
        w.repository.devicesFail = fails;
        QSignalSpy changed(w.model.get(), &DeviceDetailsViewModel::deviceChanged);
        StdoutCapture out;
        DetailsWorld::run(w.model->refreshDeviceData());
        const QString log = out.finish();
        EXPECT_EQ(w.model->device(), sampleDevice());
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(log.contains("[DeviceDetails] Error refreshing device data: Service unavailable\n"), fails)
            << log.toStdString();
    }
}

TEST(DeviceDetailsViewModel, ClosingThePageDuringTheCountdownStopsTheTimerAndReloadsNothing)
{
    DetailsWorld w;
    syncNow(w);
    w.platform.clock().advance(4s);
    EXPECT_EQ(w.platform.clock().activeTimerCount(), 1);
    w.repository.calls.clear();
    w.model.reset();
    EXPECT_EQ(w.platform.clock().activeTimerCount(), 0);
    w.platform.clock().advance(20s);
    EXPECT_TRUE(w.repository.calls.isEmpty());
}

TEST(DeviceDetailsViewModel, AModelClosedWhileItsRequestsWaitChangesNothingAfterwards)
{
    DetailsWorld w;
    w.repository.hold = true;
    w.repository.status = sampleStatus();
    auto load = w.model->loadPermissions();
    auto sync = w.model->syncDevice();
    w.model.reset();
    StdoutCapture out;
    w.repository.gate.release();
    QCoro::waitFor(std::move(load));
    QCoro::waitFor(std::move(sync));
    EXPECT_EQ(out.finish(), QString());
    EXPECT_FALSE(w.cached());
    EXPECT_EQ(w.platform.clock().activeTimerCount(), 0);
}

TEST(DeviceDetailsViewModel, VisibleAppsLeaveSystemAppsOutAndSortByLowerCasedNameStably)
{
    const struct {
        QList<InstalledApp> apps;
        QStringList expected; // package names
    } cases[] = {
        {{{"p.charlie", "charlie", false}, {"p.beta", "Beta", false}, {"p.alpha", "alpha", false}},
         {"p.alpha", "p.beta", "p.charlie"}},
        {{{"p.mail.1", "Mail", false}, {"p.mail.2", "mail", false}, {"p.aa", "Aa", false}},
         {"p.aa", "p.mail.1", "p.mail.2"}},
        {{{"p.mail.2", "mail", false}, {"p.mail.1", "Mail", false}}, {"p.mail.2", "p.mail.1"}},
        {{{"p.sys", "System UI", true}, {"p.zed", "Zed", false}, {"p.empty", "", false}}, {"p.empty", "p.zed"}},
        {{{"p.sys", "System UI", true}}, {}},
    };
    for (const auto& c : cases) {
        ChildDevice device = sampleDevice();
        device.installedApps = c.apps;
        DetailsWorld w(device);
        QStringList shown;
        for (const InstalledApp& app : w.model->visibleApps())
            shown << app.packageName;
        EXPECT_EQ(shown, c.expected);
    }
}

TEST(DeviceDetailsViewModel, AnAppWithoutANameShowsItsPackageName)
{
    ChildDevice device = sampleDevice();
    device.installedApps = {{"org.quiet.reader", "", false}, {"com.example.atlas", "Atlas", false}};
    DetailsWorld w(device);
    const QVariantList apps = w.model->property("visibleApps").toList();
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps.at(0).toMap().value("displayName"), "org.quiet.reader");
    EXPECT_EQ(apps.at(0).toMap().value("initial"), "O");
    EXPECT_EQ(apps.at(1).toMap().value("displayName"), "Atlas");
    EXPECT_EQ(apps.at(1).toMap().value("initial"), "A");
}

TEST(DeviceDetailsViewModel, PermissionRowsTakeTheTypesDefaultDescriptionAndTheGrantsMark)
{
    DetailsWorld w;
    w.repository.status = sampleStatus();
    DetailsWorld::run(w.model->loadPermissions());
    const QVariantList rows = w.model->property("displayedPermissions").toList();
    ASSERT_EQ(rows.size(), 3);
    const QVariantMap expected[] = {
        {{"type", "NOTIFICATION"}, {"label", "Notifications"}, {"description", "Notification permission granted"},
         {"isRequired", true}, {"status", "GRANTED"}, {"symbol", "checkmark"}, {"colorName", "green"}},
        {{"type", "OVERLAY"}, {"label", "Display Over Apps"}, {"description", "Needed for the block screen"},
         {"isRequired", false}, {"status", "DENIED"}, {"symbol", "minus"}, {"colorName", "red"}},
        {{"type", "ADMIN"}, {"label", "Device Admin"}, {"description", "Device administrator"},
         {"isRequired", true}, {"status", "UNKNOWN"}, {"symbol", "questionmark"}, {"colorName", "orange"}},
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows.at(i).toMap(), expected[i]) << i;
}

TEST(DeviceDetailsViewModel, WithoutAnEnvironmentNothingIsSentOrStored)
{
    DeviceDetailsViewModel::setSharedEnvironment(std::nullopt);
    DeviceDetailsViewModel model;
    model.setProperty("device", sampleDevice().toJson().toVariantMap());
    ASSERT_TRUE(model.device());
    DetailsWorld::run(model.loadPermissions());
    DetailsWorld::run(model.syncDevice());
    model.requestSyncDevice();
    EXPECT_FALSE(model.isSyncing());
    EXPECT_EQ(model.syncCountdown(), 0);
    EXPECT_FALSE(model.permissionStatus());
    EXPECT_EQ(model.displayedPermissions().size(), 4);
}

TEST(DeviceDetailsViewModel, AModelMadeFromQmlKeepsTheFirstDeviceThatDecodes)
{
    DetailsWorld w;
    DeviceDetailsViewModel::setSharedEnvironment(w.environment());
    DeviceDetailsViewModel model;
    QVariantMap broken = sampleDevice().toJson().toVariantMap();
    broken.remove("installedApps");
    model.setProperty("device", broken);
    EXPECT_FALSE(model.device());
    EXPECT_FALSE(model.property("hasDevice").toBool());
    model.setProperty("device", sampleDevice().toJson().toVariantMap());
    EXPECT_EQ(model.device(), sampleDevice());
    model.setProperty("device", sampleDevice(QStringLiteral("dev-9")).toJson().toVariantMap());
    EXPECT_EQ(model.device(), sampleDevice());
    EXPECT_EQ(model.permissionCacheKey(), cacheKey);
    DetailsWorld::run(model.syncDevice());
    EXPECT_EQ(triggerCalls(w.repository.calls).size(), 3);
    DeviceDetailsViewModel::setSharedEnvironment(std::nullopt);
}

TEST(DeviceDisplay, TheUpdatedDateParsesInternetDateTimesWithOrWithoutFractions)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QTimeZone utc = QTimeZone::utc();
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"2026-03-04T10:15:30.250Z", "Mar 4, 2026 10:15\u202FAM"},
        {"2026-03-04T10:15:30Z", "Mar 4, 2026 10:15\u202FAM"},
        {"2026-03-04T12:15:30+02:00", "Mar 4, 2026 10:15\u202FAM"},
        {"2026-03-04T10:15:30", "2026-03-04T10:15:30"}, // no zone: not an internet date-time
        {"2026-03-04", "2026-03-04"},
        {"yesterday", "yesterday"},
        {"", ""},
    };
    for (const auto& c : cases) {
        QString expected = QString::fromUtf8(c.shown);
        QString shown = DeviceDisplay::updatedDateText(QString::fromUtf8(c.text), english, utc);
        // Some locale data write a plain space before AM.
        shown.replace(QChar(0x202F), QLatin1Char(' '));
        expected.replace(QChar(0x202F), QLatin1Char(' '));
        EXPECT_EQ(shown, expected) << c.text;
    }
    // In the user's zone.
    EXPECT_TRUE(DeviceDisplay::updatedDateText("2026-03-04T23:30:00Z", english, QTimeZone("Asia/Tokyo"))
                    .startsWith("Mar 5, 2026"));
}

TEST(DeviceDisplay, DeviceTypesMapToTheirSymbolAndPlatformLabel)
{
    const struct {
        DeviceType type;
        const char* symbol;
        const char* label;
    } cases[] = {
        {DeviceType::android, "iphone", "Android"}, {DeviceType::ios, "iphone", "iOS"},
        {DeviceType::mac, "desktopcomputer", "Mac"}, {DeviceType::web, "globe", "Web"},
        {DeviceType::desktop, "desktopcomputer", "Desktop"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceDisplay::deviceSymbol(c.type), c.symbol);
        EXPECT_EQ(DeviceDisplay::platformLabel(c.type), c.label);
        EXPECT_EQ(DeviceDisplayText::platformLabel(deviceTypeRawValue(c.type)), c.label);
    }
    EXPECT_EQ(DeviceDisplayText::platformLabel("ios"), QString());
}

TEST(DeviceDisplay, AnInitialIsTheFirstCharacterUpperCased)
{
    const struct {
        QString name;
        QString initial;
    } cases[] = {
        {"", ""},
        {"lina", "L"},
        {QString::fromUtf8("éva"), QString::fromUtf8("É")},
        {QString::fromUtf8("e\u0301va"), QString::fromUtf8("E\u0301")},
        {QString::fromUtf8("\U0001F600 smile"), QString::fromUtf8("\U0001F600")},
        {QString::fromUtf8("ليلى"), QString::fromUtf8("ل")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceDisplay::initial(c.name), c.initial) << c.name.toStdString();
}
