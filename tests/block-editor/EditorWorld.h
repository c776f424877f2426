/*
 * Gives the editor tests working services and a filled-in editor environment over one test
 * platform. A model built from the environment saves through the world's writer, and find() reads
 * the result back. The environment points at members of the world, so a world must stay where it
 * was made and not be copied.
 */
#pragma once

#include "block-editor/BlockEditorModel.h"
#include "block-editor/SessionEditPolicy.h"
#include "block-editor/SessionWriter.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "backend/AnalyticsManager.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/ScheduleStore.h"
#include "blocking/SessionControl.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

// The stores, the writer and its policy over a test platform; "com.example.*" apps are installed.
struct EditorWorld {
    EditorWorld()
    {
        // Makes a new store per call over the same defaults as `store`. The two are separate
        // objects, which is why find() loads before it looks.
        env.makeStore = [this] {
            return std::make_unique<ScheduleStore>(t->standardDefaults(), t->defaultCenter(), t.clock(), childBlocker);
        };
        env.writer = &writer;
        env.policy = &policy;
        env.clock = &t.clock();
        env.isActive = [this](const PCSchedule& s, const QDateTime& at) {
            // An instant block is active at both its end points too. Any other type counts as
            // active whatever its hours and days.
            return s.type == ScheduleType::instant ? s.startTime <= at && at <= s.endTime : true;
        };
        env.appInfo = [](const QString& id) -> std::optional<InstalledApps::Info> {
            if (!id.startsWith(QLatin1String("com.example.")))
                return std::nullopt;
            // The prefix is 12 characters long, so com.example.game is named "game".
            return InstalledApps::Info{id.mid(12), std::nullopt};
        };
    }
    PCSchedule stored(const PCSchedule& s)
    {
        EXPECT_TRUE(control.startSession(s, store));
        // Drops the events of the setup, so a test sees just those that follow.
        t->analytics().clear();
        return s;
    }
    std::optional<PCSchedule> find(const QString& id)
    {
        store.load();
        return store.schedule(id);
    }
    PCSchedule instant(const QString& id, int minutesAgo, int minutesLeft, bool strict = false) const
    {
        PCSchedule s;
        s.id = id;
        s.name = id;
        s.type = ScheduleType::instant;
        s.startTime = t.clock().now().addSecs(-60 * minutesAgo);
        s.endTime = t.clock().now().addSecs(60 * minutesLeft);
        s.isStrict = strict;
        s.targets.apps = {QStringLiteral("com.example.game")};
        return s;
    }

    // Declaration order is construction order, and later members are built from earlier ones.
    // `env` can be filled in the constructor body because everything it refers to exists by then.
    mutable TestPlatform t;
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
    BlockEditorEnvironment env;
};
