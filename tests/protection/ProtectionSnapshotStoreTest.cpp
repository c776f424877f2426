#include "protection/ProtectionSnapshotStore.h"

#include "account/KeychainAccess.h"
#include "account/ScriptedKeychain.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString service = QString::fromLatin1(protection_store::service);
const QString account = QString::fromLatin1(protection_store::account);

struct SnapshotStoreFixture {
    QTemporaryDir dir;
    ScriptedKeychain keychain;
    platform::Defaults defaults{"com.quorle.veskruzav.mac", dir.filePath("defaults.plist")};

    void seed(const QByteArray& value) { keychain.seed(service, account, value, true); }
    std::optional<QByteArray> stored()
    {
        const auto item = keychain.peek(service, account, true);
        return item ? std::optional<QByteArray>(item->data) : std::nullopt;
    }
    ProtectionLoad load() { return loadProtectionSnapshot(keychain, defaults); }
};
} // namespace

TEST(ProtectionSnapshot, JsonRoundTripAndStrictDecoding)
{
    const ProtectionSnapshot full{true, 1767603600.5, true, QStringLiteral("acc-1")};
    EXPECT_EQ(ProtectionSnapshot::fromJson(full.toJson()), full);
    const ProtectionSnapshot bare{false, std::nullopt, false, std::nullopt};
    EXPECT_EQ(bare.toJson(), QByteArray(R"({"armed":false,"orgArmed":false})"));

    const struct {
        const char* json;
        std::optional<ProtectionSnapshot> expected;
    } cases[] = {
        {R"({"armed":true,"orgArmed":false})", ProtectionSnapshot{true, std::nullopt, false, std::nullopt}},
        {R"({"armed":true,"orgArmed":false,"cooldownStartedAt":null,"armedBy":null})",
         ProtectionSnapshot{true, std::nullopt, false, std::nullopt}},
        {R"({})", std::nullopt},
        {R"({"armed":true})", std::nullopt},
        {R"({"armed":1,"orgArmed":false})", std::nullopt},
        {R"({"armed":true,"orgArmed":false,"cooldownStartedAt":"12"})", std::nullopt},
        {R"({"armed":true,"orgArmed":false,"armedBy":7})", std::nullopt},
        {R"({"armed":true,"orgArmed":false,"cooldownStartedAt":12,"cooldownUptime":5000,"cooldownCredited":600000})",
         ProtectionSnapshot{true, 12.0, false, std::nullopt, 5000, 600000}},
        {R"({"armed":true,"orgArmed":false,"cooldownUptime":1.5})", std::nullopt},
        {R"({"armed":true,"orgArmed":false,"cooldownCredited":"0"})", std::nullopt},
        {R"([true])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProtectionSnapshot::fromJson(c.json), c.expected) << c.json;
}

TEST(ProtectionSnapshotStore, LoadOutcomesByKeychainAnswer)
{
    {
        SnapshotStoreFixture f;
        f.seed(R"({"armed":true,"orgArmed":true,"cooldownStartedAt":100})");
        EXPECT_EQ(f.load(), ProtectionLoad::trusted({true, 100.0, true, std::nullopt}));
    }
    for (const QByteArray& bad : {QByteArray("{}"), QByteArray("garbage"), QByteArray()}) {
        SnapshotStoreFixture f;
        f.seed(bad);
        EXPECT_EQ(f.load(), ProtectionLoad::unreadable()) << bad.constData();
        EXPECT_EQ(f.stored(), bad) << "an unreadable item is left as it is";
    }
    const struct {
        platform::OSStatus status;
        ProtectionLoad expected;
    } failures[] = {
        {platform::keychain::missingEntitlement, ProtectionLoad::unavailable()},
        {platform::keychain::notAvailable, ProtectionLoad::unreadable()},
        {platform::keychain::param, ProtectionLoad::unreadable()},
    };
    for (const auto& c : failures) {
        SnapshotStoreFixture f;
        f.keychain.fail(ScriptedKeychain::Op::copy, true, c.status);
        f.defaults.set(protection_store::legacyArmedKey, false);
        EXPECT_EQ(f.load(), c.expected) << c.status;
        EXPECT_TRUE(f.defaults.contains(protection_store::legacyArmedKey)) << "no migration on a failed read";
    }
}

TEST(ProtectionSnapshotStore, MigratesLegacyDefaultsOnceAndKeepsThemWhenTheSaveFails)
{
    for (const bool saveFails : {false, true}) {
        SnapshotStoreFixture f;
        f.defaults.set(protection_store::legacyArmedKey, true);
        f.defaults.set(protection_store::legacyCooldownStartedAtKey, 1767000000.0);
        f.defaults.set(protection_store::legacyOrgArmedKey, false);
        if (saveFails) {
            f.keychain.fail(ScriptedKeychain::Op::add, true, platform::keychain::notAvailable);
            f.keychain.fail(ScriptedKeychain::Op::update, true, platform::keychain::notAvailable);
        }
        const ProtectionSnapshot expected{true, 1767000000.0, false, std::nullopt};
        EXPECT_EQ(f.load(), ProtectionLoad::trusted(expected)) << saveFails;
        EXPECT_EQ(f.defaults.contains(protection_store::legacyArmedKey), saveFails);
        EXPECT_EQ(f.defaults.contains(protection_store::legacyCooldownStartedAtKey), saveFails);
        EXPECT_EQ(f.stored().has_value(), !saveFails);
        if (!saveFails) {
            // A wipe of the defaults leaves the stored state as it is.
            f.defaults.removePersistentDomain();
            EXPECT_EQ(f.load(), ProtectionLoad::trusted(expected));
        }
    }
}

TEST(ProtectionSnapshotStore, FreshInstallStoresOffAndSaveReportsTheKeychainAnswer)
{
    SnapshotStoreFixture f;
    EXPECT_EQ(f.load(), ProtectionLoad::trusted({}));
    EXPECT_EQ(f.stored(), QByteArray(R"({"armed":false,"orgArmed":false})"));

    const ProtectionSnapshot armed{true, std::nullopt, false, QStringLiteral("acc")};
    EXPECT_TRUE(saveProtectionSnapshot(f.keychain, armed));
    EXPECT_EQ(f.load(), ProtectionLoad::trusted(armed));

    f.keychain.fail(ScriptedKeychain::Op::update, true, platform::keychain::notAvailable);
    EXPECT_FALSE(saveProtectionSnapshot(f.keychain, ProtectionSnapshot{}));
    EXPECT_EQ(f.load(), ProtectionLoad::trusted(armed)) << "the stored state is untouched";
}
