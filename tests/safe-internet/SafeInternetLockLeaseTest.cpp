#include "safe-internet/SafeInternetLockLease.h"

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
