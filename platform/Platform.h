#pragma once

#include "platform/Accessibility.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/DnsConfigurationControl.h"
#include "platform/DnsSettings.h"
#include "platform/Keychain.h"
#include "platform/NameLookup.h"
#include "platform/NotificationCenter.h"
#include "platform/NetworkPathMonitor.h"
#include "platform/Paths.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProductAnalytics.h"
#include "platform/ProcessRunner.h"
#include "platform/RunningCopies.h"
#include "platform/ServiceManager.h"
#include "platform/SimulatedScutil.h"
#include "platform/SingleInstance.h"
#include "platform/DesktopEntries.h"
#include "platform/DesktopSettingsOpener.h"
#include "platform/SyntheticEvents.h"
#include "platform/UrlOpener.h"
#include "platform/LocationManager.h"
#include "platform/WidgetCenter.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QMutex>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace platform {

// Owns one instance of each platform facility. The application's composition root creates the
// system one; a test creates its own with a manual clock, an in-memory keychain and a private root.
class Platform {
public:
    // The facilities of the desktop session: its running applications, its windows and the input
    // sent to them.
    struct Desktop {
        std::unique_ptr<Workspace> workspace;
        std::unique_ptr<WindowList> windowList;
        std::unique_ptr<SyntheticEvents> syntheticEvents;
    };

    // The DNS configuration's manager and the switch only the user may throw.
    struct DnsFacilities {
        std::unique_ptr<DnsSettingsManager> manager;
        std::unique_ptr<DnsConfigurationControl> control;
    };

    struct Parts {
        std::unique_ptr<Clock> clock;
        std::unique_ptr<Keychain> keychain;
        Paths paths;
        QString mainBundleIdentifier;
        // The application bundle's folder ("…/Vesk Redav.app"); empty when not running from one.
        QString mainBundlePath;
        NetworkPaths::Source networkSource = NetworkPaths::Source::simulated;
        // Opens addresses in the browser; a recording opener when not given.
        std::unique_ptr<UrlOpener> urlOpener;
        // Starts detached processes (the relaunch); a recording launcher when not given.
        std::unique_ptr<ProcessLauncher> processLauncher;
        // The other running copies of the application; simulated (none) when not given.
        std::unique_ptr<RunningCopies> runningCopies;
        // Reads the desktop's installed applications (its desktop entries); none when not given, so
        // that tests and trial runs see only the bundles under their own folders.
        std::function<QList<DesktopEntry>()> desktopApplications;
        // The folders desktopApplications reads, watched for entries added or removed; none when not
        // given.
        QStringList applicationFolders;
        // The desktop session's applications, windows and input; simulated when not given.
        std::function<Desktop(NotificationCenter& workspaceCenter, const Clock& clock)> desktop;
        // Asks the desktop widgets to reload; a recording one when not given.
        std::unique_ptr<WidgetCenter> widgetCenter;
        // The location service; a simulated one (answering as a test or trial sets it) when not given.
        std::unique_ptr<LocationManager> locationManager;
        // The DNS settings manager and the user's switch of its configuration (the root daemon's for the
        // application); the simulated ones, driven by tests and trial runs, when not given.
        std::function<DnsFacilities(NotificationCenter& defaultCenter, Clock& clock)> dns;
        // Other applications' accessibility (AT-SPI2 for the application); the simulated one, driven by
        // tests and trial runs, when not given.
        std::function<std::unique_ptr<Accessibility>(const Clock& clock)> accessibility;
        // The system's service manager (systemd's for the application where systemd runs); the simulated
        // one over the job registry, driven by tests and trial runs, when not given or when it gives none.
        // Given the default center, where it posts service_notification::consentFinished.
        std::function<std::unique_ptr<ServiceManager>(NotificationCenter& defaultCenter)> serviceManager;
        // Opens the desktop's own settings pages, starting programs through the platform's launcher; a
        // recording one when not given.
        std::function<std::unique_ptr<DesktopSettingsOpener>(ProcessLauncher& launcher)> desktopSettingsOpener;
    };

    explicit Platform(Parts parts);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The real facilities: the desktop session's applications, windows and input on X11 (simulated, with a
    // message on the console saying the blocker cannot see them, on a session without an X server or
    // without a window manager that names the active window), the system clock, the Secret Service keychain (or, with a warning, when the
    // desktop has none, a keychain that answers "not available" to everything), the user's own folders
    // (Paths::forApplication(): never the environment's), systemd's service manager where systemd runs the
    // machine (otherwise the simulated one, with a line on the console saying so), the computer's sleep
    // and wake, the screen's lock and the switches between users' sessions as the login manager announces
    // them on the system bus, posted as the workspace and distributed notices (LogindSessionNotices), the
    // DNS configuration the root daemon keeps (DaemonDnsSettingsManager on its control socket), and other
    // applications' accessibility through AT-SPI2 when the session bus has the accessibility bus's
    // launcher (otherwise simulated and trusted, with a message on the console saying sites cannot be read).
    static std::unique_ptr<Platform> createForApplication(const QString& mainBundleIdentifier);
    // The facilities of a trial run: a trial clock (TrialClock: real time, from `start` when one is given,
    // that a script may skip forward), an in-memory keychain and every folder under `root`, so that
    // nothing the run does reaches the user's own data.
    // With `realDesktop`, the run sees and steers the real X11 desktop's applications, windows and input
    // (and lists its desktop entries) as the application does, and reads other applications through
    // AT-SPI2 when the session bus has the accessibility bus's launcher (untrusted until the desktop's
    // accessibility is switched on); otherwise they are simulated.
    // With `dnsDaemonSocket`, the DNS configuration is the one a root daemon keeps behind that control
    // socket (as the application's is behind the machine's own); otherwise it is simulated.
    static std::unique_ptr<Platform> createForTrialRun(const QString& mainBundleIdentifier, const QString& root,
                                                       std::optional<QDateTime> start = std::nullopt,
                                                       bool realDesktop = false, const QString& dnsDaemonSocket = {});
    // The bundle folder that holds an executable at <bundle>/Contents/MacOS/<program>, or empty.
    static QString bundlePathOfExecutable(const QString& executablePath);

    Clock& clock() { return *m_clock; }
    Keychain& keychain() { return *m_keychain; }
    const Paths& paths() const { return m_paths; }
    QString mainBundleIdentifier() const { return m_mainBundleIdentifier; }
    QString mainBundlePath() const { return m_mainBundlePath; }

    // The running applications of the session: the real desktop's for the application on a desktop it
    // can see, else simulated.
    Workspace& workspace() { return *m_workspace; }
    // The simulated session and its drivers, for tests and trial runs; fatal on a real desktop.
    SimulatedWorkspace& simulatedWorkspace();
    // Whether the session's applications, windows and input are simulated.
    bool isDesktopSimulated() const { return m_simulatedWorkspace != nullptr; }
    // Other applications' accessibility: the desktop's (AT-SPI2) for the application on a session that
    // has an accessibility bus, else simulated.
    Accessibility& accessibility() { return *m_accessibility; }
    // The simulated accessibility and its driver, for tests and trial runs; fatal when it is the desktop's.
    SimulatedAccessibility& simulatedAccessibility();
    bool isAccessibilitySimulated() const { return m_simulatedAccessibility != nullptr; }
    // The system's service manager (launch agent, root daemon job, login item): systemd's units (system
    // units for the daemon, user units or autostart entries for the session's) for the application on a
    // machine that systemd runs; otherwise the simulated one over the job registry.
    ServiceManager& serviceManager() { return *m_serviceManager; }
    // Whether the service manager is the simulated one over the job registry.
    bool isServiceManagerSimulated() const { return m_simulatedServiceManager != nullptr; }
    // The simulated service manager and its drivers, for tests and trial runs; fatal when systemd's
    // serves.
    SimulatedServiceManager& simulatedServiceManager();
    // The jobs the simulated service manager loads, shared with the root daemon through files under the
    // root.
    JobRegistry& jobRegistry() { return *m_jobRegistry; }
    // Simulated, with its driver: the VPN configurations behind "/usr/sbin/scutil".
    SimulatedScutil& scutil() { return *m_scutil; }
    SystemProcessRunner& processRunner() { return *m_processRunner; }
    NetworkPaths& networkPaths() { return *m_networkPaths; }
    // Key presses and clicks sent to other applications, and the on-screen window list (with their
    // simulated twins and drivers for tests and trial runs; fatal on a real desktop).
    SyntheticEvents& syntheticEvents() { return *m_syntheticEvents; }
    WindowList& windowList() { return *m_windowList; }
    SimulatedSyntheticEvents& simulatedSyntheticEvents();
    SimulatedWindowList& simulatedWindowList();
    // Product analytics events, recorded.
    RecordingAnalytics& analytics() { return *m_analytics; }
    // The product-analytics client the application records through: the events go on to analytics()
    // with the project's super-properties.
    ProductAnalyticsClient& productAnalytics() { return *m_productAnalytics; }
    // The system DNS settings manager (the encrypted DNS configuration only the user enables): the root
    // daemon's for the application, simulated for tests and trial runs.
    DnsSettingsManager& dnsSettingsManager() { return *m_dnsSettingsManager; }
    // The user's switch of that configuration and its locks (the daemon's, or the simulated one).
    DnsConfigurationControl& dnsConfigurationControl() { return *m_dnsConfigurationControl; }
    // Whether the DNS configuration is simulated.
    bool isDnsSimulated() const { return m_simulatedDnsSettingsManager != nullptr; }
    // The simulated configuration and its switch, with their drivers, for tests and trial runs; fatal
    // when the daemon keeps the configuration.
    SimulatedDnsSettingsManager& simulatedDnsSettingsManager();
    SimulatedDnsConfigurationControl& simulatedDnsConfigurationControl();
    // The system's name resolution (real getaddrinfo); shared, since lookups outlive their callers on
    // worker threads.
    std::shared_ptr<NameLookup> nameLookup() const { return m_nameLookup; }
    // Opens web pages in the user's browser (recorded, not opened, in tests and trial runs).
    UrlOpener& urlOpener() { return *m_urlOpener; }
    // Starts programs that outlive the application (recorded, not started, in tests and trial runs).
    ProcessLauncher& processLauncher() { return *m_processLauncher; }
    // Opens the desktop's own settings at a page (recorded, not opened, in tests and trial runs).
    DesktopSettingsOpener& desktopSettingsOpener() { return *m_desktopSettingsOpener; }
    // The recording opener, to read what was asked; fatal for the application's real one.
    RecordingDesktopSettingsOpener& recordingDesktopSettingsOpener();
    // The channel through which a second launch hands its address to the running copy; its socket lies
    // under this platform's folders. Not listening until the application asks it to.
    SingleInstanceChannel& singleInstance() { return *m_singleInstance; }
    // The other running copies of this application (the process table for the real application).
    RunningCopies& runningCopies() { return *m_runningCopies; }
    // Reads the desktop's installed applications: the XDG desktop entries for the real application,
    // none (an empty function) for tests and trial runs.
    const std::function<QList<DesktopEntry>()>& desktopApplications() const { return m_desktopApplications; }
    // The folders desktopApplications reads (the XDG application folders for the real application, none
    // for tests and trial runs unless given).
    const QStringList& applicationFolders() const { return m_applicationFolders; }
    // Asks the desktop widgets to reload their timelines (over the session bus for the application,
    // recorded for tests and trial runs).
    WidgetCenter& widgetCenter() { return *m_widgetCenter; }
    // The location service: Qt Positioning for the application, simulated for tests and trial runs.
    LocationManager& locationManager() { return *m_locationManager; }
    // The simulated location service, to set its answers; fatal for the application's real one.
    SimulatedLocationManager& simulatedLocationManager();

    NotificationCenter& defaultCenter() { return m_defaultCenter; }
    NotificationCenter& workspaceCenter() { return m_workspaceCenter; }
    NotificationCenter& distributedCenter() { return m_distributedCenter; }

    // The preferences of a domain: one object per domain for the whole process.
    Defaults& defaults(const QString& domain);
    // The main bundle's own domain (standard user defaults).
    Defaults& standardDefaults() { return defaults(m_mainBundleIdentifier); }

private:
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Keychain> m_keychain;
    Paths m_paths;
    QString m_mainBundleIdentifier;
    QString m_mainBundlePath;
    NotificationCenter m_defaultCenter;
    NotificationCenter m_workspaceCenter;
    NotificationCenter m_distributedCenter;
    std::unique_ptr<Workspace> m_workspace;
    SimulatedWorkspace* m_simulatedWorkspace = nullptr;
    std::unique_ptr<Accessibility> m_accessibility;
    SimulatedAccessibility* m_simulatedAccessibility = nullptr;
    std::unique_ptr<JobRegistry> m_jobRegistry;
    std::unique_ptr<ServiceManager> m_serviceManager;
    SimulatedServiceManager* m_simulatedServiceManager = nullptr;
    std::shared_ptr<SimulatedScutil> m_scutil;
    std::unique_ptr<SystemProcessRunner> m_processRunner;
    std::unique_ptr<NetworkPaths> m_networkPaths;
    std::unique_ptr<SyntheticEvents> m_syntheticEvents;
    std::unique_ptr<WindowList> m_windowList;
    SimulatedSyntheticEvents* m_simulatedSyntheticEvents = nullptr;
    SimulatedWindowList* m_simulatedWindowList = nullptr;
    std::unique_ptr<RecordingAnalytics> m_analytics;
    std::unique_ptr<ProductAnalyticsClient> m_productAnalytics;
    std::unique_ptr<DnsSettingsManager> m_dnsSettingsManager;
    std::unique_ptr<DnsConfigurationControl> m_dnsConfigurationControl;
    SimulatedDnsSettingsManager* m_simulatedDnsSettingsManager = nullptr;
    SimulatedDnsConfigurationControl* m_simulatedDnsConfigurationControl = nullptr;
    std::shared_ptr<NameLookup> m_nameLookup;
    std::unique_ptr<UrlOpener> m_urlOpener;
    std::unique_ptr<ProcessLauncher> m_processLauncher;
    std::unique_ptr<SingleInstanceChannel> m_singleInstance;
    std::unique_ptr<RunningCopies> m_runningCopies;
    std::function<QList<DesktopEntry>()> m_desktopApplications;
    QStringList m_applicationFolders;
    std::unique_ptr<WidgetCenter> m_widgetCenter;
    std::unique_ptr<LocationManager> m_locationManager;
    SimulatedLocationManager* m_simulatedLocationManager = nullptr;
    std::unique_ptr<DesktopSettingsOpener> m_desktopSettingsOpener;
    RecordingDesktopSettingsOpener* m_recordingDesktopSettingsOpener = nullptr;
    // The application's: the login manager's sleep, lock and session switches, posted as notices.
    std::unique_ptr<QObject> m_sessionNotices;
    QMutex m_defaultsMutex;
    QHash<QString, std::shared_ptr<Defaults>> m_defaults;
};

} // namespace platform
