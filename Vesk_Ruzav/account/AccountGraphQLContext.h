#pragma once

#include "account/DeviceIdManager.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "backend/GraphQLAccountContext.h"

#include <QPointer>

#include <functional>
#include <optional>

class RefreshCoordinator;

namespace platform {
class Defaults;
class Keychain;
}

// The account session as the GraphQL client sees it: the signed-in account's token (from the account
// manager, through the installed source), the parent unlock, this Mac's stored role, the refresh
// coordinator and this Mac's device identifier (its own DeviceIdManager over the shared Keychain item).
// GUI thread only.
class AccountGraphQLContext final : public GraphQLAccountContext {
public:
    AccountGraphQLContext(platform::Keychain& keychain, platform::Defaults& standardDefaults,
                          RefreshCoordinator& refreshCoordinator, ParentUnlock* parentUnlock);

    // Where the signed-in account's access token is read: the account manager's authState. Until one is
    // installed, requests carry no account token.
    void setAccessTokenSource(std::function<std::optional<QString>()> source);

    std::optional<QString> accessToken() override;
    std::optional<QString> parentUnlockToken() override;
    void endParentUnlock() override;
    DeviceRole deviceRole() override;
    bool hasRefreshToken() override;
    QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override;
    QString deviceId() override;

private:
    DeviceRoleStore m_roleStore;
    DeviceIdManager m_deviceIdManager;
    RefreshCoordinator& m_refreshCoordinator;
    QPointer<ParentUnlock> m_parentUnlock;
    std::function<std::optional<QString>()> m_accessTokenSource;
};
