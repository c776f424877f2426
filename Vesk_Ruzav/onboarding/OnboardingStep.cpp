/*
 * Translates the first-run steps to and from their stored texts and positions. One table feeds the
 * lists and both conversions, and the numeric value of a step doubles as its row, so the enum and
 * the table must keep the same order.
 */
#include "onboarding/OnboardingStep.h"

namespace onboarding_step {

namespace {

struct Entry {
    OnboardingStep step;
    const char* raw;
};

// Row i must hold the step whose enum value is i: screenTime is 10, so entries[10] is
// "screen_time". A missing row would still compile and leave a null text at the end. Changing a
// text makes values already stored under it unrecognised.
constexpr std::array<Entry, 15> entries{{
    {OnboardingStep::welcomeLanguage, "welcome_language"},
    {OnboardingStep::deviceRole, "device_role"},
    {OnboardingStep::familyLogin, "family_login"},
    {OnboardingStep::fleetEnroll, "fleet_enroll"},
    {OnboardingStep::featureShowcase, "feature_showcase"},
    {OnboardingStep::dailyAverage, "daily_average"},
    {OnboardingStep::ageGroup, "age_group"},
    {OnboardingStep::loadingReport, "loading_report"},
    {OnboardingStep::analysisReport, "analysis_report"},
    {OnboardingStep::goodNews, "good_news"},
    {OnboardingStep::screenTime, "screen_time"},
    {OnboardingStep::notification, "notification"},
    {OnboardingStep::safeInternet, "safe_internet"},
    {OnboardingStep::uninstallProtection, "uninstall_protection"},
    {OnboardingStep::vpnTorBlock, "vpn_tor_block"},
}};

} // namespace

const std::array<OnboardingStep, 15>& allCases()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::array<OnboardingStep, 15> cases = [] {
        std::array<OnboardingStep, 15> result{};
        for (std::size_t i = 0; i < entries.size(); ++i)
            result[i] = entries[i].step;
        return result;
    }();
    return cases;
}

QString rawValue(OnboardingStep step)
{
    // The row is taken without a range check, so the step must be a declared one.
    return QString::fromLatin1(entries[static_cast<std::size_t>(index(step))].raw);
}

std::optional<OnboardingStep> fromRawValue(const QString& raw)
{
    for (const Entry& entry : entries) {
        if (raw == QLatin1String(entry.raw))
            return entry.step;
    }
    return std::nullopt;
}

int index(OnboardingStep step)
{
    return static_cast<int>(step);
}

QStringList allRawValues()
{
    QStringList result;
    for (const Entry& entry : entries)
        result.append(QString::fromLatin1(entry.raw));
    return result;
}

bool isSetupStep(OnboardingStep step)
{
    // Holds only while the setup steps, 10 to 14, stay last in the enum.
    return index(step) >= index(OnboardingStep::screenTime);
}

} // namespace onboarding_step
