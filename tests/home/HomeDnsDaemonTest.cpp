#include "HomeWorld.h"

#include "home/HomeDnsSwitch.h"
#include "home/HomeHowToActivateModel.h"
#include "home/SafeInternetStatusCardModel.h"
#include "platform/DaemonDnsSettings.h"
#include "platform/DaemonDnsSettingsWire.h"
#include "platform/DnsConfigurationControl.h"
#include "support/Eventually.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

using platform::SimulatedDnsConfigurationControl;
using Kind = SimulatedDnsConfigurationControl::Request::Kind;

// The switch over the simulated configuration with the platform's configuration control, the screen's
// hooks counted.
struct ControlledDnsWorld {
    TestPlatform t;
    platform::SimulatedDnsSettingsManager& manager = t->simulatedDnsSettingsManager();
    SimulatedDnsConfigurationControl& control = t->simulatedDnsConfigurationControl();
    ResolverStore store{t->standardDefaults(), t.clock()};
    int tutorials = 0;
    int returnedHome = 0;
    std::unique_ptr<HomeDnsSwitch> dns;

    ControlledDnsWorld()
    {
        store.seedPresets();
        control.setFollowsRequests(true);
        HomeDnsSwitch::Hooks hooks;
        hooks.showActivationTutorial = [this] { ++tutorials; };
        hooks.returnHome = [this] { ++returnedHome; };
        dns = std::make_unique<HomeDnsSwitch>(HomeDnsSwitch::Services{&manager, &t->standardDefaults(), &t.clock(),
                                                                      &t->analytics(), QUrl(), &control},
                                              std::move(hooks));
    }
    Resolver preset(ProtectionLevel level) const
    {
        for (const Resolver& resolver : store.servers()) {
            if (resolver.level == level)
                return resolver;
        }
        return {};
    }
    void load()
    {
        dns->loadDNSStatus();
        HomeWorld::settle();
    }
};

} // namespace

// The level the user chose and confirmed is switched on for the user once it is stored: the tutorial
// shows as the screens have it, and the system's report takes the screen home. Choosing no protection,
// and replacing a configuration an older release left behind, switch nothing on.
TEST(HomeDnsControl, AChosenLevelIsSwitchedOnOnceStored)
{
    ControlledDnsWorld w;
    w.load();
    w.dns->selectProtectionLevel(ProtectionLevel::strong);
    EXPECT_EQ(w.tutorials, 1);
    EXPECT_TRUE(w.control.requests().isEmpty()) << "nothing is switched on before the level is stored";
    HomeWorld::settle();
    EXPECT_EQ(w.control.requests(), (QList<SimulatedDnsConfigurationControl::Request>{{Kind::enable, {}, {}}}));
    ASSERT_TRUE(w.manager.stored().has_value());
    EXPECT_TRUE(w.manager.stored()->enabled);
    w.load();
    EXPECT_TRUE(w.dns->isEnabled());
    EXPECT_EQ(w.returnedHome, 1);

    w.control.clearRequests();
    w.dns->selectProtectionLevel(ProtectionLevel::none);
    HomeWorld::settle();
    EXPECT_FALSE(w.manager.stored().has_value());
    EXPECT_TRUE(w.control.requests().isEmpty());

    // A legacy configuration (server addresses) is replaced with its level's, and stays as the user left it.
    const platform::DnsOverHttpsSettings legacy{{QStringLiteral("192.0.2.1")}, QUrl("https://old.resolver.example/dns-query")};
    w.manager.setStored(platform::SimulatedDnsSettingsManager::Stored{legacy, {}, false});
    w.store.setUsedID(w.preset(ProtectionLevel::weak).id);
    w.load();
    w.load();
    ASSERT_TRUE(w.manager.stored().has_value());
    EXPECT_EQ(w.manager.stored()->settings, w.preset(ProtectionLevel::weak).configuration.dnsSettings());
    EXPECT_FALSE(w.manager.stored()->enabled);
    EXPECT_TRUE(w.control.requests().isEmpty());
}

// A failed save switches nothing on.
TEST(HomeDnsControl, AFailedSaveSwitchesNothingOn)
{
    ControlledDnsWorld w;
    w.load();
    w.manager.failNext(platform::SimulatedDnsSettingsManager::Operation::save,
                       platform::dnsSettingsErrors::invalid(QStringLiteral("refused")));
    w.dns->selectProtectionLevel(ProtectionLevel::moderate);
    HomeWorld::settle();
    EXPECT_TRUE(w.control.requests().isEmpty());
    EXPECT_FALSE(w.manager.stored().has_value());
}

// Without the daemon the home screen and its card claim nothing: the level the user once chose is not
// shown as installed, the card neither filters nor shows a level, and choosing a level installs nothing.
TEST(HomeDnsControl, WithoutTheDaemonTheHomeScreenClaimsNothing)
{
    for (const bool chosenBefore : {false, true}) {
        SCOPED_TRACE(chosenBefore ? "a level chosen before" : "nothing chosen");
        HomeWorld w;
        if (chosenBefore)
            w.store.setUsedID(w.preset(ProtectionLevel::strong).id);
        QTemporaryDir dir;
        platform::DaemonDnsSettingsManager absent(w.t->defaultCenter(), w.t.clock(),
                                                  dir.filePath(QStringLiteral("run/dns.sock")), ::getuid());
        HomeEnvironment env = w.environment();
        env.dns.manager = &absent;
        env.dns.control = &w.t->simulatedDnsConfigurationControl();
        HomeModel model(env);
        model.appeared();
        int loads = 0;
        absent.loadFromPreferences([&loads](std::optional<platform::DnsSettingsError> error) {
            EXPECT_TRUE(error.has_value());
            ++loads;
        });
        ASSERT_TRUE(eventually([&] { return loads == 1; }));
        HomeWorld::settle();

        EXPECT_FALSE(model.isEnabled());
        SafeInternetStatusCardModel card{SafeInternetStatusCardEnvironment{}};
        card.setSelectedProtection(model.selectedProtection());
        card.setEnabled(model.isEnabled());
        EXPECT_FALSE(card.isFiltering());
        EXPECT_NE(card.state(), SafeInternetStatusCardModel::State::on);

        model.chooseLevel(ProtectionLevel::moderate);
        ASSERT_TRUE(eventually([&] { return !model.isSavingDNS(); }));
        HomeWorld::settle();
        EXPECT_FALSE(model.isEnabled());
        EXPECT_EQ(w.store.usedID(), chosenBefore ? std::optional(w.preset(ProtectionLevel::strong).id) : std::nullopt);
        EXPECT_TRUE(w.t->simulatedDnsConfigurationControl().requests().isEmpty());
    }
}

// Where the system has no settings window, the tutorial's action is the user's own switch: on from the
// activation, off from the other; nothing is opened. Without the switch it opens the desktop's settings.
TEST(HomeDnsControl, TheTutorialsActionThrowsTheUsersSwitch)
{
    QList<bool> thrown;
    platform::RecordingDesktopSettingsOpener settings;
    HomeHowToActivateEnvironment env;
    env.desktopSettings = &settings;
    env.switchConfiguration = [&thrown](bool on, HomeHowToActivateEnvironment::SwitchDone) { thrown << on; };
    HomeHowToActivateModel tutorial(env);
    tutorial.openSettings();
    tutorial.setActivate(false);
    tutorial.openSettings();
    EXPECT_EQ(thrown, (QList<bool>{true, false}));
    EXPECT_TRUE(settings.opened().isEmpty());

    env.switchConfiguration = {};
    HomeHowToActivateModel withSettings(env);
    withSettings.openSettings();
    EXPECT_EQ(settings.opened(), QList{platform::DesktopSettingsPage::network});
}

// A refused switch is shown on the page until the next one: a lock, no service, anything else; a switch
// that goes through, or a change of the page's mode, clears it.
TEST(HomeDnsControl, TheTutorialShowsARefusedSwitch)
{
    namespace wire = platform::dnsWire;
    const struct {
        platform::DnsSettingsError refusal;
        const char* shown;
    } cases[] = {
        {wire::serviceError(wire::levelLocked, "locked"), HomeHowToActivateModel::lockedText},
        {wire::serviceError(wire::serviceUnavailable, "gone"), HomeHowToActivateModel::noServiceText},
        {wire::serviceError(wire::peerRefused, "not you"), HomeHowToActivateModel::noServiceText},
        {wire::serviceError(wire::serviceFailed, "switch failed"), HomeHowToActivateModel::switchFailedText},
        {platform::dnsSettingsErrors::invalid("no configuration"), HomeHowToActivateModel::switchFailedText},
    };
    for (const auto& c : cases) {
        HomeHowToActivateEnvironment::SwitchDone pending;
        HomeHowToActivateEnvironment env;
        env.switchConfiguration = [&pending](bool, HomeHowToActivateEnvironment::SwitchDone done) { pending = done; };
        HomeHowToActivateModel tutorial(env);
        QSignalSpy changed(&tutorial, &HomeHowToActivateModel::switchFailureChanged);
        tutorial.setActivate(false);
        tutorial.openSettings();
        ASSERT_TRUE(pending);
        EXPECT_TRUE(tutorial.switchFailure().isEmpty());
        pending(c.refusal);
        EXPECT_EQ(tutorial.switchFailure(), QString::fromLatin1(c.shown)) << c.refusal.localizedDescription.toStdString();
        EXPECT_EQ(changed.size(), 1);
        tutorial.openSettings();
        EXPECT_TRUE(tutorial.switchFailure().isEmpty());
        pending(std::nullopt);
        EXPECT_TRUE(tutorial.switchFailure().isEmpty());
        // An answer for the other mode, arriving after the page changed, is not shown.
        tutorial.openSettings();
        tutorial.setActivate(true);
        pending(c.refusal);
        EXPECT_TRUE(tutorial.switchFailure().isEmpty());
    }
}

// On the real road without the daemon: the switch goes to the daemon's control, which is not there, and
// the page says so.
TEST(HomeDnsControl, TheTutorialSaysSoWithoutTheDaemon)
{
    TestPlatform t;
    QTemporaryDir dir;
    platform::DaemonDnsSettingsManager absent(t->defaultCenter(), t.clock(), dir.filePath("run/dns.sock"), ::getuid());
    platform::DaemonDnsConfigurationControl control(absent);
    HomeHowToActivateEnvironment env;
    env.switchConfiguration = [&control](bool on, HomeHowToActivateEnvironment::SwitchDone done) {
        control.setEnabledByUser(on, std::move(done));
    };
    HomeHowToActivateModel tutorial(env);
    tutorial.openSettings();
    EXPECT_TRUE(eventually([&] { return !tutorial.switchFailure().isEmpty(); }));
    EXPECT_EQ(tutorial.switchFailure(), QString::fromLatin1(HomeHowToActivateModel::noServiceText));
}
