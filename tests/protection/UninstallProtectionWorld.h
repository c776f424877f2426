#pragma once

#include "ProtectionTestHelpers.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "protection/UninstallProtectionManager.h"
#include "protection/UninstallProtectionScreens.h"

#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace protection_screens {

using namespace std::chrono_literals;
using platform::ServiceKind;
using State = UninstallProtectionManager::State;

inline const QString guard = QString::fromLatin1(UninstallProtectionManager::orgGuardId);

// The launch agent through the service manager, held at "waiting for the user's approval" while
// `waiting` is set (the simulated service manager holds only the daemon there).
class ApprovalAgent final : public RelaunchRuzavAgent {
public:
    ApprovalAgent(platform::ServiceManager& manager, const bool& waiting)
        : m_inner(manager, ServiceKind::agent, agentName), m_waiting(waiting)
    {
    }
    platform::ServiceStatus status() const override
    {
        return m_waiting ? platform::ServiceStatus::requiresApproval : m_inner.status();
    }
    bool registerService(QString* error) override { return m_inner.registerService(error); }
    bool unregisterService(QString* error) override { return m_inner.unregisterService(error); }
    bool approvalIsAskedAgainByRegistering() const override { return m_inner.approvalIsAskedAgainByRegistering(); }

private:
    ServiceManagerAgent m_inner;
    const bool& m_waiting;
};

// A bundle with both service files (in the Applications folder unless told otherwise), the stored
// protection state, the stored role, a parent unlock, and the screens' services over them. Set things up,
// then makeManager().
struct ProtectionWorld {
    explicit ProtectionWorld(const QString& bundleFolder = QStringLiteral("Applications"))
    {
        bundle = root.filePath(bundleFolder + QStringLiteral("/Vesk Redav.app"));
        touch(bundle + QStringLiteral("/Contents/Library/LaunchAgents/") + agentName);
        touch(bundle + QStringLiteral("/Contents/Library/LaunchDaemons/") + daemonName);
        platform = makeTestPlatform(root.path(), &clock, bundle);
        services.clock = clock;
        services.defaultCenter = &platform->defaultCenter();
        services.switchChildFeature = [this](const QString& feature, bool enabled, std::function<void(bool)> done) {
            switches << qMakePair(feature, enabled);
            done(childSwitchSucceeds);
        };
    }

    void store(State kind, std::chrono::seconds cooldownAge = 0s)
    {
        ProtectionSnapshot s;
        s.armed = kind != State::off;
        if (kind == State::cooldownActive || kind == State::cooldownExpired)
            s.cooldownStartedAt = double(clock->now().toMSecsSinceEpoch()) / 1000.0 - double(cooldownAge.count());
        ASSERT_TRUE(saveProtectionSnapshot(platform->keychain(), s));
        // Protection was switched on before: its services are registered (a running cooldown keeps them).
        if (s.armed) {
            platform->serviceManager().registerService(ServiceKind::agent, agentName);
            platform->serviceManager().registerService(ServiceKind::daemon, daemonName);
        }
    }
    void setRole(DeviceRole role) { DeviceRoleStore(platform->keychain()).write(role); }
    void listGuard() { platform->standardDefaults().set(QStringLiteral("org_enabled_guards"), QStringList{guard}); }

    void makeManager()
    {
        UninstallProtectionManager::Hooks hooks;
        hooks.currentAccountId = [this] { return signedIn; };
        hooks.cooldownWhitelistIds = [this] { return whitelist; };
        hooks.restrictionFeatureIds = [this] { return restrictionFeatures; };
        hooks.systemLog = [](const QString&) {};
        if (daemonConsentAskedByRegistering)
            consentServices = std::make_unique<ConsentAskingServices>(platform->serviceManager());
        platform::ServiceManager& sm = consentServices ? *consentServices : platform->serviceManager();
        manager = std::make_unique<UninstallProtectionManager>(
            *platform, ProtectionStore::keychain(platform->keychain(), platform->standardDefaults()),
            std::make_unique<ApprovalAgent>(sm, agentWaitsForApproval),
            std::make_unique<ServiceManagerAgent>(sm, ServiceKind::daemon, daemonName), hooks);
        roles = std::make_unique<DeviceRoleState>(DeviceRoleStore(platform->keychain()), platform->standardDefaults(),
                                                  platform->defaultCenter(), unlock);
    }

    // The desktop's settings pages opened.
    QList<platform::DesktopSettingsPage> settingsOpened() const
    {
        return platform->recordingDesktopSettingsOpener().opened();
    }

    QTemporaryDir root;
    QString bundle;
    platform::ManualClock* clock = nullptr;
    std::unique_ptr<platform::Platform> platform;
    ParentUnlock unlock;
    UninstallProtectionScreenServices services;
    QList<QPair<QString, bool>> switches;
    bool childSwitchSucceeds = true;
    bool agentWaitsForApproval = false;
    // The machine asks for the daemon's approval by registering it (set before makeManager()).
    bool daemonConsentAskedByRegistering = false;
    std::unique_ptr<ConsentAskingServices> consentServices;
    std::optional<QString> signedIn;
    QStringList whitelist;
    std::optional<QStringList> restrictionFeatures;
    std::unique_ptr<UninstallProtectionManager> manager;
    std::unique_ptr<DeviceRoleState> roles;
};

} // namespace protection_screens
