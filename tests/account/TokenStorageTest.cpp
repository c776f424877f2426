/*
 * Runs TokenStorage and SessionTokenStore against a scripted Keychain that a test seeds, makes
 * fail, and then peeks at directly to see what was really stored. The flag passed to seed, peek
 * and fail selects one of two stores: true for the data-protection store, false for the legacy
 * one. Output is captured around the calls, so a test can check the expected log lines and also
 * that no token text was printed. Each test builds its own Keychain, so no items or injected
 * failures carry over from one test to the next.
 */
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "account/TokenStorage.h"
#include "backend/VeskIdError.h"

#include "ScriptedKeychain.h"
#include "support/LogCapture.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;
using Op = ScriptedKeychain::Op;

namespace {

const QString sessionService = StorageKeys::sessionService;

// Fills both stores for each session account. With five accounts that makes ten items, and the two
// differing values tell the copies apart.
void seedSession(ScriptedKeychain& keychain)
{
    for (QLatin1String account : StorageKeys::sessionAccounts) {
        keychain.seed(sessionService, account, "v", true);
        keychain.seed(sessionService, account, "legacy", false);
    }
}

// Each has_value() adds 0 or 1, so a fully seeded session counts 5 × 2 = 10 and a fully purged one
// counts 0.
int sessionItemsLeft(ScriptedKeychain& keychain)
{
    int left = 0;
    for (QLatin1String account : StorageKeys::sessionAccounts)
        left += keychain.peek(sessionService, account, true).has_value() + keychain.peek(sessionService, account, false).has_value();
    return left;
}

} // namespace

TEST(TokenStorage, PurgeOnFreshInstallRemovesOnlyALeftoverSession)
{
    // Any single trace of earlier use is enough to keep the session; the purge needs all three to
    // be absent.
    const struct {
        const char* name;
        bool launchedBefore;
        bool hasCachedProfile;
        bool cachedProfileData;
        bool purges;
    } cases[] = {
        {"first launch, nothing cached", false, false, false, true},
        {"second launch", true, false, false, false},
        {"cached-profile flag", false, true, false, false},
        {"cached-profile data", false, false, true, false},
    };
    for (const auto& c : cases) {
        // Platform and Keychain are rebuilt for each row, because the purge itself sets
        // hasLaunchedBefore and would make the next row look like a second launch.
        TestPlatform platform;
        Defaults& defaults = platform->standardDefaults();
        if (c.launchedBefore)
            defaults.set(StorageKeys::hasLaunchedBefore, true);
        if (c.hasCachedProfile)
            defaults.set(StorageKeys::hasCachedProfile, true);
        if (c.cachedProfileData)
            defaults.set(StorageKeys::cachedUserProfile, QByteArray("{}"));
        ScriptedKeychain keychain;
        seedSession(keychain);
        // The device id sits under a different service and must survive even the purging row,
        // because it belongs to the Mac and not to the session.
        keychain.seed(StorageKeys::deviceService, StorageKeys::deviceIdAccount, "id", true);

        LogCapture out{"vesk.backend.log"};
        TokenStorage::purgeOnFreshInstall(keychain, defaults);
        const QString printed = out.finish();

        EXPECT_TRUE(defaults.boolValue(StorageKeys::hasLaunchedBefore)) << c.name;
        EXPECT_EQ(sessionItemsLeft(keychain), c.purges ? 0 : 10) << c.name;
        EXPECT_TRUE(keychain.peek(StorageKeys::deviceService, StorageKeys::deviceIdAccount, true)) << c.name;
        EXPECT_EQ(printed.contains(QStringLiteral("ℹ️  INFO [TokenStorage] Fresh install detected — purged leftover Keychain tokens")),
                  c.purges)
            << c.name << printed.toStdString();
        if (c.purges) {
            // One delete per session account, in list order.
            QStringList deleted;
            for (const auto& call : keychain.calls) {
                // Deletes aimed at the legacy store are skipped, so the list holds one entry per
                // account.
                if (call.op == Op::remove && call.dataProtection)
                    deleted.append(call.account);
            }
            // The names are spelled out instead of being taken from StorageKeys, so a renamed or
            // reordered account fails here.
            EXPECT_EQ(deleted, QStringList({"vesk_id_access_token", "vesk_id_refresh_token", "vesk_id_token_expiration",
                                            "vesk_id_refresh_expiration", "vesk_id_pairing_credential"}));
        }
    }
}

TEST(TokenStorage, StoresReplacesAndReadsTheAccessTokenWithoutLoggingIt)
{
    ScriptedKeychain keychain;
    TokenStorage storage(keychain);
    EXPECT_EQ(storage.service(), QStringLiteral("com.vesk.id.keychain"));
    EXPECT_FALSE(storage.hasAccessToken());

    LogCapture out{"vesk.backend.log"};
    storage.storeAccessToken("tok-first-0001");
    storage.storeAccessToken("tok-second-0002");
    const QString printed = out.finish();

    EXPECT_EQ(storage.accessToken(), QStringLiteral("tok-second-0002"));
    EXPECT_TRUE(storage.hasAccessToken());
    // Two lines are expected because the first store and the replacing one each log once.
    EXPECT_EQ(printed.count(QStringLiteral("🔍 DEBUG [TokenStorage] Access token stored")), 2);
    // Both tokens start with "tok-", so this one check covers the old and the new value, even if a
    // line printed just the beginning of one.
    EXPECT_FALSE(printed.contains(QStringLiteral("tok-"))) << printed.toStdString();

    const auto item = keychain.peek(sessionService, StorageKeys::accessToken, true);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->accessible, QStringLiteral("ck"));

    // The synchronous read answers on any thread.
    std::optional<QString> fromOtherThread;
    // Joining at once means the write to fromOtherThread has finished before the comparison reads
    // it.
    std::thread([&] { fromOtherThread = TokenStorage::currentAccessToken(keychain); }).join();
    EXPECT_EQ(fromOtherThread, QStringLiteral("tok-second-0002"));
}

TEST(TokenStorage, ARefusedWriteKeepsTheStoredTokenAndThrowsInvalidToken)
{
    ScriptedKeychain keychain;
    TokenStorage storage(keychain);
    {
        // Swallows the output of the setup write, so the capture below holds just what the refused
        // write prints.
        StdoutCapture quiet;
        storage.storeAccessToken("tok-old");
    }

    // The Keychain refuses every write but would still delete: the old value must survive.
    keychain.fail(Op::update, true, keychain::notAvailable);
    // Add is refused along with update. A write that deleted the item and then added it again
    // would therefore end with nothing stored, and the last check would notice.
    keychain.fail(Op::add, true, keychain::notAvailable);
    StdoutCapture out;
    try {
        storage.storeAccessToken("tok-new");
        ADD_FAILURE() << "no error thrown";
    } catch (const VeskIdError& error) {
        EXPECT_EQ(error.kind(), VeskIdError::Kind::invalidToken);
    }
    const QString printed = out.finish();

    EXPECT_TRUE(printed.contains(QStringLiteral("❌ ERROR [TokenStorage] Access token write rejected by Keychain — session NOT persisted")))
        << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("tok-")));
    // The lower-level write reports the same refusal by returning false, where storeAccessToken
    // throws.
    EXPECT_FALSE(storage.write(StorageKeys::refreshToken, "r"));
    keychain.clearFailures();
    EXPECT_EQ(storage.accessToken(), QStringLiteral("tok-old")) << "the old session survives a refused write";
}

TEST(TokenStorage, PresenceFollowsTheStoredText)
{
    // Empty text still counts as a stored token, while bytes that cannot be decoded count as none:
    // C3 opens a two-byte UTF-8 sequence and 28 is not a valid second byte.
    const struct {
        const char* name;
        std::optional<QByteArray> stored;
        std::optional<QString> expected;
    } cases[] = {
        {"missing", std::nullopt, std::nullopt},
        {"empty text", QByteArray(""), QString("")},
        {"not UTF-8", QByteArray("\xC3\x28"), std::nullopt},
        {"text", QByteArray("abc"), QString("abc")},
    };
    for (const auto& c : cases) {
        ScriptedKeychain keychain;
        if (c.stored)
            keychain.seed(sessionService, StorageKeys::accessToken, *c.stored, true);
        TokenStorage storage(keychain);
        // The value, the presence check and the static read must agree in every row, so that
        // callers of one never see a session that another denies.
        EXPECT_EQ(storage.accessToken(), c.expected) << c.name;
        EXPECT_EQ(storage.hasAccessToken(), c.expected.has_value()) << c.name;
        EXPECT_EQ(TokenStorage::currentAccessToken(keychain), c.expected) << c.name;
    }

    ScriptedKeychain failing;
    failing.seed(sessionService, StorageKeys::accessToken, "abc", true);
    // The item exists, but reading it fails. The static read answers with no value and does not
    // throw.
    failing.fail(Op::copy, true, keychain::notAvailable);
    EXPECT_FALSE(TokenStorage::currentAccessToken(failing)) << "a failing read is no session";
}

TEST(TokenStorage, ClearAllEmptiesBothStoresAndAlwaysLogs)
{
    for (bool withSession : {true, false}) {
        ScriptedKeychain keychain;
        if (withSession)
            seedSession(keychain);
        // Shares the service with the session but is not a session account, so a clear that wiped
        // the whole service would fail the last check.
        keychain.seed(sessionService, "unrelated", "keep", true);
        TokenStorage storage(keychain);

        LogCapture out{"vesk.backend.log"};
        storage.clearAll();
        EXPECT_TRUE(out.finish().contains(QStringLiteral("ℹ️  INFO [TokenStorage] All tokens cleared")));
        EXPECT_EQ(sessionItemsLeft(keychain), 0);
        EXPECT_TRUE(keychain.peek(sessionService, "unrelated", true));
    }
}

TEST(SessionTokenStore, ReadsAndReplacesOneItemAndKeepsItWhenTheKeychainRefuses)
{
    ScriptedKeychain keychain;
    const SessionTokenStore store(keychain, StorageKeys::sessionService);
    // value_or(true) makes an unset flag fail as well; the query has to say explicitly that the
    // item is not synchronizable.
    EXPECT_FALSE(store.baseQuery(StorageKeys::refreshToken).synchronizable.value_or(true));
    EXPECT_FALSE(store.read(StorageKeys::refreshExpiration));

    // A refresh token left in the legacy store is found (and moved).
    keychain.seed(sessionService, StorageKeys::refreshToken, "refresh-legacy", false);
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("refresh-legacy"));
    // The read has a side effect: after it, the token is found in the data-protection store, so
    // the write below replaces an existing item there.
    EXPECT_TRUE(keychain.peek(sessionService, StorageKeys::refreshToken, true));

    EXPECT_TRUE(store.write(StorageKeys::refreshToken, "refresh-2"));
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("refresh-2"));

    // The Keychain refuses every write but would still delete: the old value must survive.
    keychain.fail(Op::update, true, keychain::notAvailable);
    keychain.fail(Op::add, true, keychain::notAvailable);
    EXPECT_FALSE(store.write(StorageKeys::refreshToken, "refresh-3"));
    keychain.clearFailures();
    EXPECT_EQ(store.read(StorageKeys::refreshToken), QStringLiteral("refresh-2"));
}
