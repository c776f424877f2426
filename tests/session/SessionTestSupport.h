/*
 * Stores a chosen session on a test platform and builds the account objects around it, so a test
 * can drive the real manager and look at what remains. SetUp starts the fake service, then start()
 * runs seed(), which writes the role, tokens and cached profile, and build(), which creates the
 * objects in order of dependency and configures the manager. Tests then act through `manager` or
 * `coordinator`, call drain() for queued work, and read the recording launcher, the counters and
 * the stores. The objects share one keychain, one defaults domain and one clock, so a change made
 * through one is visible to the others.
 */
#pragma once

// The account session as the application holds it, on a private platform: the account manager over the
// real request road against the fake account service, the real blocking services, the relaunch guard,
// the platform's simulated DNS settings manager, and a data wiper whose relaunch is recorded and whose
// termination is counted.

#include "account/AccountGraphQLContext.h"
#include "account/AppIcons.h"
#include "account/BrowserSignIn.h"
#include "account/DeviceIdManager.h"
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/RefreshCoordinator.h"
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "account/UserProfileCache.h"
#include "backend/AnalyticsManager.h"
#include "backend/GraphQLClient.h"
#include "backend/VeskIdGraphQLQueries.h"
#include "blocking/BlockingServices.h"
#include "blocking/EmergencyGracePeriodManager.h"
#include "platform/ProcessLauncher.h"
#include "platform/UrlOpener.h"
#include "protection/MacRelaunchRuzav.h"
#include "protection/UninstallProtectionLink.h"
#include "session/DataWiper.h"
#include "session/VeskIdManager.h"

#include "support/Eventually.h"
#include "support/FakeAccountService.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Records the calls it gets and answers from two plain flags. By default protection is not
// required and may be released; a test sets the flags before the action that asks for them.
struct FakeUninstallProtection final : UninstallProtectionLink {
    void adoptOwner(const QString& profileId) override { owners.append(profileId); }
    void disarm() override { ++disarms; }
    bool orgRequiresUninstallProtection() const override { return required; }
    bool canReleaseUninstallProtection() const override { return releasable; }

    QStringList owners;
    int disarms = 0;
    bool required = false;
    bool releasable = true;
};

// What this Mac holds before the application starts.
struct SessionSetup {
    // Written even when left at its default, so start() without a setup stores the personal role.
    DeviceRole role = DeviceRole::personal;
    // Nothing here means the item is not written at all, which differs from an empty token; the
    // same goes for the refresh token.
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    std::optional<UserProfile> cachedProfile;
    // The cached profile's bytes no longer decode.
    bool unreadableCache = false;
};

// The status is fixed at ACTIVE; all other fields of the profile keep their defaults.
inline UserProfile profileOf(const QString& id, const QString& name, std::optional<QString> email)
{
    UserProfile profile;
    profile.id = id;
    profile.name = name;
    profile.email = std::move(email);
    profile.status = QStringLiteral("ACTIVE");
    return profile;
}

// The objects exist only after build(), so a test must call start() before it touches `manager` or
// any other pointer. Objects refer to each other by plain pointer or reference, which makes the
// order of the members below matter.
class SessionTest : public ::testing::Test {
protected:
    static constexpr const char* scheme = "com.quorle.veskruzav";

    void SetUp() override
    {
        // Must come before build(), which reads the service's address. If it fails, GoogleTest
        // skips the test body.
        ASSERT_TRUE(service.start());
        // Not the first launch: the fresh-install purge leaves the seeded session alone.
        defaults().set(StorageKeys::hasLaunchedBefore, true);
    }

    // Seeds the Mac as `setup` says, builds the graph and configures the manager (start-up step 4).
    void start(const SessionSetup& setup = {})
    {
        // Seeding comes first so that the objects built next find the role, tokens and cache
        // already stored.
        seed(setup);
        build();
    }

    // Writes through short-lived stores; what lasts is in the keychain and the defaults. It only
    // adds what the setup names and clears nothing that is already there.
    void seed(const SessionSetup& setup)
    {
        platform::Keychain& keychain = t->keychain();
        EXPECT_TRUE(DeviceRoleStore(keychain).write(setup.role));
        const SessionTokenStore store(keychain, StorageKeys::sessionService);
        if (setup.accessToken)
            store.write(StorageKeys::accessToken, *setup.accessToken);
        if (setup.refreshToken)
            store.write(StorageKeys::refreshToken, *setup.refreshToken);
        if (setup.cachedProfile)
            UserProfileCache(defaults(), t.clock()).save(*setup.cachedProfile);
        // Comes after the cached profile so that it overwrites those bytes when both are asked
        // for. The bytes are a JSON object cut off after its first key, while the flag still
        // claims a profile is cached.
        if (setup.unreadableCache) {
            defaults().set(StorageKeys::cachedUserProfile, QByteArray("{\"id\":"));
            defaults().set(StorageKeys::hasCachedProfile, true);
        }
    }

    // Creates each object after the ones it is given. Calling it again would replace objects that
    // an existing manager still points to.
    void build()
    {
        platform::Keychain& keychain = t->keychain();
        roleState = std::make_unique<DeviceRoleState>(DeviceRoleStore(keychain), defaults(), t->defaultCenter(),
                                                      parentUnlock);
        blocking = std::make_unique<BlockingServices>(t.platform(), *roleState);
        coordinator = std::make_unique<RefreshCoordinator>(keychain, t.clock(), service.rootAddress());
        context = std::make_unique<AccountGraphQLContext>(keychain, defaults(), *coordinator, &parentUnlock);
        client = std::make_unique<GraphQLClient>(*context, t.clock(), &analytics, service.rootAddress());
        flow = std::make_unique<BrowserAuthFlow>(t.clock(), opener, QString::fromLatin1(scheme));
        relaunch = std::make_unique<MacRelaunchRuzav>(t.platform());
        grace = std::make_unique<EmergencyGracePeriodManager>(defaults(), t.clock());
        icons = std::make_unique<AppIcons>(defaults());
        // The wiper gets the fixture's own `launcher`, not the platform's, so tests have to look
        // for a relaunch there. Termination only raises a counter, and the widget reset is left
        // empty.
        wiper = std::make_unique<DataWiper>(DataWiper::Services{keychain, defaults(), t->paths(),
                                                                t->mainBundleIdentifier(), relaunchProgram, launcher,
                                                                [this] { ++terminations; }, {}});

        VeskIdManager::Services services;
        services.keychain = &keychain;
        services.standardDefaults = &defaults();
        services.clock = &t.clock();
        services.roleState = roleState.get();
        services.parentUnlock = &parentUnlock;
        services.analytics = &analytics;
        // Points into `blocking`, as does the next line, so that object has to outlive the
        // manager.
        services.blockListManager = &blocking->blockListManager;
        services.orgPolicy = &blocking->orgPolicy;
        services.relaunchRuzav = relaunch.get();
        services.uninstallProtection = &protection;
        services.dnsSettingsManager = &t->simulatedDnsSettingsManager();
        services.dataWiper = wiper.get();
        services.gracePeriod = grace.get();
        services.appIcons = icons.get();
        services.browserAuthFlow = flow.get();
        services.refreshCoordinator = coordinator.get();
        services.rootAddress = service.rootAddress();
        manager = std::make_unique<VeskIdManager>(services);

        // The composition root's wiring.
        context->setAccessTokenSource([this] { return manager->authState().accessToken(); });
        // The handler's answer goes back to the refresh: true makes its outcome a removed device,
        // false a lost session. These hooks are set last because the manager needs the coordinator
        // first, while the coordinator and the context need the manager. They look up `manager`
        // when called, so they may run only while it exists.
        coordinator->setDeviceRemovedHandler([this] { return manager->handleChildDeviceRemoved(); });
        coordinator->setAccessTokenHandler([this](const QString& token) { manager->sdk()->storeAccessToken(token); });

        // Comes after the hooks, so that anything configuring sets off already finds them in
        // place.
        manager->configure(
            VeskIdConfiguration{std::nullopt, QStringLiteral("vesk-ruzav"), QString::fromLatin1(scheme), std::nullopt},
            *client);
    }

    platform::Defaults& defaults() { return t->standardDefaults(); }
    // Reads the keychain through a new store and not the live `roleState`, so a test can tell
    // whether a role change was really written.
    DeviceRole storedRole() { return DeviceRoleStore(t->keychain()).current(); }
    QString deviceId() { return DeviceIdManager(t->keychain(), defaults()).deviceId(); }

    // Runs what is queued on the GUI thread, including what that queues in turn.
    void drain()
    {
        // A fixed number of passes, not a wait for idleness: a chain of up to twenty steps, each
        // queuing the next, runs through, but a timer or network reply that is not yet due is not
        // waited for.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    // The account service's answer to GetMe: `profile` as the service sends it, listing this Mac.
    void answerMe(const UserProfile& profile)
    {
        // The device entry carries this Mac's own id, taken from the same keychain and defaults
        // the manager uses, so the answer lists the device the session runs on.
        QJsonObject me{{"id", profile.id}, {"name", profile.name}, {"status", profile.status},
                       {"devices", QJsonArray{QJsonObject{{"id", "rec-1"}, {"uniqueDeviceId", deviceId()},
                                                          {"deviceName", "Mac"}, {"deviceType", "MAC"}}}},
                       {"metadata", QJsonArray{}}};
        // A missing email leaves the key out of the answer instead of sending null.
        if (profile.email)
            me.insert(QStringLiteral("email"), *profile.email);
        service.answer(VeskIdGraphQLQueries::getMe, FakeAccountService::Answer::data(QJsonObject{{"me", me}}));
    }

    const QString relaunchProgram = QStringLiteral("/Applications/Vesk Redav.app/Contents/MacOS/Vesk Redav");

    // Declared ahead of the objects that refer to it, and so destroyed after them; `analytics`
    // already reads it while being initialised.
    TestPlatform t;
    FakeAccountService service;
    ParentUnlock parentUnlock;
    AnalyticsManager analytics{t->analytics()};
    platform::RecordingUrlOpener opener;
    platform::RecordingProcessLauncher launcher;
    FakeUninstallProtection protection;
    int terminations = 0;
    // Null until build(), because these objects may be created only once the stores are seeded.
    std::unique_ptr<DeviceRoleState> roleState;
    std::unique_ptr<BlockingServices> blocking;
    std::unique_ptr<RefreshCoordinator> coordinator;
    std::unique_ptr<AccountGraphQLContext> context;
    std::unique_ptr<GraphQLClient> client;
    std::unique_ptr<BrowserAuthFlow> flow;
    std::unique_ptr<MacRelaunchRuzav> relaunch;
    std::unique_ptr<EmergencyGracePeriodManager> grace;
    std::unique_ptr<AppIcons> icons;
    std::unique_ptr<DataWiper> wiper;
    // Last, so it is destroyed first, while everything it points to is still alive. A test may
    // also reset it early to play the application going away.
    std::unique_ptr<VeskIdManager> manager;
};
