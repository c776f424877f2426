/*
 * Checks that the onboarding steps' raw strings, indexes and enum values agree with one another,
 * so a reordered, added or renamed step fails here.
 */
#include "onboarding/OnboardingStep.h"

#include <gtest/gtest.h>

TEST(OnboardingStep, RawValuesRoundTripInDeclarationOrder)
{
    const QStringList raws = onboarding_step::allRawValues();
    ASSERT_EQ(raws.size(), 15);
    EXPECT_EQ(raws.first(), "welcome_language");
    EXPECT_EQ(raws.last(), "vpn_tor_block");
    int expectedIndex = 0;
    for (OnboardingStep step : onboarding_step::allCases()) {
        EXPECT_EQ(onboarding_step::index(step), expectedIndex);
        EXPECT_EQ(onboarding_step::fromRawValue(onboarding_step::rawValue(step)), step);
        // Indexes 0 to 9 must answer false, 10 and up true.
        EXPECT_EQ(onboarding_step::isSetupStep(step), expectedIndex >= 10) << expectedIndex;
        ++expectedIndex;
    }
    // The lookup is exact: a null string, another case and a mere prefix find nothing.
    for (const QString& unknown : {QString(), QStringLiteral("Welcome_Language"), QStringLiteral("welcome")})
        EXPECT_FALSE(onboarding_step::fromRawValue(unknown).has_value()) << unknown.toStdString();
}
