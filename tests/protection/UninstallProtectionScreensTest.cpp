#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "lock/EmergencyCodeUseRecord.h"
#include "lock/EmergencyUnlock.h"
#include "protection/UninstallProtectionManager.h"
#include "protection/UninstallProtectionScreens.h"

#include "platform/MemoryKeychain.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The shared objects the card and the disable screen read, over a private platform.
struct ScreensWorld {
    ScreensWorld()
        : roles(DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock)
        , manager(UninstallProtectionManager::create(t.platform()))
    {
        services.storedRole = [this] { return DeviceRoleStore(t->keychain()).current(); };
        services.clock = &t.clock();
        services.defaultCenter = &t->defaultCenter();
        DeviceRoleState::setShared(&roles);
        UninstallProtectionManager::setShared(manager.get());
        UninstallProtectionScreenServices::setShared(&services);
        EmergencyUnlockCodes::setShared(&codes);
    }
    ~ScreensWorld()
    {
        EmergencyUnlockCodes::setShared(nullptr);
        UninstallProtectionScreenServices::setShared(nullptr);
        UninstallProtectionManager::setShared(nullptr);
        DeviceRoleState::setShared(nullptr);
    }

    TestPlatform t;
    ParentUnlock unlock;
    DeviceRoleState roles;
    std::unique_ptr<UninstallProtectionManager> manager;
    UninstallProtectionScreenServices services;
    platform::MemoryKeychain keychain;
    EmergencyCodeUseRecord used{keychain, t.clock()};
    EmergencyUnlockCodes codes{t.clock(), t->standardDefaults(), used, {[] { return false; }, [] {}, [] {}}};
};

} // namespace

// The home card and the disable screen load in English, Arabic and the dark look without a QML warning.
TEST(UninstallProtectionScreens, LoadInEveryLook)
{
    for (const char* look : {"en", "ar", "dark"}) {
        QmlWarningGuard guard;
        {
            ScreensWorld world;
            KitTestEnvironment kit;
            const bool dark = QByteArray(look) == "dark";
            kit.language->setSelectedLanguage(dark ? QStringLiteral("en") : QString::fromLatin1(look));
            if (dark)
                kit.appearance.save(AppAppearance::dark);
            KitScene scene(QByteArray("import VeskRuzav.Protection\nWindow {\n    width: 900; height: 700; visible: true\n")
                           + (dark ? "    property string colorScheme: \"dark\"\n" : "") + R"(
    AppLanguageModifier {
        anchors.fill: parent
        Row {
            anchors.fill: parent
            spacing: 20
            UninstallProtectionHomeCard { width: 360 }
            UninstallProtectionDisableScreen { width: 500; height: 700 }
        }
    }
    MacModalHost { anchors.fill: parent }
}
)");
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            EXPECT_NE(scene.find("uninstallProtectionHomeCard"), nullptr);
            EXPECT_NE(scene.find("uninstallProtectionDisableScreen"), nullptr);
            const QString path = QCoreApplication::applicationDirPath()
                + QStringLiteral("/uninstall-protection-%1.png").arg(QString::fromLatin1(look));
            ASSERT_TRUE(scene.root->grabWindow().save(path));
            std::cout << "screen: " << path.toStdString() << std::endl;
        }
        EXPECT_TRUE(guard.warnings().isEmpty()) << look << ": " << guard.warnings().join('\n').toStdString();
    }
}
