#pragma once

#include "safe-internet/SafeInternetHealthProbes.h"

#include <QObject>
#include <QPointer>

#include <memory>

#include <QQuickWindow>

class AccessibilityGuidePanel;
class AccountGraphQLContext;
class AppIcons;
class DataWiper;
class EmergencyGracePeriodManager;
class VeskIdManager;
class BrowserAuthFlow;
class GraphQLClient;
class RefreshCoordinator;
class AccessibilityPermissionManager;
class AnalyticsManager;
class ApplicationAppearance;
class LanguageManager;
class MacModalPresenter;
class BlockerEngine;
class BlockingServices;
class BrowserWatcher;
class DeviceRoleState;
class MacRelaunchRuzav;
class OrgDnsLevelApplier;
class SafeInternetMonitor;
class SafeInternetStatus;
class SystemSettingsRuzav;
class ParentUnlock;
class RiskyWordAppRuzav;
class TelegramSearchRuzav;
class WhatsAppUpdatesRuzav;
struct AppGuardServices;
class QQmlApplicationEngine;
class SessionControl;
class ShieldOverlay;
class TrayIcon;

namespace platform {
class NameLookup;
class Platform;
}

// The application's composition root: it creates the platform and the services in start-up order,
// the main window and the tray icon, and owns them until the event loop ends.
class VeskRuzavMacApp : public QObject {
    Q_OBJECT
public:
    static constexpr const char* bundleIdentifier = "com.quorle.veskruzav.mac";

    explicit VeskRuzavMacApp(std::unique_ptr<platform::Platform> platform, QObject* parent = nullptr);
    ~VeskRuzavMacApp() override;
    // Tears `app` down as its destructor does (the scene, then the services) and hands back the platform
    // it ran on, so that a new composition root can start over the same Keychain and folders.
    static std::unique_ptr<platform::Platform> shutDown(std::unique_ptr<VeskRuzavMacApp> app);

    // Builds the services, the scene and starts enforcement; false when the main window could not be
    // created.
    bool start();
    // The system resolver the Safe Internet filter check asks: the platform's, unless another is set
    // before start (a trial run answers from its own local servers).
    void setNameLookup(std::shared_ptr<platform::NameLookup> lookup) { m_nameLookup = std::move(lookup); }
    // Where the Safe Internet probes look: the standard endpoints, unless others are set before start (a
    // trial run's local servers). Nothing stored in the preferences moves them.
    void setSafeInternetEndpoints(SafeInternetEndpoints endpoints) { m_safeInternetEndpoints = std::move(endpoints); }

    platform::Platform& platform() { return *m_platform; }
    BlockingServices& blocking() { return *m_blocking; }
    BlockerEngine& engine() { return *m_blockerEngine; }
    SessionControl& sessionControl() { return *m_sessionControl; }
    SafeInternetMonitor& safeInternetMonitor() { return *m_safeInternetMonitor; }
    SafeInternetStatus& safeInternetStatus() { return *m_safeInternetStatus; }
    DeviceRoleState& roleState() { return *m_roleState; }
    VeskIdManager& accountManager() { return *m_accountManager; }
    AccessibilityPermissionManager& accessibilityPermission() { return *m_accessibilityPermission; }
    QQuickWindow* mainWindow() const { return m_mainWindow; }
    void openMainWindow();
    // An address in the application's own scheme (from the desktop or a second launch). False when no
    // part of the application takes it.
    bool handleURL(const QUrl& url);
    // The push-message service handed this Mac a registration token: it is kept under "FCMToken" and
    // given to the account service (once per process for the same token, and only while signed in). No
    // push-message service runs on this platform yet; its client calls this when one does.
    void didReceiveRegistrationToken(const QString& token);

private:
    // The launch task: the stored session's profile, then the push-message token.
    void startAccountSession();
    // The services in start-up order; they are destroyed in reverse order, before the platform.
    void buildServices();

    std::unique_ptr<platform::Platform> m_platform;
    std::shared_ptr<platform::NameLookup> m_nameLookup;
    SafeInternetEndpoints m_safeInternetEndpoints = SafeInternetEndpoints::standard();
    std::unique_ptr<ParentUnlock> m_parentUnlock;
    std::unique_ptr<DeviceRoleState> m_roleState;
    std::unique_ptr<AnalyticsManager> m_analytics;
    std::unique_ptr<RefreshCoordinator> m_refreshCoordinator;
    std::unique_ptr<AccountGraphQLContext> m_graphQLContext;
    std::unique_ptr<GraphQLClient> m_graphQLClient;
    std::unique_ptr<BrowserAuthFlow> m_browserAuthFlow;
    std::unique_ptr<LanguageManager> m_language;
    std::unique_ptr<ApplicationAppearance> m_appearance;
    std::unique_ptr<MacModalPresenter> m_modalPresenter;
    std::unique_ptr<BlockingServices> m_blocking;
    std::unique_ptr<MacRelaunchRuzav> m_relaunchGuard;
    std::unique_ptr<EmergencyGracePeriodManager> m_gracePeriod;
    std::unique_ptr<AppIcons> m_appIcons;
    std::unique_ptr<DataWiper> m_dataWiper;
    std::unique_ptr<VeskIdManager> m_accountManager;
    std::unique_ptr<ShieldOverlay> m_shield;
    std::unique_ptr<AccessibilityPermissionManager> m_accessibilityPermission;
    std::unique_ptr<AccessibilityGuidePanel> m_accessibilityGuide;
    std::unique_ptr<BlockerEngine> m_blockerEngine;
    std::unique_ptr<BrowserWatcher> m_browserWatcher;
    std::unique_ptr<SessionControl> m_sessionControl;
    std::unique_ptr<AppGuardServices> m_guardServices;
    std::unique_ptr<TelegramSearchRuzav> m_telegramGuard;
    std::unique_ptr<WhatsAppUpdatesRuzav> m_whatsAppGuard;
    std::unique_ptr<RiskyWordAppRuzav> m_riskyWordGuard;
    std::unique_ptr<SafeInternetStatus> m_safeInternetStatus;
    std::unique_ptr<SafeInternetMonitor> m_safeInternetMonitor;
    std::unique_ptr<SystemSettingsRuzav> m_systemSettingsGuard;
    std::unique_ptr<OrgDnsLevelApplier> m_orgDnsLevel;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<TrayIcon> m_tray;
    QPointer<QQuickWindow> m_mainWindow;
};
