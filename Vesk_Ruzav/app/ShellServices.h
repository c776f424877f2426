#pragma once

#include <memory>

class AccountServices;
class BlockingServices;
class RemoteConfigManager;
class MainTabViewModel;
class PushNavigationRouter;
class SessionServices;
class SidebarViewModel;
class UiKitServices;
class WatcherServices;

namespace platform {
class Platform;
}

// The application shell's own objects: the push router and the main view's tabs and sidebar. Built last,
// over the other areas; installed before the scene is loaded (its QML singletons are these instances).
class ShellServices {
public:
    ShellServices(platform::Platform& platform, AccountServices& account, UiKitServices& uiKit,
                  BlockingServices& blocking, SessionServices& session, WatcherServices& watchers);
    ~ShellServices();
    ShellServices(const ShellServices&) = delete;
    ShellServices& operator=(const ShellServices&) = delete;

    void installShared();
    void uninstallShared();

    std::unique_ptr<RemoteConfigManager> remoteConfig;
    std::unique_ptr<PushNavigationRouter> router;
    std::unique_ptr<MainTabViewModel> mainTabs;
    std::unique_ptr<SidebarViewModel> sidebar;
};
