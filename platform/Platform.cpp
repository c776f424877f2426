#include "platform/Platform.h"

#include "platform/AtSpiAccessibility.h"
#include "platform/Console.h"
#include "platform/DaemonDnsSettings.h"
#include "platform/KeychainFactory.h"
#include "platform/LogindSession.h"
#include "platform/X11Desktop.h"
#include "platform/MemoryKeychain.h"
#include "platform/TrialClock.h"
#include "platform/UserSystemdServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace platform {

Platform::Platform(Parts parts)
    : m_clock(std::move(parts.clock))
    , m_keychain(std::move(parts.keychain))
    , m_paths(std::move(parts.paths))
    , m_mainBundleIdentifier(std::move(parts.mainBundleIdentifier))
    , m_mainBundlePath(std::move(parts.mainBundlePath))
    , m_jobRegistry(std::make_unique<JobRegistry>(m_paths.fixed(QString::fromLatin1(JobRegistry::systemFolder))))
    , m_scutil(std::make_shared<SimulatedScutil>())
    , m_processRunner(std::make_unique<SystemProcessRunner>())
    , m_networkPaths(std::make_unique<NetworkPaths>(parts.networkSource))
    , m_analytics(std::make_unique<RecordingAnalytics>())
    , m_productAnalytics(std::make_unique<ProductAnalyticsClient>(*m_analytics))
    , m_nameLookup(std::make_shared<SystemNameLookup>())
    , m_urlOpener(parts.urlOpener ? std::move(parts.urlOpener) : std::make_unique<RecordingUrlOpener>())
    , m_processLauncher(parts.processLauncher ? std::move(parts.processLauncher)
                                              : std::make_unique<RecordingProcessLauncher>())
    , m_singleInstance(std::make_unique<SingleInstanceChannel>(
          SingleInstanceChannel::socketPathFor(m_paths, m_mainBundleIdentifier)))
    , m_runningCopies(parts.runningCopies ? std::move(parts.runningCopies)
                                          : std::make_unique<SimulatedRunningCopies>(QCoreApplication::applicationPid(),
                                                                                     m_clock->now()))
    , m_desktopApplications(std::move(parts.desktopApplications))
    , m_applicationFolders(std::move(parts.applicationFolders))
    , m_widgetCenter(parts.widgetCenter ? std::move(parts.widgetCenter) : std::make_unique<RecordingWidgetCenter>())
{
    if (parts.accessibility)
        m_accessibility = parts.accessibility(*m_clock);
    if (!m_accessibility) {
        auto simulated = std::make_unique<SimulatedAccessibility>(m_workspaceCenter);
        m_simulatedAccessibility = simulated.get();
        m_accessibility = std::move(simulated);
    }
    if (parts.serviceManager)
        m_serviceManager = parts.serviceManager(m_defaultCenter);
    if (!m_serviceManager) {
        auto simulated = std::make_unique<SimulatedServiceManager>(m_mainBundlePath, m_jobRegistry.get());
        m_simulatedServiceManager = simulated.get();
        m_serviceManager = std::move(simulated);
    }
    DnsFacilities dns;
    if (parts.dns)
        dns = parts.dns(m_defaultCenter, *m_clock);
    if (dns.manager && dns.control) {
        m_dnsSettingsManager = std::move(dns.manager);
        m_dnsConfigurationControl = std::move(dns.control);
    } else {
        auto manager = std::make_unique<SimulatedDnsSettingsManager>(m_defaultCenter);
        auto control = std::make_unique<SimulatedDnsConfigurationControl>(*manager, *m_clock);
        m_simulatedDnsSettingsManager = manager.get();
        m_simulatedDnsConfigurationControl = control.get();
        m_dnsSettingsManager = std::move(manager);
        m_dnsConfigurationControl = std::move(control);
    }
    if (parts.locationManager) {
        m_locationManager = std::move(parts.locationManager);
    } else {
        auto simulated = std::make_unique<SimulatedLocationManager>();
        m_simulatedLocationManager = simulated.get();
        m_locationManager = std::move(simulated);
    }
    if (parts.desktopSettingsOpener)
        m_desktopSettingsOpener = parts.desktopSettingsOpener(*m_processLauncher);
    if (!m_desktopSettingsOpener) {
        auto recording = std::make_unique<RecordingDesktopSettingsOpener>();
        m_recordingDesktopSettingsOpener = recording.get();
        m_desktopSettingsOpener = std::move(recording);
    }
    Desktop desktop;
    if (parts.desktop)
        desktop = parts.desktop(m_workspaceCenter, *m_clock);
    if (desktop.workspace) {
        m_workspace = std::move(desktop.workspace);
    } else {
        auto simulated = std::make_unique<SimulatedWorkspace>(m_workspaceCenter, *m_clock);
        m_simulatedWorkspace = simulated.get();
        m_workspace = std::move(simulated);
    }
    if (desktop.windowList) {
        m_windowList = std::move(desktop.windowList);
    } else {
        auto simulated = std::make_unique<SimulatedWindowList>();
        m_simulatedWindowList = simulated.get();
        m_windowList = std::move(simulated);
    }
    if (desktop.syntheticEvents) {
        m_syntheticEvents = std::move(desktop.syntheticEvents);
    } else {
        auto simulated = std::make_unique<SimulatedSyntheticEvents>();
        m_simulatedSyntheticEvents = simulated.get();
        m_syntheticEvents = std::move(simulated);
    }
    m_processRunner->addSimulatedTool(QStringLiteral("/usr/sbin/scutil"),
                                      [scutil = m_scutil](const QStringList& arguments) { return (*scutil)(arguments); });
}

Platform::~Platform() = default;

SimulatedWorkspace& Platform::simulatedWorkspace()
{
    if (!m_simulatedWorkspace)
        qFatal("The desktop session is real: there is no simulated workspace to drive");
    return *m_simulatedWorkspace;
}

SimulatedSyntheticEvents& Platform::simulatedSyntheticEvents()
{
    if (!m_simulatedSyntheticEvents)
        qFatal("The desktop session is real: there are no simulated input events to read");
    return *m_simulatedSyntheticEvents;
}

SimulatedServiceManager& Platform::simulatedServiceManager()
{
    if (!m_simulatedServiceManager)
        qFatal("The service manager is systemd's: there is no simulated one to drive");
    return *m_simulatedServiceManager;
}

SimulatedDnsSettingsManager& Platform::simulatedDnsSettingsManager()
{
    if (!m_simulatedDnsSettingsManager)
        qFatal("The DNS configuration is the daemon's: there is no simulated one to drive");
    return *m_simulatedDnsSettingsManager;
}

SimulatedDnsConfigurationControl& Platform::simulatedDnsConfigurationControl()
{
    if (!m_simulatedDnsConfigurationControl)
        qFatal("The DNS configuration is the daemon's: there is no simulated switch to read");
    return *m_simulatedDnsConfigurationControl;
}

SimulatedAccessibility& Platform::simulatedAccessibility()
{
    if (!m_simulatedAccessibility)
        qFatal("Other applications' accessibility is the desktop's: there is no simulated one to drive");
    return *m_simulatedAccessibility;
}

RecordingDesktopSettingsOpener& Platform::recordingDesktopSettingsOpener()
{
    if (!m_recordingDesktopSettingsOpener)
        qFatal("The desktop's settings are opened for real: there is no recording of them");
    return *m_recordingDesktopSettingsOpener;
}

SimulatedLocationManager& Platform::simulatedLocationManager()
{
    if (!m_simulatedLocationManager)
        qFatal("The location service is real: there is no simulated one to set");
    return *m_simulatedLocationManager;
}

SimulatedWindowList& Platform::simulatedWindowList()
{
    if (!m_simulatedWindowList)
        qFatal("The desktop session is real: there is no simulated window list to set");
    return *m_simulatedWindowList;
}

namespace {

// The desktop's applications: its XDG desktop entries, named in the application's language.
QList<DesktopEntry> systemDesktopEntries()
{
    DesktopEntryRules rules;
    rules.currentDesktops = currentDesktops();
    rules.language = QLocale().name();
    return readDesktopEntries(desktopApplicationFolders(), rules);
}

// The session's real applications, windows and input when the blocker can see them; otherwise the
// simulated ones stay, and the user is told why nothing will be blocked.
void useRealDesktop(Platform::Parts& parts, const QString& mainBundleIdentifier)
{
    X11DesktopChoice choice = chooseX11Desktop(parts.desktopApplications, mainBundleIdentifier,
                                               QCoreApplication::applicationName());
    if (choice.factory)
        parts.desktop = std::move(choice.factory);
    else
        consoleLine(QStringLiteral("Vesk Redav: ") + choice.problem);
}

// The DNS configuration the root daemon keeps, asked over its control socket.
Platform::DnsFacilities daemonDns(NotificationCenter& defaultCenter, Clock& clock)
{
    auto manager = std::make_unique<DaemonDnsSettingsManager>(defaultCenter, clock);
    auto control = std::make_unique<DaemonDnsConfigurationControl>(*manager);
    return {std::move(manager), std::move(control)};
}

// systemd's units for the main bundle's services where systemd runs the machine; otherwise the simulated
// service manager stays, and the user is told that nothing starts the daemon.
void useSystemdServices(Platform::Parts& parts)
{
    if (!systemdIsRunning(QDBusConnection::systemBus())) {
        consoleLine(QStringLiteral("Vesk Redav: no systemd: this machine has no service manager to run the root "
                                   "daemon, the launch agent and the relaunch helper; they are kept as records "
                                   "under %1, and the daemon runs only when started by hand.")
                        .arg(parts.paths.fixed(QString::fromLatin1(JobRegistry::systemFolder))));
        return;
    }
    SystemdServiceManager::Options system;
    system.daemonJobName = parts.mainBundleIdentifier + QStringLiteral(".ruzav.plist");
    system.daemonProgram = parts.mainBundlePath + QStringLiteral("/Contents/MacOS/VeskRuzavRuzav");
    parts.serviceManager = [bundle = parts.mainBundlePath, system](NotificationCenter& center) {
        // The administrator's answer comes later, on the event loop: the application reads the status again.
        SystemdServiceManager::Options options = system;
        options.consentFinished = [&center](const QString& verb, const QString& error) {
            center.post(QString::fromLatin1(service_notification::consentFinished),
                        {{QStringLiteral("verb"), verb}, {QStringLiteral("error"), error}});
        };
        return makeSystemdServiceManager(bundle, options, XdgFolders::user(), QDBusConnection::sessionBus());
    };
}

} // namespace

std::unique_ptr<Platform> Platform::createForApplication(const QString& mainBundleIdentifier)
{
    Parts parts;
    parts.clock = std::make_unique<SystemClock>();
    parts.keychain = makeSystemKeychain();
    parts.paths = Paths::forApplication();
    parts.mainBundleIdentifier = mainBundleIdentifier;
    parts.mainBundlePath = bundlePathOfExecutable(QCoreApplication::applicationFilePath());
    parts.networkSource = NetworkPaths::Source::system;
    parts.urlOpener = std::make_unique<SystemUrlOpener>();
    parts.processLauncher = std::make_unique<SystemProcessLauncher>();
    parts.desktopSettingsOpener = [](ProcessLauncher& launcher) -> std::unique_ptr<DesktopSettingsOpener> {
        return std::make_unique<SystemDesktopSettingsOpener>(SystemDesktopSettingsOpener::sessionSearchPath(),
                                                             SystemDesktopSettingsOpener::sessionCurrentDesktop(),
                                                             launcher);
    };
    parts.runningCopies = std::make_unique<ProcRunningCopies>();
    parts.widgetCenter = std::make_unique<DBusWidgetCenter>();
    parts.locationManager = std::make_unique<QtLocationManager>();
    parts.desktopApplications = systemDesktopEntries;
    parts.applicationFolders = desktopApplicationFolders();
    parts.dns = daemonDns;
    useSystemdServices(parts);
    useRealDesktop(parts, mainBundleIdentifier);
    const bool accessibilityBus = AtSpiAccessibility::isAvailable(QDBusConnection::sessionBus());
    if (accessibilityBus) {
        parts.accessibility = [](const Clock& clock) -> std::unique_ptr<Accessibility> {
            return std::make_unique<AtSpiAccessibility>(QDBusConnection::sessionBus(), clock);
        };
    } else {
        consoleLine(QStringLiteral("Vesk Redav: the session has no accessibility bus (AT-SPI2, package "
                                   "at-spi2-core): the sites open in browsers cannot be read or blocked"));
    }
    auto platform = std::make_unique<Platform>(std::move(parts));
    // Without an accessibility bus there is nothing the user could switch on: the application counts as
    // trusted (and the console said why no site is read), rather than holding the user at a step that
    // can never be passed. Tests and trial runs switch the simulated trust themselves.
    if (!accessibilityBus)
        platform->simulatedAccessibility().setTrusted(true);
    // Whatever the desktop, the computer's sleep and wake, the screen's lock and the switches between
    // users' sessions come from the login manager.
    platform->m_sessionNotices = std::make_unique<LogindSessionNotices>(
        QDBusConnection::systemBus(), platform->workspaceCenter(), platform->distributedCenter(),
        QCoreApplication::applicationPid());
    return platform;
}

std::unique_ptr<Platform> Platform::createForTrialRun(const QString& mainBundleIdentifier, const QString& root,
                                                     std::optional<QDateTime> start, bool realDesktop,
                                                     const QString& dnsDaemonSocket)
{
    Parts parts;
    // Real time (or a time given, run on at real speed) that a script may skip forward.
    parts.clock = std::make_unique<TrialClock>(std::move(start));
    parts.keychain = std::make_unique<MemoryKeychain>();
    parts.paths = Paths::underRoot(root);
    parts.mainBundleIdentifier = mainBundleIdentifier;
    parts.mainBundlePath = bundlePathOfExecutable(QCoreApplication::applicationFilePath());
    parts.networkSource = NetworkPaths::Source::simulated;
    if (realDesktop) {
        parts.desktopApplications = systemDesktopEntries;
        parts.applicationFolders = desktopApplicationFolders();
        useRealDesktop(parts, mainBundleIdentifier);
        // Other applications are read as the application's own runs read them: through the session's
        // accessibility bus when it has one (its trust is then the desktop's switch, which the run's
        // "permission on" flips through the prompt); otherwise the simulated accessibility stays.
        if (AtSpiAccessibility::isAvailable(QDBusConnection::sessionBus())) {
            parts.accessibility = [](const Clock& clock) -> std::unique_ptr<Accessibility> {
                return std::make_unique<AtSpiAccessibility>(QDBusConnection::sessionBus(), clock);
            };
        } else {
            consoleLine(QStringLiteral("Vesk Redav: the session has no accessibility bus (AT-SPI2): the trial "
                                       "reads other applications through the simulated accessibility"));
        }
    }
    if (!dnsDaemonSocket.isEmpty()) {
        parts.dns = [dnsDaemonSocket](NotificationCenter& defaultCenter, Clock& clock) {
            auto manager = std::make_unique<DaemonDnsSettingsManager>(defaultCenter, clock, dnsDaemonSocket);
            auto control = std::make_unique<DaemonDnsConfigurationControl>(*manager);
            return DnsFacilities{std::move(manager), std::move(control)};
        };
    }
    return std::make_unique<Platform>(std::move(parts));
}

QString Platform::bundlePathOfExecutable(const QString& executablePath)
{
    // <bundle>/Contents/MacOS/<program>
    const QDir macos = QFileInfo(executablePath).absoluteDir();
    QDir contents = macos;
    if (macos.dirName() != QLatin1String("MacOS") || !contents.cdUp() || contents.dirName() != QLatin1String("Contents"))
        return {};
    QDir bundle = contents;
    if (!bundle.cdUp() || !bundle.dirName().endsWith(QLatin1String(".app")))
        return {};
    return bundle.absolutePath();
}

Defaults& Platform::defaults(const QString& domain)
{
    QMutexLocker lock(&m_defaultsMutex);
    auto& slot = m_defaults[domain];
    if (!slot)
        slot = std::make_shared<Defaults>(domain, m_paths.preferencesFile(domain));
    return *slot;
}

} // namespace platform
