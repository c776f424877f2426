#include "account/AccountGraphQLContext.h"

#include "account/RefreshCoordinator.h"

AccountGraphQLContext::AccountGraphQLContext(platform::Keychain& keychain, platform::Defaults& standardDefaults,
                                             RefreshCoordinator& refreshCoordinator, ParentUnlock* parentUnlock)
    : m_roleStore(keychain)
    , m_deviceIdManager(keychain, standardDefaults)
    , m_refreshCoordinator(refreshCoordinator)
    , m_parentUnlock(parentUnlock)
{
}

void AccountGraphQLContext::setAccessTokenSource(std::function<std::optional<QString>()> source)
{
    m_accessTokenSource = std::move(source);
}

std::optional<QString> AccountGraphQLContext::accessToken()
{
    return m_accessTokenSource ? m_accessTokenSource() : std::nullopt;
}

std::optional<QString> AccountGraphQLContext::parentUnlockToken()
{
    return m_parentUnlock ? m_parentUnlock->token() : std::nullopt;
}

void AccountGraphQLContext::endParentUnlock()
{
    if (m_parentUnlock)
        m_parentUnlock->lock();
}

DeviceRole AccountGraphQLContext::deviceRole()
{
    return m_roleStore.current();
}

bool AccountGraphQLContext::hasRefreshToken()
{
    return m_refreshCoordinator.refreshToken().has_value();
}

QCoro::Task<RefreshTokenFlow::Outcome> AccountGraphQLContext::refreshSession()
{
    return m_refreshCoordinator.refresh();
}

QString AccountGraphQLContext::deviceId()
{
    return m_deviceIdManager.deviceId();
}
