/*
 * Reads the flag from the given defaults on each call, without caching it.
 */
#include "ui-kit/Onboarding.h"

#include "platform/Defaults.h"

namespace Onboarding {

bool hasCompletedOnboarding(const platform::Defaults& standardDefaults)
{
    return standardDefaults.boolValue(QString::fromLatin1(hasCompletedOnboardingKey));
}

} // namespace Onboarding
