/*
 * Exercises the hidden erase prompt from key press to wipe, using simulated system services. A key
 * chord seen by the event filter opens a panel, and a typed code goes to confirm(), which closes
 * the panel, shows a refusal or starts the erase. The erase finishes through the event loop, after
 * the DNS settings have answered, so tests call settle() before they look at the wipe, the
 * relaunch and the termination. The fixture counts these effects, and every eraser built from its
 * services() shares the counters.
 */
#include "app/DevDataEraser.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "platform/Platform.h"
#include "protection/MacRelaunchRuzav.h"
#include "session/DataWiper.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

using platform::KeychainQuery;

namespace {

// Holds one eraser with everything it acts on. The Keychain item and the onboarding flag set here
// are the traces whose disappearance shows a full wipe, and the relaunch guard starts with an
// active session so that a test can see it end.
class DataWipeChordTest : public ::testing::Test {
protected:
    DataWipeChordTest()
        : roles(DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock)
        , relaunchGuard(t.platform())
        , wiper(DataWiper::Services{t->keychain(), t->standardDefaults(), t->paths(), t->mainBundleIdentifier(),
                                    QStringLiteral("/opt/Vesk Redav.app/Contents/MacOS/Vesk Redav"), t->processLauncher(),
                                    [] {}, {}})
        , eraser(services())
    {
        t->keychain().add(KeychainQuery::item(QStringLiteral("com.vesk.id.device"), QStringLiteral("device_id")));
        t->standardDefaults().set("hasCompletedOnboarding", true);
        relaunchGuard.setSessionActive(true);
    }

    // A test may leave its prompt open. It is closed here, while the eraser and the interface kit
    // still exist.
    ~DataWipeChordTest() override
    {
        if (QQuickWindow* panel = eraser.promptPanel())
            panel->close();
    }

    // Builds a new set over the same fixture objects, so a test can change one entry and make its
    // own eraser. The constructor calls this before the members declared after the eraser are
    // initialised, so the lambdas capture this and read those members when they are called, not
    // here.
    DevDataEraser::Services services()
    {
        DevDataEraser::Services s{t->standardDefaults(), roles, wiper};
        s.dnsSettingsManager = &t->simulatedDnsSettingsManager();
        s.relaunchGuard = &relaunchGuard;
        s.leaveOrganisation = [this] {
            ++organisationsLeft;
            roles.setRole(DeviceRole::personal);
        };
        s.isUninstallProtectionArmed = [this] { return protectionArmed; };
        s.terminate = [this] { ++terminations; };
        return s;
    }

    // Lets the DNS manager's completions and the queued wipe run.
    static void settle()
    {
        // One pass may queue work for the next, such as a completion that queues the wipe, so a
        // single pass is not enough.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // Status 0 means the item was found. Anything else counts as wiped.
    bool wiped() { return t->keychain().copyMatching(KeychainQuery::item("com.vesk.id.device", "device_id")) != 0; }
    int launches() { return int(static_cast<platform::RecordingProcessLauncher&>(t->processLauncher()).launches().size()); }

    // The interface kit's shared objects, which the prompt's views read.
    KitTestEnvironment kit;
    // Declaration order matters from here on: the objects below are built from the platform and
    // from one another, and the eraser, which uses them, is destroyed before them.
    TestPlatform t;
    ParentUnlock unlock;
    DeviceRoleState roles;
    MacRelaunchRuzav relaunchGuard;
    DataWiper wiper;
    DevDataEraser eraser;
    bool protectionArmed = false;
    int organisationsLeft = 0;
    int terminations = 0;
};

TEST(DataWipeChord, OnlyControlAltMetaAndTheRKeyOpenThePrompt)
{
    const auto chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        QString text;
        bool autoRepeat;
        bool opens;
    };
    // The key can be recognised in different ways: by key value, by text when the key is unknown
    // and the scan code is 0, or by scan code when another layout yields a different key. The
    // modifiers must match exactly apart from the keypad flag, and an auto-repeated press does not
    // count.
    const Case cases[] = {
        {"the chord", Qt::Key_R, chord, 27, QStringLiteral("\x12"), false, true},
        {"by its text", Qt::Key_unknown, chord, 0, QStringLiteral("R"), false, true},
        {"another layout, same key", 0x0642, chord, 27, QString(QChar(0x0642)), false, true},
        {"keypad flag does not matter", Qt::Key_R, chord | Qt::KeypadModifier, 27, {}, false, true},
        {"with Shift", Qt::Key_R, chord | Qt::ShiftModifier, 27, {}, false, false},
        {"without Meta", Qt::Key_R, Qt::ControlModifier | Qt::AltModifier, 27, {}, false, false},
        {"held down", Qt::Key_R, chord, 27, {}, true, false},
        {"another key", Qt::Key_T, chord, 28, QStringLiteral("t"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0, c.text, c.autoRepeat);
        EXPECT_EQ(DevDataEraser::isChord(event), c.opens);
    }
    // The same key and modifiers, but on release. Without this distinction one stroke would match
    // twice.
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_R, chord, 27, 0, 0);
    EXPECT_FALSE(DevDataEraser::isChord(release));
}

TEST_F(DataWipeChordTest, TheChordOpensOnePromptThatCancelAndWrongCodesCloseWithoutChange)
{
    QWindow window;
    QObject notAWindow;
    QKeyEvent chord(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, 27, 0, 0);
    // The application's filter can see one key press at several receivers. Reacting at windows
    // alone keeps it to one prompt, and returning false lets the event travel on.
    EXPECT_FALSE(eraser.eventFilter(&notAWindow, &chord)) << "seen once, at the window";
    EXPECT_EQ(eraser.promptPanel(), nullptr);
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, 27, 0, 0, QStringLiteral("r"));
    EXPECT_FALSE(eraser.eventFilter(&window, &plain));

    EXPECT_TRUE(eraser.eventFilter(&window, &chord));
    // A QPointer, because the panel may be deleted once closed and its address is compared again
    // at the end.
    QPointer<QQuickWindow> panel = eraser.promptPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->title(), "Vesk Redav");
    EXPECT_TRUE(eraser.eventFilter(&window, &chord));
    EXPECT_EQ(eraser.promptPanel(), panel.data()) << "the panel on screen is brought forward";

    // Covers a missing value, a null, a code that is one digit off, a code with a leading space
    // and an empty string. The space shows that input is not trimmed before it is compared.
    for (const QVariant& typed : {QVariant(), QVariant::fromValue(nullptr), QVariant(QStringLiteral("7390")),
                                  QVariant(QStringLiteral(" 7391")), QVariant(QString())}) {
        // A wrong code closes the prompt, so it has to be opened again for the next value.
        eraser.showPrompt();
        ASSERT_TRUE(eraser.promptPanel()->isVisible());
        eraser.confirm(typed);
        settle();
        EXPECT_FALSE(eraser.promptPanel()->isVisible());
    }
    EXPECT_FALSE(wiped());
    EXPECT_EQ(organisationsLeft, 0);
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(relaunchGuard.sessionActive());

    // A closed panel is replaced by a new one.
    eraser.showPrompt();
    // If the old panel has been deleted, the pointer is null and this check requires that a panel
    // exists.
    EXPECT_NE(eraser.promptPanel(), panel.data());
}

TEST_F(DataWipeChordTest, TheRightCodeLeavesTheOrganisationRemovesDnsWipesAndRelaunchesOnce)
{
    roles.setRole(DeviceRole::familyChild);
    // A child Mac refuses to erase while it is locked, so a parent's token is needed to get past
    // that check.
    unlock.adopt(QStringLiteral("parent-token"), 900);
    platform::SimulatedDnsSettingsManager& dns = t->simulatedDnsSettingsManager();
    dns.setDnsSettings(platform::DnsOverHttpsSettings{{}, QUrl("https://dns.example/dns-query")});
    // Saved and settled first, so that there is a stored configuration whose removal can be seen.
    dns.saveToPreferences([](auto) {});
    settle();
    ASSERT_TRUE(dns.stored().has_value());

    eraser.showPrompt();
    eraser.confirm(QStringLiteral("7391"));
    EXPECT_FALSE(eraser.promptPanel()->isVisible());
    // Checked before any event is processed: leaving the organisation and ending the guarded
    // session happen inside confirm() itself. The guard must allow quitting by the time the
    // application is asked to terminate.
    EXPECT_EQ(organisationsLeft, 1);
    EXPECT_FALSE(relaunchGuard.sessionActive());
    EXPECT_TRUE(relaunchGuard.allowsQuit());
    settle();
    EXPECT_FALSE(dns.stored().has_value());
    EXPECT_TRUE(wiped()) << "the full wipe takes the device identifier too";
    EXPECT_FALSE(t->standardDefaults().contains("hasCompletedOnboarding"));
    EXPECT_EQ(launches(), 1);
    EXPECT_EQ(terminations, 1);

    // A second confirmation in the same process does nothing.
    EXPECT_EQ(eraser.eraseAndRelaunch(), DevDataEraser::Refusal::alreadyErased);
    settle();
    EXPECT_EQ(organisationsLeft, 1);
    EXPECT_EQ(launches(), 1);
    EXPECT_EQ(terminations, 1);
}

// The wipe runs once the system's DNS settings have answered; an eraser torn down before that (the
// application going away) leaves nothing queued that reaches the services it used.
TEST(DataWipeChordTeardown, AnEraserGoneBeforeTheAnswerWipesNothing)
{
    KitTestEnvironment kit;
    TestPlatform t;
    ParentUnlock unlock;
    DeviceRoleState roles(DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock);
    t->keychain().add(KeychainQuery::item(QStringLiteral("com.vesk.id.device"), QStringLiteral("device_id")));
    int terminations = 0;
    {
        // The wiper lives in this inner scope, so it is gone before the events below are
        // processed. A callback that still reached it would use a destroyed object.
        DataWiper wiper(DataWiper::Services{t->keychain(), t->standardDefaults(), t->paths(), t->mainBundleIdentifier(),
                                            QStringLiteral("/opt/Vesk Redav.app/Contents/MacOS/Vesk Redav"),
                                            t->processLauncher(), [] {}, {}});
        DevDataEraser::Services services{t->standardDefaults(), roles, wiper};
        services.dnsSettingsManager = &t->simulatedDnsSettingsManager();
        services.terminate = [&] { ++terminations; };
        auto eraser = std::make_unique<DevDataEraser>(services);
        // No refusal means that the erase was accepted, while the wipe itself still waits for the
        // DNS answer.
        EXPECT_EQ(eraser->eraseAndRelaunch(), DevDataEraser::Refusal::none);
        eraser.reset();
    }
    // Without these passes the test would prove nothing, since a leftover callback would never get
    // its chance to run.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    // Status 0: the device identifier is still in the Keychain.
    EXPECT_EQ(t->keychain().copyMatching(KeychainQuery::item("com.vesk.id.device", "device_id")), 0);
    EXPECT_EQ(terminations, 0);
}

TEST_F(DataWipeChordTest, TheEraseItselfRefusesWhatTheUserCouldNotDo)
{
    struct Case {
        const char* name;
        DeviceRole role;
        bool parentUnlocked;
        bool armed;
        DevDataEraser::Refusal refusal;
        const char* shown;
    };
    // The rows also fix the order of the checks. A fleet Mac is refused even with a parent's
    // token, and a child with a token passes the lock check and is then stopped by the armed
    // protection.
    const Case cases[] = {
        {"fleet", DeviceRole::fleet, false, false, DevDataEraser::Refusal::fleet, "fleet"},
        {"fleet with a token", DeviceRole::fleet, true, false, DevDataEraser::Refusal::fleet, "fleet"},
        {"locked child", DeviceRole::familyChild, false, false, DevDataEraser::Refusal::childLocked, "child"},
        {"unlocked child, protection armed", DeviceRole::familyChild, true, true, DevDataEraser::Refusal::protectionArmed,
         "protection"},
        {"personal, protection armed", DeviceRole::personal, false, true, DevDataEraser::Refusal::protectionArmed,
         "protection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roles.setRole(c.role);
        // The lock state carries over between rows, so it is set both ways. Otherwise the token
        // from one row would unlock the next.
        if (c.parentUnlocked)
            unlock.adopt(QStringLiteral("p"), 900);
        else
            unlock.lock();
        protectionArmed = c.armed;
        EXPECT_EQ(eraser.eraseAndRelaunch(), c.refusal);
        // Through the prompt: it stays open and says why.
        eraser.showPrompt();
        // The code is right this time, so what stops the erase is the state of the Mac. Unlike a
        // wrong code, this leaves the panel open.
        eraser.confirm(QStringLiteral("7391"));
        EXPECT_TRUE(eraser.promptPanel()->isVisible());
        EXPECT_EQ(eraser.promptPanel()->property("eraser").value<QObject*>()->property("refusal").toString(),
                  QString::fromLatin1(c.shown));
        settle();
        EXPECT_EQ(organisationsLeft, 0);
        EXPECT_FALSE(wiped());
        EXPECT_EQ(terminations, 0);
        EXPECT_TRUE(relaunchGuard.sessionActive());
        // One eraser serves all rows. Had a refused attempt marked it as erased, the next row
        // would get alreadyErased instead of its own reason.
        EXPECT_FALSE(eraser.hasErased());
    }
}

TEST_F(DataWipeChordTest, TheCodeIsASettingAndThePinIsAskedAgainstTheStateAfterIt)
{
    // A stored code takes the place of the built-in one, which is then treated as wrong.
    t->standardDefaults().set(DevDataEraser::accessCodeKey, "2468");
    EXPECT_EQ(eraser.accessCode(), "2468");
    eraser.confirm(QStringLiteral("7391"));
    settle();
    EXPECT_FALSE(eraser.hasErased());

    // Keeps the callbacks so that the test decides when the PIN matches. Declared before the
    // eraser whose service captures it by reference, so it outlives that eraser.
    std::vector<std::function<void()>> pinWaits;
    DevDataEraser::Services s = services();
    s.askForPin = [&](std::function<void()> onMatch) { pinWaits.push_back(std::move(onMatch)); };
    DevDataEraser gated(s);
    gated.confirm(QStringLiteral("2468"));
    ASSERT_EQ(pinWaits.size(), 1u);
    settle();
    EXPECT_FALSE(gated.hasErased()) << "nothing before the PIN matches";
    EXPECT_EQ(organisationsLeft, 0);

    // The Mac became a fleet Mac while the PIN was asked: the match erases nothing.
    roles.setRole(DeviceRole::fleet);
    // The refusal checks run again at the match. The role was personal when the code was confirmed
    // and is fleet now, so the earlier approval no longer counts.
    pinWaits[0]();
    settle();
    EXPECT_FALSE(gated.hasErased());
    EXPECT_FALSE(wiped());

    roles.setRole(DeviceRole::personal);
    gated.confirm(QStringLiteral("2468"));
    // An earlier match is not remembered: a new confirmation asks for the PIN again.
    ASSERT_EQ(pinWaits.size(), 2u);
    pinWaits[1]();
    settle();
    EXPECT_TRUE(gated.hasErased());
    EXPECT_TRUE(wiped());
    EXPECT_EQ(terminations, 1);
}

TEST_F(DataWipeChordTest, PromptRendersInEnglishArabicAndDarkAndAnswersTheKeyboard)
{
    struct Look {
        const char* name;
        const char* language;
        bool dark;
        bool refused;
    };
    for (const Look& look : {Look{"en", "en", false, false}, Look{"ar", "ar", false, true}, Look{"dark", "en", true, true}}) {
        SCOPED_TRACE(look.name);
        // Stays outside the inner block, so warnings raised while the prompt and the kit are torn
        // down are counted too.
        QmlWarningGuard guard;
        {
            KitTestEnvironment kit;
            // Language, appearance and protection are set before the prompt is built, so its first
            // frame already shows them.
            kit.language->setSelectedLanguage(QString::fromLatin1(look.language));
            AppAppearance::save(look.dark ? AppAppearance::dark : AppAppearance::light);
            protectionArmed = look.refused;
            DevDataEraser prompt(services());
            prompt.showPrompt();
            QQuickWindow* panel = prompt.promptPanel();
            ASSERT_NE(panel, nullptr);
            // The window has to be exposed before its picture is taken below, or there may be
            // nothing rendered to grab.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
            EXPECT_EQ(panel->width(), 320);
            auto* refusal = panel->findChild<QQuickItem*>("eraseRefusal");
            ASSERT_NE(refusal, nullptr);
            // No code has been entered yet, so the reason for a refusal is visible as soon as the
            // prompt opens.
            EXPECT_EQ(refusal->isVisible(), look.refused);

            const QImage image = panel->grabWindow();
            ASSERT_FALSE(image.isNull());
            // The picture is written beside the test program, for example erase-prompt-ar.png for
            // the second look, and a later run replaces it.
            const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/erase-prompt-%1.png").arg(look.name);
            ASSERT_TRUE(image.save(path));
            std::cout << "erase prompt: " << path.toStdString() << std::endl;

            // Typed code and Return confirm; Escape cancels.
            panel->requestActivate();
            // Typed keys reach the focused input once the window is active, so activation is
            // awaited first.
            ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
            for (const char digit : {'1', '1', '1', '1'})
                QTest::keyClick(panel, digit);
            QTest::keyClick(panel, Qt::Key_Return);
            settle();
            // This holds in the refused look as well: the code is compared before the refusal is
            // considered.
            EXPECT_FALSE(panel->isVisible()) << "a wrong code closes the prompt";
            prompt.showPrompt();
            // Fetched again because a closed panel is replaced, which leaves the old pointer
            // unusable.
            panel = prompt.promptPanel();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
            panel->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
            QTest::keyClick(panel, Qt::Key_Escape);
            settle();
            EXPECT_FALSE(panel->isVisible());
            EXPECT_FALSE(prompt.hasErased());
            // The appearance is saved outside the prompt, so the dark look would otherwise carry
            // over into later tests.
            AppAppearance::save(AppAppearance::light);
        }
        EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
    }
}

} // namespace
