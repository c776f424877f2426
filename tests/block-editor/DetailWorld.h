/*
 * Builds a connected set of session services over one test platform, so that a test can create
 * schedules, start them and hand a ready context to the detail screen. The builders return plain
 * schedule values; add() is what starts and stores one, and stored() loads the store again before
 * looking it up.
 */
#pragma once

#include "block-editor/ActiveSessionDetailModel.h"
#include "block-editor/SessionEditPolicy.h"
#include "block-editor/SessionWriter.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "backend/AnalyticsManager.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/EmergencyPass.h"
#include "blocking/ScheduleStore.h"
#include "blocking/SessionControl.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

// The session detail's collaborators on the manual clock (Monday 5 January 2026, 09:00 UTC), with three
// installed applications and American English unless a test sets another locale.
struct DetailWorld {
    DetailWorld()
    {
        context.setAppInfo([](const QString& id) -> std::optional<InstalledApps::Info> {
            static const QHash<QString, QString> names{{QStringLiteral("com.example.chat"), QStringLiteral("Chat")},
                                                       {QStringLiteral("com.example.game"), QStringLiteral("Game")},
                                                       {QStringLiteral("com.example.video"), QStringLiteral("Video")}};
            // com.example.gone, which instant() puts among the targets, is not in the table and so
            // counts as not installed.
            if (!names.contains(id))
                return std::nullopt;
            return InstalledApps::Info{names.value(id), std::nullopt};
        });
        // Reads the member when called, so a test may change `locale` later. Capturing `this` ties
        // the context to this object; a copied world would still answer from the first one.
        context.setLocale([this] { return locale; });
    }

    QDateTime at(int minutesFromNow) const { return t.clock().now().addSecs(minutesFromNow * 60); }

    // Times are minutes from now and a negative one lies in the past: (-10, 20) is a 30 minute
    // session with 20 minutes left.
    PCSchedule instant(const QString& id, int startMinutes, int endMinutes, bool strict = false) const
    {
        PCSchedule s;
        s.id = id;
        s.name = QStringLiteral("Deep work");
        s.type = ScheduleType::instant;
        s.startTime = at(startMinutes);
        s.endTime = at(endMinutes);
        s.isStrict = strict;
        s.targets.apps = {QStringLiteral("com.example.game"), QStringLiteral("com.example.chat"),
                          QStringLiteral("com.example.gone")};
        return s;
    }
    PCSchedule always(const QString& id, bool strict = false) const
    {
        // Zero offsets make start and end the same moment.
        PCSchedule s = instant(id, 0, 0, strict);
        s.name = QStringLiteral("Always Block");
        s.type = ScheduleType::alltime;
        return s;
    }
    PCSchedule daily(const QString& id) const
    {
        // Runs from 08:00 to 11:00 on the manual clock, and its Monday is a weekday, so the
        // session is under way at 09:00.
        PCSchedule s = instant(id, -60, 120);
        s.name = QStringLiteral("School hours");
        s.type = ScheduleType::daily;
        s.selectedDays = Day::weekdays();
        return s;
    }
    void add(const PCSchedule& s) { ASSERT_TRUE(control.startSession(s, store)); }
    void become(DeviceRole role, bool unlocked = false)
    {
        // If the role cannot be set, the helper returns here and the token stays as it was.
        // Without `unlocked` an earlier token is cleared.
        ASSERT_TRUE(roles.setRole(role));
        unlock.setToken(unlocked ? std::optional<QString>(QStringLiteral("parent-token")) : std::nullopt);
    }
    std::optional<PCSchedule> stored(const QString& id)
    {
        store.load();
        return store.schedule(id);
    }

    // Members are constructed in the order of declaration and many refer to earlier ones, so each
    // must stay below those it is built from.
    mutable TestPlatform t;
    QLocale locale{QLocale::English, QLocale::UnitedStates};
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock};
    ChildBlockerLink childBlocker{&roles};
    ScheduleStore store{t->standardDefaults(), t->defaultCenter(), t.clock(), childBlocker};
    AnalyticsManager analytics{t->analytics()};
    SessionControl control{t->defaultCenter(), analytics};
    PinCodeManager pins{t->keychain(), t.clock()};
    PinGate gate{&pins};
    SessionEditPolicy policy{roles, &pins};
    SessionWriter writer{policy, control, gate};
    EmergencyPassSkips skips{t->standardDefaults(), t.clock()};
    SessionDetailContext context{{t->standardDefaults(), t->defaultCenter(), t.clock(), childBlocker, skips, roles,
                                  writer, gate, analytics}};
};
