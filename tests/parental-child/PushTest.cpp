/*
 * Drives a ChildBlockerPush end to end on a manual clock, first against a scripted restriction
 * service and then against a fake organisation service with real token kinds. A local save goes
 * through ScheduleStore or AppLimitStore to the shared link; once the debounce has passed, the
 * push reads the device's restrictions, compares them with the parent's items it last knew, and
 * writes or refuses. The outcome shows in three places: the text handed to the callback, the
 * pending and unsent flags of the link, and the fingerprint in the state. A check-in is played by
 * handing the service's current restrictions to ChildBlockerPull. Tests that need the Mac to know
 * the parent's items must check in before they save, because items it has not seen count as a
 * change made elsewhere.
 */
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/OrgCheckInLink.h"
#include "account/ParentUnlock.h"
#include "account/StorageKeys.h"
#include "backend/GraphQLClient.h"
#include "backend/RestrictionRepository.h"
#include "backend/RestrictionWire.h"
#include "blocking/AppLimitStore.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/ScheduleStore.h"
#include "parental-child/ChildBlockerPull.h"
#include "parental-child/ChildBlockerPush.h"
#include "parental-child/ChildBlockerState.h"

#include "ParentalChildTestHelpers.h"

#include "support/Eventually.h"
#include "support/FakeAccountService.h"
#include "support/FakeOrgService.h"
#include "support/ScriptedRestrictionService.h"
#include "support/TestPlatform.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = FakeAccountService::Answer;
using Repo = RestrictionRepository;

namespace {

// The texts a push reports when it does not fully succeed. A push that ends well reports nullopt,
// so the tests tell the outcomes apart by the text alone.
const QString changedElsewhere = QString::fromLatin1(ChildBlockerPush::changedElsewhereText);
const QString unreachable = QString::fromLatin1(ChildBlockerPush::unreachableText);
const QString notSent = QString::fromLatin1(ChildBlockerPush::notSentText);
const QString siteOff = QString::fromLatin1(ChildBlockerPush::siteBlockingOffText);

// Builds an item as the service sends it. The id follows from the value, so "com.a" gets
// "server-com.a" and two items of the same value would share an id.
QJsonObject wireItem(const QString& type, const QString& value, std::optional<QString> mode = std::nullopt)
{
    QJsonObject item{{"id", "server-" + value}, {"type", type}, {"value", value}};
    // Without a mode the key is left out altogether, which is not the same on the wire as a null.
    if (mode)
        item.insert("blockingMode", *mode);
    return item;
}

// A daily limit of the application: always, with its minutes a day.
QJsonObject wireLimit(const QString& value, qint64 minutes)
{
    QJsonObject item = wireItem("APP", value, QStringLiteral("ALWAYS"));
    item.insert("duration", minutes);
    return item;
}

// Each item's value with its daily minutes (0 for a block), sorted.
QStringList valuesWithMinutes(const QJsonObject& restriction)
{
    QStringList values;
    // A block has no "duration" key, and a missing key reads as 0, so a limit gives "com.game/30"
    // and a block "com.kept/0". Sorting makes the comparison independent of the order the items
    // were written in.
    for (const QJsonValue& item : restriction.value("restrictedItems").toArray())
        values << item.toObject().value("value").toString() + "/"
                + QString::number(item.toObject().value("duration").toInteger());
    values.sort();
    return values;
}

// Leaving isEnable empty omits the switch, so a test can tell a restriction without a switch from
// one the parent has switched off.
QJsonObject wireRestriction(const QString& featureId, QJsonArray items, std::optional<bool> isEnable = std::nullopt,
                            qint64 rev = 1)
{
    QJsonObject r{{"id", featureId + "-id"}, {"featureId", featureId}, {"restrictedItems", items}, {"rev", rev}};
    if (isEnable)
        r.insert("isEnable", *isEnable);
    return r;
}

// The members are built in the order they are declared, and each takes the ones above it, so they
// cannot be reordered freely. Destruction runs the other way, so the push goes before the state,
// pull and repository it was given.
class PushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(roles.setRole(DeviceRole::familyChild));
        platform->standardDefaults().set(StorageKeys::deviceRecordId, device);
        // Gives the service an empty answer for this device, so a first read succeeds and finds no
        // restrictions.
        store.setRestrictions(device, {});
        push.install();
        // Set before the grant is adopted, so that the check-in the grant asks for lands in this
        // counter and can be cleared below.
        OrgCheckInLink::setShared(&checkIns);
        unlock.adopt(QStringLiteral("parent-token"), 900);
        // The grant asks for its own check-in; the counts below are the writes' own.
        QCoreApplication::processEvents();
        checkIns.forced = 0;
    }
    // The counter is a member of the fixture, so the shared pointer has to be cleared before it is
    // destroyed.
    void TearDown() override { OrgCheckInLink::setShared(nullptr); }

    // A local edit: these applications and sites blocked always, saved as the editors save.
    void saveBlocked(const QStringList& apps, const QStringList& sites = {})
    {
        // The new schedules replace the whole list: whatever a call does not name is gone from the
        // Mac after it. Saving {"com.a"} after {"com.a"}, {"news.com"} therefore removes the
        // website.
        ParentItems items;
        for (const QString& app : apps) {
            RestrictedItemInput item;
            item.value = app;
            item.blockingMode = BlockingMode::always;
            items.appItems << item;
        }
        for (const QString& site : sites) {
            RestrictedItemInput item;
            item.type = RestrictedItemType::web;
            item.value = site;
            items.siteItems << item;
        }
        // A fresh store on the same defaults and the same link is enough, because save() announces
        // the edit through the link and the push hears of it there.
        ScheduleStore schedules(platform->standardDefaults(), platform->defaultCenter(), clock(), link);
        schedules.setSchedules(ChildBlocker::modelFromItems(items, clock().now(), clock().timeZone(), {}).schedules);
        schedules.save();
    }
    // A local edit of every daily limit the Mac holds to these minutes.
    void saveLimitMinutes(int minutes)
    {
        AppLimitStore limits(platform->standardDefaults(), clock(), link);
        // The edit starts from the limits an earlier pull has stored, so they must be loaded
        // first. With none stored the loop has nothing to change and an empty list is saved.
        limits.load();
        QList<AppLimit> edited = limits.limits();
        for (AppLimit& limit : edited)
            limit.allowedMinutes = minutes;
        limits.setLimits(edited);
        limits.save();
    }
    QSet<QString> localApps()
    {
        QSet<QString> apps;
        // A new store is built for each call, so the answer reflects what a pull or save has just
        // left in the defaults. Collecting into a set ignores the order of the schedules and an
        // application named in several of them.
        const ScheduleStore schedules(platform->standardDefaults(), platform->defaultCenter(), clock(), link);
        for (const PCSchedule& s : schedules.schedules())
            apps += s.targets.apps;
        return apps;
    }

    // Lets the debounce pass and waits until the push of it has ended.
    bool pushed(std::chrono::milliseconds wait = ChildBlockerPush::debounce)
    {
        // The count is taken before the clock moves, so a push that ends at once is still noticed.
        // One finished push satisfies the wait; a test that expects two must wait for isIdle()
        // instead. It returns false if no push ends in time.
        const int before = push.finishedPushes();
        clock().advance(wait);
        return eventually([&] { return push.finishedPushes() > before; });
    }

    // The check-in's pull of what the service holds now.
    void checkIn()
    {
        QList<Restriction> restrictions;
        // The result is dereferenced unchecked, so the restrictions a test gives to the store must
        // be ones restrictionFromWire can read.
        for (const QJsonValue& value : store.restrictions(device))
            restrictions << *restrictionFromWire(value);
        pull.apply(restrictions);
    }

    platform::ManualClock& clock() { return platform.clock(); }

    TestPlatform platform;
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(),
                          unlock};
    ChildBlockerLink link{&roles};
    ChildBlockerState state{link};
    ChildBlockerPull pull{state, roles, platform->standardDefaults(), platform->defaultCenter(), platform.clock()};
    Context context{unlock, roles};
    FakeAccountService service;
    // The client needs the address while it is being constructed, so the service is started inside
    // the initialiser. EXPECT_TRUE is used because the ASSERT macros return void and cannot stand
    // in a lambda that returns a value.
    GraphQLClient client{context, platform.clock(), nullptr, [this] {
                             EXPECT_TRUE(service.start());
                             return service.rootAddress();
                         }()};
    Repo repository{client};
    ScriptedRestrictionService store{service, Repo::getDeviceRestrictionsQuery, Repo::addRestrictionMutation,
                                     Repo::updateRestrictionMutation, Repo::removeRestrictionMutation};
    CheckIns checkIns;
    // Starts with a text no push reports, so that a nullopt seen later must have come from the
    // callback and not from a push that reported nothing.
    std::optional<QString> lastError = QStringLiteral("(untouched)");
    ChildBlockerPush push{state,       pull,       roles, platform->standardDefaults(), platform.clock(), repository,
                          [this](std::optional<QString> text) { lastError = std::move(text); }};
};

} // namespace

TEST(ChildBlockerLinkRetry, TheDelayDoublesFromFiveSecondsUpToAMinute)
{
    ChildBlockerLink link(nullptr);
    // Each failure doubles the delay: 5, 10, 20 and 40 s. The next doubling would give 80 s and is
    // cut to 60 s, where it stays.
    const std::chrono::seconds expected[] = {5s, 10s, 20s, 40s, 60s, 60s};
    for (std::chrono::seconds delay : expected) {
        link.markUnsent(0);
        EXPECT_EQ(link.retryDelay(), delay) << link.failedAttempts();
    }
    EXPECT_TRUE(link.hasUnsentEdit() && link.localPushPending());
    // One finished push clears the pending flag, the unsent edit and the count together, so the
    // next failure would start at 5 s again.
    link.finishPush(0);
    EXPECT_FALSE(link.hasUnsentEdit() || link.localPushPending());
    EXPECT_EQ(link.failedAttempts(), 0);
}

TEST_F(PushTest, ABurstOfSavesWritesBothRestrictionsOnce)
{
    // The three saves come at 0, 300 and 600 ms. Each raises the generation, yet the writes number
    // two, one for each restriction, and carry the items of the last save.
    saveBlocked({"com.a"});
    clock().advance(300ms);
    saveBlocked({"com.a", "com.b"});
    clock().advance(300ms);
    saveBlocked({"com.a", "com.b"}, {"news.com"});
    EXPECT_EQ(link.localChangeGeneration(), 3);
    EXPECT_TRUE(link.localPushPending());
    ASSERT_TRUE(pushed());

    EXPECT_EQ(store.writes(), 2);
    const QJsonObject apps = store.restriction(device, "custom_app_blocker");
    EXPECT_EQ(valuesOf(apps), (QStringList{"com.a", "com.b"}));
    EXPECT_EQ(apps.value("isEnable"), true);
    // Besides its items the application restriction carries metadata whose first value is JSON
    // text; the opening brace is all that is checked here.
    EXPECT_TRUE(apps.value("metadata").toArray().first().toObject().value("value").toString().startsWith("{"));
    EXPECT_EQ(valuesOf(store.restriction(device, "custom_site_blocking")), QStringList{"news.com"});
    EXPECT_FALSE(link.localPushPending());
    EXPECT_EQ(lastError, std::nullopt);
    // A full success leaves a fingerprint and takes over the written items as the parent's last
    // known ones, which later pushes are compared with. A refused push leaves no fingerprint.
    EXPECT_TRUE(state.lastFingerprint().has_value());
    EXPECT_EQ(state.lastParentItems().siteItems.size(), 1);
    EXPECT_EQ(checkIns.forced, 1);

    // The same model again: nothing written, no check-in.
    saveBlocked({"com.a", "com.b"}, {"news.com"});
    ASSERT_TRUE(pushed());
    EXPECT_EQ(store.writes(), 2);
    EXPECT_EQ(checkIns.forced, 1);
    EXPECT_FALSE(link.localPushPending());

    // The check-in's pull after the push changes nothing locally.
    checkIn();
    EXPECT_EQ(localApps(), (QSet<QString>{"com.a", "com.b"}));
}

TEST_F(PushTest, ASaveWhileAPushWritesWaitsForItAndThenPushesItsOwnChange)
{
    // Slows the read so that the first push is still under way when the second save arrives.
    store.setReadDelay(200ms);
    saveBlocked({"com.a"});
    clock().advance(ChildBlockerPush::debounce);
    // Waiting for the first read proves that this push has started. Without it both saves could
    // end up in a single push and the case would not be tested.
    ASSERT_TRUE(eventually([&] { return store.reads() == 1; }));
    saveBlocked({"com.a", "com.b"});
    clock().advance(ChildBlockerPush::debounce);
    // pushed() would be content with the end of the first push, so this waits until nothing is
    // running or waiting, and then counts two.
    ASSERT_TRUE(eventually([&] { return push.isIdle(); }));
    EXPECT_EQ(push.finishedPushes(), 2);
    EXPECT_EQ(valuesOf(store.restriction(device, "custom_app_blocker")), (QStringList{"com.a", "com.b"}));
    EXPECT_FALSE(link.localPushPending());
}

TEST_F(PushTest, AParentsChangeElsewhereIsNotOverwrittenAndTheParentsVersionComesBack)
{
    // Before any pull this Mac knows none of the parent's items.
    store.setRestrictions(device, {wireRestriction("custom_app_blocker", {wireItem("APP", "com.parent", "ALWAYS")})});
    saveBlocked({"com.mine"});
    ASSERT_TRUE(pushed());

    // The service holds com.parent, which is not among the items this Mac last knew, so the push
    // stops after reading and writes nothing.
    EXPECT_EQ(store.writes(), 0);
    EXPECT_EQ(lastError, changedElsewhere);
    // A refused edit is given up, not kept for another try. That leaves the next pull free to
    // replace com.mine, and the forced check-in asks for that pull.
    EXPECT_FALSE(link.localPushPending());
    EXPECT_FALSE(state.lastFingerprint());
    EXPECT_EQ(checkIns.forced, 1);
    checkIn();
    EXPECT_EQ(localApps(), QSet<QString>{"com.parent"});
}

TEST_F(PushTest, WebsiteBlockingSwitchedOffByTheParentRefusesOnlyTheSiteWrite)
{
    store.setRestrictions(device, {wireRestriction("custom_site_blocking", {}, false)});
    saveBlocked({"com.a"}, {"news.com"});
    ASSERT_TRUE(pushed());
    // The refusal is decided per restriction: com.a is written in the same push that leaves the
    // websites out.
    EXPECT_EQ(valuesOf(store.restriction(device, "custom_app_blocker")), QStringList{"com.a"});
    EXPECT_TRUE(valuesOf(store.restriction(device, "custom_site_blocking")).isEmpty());
    EXPECT_EQ(lastError, siteOff);
    // Part of the edit did not reach the service, so the push may not count as complete and no
    // fingerprint is kept.
    EXPECT_FALSE(state.lastFingerprint());

    // Without websites on the Mac the same push succeeds.
    saveBlocked({"com.a"});
    ASSERT_TRUE(pushed());
    EXPECT_EQ(lastError, std::nullopt);
    EXPECT_TRUE(state.lastFingerprint());
}

TEST_F(PushTest, AFailedPushKeepsTheEditAndTriesAgainWithBackoffUntilItIsWritten)
{
    // One answer for each of the first two tries, since a try ends at its first failed write. The
    // third finds the queue empty and reaches the store's ordinary handling.
    store.queueMutationAnswer(Answer::raw(503, "{}"));
    store.queueMutationAnswer(Answer::raw(503, "{}"));
    saveBlocked({"com.mine"});
    ASSERT_TRUE(pushed());
    EXPECT_EQ(lastError, unreachable);
    EXPECT_TRUE(link.hasUnsentEdit());
    EXPECT_TRUE(link.localPushPending());

    // Meanwhile the parent's copy is pulled: the unsent edit stays.
    checkIn();
    EXPECT_EQ(localApps(), QSet<QString>{"com.mine"});

    // The second try comes 5 s later, not sooner.
    const int reads = store.reads();
    clock().advance(4900ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(store.reads(), reads);
    // 4900 ms and these 100 ms make up the 5 s delay that follows a first failure.
    ASSERT_TRUE(pushed(100ms));
    EXPECT_EQ(store.reads(), reads + 1);
    // Two failures on record make the next delay 10 s, which is what the wait below moves the
    // clock by.
    EXPECT_EQ(link.failedAttempts(), 2);

    // The third, 10 s after the second, gets through.
    ASSERT_TRUE(pushed(10s));
    EXPECT_EQ(lastError, std::nullopt);
    EXPECT_FALSE(link.hasUnsentEdit() || link.localPushPending());
    EXPECT_EQ(valuesOf(store.restriction(device, "custom_app_blocker")), QStringList{"com.mine"});
    checkIn();
    EXPECT_EQ(localApps(), QSet<QString>{"com.mine"});
    EXPECT_TRUE(push.isIdle());
}

TEST_F(PushTest, ANewSaveCarriesAnEditStillWaitingToBeSentAgain)
{
    store.queueMutationAnswer(Answer::raw(503, "{}"));
    saveBlocked({"com.first"});
    ASSERT_TRUE(pushed());
    ASSERT_TRUE(link.hasUnsentEdit());

    // Saved just before the next try was due: the new save's push is the only one.
    clock().advance(4700ms);
    saveBlocked({"com.first", "com.second"});
    const int before = push.finishedPushes();
    ASSERT_TRUE(pushed());
    ASSERT_TRUE(eventually([&] { return push.isIdle(); }));
    EXPECT_EQ(push.finishedPushes(), before + 1);
    EXPECT_FALSE(link.hasUnsentEdit());
    EXPECT_EQ(valuesOf(store.restriction(device, "custom_app_blocker")), (QStringList{"com.first", "com.second"}));
    const int finished = push.finishedPushes();
    // A minute is the longest retry delay, so a try left over from the first save would have run
    // by now.
    clock().advance(1min);
    QCoreApplication::processEvents();
    EXPECT_EQ(push.finishedPushes(), finished);
}

TEST_F(PushTest, AnEditStillUnsentWhenTheUnlockEndsIsGivenUpAndTheUserIsTold)
{
    // Gives the Mac an empty version from the parent as its starting point, which the last
    // check-in of this test has to bring back.
    store.setRestrictions(device, {wireRestriction("custom_app_blocker", {})});
    checkIn();
    store.queueMutationAnswer(Answer::raw(503, "{}"));
    saveBlocked({"com.mine"});
    ASSERT_TRUE(pushed());
    ASSERT_TRUE(link.hasUnsentEdit());
    const int forced = checkIns.forced;

    // The checks follow directly, with no clock step or event loop between, so ending the unlock
    // must report the loss and clear the flags before lock() returns.
    unlock.lock();
    EXPECT_EQ(lastError, notSent);
    EXPECT_FALSE(link.hasUnsentEdit() || link.localPushPending());
    EXPECT_EQ(checkIns.forced, forced + 1);
    const int requests = service.graphQLRequests().size();
    // Two minutes exceed the longest retry delay, so an unchanged number of requests means the
    // waiting try was cancelled.
    clock().advance(2min);
    QCoreApplication::processEvents();
    EXPECT_EQ(service.graphQLRequests().size(), requests);
    EXPECT_TRUE(push.isIdle());
    // With nothing pending any more the pull is no longer held back, and the parent's empty list
    // removes com.mine.
    checkIn();
    EXPECT_TRUE(localApps().isEmpty());
}

TEST_F(PushTest, AnUnlockEndingBeforeTheWriteSendsNothingAndSaysSo)
{
    saveBlocked({"com.mine"});
    // The lock falls within the debounce. The push still runs when the time comes, finds no grant
    // and ends before its first read, so the number of requests stays 0.
    unlock.lock();
    ASSERT_TRUE(pushed());
    EXPECT_EQ(service.graphQLRequests().size(), 0);
    EXPECT_EQ(lastError, notSent);
    EXPECT_FALSE(link.localPushPending());
    EXPECT_EQ(checkIns.forced, 1);
}

TEST_F(PushTest, TheVetoJudgesWithTheStateTakenJustBeforeItsWrite)
{
    store.setRestrictions(device, {wireRestriction("custom_app_blocker", {wireItem("APP", "com.parent", "ALWAYS")})});
    // Makes com.parent an item the Mac knows, so that finding it on the service is not taken for a
    // change.
    checkIn();
    store.setReadDelay(300ms);
    saveBlocked({"com.parent", "com.mine"});
    clock().advance(ChildBlockerPush::debounce);
    // The state must change after the push has started and before its read is answered, so this
    // waits until the service has received the read.
    ASSERT_TRUE(eventually([&] { return store.reads() == 1; }));
    // While the read is under way the state changes on the GUI thread.
    ParentItems other;
    other.appItems = {RestrictedItemInput{RestrictedItemType::app, "com.other"}};
    // Judged against com.other, the com.parent found on the service would look like a change made
    // elsewhere and the push would be refused. It succeeds because it compares with the items it
    // took before the read.
    state.setLastParentItems(other);
    ASSERT_TRUE(eventually([&] { return push.isIdle(); }));

    EXPECT_EQ(lastError, std::nullopt);
    EXPECT_EQ(valuesOf(store.restriction(device, "custom_app_blocker")), (QStringList{"com.mine", "com.parent"}));
}

TEST_F(PushTest, ASwitchedOffAppBlockerStaysOffWithTheBlocksItKeeps)
{
    const auto onPlatform = [](QJsonObject item, const QString& platform) {
        item.insert("metadata", QJsonArray{QJsonObject{{"name", "platform"}, {"value", platform}}});
        return item;
    };
    // The items differ in the platforms they name: iOS alone, both with and without a blank after
    // the comma, and none at all, plus a category. All five must survive whatever the Mac saves.
    const QJsonArray parentsItems{onPlatform(wireItem("APP", "com.ios"), "ios"),
                                  onPlatform(wireItem("APP", "com.mac"), "ios,macos"),
                                  onPlatform(wireItem("APP", "com.blank"), "ios, macos"),
                                  wireItem("APP", "com.any"), wireItem("CATEGORY", "games")};
    const QStringList kept{"com.ios", "com.mac", "com.blank", "com.any", "games"};

    // Without application items of its own the Mac leaves the parent's items and the switch alone; with
    // some, too: the blocks the parent keeps switched off are the parent's, and so is the switch.
    store.setRestrictions(device, {wireRestriction("custom_app_blocker", parentsItems, false)});
    checkIn();
    for (const QStringList& mine : {QStringList{}, QStringList{"com.mine"}}) {
        SCOPED_TRACE(mine.join(",").toStdString());
        // The website gives the push something it may write while the app blocker is off.
        saveBlocked(mine, {"news.com"});
        ASSERT_TRUE(pushed());
        const QJsonObject apps = store.restriction(device, "custom_app_blocker");
        EXPECT_EQ(apps.value("isEnable"), false);
        // The second round saves com.mine, yet the list stays the same five values and no error is
        // reported: a block of the Mac's own is left out quietly while the switch is off.
        EXPECT_EQ(valuesOf(apps), kept);
        EXPECT_EQ(lastError, std::nullopt);
    }
}

// Each switch of the parent's keeps the items it governs out of force on the Mac without losing them: a
// push from the Mac neither counts them as the parent's change nor replaces them, and writes the items
// of the kinds in force.
TEST_F(PushTest, ItemsTheParentKeepsSwitchedOffStayWhileTheMacsOthersAreWritten)
{
    const QJsonObject kept = wireItem("APP", "com.kept", QStringLiteral("ALWAYS"));
    const QJsonObject limit = wireLimit("com.game", 30);

    // Daily limits off: the Mac's blocks go through and the limit stays at its 30 minutes.
    store.setRestrictions(device, {wireRestriction("custom_app_blocker", {kept, limit}, true),
                                   wireRestriction("usage_limit_blocker", {}, false)});
    checkIn();
    ASSERT_EQ(localApps(), QSet<QString>{"com.kept"});
    saveBlocked({"com.kept", "com.mine"});
    ASSERT_TRUE(pushed());
    EXPECT_EQ(lastError, std::nullopt);
    QJsonObject apps = store.restriction(device, "custom_app_blocker");
    // The save names com.kept and com.mine but not the limit. A push that simply replaced the list
    // would lose com.game/30.
    EXPECT_EQ(valuesWithMinutes(apps), (QStringList{"com.game/30", "com.kept/0", "com.mine/0"}));
    EXPECT_EQ(apps.value("isEnable"), true);
    checkIn();
    EXPECT_EQ(localApps(), (QSet<QString>{"com.kept", "com.mine"}));

    // The app blocker off, the limits on: the Mac's new limit goes through, the kept block stays and
    // stays off, and a block made on the Mac meanwhile is not put among them.
    store.setRestrictions(device, {wireRestriction("custom_app_blocker", {kept, limit}, false, 2)});
    checkIn();
    ASSERT_TRUE(localApps().isEmpty());
    // The pull has stored the limit of 30 minutes locally, and this raises it to 45. The
    // saveBlocked below touches the schedules alone, so the 45 must still stand after the second
    // push.
    saveLimitMinutes(45);
    ASSERT_TRUE(pushed());
    saveBlocked({"com.mine"});
    ASSERT_TRUE(pushed());
    EXPECT_EQ(lastError, std::nullopt);
    apps = store.restriction(device, "custom_app_blocker");
    EXPECT_EQ(valuesWithMinutes(apps), (QStringList{"com.game/45", "com.kept/0"}));
    EXPECT_EQ(apps.value("isEnable"), false);
}

TEST_F(PushTest, TheAllowListIsWrittenOnlyWhenItChangesAsASet)
{
    // Reads the metadata into a map by name, so the order of the entries does not matter to the
    // comparison.
    const auto metadataOf = [&] {
        QMap<QString, QString> map;
        for (const QJsonValue& e : store.restriction(device, "custom_site_blocking").value("metadata").toArray())
            map.insert(e.toObject().value("name").toString(), e.toObject().value("value").toString());
        return map;
    };
    QJsonObject sites = wireRestriction("custom_site_blocking", {}, true);
    sites.insert("metadata", QJsonArray{QJsonObject{{"name", "site_block_mode"}, {"value", "allowlist"}},
                                        QJsonObject{{"name", "allowed_urls"}, {"value", R"(["a.org","b.org"])"}}});
    store.setRestrictions(device, {sites});
    checkIn();

    const auto saveAllowing = [&](const QStringList& apps, std::optional<QStringList> allowed, const QStringList& blocked) {
        ParentItems items;
        for (const QString& app : apps)
            items.appItems << RestrictedItemInput{RestrictedItemType::app, app, BlockingMode::always};
        for (const QString& site : blocked)
            items.siteItems << RestrictedItemInput{RestrictedItemType::web, site};
        // A list here makes the saved model an allow list; nullopt leaves it with ordinary blocked
        // sites, as the second save below does.
        items.allowedURLs = allowed;
        ScheduleStore schedules(platform->standardDefaults(), platform->defaultCenter(), clock(), link);
        schedules.setSchedules(ChildBlocker::modelFromItems(items, clock().now(), clock().timeZone(), {}).schedules);
        schedules.save();
    };
    // The same two sites in reverse order. The stored text keeps a.org first, so the order alone
    // does not count as a change.
    saveAllowing({"com.a"}, QStringList{"b.org", "a.org"}, {});
    ASSERT_TRUE(pushed());
    EXPECT_EQ(metadataOf(), (QMap<QString, QString>{{"site_block_mode", "allowlist"}, {"allowed_urls", R"(["a.org","b.org"])"}}));

    saveAllowing({"com.a"}, std::nullopt, {"news.com"});
    ASSERT_TRUE(pushed());
    // Going back to a block list changes the mode and leaves allowed_urls as it was, so the
    // parent's list of sites is not lost.
    EXPECT_EQ(metadataOf(), (QMap<QString, QString>{{"site_block_mode", "blocklist"}, {"allowed_urls", R"(["a.org","b.org"])"}}));
    EXPECT_EQ(valuesOf(store.restriction(device, "custom_site_blocking")), QStringList{"news.com"});
    EXPECT_EQ(lastError, std::nullopt);
}

TEST_F(PushTest, AModelTooLargeToStoreLeavesTheStoredOneAndStillWritesTheItems)
{
    QJsonObject apps = wireRestriction("custom_app_blocker", {}, true);
    apps.insert("metadata", QJsonArray{QJsonObject{{"name", "mac_blocker_model"}, {"value", "earlier"}}});
    store.setRestrictions(device, {apps});
    checkIn();
    QStringList many;
    // Padding the number to three digits makes 400 distinct names of 26 characters each, 10400
    // characters before any JSON around them, which is enough to make the model too large.
    for (int i = 0; i < 400; ++i)
        many << QStringLiteral("com.example.application%1").arg(i, 3, 10, QLatin1Char('0'));
    saveBlocked(many);
    ASSERT_TRUE(pushed());
    const QJsonObject written = store.restriction(device, "custom_app_blocker");
    EXPECT_EQ(valuesOf(written).size(), 400);
    // The whole metadata is compared, so the old value must be neither cleared nor joined by a
    // cut-off model. The size concerns the model alone, and all 400 items are written.
    EXPECT_EQ(written.value("metadata").toArray(),
              (QJsonArray{QJsonObject{{"name", "mac_blocker_model"}, {"value", "earlier"}}}));
    EXPECT_EQ(lastError, std::nullopt);
}

TEST_F(PushTest, ASecondStaleRevisionEndsInTheUnreachableText)
{
    using R = ScriptedRestrictionService;
    // Unlike the 503 answers above, this is a well-formed reply whose single result says the write
    // failed, so the push has to look inside the data to notice it.
    const Answer conflict =
        Answer::data(QJsonObject{{"addRestriction", QJsonArray{R::result(device, false, "CONFLICT")}}});
    store.queueMutationAnswer(conflict);
    // The first conflict makes the same push read again and write once more; the second ends it.
    // That gives two reads within one finished push, and the edit stays for a later try.
    store.queueMutationAnswer(conflict);
    saveBlocked({"com.mine"});
    ASSERT_TRUE(pushed());
    EXPECT_EQ(store.reads(), 2);
    EXPECT_EQ(lastError, unreachable);
    EXPECT_TRUE(link.hasUnsentEdit());
}

namespace {

// The same push against the organisation and pairing service: a paired child's Mac under a parent's grant.
class PushAgainstServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service was started while the members were being built, where a failure could not
        // stop the test. It is checked here, before anything depends on it.
        ASSERT_TRUE(started);
        ASSERT_TRUE(roles.setRole(DeviceRole::familyChild));
        platform->standardDefaults().set(StorageKeys::deviceRecordId, child.recordId);
        push.install();
        OrgCheckInLink::setShared(&checkIns);
        unlock.adopt(fake.parentToken(child.recordId), 900);
        // Applies what the service holds at the start, so a restriction a test adds afterwards is
        // one the Mac has not seen.
        checkIn();
    }
    void TearDown() override { OrgCheckInLink::setShared(nullptr); }

    void saveBlocked(const QString& app)
    {
        RestrictedItemInput item;
        item.value = app;
        item.blockingMode = BlockingMode::always;
        ScheduleStore schedules(platform->standardDefaults(), platform->defaultCenter(), platform.clock(), link);
        schedules.setSchedules(
            ChildBlocker::modelFromItems(ParentItems{{item}}, platform.clock().now(), platform.clock().timeZone(), {})
                .schedules);
        schedules.save();
    }
    QSet<QString> localApps()
    {
        QSet<QString> apps;
        const ScheduleStore schedules(platform->standardDefaults(), platform->defaultCenter(), platform.clock(), link);
        for (const PCSchedule& s : schedules.schedules())
            apps += s.targets.apps;
        return apps;
    }
    // Keeps the values as a list, so an application written twice would show up twice. Items of
    // other restrictions are passed over.
    QStringList serverApps()
    {
        QStringList apps;
        for (const Restriction& r : fake.restrictions(child.recordId)) {
            if (r.featureId == QLatin1String("custom_app_blocker")) {
                for (const RestrictedItem& item : r.restrictedItems)
                    apps << item.value;
            }
        }
        return apps;
    }
    bool pushed(std::chrono::milliseconds wait = ChildBlockerPush::debounce)
    {
        const int before = push.finishedPushes();
        platform.clock().advance(wait);
        return eventually([&] { return push.finishedPushes() > before; });
    }
    void checkIn() { pull.apply(fake.restrictions(child.recordId)); }
    // Counts the writes the service accepted, whichever of the three operations made them; failed
    // requests do not add to it.
    int writesAccepted() const
    {
        return fake.acceptedCount("AddRestriction") + fake.acceptedCount("UpdateRestriction")
            + fake.acceptedCount("RemoveRestriction");
    }

    TestPlatform platform;
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(),
                          unlock};
    FakeOrgService fake;
    // Stands between the service and the members below because the client asks for its address
    // during construction, so the start has to come first.
    bool started = fake.start();
    FakeOrgService::Session child = fake.addChildDevice("UNIQUE-CHILD", "Sam", "482913");
    // Answers from the fixture at the moment of each call. A parent's token that ends during a
    // test is thus gone from the next request, with no copy to update.
    struct SessionContext final : GraphQLAccountContext {
        PushAgainstServiceTest& test;
        explicit SessionContext(PushAgainstServiceTest& t)
            : test(t)
        {
        }
        std::optional<QString> accessToken() override { return test.child.accessToken; }
        std::optional<QString> parentUnlockToken() override { return test.unlock.token(); }
        void endParentUnlock() override { test.unlock.lock(); }
        DeviceRole deviceRole() override { return test.roles.role(); }
        // Without a refresh token the session is not renewed, and refreshSession() gives a
        // transient failure if it is called all the same.
        bool hasRefreshToken() override { return false; }
        QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override
        {
            co_return RefreshTokenFlow::Outcome::transient;
        }
        // The same id the child's device was added with above, so the two must be changed
        // together.
        QString deviceId() override { return QStringLiteral("UNIQUE-CHILD"); }
    } context{*this};
    GraphQLClient client{context, platform.clock(), nullptr, fake.rootAddress()};
    Repo repository{client};
    ChildBlockerLink link{&roles};
    ChildBlockerState state{link};
    ChildBlockerPull pull{state, roles, platform->standardDefaults(), platform->defaultCenter(), platform.clock()};
    CheckIns checkIns;
    // Starts empty, as it also is after a success, so a nullopt tells something only once a text
    // has been seen before it.
    std::optional<QString> lastError;
    ChildBlockerPush push{state,      pull,       roles, platform->standardDefaults(), platform.clock(), repository,
                          [this](std::optional<QString> text) { lastError = std::move(text); }};
};

} // namespace

TEST_F(PushAgainstServiceTest, TwoFailuresThenRecoveryLoseNothing)
{
    // Makes the first two add requests fail, which covers the push after the save and the retry 5
    // s later. The retry after another 10 s gets through.
    fake.failNext("AddRestriction", 2, 500);
    saveBlocked("com.example.Game");
    ASSERT_TRUE(pushed());
    EXPECT_EQ(lastError, unreachable);
    EXPECT_TRUE(link.hasUnsentEdit());

    // A check-in meanwhile leaves the unsent edit alone.
    checkIn();
    EXPECT_EQ(localApps(), QSet<QString>{"com.example.Game"});

    ASSERT_TRUE(pushed(5s));
    // The count includes the failed requests, so it shows that the second try did send its write.
    EXPECT_EQ(fake.count("AddRestriction"), 2);
    EXPECT_EQ(lastError, unreachable);
    ASSERT_TRUE(pushed(10s));
    EXPECT_EQ(lastError, std::nullopt);
    EXPECT_FALSE(link.hasUnsentEdit() || link.localPushPending());
    EXPECT_EQ(serverApps(), QStringList{"com.example.Game"});
    // Written under the parent's grant; the reads travel with the child's own session.
    for (const FakeOrgService::Call& call : fake.requests()) {
        // Only accepted writes are looked at, because the failed ones say nothing about who was
        // allowed to change the restrictions.
        if (call.operation == QLatin1String("AddRestriction") && call.accepted) {
            EXPECT_EQ(call.token, FakeOrgService::TokenKind::parent);
        }
        if (call.operation == QLatin1String("GetDeviceRestrictions")) {
            EXPECT_EQ(call.token, FakeOrgService::TokenKind::childSession);
        }
    }

    // The parent's copy now is the Mac's: the check-in's pull keeps it.
    checkIn();
    EXPECT_EQ(localApps(), QSet<QString>{"com.example.Game"});
}

TEST_F(PushAgainstServiceTest, AChangeOnTheParentsPhoneVetoesThePushAndComesBack)
{
    Restriction parents;
    parents.featureId = QStringLiteral("custom_app_blocker");
    parents.isEnable = true;
    RestrictedItem game;
    game.type = RestrictedItemType::app;
    game.value = QStringLiteral("com.parent.Pick");
    game.blockingMode = BlockingMode::always;
    parents.restrictedItems = {game};
    // Set after the check-in in SetUp and without another one, so the Mac does not know of
    // com.parent.Pick when it pushes.
    fake.setRestrictions(child.recordId, {parents});

    saveBlocked("com.example.Game");
    ASSERT_TRUE(pushed());
    EXPECT_EQ(lastError, changedElsewhere);
    // Nothing was written, not even next to the parent's item: the Mac's edit is dropped as a
    // whole, and the check-in below replaces it with the parent's choice.
    EXPECT_EQ(writesAccepted(), 0);
    EXPECT_EQ(serverApps(), QStringList{"com.parent.Pick"});
    EXPECT_FALSE(link.localPushPending());
    checkIn();
    EXPECT_EQ(localApps(), QSet<QString>{"com.parent.Pick"});
}
