/*
 * Checks the two-way mapping between a parent's items (ParentItems) and the local blocking model
 * of sessions and limits. modelOf feeds items into modelFromItems at a fixed moment and zone, and
 * itemsFromModel turns a model back into items. Small builders make the inputs, while idsOf and
 * domainsOf flatten results so that order and count are compared in one step. Later tests send
 * items or models there and back, pass the model through its JSON, and check the day and clock
 * helpers the mapping relies on. Session and limit identifiers must follow from content alone, so
 * several tests pin them literally.
 */
#include "parental-child/ChildBlockerModel.h"

#include "blocking/LegacyBlockListMigration.h"
#include "blocking/StableUUID.h"
#include "platform/JsonCoding.h"

#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <limits>

#include <gtest/gtest.h>

using namespace ChildBlocker;

namespace {

// One hour ahead of UTC in January and two in July, so a mix-up of local and UTC times shows in
// the expected values.
const QTimeZone berlin("Europe/Berlin");
// A Monday, 11:10 in Berlin. Quick blocks are running or over relative to this moment, so the
// timestamps in the tests are chosen around it.
const QDateTime now(QDate(2026, 1, 5), QTime(10, 10), QTimeZone::utc());

// Fields not taken here, such as schedules and the start timestamp, keep their defaults;
// scheduled() and quick() fill them in afterwards.
RestrictedItemInput item(RestrictedItemType type, const QString& value, std::optional<BlockingMode> mode = std::nullopt,
                         std::optional<qint64> duration = std::nullopt)
{
    RestrictedItemInput input;
    input.type = type;
    input.value = value;
    input.blockingMode = mode;
    input.duration = duration;
    return input;
}

RestrictedItemInput app(const QString& value, std::optional<BlockingMode> mode = std::nullopt,
                        std::optional<qint64> duration = std::nullopt)
{
    return item(RestrictedItemType::app, value, mode, duration);
}

RestrictedItemInput web(const QString& value, std::optional<BlockingMode> mode = std::nullopt)
{
    return item(RestrictedItemType::web, value, mode);
}

// Leaving out the last argument gives an enabled window, while passing std::nullopt gives one
// whose enabled flag is absent. The two are treated differently by the mapping.
BlockScheduleInput window(std::optional<QString> name, std::optional<QString> start, std::optional<QString> end,
                          std::optional<QList<DayOfWeek>> days, std::optional<bool> enabled = true)
{
    return BlockScheduleInput{std::move(name), std::move(start), std::move(end), std::move(days), enabled};
}

// Works on its own copy and overwrites the blocking mode, so the mode given to app() or web()
// doesn't matter. A duration already set is kept.
RestrictedItemInput scheduled(RestrictedItemInput input, QList<BlockScheduleInput> schedules)
{
    input.blockingMode = BlockingMode::schedule;
    input.schedules = std::move(schedules);
    return input;
}

// For a quick block the duration is its length in minutes, not a daily allowance. The start stays
// text so that tests can pass offsets, fractions and unreadable values.
RestrictedItemInput quick(RestrictedItemInput input, const QString& start, qint64 minutes)
{
    input.blockingMode = BlockingMode::quick;
    input.startTimestamp = start;
    input.duration = minutes;
    return input;
}

// Gives the identifier text for a group key, so a test can state the key itself, such as
// name|start|end|days, rather than only the resulting UUID.
QString idText(const QString& text)
{
    return platform::json::fromUuid(stableUUID(text));
}

// Keeps the order of the sessions. Tests assert on this list before indexing into the schedules,
// which also guards against reading past the end.
QStringList idsOf(const QList<PCSchedule>& sessions)
{
    QStringList ids;
    for (const PCSchedule& session : sessions)
        ids << session.id;
    return ids;
}

// Returns the domains exactly as stored, so a change of letter case stays visible in the
// comparison.
QStringList domainsOf(const QList<WebsiteItem>& sites)
{
    QStringList domains;
    for (const WebsiteItem& site : sites)
        domains << site.domain;
    return domains;
}

const QList<DayOfWeek> mondayFriday{DayOfWeek::monday, DayOfWeek::friday};
// Sunday comes first because daysOfWeek() writes days in this order, and the comparisons are
// between lists, not sets.
const QList<DayOfWeek> everyDay{DayOfWeek::sunday,   DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday,
                                DayOfWeek::thursday, DayOfWeek::friday, DayOfWeek::saturday};

// With no installed applications given, limits fall back to the application's identifier as their
// name.
Model modelOf(const ParentItems& items, const QList<MacInstalledApp>& installed = {})
{
    return modelFromItems(items, now, berlin, installed);
}

} // namespace

// Empty input must give an empty model, and that model must give back empty items, with the allow
// list still absent.
TEST(ChildBlockerModel, NoItemsGiveNoSessionsAndNoLimits)
{
    const Model model = modelOf(ParentItems{});
    EXPECT_TRUE(model.schedules.isEmpty());
    EXPECT_TRUE(model.limits.isEmpty());
    EXPECT_TRUE(model.lists.isEmpty());
    EXPECT_EQ(itemsFromModel(model, now, berlin), ParentItems{});
}

// A blocked application and a blocked site can't share one session, since each session has a
// single kind. The always-blocked items are therefore split in two halves with related
// identifiers.
TEST(ChildBlockerModel, AlwaysBlockedItemsBecomeOneSessionSplitIntoApplicationsAndWebsites)
{
    ParentItems items;
    // A missing mode counts as always blocked (com.b) and so does an allowance of zero (com.c).
    // Thirty minutes turns com.limited into a limit, and the category adds nothing.
    items.appItems = {app("com.a", BlockingMode::always), app("com.b"), app("com.c", BlockingMode::always, 0),
                      app("com.limited", BlockingMode::always, 30), item(RestrictedItemType::category, "games")};
    // Entries in siteItems are blocked all the time whatever their mode: video.com is marked quick
    // and still lands in the always-blocked session.
    items.siteItems = {web("News.COM"), web("video.com", BlockingMode::quick)};

    const Model model = modelOf(items);
    // The application half takes the plain identifier and the website half adds "-web".
    ASSERT_EQ(idsOf(model.schedules), (QStringList{"alltimeScheduleId", "alltimeScheduleId-web"}));
    const PCSchedule& apps = model.schedules[0];
    const PCSchedule& sites = model.schedules[1];
    for (const PCSchedule& half : model.schedules) {
        EXPECT_EQ(half.name, "Always Blocked");
        EXPECT_EQ(half.type, ScheduleType::alltime);
        // An all-time session has no window, so both ends hold the reference date as a fixed
        // filler. A varying value here would make equal items give unequal models.
        EXPECT_EQ(half.startTime, platform::json::referenceDate());
        EXPECT_EQ(half.endTime, platform::json::referenceDate());
        // The targets are held in the session itself, so there is no link to a block list.
        EXPECT_FALSE(half.selectedDays || half.templateImageName || half.blockListId || half.isStrict);
    }
    EXPECT_EQ(apps.kind, BlockKind::apps);
    EXPECT_EQ(apps.targets.apps, (QSet<QString>{"com.a", "com.b", "com.c"}));
    EXPECT_EQ(sites.kind, BlockKind::websites);
    EXPECT_FALSE(sites.targets.allowOnly);
    ASSERT_EQ(domainsOf(sites.targets.sites), (QStringList{"news.com", "video.com"}));
    // The site's identifier is derived from the lower-cased domain, so "News.COM" and "news.com"
    // lead to the same one.
    EXPECT_EQ(sites.targets.sites[0].id, stableUUID("news.com"));
    EXPECT_FALSE(sites.targets.sites[0].isFromCategory || sites.targets.sites[0].categoryId);
    // The application with an allowance is a limit, not always blocked.
    ASSERT_EQ(model.limits.size(), 1);
    EXPECT_EQ(model.limits[0].id, "parent-limit-com.limited");
}

// An allow list that is present but empty differs from an absent one: it still makes a session,
// one that allows no site. Dropping it as empty would lift the restriction altogether.
TEST(ChildBlockerModel, AnAllowListMakesAnAllowOnlyWebsitesSessionEvenWhenEmpty)
{
    for (const QStringList& allowed : {QStringList{}, QStringList{"School.org", "wiki.org"}}) {
        ParentItems items;
        items.allowedURLs = allowed;
        const Model model = modelOf(items);
        // With no application half beside it, the website session takes the plain identifier
        // without "-web".
        ASSERT_EQ(idsOf(model.schedules), QStringList{"alltimeScheduleId"});
        const PCSchedule& session = model.schedules[0];
        EXPECT_EQ(session.kind, BlockKind::websites);
        EXPECT_TRUE(session.targets.allowOnly);
        EXPECT_EQ(domainsOf(session.targets.allowedSites), allowed); // entries as given
        for (const WebsiteItem& site : session.targets.allowedSites)
            EXPECT_EQ(site.id, stableUUID(site.domain));

        const ParentItems back = itemsFromModel(model, now, berlin);
        // Entries keep their letter case in the model but come back in lower case, so "School.org"
        // returns as "school.org". A test that expected the original text back would fail.
        QStringList normalised;
        for (const QString& entry : allowed)
            normalised << entry.toLower();
        EXPECT_EQ(back.allowedURLs, normalised);
        EXPECT_TRUE(back.siteItems.isEmpty() && back.appItems.isEmpty());
    }
}

// Items whose windows have the same name, times and days share one session per kind. The days are
// sorted before they enter the key, so Friday-Monday and Monday-Friday give one group.
TEST(ChildBlockerModel, DailyGroupsJoinEqualSchedulesWhateverTheOrderOfTheirDays)
{
    const BlockScheduleInput school = window("School", "08:00", "15:00", mondayFriday);
    const BlockScheduleInput schoolOtherOrder =
        window("School", "08:00", "15:00", QList<DayOfWeek>{DayOfWeek::friday, DayOfWeek::monday});
    const BlockScheduleInput evening = window(std::nullopt, "20:00", "21:30", QList<DayOfWeek>{DayOfWeek::sunday});
    ParentItems items;
    // com.game belongs to two groups, and Chat.com joins the School group as its website half. The
    // rest must leave no trace: windows that are disabled, lack the enabled flag or name no days,
    // times that can't be read ("24:00", "9"), and a category.
    items.appItems = {
        scheduled(app("com.game"), {school, evening}),
        scheduled(web("Chat.com"), {schoolOtherOrder}),
        scheduled(app("com.off"), {window("Off", "08:00", "09:00", mondayFriday, false),
                                   window("Unset", "08:00", "09:00", mondayFriday, std::nullopt),
                                   window("No days", "08:00", "09:00", QList<DayOfWeek>{}),
                                   window("Absent days", "08:00", "09:00", std::nullopt)}),
        scheduled(app("com.bad"), {window("Bad", "24:00", "09:00", mondayFriday), window("Bad", "08:00", "9", mondayFriday)}),
        scheduled(item(RestrictedItemType::category, "games"), {school}),
    };

    const Model model = modelOf(items);
    // In key order: "School|…" before "|20:00|…".
    const QString schoolId = "parent-C68B01D7-9A2B-0714-8C44-97F6E9961CCD";
    // A window without a name puts nothing before the first bar of the key. That is why it sorts
    // last: "S" comes before "|" in character order.
    const QString eveningId = "parent-" + idText(R"(|20:00|21:30|["SUNDAY"])");
    ASSERT_EQ(idsOf(model.schedules), (QStringList{schoolId, schoolId + "-web", eveningId}));
    // Ties the literal identifier above to its key. The literal catches a change in how the UUID
    // is made, this line a change in how the key is written, with day names in alphabetical order.
    EXPECT_EQ(schoolId, "parent-" + idText(R"(School|08:00|15:00|["FRIDAY", "MONDAY"])"));

    const PCSchedule& evenings = model.schedules[2];
    // The display name falls back to "Schedule", while the key keeps the name empty.
    EXPECT_EQ(evenings.name, "Schedule");
    EXPECT_EQ(evenings.targets.apps, QSet<QString>{"com.game"});
    EXPECT_EQ(evenings.selectedDays, QSet<Day>{Day::sunday});
    // Only the time of day in the parent's zone is compared; the date part of a daily session
    // isn't checked here. Reading these in UTC would give 19:00 in winter.
    EXPECT_EQ(evenings.startTime.toTimeZone(berlin).time(), QTime(20, 0));
    EXPECT_EQ(evenings.endTime.toTimeZone(berlin).time(), QTime(21, 30));

    const PCSchedule& schoolApps = model.schedules[0];
    const PCSchedule& schoolSites = model.schedules[1];
    EXPECT_EQ(schoolApps.name, "School");
    EXPECT_EQ(schoolApps.type, ScheduleType::daily);
    EXPECT_EQ(schoolApps.selectedDays, (QSet<Day>{Day::monday, Day::friday}));
    EXPECT_EQ(schoolApps.targets.apps, QSet<QString>{"com.game"});
    EXPECT_EQ(domainsOf(schoolSites.targets.sites), QStringList{"chat.com"});
    EXPECT_TRUE(model.limits.isEmpty());
}

// Quick blocks are grouped by their start and end instants, not by the text they came in, so
// different spellings of one moment share a session.
TEST(ChildBlockerModel, RunningQuickBlocksShareASessionPerStartAndEnd)
{
    ParentItems items;
    // Only the first three items count. All run from 10:00 to 10:30 UTC: 11:00 at +01:00 is 10:00
    // UTC, and the half second is cut off. A block ending exactly now is over, and an unreadable
    // start, a zero length, a length too large to add and a category give no session.
    items.appItems = {
        quick(app("com.a"), "2026-01-05T10:00:00Z", 30),
        quick(web("Chat.com"), "2026-01-05T11:00:00+01:00", 30),         // the same instant
        quick(app("com.b"), "2026-01-05T10:00:00.500Z", 30),             // fractions read, dropped from the key
        quick(app("com.ended"), "2026-01-05T09:00:00Z", 70),             // ended at 10:10, now
        quick(app("com.unreadable"), "5 January 2026", 30),
        quick(app("com.noLength"), "2026-01-05T10:00:00Z", 0),
        quick(app("com.endless"), "2026-01-05T10:00:00Z", std::numeric_limits<qint64>::max()),
        quick(item(RestrictedItemType::category, "games"), "2026-01-05T10:00:00Z", 30),
    };
    items.appItems[3].startTimestamp = "2026-01-05T09:00:00Z";

    const Model model = modelOf(items);
    const QString id = "parent-instant-74C7C64E-50CD-0D72-E7F5-12334108C91B"; // of "1767607200|1767609000"
    ASSERT_EQ(idsOf(model.schedules), (QStringList{id, id + "-web"}));
    const PCSchedule& apps = model.schedules[0];
    EXPECT_EQ(apps.name, "Instant Block");
    EXPECT_EQ(apps.type, ScheduleType::instant);
    EXPECT_EQ(apps.startTime, QDateTime(QDate(2026, 1, 5), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(apps.endTime, QDateTime(QDate(2026, 1, 5), QTime(10, 30), QTimeZone::utc()));
    EXPECT_EQ(apps.targets.apps, (QSet<QString>{"com.a", "com.b"}));
    EXPECT_EQ(domainsOf(model.schedules[1].targets.sites), QStringList{"chat.com"});
    // The minutes of a quick block must not be mistaken for a daily allowance, even though both
    // use the duration field.
    EXPECT_TRUE(model.limits.isEmpty());
}

// An application with a positive allowance becomes an AppLimit, unless its mode is quick. Its
// schedules then only say on which days the limit applies, not between which hours.
TEST(ChildBlockerModel, ApplicationsWithAnAllowanceBecomeDailyLimits)
{
    RestrictedItemInput weekdays = app("com.chat", BlockingMode::schedule, 45);
    // Windows without start or end are accepted here, unlike for a daily session, since a limit
    // only needs their days.
    weekdays.schedules = QList<BlockScheduleInput>{window(std::nullopt, std::nullopt, std::nullopt, mondayFriday),
                                                   window(std::nullopt, std::nullopt, std::nullopt,
                                                          QList<DayOfWeek>{DayOfWeek::monday}, false)};
    RestrictedItemInput allDays = app("com.video", std::nullopt, 60);
    // Sunday to Tuesday in one window and Wednesday to Saturday in the other. Their days are
    // joined, which makes all seven.
    allDays.schedules = QList<BlockScheduleInput>{
        window(std::nullopt, std::nullopt, std::nullopt, everyDay.mid(0, 3)),
        window(std::nullopt, std::nullopt, std::nullopt, everyDay.mid(3))};
    ParentItems items;
    // A negative allowance gives neither a limit nor an always-blocked application, in contrast to
    // zero. An allowance on a website entry gives nothing either. Four limits remain, in item
    // order: com.game, com.chat, com.video, com.huge.
    items.appItems = {app("com.game", BlockingMode::always, 30), weekdays, allDays,
                      app("com.negative", BlockingMode::always, -5), item(RestrictedItemType::web, "site.com", BlockingMode::always, 30),
                      quick(app("com.quick"), "2026-01-05T10:00:00Z", 30),
                      app("com.huge", BlockingMode::always, std::numeric_limits<qint64>::max())};

    const Model model = modelOf(items, {MacInstalledApp{"com.game", "Game Centre", QUrl()}});
    ASSERT_EQ(model.limits.size(), 4);
    // The item carries 64-bit minutes and the limit an int, so a larger value is clamped to
    // 2147483647 instead of wrapping round to a small or negative allowance.
    EXPECT_EQ(model.limits[3].allowedMinutes, std::numeric_limits<int>::max());
    const AppLimit& game = model.limits[0];
    EXPECT_EQ(game.id, "parent-limit-com.game");
    // Taken from the list of installed applications, where com.game is the only entry.
    EXPECT_EQ(game.name, "Game Centre");
    EXPECT_EQ(game.emoji, QString::fromUtf8("\u23F3"));
    EXPECT_EQ(game.apps, QSet<QString>{"com.game"});
    EXPECT_FALSE(game.sites.has_value());
    EXPECT_EQ(game.allowedMinutes, 30);
    EXPECT_EQ(game.blockUntil, BlockUntil::untilTomorrow());
    EXPECT_FALSE(game.selectedDays.has_value());
    EXPECT_TRUE(game.isEnabled);
    // A new limit carries no running state: it isn't blocking and hasn't started counting.
    EXPECT_FALSE(game.blockedUntilDate || game.blockedSinceDate || game.startedCounting || game.isStrict);

    EXPECT_EQ(model.limits[1].name, "com.chat"); // not installed
    EXPECT_EQ(model.limits[1].selectedDays, (QSet<Day>{Day::monday, Day::friday}));
    // All seven days are stored as no selection at all, so "every day" has a single form and equal
    // models compare equal.
    EXPECT_FALSE(model.limits[2].selectedDays.has_value()); // every day named
    // None of them is always blocked; only the quick block makes a session.
    ASSERT_EQ(model.schedules.size(), 1);
    EXPECT_EQ(model.schedules[0].type, ScheduleType::instant);
}

// The strictest allowance wins wherever it stands. Of 45, 20 and 30 the smallest is in the middle,
// so neither taking the first nor taking the last would pass.
TEST(ChildBlockerModel, OneApplicationGivenTwoAllowancesGetsOneLimitWithTheSmaller)
{
    // Limits are found and removed by identifier: two of one identifier would hide each other.
    ParentItems items;
    items.appItems = {app("com.game", BlockingMode::always, 45), app("com.game", BlockingMode::always, 20),
                      app("com.game", BlockingMode::always, 30)};
    const Model model = modelOf(items, {});
    ASSERT_EQ(model.limits.size(), 1);
    EXPECT_EQ(model.limits[0].id, "parent-limit-com.game");
    EXPECT_EQ(model.limits[0].allowedMinutes, 20);
}

// Runs the mapping backwards on a model built by hand, with overlaps a user could create locally.
// The expected application items come in a fixed order: always blocked, scheduled, quick, then
// limits, sorted by identifier where a set has no order of its own.
TEST(ChildBlockerModel, TheLocalModelIsWrittenAsItems)
{
    // Uses the identifier as the name too, which is why the homework session comes back as a
    // window named "Homework".
    const auto session = [](const QString& id, ScheduleType type, BlockKind kind, QSet<QString> apps,
                            QStringList sites, QDateTime start, QDateTime end) {
        PCSchedule s;
        s.id = id;
        s.name = id;
        s.type = type;
        s.kind = kind;
        s.startTime = std::move(start);
        s.endTime = std::move(end);
        s.targets.id = stableUUID(id);
        s.targets.apps = std::move(apps);
        for (const QString& site : sites)
            s.targets.sites << WebsiteItem::create(site);
        return s;
    };
    const auto at = [](int hour, int minute) { return QDateTime(QDate(2026, 1, 5), QTime(hour, minute), QTimeZone::utc()); };
    const QDateTime never = platform::json::referenceDate();

    Model model;
    // The set holds com.z and com.a in no fixed order, yet they are written sorted. The two
    // spellings of news.com must merge into one entry.
    model.schedules << session("always", ScheduleType::alltime, BlockKind::apps, {"com.z", "com.a"}, {}, never, never)
                    << session("always-web", ScheduleType::alltime, BlockKind::websites, {}, {"News.com", "news.com"}, never, never);
    // The date in 2001 is irrelevant: only the clock time in Berlin is written, 16:00 and 18:15.
    // com.a is in this session too but gets no scheduled item, since it is already always blocked.
    PCSchedule homework = session("Homework", ScheduleType::daily, BlockKind::apps, {"com.a", "com.game"}, {},
                                  QDateTime(QDate(2001, 1, 1), QTime(16, 0), berlin),
                                  QDateTime(QDate(2001, 1, 1), QTime(18, 15), berlin));
    homework.selectedDays = QSet<Day>{Day::friday, Day::monday};
    model.schedules << homework;
    // An application or site in several running sessions gets a single quick item. The session
    // that ends last wins, and between equal ends the first one listed. The session ending at
    // 10:10 ends exactly now and is left out.
    model.schedules << session("first", ScheduleType::instant, BlockKind::apps, {"com.game"}, {}, at(10, 0), at(10, 30))
                    << session("same end", ScheduleType::instant, BlockKind::apps, {"com.game"}, {}, at(10, 5), at(10, 30))
                    << session("later", ScheduleType::instant, BlockKind::websites, {}, {"chat.com"}, at(10, 0), at(10, 20).addSecs(30))
                    << session("later2", ScheduleType::instant, BlockKind::websites, {}, {"chat.com"}, at(9, 0), at(11, 0))
                    << session("ended", ScheduleType::instant, BlockKind::apps, {"com.old"}, {}, at(9, 0), at(10, 10));
    AppLimit limit;
    limit.id = "L";
    limit.apps = {"com.c", "com.b", "com.a"};
    limit.allowedMinutes = 20;
    limit.selectedDays = QSet<Day>{Day::saturday, Day::sunday};
    // Differs from the limit above only in being disabled, so if it were written, com.a, com.b and
    // com.c would each appear once too often.
    AppLimit off = limit;
    off.isEnabled = false;
    AppLimit everyDayLimit = limit;
    everyDayLimit.apps = {"com.d"};
    everyDayLimit.selectedDays.reset();
    model.limits << limit << off << everyDayLimit;

    const ParentItems items = itemsFromModel(model, now, berlin);

    QList<RestrictedItemInput> expected{app("com.a", BlockingMode::always), app("com.z", BlockingMode::always)};
    expected << scheduled(app("com.game"),
                          {window("Homework", "16:00", "18:15", QList<DayOfWeek>{DayOfWeek::monday, DayOfWeek::friday})});
    // com.game keeps both its scheduled and its quick item; one doesn't replace the other.
    RestrictedItemInput game = quick(app("com.game"), "2026-01-05T10:00:00Z", 30); // equal ends: the first
    // Of the two sessions for chat.com, one ends at 10:20:30 and the other at 11:00. The second
    // wins, and 09:00 to 11:00 gives 120 minutes.
    RestrictedItemInput chat = quick(web("chat.com"), "2026-01-05T09:00:00Z", 120); // the later end
    expected << game << chat;
    const QList<DayOfWeek> weekend{DayOfWeek::sunday, DayOfWeek::saturday};
    // One limit over three applications becomes three items with 20 minutes each. com.a appears
    // here even though it is also always blocked.
    for (const char* limited : {"com.a", "com.b", "com.c"}) {
        RestrictedItemInput input = app(limited, BlockingMode::always, 20);
        input.schedules = QList<BlockScheduleInput>{BlockScheduleInput{{}, {}, {}, weekend, true}};
        expected << input;
    }
    expected << app("com.d", BlockingMode::always, 20);
    EXPECT_EQ(items.appItems, expected);
    // Always-blocked sites go into siteItems without a mode, while the quick block on chat.com
    // stays among the application items.
    EXPECT_EQ(items.siteItems, QList<RestrictedItemInput>{web("news.com")});
    // Without an allow-only session the list must be absent, not empty, because an empty list
    // means that no site is allowed.
    EXPECT_FALSE(items.allowedURLs.has_value());
}

// Items carry whole minutes. Rounding down would end the block early, so 61 seconds become 2
// minutes. The session ends at 10:10:31, just after now, so it still counts as running.
TEST(ChildBlockerModel, AnInstantSessionIsRoundedUpToWholeMinutes)
{
    PCSchedule session;
    session.id = "I";
    session.type = ScheduleType::instant;
    session.startTime = QDateTime(QDate(2026, 1, 5), QTime(10, 9, 30, 250), QTimeZone::utc());
    session.endTime = session.startTime.addSecs(61);
    session.targets.apps = {"com.a"};
    const ParentItems items = itemsFromModel(Model{{}, {session}, {}}, now, berlin);
    ASSERT_EQ(items.appItems.size(), 1);
    EXPECT_EQ(items.appItems[0].duration, 2);
    EXPECT_EQ(items.appItems[0].startTimestamp, "2026-01-05T10:09:30Z"); // whole seconds, UTC
}

// The linked session has no targets of its own. Its applications and sites come from the list that
// blockListId names, and the one session yields both kinds of item.
TEST(ChildBlockerModel, SessionsStillLinkedToLegacyListsAreReadThroughTheMigration)
{
    BlockList legacy;
    legacy.id = stableUUID("old");
    legacy.name = "Old";
    legacy.apps = {"com.a"};
    legacy.sites << WebsiteItem::create("Old.com");
    PCSchedule linked;
    linked.id = "S";
    linked.type = ScheduleType::alltime;
    linked.blockListId = legacy.id;

    const ParentItems items = itemsFromModel(Model{{legacy}, {linked}, {}}, now, berlin);
    EXPECT_EQ(items.appItems, QList<RestrictedItemInput>{app("com.a", BlockingMode::always)});
    EXPECT_EQ(items.siteItems, QList<RestrictedItemInput>{web("old.com")});
}

// The items are listed in the order and form itemsFromModel writes, or the comparison with the
// originals would fail. Identifiers made at random would already break the first check, where the
// same items are mapped twice.
TEST(ChildBlockerModel, ItemsComeBackFromTheirModelWithTheSameIdentifiersOnEveryRun)
{
    ParentItems items;
    items.appItems = {app("com.a", BlockingMode::always),
                      scheduled(app("com.game"), {window("School", "08:00", "15:00", mondayFriday)}),
                      scheduled(web("chat.com"), {window("School", "08:00", "15:00", mondayFriday)}),
                      quick(app("com.video"), "2026-01-05T10:00:00Z", 30),
                      app("com.b", BlockingMode::always, 25), app("com.c", BlockingMode::always, 25)};
    items.siteItems = {web("news.com")};

    const Model model = modelOf(items);
    EXPECT_EQ(modelOf(items), model);
    const ParentItems back = itemsFromModel(model, now, berlin);
    EXPECT_EQ(back, items);
    // Mapping the returned items again must reach the same model, so repeated syncing settles
    // instead of drifting.
    EXPECT_EQ(modelOf(back), model);

    // Through the model's JSON, as it is kept beside the parent's items.
    QString error;
    // Goes through serialised bytes rather than the QJsonObject alone, so times and numbers must
    // survive as text too.
    const std::optional<Model> decoded =
        Model::fromJson(QJsonDocument::fromJson(QJsonDocument(model.toJson()).toJson()).object(), &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(*decoded, model);
}

// Decoding is all or nothing: one absent member or one unreadable element rejects the whole model
// instead of loading part of it.
TEST(ChildBlockerModel, TheModelJsonNeedsAllThreeMembersAndReadableElements)
{
    Model model;
    model.lists << BlockList::empty();
    AppLimit limit;
    limit.id = "L";
    limit.name = "L";
    limit.emoji = "x";
    model.limits << limit;
    const QJsonObject json = model.toJson();
    // QJsonObject returns its keys sorted. "schedules" is written although the model has none,
    // which matters because decoding requires the member.
    EXPECT_EQ(json.keys(), (QStringList{"limits", "lists", "schedules"}));

    QJsonObject withUnknown = json;
    // Unknown members are skipped, so a model with additional data still loads.
    withUnknown.insert("later", 1);
    EXPECT_EQ(Model::fromJson(withUnknown), model);

    for (const char* member : {"lists", "schedules", "limits"}) {
        QJsonObject missing = json;
        missing.remove(member);
        EXPECT_FALSE(Model::fromJson(missing)) << member;
        QJsonObject malformed = json;
        // The identifier is a number where text is expected. The error has to name the member and
        // the index, such as "lists[0]".
        malformed.insert(member, QJsonArray{QJsonObject{{"id", 5}}});
        QString error;
        EXPECT_FALSE(Model::fromJson(malformed, &error)) << member;
        EXPECT_TRUE(error.startsWith(QString(member) + "[0]")) << error.toStdString();
    }
    EXPECT_FALSE(Model::fromJson(QJsonArray{}));
}

// In a set of days, std::nullopt stands for every day and an empty set for none. Confusing the two
// would turn a rule without days into a daily one.
TEST(ChildBlockerModel, DaysAndClockTexts)
{
    EXPECT_EQ(daySet(mondayFriday), (QSet<Day>{Day::monday, Day::friday}));
    EXPECT_EQ(daySet({DayOfWeek::monday, DayOfWeek::monday}), QSet<Day>{Day::monday});
    EXPECT_EQ(daySet({}), QSet<Day>{});
    EXPECT_EQ(daySet(everyDay), std::nullopt);

    EXPECT_EQ(daysOfWeek(std::nullopt), everyDay);
    // The set has no order, so the result is put into week order starting on Sunday.
    EXPECT_EQ(daysOfWeek(QSet<Day>{Day::saturday, Day::sunday, Day::wednesday}),
              (QList<DayOfWeek>{DayOfWeek::sunday, DayOfWeek::wednesday, DayOfWeek::saturday}));
    EXPECT_EQ(daysOfWeek(QSet<Day>{}), QList<DayOfWeek>{});
    for (Day day : Day::allCases())
        EXPECT_EQ(daySet(daysOfWeek(QSet<Day>{day})), QSet<Day>{day});

    // Seconds are cut off, not rounded: 23:59:59 UTC is 00:59:59 in Berlin and reads "00:59". In
    // July the offset is two hours, so 23:00 becomes 01:00. An invalid date reads as midnight.
    const struct {
        QDateTime date;
        QTimeZone zone;
        const char* text;
    } clocks[] = {
        {QDateTime(QDate(2026, 1, 5), QTime(7, 5), QTimeZone::utc()), QTimeZone::utc(), "07:05"},
        {QDateTime(QDate(2026, 1, 5), QTime(23, 59, 59), QTimeZone::utc()), berlin, "00:59"},
        {QDateTime(QDate(2026, 7, 5), QTime(23, 0), QTimeZone::utc()), berlin, "01:00"}, // summer time
        {QDateTime(), berlin, "00:00"},
    };
    for (const auto& c : clocks)
        EXPECT_EQ(clockText(c.date, c.zone), c.text) << c.date.toString(Qt::ISODate).toStdString();
}

// Items name one application each, so the grouping is lost on the way: the identifier "mine" and
// the name "Games" don't come back, and each application has its own limit of 40 minutes.
TEST(ChildBlockerModel, ALimitOverThreeApplicationsComesBackAsThreeLimits)
{
    AppLimit limit;
    limit.id = "mine";
    limit.name = "Games";
    limit.apps = {"com.b", "com.a", "com.c"};
    limit.allowedMinutes = 40;
    const ParentItems items = itemsFromModel(Model{{}, {}, {limit}}, now, berlin);
    ASSERT_EQ(items.appItems.size(), 3);

    const Model back = modelOf(items);
    ASSERT_EQ(back.limits.size(), 3);
    // The set was filled as b, a, c, while the limits come back sorted.
    const QStringList ids{back.limits[0].id, back.limits[1].id, back.limits[2].id};
    EXPECT_EQ(ids, (QStringList{"parent-limit-com.a", "parent-limit-com.b", "parent-limit-com.c"}));
    for (const AppLimit& each : back.limits) {
        EXPECT_EQ(each.allowedMinutes, 40);
        EXPECT_FALSE(each.selectedDays.has_value());
    }
    EXPECT_TRUE(back.schedules.isEmpty());
}
