/*
 * Builds the blocking services on a test platform and gives tests short ways to fill them with
 * data. The store helpers and set() write to the platform's defaults, which sourceServices and the
 * models read back. Usage is a plain field that tests edit directly and that a callback copies on
 * each request. The free functions make sessions and limits with a ready target and reduce model
 * rows to their ids for comparison.
 */
#pragma once

#include "blocker-home/ActiveSessionsSource.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "blocking/AppLimitStore.h"
#include "blocking/BlockingServices.h"
#include "blocking/OrgPolicy.h"
#include "blocking/ScheduleStore.h"

#include "support/TestPlatform.h"

#include <QVariantMap>

#include <gtest/gtest.h>

// The blocking graph on the manual clock (Monday 5 January 2026, 09:00 UTC unless a test moves it), with
// the role written before anything reads it, three installed applications ("com.example.chat",
// "com.example.game", "com.example.video") and today's usage that the tests fill in.
struct BlockerHomeWorld {
    // The role is written in the initialiser list because roles and services are built before the
    // body runs; written in the body, it would come too late for them.
    explicit BlockerHomeWorld(DeviceRole role = DeviceRole::personal)
        : roleWritten(DeviceRoleStore(t->keychain()).write(role))
    {
    }

    static std::optional<InstalledApps::Info> appInfo(const QString& id)
    {
        static const QHash<QString, QString> names{{QStringLiteral("com.example.chat"), QStringLiteral("Chat")},
                                                   {QStringLiteral("com.example.game"), QStringLiteral("Game")},
                                                   {QStringLiteral("com.example.video"), QStringLiteral("Video")}};
        if (!names.contains(id))
            return std::nullopt;
        return InstalledApps::Info{names.value(id), std::nullopt};
    }

    QDateTime now() const { return t.clock().now(); }
    QDateTime at(int minutesFromNow) const { return now().addSecs(qint64(minutesFromNow) * 60); }
    // A wall time of the clock's zone on the clock's current day.
    QDateTime wall(int hour, int minute) const
    {
        // The date is taken in the clock's zone: 23:30 UTC is already 01:30 the next day at UTC+2.
        return QDateTime(now().toTimeZone(t.clock().timeZone()).date(), QTime(hour, minute), t.clock().timeZone());
    }

    void storeSchedules(const QList<PCSchedule>& schedules)
    {
        // The list given replaces the stored one. A failed ASSERT leaves only this helper, so the
        // test goes on, already marked as failed.
        ScheduleStore store(t->standardDefaults(), t->defaultCenter(), t.clock(), services.childBlocker);
        store.setSchedules(schedules);
        ASSERT_TRUE(store.save());
    }
    void storeLimits(const QList<AppLimit>& limits)
    {
        AppLimitStore store(t->standardDefaults(), t.clock(), services.childBlocker);
        store.setLimits(limits);
        ASSERT_TRUE(store.save());
    }
    void set(const char* key, const QVariant& value) { ASSERT_TRUE(t->standardDefaults().set(QString::fromLatin1(key), value)); }

    // First, since the other members are built from it; mutable, so that the const time helpers
    // can reach its clock.
    mutable TestPlatform t;
    bool roleWritten;
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock};
    BlockingServices services{t.platform(), roles};
    // Keyed to the day of construction; a clock moved past midnight leaves the key as it was.
    UsageTracker usage{UsageTracker::dayKey(t.clock().now(), t.clock().timeZone())};
    ActiveSessionsSource::Services sourceServices{t->standardDefaults(), t->defaultCenter(), t.clock(),
                                                  services.childBlocker, services.emergencyPassSkips,
                                                  services.orgPolicy, services.rules, DeviceRoleStore(t->keychain()),
                                                  &BlockerHomeWorld::appInfo, [this] { return usage; }};
};

inline PCSchedule schedule(const QString& id, ScheduleType type, const QDateTime& start, const QDateTime& end)
{
    PCSchedule s;
    s.id = id;
    s.name = id;
    s.type = type;
    s.startTime = start;
    s.endTime = end;
    s.targets.apps = {QStringLiteral("com.example.game")};
    return s;
}

// Covers the video application unless another set is passed; an empty set gives a limit on no
// application.
inline AppLimit limit(const QString& id, int minutes, QSet<QString> apps = {QStringLiteral("com.example.video")})
{
    AppLimit l;
    l.id = id;
    l.name = id;
    l.apps = std::move(apps);
    l.allowedMinutes = minutes;
    return l;
}

// The ids of a list of rows, in order.
inline QStringList rowIds(const QVariantList& rows)
{
    QStringList ids;
    for (const QVariant& row : rows)
        ids << row.toMap().value(QStringLiteral("id")).toString();
    return ids;
}
