#include "account/DeviceRoleState.h"
#include "account/OrgSyncService.h"
#include "account/ParentUnlock.h"
#include "account/RefreshCoordinator.h"
#include "account/SessionHandOver.h"
#include "account/StorageKeys.h"

#include "ScriptedKeychain.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using Op = ScriptedKeychain::Op;

namespace {

HandedOverSession childSession()
{
    HandedOverSession session;
    session.accessToken = QStringLiteral("child-access");
    session.refreshToken = QStringLiteral("child-refresh");
    session.expiresIn = 3600;
    session.refreshExpiresIn = 2592000;
    session.pairingCredential = QStringLiteral("credential-1");
    session.deviceRecordId = QStringLiteral("rec-1");
    session.role = DeviceRole::familyChild;
    return session;
}

HandedOverSession fleetSession()
{
    HandedOverSession session = childSession();
    session.accessToken = QStringLiteral("org-access");
    session.refreshToken = QStringLiteral("org-refresh");
    session.pairingCredential.reset();
    session.deviceRecordId = QStringLiteral("rec-9");
    session.role = DeviceRole::fleet;
    return session;
}

// A personal Mac with the role state over a scripted keychain; the announcements are recorded.
struct HandOverWorld {
    HandOverWorld()
        : roles(DeviceRoleStore(keychain), platform->standardDefaults(), platform->defaultCenter(), unlock)
        , refresh(keychain, platform.clock())
        , handOver({keychain, platform->standardDefaults(), platform.clock(), roles, &refresh,
                    [this](const QString& token) { announced.append(token); }})
    {
    }

    std::optional<QString> item(QLatin1String account) { return SessionTokenStore(keychain, StorageKeys::sessionService).read(account); }
    std::optional<QString> recordId() { return OrgSyncService(keychain, platform->standardDefaults()).deviceRecordId(); }

    TestPlatform platform;
    ScriptedKeychain keychain;
    ParentUnlock unlock;
    DeviceRoleState roles;
    RefreshCoordinator refresh;
    SessionHandOver handOver;
    QStringList announced;
};

} // namespace

TEST(SessionHandOver, AChildsSessionBecomesThisMacsSession)
{
    HandOverWorld w;
    const double now = double(w.platform.clock().now().toSecsSinceEpoch());
    ASSERT_TRUE(w.handOver.adopt(childSession()));
    EXPECT_EQ(w.item(StorageKeys::accessToken), QStringLiteral("child-access"));
    EXPECT_EQ(w.item(StorageKeys::refreshToken), QStringLiteral("child-refresh"));
    EXPECT_EQ(RefreshCoordinator::parseExpiryText(w.item(StorageKeys::tokenExpiration).value_or("")), now + 3600);
    EXPECT_EQ(RefreshCoordinator::parseExpiryText(w.item(StorageKeys::refreshExpiration).value_or("")), now + 2592000);
    EXPECT_EQ(w.item(StorageKeys::pairingCredential), QStringLiteral("credential-1"));
    EXPECT_EQ(w.recordId(), QStringLiteral("rec-1"));
    EXPECT_EQ(w.platform->standardDefaults().string(QString(StorageKeys::deviceRecordId)), QStringLiteral("rec-1"));
    EXPECT_EQ(w.roles.role(), DeviceRole::familyChild);
    EXPECT_EQ(DeviceRoleStore(w.keychain).current(), DeviceRole::familyChild);
    EXPECT_EQ(w.announced, QStringList{"child-access"});
    // The session can be renewed.
    EXPECT_EQ(w.refresh.refreshToken(), QStringLiteral("child-refresh"));
}

TEST(SessionHandOver, AnOrganisationsSessionLeavesNoPairingCredential)
{
    HandOverWorld w;
    ASSERT_TRUE(w.handOver.adopt(childSession()));
    ASSERT_TRUE(w.handOver.adopt(fleetSession()));
    EXPECT_EQ(w.item(StorageKeys::accessToken), QStringLiteral("org-access"));
    EXPECT_EQ(w.item(StorageKeys::pairingCredential), std::nullopt);
    EXPECT_EQ(w.recordId(), QStringLiteral("rec-9"));
    EXPECT_EQ(w.roles.role(), DeviceRole::fleet);
    EXPECT_EQ(w.announced, (QStringList{"child-access", "org-access"}));
}

TEST(SessionHandOver, AnIncompleteSessionIsRefusedWholesale)
{
    const std::pair<const char*, std::function<void(HandedOverSession&)>> cases[] = {
        {"no access token", [](HandedOverSession& s) { s.accessToken.clear(); }},
        {"no refresh token", [](HandedOverSession& s) { s.refreshToken.clear(); }},
        {"no device record", [](HandedOverSession& s) { s.deviceRecordId.clear(); }},
        {"a child without credential", [](HandedOverSession& s) { s.pairingCredential.reset(); }},
        {"a child with an empty credential", [](HandedOverSession& s) { s.pairingCredential = QString(); }},
        {"the personal role", [](HandedOverSession& s) { s.role = DeviceRole::personal; }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        HandOverWorld w;
        HandedOverSession session = childSession();
        spoil(session);
        EXPECT_FALSE(w.handOver.adopt(session));
        EXPECT_EQ(w.item(StorageKeys::accessToken), std::nullopt);
        EXPECT_EQ(w.recordId(), std::nullopt);
        EXPECT_EQ(w.roles.role(), DeviceRole::personal);
        EXPECT_TRUE(w.announced.isEmpty());
    }
}

TEST(SessionHandOver, AKeychainThatRefusesLeavesNoHalfSession)
{
    {
        SCOPED_TRACE("the session items are refused");
        HandOverWorld w;
        w.keychain.fail(Op::add, true, platform::keychain::notAvailable, QString(StorageKeys::sessionService));
        w.keychain.fail(Op::update, true, platform::keychain::notAvailable, QString(StorageKeys::sessionService));
        EXPECT_FALSE(w.handOver.adopt(childSession()));
        w.keychain.clearFailures();
        EXPECT_EQ(w.item(StorageKeys::accessToken), std::nullopt);
        EXPECT_EQ(w.recordId(), std::nullopt);
        EXPECT_EQ(w.roles.role(), DeviceRole::personal);
        EXPECT_TRUE(w.announced.isEmpty());
    }
    {
        SCOPED_TRACE("the role is refused");
        HandOverWorld w;
        w.keychain.fail(Op::add, true, platform::keychain::notAvailable, QString(StorageKeys::deviceService));
        w.keychain.fail(Op::update, true, platform::keychain::notAvailable, QString(StorageKeys::deviceService));
        EXPECT_FALSE(w.handOver.adopt(childSession()));
        w.keychain.clearFailures();
        for (QLatin1String account : StorageKeys::sessionAccounts)
            EXPECT_EQ(w.item(account), std::nullopt) << account.data();
        EXPECT_EQ(w.recordId(), std::nullopt);
        EXPECT_EQ(w.roles.role(), DeviceRole::personal);
        EXPECT_TRUE(w.announced.isEmpty());
    }
}
