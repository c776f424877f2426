/*
 * Pins the screen-time figures and the texts of the two answers they are computed from. One test
 * runs compute over the full table of range and age pairs; the other takes both answer types
 * through their raw values and labels and back, then feeds the parsers text they must refuse.
 */
#include "onboarding/ScreenTimeAnalysis.h"

#include <gtest/gtest.h>

TEST(ScreenTimeAnalysis, AllSixteenAnswerPairs)
{
    using R = ScreenTimeRange;
    using A = AgeGroup;
    // The days depend on the range alone (34, 102, 171 or 228), while the lifetime years also fall
    // with age: three to six hours gives 17 under 25 but 3 over 60.
    const struct {
        R range;
        A age;
        ScreenTimeAnalysis expected;
    } cases[] = {
        {R::underThree, A::under25, {34, 5, 3}},     {R::underThree, A::age25to40, {34, 4, 3}},
        {R::underThree, A::age40to60, {34, 2, 3}},   {R::underThree, A::over60, {34, 1, 3}},
        {R::threeToSix, A::under25, {102, 17, 10}},  {R::threeToSix, A::age25to40, {102, 13, 7}},
        {R::threeToSix, A::age40to60, {102, 8, 5}},  {R::threeToSix, A::over60, {102, 3, 3}},
        {R::sixToNine, A::under25, {171, 29, 22}},   {R::sixToNine, A::age25to40, {171, 22, 16}},
        {R::sixToNine, A::age40to60, {171, 14, 11}}, {R::sixToNine, A::over60, {171, 5, 4}},
        {R::moreThanNine, A::under25, {228, 38, 31}}, {R::moreThanNine, A::age25to40, {228, 30, 24}},
        {R::moreThanNine, A::age40to60, {228, 18, 15}}, {R::moreThanNine, A::over60, {228, 7, 6}},
    };
    for (const auto& c : cases) {
        const ScreenTimeAnalysis a = ScreenTimeAnalysis::compute(c.range, c.age);
        // Names the pair in a failure message, since all sixteen share the same three checks.
        SCOPED_TRACE(c.range.rawValue().toStdString() + " " + c.age.rawValue().toStdString());
        EXPECT_EQ(a.daysThisYear, c.expected.daysThisYear);
        EXPECT_EQ(a.yearsOnPhoneLifetime, c.expected.yearsOnPhoneLifetime);
        EXPECT_EQ(a.yearsSavedWithVesk, c.expected.yearsSavedWithVesk);
    }
}

TEST(ScreenTimeAnalysis, RawValuesAndLabels)
{
    QStringList raws, labels;
    for (ScreenTimeRange range : ScreenTimeRange::allCases()) {
        raws << range.rawValue();
        labels << range.label();
        EXPECT_EQ(ScreenTimeRange::fromRawValue(range.rawValue()), range);
    }
    for (AgeGroup age : AgeGroup::allCases()) {
        raws << age.rawValue();
        labels << age.label();
        EXPECT_EQ(AgeGroup::fromRawValue(age.rawValue()), age);
    }
    // The lists are compared in order, so reordering allCases() fails here as much as renaming a
    // value does.
    EXPECT_EQ(raws, QStringList({"underThree", "threeToSix", "sixToNine", "moreThanNine", "under25", "age25to40",
                                 "age40to60", "over60"}));
    EXPECT_EQ(labels, QStringList({"Under 3 hours", "3-6 hours", "6-9 hours", "More than 9 hours", "Under 25",
                                   "25 - 40", "40 - 60", "Over 60"}));
    // Near misses: wrong case, a label in place of a raw value, empty text and a trailing space.
    // Both parsers must refuse each one, so matching is exact and nothing is trimmed.
    for (const char* text : {"UnderThree", "underthree", "3-6 hours", "", "Under25", "25 - 40", "over60 "}) {
        EXPECT_FALSE(ScreenTimeRange::fromRawValue(QString::fromLatin1(text))) << text;
        EXPECT_FALSE(AgeGroup::fromRawValue(QString::fromLatin1(text))) << text;
    }
}
