#pragma once

#include <memory>

class AccountGraphQLContext;
class AnalyticsManager;
class BrowserAuthFlow;
class DeviceRoleState;
class GraphQLClient;
class ParentUnlock;
class RefreshCoordinator;

namespace platform {
class Platform;
}

// Who this Mac belongs to and how it reaches the account service: the parent unlock, the device role,
// the product analytics, one token refresh at a time, the GraphQL client and the browser sign-in. Built
// first: almost everything else reads the role or records events.
class AccountServices {
public:
    explicit AccountServices(platform::Platform& platform);
    ~AccountServices();
    AccountServices(const AccountServices&) = delete;
    AccountServices& operator=(const AccountServices&) = delete;

    // Makes these the process-wide instances (`X::shared()`), or forgets them again.
    void installShared();
    void uninstallShared();

    std::unique_ptr<ParentUnlock> parentUnlock;
    std::unique_ptr<DeviceRoleState> roleState;
    std::unique_ptr<AnalyticsManager> analytics;
    std::unique_ptr<RefreshCoordinator> refreshCoordinator;
    std::unique_ptr<AccountGraphQLContext> graphQLContext;
    std::unique_ptr<GraphQLClient> graphQLClient;
    std::unique_ptr<BrowserAuthFlow> browserAuthFlow;
};
