// The login-item helper: reopens the application after it ends while a protected session runs.
#include "RelaunchHelper.h"

#include "platform/Paths.h"
#include "platform/TrialSwitches.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<HelperTarget> target = helperTargetOf(QCoreApplication::applicationFilePath());
    if (!target) {
        std::fprintf(stderr, "VeskRuzavHelper: not inside an application bundle\n");
        return 1;
    }
    // Started by the application, with its environment: a production start has removed every trial switch
    // from it, so these are the application's own folders; a trial run's are the trial's.
    const platform::Paths paths = platform::Paths::fromEnvironment();
    platform::Defaults domain(target->bundleIdentifier, paths.preferencesFile(target->bundleIdentifier));
    platform::SystemClock clock;
    platform::ProcProgramProcesses table;
    platform::SystemProcessLauncher launcher;
    RelaunchHelper helper(*target, domain, table, clock, launcher, [](int status) { QCoreApplication::exit(status); });
    // A trial run's copy is opened again as the same trial (a production start never passes the switches on).
    helper.setOpenArguments(platform::reopenArguments(QProcessEnvironment::systemEnvironment()));
    helper.setReport([](const QString& line) { std::fprintf(stderr, "VeskRuzavHelper: %s\n", qPrintable(line)); });
    return QCoreApplication::exec();
}
