/*
 * Checks the fixed list of guard groups and what the catalogue answers about a guard in each role.
 * The state test writes the user's and the organisation's lists into a fresh world, builds a
 * catalogue over its environment and compares the answers with one table row. The last test
 * changes the stored role behind the published one to show which of the two the caption uses.
 */
#include "home/RuzavCatalog.h"
#include "home/RuzavGroup.h"

#include "GuardsWorld.h"

#include <gtest/gtest.h>

// The groups in their order, their raw values both ways and the catalogue's seven guards, 3-2-1-1.
TEST(GuardsCatalog, GroupsAndTheirGuards)
{
    QStringList raws;
    QStringList ids;
    // One walk fills both lists. The ids are joined group after group, so comparing them with the
    // user's catalogue checks the order of the groups as well as the order inside each.
    for (const RuzavGroup group : RuzavGroups::allCases()) {
        raws << RuzavGroups::rawValue(group);
        EXPECT_EQ(RuzavGroups::fromRawValue(RuzavGroups::rawValue(group)), group);
        for (const RuzavSpec& guard : RuzavGroups::specs(group))
            ids << guard.id;
    }
    EXPECT_EQ(raws, (QStringList{"reelsAndShorts", "telegramAndWhatsApp", "riskyWords", "vpnAndTor"}));
    // The match is exact: a different capital or a trailing space is enough to give no group.
    for (const char* wrong : {"", "RiskyWords", "riskyWords ", "vpn"})
        EXPECT_FALSE(RuzavGroups::fromRawValue(QString::fromLatin1(wrong)).has_value()) << wrong;
    // The catalogue order is the one the user's guards are stored in.
    EXPECT_EQ(ids, RedavPreferences::userRuzavCatalog());
    EXPECT_EQ(RuzavGroups::specs(RuzavGroup::riskyWords).first().usesSymbol, true);
    EXPECT_EQ(RuzavGroups::specs(RuzavGroup::reelsAndShorts).first().iconName, "youtube");
    EXPECT_EQ(RuzavGroups::tint(RuzavGroup::riskyWords), QColor(199, 160, 125));
}

namespace {

// Five situations over three device roles: `signedOut` is a personal Mac without a sign-in, and
// `childUnlocked` is a family child whose parent has unlocked it.
enum class Role { personal, signedOut, fleet, child, childUnlocked };

// One row: what is stored, the guard asked about, and the expected answers. `inForce` covers the
// whole group while the other results concern `id` alone, so a row with two chosen reels guards
// expects 2 although it asks only about "youtube_shorts".
struct StateCase {
    const char* name;
    Role role;
    QStringList user;        // "user_enabled_guards"
    QStringList orgGuards;   // "org_enabled_guards"
    QStringList orgRules;    // "org_enabled_content_rules"
    QStringList orgApps;     // "org_blocked_apps"
    RuzavGroup group;
    const char* id;
    int inForce;             // the group's enabled count
    bool chosen;
    bool provided;
    // Equals `provided` in every row but the unlocked child's, where the parent's guard still
    // counts as provided yet can be changed.
    bool locked;
    // Expected even where nothing is locked, since the caption depends on the role and not on the
    // guard.
    const char* caption;
};

const char* const org = "Set by your organisation";
const char* const family = "Family protected";

// clang-format off
const StateCase stateCases[] = {
    {"nothing stored", Role::personal, {}, {}, {}, {}, RuzavGroup::reelsAndShorts, "youtube_shorts", 0, false, false, false, org},
    {"chosen and in force", Role::personal, {"youtube_shorts", "instagram_reels"}, {}, {}, {}, RuzavGroup::reelsAndShorts, "youtube_shorts", 2, true, false, false, org},
    {"chosen, not in force while signed out", Role::signedOut, {"youtube_shorts"}, {}, {}, {}, RuzavGroup::reelsAndShorts, "youtube_shorts", 0, true, false, false, org},
    {"chosen and the organisation's: counted once", Role::personal, {"telegram_search"}, {"telegram_search"}, {}, {}, RuzavGroup::telegramAndWhatsApp, "telegram_search", 1, true, true, true, org},
    {"a stranger among the user's guards", Role::personal, {"bogus", "whatsapp_status"}, {}, {}, {}, RuzavGroup::telegramAndWhatsApp, "whatsapp_status", 1, true, false, false, org},
    {"fleet: a content rule", Role::fleet, {}, {}, {"facebook_reels"}, {}, RuzavGroup::reelsAndShorts, "facebook_reels", 1, false, true, true, org},
    {"fleet: a blocked-app guard", Role::fleet, {}, {}, {}, {"group_block_vpn_tor"}, RuzavGroup::vpnAndTor, "group_block_vpn_tor", 1, false, true, true, org},
    {"fleet: another group's guard", Role::fleet, {}, {"risky_word_block"}, {}, {}, RuzavGroup::vpnAndTor, "group_block_vpn_tor", 0, false, false, false, org},
    {"child: the parent's guard", Role::child, {}, {"risky_word_block"}, {}, {}, RuzavGroup::riskyWords, "risky_word_block", 1, false, true, true, family},
    {"child: not provided", Role::child, {}, {"risky_word_block"}, {}, {}, RuzavGroup::reelsAndShorts, "youtube_shorts", 0, false, false, false, family},
    {"unlocked child: the parent's guard is open", Role::childUnlocked, {}, {"risky_word_block"}, {}, {}, RuzavGroup::riskyWords, "risky_word_block", 1, false, true, false, family},
};
// clang-format on

} // namespace

// In force, chosen, the organisation's or parent's, locked, and the lock caption, for each role.
TEST(GuardsCatalog, StatesOfAGuardForEachRole)
{
    for (const StateCase& c : stateCases) {
        SCOPED_TRACE(c.name);
        // Signed out falls through to `personal`; the sign-in is passed to the world separately
        // below.
        const DeviceRole role = c.role == Role::fleet ? DeviceRole::fleet
                              : c.role == Role::child || c.role == Role::childUnlocked ? DeviceRole::familyChild
                                                                                        : DeviceRole::personal;
        // A new world for each row, so no list stored by one row reaches the next.
        GuardsWorld w(role, c.role != Role::signedOut, c.role == Role::childUnlocked);
        w.set("user_enabled_guards", c.user);
        w.set("org_enabled_guards", c.orgGuards);
        w.set("org_enabled_content_rules", c.orgRules);
        w.set("org_blocked_apps", c.orgApps);
        const RuzavCatalog catalog(w.env);
        const QString id = QString::fromLatin1(c.id);

        // The ids in force form one set from both sources: "telegram_search", chosen and also the
        // organisation's, gives 1, and the unknown "bogus" adds nothing.
        EXPECT_EQ(catalog.activeRuzavIds(c.group).size(), c.inForce);
        EXPECT_EQ(catalog.userChoice(c.group).contains(id), c.chosen);
        EXPECT_EQ(catalog.isOrgProvidedRuzav(id), c.provided);
        EXPECT_EQ(catalog.ruzavIsLocked(id), c.locked);
        EXPECT_EQ(catalog.ruzavLockCaption(), QString::fromLatin1(c.caption));
        // As the sheet shows it: on when provided or chosen; a pending write wins either way.
        EXPECT_EQ(catalog.ruzavIsOn(id, {}, w.userGuards()), c.provided || c.chosen);
        // The second argument holds writes still under way. Here `false` beats a guard that is
        // stored as on, and below `true` beats an empty set of user guards.
        EXPECT_FALSE(catalog.ruzavIsOn(id, {{id, false}}, w.userGuards()));
        EXPECT_TRUE(catalog.ruzavIsOn(id, {{id, true}}, {}));
    }
}

// The caption follows the stored role even before the published role hears of a change.
TEST(GuardsCatalog, TheCaptionReadsTheStoredRoleEveryTime)
{
    GuardsWorld w;
    // Made before the role changes, so a caption fixed at construction would fail the last check.
    const RuzavCatalog catalog(w.env);
    EXPECT_EQ(catalog.ruzavLockCaption(), org);
    // A second store over the same keychain writes past `w.roles`, which therefore still reports
    // `personal`.
    ASSERT_TRUE(DeviceRoleStore(w.t->keychain()).write(DeviceRole::familyChild));
    EXPECT_EQ(w.roles.role(), DeviceRole::personal);
    EXPECT_EQ(catalog.ruzavLockCaption(), family);
}
