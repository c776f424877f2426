#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The fifteen first-run steps in their fixed order. The order is the step index that resumption, the set
// of passed setup steps and the funnel analytics use (analytics count it from 1); the raw value is what
// "onboardingStep" stores. The flow never moves to familyLogin, fleetEnroll, featureShowcase or ageGroup:
// they matter only when a stored value names them. The last five are the setup steps.
enum class OnboardingStep {
    welcomeLanguage,
    deviceRole,
    familyLogin,
    fleetEnroll,
    featureShowcase,
    dailyAverage,
    ageGroup,
    loadingReport,
    analysisReport,
    goodNews,
    screenTime,
    notification,
    safeInternet,
    uninstallProtection,
    vpnTorBlock,
};

namespace onboarding_step {

// Every step in declaration order.
const std::array<OnboardingStep, 15>& allCases();
// "welcome_language" … "vpn_tor_block".
QString rawValue(OnboardingStep step);
// The step a stored text names; nothing for any other text (matched exactly).
std::optional<OnboardingStep> fromRawValue(const QString& raw);
// The position in declaration order, from 0.
int index(OnboardingStep step);
// The raw values of every step in order (the funnel recorder's step list).
QStringList allRawValues();
// screenTime, notification, safeInternet, uninstallProtection, vpnTorBlock.
bool isSetupStep(OnboardingStep step);

} // namespace onboarding_step
