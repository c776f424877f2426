/*
 * Checks which guard choices and allowed VPN apps RedavPreferences stores, which device roles may
 * change them, and when a change is announced. Each test builds a PreferencesFixture, which writes
 * a device role to the keychain, counts the "veskBlockingPolicyChanged" posts and supplies the
 * answer to whether blocking is active. The tests then call the setters and compare the stored
 * arrays, the post count and, after deleting the defaults file, whether it was written again.
 * Several tests write the defaults directly, so the getters must cope with values the setters
 * would not produce.
 */
#include "blocking/RedavPreferences.h"

#include "support/TestPlatform.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Set = QSet<QString>;

// Members are built in the order they are declared: the platform first, then the flag, then the
// preferences that use both. Keep that order, because the preferences' callback reads
// blockingActive through this.
struct PreferencesFixture {
    explicit PreferencesFixture(DeviceRole role = DeviceRole::personal, bool blockingActive = true)
        : blockingActive(blockingActive)
    {
        // This runs after the preferences member has been built, so the role tests work only if
        // the role is looked up at the time of a call and not at construction.
        EXPECT_TRUE(DeviceRoleStore(t->keychain()).write(role));
        observer = t->defaultCenter().addObserver("veskBlockingPolicyChanged", [this](const Notification& n) {
            ++posts;
            EXPECT_EQ(n.sender, nullptr);
        });
    }

    Defaults& defaults() { return t->standardDefaults(); }
    QString defaultsFile() { return defaults().filePath(); }
    // Forgets the file on disk, so that the next write shows by creating it again.
    void dropFile()
    {
        // ASSERT_TRUE returns from this helper only; after a failure the calling test goes on.
        ASSERT_TRUE(QFile::remove(defaultsFile()));
    }

    TestPlatform t;
    bool blockingActive;
    // The callback reads the fixture's member and not the constructor argument of the same name,
    // so the flag is looked up afresh at each call.
    RedavPreferences preferences{t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(),
                                 [this] { return blockingActive; }};
    int posts = 0;
    // Declared last and so destroyed first: the token goes before the counter that its callback
    // raises and before the platform.
    ObserverToken observer;
};

} // namespace

TEST(RedavPreferences, CatalogueListsTheSevenUserGuardsInOrder)
{
    EXPECT_EQ(RedavPreferences::userRuzavCatalog(),
              QStringList({"youtube_shorts", "instagram_reels", "facebook_reels", "telegram_search", "whatsapp_status",
                           "risky_word_block", "group_block_vpn_tor"}));
}

TEST(RedavPreferences, SwitchingAGuardWritesCatalogueOrderAndPostsOnlyOnChange)
{
    PreferencesFixture f;
    f.preferences.setRuzavEnabled("risky_word_block", true);
    EXPECT_EQ(f.defaults().value("user_enabled_guards"), QVariant(QVariantList{"risky_word_block"}));
    EXPECT_EQ(f.posts, 1);

    f.dropFile();
    f.preferences.setRuzavEnabled("risky_word_block", true); // already on: nothing written, nothing posted
    f.preferences.setRuzavEnabled("telegram_search", false); // already off
    // Both calls ask for the state already stored, so the deleted file must not come back. A
    // setter that rewrote equal values would pass the check of the stored array but fail here.
    EXPECT_FALSE(QFile::exists(f.defaultsFile()));
    EXPECT_EQ(f.posts, 1);

    f.preferences.setRuzavEnabled("whatsapp_status", true);
    f.preferences.setRuzavEnabled("youtube_shorts", true);
    // The guards were switched on in the order risky_word_block, whatsapp_status, youtube_shorts.
    // The stored array follows the catalogue instead, where youtube_shorts comes first and
    // risky_word_block sixth.
    EXPECT_EQ(f.defaults().stringArray("user_enabled_guards"),
              QStringList({"youtube_shorts", "whatsapp_status", "risky_word_block"}));
    // One post from the first switch and one from each of the two above; the two calls without
    // effect add none.
    EXPECT_EQ(f.posts, 3);

    f.preferences.setRuzavEnabled("risky_word_block", false);
    EXPECT_EQ(f.defaults().stringArray("user_enabled_guards"), QStringList({"youtube_shorts", "whatsapp_status"}));
    EXPECT_EQ(f.posts, 4);
    EXPECT_EQ(f.preferences.userEnabledGuards(), Set({"youtube_shorts", "whatsapp_status"}));
}

TEST(RedavPreferences, GuardOutsideTheCatalogueOrOnAChildsMacChangesNothing)
{
    // Four cases are refused because the text is not exactly a catalogue entry, capitals included.
    // The last uses a valid guard and is refused because of the role alone.
    const struct {
        DeviceRole role;
        const char* guard;
    } cases[] = {
        {DeviceRole::personal, "dns_change_prevention"},
        {DeviceRole::personal, "uninstall_prevention"},
        {DeviceRole::personal, ""},
        {DeviceRole::personal, "YOUTUBE_SHORTS"},
        {DeviceRole::familyChild, "youtube_shorts"},
    };
    for (const auto& c : cases) {
        PreferencesFixture f(c.role);
        f.defaults().set("user_enabled_guards", QStringList{"telegram_search"});
        f.preferences.setRuzavEnabled(c.guard, true);
        // On a personal Mac this repeats the stored state and so changes nothing. On a child's Mac
        // it is a real request to switch the guard off, which has to be ignored.
        f.preferences.setRuzavEnabled("telegram_search", c.role == DeviceRole::familyChild ? false : true);
        EXPECT_EQ(f.defaults().stringArray("user_enabled_guards"), QStringList({"telegram_search"})) << c.guard;
        EXPECT_EQ(f.posts, 0) << c.guard;
    }

    // A fleet Mac's user still switches the guards.
    PreferencesFixture fleet(DeviceRole::fleet);
    fleet.preferences.setRuzavEnabled("facebook_reels", true);
    EXPECT_EQ(fleet.preferences.userEnabledGuards(), Set({"facebook_reels"}));
}

TEST(RedavPreferences, EnabledGuardsAreTheStoredCatalogueEntriesWhileBlockingIsActive)
{
    // Entries outside the catalogue are dropped one by one, as org_only_guard is, but a single
    // item that is not text voids the whole list: {"telegram_search", 3} yields nothing. The
    // second case shows that inactive blocking empties the enabled set while the user's own choice
    // stays readable.
    const struct {
        QVariant stored;
        bool blockingActive;
        Set user;
        Set enabled;
    } cases[] = {
        {QVariantList{"telegram_search", "org_only_guard", "group_block_vpn_tor"}, true,
         {"telegram_search", "group_block_vpn_tor"}, {"telegram_search", "group_block_vpn_tor"}},
        {QVariantList{"telegram_search"}, false, {"telegram_search"}, {}},
        {QVariant(), true, {}, {}},
        {QVariantList{"telegram_search", 3}, true, {}, {}},
        {QString("telegram_search"), true, {}, {}},
    };
    for (const auto& c : cases) {
        PreferencesFixture f(DeviceRole::personal, c.blockingActive);
        // An invalid QVariant stands for a key that was never written.
        if (c.stored.isValid())
            f.defaults().set("user_enabled_guards", c.stored);
        EXPECT_EQ(f.preferences.userEnabledGuards(), c.user) << c.stored.toString().toStdString();
        EXPECT_EQ(f.preferences.enabledGuards(), c.enabled) << c.stored.toString().toStdString();
    }

    // Every read goes to the defaults.
    PreferencesFixture f;
    EXPECT_TRUE(f.preferences.enabledGuards().isEmpty());
    f.defaults().set("user_enabled_guards", QStringList{"instagram_reels"});
    EXPECT_EQ(f.preferences.enabledGuards(), Set({"instagram_reels"}));
}

TEST(RedavPreferences, OnlyTheVpnGuardStaysOnWithoutEnforcementAndOnlyWhileBlockingIsActive)
{
    // No guard is switched on in these cases, so the answer depends only on the guard's name and
    // on whether blocking is active.
    const struct {
        const char* guard;
        bool blockingActive;
        bool staysOn;
    } cases[] = {
        {"group_block_vpn_tor", true, true},
        {"group_block_vpn_tor", false, false},
        {"risky_word_block", true, false},
        {"youtube_shorts", true, false},
    };
    for (const auto& c : cases) {
        PreferencesFixture f(DeviceRole::personal, c.blockingActive);
        EXPECT_EQ(f.preferences.ruzavStaysOnWithoutEnforcement(c.guard), c.staysOn) << c.guard;
    }
}

TEST(RedavPreferences, VpnAllowedAppsAreWrittenSortedAndIgnoredOnAFleetMac)
{
    PreferencesFixture f;
    f.preferences.setUserVpnAllowedApps({"com.z.vpn", "com.a.vpn", "com.M.vpn"});
    // The order is by character code, so the capital M (0x4D) comes before the small a (0x61).
    EXPECT_EQ(f.defaults().stringArray("user_vpn_allowed_apps"), QStringList({"com.M.vpn", "com.a.vpn", "com.z.vpn"}));
    EXPECT_EQ(f.posts, 1);
    EXPECT_EQ(f.preferences.userVpnAllowedApps(), Set({"com.z.vpn", "com.a.vpn", "com.M.vpn"}));

    f.dropFile();
    // The same three apps in another order make the same set, so this is no change: no file and no
    // post.
    f.preferences.setUserVpnAllowedApps({"com.a.vpn", "com.M.vpn", "com.z.vpn"});
    EXPECT_FALSE(QFile::exists(f.defaultsFile()));
    EXPECT_EQ(f.posts, 1);

    // Emptying the set is a change like any other. It posts once.
    f.preferences.setUserVpnAllowedApps({});
    EXPECT_EQ(f.defaults().stringArray("user_vpn_allowed_apps"), QStringList());
    EXPECT_EQ(f.posts, 2);

    PreferencesFixture fleet(DeviceRole::fleet);
    fleet.defaults().set("user_vpn_allowed_apps", QStringList{"com.a.vpn"});
    // The stored app is hidden from the getter on a fleet Mac, and the setter below leaves the
    // stored array as it is.
    EXPECT_TRUE(fleet.preferences.userVpnAllowedApps().isEmpty());
    fleet.preferences.setUserVpnAllowedApps({"com.b.vpn"});
    EXPECT_EQ(fleet.defaults().stringArray("user_vpn_allowed_apps"), QStringList({"com.a.vpn"}));
    EXPECT_EQ(fleet.posts, 0);
}

TEST(RedavPreferences, CanOpenUrlAsksTheInstalledLookup)
{
    PreferencesFixture f;
    // Without a lookup installed the answer is false.
    EXPECT_FALSE(f.preferences.canOpenURL(QUrl("https://example.com")));
    QList<QUrl> asked;
    // The lookup holds a reference to the local list, so it must not be called after this test
    // body ends.
    f.preferences.setURLOpenerLookup([&asked](const QUrl& url) {
        asked << url;
        return url.scheme() == "https";
    });
    EXPECT_TRUE(f.preferences.canOpenURL(QUrl("https://example.com")));
    EXPECT_FALSE(f.preferences.canOpenURL(QUrl("tg://resolve")));
    EXPECT_EQ(asked, QList<QUrl>({QUrl("https://example.com"), QUrl("tg://resolve")}));
}
