#include "safe-internet/SafeInternetLockLease.h"

#include "account/DeviceRoleStore.h"
#include "platform/MemoryKeychain.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using platform::SimulatedDnsConfigurationControl;
using LeaseRequest = SimulatedDnsConfigurationControl::Request;

QList<QDateTime> lockEnds(const SimulatedDnsConfigurationControl& control)
{
    QList<QDateTime> ends;
    for (const LeaseRequest& request : control.requests()) {
        EXPECT_EQ(request.kind, LeaseRequest::Kind::lock);
        EXPECT_EQ(request.reason, QString::fromLatin1(SafeInternetLockLease::lockReason));
        EXPECT_EQ(request.level, platform::DnsFilterStrength::weak); // no level source: the weakest filtering
        ends << request.until;
    }
    return ends;
}

} // namespace

// While the strict rule holds, the lock is placed at once and renewed every ten minutes, each time half an
// hour ahead; once it stops holding nothing is renewed, and the daemon lets the last lock run out.
TEST(SafeInternetLockLease, RenewedEveryTenMinutesWhileTheRuleHolds)
{
    TestPlatform t;
    SimulatedDnsConfigurationControl& control = t->simulatedDnsConfigurationControl();
    bool strict = true;
    const QDateTime start = t.clock().now();
    SafeInternetLockLease lease(t.clock(), control, t->defaultCenter(), [&strict] { return strict; });
    EXPECT_EQ(lockEnds(control), QList<QDateTime>{start.addSecs(30 * 60)});

    t.clock().advance(std::chrono::seconds(599));
    EXPECT_EQ(control.requests().size(), 1);
    t.clock().advance(std::chrono::seconds(1));
    EXPECT_EQ(lockEnds(control), (QList<QDateTime>{start.addSecs(30 * 60), start.addSecs(40 * 60)}));

    strict = false;
    t.clock().advance(std::chrono::hours(3));
    EXPECT_EQ(control.requests().size(), 2);

    // The rule holds again (a guard switched on, the computer became a child's): locked at once.
    strict = true;
    control.clearRequests();
    t->defaultCenter().post(QString::fromLatin1(SafeInternetLockLease::blockingPolicyChanged));
    QCoreApplication::processEvents();
    EXPECT_EQ(lockEnds(control), QList<QDateTime>{t.clock().now().addSecs(30 * 60)});
}

// A computer without the rule places no lock at all.
TEST(SafeInternetLockLease, NoLockWithoutTheRule)
{
    TestPlatform t;
    SafeInternetLockLease lease(t.clock(), t->simulatedDnsConfigurationControl(), t->defaultCenter(), [] { return false; });
    t.clock().advance(std::chrono::hours(5));
    t->defaultCenter().post(QString::fromLatin1(SafeInternetLockLease::blockingPolicyChanged));
    QCoreApplication::processEvents();
    EXPECT_TRUE(t->simulatedDnsConfigurationControl().requests().isEmpty());
}

// Who holds the lease: a child's and a fleet computer as a strict session does, and a computer whose role
// cannot be read (the strictest state); a parent's unlock lifts it; a plain personal computer holds none.
TEST(SafeInternetLockLease, HeldOnManagedComputersAndWhenTheRoleCannotBeRead)
{
    const struct {
        const char* name;
        std::optional<DeviceRole> role; // none: nothing stored
        bool unreadable;
        bool guardOn;
        bool parentUnlocked;
        bool held;
    } cases[] = {
        {"personal", DeviceRole::personal, false, false, false, false},
        {"nothing stored", std::nullopt, false, false, false, false},
        {"personal with DNS-change prevention", DeviceRole::personal, false, true, false, true},
        {"child", DeviceRole::familyChild, false, false, false, true},
        {"child with a parent's unlock", DeviceRole::familyChild, false, false, true, false},
        {"fleet", DeviceRole::fleet, false, false, false, true},
        {"role unreadable", std::nullopt, true, false, false, true},
    };
    for (const auto& c : cases) {
        platform::MemoryKeychain memory;
        platform::UnavailableKeychain unavailable;
        platform::Keychain& keychain = c.unreadable ? static_cast<platform::Keychain&>(unavailable) : memory;
        if (c.role)
            ASSERT_TRUE(DeviceRoleStore(keychain).write(*c.role)) << c.name;
        const bool guardOn = c.guardOn;
        const SafeInternetStrictRule rule(
            DeviceRoleStore(keychain), [] { return QSet<QString>(); },
            [guardOn] {
                return guardOn ? QSet<QString>{QString::fromLatin1(SafeInternetStrictRule::dnsChangePreventionGuard)}
                               : QSet<QString>();
            });
        EXPECT_EQ(safeInternetLockMustHold(rule, DeviceRoleStore(keychain), c.parentUnlocked), c.held) << c.name;
    }
}

// The level held: the organisation's on a fleet computer that names one, the weakest filtering level
// everywhere else; the lease names it afresh at each renewal.
TEST(SafeInternetLockLease, HoldsTheOrganisationsLevelOnAFleetComputer)
{
    using platform::DnsFilterStrength;
    const struct {
        DeviceRole role;
        std::optional<ProtectionLevel> fleetLevel;
        DnsFilterStrength held;
    } cases[] = {
        {DeviceRole::fleet, ProtectionLevel::strong, DnsFilterStrength::strong},
        {DeviceRole::fleet, ProtectionLevel::moderate, DnsFilterStrength::moderate},
        {DeviceRole::fleet, ProtectionLevel::weak, DnsFilterStrength::weak},
        {DeviceRole::fleet, std::nullopt, DnsFilterStrength::weak},
        {DeviceRole::familyChild, ProtectionLevel::strong, DnsFilterStrength::weak},
        {DeviceRole::personal, ProtectionLevel::strong, DnsFilterStrength::weak},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeInternetLockLevel(c.role, c.fleetLevel), c.held) << deviceRoleRawValue(c.role).toStdString();
    // A role that cannot be read keeps the organisation's level when one is known; a readable personal
    // role does not take it.
    {
        platform::UnavailableKeychain unavailable;
        EXPECT_EQ(safeInternetLockLevel(DeviceRoleStore(unavailable), ProtectionLevel::strong), DnsFilterStrength::strong);
        EXPECT_EQ(safeInternetLockLevel(DeviceRoleStore(unavailable), std::nullopt), DnsFilterStrength::weak);
        platform::MemoryKeychain memory;
        ASSERT_TRUE(DeviceRoleStore(memory).write(DeviceRole::personal));
        EXPECT_EQ(safeInternetLockLevel(DeviceRoleStore(memory), ProtectionLevel::strong), DnsFilterStrength::weak);
    }

    TestPlatform t;
    SimulatedDnsConfigurationControl& control = t->simulatedDnsConfigurationControl();
    DnsFilterStrength level = DnsFilterStrength::strong;
    SafeInternetLockLease lease(t.clock(), control, t->defaultCenter(), [] { return true; }, [&level] { return level; });
    level = DnsFilterStrength::moderate;
    t.clock().advance(SafeInternetLockLease::renewEvery);
    ASSERT_EQ(control.requests().size(), 2);
    EXPECT_EQ(control.requests()[0].level, DnsFilterStrength::strong);
    EXPECT_EQ(control.requests()[1].level, DnsFilterStrength::moderate);
}
