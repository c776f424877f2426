/*
 * Assembles a blocking engine for tests from services over a simulated platform and replaces its
 * outer links with counters and plain fields. The fixture writes the device role and token to the
 * keychain first, then builds role state, services and relaunch helper, and last the engine, which
 * it wires to the fakes. Tests then steer it through the clock, the simulated workspace and the
 * stored data, and read back the counters, the day files or the engine's own state.
 */
#pragma once

// A blocking engine over a private platform, with a recording shield, a fake browser watcher and pill.
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/TokenStorage.h"
#include "blocking/AppLimit.h"
#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "blocking/BrowserWatcherLink.h"
#include "blocking/LimitHUDLink.h"
#include "blocking/OrgPolicy.h"
#include "blocking/PCSchedule.h"
#include "blocking/ShieldPresenter.h"
#include "protection/MacRelaunchRuzav.h"

#include "BlockingTestSupport.h"
#include "support/RecordingShield.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>

struct FakeBrowserWatcher final : BrowserWatcherLink {
    void start() override { ++starts; }
    void setPolicy(std::optional<WebContentSettings::FilterPolicy> p) override { policy = std::move(p); }
    void rearm() override { ++rearms; }
    std::optional<QString> lastHost() const override { return host; }

    int starts = 0;
    int rearms = 0;
    std::optional<WebContentSettings::FilterPolicy> policy;
    // Set by a test to play the host the browser last showed; lastHost hands it out unchanged.
    std::optional<QString> host;
};

struct FakeLimitHUD final : LimitHUDLink {
    void start() override { ++starts; }
    void refresh() override { ++refreshes; }
    int starts = 0;
    int refreshes = 0;
};

struct EngineFixture {
    // `desktop`, when given, makes the platform's desktop session (else simulated).
    explicit EngineFixture(DeviceRole role = DeviceRole::personal, bool signedIn = true, TestDesktop desktop = {})
        : t({}, std::move(desktop))
    {
        // Role and token go into the keychain before the role state and services are built, so
        // that construction can already find them.
        EXPECT_TRUE(DeviceRoleStore(t->keychain()).write(role));
        if (signedIn)
            TokenStorage(t->keychain()).storeAccessToken(QStringLiteral("token"));
        roleState = std::make_unique<DeviceRoleState>(DeviceRoleStore(t->keychain()), defaults(), t->defaultCenter(),
                                                      unlock);
        services = std::make_unique<BlockingServices>(t.platform(), *roleState);
        relaunch = std::make_unique<MacRelaunchRuzav>(t.platform());
        engine = std::make_unique<BlockerEngine>(*services, *relaunch, shield);
        engine->setBrowserWatcher(&watcher);
        engine->setLimitHUD(&hud);
        // Read on each call, so a test can flip permission after the engine is built.
        engine->setAccessibilityPermission([this] { return permission; });
        QObject::connect(engine.get(), &BlockerEngine::refreshed, [this] { ++refreshes; });
        policyObserver =
            t->defaultCenter().addObserver(QStringLiteral("veskBlockingPolicyChanged"), [this](const auto&) { ++posts; });
    }

    platform::Defaults& defaults() { return t->standardDefaults(); }
    platform::SimulatedWorkspace& simulatedWorkspace() { return t->simulatedWorkspace(); }
    QDateTime now() { return t.clock().now(); }
    QDateTime at(int hour, int minute, int second = 0, int dayOffset = 0)
    {
        // Counts from the clock's date at the call: at 23:50, at(0, 5, 0, 1) is fifteen minutes
        // ahead, but the same call after midnight lands a day later.
        return QDateTime(now().date().addDays(dayOffset), QTime(hour, minute, second), t.clock().timeZone());
    }
    // Runs the Qt events already waiting, which a test needs before reading results the engine
    // works out later.
    void drain() { QCoreApplication::processEvents(); }

    qint64 launch(const QString& bundleID, bool ignoresTerminate = false)
    {
        return simulatedWorkspace().launch({bundleID, bundleID, ignoresTerminate});
    }
    bool isRunning(qint64 pid)
    {
        const auto app = simulatedWorkspace().application(pid);
        // An unknown pid counts as not running, the same as a terminated one.
        return app && !app->isTerminated;
    }

    void storeSessions(const QList<PCSchedule>& sessions)
    {
        ASSERT_TRUE(defaults().set(QStringLiteral("schedules"), PCSchedule::encodeList(sessions)));
    }
    QList<PCSchedule> storedSessions()
    {
        // Nothing stored and undecodable bytes both come back as an empty list, so this cannot
        // tell the two apart.
        return PCSchedule::decodeList(defaults().data(QStringLiteral("schedules")).value_or(QByteArray("[]")))
            .value_or(QList<PCSchedule>{});
    }
    void storeLimits(const QList<AppLimit>& limits)
    {
        // Goes through the store of the engine's own services, so the limits are in memory at
        // once, and then saves them.
        services->appLimits.limitStore().setLimits(limits);
        ASSERT_TRUE(services->appLimits.limitStore().save());
    }
    // Maps bundle identifiers to minutes and is written directly to the defaults, past any engine
    // call.
    void setOrgUsageLimits(const QVariantMap& limits) { defaults().set(OrgPolicy::usageLimitsKey, limits); }
    void setOrgBlockedApps(const QStringList& apps) { defaults().set(OrgPolicy::customBlockedAppsKey, apps); }

    // A session that blocks `apps` now and for the next hour.
    PCSchedule appSession(const QString& id, const QStringList& apps, bool strict = false)
    {
        PCSchedule session;
        session.id = id;
        session.name = id;
        session.type = ScheduleType::instant;
        session.startTime = now().addSecs(-60);
        session.endTime = now().addSecs(3600);
        session.kind = BlockKind::apps;
        session.targets.apps = QSet<QString>(apps.cbegin(), apps.cend());
        session.isStrict = strict;
        return session;
    }
    PCSchedule dailySession(const QString& id, QTime start, QTime end, const QStringList& apps = {})
    {
        PCSchedule session = appSession(id, apps);
        session.type = ScheduleType::daily;
        // Both ends get today's date, so an end time earlier than the start gives an endTime
        // before startTime.
        session.startTime = QDateTime(now().date(), start, t.clock().timeZone());
        session.endTime = QDateTime(now().date(), end, t.clock().timeZone());
        return session;
    }
    AppLimit limit(const QString& id, const QStringList& apps, int minutes)
    {
        AppLimit limit;
        limit.id = id;
        limit.name = id;
        limit.apps = QSet<QString>(apps.cbegin(), apps.cend());
        limit.allowedMinutes = minutes;
        limit.blockUntil = BlockUntil::duration(15);
        return limit;
    }

    std::optional<UsageTracker> dayFile(const QDateTime& date)
    {
        return UsageTracker::loadDayFile(t->paths(), UsageTracker::dayKey(date, t.clock().timeZone()));
    }

    // Declared first because members below are built from it and must be gone before it is
    // destroyed.
    TestPlatform t;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roleState;
    std::unique_ptr<BlockingServices> services;
    std::unique_ptr<MacRelaunchRuzav> relaunch;
    // Shield, watcher and hud come before the engine, which is handed references or pointers to
    // them and so is destroyed ahead of them.
    RecordingShield shield{t.clock()};
    FakeBrowserWatcher watcher;
    FakeLimitHUD hud;
    std::unique_ptr<BlockerEngine> engine;
    bool permission = true;
    int refreshes = 0;
    int posts = 0;
    platform::ObserverToken policyObserver;
};
