#include "blocking/OrgPolicy.h"
#include "account/OrgSyncService.h"
#include "blocking/BlockingServices.h"

#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "blocking/EmergencyPass.h"
#include "blocking/InstalledApps.h"
#include "platform/PropertyList.h"
#include "BlockingTestSupport.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Set = QSet<QString>;

// Monday 2026-01-05 09:00 UTC is the test clock's start; this is the Friday of that week.
const QDate friday(2026, 1, 9);

QDateTime at(QDate date, int hour, int minute, const QTimeZone& zone = QTimeZone::utc())
{
    return QDateTime(date, QTime(hour, minute), zone);
}

// A daily session's times count by their hour and minute in the user's time zone.
PCSchedule daily(const QString& id, QTime start, QTime end, std::optional<QSet<Day>> days = std::nullopt,
                 const QTimeZone& zone = QTimeZone::utc())
{
    PCSchedule schedule;
    schedule.id = id;
    schedule.name = id;
    schedule.type = ScheduleType::daily;
    schedule.startTime = QDateTime(QDate(2026, 1, 1), start, zone);
    schedule.endTime = QDateTime(QDate(2026, 1, 1), end, zone);
    schedule.selectedDays = days;
    return schedule;
}

PCSchedule alltime(const QString& id)
{
    PCSchedule schedule = instantSession(id, at(QDate(2026, 1, 1), 0, 0), at(QDate(2026, 1, 1), 0, 0));
    schedule.type = ScheduleType::alltime;
    return schedule;
}

OrgAppBlocks::Window window(PCSchedule schedule, QStringList apps, QStringList hosts = {})
{
    return OrgAppBlocks::Window{std::move(schedule), std::move(apps), std::move(hosts)};
}

void writeAppBundle(const QString& path, const QString& bundleID)
{
    ASSERT_TRUE(QDir().mkpath(path + "/Contents"));
    QFile file(path + "/Contents/Info.plist");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*plist::toXml(QVariantMap{{"CFBundleIdentifier", bundleID}}));
}

// The policy over a private platform, with the role stored in its keychain before the role state reads it.
struct PolicyFixture {
    explicit PolicyFixture(DeviceRole role = DeviceRole::fleet)
    {
        EXPECT_TRUE(DeviceRoleStore(t->keychain()).write(role));
        roleState = std::make_unique<DeviceRoleState>(DeviceRoleStore(t->keychain()), defaults(), t->defaultCenter(), unlock);
        policy = std::make_unique<OrgPolicy>(defaults(), t.clock(), DeviceRoleStore(t->keychain()), *roleState, apps,
                                             t->defaultCenter());
        policy->setActiveAppBlockRules([this] { return rules; });
    }

    Defaults& defaults() { return t->standardDefaults(); }
    void storeWindows(const QList<OrgAppBlocks::Window>& windows)
    {
        defaults().set(OrgPolicy::customScheduleWindowsKey, OrgAppBlocks::encodeWindows(windows));
    }

    TestPlatform t;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roleState;
    InstalledApps apps{InstalledApps::searchRoots(t->paths()), t->simulatedWorkspace(), t.clock()};
    QList<OrgPolicy::AppRuleTargets> rules;
    std::unique_ptr<OrgPolicy> policy;
};

} // namespace

TEST(OrgPolicy, UsageLimitsAreReadOnlyWhenEveryValueIsAnInteger)
{
    const struct {
        const char* label;
        QVariant stored;
        QMap<QString, qint64> limits;
    } cases[] = {
        {"integers", QVariantMap{{"com.a", 30}, {"com.b", 0}}, {{"com.a", 30}, {"com.b", 0}}},
        {"two integers and a text", QVariantMap{{"com.a", 30}, {"com.b", 45}, {"com.c", "60"}}, {}},
        {"a real", QVariantMap{{"com.a", 30}, {"com.b", 45.0}}, {}},
        {"a Boolean", QVariantMap{{"com.a", true}}, {}},
        {"not a dictionary", QVariantList{30}, {}},
        {"empty", QVariantMap{}, {}},
        {"absent", QVariant(), {}},
    };
    for (const auto& c : cases) {
        PolicyFixture f;
        if (c.stored.isValid()) {
            ASSERT_TRUE(f.defaults().set(OrgPolicy::usageLimitsKey, c.stored)) << c.label;
        }
        EXPECT_EQ(f.policy->orgUsageLimits(), c.limits) << c.label;
    }
}

TEST(OrgPolicy, SwitchesAndGuardListsReadAsTheirDefaultsWhenMissingOrMistyped)
{
    const struct {
        QVariant stored;
        bool siteRequests;
    } siteCases[] = {
        {QVariant(), true}, {false, false}, {true, true}, {QString("false"), true}, {0, true},
    };
    for (const auto& c : siteCases) {
        PolicyFixture f;
        if (c.stored.isValid())
            f.defaults().set(OrgPolicy::siteRequestsKey, c.stored);
        EXPECT_EQ(f.policy->orgSiteRequestsEnabled(), c.siteRequests) << c.stored.toString().toStdString();
    }

    const struct {
        QVariant stored;
        Set read;
    } listCases[] = {
        {QVariantList{"whatsapp_status", "telegram_search", "whatsapp_status"}, {"whatsapp_status", "telegram_search"}},
        {QVariantList{"whatsapp_status", 1}, {}},
        {QString("whatsapp_status"), {}},
        {QVariant(), {}},
    };
    for (const auto& c : listCases) {
        PolicyFixture f;
        if (c.stored.isValid()) {
            f.defaults().set(OrgPolicy::enabledGuardsKey, c.stored);
            f.defaults().set(OrgPolicy::blockedAppsKey, c.stored);
        }
        EXPECT_EQ(f.policy->orgEnabledGuards(), c.read);
        EXPECT_EQ(f.policy->orgBlockedAppGuards(), c.read);
    }

    // Nothing is cached: the next read sees the write.
    PolicyFixture f;
    f.defaults().set(OrgPolicy::siteRequestsKey, false);
    EXPECT_FALSE(f.policy->orgSiteRequestsEnabled());
    f.defaults().set(OrgPolicy::siteRequestsKey, true);
    EXPECT_TRUE(f.policy->orgSiteRequestsEnabled());
}

TEST(OrgPolicy, WindowsTravelAsAJsonArrayAndUndecodableBytesStayUnderTheKey)
{
    const QList<OrgAppBlocks::Window> stored{
        window(daily("org-night", QTime(22, 0), QTime(6, 0), QSet<Day>{Day::friday}), {"com.a", "com.b"}, {"games.example"}),
        window(alltime("org-always"), {}, {}),
    };
    const QByteArray bytes = OrgAppBlocks::encodeWindows(stored);
    EXPECT_EQ(OrgAppBlocks::decodeWindows(bytes), stored);

    const QJsonObject json = QJsonDocument::fromJson(bytes).array().at(1).toObject();
    EXPECT_EQ(json.keys(), QStringList({"apps", "hosts", "schedule"}));
    EXPECT_EQ(json.value("apps"), QJsonArray());
    EXPECT_EQ(json.value("schedule").toObject(), alltime("org-always").toJson());

    const char* undecodable[] = {
        "not json",
        R"({"schedule":{}})",
        R"([{"apps":[],"hosts":[]}])",
        R"([{"schedule":{"id":"org-1"},"apps":[],"hosts":[]}])",
        R"([{"schedule":{"id":"org-1","name":"n","type":"alltime","startTime":0,"endTime":0},"hosts":[]}])",
        R"([{"schedule":{"id":"org-1","name":"n","type":"alltime","startTime":0,"endTime":0},"apps":[1],"hosts":[]}])",
    };
    for (const char* text : undecodable) {
        PolicyFixture f;
        f.defaults().set(OrgPolicy::customScheduleWindowsKey, QByteArray(text));
        EXPECT_TRUE(f.policy->windows().isEmpty()) << text;
        EXPECT_EQ(f.defaults().data(OrgPolicy::customScheduleWindowsKey), QByteArray(text)) << text;
    }
    const char* valid = R"([{"schedule":{"id":"org-1","name":"n","type":"alltime","startTime":0,"endTime":0},"apps":["x"],"hosts":[]}])";
    PolicyFixture f;
    f.defaults().set(OrgPolicy::customScheduleWindowsKey, QByteArray(valid));
    ASSERT_EQ(f.policy->windows().size(), 1);
    EXPECT_EQ(f.policy->windows()[0].apps, QStringList({"x"}));
    f.defaults().set(OrgPolicy::customScheduleWindowsKey, QString::fromLatin1(valid)); // text, not data
    EXPECT_TRUE(f.policy->windows().isEmpty());
}

TEST(OrgPolicy, ActiveWindowsFollowTheirSchedulesInTheClocksCalendar)
{
    PolicyFixture f;
    const QTimeZone tokyo("Asia/Tokyo");
    f.t.clock().setTimeZone(tokyo);
    const QDateTime now = at(friday, 14, 0); // Friday 23:00 in Tokyo
    f.t.clock().setNow(now);
    f.storeWindows({
        window(daily("org-night", QTime(22, 0), QTime(6, 0), QSet<Day>{Day::friday}, tokyo), {"night"}),
        window(instantSession("org-ended", now.addSecs(-3600), now.addSecs(-60)), {"ended"}),
        window(alltime("org-always"), {"always"}),
        window(instantSession("org-now", now.addSecs(-60), now.addSecs(60)), {"now"}),
        window(daily("org-evening", QTime(23, 0), QTime(23, 0), std::nullopt, tokyo), {"evening"}),
    });

    const auto activeApps = [&f](const QDateTime& date) {
        QStringList apps;
        for (const OrgAppBlocks::Window& w : f.policy->activeWindows(date))
            apps << w.apps;
        return apps;
    };
    EXPECT_EQ(activeApps(now), QStringList({"night", "always", "now", "evening"}));
    // 01:00 on the Saturday that follows, in Tokyo: Saturday is not selected.
    EXPECT_EQ(activeApps(at(friday.addDays(1), 1, 0, tokyo)), QStringList({"always"}));
    // 23:00 on Friday in UTC is 08:00 on Saturday in Tokyo.
    EXPECT_EQ(activeApps(at(friday, 23, 0)), QStringList({"always"}));
    // The end minute counts whole.
    EXPECT_EQ(activeApps(at(friday, 23, 0, tokyo).addSecs(59)), QStringList({"night", "always", "now", "evening"}));
    EXPECT_EQ(activeApps(at(friday, 23, 1, tokyo).addSecs(1)), QStringList({"night", "always"}));
}

TEST(OrgPolicy, BlockedAppsJoinRulesCustomAppsAndWindowsInForce)
{
    PolicyFixture f;
    f.rules = {{{"com.google.ios.youtube"}, {"youtube.com", "youtu.be"}},
               {{"ru.keepcoder.Telegram", "com.tdesktop.Telegram"}, {"telegram.org"}}};
    f.defaults().set(OrgPolicy::customBlockedAppsKey, QStringList{"com.custom"});
    f.defaults().set(OrgPolicy::customBlockedAppHostsKey, QStringList{"custom.example"});
    const QDateTime now = f.t.clock().now();
    f.storeWindows({
        window(instantSession("org-now", now.addSecs(-60), now.addSecs(60)), {"com.window", "com.skipped-too"}),
        window(instantSession("org-later", now.addSecs(600), now.addSecs(1200)), {"com.later"}),
        window(alltime("org-skipped"), {"com.skipped", "com.skipped-too", "com.custom"}),
    });
    EmergencyPassSkips(f.defaults(), f.t.clock()).mark({"org-skipped"}, now);

    const Set always{"com.google.ios.youtube", "ru.keepcoder.Telegram", "com.tdesktop.Telegram", "com.custom"};
    EXPECT_EQ(f.policy->orgAlwaysBlockedApps(), always);
    // The skipped window's own applications are missing, unless another rule blocks them.
    EXPECT_EQ(f.policy->orgBlockedApps(), always + Set({"com.window", "com.skipped-too"}));
    EXPECT_EQ(f.policy->orgRuleHosts(), Set({"youtube.com", "youtu.be", "telegram.org", "custom.example"}));

    // The skip holds for today only.
    f.t.clock().advance(std::chrono::hours(24));
    EXPECT_TRUE(f.policy->orgBlockedApps().contains("com.skipped"));
    EXPECT_FALSE(f.policy->orgBlockedApps().contains("com.window"));
}

TEST(OrgPolicy, LockedListsShowInstalledAppsAndLeaveOutCustomEntriesOnAChildsMac)
{
    const struct {
        DeviceRole role;
        QStringList lockedApps;
        Set lockedHosts;
    } cases[] = {
        {DeviceRole::fleet, {"com.custom", "com.rule"}, {"rule.example", "apphost.example", "site.example"}},
        {DeviceRole::personal, {"com.custom", "com.rule"}, {"rule.example", "apphost.example", "site.example"}},
        {DeviceRole::familyChild, {"com.rule"}, {"rule.example", "apphost.example"}},
    };
    for (const auto& c : cases) {
        PolicyFixture f(c.role);
        const QString applications = f.t->paths().fixed("/Applications");
        writeAppBundle(applications + "/Rule.app", "com.rule");
        writeAppBundle(applications + "/Custom.app", "com.custom");
        writeAppBundle(applications + "/Window.app", "com.window");
        f.rules = {{{"com.rule", "com.rule-not-installed"}, {"rule.example"}}};
        f.defaults().set(OrgPolicy::customBlockedAppsKey, QStringList{"com.custom", "com.custom-not-installed"});
        f.defaults().set(OrgPolicy::customBlockedAppHostsKey, QStringList{"apphost.example"});
        f.defaults().set(OrgPolicy::customBlockedSitesKey, QStringList{"site.example"});
        f.storeWindows({window(alltime("org-window"), {"com.window"}, {"window.example"})});

        EXPECT_EQ(f.policy->orgLockedAppIDs(), c.lockedApps) << deviceRoleRawValue(c.role).toStdString();
        EXPECT_EQ(f.policy->orgLockedSiteHosts(), c.lockedHosts) << deviceRoleRawValue(c.role).toStdString();
    }
}

TEST(OrgPolicy, ClearRemovesEveryKeyResetsTheSyncAndReturnsToPersonal)
{
    EXPECT_EQ(OrgPolicy::policyKeys().size(), 15);
    EXPECT_EQ(OrgPolicy::syncKeys().size(), 14);
    EXPECT_EQ(OrgPolicy::policyKeys().last(), "org_dns_level");
    EXPECT_TRUE(OrgPolicy::syncKeys().contains("org_fleet_dns_profile"));
    EXPECT_TRUE(OrgPolicy::syncKeys().contains("org_block_counts"));

    for (DeviceRole role : {DeviceRole::fleet, DeviceRole::familyChild, DeviceRole::personal}) {
        PolicyFixture f(role);
        for (const QString& key : OrgPolicy::policyKeys() + OrgPolicy::syncKeys())
            f.defaults().set(key, QString("x"));
        f.defaults().remove("org_last_dns_sync"); // an absent key is passed over
        f.defaults().set("schedules", QByteArray("[]"));
        f.defaults().set("user_enabled_guards", QStringList{"youtube_shorts"});

        QStringList events;
        f.policy->setDeviceRecordIdClearer([&] { events << "record id"; });
        f.policy->setSiteRequestsReset([&] { events << "site requests"; });
        ObserverToken observer = f.t->defaultCenter().addObserver("veskBlockingPolicyChanged", [&](const Notification& n) {
            EXPECT_EQ(n.sender, nullptr);
            events << "posted as " + f.roleState->roleRawValue();
        });

        f.policy->clearOrgPolicy();

        const QString label = deviceRoleRawValue(role);
        for (const QString& key : OrgPolicy::policyKeys() + OrgPolicy::syncKeys())
            EXPECT_FALSE(f.defaults().contains(key)) << key.toStdString() << " on " << label.toStdString();
        EXPECT_TRUE(f.defaults().contains("schedules"));
        EXPECT_EQ(f.roleState->role(), DeviceRole::personal);
        EXPECT_EQ(DeviceRoleStore(f.t->keychain()).current(), DeviceRole::personal);
        // The role change posts once itself; the final post always comes last.
        QStringList expected{"record id", "site requests"};
        if (role != DeviceRole::personal)
            expected << "posted as personal";
        expected << "posted as personal";
        EXPECT_EQ(events, expected) << label.toStdString();
        // Every key is gone from the file too.
        const std::optional<QVariantMap> onDisk = readPersistentDomain(f.defaults().filePath());
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->keys(), QStringList({"schedules", "user_enabled_guards"}));
    }

    // Without organisation management installed, clearing still works.
    PolicyFixture bare(DeviceRole::fleet);
    InstalledApps unused({}, bare.t->simulatedWorkspace(), bare.t.clock());
    OrgPolicy policy(bare.defaults(), bare.t.clock(), DeviceRoleStore(bare.t->keychain()), *bare.roleState, unused,
                     bare.t->defaultCenter());
    bare.defaults().set(OrgPolicy::blockedAppsKey, QStringList{"block_youtube_app"});
    policy.clearOrgPolicy();
    EXPECT_FALSE(bare.defaults().contains(OrgPolicy::blockedAppsKey));
    EXPECT_EQ(bare.roleState->role(), DeviceRole::personal);
}

TEST(OrgDnsLevel, FleetProfileIsStoredOrRemoved)
{
    TestPlatform t;
    Defaults& defaults = t->standardDefaults();
    OrgDnsLevel::setFleetProfile(defaults, QString("profile-1"));
    EXPECT_EQ(defaults.string("org_fleet_dns_profile"), "profile-1");
    OrgDnsLevel::setFleetProfile(defaults, QString());
    EXPECT_EQ(defaults.string("org_fleet_dns_profile"), "");
    OrgDnsLevel::setFleetProfile(defaults, std::nullopt);
    EXPECT_FALSE(defaults.contains("org_fleet_dns_profile"));
}

TEST(OrgPolicy, LeavingTheOrganisationForgetsTheDeviceRecordInBothPlaces)
{
    TestPlatform t;
    ParentUnlock parentUnlock;
    DeviceRoleState roleState(DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), parentUnlock);
    BlockingServices services(t.platform(), roleState);
    const OrgSyncService records(t->keychain(), t->standardDefaults());
    records.setDeviceRecordId(QString("record-7"));
    ASSERT_EQ(records.deviceRecordId(), "record-7");

    services.orgPolicy.clearOrgPolicy();

    EXPECT_EQ(records.deviceRecordId(), std::nullopt);
    EXPECT_FALSE(t->standardDefaults().contains("vesk_id_device_record_id"));
}
