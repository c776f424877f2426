#include "safe-internet/SafeInternetMachine.h"
#include "safe-internet/SafeInternetStrictRule.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using Mode = SafeInternetMode;

namespace {

std::optional<bool> open() { return true; }
std::optional<bool> captive() { return false; }
std::optional<bool> silent() { return std::nullopt; }

SafeInternetProbes probes(bool vesk, std::optional<bool> apple, bool fallback)
{
    return {vesk, apple, fallback};
}

QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 1, day), QTime(hour, minute, second), QTimeZone::utc());
}

} // namespace

TEST(SafeInternetProbes, PackedForm)
{
    EXPECT_EQ(probes(true, open(), false).packed(), 0x00101u);
    EXPECT_EQ(probes(false, captive(), true).packed(), 0x10000u);
    EXPECT_EQ(probes(false, silent(), false).packed(), 0x00200u);
    for (bool vesk : {false, true})
        for (auto apple : {open(), captive(), silent()})
            for (bool fallback : {false, true})
                EXPECT_EQ(SafeInternetProbes::unpacked(probes(vesk, apple, fallback).packed()), probes(vesk, apple, fallback));
}

// Every row and column of the decision table; "open" is checked both with the page answering and with
// no answer at all.
TEST(SafeInternetMachine, WantedModeTable)
{
    struct Row {
        bool vesk, fallback, strict;
        Mode open, captiveLeft, captiveUsed;
    };
    const Row rows[] = {
        {true, false, false, Mode::active, Mode::active, Mode::active},
        {true, true, true, Mode::active, Mode::active, Mode::active},
        {false, false, false, Mode::portal, Mode::portal, Mode::portal},
        {false, false, true, Mode::active, Mode::portal, Mode::active},
        {false, true, false, Mode::veskDown, Mode::portal, Mode::portal},
        {false, true, true, Mode::veskDown, Mode::portal, Mode::veskDown},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "vesk " << r.vesk << " fallback " << r.fallback << " strict " << r.strict);
        EXPECT_EQ(SafeInternetMachine::wantedMode(probes(r.vesk, open(), r.fallback), r.strict, 0), r.open);
        EXPECT_EQ(SafeInternetMachine::wantedMode(probes(r.vesk, silent(), r.fallback), r.strict, 1799), r.open);
        EXPECT_EQ(SafeInternetMachine::wantedMode(probes(r.vesk, captive(), r.fallback), r.strict, 1799.5), r.captiveLeft);
        EXPECT_EQ(SafeInternetMachine::wantedMode(probes(r.vesk, captive(), r.fallback), r.strict, 1800), r.captiveUsed);
    }
}

TEST(SafeInternetMachine, ChangesNeedTwoConsecutiveTicks)
{
    // Resolver and fallback down, not strict: pending on the first tick, switched on the second.
    SafeInternetMachine m;
    EXPECT_FALSE(m.decide(probes(false, open(), false), false));
    EXPECT_EQ(m.pending, Mode::portal);
    EXPECT_EQ(m.streak, 1);
    EXPECT_EQ(m.mode, Mode::active);
    EXPECT_TRUE(m.decide(probes(false, open(), false), false));
    EXPECT_EQ(m.mode, Mode::portal);
    EXPECT_EQ(m.streak, 0);
    EXPECT_EQ(m.pending, std::nullopt);

    // Strict with no portal: the wanted mode is active, so it never leaves active.
    SafeInternetMachine strict;
    for (auto apple : {open(), silent(), open()})
        EXPECT_FALSE(strict.decide(probes(false, apple, false), true));
    EXPECT_EQ(strict, SafeInternetMachine());

    // Wanting portal, veskDown, portal: each restarts the count, nothing switches.
    SafeInternetMachine flapping;
    EXPECT_FALSE(flapping.decide(probes(false, captive(), true), false));
    EXPECT_FALSE(flapping.decide(probes(false, open(), true), false));
    EXPECT_EQ(flapping.pending, Mode::veskDown);
    EXPECT_EQ(flapping.streak, 1);
    EXPECT_FALSE(flapping.decide(probes(false, captive(), true), false));
    EXPECT_EQ(flapping.pending, Mode::portal);
    EXPECT_EQ(flapping.streak, 1);
    EXPECT_EQ(flapping.mode, Mode::active);

    // Wanting the current mode again clears the waiting change.
    EXPECT_FALSE(flapping.decide(probes(true, silent(), false), false));
    EXPECT_EQ(flapping.pending, std::nullopt);
    EXPECT_EQ(flapping.streak, 0);

    // Strict portal time: allowed while the allowance lasts, then the fallback or filtering stays.
    SafeInternetMachine allowance;
    allowance.spent = 1799.5;
    allowance.decide(probes(false, captive(), true), true);
    EXPECT_TRUE(allowance.decide(probes(false, captive(), true), true));
    EXPECT_EQ(allowance.mode, Mode::portal);
    allowance.spent = 1800;
    allowance.decide(probes(false, captive(), true), true);
    EXPECT_TRUE(allowance.decide(probes(false, captive(), true), true));
    EXPECT_EQ(allowance.mode, Mode::veskDown);
}

TEST(SafeInternetMachine, LaunchRuleAndCorrection)
{
    // After a relaunch in veskDown, one tick that finds the resolver answering restores active.
    SafeInternetMachine m;
    m.mode = Mode::veskDown;
    m.applyLaunchRule();
    EXPECT_EQ(m.pending, Mode::active);
    EXPECT_EQ(m.streak, 1);
    EXPECT_TRUE(m.decide(probes(true, silent(), false), false));
    EXPECT_EQ(m.mode, Mode::active);

    // In active the rule asks for nothing.
    SafeInternetMachine active;
    active.applyLaunchRule();
    EXPECT_EQ(active, SafeInternetMachine());

    // The configuration shows another mode: taken, the waiting change dropped; the same mode keeps it.
    SafeInternetMachine waiting;
    waiting.decide(probes(false, open(), true), false);
    waiting.correctMode(Mode::active);
    EXPECT_EQ(waiting.pending, Mode::veskDown);
    waiting.correctMode(Mode::portal);
    EXPECT_EQ(waiting.mode, Mode::portal);
    EXPECT_EQ(waiting.pending, std::nullopt);
    EXPECT_EQ(waiting.streak, 0);
}

TEST(SafeInternetMachine, PortalTimeAccrual)
{
    const QTimeZone utc = QTimeZone::utc();
    SafeInternetMachine m;
    m.accruePortalTime(at(5, 9), utc);
    EXPECT_EQ(m.day, at(5, 0));
    EXPECT_EQ(m.spent, 0);
    EXPECT_EQ(m.lastTick, at(5, 9));

    // Outside portal mode nothing is counted, but the tick is remembered.
    m.accruePortalTime(at(5, 9, 1), utc);
    EXPECT_EQ(m.spent, 0);

    m.mode = Mode::portal;
    m.accruePortalTime(at(5, 9, 2), utc);
    EXPECT_EQ(m.spent, 60);
    m.accruePortalTime(at(5, 9, 12), utc); // a 10-minute gap counts 90 seconds
    EXPECT_EQ(m.spent, 150);
    m.accruePortalTime(at(5, 9, 12, 30), utc);
    EXPECT_EQ(m.spent, 180);
    m.lastTick = at(5, 10);                // a last tick in the future adds nothing
    m.accruePortalTime(at(5, 9, 13), utc);
    EXPECT_EQ(m.spent, 180);
    EXPECT_EQ(m.lastTick, at(5, 9, 13));

    // The first accrual after local midnight starts a new day (the gap itself is counted on it).
    m.accruePortalTime(at(6, 0, 0, 30), utc);
    EXPECT_EQ(m.day, at(6, 0));
    EXPECT_EQ(m.spent, 90);

    // Clock set back: a stored day exactly one day ahead is kept; more than one day ahead resets.
    SafeInternetMachine back;
    back.day = at(6, 0);
    back.spent = 500;
    back.accruePortalTime(at(5, 12), utc);
    EXPECT_EQ(back.day, at(6, 0));
    EXPECT_EQ(back.spent, 500);
    back.day = at(7, 0);
    back.accruePortalTime(at(5, 12), utc);
    EXPECT_EQ(back.day, at(5, 0));
    EXPECT_EQ(back.spent, 0);

    // The day is the local one.
    const QTimeZone plusTwo(2 * 3600);
    SafeInternetMachine local;
    local.accruePortalTime(at(5, 23), plusTwo);
    EXPECT_EQ(local.day, QDateTime(QDate(2026, 1, 6), QTime(0, 0), plusTwo));
}

TEST(SafeInternetStrictRule, GuardsAndRole)
{
    TestPlatform t;
    QSet<QString> org, user;
    SafeInternetStrictRule rule(DeviceRoleStore(t->keychain()), [&] { return org; }, [&] { return user; });
    EXPECT_FALSE(rule.isStrict());
    user.insert("dns_change_prevention");
    EXPECT_TRUE(rule.isStrict());
    user.clear();
    org.insert("dns_change_prevention");
    EXPECT_TRUE(rule.dnsChangePrevention());
    org.clear();
    for (DeviceRole role : {DeviceRole::familyChild, DeviceRole::fleet}) {
        DeviceRoleStore(t->keychain()).write(role);
        EXPECT_TRUE(rule.isStrict());
        EXPECT_FALSE(rule.dnsChangePrevention());
    }
    DeviceRoleStore(t->keychain()).write(DeviceRole::personal);
    EXPECT_FALSE(rule.isStrict());
}
