#include "lock/PinCodeManager.h"

#include "blocking/EmergencyClockFloor.h"
#include "support/TestPlatform.h"

#include "account/ScriptedKeychain.h"
#include "platform/Clock.h"
#include "platform/JsonCoding.h"
#include "platform/Keychain.h"
#include "support/StdoutCapture.h"

#include <QCryptographicHash>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Op = ScriptedKeychain::Op;

namespace {

const QString account = QString::fromLatin1(PinCodeManager::recordAccount);

// The record as the Keychain holds it in the data-protection store.
std::optional<QByteArray> storedRecord(ScriptedKeychain& keychain)
{
    const auto item = keychain.peek(QString(), account, true);
    return item ? std::optional<QByteArray>(item->data) : std::nullopt;
}

PinCodeManager::RandomSource fixedSalt(char byte)
{
    return [byte](QByteArray& buffer) {
        buffer.fill(byte);
        return true;
    };
}

} // namespace

TEST(PinCodeManager, RecordIsSaltThenDigestOfSaltAndPin)
{
    ScriptedKeychain keychain;
    PinCodeManager manager(keychain, fixedSalt('\x5a'));
    ASSERT_TRUE(manager.setPin(QStringLiteral("12345")));

    const QByteArray salt(16, '\x5a');
    const QByteArray expected = salt + QCryptographicHash::hash(salt + QByteArray("12345"), QCryptographicHash::Sha256);
    const auto item = keychain.peek(QString(), account, true);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->data.size(), 48);
    EXPECT_EQ(item->data, expected);
    EXPECT_EQ(item->service, QString()) << "no service";
    EXPECT_EQ(item->accessible, QStringLiteral("aku")) << "when unlocked, this device only";
    EXPECT_TRUE(manager.verifyPin(QStringLiteral("12345")));
    EXPECT_FALSE(manager.verifyPin(QStringLiteral("12346")));
    EXPECT_FALSE(manager.verifyPin(QString()));

    // The PIN is never in the record; a fresh salt makes each setting differ and each accept its PIN.
    PinCodeManager random(keychain);
    ASSERT_TRUE(random.setPin(QStringLiteral("12345")));
    const QByteArray first = *storedRecord(keychain);
    ASSERT_TRUE(random.setPin(QStringLiteral("12345")));
    EXPECT_NE(*storedRecord(keychain), first);
    EXPECT_FALSE(storedRecord(keychain)->contains("12345"));
    EXPECT_TRUE(random.verifyPin(QStringLiteral("12345")));
}

TEST(PinCodeManager, FlagsFollowTheRecordFromStartThroughSetAndRemove)
{
    ScriptedKeychain keychain;
    {
        PinCodeManager manager(keychain);
        EXPECT_FALSE(manager.isPinSet());
        EXPECT_FALSE(manager.isLocked());
        QSignalSpy pinSet(&manager, &PinCodeManager::isPinSetChanged);
        QSignalSpy locked(&manager, &PinCodeManager::isLockedChanged);
        ASSERT_TRUE(manager.setPin(QStringLiteral("24680")));
        EXPECT_TRUE(manager.isPinSet());
        EXPECT_FALSE(manager.isLocked()) << "setting a PIN does not lock the window";
        EXPECT_EQ(pinSet.count(), 1);
        EXPECT_EQ(locked.count(), 0);
    }

    // A start with a record: set and locked; a match leaves the lock to whoever shows the pad.
    PinCodeManager manager(keychain);
    EXPECT_TRUE(manager.isPinSet());
    EXPECT_TRUE(manager.isLocked());
    EXPECT_TRUE(manager.verifyPin(QStringLiteral("24680")));
    EXPECT_TRUE(manager.isLocked());
    manager.setLocked(false);
    EXPECT_FALSE(manager.isLocked());

    manager.setLocked(true);
    EXPECT_TRUE(manager.removePin());
    EXPECT_FALSE(manager.isPinSet());
    EXPECT_FALSE(manager.isLocked());
    EXPECT_FALSE(storedRecord(keychain).has_value());
    EXPECT_FALSE(manager.verifyPin(QStringLiteral("24680")));
    // Removing without a PIN still answers true.
    EXPECT_TRUE(manager.removePin());
    EXPECT_FALSE(PinCodeManager(keychain).isPinSet());
}

TEST(PinCodeManager, RecordsOfAnyOtherLengthRefuseEveryPin)
{
    const QByteArray salt(16, '\x01');
    const QByteArray good = PinCodeManager::makeRecord(salt, QStringLiteral("11111"));
    const struct {
        const char* what;
        QByteArray record;
        bool accepted;
    } cases[] = {
        {"48 bytes", good, true},
        {"47 bytes", good.left(47), false},
        {"49 bytes", good + '\0', false},
        {"empty", QByteArray(), false},
        {"digest of another PIN", PinCodeManager::makeRecord(salt, QStringLiteral("11112")), false},
    };
    for (const auto& c : cases) {
        ScriptedKeychain keychain;
        keychain.seed(QString(), account, c.record, true);
        PinCodeManager manager(keychain);
        EXPECT_TRUE(manager.isPinSet()) << c.what << ": a record exists";
        EXPECT_EQ(manager.verifyPin(QStringLiteral("11111")), c.accepted) << c.what;
    }
}

TEST(PinCodeManager, FailedChangeKeepsTheOldPin)
{
    ScriptedKeychain keychain;
    PinCodeManager manager(keychain);
    ASSERT_TRUE(manager.setPin(QStringLiteral("13579")));
    const QByteArray old = *storedRecord(keychain);

    // The Keychain refuses the write: the old record and PIN stay, whatever would have been deleted.
    for (Op op : {Op::update, Op::add}) {
        keychain.fail(op, true, platform::keychain::notAvailable);
        keychain.fail(op, false, platform::keychain::notAvailable);
    }
    QSignalSpy pinSet(&manager, &PinCodeManager::isPinSetChanged);
    EXPECT_FALSE(manager.setPin(QStringLiteral("00000")));
    EXPECT_EQ(storedRecord(keychain), old);
    EXPECT_TRUE(manager.verifyPin(QStringLiteral("13579")));
    EXPECT_FALSE(manager.verifyPin(QStringLiteral("00000")));
    EXPECT_TRUE(manager.isPinSet());
    EXPECT_EQ(pinSet.count(), 0);
    keychain.clearFailures();

    // The random source failing changes nothing either.
    PinCodeManager noRandom(keychain, [](QByteArray&) { return false; });
    EXPECT_FALSE(noRandom.setPin(QStringLiteral("00000")));
    EXPECT_EQ(storedRecord(keychain), old);

    // Without a record, a refused add leaves no PIN set.
    ScriptedKeychain empty;
    empty.fail(Op::add, true, platform::keychain::notAvailable);
    PinCodeManager fresh(empty);
    EXPECT_FALSE(fresh.setPin(QStringLiteral("00000")));
    EXPECT_FALSE(fresh.isPinSet());
}

TEST(PinCodeManager, ChangeReplacesEveryCopyAndOldLegacyCopiesGo)
{
    ScriptedKeychain keychain;
    const QByteArray old = PinCodeManager::makeRecord(QByteArray(16, '\x02'), QStringLiteral("11111"));
    keychain.seed(QString(), account, old, false);
    PinCodeManager manager(keychain);
    ASSERT_TRUE(manager.verifyPin(QStringLiteral("11111"))) << "a record in the legacy store is read";

    ASSERT_TRUE(manager.setPin(QStringLiteral("22222")));
    EXPECT_FALSE(keychain.peek(QString(), account, false).has_value()) << "the old copy is gone";
    ASSERT_TRUE(manager.removePin());
    EXPECT_FALSE(manager.verifyPin(QStringLiteral("11111"))) << "no old PIN comes back after removal";
    EXPECT_FALSE(PinCodeManager(keychain).isPinSet());

    // Without the data-protection store the record lives in the legacy store.
    ScriptedKeychain legacyOnly(false);
    PinCodeManager legacy(legacyOnly);
    ASSERT_TRUE(legacy.setPin(QStringLiteral("33333")));
    ASSERT_TRUE(legacy.setPin(QStringLiteral("44444")));
    EXPECT_TRUE(legacy.verifyPin(QStringLiteral("44444")));
    EXPECT_FALSE(legacy.verifyPin(QStringLiteral("33333")));
}

TEST(PinCodeManager, ConstantTimeEqualComparesWholeStrings)
{
    const struct {
        QByteArray a, b;
        bool equal;
    } cases[] = {
        {"abc", "abc", true}, {"abc", "abd", false}, {"abc", "ab", false}, {"", "", true}, {"xbc", "abc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PinCodeManager::constantTimeEqual(c.a, c.b), c.equal) << c.a.constData() << " vs " << c.b.constData();
}

namespace {

const QString lockoutService = QString::fromLatin1(PinCodeManager::lockoutService);
const QString lockoutAccount = QString::fromLatin1(PinCodeManager::lockoutAccount);

std::optional<PinLockout> storedLockout(ScriptedKeychain& keychain)
{
    const auto item = keychain.peek(lockoutService, lockoutAccount, true);
    return item ? PinLockout::fromJson(item->data) : std::nullopt;
}

} // namespace

// Wrong PINs across restarts: four set nothing, the fifth locks 30 s, each later one doubles the lockout
// up to an hour from the twelfth on. Attempts during a lockout (even the right PIN) are refused uncounted.
TEST(PinLockoutLadder, GrowsAcrossRestartsAndRefusesUncountedWhileItRuns)
{
    platform::ManualClock clock;
    ScriptedKeychain keychain;
    ASSERT_TRUE(PinCodeManager(keychain, clock).setPin(QStringLiteral("24680")));
    const QString wrong = QStringLiteral("11111");
    const qint64 expected[] = {0, 0, 0, 0, 30, 60, 120, 240, 480, 960, 1920, 3600, 3600, 3600};
    for (int i = 0; i < int(std::size(expected)); ++i) {
        const qint64 n = i + 1;
        // Each attempt on a new manager over the same keychain, as after a restart.
        PinCodeManager manager(keychain, clock);
        ASSERT_FALSE(manager.isLockedOut()) << n;
        EXPECT_FALSE(manager.verifyPin(wrong)) << n;
        EXPECT_EQ(PinCodeManager::lockoutAfter(n).count(), expected[i]) << n;
        const auto stored = storedLockout(keychain);
        ASSERT_TRUE(stored.has_value()) << n;
        EXPECT_EQ(stored->failures, n);
        EXPECT_EQ(stored->lockedUntil.has_value(), expected[i] > 0) << n;
        if (expected[i] == 0)
            continue;
        EXPECT_EQ(*stored->lockedUntil, clock.now().addSecs(expected[i])) << n;

        PinCodeManager restarted(keychain, clock);
        EXPECT_TRUE(restarted.isLockedOut()) << n;
        EXPECT_FALSE(restarted.verifyPin(QStringLiteral("24680"))) << n << ": even the right PIN";
        EXPECT_FALSE(restarted.verifyPin(wrong)) << n;
        restarted.registerFailure();
        EXPECT_EQ(storedLockout(keychain)->failures, n) << n << ": not counted";
        clock.advance(std::chrono::seconds(expected[i] - 1));
        EXPECT_TRUE(restarted.isLockedOut()) << n;
        clock.advance(std::chrono::seconds(1));
        EXPECT_FALSE(restarted.isLockedOut()) << n << ": over at the instant it ends";
    }

    // The right PIN starts the count again: the next wrong one is the first.
    PinCodeManager manager(keychain, clock);
    EXPECT_TRUE(manager.verifyPin(QStringLiteral("24680")));
    EXPECT_FALSE(keychain.peek(lockoutService, lockoutAccount, true).has_value());
    EXPECT_FALSE(manager.verifyPin(wrong));
    EXPECT_EQ(storedLockout(keychain), (PinLockout{1, std::nullopt}));
}

TEST(PinLockoutLadder, NewPinAndRemovalStartTheCountAgainAndDamagedRecordsLockTheLongest)
{
    platform::ManualClock clock;
    const struct {
        const char* what;
        std::function<void(PinCodeManager&)> act;
    } resets[] = {
        {"a new PIN", [](PinCodeManager& m) { ASSERT_TRUE(m.setPin(QStringLiteral("99999"))); }},
        {"removal", [](PinCodeManager& m) { ASSERT_TRUE(m.removePin()); }},
        {"reset", [](PinCodeManager& m) { m.resetLockout(); }},
    };
    for (const auto& c : resets) {
        ScriptedKeychain keychain;
        PinCodeManager manager(keychain, clock);
        ASSERT_TRUE(manager.setPin(QStringLiteral("24680")));
        for (int i = 0; i < 5; ++i)
            manager.verifyPin(QStringLiteral("11111"));
        ASSERT_TRUE(manager.isLockedOut()) << c.what;
        c.act(manager);
        EXPECT_FALSE(manager.isLockedOut()) << c.what;
        EXPECT_FALSE(keychain.peek(lockoutService, lockoutAccount, true).has_value()) << c.what;
        EXPECT_EQ(manager.lockout(), PinLockout()) << c.what;
    }

    // Text that is no record is kept aside and locks for the longest lockout from when it was found.
    StdoutCapture quiet;
    for (const QByteArray& damaged : {QByteArray("not json"), QByteArray(R"({"failures":"7"})"), QByteArray("[]")}) {
        SCOPED_TRACE(damaged.constData());
        ScriptedKeychain keychain;
        PinCodeManager manager(keychain, clock);
        ASSERT_TRUE(manager.setPin(QStringLiteral("24680")));
        keychain.seed(lockoutService, lockoutAccount, damaged, true);
        const QDateTime found = clock.now();
        EXPECT_TRUE(manager.isLockedOut());
        EXPECT_FALSE(manager.verifyPin(QStringLiteral("24680")));
        ASSERT_TRUE(storedLockout(keychain).has_value()) << "written over once kept aside";
        EXPECT_EQ(storedLockout(keychain)->lockedUntil, found.addSecs(3600));
        clock.advance(std::chrono::seconds(3599));
        EXPECT_TRUE(PinCodeManager(keychain, clock).isLockedOut()) << "across a restart";
        clock.advance(std::chrono::seconds(1));
        EXPECT_TRUE(manager.verifyPin(QStringLiteral("24680")));
    }
    // While the bytes cannot be kept aside they stay, and the lockout counts from their first sight.
    {
        ScriptedKeychain keychain;
        keychain.seed(lockoutService, lockoutAccount, "not json", true);
        keychain.fail(Op::add, true, platform::keychain::notAvailable, lockoutService);
        PinCodeManager manager(keychain, clock);
        EXPECT_TRUE(manager.isLockedOut());
        clock.advance(std::chrono::seconds(3600));
        EXPECT_FALSE(manager.isLockedOut());
        EXPECT_EQ(keychain.peek(lockoutService, lockoutAccount, true)->data, QByteArray("not json"));
    }

    // A record of the wrong length refuses every PIN and counts nothing.
    ScriptedKeychain keychain;
    keychain.seed(QString(), account, QByteArray(47, 'x'), true);
    PinCodeManager manager(keychain, clock);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(manager.verifyPin(QStringLiteral("11111")));
    EXPECT_EQ(manager.lockout(), PinLockout());
}

TEST(PinLockoutLadder, RecordIsJsonWithTheDateLeftOutWithoutALockout)
{
    const QDateTime until = platform::json::referenceDate().addSecs(800000000);
    EXPECT_EQ(PinLockout({3, std::nullopt}).toJson(), QByteArray(R"({"failures":3})"));
    EXPECT_EQ(PinLockout({5, until}).toJson(), QByteArray(R"({"failures":5,"lockedUntil":800000000})"));
    EXPECT_EQ(PinLockout::fromJson(R"({"failures":5,"lockedUntil":800000000.5})"),
              (PinLockout{5, until.addMSecs(500)}));
    EXPECT_EQ(PinLockout::fromJson(R"({"failures":2.5})"), std::nullopt);
    EXPECT_EQ(PinLockout::fromJson(R"({"failures":1,"lockedUntil":"soon"})"), std::nullopt);

    platform::ManualClock clock;
    ScriptedKeychain keychain;
    PinCodeManager manager(keychain, clock);
    manager.registerFailure();
    const auto item = keychain.peek(lockoutService, lockoutAccount, true);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->accessible, QStringLiteral("aku"));
}

// While the lockout item cannot be read or written, what this run counted holds: no failure is lost and
// no lockout lifts, across every way the Keychain can refuse.
TEST(PinLockoutLadder, FailsClosedWhileTheStoreRefuses)
{
    const struct {
        const char* what;
        std::vector<Op> failing;
    } cases[] = {
        {"writes refused", {Op::update, Op::add}},
        {"reads refused", {Op::copy}},
        {"reads and writes refused", {Op::copy, Op::update, Op::add}},
        {"deletes refused", {Op::remove}},
    };
    for (const auto& c : cases) {
        platform::ManualClock clock;
        ScriptedKeychain keychain;
        PinCodeManager manager(keychain, clock);
        ASSERT_TRUE(manager.setPin(QStringLiteral("24680")));
        // Three failures stored before the store starts refusing.
        for (int i = 0; i < 3; ++i)
            manager.verifyPin(QStringLiteral("11111"));
        for (Op op : c.failing)
            keychain.fail(op, true, platform::keychain::notAvailable, lockoutService);

        manager.verifyPin(QStringLiteral("11111"));
        EXPECT_FALSE(manager.isLockedOut()) << c.what << ": four";
        manager.verifyPin(QStringLiteral("11111"));
        EXPECT_TRUE(manager.isLockedOut()) << c.what << ": the fifth locks";
        EXPECT_FALSE(manager.verifyPin(QStringLiteral("24680"))) << c.what;
        EXPECT_EQ(manager.lockout().failures, 5) << c.what;

        // Someone empties the item behind our back: the run's floor still holds.
        keychain.inner.remove(platform::KeychainQuery::item(lockoutService, lockoutAccount));
        EXPECT_TRUE(manager.isLockedOut()) << c.what;
        clock.advance(std::chrono::seconds(30));
        EXPECT_FALSE(manager.isLockedOut()) << c.what;
        manager.verifyPin(QStringLiteral("11111"));
        EXPECT_EQ(manager.lockout().failures, 6) << c.what;
        EXPECT_EQ(*manager.lockout().lockedUntil, clock.now().addSecs(60)) << c.what;

        // The right PIN after the lockout still works and starts the count again for this run.
        clock.advance(std::chrono::seconds(60));
        EXPECT_TRUE(manager.verifyPin(QStringLiteral("24680"))) << c.what;
        EXPECT_FALSE(manager.isLockedOut()) << c.what;
    }
}

TEST(PinCodeManager, RemovalThatCannotDeleteKeepsThePin)
{
    ScriptedKeychain keychain;
    PinCodeManager manager(keychain);
    ASSERT_TRUE(manager.setPin(QStringLiteral("24680")));
    manager.setLocked(true);
    keychain.fail(Op::remove, true, platform::keychain::notAvailable, QString());
    keychain.fail(Op::remove, false, platform::keychain::notAvailable, QString());
    EXPECT_FALSE(manager.removePin());
    EXPECT_TRUE(manager.isPinSet()) << "the flag tells what is stored";
    EXPECT_TRUE(manager.isLocked());
    EXPECT_TRUE(manager.verifyPin(QStringLiteral("24680")));
    keychain.clearFailures();
    EXPECT_TRUE(manager.removePin());
    EXPECT_FALSE(manager.isPinSet());
}

// Only "not found" is no PIN. A store that cannot answer, and a record that does not decode, count as a
// PIN that is set and that nothing matches, and the pad is told why.
TEST(PinCodeManager, AnUnreadableOrUndecodableRecordIsAPinThatNothingMatches)
{
    StdoutCapture quiet;
    const QByteArray good = PinCodeManager::makeRecord(QByteArray(16, '\x01'), QStringLiteral("11111"));
    const struct {
        const char* what;
        std::function<void(ScriptedKeychain&)> arrange;
        bool removable; // the PIN can still be removed (by the guarded road or a support code)
    } cases[] = {
        {"store does not answer", [&](ScriptedKeychain& k) {
             k.seed(QString(), account, good, true);
             for (Op op : {Op::copy, Op::remove, Op::add, Op::update})
                 for (bool store : {true, false})
                     k.fail(op, store, platform::keychain::notAvailable);
         }, false},
        {"store refuses reads only", [&](ScriptedKeychain& k) {
             k.fail(Op::copy, true, platform::keychain::notAvailable);
         }, false},
        {"47 bytes", [&](ScriptedKeychain& k) { k.seed(QString(), account, good.left(47), true); }, true},
        {"empty record", [&](ScriptedKeychain& k) { k.seed(QString(), account, QByteArray(), true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedKeychain keychain;
        c.arrange(keychain);
        PinCodeManager manager(keychain);
        EXPECT_TRUE(manager.isPinSet());
        EXPECT_TRUE(manager.isLocked());
        EXPECT_TRUE(manager.secureStorageUnavailable());
        EXPECT_FALSE(manager.verifyPin(QStringLiteral("11111")));
        EXPECT_FALSE(manager.verifyPin(QString()));
        EXPECT_EQ(manager.removePin(), c.removable);
        EXPECT_EQ(manager.isPinSet(), !c.removable);
    }

    // The unavailable keychain of a start without secure storage: set, locked, nothing verifies.
    platform::UnavailableKeychain unavailable;
    PinCodeManager manager(unavailable);
    EXPECT_TRUE(manager.isPinSet());
    EXPECT_TRUE(manager.isLocked());
    EXPECT_TRUE(manager.secureStorageUnavailable());
    EXPECT_FALSE(manager.removePin());

    // A store that answers "not found": no PIN, and nothing to say.
    ScriptedKeychain empty;
    PinCodeManager none(empty);
    EXPECT_FALSE(none.isPinSet());
    EXPECT_FALSE(none.secureStorageUnavailable());
}

TEST(PinCodeManager, UndecodableBytesAreKeptAsideOnceAndStayTheRecordUntilANewPin)
{
    platform::ManualClock clock;
    ScriptedKeychain keychain;
    const QByteArray damaged(47, 'x');
    keychain.seed(QString(), account, damaged, true);
    StdoutCapture out;
    for (int start = 0; start < 2; ++start) {
        PinCodeManager manager(keychain, clock);
        EXPECT_FALSE(manager.verifyPin(QStringLiteral("11111")));
        EXPECT_EQ(storedRecord(keychain), damaged) << "never written over by a read";
        clock.advance(std::chrono::seconds(5));
    }
    const QString aside = account + QStringLiteral(".corrupt.20260105T090000Z");
    const auto kept = keychain.peek(QString(), aside, true);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->data, damaged);
    const QString printed = out.finish();
    EXPECT_EQ(printed.count(QStringLiteral("kept as ")), 1) << printed.toStdString();
    EXPECT_TRUE(printed.contains(aside));

    // A new PIN replaces the record and is the PIN again.
    PinCodeManager manager(keychain, clock);
    QSignalSpy unavailable(&manager, &PinCodeManager::secureStorageUnavailableChanged);
    ASSERT_TRUE(manager.setPin(QStringLiteral("24680")));
    EXPECT_FALSE(manager.secureStorageUnavailable());
    EXPECT_EQ(unavailable.count(), 1);
    EXPECT_TRUE(manager.verifyPin(QStringLiteral("24680")));
}

// The lockout item refuses every write: the copy in the standard defaults carries the ladder across
// restarts, and the larger of the two copies counts.
TEST(PinLockoutLadder, ClimbsAcrossRestartsWhileTheLockoutItemRefusesWrites)
{
    TestPlatform t;
    platform::ManualClock& clock = t.clock();
    ScriptedKeychain keychain;
    ASSERT_TRUE(PinCodeManager(keychain, clock).setPin(QStringLiteral("24680")));
    for (Op op : {Op::update, Op::add})
        keychain.fail(op, true, platform::keychain::notAvailable, lockoutService);
    const qint64 expected[] = {0, 0, 0, 0, 30, 60, 120};
    for (int i = 0; i < int(std::size(expected)); ++i) {
        SCOPED_TRACE(i + 1);
        PinCodeManager manager(keychain, clock);
        manager.setLockoutMirror(&t->standardDefaults());
        ASSERT_FALSE(manager.isLockedOut());
        EXPECT_FALSE(manager.verifyPin(QStringLiteral("11111")));
        PinCodeManager restarted(keychain, clock);
        restarted.setLockoutMirror(&t->standardDefaults());
        EXPECT_EQ(restarted.lockout().failures, i + 1);
        EXPECT_EQ(restarted.isLockedOut(), expected[i] > 0);
        clock.advance(std::chrono::seconds(expected[i]));
    }
    EXPECT_FALSE(storedLockout(keychain).has_value()) << "the item never took a write";

    // A mirror that reads lower, or not at all, never lowers what the Keychain holds.
    keychain.clearFailures();
    PinCodeManager manager(keychain, clock);
    manager.setLockoutMirror(&t->standardDefaults());
    manager.registerFailure();
    ASSERT_TRUE(manager.isLockedOut());
    t->standardDefaults().set(QString::fromLatin1(PinCodeManager::lockoutMirrorKey), QStringLiteral(R"({"failures":0})"));
    EXPECT_TRUE(manager.isLockedOut());
    t->standardDefaults().set(QString::fromLatin1(PinCodeManager::lockoutMirrorKey), QStringLiteral("junk"));
    EXPECT_TRUE(manager.isLockedOut());
    EXPECT_EQ(manager.lockout().failures, 8);
}

// A lockout is stamped and judged with the trusted time and must also be measured on the monotonic
// count: no setting of the clock ends it before its whole length has gone by.
TEST(PinLockoutLadder, NoSettingOfTheClockEndsALockoutEarly)
{
    const struct {
        const char* what;
        qint64 setBeforeSeconds; // the clock moved before the fifth wrong PIN
        qint64 setAfterSeconds;  // the clock moved once it locked
    } cases[] = {
        {"set forward past the end", 0, 31},
        {"set forward a day", 0, 86400},
        {"set back, then forward again", -86400, 86400 + 31},
        {"set back after it locked", 0, -86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestPlatform t;
        platform::ManualClock& clock = t.clock();
        EmergencyClockFloor floor(t->standardDefaults(), t->keychain(), clock);
        floor.trustedNow();
        ScriptedKeychain keychain;
        PinCodeManager manager(keychain, clock);
        manager.setTrustedNow([&floor] { return floor.trustedNow(); });
        ASSERT_TRUE(manager.setPin(QStringLiteral("24680")));
        for (int i = 0; i < 4; ++i)
            manager.verifyPin(QStringLiteral("11111"));
        clock.setNow(clock.now().addSecs(c.setBeforeSeconds));
        manager.verifyPin(QStringLiteral("11111"));
        ASSERT_TRUE(manager.isLockedOut());
        clock.setNow(clock.now().addSecs(c.setAfterSeconds));
        EXPECT_TRUE(manager.isLockedOut());
        EXPECT_TRUE(PinCodeManager(keychain, clock).isLockedOut()) << "after a restart";
        EXPECT_FALSE(manager.verifyPin(QStringLiteral("24680")));
        clock.advance(std::chrono::seconds(29));
        EXPECT_TRUE(manager.isLockedOut());
        clock.advance(std::chrono::seconds(1));
        EXPECT_FALSE(manager.isLockedOut()) << "over once 30 s have really gone by";
        EXPECT_TRUE(manager.verifyPin(QStringLiteral("24680")));
    }
}

// The copy in the defaults is the user's to edit: whatever it says, it never ends or shortens the
// lockout the Keychain and this run hold, across a restart or within the run.
TEST(PinLockoutLadder, AnEditedDefaultsCopyNeverEndsARunningLockout)
{
    TestPlatform t;
    platform::ManualClock& clock = t.clock();
    const auto ago = [&clock](qint64 seconds) { return clock.elapsed().count() - seconds * 1000; };
    const QDateTime now = clock.now();
    const QDateTime far = now.addDays(365 * 5000);
    const struct {
        const char* what;
        PinLockout mirror;
    } cases[] = {
        {"a later end reached at once", {5, now.addDays(1), now.addDays(1), ago(0)}},
        {"a later end counted from long ago", {5, now.addDays(1), now, ago(2 * 86400)}},
        {"a later end a second long", {5, now.addDays(1), now.addDays(1).addSecs(-1), ago(5)}},
        {"no failures and the latest end", {0, far, far, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedKeychain keychain;
        t->standardDefaults().remove(QString::fromLatin1(PinCodeManager::lockoutMirrorKey));
        PinCodeManager manager(keychain, clock);
        manager.setLockoutMirror(&t->standardDefaults());
        ASSERT_TRUE(manager.setPin(QStringLiteral("24680")));
        for (int i = 0; i < 5; ++i)
            manager.verifyPin(QStringLiteral("11111"));
        ASSERT_TRUE(manager.isLockedOut());

        t->standardDefaults().set(QString::fromLatin1(PinCodeManager::lockoutMirrorKey),
                                  QString::fromUtf8(c.mirror.toJson()));
        PinCodeManager restarted(keychain, clock);
        restarted.setLockoutMirror(&t->standardDefaults());
        EXPECT_TRUE(manager.isLockedOut()) << "within the run";
        EXPECT_TRUE(restarted.isLockedOut()) << "after a restart";
        EXPECT_FALSE(restarted.verifyPin(QStringLiteral("24680")));
        EXPECT_FALSE(restarted.verifyPin(QStringLiteral("11111")));
        EXPECT_EQ(restarted.lockout().failures, 5) << "refused uncounted";
        clock.advance(std::chrono::seconds(29));
        EXPECT_TRUE(restarted.isLockedOut());
        clock.advance(std::chrono::seconds(1));
        EXPECT_FALSE(restarted.isLockedOut());
        EXPECT_FALSE(restarted.verifyPin(QStringLiteral("11111")));
        EXPECT_EQ(restarted.lockout().failures, 6);
        clock.advance(std::chrono::seconds(59));
        EXPECT_TRUE(PinCodeManager(keychain, clock).isLockedOut()) << "the sixth locks a minute";
        clock.advance(std::chrono::seconds(1));
    }

    // A copy that locks longer than the Keychain does holds for its whole length.
    ScriptedKeychain keychain;
    PinCodeManager manager(keychain, clock);
    manager.setLockoutMirror(&t->standardDefaults());
    ASSERT_TRUE(manager.setPin(QStringLiteral("24680")));
    t->standardDefaults().set(QString::fromLatin1(PinCodeManager::lockoutMirrorKey),
                              QString::fromUtf8(PinLockout{5, clock.now().addSecs(600), clock.now(), ago(0)}.toJson()));
    clock.advance(std::chrono::seconds(599));
    EXPECT_TRUE(manager.isLockedOut());
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(manager.verifyPin(QStringLiteral("24680")));
}
