/*
 * Checks DeviceRoleState, which holds the role in use, follows a ParentUnlock and decides whether
 * settings may be changed. A role change is first stored in the Keychain, then blocking is
 * refreshed, and only then is the role published; if the store refuses, none of the later steps
 * happen. RoleFixture builds the state over a private platform and keychain and records each hook
 * call and notification, so tests can compare both the results and their order.
 */
#include "account/DeviceRoleState.h"
#include "account/StorageKeys.h"

#include "ScriptedKeychain.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace platform;
using Op = ScriptedKeychain::Op;

namespace {

// Defaults that are deleted when a Mac takes on the child role. Other role changes leave them
// alone.
const QStringList guardKeys = {"user_enabled_guards", "user_vpn_allowed_apps", "user_custom_risky_words",
                               "user_risky_word_lists"};

// The role state over a private platform and keychain, with its two blocking hooks recorded.
struct RoleFixture {
    // Without a role the keychain stays empty and the state starts as personal. The role and the
    // defaults are put in place before the state is built, so it finds them from the start. The
    // hooks capture this, so a fixture must not be copied or moved.
    explicit RoleFixture(std::optional<DeviceRole> storedRole)
    {
        if (storedRole)
            keychain.seed(StorageKeys::deviceService, StorageKeys::deviceRole, deviceRoleRawValue(*storedRole).toUtf8(), true);
        for (const QString& key : guardKeys)
            defaults().set(key, QStringList{"x"});
        // Not among the guard keys: it must survive every change, which shows that the cleanup
        // removes named keys and not everything.
        defaults().set("unrelated", 1);
        state = std::make_unique<DeviceRoleState>(DeviceRoleStore(keychain), defaults(), platform->defaultCenter(), unlock);
        // Runs in the middle of setRole(). The recorded pair shows which role was stored and which
        // was published at that moment, and so proves the order of the two steps.
        state->setBlockingActiveRefresher([this] {
            // Blocking re-reads the role from the Keychain; the published role is still the old one.
            refreshes.append({DeviceRoleStore(keychain).current(), state->role()});
        });
        state->setOrgContentRulesClearer([this] { ++clears; });
        observer = platform->defaultCenter().addObserver("veskBlockingPolicyChanged", [this](const Notification& n) {
            ++posts;
            EXPECT_EQ(n.sender, nullptr);
        });
    }

    Defaults& defaults() { return platform->standardDefaults(); }

    TestPlatform platform;
    ScriptedKeychain keychain;
    ParentUnlock unlock;
    // Declared after the platform, keychain and unlock it uses, so it is destroyed before them.
    std::unique_ptr<DeviceRoleState> state;
    QList<std::pair<DeviceRole, DeviceRole>> refreshes; // (Keychain role, published role) at each refresh
    int clears = 0;
    int posts = 0;
    ObserverToken observer;
};

} // namespace

TEST(DeviceRoleState, StartsFromTheStoredRole)
{
    for (auto stored : {std::optional<DeviceRole>(), std::optional(DeviceRole::fleet), std::optional(DeviceRole::familyChild)}) {
        RoleFixture f(stored);
        EXPECT_EQ(f.state->role(), stored.value_or(DeviceRole::personal));
        // The property read by QML gives the raw text of the role, not the enum value.
        EXPECT_EQ(f.state->property("role").toString(), deviceRoleRawValue(stored.value_or(DeviceRole::personal)));
    }
}

TEST(DeviceRoleState, SettingTheCurrentRoleDoesNothing)
{
    RoleFixture f(DeviceRole::familyChild);
    QSignalSpy roleChanges(f.state.get(), &DeviceRoleState::roleChanged);
    // Taken after the state was built, so the calls made during set-up do not count. Setting the
    // same role must not even read the Keychain.
    const int callsBefore = f.keychain.calls.size();
    EXPECT_TRUE(f.state->setRole(DeviceRole::familyChild));
    EXPECT_EQ(f.keychain.count(Op::update, true) + f.keychain.count(Op::add, true), 0);
    EXPECT_EQ(f.keychain.calls.size(), callsBefore);
    EXPECT_EQ(f.posts, 0);
    EXPECT_TRUE(f.refreshes.isEmpty());
    EXPECT_EQ(roleChanges.count(), 0);
    // Taking on the child role would remove these keys; setting it again must not run that cleanup
    // a second time.
    for (const QString& key : guardKeys)
        EXPECT_TRUE(f.defaults().contains(key)) << key.toStdString();
}

TEST(DeviceRoleState, AChangeIsStoredRefreshedPublishedCleanedUpAndPosted)
{
    const struct {
        DeviceRole from;
        DeviceRole to;
        // True only where the Mac becomes a child's. The organisation's rules are cleared only
        // where it becomes personal, so a change from personal to fleet does neither.
        bool removesGuardKeys;
        bool clearsOrgRules;
    } cases[] = {
        {DeviceRole::personal, DeviceRole::familyChild, true, false},
        {DeviceRole::fleet, DeviceRole::familyChild, true, false},
        {DeviceRole::familyChild, DeviceRole::personal, false, true},
        {DeviceRole::fleet, DeviceRole::personal, false, true},
        {DeviceRole::personal, DeviceRole::fleet, false, false},
    };
    for (const auto& c : cases) {
        const std::string name = (deviceRoleRawValue(c.from) + " -> " + deviceRoleRawValue(c.to)).toStdString();
        RoleFixture f(c.from);
        // Copied before the change, so the whole set of defaults can be compared afterwards: a key
        // that is missing, added or altered by mistake fails the row.
        const QVariantMap before = f.defaults().dictionaryRepresentation();
        QSignalSpy roleChanges(f.state.get(), &DeviceRoleState::roleChanged);

        EXPECT_TRUE(f.state->setRole(c.to)) << name;

        EXPECT_EQ(f.state->role(), c.to) << name;
        EXPECT_EQ(roleChanges.count(), 1) << name;
        EXPECT_EQ(DeviceRoleStore(f.keychain).readRaw().text, deviceRoleRawValue(c.to)) << name;
        ASSERT_EQ(f.refreshes.size(), 1) << name;
        // For personal to familyChild the pair must be (familyChild, personal): the Keychain
        // already has the new role while role() still gives the old one.
        EXPECT_EQ(f.refreshes.first(), std::make_pair(c.to, c.from)) << name << ": refreshed after the store, before publishing";
        EXPECT_EQ(f.clears, c.clearsOrgRules ? 1 : 0) << name;
        EXPECT_EQ(f.posts, 1) << name;

        QVariantMap expected = before;
        if (c.removesGuardKeys) {
            for (const QString& key : guardKeys)
                expected.remove(key);
        }
        EXPECT_EQ(f.defaults().dictionaryRepresentation(), expected) << name;
    }
}

TEST(DeviceRoleState, ARoleTheKeychainRefusesIsNeitherPublishedNorActedOn)
{
    RoleFixture f(DeviceRole::personal);
    f.keychain.fail(Op::update, true, keychain::notAvailable);
    // Add is refused along with update, so the store has no second way to write the role.
    f.keychain.fail(Op::add, true, keychain::notAvailable);
    const QVariantMap before = f.defaults().dictionaryRepresentation();
    QSignalSpy roleChanges(f.state.get(), &DeviceRoleState::roleChanged);
    QSignalSpy settingsChanges(f.state.get(), &DeviceRoleState::canChangeSettingsChanged);

    StdoutCapture out;
    EXPECT_FALSE(f.state->setRole(DeviceRole::familyChild));
    const QString printed = out.finish();

    EXPECT_EQ(f.state->role(), DeviceRole::personal);
    EXPECT_EQ(roleChanges.count(), 0);
    EXPECT_EQ(settingsChanges.count(), 0);
    EXPECT_TRUE(f.refreshes.isEmpty());
    EXPECT_EQ(f.clears, 0);
    EXPECT_EQ(f.posts, 0);
    EXPECT_EQ(f.defaults().dictionaryRepresentation(), before);
    f.keychain.clearFailures();
    EXPECT_EQ(DeviceRoleStore(f.keychain).current(), DeviceRole::personal);
    // The refusal leaves a line on standard output under this tag, besides the false return value.
    EXPECT_TRUE(printed.contains(QStringLiteral("[DeviceRoleState]"))) << printed.toStdString();

    // Once the Keychain takes it, the same call goes through.
    EXPECT_TRUE(f.state->setRole(DeviceRole::familyChild));
    EXPECT_EQ(f.state->role(), DeviceRole::familyChild);
    EXPECT_EQ(f.posts, 1);
}

TEST(DeviceRoleState, AParentUnlockOpensSettingsOnlyOnAChildsMac)
{
    RoleFixture f(DeviceRole::familyChild);
    QSignalSpy unlockedChanges(f.state.get(), &DeviceRoleState::isParentUnlockedChanged);
    QSignalSpy settingsChanges(f.state.get(), &DeviceRoleState::canChangeSettingsChanged);
    EXPECT_FALSE(f.state->isParentUnlocked());
    EXPECT_FALSE(f.state->canChangeSettings());

    // On a child's Mac the unlock decides both answers, so each of the two signals fires once here
    // and once more when it is locked again.
    f.unlock.adopt(QStringLiteral("parent-token"), 900);
    EXPECT_TRUE(f.state->isParentUnlocked());
    EXPECT_TRUE(f.state->property("canChangeSettings").toBool());
    EXPECT_EQ(unlockedChanges.count(), 1);
    EXPECT_EQ(settingsChanges.count(), 1);

    f.unlock.lock();
    EXPECT_FALSE(f.state->isParentUnlocked());
    EXPECT_FALSE(f.state->canChangeSettings());
    EXPECT_EQ(unlockedChanges.count(), 2);
    EXPECT_EQ(settingsChanges.count(), 2);

    // Leaving the child role with an unlock held: settings open, the unlock no longer counts.
    f.unlock.adopt(QStringLiteral("parent-token"), 900);
    // Taking the unlock again brought both counts to 3. The role change ends the unlocked state,
    // which makes 4, but settings were open before and are open after, so their count stays at 3.
    ASSERT_TRUE(f.state->setRole(DeviceRole::personal));
    EXPECT_FALSE(f.state->isParentUnlocked());
    EXPECT_TRUE(f.state->canChangeSettings());
    EXPECT_EQ(unlockedChanges.count(), 4);
    EXPECT_EQ(settingsChanges.count(), 3) << "open with the unlock and open as personal: no change";
}

TEST(DeviceRoleState, PersonalAndFleetMacsIgnoreTheParentUnlock)
{
    for (DeviceRole role : {DeviceRole::personal, DeviceRole::fleet}) {
        RoleFixture f(role);
        QSignalSpy unlockedChanges(f.state.get(), &DeviceRoleState::isParentUnlockedChanged);
        QSignalSpy settingsChanges(f.state.get(), &DeviceRoleState::canChangeSettingsChanged);
        // The state must stay silent while the role is personal or fleet, even though the unlock
        // itself is held.
        f.unlock.adopt(QStringLiteral("parent-token"), 900);
        EXPECT_FALSE(f.state->isParentUnlocked());
        EXPECT_TRUE(f.state->canChangeSettings());
        EXPECT_EQ(unlockedChanges.count() + settingsChanges.count(), 0);

        // Becoming a child's Mac while the unlock is held: unlocked at once.
        ASSERT_TRUE(f.state->setRole(DeviceRole::familyChild));
        // The unlock was adopted before the role changed and was not adopted again, so the state
        // has to work out its answer anew on a role change, not only when the unlock changes.
        EXPECT_TRUE(f.state->isParentUnlocked());
        EXPECT_EQ(unlockedChanges.count(), 1);
    }
}

TEST(DeviceRoleState, SharedInstancesAreTheInstalledOnes)
{
    // Holds only while no other test in the same process has left a live instance installed.
    EXPECT_EQ(DeviceRoleState::shared(), nullptr);
    {
        RoleFixture f(std::nullopt);
        // Installing hands over a plain pointer and no ownership: the fixture still destroys both
        // objects at the end of this block, after which shared() must give null instead of a
        // dangling pointer.
        DeviceRoleState::setShared(f.state.get());
        ParentUnlock::setShared(&f.unlock);
        EXPECT_EQ(DeviceRoleState::shared(), f.state.get());
        EXPECT_EQ(ParentUnlock::shared(), &f.unlock);
    }
    EXPECT_EQ(DeviceRoleState::shared(), nullptr) << "a destroyed instance is not handed out";
    EXPECT_EQ(ParentUnlock::shared(), nullptr);
}
