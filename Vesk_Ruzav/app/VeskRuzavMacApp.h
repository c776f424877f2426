#pragma once

#include "app/QuitPolicy.h"
#include "platform/SoundPlayer.h"
#include "platform/XdgDesktopIntegration.h"
#include "onboarding/OnboardingServices.h"
#include "safe-internet/SafeInternetHealthProbes.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <functional>
#include <memory>

class AccessibilityPermissionManager;
class AccountServices;
class BlockerEngine;
class BlockingServices;
class ChildPairingSeed;
class ChildServices;
class OnboardingAnalytics;
class SessionHandOver;
class DeviceIdManager;
class OrganisationServices;
class OrgSyncService;
class RestrictionRepository;
class RoleChangeGuard;
class DeviceRoleState;
class LockServices;
class BlockEditorServices;
class BlockerHomeServices;
class HomeServices;
class MindfulPauseServices;
class ProfileServices;
class ManagedDeviceService;
class ParentalServices;
class PrayerServices;
class HabitServices;
class ProtectionServices;
class ReportsServices;
class QQmlApplicationEngine;
class SafeInternetMonitor;
class SafeInternetServices;
class SafeInternetStatus;
class SessionControl;
class SessionServices;
class ShellServices;
class SingleInstanceRuzav;
class UiKitServices;
class WebsitesServices;
class VeskIdManager;
class WatcherServices;

namespace platform {
class NameLookup;
class Platform;
} // namespace platform

// The application's composition root. It builds one services object per area, in the order start-up
// needs (each builds and wires its own graph), shows the scene, runs the launch sequence and answers
// every quit request through the quit policy. It owns them all until the event loop ends.
class VeskRuzavMacApp : public QObject {
    Q_OBJECT
public:
    static constexpr const char* bundleIdentifier = "com.quorle.veskruzav.mac";
    // A key of earlier versions, removed at the end of every launch.
    static constexpr const char* legacyShieldsKey = "mac.managedSettingsShields";

    explicit VeskRuzavMacApp(std::unique_ptr<platform::Platform> platform, QObject* parent = nullptr);
    ~VeskRuzavMacApp() override;
    // Tears `app` down as its destructor does (the scene, then the services) and hands back the platform
    // it ran on, so that a new composition root can start over the same Keychain and folders.
    static std::unique_ptr<platform::Platform> shutDown(std::unique_ptr<VeskRuzavMacApp> app);

    // Runs the checks that may end this copy (the install location, then the single instance), then
    // builds the services, shows the scene and runs the rest of the launch sequence. False when this copy
    // must end (nothing is built then) or the main window could not be created.
    bool start();
    // The system resolver the Safe Internet filter check asks: the platform's, unless another is set
    // before start (a trial run answers from its own local servers).
    void setNameLookup(std::shared_ptr<platform::NameLookup> lookup) { m_nameLookup = std::move(lookup); }
    // Where the Safe Internet probes look: the standard endpoints, unless others are set before start (a
    // trial run's local servers). Nothing stored in the preferences moves them.
    void setSafeInternetEndpoints(SafeInternetEndpoints endpoints) { m_safeInternetEndpoints = std::move(endpoints); }
    // How this process ends at once when a newer copy runs or the install check hands over to the
    // installed copy (status 0, no clean-up); set before start.
    void setProcessExit(std::function<void()> exitNow) { m_processExit = std::move(exitNow); }
    // How the event loop is left once a quit may go ahead (QCoreApplication::quit unless set).
    void setEventLoopExit(std::function<void()> exit) { m_eventLoopExit = std::move(exit); }
    // What plays the adhans: the system's sound output unless another is set before start (a trial run
    // records what would have played).
    void setAdhanSounds(std::unique_ptr<platform::SoundPlayer> player) { m_adhanSounds = std::move(player); }
    PrayerServices& prayer() { return *m_prayer; }
    HabitServices& habits() { return *m_habits; }
    platform::SoundPlayer* adhanSounds() { return m_adhanSounds.get(); }

    platform::Platform& platform() { return *m_platform; }
    BlockingServices& blocking() { return *m_blocking; }
    BlockerEngine& engine();
    SessionControl& sessionControl();
    SafeInternetMonitor& safeInternetMonitor();
    SafeInternetStatus& safeInternetStatus();
    DeviceRoleState& roleState();
    VeskIdManager& accountManager();
    AccessibilityPermissionManager& accessibilityPermission();
    QQuickWindow* mainWindow() const { return m_mainWindow; }
    void openMainWindow();
    // An address in the application's own scheme (from the desktop or a second launch). False when no
    // part of the application takes it.
    bool handleURL(const QUrl& url);
    // handleURL for an address as received (the launch argument): a pause link's host is compared as
    // written.
    bool handleLink(const QString& link);
    // The push channel handed this Mac a registration token: it is kept under "FCMToken" and given to
    // the account service (once per process for the same token, and only while signed in).
    void didReceiveRegistrationToken(const QString& token);

    // A request to quit, answered by the quit policy: the application quits now, later (once Safe
    // Internet has had its last step), or not at all. What the policy answered.
    TerminateReply requestQuit(QuitReason reason);
    bool isQuitting() const { return m_quitting; }
    // The emergency quit the policy asks when a guarded quit has no permitted reason: the lock area's
    // controller unless another is set before start.
    void setEmergencyQuit(std::function<bool()> requestQuit) { m_emergencyQuit = std::move(requestQuit); }
    // Whether the launch runs the install-location check (a copy outside the Applications folder
    // installs itself there and ends). On unless switched off before start.
    void setInstallCheck(bool enabled) { m_installCheck = enabled; }
    // Whether the relaunch guard starts the bundle's real helper program (the application on a desktop)
    // rather than the simulated one (tests, trial runs). Off unless switched on before start.
    void setRealRelaunchHelper(bool real) { m_realRelaunchHelper = real; }
    bool usesRealRelaunchHelper() const { return m_realRelaunchHelper; }
    // Where a copy that installs itself into the Applications folder enters the desktop (its entries, icon
    // and link handlers): a recorder that writes nothing unless another is set before start (the user's
    // desktop, platform::XdgDesktopIntegration, for the application itself).
    void setDesktopIntegration(std::unique_ptr<platform::DesktopIntegration> desktop) { m_desktop = std::move(desktop); }
    platform::DesktopIntegration& desktopIntegration() { return *m_desktop; }
    ShellServices& shell() { return *m_shell; }
    ProtectionServices& protection() { return *m_protection; }
    LockServices& lock() { return *m_lock; }
    MindfulPauseServices& mindfulPause() { return *m_mindfulPause; }
    BlockEditorServices& blockEditor() { return *m_blockEditor; }
    BlockerHomeServices& blockerHome() { return *m_blockerHome; }
    HomeServices& home() { return *m_home; }
    ReportsServices& reports() { return *m_reports; }
    OrganisationServices& organisation() { return *m_organisation; }
    SessionHandOver& handOver() { return *m_handOver; }
    ChildPairingSeed& pairingSeed() { return *m_pairingSeed; }
    DeviceIdManager& deviceIds() { return *m_deviceIds; }
    // The object of the loaded scene with that object name (a screen on show); none without one.
    QObject* sceneObject(const QString& objectName) const;

signals:
    // The quit may go ahead: the event loop is about to end.
    void willTerminate();

private slots:
    void requestQuitFromWindow();

private:
    // The areas' services in start-up order; destroyed in reverse order, before the platform.
    void buildServices();
    bool loadScene();
    // The install-location and single-instance checks: false when this copy must end.
    bool ensureRightCopy();
    // The rest of the launch sequence, after the scene.
    void launch();
    // The launch task: the stored session's profile, then the push-message token.
    void startAccountSession();
    void followApplicationState();
    void finishQuit();

    std::unique_ptr<platform::Platform> m_platform;
    std::shared_ptr<platform::NameLookup> m_nameLookup;
    SafeInternetEndpoints m_safeInternetEndpoints = SafeInternetEndpoints::standard();
    std::function<void()> m_processExit;
    std::function<void()> m_eventLoopExit;
    std::function<bool()> m_emergencyQuit;
    bool m_installCheck = true;
    bool m_realRelaunchHelper = false;
    std::unique_ptr<platform::DesktopIntegration> m_desktop = std::make_unique<platform::RecordingDesktopIntegration>();

    std::unique_ptr<AccountServices> m_account;
    std::unique_ptr<UiKitServices> m_uiKit;
    std::unique_ptr<WebsitesServices> m_websites;
    std::unique_ptr<BlockingServices> m_blocking;
    std::unique_ptr<ProtectionServices> m_protection;
    std::unique_ptr<RestrictionRepository> m_restrictions;
    std::unique_ptr<ChildServices> m_child;
    std::unique_ptr<MindfulPauseServices> m_mindfulPause;
    std::unique_ptr<BlockEditorServices> m_blockEditor;
    std::unique_ptr<BlockerHomeServices> m_blockerHome;
    std::unique_ptr<LockServices> m_lock;
    std::unique_ptr<SessionServices> m_session;
    std::unique_ptr<WatcherServices> m_watchers;
    std::unique_ptr<SafeInternetServices> m_safeInternet;
    std::unique_ptr<HomeServices> m_home;
    std::unique_ptr<ReportsServices> m_reports;
    std::unique_ptr<OrgSyncService> m_orgRecords;
    std::unique_ptr<DeviceIdManager> m_deviceIds;
    std::unique_ptr<OrganisationServices> m_organisation;
    std::unique_ptr<SessionHandOver> m_handOver;
    std::unique_ptr<ChildPairingSeed> m_pairingSeed;
    std::unique_ptr<RoleChangeGuard> m_roleGuard;
    std::unique_ptr<ShellServices> m_shell;
    std::unique_ptr<OnboardingAnalytics> m_onboardingFunnel;
    OnboardingServices m_onboarding;
    std::unique_ptr<ProfileServices> m_profile;
    // The managed-devices service of a parent's managed phones (read by the parental screen).
    std::unique_ptr<ManagedDeviceService> m_managedDevices;
    // The player of the adhans the application sounds itself (a real one unless set before start).
    std::unique_ptr<platform::SoundPlayer> m_adhanSounds;
    std::unique_ptr<PrayerServices> m_prayer;
    std::unique_ptr<HabitServices> m_habits;
    std::unique_ptr<ParentalServices> m_parental;
    std::unique_ptr<SingleInstanceRuzav> m_singleInstance;
    std::unique_ptr<QuitPolicy> m_quitPolicy;
    bool m_quitting = false;

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_mainWindow;
};
