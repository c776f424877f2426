/*
 * Checks the keychain helpers that sit over two stores, an older legacy one and the
 * data-protection one, and the one-time move of items between them. A lookup that misses in the
 * data-protection store tries the legacy store, moves what it finds and leaves a marker so that
 * later misses skip that step. Most tests seed a scripted keychain, inject failures where needed,
 * call a helper and then peek into both stores or count the operations made. The last boolean of
 * peek, and the one given to seed, fail and count, selects the data-protection store when true.
 * One test uses a plain in-memory keychain to run lookups from several threads.
 */
#include "account/KeychainAccess.h"

#include "ScriptedKeychain.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;
using Op = ScriptedKeychain::Op;

namespace {

const QString service = QStringLiteral("com.example.svc");
const QString account = QStringLiteral("acct");
const QString markerService = QStringLiteral("com.vesk.keychain.migrated");
// The marker's account joins the service and account of the item it stands for with a bar, so each
// item is marked separately.
const QString markerAccount = QStringLiteral("com.example.svc|acct");

// Asks for the stored bytes as well as the match, because the base query alone does not set
// returnData.
KeychainQuery dataQuery()
{
    KeychainQuery query = keychainBaseQuery(service, account);
    query.returnData = true;
    return query;
}

// Takes the query by value, so the caller's base query stays without data and can be used again.
KeychainQuery withData(KeychainQuery query, const QByteArray& data)
{
    query.data = data;
    return query;
}

// Only data is set, so used as an update this names no other attribute to change.
KeychainQuery dataChange(const QByteArray& data)
{
    KeychainQuery change;
    change.data = data;
    return change;
}

} // namespace

TEST(KeychainAccess, ALegacyOnlyItemMovesOnTheFirstMiss)
{
    const struct {
        std::optional<QString> legacyAccessible;
        QString expectedAccessible;
    } cases[] = {
        {QStringLiteral("aku"), QStringLiteral("aku")},
        {std::nullopt, QStringLiteral("ck")}, // none of its own: after first unlock
    };
    for (const auto& c : cases) {
        // Every row needs a fresh keychain: a marker left by the first row would stop the second
        // from looking in the legacy store.
        ScriptedKeychain keychain;
        keychain.seed(service, account, "secret", false, c.legacyAccessible);

        // The caller's extra attributes (return flags, synchronizable) do not take part in the move.
        KeychainQuery query = dataQuery();
        query.synchronizable = false;
        query.returnAttributes = true;
        QList<KeychainItem> found;
        ASSERT_EQ(keychainCopyMatching(keychain, query, &found), keychain::success);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().data, QByteArray("secret"));

        // The move has three visible effects: the value arrives in the data-protection store with
        // the expected accessibility, the legacy copy goes, and an empty marker without an
        // accessibility of its own appears.
        const auto moved = keychain.peek(service, account, true);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->data, QByteArray("secret"));
        EXPECT_EQ(moved->accessible, c.expectedAccessible);
        EXPECT_FALSE(keychain.peek(service, account, false)) << "the legacy copy is deleted";
        const auto marker = keychain.peek(markerService, markerAccount, true);
        ASSERT_TRUE(marker);
        EXPECT_TRUE(marker->data.isEmpty());
        EXPECT_FALSE(marker->accessible.has_value());
    }
}

TEST(KeychainAccess, AMissEverywhereWritesTheMarkerAndLaterMissesSkipTheLegacyStore)
{
    ScriptedKeychain keychain;
    EXPECT_EQ(keychainCopyMatching(keychain, dataQuery()), keychain::itemNotFound);
    EXPECT_TRUE(keychain.peek(markerService, markerAccount, true));
    // Reading the count straight after the first miss fixes the baseline at one legacy lookup; the
    // same count after the second miss proves that the marker was honoured.
    EXPECT_EQ(keychain.count(Op::copy, false), 1);

    EXPECT_EQ(keychainCopyMatching(keychain, dataQuery()), keychain::itemNotFound);
    EXPECT_EQ(keychain.count(Op::copy, false), 1) << "the marker stops a second legacy lookup";

    // A query without an account is marked under "<service>|".
    KeychainQuery byService;
    byService.service = service;
    keychainCopyMatching(keychain, byService);
    EXPECT_TRUE(keychain.peek(markerService, service + QLatin1Char('|'), true));
}

TEST(KeychainAccess, AFailedMoveLeavesNoMarkerSoTheNextMissRetries)
{
    const struct {
        const char* name;
        Op op;
        bool dataProtection;
        OSStatus status;
        bool legacyCopyKept;
    } cases[] = {
        {"legacy lookup fails", Op::copy, false, keychain::notAvailable, true},
        {"data-protection add fails", Op::add, true, keychain::notAvailable, true},
    };
    for (const auto& c : cases) {
        ScriptedKeychain keychain;
        keychain.seed(service, account, "secret", false);
        // The failure is limited to the item's own service, so writing a marker would still work.
        // Its absence afterwards therefore comes from the helper's decision and not from the
        // injected error.
        keychain.fail(c.op, c.dataProtection, c.status, service);

        // The caller sees itemNotFound, not the notAvailable raised inside the move, and the
        // legacy copy must survive because it is still the only one.
        EXPECT_EQ(keychainCopyMatching(keychain, dataQuery()), keychain::itemNotFound) << c.name;
        EXPECT_FALSE(keychain.peek(markerService, markerAccount, true)) << c.name;
        EXPECT_EQ(keychain.peek(service, account, false).has_value(), c.legacyCopyKept) << c.name;

        // The comparison is relative, since the first attempt has already looked in the legacy
        // store; one more lookup shows that the failed move is tried again on the next miss.
        const int legacyLookups = keychain.count(Op::copy, false, service);
        keychainCopyMatching(keychain, dataQuery());
        EXPECT_EQ(keychain.count(Op::copy, false, service), legacyLookups + 1) << c.name << ": retried";

        // With the failures gone the same query completes the move, which shows that the earlier
        // failures left nothing behind that blocks it.
        keychain.clearFailures();
        EXPECT_EQ(keychainCopyMatching(keychain, dataQuery()), keychain::success) << c.name << ": moved once it can";
        EXPECT_TRUE(keychain.peek(markerService, markerAccount, true)) << c.name;
    }
}

TEST(KeychainAccess, ADuplicateOnMoveStillDeletesTheLegacyCopyAndMarks)
{
    ScriptedKeychain keychain;
    keychain.seed(service, account, "secret", false);
    // A duplicate status means the data-protection store reports that it already holds the item.
    // The move counts that as done, unlike other add failures, and goes on to remove the legacy
    // copy and write the marker.
    keychain.fail(Op::add, true, keychain::duplicateItem, service);

    keychainCopyMatching(keychain, dataQuery());
    EXPECT_FALSE(keychain.peek(service, account, false));
    EXPECT_TRUE(keychain.peek(markerService, markerAccount, true));
}

TEST(KeychainAccess, WithoutTheEntitlementTheLegacyStoreServesAndTheDataProtectionCallsRefuse)
{
    // Passing false creates a keychain without the entitlement. Add, update, lookup and delete
    // then fall back to the legacy store, while the read and write data helpers return the
    // missingEntitlement status.
    ScriptedKeychain keychain(false);
    EXPECT_EQ(keychainAdd(keychain, withData(keychainBaseQuery(service, account), "one")), keychain::success);
    EXPECT_EQ(keychainUpdate(keychain, keychainBaseQuery(service, account), dataChange("two")), keychain::success);
    QList<KeychainItem> found;
    EXPECT_EQ(keychainCopyMatching(keychain, dataQuery(), &found), keychain::success);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().data, QByteArray("two"));
    // Confirms which store answered: the updated value "two" must come from the legacy store.
    EXPECT_FALSE(found.first().dataProtection);
    EXPECT_EQ(keychain.count(Op::add, true, markerService), 0) << "no migration without the entitlement";

    const KeychainReadResult read = keychainReadData(keychain, service, account);
    EXPECT_EQ(read.status, keychain::missingEntitlement);
    EXPECT_FALSE(read.data);
    EXPECT_EQ(keychainWriteData(keychain, "x", service, account, "ck"), keychain::missingEntitlement);

    EXPECT_EQ(keychainDelete(keychain, keychainBaseQuery(service, account)), keychain::success);
    // The second delete finds nothing left in the legacy store, and that result must reach the
    // caller instead of the data-protection store's refusal.
    EXPECT_EQ(keychainDelete(keychain, keychainBaseQuery(service, account)), keychain::itemNotFound)
        << "the legacy status, not missingEntitlement";
}

TEST(KeychainAccess, DeleteAnswersSuccessWhenEitherStoreHeldTheItem)
{
    const struct {
        bool inProtected;
        bool inLegacy;
        OSStatus expected;
    } cases[] = {
        {true, false, keychain::success},
        {false, true, keychain::success},
        {true, true, keychain::success},
        {false, false, keychain::itemNotFound},
    };
    // With a copy in both stores the delete must not stop at its first success, because a
    // remaining legacy copy could be moved back by a later lookup. Both stores are therefore
    // checked for every row, whatever the status was.
    for (const auto& c : cases) {
        ScriptedKeychain keychain;
        if (c.inProtected)
            keychain.seed(service, account, "p", true);
        if (c.inLegacy)
            keychain.seed(service, account, "l", false);
        EXPECT_EQ(keychainDelete(keychain, keychainBaseQuery(service, account)), c.expected);
        EXPECT_FALSE(keychain.peek(service, account, true));
        EXPECT_FALSE(keychain.peek(service, account, false));
    }
}

TEST(KeychainAccess, ReadAndWriteDataStayInTheDataProtectionStore)
{
    ScriptedKeychain keychain;
    keychain.seed(service, account, "legacy", false);
    // The same starting point that makes keychainCopyMatching move an item gives itemNotFound
    // here, as this helper does not consult the legacy store.
    KeychainReadResult read = keychainReadData(keychain, service, account);
    EXPECT_EQ(read.status, keychain::itemNotFound);
    EXPECT_FALSE(read.data);
    EXPECT_TRUE(keychain.peek(service, account, false)) << "no migration";
    EXPECT_FALSE(keychain.peek(markerService, markerAccount, true));

    // Created with the given accessibility; an update keeps it.
    ASSERT_EQ(keychainWriteData(keychain, "v1", service, account, "cku"), keychain::success);
    // The second write finds the item and updates its data only, so the "ak" passed here is
    // ignored and "cku" from the first write remains.
    ASSERT_EQ(keychainWriteData(keychain, "v2", service, account, "ak"), keychain::success);
    const auto item = keychain.peek(service, account, true);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->data, QByteArray("v2"));
    EXPECT_EQ(item->accessible, QStringLiteral("cku"));
    EXPECT_EQ(keychain.peek(service, account, false)->data, QByteArray("legacy")) << "the legacy store is not touched";

    read = keychainReadData(keychain, service, account);
    EXPECT_EQ(read.status, keychain::success);
    EXPECT_EQ(read.data, QByteArray("v2"));

    // A failed update is answered as is: no add over it.
    keychain.fail(Op::update, true, keychain::notAvailable);
    EXPECT_EQ(keychainWriteData(keychain, "v3", service, account, "ak"), keychain::notAvailable);
    EXPECT_EQ(keychain.peek(service, account, true)->data, QByteArray("v2"));
}

// Unlike keychainWriteData, this helper also changes the accessibility of an existing item. It
// must do so by updating in place, since deleting first would lose the old value if the following
// add failed.
TEST(KeychainAccess, ReplaceUpdatesOrAddsAndNeverLosesTheOldValue)
{
    ScriptedKeychain keychain;
    const KeychainQuery base = keychainBaseQuery(service, account);
    ASSERT_EQ(keychainReplace(keychain, base, "first", "ck"), keychain::success);
    EXPECT_EQ(keychain.peek(service, account, true)->data, QByteArray("first"));

    // An older item with another accessibility takes the new value and accessibility.
    keychain.inner.update([] { KeychainQuery q = keychainBaseQuery(service, account); q.useDataProtection = true; return q; }(),
                          [] { KeychainQuery c; c.accessible = QStringLiteral("ak"); return c; }());
    ASSERT_EQ(keychainReplace(keychain, base, "second", "ck"), keychain::success);
    EXPECT_EQ(keychain.peek(service, account, true)->data, QByteArray("second"));
    EXPECT_EQ(keychain.peek(service, account, true)->accessible, QStringLiteral("ck"));

    // Two different refusals must each come back unchanged, with "second" still stored.
    for (OSStatus refusal : {keychain::notAvailable, keychain::param}) {
        keychain.fail(Op::update, true, refusal);
        EXPECT_EQ(keychainReplace(keychain, base, "third", "ck"), refusal);
        EXPECT_EQ(keychain.peek(service, account, true)->data, QByteArray("second"));
        // No removal has been recorded at any point in this test, which rules out a delete
        // followed by an add.
        EXPECT_EQ(keychain.count(Op::remove, true), 0);
        keychain.clearFailures();
    }

    // A missing item whose add fails answers the add's status.
    keychain.fail(Op::add, true, keychain::notAvailable);
    // The account "other" was never stored, so the replace has to take its add path and meets the
    // injected failure there.
    EXPECT_EQ(keychainReplace(keychain, keychainBaseQuery(service, "other"), "x", "ck"), keychain::notAvailable);
}

// Eight threads look up one legacy item at the same time. A thread that misses while another is
// moving the item must still answer success, not itemNotFound.
TEST(KeychainAccess, ConcurrentMissesMoveTheItemExactlyOnce)
{
    MemoryKeychain keychain;
    KeychainQuery legacy = withData(keychainBaseQuery(service, account), "secret");
    ASSERT_EQ(keychain.add(legacy), keychain::success);

    // Starting from param means that a slot no thread has filled fails the check. The vector has
    // its full size before the threads start, so the references they hold stay valid and each
    // thread writes only its own element.
    std::vector<OSStatus> results(8, keychain::param);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&keychain, &result] { result = keychainCopyMatching(keychain, dataQuery()); });
    // Every thread is joined before the results are read, which also keeps the captured locals
    // alive for as long as the threads use them.
    for (auto& thread : threads)
        thread.join();

    for (OSStatus status : results)
        EXPECT_EQ(status, keychain::success);
    // Without a service or account the query matches every item, and it searches the legacy store
    // until useDataProtection is set. The first search must therefore find nothing, and the second
    // must find exactly two items.
    KeychainQuery everything;
    everything.matchLimit = KeychainMatchLimit::all;
    QList<KeychainItem> legacyItems;
    EXPECT_EQ(keychain.copyMatching(everything, &legacyItems), keychain::itemNotFound);
    everything.useDataProtection = true;
    QList<KeychainItem> protectedItems;
    ASSERT_EQ(keychain.copyMatching(everything, &protectedItems), keychain::success);
    EXPECT_EQ(protectedItems.size(), 2) << "the item and its marker";
}

TEST(KeychainAccess, DecodeUtf8RefusesInvalidBytesAndKeepsEverythingElse)
{
    EXPECT_EQ(decodeUtf8("plain"), QStringLiteral("plain"));
    EXPECT_EQ(decodeUtf8(""), QString());
    EXPECT_EQ(decodeUtf8("\xEF\xBB\xBFx"), QString(QChar(0xFEFF)) + QLatin1Char('x')) << "a byte-order mark is kept";
    EXPECT_EQ(decodeUtf8("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
    // Failure is an empty optional, distinct from the empty string that empty input gives. The
    // byte FF never occurs in UTF-8, and C3 opens a two-byte sequence that ends too early in the
    // next case.
    EXPECT_FALSE(decodeUtf8("\xFF\xFE"));
    EXPECT_FALSE(decodeUtf8("ok\xC3"));
}
