#include "lock/PinCodeManager.h"

#include "account/ScriptedKeychain.h"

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
