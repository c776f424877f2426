#include "home/RuzavGroupHomeCardModel.h"

#include "GuardsWorld.h"
#include "account/SignInRoute.h"
#include "platform/Workspace.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

struct PillCase {
    const char* name;
    QStringList user;
    QStringList orgGuards;
    RuzavGroup group;
    const char* pill;
    int enabledCount;
};

// clang-format off
const PillCase pillCases[] = {
    {"nothing in force", {}, {}, RuzavGroup::reelsAndShorts, "off", 0},
    {"only the organisation's, never chosen", {}, {"instagram_reels"}, RuzavGroup::reelsAndShorts, "orgLocked", 1},
    {"one guard, the organisation's", {}, {"group_block_vpn_tor"}, RuzavGroup::vpnAndTor, "orgLocked", 1},
    {"chosen and also the organisation's", {"youtube_shorts"}, {"youtube_shorts"}, RuzavGroup::reelsAndShorts, "orgLocked", 1},
    {"one own choice besides", {"youtube_shorts", "facebook_reels"}, {"youtube_shorts"}, RuzavGroup::reelsAndShorts, "enforcing", 2},
    {"own choice only", {"whatsapp_status"}, {}, RuzavGroup::telegramAndWhatsApp, "enforcing", 1},
    {"another group's guards", {"telegram_search"}, {"risky_word_block"}, RuzavGroup::reelsAndShorts, "off", 0},
    {"all three, never above the group's size", {"youtube_shorts", "instagram_reels", "facebook_reels", "telegram_search"}, {"youtube_shorts"}, RuzavGroup::reelsAndShorts, "enforcing", 3},
};
// clang-format on

} // namespace

TEST(GuardsCard, PillAndCountForEachPolicy)
{
    for (const PillCase& c : pillCases) {
        SCOPED_TRACE(c.name);
        GuardsWorld w;
        w.set("user_enabled_guards", c.user);
        w.set("org_enabled_guards", c.orgGuards);
        RuzavGroupHomeCardModel card(w.env);
        card.setGroup(RuzavGroups::rawValue(c.group));
        EXPECT_EQ(card.pill(), QString::fromLatin1(c.pill));
        EXPECT_EQ(card.enabledCount(), c.enabledCount);
        EXPECT_LE(card.enabledCount(), card.guardCount());
    }
}

// The word count shows only while the word guard is in force, and goes back to 0 when it is not.
TEST(GuardsCard, TheRiskyWordCardCountsWordsOnlyWhileInForce)
{
    GuardsWorld w;
    RuzavGroupHomeCardModel card(w.env);
    card.setGroup("riskyWords");
    EXPECT_EQ(card.wordCount(), 0);
    EXPECT_FALSE(card.showsWordCount());

    w.services.preferences.setRuzavEnabled("risky_word_block", true); // posts: the card reloads
    EXPECT_EQ(card.pill(), "enforcing");
    EXPECT_TRUE(card.showsWordCount());
    EXPECT_EQ(card.wordCount(), RiskyWords::activeWords(w.services.riskyWordSettings).size());
    EXPECT_GT(card.wordCount(), 0);

    w.services.preferences.setRuzavEnabled("risky_word_block", false);
    EXPECT_EQ(card.wordCount(), 0);
    EXPECT_FALSE(card.showsWordCount());
}

// A change made without the notification shows when the application comes back to the front.
TEST(GuardsCard, ReloadsWhenTheApplicationBecomesActive)
{
    GuardsWorld w;
    RuzavGroupHomeCardModel card(w.env);
    card.setGroup("vpnAndTor");
    EXPECT_EQ(card.pill(), "off");
    w.set("user_enabled_guards", QStringList{"group_block_vpn_tor"});
    EXPECT_EQ(card.pill(), "off");
    w.t->defaultCenter().post(QString::fromLatin1(platform::application_notification::didBecomeActive));
    EXPECT_EQ(card.pill(), "enforcing");
    EXPECT_EQ(card.enabledCount(), 1);
}

// Signed out on a personal Mac nothing enforces the user's guards: a card with a guard switched on says
// so (not plain "Off") and its "Sign In" starts the sign-in; signing in puts the guard in force.
TEST(GuardsCard, AGuardSwitchedOnWhileSignedOutSaysWhyAndLeadsToSignIn)
{
    GuardsWorld w(DeviceRole::personal, false);
    w.set("user_enabled_guards", QStringList{"youtube_shorts"});
    RuzavGroupHomeCardModel chosen(w.env);
    chosen.setGroup("reelsAndShorts");
    RuzavGroupHomeCardModel untouched(w.env);
    untouched.setGroup("vpnAndTor");
    EXPECT_EQ(chosen.pill(), "signedOut");
    EXPECT_EQ(chosen.enabledCount(), 0);
    EXPECT_EQ(untouched.pill(), "off");

    int requests = 0;
    SignInRoute::install([&requests] { ++requests; });
    const auto uninstall = qScopeGuard([] { SignInRoute::install({}); });
    chosen.signIn();
    EXPECT_EQ(requests, 1);

    w.signIn(true);
    w.services.blockListManager.refreshBlockingActive(); // posts: the cards reload
    EXPECT_EQ(chosen.pill(), "enforcing");
    EXPECT_EQ(chosen.enabledCount(), 1);
    EXPECT_EQ(untouched.pill(), "off");
}
