/*
 * Checks which time, zone and restrictions a ManagedScreenContext takes from its Reach, and that
 * an edit put behind the PIN does not run when the Reach holds nothing but a clock.
 */
#include "managed/ManagedScreenContext.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

TEST(ManagedScreenContext, JudgesByTheTrustedTimeInTheClocksZoneUnlessGivenOthers)
{
    TestPlatform t;
    ManagedScreenContext::Reach reach;
    reach.clock = &t.clock();
    ManagedScreenContext plain(reach);
    EXPECT_EQ(plain.now(), t.clock().now());
    EXPECT_EQ(plain.zone(), t.clock().timeZone());
    EXPECT_TRUE(plain.restrictions().isEmpty());

    const QDateTime trusted = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    // The clock stays set, so the checks below show that a given time and zone win over it.
    reach.now = [trusted] { return trusted; };
    reach.zone = QTimeZone("Europe/Berlin");
    ManagedScreenContext given(reach);
    EXPECT_EQ(given.now(), trusted);
    EXPECT_EQ(given.zone(), QTimeZone("Europe/Berlin"));
}

TEST(ManagedScreenContext, WithoutAPinGateAWeakeningEditIsDropped)
{
    TestPlatform t;
    ManagedScreenContext::Reach reach;
    reach.clock = &t.clock();
    ManagedScreenContext context(reach);
    bool ran = false;
    context.behindPin([&] { ran = true; });
    EXPECT_FALSE(ran);
}
