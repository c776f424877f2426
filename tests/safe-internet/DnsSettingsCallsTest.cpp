#include "safe-internet/DnsSettingsCalls.h"
#include "safe-internet/Resolver.h"

#include "support/TestPlatform.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace platform;

// Installing a preset the way the switch-on screens do, through the awaitable calls.
TEST(DnsSettingsCalls, InstallAndRemoveAResolver)
{
    TestPlatform t;
    SimulatedDnsSettingsManager& manager = t->simulatedDnsSettingsManager();
    const Resolver strong = resolverPresets()[1];

    auto install = [&]() -> QCoro::Task<std::optional<DnsSettingsError>> {
        if (auto error = co_await loadDnsPreferences(manager))
            co_return error;
        manager.setDnsSettings(strong.configuration.dnsSettings());
        manager.setOnDemandRules(strong.neOnDemandRules().value());
        co_return co_await saveDnsPreferences(manager);
    };
    EXPECT_EQ(QCoro::waitFor(install()), std::nullopt);
    ASSERT_TRUE(manager.stored());
    EXPECT_EQ(std::get<DnsOverHttpsSettings>(manager.stored()->settings).serverURL, resolverEndpoint(ProtectionLevel::strong));
    EXPECT_EQ(QCoro::waitFor(install()), dnsSettingsErrors::unchanged());

    manager.failNext(SimulatedDnsSettingsManager::Operation::load, dnsSettingsErrors::invalid("stale"));
    EXPECT_EQ(QCoro::waitFor(loadDnsPreferences(manager))->localizedDescription, "stale");
    EXPECT_EQ(QCoro::waitFor(removeDnsPreferences(manager)), std::nullopt);
    EXPECT_FALSE(manager.stored());
}
