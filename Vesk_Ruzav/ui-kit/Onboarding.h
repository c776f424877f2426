#pragma once

namespace platform {
class Defaults;
}

// What the rest of the application reads of the first-run steps.
namespace Onboarding {

// Standard-defaults Boolean: false until the first-run steps are finished.
inline constexpr const char* hasCompletedOnboardingKey = "hasCompletedOnboarding";

bool hasCompletedOnboarding(const platform::Defaults& standardDefaults);

} // namespace Onboarding
