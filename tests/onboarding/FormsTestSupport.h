/*
 * Supplies the form tests with environments whose callbacks lead back into the fixture. Tests
 * steer a form through orgRoot and appVersion, and read seeds, checkIns and pasted to see what it
 * did. The environments hold plain pointers and lambdas that capture the fixture, so a form must
 * not outlive it.
 */
#pragma once

// The two sign-in forms over the real account manager and session hand-over, against the fake account
// service (push token) and the fake organisation and pairing service, on the manual clock.

#include "../session/SessionTestSupport.h"

#include "account/SessionHandOver.h"
#include "onboarding/FamilyChildLoginFormModel.h"
#include "onboarding/FleetEnrollFormModel.h"
#include "organisation/OrgEnrollClient.h"
#include "parental-child/ChildPairingClient.h"

#include "support/FakeOrgService.h"

#include <QPointer>

// The enrolment code of the organisation the tests add to the fake service.
inline const QString orgCode = QStringLiteral("482913");

class FormsTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_TRUE(org.start());
        orgRoot = org.rootAddress();
        start();
        // Built last, because it takes the coordinator's pointer and the role state as they are
        // after start().
        handOver = std::make_unique<SessionHandOver>(SessionHandOver::Services{
            t->keychain(), defaults(), t.clock(), *roleState, coordinator.get(),
            [this](const QString& token) { manager->sdk()->storeAccessToken(token); }});
    }

    FleetEnrollFormModel::Environment fleetEnvironment()
    {
        FleetEnrollFormModel::Environment env;
        env.accountManager = manager.get();
        env.handOver = handOver.get();
        // The form owns the client; the fixture only watches it through a QPointer, which turns
        // null once the client is destroyed. The tests use that to see that a closed form has let
        // go of it.
        env.makeClient = [this] {
            auto client = std::make_unique<OrgEnrollClient>(t.clock(), orgRoot);
            enrollClient = client.get();
            return client;
        };
        env.deviceId = [this] { return deviceId(); };
        env.deviceName = [] { return QStringLiteral("Class Mac"); };
        env.appVersion = [this] { return appVersion; };
        return env;
    }

    FamilyChildLoginFormModel::Environment childEnvironment()
    {
        FamilyChildLoginFormModel::Environment env;
        env.accountManager = manager.get();
        env.handOver = handOver.get();
        env.makeClient = [this] {
            auto client = std::make_unique<ChildPairingClient>(t.clock(), orgRoot);
            pairingClient = client.get();
            return client;
        };
        env.deviceId = [this] { return deviceId(); };
        env.deviceName = [] { return QStringLiteral("Kid Mac"); };
        // Records the arguments and finishes at once; the co_return is what makes this lambda a
        // coroutine.
        env.seed = [this](QString recordId, QString credential, QString pin) -> QCoro::Task<void> {
            seeds << QStringList{recordId, credential, pin};
            co_return;
        };
        env.forcedCheckIn = [this] { ++checkIns; };
        env.copyText = [this](const QString& text) { pasted << text; };
        env.serviceRoot = orgRoot;
        return env;
    }

    // Waits until the pairing wait sleeps (or has ended), then moves the clock past one poll.
    bool pollOnce(const std::function<bool()>& ended)
    {
        // Time may move only once the wait is asleep, since an earlier step could pass before its
        // timer is set. False means neither state was reached; true doesn't mean that the poll has
        // been answered.
        if (!eventually([&] { return ended() || (pairingClient && pairingClient->isSleeping()); }))
            return false;
        t.clock().advance(std::chrono::seconds(5));
        return true;
    }

    // Reads through a store of its own, so it sees what is in the keychain and not what the
    // manager remembers.
    std::optional<QString> keychainItem(QLatin1String account)
    {
        return SessionTokenStore(t->keychain(), StorageKeys::sessionService).read(account);
    }

    FakeOrgService org;
    QUrl orgRoot;
    QString appVersion = QStringLiteral("4.2.0");
    std::unique_ptr<SessionHandOver> handOver;
    QPointer<ChildPairingClient> pairingClient;
    QPointer<OrgEnrollClient> enrollClient;
    QList<QStringList> seeds;
    int checkIns = 0;
    QStringList pasted;
};
