#pragma once

// Builders and fixtures the blocking tests share.
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/PCSchedule.h"

#include "support/TestPlatform.h"

#include <QStringList>

#include <memory>

// The ids of a list of records, in order.
template <typename Records>
QStringList idsOf(const Records& records)
{
    QStringList ids;
    for (const auto& record : records)
        ids << record.id;
    return ids;
}

// An instant session named after its id.
inline PCSchedule instantSession(const QString& id, const QDateTime& start, const QDateTime& end)
{
    PCSchedule schedule;
    schedule.id = id;
    schedule.name = id;
    schedule.type = ScheduleType::instant;
    schedule.startTime = start;
    schedule.endTime = end;
    return schedule;
}

// A private platform with a device role, an optional parent unlock and the link to the child side,
// whose pushes to the parent are recorded.
struct ChildSideFixture {
    explicit ChildSideFixture(DeviceRole role = DeviceRole::personal, bool parentUnlocked = false)
    {
        DeviceRoleStore(t->keychain()).write(role);
        roles = std::make_unique<DeviceRoleState>(DeviceRoleStore(t->keychain()), defaults(), t->defaultCenter(), unlock);
        if (parentUnlocked)
            unlock.adopt(QStringLiteral("parent-token"), 900);
        link = std::make_unique<ChildBlockerLink>(roles.get());
        link->setPushLocalChanges([this](qint64 generation) { pushes << generation; });
    }

    platform::Defaults& defaults() { return t->standardDefaults(); }

    TestPlatform t;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roles;
    std::unique_ptr<ChildBlockerLink> link;
    QList<qint64> pushes;
};
