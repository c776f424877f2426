#include "app/ShellServices.h"

#include "account/AccountServices.h"
#include "account/DeviceRoleState.h"
#include "app/MainTabViewModel.h"
#include "app/PushNavigationRouter.h"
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
                             SessionServices& session, WatcherServices& watchers)
{
    router = std::make_unique<PushNavigationRouter>();
    MainTabViewModel::Collaborators tabs;
    tabs.clock = &platform.clock();
    tabs.defaultCenter = &platform.defaultCenter();
    tabs.roleState = account.roleState.get();
    tabs.analytics = &platform.analytics();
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
}

void ShellServices::installShared()
{
    PushNavigationRouter::setShared(router.get());
    MainTabViewModel::setShared(mainTabs.get());
    SidebarViewModel::setShared(sidebar.get());
}

void ShellServices::uninstallShared()
{
    forgetShared(sidebar);
    forgetShared(mainTabs);
    forgetShared(router);
}
