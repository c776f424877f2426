/*
 * Checks the how-to page that turns the filter on or off, from its model's texts up to clicks in a
 * rendered window. The model hands out texts as keys with %1 for the app's name, and the rendered
 * page is checked for the name filled in. The action button goes to a switch function where the
 * environment has one, else to the desktop's network settings, and a failure comes back as a text
 * on the page. One test gathers the keys of the card and this page and looks each up in English
 * and Arabic. The rendering tests hand the environment over statically before they build a scene
 * and clear it at the end.
 */
#include "home/HomeHowToActivateModel.h"
#include "home/SafeInternetStatusCardModel.h"
#include "platform/DaemonDnsSettingsWire.h"

#include "ui-kit/KitLooks.h"

#include "support/QmlWarningGuard.h"
#include "support/StdoutCapture.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

namespace {


// Titles in step order exactly as the model holds them, with %1 not yet replaced, so they can
// serve both as expected texts and as translation keys.
QStringList titles(const HomeHowToActivateModel& model)
{
    QStringList list;
    for (const HomeHowToActivateModel::Step& step : model.tutorialSteps())
        list << step.title;
    return list;
}

} // namespace

TEST(StatusTutorial, TextsForSwitchingOnAndOff)
{
    // Only the name is given; the empty members leave the model without a settings opener or a
    // switch, which the texts do not need.
    HomeHowToActivateModel model(HomeHowToActivateEnvironment{QStringLiteral("Vesk Redav Beta"), {}, {}});
    EXPECT_EQ(model.title(), QStringLiteral("How To Activate"));
    // The %1 is still there: the model gives the name separately through appName, so the key stays
    // the same for every name.
    EXPECT_EQ(model.subtitle(), QStringLiteral("On this computer, %1 turns its filter on for you"));
    EXPECT_EQ(model.appName(), QStringLiteral("Vesk Redav Beta"));
    EXPECT_EQ(titles(model), (QStringList{"Press the button below",
                                          "Wait while \"%1\" switches its filter", "The filter reads \"Enabled\""}));

    model.setActivate(false);
    EXPECT_EQ(model.title(), QStringLiteral("How To Deactivate"));
    EXPECT_EQ(model.subtitle(), QStringLiteral("On this computer, %1 turns its filter off for you"));
    // The last step names the state to be reached, so it must change with the form.
    EXPECT_EQ(titles(model).last(), QStringLiteral("The filter reads \"Disabled\""));

    // Numbered from "01"; only the second holds the name; a line below every badge but the last.
    const QVariantList steps = model.steps();
    // Stops here on a wrong size, since the loop below reads three entries by index.
    ASSERT_EQ(steps.size(), 3);
    // Read while the model is in its switching-off form. Each id is the index plus one, and number
    // is the same value padded to two digits: index 0 gives id 1 and "01".
    const struct {
        const char* number;
        bool takesName;
        const char* image;
        bool connector;
    } expected[] = {{"01", false, "dns_step_1", true},
                    {"02", true, "dns_step_2_status", true},
                    {"03", false, "dns_step_3_choice", false}};
    for (int i = 0; i < 3; ++i) {
        const QVariantMap step = steps.at(i).toMap();
        EXPECT_EQ(step.value("id").toInt(), i + 1);
        EXPECT_EQ(step.value("number").toString(), QString::fromLatin1(expected[i].number));
        EXPECT_EQ(step.value("takesName").toBool(), expected[i].takesName) << i;
        EXPECT_EQ(step.value("image").toString(), QString::fromLatin1(expected[i].image));
        EXPECT_EQ(step.value("hasConnector").toBool(), expected[i].connector) << i;
    }

    // A bundle that names itself neither way, or with an empty name.
    for (const std::optional<QString>& name : {std::optional<QString>{}, std::optional<QString>{QString()}})
        EXPECT_EQ(HomeHowToActivateModel(HomeHowToActivateEnvironment{name, {}, {}}).appName(),
                  QStringLiteral("Vesk Redav"));
}

// Runs openSettings with an opener that works, one that refuses and none at all. Both failures
// must end in the same log line and the same text for the user; success must leave neither.
TEST(StatusTutorial, OpenSettingsOpensTheDesktopsNetworkSettingsElseSaysTheServiceIsMissing)
{
    const struct {
        const char* what;
        bool installed; // an opener is installed
        bool opens;     // it answers that the settings opened
    } cases[] = {
        {"the settings open", true, true},
        {"nothing opens the settings", true, false},
        {"no opener", false, false},
    };
    for (const auto& c : cases) {
        platform::RecordingDesktopSettingsOpener opener;
        // Also set in the row without an opener, where it has no effect because the model never
        // receives this object.
        opener.setRefusing(!c.opens);
        HomeHowToActivateEnvironment environment;
        if (c.installed)
            environment.desktopSettings = &opener;
        HomeHowToActivateModel model(environment);
        // Capturing starts just before the call and is finished before the checks, so the text
        // holds only what openSettings printed.
        StdoutCapture out;
        model.openSettings();
        const QString printed = out.finish();
        // A refusing opener still records the request, so the second row expects the network page
        // although nothing opened.
        EXPECT_EQ(opener.opened(), c.installed ? QList{platform::DesktopSettingsPage::network}
                                               : QList<platform::DesktopSettingsPage>{})
            << c.what;
        static const QRegularExpression line(
            QStringLiteral("ERROR \\[VeskRuzav\\] The desktop's network settings could not be opened"));
        // Checked in both directions: the line must appear on failure and must be absent on
        // success.
        EXPECT_EQ(line.match(printed).hasMatch(), !c.opens) << c.what << ": " << printed.toStdString();
        EXPECT_EQ(model.switchFailure(),
                  c.opens ? QString() : QStringLiteral("The Safe Internet service is not running on this computer."))
            << c.what;
    }
}

// Every text key of the card and the tutorial, from their models and their QML, has its English and
// Arabic entries.
TEST(StatusTutorial, EveryKeyHasEnglishAndArabic)
{
    // A set, because many states share a text: "Change" comes from every enabled level but is
    // counted once.
    QSet<QString> keys;
    HomeHowToActivateModel tutorial(HomeHowToActivateEnvironment{});
    for (bool activate : {true, false}) {
        tutorial.setActivate(activate);
        keys << tutorial.title() << tutorial.subtitle();
        for (const QString& title : titles(tutorial))
            keys << title;
    }
    for (const char* level : {"none", "strong", "moderate", "weak"}) {
        for (bool enabled : {false, true}) {
            SafeInternetStatusCardEnvironment environment;
            // 0 is neither flag, 1 is paused, 2 is paused and cut off. Cut off without a pause is
            // left out, as the card then shows the same texts as when it is on.
            for (int flags = 0; flags < 3; ++flags) {
                // Captures the loop value by copy, so each function keeps its own number.
                environment.isPaused = [flags] { return flags > 0; };
                environment.isCutOff = [flags] { return flags > 1; };
                SafeInternetStatusCardModel card(environment);
                card.setSelectedProtection(QString::fromLatin1(level));
                card.setEnabled(enabled);
                keys << card.pillText() << card.title() << card.subtitle() << card.actionLabel();
            }
        }
    }
    // Takes the quoted text after qsTrId( or title:, so title: "Done" yields Done. Empty literals
    // do not match, and an escaped quote keeps its backslash in the key. A text chosen by an
    // expression may escape the pattern, which is why some keys are added by hand below.
    const QRegularExpression literal(QStringLiteral(R"re((?:qsTrId\(|\btitle:\s*)"((?:[^"\\]|\\.)+)")re"));
    for (const char* file : {"SafeInternetStatusCard.qml", "HomeHowToActivateView.qml"}) {
        QFile qml(QStringLiteral(":/qt/qml/VeskRuzav/Home/") + QString::fromLatin1(file));
        // Without this stop an unopened file would simply add no keys.
        ASSERT_TRUE(qml.open(QIODevice::ReadOnly)) << file;
        for (auto m = literal.globalMatch(QString::fromUtf8(qml.readAll())); m.hasNext();)
            keys << m.next().captured(1);
    }
    // The foot's button names what it does in either form.
    keys << QStringLiteral("Turn On") << QStringLiteral("Turn Off");
    // What a refused switch shows.
    keys << QString::fromLatin1(HomeHowToActivateModel::lockedText) << QString::fromLatin1(HomeHowToActivateModel::noServiceText)
         << QString::fromLatin1(HomeHowToActivateModel::switchFailedText);
    // Pins the total, so that a key that drops out of the gathering is noticed and not silently
    // left unchecked. The card's model gives 14 of them: three pill texts, four titles, four
    // subtitles and three actions. Adding or removing a text means changing this number.
    EXPECT_EQ(keys.size(), 28);
    // Comparing with an empty list makes a failure print the keys that lack an entry.
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList{});
}

namespace {

// Shared by both rendering tests, which steer it through the window's properties. The dismiss
// function is attached to an item above the page, and back is null until withBack is set, so the
// two ways of leaving are counted apart.
constexpr const char* tutorialScene = R"(import VeskRuzav.Home
Window {
    id: window
    width: 760; height: 980; visible: true
    property int dismissed: 0
    property int backs: 0
    property bool withBack: false
    property bool activate: true
    Item {
        id: host
        anchors.fill: parent
        MacCardEnvironment.systemDismiss: function() { window.dismissed++ }
        AppLanguageModifier {
            anchors.fill: parent
            HomeHowToActivateView {
                objectName: "tutorial"
                anchors.fill: parent
                isActivate: window.activate
                back: window.withBack ? function() { window.backs++ } : null
            }
        }
    }
}
)";

} // namespace

// The tutorial in both forms and every look, to PNG files; the back button runs the given action or
// dismisses the page; the foot's button opens the desktop's network settings where no switch is given.
TEST(StatusTutorial, RendersBothFormsAndGoesBack)
{
    QmlWarningGuard guard;
    // Declared outside the loop because the environment keeps a pointer to it; its record
    // therefore grows from look to look.
    platform::RecordingDesktopSettingsOpener settings;
    HomeHowToActivateModel::setEnvironment({QStringLiteral("Vesk Redav"), &settings, {}});
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene view(tutorialScene);
        ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
        // The steps may appear only after the scene has loaded, so the test waits for the last one
        // before it looks up any of them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("tutorialStep3") != nullptr; }));

        // Connectors under the first two badges only.
        EXPECT_TRUE(view.find("connector1")->isVisible());
        EXPECT_TRUE(view.find("connector2")->isVisible());
        EXPECT_FALSE(view.find("connector3")->isVisible());
        // Looks for the name alone, which has to appear in place of %1 in every language.
        EXPECT_EQ(view.find("stepTitle2")->property("text").toString().contains(QStringLiteral("Vesk Redav")), true);
        EXPECT_TRUE(view.find("tutorialSubtitle")->property("text").toString().contains(QStringLiteral("Vesk Redav")));
        saveScreen(view.root.get(), QStringLiteral("tutorial-activate-%1").arg(look));
        view.find("tutorialScroll")->setProperty("contentY", 600);
        saveScreen(view.root.get(), QStringLiteral("tutorial-activate-scrolled-%1").arg(look));
        // Back to the top for the next pictures. The header sits above the content's zero point,
        // so a header 100 high means a position of -100.
        view.find("tutorialScroll")->setProperty("contentY", -view.find("tutorialHeader")->height());

        view.root->setProperty("activate", false);
        // Exact wording is compared only in the English look; the others show translations.
        if (QByteArray(look) == "en") {
            EXPECT_EQ(view.find("tutorialTitle")->property("text").toString(), QStringLiteral("How To Deactivate"));
            EXPECT_EQ(view.find("stepTitle3")->property("text").toString(), QStringLiteral("The filter reads \"Disabled\""));
            EXPECT_EQ(view.find("openSettings")->property("title").toString(), QStringLiteral("Turn Off"));
            EXPECT_EQ(view.find("tutorialSubtitle")->property("text").toString(),
                      QStringLiteral("On this computer, Vesk Redav turns its filter off for you"));
        }
        saveScreen(view.root.get(), QStringLiteral("tutorial-deactivate-%1").arg(look));

        // Without a back action the button and Ctrl+[ dismiss the page; with one, only the action runs.
        ASSERT_TRUE(view.activate());
        view.click(view.find("tutorialBack"));
        QTest::keyClick(view.root.get(), Qt::Key_BracketLeft, Qt::ControlModifier);
        // One from the click and one from the shortcut.
        EXPECT_EQ(view.root->property("dismissed").toInt(), 2);
        view.root->setProperty("withBack", true);
        view.click(view.find("tutorialBack"));
        QTest::keyClick(view.root.get(), Qt::Key_BracketLeft, Qt::ControlModifier);
        // Still 2 from before, so the given action replaced the dismissal and did not run beside
        // it.
        EXPECT_EQ(view.root->property("dismissed").toInt(), 2);
        EXPECT_EQ(view.root->property("backs").toInt(), 2);

        // Earlier looks have already left their requests in the record, so only what comes after
        // this size belongs to the click below.
        const qsizetype openedBefore = settings.opened().size();
        view.click(view.find("mainCTAButtonPill"));
        EXPECT_EQ(settings.opened().mid(openedBefore), QList{platform::DesktopSettingsPage::network}) << look;
    }
    // Drops the pointer to the local opener before it is destroyed.
    HomeHowToActivateModel::setEnvironment({});
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Where the daemon takes the user's switch, a refusal shows above the action until the next switch.
TEST(StatusTutorial, RendersARefusedSwitch)
{
    QmlWarningGuard guard;
    // What the pretend daemon replies: an error means the switch was refused, an empty value means
    // it was accepted.
    std::optional<platform::DnsSettingsError> answer =
        platform::dnsWire::serviceError(platform::dnsWire::levelLocked, QStringLiteral("locked"));
    HomeHowToActivateEnvironment environment{QStringLiteral("Vesk Redav"), {}, {}};
    // Holds answer by reference, so the test can change the reply between clicks. It calls done at
    // once, inside the click, which is why the checks below need no waiting. The wanted on or off
    // value is ignored.
    environment.switchConfiguration = [&answer](bool, HomeHowToActivateEnvironment::SwitchDone done) { done(answer); };
    HomeHowToActivateModel::setEnvironment(environment);
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene view(tutorialScene);
        ASSERT_TRUE(view.root) << view.errors.join('\n').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.find("switchFailure") != nullptr; }));
        view.root->setProperty("activate", false);
        // The item exists from the start but stays hidden until a switch has been refused.
        EXPECT_FALSE(view.find("switchFailure")->isVisible());
        // Set again for each look, because the previous round ended with an accepted switch.
        answer = platform::dnsWire::serviceError(platform::dnsWire::levelLocked, QStringLiteral("locked"));
        view.click(view.find("mainCTAButtonPill"));
        ASSERT_TRUE(view.find("switchFailure")->isVisible()) << look;
        if (QByteArray(look) == "en") {
            // The levelLocked code leads to the model's own text, not to the "locked" message that
            // came with the error.
            EXPECT_EQ(view.find("switchFailure")->property("text").toString(),
                      QString::fromLatin1(HomeHowToActivateModel::lockedText));
        }
        saveScreen(view.root.get(), QStringLiteral("tutorial-refused-%1").arg(look));
        // An accepted switch must clear the earlier refusal from the page.
        answer = std::nullopt;
        view.click(view.find("mainCTAButtonPill"));
        EXPECT_FALSE(view.find("switchFailure")->isVisible()) << look;
    }
    // The switch function refers to the local answer, so it must not stay installed after this
    // test.
    HomeHowToActivateModel::setEnvironment({});
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
