#include "account/AccountServices.h"

#include "account/AccountGraphQLContext.h"
#include "account/BrowserSignIn.h"
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/RefreshCoordinator.h"
#include "backend/AnalyticsManager.h"
#include "backend/GraphQLClient.h"

#include "platform/Platform.h"
#include "platform/SharedInstance.h"

using platform::forgetShared;

AccountServices::AccountServices(platform::Platform& platform)
{
    auto& defaults = platform.standardDefaults();
    parentUnlock = std::make_unique<ParentUnlock>(platform.clock(), &defaults);
    parentUnlock->observeRelock(platform.workspaceCenter(), platform.distributedCenter());
    roleState = std::make_unique<DeviceRoleState>(DeviceRoleStore(platform.keychain()), defaults,
                                                  platform.defaultCenter(), *parentUnlock);
    analytics = std::make_unique<AnalyticsManager>(platform.productAnalytics());
    refreshCoordinator = std::make_unique<RefreshCoordinator>(platform.keychain(), platform.clock());
    graphQLContext = std::make_unique<AccountGraphQLContext>(platform.keychain(), defaults, *refreshCoordinator,
                                                             parentUnlock.get());
    graphQLClient = std::make_unique<GraphQLClient>(*graphQLContext, platform.clock(), analytics.get());
    browserAuthFlow = std::make_unique<BrowserAuthFlow>(platform.clock(), platform.urlOpener());
}

AccountServices::~AccountServices()
{
    uninstallShared();
    if (refreshCoordinator) {
        refreshCoordinator->setAccessTokenHandler({});
        refreshCoordinator->setDeviceRemovedHandler({});
    }
    if (graphQLContext)
        graphQLContext->setAccessTokenSource({});
    if (graphQLClient)
        graphQLClient->setOnAuthFailure({});
    browserAuthFlow.reset();
    graphQLClient.reset();
    graphQLContext.reset();
    refreshCoordinator.reset();
    analytics.reset();
    roleState.reset();
    parentUnlock.reset();
}

void AccountServices::installShared()
{
    ParentUnlock::setShared(parentUnlock.get());
    DeviceRoleState::setShared(roleState.get());
    AnalyticsManager::setShared(analytics.get());
    RefreshCoordinator::setShared(refreshCoordinator.get());
    GraphQLClient::setShared(graphQLClient.get());
    BrowserAuthFlow::setShared(browserAuthFlow.get());
}

void AccountServices::uninstallShared()
{
    forgetShared(browserAuthFlow);
    forgetShared(graphQLClient);
    forgetShared(refreshCoordinator);
    forgetShared(analytics);
    forgetShared(roleState);
    forgetShared(parentUnlock);
}
