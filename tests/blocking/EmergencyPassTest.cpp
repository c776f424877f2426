/*
 * Checks how the dates behind an emergency pass are stored, read back and judged. A date has two
 * copies, one in the defaults and one mirrored as text in the keychain, and loading settles on one
 * when they differ. Those dates go into a decision together with a trusted time, which comes from
 * a stored floor that follows the clock as long as the clock is plausible. Other tests cover the
 * active flag, the per-day mark of skipped sessions and the floor itself. Table loops that store
 * something build a fresh platform per case, so no copy reaches the next one.
 */
#include "blocking/EmergencyPass.h"

#include "support/TestPlatform.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QDateTime noon(QDate(2026, 1, 5), QTime(12, 0), QTimeZone::utc());

// Stores a date in the keychain mirror as the pass writes it: decimal seconds since 1970.
void mirror(platform::Keychain& keychain, EmergencyPass::Key key, const QByteArray& text)
{
    platform::KeychainQuery item = platform::KeychainQuery::item(EmergencyPass::keychainService, EmergencyPass::storageKey(key));
    item.data = text;
    // An ASSERT returns from this helper alone, so after a failure here the calling test still
    // runs on.
    ASSERT_EQ(keychain.add(item), platform::keychain::success);
}

QByteArray secondsText(const QDateTime& date) { return QByteArray::number(date.toMSecsSinceEpoch() / 1000.0, 'f', 3); }

} // namespace

TEST(EmergencyPass, LoadTakesTheEarlierExpiryAndTheLaterOtherDates)
{
    const QDateTime early = noon;
    const QDateTime late = noon.addSecs(3600);
    const struct {
        EmergencyPass::Key key;
        // An unset side is not written, so those rows show one copy standing in for both, and the
        // last row that nothing stored loads as nothing.
        std::optional<QDateTime> keychain, defaults, expected;
    } cases[] = {
        {EmergencyPass::Key::expiryAt, late, early, early},
        {EmergencyPass::Key::expiryAt, early, late, early},
        {EmergencyPass::Key::lastClaimAt, early, late, late},
        {EmergencyPass::Key::lastRedemptionDate, late, early, late},
        {EmergencyPass::Key::maxDateSeen, late, std::nullopt, late},
        {EmergencyPass::Key::lastClaimAt, std::nullopt, early, early},
        {EmergencyPass::Key::expiryAt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        TestPlatform t;
        const QString key = EmergencyPass::storageKey(c.key);
        if (c.keychain)
            mirror(t->keychain(), c.key, secondsText(*c.keychain));
        if (c.defaults)
            t->standardDefaults().set(key, *c.defaults);
        EXPECT_EQ(EmergencyPass::load(c.key, t->standardDefaults(), t->keychain()), c.expected) << key.toStdString();
    }
    EXPECT_EQ(EmergencyPass::storageKey(EmergencyPass::Key::expiryAt), "emergencyPass.expiryAt");
}

TEST(EmergencyPass, UnreadableCopiesCountAsAbsent)
{
    // A lenient number parser would take the surrounding white space, nan and inf, so loading has
    // to be stricter than that.
    for (const QByteArray& text : {QByteArray(" 1767614400"), QByteArray("1767614400\n"), QByteArray("soon"),
                                   QByteArray("nan"), QByteArray("inf"), QByteArray("")}) {
        TestPlatform t;
        mirror(t->keychain(), EmergencyPass::Key::expiryAt, text);
        // Both copies are bad at once, so neither can stand in for the other.
        t->standardDefaults().set("emergencyPass.expiryAt", QString("2026-01-05T13:00:00Z")); // text, not a date
        EXPECT_EQ(EmergencyPass::load(EmergencyPass::Key::expiryAt, t->standardDefaults(), t->keychain()), std::nullopt)
            << text.constData();
    }
    TestPlatform t;
    mirror(t->keychain(), EmergencyPass::Key::expiryAt, "1767614400.25");
    EXPECT_EQ(EmergencyPass::load(EmergencyPass::Key::expiryAt, t->standardDefaults(), t->keychain()),
              QDateTime::fromMSecsSinceEpoch(1767614400250, QTimeZone::utc()));
}

TEST(EmergencyPass, FlagStartsFromTheStoredExpiryThenFollowsTheManager)
{
    const struct {
        std::optional<qint64> expiryFromNow; // seconds
        // An expiry one second ahead is active and one equal to now is not: the end itself is
        // outside the pass.
        bool active;
    } cases[] = {{3600, true}, {1, true}, {0, false}, {-60, false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        TestPlatform t;
        if (c.expiryFromNow)
            t->standardDefaults().set("emergencyPass.expiryAt", t.clock().now().addSecs(*c.expiryFromNow));
        EmergencyPass pass(t->standardDefaults(), t->keychain(), t.clock());
        EXPECT_EQ(pass.isActive(), c.active) << c.expiryFromNow.value_or(-1);
        // Worked out once: the stored date no longer matters.
        t.clock().advance(std::chrono::hours(2));
        // Two hours later even the expiry 3600 seconds ahead has gone by, yet the flag must not
        // change until setActive is called.
        EXPECT_EQ(pass.isActive(), c.active);
        pass.setActive(!c.active);
        EXPECT_EQ(pass.isActive(), !c.active);
    }

    TestPlatform t;
    t->standardDefaults().set("emergencyPass.expiryAt", t.clock().now().addSecs(3600));
    EmergencyPass pass(t->standardDefaults(), t->keychain(), t.clock());
    pass.setActive(false); // the manager decided before anyone read the flag
    EXPECT_FALSE(pass.isActive());
}

TEST(EmergencyPassSkips, MarkHoldsTodaysStoppedSessions)
{
    TestPlatform t;
    t.clock().setTimeZone(QTimeZone("America/New_York"));
    t.clock().setNow(QDateTime(QDate(2026, 1, 6), QTime(3, 0), QTimeZone::utc())); // 5 January, 22:00 in New York
    auto& defaults = t->standardDefaults();
    EmergencyPassSkips skips(defaults, t.clock());

    EXPECT_FALSE(skips.isSkipped("S1", t.clock().now()));
    skips.mark({"S2", "S1"}, t.clock().now());
    // Compared as parsed objects, so key order and spacing do not matter, but the order of the ids
    // does: S2, S1 went in and the list is stored sorted.
    EXPECT_EQ(QJsonDocument::fromJson(defaults.data("emergencyPass.skippedToday").value()).object(),
              QJsonDocument::fromJson(R"({"day":"2026-01-05","ids":["S1","S2"]})").object());
    EXPECT_TRUE(skips.isSkipped("S1", t.clock().now()));
    EXPECT_TRUE(skips.isSkippedToday("S2"));
    EXPECT_FALSE(skips.isSkippedToday("S3"));
    // 22:00 plus two hours is 00:00 in New York, where the new day starts, although UTC had
    // already reached 6 January.
    EXPECT_FALSE(skips.isSkipped("S1", t.clock().now().addSecs(2 * 3600))); // 6 January in New York

    skips.mark({}, t.clock().now().addDays(1)); // nothing stopped: the earlier mark stays
    EXPECT_TRUE(skips.isSkippedToday("S1"));
    skips.mark({"S3"}, t.clock().now());
    EXPECT_FALSE(skips.isSkippedToday("S1"));
    EXPECT_TRUE(skips.isSkippedToday("S3"));

    t.clock().advance(std::chrono::hours(24));
    EXPECT_FALSE(skips.isSkippedToday("S3"));
}

TEST(EmergencyPassSkips, MissingOrUndecodableMarkSkipsNothing)
{
    // In turn: cut-off JSON, no ids, ids as a string, a list in place of an object, and the right
    // text stored as a string instead of bytes.
    const QVariant stored[] = {
        QByteArray("{\"day\":"), QByteArray(R"({"day":"2026-01-05"})"), QByteArray(R"({"day":"2026-01-05","ids":"S1"})"),
        QByteArray(R"(["2026-01-05",["S1"]])"), QString(R"({"day":"2026-01-05","ids":["S1"]})"),
    };
    for (const QVariant& value : stored) {
        TestPlatform t;
        t->standardDefaults().set("emergencyPass.skippedToday", value);
        EXPECT_FALSE(EmergencyPassSkips(t->standardDefaults(), t.clock()).isSkippedToday("S1"))
            << value.toString().toStdString();
    }
}

#include "blocking/EmergencyClockFloor.h"

namespace {

// A monotonic count the test moves by hand, apart from the wall clock.
struct Elapsed {
    std::chrono::milliseconds value{0};
    EmergencyClockFloor::Elapsed seam()
    {
        // The function holds a pointer to this object, so the object must outlive the floor that
        // reads it; the tests declare it first.
        return [this] { return value; };
    }
};

} // namespace

TEST(MirroredDate, SavesBothCopiesAndClearsBoth)
{
    TestPlatform t;
    auto& defaults = t->standardDefaults();
    auto& keychain = t->keychain();
    // Another date of the emergency roads can use the same mirror under its own service and account.
    const MirroredDate lastUse("com.quorle.veskruzav.emergencyQuit", "emergencyQuit.lastUsedAt", MirroredDate::Keep::later);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1767614400250, QTimeZone::utc());

    lastUse.save(at, defaults, keychain);
    lastUse.save(at.addSecs(-1), defaults, keychain); // an update in place, no second item
    platform::KeychainQuery query = platform::KeychainQuery::item("com.quorle.veskruzav.emergencyQuit", "emergencyQuit.lastUsedAt");
    query.returnData = true;
    query.returnAttributes = true;
    query.useDataProtection = true;
    // Asking for every match makes a second item visible, which a query for one would hide.
    query.matchLimit = platform::KeychainMatchLimit::all;
    QList<platform::KeychainItem> items;
    ASSERT_EQ(keychain.copyMatching(query, &items), platform::keychain::success);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().data, "1767614399.25");
    EXPECT_EQ(items.first().accessible, QString(platform::keychain::accessibleAfterFirstUnlock));
    EXPECT_EQ(defaults.date("emergencyQuit.lastUsedAt"), at.addSecs(-1));

    // Removing the defaults copy leaves the mirror in force; the later of the two counts.
    defaults.remove("emergencyQuit.lastUsedAt");
    EXPECT_EQ(lastUse.load(defaults, keychain), at.addSecs(-1));
    defaults.set("emergencyQuit.lastUsedAt", at.addSecs(-100));
    EXPECT_EQ(lastUse.load(defaults, keychain), at.addSecs(-1));

    lastUse.save(std::nullopt, defaults, keychain);
    EXPECT_EQ(lastUse.load(defaults, keychain), std::nullopt);
    EXPECT_FALSE(defaults.contains("emergencyQuit.lastUsedAt"));

    // Covers a fraction of 250 ms, one of 251 ms that has no exact binary form, and the zero date;
    // llround takes up the small error of the product.
    for (const QDateTime& date : {at, at.addMSecs(1), QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())})
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(std::llround(MirroredDate::secondsText(date).toDouble() * 1000),
                                                 QTimeZone::utc()),
                  date);
}

TEST(EmergencyClockFloor, TrustsTheClockUpToADayPastTheFloor)
{
    const struct {
        const char* name;
        // Positive means the floor is older than the clock, negative that it lies ahead of it.
        std::optional<qint64> floorBehind; // seconds the stored floor lies before the clock
        qint64 trustedBehind;              // seconds the trusted time lies before the clock
        // At 59 seconds behind, the stored floor stays as it is; at 60 seconds and at a full day
        // it is moved up to the clock; at two days it stays and is itself the trusted time.
        std::optional<qint64> floorAfter;  // seconds the stored floor lies before the clock afterwards
    } cases[] = {
        {"no floor", std::nullopt, 0, 0},
        {"59 s behind: not rewritten", 59, 0, 59},
        {"60 s behind: rewritten", 60, 0, 0},
        {"equal", 0, 0, 0},
        {"clock back 1 s", -1, -1, -1},
        {"a day behind: still trusted", 86400, 0, 0},
        {"2 days behind: the floor", 2 * 86400, 2 * 86400, 2 * 86400},
    };
    for (const auto& c : cases) {
        TestPlatform t;
        const QDateTime now = t.clock().now();
        if (c.floorBehind)
            EmergencyPass::save(now.addSecs(-*c.floorBehind), EmergencyPass::Key::maxDateSeen, t->standardDefaults(),
                                t->keychain());
        Elapsed elapsed;
        EmergencyClockFloor floor(t->standardDefaults(), t->keychain(), t.clock(), elapsed.seam());
        const EmergencyClockFloor::Reading reading = floor.read();
        EXPECT_EQ(reading.trusted, now.addSecs(-c.trustedBehind)) << c.name;
        EXPECT_EQ(reading.clockWentBack(), c.trustedBehind < 0) << c.name;
        EXPECT_EQ(floor.floor(), now.addSecs(-*c.floorAfter)) << c.name;
    }
}

TEST(EmergencyClockFloor, AClockSetForwardIsNotBelievedButRealTimeCarriesTheFloorOn)
{
    TestPlatform t;
    Elapsed elapsed;
    const QDateTime start = t.clock().now();
    EmergencyClockFloor floor(t->standardDefaults(), t->keychain(), t.clock(), elapsed.seam());
    EXPECT_EQ(floor.trustedNow(), start);

    // Seven days forward by hand: the trusted time stays; ten real minutes later it has moved ten minutes.
    t.clock().setNow(start.addDays(7));
    EXPECT_EQ(floor.trustedNow(), start);
    t.clock().advance(std::chrono::minutes(10));
    // Moved by hand beside the wall clock: the floor grows by this count, not by the clock that is
    // no longer believed.
    elapsed.value += std::chrono::minutes(10);
    EXPECT_EQ(floor.trustedNow(), start.addSecs(600));
    EXPECT_EQ(floor.floor(), start.addSecs(600));

    // Back to the real time: trusted again; a minute further back than the floor: the clock went back.
    t.clock().setNow(start.addSecs(600));
    EXPECT_FALSE(floor.read().clockWentBack());
    t.clock().setNow(start.addSecs(539));
    EXPECT_TRUE(floor.read().clockWentBack());
    EXPECT_EQ(floor.floor(), start.addSecs(600)) << "the floor never moves back";
}

TEST(EmergencyPass, DecisionTable)
{
    const QDateTime now(QDate(2026, 1, 5), QTime(12, 0), QTimeZone::utc());
    // Three hours ahead of UTC, so 21:00 UTC on 4 January is already 00:00 on the 5th and a code
    // redeemed then counts as today's, while 20:59 UTC still belongs to yesterday.
    const QTimeZone zone("Asia/Riyadh"); // 15:00 local
    using D = EmergencyPass::Decision;
    // The time between two claims, in seconds: at 604,799 the next claim is still one second off,
    // at 604,800 it is open.
    const qint64 week = 604800;
    const struct {
        const char* name;
        // Equal to now in most rows. Later than now means the clock went back and yields
        // unavailable; earlier means the clock has run ahead, and the time left and the wait for a
        // claim are then counted from the trusted time.
        QDateTime trusted;
        bool personal;
        // In the order last claim, expiry, last redemption; an empty pair of braces leaves the
        // date unset.
        EmergencyPass::Dates dates;
        // makeIdle takes whether a pass can be claimed, whether the day's code can be used, and
        // when the next claim opens. makeActive takes the seconds left, capped at 3600: an expiry
        // three days ahead still gives one pass length.
        D expected;
    } cases[] = {
        {"nothing stored", now, true, {}, D::makeIdle(true, true, std::nullopt)},
        {"managed Mac", now, false, {}, D::makeUnavailable()},
        {"clock back 1 s", now.addSecs(1), true, {}, D::makeUnavailable()},
        {"claimed 604,799 s ago", now, true, {now.addSecs(1 - week), {}, {}},
         D::makeIdle(false, true, now.addSecs(1))},
        {"claimed 604,800 s ago", now, true, {now.addSecs(-week), {}, {}}, D::makeIdle(true, true, std::nullopt)},
        {"expiry equal to now", now, true, {{}, now, {}}, D::makeIdle(true, true, std::nullopt)},
        {"61.5 s left", now, true, {{}, now.addMSecs(61500), {}}, D::makeActive(61.5)},
        {"an expiry days ahead runs one pass length", now, true, {{}, now.addDays(3), {}}, D::makeActive(3600)},
        {"a pass runs while the trusted time lags", now.addDays(-2), true, {{}, now.addDays(-2).addSecs(60), {}},
         D::makeActive(60)},
        {"redeemed yesterday 23:59 local", now, true, {{}, {}, QDateTime(QDate(2026, 1, 4), QTime(20, 59), QTimeZone::utc())},
         D::makeIdle(true, true, std::nullopt)},
        {"redeemed today 00:00 local", now, true, {{}, {}, QDateTime(QDate(2026, 1, 4), QTime(21, 0), QTimeZone::utc())},
         D::makeIdle(true, false, std::nullopt)},
        {"redeemed on a later day by a clock set ahead", now, true, {{}, {}, now.addDays(1)},
         D::makeIdle(true, false, std::nullopt)},
        // The clock set a week ahead: the floor holds the trusted time, so the pass claimed six days ago
        // stays used and the day's code stays the trusted day's.
        {"clock-forward exploit", now.addDays(-7), true, {now.addDays(-13), {}, now.addDays(-7)},
         D::makeIdle(false, false, now.addDays(-6))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmergencyPass::decide(now, c.trusted, c.personal, c.dates, zone), c.expected) << c.name;
}
