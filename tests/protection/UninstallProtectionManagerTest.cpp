#include "protection/UninstallProtectionManager.h"

#include "ProtectionTestHelpers.h"

#include "account/DeviceRoleStore.h"
#include "account/KeychainAccess.h"
#include "platform/MemoryKeychain.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace std::chrono_literals;
using platform::ServiceKind;
using platform::ServiceStatus;
using State = UninstallProtectionManager::State;

namespace {
// A bundle with its launch agent and daemon job, in the Applications folder of a private root or
// elsewhere, and a store over the platform's keychain that counts its saves and can be made to fail.
struct Fixture {
    QTemporaryDir root;
    QString bundle;
    platform::ManualClock* clock = nullptr;
    std::unique_ptr<platform::Platform> platform;
    int saves = 0;
    bool failSaves = false;
    QStringList log;
    std::optional<QString> signedIn;
    QStringList whitelist;
    std::optional<QStringList> restrictionFeatures;
    // Set: the daemon's approval is asked by registering it. Declared before the manager, whose agents
    // refer to it, so that it outlives them.
    std::unique_ptr<ConsentAskingServices> consentAsking;
    std::unique_ptr<UninstallProtectionManager> manager;

    explicit Fixture(const QString& bundleFolder = "Applications")
    {
        bundle = root.filePath(bundleFolder + "/Vesk Redav.app");
        touch(bundle + "/Contents/Library/LaunchAgents/" + agentName);
        touch(bundle + "/Contents/Library/LaunchDaemons/" + daemonName);
        platform = makeTestPlatform(root.path(), &clock, bundle);
    }

    UninstallProtectionManager& make()
    {
        manager.reset();
        const ProtectionStore base = ProtectionStore::keychain(platform->keychain(), platform->standardDefaults());
        ProtectionStore store{base.load, [this, save = base.save](const ProtectionSnapshot& s) {
                                  ++saves;
                                  return !failSaves && save(s);
                              }};
        UninstallProtectionManager::Hooks hooks;
        hooks.currentAccountId = [this] { return signedIn; };
        hooks.cooldownWhitelistIds = [this] { return whitelist; };
        hooks.restrictionFeatureIds = [this] { return restrictionFeatures; };
        hooks.systemLog = [this](const QString& line) { log << line; };
        platform::ServiceManager& services = consentAsking ? *consentAsking : platform->serviceManager();
        manager = std::make_unique<UninstallProtectionManager>(
            *platform, store, std::make_unique<ServiceManagerAgent>(services, ServiceKind::agent, agentName),
            std::make_unique<ServiceManagerAgent>(services, ServiceKind::daemon, daemonName), hooks);
        return *manager;
    }

    void storeSnapshot(const ProtectionSnapshot& s) { ASSERT_TRUE(saveProtectionSnapshot(platform->keychain(), s)); }
    void storeBytes(const QByteArray& bytes)
    {
        keychainWriteData(platform->keychain(), bytes, protection_store::service, protection_store::account,
                          platform::keychain::accessibleAfterFirstUnlock);
    }
    QByteArray storedBytes()
    {
        return keychainReadData(platform->keychain(), protection_store::service, protection_store::account)
            .data.value_or(QByteArray());
    }
    ProtectionLoad stored() { return loadProtectionSnapshot(platform->keychain(), platform->standardDefaults()); }
    void setRole(DeviceRole role) { DeviceRoleStore(platform->keychain()).write(role); }
    ServiceStatus agent() const { return platform->serviceManager().status(ServiceKind::agent, agentName); }
    ServiceStatus daemon() const { return platform->serviceManager().status(ServiceKind::daemon, daemonName); }
    void registerBoth()
    {
        platform->serviceManager().registerService(ServiceKind::agent, agentName);
        platform->serviceManager().registerService(ServiceKind::daemon, daemonName);
    }
    double nowSeconds() const { return double(clock->now().toMSecsSinceEpoch()) / 1000.0; }
};
} // namespace

TEST(UninstallProtectionManager, ArmRegistersBothServicesAndDisarmRemovesThem)
{
    Fixture f;
    f.signedIn = "acc-1";
    auto& m = f.make();
    EXPECT_EQ(m.stateKind(), State::off);
    EXPECT_EQ(f.agent(), ServiceStatus::notRegistered);

    m.arm();
    EXPECT_EQ(m.stateKind(), State::armed);
    EXPECT_EQ(f.stored(), ProtectionLoad::trusted({true, std::nullopt, false, QStringLiteral("acc-1")}));
    EXPECT_EQ(f.agent(), ServiceStatus::enabled);
    EXPECT_EQ(f.daemon(), ServiceStatus::enabled);
    EXPECT_TRUE(m.isAgentHealthy());

    m.disarm();
    EXPECT_EQ(m.stateKind(), State::off);
    EXPECT_EQ(f.stored(), ProtectionLoad::trusted({}));
    EXPECT_EQ(f.agent(), ServiceStatus::notRegistered);
    EXPECT_EQ(f.daemon(), ServiceStatus::notRegistered);
}

TEST(UninstallProtectionManager, CreationRegistersWhatIsArmedButNeverUnregisters)
{
    Fixture f;
    f.registerBoth();
    f.make(); // stored off: the services stay
    EXPECT_EQ(f.agent(), ServiceStatus::enabled);
    EXPECT_EQ(f.daemon(), ServiceStatus::enabled);

    Fixture g;
    g.storeSnapshot({true, std::nullopt, false, std::nullopt});
    g.make();
    EXPECT_EQ(g.agent(), ServiceStatus::enabled);
    EXPECT_EQ(g.daemon(), ServiceStatus::enabled);
}

TEST(UninstallProtectionManager, UnreadableSnapshotCountsAsArmedAndIsNeverWritten)
{
    Fixture f;
    f.storeBytes("not json");
    auto& m = f.make();
    EXPECT_EQ(m.stateKind(), State::armed);
    EXPECT_FALSE(m.isTrusted());
    EXPECT_EQ(f.agent(), ServiceStatus::enabled) << "services registered";
    EXPECT_EQ(f.daemon(), ServiceStatus::enabled);

    m.startCooldown();
    EXPECT_EQ(m.stateKind(), State::cooldownActive);
    m.cancelCooldown();
    m.adoptOwner("acc");
    m.disarm();
    EXPECT_EQ(m.stateKind(), State::off);
    m.arm();
    EXPECT_EQ(m.stateKind(), State::armed);
    EXPECT_EQ(f.saves, 0);
    EXPECT_EQ(f.storedBytes(), QByteArray("not json"));
    EXPECT_FALSE(m.saveFailed());
}

TEST(UninstallProtectionManager, UnavailableKeychainIsOffAndTouchesNothing)
{
    Fixture f;
    f.storeSnapshot({true, std::nullopt, false, std::nullopt});
    static_cast<platform::MemoryKeychain&>(f.platform->keychain()).setDataProtectionEntitled(false);
    auto& m = f.make();
    EXPECT_EQ(m.stateKind(), State::off);
    m.arm();
    EXPECT_EQ(m.stateKind(), State::armed);
    EXPECT_EQ(f.saves, 0);
    EXPECT_EQ(f.agent(), ServiceStatus::notRegistered);
}

TEST(UninstallProtectionManager, CooldownRunsOutAfter24HoursAcrossARestart)
{
    const struct {
        std::chrono::hours restartAfter;
        State state;
        int remaining;
    } cases[] = {{23h, State::cooldownActive, 3600}, {25h, State::cooldownExpired, 0}};
    for (const auto& c : cases) {
        Fixture f;
        f.make().arm();
        const QDateTime start = f.clock->now();
        f.manager->startCooldown();
        EXPECT_EQ(f.stored().snapshot.cooldownStartedAt, f.nowSeconds());
        f.manager.reset();
        f.clock->advance(c.restartAfter);

        auto& m = f.make();
        EXPECT_EQ(m.stateKind(), c.state) << c.restartAfter.count();
        EXPECT_EQ(m.cooldownStart(), start);
        EXPECT_EQ(m.remainingCooldownSeconds(), c.remaining);
        EXPECT_EQ(f.agent(), ServiceStatus::enabled) << "a cooldown keeps the services";
    }
}

// The cooldown is measured on the monotonic count: no setting of the clock ends it early, in this run
// or after a restart, and it ends once 24 hours have really gone by.
TEST(UninstallProtectionManager, NoSettingOfTheClockEndsTheCooldownEarly)
{
    for (const auto jump : {25h, 24h * 400, -25h}) {
        SCOPED_TRACE(jump.count());
        Fixture f;
        auto& m = f.make();
        m.arm();
        m.startCooldown();
        f.clock->setNow(f.clock->now() + jump);
        f.clock->advance(30s);
        EXPECT_EQ(m.stateKind(), State::cooldownActive);
        EXPECT_GT(m.remainingCooldownSeconds(), 86000);
        f.manager.reset();
        EXPECT_EQ(f.make().stateKind(), State::cooldownActive) << "after a restart";
        f.clock->advance(24h - 31s);
        EXPECT_EQ(f.manager->stateKind(), State::cooldownActive);
        f.manager.reset();
        EXPECT_EQ(f.make().stateKind(), State::cooldownActive) << "after a second restart";
        f.clock->advance(30s);
        EXPECT_EQ(f.manager->stateKind(), State::cooldownExpired) << "at the next tick";
    }
}

TEST(UninstallProtectionManager, CooldownTickEndsTheCooldownAtMostOneTickLate)
{
    Fixture f;
    auto& m = f.make();
    m.arm();
    m.startCooldown();
    QSignalSpy ticks(&m, &UninstallProtectionManager::remainingCooldownChanged);
    f.clock->advance(23h);
    EXPECT_EQ(m.stateKind(), State::cooldownActive);
    EXPECT_EQ(m.remainingCooldownSeconds(), 3600);
    EXPECT_EQ(ticks.count(), 23 * 120);

    f.clock->advance(1h - 1s);
    EXPECT_EQ(m.stateKind(), State::cooldownActive);
    f.clock->advance(30s);
    EXPECT_EQ(m.stateKind(), State::cooldownExpired);
    EXPECT_EQ(m.remainingCooldownSeconds(), 0);
    EXPECT_EQ(f.clock->activeTimerCount(), 0);

    m.cancelCooldown();
    EXPECT_EQ(m.stateKind(), State::armed);
    EXPECT_EQ(f.stored().snapshot.cooldownStartedAt, std::nullopt);
}

TEST(UninstallProtectionManager, SkipCooldownExpiresAtOnce)
{
    Fixture f;
    auto& m = f.make();
    m.arm();
    m.skipCooldown();
    EXPECT_EQ(m.stateKind(), State::armed) << "only a running cooldown is skipped";
    m.startCooldown();
    f.clock->advance(5min);
    m.skipCooldown();
    EXPECT_EQ(m.stateKind(), State::cooldownExpired);
    EXPECT_EQ(m.remainingCooldownSeconds(), 0);
    EXPECT_EQ(f.stored().snapshot.cooldownStartedAt, f.nowSeconds() - 86401);
    EXPECT_EQ(f.clock->activeTimerCount(), 0);
}

TEST(UninstallProtectionManager, StartCooldownIsRefusedWhereProtectionMustStay)
{
    const struct {
        const char* name;
        std::optional<DeviceRole> role;
        bool orgGuard;
        std::optional<QStringList> restrictions;
        bool fromArmed;
    } cases[] = {
        {"from off", std::nullopt, false, std::nullopt, false},
        {"child's Mac", DeviceRole::familyChild, false, QStringList{}, true},
        {"fleet Mac whose organisation requires it", DeviceRole::fleet, true, QStringList{}, true},
        {"fleet Mac before the first restriction download", DeviceRole::fleet, false, std::nullopt, true},
        {"fleet Mac whose restrictions keep it", DeviceRole::fleet, false, QStringList{"uninstall_prevention"}, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        if (c.role)
            f.setRole(*c.role);
        if (c.orgGuard)
            f.platform->standardDefaults().set("org_enabled_guards", QStringList{"uninstall_prevention"});
        f.restrictionFeatures = c.restrictions;
        if (c.fromArmed)
            f.storeSnapshot({true, std::nullopt, c.orgGuard, std::nullopt});
        auto& m = f.make();
        const State before = m.stateKind();
        m.startCooldown();
        EXPECT_EQ(m.stateKind(), before) << c.name;
        EXPECT_EQ(f.stored().snapshot.cooldownStartedAt, std::nullopt) << c.name;
    }
    // A fleet Mac whose downloaded restrictions let protection go may start it.
    Fixture f;
    f.setRole(DeviceRole::fleet);
    f.restrictionFeatures = QStringList{"vpn_block"};
    f.storeSnapshot({true, std::nullopt, false, std::nullopt});
    f.make().startCooldown();
    EXPECT_EQ(f.manager->stateKind(), State::cooldownActive);
}

TEST(UninstallProtectionManager, UntrustedInstallArmsWithoutServicesAndSaysWhy)
{
    const struct {
        const char* name;
        const char* folder;
        bool foreignOwner;
        const char* text;
    } cases[] = {
        {"outside the Applications folder", "Downloads", false, UninstallProtectionManager::moveToApplicationsText},
        {"owned by another user", "Applications", true, UninstallProtectionManager::askAdministratorText},
    };
    for (const auto& c : cases) {
        Fixture f(c.folder);
        if (c.foreignOwner && ::geteuid() == 0)
            ASSERT_EQ(::chown(QFile::encodeName(f.bundle).constData(), 65534, 65534), 0);
        else if (c.foreignOwner)
            continue; // only the superuser can give a folder away
        auto& m = f.make();
        m.arm();
        EXPECT_EQ(m.stateKind(), State::armed) << c.name;
        EXPECT_TRUE(f.stored().snapshot.armed) << c.name;
        EXPECT_EQ(f.agent(), ServiceStatus::notRegistered) << c.name;
        EXPECT_EQ(f.daemon(), ServiceStatus::notRegistered) << c.name;
        EXPECT_EQ(m.lastAgentError(), QString::fromLatin1(c.text)) << c.name;
        EXPECT_FALSE(m.isAgentHealthy());
    }
}

TEST(UninstallProtectionManager, RegistrationFailureStopsBeforeTheDaemon)
{
    Fixture f;
    QFile::remove(f.bundle + "/Contents/Library/LaunchAgents/" + agentName);
    auto& m = f.make();
    m.arm();
    EXPECT_FALSE(m.lastAgentError().isEmpty());
    EXPECT_EQ(f.platform->simulatedServiceManager().registrationCount(ServiceKind::daemon, daemonName), 0);

    Fixture g;
    g.platform->simulatedServiceManager().setRequiresApproval(true);
    auto& n = g.make();
    n.arm();
    EXPECT_EQ(g.daemon(), ServiceStatus::requiresApproval);
    n.refresh();
    EXPECT_EQ(g.platform->simulatedServiceManager().registrationCount(ServiceKind::daemon, daemonName), 1)
        << "a service waiting for approval is not registered again";
}

// The daemon's registration waits for the administrator's consent (the simulated manager holds it at
// "requires approval", as the real one does while the consent is pending): the screens show the wait, and
// when the consent ends the platform's notice has the status read again: enabled after an approval, still
// waiting with the reason after a refusal, and nothing registered again either way.
TEST(UninstallProtectionManager, ShowsTheDaemonsWaitUntilTheConsentEnds)
{
    const QString approval = "The operation requires the user's approval.";
    const struct {
        const char* name;
        bool approved;
        ServiceStatus status;
        QString error;
    } cases[] = {
        {"approved", true, ServiceStatus::enabled, ""},
        {"refused", false, ServiceStatus::requiresApproval, approval},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto& services = f.platform->simulatedServiceManager();
        services.setRequiresApproval(true);
        auto& m = f.make();
        QSignalSpy statuses(&m, &UninstallProtectionManager::agentStatusChanged);
        m.arm();
        EXPECT_EQ(f.agent(), ServiceStatus::enabled);
        EXPECT_EQ(f.daemon(), ServiceStatus::requiresApproval);
        EXPECT_TRUE(m.agentRequiresApproval());
        EXPECT_EQ(m.lastAgentError(), approval);
        EXPECT_FALSE(m.isAgentHealthy());
        EXPECT_EQ(statuses.count(), 1);

        if (c.approved)
            services.approve(ServiceKind::daemon, daemonName);
        f.platform->defaultCenter().post(QString::fromLatin1(platform::service_notification::consentFinished),
                                         {{"verb", "install-units"}, {"error", c.error}});
        EXPECT_EQ(m.agentStatus(), c.status);
        EXPECT_EQ(m.lastAgentError(), c.error);
        EXPECT_EQ(m.isAgentHealthy(), c.approved);
        EXPECT_EQ(statuses.count(), c.approved ? 2 : 1);
        EXPECT_EQ(services.registrationCount(ServiceKind::daemon, daemonName), 1);
    }
}

TEST(UninstallProtectionManager, FailedSaveIsLoggedShownAndRetried)
{
    Fixture f;
    auto& m = f.make();
    f.failSaves = true;
    QSignalSpy errors(&m, &UninstallProtectionManager::lastAgentErrorChanged);
    m.arm();
    EXPECT_TRUE(m.saveFailed());
    EXPECT_EQ(f.log, QStringList{"UninstallProtection: keychain save failed"});
    EXPECT_EQ(m.lastAgentError(), "Couldn't save uninstall protection. Try again.");
    EXPECT_FALSE(f.stored().snapshot.armed);

    // A change that runs no service pass reports its failed save as well.
    f.failSaves = false;
    m.refresh();
    EXPECT_FALSE(m.saveFailed());
    EXPECT_TRUE(m.lastAgentError().isEmpty());
    f.failSaves = true;
    m.startCooldown();
    EXPECT_EQ(m.lastAgentError(), "Couldn't save uninstall protection. Try again.");
    EXPECT_EQ(f.log.size(), 2);

    f.failSaves = false;
    m.refresh();
    EXPECT_FALSE(m.saveFailed());
    EXPECT_TRUE(m.lastAgentError().isEmpty());
    EXPECT_TRUE(f.stored().snapshot.cooldownStartedAt.has_value());
    EXPECT_GE(errors.count(), 4);
}

TEST(UninstallProtectionManager, OrganisationPolicyArmsAfterOnboardingAndReleasesWhenDropped)
{
    Fixture f;
    f.setRole(DeviceRole::fleet);
    auto& defaults = f.platform->standardDefaults();
    defaults.set("org_enabled_guards", QStringList{"uninstall_prevention"});
    auto& m = f.make();
    EXPECT_EQ(m.stateKind(), State::off) << "nothing is armed during onboarding";

    defaults.set("hasCompletedOnboarding", true);
    f.platform->defaultCenter().post("veskBlockingPolicyChanged");
    EXPECT_EQ(m.stateKind(), State::armed);
    EXPECT_TRUE(f.stored().snapshot.orgArmed);
    EXPECT_TRUE(m.orgRequiresUninstallProtection());

    defaults.set("org_enabled_guards", QStringList{});
    f.platform->defaultCenter().post("veskBlockingPolicyChanged");
    EXPECT_EQ(m.stateKind(), State::armed) << "before the first restriction download nothing is released";

    f.restrictionFeatures = QStringList{};
    f.platform->defaultCenter().post("veskBlockingPolicyChanged");
    EXPECT_EQ(m.stateKind(), State::off);
    EXPECT_EQ(f.agent(), ServiceStatus::notRegistered);
}

TEST(UninstallProtectionManager, OrganisationPolicyMarksAChildsArmedProtectionAsRequired)
{
    Fixture f;
    f.setRole(DeviceRole::familyChild);
    f.platform->standardDefaults().set("hasCompletedOnboarding", true);
    f.platform->standardDefaults().set("org_enabled_guards", QStringList{"uninstall_prevention"});
    f.storeSnapshot({true, std::nullopt, false, std::nullopt});
    f.make();
    EXPECT_TRUE(f.stored().snapshot.orgArmed);

    // A personal Mac's protection is never the organisation's.
    Fixture g;
    g.platform->standardDefaults().set("org_enabled_guards", QStringList{"uninstall_prevention"});
    EXPECT_FALSE(g.make().orgRequiresUninstallProtection());
}

TEST(UninstallProtectionManager, AdoptOwnerRecordsTheFirstAccountOnAPersonalMac)
{
    const struct {
        const char* name;
        ProtectionSnapshot stored;
        std::optional<DeviceRole> role;
        std::optional<QString> expected;
    } cases[] = {
        {"armed without owner", {true, std::nullopt, false, std::nullopt}, std::nullopt, QString("acc-2")},
        {"owner already known", {true, std::nullopt, false, QString("acc-1")}, std::nullopt, QString("acc-1")},
        {"not armed", {false, std::nullopt, false, std::nullopt}, std::nullopt, std::nullopt},
        {"fleet Mac", {true, std::nullopt, false, std::nullopt}, DeviceRole::fleet, std::nullopt},
    };
    for (const auto& c : cases) {
        Fixture f;
        if (c.role)
            f.setRole(*c.role);
        f.storeSnapshot(c.stored);
        f.make().adoptOwner("acc-2");
        EXPECT_EQ(f.stored().snapshot.armedBy, c.expected) << c.name;
        EXPECT_EQ(f.manager->stateKind(), c.stored.armed ? State::armed : State::off) << c.name;
    }
}

TEST(UninstallProtectionManager, SkipCooldownIsOfferedOnlyForTheProfileFetchedInThisRun)
{
    Fixture f;
    f.whitelist = {"acc-1"};
    f.signedIn = "acc-1"; // the cached profile, shown at start-up
    auto& m = f.make();
    EXPECT_FALSE(m.isCooldownSkipOffered()) << "the cached profile alone offers nothing";

    m.adoptOwner("acc-1");
    EXPECT_TRUE(m.isCooldownSkipOffered());

    f.whitelist = {"acc-9"};
    EXPECT_FALSE(m.isCooldownSkipOffered());
    f.whitelist = {"acc-1"};
    f.signedIn.reset();
    EXPECT_FALSE(m.isCooldownSkipOffered()) << "signed out since";
    f.signedIn = "acc-2";
    EXPECT_FALSE(m.isCooldownSkipOffered()) << "another account, not fetched yet";
}

// Approving a waiting daemon: where its registration asks for the approval (the administrator's consent
// where systemd runs), approving registers it again, so that the consent is asked again, and opens no
// settings; elsewhere the desktop's start-at-login settings open, and a desktop without them answers
// false. With protection off, or from a copy outside the Applications folder, nothing is asked.
TEST(UninstallProtectionManager, ApprovingAsksAgainWhereRegisteringAsks)
{
    const QString approval = "The operation requires the user's approval.";
    const struct {
        const char* name;
        bool askedByRegistering;
        const char* bundleFolder;
        bool armed;
        bool settingsMissing;
        int registrations;
        int settingsOpened;
        bool answer;
        QString error;
    } cases[] = {
        {"asked again", true, "Applications", true, true, 2, 0, true, approval},
        {"in the settings", false, "Applications", true, false, 1, 1, true, ""},
        {"no settings to open", false, "Applications", true, true, 1, 1, false, ""},
        {"protection off", true, "Applications", false, false, 1, 0, true, ""},
        {"outside the Applications folder", true, "Downloads", true, false, 1, 0, true,
         UninstallProtectionManager::moveToApplicationsText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.bundleFolder);
        auto& services = f.platform->simulatedServiceManager();
        services.setRequiresApproval(true);
        if (c.askedByRegistering)
            f.consentAsking = std::make_unique<ConsentAskingServices>(services);
        // An earlier consent was refused: the daemon waits.
        f.registerBoth();
        if (c.armed)
            f.storeSnapshot({true, std::nullopt, false, std::nullopt});
        auto& m = f.make();
        ASSERT_TRUE(m.agentRequiresApproval());
        auto& opener = f.platform->recordingDesktopSettingsOpener();
        opener.setRefusing(c.settingsMissing);

        EXPECT_EQ(m.approveServices(), c.answer);
        EXPECT_EQ(services.registrationCount(ServiceKind::daemon, daemonName), c.registrations);
        EXPECT_EQ(services.registrationCount(ServiceKind::agent, agentName), 1);
        EXPECT_EQ(opener.opened(), QList<platform::DesktopSettingsPage>(c.settingsOpened, platform::DesktopSettingsPage::startAtLogin));
        EXPECT_EQ(m.lastAgentError(), c.error);
        if (c.registrations == 2) {
            // The administrator agrees this time.
            services.approve(ServiceKind::daemon, daemonName);
            f.platform->defaultCenter().post(QString::fromLatin1(platform::service_notification::consentFinished),
                                             {{"verb", "install-units"}, {"error", ""}});
            EXPECT_TRUE(m.isAgentHealthy());
        }
    }
}

TEST(UninstallProtectionManager, DidBecomeActiveRereadsTheAgentStatus)
{
    Fixture f;
    auto& m = f.make();
    EXPECT_EQ(m.agentStatus(), ServiceStatus::notRegistered);
    f.platform->serviceManager().registerService(ServiceKind::agent, agentName);
    f.platform->defaultCenter().post("NSApplicationDidBecomeActiveNotification");
    EXPECT_EQ(m.agentStatus(), ServiceStatus::enabled);

    EXPECT_TRUE(m.openLoginItemsSettings());
    f.platform->recordingDesktopSettingsOpener().setRefusing(true);
    EXPECT_FALSE(m.openLoginItemsSettings());
    EXPECT_EQ(f.platform->recordingDesktopSettingsOpener().opened(),
              QList<platform::DesktopSettingsPage>(2, platform::DesktopSettingsPage::startAtLogin));
    EXPECT_TRUE(static_cast<platform::RecordingUrlOpener&>(f.platform->urlOpener()).opened().isEmpty());
}
