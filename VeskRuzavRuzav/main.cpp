#include "RuzavCommand.h"
#include "RuzavDaemon.h"
#include "SafeInternetService.h"

#include "platform/Clock.h"
#include "platform/CodeSignature.h"
#include "platform/Paths.h"
#include "platform/SystemdServiceManager.h"
#include "platform/TrialSwitches.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QSslCertificate>
#include <QTextStream>

#include <cstdio>

namespace {

// Trial runs only: the fake resolver the machine allows besides its configuration, and its test CA.
constexpr const char* trialResolverVariable = "VESK_DNS_TRIAL_RESOLVER";
constexpr const char* trialCaVariable = "VESK_DNS_TRIAL_CA";

} // namespace

// The fixed places live under the platform root (VESK_ROOT for tests and trial runs): root's own
// environment, set by whoever starts root, never by the user the daemon guards. The console user is
// logind's, or the seat file under that root when one is set; a trial's application is opened again as
// that trial, and the dns service takes a trial's fake resolver and its CA only then.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const platform::Paths paths = platform::Paths::fromEnvironment();
    const bool underRoot = !qEnvironmentVariable(platform::Paths::rootVariable).isEmpty();
    const QString seatFile = underRoot ? paths.fixed(QString::fromLatin1(RuzavPaths::seatFile))
                                       : QString::fromLatin1(RuzavPaths::seatFile);
    platform::JobRegistry jobs(paths.fixed(QString::fromLatin1(RuzavPaths::jobRegistryFolder)));
    RuzavSystem system = RuzavSystem::real(seatFile, platform::reopenArguments(QProcessEnvironment::systemEnvironment()));
    // The machine's systemd runs the daemon's units; a trial's root has none.
    const auto systemd = [underRoot]() -> std::optional<platform::SystemdUnitControl> {
        if (underRoot || !platform::systemdIsRunning(QDBusConnection::systemBus()))
            return std::nullopt;
        return platform::SystemdUnitControl({});
    };
    system.removeUnits = [&systemd, &err] {
        if (const auto units = systemd())
            runRemoveUnits(*units, err);
    };
    RuzavDaemon daemon(RuzavPaths::under(paths), jobs, system, RuzavTrustRule::forThisProcess(),
                       platform::builtInSigningPublicKey());
    // Under systemd the application's job is a record beside the guard's, kept while the units are.
    const RuzavApplicationJob applicationJob{
        jobs, QFileInfo(daemon.paths().ruzavdPlist).path() + QStringLiteral("/") + QString::fromLatin1(RuzavPaths::appJobLabel)
                  + QStringLiteral(".plist")};

    const auto install = [&] { return daemon.install(QCoreApplication::applicationFilePath(), err); };
    const auto noSystemd = [&err](const char* verb) {
        err << "ruzav: " << verb << ": systemd does not run this machine" << Qt::endl;
        return 1;
    };
    const RuzavVerbs verbs{
        install,
        [&] {
            // Without its configuration the watcher has nothing to guard: a non-zero exit lets its
            // supervisor start it again, and the next start reads the file again.
            if (!daemon.startWatching()) {
                err << "ruzav: watch: cannot read " << daemon.paths().config << Qt::endl;
                return 1;
            }
            platform::SystemClock clock;
            RuzavWatchLoop loop(daemon, clock, [](int status) { QCoreApplication::exit(status); });
            return QCoreApplication::exec();
        },
        [&] {
            // The machine itself, or a trial's root; a production start reads none of the trial switches.
            SafeInternetServiceOptions options;
            options.seatFile = seatFile;
            if (underRoot) {
                options.root = paths.systemRoot();
                // A trial's scratch root has no name-resolution services of its own: the machine's
                // systemd-resolved and NetworkManager are neither asked nor reloaded for it.
                if (QDir::cleanPath(options.root) != QLatin1String("/")) {
                    const auto no = [] { return false; };
                    options.resolverSystem = ResolverSystem{no, no, no, no};
                }
                const QUrl resolver(qEnvironmentVariable(trialResolverVariable));
                if (resolver.isValid() && !resolver.isEmpty())
                    options.trialResolvers << DohUpstream{resolver, {}};
                const QString caFile = qEnvironmentVariable(trialCaVariable);
                if (!caFile.isEmpty())
                    options.trialCaCertificates = QSslCertificate::fromPath(caFile);
            } else if (const auto line = platform::setAsideTrialSwitches({QString::fromLatin1(trialResolverVariable),
                                                                          QString::fromLatin1(trialCaVariable)})) {
                err << "ruzav: dns: " << *line << Qt::endl;
            }
            return runSafeInternetService(options, err);
        },
        [&] {
            // The units run the daemon's own copy, which install puts in a folder only root can write.
            const auto units = systemd();
            return units ? runInstallUnits(install, daemon.paths().daemonCopy, *units, err, &applicationJob)
                         : noSystemd("install-units");
        },
        [&] {
            const auto units = systemd();
            if (!units)
                return noSystemd("remove-units");
            const int status = runRemoveUnits(*units, err, &applicationJob);
            // The units' removal stopped the guard before it could see the application's job gone and
            // remove itself: its files go now, as its own removal would take them.
            if (status == 0)
                daemon.removeGuardFiles();
            return status;
        },
    };
    return runRuzavCommand(QCoreApplication::arguments().mid(1), err, verbs);
}
