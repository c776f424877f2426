#include "organisation/OrgStatusReports.h"

#include "organisation/OrgQueries.h"
#include "safe-internet/SafeInternetStatus.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "OrgTestWorld.h"
#include "safe-internet/SafeInternetMonitorSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace std::chrono_literals;
using platform::NotificationAuthorization;

namespace {

const QString permissionsQuery = QString::fromLatin1(OrgQueries::permissionStatus);
const QString dnsQuery = QString::fromLatin1(OrgQueries::dnsSettings);

struct ReportsFixture : OrgTestWorld {
    // Reports on another platform's clock and defaults (the Safe Internet rig's) when given, through this
    // world's fake.
    explicit ReportsFixture(platform::Clock* otherClock = nullptr, platform::Defaults* otherDefaults = nullptr)
    {
        platform::Clock& clock = otherClock ? *otherClock : t.clock();
        platform::Defaults& defaults = otherDefaults ? *otherDefaults : t->standardDefaults();
        EXPECT_TRUE(started);
        answerPermissions(true);
        service.answer(dnsQuery, success("updateDeviceDnsSettings"));
        OrgSyncContext context = syncContext();
        reports = std::make_unique<OrgStatusReports>(
            OrgSyncContext{clock, defaults, context.client, context.role, context.hasAccessToken, context.hasRefreshToken,
                           context.deviceRecordId, context.uniform},
            OrgStatusReports::Sources{[this] { return trusted; }, [this] { return notifications; },
                                      [this] { return dnsState; }});
        QObject::connect(reports.get(), &OrgStatusReports::runFinished, [this] { ++runs; });
    }

    void answerPermissions(bool accepted)
    {
        service.answer(permissionsQuery,
                       FakeAccountService::Answer::data(QJsonObject{
                           {"updateDevicePermissionStatus", QJsonObject{{"success", accepted}, {"error", accepted ? QJsonValue() : "no"}}}}));
    }
    QStringList kinds(const QList<OrgStatusReports::StatusReport>& list)
    {
        QStringList out;
        for (const auto& report : list)
            out.append(GraphQLClient::operationName(report.query));
        return out;
    }
    // Runs events until `done` holds (at most 10 s of real time).
    template <typename Condition>
    bool pumpUntil(Condition done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    void runForced() { ASSERT_TRUE(awaitTask(reports->reportStatus(true)).ok()); }

    std::unique_ptr<OrgStatusReports> reports;
    bool trusted = true;
    NotificationAuthorization notifications = NotificationAuthorization::authorized;
    std::optional<OrgStatusReports::DnsState> dnsState =
        OrgStatusReports::DnsState{true, 0, QUrl("https://strong.example.net/dns-query")};
    int runs = 0;
};

} // namespace

TEST(OrgStatusReports, WhatIsBuiltFollowsTheRoleTheSessionAndTheRecordId)
{
    ReportsFixture f;
    f.role = DeviceRole::fleet;
    EXPECT_EQ(f.kinds(f.reports->dueStatusReports(false)), QStringList{"UpdateDevicePermissionStatus"});
    f.role = DeviceRole::familyChild;
    EXPECT_EQ(f.kinds(f.reports->dueStatusReports(false)),
              (QStringList{"UpdateDevicePermissionStatus", "UpdateDeviceDnsSettings"}));
    f.accessToken = false; // a refresh token alone still counts as a session
    EXPECT_EQ(f.reports->statusRecordId(), "rec-1");
    f.refreshToken = false;
    EXPECT_TRUE(f.reports->dueStatusReports(true).isEmpty());
    f.accessToken = true;
    f.recordId.reset();
    EXPECT_TRUE(f.reports->dueStatusReports(true).isEmpty());
    f.recordId = "rec-1";
    f.role = DeviceRole::personal;
    EXPECT_TRUE(f.reports->dueStatusReports(true).isEmpty());
}

TEST(OrgStatusReports, PermissionEntriesAndTheirFingerprint)
{
    const struct {
        bool trusted;
        NotificationAuthorization notifications;
        const char* fingerprint;
        const char* notificationDescription;
    } cases[] = {
        {true, NotificationAuthorization::authorized, "r|ACCESSIBILITY=GRANTED,NOTIFICATION=GRANTED", "Notification permission granted"},
        {false, NotificationAuthorization::provisional, "r|ACCESSIBILITY=DENIED,NOTIFICATION=GRANTED", "Notification permission granted"},
        {true, NotificationAuthorization::notDetermined, "r|ACCESSIBILITY=GRANTED,NOTIFICATION=DENIED", "Notification permission denied"},
        {true, NotificationAuthorization::denied, "r|ACCESSIBILITY=GRANTED,NOTIFICATION=DENIED", "Notification permission denied"},
        {true, NotificationAuthorization::ephemeral, "r|ACCESSIBILITY=GRANTED,NOTIFICATION=UNKNOWN", "Notification permission unknown"},
    };
    for (const auto& c : cases) {
        const QJsonArray entries = OrgStatusReports::permissionStatuses(c.trusted, c.notifications);
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(OrgStatusReports::permissionsFingerprint("r", entries), c.fingerprint);
        EXPECT_EQ(entries[0].toObject().value("description").toString(),
                  c.trusted ? "Accessibility service enabled" : "Accessibility service not enabled");
        EXPECT_EQ(entries[1].toObject().value("description").toString(), c.notificationDescription);
        EXPECT_TRUE(entries[1].toObject().value("isRequired").toBool());
    }
}

TEST(OrgStatusReports, TheDnsHostIsTheResolversOnlyWhileSafeInternetFilters)
{
    ReportsFixture f;
    const QUrl resolver("https://strong.example.net/dns-query");
    const struct {
        const char* name;
        std::optional<bool> profileOn;
        std::optional<OrgStatusReports::DnsState> state;
        const char* host;
    } cases[] = {
        {"profile key absent", std::nullopt, OrgStatusReports::DnsState{true, 0, resolver}, "none"},
        {"profile off", false, OrgStatusReports::DnsState{true, 0, resolver}, "none"},
        {"captive portal mode", true, OrgStatusReports::DnsState{false, 0, resolver}, "none"},
        {"bypassed", true, OrgStatusReports::DnsState{true, 2, resolver}, "none"},
        {"one failed check", true, OrgStatusReports::DnsState{true, 1, resolver}, "strong.example.net"},
        {"no resolver", true, OrgStatusReports::DnsState{true, 0, std::nullopt}, "none"},
        {"no monitor", true, std::nullopt, "none"},
    };
    for (const auto& c : cases) {
        if (c.profileOn)
            f.defaults().set(OrgStatusReports::profileOnKey, *c.profileOn);
        else
            f.defaults().remove(OrgStatusReports::profileOnKey);
        f.dnsState = c.state;
        EXPECT_EQ(f.reports->dnsHost(), c.host) << c.name;
    }
    f.role = DeviceRole::familyChild;
    const auto reports = f.reports->dueStatusReports(true);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1].fingerprint, "rec-1|none");
    EXPECT_EQ(reports[1].variables, (QJsonObject{{"deviceId", "rec-1"}, {"dnsUrl", "none"}}));
}

TEST(OrgStatusReports, AReportIsDueWhenChangedADayOldOrDatedAhead)
{
    ReportsFixture f;
    const QString fingerprint = "rec-1|ACCESSIBILITY=GRANTED,NOTIFICATION=GRANTED";
    f.defaults().set(OrgStatusReports::permissionsFingerprintKey, fingerprint);
    const struct {
        const char* name;
        std::optional<std::chrono::seconds> sentAgo;
        bool due;
    } cases[] = {
        {"ten hours old", 10h, false}, {"twenty-five hours old", 25h, true}, {"dated ahead", -1h, true},
        {"no date", std::nullopt, true},
    };
    for (const auto& c : cases) {
        if (c.sentAgo)
            f.defaults().set(OrgStatusReports::permissionsSentKey, f.now().addSecs(-c.sentAgo->count()));
        else
            f.defaults().remove(OrgStatusReports::permissionsSentKey);
        EXPECT_EQ(f.reports->dueStatusReports(false).size(), c.due ? 1 : 0) << c.name;
        EXPECT_EQ(f.reports->dueStatusReports(true).size(), 1) << c.name;
    }
    f.defaults().set(OrgStatusReports::permissionsSentKey, f.now());
    f.trusted = false; // the content changed
    EXPECT_EQ(f.reports->dueStatusReports(false).size(), 1);
}

TEST(OrgStatusReports, AnUnforcedRunWaitsOnTheClockAndASecondCallReturnsAtOnce)
{
    ReportsFixture f;
    f.role = DeviceRole::familyChild;
    f.defaults().set(OrgStatusReports::profileOnKey, true);
    f.draw = 0.25; // 30 of the 120 seconds

    auto run = captureTask(f.reports->reportStatus(false));
    EXPECT_TRUE(f.reports->isReportingStatus());
    EXPECT_EQ(f.draws, (QList<std::pair<double, double>>{{0, 120}}));
    EXPECT_TRUE(awaitTask(f.reports->reportStatus(true)).ok()); // dropped, even forced
    f.t.clock().advance(29s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.service.graphQLRequests().isEmpty());

    f.t.clock().advance(1s);
    ASSERT_TRUE(QCoro::waitFor(run).ok());
    EXPECT_EQ(f.operations(), (QStringList{"UpdateDevicePermissionStatus", "UpdateDeviceDnsSettings"}));
    EXPECT_EQ(f.variablesOf(dnsQuery).first(), (QJsonObject{{"deviceId", "rec-1"}, {"dnsUrl", "strong.example.net"}}));
    EXPECT_EQ(f.defaults().string(OrgStatusReports::dnsFingerprintKey), "rec-1|strong.example.net");
    EXPECT_EQ(f.defaults().date(OrgStatusReports::dnsSentKey), f.now());
    EXPECT_FALSE(f.reports->isReportingStatus());

    // Nothing changed: an unforced run sends nothing and does not wait; a forced one sends both at once.
    EXPECT_TRUE(awaitTask(f.reports->reportStatus(false)).ok());
    EXPECT_EQ(f.service.graphQLRequests().size(), 2);
    f.runForced();
    EXPECT_EQ(f.service.graphQLRequests().size(), 4);
    EXPECT_EQ(f.draws.size(), 1);
}

TEST(OrgStatusReports, ARefusedReportIsNotRetriedInTheRunAndIsDueAtTheNext)
{
    ReportsFixture f;
    f.answerPermissions(false);
    f.runForced();
    EXPECT_EQ(f.operations(), QStringList{"UpdateDevicePermissionStatus"});
    EXPECT_FALSE(f.defaults().contains(OrgStatusReports::permissionsFingerprintKey));
    EXPECT_FALSE(f.defaults().contains(OrgStatusReports::permissionsSentKey));
    EXPECT_EQ(f.reports->dueStatusReports(false).size(), 1);

    f.answerPermissions(true);
    f.runForced();
    EXPECT_EQ(f.defaults().string(OrgStatusReports::permissionsFingerprintKey),
              "rec-1|ACCESSIBILITY=GRANTED,NOTIFICATION=GRANTED");
}

TEST(OrgStatusReports, ReportsBuiltForAnOldRecordIdAreRebuiltUnderTheNewOneInTheSameRun)
{
    ReportsFixture f;
    auto run = captureTask(f.reports->reportStatus(false));
    f.recordId = "rec-2";
    f.t.clock().advance(60s);
    ASSERT_TRUE(QCoro::waitFor(run).ok());
    ASSERT_EQ(f.variablesOf(permissionsQuery).size(), 1);
    EXPECT_EQ(f.variablesOf(permissionsQuery).first().value("deviceId").toString(), "rec-2");
    EXPECT_TRUE(f.defaults().string(OrgStatusReports::permissionsFingerprintKey)->startsWith("rec-2|"));
}

// Each permission change that the rest of the application reports starts one unforced run: the
// accessibility answer, the Safe Internet status turning on and off, and the monitor's filtering flipping.
TEST(OrgStatusReports, EachPermissionChangeStartsOneUnforcedRun)
{
    {
        ReportsFixture f;
        f.draw = 1.0; // the longest wait: the run sends as the clock reaches 120 s
        f.t->simulatedAccessibility().setTrusted(true);
        AccessibilityPermissionManager permission(f.t->simulatedAccessibility(), f.defaults(), f.t->defaultCenter(), f.t.clock());
        permission.setStatusReport([&](bool forced) { f.reports->start(forced); });
        f.trusted = false;
        permission.setPermission(false);
        ASSERT_TRUE(f.pumpUntil([&] { return f.reports->isReportingStatus(); }));
        f.t.clock().advance(120s);
        ASSERT_TRUE(f.pumpUntil([&] { return f.runs == 1; }));
        EXPECT_EQ(f.draws.size(), 1);
        ASSERT_EQ(f.variablesOf(permissionsQuery).size(), 1);
        EXPECT_EQ(f.variablesOf(permissionsQuery).first().value("permissions").toArray().first().toObject().value("status"),
                  "DENIED");
    }
    {
        ReportsFixture f;
        f.draw = 1.0;
        f.role = DeviceRole::familyChild;
        ResolverStore store(f.defaults(), f.t.clock());
        store.setServers(resolverPresets());
        for (const Resolver& resolver : resolverPresets()) {
            if (resolver.level == ProtectionLevel::strong)
                store.setUsedID(resolver.id);
        }
        f.dnsState = OrgStatusReports::DnsState{true, 0, QUrl("https://strong.veskdns.quorle.com/dns-query")};
        f.t->simulatedDnsSettingsManager().setStored(platform::SimulatedDnsSettingsManager::Stored{
            platform::DnsOverHttpsSettings{{}, QUrl("https://strong.veskdns.quorle.com/dns-query")}, {}, false});
        SafeInternetStatus status(f.t.clock(), f.defaults(), f.t->simulatedDnsSettingsManager(), f.t->defaultCenter());
        status.setStatusReport([&](bool forced) { f.reports->start(forced); });
        status.start();
        for (int i = 0; i < 5; ++i) // settle the first read (no report: nothing changed)
            QCoreApplication::processEvents();
        EXPECT_EQ(f.draws.size(), 0);

        f.t->simulatedDnsSettingsManager().setEnabledByUser(true); // on
        ASSERT_TRUE(f.pumpUntil([&] { return f.reports->isReportingStatus(); }));
        f.t.clock().advance(120s);
        ASSERT_TRUE(f.pumpUntil([&] { return f.runs == 1; }));
        EXPECT_EQ(f.variablesOf(dnsQuery).last().value("dnsUrl").toString(), "strong.veskdns.quorle.com");

        store.setUsedID(std::nullopt); // off
        status.refresh();
        ASSERT_TRUE(f.pumpUntil([&] { return f.reports->isReportingStatus(); }));
        f.t.clock().advance(120s);
        ASSERT_TRUE(f.pumpUntil([&] { return f.runs == 2; }));
        EXPECT_EQ(f.variablesOf(dnsQuery).last().value("dnsUrl").toString(), "none");
        EXPECT_EQ(f.draws.size(), 2);
    }
    {
        safe_internet_test::MonitorRig rig;
        ASSERT_TRUE(rig.started);
        ReportsFixture f(&rig.t.clock(), &rig.t->standardDefaults());
        f.role = DeviceRole::familyChild;
        rig.t->standardDefaults().set(OrgStatusReports::profileOnKey, true);
        auto monitor = rig.makeMonitor();
        f.dnsState = std::nullopt;
        SafeInternetMonitor* watched = monitor.get();
        f.reports = std::make_unique<OrgStatusReports>(
            OrgSyncContext{rig.t.clock(), rig.t->standardDefaults(), *f.client, [] { return DeviceRole::familyChild; },
                           [] { return true; }, [] { return true; }, [] { return std::optional<QString>("rec-1"); },
                           [&](double low, double high) {
                               f.draws.append({low, high});
                               return low;
                           }},
            OrgStatusReports::Sources{[] { return true; }, [] { return NotificationAuthorization::authorized; },
                                      [watched] { return OrgStatusReports::Sources::stateOf(watched); }});
        QObject::connect(f.reports.get(), &OrgStatusReports::runFinished, [&] { ++f.runs; });
        monitor->setStatusReport([&](bool forced) { f.reports->start(forced); });

        rig.lookup->filtered = false; // filtering is bypassed: after two ticks the Mac counts as bypassed
        monitor->start();
        rig.settle(*monitor);
        rig.advance(*monitor, 60s);
        ASSERT_TRUE(f.pumpUntil([&] { return f.runs == 1; }));
        EXPECT_EQ(f.draws.size(), 1);
        EXPECT_EQ(f.variablesOf(dnsQuery).last().value("dnsUrl").toString(), "none");

        rig.lookup->filtered = true; // filtered again
        rig.advance(*monitor, 60s);
        ASSERT_TRUE(f.pumpUntil([&] { return f.runs == 2; }));
        EXPECT_EQ(f.draws.size(), 2);
        EXPECT_EQ(f.variablesOf(dnsQuery).last().value("dnsUrl").toString(), rig.resolver.url().host());
    }
}
