#include "app/ShellServices.h"

#include "account/AccountServices.h"
#include "account/DeviceRoleState.h"
#include "app/MainTabViewModel.h"
#include "app/PushNavigationRouter.h"
#include "app/RemoteConfigManager.h"
#include "blocking/BlockingServices.h"
#include "ui-kit/Bundle.h"
#include "app/SidebarViewModel.h"
#include "session/SessionServices.h"
#include "session/VeskIdManager.h"
#include "ui-kit/MacModalPresenter.h"
#include "ui-kit/UiKitServices.h"
#include "watchers/AccessibilityPermissionManager.h"
#include "watchers/WatcherServices.h"
#include "blocking/BlockerEngine.h"

#include "platform/Platform.h"
#include "platform/SharedInstance.h"

using platform::forgetShared;

ShellServices::ShellServices(platform::Platform& platform, AccountServices& account, UiKitServices& uiKit,
                             BlockingServices& blocking, SessionServices& session, WatcherServices& watchers)
{
    remoteConfig = std::make_unique<RemoteConfigManager>(
        platform.clock(), platform.standardDefaults(), blocking.vpnTorList,
        RemoteConfigManager::shortVersionOf(Bundle::atPath(platform.mainBundlePath()).infoDictionary()),
        RemoteConfigManager::profileIdOf(*session.accountManager));
    router = std::make_unique<PushNavigationRouter>();
    MainTabViewModel::Collaborators tabs;
    tabs.clock = &platform.clock();
    tabs.defaultCenter = &platform.defaultCenter();
    tabs.roleState = account.roleState.get();
    tabs.analytics = &platform.productAnalytics();
    tabs.urlOpener = &platform.urlOpener();
    tabs.router = router.get();
    tabs.presenter = uiKit.modalPresenter.get();
    tabs.accessibility = watchers.accessibilityPermission.get();
    mainTabs = std::make_unique<MainTabViewModel>(tabs);
    sidebar = std::make_unique<SidebarViewModel>(platform.clock(), *watchers.engine, *session.accountManager);
}

ShellServices::~ShellServices()
{
    uninstallShared();
    sidebar.reset();
    mainTabs.reset();
    router.reset();
    remoteConfig.reset();
}

void ShellServices::installShared()
{
    RemoteConfigManager::setShared(remoteConfig.get());
    PushNavigationRouter::setShared(router.get());
    MainTabViewModel::setShared(mainTabs.get());
    SidebarViewModel::setShared(sidebar.get());
}

void ShellServices::uninstallShared()
{
    forgetShared(sidebar);
    forgetShared(mainTabs);
    forgetShared(router);
    forgetShared(remoteConfig);
}
