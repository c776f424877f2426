#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace platform {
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

// `install-units`: the install verb (`install`, its status returned when it fails), then the daemon's
// units for `program` (the daemon's own copy that install made) written, enabled and started through
// `units`. 0, or 1 with a line on `err`.
int runInstallUnits(const std::function<int()>& install, const QString& program,
                    const platform::SystemdUnitControl& units, QTextStream& err);
// `remove-units`: the units stopped, disabled and removed. 0, or 1 with a line on `err`.
int runRemoveUnits(const platform::SystemdUnitControl& units, QTextStream& err);
