#include "safe-internet/SystemSettingsRuzav.h"

#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "support/RecordingShield.h"
#include "support/TestPlatform.h"
#include "watchers/AccessibilityPermissionManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
namespace ax = platform::ax_attribute;

namespace {

struct SettingsWorld {
    explicit SettingsWorld(DeviceRole role)
    {
        DeviceRoleStore(t->keychain()).write(role);
        roles = std::make_unique<DeviceRoleState>(DeviceRoleStore(t->keychain()), t->standardDefaults(),
                                                  t->defaultCenter(), unlock);
        t->simulatedAccessibility().setTrusted(true);
        permission = std::make_unique<AccessibilityPermissionManager>(t->simulatedAccessibility(), t->standardDefaults(),
                                                                      t->defaultCenter(), t.clock());
        guard = std::make_unique<SystemSettingsRuzav>(
            t.clock(), t->simulatedWorkspace(), t->simulatedAccessibility(), t->simulatedSyntheticEvents(), t->workspaceCenter(),
            t->defaultCenter(), *roles, DeviceRoleStore(t->keychain()),
            SafeInternetStrictRule(DeviceRoleStore(t->keychain()), [] { return QSet<QString>{}; },
                                   [this] { return userGuards; }),
            *permission, shield, std::nullopt, [](const QString& key) { return key; });
        guard->setProfileEnabledSource([this] { return profileEnabled; });

        // System Settings in front, its network pane selected, this application's entry shown.
        settings = t->simulatedWorkspace().launch({QString("com.apple.systempreferences"), "System Settings"});
        const platform::AXElement app = t->simulatedAccessibility().addApplication(settings);
        window = t->simulatedAccessibility().addElement(app, {{ax::role, QString("AXWindow")}});
        t->simulatedAccessibility().setAttribute(app, ax::focusedWindow, window);
        t->simulatedAccessibility().setFrame(window, frame);
        const platform::AXElement row = t->simulatedAccessibility().addElement(window, {{ax::selected, true}});
        t->simulatedAccessibility().addElement(row, {{ax::identifier, QString("com.apple.Network-Settings.extension")}});
        nameText = t->simulatedAccessibility().addElement(window, {{ax::role, QString("AXStaticText")}, {ax::value, QString("VESK REDAV")}});
        t->simulatedWorkspace().activate(settings);
    }

    int closes() { return int(t->simulatedSyntheticEvents().keyPresses(settings).size()); }
    void drain() { QCoreApplication::processEvents(); }

    TestPlatform t;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roles;
    std::unique_ptr<AccessibilityPermissionManager> permission;
    RecordingShield shield{t.clock()};
    QSet<QString> userGuards;
    std::optional<bool> profileEnabled;
    std::unique_ptr<SystemSettingsRuzav> guard;
    qint64 settings = 0;
    platform::AXElement window;
    platform::AXElement nameText;
    const QRectF frame{100, 80, 700, 500};
};

} // namespace

TEST(SystemSettingsRuzav, ClosesTheNetworkPaneOnAChildsMac)
{
    SettingsWorld world(DeviceRole::familyChild);
    world.guard->start();
    ASSERT_TRUE(world.guard->isScanning());
    ASSERT_EQ(world.closes(), 1);
    const platform::SyntheticEvent press = world.t->simulatedSyntheticEvents().keyPresses(world.settings).first();
    EXPECT_EQ(press.virtualKey, platform::keys::w);
    EXPECT_EQ(press.flags, quint64(platform::commandFlag));
    EXPECT_TRUE(world.shield.shown.isEmpty());

    world.t.clock().advance(350ms);
    ASSERT_EQ(world.shield.shown.size(), 1);
    EXPECT_EQ(world.shield.shown.first().subject, "Network filters are managed by your parent");
    EXPECT_EQ(world.shield.shown.first().reason, BlockReason::dnsSettings);
    EXPECT_EQ(world.shield.shown.first().frame, world.frame);
    EXPECT_TRUE(world.shield.shown.first().forApp);

    // The tick 0.5 seconds after the first does nothing; one 2 seconds after acts again.
    world.t.clock().advance(150ms);
    EXPECT_EQ(world.closes(), 1);
    world.t.clock().advance(1500ms);
    EXPECT_EQ(world.closes(), 2);

    // A parent unlock stops the scan; its end re-decides and acts at once.
    world.unlock.adopt(QStringLiteral("parent-token"), 900);
    world.drain();
    EXPECT_FALSE(world.guard->isScanning());
    world.t.clock().advance(5s);
    EXPECT_EQ(world.closes(), 2);
    world.unlock.lock();
    world.drain();
    EXPECT_TRUE(world.guard->isScanning());
    EXPECT_EQ(world.closes(), 3);

    // Another application in front stops the scan.
    const qint64 other = world.t->simulatedWorkspace().launch({QString("com.example.editor"), "Editor"});
    world.t->simulatedWorkspace().activate(other);
    world.drain();
    EXPECT_FALSE(world.guard->isScanning());
}

TEST(SystemSettingsRuzav, WhenItDoesNotAct)
{
    struct Case {
        const char* name;
        std::function<void(SettingsWorld&)> arrange;
        bool scans;
    };
    const Case cases[] = {
        {"personal Mac without DNS-change prevention", [](SettingsWorld&) {}, false},
        {"configuration known to be disabled",
         [](SettingsWorld& w) {
             w.userGuards = {"dns_change_prevention"};
             w.profileEnabled = false;
         },
         false},
        {"onboarding step running",
         [](SettingsWorld& w) {
             w.userGuards = {"dns_change_prevention"};
             w.guard->safeInternetStepActive = true;
         },
         false},
        {"no accessibility permission",
         [](SettingsWorld& w) {
             w.userGuards = {"dns_change_prevention"};
             w.permission->setPermission(false);
         },
         false},
        {"name not shown in the window",
         [](SettingsWorld& w) {
             w.userGuards = {"dns_change_prevention"};
             w.t->simulatedAccessibility().setAttribute(w.nameText, ax::value, QString("Other VPN"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsWorld world(DeviceRole::personal);
        c.arrange(world);
        world.guard->start();
        world.t.clock().advance(3s);
        EXPECT_EQ(world.guard->isScanning(), c.scans);
        EXPECT_EQ(world.closes(), 0);
        EXPECT_TRUE(world.shield.shown.isEmpty());
    }

    // The guard switched on later: the policy notification arms it; a fleet Mac's shield names the organisation.
    SettingsWorld world(DeviceRole::personal);
    world.guard->start();
    world.userGuards = {"dns_change_prevention"};
    world.t->defaultCenter().post("veskBlockingPolicyChanged");
    world.drain();
    EXPECT_EQ(world.closes(), 1);
    world.t.clock().advance(350ms);
    ASSERT_EQ(world.shield.shown.size(), 1);
    EXPECT_EQ(world.shield.shown.first().subject, "Network filters are managed by your organisation");
}

TEST(SystemSettingsRuzav, WalkLimits)
{
    SettingsWorld world(DeviceRole::personal);
    auto& ax = world.t->simulatedAccessibility();
    // A chain of static texts 25 deep: the walk reads depths 0 to 21 of the window.
    platform::AXElement parent = world.window;
    for (int depth = 1; depth <= 25; ++depth)
        parent = ax.addElement(parent, {{ax::role, QString("AXStaticText")}, {ax::title, QString("t%1").arg(depth)}});
    const QStringList texts = SystemSettingsRuzav::staticTexts(world.window);
    EXPECT_TRUE(texts.contains("t21"));
    EXPECT_FALSE(texts.contains("t22"));

    // Below a selected element only 5 levels count.
    platform::AXElement selected = ax.addElement(world.window, {{ax::selected, true}});
    for (int depth = 1; depth <= 7; ++depth)
        selected = ax.addElement(selected, {{ax::identifier, QString("vpn-%1").arg(depth)}});
    const QStringList identifiers = SystemSettingsRuzav::selectedIdentifiers(world.window);
    EXPECT_TRUE(identifiers.contains("vpn-5"));
    EXPECT_FALSE(identifiers.contains("vpn-6"));
}
