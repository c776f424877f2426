// The application's entry: builds the composition root and runs the event loop.
#include "app/SystemQuitRequests.h"
#include "app/TrialRun.h"
#include "app/TrialRunOptions.h"
#include "app/VeskRuzavMacApp.h"
#include "account/AppLookupAddress.h"
#include "backend/AccountServiceAddress.h"
#include "prayer/PrayerDataAddress.h"
#include "safe-internet/Resolver.h"
#include "platform/Console.h"
#include "platform/LogRules.h"
#include "platform/MediaBackend.h"
#include "platform/X11Desktop.h"
#include "platform/Paths.h"
#include "platform/ProgramProcesses.h"
#include "platform/Platform.h"
#include "platform/ServicesConfiguration.h"
#include "platform/SingleInstance.h"
#include "platform/SoundPlayer.h"
#include "platform/TrialSwitches.h"
#include "platform/XdgDesktopIntegration.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeZone>
#include <QUrl>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <variant>

namespace {

// The start-up figure of the benchmarks, in trial runs: with VESK_TIME_FIRST_FRAME set to the moment the
// process was launched (milliseconds since the epoch), the application prints the time from then to the
// main window's first frame and quits. Without it nothing changes.
void timeFirstFrame(QQuickWindow* window)
{
    bool ok = false;
    const qint64 launchedAt = qEnvironmentVariable(TrialRun::firstFrameVariable).toLongLong(&ok);
    if (!ok || !window)
        return;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [launchedAt] {
            std::printf("first frame: %lld ms after launch\n",
                        static_cast<long long>(QDateTime::currentMSecsSinceEpoch() - launchedAt));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
}

} // namespace

int main(int argc, char** argv)
{
    // Before the web engine starts, which would otherwise dump its set-up.
    platform::installDefaultLogRules();
    // Before anything could make a player.
    platform::media::chooseBackend();
    QtWebEngineQuick::initialize();
    // The application's own windows (the shield above all) must be stacked with the applications it
    // blocks, which it sees through the X server: on a Wayland session with XWayland it draws there too.
    platform::preferX11Windows();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vesk Redav"));
    QApplication::setOrganizationDomain(QStringLiteral("quorle.com"));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption simulate(
        QStringLiteral("simulate"),
        QStringLiteral("Run a trial: drive the simulated session from <script> (keychain in memory, every folder "
                       "under VESK_ROOT or a temporary folder)."),
        QStringLiteral("script"));
    parser.addOption(simulate);
    const QCommandLineOption realRelaunchHelper(
        QStringLiteral("real-relaunch-helper"),
        QStringLiteral("With --simulate: a protected session starts the bundle's own relaunch helper program, as "
                       "the application does outside trial runs."));
    parser.addOption(realRelaunchHelper);
    const QCommandLineOption realDesktop(
        QStringLiteral("real-desktop"),
        QStringLiteral("With --simulate: the run sees and steers the real X11 desktop's applications and windows, as "
                       "the application does outside trial runs, instead of a simulated session."));
    parser.addOption(realDesktop);
    const QCommandLineOption startAt(
        QStringLiteral("start-at"),
        QStringLiteral("With --simulate: the trial's clock starts at <time> (YYYY-MM-DDTHH:MM[:SS], this machine's "
                       "wall-clock time, or with Z or an offset an instant) and runs on from there, so that the run "
                       "gives the same dates and hours whenever it is started."),
        QStringLiteral("time"));
    parser.addOption(startAt);
    const QCommandLineOption dnsDaemonSocket(
        QStringLiteral("dns-daemon-socket"),
        QStringLiteral("With --simulate: the run's DNS configuration is the one the Safe Internet daemon keeps behind "
                       "the control socket <path> (as the application's is), instead of a simulated one."),
        QStringLiteral("path"));
    parser.addOption(dnsDaemonSocket);
    const QCommandLineOption safeInternetResolver(
        QStringLiteral("safe-internet-resolver"),
        QStringLiteral("With --simulate: every filtering level names the DNS-over-HTTPS resolver at <url> (https on "
                       "this machine) instead of the real network's."),
        QStringLiteral("url"));
    parser.addOption(safeInternetResolver);
    parser.addPositionalArgument(QStringLiteral("url"),
                                 QStringLiteral("An address in the application's own scheme (a sign-in callback)."),
                                 QStringLiteral("[url]"));
    parser.process(app);

    const auto bundleIdentifier = QString::fromLatin1(VeskRuzavMacApp::bundleIdentifier);
    std::optional<QUrl> launchURL;
    if (const QStringList positional = parser.positionalArguments(); !positional.isEmpty()) {
        const QUrl url(positional.first(), QUrl::StrictMode);
        if (url.isValid() && !url.isRelative())
            launchURL = url;
    }

    if (!parser.isSet(simulate)) {
        // The environment steers trial runs and tests only: this copy keeps the user's own folders and the
        // account service's own address, and the programs it starts never see the switches either.
        if (const std::optional<QString> ignored = platform::setAsideTrialSwitches(TrialRun::environmentSwitches()))
            platform::consoleLine(QStringLiteral("Vesk Redav: ") + *ignored);
        // A copy already runs: it takes the address, and this launch ends.
        const QString socket = platform::SingleInstanceChannel::socketPathFor(platform::Paths::forApplication(),
                                                                              bundleIdentifier);
        if (launchURL && platform::SingleInstanceChannel::handOff(socket, parser.positionalArguments().first()))
            return 0;
        // Where the outside services are: the machine's configuration, read once before any service is made.
        const platform::ServicesConfiguration services = platform::ServicesConfiguration::readMachine();
        for (const QString& note : services.notes())
            platform::consoleLine(QStringLiteral("Vesk Redav: ") + note);
        platform::ServicesConfiguration::install(services);
        VeskRuzavMacApp root(platform::Platform::createForApplication(bundleIdentifier));
        root.setRealRelaunchHelper(true);
        root.setDesktopIntegration(std::make_unique<platform::XdgDesktopIntegration>(platform::XdgFolders::user()));
        // Termination signals and the session's end reach the quit policy like any other request.
        SystemQuitRequests quitRequests(QDBusConnection::systemBus());
        QObject::connect(&quitRequests, &SystemQuitRequests::quitRequested, &root,
                         [&root](QuitReason reason) { root.requestQuit(reason); });
        if (!root.start())
            return 1;
        if (launchURL)
            root.handleLink(parser.positionalArguments().first());
        // The prayer widget stays on the desktop as a desktop widget does: the installed application
        // starts it when no copy runs (the session's autostart entry may have), and it outlives a quit.
        platform::ProcProgramProcesses widgetProcesses;
        platform::PrayerWidgetProcess widget(root.platform().mainBundlePath(), widgetProcesses,
                                             root.platform().processLauncher());
        if (widget.ensureRunning() == platform::PrayerWidgetProcess::Start::failed)
            platform::consoleLine(QStringLiteral("Vesk Redav: the prayer widget could not be started: ") + widget.program());
        return QApplication::exec();
    }

    const QString scriptPath = parser.value(simulate);
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "Vesk Redav: cannot read %s: %s\n", qPrintable(scriptPath), qPrintable(file.errorString()));
        return 2;
    }
    const auto parsed = TrialRun::parse(QString::fromUtf8(file.readAll()));
    if (const auto* error = std::get_if<TrialRun::ParseError>(&parsed)) {
        std::fprintf(stderr, "Vesk Redav: %s:%d: %s\n", qPrintable(scriptPath), error->line, qPrintable(error->message));
        return 2;
    }

    std::optional<QDateTime> start;
    if (parser.isSet(startAt)) {
        start = platform::trialStartTime(parser.value(startAt), QTimeZone::systemTimeZone());
        if (!start) {
            std::fprintf(stderr, "Vesk Redav: --start-at %s is no time of the form YYYY-MM-DDTHH:MM[:SS]\n",
                         qPrintable(parser.value(startAt)));
            return 2;
        }
    }

    const auto dns = TrialDnsOptions::parse(dnsDaemonSocket.names().first(), parser.value(dnsDaemonSocket),
                                            safeInternetResolver.names().first(), parser.value(safeInternetResolver));
    if (const auto* error = std::get_if<QString>(&dns)) {
        std::fprintf(stderr, "Vesk Redav: %s\n", qPrintable(*error));
        return 2;
    }
    const TrialDnsOptions& dnsOptions = std::get<TrialDnsOptions>(dns);
    // Before any service is made: a trial run never reaches the real network's services or resolvers.
    platform::ServicesConfiguration::install(trialRunServices());
    if (dnsOptions.resolver)
        setTrialResolverEndpoint(dnsOptions.resolver);
    if (!dnsOptions.daemonSocket.isEmpty())
        std::fprintf(stderr, "Vesk Redav: Safe Internet through the daemon at %s\n", qPrintable(dnsOptions.daemonSocket));

    std::optional<QTemporaryDir> scratch;
    QString rootFolder = qEnvironmentVariable(platform::Paths::rootVariable);
    if (rootFolder.isEmpty()) {
        scratch.emplace();
        rootFolder = scratch->path();
    }
    std::fprintf(stderr, "Vesk Redav: trial run in %s\n", qPrintable(rootFolder));
    // The run's account service, unless the script starts its own; and the programs the run starts (the
    // relaunch helper) keep its root and open it again as a trial: with this script unless its starter
    // named another.
    AccountServiceAddress::overrideFromEnvironment();
    AppLookupAddress::overrideFromEnvironment();
    PrayerDataAddress::overrideFromEnvironment();
    qputenv(platform::Paths::rootVariable, QFile::encodeName(rootFolder));
    if (qEnvironmentVariableIsEmpty(platform::trialScriptVariable))
        qputenv(platform::trialScriptVariable, QFile::encodeName(QFileInfo(scriptPath).absoluteFilePath()));

    // Owned by pointer: the run's "restart" replaces it with a new one over the same platform.
    auto root = std::make_unique<VeskRuzavMacApp>(platform::Platform::createForTrialRun(
        bundleIdentifier, rootFolder, start, parser.isSet(realDesktop), dnsOptions.daemonSocket));
    // A trial runs the copy it was started from, wherever that lies; its folders are its own.
    root->setInstallCheck(false);
    root->setRealRelaunchHelper(parser.isSet(realRelaunchHelper));
    // The adhans a run's reminders sound are recorded, so that the run can say which played.
    root->setAdhanSounds(std::make_unique<platform::RecordingSoundPlayer>());
    // Made before the services: it may set up what they read when they are built.
    TrialRun run(root, std::get<QList<TrialRun::Step>>(parsed));
    if (!root->start())
        return 1;
    timeFirstFrame(root->mainWindow());
    QObject::connect(&run, &TrialRun::endRequested, &app, &QApplication::quit, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&run, &TrialRun::start, Qt::QueuedConnection);
    return QApplication::exec();
}
