/*
 * Drives the blocker list and its rule editor from the outside and checks the rows, pills,
 * warnings and writes that come out. Apart from one test, each builds a BlockerWorld, changes its
 * data, clock or editor, and reads the list or the world's journal. Editing goes from `startNew`
 * or `startEdit` through the picker to `save`, `deleteRule` or `close`, and then through the PIN
 * gate where it asks. The remaining test puts the phone's model over the in-memory service in
 * place of the world's scripted store. Data changed behind the model's back shows up after
 * `rebuild()`.
 */
#include "managed/ManagedBlockerModel.h"

#include "InMemoryManagedDevices.h"
#include "ManagedBlockerWorld.h"

#include "managed/ManagedDeviceModel.h"
#include "parental/RecordingRestrictionRepository.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

using managed_blocker_test::BlockerWorld;

namespace {

// Reads the titles out of the tiles' QVariant maps in tile order, so a comparison catches a moved
// tile as well as a missing one.
QStringList tileTitles(const ManagedBlockerModel& blocker)
{
    QStringList titles;
    for (const QVariant& tile : blocker.kindTiles())
        titles << tile.toMap().value("title").toString();
    return titles;
}

} // namespace

// The kind given to the world goes on to the model's constructor; a daily time limit is offered
// for apps alone.
TEST(ManagedBlocker, WebsitesOfferThreeKindsAndAppsFour)
{
    BlockerWorld sites(BlockKind::websites);
    EXPECT_EQ(tileTitles(*sites.blocker), (QStringList{"Always", "Now", "Schedule"}));
    BlockerWorld apps(BlockKind::apps);
    EXPECT_EQ(tileTitles(*apps.blocker), (QStringList{"Always", "Now", "Schedule", "Time Limit"}));
}

// Pills count down on the 30-second timeline of the platform clock, without a fetch.
TEST(ManagedBlocker, RowsAreJudgedAgainEveryThirtySeconds)
{
    BlockerWorld world;
    // The policy's always row comes first and the quick block second, so index 1 is the quick one.
    // The key is read from the row, with just its "now " prefix checked, and then used to find the
    // pill.
    const QString quickKey = world.blocker->rules().value(1).key();
    ASSERT_TRUE(quickKey.startsWith("now ")) << quickKey.toStdString();
    EXPECT_EQ(world.blocker->ruleCount(), 2);
    EXPECT_EQ(world.pill("always"), "Always blocked");
    EXPECT_EQ(world.pill(quickKey), "20m left");

    // The block began at 08:50 for 30 minutes and the clock stands at 09:00, so 20 minutes are
    // left. 29 seconds later the first text still stands; 31 more make a full minute, and the pill
    // reads 19m.
    world.t.clock().advance(29s);
    EXPECT_EQ(world.pill(quickKey), "20m left");
    world.t.clock().advance(31s);
    EXPECT_EQ(world.pill(quickKey), "19m left");
    // Once over the quick block leaves the list at the next redraw.
    world.t.clock().advance(19min);
    // 29 s, 31 s and 19 min bring the clock to 09:20, exactly the block's end, so an end that is
    // just reached already counts as over. The always row is what remains.
    EXPECT_EQ(world.blocker->ruleCount(), 1);
    // A save or a reload would have left an entry, so the redraws came from the clock alone.
    EXPECT_TRUE(world.journal.isEmpty());
}

TEST(ManagedBlocker, TitlesAndWarningsFollowThePhone)
{
    BlockerWorld sites;
    // This replaces the quick block. The policy's sites and the restriction's items stay separate
    // rows although both block always, which gives one title by name and one by number.
    sites.restrictions[0].restrictedItems = {managed_blocker_test::item(RestrictedItemType::web, "a.com", BlockingMode::always),
                                             managed_blocker_test::item(RestrictedItemType::web, "b.com", BlockingMode::always),
                                             managed_blocker_test::item(RestrictedItemType::web, "c.com", BlockingMode::always)};
    sites.blocker->rebuild();
    EXPECT_EQ(sites.blocker->ruleTitle(sites.blocker->rules()[0]), "policy.com");
    EXPECT_EQ(sites.blocker->ruleTitle(sites.blocker->rules()[1]), "3 websites");
    EXPECT_EQ(sites.blocker->warning(),
              "The internet filter is not running on this device. Websites are not blocked right now.");
    // The filter warning follows the record's setup: without one it is shown, and a vpn step of
    // "applied" clears it.
    sites.device.setup = ManagedDevice::Setup{};
    sites.device.setup->vpn = ManagedDevice::Step{"applied"};
    sites.blocker->rebuild();
    EXPECT_EQ(sites.blocker->warning(), "");

    BlockerWorld apps(BlockKind::apps);
    ManagedDevice::App nameless;
    nameless.id = "com.apple.MobileSMS";
    apps.device.apps = QList<ManagedDevice::App>{nameless};
    apps.device.policy->blockedApps = {"com.apple.MobileSMS"};
    // The item says always, but its duration of 90 makes it a limit row: the key is "limit 90" and
    // the 90 minutes read as 1h 30m.
    RestrictedItem limit = managed_blocker_test::item(RestrictedItemType::app, "com.example.limited", BlockingMode::always);
    limit.duration = 90;
    apps.restrictions = {Restriction{}};
    apps.restrictions[0].featureId = "custom_app_blocker";
    apps.restrictions[0].restrictedItems = {limit};
    apps.blocker->rebuild();
    EXPECT_EQ(apps.blocker->ruleTitle(apps.blocker->rules()[0]), "Messages"); // the icon cache's table
    EXPECT_EQ(apps.pill("limit 90"), "1h 30m a day");
    EXPECT_TRUE(apps.blocker->rowValues()[1].toMap().value("showsLimitNote").toBool());
    EXPECT_EQ(apps.blocker->warning(),
              "Screen Time is off on this device. Timed app rules block all the time until it is turned on again.");

    // No record: no rows, and no editor opens.
    BlockerWorld empty;
    empty.hasDevice = false;
    empty.blocker->rebuild();
    EXPECT_EQ(empty.blocker->ruleCount(), 0);
    empty.blocker->startNew(0);
    EXPECT_EQ(empty.blocker->editor(), nullptr);
}

// What a closed editor leaves behind: a new rule is saved at once; changing or deleting an existing one
// waits for the PIN; closing without Save writes nothing. The restrictions are reloaded after every save,
// also after a failed one.
TEST(ManagedBlocker, EditsAreWrittenAfterTheEditorClosesAndWeakeningOnesBehindThePin)
{
    // `journal` is the exact sequence expected, oldest first; an empty one means that neither a
    // save nor a reload ran. In the first row a PIN is set and "cancel" is ready: if the gate did
    // ask for a new rule, the cancel would stop the save and the row would fail.
    const struct {
        const char* name;
        bool existing;
        const char* action; // "save", "delete" or "close"
        const char* pinEntry; // "none" (no PIN set), "right", "cancel"
        bool answer;
        QStringList journal;
    } cases[] = {
        {"new rule with a PIN set", false, "save", "cancel", true, {"save x.com <- none", "reload"}},
        {"new rule, the save fails", false, "save", "none", false, {"save x.com <- none", "reload"}},
        {"new rule closed unsaved", false, "close", "none", true, {}},
        {"change, PIN right", true, "save", "right", true, {"save policy.com,x.com <- always", "reload"}},
        {"change, PIN cancelled", true, "save", "cancel", true, {}},
        {"change without a PIN set", true, "save", "none", true, {"save policy.com,x.com <- always", "reload"}},
        {"delete, PIN right", true, "delete", "right", true, {"save none <- always", "reload"}},
        {"delete, PIN cancelled", true, "delete", "cancel", true, {}},
    };
    for (const auto& c : cases) {
        BlockerWorld world;
        world.answer = c.answer;
        // A PIN is stored for "right" and "cancel" alike. With "none" the gate has nothing to ask
        // for, and a change or deletion goes straight through.
        if (QByteArray(c.pinEntry) != "none")
            ASSERT_TRUE(world.pins.setPin(managed_blocker_test::pin));
        if (c.existing)
            world.blocker->startEdit("always");
        else
            world.blocker->startNew(0);
        ManagedRuleEditorModel* editor = world.blocker->editor();
        ASSERT_NE(editor, nullptr) << c.name;
        // The picker step runs before every action, also before a deletion or a plain close. It
        // adds x.com to the rule being edited, so changing the always rule writes
        // policy.com,x.com, while deleting it still writes none.
        editor->openPicker();
        editor->picker()->setQuery("x.com");
        editor->picker()->addSite();
        editor->closePicker();
        if (QByteArray(c.action) == "save")
            editor->save();
        else if (QByteArray(c.action) == "delete")
            editor->deleteRule();
        else
            editor->close();
        // The editor is gone as soon as the action returns, even while the PIN is still being
        // asked. The local pointer is not used past this point.
        EXPECT_EQ(world.blocker->editor(), nullptr) << c.name;
        if (world.gate.isAsking()) {
            EXPECT_TRUE(world.journal.isEmpty()) << c.name << ": nothing before the PIN";
            if (QByteArray(c.pinEntry) == "right")
                world.gate.submit(managed_blocker_test::pin);
            else
                world.gate.cancel();
        }
        // No waiting is needed: the store's save and the reload finish without suspending, so the
        // journal is complete once the gate has its answer.
        EXPECT_EQ(world.journal, c.journal) << c.name;
    }
}

TEST(ManagedBlocker, WithoutAPinGateOnlyNewRulesAreSaved)
{
    // Without a gate nobody can confirm a weakening edit, so the deletion is dropped instead of
    // let through. That differs from a gate with no PIN set, where the same edit is saved.
    BlockerWorld world(BlockKind::websites, false);
    world.blocker->startEdit("always");
    world.blocker->editor()->deleteRule();
    EXPECT_TRUE(world.journal.isEmpty());

    world.blocker->startNew(0);
    world.blocker->editor()->openPicker();
    world.blocker->editor()->picker()->setQuery("y.com");
    world.blocker->editor()->picker()->addSite();
    world.blocker->editor()->save();
    EXPECT_EQ(world.journal, (QStringList{"save y.com <- none", "reload"}));
}

// Over the phone's own model: a new always rule goes into the policy's sites, the list shows it once the
// model has stored it, and the restrictions are reloaded.
TEST(ManagedBlocker, WritesThroughThePhonesModel)
{
    TestPlatform t;
    InMemoryManagedDevices service;
    // The phone starts at revision 1 with empty lists. The service holds no call and has no clock
    // to wait on, so the record is there as soon as `select` returns.
    service.devices.insert("ios-1", InMemoryManagedDevices::phone());
    RecordingRestrictionRepository repository;
    ManagedDeviceModel phone(ManagedDeviceModel::Environment{&service, &repository, &t.clock(), {}});
    phone.select(QStringLiteral("ios-1"));
    ASSERT_TRUE(phone.hasDevice());

    int reloads = 0;
    ManagedScreenContext::Reach reach;
    // No Store is passed to the blocker below, so record and saves go through this model. The
    // context keeps the pointer, which is why the phone is declared before it.
    reach.model = &phone;
    reach.clock = &t.clock();
    reach.reloadRestrictions = [&reloads]() -> QCoro::Task<void> {
        ++reloads;
        co_return;
    };
    ManagedScreenContext context(reach);
    ManagedBlockerModel blocker(&context, BlockKind::websites);
    EXPECT_EQ(blocker.ruleCount(), 0);

    // The spy is in place before the save because `committed` may be emitted while `save()` is
    // still running.
    QSignalSpy committed(&blocker, &ManagedBlockerModel::committed);
    blocker.startNew(0);
    blocker.editor()->openPicker();
    blocker.editor()->picker()->setQuery("new.com");
    blocker.editor()->picker()->addSite();
    blocker.editor()->save();
    // `wait` needs a further emission, so it is reached only when none has come yet; after the
    // signal it would run out its five seconds and fail.
    ASSERT_TRUE(committed.count() == 1 || committed.wait(5000));
    EXPECT_EQ(phone.record()->policy->sites, QStringList{"new.com"});
    EXPECT_EQ(reloads, 1);
    ASSERT_EQ(blocker.ruleCount(), 1);
    EXPECT_EQ(blocker.rules()[0].items, QStringList{"new.com"});
}

TEST(ManagedBlocker, TheEditorCardClosesWhenThePhonesRecordGoesAway)
{
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing rule" : "new rule");
        BlockerWorld world;
        if (existing)
            world.blocker->startEdit("always");
        else
            world.blocker->startNew(0);
        ManagedRuleEditorModel* editor = world.blocker->editor();
        ASSERT_NE(editor, nullptr);
        editor->openPicker();
        editor->picker()->setQuery("x.com");
        editor->picker()->addSite();
        editor->closePicker();
        // Made once the editor is open and the picker closed, so the count of 1 below covers the
        // closing alone.
        QSignalSpy changes(world.blocker.get(), &ManagedBlockerModel::editorChanged);

        world.hasDevice = false;
        // Clearing `hasDevice` tells the model nothing by itself. `rebuild` asks the store again,
        // gets no record, and drops the editor together with the unsaved x.com.
        world.blocker->rebuild();
        EXPECT_EQ(world.blocker->editor(), nullptr);
        EXPECT_EQ(changes.count(), 1);
        // Nothing opens again without the record, and nothing was written.
        world.blocker->startNew(0);
        EXPECT_EQ(world.blocker->editor(), nullptr);
        EXPECT_TRUE(world.journal.isEmpty());
    }
}

// A daily rule's pill names the next change: the time alone today, with its weekday on another day.
TEST(ManagedBlocker, PillsNameTheNextChangeWithTheWeekdayWhenItIsNotToday)
{
    // `from` and `to` are minutes since midnight: 8 * 60 is 8:00 and 17 * 60 is 17:00.
    struct Case {
        const char* name;
        QSet<Day> days;
        int from;
        int to;
        const char* pill;
    };
    // Each case is judged on Monday at 9:00. A rule from 8:00 to 7:00 has its end before its
    // start, so it runs over midnight and ends on Tuesday, which brings in the weekday. The
    // Tuesday rule is not running yet, so its next change is its start.
    const Case cases[] = {
        {"running, ends today", ManagedRule::allDays(), 8 * 60, 17 * 60, "On until 5:00 PM"},
        {"running, ends after midnight", ManagedRule::allDays(), 8 * 60, 7 * 60, "On until Tue 7:00 AM"},
        {"starts tomorrow", {Day::tuesday}, 9 * 60, 10 * 60, "Starts Tue 9:00 AM"},
    };
    KitTestEnvironment kit;
    BlockerWorld world;
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()); // a Monday
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagedRule rule;
        rule.mode = ScheduleType::daily;
        rule.items = {"a.com"};
        rule.days = c.days;
        rule.from = c.from;
        rule.to = c.to;
        // Locale formatting may put a narrow no-break space (U+202F) before AM or PM; it becomes a
        // plain space here so that the comparison does not depend on it.
        EXPECT_EQ(world.blocker->pillText(rule, now).replace(QChar(0x202F), QLatin1Char(' ')), c.pill);
    }
}
