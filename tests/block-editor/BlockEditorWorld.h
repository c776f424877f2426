/*
 * Builds the connected objects that session tests run against, all resting on one TestPlatform per
 * world. A test typically makes a PCSchedule relative to the platform's clock, starts it through
 * the session control into the store, acts on it, and reads the result back after a reload.
 * Members are built from those declared above them, so their order matters. The worlds also hand
 * out lambdas and pointers to their own members, so a world has to stay where it was constructed.
 */
#pragma once

#include "block-editor/ActiveSessionDetailModel.h"
#include "block-editor/BlockEditorModel.h"
#include "block-editor/SessionEditPolicy.h"
#include "block-editor/SessionTimeline.h"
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

// The block editor's test worlds: the sessions' stores, the writer and its policy over a test platform,
// which the editor, the detail and the policy tests build on, and the timeline's own small world.

// The stores, the session control, the PIN and the writer with its policy over a test platform.
struct SessionsWorld {
    // Sets the role and then forces the parent unlock into a known state, so an earlier unlock
    // doesn't carry over when a test switches roles midway. ASSERT_TRUE leaves only this function:
    // after a failed setRole the calling test continues, with the unlock untouched.
    void become(DeviceRole role, bool unlocked = false)
    {
        ASSERT_TRUE(roles.setRole(role));
        if (unlocked)
            unlock.adopt(QStringLiteral("parent-token"), 900);
        else
            unlock.lock();
    }
    std::optional<PCSchedule> stored(const QString& id)
    {
        store.load();
        return store.schedule(id);
    }

    // Comes first because the members below are built from it, and destruction in reverse order
    // lets it outlive them. For the same reason unlock precedes roles, and roles precedes
    // childBlocker. It is mutable so that const builders such as instant() can use the clock.
    mutable TestPlatform t;
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock};
    ChildBlockerLink childBlocker{&roles};
    ScheduleStore store{t->standardDefaults(), t->defaultCenter(), t.clock(), childBlocker};
    AnalyticsManager analytics{t->analytics()};
    SessionControl control{t->defaultCenter(), analytics};
    // The gate and the policy both point to this one manager, so they work from the same PIN
    // state.
    PinCodeManager pins{t->keychain(), t.clock()};
    PinGate gate{&pins};
    SessionEditPolicy policy{roles, &pins};
    SessionWriter writer{policy, control, gate};
};

// The editor's world: "com.example.*" apps are installed.
struct EditorWorld : SessionsWorld {
    EditorWorld()
    {
        // Each call makes a separate store over the same defaults and notification center as the
        // world's own, which is why lookups reload that one first.
        env.makeStore = [this] {
            return std::make_unique<ScheduleStore>(t->standardDefaults(), t->defaultCenter(), t.clock(), childBlocker);
        };
        env.writer = &writer;
        env.policy = &policy;
        env.clock = &t.clock();
        // Both ends of an instant session count as active, so one made with instant(id, 0, 20) is
        // already active at the current moment. Other types are active whatever their times.
        env.isActive = [this](const PCSchedule& s, const QDateTime& at) {
            return s.type == ScheduleType::instant ? s.startTime <= at && at <= s.endTime : true;
        };
        env.appInfo = [](const QString& id) -> std::optional<InstalledApps::Info> {
            if (!id.startsWith(QLatin1String("com.example.")))
                return std::nullopt;
            // The prefix is 12 characters long, so "com.example.game" gets the name "game".
            return InstalledApps::Info{id.mid(12), std::nullopt};
        };
    }
    // Clears the analytics after starting the session, so a test sees only the events of its own
    // action. EXPECT_TRUE is used because ASSERT_TRUE can't appear in a function that returns a
    // value.
    PCSchedule stored(const PCSchedule& s)
    {
        EXPECT_TRUE(control.startSession(s, store));
        t->analytics().clear();
        return s;
    }
    // Needed because stored(const PCSchedule&) above hides the base's lookup of the same name.
    std::optional<PCSchedule> find(const QString& id)
    {
        store.load();
        return store.schedule(id);
    }
    // Both counts point away from now: 10 and 20 give a session that began ten minutes ago and
    // ends in twenty. A negative minutesAgo puts the start in the future.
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

    BlockEditorEnvironment env;
};

// The session detail's collaborators on the manual clock (Monday 5 January 2026, 09:00 UTC), with three
// installed applications and American English unless a test sets another locale.
struct DetailWorld : SessionsWorld {
    DetailWorld()
    {
        context.setAppInfo([](const QString& id) -> std::optional<InstalledApps::Info> {
            static const QHash<QString, QString> names{{QStringLiteral("com.example.chat"), QStringLiteral("Chat")},
                                                       {QStringLiteral("com.example.game"), QStringLiteral("Game")},
                                                       {QStringLiteral("com.example.video"), QStringLiteral("Video")}};
            if (!names.contains(id))
                return std::nullopt;
            return InstalledApps::Info{names.value(id), std::nullopt};
        });
        // The lambda reads the member when called, so a test can assign another locale after
        // construction.
        context.setLocale([this] { return locale; });
    }

    QDateTime at(int minutesFromNow) const { return t.clock().now().addSecs(minutesFromNow * 60); }

    // Both values are signed offsets from now, unlike the editor world's instant(): here -10
    // starts ten minutes ago and 10 starts in ten minutes.
    PCSchedule instant(const QString& id, int startMinutes, int endMinutes, bool strict = false) const
    {
        PCSchedule s;
        s.id = id;
        s.name = QStringLiteral("Deep work");
        s.type = ScheduleType::instant;
        s.startTime = at(startMinutes);
        s.endTime = at(endMinutes);
        s.isStrict = strict;
        // The last identifier is not among the installed names, so the session also holds an
        // application that can't be resolved.
        s.targets.apps = {QStringLiteral("com.example.game"), QStringLiteral("com.example.chat"),
                          QStringLiteral("com.example.gone")};
        return s;
    }
    PCSchedule always(const QString& id, bool strict = false) const
    {
        PCSchedule s = instant(id, 0, 0, strict);
        s.name = QStringLiteral("Always Block");
        s.type = ScheduleType::alltime;
        return s;
    }
    // With the clock at 09:00 the window runs from 08:00 to 11:00. It follows the clock at the
    // time of the call, so move the clock first if the window should shift.
    PCSchedule daily(const QString& id) const
    {
        PCSchedule s = instant(id, -60, 120);
        s.name = QStringLiteral("School hours");
        s.type = ScheduleType::daily;
        s.selectedDays = Day::weekdays();
        return s;
    }
    // Leaves the analytics events of the start in place, so a test that counts events has to allow
    // for them or clear them.
    void add(const PCSchedule& s) { ASSERT_TRUE(control.startSession(s, store)); }

    QLocale locale{QLocale::English, QLocale::UnitedStates};
    EmergencyPassSkips skips{t->standardDefaults(), t.clock()};
    SessionDetailContext context{{t->standardDefaults(), t->defaultCenter(), t.clock(), childBlocker, skips, roles,
                                  writer, gate, analytics}};
};

// The edit policy's world: a plain and a strict session run.
struct PolicyWorld : SessionsWorld {
    // Runs before a test can call become(), so both sessions are already started when the role
    // under test is set.
    PolicyWorld()
    {
        control.startSession(session("plain", false), store);
        control.startSession(session("strict", true), store);
        t->analytics().clear();
    }

    PCSchedule session(const QString& id, bool strict) const
    {
        PCSchedule s;
        s.id = id;
        s.name = id;
        s.type = ScheduleType::instant;
        s.startTime = t.clock().now().addSecs(-600); // running
        s.endTime = t.clock().now().addSecs(600);
        s.isStrict = strict;
        s.targets.apps = {QStringLiteral("com.example.game")};
        return s;
    }
};

// The timeline's world: the emergency pass's skips over a test platform whose clock is in `zone`.
struct TimelineWorld {
    explicit TimelineWorld(const QTimeZone& zone = QTimeZone::utc()) : zone(zone) { t.clock().setTimeZone(zone); }

    QDateTime at(QDate date, int hour, int minute, int second = 0) const
    {
        return QDateTime(date, QTime(hour, minute, second), zone);
    }
    // Start and end share one fixed date, so an overnight window such as 22:00 to 06:00 has an end
    // that lies before its start.
    PCSchedule daily(QTime start, QTime end, std::optional<QSet<Day>> days = std::nullopt) const
    {
        PCSchedule s;
        s.id = QStringLiteral("daily");
        s.type = ScheduleType::daily;
        s.startTime = QDateTime(QDate(2026, 1, 1), start, zone);
        s.endTime = QDateTime(QDate(2026, 1, 1), end, zone);
        s.selectedDays = std::move(days);
        return s;
    }
    // Moves the clock to `now` before computing, because the skips are built on that clock while
    // the timeline gets the time as an argument, and the two must agree. The clock stays there
    // afterwards.
    SessionTimeline timeline(const PCSchedule& s, const QDateTime& now)
    {
        t.clock().setNow(now);
        return sessionTimeline(s, now, zone, skips);
    }

    TestPlatform t;
    QTimeZone zone;
    EmergencyPassSkips skips{t->standardDefaults(), t.clock()};
};
