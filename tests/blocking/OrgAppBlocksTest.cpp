#include "blocking/OrgAppBlocks.h"

#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "blocking/InstalledApps.h"
#include "blocking/OrgPolicy.h"
#include "OrgRestrictionBuilders.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Limits = QMap<QString, qint64>;

// The test clock starts on Monday 2026-01-05 at 09:00 UTC.
const QDate monday(2026, 1, 5);

RestrictedItem scheduled(RestrictedItem item, QList<BlockSchedule> schedules)
{
    item.schedules = std::move(schedules);
    return item;
}

BlockSchedule weekly(const char* start, const char* end, QList<DayOfWeek> days, bool enabled = true,
                     std::optional<QString> name = std::nullopt)
{
    BlockSchedule schedule;
    schedule.name = std::move(name);
    schedule.startTime = QString::fromLatin1(start);
    schedule.endTime = QString::fromLatin1(end);
    schedule.daysOfWeek = std::move(days);
    schedule.isEnabled = enabled;
    return schedule;
}

const QList<DayOfWeek> workdays{DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday, DayOfWeek::thursday,
                                DayOfWeek::friday};

RestrictedItem quick(RestrictedItemType type, const QString& value, const QString& timestamp,
                     std::optional<qint64> minutes)
{
    RestrictedItem item = orgItem(type, value, BlockingMode::quick, minutes);
    item.startTimestamp = timestamp;
    return item;
}

QList<Restriction> appBlocker(QList<RestrictedItem> items, std::optional<bool> isEnable = std::nullopt)
{
    return {orgRestriction("custom_app_blocker", std::move(items), isEnable)};
}

RestrictionMetadata onPlatform(const char* platforms)
{
    return {{"platform", QString::fromLatin1(platforms)}};
}

QString isoUtc(const QDateTime& instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// The appliers' collaborators over a private platform.
struct AppBlocksFixture {
    AppBlocksFixture()
    {
        EXPECT_TRUE(DeviceRoleStore(t->keychain()).write(DeviceRole::fleet));
        roleState = std::make_unique<DeviceRoleState>(DeviceRoleStore(t->keychain()), defaults(), t->defaultCenter(),
                                                      unlock);
        policy = std::make_unique<OrgPolicy>(defaults(), t.clock(), DeviceRoleStore(t->keychain()), *roleState, apps,
                                             t->defaultCenter());
    }

    Defaults& defaults() { return t->standardDefaults(); }
    OrgAppBlocks::Context context() { return {defaults(), *policy, t.clock(), t->defaultCenter()}; }
    void apply(const QList<Restriction>& restrictions) { OrgAppBlocks::apply(context(), restrictions); }

    TestPlatform t;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roleState;
    InstalledApps apps{InstalledApps::searchRoots(t->paths()), t->simulatedWorkspace(), t.clock()};
    std::unique_ptr<OrgPolicy> policy;
    PolicyChangeCounter posts{t->defaultCenter()};
};

} // namespace

TEST(OrgAppBlocks, ParseClockTimeReadsHoursAndMinutesOnly)
{
    const struct {
        std::optional<QString> text;
        std::optional<QTime> time;
    } cases[] = {
        {"09:30", QTime(9, 30)},   {"9:5", QTime(9, 5)},     {"08:30:15", QTime(8, 30)}, {"00:00", QTime(0, 0)},
        {"23:59", QTime(23, 59)},  {"+7:+05", QTime(7, 5)},  {"::7::15", QTime(7, 15)},  {"24:00", std::nullopt},
        {"12:60", std::nullopt},   {"7", std::nullopt},      {"-1:30", std::nullopt},    {"a:10:20", std::nullopt},
        {" 9:30", std::nullopt},   {"9:30 ", std::nullopt},  {"", std::nullopt},         {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> parsed = parseClockTime(c.text, QTimeZone::utc());
        const std::optional<QTime> time = parsed ? std::optional<QTime>(parsed->toUTC().time()) : std::nullopt;
        EXPECT_EQ(time, c.time) << c.text.value_or("(none)").toStdString();
    }

    // The wall time of the user's zone, on the day that holds the reference instant there.
    const QTimeZone newYork("America/New_York");
    const std::optional<QDateTime> local = parseClockTime(QStringLiteral("09:30"), newYork);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->toTimeZone(newYork).time(), QTime(9, 30));
    EXPECT_EQ(local->toTimeZone(newYork).date(), QDate(2000, 12, 31));
}

TEST(OrgAppBlocks, ItemClassesFeedTheAlwaysListsAndTheLimits)
{
    const struct {
        const char* label;
        QList<RestrictedItem> items;
        QStringList apps;
        QStringList hosts;
        Limits limits;
    } cases[] = {
        {"always applications: unique, ascending",
         {appItem("com.b.app"), appItem("com.a.app", BlockingMode::always, 0), appItem("com.b.app")},
         {"com.a.app", "com.b.app"}, {}, {}},
        {"always site: lower-cased, otherwise as given", {webItem("Example.COM/Path"), webItem("b.org")},
         {}, {"b.org", "example.com/path"}, {}},
        {"platform lists",
         {appItem("ios.android", {}, {}, onPlatform("ios,android")), appItem("ios.macos", {}, {}, onPlatform("ios,macos")),
          appItem("capitals", {}, {}, onPlatform("iOS, macOS")), appItem("blank", {}, {}, onPlatform("ios, macos")),
          appItem("empty", {}, {}, onPlatform("")), appItem("other.metadata", {}, {}, RestrictionMetadata{{"x", "y"}}),
          appItem("limited.ios", BlockingMode::always, 20, onPlatform("ios"))},
         {"ios.macos", "other.metadata"}, {}, {}},
        {"positive durations are limits, the smaller wins",
         {appItem("com.a", BlockingMode::always, 30), appItem("com.b", std::nullopt, 45), appItem("com.b", {}, 30),
          appItem("com.c", BlockingMode::schedule, 20)},
         {}, {}, Limits{{"com.a", 30}, {"com.b", 30}, {"com.c", 20}}},
        {"items that feed nothing here",
         {appItem("quick.limit", BlockingMode::quick, 20), appItem("negative", BlockingMode::always, -5),
          webItem("limited.site", BlockingMode::always, 10), orgItem(RestrictedItemType::category, "games"),
          appItem("scheduled", BlockingMode::schedule)},
         {}, {}, {}},
    };
    const QDateTime now(monday, QTime(9, 0), QTimeZone::utc());
    for (const auto& c : cases) {
        const QList<Restriction> restrictions = appBlocker(c.items);
        EXPECT_EQ(OrgAppBlocks::blockedAppIDs(restrictions), c.apps) << c.label;
        EXPECT_EQ(OrgAppBlocks::blockedHosts(restrictions), c.hosts) << c.label;
        EXPECT_EQ(OrgAppBlocks::usageLimits(restrictions, now, QTimeZone::utc()), c.limits) << c.label;
    }
}

TEST(OrgAppBlocks, LimitsApplyOnTheDaysOfAllTheirSchedules)
{
    const QList<Restriction> restrictions = appBlocker({
        scheduled(appItem("weekend", BlockingMode::always, 30),
                  {weekly("00:00", "23:59", {DayOfWeek::saturday}), weekly("", "", {DayOfWeek::sunday}, false)}),
        scheduled(appItem("tuesday.off", {}, 15), {weekly("x", "y", {DayOfWeek::tuesday}, false)}),
        scheduled(appItem("no.days", {}, 10), {weekly("09:00", "10:00", {})}),
    });
    const struct {
        QDate date;
        Limits limits;
    } cases[] = {
        {QDate(2026, 1, 6), Limits{{"tuesday.off", 15}, {"no.days", 10}}}, // Tuesday
        {QDate(2026, 1, 10), Limits{{"weekend", 30}, {"no.days", 10}}},    // Saturday
        {QDate(2026, 1, 11), Limits{{"weekend", 30}, {"no.days", 10}}},    // Sunday, a switched-off schedule
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrgAppBlocks::usageLimits(restrictions, QDateTime(c.date, QTime(12, 0), QTimeZone::utc()),
                                            QTimeZone::utc()),
                  c.limits)
            << c.date.toString().toStdString();
    }
    // The weekday is the user's: 23:30 UTC on Friday is already Saturday east of Greenwich.
    EXPECT_TRUE(OrgAppBlocks::usageLimits(restrictions, QDateTime(QDate(2026, 1, 9), QTime(23, 30), QTimeZone::utc()),
                                          QTimeZone("Europe/Berlin"))
                    .contains("weekend"));
}

TEST(OrgAppBlocks, OnlyTheFirstEnabledRestrictionCounts)
{
    const QList<RestrictedItem> items{appItem("com.a"), webItem("a.com"), appItem("com.l", {}, 5),
                                      scheduled(appItem("com.s", BlockingMode::schedule), {weekly("09:00", "10:00", workdays)})};
    const QDateTime now(monday, QTime(9, 0), QTimeZone::utc());
    const QList<Restriction> disabled{orgRestriction("mindful_pause", {appItem("other")}),
                                      orgRestriction("custom_app_blocker", items, false),
                                      orgRestriction("custom_app_blocker", items, true)};
    EXPECT_TRUE(OrgAppBlocks::blockedAppIDs(disabled).isEmpty());
    EXPECT_TRUE(OrgAppBlocks::blockedHosts(disabled).isEmpty());
    EXPECT_TRUE(OrgAppBlocks::usageLimits(disabled, now, QTimeZone::utc()).isEmpty());
    EXPECT_TRUE(OrgAppBlocks::buildWindows(disabled, now, QTimeZone::utc()).isEmpty());

    const QList<Restriction> twice{orgRestriction("custom_app_blocker", items),
                                   orgRestriction("custom_app_blocker", {appItem("com.second")})};
    EXPECT_EQ(OrgAppBlocks::blockedAppIDs(twice), QStringList({"com.a"}));
    EXPECT_EQ(OrgAppBlocks::buildWindows(twice, now, QTimeZone::utc()).size(), 1);
}

TEST(OrgAppBlocks, ScheduleWindowsGatherItemsWithTheSameTimesAndDays)
{
    const QList<Restriction> restrictions = appBlocker({
        scheduled(appItem("com.work", BlockingMode::schedule), {weekly("09:00", "17:00", workdays, true, "Work")}),
        scheduled(webItem("News.ORG", BlockingMode::schedule),
                  {weekly("09:00", "17:00", {DayOfWeek::friday, DayOfWeek::monday, DayOfWeek::tuesday,
                                             DayOfWeek::wednesday, DayOfWeek::thursday, DayOfWeek::monday}, true, "Other")}),
        // Written differently, so a window of its own.
        scheduled(appItem("com.late", BlockingMode::schedule), {weekly("9:00", "17:00", workdays)}),
        scheduled(appItem("com.none", BlockingMode::schedule),
                  {weekly("25:00", "26:00", workdays), weekly("10:00", "11:00", {}), weekly("10:00", "11:00", workdays, false)}),
        scheduled(appItem("com.limited", BlockingMode::schedule, 15), {weekly("09:00", "17:00", workdays)}),
        scheduled(appItem("com.ios", BlockingMode::schedule, {}, onPlatform("ios")), {weekly("09:00", "17:00", workdays)}),
        scheduled(orgItem(RestrictedItemType::category, "games", BlockingMode::schedule), {weekly("09:00", "17:00", workdays)}),
    });
    const QList<OrgAppBlocks::Window> windows =
        OrgAppBlocks::buildWindows(restrictions, QDateTime(monday, QTime(9, 0), QTimeZone::utc()), QTimeZone::utc());
    ASSERT_EQ(windows.size(), 2);
    const OrgAppBlocks::Window& work = windows[0];
    EXPECT_EQ(work.schedule.id, "org-09:00-17:00-[2, 3, 4, 5, 6]");
    EXPECT_EQ(work.schedule.name, "Work");
    EXPECT_EQ(work.schedule.type, ScheduleType::daily);
    EXPECT_EQ(work.schedule.startTime.toUTC().time(), QTime(9, 0));
    EXPECT_EQ(work.schedule.endTime.toUTC().time(), QTime(17, 0));
    EXPECT_EQ(work.schedule.selectedDays, Day::weekdays());
    EXPECT_FALSE(work.schedule.isStrict);
    EXPECT_EQ(work.schedule.targets, BlockList::empty());
    EXPECT_EQ(work.apps, QStringList({"com.work"}));
    EXPECT_EQ(work.hosts, QStringList({"news.org"}));
    EXPECT_EQ(windows[1].schedule.id, "org-9:00-17:00-[2, 3, 4, 5, 6]");
    EXPECT_EQ(windows[1].schedule.name, "");
    EXPECT_EQ(windows[1].apps, QStringList({"com.late"}));
}

TEST(OrgAppBlocks, QuickBlocksMakeInstantWindowsUntilTheyEnd)
{
    const QDateTime now(monday, QTime(9, 0), QTimeZone::utc());
    const QString tenMinutesAgo = isoUtc(now.addSecs(-600));
    const struct {
        const char* label;
        QString timestamp;
        std::optional<qint64> minutes;
        std::optional<QDateTime> start;
    } cases[] = {
        {"running", tenMinutesAgo, 15, now.addSecs(-600)},
        {"over", tenMinutesAgo, 5, std::nullopt},
        {"ends now", tenMinutesAgo, 10, now.addSecs(-600)},
        {"fractional seconds", "2026-01-05T08:50:00.250Z", 15, now.addSecs(-600).addMSecs(250)},
        {"an offset", "2026-01-05T10:50:00+02:00", 15, now.addSecs(-600)},
        {"yet to start", "2026-01-05T12:00:00Z", 30, QDateTime(monday, QTime(12, 0), QTimeZone::utc())},
        {"no time zone", "2026-01-05T08:50:00", 15, std::nullopt},
        {"no seconds", "2026-01-05T08:50Z", 15, std::nullopt},
        {"not a date", "2026-02-30T08:50:00Z", 15, std::nullopt},
        {"no duration", tenMinutesAgo, std::nullopt, std::nullopt},
        {"zero duration", tenMinutesAgo, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const QList<Restriction> restrictions = appBlocker({quick(RestrictedItemType::app, "com.a", c.timestamp, c.minutes),
                                                            quick(RestrictedItemType::web, "A.com", c.timestamp, c.minutes)});
        const QList<OrgAppBlocks::Window> windows = OrgAppBlocks::buildWindows(restrictions, now, QTimeZone::utc());
        ASSERT_EQ(windows.size(), c.start ? 1 : 0) << c.label;
        if (!c.start)
            continue;
        const PCSchedule& schedule = windows[0].schedule;
        EXPECT_EQ(schedule.id, "org-quick-" + c.timestamp + "-" + QString::number(*c.minutes)) << c.label;
        EXPECT_EQ(schedule.type, ScheduleType::instant) << c.label;
        EXPECT_EQ(schedule.startTime, *c.start) << c.label;
        EXPECT_EQ(schedule.endTime, c.start->addSecs(*c.minutes * 60)) << c.label;
        EXPECT_EQ(schedule.selectedDays, std::nullopt) << c.label;
        EXPECT_EQ(windows[0].apps, QStringList({"com.a"})) << c.label;
        EXPECT_EQ(windows[0].hosts, QStringList({"a.com"})) << c.label;
    }
}

TEST(OrgAppBlocks, WindowSignatureComparesIdNameAndTargets)
{
    OrgAppBlocks::Window window;
    window.schedule.id = "org-09:00-10:00-[2]";
    window.schedule.name = "Focus";
    window.apps = {"com.a", "com.b"};
    EXPECT_EQ(OrgAppBlocks::windowSignature({window}), QStringList({R"(org-09:00-10:00-[2]|Focus|["com.a", "com.b"]|[])"}));

    OrgAppBlocks::Window otherTimes = window;
    otherTimes.schedule.startTime = QDateTime(monday, QTime(11, 0), QTimeZone::utc());
    EXPECT_EQ(OrgAppBlocks::windowSignature({otherTimes}), OrgAppBlocks::windowSignature({window}));
    OrgAppBlocks::Window otherHosts = window;
    otherHosts.hosts = {"a.com"};
    EXPECT_NE(OrgAppBlocks::windowSignature({otherHosts}), OrgAppBlocks::windowSignature({window}));
}

TEST(OrgAppBlocks, ApplyWritesTheFourKeysOnlyWhenSomethingChanged)
{
    AppBlocksFixture f;
    const QList<Restriction> restrictions = appBlocker({
        appItem("com.b"), appItem("com.a"), webItem("Site.com"), appItem("com.limited", {}, 45),
        scheduled(appItem("com.work", BlockingMode::schedule), {weekly("09:00", "17:00", workdays)}),
    });
    f.apply(restrictions);
    EXPECT_EQ(f.posts.count, 1);
    EXPECT_FALSE(f.posts.sawSender);
    EXPECT_EQ(f.defaults().stringArray(OrgPolicy::customBlockedAppsKey), QStringList({"com.a", "com.b"}));
    EXPECT_EQ(f.defaults().stringArray(OrgPolicy::customBlockedAppHostsKey), QStringList({"site.com"}));
    EXPECT_EQ(f.policy->orgUsageLimits(), Limits({{"com.limited", 45}}));
    ASSERT_EQ(f.policy->windows().size(), 1);
    EXPECT_EQ(f.policy->windows()[0].apps, QStringList({"com.work"}));

    // The same restrictions again: nothing is written or posted.
    const QVariantMap before = f.defaults().dictionaryRepresentation();
    f.apply(restrictions);
    EXPECT_EQ(f.posts.count, 1);
    EXPECT_EQ(f.defaults().dictionaryRepresentation(), before);

    // Disabled: all four are written empty.
    f.apply(appBlocker({appItem("com.a")}, false));
    EXPECT_EQ(f.posts.count, 2);
    EXPECT_EQ(f.defaults().stringArray(OrgPolicy::customBlockedAppsKey), QStringList());
    EXPECT_EQ(f.defaults().stringArray(OrgPolicy::customBlockedAppHostsKey), QStringList());
    EXPECT_EQ(f.defaults().dictionary(OrgPolicy::usageLimitsKey), QVariantMap());
    EXPECT_EQ(f.defaults().data(OrgPolicy::customScheduleWindowsKey), QByteArray("[]"));
}

TEST(OrgAppBlocks, ApplyRewritesWhenTheDayChangesTheLimitsOrAQuickBlockEnds)
{
    AppBlocksFixture f;
    const QString start = isoUtc(f.t.clock().now());
    const QList<Restriction> restrictions = appBlocker({
        scheduled(appItem("com.monday", {}, 30), {weekly("", "", {DayOfWeek::monday})}),
        quick(RestrictedItemType::app, "com.quick", start, 60),
    });
    f.apply(restrictions);
    EXPECT_EQ(f.policy->orgUsageLimits(), Limits({{"com.monday", 30}}));
    EXPECT_EQ(f.policy->orgBlockedApps(), QSet<QString>({"com.quick"}));
    EXPECT_EQ(f.posts.count, 1);

    f.t.clock().advance(std::chrono::hours(2));
    f.apply(restrictions);
    EXPECT_EQ(f.posts.count, 2);
    EXPECT_TRUE(f.policy->windows().isEmpty());

    f.t.clock().advance(std::chrono::hours(24));
    f.apply(restrictions);
    EXPECT_EQ(f.posts.count, 3);
    EXPECT_TRUE(f.policy->orgUsageLimits().isEmpty());
}

TEST(OrgAppBlocks, StoredWindowsAreInForceAtTheWallTimesOfTheUsersZone)
{
    AppBlocksFixture f;
    f.t.clock().setTimeZone(QTimeZone("Europe/Berlin"));
    f.apply(appBlocker({scheduled(appItem("com.work", BlockingMode::schedule), {weekly("09:00", "17:00", workdays)})}));
    const struct {
        QTime utc;
        bool blocked;
    } cases[] = {
        {QTime(7, 59), false}, // 08:59 in Berlin
        {QTime(8, 0), true},
        {QTime(16, 0), true},
        {QTime(16, 1), false}, // 17:01 in Berlin
    };
    for (const auto& c : cases) {
        f.t.clock().setNow(QDateTime(monday, c.utc, QTimeZone::utc()));
        EXPECT_EQ(f.policy->orgBlockedApps().contains("com.work"), c.blocked) << c.utc.toString().toStdString();
    }
}
