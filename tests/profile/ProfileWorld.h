#pragma once

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/StorageKeys.h"
#include "lock/PinCodeManager.h"
#include "profile/ProfileAccount.h"
#include "profile/ProfileRowActions.h"
#include "protection/UninstallProtectionLink.h"

#include "platform/UrlOpener.h"

#include "support/TestPlatform.h"

#include <QCoreApplication>

// The application PIN the tests set and enter.
inline const QString pin = QStringLiteral("2468");

// The profile's collaborators on a private platform: an account whose state the test sets and whose
// refreshes and sign-outs are counted, the role, the application PIN, uninstall protection as the test
// sets it, a recording browser, and a policy clearing that does what the blocking area's does to what
// the rows read (the record id goes, the role becomes personal).
struct ProfileWorld {
    struct Protection final : UninstallProtectionLink {
        void adoptOwner(const QString&) override {}
        void disarm() override { ++disarms; }
        bool orgRequiresUninstallProtection() const override { return required(); }
        bool canReleaseUninstallProtection() const override { return releasable(); }
        std::function<bool()> required = [] { return false; };
        std::function<bool()> releasable = [] { return true; };
        int disarms = 0;
    };

    explicit ProfileWorld(DeviceRole role = DeviceRole::personal, bool signedIn = true)
        : roleState(DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(), unlock)
        , pins(platform->keychain(), platform.clock(), [](QByteArray& bytes) {
            bytes.fill('\x5a');
            return true;
        })
        , account(ProfileAccount::Source{
              [this] { return this->signedIn; }, [this] { return profile; },
              [this]() -> QCoro::Task<void> {
                  ++refreshes;
                  co_return;
              },
              [this](bool loading) { this->loading = loading; },
              [this](std::optional<QString> id) { logouts.append(id); }})
        , signedIn(signedIn)
    {
        roleState.setRole(role);
        profile = UserProfileUIModel();
        profile->name = QStringLiteral("Aisha Rahman");
        profile->email = QStringLiteral("aisha@example.com");
    }

    ProfileRowActions::Environment rowEnvironment()
    {
        ProfileRowActions::Environment env;
        env.account = &account;
        env.roleState = &roleState;
        env.protectionState = [this] { return protectionState; };
        env.protection = &protection;
        env.pins = &pins;
        env.standardDefaults = &platform->standardDefaults();
        env.opener = &opener;
        env.clearOrgPolicy = [this] {
            ++policyClears;
            platform->standardDefaults().remove(QString(StorageKeys::deviceRecordId));
            roleState.setRole(DeviceRole::personal);
        };
        return env;
    }

    // Runs what the sign-out queued.
    void drain()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    TestPlatform platform;
    ParentUnlock unlock{platform.clock()};
    DeviceRoleState roleState;
    PinCodeManager pins;
    ProfileAccount account;
    platform::RecordingUrlOpener opener;
    Protection protection;
    bool signedIn;
    std::optional<UserProfileUIModel> profile;
    std::optional<ProfileRowActions::ProtectionState> protectionState = ProfileRowActions::ProtectionState::off;
    int refreshes = 0;
    bool loading = false;
    int policyClears = 0;
    QList<std::optional<QString>> logouts;
};
