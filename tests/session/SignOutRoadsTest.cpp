/*
 * Drives each way a session can end and checks what is forgotten and what stays. A table gives for
 * every road and device role the expected role, sign-in state, stored keys and erase effects; one
 * parameterised test seeds a Mac in full use, takes the road and compares. The single tests after
 * it cover overlap and timing: repeated removals or revocations, one arriving during another
 * operation, and a teardown in the middle of an erase. Since parts of a sign-out are queued,
 * results are read after drain(), and checks made before it show what has already happened
 * synchronously.
 */
#include "SessionTestHelpers.h"
#include "SessionTestSupport.h"

#include "account/TokenStorage.h"
#include "blocking/OrgPolicy.h"

#include "support/LogCapture.h"
#include "support/StdoutCapture.h"

using Answer = FakeAccountService::Answer;
using Outcome = RefreshTokenFlow::Outcome;
namespace Q = VeskIdGraphQLQueries;

namespace {

// Stands for an ordinary setting that belongs to no account: the sign-outs that do not erase keep
// it, and the erase takes it.
const QString userSettingKey = QStringLiteral("language");

// Each value selects one branch of the switch in the test. `logout` and `erase` are started by the
// user's side of the manager, the other three by news that the session or device is no longer
// accepted.
enum class Road { logout, sessionExpired, deviceRemoved, fleetRevoked, erase };

// The rows of the table fill this by position, so a field added or moved in the middle shifts the
// meaning of every value after it. The two defaulted flags stay at the end, where rows may leave
// them out.
struct RoadCase {
    const char* name;
    Road road;
    DeviceRole role;
    // What is left afterwards.
    DeviceRole roleAfter;
    bool signedIn;       // the session and the manager's state
    bool orgKeysStay;    // "org_enabled_guards"
    bool parentalStays;  // the emergency codes
    bool childListsStay; // the parent's cached children: "cached_child_devices", "cached_permissions_…"
    std::optional<bool> onboarding; // "hasCompletedOnboarding"; nothing: the key is gone
    bool erased;         // DNS configuration removed, everything wiped, relaunch started, terminated
    // The exact number of times protection is disarmed. It is not implied by `erased`: the rows
    // where protection is required or not releasable erase and still expect 0.
    int disarms;
    // What the uninstall-protection manager answers.
    bool protectionRequired = false;
    bool protectionReleasable = true;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoadCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RoadCase& c, std::ostream* os)
{
    *os << c.name;
}

// SessionTest already derives from ::testing::Test, so only the parameter interface is added, not
// TestWithParam, which would bring in a second Test base.
class SignOutRoadTest : public SessionTest, public ::testing::WithParamInterface<RoadCase> {
protected:
    // A managed Mac in use: signed in, onboarded, with organisation, parental and emergency data, the
    // system DNS configuration installed and the relaunch guard up.
    void seed(DeviceRole role)
    {
        // Each key planted here is looked up again at the end of the test, so one dropped from
        // this list would let a "key is gone" check pass for nothing.
        defaults().set(VeskIdManager::hasCompletedOnboardingKey, true);
        defaults().set(userSettingKey, QStringLiteral("en"));
        defaults().set(OrgPolicy::enabledGuardsKey, QStringList{QStringLiteral("uninstall_prevention")});
        defaults().set(VeskIdManager::cachedChildDevicesKey, QByteArray("[]"));
        defaults().set(QStringLiteral("cached_permissions_child-1"), QByteArray("{}"));
        defaults().set(EmergencyGracePeriodManager::usedCodesKey, QStringList{QStringLiteral("111111")});
        t->simulatedDnsSettingsManager().setStored(platform::SimulatedDnsSettingsManager::Stored{
            platform::DnsOverHttpsSettings{{QStringLiteral("1.1.1.1")}, QUrl(QStringLiteral("https://dns.example/q"))},
            {},
            true});
        // This is the base fixture's start(). Since seed() is not virtual, it calls the base
        // seed() and not this one, which only hides it. The refresh token is given because two of
        // the roads end in a refused renewal.
        start({role, accessToken, QStringLiteral("refresh-secret-1"), profileOf("u1", "Ana", std::nullopt)});
        relaunch->setSessionActive(true);
        // One request went out with the session's bearer.
        answerMe(profileOf("u1", "Ana", std::nullopt));
        EXPECT_TRUE(awaitTask(manager->refreshProfile()).ok());
        // Makes sure there is a prepared request to forget; the final check that none is left
        // depends on it.
        EXPECT_TRUE(client->hasPreparedRequest());
    }
};

} // namespace

TEST_P(SignOutRoadTest, EachRoadForgetsWhatItMust)
{
    const RoadCase& c = GetParam();
    // Set before the road is taken, because the sign-out asks for these answers on its way.
    protection.required = c.protectionRequired;
    protection.releasable = c.protectionReleasable;
    seed(c.role);

    switch (c.road) {
    case Road::logout:
        // The loading state is already on, as when the user's own action turned it on: logout must
        // go ahead regardless and turn it off at the end.
        manager->setIsLoading(true);
        ASSERT_TRUE(awaitTask(manager->logout()).ok());
        EXPECT_FALSE(manager->isLoading());
        break;
    case Road::sessionExpired:
        // The account service refuses the token and the session cannot be renewed.
        service.requireAccessToken(QStringLiteral("another-token"));
        service.refreshRefuses(401, QStringLiteral("invalid_grant"));
        EXPECT_FALSE(awaitTask(manager->refreshProfile()).ok());
        // The failed call has returned, but the sign-out it leads to may still be queued.
        drain();
        break;
    case Road::deviceRemoved: {
        // The status and the error are those of an expired session; only the third value makes it
        // a removal.
        service.refreshRefuses(401, QStringLiteral("invalid_grant"), QStringLiteral("device_removed"));
        const auto outcome = awaitTask(coordinator->refresh());
        // Only a child's Mac treats this as a removal. On a personal one the refresh reports a
        // lost session and the manager stays signed in with all its data, as the RemovedPersonal
        // row expects.
        const bool handled = c.role == DeviceRole::familyChild;
        EXPECT_EQ(outcome.value, handled ? Outcome::deviceRemoved : Outcome::sessionLost);
        // Read before drain(): the sign-out has already begun by the time the refresh returns, and
        // the rest of it is still to run.
        EXPECT_EQ(manager->isLoading(), handled);
        drain();
        break;
    }
    case Road::fleetRevoked:
        // Acts on a fleet Mac only; the RevokedChild row expects the same call to change nothing
        // on a child's Mac.
        manager->handleFleetDeviceRevoked();
        drain();
        break;
    case Road::erase:
        manager->setIsLoading(true);
        ASSERT_TRUE(awaitTask(manager->performLogout(std::nullopt)).ok());
        // The task can finish before the wipe, which waits for the DNS settings, so the queue has
        // to run before anything is checked.
        drain();
        break;
    }

    // The stored role and the live one are compared separately, because a change could reach one
    // without the other.
    EXPECT_EQ(storedRole(), c.roleAfter);
    EXPECT_EQ(roleState->role(), c.roleAfter);
    EXPECT_EQ(manager->isAuthenticated(), c.signedIn);
    if (!c.signedIn) {
        EXPECT_FALSE(manager->userProfile());
    }
    if (c.road != Road::deviceRemoved) { // the refresh itself deletes the session items
        EXPECT_EQ(TokenStorage::currentAccessToken(t->keychain()).has_value(), c.signedIn);
    }
    EXPECT_EQ(defaults().contains(OrgPolicy::enabledGuardsKey), c.orgKeysStay);
    EXPECT_EQ(defaults().contains(VeskIdManager::cachedChildDevicesKey), c.childListsStay);
    EXPECT_EQ(defaults().contains(QStringLiteral("cached_permissions_child-1")), c.childListsStay);
    EXPECT_EQ(defaults().contains(EmergencyGracePeriodManager::usedCodesKey), c.parentalStays);
    // Three expectations in one optional: no value means the key must be absent, while true or
    // false is compared with what the key reads as. An ordinary logout keeps true on a personal
    // Mac and gives false on a fleet or child one.
    if (c.onboarding)
        EXPECT_EQ(defaults().boolValue(VeskIdManager::hasCompletedOnboardingKey), *c.onboarding);
    else
        EXPECT_FALSE(defaults().contains(VeskIdManager::hasCompletedOnboardingKey));

    // The next six checks all hang on `erased`: either the DNS configuration goes, settings are
    // wiped, one relaunch and one termination happen and the guard lets the application quit, or
    // none of it does.
    EXPECT_EQ(t->simulatedDnsSettingsManager().stored().has_value(), !c.erased);
    EXPECT_EQ(defaults().contains(userSettingKey), !c.erased);
    EXPECT_EQ(launcher.launches().size(), c.erased ? 1 : 0);
    EXPECT_EQ(terminations, c.erased ? 1 : 0);
    // The guard is up from the seeding, so it has to be taken down for the application to be able
    // to quit.
    EXPECT_EQ(relaunch->allowsQuit(), c.erased);
    EXPECT_EQ(relaunch->sessionActive(), !c.erased);
    EXPECT_EQ(protection.disarms, c.disarms);
    // Nothing of an ended session stays in memory to be sent or renewed again.
    if (!c.signedIn) {
        EXPECT_FALSE(client->hasPreparedRequest());
        EXPECT_FALSE(coordinator->refreshToken());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Roads, SignOutRoadTest,
    ::testing::Values(
        //       name                  road                  role                     role after               in     org    parental lists onboarding   erased disarms
        RoadCase{"LogoutPersonal",      Road::logout,         DeviceRole::personal,    DeviceRole::personal,    false, false, false, false, true,        false, 0},
        RoadCase{"LogoutFleet",         Road::logout,         DeviceRole::fleet,       DeviceRole::personal,    false, false, false, false, false,       false, 0},
        RoadCase{"LogoutChild",         Road::logout,         DeviceRole::familyChild, DeviceRole::personal,    false, false, false, false, false,       false, 0},
        RoadCase{"ExpiredPersonal",     Road::sessionExpired, DeviceRole::personal,    DeviceRole::personal,    false, false, false, false, true,        false, 0},
        RoadCase{"ExpiredFleet",        Road::sessionExpired, DeviceRole::fleet,       DeviceRole::personal,    false, false, false, false, false,       false, 0},
        RoadCase{"ExpiredChild",        Road::sessionExpired, DeviceRole::familyChild, DeviceRole::familyChild, false, true,  true,  false, true,        false, 0},
        RoadCase{"RemovedChild",        Road::deviceRemoved,  DeviceRole::familyChild, DeviceRole::personal,    false, false, false, false, std::nullopt, true, 1},
        RoadCase{"RemovedPersonal",     Road::deviceRemoved,  DeviceRole::personal,    DeviceRole::personal,    true,  true,  true,  true,  true,        false, 0},
        RoadCase{"RevokedFleet",        Road::fleetRevoked,   DeviceRole::fleet,       DeviceRole::personal,    false, false, false, false, std::nullopt, true, 1},
        RoadCase{"RevokedFleetRequired",Road::fleetRevoked,   DeviceRole::fleet,       DeviceRole::personal,    false, false, false, false, std::nullopt, true, 0, true, true},
        RoadCase{"RemovedChildHeld",    Road::deviceRemoved,  DeviceRole::familyChild, DeviceRole::personal,    false, false, false, false, std::nullopt, true, 0, false, false},
        RoadCase{"RevokedChild",        Road::fleetRevoked,   DeviceRole::familyChild, DeviceRole::familyChild, true,  true,  true,  true,  true,        false, 0},
        RoadCase{"ErasePersonal",       Road::erase,          DeviceRole::personal,    DeviceRole::personal,    false, false, false, false, std::nullopt, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(SessionTest, TwoRemovalOutcomesStartOneSignOut)
{
    start({DeviceRole::familyChild, accessToken});
    // The account side's routine lines, read here together with the printed ones.
    LogCapture routine{"vesk.backend.log", true, true};
    StdoutCapture console;
    // Both calls are made before any events run, so the second one arrives while the sign-out of
    // the first is still pending.
    EXPECT_TRUE(manager->handleChildDeviceRemoved());
    // The first removal made the role personal; the second outcome still counts as a removal, so that
    // its refresh reports the removal rather than a lost session.
    EXPECT_TRUE(manager->handleChildDeviceRemoved());
    drain();
    const QString output = console.finish();
    // Each effect is counted by itself, since a second sign-out could show in the log, the
    // relaunch, the termination or the disarming.
    EXPECT_EQ(output.count(QStringLiteral("👋 Logging out...")), 1);
    EXPECT_EQ(launcher.launches().size(), 1);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(protection.disarms, 1);
}

TEST_F(SessionTest, ASecondRevocationIsIgnoredWhileTheSignOutRuns)
{
    start({DeviceRole::fleet, accessToken});
    manager->handleFleetDeviceRevoked();
    EXPECT_TRUE(manager->isLoading());
    // Something else ends its loading state meanwhile; the sign-out still runs.
    manager->setIsLoading(false);
    // The role is put back to fleet because a revocation is ignored for other roles. With that and
    // the cleared loading state, neither can be the reason the second call is ignored; only the
    // sign-out still running can.
    EXPECT_TRUE(roleState->setRole(DeviceRole::fleet));
    manager->handleFleetDeviceRevoked();
    drain();
    EXPECT_EQ(launcher.launches().size(), 1);
    EXPECT_EQ(terminations, 1);
}

TEST_F(SessionTest, ARevocationWhileAnAccountOperationRunsChangesNothing)
{
    start({DeviceRole::fleet, accessToken});
    // Stands in for an account operation. The revocation is dropped and not postponed: after
    // drain() the role is still fleet and nothing was launched.
    manager->setIsLoading(true);
    manager->handleFleetDeviceRevoked();
    drain();
    EXPECT_EQ(roleState->role(), DeviceRole::fleet);
    EXPECT_TRUE(launcher.launches().isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(SessionTest, TheEraseDeletesTheDeviceRecordOnlyWhenOneIsGiven)
{
    service.answer(Q::deleteDevice, Answer::data(QJsonObject{{"deleteDevice", true}}));
    // `deletions` is the running total after the case, not the number it adds: 0, 0, then 1. A
    // case placed after the deleting one would have to expect at least 1. QString() is a value
    // that is present but empty, and counts as no id.
    const struct {
        std::optional<QString> id;
        int deletions;
    } cases[] = {{std::nullopt, 0}, {QString(), 0}, {QStringLiteral("rec-9"), 1}};
    start({DeviceRole::familyChild, accessToken});
    int erases = 0;
    for (const auto& c : cases) {
        // Repeated in each pass because the sign-out of the pass before has ended the unlock.
        parentUnlock.adopt(QStringLiteral("parent-secret"), 900);
        // The task is held and not awaited, so that the removal below is reported while the erase
        // is still under way.
        auto erase = captureTask(manager->performLogout(c.id));
        // A removal reported while the erase runs starts no second sign-out.
        EXPECT_TRUE(manager->handleChildDeviceRemoved());
        ASSERT_TRUE(QCoro::waitFor(std::move(erase)).ok());
        drain();
        ++erases;
        EXPECT_EQ(service.count(Q::deleteDevice), c.deletions) << c.id.value_or("none").toStdString();
        // The parent unlock ends with the sign-out.
        EXPECT_FALSE(parentUnlock.isUnlocked());
        // One termination per pass: a second sign-out started by the removal would make the total
        // run ahead of `erases`.
        EXPECT_EQ(terminations, erases);
    }
    const auto requests = service.graphQLRequests();
    // Counts all GraphQL requests of the test, so the three erases sent nothing except the one
    // deletion.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(FakeAccountService::bodyOf(requests.last()).value("variables").toObject().value("id").toString(),
              QStringLiteral("rec-9"));
}

TEST_F(SessionTest, ClearingParentalCachesRemovesEveryPermissionsKeyAndNothingElse)
{
    start({DeviceRole::familyChild, accessToken});
    // The permissions keys are matched by prefix, so the bare prefix with no child id and an id
    // with a slash and a space must go as well.
    const QStringList gone{QStringLiteral("cached_permissions_"), QStringLiteral("cached_permissions_child-1"),
                           QStringLiteral("cached_permissions_a/b c"), VeskIdManager::cachedChildDevicesKey,
                           EmergencyGracePeriodManager::usedCodesKey, EmergencyGracePeriodManager::activeCodesKey,
                           EmergencyGracePeriodManager::gracePeriodEndKey};
    // Near-misses: the prefix not at the start, in other letter case, and without its "s".
    const QStringList kept{QStringLiteral("my_cached_permissions_x"), QStringLiteral("Cached_Permissions_x"),
                           QStringLiteral("cached_permission_x")};
    for (const QString& key : gone + kept)
        defaults().set(key, QStringLiteral("v"));
    icons->store(QStringLiteral("com.example.app"), QUrl(QStringLiteral("https://icons.example/a.png")),
                 QStringLiteral("App"));

    // The account side's routine lines, read here together with the printed ones.

    LogCapture routine{"vesk.backend.log", true, true};

    StdoutCapture console;
    manager->clearParentalControlCaches();
    const QString output = console.finish();

    for (const QString& key : gone)
        EXPECT_FALSE(defaults().contains(key)) << key.toStdString();
    for (const QString& key : kept)
        EXPECT_TRUE(defaults().contains(key)) << key.toStdString();
    const QStringList lines{QStringLiteral("[VeskIdManager] 🧹 Clearing all parental control caches..."),
                            QStringLiteral("[GracePeriod] Grace period deactivated manually"),
                            QStringLiteral("[VeskIdManager] ✅ All parental control caches cleared")};
    // Each search starts where the last line was found, so the lines must appear in this order. A
    // missing line gives -1, which fails the check; the maximum then keeps the old position, for
    // example 40 and not -1, so the next search still starts at a valid place.
    qsizetype at = 0;
    for (const QString& line : lines) {
        const qsizetype found = output.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString() << "\n" << output.toStdString();
        at = std::max(found, at);
    }
    // The icon cache is emptied by a task of its own.
    EXPECT_FALSE(icons->iconUrls().isEmpty());
    // The icons were still there just before, which shows that clearing the caches returns without
    // waiting for that task.
    drain();
    EXPECT_TRUE(icons->iconUrls().isEmpty());
    EXPECT_FALSE(defaults().contains(AppIcons::iconsKey));
    // Nothing of the account changes.
    EXPECT_TRUE(manager->isAuthenticated());
    EXPECT_EQ(storedRole(), DeviceRole::familyChild);
}

// The erase's wipe runs once the system's DNS settings have answered; a manager torn down before that
// (the application going away) leaves nothing queued that reaches the wiper.
TEST_F(SessionTest, AnEraseCutShortByTeardownWipesNothing)
{
    start({DeviceRole::personal, accessToken});
    auto erase = captureTask(manager->performLogout(std::nullopt));
    // The task completes although the wipe has not run yet, which leaves exactly the gap this test
    // needs.
    ASSERT_TRUE(QCoro::waitFor(std::move(erase)).ok());
    // Only the manager goes; the wiper, launcher and counter stay alive, so a wipe that still ran
    // in drain() would be seen in the two checks below.
    manager.reset();
    drain();
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(launcher.launches().size(), 0);
}
