/*
 * Checks, without any screen, how stored items and policy lists become rules, how rules are
 * grouped into rows, and how an edit is written back. Small builders make rules, items and
 * restrictions, and tables of named cases feed them to ManagedRule's functions against one fixed
 * moment. On the way in, fromItem reads an item into a rule, the rule's key decides its row, and
 * rows gathers the values. On the way out, addedItems finds what leaves the old rule, and
 * updatedItems combines the kept inputs with new ones shaped like those of itemInput.
 */
#include "managed/ManagedRule.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// Quick items are running or over relative to this moment, epoch second 1777896000. One that
// started at 11:50 for 30 minutes ends at 12:20 and is still running.
const QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(12, 0), QTimeZone::utc()); // a Monday

QDateTime isoTime(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs); }

// Fields not set here keep ManagedRule's own defaults, which the template test compares against.
ManagedRule rule(ScheduleType mode, bool fromRow = false, std::optional<int> limit = std::nullopt,
                 QStringList items = {})
{
    ManagedRule r;
    r.mode = mode;
    r.fromRow = fromRow;
    r.limit = limit;
    r.items = items;
    return r;
}

// Times are minutes after midnight, so 540 is 09:00 and 1020 is 17:00. The first window lives in
// the rule itself and further windows go into `others` as rules of their own.
ManagedRule daily(int from, int to, QSet<Day> days, QStringList items = {}, QList<ManagedRule> others = {})
{
    ManagedRule r = rule(ScheduleType::daily, false, std::nullopt, items);
    r.from = from;
    r.to = to;
    r.days = days;
    r.others = others;
    return r;
}

ManagedRule instant(const QDateTime& start, int minutes, QStringList items = {})
{
    ManagedRule r = rule(ScheduleType::instant, false, std::nullopt, items);
    r.start = start;
    r.minutes = minutes;
    return r;
}

// The start is passed as raw text, so a case can hold a timestamp that cannot be read. A missing
// mode, duration or start stays nullopt, which the reader treats differently from a value in some
// cases.
RestrictedItem item(RestrictedItemType type, const QString& value, std::optional<BlockingMode> mode,
                    std::optional<qint64> duration = std::nullopt, std::optional<QString> start = std::nullopt)
{
    RestrictedItem i;
    i.id = value;
    i.type = type;
    i.value = value;
    i.blockingMode = mode;
    i.duration = duration;
    i.startTimestamp = start;
    return i;
}

// Times stay text here, so a case can give an hour that does not exist, such as 25:00.
BlockSchedule schedule(const char* from, const char* to, QList<DayOfWeek> days, bool enabled = true)
{
    BlockSchedule s;
    s.startTime = QString::fromLatin1(from);
    s.endTime = QString::fromLatin1(to);
    s.daysOfWeek = days;
    s.isEnabled = enabled;
    return s;
}

RestrictedItem scheduled(RestrictedItemType type, const QString& value, QList<BlockSchedule> schedules)
{
    RestrictedItem i = item(type, value, BlockingMode::schedule);
    i.schedules = schedules;
    return i;
}

// The metadata always has an unrelated entry, so a null platform means metadata without a platform
// key, which is not the same as an item with no metadata. The item is taken by value and the
// caller's one stays unchanged.
RestrictedItem onPlatform(RestrictedItem i, std::optional<QString> platform)
{
    RestrictionMetadata metadata{{QStringLiteral("other"), QStringLiteral("x")}};
    if (platform)
        metadata.insert(QStringLiteral("platform"), *platform);
    i.metadata = metadata;
    return i;
}

// Passing nullopt for `enabled` stands for a restriction that does not say whether it is on.
Restriction restriction(const QString& feature, QList<RestrictedItem> items, std::optional<bool> enabled = true)
{
    Restriction r;
    r.id = feature;
    r.featureId = feature;
    r.isEnable = enabled;
    r.restrictedItems = items;
    return r;
}

// A default ManagedDevice has no policy at all, so cases that need policy values start from here.
ManagedDevice phoneWithPolicy(QStringList sites, QStringList apps)
{
    ManagedDevice device;
    device.state = QStringLiteral("enrolled");
    ManagedDevice::Policy policy;
    policy.level = QStringLiteral("high");
    policy.sites = sites;
    policy.blockedApps = apps;
    device.policy = policy;
    return device;
}

// Pairs a row's key with its values, so a failed comparison is about just those two and not a
// rule's other fields.
struct Row {
    QString key;
    QStringList items;
    bool operator==(const Row&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Row.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.key.toStdString() << " " << row.items.join(',').toStdString();
}

// Keeps the order of the rules, so comparing summaries also checks how they are sorted.
QList<Row> summary(const QList<ManagedRule>& rules)
{
    QList<Row> rows;
    for (const ManagedRule& r : rules)
        rows.append({r.key(), r.items});
    return rows;
}

const RestrictedItemType APP = RestrictedItemType::app;
const RestrictedItemType WEB = RestrictedItemType::web;
// Rows for websites look for the restriction with the first id and rows for apps for the one with
// the second. Items filed under the other id are not picked up.
const QString sites = QStringLiteral("custom_site_blocking");
const QString apps = QStringLiteral("custom_app_blocker");

} // namespace

// The key is what groups values into a row and tells whether an edit changed the rule, so it must
// depend on the mode, times and days but not on the items.
TEST(ManagedRule, KeysNameTheRuleAndIgnoreItsItems)
{
    const QSet<Day> every = ManagedRule::allDays();
    struct Case {
        const char* name;
        ManagedRule rule;
        QString key;
    };
    // A limit beats the mode. A Now key holds the start in whole seconds, cut toward zero, so -500
    // ms gives 0 and not -1. Days are sorted numbers with Sunday as 1, so Saturday and Sunday give
    // [1, 7]. The keys of further windows are quoted in a second list in the order they were
    // given, which is why 13:00 stands before 00:00 in the last case.
    const QList<Case> cases{
        {"limit", rule(ScheduleType::alltime, true, 60, {"a"}), "limit 60"},
        {"limit wins over mode", rule(ScheduleType::daily, false, 15), "limit 15"},
        {"policy always", rule(ScheduleType::alltime, false, std::nullopt, {"a", "b"}), "always"},
        {"restriction always", rule(ScheduleType::alltime, true), "row always"},
        {"now", instant(isoTime("2026-05-01T09:30:00.750Z"), 30), "now 1777627800 30"},
        {"now before 1970 cuts toward zero", instant(QDateTime::fromMSecsSinceEpoch(-500, QTimeZone::utc()), 45),
         "now 0 45"},
        {"overnight every day", daily(1320, 360, every), "schedule 22:00 06:00 [1, 2, 3, 4, 5, 6, 7] []"},
        {"weekend", daily(0, 1439, {Day::saturday, Day::sunday}), "schedule 00:00 23:59 [1, 7] []"},
        {"no days", daily(540, 1020, {}), "schedule 09:00 17:00 [] []"},
        {"second window",
         daily(540, 720, {Day::monday}, {"x"}, {daily(780, 1020, {Day::monday})}),
         "schedule 09:00 12:00 [2] [\"schedule 13:00 17:00 [2] []\"]"},
        {"two more windows",
         daily(540, 720, {Day::monday}, {}, {daily(780, 1020, {Day::monday}), daily(0, 60, {Day::friday})}),
         "schedule 09:00 12:00 [2] [\"schedule 13:00 17:00 [2] []\", \"schedule 00:00 01:00 [6] []\"]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManagedRule::key(c.rule), c.key) << c.name;
}

// The order matters as well as the content, because callers pick a template by its index.
TEST(ManagedRule, KindsAreFourTemplatesWithThePlaceholders)
{
    const QList<ManagedRule::Kind>& kinds = ManagedRule::kinds();
    ASSERT_EQ(kinds.size(), 4);
    // Both calls must return the same list, not a fresh copy.
    EXPECT_EQ(&kinds, &ManagedRule::kinds());
    const QStringList icons{"infinity", "bolt.fill", "calendar", "hourglass"};
    const QStringList titles{"Always", "Now", "Schedule", "Time Limit"};
    const QStringList subtitles{"Until I stop it", "e.g. 30m", QStringLiteral("e.g. 9–5, Daily"), "e.g. 1h a day"};
    const QList<ManagedRule> templates{rule(ScheduleType::alltime), rule(ScheduleType::instant),
                                       rule(ScheduleType::daily), rule(ScheduleType::alltime, true, 60)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kinds[i].icon, icons[i]);
        EXPECT_EQ(kinds[i].title, titles[i]);
        EXPECT_EQ(kinds[i].subtitle, subtitles[i]);
        EXPECT_EQ(kinds[i].rule, templates[i]) << i;
        // Each template carries these values even where its mode does not use them: a start in
        // year 1, 45 minutes, 22:00 to 06:00 and all seven days.
        EXPECT_EQ(kinds[i].rule.start, ManagedRule::distantPast());
        EXPECT_EQ(kinds[i].rule.minutes, 45);
        EXPECT_EQ(kinds[i].rule.from, 1320);
        EXPECT_EQ(kinds[i].rule.to, 360);
        EXPECT_EQ(kinds[i].rule.days.size(), 7);
    }
    EXPECT_EQ(ManagedRule::distantPast().date(), QDate(1, 1, 1));
}

// The platform value is a comma-separated list whose entries are trimmed and then compared whole
// and with case, so " ios , macos" counts but "iOS" and "ios-beta" do not. A missing key counts,
// while an empty text does not.
TEST(ManagedRule, AnItemCountsOnlyWhenItsPlatformListsIos)
{
    const RestrictedItem base = item(WEB, "a.com", BlockingMode::always);
    struct Case {
        std::optional<QString> platform;
        bool counts;
    };
    const QList<Case> cases{
        {std::nullopt, true}, {"ios", true},          {" ios , macos", true}, {"macos,,ios", true},
        {"macos", false},     {"iOS", false},         {"", false},            {"ios-beta", false},
        {",", false},         {"android, ios ", true},
    };
    EXPECT_TRUE(ManagedRule::fromItem(base, now)) << "no metadata at all";
    for (const Case& c : cases) {
        EXPECT_EQ(ManagedRule::fromItem(onPlatform(base, c.platform), now).has_value(), c.counts)
            << (c.platform ? c.platform->toStdString() : "<missing>");
    }
}

TEST(ManagedRule, ReadsEachModeOfAnItem)
{
    const QString recent = QStringLiteral("2026-05-04T11:50:00Z");  // 10 minutes before now
    const QString over = QStringLiteral("2026-05-04T10:00:00.500Z"); // ran out before now
    struct Case {
        const char* name;
        RestrictedItem item;
        // Null when the item must give no rule at all.
        std::optional<QString> key;
    };
    // A duration turns an always item into a limit only when it is positive and the item is an
    // app; on a website or category it gives no rule. A quick item needs a readable start with an
    // offset and must end after now: 11:50 plus 10 minutes is exactly 12:00 and already over.
    // Without a positive duration it lasts 60 minutes. The first enabled window with valid times
    // becomes the rule and later ones go into `others`, so the window at 25:00 is skipped and the
    // next one takes its place.
    const QList<Case> cases{
        {"no mode", item(WEB, "a", std::nullopt), "row always"},
        {"always", item(WEB, "a", BlockingMode::always), "row always"},
        {"always, duration 0", item(APP, "a", BlockingMode::always, 0), "row always"},
        {"always, negative duration", item(WEB, "a", BlockingMode::always, -5), "row always"},
        {"limit on an app", item(APP, "a", BlockingMode::always, 30), "limit 30"},
        {"limit on a website", item(WEB, "a", BlockingMode::always, 30), std::nullopt},
        {"limit on a category", item(RestrictedItemType::category, "a", BlockingMode::always, 30), std::nullopt},
        {"quick running", item(WEB, "a", BlockingMode::quick, 30, recent), "now 1777895400 30"},
        {"quick without duration lasts an hour", item(WEB, "a", BlockingMode::quick, std::nullopt, recent),
         "now 1777895400 60"},
        {"quick with duration 0 lasts an hour", item(WEB, "a", BlockingMode::quick, 0, recent), "now 1777895400 60"},
        {"quick ends exactly now", item(WEB, "a", BlockingMode::quick, 10, recent), std::nullopt},
        {"quick over", item(WEB, "a", BlockingMode::quick, 60, over), std::nullopt},
        {"quick without start", item(WEB, "a", BlockingMode::quick, 30), std::nullopt},
        {"quick with unreadable start", item(WEB, "a", BlockingMode::quick, 30, QString("2026-05-04 11:50:00Z")),
         std::nullopt},
        {"quick without an offset", item(WEB, "a", BlockingMode::quick, 30, QString("2026-05-04T11:50:00")),
         std::nullopt},
        {"quick on a date alone", item(WEB, "a", BlockingMode::quick, 30, QString("2026-05-04")), std::nullopt},
        {"quick with microseconds", item(WEB, "a", BlockingMode::quick, 30, QString("2026-05-04T11:50:00.123456Z")),
         "now 1777895400 30"},
        {"quick with an offset and a fraction",
         item(WEB, "a", BlockingMode::quick, 30, QString("2026-05-04T13:50:00.250+02:00")), "now 1777895400 30"},
        {"two enabled windows and a disabled one",
         scheduled(WEB, "a",
                   {schedule("09:00", "12:00", {DayOfWeek::monday}),
                    schedule("10:00", "11:00", {DayOfWeek::friday}, false),
                    schedule("13:00", "17:00", {DayOfWeek::saturday, DayOfWeek::monday})}),
         "schedule 09:00 12:00 [2] [\"schedule 13:00 17:00 [2, 7] []\"]"},
        {"a window at 25:00 is skipped",
         scheduled(WEB, "a",
                   {schedule("25:00", "06:00", {DayOfWeek::monday}), schedule("22:00", "06:00", {DayOfWeek::sunday})}),
         "schedule 22:00 06:00 [1] []"},
        {"all windows disabled", scheduled(WEB, "a", {schedule("09:00", "12:00", {DayOfWeek::monday}, false)}),
         std::nullopt},
        {"no windows", scheduled(WEB, "a", {}), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<ManagedRule> read = ManagedRule::fromItem(c.item, now);
        EXPECT_EQ(read ? std::optional(read->key()) : std::nullopt, c.key) << c.name;
        if (read) {
            // Reading one item leaves the value list empty; the values are filled in when items
            // are grouped into rows.
            EXPECT_TRUE(read->items.isEmpty()) << c.name;
            // The flag is set for always rules and limits, and stays off for quick and scheduled
            // ones.
            EXPECT_EQ(read->fromRow, read->mode == ScheduleType::alltime) << c.name;
        }
    }
}

// A quick item that can never give a running rule counts as expired, including one with no start
// or an unreadable one. The platform is not looked at, and other modes do not expire. Without a
// duration the hour's default applies: 10:59:59 ends at 11:59:59, one second before now.
TEST(ManagedRule, AQuickItemIsExpiredWhenOverOrUnreadableWhateverItsPlatform)
{
    struct Case {
        const char* name;
        RestrictedItem item;
        bool expired;
    };
    const QList<Case> cases{
        {"running", item(WEB, "a", BlockingMode::quick, 30, QString("2026-05-04T11:50:00Z")), false},
        {"ends now", item(WEB, "a", BlockingMode::quick, 10, QString("2026-05-04T11:50:00Z")), true},
        {"over", item(APP, "a", BlockingMode::quick, std::nullopt, QString("2026-05-04T10:59:59Z")), true},
        {"unreadable", item(WEB, "a", BlockingMode::quick, 30, QString("yesterday")), true},
        {"no start", item(WEB, "a", BlockingMode::quick, 30), true},
        {"over on another platform",
         onPlatform(item(WEB, "a", BlockingMode::quick, 5, QString("2026-05-04T10:00:00Z")), "macos"), true},
        {"always", item(WEB, "a", BlockingMode::always), false},
        {"no mode", item(WEB, "a", std::nullopt), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManagedRule::isExpiredQuickItem(c.item, now), c.expired) << c.name;

    // This reader takes no current time, so it still gives a rule for an item that ended at 10:01.
    // It refuses items of another mode even when they have a start and a duration.
    const std::optional<ManagedRule> quick =
        ManagedRule::fromQuickItem(item(WEB, "a", BlockingMode::quick, 1, QString("2026-05-04T10:00:00Z")));
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->start, isoTime("2026-05-04T10:00:00Z"));
    EXPECT_EQ(quick->minutes, 1);
    EXPECT_EQ(quick->days.size(), 7);
    EXPECT_FALSE(ManagedRule::fromQuickItem(item(WEB, "a", BlockingMode::always, 1, QString("2026-05-04T10:00:00Z"))));
}

// Policy values form the "always" row and restriction items the rest, so the same value may stand
// in two rows. Within a row, values keep their stored order and repeats are dropped.
TEST(ManagedRule, RowsMergeThePolicyListAndTheRestrictionSortedByKey)
{
    const QString recent = QStringLiteral("2026-05-04T11:50:00Z");
    struct Case {
        const char* name;
        BlockKind kind;
        QList<Restriction> restrictions;
        ManagedDevice device;
        QList<Row> rows;
    };
    const ManagedDevice noPolicy;
    // Keys are sorted as text, so "limit 120" comes before "limit 30". A restriction is skipped
    // only when it says it is disabled, and a second one for the same feature is ignored. In the
    // case with every kind of row, "r" is stored once without a mode and once as always; both read
    // as "row always", so it is listed once.
    const QList<Case> cases{
        {"disabled restriction: policy row only", BlockKind::websites,
         {restriction(sites, {item(WEB, "b.com", BlockingMode::always)}, false)}, phoneWithPolicy({"a.com"}, {}),
         {{"always", {"a.com"}}}},
        {"no restriction: policy row only", BlockKind::websites,
         {restriction(apps, {item(WEB, "b.com", std::nullopt)})}, phoneWithPolicy({"a.com"}, {}), {{"always", {"a.com"}}}},
        {"enabled when not said", BlockKind::websites,
         {restriction(sites, {item(WEB, "b.com", BlockingMode::always)}, std::nullopt)}, noPolicy,
         {{"row always", {"b.com"}}}},
        {"only the first restriction of the feature", BlockKind::websites,
         {restriction(sites, {item(WEB, "b.com", std::nullopt)}),
          restriction(sites, {item(WEB, "c.com", std::nullopt)})},
         noPolicy, {{"row always", {"b.com"}}}},
        {"a value in both stores is in both always rows", BlockKind::websites,
         {restriction(sites, {item(WEB, "a.com", BlockingMode::always)})}, phoneWithPolicy({"a.com"}, {}),
         {{"always", {"a.com"}}, {"row always", {"a.com"}}}},
        {"a repeated policy value is listed once", BlockKind::websites, {}, phoneWithPolicy({"a.com", "b.com", "a.com"}, {}),
         {{"always", {"a.com", "b.com"}}}},
        {"the store app and the maker's app are never shown", BlockKind::apps, {},
         phoneWithPolicy({}, {"com.apple.AppStore", "com.x.game", "com.quorle.veskruzav"}), {{"always", {"com.x.game"}}}},
        {"limits compare as text", BlockKind::apps,
         {restriction(apps, {item(APP, "x", BlockingMode::always, 30), item(APP, "y", BlockingMode::always, 120),
                             item(APP, "z", BlockingMode::always, 30)})},
         noPolicy, {{"limit 120", {"y"}}, {"limit 30", {"x", "z"}}}},
        {"every kind of row in key order; other types ignored", BlockKind::apps,
         {restriction(apps,
                      {scheduled(APP, "s", {schedule("09:00", "17:00", {DayOfWeek::monday})}),
                       item(APP, "r", std::nullopt), item(APP, "q", BlockingMode::quick, 30, recent),
                       item(APP, "l", BlockingMode::always, 45), item(WEB, "w.com", BlockingMode::always),
                       item(RestrictedItemType::category, "games", BlockingMode::always),
                       onPlatform(item(APP, "mac", std::nullopt), "macos"),
                       scheduled(APP, "t", {schedule("09:00", "17:00", {DayOfWeek::monday})}),
                       item(APP, "r", BlockingMode::always)})},
         phoneWithPolicy({"ignored.com"}, {"p"}),
         {{"always", {"p"}},
          {"limit 45", {"l"}},
          {"now 1777895400 30", {"q"}},
          {"row always", {"r"}},
          {"schedule 09:00 17:00 [2] []", {"s", "t"}}}},
        {"websites take WEB items and the sites list", BlockKind::websites,
         {restriction(sites, {item(APP, "x", std::nullopt), item(WEB, "w.com", std::nullopt),
                              item(WEB, "lim.com", BlockingMode::always, 30)})},
         phoneWithPolicy({"a.com"}, {"p"}), {{"always", {"a.com"}}, {"row always", {"w.com"}}}},
        {"no policy, nothing at all", BlockKind::apps, {}, noPolicy, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summary(ManagedRule::rows(c.kind, c.restrictions, c.device, now)), c.rows) << c.name;
}

TEST(ManagedRule, ItemInputStoresAValueUnderEachMode)
{
    RestrictedItemInput quick;
    quick.type = WEB;
    quick.value = "a.com";
    quick.blockingMode = BlockingMode::quick;
    quick.startTimestamp = "2024-05-01T09:30:00Z";
    quick.duration = 30;
    // The start is converted to UTC and loses its fraction: 11:30:00.900 at +02:00 is written as
    // 09:30:00Z.
    EXPECT_EQ(ManagedRule::itemInput("a.com", WEB, instant(isoTime("2024-05-01T11:30:00.900+02:00"), 30)), quick);

    RestrictedItemInput limit;
    limit.type = APP;
    limit.value = "x";
    limit.blockingMode = BlockingMode::always;
    limit.duration = 90;
    EXPECT_EQ(ManagedRule::itemInput("x", APP, rule(ScheduleType::alltime, true, 90)), limit);

    // A limit and an always rule share the blocking mode and differ only in the duration, so a
    // leftover duration would turn one into the other. The fromRow flag is not written.
    RestrictedItemInput always = limit;
    always.duration.reset();
    EXPECT_EQ(ManagedRule::itemInput("x", APP, rule(ScheduleType::alltime, true)), always);
    EXPECT_EQ(ManagedRule::itemInput("x", APP, rule(ScheduleType::alltime, false)), always);

    const auto window = [](const char* from, const char* to, QList<DayOfWeek> days) {
        BlockScheduleInput s;
        s.startTime = QString::fromLatin1(from);
        s.endTime = QString::fromLatin1(to);
        s.daysOfWeek = days;
        s.isEnabled = true;
        return s;
    };
    RestrictedItemInput scheduledInput;
    scheduledInput.type = WEB;
    scheduledInput.value = "a.com";
    scheduledInput.blockingMode = BlockingMode::schedule;
    scheduledInput.schedules = QList<BlockScheduleInput>{
        window("22:00", "06:05", {DayOfWeek::sunday, DayOfWeek::wednesday, DayOfWeek::saturday}),
        window("00:00", "23:59", {}),
    };
    // Minutes become padded text, so 365 gives "06:05". The set of days comes out in week order,
    // Sunday first, and an empty set stays an empty list. The rule's own window is written before
    // the others.
    EXPECT_EQ(ManagedRule::itemInput("a.com", WEB,
                                     daily(1320, 365, {Day::saturday, Day::sunday, Day::wednesday}, {"a.com"},
                                           {daily(0, 1439, {})})),
              scheduledInput);
}

// Called on the old rule, it returns that rule's values which the edit takes away, in the old
// order. The newly put in "d" is not reported. When the key changes, all values leave, since none
// of them can stay under the old key.
TEST(ManagedRule, AddedItemsAreTheValuesThatLeaveTheOldRule)
{
    const ManagedRule old = daily(540, 1020, {Day::monday}, {"a", "b", "c"});
    ManagedRule lessOne = old;
    lessOne.items = {"c", "a", "d"};
    ManagedRule otherDay = old;
    otherDay.days = {Day::tuesday};
    struct Case {
        const char* name;
        std::optional<ManagedRule> edited;
        QStringList leaving;
    };
    const QList<Case> cases{
        {"deleted", std::nullopt, {"a", "b", "c"}},
        {"same key, one taken out", lessOne, {"b"}},
        {"unchanged", old, {}},
        {"key changed", otherDay, {"a", "b", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(old.addedItems(c.edited), c.leaving) << c.name;
}

// An item is removed when it is an expired quick item, or when its value is dropped and it reads
// as a rule with the old rule's key. The rest is carried over unchanged and in order, and values
// the new rule still lacks are appended.
TEST(ManagedRule, UpdatedItemsRewriteOnlyWhatTheEditTouches)
{
    const QString recent = QStringLiteral("2026-05-04T11:50:00Z");
    const QList<DayOfWeek> monday{DayOfWeek::monday};
    const QList<RestrictedItem> items{
        scheduled(WEB, "a.com", {schedule("09:00", "17:00", monday)}),             // 0
        scheduled(WEB, "b.com", {schedule("09:00", "17:00", monday)}),             // 1
        item(WEB, "a.com", BlockingMode::always),                                  // 2: same value, other rule
        item(WEB, "old.com", BlockingMode::quick, 5, QString("2026-05-04T09:00:00Z")), // 3: ran out
        item(WEB, "bad.com", BlockingMode::quick, 5, QString("not a date")),        // 4: unreadable
        item(WEB, "now.com", BlockingMode::quick, 30, recent),                     // 5: running
        onPlatform(scheduled(WEB, "a.com", {schedule("09:00", "17:00", monday)}), "macos"), // 6
        item(RestrictedItemType::category, "adult", BlockingMode::always),         // 7
        scheduled(WEB, "c.com", {schedule("09:00", "17:00", monday)}),             // 8
    };
    // Runs parallel to `items`, so one index names the same entry in both lists.
    const QList<RestrictedItemInput> inputs = RestrictedItemInput::from(items);
    const ManagedRule mondays = daily(540, 1020, {Day::monday}, {"a.com", "b.com", "c.com"});
    ManagedRule tuesdays = mondays;
    tuesdays.days = {Day::tuesday};
    ManagedRule withoutB = mondays;
    withoutB.items = {"a.com", "c.com"};
    ManagedRule withD = mondays;
    withD.items = {"a.com", "b.com", "c.com", "d.com"};

    const auto kept = [&](QList<int> indexes) {
        QList<RestrictedItemInput> list;
        for (const int i : indexes)
            list.append(inputs[i]);
        return list;
    };
    // New entries stand after the kept ones and are shaped by the new rule.
    const auto added = [](const ManagedRule& r, QStringList values) {
        QList<RestrictedItemInput> list;
        for (const QString& v : values)
            list.append(ManagedRule::itemInput(v, WEB, r));
        return list;
    };
    struct Case {
        const char* name;
        std::optional<ManagedRule> oldRule;
        std::optional<ManagedRule> newRule;
        QList<RestrictedItemInput> result;
        // The values given as dropped; without them, those the old rule loses.
        std::optional<QStringList> dropped = std::nullopt;
    };
    // Items 3 and 4 are missing from each result because they are expired, even when the edit has
    // nothing to do with them. Item 2 survives the Monday edits: it shares the value "a.com" but
    // its key is "row always". For the same reason the new always rule adds only "e.com", as item
    // 2 already holds "a.com" under that key.
    const QList<Case> cases{
        {"Monday to Tuesday", mondays, tuesdays,
         kept({2, 5, 6, 7}) + added(tuesdays, {"a.com", "b.com", "c.com"})},
        {"one site taken out", mondays, withoutB, kept({0, 2, 5, 6, 7, 8})},
        {"one site put in", mondays, withD, kept({0, 1, 2, 5, 6, 7, 8}) + added(withD, {"d.com"})},
        {"deleted", mondays, std::nullopt, kept({2, 5, 6, 7})},
        {"new rule", std::nullopt, rule(ScheduleType::alltime, true, std::nullopt, {"a.com", "e.com"}),
         kept({0, 1, 2, 5, 6, 7, 8}) + added(rule(ScheduleType::alltime, true), {"e.com"})},
        // Nothing is dropped without an old rule, whatever `dropped` holds; 6 is another platform's item,
        // which gives no rule.
        {"dropped values without an old rule", std::nullopt,
         rule(ScheduleType::alltime, true, std::nullopt, {"a.com", "e.com"}),
         kept({0, 1, 2, 5, 6, 7, 8}) + added(rule(ScheduleType::alltime, true), {"e.com"}),
         QStringList{"a.com", "b.com", "c.com", "now.com", "adult"}},
    };
    for (const Case& c : cases) {
        // By default the dropped values are worked out from the two rules, so a new rule drops
        // nothing.
        const QStringList dropped = c.dropped ? *c.dropped
                                    : c.oldRule ? c.oldRule->addedItems(c.newRule)
                                                : QStringList{};
        EXPECT_EQ(ManagedRule::updatedItems(items, inputs, dropped, c.oldRule, c.newRule, true, now), c.result)
            << c.name;
    }

    // Only the indexes present in both lists count; apps are written as APP.
    const ManagedRule appRule = rule(ScheduleType::alltime, true, 20, {"x"});
    EXPECT_EQ(ManagedRule::updatedItems(items, inputs.mid(0, 2), {}, std::nullopt, appRule, false, now),
              kept({0, 1}) + QList{ManagedRule::itemInput("x", APP, appRule)});
}

// The comparison is exact, so the lower-case spelling of the store's id stays. Each occurrence is
// removed and the order of the rest is kept.
TEST(ManagedRule, VisibleAppsDropTheStoreAndTheMakersApp)
{
    EXPECT_EQ(ManagedRule::visibleApps({"com.b", "com.apple.AppStore", "com.a", "com.quorle.veskruzav",
                                        "com.apple.appstore", "com.apple.AppStore"}),
              QStringList({"com.b", "com.a", "com.apple.appstore"}));
}

TEST(ManagedRule, ParseTimeReadsHoursAndMinutes)
{
    struct Case {
        std::optional<QString> text;
        std::optional<int> minutes;
    };
    // Empty parts around the colons are ignored and exactly two numbers must remain, so ":7:5:"
    // gives 7 * 60 + 5 = 425 but "12:30:00" gives nothing. Hours run from 0 to 23 and minutes from
    // 0 to 59. A leading plus is accepted, while spaces, fractions and numbers too large for an
    // int are refused.
    const QList<Case> cases{
        {"07:05", 425}, {"7:5", 425},        {"00:00", 0},          {"23:59", 1439},      {":7:5:", 425},
        {"24:00", {}},  {"12", {}},          {"12:30:00", {}},      {"ab:cd", {}},        {std::nullopt, {}},
        {"12:60", {}},  {"-1:30", {}},       {" 7:05", {}},         {"7:05 ", {}},        {"", {}},
        {"+7:05", 425}, {"99999999999:0", {}}, {"7.5:00", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManagedRule::parseTime(c.text), c.minutes) << (c.text ? c.text->toStdString() : "<none>");
}
