/*
 * Checks how the Safe Internet allowance survives restarts as a small JSON record in a keychain
 * item. loadState() fills a machine from the item and saveState() writes back its mode, spent
 * time, day and last tick; the streak and the pending mode are not stored. A read that fails sets
 * readFailed() and raises the spent time to 1800, and saving then holds back until a new read
 * succeeds. The scripted keychain can force a status for an operation and count calls, which lets
 * the tests prove that no write took place.
 */
#include "safe-internet/SafeInternetAllowanceStore.h"

#include "account/ScriptedKeychain.h"
#include "support/TestPlatform.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace platform;
using Op = ScriptedKeychain::Op;

namespace {

// Service and account together address the item. The tests use them to look behind the store, so
// they must equal the pair the store itself uses.
const QString service = "com.quorle.veskruzav.safeinternet";
const QString account = "allowance";

// Members are built in declaration order, so the platform and the keychain must stay above the
// store that is constructed from them.
struct AllowanceFixture {
    // Returns nullopt when there is no item, but an engaged, empty array when the item exists
    // without data. The failure test depends on that difference.
    std::optional<QByteArray> item()
    {
        const auto stored = keychain.peek(service, account, true);
        return stored ? std::optional(stored->data) : std::nullopt;
    }
    // Stores raw bytes without going through encode(), so a test can plant content that does not
    // decode.
    void seed(const QByteArray& data) { keychain.seed(service, account, data, true); }

    TestPlatform t;
    ScriptedKeychain keychain;
    SafeInternetAllowanceStore store{keychain, t->standardDefaults()};
    SafeInternetMachine machine;
};

// Fixed to UTC so that stored seconds and comparisons do not depend on the time zone of the
// machine running the tests.
QDateTime at(int hour)
{
    return QDateTime(QDate(2026, 1, 5), QTime(hour, 0), QTimeZone::utc());
}

} // namespace

TEST(SafeInternetAllowanceStore, SavedJsonForm)
{
    SafeInternetMachine m;
    m.mode = SafeInternetMode::veskDown;
    m.spent = 12.5;
    // The day and last tick are unset at this point, and unset dates are left out of the record,
    // which leaves two keys.
    const QJsonObject bare = QJsonDocument::fromJson(SafeInternetAllowanceStore::encode(SafeInternetAllowanceStore::savedOf(m))).object();
    EXPECT_EQ(bare.keys(), (QStringList{"mode", "spent"}));
    EXPECT_EQ(bare.value("mode").toString(), "veskDown");
    EXPECT_EQ(bare.value("spent").toDouble(), 12.5);

    // at(0) lies 9135 days after the start of 2001, so it is stored as 9135 * 86400 = 789264000;
    // at(9) adds 32400 to that.
    m.day = at(0);
    m.lastTick = at(9);
    // Streak and pending get values so that their absence from the key list below means something.
    m.streak = 1;
    m.pending = SafeInternetMode::active;
    const QByteArray full = SafeInternetAllowanceStore::encode(SafeInternetAllowanceStore::savedOf(m));
    const QJsonObject object = QJsonDocument::fromJson(full).object();
    EXPECT_EQ(object.keys(), (QStringList{"day", "lastTick", "mode", "spent"}));
    // Seconds since 2001-01-01T00:00:00Z.
    EXPECT_EQ(object.value("day").toDouble(), double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).secsTo(at(0))));
    const auto back = SafeInternetAllowanceStore::decode(full);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->day, at(0));
    EXPECT_EQ(back->lastTick, at(9));
    EXPECT_EQ(back->mode, SafeInternetMode::veskDown);

    // Members in any order, unknown ones ignored; a wrong mode or a missing spent fails.
    EXPECT_TRUE(SafeInternetAllowanceStore::decode(R"({"mode":"portal","x":1,"spent":3})"));
    EXPECT_FALSE(SafeInternetAllowanceStore::decode(R"({"mode":"offline","spent":3})"));
    EXPECT_FALSE(SafeInternetAllowanceStore::decode(R"({"mode":"portal"})"));
    EXPECT_FALSE(SafeInternetAllowanceStore::decode("not json"));
}

TEST(SafeInternetAllowanceStore, LoadsAndSavesAcrossLaunches)
{
    AllowanceFixture f;
    for (const char* key : SafeInternetAllowanceStore::legacyKeys)
        f.t->standardDefaults().set(key, 5);
    // Not one of the legacy keys. It must outlive the cleanup, which would fail here if it removed
    // everything with the same prefix.
    f.t->standardDefaults().set("safeInternet.profileOn", true);

    // No item: the old keys go (their values are not carried over), the allowance starts at 0.
    f.store.loadState(f.machine);
    EXPECT_FALSE(f.store.readFailed());
    for (const char* key : SafeInternetAllowanceStore::legacyKeys)
        EXPECT_FALSE(f.t->standardDefaults().contains(key)) << key;
    EXPECT_TRUE(f.t->standardDefaults().contains("safeInternet.profileOn"));
    EXPECT_EQ(f.machine.spent, 0);

    f.machine.mode = SafeInternetMode::portal;
    f.machine.spent = 240;
    f.machine.day = at(0);
    f.machine.lastTick = at(9);
    f.machine.streak = 1;
    f.machine.pending = SafeInternetMode::active;
    f.store.saveState(f.machine);
    ASSERT_TRUE(f.item());
    const auto stored = f.keychain.peek(service, account, true);
    // With this accessibility class the item can be read while the device is locked, once it has
    // been unlocked after a restart.
    EXPECT_EQ(stored->accessible, QString(keychain::accessibleAfterFirstUnlock));

    // The next launch: the stored part comes back, the waiting change does not.
    SafeInternetAllowanceStore next(f.keychain, f.t->standardDefaults());
    // A new machine, so the values checked below can come from nowhere but the keychain item.
    SafeInternetMachine relaunched;
    next.loadState(relaunched);
    EXPECT_EQ(relaunched.mode, SafeInternetMode::portal);
    EXPECT_EQ(relaunched.spent, 240);
    EXPECT_EQ(relaunched.day, at(0));
    EXPECT_EQ(relaunched.lastTick, at(9));
    EXPECT_EQ(relaunched.streak, 0);
    EXPECT_EQ(relaunched.pending, std::nullopt);
}

// An item that cannot be read never refills the allowance and is never written over.
TEST(SafeInternetAllowanceStore, ReadFailuresByStatus)
{
    struct Case {
        const char* what;
        std::optional<QByteArray> item;     // seeded data
        std::optional<OSStatus> copyStatus; // forced answer of the read
        bool readFailed;
        double spent;
    };
    // With 42 spent beforehand, a missing entitlement leaves 42 and is not a read failure. The
    // other three raise it to 1800. An item with empty data belongs to them: it exists but holds
    // no record, unlike an absent item, which is a normal first start.
    const Case cases[] = {
        {"missing entitlement", std::nullopt, keychain::missingEntitlement, false, 42},
        {"keychain unavailable", std::nullopt, keychain::notAvailable, true, 1800},
        {"text that is not the record", QByteArray("hello"), std::nullopt, true, 1800},
        {"empty data", QByteArray(), std::nullopt, true, 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AllowanceFixture f;
        if (c.item)
            f.seed(*c.item);
        if (c.copyStatus)
            f.keychain.fail(Op::copy, true, *c.copyStatus, service);
        // 42 differs from both 0 and 1800, so the result shows whether the load kept, cleared or
        // raised the value.
        f.machine.spent = 42;
        f.machine.mode = SafeInternetMode::veskDown;
        f.store.loadState(f.machine);
        EXPECT_EQ(f.store.readFailed(), c.readFailed);
        EXPECT_EQ(f.machine.spent, c.spent);
        EXPECT_EQ(f.machine.mode, SafeInternetMode::veskDown);

        f.machine.mode = SafeInternetMode::portal;
        f.store.saveState(f.machine);
        EXPECT_EQ(f.machine.mode, SafeInternetMode::portal); // the mode survives the re-read
        if (c.readFailed) {
            // A save could reach the keychain as an update or as an add, so both counts have to be
            // zero.
            EXPECT_EQ(f.keychain.count(Op::update, true, service) + f.keychain.count(Op::add, true, service), 0);
            EXPECT_EQ(f.item(), c.item);
        }
    }
}

TEST(SafeInternetAllowanceStore, SavingResumesOnceAReadSucceeds)
{
    AllowanceFixture f;
    f.seed("garbage");
    f.store.loadState(f.machine);
    ASSERT_TRUE(f.store.readFailed());

    // Someone repairs the item: the next save reads it, keeps the machine's mode and writes.
    SafeInternetMachine good;
    // 300 differs from the 1800 set by the failed load, so the final check can tell which of the
    // two was saved.
    good.spent = 300;
    good.day = at(0);
    KeychainQuery query = KeychainQuery::item(service, account);
    query.useDataProtection = true;
    KeychainQuery changes;
    changes.data = SafeInternetAllowanceStore::encode(SafeInternetAllowanceStore::savedOf(good));
    // Writes through the inner keychain, past the store, which still regards its last read as
    // failed. An update needs an existing item, and the garbage seeded above provides it.
    ASSERT_EQ(f.keychain.inner.update(query, changes), keychain::success);
    f.machine.mode = SafeInternetMode::veskDown;
    f.store.saveState(f.machine);
    EXPECT_FALSE(f.store.readFailed());
    const auto saved = SafeInternetAllowanceStore::decode(f.item().value());
    ASSERT_TRUE(saved);
    // The spent time comes from the repaired item and the mode from the machine, so the save
    // merges both instead of writing the machine's 1800 back.
    EXPECT_EQ(saved->spent, 300);
    EXPECT_EQ(saved->mode, SafeInternetMode::veskDown);
}
