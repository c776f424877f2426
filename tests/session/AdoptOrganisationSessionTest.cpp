#include "SessionTestSupport.h"

#include "account/KeychainAccess.h"
#include "account/OrgSyncService.h"

#include "support/LogCapture.h"
#include "support/StdoutCapture.h"

using Answer = FakeAccountService::Answer;
namespace Q = VeskIdGraphQLQueries;

namespace {

// Forwards to the test's keychain and refuses every write (add or update) of one account.
class RefusingKeychain final : public platform::Keychain {
public:
    explicit RefusingKeychain(platform::Keychain& inner)
        : m_inner(inner)
    {
    }

    std::optional<QString> refusedAccount;

    platform::OSStatus copyMatching(const platform::KeychainQuery& query, QList<platform::KeychainItem>* out) override
    {
        return m_inner.copyMatching(query, out);
    }
    platform::OSStatus add(const platform::KeychainQuery& item) override
    {
        return refuses(item) ? platform::keychain::notAvailable : m_inner.add(item);
    }
    platform::OSStatus update(const platform::KeychainQuery& query, const platform::KeychainQuery& changes) override
    {
        return refuses(query) ? platform::keychain::notAvailable : m_inner.update(query, changes);
    }
    platform::OSStatus remove(const platform::KeychainQuery& query) override { return m_inner.remove(query); }

private:
    bool refuses(const platform::KeychainQuery& query) const
    {
        return refusedAccount && query.account == *refusedAccount;
    }
    platform::Keychain& m_inner;
};

HandedOverSession grant(DeviceRole role)
{
    HandedOverSession session;
    session.accessToken = QStringLiteral("org-access-91c");
    session.refreshToken = QStringLiteral("org-refresh-4d2");
    session.expiresIn = 3600;
    session.refreshExpiresIn = 86400;
    session.deviceRecordId = QStringLiteral("rec-77");
    session.role = role;
    if (role == DeviceRole::familyChild)
        session.pairingCredential = QStringLiteral("pair-cred-5e1");
    return session;
}

class AdoptionTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        start();
        handOverRoles = std::make_unique<DeviceRoleState>(DeviceRoleStore(refusing), defaults(), t->defaultCenter(),
                                                          parentUnlock);
        handOver = std::make_unique<SessionHandOver>(SessionHandOver::Services{
            refusing, defaults(), t.clock(), *handOverRoles, coordinator.get(),
            // As the composition root announces it: through the account client.
            [this](const QString& token) {
                nameWhenAnnounced = defaults().string(StorageKeys::managedOrgName);
                manager->sdk()->storeAccessToken(token);
            }});
        connect();
    }

    void connect()
    {
        QObject::connect(manager.get(), &VeskIdManager::isLoadingChanged,
                         [this] { loadingSeen << manager->isLoading(); });
    }

    std::optional<QString> sessionItem(QLatin1String account)
    {
        return SessionTokenStore(t->keychain(), StorageKeys::sessionService).read(account);
    }

    // Runs the adoption to its end.
    bool adopt(DeviceRole role, const QString& organisationName)
    {
        const auto outcome = awaitTask(manager->adoptOrganisationSession(*handOver, grant(role), organisationName));
        EXPECT_TRUE(outcome.ok());
        return outcome.value.value_or(false);
    }

    RefusingKeychain refusing{t->keychain()};
    std::unique_ptr<DeviceRoleState> handOverRoles;
    std::unique_ptr<SessionHandOver> handOver;
    QList<bool> loadingSeen;
    // The organisation's name as stored when the signed-in state was announced.
    std::optional<QString> nameWhenAnnounced;
};

} // namespace

struct GrantCase {
    const char* name;
    DeviceRole role;
    const char* organisation;
    const char* fcmToken; // nullptr: none stored
    bool uploadFails;
};

class AdoptedGrant : public AdoptionTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(AdoptedGrant, BecomesTheSignedInSessionWithItsOrganisation)
{
    const GrantCase& c = GetParam();
    {
        if (c.fcmToken)
            defaults().set(VeskIdManager::fcmTokenKey, QString::fromUtf8(c.fcmToken));
        if (c.uploadFails)
            service.answer(Q::updateFirebaseToken, Answer::errors(QJsonArray{QJsonObject{{"message", "boom"}}}));
        else
            service.answer(Q::updateFirebaseToken,
                           Answer::data(QJsonObject{{"updateFirebaseToken",
                                                     QJsonObject{{"id", "rec-77"}, {"uniqueDeviceId", deviceId()},
                                                                 {"deviceName", "Mac"}, {"deviceType", "MAC"}}}}));
        LogCapture routine{"vesk.backend.log", true, true};
        StdoutCapture console;
        ASSERT_TRUE(adopt(c.role, QString::fromUtf8(c.organisation)));
        const QString output = console.finish();

        EXPECT_EQ(manager->authState().accessToken(), QStringLiteral("org-access-91c"));
        EXPECT_EQ(loadingSeen, (QList<bool>{true, false}));
        EXPECT_EQ(defaults().string(StorageKeys::managedOrgName), QString::fromUtf8(c.organisation));
        EXPECT_EQ(nameWhenAnnounced, QString::fromUtf8(c.organisation)) << "stored before the sign-in is announced";
        EXPECT_EQ(defaults().string(StorageKeys::deviceRecordId), QStringLiteral("rec-77"));
        EXPECT_EQ(sessionItem(StorageKeys::refreshToken), QStringLiteral("org-refresh-4d2"));
        EXPECT_EQ(DeviceRoleStore(t->keychain()).current(), c.role);
        // One reading of the clock for both expirations.
        EXPECT_DOUBLE_EQ(sessionItem(StorageKeys::refreshExpiration)->toDouble()
                             - sessionItem(StorageKeys::tokenExpiration)->toDouble(),
                         86400 - 3600);
        const bool uploads = c.fcmToken && *c.fcmToken;
        EXPECT_EQ(service.count(Q::updateFirebaseToken), uploads ? 1 : 0);

        const qsizetype adopting = output.indexOf(QStringLiteral("[VeskIdSDK] 🏢 Adopting organisation session"));
        const qsizetype warning = output.indexOf(QStringLiteral("⚠️ FCM token sync after org enrolment failed: "));
        const qsizetype active = output.indexOf(QStringLiteral("[VeskIdSDK] ✅ Organisation session active"));
        EXPECT_GE(adopting, 0) << output.toStdString();
        EXPECT_GT(active, adopting);
        EXPECT_EQ(warning >= 0, c.uploadFails);
        if (c.uploadFails)
            EXPECT_LT(warning, active);
        for (const char* secret : {"org-access-91c", "org-refresh-4d2", "pair-cred-5e1"})
            EXPECT_FALSE(output.contains(QString::fromLatin1(secret))) << secret;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AdoptedGrant,
                         ::testing::Values(GrantCase{"Organisation", DeviceRole::fleet, "Northfield School", "fcm-1", false},
                                           GrantCase{"ChildUploadFails", DeviceRole::familyChild, "", "fcm-2", true},
                                           GrantCase{"EmptyPushToken", DeviceRole::fleet, "Acme", "", false},
                                           GrantCase{"NoPushToken", DeviceRole::familyChild, "", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    DeviceRole role;
    QLatin1String refused;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.refused.data() << (c.role == DeviceRole::fleet ? " fleet" : " child");
}

class RefusedWrite : public AdoptionTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedWrite, TakesBackEveryItemAndLeavesTheMacAsItWas)
{
    const RefusalCase& c = GetParam();
    {
        refusing.refusedAccount = QString(c.refused);
        defaults().set(VeskIdManager::fcmTokenKey, QStringLiteral("fcm-1"));
        StdoutCapture console;
        EXPECT_FALSE(adopt(c.role, QStringLiteral("Acme")));
        const QString output = console.finish();

        EXPECT_FALSE(manager->isAuthenticated());
        EXPECT_EQ(loadingSeen, (QList<bool>{true, false}));
        for (QLatin1String account : StorageKeys::sessionAccounts)
            EXPECT_FALSE(sessionItem(account)) << account.data();
        EXPECT_FALSE(defaults().string(StorageKeys::deviceRecordId));
        EXPECT_FALSE(defaults().string(StorageKeys::managedOrgName));
        EXPECT_EQ(DeviceRoleStore(t->keychain()).current(), DeviceRole::personal);
        EXPECT_EQ(handOverRoles->role(), DeviceRole::personal);
        EXPECT_EQ(service.count(Q::updateFirebaseToken), 0);
        EXPECT_FALSE(output.contains(QStringLiteral("✅ Organisation session active")));
    }
}

INSTANTIATE_TEST_SUITE_P(EachWrite, RefusedWrite,
                         ::testing::Values(RefusalCase{DeviceRole::fleet, StorageKeys::accessToken},
                                           RefusalCase{DeviceRole::fleet, StorageKeys::refreshToken},
                                           RefusalCase{DeviceRole::fleet, StorageKeys::tokenExpiration},
                                           RefusalCase{DeviceRole::fleet, StorageKeys::refreshExpiration},
                                           RefusalCase{DeviceRole::fleet, StorageKeys::deviceRole},
                                           RefusalCase{DeviceRole::familyChild, StorageKeys::refreshExpiration},
                                           RefusalCase{DeviceRole::familyChild, StorageKeys::pairingCredential},
                                           RefusalCase{DeviceRole::familyChild, StorageKeys::deviceRole}));
