#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Set by a trial run for the programs it starts: the script it runs. The relaunch helper opens a trial
// copy again with it, so that the reopened copy keeps the trial's root.
inline constexpr const char* trialScriptVariable = "VESK_TRIAL_SCRIPT";

// For a production start, which reads none of the environment variables that steer trial runs and
// tests (`names`): removes each from the process environment, so that no program the application starts
// sees them either, and answers the one log line naming those that were set, or nothing when none was.
std::optional<QString> setAsideTrialSwitches(const QStringList& names);

} // namespace platform
