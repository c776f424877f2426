#pragma once

#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "home/HomeModel.h"
#include "lock/PinCodeManager.h"
#include "platform/Analytics.h"
#include "platform/Defaults.h"
#include "platform/MemoryKeychain.h"
#include "platform/UrlOpener.h"
#include "safe-internet/ProtectionScreens.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetStrictRule.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>

#include <memory>

// The home screen's world for one test: the role and its parent unlock, a PIN store, the DNS settings
// manager with the presets stored, the organisation's and the user's enabled guards, the pass decision and
// the notification status as plain values.
struct HomeWorld {
    TestPlatform t;
    platform::MemoryKeychain pinKeychain;
    PinCodeManager pins{pinKeychain, t.clock()};
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock};
    ResolverStore store{t->standardDefaults(), t.clock()};
    platform::RecordingDesktopSettingsOpener opener;
    EmergencyPassManager::State pass = EmergencyPassManager::State::Idle;
    platform::NotificationAuthorization notifications = platform::NotificationAuthorization::authorized;
    QSet<QString> orgGuards;
    QSet<QString> userGuards;

    HomeWorld() { store.seedPresets(); }

    HomeEnvironment environment()
    {
        HomeEnvironment env;
        env.dns = {&t->simulatedDnsSettingsManager(), &t->standardDefaults(), &t.clock(), &t->analytics(),
                   QUrl(QStringLiteral("https://family.fallback.example/dns-query"))};
        env.defaultCenter = &t->defaultCenter();
        env.desktopSettings = &opener;
        env.roleState = &roles;
        env.passState = [this] { return pass; };
        env.notificationStatus = [this] { return notifications; };
        env.bundleIdentifier = QStringLiteral("com.quorle.veskruzav.mac");
        env.pins = &pins;
        env.strictRule = strictRule();
        env.makeLevelSelection = [this](QList<Resolver> servers, ProtectionLevel level) {
            return std::make_unique<ProtectionLevelSelectionModel>(std::move(servers), level, strictRule(), &pins);
        };
        env.makePinSection = [this] { return std::make_unique<PinSectionModel>(pins, t.clock()); };
        return env;
    }

    SafeInternetStrictRule strictRule()
    {
        return SafeInternetStrictRule(DeviceRoleStore(t->keychain()), [this] { return orgGuards; },
                                      [this] { return userGuards; });
    }

    // A family child's Mac, with or without the parent's unlock; or another role.
    void setRole(DeviceRole role, bool parentUnlocked = false)
    {
        roles.setRole(role);
        if (parentUnlocked)
            unlock.adopt(QStringLiteral("parent-token"), 900);
        else
            unlock.lock();
    }

    Resolver preset(ProtectionLevel level) const
    {
        for (const Resolver& resolver : store.servers()) {
            if (resolver.level == level)
                return resolver;
        }
        return {};
    }
    // Installs `level` as the system holds it, enabled, and selects it.
    void install(ProtectionLevel level)
    {
        t->simulatedDnsSettingsManager().setStored(
            platform::SimulatedDnsSettingsManager::Stored{preset(level).configuration.dnsSettings(), {}, true});
        store.setUsedID(preset(level).id);
    }
    static void settle()
    {
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }
};
