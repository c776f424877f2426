#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

#include <QString>

namespace platform {
class JobRegistry;
class SystemdUnitControl;
} // namespace platform

// The root daemon's command line. Only the first argument counts: `install`, `install-units`,
// `remove-units`, `watch` or `dns` runs that verb (its status is the exit status); anything else (or a
// verb this program was given no action for) writes the usage line to `err` and gives 2.
struct RuzavVerbs {
    std::function<int()> install;
    std::function<int()> watch;
    std::function<int()> dns;
    std::function<int()> installUnits;
    std::function<int()> removeUnits;
};

int runRuzavCommand(const QStringList& arguments, QTextStream& err, const RuzavVerbs& verbs);

// The application's daemon job while systemd runs the daemon's units: a job property list at `plistPath`
// (label RuzavPaths::appJobLabel) loaded into `jobs` while the units are installed, as the service
// manager keeps the application's job on the system the guard was made for. The guard looks for that
// job, and without it would take protection for switched off and remove itself.
struct RuzavApplicationJob {
    platform::JobRegistry& jobs;
    QString plistPath;
};

// `install-units`: the install verb (`install`, its status returned when it fails), the application's
// job recorded (when `job` is given), then the daemon's units for `program` (the daemon's own copy that
// install made) written, enabled and started through `units` (the job taken out again when they fail).
// 0, or 1 with a line on `err`.
int runInstallUnits(const std::function<int()>& install, const QString& program,
                    const platform::SystemdUnitControl& units, QTextStream& err,
                    const RuzavApplicationJob* job = nullptr);
// `remove-units`: the units stopped, disabled and removed, and the application's job with them (when
// `job` is given). 0, or 1 with a line on `err`.
int runRemoveUnits(const platform::SystemdUnitControl& units, QTextStream& err,
                   const RuzavApplicationJob* job = nullptr);
