/*
 * Checks that several store and manager instances over one "app_limits" value stay consistent, and
 * that limits block and unblock at the right moment. Each test builds a fixture, writes the value
 * directly or through a store, then compares it with what an instance reports. That value is the
 * shared state: a store reads it again before changing it, and the manager sees another store's
 * edit at its next question. In these tests the policy posts come from the manager, not from the
 * store. Tests set the clock themselves when a rule depends on the time.
 */
#include "blocking/AppLimitManager.h"
#include "blocking/AppLimitStore.h"
#include "blocking/ChildBlockerLink.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"

#include "BlockingTestSupport.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace platform;

namespace {

// Monday 5 January 2026, 09:00 UTC: the test platform's starting time.
const QDateTime monday9 = QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());

// The id doubles as the name, and lists are compared by id. Members not set here keep their
// defaults, under which the limit is enabled, applies every day and has no block.
AppLimit limit(const QString& id, QSet<QString> apps = {}, std::optional<QStringList> sites = std::nullopt)
{
    AppLimit l;
    l.id = id;
    l.name = id;
    l.emoji = QStringLiteral("⏳");
    l.apps = std::move(apps);
    l.sites = std::move(sites);
    l.allowedMinutes = 30;
    return l;
}

// A private platform with a device role and an optional parent unlock, the manager, and the
// "veskBlockingPolicyChanged" posts and the pushes to the parent recorded.
struct Fixture : ChildSideFixture {
    explicit Fixture(DeviceRole role = DeviceRole::personal, bool parentUnlocked = false)
        : ChildSideFixture(role, parentUnlocked)
    {
        manager = std::make_unique<AppLimitManager>(defaults(), t->defaultCenter(), t.clock(), *link);
        observer = t->defaultCenter().addObserver("veskBlockingPolicyChanged", [this](const Notification& n) {
            ++policyPosts;
            EXPECT_EQ(n.sender, nullptr);
        });
    }

    std::unique_ptr<AppLimitStore> store() { return std::make_unique<AppLimitStore>(defaults(), t.clock(), *link); }
    void storeLimits(const QList<AppLimit>& limits) { defaults().set("app_limits", AppLimit::encodeList(limits)); }
    QList<AppLimit> stored() { return AppLimit::decodeList(defaults().value("app_limits").toByteArray()).value(); }

    std::unique_ptr<AppLimitManager> manager;
    int policyPosts = 0;
    ObserverToken observer;
};

} // namespace

// An upsert reads the stored list, drops the entry with the same id and appends the new one, so
// editing A in A, B, C gives B, C, A. Without the fresh read, a store opened earlier would write
// back its old list and lose the other's limit.
TEST(AppLimitStore, UpsertAndRemoveWorkOnTheStoredListOfEveryInstance)
{
    Fixture f;
    auto screen = f.store();
    auto other = f.store();
    QSignalSpy published(screen.get(), &AppLimitStore::limitsChanged);

    screen->upsert(limit("A"));
    other->upsert(limit("B")); // reads A first, so both stay
    screen->upsert(limit("C"));
    EXPECT_EQ(idsOf(f.stored()), (QStringList{"A", "B", "C"}));

    AppLimit edited = limit("A");
    edited.allowedMinutes = 90;
    screen->upsert(edited);
    EXPECT_EQ(idsOf(screen->limits()), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(f.stored().last(), edited);
    EXPECT_GT(published.count(), 0);

    // The first store is not asked to load after this removal, yet its lookup must no longer find
    // B.
    other->remove("B");
    EXPECT_EQ(idsOf(f.stored()), (QStringList{"C", "A"}));
    EXPECT_EQ(screen->limitWithID("B"), std::nullopt);
    EXPECT_EQ(screen->limitWithID("A"), edited);

    // Removing an id that is not there still writes the list.
    f.defaults().remove("app_limits");
    // With the value gone, this instance falls back on the C and A it already holds and writes
    // them back, so the stored list returns.
    other->remove("nobody");
    EXPECT_EQ(idsOf(f.stored()), (QStringList{"C", "A"}));
    // The store itself announces nothing to enforcement.
    EXPECT_EQ(f.policyPosts, 0);
}

// A missing value does not mean an empty list: a loaded store keeps what it holds, while a store
// built afterwards has nothing to keep.
TEST(AppLimitStore, AMissingValueLeavesALoadedListAloneAndANewStoreEmpty)
{
    Fixture f;
    f.storeLimits({limit("A"), limit("B")});
    auto store = f.store();
    EXPECT_EQ(idsOf(store->limits()), (QStringList{"A", "B"}));

    f.defaults().remove("app_limits");
    store->load();
    EXPECT_EQ(idsOf(store->limits()), (QStringList{"A", "B"}));
    EXPECT_TRUE(f.store()->limits().isEmpty());
}

// A load may skip its work only while both the stored bytes and the list in memory are those of
// the last read. Checking the bytes alone would leave X in place below, since the stored value did
// not change.
TEST(AppLimitStore, ALoadReadsTheStoredListWheneverItOrTheListInMemoryChanged)
{
    Fixture f;
    f.storeLimits({limit("A"), limit("B")});
    auto store = f.store();
    QSignalSpy published(store.get(), &AppLimitStore::limitsChanged);

    // The same bytes again: nothing to read, nothing to announce.
    store->load();
    EXPECT_EQ(published.count(), 0);

    // An edit in memory only: a load brings back what is stored.
    store->setLimits({limit("X")});
    store->load();
    EXPECT_EQ(idsOf(store->limits()), (QStringList{"A", "B"}));

    // Another writer, with the same number of bytes.
    AppLimit changed = limit("A");
    // 31 has as many digits as the 30 it replaces, so a check by length alone would miss the edit.
    changed.allowedMinutes = 31;
    f.storeLimits({changed, limit("B")});
    store->load();
    EXPECT_EQ(store->limits().first(), changed);
}

// Recovery happens while the store is constructed: the original value is copied under a key that
// carries the time, the readable limits are written back, or the key is removed if there are none,
// and a message is printed.
TEST(AppLimitStore, ReadableLimitsOfADamagedValueAreKeptAndTheBytesSetAside)
{
    QJsonObject noKey = limit("bad").toJson();
    noKey["blockUntil"] = QJsonObject();
    QJsonObject bothKeys = limit("bad2").toJson();
    bothKeys["blockUntil"] = QJsonObject{{"duration", QJsonObject{{"minutes", 30}}}, {"untilTomorrow", QJsonObject()}};
    const QByteArray mixed = QJsonDocument(QJsonArray{limit("A").toJson(), noKey, bothKeys, limit("B").toJson()})
                                 .toJson(QJsonDocument::Compact);

    // The last case is text that would parse as an empty array, but the value has to be bytes, so
    // it counts as damaged too.
    const struct {
        const char* what;
        QVariant stored;
        QStringList kept;
    } cases[] = {
        {"two of four limits readable", mixed, {"A", "B"}},
        {"not JSON", QByteArray("garbage"), {}},
        {"not an array", QByteArray(R"({"id":"A"})"), {}},
        {"text instead of data", QStringLiteral("[]"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.t.clock().setNow(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9), QTimeZone::utc()));
        f.defaults().set("app_limits", c.stored);

        // Capturing has to start before the store exists, because its constructor does the first
        // load and prints the message.
        StdoutCapture out;
        auto store = f.store();
        const QString printed = out.finish();

        const QString aside = QStringLiteral("app_limits.corrupt.2026-03-05T070809Z");
        EXPECT_EQ(f.defaults().value(aside), c.stored);
        EXPECT_EQ(idsOf(store->limits()), c.kept);
        EXPECT_TRUE(printed.startsWith("⚠️ DECODE FAILED [app_limits] ")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("[" + aside + "]")) << printed.toStdString();
        if (c.kept.isEmpty())
            EXPECT_FALSE(f.defaults().contains("app_limits"));
        else
            EXPECT_EQ(f.stored(), store->limits()); // every other store sees the readable limits too

        store->upsert(limit("New"));
        EXPECT_EQ(idsOf(f.stored()), c.kept + QStringList{"New"});
        EXPECT_EQ(f.defaults().value(aside), c.stored);
    }
}

// A list whose encoding would not decode is refused before the stored value is touched. The child
// role gives the save a parent to push to, so the test can also show that a refused save leaves no
// push, sent or pending.
TEST(AppLimitStore, AListThatWouldNotReadBackIsNeverWritten)
{
    Fixture f(DeviceRole::familyChild, true);
    f.storeLimits({limit("A")});
    const QByteArray before = f.defaults().value("app_limits").toByteArray();
    auto store = f.store();
    AppLimit broken = limit("A");
    // JSON has no form for NaN; Qt writes it as null, which does not read back as a number of
    // seconds.
    broken.startedCounting = UsageBaseline{"2026-01-05", std::numeric_limits<double>::quiet_NaN()};
    store->setLimits({broken});
    EXPECT_FALSE(store->save());
    EXPECT_EQ(f.defaults().value("app_limits").toByteArray(), before);
    EXPECT_TRUE(f.pushes.isEmpty());
    EXPECT_FALSE(f.link->localPushPending());
}

// The end is the earlier of two instants: now plus the minutes, counted as at least 15, and the
// next midnight in the clock's zone. At 23:50, 30 minutes would reach 00:20, so the block stops at
// 00:00.
TEST(AppLimitManager, TripBlocksForTheDurationButNeverPastTheNextDayStart)
{
    const QTimeZone berlin("Europe/Berlin");
    const struct {
        const char* what;
        BlockUntil blockUntil;
        QDateTime now;
        QDateTime end;
    } cases[] = {
        {"5 minutes count as 15", BlockUntil::duration(5), monday9, monday9.addSecs(15 * 60)},
        {"45 minutes", BlockUntil::duration(45), monday9, monday9.addSecs(45 * 60)},
        {"30 minutes at 23:50", BlockUntil::duration(30), QDateTime(QDate(2026, 1, 5), QTime(23, 50), QTimeZone::utc()),
         QDateTime(QDate(2026, 1, 6), QTime(0, 0), QTimeZone::utc())},
        {"until tomorrow at 08:00", BlockUntil::untilTomorrow(), QDateTime(QDate(2026, 1, 5), QTime(8, 0), QTimeZone::utc()),
         QDateTime(QDate(2026, 1, 6), QTime(0, 0), QTimeZone::utc())},
        // A day of 25 hours: 24 hours after 00:30 is still the same day.
        {"until tomorrow early on a long day", BlockUntil::untilTomorrow(), QDateTime(QDate(2026, 10, 25), QTime(0, 30), berlin),
         QDateTime(QDate(2026, 10, 26), QTime(0, 0), berlin)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        // The zone decides where the next day starts: midnight in Berlin on 26 October is 23:00
        // UTC on the 25th.
        f.t.clock().setTimeZone(c.now.timeZone());
        f.t.clock().setNow(c.now);
        AppLimit l = limit("L", {"com.a"});
        l.blockUntil = c.blockUntil;
        f.storeLimits({limit("other"), l});

        EXPECT_TRUE(f.manager->trip("L"));
        EXPECT_EQ(f.stored()[1].blockedUntilDate, c.end);
        // The trip moment is kept: the block's real length is from it to the end.
        EXPECT_EQ(f.stored()[1].blockedSinceDate, c.now);
        EXPECT_FALSE(f.stored()[0].blockedUntilDate);
        EXPECT_EQ(f.policyPosts, 1);
        EXPECT_EQ(f.manager->blockedBundleIDs(), QSet<QString>{"com.a"});
    }
}

// A refused call returns false, changes nothing in the stored value and posts nothing. A trip is
// refused for a limit that is off, not meant for today or unknown; lifting is refused for an
// unknown limit, one without a block and one whose block has not ended.
TEST(AppLimitManager, TripAndClearBlockLeaveLimitsAloneWhenTheyMustNotAct)
{
    AppLimit disabled = limit("disabled", {"com.a"});
    disabled.isEnabled = false;
    AppLimit weekend = limit("weekend", {"com.a"});
    weekend.selectedDays = Day::weekend(); // today is a Monday
    AppLimit running = limit("running", {"com.a"});
    running.blockedUntilDate = QDateTime(QDate(2026, 1, 6), QTime(0, 0), QTimeZone::utc());
    AppLimit unblocked = limit("unblocked", {"com.a"});

    Fixture f;
    f.storeLimits({disabled, weekend, running, unblocked});
    const QByteArray before = f.defaults().value("app_limits").toByteArray();

    for (const char* id : {"disabled", "weekend", "missing"})
        EXPECT_FALSE(f.manager->trip(id)) << id;
    for (const char* id : {"running", "unblocked", "missing"})
        EXPECT_FALSE(f.manager->clearBlock(id)) << id;
    EXPECT_EQ(f.defaults().value("app_limits").toByteArray(), before);
    EXPECT_EQ(f.policyPosts, 0);

    // A minute after its end the block is lifted, saved and announced.
    f.t.clock().setNow(running.blockedUntilDate->addSecs(60));
    EXPECT_TRUE(f.manager->clearBlock("running"));
    EXPECT_FALSE(f.stored()[2].blockedUntilDate);
    EXPECT_EQ(f.stored()[3], unblocked);
    EXPECT_EQ(f.policyPosts, 1);
}

// A block counts while its limit is enabled, applies today and ends later than now. Two of the six
// limits below meet all three conditions; each of the others misses exactly one.
TEST(AppLimitManager, OnlyEnabledLimitsBlockedUntilLaterAndApplyingTodayBlock)
{
    const QDateTime later = monday9.addSecs(3600);
    const auto blocked = [&](const QString& id, const QString& app, const QString& site) {
        AppLimit l = limit(id, {app}, QStringList{site});
        l.blockedUntilDate = later;
        return l;
    };
    AppLimit blocking = blocked("blocking", "com.blocked", "Blocked.example");
    AppLimit alsoBlocking = blocked("also", "com.also", "www.also.example");
    alsoBlocking.selectedDays = QSet<Day>{Day::monday};
    AppLimit otherDay = blocked("otherDay", "com.otherday", "otherday.example");
    otherDay.selectedDays = QSet<Day>{Day::tuesday};
    AppLimit disabled = blocked("disabled", "com.disabled", "disabled.example");
    disabled.isEnabled = false;
    AppLimit ended = blocked("ended", "com.ended", "ended.example");
    ended.blockedUntilDate = monday9;
    AppLimit never = limit("never", {"com.never"}, QStringList{"never.example"});

    Fixture f;
    f.storeLimits({blocking, alsoBlocking, otherDay, disabled, ended, never});
    EXPECT_EQ(f.manager->blockedBundleIDs(), (QSet<QString>{"com.blocked", "com.also"}));
    // Sites as stored: case and "www." are kept.
    EXPECT_EQ(f.manager->blockedSiteHosts(), (QSet<QString>{"Blocked.example", "www.also.example"}));

    // Written by another store, seen at the next question.
    f.store()->remove("blocking");
    EXPECT_EQ(f.manager->blockedBundleIDs(), QSet<QString>{"com.also"});

    // At the end instant a block is over.
    f.t.clock().setNow(later);
    EXPECT_TRUE(f.manager->blockedBundleIDs().isEmpty());
    EXPECT_TRUE(f.manager->blockedSiteHosts().isEmpty());
}

// Both answers depend on how a limit is set up, not on whether it is blocking. Each needs an
// enabled limit that applies today; the first also needs strictness set to true, the second at
// least one site.
TEST(AppLimitManager, StrictAndSiteLimitsTodayDoNotNeedABlock)
{
    const auto with = [](std::optional<bool> strict, bool enabled, std::optional<QSet<Day>> days,
                         std::optional<QStringList> sites) {
        AppLimit l = limit("L", {"com.a"}, std::move(sites));
        l.isStrict = strict;
        l.isEnabled = enabled;
        l.selectedDays = std::move(days);
        return l;
    };
    // Absent strictness counts as not strict, an empty site list as no sites, but an empty day set
    // as no day at all.
    const struct {
        const char* what;
        AppLimit limit;
        bool strictToday;
        bool siteToday;
    } cases[] = {
        {"strict, every day, sites", with(true, true, std::nullopt, QStringList{"a.example"}), true, true},
        {"strict on Mondays, no sites", with(true, true, QSet<Day>{Day::monday}, std::nullopt), true, false},
        {"strictness absent", with(std::nullopt, true, std::nullopt, QStringList{"a.example"}), false, true},
        {"not strict, empty sites", with(false, true, std::nullopt, QStringList{}), false, false},
        {"disabled", with(true, false, std::nullopt, QStringList{"a.example"}), false, false},
        {"other days", with(true, true, Day::weekend(), QStringList{"a.example"}), false, false},
        {"no day chosen", with(true, true, QSet<Day>{}, QStringList{"a.example"}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.storeLimits({c.limit});
        EXPECT_EQ(f.manager->hasStrictLimitToday(), c.strictToday);
        EXPECT_EQ(f.manager->hasSiteLimitToday(), c.siteToday);
        EXPECT_TRUE(f.manager->blockedBundleIDs().isEmpty());
    }
}

// The manager was built before A was stored, so finding A shows that the refresh read the value
// again. It posts once although no limit was tripped.
TEST(AppLimitManager, RefreshPolicyRereadsAndAnnounces)
{
    Fixture f;
    f.storeLimits({limit("A")});
    f.manager->refreshPolicy();
    EXPECT_EQ(idsOf(f.manager->limitStore().limits()), QStringList{"A"});
    EXPECT_EQ(idsOf(f.manager->limits()), QStringList{"A"});
    EXPECT_EQ(f.policyPosts, 1);
}
