/*
 * Checks how the device identifier and the device role are kept in the Keychain, mostly through a
 * ScriptedKeychain that can be seeded, told to refuse an operation, and asked what it holds. The
 * flag passed to its calls picks the store: true for the data-protection store, false for the
 * legacy one. The rule behind most tests is that a refused access is not a missing item, so it
 * must neither create a new identifier nor lose an old value. Tests often build a second manager
 * over the same keychain to show that a value does not hang on one object.
 */
#include "account/DeviceIdManager.h"
#include "account/DeviceRoleStore.h"
#include "account/StorageKeys.h"
#include "backend/VeskIdError.h"

#include "ScriptedKeychain.h"
#include "support/LogCapture.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;
using Op = ScriptedKeychain::Op;

namespace {

const QString deviceService = StorageKeys::deviceService;
const QString idAccount = StorageKeys::deviceIdAccount;
const QString roleAccount = StorageKeys::deviceRole;

// Wants the 8-4-4-4-12 form in upper-case hexadecimal; a lower-case UUID does not pass.
bool isUpperCaseUuid(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return form.match(text).hasMatch();
}

} // namespace

TEST(DeviceIdManager, GeneratesTheIdentifierOnceAndThenHandsItOut)
{
    TestPlatform platform;
    ScriptedKeychain keychain;

    // Each call gets a capture of its own. The first must show the identifier being generated, the
    // second only its being read, so one shared capture could not tell them apart.
    LogCapture firstOut{"vesk.backend.log"};
    const QString id = DeviceIdManager(keychain, platform->standardDefaults()).deviceId();
    const QString firstPrinted = firstOut.finish();
    EXPECT_TRUE(isUpperCaseUuid(id)) << id.toStdString();
    EXPECT_TRUE(firstPrinted.contains(QStringLiteral("ℹ️  INFO [DeviceIdManager] Generated new device ID: ") + id));

    const auto item = keychain.peek(deviceService, idAccount, true);
    ASSERT_TRUE(item);
    // The item holds the plain UTF-8 text of the identifier, the same characters the caller gets.
    EXPECT_EQ(item->data, id.toUtf8());
    EXPECT_EQ(item->accessible, QStringLiteral("ck"));

    LogCapture secondOut{"vesk.backend.log"};
    EXPECT_EQ(DeviceIdManager(keychain, platform->standardDefaults()).deviceId(), id);
    const QString secondPrinted = secondOut.finish();
    EXPECT_TRUE(secondPrinted.contains(QStringLiteral("🔍 DEBUG [DeviceIdManager] Retrieved device ID from Keychain")));
    EXPECT_FALSE(secondPrinted.contains(QStringLiteral("Generated")));
}

TEST(DeviceIdManager, OnlyAMissingItemMakesANewIdentifier)
{
    // The Keychain is locked or refuses for a moment: the identifier must stay the one the account service
    // knows, or the next registration creates a second record for this Mac.
    const struct {
        const char* name;
        // Once read, an identifier stays available to every manager over the same keychain. It
        // must not leak into the next row, which has a fresh platform and keychain and expects a
        // throw.
        bool readBefore; // the identifier was read earlier in this process
        bool notUtf8;    // the item holds bytes that are no text
    } cases[] = {
        {"refused, known", true, false},
        {"refused, never read", false, false},
        {"not UTF-8, never read", false, true},
    };
    for (const auto& c : cases) {
        TestPlatform platform;
        ScriptedKeychain keychain;
        keychain.seed(deviceService, idAccount, c.notUtf8 ? QByteArray("\xff\xfe\x00") : QByteArray("STORED-ID"), true);
        DeviceIdManager manager(keychain, platform->standardDefaults());
        if (c.readBefore) {
            EXPECT_EQ(manager.deviceId(), QStringLiteral("STORED-ID")) << c.name;
        }
        // The row with undecodable bytes needs no refusal: there the read itself succeeds and the
        // content is what cannot be used.
        if (!c.notUtf8)
            keychain.fail(Op::copy, true, keychain::notAvailable);
        // Adds and updates are counted together because a save may use either one. Comparing with
        // this earlier count catches any write made during the failing read.
        const int writes = keychain.count(Op::add, true) + keychain.count(Op::update, true);

        // Uses a new manager on purpose: the keychain now refuses to read, so the answer can only
        // come from what the earlier manager left behind.
        if (c.readBefore) {
            EXPECT_EQ(DeviceIdManager(keychain, platform->standardDefaults()).deviceId(), QStringLiteral("STORED-ID"))
                << c.name;
        } else {
            // With nothing known from before, the caller gets an error instead of an invented
            // identifier.
            EXPECT_THROW(manager.deviceId(), VeskIdError) << c.name;
        }
        EXPECT_EQ(keychain.count(Op::add, true) + keychain.count(Op::update, true), writes) << c.name << ": nothing written";
        keychain.clearFailures();
        EXPECT_EQ(keychain.peek(deviceService, idAccount, true)->data,
                  c.notUtf8 ? QByteArray("\xff\xfe\x00") : QByteArray("STORED-ID")) << c.name;
    }
}

TEST(DeviceIdManager, AnOldStyleItemThatCannotMoveKeepsItsIdentifier)
{
    // The identifier sits in the legacy store and the move into the data-protection store fails: the
    // Mac keeps the identifier the account service knows, and the move is tried again on the next read.
    const QString markerService = QStringLiteral("com.vesk.keychain.migrated");
    const struct {
        const char* name;
        Op op;
        bool dataProtection;
        // Narrows the refusal to one service. In the marker row the identifier itself can still be
        // read and only the marker of the move cannot.
        std::optional<QString> failingService;
        std::optional<QString> expected; // nothing: the read throws
    } cases[] = {
        {"the add into the data-protection store fails", Op::add, true, deviceService, QStringLiteral("OLD-ID")},
        {"the move's marker cannot be read", Op::copy, true, markerService, QStringLiteral("OLD-ID")},
        {"the legacy store cannot be read", Op::copy, false, deviceService, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPlatform platform;
        ScriptedKeychain keychain;
        keychain.seed(deviceService, idAccount, "OLD-ID", false);
        // Only the chosen operation on the chosen store fails. A failed move still has an
        // identifier to return, because the legacy item was read; when the legacy store itself
        // cannot be read there is none, and the read throws.
        keychain.fail(c.op, c.dataProtection, keychain::notAvailable, c.failingService);
        DeviceIdManager manager(keychain, platform->standardDefaults());

        if (c.expected) {
            EXPECT_EQ(manager.deviceId(), *c.expected);
        } else {
            EXPECT_THROW(manager.deviceId(), VeskIdError);
        }
        EXPECT_EQ(keychain.peek(deviceService, idAccount, false)->data, QByteArray("OLD-ID")) << "the old item stays";
        const auto moved = keychain.peek(deviceService, idAccount, true);
        // Depending on where the move stopped, the new store may be empty or may already hold the
        // copy. Both are fine, as long as no different identifier turns up there.
        EXPECT_TRUE(!moved || moved->data == QByteArray("OLD-ID")) << "no other identifier is stored";

        keychain.clearFailures();
        // The same manager tries again after the failure, so an identifier returned from a failed
        // move must not keep it from finishing the move later.
        EXPECT_EQ(manager.deviceId(), QStringLiteral("OLD-ID"));
        ASSERT_TRUE(keychain.peek(deviceService, idAccount, true));
        EXPECT_EQ(keychain.peek(deviceService, idAccount, true)->data, QByteArray("OLD-ID")) << "moved on the retry";
        // The legacy item goes only once the copy is in the data-protection store, so at each
        // stage checked here at least one store holds the identifier.
        EXPECT_FALSE(keychain.peek(deviceService, idAccount, false));
    }
}

TEST(DeviceIdManager, CopiesTheLegacyDefaultIntoTheKeychainAndLeavesTheDefault)
{
    TestPlatform platform;
    Defaults& defaults = platform->standardDefaults();
    defaults.set(StorageKeys::legacyDeviceId, QStringLiteral("legacy-id-42"));
    ScriptedKeychain keychain;

    LogCapture out{"vesk.backend.log"};
    EXPECT_EQ(DeviceIdManager(keychain, defaults).deviceId(), QStringLiteral("legacy-id-42"));
    EXPECT_TRUE(out.finish().contains(QStringLiteral("ℹ️  INFO [DeviceIdManager] Migrating device ID from UserDefaults to Keychain")));
    EXPECT_EQ(keychain.peek(deviceService, idAccount, true)->data, QByteArray("legacy-id-42"));
    // Unlike the move between the two stores, this one copies: the default keeps its value.
    EXPECT_EQ(defaults.string(StorageKeys::legacyDeviceId), QStringLiteral("legacy-id-42"));

    // A stored identifier wins over the default.
    defaults.set(StorageKeys::legacyDeviceId, QStringLiteral("other"));
    // The default now says "other" but is no longer consulted, because the Keychain already has an
    // item.
    EXPECT_EQ(DeviceIdManager(keychain, defaults).deviceId(), QStringLiteral("legacy-id-42"));
}

TEST(DeviceIdManager, SaveKeepsTheOldIdentifierWhenTheKeychainRefusesAndRemoveIsIdempotent)
{
    TestPlatform platform;
    ScriptedKeychain keychain;
    DeviceIdManager manager(keychain, platform->standardDefaults());
    EXPECT_TRUE(manager.save("ID-1"));
    // The second save meets an existing item and has to replace it, where the first one had to
    // create it.
    EXPECT_TRUE(manager.save("ID-2"));
    EXPECT_EQ(manager.read(), QStringLiteral("ID-2"));

    // The Keychain refuses every write but would still delete: the old value must survive.
    keychain.fail(Op::update, true, keychain::notAvailable);
    // Both ways of writing are refused. With only the update failing, a save could still get
    // through by adding.
    keychain.fail(Op::add, true, keychain::notAvailable);
    EXPECT_FALSE(manager.save("ID-3"));
    keychain.clearFailures();
    EXPECT_EQ(manager.read(), QStringLiteral("ID-2"));

    EXPECT_TRUE(manager.remove());
    // read() only looks: it gives an empty result for a missing item, whereas deviceId() would
    // generate an identifier.
    EXPECT_FALSE(manager.read());
    EXPECT_TRUE(manager.remove()) << "nothing to delete counts as deleted";
    // Removal is refused in both stores, so the manager cannot report success for either.
    keychain.fail(Op::remove, true, keychain::notAvailable);
    keychain.fail(Op::remove, false, keychain::notAvailable);
    EXPECT_FALSE(manager.remove());
}

// Every thread makes its own manager, so a lock held by a single object would not be enough:
// finding no item, generating and storing must exclude each other across all managers of one
// keychain.
TEST(DeviceIdManager, SimultaneousFirstCallsAgreeOnOneIdentifier)
{
    TestPlatform platform;
    MemoryKeychain keychain;
    std::vector<QString> ids(6);
    std::vector<std::thread> threads;
    LogCapture out{"vesk.backend.log"};
    // Each thread writes to its own element. The vector got its full size beforehand, so these
    // references stay valid while the threads run.
    for (QString& id : ids)
        threads.emplace_back([&] { id = DeviceIdManager(keychain, platform->standardDefaults()).deviceId(); });
    for (auto& thread : threads)
        thread.join();
    // A single log line proves that one thread generated and the rest read. Equal results alone
    // would not rule out an extra identifier that was overwritten.
    EXPECT_EQ(out.finish().count(QStringLiteral("Generated new device ID")), 1);
    for (const QString& id : ids)
        EXPECT_EQ(id, ids.front());
}

TEST(DeviceIdManager, DescribesTheHost)
{
    TestPlatform platform;
    ScriptedKeychain keychain;
    keychain.seed(deviceService, idAccount, "ID-7", true);
    const DeviceInfo info = DeviceIdManager(keychain, platform->standardDefaults()).deviceInfo();
    EXPECT_EQ(info.uniqueDeviceId, QStringLiteral("ID-7"));
    EXPECT_FALSE(info.deviceName.isEmpty());
    EXPECT_EQ(info.deviceType, QStringLiteral("MAC"));
    EXPECT_EQ(info.deviceModel, QStringLiteral("Mac"));

    // An empty host name falls back to "Mac". The system text is the third argument here but the
    // fourth field of DeviceInfo, after the type.
    EXPECT_EQ(DeviceIdManager::describe("ID-7", "", "Debian 12").deviceName, QStringLiteral("Mac"));
    EXPECT_EQ(DeviceIdManager::describe("ID-7", "studio", "Debian 12"),
              (DeviceInfo{"ID-7", "studio", "MAC", "Debian 12", "Mac"}));
}

// Text that can be read but is not a known role counts as a child's Mac, and that includes "Fleet"
// with a capital and an empty text. A missing item, bytes that are not UTF-8 and a refused read
// all count as personal.
TEST(DeviceRoleStore, ReadsTheStoredRoleConservatively)
{
    const struct {
        const char* name;
        // No value means no item at all, which gives personal. An item with empty bytes is a
        // different case and gives familyChild.
        std::optional<QByteArray> stored;
        bool keychainFails;
        DeviceRole expected;
    } cases[] = {
        {"no item", std::nullopt, false, DeviceRole::personal},
        {"personal", QByteArray("personal"), false, DeviceRole::personal},
        {"fleet", QByteArray("fleet"), false, DeviceRole::fleet},
        {"family_child", QByteArray("family_child"), false, DeviceRole::familyChild},
        {"other letter case", QByteArray("Fleet"), false, DeviceRole::familyChild},
        {"unknown text", QByteArray("admin"), false, DeviceRole::familyChild},
        {"empty text", QByteArray(""), false, DeviceRole::familyChild},
        {"not UTF-8", QByteArray("\xFF"), false, DeviceRole::personal},
        {"Keychain failure", QByteArray("fleet"), true, DeviceRole::personal},
    };
    for (const auto& c : cases) {
        ScriptedKeychain keychain;
        if (c.stored)
            keychain.seed(deviceService, roleAccount, *c.stored, true);
        if (c.keychainFails)
            keychain.fail(Op::copy, true, keychain::notAvailable);
        EXPECT_EQ(DeviceRoleStore(keychain).current(), c.expected) << c.name;
    }
}

TEST(DeviceRoleStore, WritesTheRawTextAndKeepsTheOldRoleWhenRefused)
{
    ScriptedKeychain keychain;
    const DeviceRoleStore store(keychain);
    // The store takes raw text as well as a DeviceRole; both end up as the same kind of stored
    // text.
    ASSERT_TRUE(store.write("family_child"));
    EXPECT_EQ(store.current(), DeviceRole::familyChild);
    ASSERT_TRUE(store.write(DeviceRole::fleet));
    // readRaw() returns the Keychain status and the text before it is mapped to a role, so it
    // shows exactly what was written.
    const DeviceRoleStore::RawRole raw = store.readRaw();
    EXPECT_EQ(raw.status, keychain::success);
    EXPECT_EQ(raw.text, QStringLiteral("fleet"));
    EXPECT_EQ(keychain.peek(deviceService, roleAccount, true)->accessible, QStringLiteral("ck"));

    // The Keychain refuses every write but would still delete: the old value must survive.
    keychain.fail(Op::update, true, keychain::notAvailable);
    keychain.fail(Op::add, true, keychain::notAvailable);
    // The refusal is reported to the caller, and the fleet role written above must still be there
    // once the keychain works again.
    EXPECT_FALSE(store.write(DeviceRole::personal));
    keychain.clearFailures();
    EXPECT_EQ(store.current(), DeviceRole::fleet);
}
