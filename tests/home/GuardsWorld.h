/*
 * Builds an in-memory home for the guard code: the role and the token go into the test platform's
 * keychain first, then the role state and blocking services are built over that platform, and the
 * constructor body points `env` at them all. Code under test works through `env`; what it asks of
 * the child writers lands in `writes`, where a test reads the names and calls the completions
 * itself. `env` and the lambdas hold addresses within this object, so a world must stay where it
 * was built.
 */
#pragma once

#include "home/ChildRestrictionWriters.h"
#include "home/RuzavCatalog.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/TokenStorage.h"
#include "blocking/BlockingServices.h"
#include "lock/PinCodeManager.h"
#include "platform/Analytics.h"

#include "support/TestPlatform.h"

#include <QStringList>

#include <functional>

// The guard stores over a private platform for one role: a personal Mac is signed in (so the user's
// guards are in force) unless told otherwise; a child's Mac may hold the parent's unlock. The child
// side's writers record each write and keep its completion until the test finishes it.
struct GuardsWorld {
    struct Write {
        QString what; // "ruzav:<id>=<0|1>" or "level:<key>=<0|1>"
        ChildRestrictionWriters::Done done;
    };

    explicit GuardsWorld(DeviceRole role = DeviceRole::personal, bool signedIn = true, bool parentUnlocked = false)
        : roleWritten(DeviceRoleStore(t->keychain()).write(role))
        , tokenStored(signIn(signedIn))
    {
        // Runs once all members exist, so unlike the role and token, the unlock arrives after
        // `roles` and `services` are built.
        if (parentUnlocked)
            unlock.adopt(QStringLiteral("parent"), 900);
        // Nothing is applied and `done` is not called here, so the write stays pending; id "a"
        // switched on is recorded as "ruzav:a=1".
        writers.setRuzav = [this](const QString& id, bool on, ChildRestrictionWriters::Done done) {
            writes << Write{QStringLiteral("ruzav:%1=%2").arg(id).arg(int(on)), std::move(done)};
        };
        writers.setRiskyWordBlock = [this](RiskyWords::List level, bool on, ChildRestrictionWriters::Done done) {
            writes << Write{QStringLiteral("level:%1=%2").arg(RiskyWords::rawValue(level)).arg(int(on)), std::move(done)};
        };
        env.standardDefaults = &t->standardDefaults();
        env.defaultCenter = &t->defaultCenter();
        env.preferences = &services.preferences;
        env.orgPolicy = &services.orgPolicy;
        env.rules = &services.rules;
        env.riskyWords = &services.riskyWordSettings;
        env.roleStore = DeviceRoleStore(t->keychain());
        env.roleState = &roles;
        env.analytics = &analytics;
        env.pins = &pins;
        env.childWriters = &writers;
        env.isBlockingActive = [this] { return services.blockListManager.isBlockingActive(); };
    }

    // Hands its argument back so that it can initialise `tokenStored`; it may touch only `t`, as
    // the later members do not exist yet.
    bool signIn(bool signedIn)
    {
        if (signedIn)
            TokenStorage(t->keychain()).storeAccessToken(QStringLiteral("token"));
        return signedIn;
    }
    void set(const char* key, const QStringList& value) { t->standardDefaults().set(QString::fromLatin1(key), value); }
    void set(const char* key, const QVariant& value) { t->standardDefaults().set(QString::fromLatin1(key), value); }
    QSet<QString> userGuards() const { return services.preferences.userEnabledGuards(); }
    QStringList writeNames() const
    {
        QStringList names;
        for (const Write& w : writes)
            names << w.what;
        return names;
    }
    QList<platform::RecordingAnalytics::Event> events() const { return analytics.events(); }

    mutable TestPlatform t;
    // Members initialise in declaration order, so this and `tokenStored` must stay below `t` and
    // above `roles`, or the role state would be built before its keychain entries are written.
    bool roleWritten;
    bool tokenStored;
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock};
    BlockingServices services{t.platform(), roles};
    platform::RecordingAnalytics analytics;
    // The byte source fills every buffer with 's' and reports success, which keeps runs
    // repeatable.
    PinCodeManager pins{t->keychain(), t.clock(), [](QByteArray& b) { b.fill('s'); return true; }};
    ChildRestrictionWriters writers;
    QList<Write> writes;
    RuzavEnvironment env;
};
