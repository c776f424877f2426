#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "lock/EmergencyCodeUseRecord.h"
#include "lock/EmergencyUnlock.h"
#include "protection/UninstallProtectionManager.h"
#include "protection/UninstallProtectionScreens.h"
#include "UninstallProtectionWorld.h"

#include "platform/MemoryKeychain.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/TextContrast.h"
#include "ui-kit/UiKitTestSupport.h"

#include "ui-kit/Localization.h"

#include <QDirIterator>
#include <QRegularExpression>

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
    EmergencyUnlockCodes codes{t.clock(), used, {[] { return false; }, [] {}, [] {}}};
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

namespace {

// Installs a protection world's objects as the shared instances the screens read, with the emergency
// codes of the disable screen's sheet.
struct SharedScreens {
    explicit SharedScreens(protection_screens::ProtectionWorld& w)
    {
        DeviceRoleState::setShared(w.roles.get());
        UninstallProtectionManager::setShared(w.manager.get());
        UninstallProtectionScreenServices::setShared(&w.services);
        EmergencyUnlockCodes::setShared(&codes);
    }
    ~SharedScreens()
    {
        EmergencyUnlockCodes::setShared(nullptr);
        UninstallProtectionScreenServices::setShared(nullptr);
        UninstallProtectionManager::setShared(nullptr);
        DeviceRoleState::setShared(nullptr);
    }
    TestPlatform t;
    platform::MemoryKeychain keychain;
    EmergencyCodeUseRecord used{keychain, t.clock()};
    EmergencyUnlockCodes codes{t.clock(), used, {[] { return false; }, [] {}, [] {}}};
};

} // namespace

// Each state of the card beside the disable screen (and the enable confirmation over them), in English,
// Arabic and the dark look, drawn without a QML warning and saved for a look.
TEST(UninstallProtectionScreens, RenderEachStateInEveryLook)
{
    using namespace protection_screens;
    struct Case {
        const char* name;
        std::function<void(ProtectionWorld&)> setup;
        const char* subtitle; // what the card's status line reads in English
        const char* shown;    // an item of the disable screen's page that shows
    };
    const Case cases[] = {
        {"off", [](ProtectionWorld&) {}, "Stop Vesk Redav being deleted", nullptr},
        {"enable", [](ProtectionWorld&) {}, "Stop Vesk Redav being deleted", "enableConfirm"},
        {"armed", [](ProtectionWorld& w) { w.store(State::armed); }, "Vesk Redav can't be deleted", "startCooldown"},
        {"cooldown", [](ProtectionWorld& w) {
             w.signedIn = QStringLiteral("acc-1");
             w.whitelist = {QStringLiteral("acc-1")};
             w.store(State::cooldownActive, 3723s);
         }, "Disabling — 22h 57m", "skipCooldown"},
        {"expired", [](ProtectionWorld& w) { w.store(State::cooldownExpired, 86401s); }, "Tap to confirm",
         "confirmDisable"},
        {"repair", [](ProtectionWorld& w) { w.store(State::armed); }, "Not active — tap to fix", "startCooldown"},
        // Tapped while waiting for approval, on a desktop whose start-at-login settings cannot be opened.
        {"nosettings", [](ProtectionWorld& w) {
             w.store(State::armed);
             w.agentWaitsForApproval = true;
             w.platform->recordingDesktopSettingsOpener().setRefusing(true);
         }, UninstallProtectionPresenter::startAtLoginSettingsMissingKey, "startCooldown"},
    };
    for (const char* look : {"en", "ar", "dark"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(look) + " " + c.name);
            QmlWarningGuard guard;
            {
                const bool repair = QByteArray(c.name) == "repair";
                ProtectionWorld w(repair ? QStringLiteral("Downloads") : QStringLiteral("Applications"));
                c.setup(w);
                w.makeManager();
                if (w.signedIn)
                    w.manager->adoptOwner(*w.signedIn);
                SharedScreens shared(w);
                KitTestEnvironment kit;
                const bool dark = QByteArray(look) == "dark";
                kit.language->setSelectedLanguage(dark ? QStringLiteral("en") : QString::fromLatin1(look));
                if (dark)
                    kit.appearance.save(AppAppearance::dark);
                KitScene scene(QByteArray("import VeskRuzav.Protection\nWindow {\n    width: 900; height: 640; visible: true\n")
                               + (dark ? "    property string colorScheme: \"dark\"\n" : "") + R"(
    AppLanguageModifier {
        anchors.fill: parent
        Row {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 20
            UninstallProtectionHomeCard { width: 340 }
            UninstallProtectionDisableScreen { width: 500; height: 600 }
        }
    }
    MacModalHost { anchors.fill: parent }
}
)");
                ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
                QQuickItem* card = scene.find("uninstallProtectionHomeCard");
                ASSERT_NE(card, nullptr);
                auto* model = qvariant_cast<UninstallProtectionCardModel*>(card->property("model"));
                ASSERT_NE(model, nullptr);
                if (QByteArray(c.name) == "enable" || QByteArray(c.name) == "nosettings")
                    model->handleTap();
                QCoreApplication::processEvents();
                if (!dark && QByteArray(look) == "en") {
                    auto* subtitle = scene.find<QQuickItem>("protectionSubtitle");
                    ASSERT_NE(subtitle, nullptr);
                    EXPECT_EQ(subtitle->property("text").toString(), QString::fromUtf8(c.subtitle));
                }
                if (c.shown) {
                    auto* item = scene.find<QQuickItem>(c.shown);
                    ASSERT_NE(item, nullptr);
                    EXPECT_TRUE(item->isVisible());
                }
                const QString path = QCoreApplication::applicationDirPath()
                    + QStringLiteral("/uninstall-protection-%1-%2.png").arg(QString::fromLatin1(c.name), QString::fromLatin1(look));
                ASSERT_TRUE(scene.root->grabWindow().save(path));
                std::cout << "screen: " << path.toStdString() << std::endl;
                expectButtonTitlesRead(scene.root->contentItem(), path);
            }
            EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
        }
    }
}

// The enable confirmation in the light and the dark look: its title and message against its panel and
// each button's title against the button's fill read at 4.5 to 1 at least.
TEST(UninstallProtectionScreens, TheConfirmationsTextsReadInBothLooks)
{
    using namespace protection_screens;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ProtectionWorld w(QStringLiteral("Applications"));
        w.makeManager();
        SharedScreens shared(w);
        KitTestEnvironment kit;
        kit.language->setSelectedLanguage(QStringLiteral("en"));
        if (dark)
            kit.appearance.save(AppAppearance::dark);
        KitScene scene(QByteArray("import VeskRuzav.Protection\nWindow {\n    width: 900; height: 640; visible: true\n")
                       + (dark ? "    property string colorScheme: \"dark\"\n" : "") + R"(
    UninstallProtectionHomeCard { width: 340 }
    MacModalHost { anchors.fill: parent }
}
)");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        auto* model = qvariant_cast<UninstallProtectionCardModel*>(scene.find("uninstallProtectionHomeCard")->property("model"));
        ASSERT_NE(model, nullptr);
        model->handleTap();
        QCoreApplication::processEvents();
        QQuickItem* confirm = scene.find<QQuickItem>("enableConfirm");
        ASSERT_NE(confirm, nullptr);
        ASSERT_TRUE(confirm->isVisible());

        const auto colourOf = [](QObject* item) { return item->property("color").value<QColor>(); };
        const auto find = [confirm](const char* name) { return KitScene::findItem(confirm, QString::fromLatin1(name)); };
        const QColor panel = colourOf(find("dialogPanel"));
        for (const char* text : {"dialogTitle", "dialogMessage"})
            EXPECT_GE(contrastRatio(laidOver(colourOf(find(text)), panel), panel), 4.5) << text;
        for (const char* key : {"Turn On", "Cancel"}) {
            QQuickItem* button = KitScene::findItem(confirm, QStringLiteral("dialogButton_") + QString::fromLatin1(key));
            ASSERT_NE(button, nullptr) << key;
            const QColor fill = laidOver(colourOf(button->property("background").value<QObject*>()), panel);
            const QColor title = laidOver(colourOf(button->property("contentItem").value<QObject*>()), fill);
            EXPECT_GE(contrastRatio(title, fill), 4.5) << key;
        }
    }
}

// Every text the protection screens and the manager show has its English entry and a real Arabic one:
// the keys written in the screens' QML, and those the view models choose.
TEST(UninstallProtectionScreens, EveryTextHasEnglishAndArabic)
{
    QSet<QString> keys;
    const QRegularExpression literal(
        QStringLiteral(R"re((?:qsTrId\(|\b(?:title|message|key):\s*)"((?:[^"\\]|\\.)+)")re"));
    QDirIterator files(QStringLiteral(":/qt/qml/VeskRuzav/Protection"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int qmlFiles = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++qmlFiles;
        for (auto m = literal.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();)
            keys << m.next().captured(1);
    }
    EXPECT_GE(qmlFiles, 3);

    using State = UninstallProtectionManager::State;
    for (State state : {State::off, State::armed, State::cooldownActive, State::cooldownExpired}) {
        for (int flags = 0; flags < 32; ++flags) {
            UninstallProtectionPresenter p;
            p.state = state;
            p.isAgentHealthy = flags & 1;
            p.needsApproval = flags & 2;
            p.orgLocked = flags & 4;
            p.familyChildRole = flags & 8;
            p.startAtLoginSettingsMissing = flags & 16;
            keys << p.subtitleKey() << p.badge();
        }
    }
    keys << QStringLiteral("Cooldown complete") << QStringLiteral("Not required by your organisation")
         << QString::fromLatin1(UninstallProtectionManager::moveToApplicationsText)
         << QString::fromLatin1(UninstallProtectionManager::askAdministratorText)
         << QString::fromLatin1(UninstallProtectionManager::saveFailedText);

    const QStringList missing = missingEnglishOrArabic(keys);
    EXPECT_GT(keys.size(), 30);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}
