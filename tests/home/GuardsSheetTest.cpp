#include "home/RuzavToggleSheetModel.h"

#include "GuardsWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Event = platform::RecordingAnalytics::Event;

namespace {

RuzavToggleSheetModel* openSheet(GuardsWorld& w, const char* group)
{
    auto* sheet = new RuzavToggleSheetModel(w.env);
    sheet->setGroup(QString::fromLatin1(group));
    return sheet;
}

Event toggled(const char* id, bool on)
{
    return {"home_ruzav_toggled", {{"ruzav", QString::fromLatin1(id)}, {"on", on}}};
}

} // namespace

// Switching on writes at once; switching off waits for the PIN when one is set (showing on meanwhile,
// nothing written when the entry is abandoned) and writes at once when none is.
TEST(GuardsSheet, SwitchingOffAsksForThePinSwitchingOnDoesNot)
{
    for (const bool pinSet : {false, true}) {
        SCOPED_TRACE(pinSet ? "PIN set" : "no PIN");
        GuardsWorld w;
        if (pinSet)
            ASSERT_TRUE(w.pins.setPin("1234"));
        std::unique_ptr<RuzavToggleSheetModel> sheet(openSheet(w, "reelsAndShorts"));

        sheet->setRuzav("instagram_reels", true);
        EXPECT_EQ(w.userGuards(), QSet<QString>{"instagram_reels"});
        EXPECT_TRUE(sheet->isOn("instagram_reels"));
        EXPECT_FALSE(sheet->pinGate()->isAsking());

        sheet->setRuzav("instagram_reels", false);
        if (pinSet) {
            EXPECT_TRUE(sheet->pinGate()->isAsking());
            EXPECT_TRUE(sheet->isOn("instagram_reels")) << "shows on until the PIN matches";
            sheet->pinGate()->cancel();
            EXPECT_EQ(w.userGuards(), QSet<QString>{"instagram_reels"});
            sheet->setRuzav("instagram_reels", false);
            EXPECT_FALSE(sheet->pinGate()->submit("0000"));
            EXPECT_EQ(w.userGuards(), QSet<QString>{"instagram_reels"});
            EXPECT_TRUE(sheet->pinGate()->submit("1234"));
        }
        EXPECT_TRUE(w.userGuards().isEmpty());
        EXPECT_FALSE(sheet->isOn("instagram_reels"));
        EXPECT_EQ(w.events(), (QList<Event>{toggled("instagram_reels", true), toggled("instagram_reels", false)}));
    }
}

// A provided guard is on and locked with the caption; its switch writes nothing, asks nothing and
// records nothing.
TEST(GuardsSheet, AProvidedGuardIsInert)
{
    GuardsWorld w(DeviceRole::fleet);
    ASSERT_TRUE(w.pins.setPin("1234"));
    w.set("org_enabled_guards", QStringList{"telegram_search"});
    std::unique_ptr<RuzavToggleSheetModel> sheet(openSheet(w, "telegramAndWhatsApp"));
    const QVariantMap row = sheet->rows().first().toMap();
    EXPECT_EQ(row["id"], "telegram_search");
    EXPECT_TRUE(row["isOn"].toBool());
    EXPECT_TRUE(row["isLocked"].toBool());
    EXPECT_EQ(sheet->lockCaption(), "Set by your organisation");

    sheet->setRuzav("telegram_search", false);
    sheet->setRuzav("telegram_search", true);
    EXPECT_FALSE(sheet->pinGate()->isAsking());
    EXPECT_TRUE(w.userGuards().isEmpty());
    EXPECT_TRUE(w.events().isEmpty());
}

// The word guard switched on starts at "Standard" even when the user had chosen "Strict" before;
// "Strict" is chosen at once, "Standard" again only after the PIN.
TEST(GuardsSheet, WordLevels)
{
    GuardsWorld w;
    ASSERT_TRUE(w.pins.setPin("1234"));
    w.services.riskyWordSettings.setUserRiskyWordLevel(RiskyWords::List::medium, true);
    std::unique_ptr<RuzavToggleSheetModel> sheet(openSheet(w, "riskyWords"));
    EXPECT_FALSE(sheet->showsLevelRows());
    EXPECT_TRUE(sheet->showsWordEditor()) << "the word editor shows whether the guard is on or not";

    sheet->setRuzav("risky_word_block", true);
    EXPECT_TRUE(sheet->showsLevelRows());
    EXPECT_FALSE(sheet->strict());

    sheet->selectLevel("block_medium_risk", true);
    EXPECT_TRUE(sheet->strict());
    EXPECT_FALSE(sheet->pinGate()->isAsking());

    sheet->selectLevel("block_medium_risk", false);
    EXPECT_TRUE(sheet->pinGate()->isAsking());
    EXPECT_TRUE(sheet->strict());
    EXPECT_TRUE(sheet->pinGate()->submit("1234"));
    EXPECT_FALSE(sheet->strict());
    EXPECT_FALSE(w.services.riskyWordSettings.userRiskyWordLevels().contains(RiskyWords::List::medium));
    EXPECT_EQ(w.events(), QList<Event>{toggled("risky_word_block", true)}) << "level changes record nothing";
}

// With the organisation's medium level, "Strict" is selected, "Standard" locked, and choosing it does
// nothing, whatever the screen shows.
TEST(GuardsSheet, TheOrganisationsStrictLevelHolds)
{
    GuardsWorld w(DeviceRole::fleet);
    w.set("org_enabled_guards", QStringList{"risky_word_block"});
    w.set("org_risky_word_lists", QStringList{"block_medium_risk"});
    std::unique_ptr<RuzavToggleSheetModel> sheet(openSheet(w, "riskyWords"));
    EXPECT_TRUE(sheet->showsLevelRows());
    EXPECT_TRUE(sheet->strict());
    EXPECT_TRUE(sheet->standardLocked());

    sheet->selectLevel(RiskyWords::List::medium, false);
    EXPECT_FALSE(sheet->pinGate()->isAsking());
    EXPECT_TRUE(sheet->strict());
    EXPECT_TRUE(w.t->standardDefaults().value("user_risky_word_lists").isNull());
}

// On a child's Mac that the parent unlocked, a switch writes the parent's restriction: shown at once,
// one write at a time, no PIN and no event; switching the word guard on also sets the parent's level to
// "Standard"; a refused write says so and leaves the switch as the stores have it.
TEST(GuardsSheet, AnUnlockedChildsSwitchesWriteTheParentsRestriction)
{
    GuardsWorld w(DeviceRole::familyChild, true, true);
    ASSERT_TRUE(w.pins.setPin("1234"));
    std::unique_ptr<RuzavToggleSheetModel> sheet(openSheet(w, "riskyWords"));
    EXPECT_TRUE(sheet->controlsEnabled());

    sheet->setRuzav("risky_word_block", true);
    sheet->setRuzav("risky_word_block", false); // a second tap while the first write runs
    EXPECT_EQ(w.writeNames(), QStringList{"ruzav:risky_word_block=1"});
    EXPECT_TRUE(sheet->isOn("risky_word_block"));
    EXPECT_FALSE(sheet->pinGate()->isAsking());

    w.writes.takeFirst().done(true);
    EXPECT_EQ(w.writeNames(), QStringList{"level:block_medium_risk=0"});
    EXPECT_TRUE(sheet->pending().contains("risky_word_block")) << "until the level is written too";
    w.writes.takeFirst().done(true);
    EXPECT_TRUE(sheet->pending().isEmpty());
    EXPECT_TRUE(sheet->message().isEmpty());

    // Refused: the message, and the switch falls back to the stores (nothing synchronised yet).
    sheet->setRuzav("risky_word_block", false);
    w.writes.takeFirst().done(false);
    EXPECT_EQ(sheet->message(), "Couldn't reach Vesk ID. Try again.");
    EXPECT_FALSE(sheet->isOn("risky_word_block"));

    // A level: one write at a time too.
    sheet->selectLevel(RiskyWords::List::medium, true);
    sheet->selectLevel(RiskyWords::List::medium, true);
    EXPECT_EQ(w.writeNames(), QStringList{"level:block_medium_risk=1"});
    EXPECT_TRUE(sheet->strict());
    EXPECT_TRUE(w.events().isEmpty());
    EXPECT_TRUE(w.userGuards().isEmpty());
}

// Until the child side installs its writers, every such write is refused with the message at once.
TEST(GuardsSheet, WithoutTheChildSidesWritersTheWriteIsRefused)
{
    GuardsWorld w(DeviceRole::familyChild, true, true);
    w.env.childWriters = nullptr;
    std::unique_ptr<RuzavToggleSheetModel> sheet(openSheet(w, "vpnAndTor"));
    sheet->setRuzav("group_block_vpn_tor", true);
    EXPECT_EQ(sheet->message(), "Couldn't reach Vesk ID. Try again.");
    EXPECT_TRUE(sheet->pending().isEmpty());
    EXPECT_FALSE(sheet->isOn("group_block_vpn_tor"));
}

// On a child's Mac without the unlock nothing is written or asked: the parent is asked for.
TEST(GuardsSheet, ALockedChildsSheetAsksForTheParent)
{
    GuardsWorld w(DeviceRole::familyChild);
    std::unique_ptr<RuzavToggleSheetModel> sheet(openSheet(w, "reelsAndShorts"));
    QSignalSpy asked(sheet.get(), &RuzavToggleSheetModel::parentGateRequested);
    EXPECT_FALSE(sheet->controlsEnabled());
    sheet->setRuzav("youtube_shorts", true);
    sheet->selectLevel(RiskyWords::List::medium, true);
    EXPECT_EQ(asked.count(), 2);
    EXPECT_TRUE(w.writes.isEmpty());
    EXPECT_TRUE(w.userGuards().isEmpty());
    EXPECT_TRUE(w.events().isEmpty());

    w.unlock.adopt(QStringLiteral("parent"), 900);
    EXPECT_TRUE(sheet->controlsEnabled());
}

// The exemption editor follows the VPN guard's switch and never shows on a fleet Mac.
TEST(GuardsSheet, TheVpnEditorFollowsTheGuard)
{
    for (const DeviceRole role : {DeviceRole::personal, DeviceRole::fleet}) {
        GuardsWorld w(role);
        std::unique_ptr<RuzavToggleSheetModel> sheet(openSheet(w, "vpnAndTor"));
        EXPECT_FALSE(sheet->showsVpnEditor());
        EXPECT_FALSE(sheet->showsWordEditor());
        sheet->setRuzav("group_block_vpn_tor", true);
        EXPECT_EQ(sheet->showsVpnEditor(), role == DeviceRole::personal);
        sheet->setRuzav("group_block_vpn_tor", false);
        EXPECT_FALSE(sheet->showsVpnEditor());
    }
}
