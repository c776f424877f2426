/*
 * Checks how ScheduleStore saves, reloads and repairs the "schedules" value in the defaults, and
 * how ChildBlockerLink decides whether a save is pushed. Several stores can live on the same
 * defaults: a save posts a notification with the saving store as sender, and the others read the
 * value again. Saves also go through the link, which counts a generation and marks a push as
 * pending only on a parent-unlocked child's Mac. The fixture shares one platform and one link
 * among all its stores and records posts and pushes. Log and console captures show which actions
 * are reported and which stay silent.
 */
#include "blocking/AppLimitStore.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/ScheduleStore.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"

#include "BlockingTestSupport.h"
#include "support/LogCapture.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The store's reading and writing, logged as debug messages.
constexpr const char* schedulesLog = "vesk.blocking.schedules";

// Builds a one-hour session with fixed UTC times, so two calls with the same id and name give
// equal schedules that encode to the same bytes.
PCSchedule session(const QString& id, const QString& name = QStringLiteral("Focus"))
{
    PCSchedule schedule;
    schedule.id = id;
    schedule.name = name;
    schedule.type = ScheduleType::instant;
    schedule.startTime = QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    schedule.endTime = schedule.startTime.addSecs(3600);
    return schedule;
}

// A private platform with a device role, an optional parent unlock, the link to the child side (its
// pushes recorded) and the "ScheduleStoreDidChange" posts recorded.
struct ScheduleStoreFixture : ChildSideFixture {
    explicit ScheduleStoreFixture(DeviceRole role = DeviceRole::personal, bool parentUnlocked = false)
        : ChildSideFixture(role, parentUnlocked)
    {
        // The empty name listens to every notification. That way a post other than the store's own
        // is caught too, and a test can show that there was none.
        observer = t->defaultCenter().addObserver("", [this](const Notification& n) {
            if (n.name == ScheduleStore::didChangeNotification)
                didChangeSenders << n.sender;
            else
                otherPosts << n.name;
        });
    }

    // Each call makes another independent store on the same defaults, center and link, as separate
    // parts of one application would have. The caller owns it and must let it go before the
    // fixture.
    std::unique_ptr<ScheduleStore> store()
    {
        return std::make_unique<ScheduleStore>(defaults(), t->defaultCenter(), t.clock(), *link);
    }

    QByteArray stored() { return defaults().value("schedules").toByteArray(); }

    QList<const void*> didChangeSenders;
    QStringList otherPosts;
    ObserverToken observer;
};

} // namespace

TEST(ScheduleStore, StartsEmptyWithoutAStoredListAndReadsBackWhatItSaved)
{
    ScheduleStoreFixture f;
    // The capture has to start before the store is built, because the constructor already loads.
    LogCapture out{schedulesLog};
    auto first = f.store();
    EXPECT_TRUE(first->schedules().isEmpty());
    EXPECT_EQ(out.finish(), "No saved schedules found.\n");
    // Starting without a list must not write one.
    EXPECT_FALSE(f.defaults().contains("schedules"));

    PCSchedule daily = session("B", "Evenings");
    daily.type = ScheduleType::daily;
    daily.selectedDays = Day::weekdays();
    daily.kind = BlockKind::websites;
    LogCapture saving{schedulesLog};
    first->add(session("A"));
    first->add(daily);
    EXPECT_EQ(saving.finish(), "Schedules saved successfully.\nSchedules saved successfully.\n");
    // Compares the exact bytes, so the order of the sessions counts as well as their content.
    EXPECT_EQ(f.stored(), PCSchedule::encodeList({session("A"), daily}));

    LogCapture loading{schedulesLog};
    auto second = f.store();
    EXPECT_EQ(loading.finish(), "Schedules loaded successfully: 2 schedules.\n");
    EXPECT_EQ(second->schedules(), (QList<PCSchedule>{session("A"), daily}));
    EXPECT_EQ(second->schedule("B"), daily);
    EXPECT_EQ(second->schedule("missing"), std::nullopt);
    // Saving posts only its own notification; what blocks is announced by the callers.
    EXPECT_TRUE(f.otherPosts.isEmpty());
}

TEST(ScheduleStore, ItsRoutineLinesAreDebugMessagesThatAreOffByDefault)
{
    // Nothing stored, a save, a reading of a changed list: what a running application does all day.
    const auto routine = [](ScheduleStoreFixture& f) {
        // Three logged steps: the constructor finds nothing, add saves, and load reads the list
        // that was changed behind the store's back.
        auto store = f.store();
        store->add(session("A"));
        f.defaults().set("schedules", PCSchedule::encodeList({session("B")}));
        store->load();
    };
    {
        ScheduleStoreFixture f;
        StdoutCapture console;
        // The capture is told not to switch the category on, so this run shows the default. The
        // console capture around it would catch a line printed by any other way.
        LogCapture untouched{schedulesLog, false};
        routine(f);
        EXPECT_TRUE(untouched.lines().isEmpty());
        untouched.finish();
        EXPECT_EQ(console.finish(), "");
    }
    ScheduleStoreFixture f;
    LogCapture log{schedulesLog};
    routine(f);
    const QList<LogCapture::Line> lines = log.lines();
    // The run above must not pass merely because nothing was logged at all; the same routine gives
    // one line for each step once the category is on.
    ASSERT_EQ(lines.size(), 3);
    for (const LogCapture::Line& line : lines) {
        EXPECT_EQ(line.type, QtDebugMsg) << line.message.toStdString();
        EXPECT_EQ(line.category, schedulesLog);
    }
}

TEST(ScheduleStore, AddReplacesBySameIdAndMovesItLastDeleteAlwaysRewrites)
{
    ScheduleStoreFixture f;
    auto store = f.store();
    store->add(session("A"));
    store->add(session("B"));
    store->add(session("C"));

    store->add(session("A", "Renamed"));
    // The replaced session is removed and the new one appended, so A, B, C becomes B, C, A.
    EXPECT_EQ(idsOf(store->schedules()), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(store->schedule("A")->name, "Renamed");
    EXPECT_EQ(PCSchedule::decodeList(f.stored()), store->schedules());

    // A stored list holding the same id twice loses both to the replacement.
    store->setSchedules({session("A"), session("B"), session("A", "Again")});
    store->add(session("A", "Once"));
    // The list A, B, A loses both A sessions before the new one is appended.
    EXPECT_EQ(idsOf(store->schedules()), (QStringList{"B", "A"}));

    store->deleteSchedule("B");
    EXPECT_EQ(idsOf(store->schedules()), QStringList{"A"});

    // Deleting an id that is not there still writes the list and posts.
    f.defaults().remove("schedules");
    // With the stored value removed first, a rewrite shows as the key coming back, and the count
    // taken here isolates the one post of this delete.
    const int postsBefore = f.didChangeSenders.size();
    store->deleteSchedule("nobody");
    EXPECT_EQ(f.didChangeSenders.size(), postsBefore + 1);
    EXPECT_EQ(PCSchedule::decodeList(f.stored()), store->schedules());
}

TEST(ScheduleStore, LoadReadsTheStoredValueOnlyWhenItChanged)
{
    ScheduleStoreFixture f;
    f.defaults().set("schedules", PCSchedule::encodeList({session("A")}));
    auto store = f.store();
    // The spy is attached after construction, so the first load does not count.
    QSignalSpy changes(store.get(), &ScheduleStore::schedulesChanged);

    LogCapture same{schedulesLog};
    // The value is the one read at construction, so both calls return without a line or a signal.
    store->load();
    store->load();
    EXPECT_EQ(same.finish(), "");
    EXPECT_EQ(changes.count(), 0);

    // What the store saved itself is no change either.
    store->add(session("B"));
    LogCapture saved{schedulesLog};
    // Saving must also remember the written value as the last one seen; otherwise this load would
    // read back the store's own list.
    store->load();
    EXPECT_EQ(saved.finish(), "");

    f.defaults().set("schedules", PCSchedule::encodeList({session("C")}));
    LogCapture changed{schedulesLog};
    store->load();
    store->load();
    // Two loads but one line, since the first already took in the new value.
    EXPECT_EQ(changed.finish(), "Schedules loaded successfully: 1 schedules.\n");
    EXPECT_EQ(idsOf(store->schedules()), QStringList{"C"});

    // A list set in memory only is replaced by the stored one on the next load.
    store->setSchedules({session("Unsaved")});
    // The stored bytes have not changed since the last read, so comparing them with that read
    // alone would leave the unsaved list in place.
    store->load();
    EXPECT_EQ(idsOf(store->schedules()), QStringList{"C"});

    // Gone: said once, and the list stays.
    f.defaults().remove("schedules");
    LogCapture gone{schedulesLog};
    store->load();
    store->load();
    // The missing value is remembered too, so the second load is silent. The session C read
    // earlier stays in memory.
    EXPECT_EQ(gone.finish(), "No saved schedules found.\n");
    EXPECT_EQ(idsOf(store->schedules()), QStringList{"C"});
}

TEST(ScheduleStore, EveryOtherLiveStoreFollowsASaveAndAPostWithoutSenderReloadsAll)
{
    ScheduleStoreFixture f;
    auto editor = f.store();
    auto engine = f.store();
    // Both spies start after the two stores have loaded, so they count only what the save below
    // causes.
    QSignalSpy editorChanges(editor.get(), &ScheduleStore::schedulesChanged);
    QSignalSpy engineChanges(engine.get(), &ScheduleStore::schedulesChanged);

    editor->add(session("A"));
    // The sender is the address of the saving store. That is how it can recognise its own post
    // while the engine reads the list again.
    EXPECT_EQ(f.didChangeSenders, QList<const void*>{editor.get()});
    EXPECT_EQ(engine->schedules(), editor->schedules());
    EXPECT_EQ(engineChanges.count(), 1);
    // The saving store does not read its own list back.
    EXPECT_EQ(editorChanges.count(), 1);

    // The legacy migration writes the value itself and posts without a sender.
    f.defaults().set("schedules", PCSchedule::encodeList({session("M1"), session("M2")}));
    f.t->defaultCenter().post(ScheduleStore::didChangeNotification);
    // Without a sender no store can take the post for its own, so both reload.
    EXPECT_EQ(idsOf(editor->schedules()), (QStringList{"M1", "M2"}));
    EXPECT_EQ(idsOf(engine->schedules()), (QStringList{"M1", "M2"}));

    // A store that is gone no longer listens.
    const int observers = f.t->defaultCenter().observerCount();
    engine.reset();
    // The store must end its observation when it is destroyed, or the add below would post to an
    // object that no longer exists.
    EXPECT_EQ(f.t->defaultCenter().observerCount(), observers - 1);
    editor->add(session("B"));
}

TEST(ScheduleStore, ReadableSessionsOfADamagedValueAreKeptAndTheBytesSetAside)
{
    // Two sessions that are valid JSON but cannot be decoded, one for its type and one for its
    // day. Placed between and after good ones, they show that reading goes on past a bad entry.
    QJsonObject badType = session("bad").toJson();
    badType["type"] = "weekly";
    QJsonObject badDay = session("bad2").toJson();
    badDay["selectedDays"] = QJsonArray{0};
    const QByteArray mixed = QJsonDocument(QJsonArray{session("A").toJson(), badType, session("B").toJson(), badDay})
                                 .toJson(QJsonDocument::Compact);

    // Covers damage to single entries, to the JSON, to its outer form and to the type of the
    // stored value. The last case holds a well-formed empty array, but as text and not as bytes,
    // and is treated as damaged too.
    const struct {
        const char* what;
        QVariant stored;
        QStringList kept;
    } cases[] = {
        {"two of four sessions readable", mixed, {"A", "B"}},
        {"not JSON", QByteArray("{not json"), {}},
        {"not an array", QByteArray(R"({"id":"A"})"), {}},
        {"no session readable", QJsonDocument(QJsonArray{badType}).toJson(QJsonDocument::Compact), {}},
        {"text instead of data", QStringLiteral("[]"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScheduleStoreFixture f;
        // The name of the set-aside key is built from the clock, so a fixed time makes it
        // predictable: 7:08:09 UTC becomes 070809Z.
        f.t.clock().setNow(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9), QTimeZone::utc()));
        // This store loads before the damaged value is written, so it can learn of the repair only
        // through a post.
        auto live = f.store();
        f.defaults().set("schedules", c.stored);

        // Unlike the routine lines, this failure has to reach the console without the log category
        // being switched on.
        StdoutCapture out;
        auto store = f.store();
        const QString printed = out.finish();

        const QString aside = QStringLiteral("schedules.corrupt.2026-03-05T070809Z");
        // The original value is kept whole, with its unreadable entries and its own type, so
        // nothing is lost by the repair.
        EXPECT_EQ(f.defaults().value(aside), c.stored);
        EXPECT_EQ(idsOf(store->schedules()), c.kept);
        EXPECT_TRUE(printed.startsWith("Failed to decode schedules: ")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("⚠️ DECODE FAILED [schedules]")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("[" + aside + "]")) << printed.toStdString();

        // With no readable session the key is removed instead of being replaced by an empty list,
        // and no post is sent.
        if (c.kept.isEmpty()) {
            EXPECT_FALSE(f.defaults().contains("schedules"));
            EXPECT_TRUE(f.didChangeSenders.isEmpty());
        } else {
            // The readable sessions are stored again, for every store.
            EXPECT_EQ(PCSchedule::decodeList(f.stored()), store->schedules());
            EXPECT_EQ(live->schedules(), store->schedules());
            EXPECT_EQ(f.didChangeSenders, QList<const void*>{store.get()});
        }
        EXPECT_TRUE(f.pushes.isEmpty());

        // The next add keeps what was readable and never touches the set-aside copy.
        store->add(session("New"));
        // In the first case this leaves A, B and New; in the others, New alone.
        EXPECT_EQ(idsOf(*PCSchedule::decodeList(f.stored())), c.kept + QStringList{"New"});
        EXPECT_EQ(f.defaults().value(aside), c.stored);
    }
}

TEST(ChildBlockerLink, OnlyAParentUnlockedChildsMacPushesItsSaves)
{
    // Both conditions are needed: an unlock does nothing on a personal or fleet Mac, and a child's
    // Mac that is still locked does not push.
    const struct {
        DeviceRole role;
        bool parentUnlocked;
        bool pushes;
    } cases[] = {
        {DeviceRole::personal, false, false}, {DeviceRole::personal, true, false},
        {DeviceRole::fleet, true, false},     {DeviceRole::familyChild, false, false},
        {DeviceRole::familyChild, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(deviceRoleRawValue(c.role).toStdString() + (c.parentUnlocked ? " unlocked" : " locked"));
        ScheduleStoreFixture f(c.role, c.parentUnlocked);
        auto schedules = f.store();
        // A second kind of store on the same link, so the numbers below show one common count and
        // not one per store.
        AppLimitStore limits(f.defaults(), f.t.clock(), *f.link);

        schedules->add(session("A"));
        limits.upsert(AppLimit{.id = "L"});
        schedules->deleteSchedule("A");

        // Both stores count on the same generation.
        EXPECT_EQ(f.pushes, c.pushes ? (QList<qint64>{1, 2, 3}) : QList<qint64>{});
        EXPECT_EQ(f.link->localChangeGeneration(), c.pushes ? 3 : 0);
        EXPECT_EQ(f.link->localPushPending(), c.pushes);
    }
}

TEST(ChildBlockerLink, OnlyThePushOfTheLatestGenerationClearsThePendingMark)
{
    ScheduleStoreFixture f(DeviceRole::familyChild, true);
    // The return value tells whether the save was counted as a local change.
    EXPECT_TRUE(f.link->localStoreSaved());
    EXPECT_TRUE(f.link->localStoreSaved());
    EXPECT_EQ(f.pushes, (QList<qint64>{1, 2}));

    // Generation 2 is already waiting when push 1 ends. Clearing the mark now would hide a change
    // that has not been pushed yet.
    f.link->finishPush(1);
    EXPECT_TRUE(f.link->localPushPending());
    f.link->finishPush(2);
    EXPECT_FALSE(f.link->localPushPending());

    // Without a push installed a change is still counted and marked.
    ChildBlockerLink bare(f.roles.get());
    EXPECT_TRUE(bare.localStoreSaved());
    EXPECT_EQ(bare.localChangeGeneration(), 1);
    EXPECT_TRUE(bare.localPushPending());

    // The unlock ending stops the pushes; a link without a role state never pushes.
    f.unlock.lock();
    // The role state is asked at each save, so a lock takes effect on a link that already exists.
    EXPECT_FALSE(f.link->localStoreSaved());
    EXPECT_FALSE(ChildBlockerLink(nullptr).localStoreSaved());
    // The refused save must not raise the count, which stays at the 2 reached before the lock.
    EXPECT_EQ(f.link->localChangeGeneration(), 2);
}
