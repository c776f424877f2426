#pragma once

// What the child's restriction tests share: the device record, the session as the GraphQL client sees it,
// the organisation cycle's check-ins, and the values of a stored restriction.

#include "account/DeviceRoleState.h"
#include "account/OrgCheckInLink.h"
#include "account/ParentUnlock.h"
#include "backend/GraphQLAccountContext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

inline const QString device = QStringLiteral("dev-1");

// The session as the GraphQL client sees it: the parent's token while the unlock holds.
struct Context final : GraphQLAccountContext {
    ParentUnlock& unlock;
    DeviceRoleState& roles;
    Context(ParentUnlock& u, DeviceRoleState& r)
        : unlock(u)
        , roles(r)
    {
    }
    std::optional<QString> accessToken() override { return QStringLiteral("child-session"); }
    std::optional<QString> parentUnlockToken() override { return unlock.token(); }
    void endParentUnlock() override { unlock.lock(); }
    DeviceRole deviceRole() override { return roles.role(); }
    bool hasRefreshToken() override { return false; }
    QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override { co_return RefreshTokenFlow::Outcome::transient; }
    QString deviceId() override { return QStringLiteral("UNIQUE-1"); }
};

// The organisation cycle as the push reaches it: counts the forced check-ins asked for.
struct CheckIns final : OrgCheckInLink {
    int forced = 0;
    bool isTicking() const override { return false; }
    void requestForcedTick() override { ++forced; }
    void reportStatus(bool) override {}
};

inline QStringList valuesOf(const QJsonObject& restriction)
{
    QStringList values;
    for (const QJsonValue& item : restriction.value("restrictedItems").toArray())
        values << item.toObject().value("value").toString();
    return values;
}
