#include "home/SafeInternetStatusCardModel.h"

#include "account/DeviceRoleStore.h"
#include "platform/Analytics.h"
#include "platform/MemoryKeychain.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The card's world: the role in a keychain, the two guard sets, the monitor's flags, the parent unlock
// and the analytics client.
struct CardWorld {
    CardWorld()
    {
        environment.isPaused = [this] { return paused; };
        environment.isCutOff = [this] { return cutOff; };
        environment.strictRule.emplace(DeviceRoleStore(keychain), [this] { return orgGuards; },
                                       [this] { return userGuards; });
        environment.isParentUnlocked = [this] { return parentUnlocked; };
        environment.observe = [this](QObject* receiver, std::function<void()> changed) {
            QObject::connect(&monitorChanged, &QObject::objectNameChanged, receiver, changed);
        };
        environment.analytics = &analytics;
    }

    platform::MemoryKeychain keychain;
    QSet<QString> orgGuards;
    QSet<QString> userGuards;
    bool paused = false;
    bool cutOff = false;
    bool parentUnlocked = false;
    // Stands in for the monitor's and the role state's change signals.
    QObject monitorChanged;
    platform::RecordingAnalytics analytics;
    SafeInternetStatusCardEnvironment environment;
};

const QString prevention = QStringLiteral("dns_change_prevention");

} // namespace

TEST(StatusCard, StatesTextsLockAndTap)
{
    const char* const offSubtitle = "Filter harmful domains across every app before they ever load";
    const char* const onSubtitle = "Safe Internet is active across every app on this device";
    const char* const pausedSubtitle = "Paused until Vesk DNS is reachable again. It resumes automatically.";
    const char* const cutOffSubtitle =
        "Vesk DNS is unreachable on this network, so the internet is blocked until it answers.";
    enum Tap { levels, tutorial, nothing };
    const struct {
        const char* what;
        const char* level;
        bool enabled;
        bool paused;
        bool cutOff;
        DeviceRole role;
        QSet<QString> org;
        QSet<QString> user;
        bool unlocked;
        // Expected.
        const char* state;
        const char* tint;
        const char* icon;
        const char* pill;
        qreal spacing;
        const char* title;
        const char* subtitle;
        const char* action;
        bool locked;
        Tap tap;
    } cases[] = {
        {"off", "none", false, false, false, DeviceRole::personal, {}, {}, false,
         "off", "blue", "", "Off", 0, "Safe Internet", offSubtitle, "Secure Now", false, levels},
        {"off whatever the enabled flag says", "none", true, true, true, DeviceRole::personal, {}, {}, false,
         "off", "blue", "", "Off", 0, "Safe Internet", offSubtitle, "Secure Now", false, levels},
        {"pending setup", "strong", false, false, false, DeviceRole::personal, {}, {}, false,
         "pendingSetup", "blue", "", "Off", 0, "Safe Internet", offSubtitle, "Finish Setup", false, tutorial},
        {"pending setup is never locked", "weak", false, true, false, DeviceRole::fleet, {prevention}, {}, false,
         "pendingSetup", "blue", "", "Off", 0, "Safe Internet", offSubtitle, "Finish Setup", false, tutorial},
        {"on", "moderate", true, false, false, DeviceRole::personal, {}, {}, false,
         "on", "green", "bolt.fill", "PROTECTED", 0.8, "Moderate Protection", onSubtitle, "Change", false, levels},
        {"cut off without a pause is plain on", "strong", true, false, true, DeviceRole::personal, {}, {}, false,
         "on", "green", "bolt.fill", "PROTECTED", 0.8, "Strong Protection", onSubtitle, "Change", false, levels},
        {"paused", "weak", true, true, false, DeviceRole::personal, {}, {}, false,
         "paused", "orange", "pause.fill", "Paused", 0.8, "Weak Protection", pausedSubtitle, "Change", false, levels},
        {"cut off", "strong", true, true, true, DeviceRole::personal, {}, {}, false,
         "cutOff", "orange", "pause.fill", "Paused", 0.8, "Strong Protection", cutOffSubtitle, "Change", false, levels},
        {"fleet Mac, on, no prevention", "strong", true, false, false, DeviceRole::fleet, {}, {}, false,
         "on", "green", "bolt.fill", "PROTECTED", 0.8, "Strong Protection", onSubtitle, "Change", true, nothing},
        {"fleet Mac, off", "none", false, false, false, DeviceRole::fleet, {}, {}, false,
         "off", "blue", "", "Off", 0, "Safe Internet", offSubtitle, "Secure Now", false, levels},
        {"organisation's prevention", "strong", true, false, false, DeviceRole::personal, {prevention}, {}, false,
         "on", "green", "bolt.fill", "PROTECTED", 0.8, "Strong Protection", onSubtitle, "Change", true, nothing},
        {"user's prevention, paused", "moderate", true, true, false, DeviceRole::personal, {}, {prevention}, false,
         "paused", "orange", "pause.fill", "Paused", 0.8, "Moderate Protection", pausedSubtitle, "Change", true,
         nothing},
        {"family child", "strong", true, false, false, DeviceRole::familyChild, {}, {}, false,
         "on", "green", "bolt.fill", "PROTECTED", 0.8, "Strong Protection", onSubtitle, "Change", true, nothing},
        {"family child with a parent unlock", "strong", true, true, true, DeviceRole::familyChild, {prevention}, {},
         true, "cutOff", "orange", "pause.fill", "Paused", 0.8, "Strong Protection", cutOffSubtitle, "Change", false,
         levels},
    };
    for (const auto& c : cases) {
        CardWorld world;
        ASSERT_TRUE(DeviceRoleStore(world.keychain).write(c.role));
        world.orgGuards = c.org;
        world.userGuards = c.user;
        world.paused = c.paused;
        world.cutOff = c.cutOff;
        world.parentUnlocked = c.unlocked;
        SafeInternetStatusCardModel card(world.environment);
        card.setSelectedProtection(QString::fromLatin1(c.level));
        card.setEnabled(c.enabled);

        EXPECT_EQ(card.stateText(), QString::fromLatin1(c.state)) << c.what;
        EXPECT_EQ(card.tint(), QString::fromLatin1(c.tint)) << c.what;
        EXPECT_EQ(card.pillIcon(), QString::fromLatin1(c.icon)) << c.what;
        EXPECT_EQ(card.pillText(), QString::fromLatin1(c.pill)) << c.what;
        EXPECT_EQ(card.pillLetterSpacing(), c.spacing) << c.what;
        EXPECT_EQ(card.title(), QString::fromLatin1(c.title)) << c.what;
        EXPECT_EQ(card.subtitle(), QString::fromLatin1(c.subtitle)) << c.what;
        EXPECT_EQ(card.actionLabel(), QString::fromLatin1(c.action)) << c.what;
        EXPECT_EQ(card.isLocked(), c.locked) << c.what;

        QSignalSpy levelChoice(&card, &SafeInternetStatusCardModel::openLevelChoice);
        QSignalSpy tutorialSpy(&card, &SafeInternetStatusCardModel::openTutorial);
        card.tap();
        EXPECT_EQ(levelChoice.count(), c.tap == levels ? 1 : 0) << c.what;
        EXPECT_EQ(tutorialSpy.count(), c.tap == tutorial ? 1 : 0) << c.what;
        const QList<platform::RecordingAnalytics::Event> expected =
            c.tap == nothing ? QList<platform::RecordingAnalytics::Event>{}
                             : QList<platform::RecordingAnalytics::Event>{{"home_dns_secure_now_tapped", {}}};
        EXPECT_EQ(world.analytics.events(), expected) << c.what;
    }
}

TEST(StatusCard, FollowsItsInputsAndRereadsTheGuardsAndRole)
{
    CardWorld world;
    SafeInternetStatusCardModel card(world.environment);
    QSignalSpy changed(&card, &SafeInternetStatusCardModel::changed);

    // Both the case names and the levels' raw values are taken; anything else keeps the level.
    card.setSelectedProtection(QStringLiteral("Weak Protection"));
    EXPECT_EQ(card.selectedProtectionText(), QStringLiteral("weak"));
    card.setSelectedProtection(QStringLiteral("Strong"));
    EXPECT_EQ(card.selectedProtection(), ProtectionLevel::weak);
    card.setEnabled(true);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(card.stateText(), QStringLiteral("on"));

    // The monitor's flags are read when asked, and announced through the observer.
    world.paused = true;
    world.monitorChanged.setObjectName(QStringLiteral("paused"));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(card.stateText(), QStringLiteral("paused"));

    // A guard set or a role change shows at the next question, without any notice.
    EXPECT_FALSE(card.isLocked());
    world.userGuards = {prevention};
    EXPECT_TRUE(card.isLocked());
    world.userGuards.clear();
    ASSERT_TRUE(DeviceRoleStore(world.keychain).write(DeviceRole::familyChild));
    EXPECT_TRUE(card.isLocked());
    world.parentUnlocked = true;
    EXPECT_FALSE(card.isLocked());

    // Without an environment: the plain states, never locked, no event.
    SafeInternetStatusCardModel bare(SafeInternetStatusCardEnvironment{});
    bare.setSelectedProtection(QStringLiteral("moderate"));
    bare.setEnabled(true);
    EXPECT_EQ(bare.stateText(), QStringLiteral("on"));
    EXPECT_FALSE(bare.isLocked());
    QSignalSpy levelChoice(&bare, &SafeInternetStatusCardModel::openLevelChoice);
    bare.tap();
    EXPECT_EQ(levelChoice.count(), 1);
}

namespace {

const char* const looks[] = {"en", "ar", "dark"};

void applyLook(KitTestEnvironment& kit, const char* look)
{
    if (QByteArray(look) == "ar")
        kit.language->setSelectedLanguage(QStringLiteral("ar"));
    if (QByteArray(look) == "dark")
        AppAppearance::save(AppAppearance::dark);
}

} // namespace

// The card in each state and look, to PNG files beside the test program; a tap reaches the home screen.
TEST(StatusCard, RendersEveryStateInEveryLook)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        CardWorld world;
        ASSERT_TRUE(DeviceRoleStore(world.keychain).write(DeviceRole::fleet));
        SafeInternetStatusCardModel::setEnvironment(world.environment);
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene view(R"(import VeskRuzav.Home
Window {
    id: window
    width: 1180; height: 500; visible: true
    color: Theme.palette(grid).appBackground
    property int levelChoices: 0
    property int tutorials: 0
    AppLanguageModifier {
        id: grid
        anchors.fill: parent
        Grid {
            anchors.fill: parent
            anchors.margins: 20
            columns: 3
            spacing: 20
            SafeInternetStatusCard { objectName: "off"; width: 360; height: 210; selectedProtection: "none"
                onOpenLevelChoice: window.levelChoices++ }
            SafeInternetStatusCard { objectName: "pending"; width: 360; height: 210; selectedProtection: "strong"
                onOpenTutorial: window.tutorials++ }
            SafeInternetStatusCard { objectName: "on"; width: 360; height: 210; selectedProtection: "moderate"
                isEnabled: true }
            SafeInternetStatusCard { objectName: "paused"; width: 360; height: 210; selectedProtection: "weak"
                isEnabled: true }
            SafeInternetStatusCard { objectName: "cutOff"; width: 360; height: 210; selectedProtection: "strong"
                isEnabled: true }
        }
    }
}
)");
        ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
        auto modelOf = [&](const char* name) {
            return qvariant_cast<SafeInternetStatusCardModel*>(view.find(name)->property("model"));
        };
        ASSERT_NE(modelOf("off"), nullptr);
        EXPECT_EQ(modelOf("on")->stateText(), QStringLiteral("on"));
        // The fleet Mac locks the filtering cards: no step on them.
        EXPECT_FALSE(KitScene::findItem(view.find("on"), QStringLiteral("statusAction"))->isVisible());
        EXPECT_TRUE(KitScene::findItem(view.find("off"), QStringLiteral("statusAction"))->isVisible());
        view.click(view.find("off"));
        view.click(view.find("pending"));
        view.click(view.find("on"));
        EXPECT_EQ(view.root->property("levelChoices").toInt(), 1) << look;
        EXPECT_EQ(view.root->property("tutorials").toInt(), 1) << look;
        const QQuickItem* pillText = KitScene::findItem(view.find("on"), QStringLiteral("statusPillText"));
        EXPECT_EQ(pillText->property("text").toString().isEmpty(), false);
        saveScreen(view.root.get(), QStringLiteral("status-card-locked-%1").arg(look));

        // The same states unlocked, then with the monitor paused and cut off.
        ASSERT_TRUE(DeviceRoleStore(world.keychain).write(DeviceRole::personal));
        world.monitorChanged.setObjectName(QStringLiteral("personal"));
        EXPECT_TRUE(KitScene::findItem(view.find("on"), QStringLiteral("statusAction"))->isVisible());
        saveScreen(view.root.get(), QStringLiteral("status-card-%1").arg(look));
        world.paused = true;
        world.monitorChanged.setObjectName(QStringLiteral("paused"));
        EXPECT_EQ(modelOf("paused")->stateText(), QStringLiteral("paused"));
        EXPECT_TRUE(KitScene::findItem(view.find("paused"), QStringLiteral("statusAction"))->isVisible());
        saveScreen(view.root.get(), QStringLiteral("status-card-paused-%1").arg(look));
        world.cutOff = true;
        world.monitorChanged.setObjectName(QStringLiteral("cutOff"));
        EXPECT_EQ(modelOf("cutOff")->stateText(), QStringLiteral("cutOff"));
        saveScreen(view.root.get(), QStringLiteral("status-card-cut-off-%1").arg(look));
    }
    SafeInternetStatusCardModel::setEnvironment({});
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
