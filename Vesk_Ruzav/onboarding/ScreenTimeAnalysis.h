#pragma once

#include <QString>

#include <array>
#include <optional>

// The daily screen time on this computer the user reports, as one of four ranges.
class ScreenTimeRange {
public:
    enum Value { underThree, threeToSix, sixToNine, moreThanNine };

    constexpr ScreenTimeRange(Value value)
        : m_value(value)
    {
    }
    constexpr Value value() const { return m_value; }

    static const std::array<ScreenTimeRange, 4>& allCases();
    // Exactly one of "underThree", "threeToSix", "sixToNine", "moreThanNine"; nothing for any other text.
    static std::optional<ScreenTimeRange> fromRawValue(const QString& raw);
    QString rawValue() const;
    // The English label ("Under 3 hours", "3-6 hours", ...): a text key on screen, sent as it is in events.
    QString label() const;
    // The hours a day the range stands for, as a share of the 16 waking hours.
    double shareOfWakingHours() const;

    friend constexpr bool operator==(ScreenTimeRange a, ScreenTimeRange b) { return a.m_value == b.m_value; }

private:
    Value m_value;
};

// The user's age, as one of four groups.
class AgeGroup {
public:
    enum Value { under25, age25to40, age40to60, over60 };

    constexpr AgeGroup(Value value)
        : m_value(value)
    {
    }
    constexpr Value value() const { return m_value; }

    static const std::array<AgeGroup, 4>& allCases();
    // Exactly one of "under25", "age25to40", "age40to60", "over60"; nothing for any other text.
    static std::optional<AgeGroup> fromRawValue(const QString& raw);
    QString rawValue() const;
    // "Under 25", "25 - 40", "40 - 60", "Over 60".
    QString label() const;
    // The waking years of life the group has ahead of it.
    int remainingYears() const;

    friend constexpr bool operator==(AgeGroup a, AgeGroup b) { return a.m_value == b.m_value; }

private:
    Value m_value;
};

// The first-run report's three numbers, from the two answers.
struct ScreenTimeAnalysis {
    // Whole 16-hour waking days the range adds up to in a year of 365 days.
    int daysThisYear = 0;
    // Whole years of the remaining waking life spent at the screen.
    int yearsOnPhoneLifetime = 0;
    // The years the product can give back; never less than 3.
    int yearsSavedWithVesk = 0;

    static ScreenTimeAnalysis compute(ScreenTimeRange range, AgeGroup age);

    bool operator==(const ScreenTimeAnalysis&) const = default;
};
