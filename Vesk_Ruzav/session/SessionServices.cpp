/*
 * Builds the session objects on top of services the caller owns, restores the stored sign-in, and
 * lets the account's network layer call back into the manager. Those callbacks and the shared
 * instances hold raw pointers, so the destructor withdraws both before it frees anything.
 * Publishing the shared instances is a separate step, taken through installShared once
 * construction is done.
 */
#include "session/SessionServices.h"

#include "account/SignInRoute.h"

#include "account/AccountGraphQLContext.h"
#include "account/AccountServices.h"
#include "account/AppIcons.h"
#include "account/BrowserSignIn.h"
#include "account/RefreshCoordinator.h"
#include "backend/GraphQLClient.h"
#include "blocking/BlockingServices.h"
#include "blocking/EmergencyGracePeriodManager.h"
#include "protection/MacRelaunchRuzav.h"
#include "protection/ProtectionServices.h"
#include "protection/UninstallProtectionManager.h"
#include "session/DataWiper.h"
#include "session/VeskIdManager.h"

#include "platform/Platform.h"
#include "platform/SharedInstance.h"

#include <QCoreApplication>

using platform::forgetShared;

SessionServices::SessionServices(platform::Platform& platform, AccountServices& account, BlockingServices& blocking,
                                 ProtectionServices& protection, std::function<void()> quit)
    : m_account(account)
{
    auto& defaults = platform.standardDefaults();
    gracePeriod = std::make_unique<EmergencyGracePeriodManager>(defaults, platform.clock());
    appIcons = std::make_unique<AppIcons>(defaults, AppIcons::Environment{&platform.clock()});
    // `quit` becomes the wiper's terminate step, called after the wipe and the relaunch request.
    // The empty braces leave out the widget reset, and the kept-data step stays unset until
    // setEraseKeptData supplies one.
    dataWiper = std::make_unique<DataWiper>(DataWiper::Services{
        platform.keychain(), defaults, platform.paths(), platform.mainBundleIdentifier(),
        QCoreApplication::applicationFilePath(), platform.processLauncher(),
        // The sign-out with erase has released the relaunch guard before it wipes.
        std::move(quit), {}});

    // The manager receives plain pointers, so the three objects above must exist by now. With a
    // null wiper, for example, performLogout would sign out but neither erase nor relaunch.
    VeskIdManager::Services services;
    services.keychain = &platform.keychain();
    services.standardDefaults = &defaults;
    services.clock = &platform.clock();
    services.roleState = account.roleState.get();
    services.parentUnlock = account.parentUnlock.get();
    services.analytics = account.analytics.get();
    services.blockListManager = &blocking.blockListManager;
    services.orgPolicy = &blocking.orgPolicy;
    services.relaunchRuzav = protection.relaunchGuard.get();
    services.uninstallProtection = protection.uninstallProtection.get();
    services.dnsSettingsManager = &platform.dnsSettingsManager();
    services.dataWiper = dataWiper.get();
    services.gracePeriod = gracePeriod.get();
    services.appIcons = appIcons.get();
    services.browserAuthFlow = account.browserAuthFlow.get();
    services.refreshCoordinator = account.refreshCoordinator.get();
    services.rootAddress = account.refreshCoordinator->baseURL();
    accountManager = std::make_unique<VeskIdManager>(services);
    // The stored sign-in state is restored before this returns, so every later service and view sees it.
    accountManager->configure(VeskIdConfiguration{std::nullopt, QString::fromLatin1(GraphQLClient::productId),
                                                  BrowserAuthFlow::redirectScheme(), std::nullopt},
                              *account.graphQLClient);
    auto* manager = accountManager.get();
    // The token is looked up at each call, so a later sign-in or sign-out needs no new
    // registration.
    account.graphQLContext->setAccessTokenSource([manager] { return manager->authState().accessToken(); });
    // Registered after configure, which creates the client that sdk() hands out.
    account.refreshCoordinator->setAccessTokenHandler(
        [manager](const QString& token) { manager->sdk()->storeAccessToken(token); });
    // The result tells the coordinator whether the removal was taken: true for a family child or
    // while an erasing sign-out is already running, false for a personal device.
    account.refreshCoordinator->setDeviceRemovedHandler([manager] { return manager->handleChildDeviceRemoved(); });
}

SessionServices::~SessionServices()
{
    uninstallShared();
    m_account.refreshCoordinator->setAccessTokenHandler({});
    m_account.refreshCoordinator->setDeviceRemovedHandler({});
    m_account.graphQLContext->setAccessTokenSource({});
    // This hook was set inside configure rather than in the constructor above.
    m_account.graphQLClient->setOnAuthFailure({});
    // The manager goes first because it points at the other three. Its queued icon clearing and
    // wipe check that it still exists, so they are dropped instead of reaching freed objects.
    accountManager.reset();
    dataWiper.reset();
    appIcons.reset();
    gracePeriod.reset();
}

void SessionServices::installShared()
{
    EmergencyGracePeriodManager::setShared(gracePeriod.get());
    AppIcons::setShared(appIcons.get());
    DataWiper::setShared(dataWiper.get());
    VeskIdManager::setShared(accountManager.get());
    // The screens' "Sign In": the browser sign-in, with the loading flag set as the parental screens set it.
    SignInRoute::install([manager = accountManager.get()] {
        // startLogin only lowers the flag when it finishes, so it has to be raised here.
        manager->setIsLoading(true);
        manager->startLogin();
    });
}

void SessionServices::uninstallShared()
{
    // Another session's sign-in route is left alone. The comparison needs the shared pointer, so
    // it precedes the forgetting below.
    if (VeskIdManager::shared() == accountManager.get())
        SignInRoute::install({});
    forgetShared(accountManager);
    forgetShared(dataWiper);
    forgetShared(appIcons);
    forgetShared(gracePeriod);
}
