#pragma once

#include "backend/DeviceRole.h"
#include "backend/RefreshTokenFlow.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// What the GraphQL client needs to know of the account session and this Mac. The account area implements
// it (AccountGraphQLContext) over the account manager's state, the parent unlock, the stored role, the
// refresh coordinator and the device identifier. Called on the GUI thread.
class GraphQLAccountContext {
public:
    virtual ~GraphQLAccountContext() = default;

    // The signed-in account's access token (the account manager's authState); nothing when signed out.
    virtual std::optional<QString> accessToken() = 0;
    // The parent's token while a parent unlock is held on this child's Mac; nothing otherwise.
    virtual std::optional<QString> parentUnlockToken() = 0;
    // Ends the parent unlock: its token was refused.
    virtual void endParentUnlock() = 0;
    // This Mac's stored role.
    virtual DeviceRole deviceRole() = 0;
    // Whether a refresh token is at hand.
    virtual bool hasRefreshToken() = 0;
    // One shared refresh of the session.
    virtual QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() = 0;
    // The identifier that travels as "X-Device-Id".
    virtual QString deviceId() = 0;
};
