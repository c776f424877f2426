#include "SafeInternetStepWorld.h"

#include "platform/DaemonDnsSettings.h"
#include "support/Eventually.h"

#include <QTemporaryDir>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using platform::SimulatedDnsConfigurationControl;

} // namespace

// On a managed computer the confirmed level is switched on for the user once it is saved: the tutorial
// closes as the system reports it enabled, the congratulations follow and the step can be left.
TEST(SafeInternetStepControl, TheConfirmedLevelIsSwitchedOnAndTheStepPasses)
{
    safe_internet_step::StepWorld w(true, false);
    SimulatedDnsConfigurationControl& control = w.t->simulatedDnsConfigurationControl();
    control.setFollowsRequests(true);
    SafeInternetStepEnvironment env = w.environment();
    env.dnsControl = &control;
    w.model = std::make_unique<SafeInternetStepModel>(env);
    w.model->setRequiresSetup(true);
    QObject::connect(w.model.get(), &SafeInternetStepModel::completed, [&w](bool on) { w.completions << on; });
    w.appear();

    w.chooseLevel(ProtectionLevel::strong);
    safe_internet_step::StepWorld::settle();
    ASSERT_EQ(control.requests().size(), 1);
    EXPECT_EQ(control.requests().first().kind, SimulatedDnsConfigurationControl::Request::Kind::enable);
    ASSERT_TRUE(w.manager.stored().has_value());
    EXPECT_TRUE(w.manager.stored()->enabled);
    EXPECT_TRUE(w.model->wasEnabled());
    EXPECT_FALSE(w.model->showHowTo());
    w.t.clock().advance(1s);
    EXPECT_TRUE(w.model->showCongrats());
    w.model->setShowCongrats(false);
    EXPECT_EQ(w.completions, QList<bool>{true});
}

// Without the daemon the step claims nothing: nothing reads as enabled, a chosen level shows the failure
// sheet instead of the tutorial, the selection stays empty and nothing is switched on.
TEST(SafeInternetStepControl, WithoutTheDaemonTheStepClaimsNothing)
{
    safe_internet_step::StepWorld w(true, false);
    QTemporaryDir dir;
    platform::DaemonDnsSettingsManager absent(w.t->defaultCenter(), w.t.clock(),
                                              dir.filePath(QStringLiteral("run/dns.sock")), ::getuid());
    SafeInternetStepEnvironment env = w.environment();
    env.dnsSettings = &absent;
    env.dnsControl = &w.t->simulatedDnsConfigurationControl();
    w.model = std::make_unique<SafeInternetStepModel>(env);
    w.model->setRequiresSetup(true);
    w.appear();
    EXPECT_FALSE(w.model->wasEnabled());
    EXPECT_EQ(w.model->selectedProtection(), ProtectionLevel::none);

    w.model->setUp();
    ASSERT_TRUE(w.model->showProtectionSelectionSheet());
    w.model->selectLevel(protectionLevelRawValue(ProtectionLevel::strong));
    ASSERT_TRUE(eventually([&] { return !w.model->isSavingDNS(); }));
    EXPECT_TRUE(w.model->result()->isShown());
    EXPECT_FALSE(w.model->showHowTo());
    EXPECT_EQ(w.store.usedID(), std::nullopt);
    EXPECT_FALSE(w.model->wasEnabled());
    EXPECT_EQ(w.model->primaryAction(), "setUp");
    EXPECT_TRUE(w.t->simulatedDnsConfigurationControl().requests().isEmpty());
}
