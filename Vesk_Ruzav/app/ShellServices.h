#pragma once

#include "app/QuitPolicy.h"

#include <functional>
#include <memory>

class AccountServices;
class AppMessageDelegate;
class AppUpdater;
class UpdateCheckReport;
class BlockingServices;
class DevDataEraser;
class LockServices;
class MacMenuBarLabel;
class MacMenuBarMenu;
class MainTabViewModel;
class ManagedDeviceSidebarNoteModel;
class MenuBarExtra;
class MenuBarSessions;
class MindfulPauseServices;
class NotificationManager;
class ProtectionServices;
class PushNavigationRouter;
class QQmlEngine;
class QQuickWindow;
class RemoteConfigManager;
class RootViewModel;
class SafeInternetServices;
class SessionServices;
class SidebarViewModel;
class UiKitServices;
struct UninstallProtectionScreenServices;
class WatcherServices;

namespace platform {
class Platform;
class PushChannel;
class UserNotificationCenter;
} // namespace platform

// The application shell's own objects: remote values, the updater, notifications and push messages, the
// push router, the root view with the main view's tabs and sidebar, the menu-bar item and the hidden
// erase. Built last, over the other areas; installed before the scene is loaded (its QML singletons are
// these instances).
class ShellServices {
public:
    struct Areas {
        AccountServices& account;
        UiKitServices& uiKit;
        BlockingServices& blocking;
        ProtectionServices& protection;
        LockServices& lock;
        SessionServices& session;
        WatcherServices& watchers;
        MindfulPauseServices& mindfulPause;
        SafeInternetServices& safeInternet;
    };
    // `requestQuit` asks the application to quit through its quit policy; `openMainWindow` brings the
    // main window to the front.
    ShellServices(platform::Platform& platform, Areas areas, std::function<void(QuitReason)> requestQuit,
                  std::function<void()> openMainWindow);
    ~ShellServices();
    ShellServices(const ShellServices&) = delete;
    ShellServices& operator=(const ShellServices&) = delete;

    void installShared();
    void uninstallShared();
    // The scene is up: the menu-bar item appears, the erase chord is heard in `window`'s engine.
    void showScene(QQmlEngine& engine, QQuickWindow* mainWindow);

    std::unique_ptr<RemoteConfigManager> remoteConfig;
    // What the uninstall protection screens read of the rest of the application.
    std::unique_ptr<UninstallProtectionScreenServices> protectionScreens;
    std::unique_ptr<AppUpdater> updater;
    // The answer to a check the user asked for, shown over the main window.
    std::unique_ptr<UpdateCheckReport> updateReport;
    std::unique_ptr<platform::UserNotificationCenter> notifications;
    std::unique_ptr<platform::PushChannel> pushChannel;
    std::unique_ptr<AppMessageDelegate> messages;
    std::unique_ptr<NotificationManager> notificationManager;
    std::unique_ptr<PushNavigationRouter> router;
    std::unique_ptr<MainTabViewModel> mainTabs;
    std::unique_ptr<ManagedDeviceSidebarNoteModel> managedDeviceNote;
    std::unique_ptr<SidebarViewModel> sidebar;
    std::unique_ptr<RootViewModel> rootView;
    std::unique_ptr<MenuBarSessions> menuBarSessions;
    std::unique_ptr<MacMenuBarLabel> menuBarLabel;
    std::unique_ptr<MacMenuBarMenu> menuBarMenu;
    std::unique_ptr<MenuBarExtra> menuBarExtra;
    std::unique_ptr<DevDataEraser> eraser;
};
