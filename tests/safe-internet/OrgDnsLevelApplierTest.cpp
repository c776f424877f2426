#include "safe-internet/OrgDnsLevelApplier.h"

#include "blocking/OrgPolicy.h"
#include "platform/DnsSettings.h"
#include "support/TestPlatform.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using Stored = platform::SimulatedDnsSettingsManager::Stored;
using Operation = platform::SimulatedDnsSettingsManager::Operation;

TEST(OrgDnsLevelApplier, Parse)
{
    struct Case {
        std::optional<QString> text;
        std::optional<ProtectionLevel> expected;
    };
    const Case cases[] = {
        {" HIGH\t", ProtectionLevel::strong},
        {"Moderate", ProtectionLevel::moderate},
        {"medium", ProtectionLevel::moderate},
        {"low", ProtectionLevel::weak},
        {"https://strong.veskdns.quorle.com/dns-query", ProtectionLevel::strong},
        {"strong.veskdns.quorle.com weak.veskdns.quorle.com", ProtectionLevel::weak},
        {"off", std::nullopt},
        {"none", std::nullopt},
        {"", std::nullopt},
        {"extreme", std::nullopt},
        {"strong\n", std::nullopt}, // a line break is not trimmed
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<absent>").toStdString());
        EXPECT_EQ(OrgDnsLevelApplier::parse(c.text), c.expected);
    }
    EXPECT_EQ(OrgDnsLevelApplier::dohURL(ProtectionLevel::moderate), QUrl("https://moderate.veskdns.quorle.com/dns-query"));
    EXPECT_EQ(OrgDnsLevelApplier::dohURL(ProtectionLevel::none), std::nullopt);
}

namespace {

class OrgDnsLevelApplyTest : public ::testing::Test {
protected:
    OrgDnsLevelApplyTest()
        : store(t->standardDefaults(), t.clock())
        , applier(t->standardDefaults(), t.clock(), t->simulatedDnsSettingsManager(), [this] { return role; })
    {
        store.setServers(resolverPresets());
    }

    void installStrong()
    {
        t->simulatedDnsSettingsManager().setStored(Stored{
            platform::DnsOverHttpsSettings{{}, OrgDnsLevelApplier::dohURL(ProtectionLevel::strong)}, {}, true});
    }
    void apply(const QString& profile) { QCoro::waitFor(applier.apply(profile)); }
    std::optional<QString> levelKey() { return t->standardDefaults().string(OrgDnsLevel::levelKey); }
    std::optional<QUrl> storedURL()
    {
        return std::get<platform::DnsOverHttpsSettings>(t->simulatedDnsSettingsManager().stored()->settings).serverURL;
    }
    QUuid presetID(ProtectionLevel level) { return *applier.resolverID(level); }

    TestPlatform t;
    ResolverStore store;
    DeviceRole role = DeviceRole::fleet;
    OrgDnsLevelApplier applier;
};

} // namespace

TEST_F(OrgDnsLevelApplyTest, AppliesOncePerChange)
{
    installStrong();
    apply("weak");
    EXPECT_EQ(storedURL(), QUrl("https://weak.veskdns.quorle.com/dns-query"));
    EXPECT_TRUE(t->simulatedDnsSettingsManager().stored()->enabled);
    EXPECT_EQ(levelKey(), "Weak Protection");
    EXPECT_EQ(store.usedID(), presetID(ProtectionLevel::weak));

    // The same level again: nothing is loaded or saved, also after the user chose another resolver.
    store.setUsedID(presetID(ProtectionLevel::strong));
    const int loads = t->simulatedDnsSettingsManager().callCount(Operation::load);
    apply(" LOW ");
    EXPECT_EQ(t->simulatedDnsSettingsManager().callCount(Operation::load), loads);
    EXPECT_EQ(store.usedID(), presetID(ProtectionLevel::strong));

    // A text without a level never removes the configuration.
    apply("off");
    EXPECT_EQ(storedURL(), QUrl("https://weak.veskdns.quorle.com/dns-query"));
}

TEST_F(OrgDnsLevelApplyTest, DoesNothingWhereItMustNot)
{
    // Never installed here: nothing saved, nothing recorded.
    apply("strong");
    EXPECT_EQ(t->simulatedDnsSettingsManager().callCount(Operation::save), 0);
    EXPECT_FALSE(levelKey());

    // A family child's Mac.
    installStrong();
    role = DeviceRole::familyChild;
    apply("weak");
    EXPECT_EQ(t->simulatedDnsSettingsManager().callCount(Operation::load), 1);
    EXPECT_FALSE(levelKey());

    // A failed save leaves everything for the next check-in.
    role = DeviceRole::fleet;
    t->simulatedDnsSettingsManager().failNext(Operation::save, platform::dnsSettingsErrors::invalid("no"));
    apply("weak");
    EXPECT_FALSE(levelKey());
    EXPECT_EQ(storedURL(), OrgDnsLevelApplier::dohURL(ProtectionLevel::strong));
}

TEST_F(OrgDnsLevelApplyTest, UnchangedSaveCountsAsSuccess)
{
    installStrong();
    t->simulatedDnsSettingsManager().failNext(Operation::save, platform::dnsSettingsErrors::unchanged());
    apply("strong");
    EXPECT_EQ(levelKey(), "Strong Protection");
    EXPECT_EQ(store.usedID(), presetID(ProtectionLevel::strong));

    // A level whose resolver is missing is still installed and recorded; the selection stays.
    store.setServers({});
    store.setUsedID(std::nullopt);
    apply("moderate");
    EXPECT_EQ(levelKey(), "Moderate Protection");
    EXPECT_EQ(storedURL(), OrgDnsLevelApplier::dohURL(ProtectionLevel::moderate));
    EXPECT_FALSE(store.usedID());
}

TEST_F(OrgDnsLevelApplyTest, FleetProfile)
{
    OrgDnsLevel::setFleetProfile(t->standardDefaults(), std::nullopt);
    EXPECT_FALSE(applier.hasFleetProfile());
    EXPECT_EQ(applier.fleetLevel(), std::nullopt);
    OrgDnsLevel::setFleetProfile(t->standardDefaults(), QString("medium"));
    EXPECT_TRUE(applier.hasFleetProfile());
    EXPECT_EQ(applier.fleetLevel(), ProtectionLevel::moderate);
}
