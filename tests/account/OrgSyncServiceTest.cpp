#include "ScriptedKeychain.h"

#include "account/OrgSyncService.h"
#include "account/StorageKeys.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using Op = ScriptedKeychain::Op;

namespace {

const QString recordService = QString::fromLatin1(OrgSyncService::deviceRecordService);
const QString recordAccount = QString::fromLatin1(OrgSyncService::deviceRecordAccount);

class OrgSyncServiceTest : public ::testing::Test {
protected:
    platform::Defaults& defaults() { return platform->standardDefaults(); }
    std::optional<QByteArray> stored() { return item() ? std::optional(item()->data) : std::nullopt; }
    std::optional<platform::KeychainItem> item() { return keychain.peek(recordService, recordAccount, true); }

    TestPlatform platform;
    ScriptedKeychain keychain;
    OrgSyncService records{keychain, defaults()};
};

} // namespace

TEST_F(OrgSyncServiceTest, TheKeychainItemWinsAndTheDefaultsCopyFillsAMissingOne)
{
    const struct {
        const char* name;
        std::optional<QByteArray> inKeychain;
        std::optional<QString> inDefaults;
        std::optional<QString> read;
        std::optional<QByteArray> keychainAfter;
    } cases[] = {
        {"both", QByteArray("k1"), QStringLiteral("d1"), QStringLiteral("k1"), QByteArray("k1")},
        {"empty item", QByteArray(""), std::nullopt, QString(""), QByteArray("")},
        {"copy only", std::nullopt, QStringLiteral("d1"), QStringLiteral("d1"), QByteArray("d1")},
        {"empty copy", std::nullopt, QString(""), std::nullopt, std::nullopt},
        {"neither", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"item not UTF-8", QByteArray("\xff\xfe"), QStringLiteral("d1"), std::nullopt, QByteArray("\xff\xfe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::KeychainQuery previous = platform::KeychainQuery::item(recordService, recordAccount);
        previous.useDataProtection = true;
        keychain.inner.remove(previous);
        defaults().remove(StorageKeys::deviceRecordId);
        if (c.inKeychain)
            keychain.seed(recordService, recordAccount, *c.inKeychain, true, QStringLiteral("ck"));
        if (c.inDefaults)
            defaults().set(StorageKeys::deviceRecordId, *c.inDefaults);

        EXPECT_EQ(records.deviceRecordId(), c.read);
        EXPECT_EQ(stored(), c.keychainAfter);
        if (c.keychainAfter) {
            EXPECT_EQ(item()->accessible, QStringLiteral("ck"));
        }
    }
}

// Only a missing item means that this Mac has no record: a Keychain that cannot be read now (locked,
// unavailable, refusing) leaves the Mac enrolled on its defaults copy, never writes that copy over the
// item, and is read again at the next call.
TEST_F(OrgSyncServiceTest, AFailedReadKeepsTheDefaultsCopyWithoutWritingTheKeychainAndReadsAgainNextTime)
{
    keychain.seed(recordService, recordAccount, QByteArray("k1"), true, QStringLiteral("ck"));
    for (const platform::OSStatus status : {platform::keychain::notAvailable, platform::keychain::param}) {
        SCOPED_TRACE(status);
        defaults().set(StorageKeys::deviceRecordId, QStringLiteral("d1"));
        keychain.fail(Op::copy, true, status);
        const int copiesBefore = keychain.count(Op::copy, true);
        EXPECT_EQ(records.deviceRecordId(), QStringLiteral("d1"));
        EXPECT_EQ(records.deviceRecordId(), QStringLiteral("d1"));
        EXPECT_EQ(keychain.count(Op::copy, true) - copiesBefore, 2); // read again each time
        EXPECT_EQ(keychain.count(Op::add, true) + keychain.count(Op::update, true), 0);
        EXPECT_EQ(stored(), QByteArray("k1"));

        // Without a usable copy there is nothing to go on.
        defaults().set(StorageKeys::deviceRecordId, QString());
        EXPECT_EQ(records.deviceRecordId(), std::nullopt);
        defaults().remove(StorageKeys::deviceRecordId);
        EXPECT_EQ(records.deviceRecordId(), std::nullopt);

        // Once the Keychain answers again, its item is the record.
        keychain.clearFailures();
        EXPECT_EQ(records.deviceRecordId(), QStringLiteral("k1"));
    }
}

TEST_F(OrgSyncServiceTest, SettingWritesBothPlacesAndNothingRemovesBoth)
{
    records.setDeviceRecordId(QStringLiteral("r1"));
    records.setDeviceRecordId(QStringLiteral("r2"));
    EXPECT_EQ(stored(), QByteArray("r2"));
    EXPECT_EQ(item()->accessible, QStringLiteral("ck"));
    EXPECT_EQ(defaults().string(StorageKeys::deviceRecordId), QStringLiteral("r2"));
    EXPECT_EQ(records.deviceRecordId(), QStringLiteral("r2"));

    for (const std::optional<QString>& none : {std::optional<QString>(), std::optional<QString>(QString())}) {
        records.setDeviceRecordId(QStringLiteral("r3"));
        records.setDeviceRecordId(none);
        EXPECT_FALSE(stored());
        EXPECT_FALSE(defaults().contains(StorageKeys::deviceRecordId));
        EXPECT_EQ(records.deviceRecordId(), std::nullopt);
    }
}
