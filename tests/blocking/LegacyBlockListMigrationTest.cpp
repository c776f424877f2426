#include "blocking/LegacyBlockListMigration.h"

#include "blocking/ScheduleStore.h"
#include "blocking/StableUUID.h"

#include "BlockingTestSupport.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QUuid listId = QUuid::fromString(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));

BlockList legacyList(QSet<QString> apps, QStringList sites, bool allowOnly = false)
{
    BlockList list;
    list.id = listId;
    list.name = QStringLiteral("Old list");
    list.apps = std::move(apps);
    for (const QString& site : sites)
        list.sites << WebsiteItem::create(site);
    list.allowOnly = allowOnly;
    return list;
}

PCSchedule linkedSession(const QString& id, ScheduleType type = ScheduleType::daily, bool strict = false)
{
    PCSchedule s = instantSession(id, QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()),
                                  QDateTime(QDate(2026, 1, 5), QTime(17, 0), QTimeZone::utc()));
    s.type = type;
    s.isStrict = strict;
    s.selectedDays = QSet<Day>{Day::monday, Day::friday};
    s.blockListId = listId;
    return s;
}

struct MigrationFixture : ChildSideFixture {
    MigrationFixture()
    {
        observer = t->defaultCenter().addObserver(ScheduleStore::didChangeNotification,
                                                  [this](const Notification& n) { senders << n.sender; });
    }

    void store(const QString& key, const QByteArray& bytes) { defaults().set(key, bytes); }
    std::optional<QByteArray> stored(const QString& key) { return defaults().data(key); }
    void migrate() { migrateLegacyBlockLists(defaults(), t->defaultCenter(), t.clock()); }

    QList<const void*> senders;
    ObserverToken observer;
};

} // namespace

TEST(LegacyBlockListMigration, LinkedSessionSplitsIntoAppsAndWebsitesHalves)
{
    BlockList both = legacyList({"com.a", "com.b"}, {"news.com"});
    both.exemptSites << WebsiteItem::create("ok.com");
    both.allowedSites << WebsiteItem::create("kept.com");

    const QList<PCSchedule> out = migrateLegacySchedule(linkedSession("S", ScheduleType::daily, true), {both});
    ASSERT_EQ(out.size(), 2);
    const PCSchedule& apps = out[0];
    const PCSchedule& web = out[1];
    EXPECT_EQ(apps.id, "S");
    EXPECT_EQ(apps.kind, BlockKind::apps);
    EXPECT_EQ(apps.targets.id, stableUUID("S"));
    EXPECT_EQ(apps.targets.apps, (QSet<QString>{"com.a", "com.b"}));
    EXPECT_TRUE(apps.targets.sites.isEmpty() && apps.targets.name.isEmpty() && !apps.targets.allowOnly);
    EXPECT_EQ(web.id, "S-web");
    EXPECT_EQ(web.kind, BlockKind::websites);
    EXPECT_EQ(web.targets.id, stableUUID("S-web"));
    EXPECT_TRUE(web.targets.apps.isEmpty());
    EXPECT_EQ(web.targets.sites, both.sites);
    EXPECT_EQ(web.targets.exemptSites, both.exemptSites);
    EXPECT_EQ(web.targets.allowedSites, both.allowedSites);
    for (const PCSchedule& half : out) {
        EXPECT_FALSE(half.blockListId.has_value());
        EXPECT_TRUE(half.isStrict) << "a daily session keeps its strictness";
        EXPECT_EQ(half.name, "S");
        EXPECT_EQ(half.selectedDays, (QSet<Day>{Day::monday, Day::friday}));
        EXPECT_EQ(half.startTime, linkedSession("S").startTime);
    }
}

TEST(LegacyBlockListMigration, ExpansionByListContents)
{
    const struct {
        const char* what;
        QList<BlockList> lists;
        ScheduleType type;
        bool strict;
        QStringList ids;
        QList<BlockKind> kinds;
        bool strictAfter;
    } cases[] = {
        {"only sites", {legacyList({}, {"a.com"})}, ScheduleType::daily, false, {"S"}, {BlockKind::websites}, false},
        {"only apps", {legacyList({"com.a"}, {})}, ScheduleType::instant, true, {"S"}, {BlockKind::apps}, true},
        {"allow-only and nothing else", {legacyList({}, {}, true)}, ScheduleType::daily, false, {"S"},
         {BlockKind::websites}, false},
        {"strict all-time session", {legacyList({"com.a"}, {"a.com"})}, ScheduleType::alltime, true,
         {"S", "S-web"}, {BlockKind::apps, BlockKind::websites}, false},
        {"empty list: the session alone", {legacyList({}, {})}, ScheduleType::daily, true, {"S"},
         {BlockKind::apps}, true},
        {"link to a missing list", {}, ScheduleType::daily, false, {"S"}, {BlockKind::apps}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<PCSchedule> out = migrateLegacySchedule(linkedSession("S", c.type, c.strict), c.lists);
        EXPECT_EQ(idsOf(out), c.ids);
        QList<BlockKind> kinds;
        for (const PCSchedule& s : out) {
            kinds << s.kind;
            EXPECT_FALSE(s.blockListId.has_value());
            EXPECT_EQ(s.isStrict, c.strictAfter);
        }
        EXPECT_EQ(kinds, c.kinds);
    }

    PCSchedule unlinked = linkedSession("U", ScheduleType::alltime, true);
    unlinked.blockListId.reset();
    EXPECT_EQ(migrateLegacySchedule(unlinked, {legacyList({"com.a"}, {"a.com"})}), QList<PCSchedule>{unlinked});

    // Stable target ids: running the expansion again on the same input gives the same sessions.
    const QList<PCSchedule> input{linkedSession("S"), unlinked, linkedSession("T", ScheduleType::alltime)};
    const QList<BlockList> lists{legacyList({"com.a"}, {"a.com"})};
    EXPECT_EQ(idsOf(migrateLegacySchedules(input, lists)), (QStringList{"S", "S-web", "U", "T", "T-web"}));
    EXPECT_EQ(migrateLegacySchedules(input, lists), migrateLegacySchedules(input, lists));
}

TEST(LegacyBlockListMigration, MergesOnceRetiresTheListsAndReloadsLiveStores)
{
    MigrationFixture f;
    const QByteArray legacy = BlockList::encodeList({legacyList({"com.a"}, {"a.com"})});
    f.store("saved_block_lists", legacy);
    f.store("schedules", PCSchedule::encodeList({linkedSession("S")}));
    ScheduleStore live(f.defaults(), f.t->defaultCenter(), f.t.clock(), *f.link);

    f.migrate();

    EXPECT_EQ(idsOf(live.schedules()), (QStringList{"S", "S-web"})) << "live stores reload";
    EXPECT_EQ(f.senders, QList<const void*>{nullptr});
    const auto merged = PCSchedule::decodeList(f.stored("schedules").value_or(QByteArray()));
    ASSERT_TRUE(merged);
    EXPECT_EQ(*merged, live.schedules());
    EXPECT_EQ(f.stored("saved_block_lists.retired"), legacy);
    EXPECT_FALSE(f.defaults().contains("saved_block_lists"));
    EXPECT_TRUE(f.pushes.isEmpty()) << "a merge is not a local change to push";

    // The next launch finds nothing to do.
    const QVariantMap before = f.defaults().dictionaryRepresentation();
    f.migrate();
    EXPECT_EQ(f.defaults().dictionaryRepresentation(), before);
    EXPECT_EQ(f.senders.size(), 1);
}

TEST(LegacyBlockListMigration, WritesOnlyWhatTheStoredDataCalls)
{
    const QByteArray legacy = BlockList::encodeList({legacyList({"com.a"}, {})});
    const QByteArray current = PCSchedule::encodeList({instantSession("C", QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()),
                                                                      QDateTime(QDate(2026, 1, 5), QTime(10, 0), QTimeZone::utc()))});
    const QByteArray oldRetired = "[\"earlier\"]";
    const struct {
        const char* what;
        std::optional<QByteArray> legacy, schedules, retired;
        // After the merge.
        std::optional<QByteArray> legacyAfter, schedulesAfter, retiredAfter;
    } cases[] = {
        {"current data only: nothing written", std::nullopt, current, std::nullopt, std::nullopt, current, std::nullopt},
        {"legacy lists without sessions: retired, sessions stay absent", legacy, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, legacy},
        {"legacy lists with current sessions: retired, sessions untouched", legacy, current, std::nullopt,
         std::nullopt, current, legacy},
        {"an earlier retired copy is kept", legacy, std::nullopt, oldRetired, std::nullopt, std::nullopt, oldRetired},
        {"unreadable sessions: nothing written, lists kept for next launch", legacy, QByteArray("[{\"id\":1}]"),
         std::nullopt, legacy, QByteArray("[{\"id\":1}]"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MigrationFixture f;
        if (c.legacy)
            f.store("saved_block_lists", *c.legacy);
        if (c.schedules)
            f.store("schedules", *c.schedules);
        if (c.retired)
            f.store("saved_block_lists.retired", *c.retired);
        f.migrate();
        EXPECT_EQ(f.stored("saved_block_lists"), c.legacyAfter);
        EXPECT_EQ(f.stored("schedules"), c.schedulesAfter);
        EXPECT_EQ(f.stored("saved_block_lists.retired"), c.retiredAfter);
        EXPECT_TRUE(f.senders.isEmpty());
        EXPECT_EQ(f.defaults().keys().size(), int(c.legacyAfter.has_value()) + int(c.schedulesAfter.has_value())
                                                  + int(c.retiredAfter.has_value()));
    }
}

TEST(LegacyBlockListMigration, UnreadableListsAreSetAsideAndTheLinksDropped)
{
    MigrationFixture f;
    f.t.clock().setNow(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9), QTimeZone::utc()));
    f.store("saved_block_lists", "[{\"id\":");
    f.store("schedules", PCSchedule::encodeList({linkedSession("S", ScheduleType::alltime, true)}));

    f.migrate();

    EXPECT_EQ(f.stored("saved_block_lists.corrupt.2026-03-05T070809Z"), QByteArray("[{\"id\":"));
    EXPECT_FALSE(f.defaults().contains("saved_block_lists"));
    EXPECT_FALSE(f.defaults().contains("saved_block_lists.retired")) << "there were no readable bytes to retire";
    const auto merged = PCSchedule::decodeList(f.stored("schedules").value_or(QByteArray()));
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->size(), 1);
    EXPECT_EQ(merged->first().id, "S");
    EXPECT_FALSE(merged->first().blockListId.has_value());
    EXPECT_FALSE(merged->first().isStrict);
    EXPECT_EQ(f.senders.size(), 1);
}
