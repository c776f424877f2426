/*
 * Builds the stores, role, PIN gate and child writers one test needs and joins them in `env`, the
 * environment the guard editors work from. They share the one platform `t`, so a list put in with
 * store() is in the same defaults the settings objects were given. A test can pick a role with
 * becomes(), fill in the writers with installWriters(), and afterwards read `parentVpnApps`,
 * `parentWords` and `posts`. The environment and the lambdas point back into the world, so it must
 * stay where it is and outlive whatever uses them.
 */
#pragma once

#include "home/ChildRestrictionWriters.h"
#include "home/GuardEditorEnvironment.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "blocking/RedavPreferences.h"
#include "blocking/RiskyWordSettings.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include "support/TestPlatform.h"

#include <QSet>
#include <QStringList>

#include <functional>

// The guard editors' stores, role, PIN and the child side's writers over a test platform, as the
// composition root gathers them. "com.example.*" applications are installed (named after the rest of
// the identifier, without an icon); the child side's writers are absent until a test fills them in.
struct EditorsWorld {
    EditorsWorld()
    {
        env.preferences = &preferences;
        env.riskyWords = &riskyWords;
        env.roles = &roles;
        env.pinGate = &gate;
        env.defaultCenter = &t->defaultCenter();
        // A pointer, so writers installed after construction are seen through this same
        // environment.
        env.childWriters = &writers;
        env.appInfo = [](const QString& id) -> std::optional<InstalledApps::Info> {
            if (!id.startsWith(QLatin1String("com.example.")))
                return std::nullopt;
            // The prefix is 12 characters long, so "com.example.mail" gets the name "mail".
            return InstalledApps::Info{id.mid(12), std::nullopt};
        };
        env.lockCaption = [this] {
            return roles.role() == DeviceRole::familyChild ? QStringLiteral("Family protected")
                                                           : QStringLiteral("Set by your organisation");
        };
        policyPosts = t->defaultCenter().addObserver(QStringLiteral("veskBlockingPolicyChanged"),
                                                    [this](const platform::Notification&) { ++posts; });
    }

    // "personal", "child" (locked), "unlocked child" or "fleet".
    void becomes(const QString& road)
    {
        // "personal" matches neither branch and leaves the role as it was, so it does not bring a
        // fleet or child world back.
        if (road == QLatin1String("fleet"))
            roles.setRole(DeviceRole::fleet);
        else if (road.contains(QLatin1String("child")))
            roles.setRole(DeviceRole::familyChild);
        if (road == QLatin1String("unlocked child"))
            unlock.adopt(QStringLiteral("parent-token"), 900);
        else
            unlock.lock();
        // Notifications caused by the change of role are dropped; a test counts from here.
        posts = 0;
    }

    // The child side's writers, each answering `written` at once and keeping what it was given.
    void installWriters(bool written)
    {
        writers.setVpnAllowedApps = [this, written](const QSet<QString>& apps, ChildRestrictionWriters::Done done) {
            // Kept even when `written` is false, so a test can see what a refused write carried.
            parentVpnApps.append(apps);
            done(written);
        };
        writers.setCustomRiskyWords = [this, written](std::function<QSet<QString>(QSet<QString>)> transform,
                                                      ChildRestrictionWriters::Done done) {
            parentWords = transform(parentWords);
            ++parentWordWrites;
            done(written);
        };
    }

    QStringList stored(const char* key) const
    {
        // A key that was never stored and a stored empty list both come back empty.
        return t->standardDefaults().stringArray(QString::fromLatin1(key)).value_or(QStringList());
    }
    void store(const char* key, const QStringList& value) { t->standardDefaults().set(QString::fromLatin1(key), value); }

    mutable TestPlatform t;
    ParentUnlock unlock;
    // Members are built in the order declared: `unlock` must precede `roles`, `preferences`
    // precede `riskyWords`, and `pins` precede `gate`.
    DeviceRoleState roles{DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock};
    RedavPreferences preferences{t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(),
                                 [] { return true; }};
    RiskyWordSettings riskyWords{t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(),
                                 preferences};
    PinCodeManager pins{t->keychain(), t.clock()};
    PinGate gate{&pins};
    ChildRestrictionWriters writers;
    GuardEditorEnvironment env;

    QList<QSet<QString>> parentVpnApps;
    QSet<QString> parentWords;
    int parentWordWrites = 0;
    int posts = 0;
    // Declared last so that it is destroyed first, while `posts` and the platform still exist.
    platform::ObserverToken policyPosts;
};
