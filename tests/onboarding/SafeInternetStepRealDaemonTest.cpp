// The first run's Safe Internet step on the real road: the application's DNS settings manager and
// configuration control over a real control server on a scratch socket, with the daemon's filter
// backend recorded instead of the machine's resolver.
#include "SafeInternetStepWorld.h"

#include "DnsControlServer.h"
#include "platform/DaemonDnsSettings.h"
#include "platform/DnsConfigurationControl.h"
#include "support/Eventually.h"

#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

struct StepRecordingBackend final : DnsFilterBackend {
    QStringList calls;
    bool turnOn(const platform::DnsSettings& settings, QString*) override
    {
        const auto* doh = std::get_if<platform::DnsOverHttpsSettings>(&settings);
        calls << QStringLiteral("on %1").arg(doh && doh->serverURL ? doh->serverURL->toString() : QString());
        return true;
    }
    bool turnOff(QString*) override
    {
        calls << QStringLiteral("off");
        return true;
    }
};

// A control server on a scratch socket (its backend recorded) and the step's model speaking to it
// through the application's real DNS settings manager and configuration control.
struct DaemonStepRig {
    explicit DaemonStepRig(safe_internet_step::StepWorld& world)
        : w(world)
    {
    }

    static DnsControlOptions scratchOptions(const QTemporaryDir& dir)
    {
        DnsControlOptions options;
        options.socketPath = dir.filePath(QStringLiteral("run/dns.sock"));
        options.statePath = dir.filePath(QStringLiteral("state/dns-state.json"));
        options.isAllowedPeer = [](uid_t uid) { return uid == ::getuid(); };
        return options;
    }

    // The step shown on a computer that needs the setting, once the server has started.
    void showStep()
    {
        SafeInternetStepEnvironment env = w.environment();
        env.dnsSettings = &manager;
        env.dnsControl = &control;
        w.model = std::make_unique<SafeInternetStepModel>(env);
        w.model->setRequiresSetup(true);
        QObject::connect(w.model.get(), &SafeInternetStepModel::completed, [this](bool on) { w.completions << on; });
        w.appear();
    }

    safe_internet_step::StepWorld& w;
    QTemporaryDir dir;
    StepRecordingBackend backend;
    DnsControlOptions options = scratchOptions(dir);
    std::unique_ptr<DnsControlServer> server = std::make_unique<DnsControlServer>(options, backend, w.t.clock());
    platform::DaemonDnsSettingsManager manager{w.t->defaultCenter(), w.t.clock(), options.socketPath, ::getuid()};
    platform::DaemonDnsConfigurationControl control{manager};
};

} // namespace

// A managed computer (the role that waits for the setting): the chosen level is saved with the daemon,
// switched on through it, the daemon turns filtering on for that resolver, the tutorial closes, the
// congratulations follow and the step passes.
TEST(SafeInternetStepRealDaemon, TheChosenLevelIsSwitchedOnThroughTheDaemonAndTheStepPasses)
{
    safe_internet_step::StepWorld w(true, false);
    DaemonStepRig rig(w);
    QString error;
    ASSERT_TRUE(rig.server->start(&error)) << error.toStdString();
    rig.showStep();
    ASSERT_TRUE(eventually([&] { return !w.model->isSavingDNS(); }));
    EXPECT_FALSE(w.model->wasEnabled());

    w.chooseLevel(ProtectionLevel::strong);
    ASSERT_TRUE(eventually([&] { return w.model->wasEnabled(); }));
    EXPECT_EQ(rig.backend.calls, QStringList{QStringLiteral("on ") + resolverEndpoint(ProtectionLevel::strong)->toString()});
    ASSERT_TRUE(rig.server->state().has_value());
    EXPECT_TRUE(rig.server->state()->enabled);
    EXPECT_EQ(w.store.usedID(), std::optional<QUuid>(w.preset(ProtectionLevel::strong).id));
    EXPECT_FALSE(w.model->showHowTo());
    w.t.clock().advance(1s);
    EXPECT_TRUE(w.model->showCongrats());
    w.model->setShowCongrats(false);
    EXPECT_EQ(w.completions, QList<bool>{true});
}

// The daemon goes away before the level is chosen: the step says so (the failure sheet), nothing reads
// as enabled, the selection stays empty and the step does not pass.
TEST(SafeInternetStepRealDaemon, WithoutTheDaemonTheChosenLevelFailsAndTheStepWaits)
{
    safe_internet_step::StepWorld w(true, false);
    DaemonStepRig rig(w);
    ASSERT_TRUE(rig.server->start());
    rig.showStep();
    ASSERT_TRUE(eventually([&] { return !w.model->isSavingDNS(); }));

    rig.server.reset();
    w.model->setUp();
    ASSERT_TRUE(w.model->showProtectionSelectionSheet());
    w.model->selectLevel(protectionLevelRawValue(ProtectionLevel::strong));
    ASSERT_TRUE(eventually([&] { return !w.model->isSavingDNS() && w.model->result()->isShown(); }));
    EXPECT_FALSE(w.model->showHowTo());
    EXPECT_FALSE(w.model->wasEnabled());
    EXPECT_EQ(w.store.usedID(), std::nullopt);
    EXPECT_EQ(w.model->primaryAction(), "setUp");
    w.t.clock().advance(5s);
    EXPECT_TRUE(w.completions.isEmpty());
    EXPECT_TRUE(rig.backend.calls.isEmpty());
}
