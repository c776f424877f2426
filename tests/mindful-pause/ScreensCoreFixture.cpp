// Weak stand-ins for the members of the pause coordinator and the statistics that the area's type
// registrations reach, so that the screens' tests link before those classes are implemented. The
// linker prefers the real definitions wherever they are linked; none of these runs in the tests.
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseStats.h"

#define VESK_WEAK __attribute__((weak))

VESK_WEAK MindfulPauseCoordinator::~MindfulPauseCoordinator() = default;
VESK_WEAK QString MindfulPauseCoordinator::app() const { return {}; }
VESK_WEAK int MindfulPauseCoordinator::attempts() const { return 0; }
VESK_WEAK int MindfulPauseCoordinator::seconds() const { return 0; }
VESK_WEAK bool MindfulPauseCoordinator::isPreview() const { return false; }
VESK_WEAK void MindfulPauseCoordinator::letGo() {}
VESK_WEAK void MindfulPauseCoordinator::continueToApp() {}
VESK_WEAK QString MindfulPauseCoordinator::minutesLabel(int) { return {}; }
VESK_WEAK QString MindfulPauseCoordinator::durationLabel(int) { return {}; }
VESK_WEAK MindfulPauseStats::~MindfulPauseStats() = default;
