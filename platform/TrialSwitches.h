#pragma once

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The script a trial copy runs when the relaunch helper or the root daemon opens it again: the one its
// starter named, else the trial's own (a trial run sets it for the programs it starts).
inline constexpr const char* trialScriptVariable = "VESK_TRIAL_SCRIPT";

// What a program that reopens the application (the relaunch helper, the root daemon's watcher) starts it
// with, judged from its own environment: nothing, as at login; but where that environment names a trial's
// root (VESK_ROOT) and script (VESK_TRIAL_SCRIPT), the same trial again, so that the reopened copy keeps
// the trial's folders: a copy started without --simulate never reads them.
QStringList reopenArguments(const QProcessEnvironment& environment);

// For a production start, which reads none of the environment variables that steer trial runs and
// tests (`names`): removes each from the process environment, so that no program the application starts
// sees them either, and answers the one log line naming those that were set, or nothing when none was.
std::optional<QString> setAsideTrialSwitches(const QStringList& names);

// The start time a trial's clock is given on its command line: "YYYY-MM-DDTHH:MM[:SS]", a wall-clock
// time in `zone` (the same local hour in any zone), or with "Z" or "±HH:MM" an instant. Nothing when the
// text is no such time.
std::optional<QDateTime> trialStartTime(const QString& text, const QTimeZone& zone);

} // namespace platform
