/*
 * Checks the status card first as a bare model, then as QML items in a window. Each test builds a
 * small world of monitor flags and a recording analytics client and hands it to the model as an
 * environment of functions. The model calls those functions for its state, and a separate change
 * signal tells it to announce itself. A table fixes the texts, colours and tap result for each mix
 * of inputs, a second test counts the announcements, and the last one renders the cards in every
 * look. The world has to outlive the cards that read it, so it is declared before them.
 */
#include "home/SafeInternetStatusCardModel.h"

#include "ui-kit/KitLooks.h"

#include "platform/Analytics.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The card's world: the monitor's flags and the analytics client.
struct CardWorld {
    // The functions capture this, so a world must stay where it was built: a copy's environment
    // would still read the flags of the first one.
    CardWorld()
    {
        environment.isPaused = [this] { return paused; };
        environment.isCutOff = [this] { return cutOff; };
        // objectNameChanged serves as a ready-made change signal. It fires only when the name
        // really differs, so each announcement needs a new name. The receiver is the connection's
        // context, so the connection ends when the receiver is destroyed.
        environment.observe = [this](QObject* receiver, std::function<void()> changed) {
            QObject::connect(&monitorChanged, &QObject::objectNameChanged, receiver, changed);
        };
        environment.analytics = &analytics;
    }

    // Changing a flag announces nothing by itself; a test sets the flag first and then renames
    // monitorChanged, so that listeners find the new value.
    bool paused = false;
    bool cutOff = false;
    // Stands in for the monitor's change signals.
    QObject monitorChanged;
    platform::RecordingAnalytics analytics;
    SafeInternetStatusCardEnvironment environment;
};

} // namespace

TEST(StatusCard, StatesTextsLockAndTap)
{
    const char* const offSubtitle = "Filter harmful domains across every app before they ever load";
    const char* const onSubtitle = "Safe Internet is active across every app on this device";
    const char* const pausedSubtitle = "Paused until Vesk DNS is reachable again. It resumes automatically.";
    const char* const cutOffSubtitle =
        "Vesk DNS is unreachable on this network, so the internet is blocked until it answers.";
    // What a tap must lead to: levels expects openLevelChoice, tutorial expects openTutorial, and
    // nothing expects neither signal and no analytics event.
    enum Tap { levels, tutorial, nothing };
    // The level decides first, then enabled, then paused, and cutOff counts only under a pause. So
    // "strong" with enabled, cutOff and no pause is "on", and with the pause added it is "cutOff";
    // "none" is "off" even with all three flags set. The lock changes only the tap: a locked card
    // keeps its state, texts and action label.
    const struct {
        const char* what;
        const char* level;
        bool enabled;
        bool paused;
        bool cutOff;
        // The home screen's level lock.
        bool locked;
        // Expected.
        const char* state;
        const char* tint;
        const char* icon;
        const char* pill;
        qreal spacing;
        const char* title;
        const char* subtitle;
        const char* action;
        Tap tap;
    } cases[] = {
        {"off", "none", false, false, false, false,
         "off", "blue", "", "Off", 0, "Safe Internet", offSubtitle, "Secure Now", levels},
        {"off whatever the enabled flag says", "none", true, true, true, false,
         "off", "blue", "", "Off", 0, "Safe Internet", offSubtitle, "Secure Now", levels},
        {"pending setup", "strong", false, false, false, false,
         "pendingSetup", "blue", "", "Off", 0, "Safe Internet", offSubtitle, "Finish Setup", tutorial},
        {"on", "moderate", true, false, false, false,
         "on", "green", "bolt.fill", "PROTECTED", 0.8, "Moderate Protection", onSubtitle, "Change", levels},
        {"cut off without a pause is plain on", "strong", true, false, true, false,
         "on", "green", "bolt.fill", "PROTECTED", 0.8, "Strong Protection", onSubtitle, "Change", levels},
        {"paused", "weak", true, true, false, false,
         "paused", "orange", "pause.fill", "Paused", 0.8, "Weak Protection", pausedSubtitle, "Change", levels},
        {"cut off", "strong", true, true, true, false,
         "cutOff", "orange", "pause.fill", "Paused", 0.8, "Strong Protection", cutOffSubtitle, "Change", levels},
        {"locked, on", "strong", true, false, false, true,
         "on", "green", "bolt.fill", "PROTECTED", 0.8, "Strong Protection", onSubtitle, "Change", nothing},
        {"locked, paused", "moderate", true, true, false, true,
         "paused", "orange", "pause.fill", "Paused", 0.8, "Moderate Protection", pausedSubtitle, "Change", nothing},
        // A locked child's Mac, or a stored level before the first status load: the card is off or waits
        // for setup, yet the home screen opens nothing, so the card offers nothing either.
        {"locked, off", "none", false, false, false, true,
         "off", "blue", "", "Off", 0, "Safe Internet", offSubtitle, "Secure Now", nothing},
        {"locked, pending setup", "weak", false, true, false, true,
         "pendingSetup", "blue", "", "Off", 0, "Safe Internet", offSubtitle, "Finish Setup", nothing},
    };
    for (const auto& c : cases) {
        // A fresh world and card for each row, so no recorded event or earlier level leaks into
        // the next one.
        CardWorld world;
        world.paused = c.paused;
        world.cutOff = c.cutOff;
        SafeInternetStatusCardModel card(world.environment);
        card.setSelectedProtection(QString::fromLatin1(c.level));
        card.setEnabled(c.enabled);
        card.setLocked(c.locked);

        EXPECT_EQ(card.stateText(), QString::fromLatin1(c.state)) << c.what;
        EXPECT_EQ(card.tint(), QString::fromLatin1(c.tint)) << c.what;
        EXPECT_EQ(card.pillIcon(), QString::fromLatin1(c.icon)) << c.what;
        EXPECT_EQ(card.pillText(), QString::fromLatin1(c.pill)) << c.what;
        // Compared exactly, which holds as long as the model returns the same literal and does not
        // compute the spacing.
        EXPECT_EQ(card.pillLetterSpacing(), c.spacing) << c.what;
        EXPECT_EQ(card.title(), QString::fromLatin1(c.title)) << c.what;
        EXPECT_EQ(card.subtitle(), QString::fromLatin1(c.subtitle)) << c.what;
        EXPECT_EQ(card.actionLabel(), QString::fromLatin1(c.action)) << c.what;
        EXPECT_EQ(card.isLocked(), c.locked) << c.what;

        // The spies start after the setters, so they count the tap alone.
        QSignalSpy levelChoice(&card, &SafeInternetStatusCardModel::openLevelChoice);
        QSignalSpy tutorialSpy(&card, &SafeInternetStatusCardModel::openTutorial);
        card.tap();
        // Both signals are counted in every row, so a tap that opens the wrong page, or both
        // pages, fails.
        EXPECT_EQ(levelChoice.count(), c.tap == levels ? 1 : 0) << c.what;
        EXPECT_EQ(tutorialSpy.count(), c.tap == tutorial ? 1 : 0) << c.what;
        // Either destination records the same single event without parameters. The list is the
        // world's whole history, so an event sent by a setter would fail here too.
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
    // Listens from before the first setter, and the count is never reset: the numbers below are
    // running totals, from 2 through 3 to 4.
    QSignalSpy changed(&card, &SafeInternetStatusCardModel::changed);

    // Both the case names and the levels' raw values are taken; anything else keeps the level.
    card.setSelectedProtection(QStringLiteral("Weak Protection"));
    EXPECT_EQ(card.selectedProtectionText(), QStringLiteral("weak"));
    // "Strong" is neither the raw value "strong" nor the name "Strong Protection". The level stays
    // weak and changed is not emitted.
    card.setSelectedProtection(QStringLiteral("Strong"));
    EXPECT_EQ(card.selectedProtection(), ProtectionLevel::weak);
    card.setEnabled(true);
    // One for the weak level and one for enabling; the rejected text added none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(card.stateText(), QStringLiteral("on"));

    // The monitor's flags are read when asked, and announced through the observer.
    world.paused = true;
    // The name goes from empty to "paused", which fires the observer once and brings the total to
    // 3.
    world.monitorChanged.setObjectName(QStringLiteral("paused"));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(card.stateText(), QStringLiteral("paused"));

    // The lock is the home screen's, announced when it changes.
    EXPECT_FALSE(card.isLocked());
    card.setLocked(true);
    EXPECT_TRUE(card.isLocked());
    // Setting the same lock again is silent, so the two calls together add one and the total is 4.
    card.setLocked(true);
    EXPECT_EQ(changed.count(), 4);

    // Without an environment: the plain states, unlocked until told, no event.
    SafeInternetStatusCardModel bare(SafeInternetStatusCardEnvironment{});
    // No monitor functions are set in this environment, so the model must get by without calling
    // them, and an enabled level is plainly "on".
    bare.setSelectedProtection(QStringLiteral("moderate"));
    bare.setEnabled(true);
    EXPECT_EQ(bare.stateText(), QStringLiteral("on"));
    EXPECT_FALSE(bare.isLocked());
    QSignalSpy levelChoice(&bare, &SafeInternetStatusCardModel::openLevelChoice);
    // The tap still has to emit its signal when there is no analytics client to record it.
    bare.tap();
    EXPECT_EQ(levelChoice.count(), 1);
}

// The card in each state and look, to PNG files beside the test program; a tap reaches the home screen.
TEST(StatusCard, RendersEveryStateInEveryLook)
{
    // Collects QML warnings across all looks; they are checked once, after the loop.
    QmlWarningGuard guard;
    for (const char* look : looks) {
        CardWorld world;
        // QML creates the card models itself, so the environment has to be in place before the
        // scene is built. The scene is declared after the world and is therefore destroyed first,
        // while the flags still exist.
        SafeInternetStatusCardModel::setEnvironment(world.environment);
        KitTestEnvironment kit;
        applyLook(kit, look);
        // Three cards of 360 with gaps and margins of 20 need 1160 of the 1180 width, and two rows
        // of 210 need 480 of the 500 height, so all five fit in the picture. The three enabled
        // cards bind to window.locked and can be unlocked together.
        KitScene view(R"(import VeskRuzav.Home
Window {
    id: window
    width: 1180; height: 500; visible: true
    color: Theme.palette(grid).appBackground
    property int levelChoices: 0
    property int tutorials: 0
    // The home screen's lock, as a fleet Mac holds it over a filtering level.
    property bool locked: true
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
                isEnabled: true; isLocked: window.locked }
            SafeInternetStatusCard { objectName: "paused"; width: 360; height: 210; selectedProtection: "weak"
                isEnabled: true; isLocked: window.locked }
            SafeInternetStatusCard { objectName: "cutOff"; width: 360; height: 210; selectedProtection: "strong"
                isEnabled: true; isLocked: window.locked }
        }
    }
}
)");
        ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
        // Gives null when the item's model property holds another type. The item itself must
        // exist, since it is dereferenced at once.
        auto modelOf = [&](const char* name) {
            return qvariant_cast<SafeInternetStatusCardModel*>(view.find(name)->property("model"));
        };
        ASSERT_NE(modelOf("off"), nullptr);
        EXPECT_EQ(modelOf("on")->stateText(), QStringLiteral("on"));
        // The home screen's lock over the filtering cards: no step on them.
        EXPECT_FALSE(KitScene::findItem(view.find("on"), QStringLiteral("statusAction"))->isVisible());
        EXPECT_TRUE(KitScene::findItem(view.find("off"), QStringLiteral("statusAction"))->isVisible());
        view.click(view.find("off"));
        view.click(view.find("pending"));
        view.click(view.find("on"));
        // The counters belong to this look's window and start at zero, so one click on each wired
        // card gives exactly 1.
        EXPECT_EQ(view.root->property("levelChoices").toInt(), 1) << look;
        EXPECT_EQ(view.root->property("tutorials").toInt(), 1) << look;
        const QQuickItem* pillText = KitScene::findItem(view.find("on"), QStringLiteral("statusPillText"));
        // Only checked for being present, so that the test holds whatever language the look uses.
        EXPECT_EQ(pillText->property("text").toString().isEmpty(), false);
        saveScreen(view.root.get(), QStringLiteral("status-card-locked-%1").arg(look));

        // The same states unlocked, then with the monitor paused and cut off.
        view.root->setProperty("locked", false);
        EXPECT_TRUE(KitScene::findItem(view.find("on"), QStringLiteral("statusAction"))->isVisible());
        saveScreen(view.root.get(), QStringLiteral("status-card-%1").arg(look));
        // The flags are shared by all enabled cards, so this pauses "on" and "cutOff" as well; an
        // object name does not fix the state a card shows.
        world.paused = true;
        world.monitorChanged.setObjectName(QStringLiteral("paused"));
        EXPECT_EQ(modelOf("paused")->stateText(), QStringLiteral("paused"));
        EXPECT_TRUE(KitScene::findItem(view.find("paused"), QStringLiteral("statusAction"))->isVisible());
        saveScreen(view.root.get(), QStringLiteral("status-card-paused-%1").arg(look));
        // The pause stays set, because a cut-off without it would read as "on". The new object
        // name is needed for a second change signal.
        world.cutOff = true;
        world.monitorChanged.setObjectName(QStringLiteral("cutOff"));
        EXPECT_EQ(modelOf("cutOff")->stateText(), QStringLiteral("cutOff"));
        saveScreen(view.root.get(), QStringLiteral("status-card-cut-off-%1").arg(look));
    }
    // The functions handed over last captured a world that ended with the loop, so they are
    // replaced before another test can build a card.
    SafeInternetStatusCardModel::setEnvironment({});
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
