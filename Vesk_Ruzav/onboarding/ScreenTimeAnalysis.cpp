/*
 * Turns two questionnaire answers, a screen-time range and an age group, into the whole-number
 * figures of the first-run report. An enum value is used directly as the index of its row in a
 * constant table, so enumerators and rows must keep the same order. Text comes in through
 * fromRawValue and goes out through rawValue and label, while compute needs only the numeric
 * columns.
 */
#include "onboarding/ScreenTimeAnalysis.h"

namespace {

struct RangeEntry {
    const char* raw;
    const char* label;
    double hoursADay;
};

constexpr RangeEntry ranges[] = {
    {"underThree", "Under 3 hours", 1.5},
    {"threeToSix", "3-6 hours", 4.5},
    {"sixToNine", "6-9 hours", 7.5},
    {"moreThanNine", "More than 9 hours", 10},
};

struct AgeEntry {
    const char* raw;
    const char* label;
    int remainingYears;
};

constexpr AgeEntry ages[] = {
    {"under25", "Under 25", 62},
    {"age25to40", "25 - 40", 48},
    {"age40to60", "40 - 60", 30},
    {"over60", "Over 60", 12},
};

constexpr double wakingHours = 16;
constexpr double daysInYear = 365;
// The share of the remaining years that does not count toward the years given back.
constexpr double keptShare = 0.125;
constexpr int fewestYearsSaved = 3;
constexpr int leastYearsToShow = 4;

} // namespace

const std::array<ScreenTimeRange, 4>& ScreenTimeRange::allCases()
{
    static constexpr std::array<ScreenTimeRange, 4> all{underThree, threeToSix, sixToNine, moreThanNine};
    return all;
}

std::optional<ScreenTimeRange> ScreenTimeRange::fromRawValue(const QString& raw)
{
    for (ScreenTimeRange range : allCases()) {
        if (raw == range.rawValue())
            return range;
    }
    return std::nullopt;
}

QString ScreenTimeRange::rawValue() const
{
    return QString::fromLatin1(ranges[m_value].raw);
}

QString ScreenTimeRange::label() const
{
    return QString::fromLatin1(ranges[m_value].label);
}

double ScreenTimeRange::shareOfWakingHours() const
{
    return ranges[m_value].hoursADay / wakingHours;
}

const std::array<AgeGroup, 4>& AgeGroup::allCases()
{
    static constexpr std::array<AgeGroup, 4> all{under25, age25to40, age40to60, over60};
    return all;
}

std::optional<AgeGroup> AgeGroup::fromRawValue(const QString& raw)
{
    for (AgeGroup age : allCases()) {
        if (raw == age.rawValue())
            return age;
    }
    return std::nullopt;
}

QString AgeGroup::rawValue() const
{
    return QString::fromLatin1(ages[m_value].raw);
}

QString AgeGroup::label() const
{
    return QString::fromLatin1(ages[m_value].label);
}

int AgeGroup::remainingYears() const
{
    return ages[m_value].remainingYears;
}

ScreenTimeAnalysis ScreenTimeAnalysis::compute(ScreenTimeRange range, AgeGroup age)
{
    const double share = range.shareOfWakingHours();
    const double remaining = age.remainingYears();
    ScreenTimeAnalysis analysis;
    analysis.daysThisYear = static_cast<int>(daysInYear * share);
    analysis.yearsOnPhoneLifetime = static_cast<int>(share * remaining);
    // With 6-9 hours at 25 - 40 the share is 7.5 / 16 = 0.46875: 171 days, 22 years (22.5 cut
    // down), less 6, gives 16. Both terms are cut to whole years before the subtraction, so moving
    // a cast can shift the result by one.
    const int d = analysis.yearsOnPhoneLifetime - static_cast<int>(remaining * keptShare);
    // The difference can be zero or negative: under 3 hours at under 25 gives 5 - 7 = -2, which
    // becomes 3.
    analysis.yearsSavedWithVesk = d >= leastYearsToShow ? d : fewestYearsSaved;
    return analysis;
}
