/*
 * Tests the note that tells the user of a managed Mac who manages it and leads into parent mode,
 * first through its view model and then as rendered QML. NoteFixture builds the model over a role
 * state, a parent unlock and a manual clock, while the sign-in flag, the unlock's end and its
 * error are plain members a test writes. The model reads the end and the error through callbacks,
 * so a test sets them first and then starts an unlock or calls refresh(). The last test gives four
 * such models to one scene and clicks through it in three looks.
 */
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/StorageKeys.h"
#include "app/ManagedDeviceSidebarNoteModel.h"
#include "platform/Defaults.h"
#include "session/VeskIdManager.h"

#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQmlProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

using namespace std::chrono_literals;

namespace {

// The account manager as the note sees it: signed in or not.
class SignInState : public VeskIdManager {
public:
    // Hands over the addresses of the platform's services, so the platform has to be built before
    // the account and outlive it.
    explicit SignInState(platform::Platform& platform)
        : VeskIdManager(Services{&platform.keychain(), &platform.standardDefaults(), &platform.clock()})
    {
    }
    bool isAuthenticated() const override { return signedIn; }
    // The flag is written before the signal goes out, because a listener that calls
    // isAuthenticated() from its slot must already get the new answer. The signal is sent even
    // when the value stays the same.
    void setSignedIn(bool value)
    {
        signedIn = value;
        emit authStateChanged();
    }
    // NoteFixture writes this directly before the model exists, when nobody listens yet. Later
    // changes go through setSignedIn(), so that the model hears of them.
    bool signedIn = false;
};

// The note's view model on a Mac of `role`, with the parent unlock's end and error given by the test.
struct NoteFixture {
    // Role, sign-in and organisation name are in place before the model is built, so its first
    // state can be checked without a refresh.
    NoteFixture(DeviceRole role, bool signedIn, std::optional<QString> orgName = std::nullopt)
    {
        roles.setRole(role);
        account.signedIn = signedIn;
        // Without a name the key stays unset, which is a different case from a stored name of
        // blanks. The label table has a row for both.
        if (orgName)
            platform->standardDefaults().set(QString(StorageKeys::managedOrgName), *orgName);
        // Both lambdas capture `this` and read the members when called, so the model sees later
        // values of expiresAt and lastError. The fixture must therefore stay where it was built
        // for as long as the model lives.
        model = std::make_unique<ManagedDeviceSidebarNoteModel>(
            roles, account, unlock, platform->standardDefaults(), platform.clock(),
            ManagedDeviceSidebarNoteModel::UnlockDetails{[this] { return expiresAt; }, [this] { return lastError; }});
    }

    // A parent unlock that ends `after` from now (none: no end known).
    void startUnlock(std::optional<std::chrono::seconds> after)
    {
        // The end is set before adopt(), so that a model reacting to the unlock already finds it.
        // A negative `after` gives an end in the past.
        expiresAt = after ? std::optional(platform.clock().now().addSecs(after->count())) : std::nullopt;
        // The countdown does not come from the 900 here: the same value goes with a text of
        // 2:00:05 and with no countdown at all.
        unlock.adopt(QStringLiteral("parent-token"), 900);
    }

    // The members are built in this order and destroyed in reverse. The platform comes first
    // because roles and account draw on it, unlock precedes the roles that take it, and model is
    // last, so it goes before everything it refers to.
    TestPlatform platform;
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(),
                          unlock};
    SignInState account{platform.platform()};
    std::optional<QDateTime> expiresAt;
    QString lastError;
    std::unique_ptr<ManagedDeviceSidebarNoteModel> model;
};

} // namespace

// A status card needs both a managed role and a signed-in account. Signed out, the button title
// offers to reconnect instead, whatever the role. After the tables, one live model is taken
// through a sign-in and a role change.
TEST(ManagedDeviceSidebarNoteModel, LabelsByRoleSignInAndOrganisation)
{
    const struct {
        DeviceRole role;
        bool signedIn;
        // The stored name is trimmed: " \tAcme Schools \n" becomes "Acme Schools", and a name of
        // blanks counts as none and gives "Managed device". A child's Mac ignores it, so "Acme"
        // there still yields "Family protected".
        std::optional<QString> orgName;
        const char* title; // empty: no status card
        // True where the title is the organisation's own name, false where it is one of the app's
        // texts or empty.
        bool verbatim;
        const char* subtitle;
        const char* help;
        // The third value, "countdown", needs a running unlock and is covered by the next test.
        const char* controls;
        // Filled in even where controls is "none": the model gives the title whether or not a
        // button is shown.
        const char* button;
    } cases[] = {
        {DeviceRole::personal, true, "Acme", "", false, "", "", "none", "Parent mode"},
        {DeviceRole::personal, false, std::nullopt, "", false, "", "", "none", "Reconnect to parent"},
        {DeviceRole::fleet, false, "Acme", "", false, "", "", "none", "Reconnect to parent"},
        {DeviceRole::familyChild, false, std::nullopt, "", false, "", "", "button", "Reconnect to parent"},
        {DeviceRole::familyChild, true, "Acme", "Family protected", false, "A parent chooses what's blocked here.",
         "Managed by a parent", "button", "Parent mode"},
        {DeviceRole::fleet, true, " \tAcme Schools \n", "Acme Schools", true,
         "An administrator chooses what's blocked here.", "Managed by Acme Schools", "none", "Parent mode"},
        {DeviceRole::fleet, true, "   \n", "Managed device", false, "An administrator chooses what's blocked here.",
         "Managed by an organisation", "none", "Parent mode"},
        {DeviceRole::fleet, true, std::nullopt, "Managed device", false, "An administrator chooses what's blocked here.",
         "Managed by an organisation", "none", "Parent mode"},
        // A name is shown as given, markup and placeholders included.
        {DeviceRole::fleet, true, "<b>Org</b> %1", "<b>Org</b> %1", true, "An administrator chooses what's blocked here.",
         "Managed by <b>Org</b> %1", "none", "Parent mode"},
    };
    for (const auto& c : cases) {
        NoteFixture f(c.role, c.signedIn, c.orgName);
        const std::string label = deviceRoleRawValue(c.role).toStdString() + (c.signedIn ? " in " : " out ")
            + c.orgName.value_or("-").toStdString();
        // QByteArray makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(f.model->hasStatusCard(), QByteArray(c.title) != "") << label;
        EXPECT_EQ(f.model->title(), c.title) << label;
        EXPECT_EQ(f.model->titleIsVerbatim(), c.verbatim) << label;
        EXPECT_EQ(f.model->subtitle(), c.subtitle) << label;
        EXPECT_EQ(f.model->helpText(), c.help) << label;
        EXPECT_EQ(f.model->controls(), c.controls) << label;
        EXPECT_EQ(f.model->buttonTitle(), c.button) << label;
    }

    // The profile capsule's symbol names the kind of manager.
    const struct {
        DeviceRole role;
        bool signedIn;
        const char* symbol;
    } capsules[] = {
        {DeviceRole::familyChild, true, "figure.2.and.child.holdinghands"},
        {DeviceRole::fleet, true, "building.2.fill"},
        {DeviceRole::fleet, false, ""},
        {DeviceRole::personal, true, ""},
    };
    // The fixture is a temporary that lives until the comparison is done, so the model still
    // exists when its symbol is read.
    for (const auto& c : capsules)
        EXPECT_EQ(NoteFixture(c.role, c.signedIn).model->capsuleSymbol(), c.symbol) << deviceRoleRawValue(c.role).toStdString();

    // Signing in and a role change are followed at once.
    NoteFixture f(DeviceRole::familyChild, false);
    QSignalSpy changes(f.model.get(), &ManagedDeviceSidebarNoteModel::changed);
    f.account.setSignedIn(true);
    EXPECT_EQ(f.model->title(), "Family protected");
    f.roles.setRole(DeviceRole::personal);
    EXPECT_FALSE(f.model->hasStatusCard());
    EXPECT_EQ(f.model->controls(), "none");
    // A lower bound: two changes must give at least two signals, but one change may send more than
    // one.
    EXPECT_GE(changes.count(), 2);
}

// Takes one model through an unlock without an end, one of 15 minutes, an early lock, an end in
// the past and an end beyond an hour. The manual clock makes this independent of real time.
TEST(ManagedDeviceSidebarNoteModel, ParentModeCountsDownUntilLockedOrEnded)
{
    NoteFixture f(DeviceRole::familyChild, true);
    platform::ManualClock& clock = f.platform.clock();
    // Counted once the fixture exists, so timers its objects may already run belong to the
    // baseline and a difference comes from the countdown.
    const int timersBefore = clock.activeTimerCount();

    // An unlock with a token but no end shows the button.
    f.startUnlock(std::nullopt);
    EXPECT_EQ(f.model->controls(), "button");
    EXPECT_EQ(clock.activeTimerCount(), timersBefore);

    // Ends the unlock that had no end, so that the next one starts from the locked state.
    f.unlock.lock();
    f.startUnlock(15min);
    EXPECT_EQ(f.model->controls(), "countdown");
    EXPECT_EQ(f.model->countdownText(), "0:15:00");
    QSignalSpy ticks(f.model.get(), &ManagedDeviceSidebarNoteModel::countdownChanged);
    clock.advance(61s);
    // One signal a second: 61 ticks take 900 seconds down to 839, which is 13 × 60 + 59.
    EXPECT_EQ(ticks.count(), 61);
    EXPECT_EQ(f.model->countdownText(), "0:13:59");

    // An error recorded by the unlock shows under the countdown.
    f.lastError = QStringLiteral("Couldn't reach Vesk ID. Try again.");
    // Writing lastError sends no signal, so the model has to be told to read it again.
    f.model->refresh();
    EXPECT_EQ(f.model->lastError(), f.lastError);

    // "Lock now" ends the unlock at once: the button returns and the tick stops.
    f.model->lockNow();
    EXPECT_FALSE(f.unlock.isUnlocked());
    EXPECT_EQ(f.model->controls(), "button");
    EXPECT_EQ(clock.activeTimerCount(), timersBefore);

    // An end already past counts from zero, with hours shown for long unlocks.
    f.startUnlock(-30s);
    // The end lies 30 seconds behind the clock, yet the text stops at zero instead of turning
    // negative.
    EXPECT_EQ(f.model->countdownText(), "0:00:00");
    f.unlock.lock();
    f.startUnlock(std::chrono::seconds(2 * 3600 + 5));
    // 7205 seconds are two hours and five seconds; the empty minutes are still written as 00.
    EXPECT_EQ(f.model->countdownText(), "2:00:05");

    // Only a child's Mac has a parent unlock.
    NoteFixture fleet(DeviceRole::fleet, true);
    fleet.startUnlock(15min);
    // The unlock is running here as well, so it is the role that keeps the countdown away.
    EXPECT_EQ(fleet.model->controls(), "none");
}

// The kind of sheet follows the sign-in at the moment openSheet() runs and then stays fixed until
// the sheet is closed.
TEST(ManagedDeviceSidebarNoteModel, SheetIsTheLockPinEntryOrThePairingForm)
{
    const struct {
        bool signedIn;
        const char* kind;
    } cases[] = {{true, "lockPin"}, {false, "pairing"}};
    for (const auto& c : cases) {
        NoteFixture f(DeviceRole::familyChild, c.signedIn);
        QSignalSpy sheet(f.model.get(), &ManagedDeviceSidebarNoteModel::sheetChanged);
        f.model->openSheet();
        EXPECT_TRUE(f.model->showsSheet());
        EXPECT_EQ(f.model->sheetKind(), c.kind);
        // Decided when it opens: signing in meanwhile does not swap the form.
        f.account.setSignedIn(!c.signedIn);
        EXPECT_EQ(f.model->sheetKind(), c.kind);
        f.model->closeSheet();
        // The second close finds nothing open and must stay silent. The count of 2 below is one
        // signal for opening and one for closing, with none for the sign-in change between them.
        f.model->closeSheet();
        EXPECT_FALSE(f.model->showsSheet());
        EXPECT_EQ(sheet.count(), 2);
    }
}

// The note in the sidebar's width, in English, Arabic and the dark appearance.
TEST(ManagedDeviceSidebarNote, ChildAndFleetScreens)
{
    // Declared outside the loop and checked after it, so a QML warning in any of the three looks
    // fails the test.
    QmlWarningGuard guard;
    const char* looks[] = {"en", "ar", "dark"};
    for (const char* look : looks) {
        KitTestEnvironment kit;
        // The dark look is English text in dark colours, so "dark" is not passed on as a language.
        const bool dark = QByteArray(look) == "dark";
        kit.language->setSelectedLanguage(dark ? QStringLiteral("en") : QString::fromLatin1(look));
        if (dark)
            kit.appearance.save(AppAppearance::dark);

        // The fixtures are declared before the scene, which gets their models as bare object
        // pointers. The scene is thus destroyed first and does not outlive them.
        NoteFixture child(DeviceRole::familyChild, true);
        NoteFixture unlocked(DeviceRole::familyChild, true);
        unlocked.startUnlock(15min);
        unlocked.lastError = QStringLiteral("Wrong lock PIN.");
        unlocked.model->refresh();
        NoteFixture signedOut(DeviceRole::familyChild, false);
        // An error of the parent mode that ended stays under the button.
        signedOut.lastError = QStringLiteral("Your change wasn't sent. The parent's settings are shown.");
        signedOut.model->refresh();
        NoteFixture fleet(DeviceRole::fleet, true, QStringLiteral("  <i>Acme</i> Schools "));

        // The view models start as null and are assigned once the window exists, so the notes and
        // capsules also have to load without a warning while viewModel is null.
        KitScene scene(R"(import VeskRuzav.App
Window {
    width: 980; height: 700; visible: true
    color: Theme.appBackground
    property QtObject child: null
    property QtObject unlocked: null
    property QtObject signedOut: null
    property QtObject fleet: null
    AppLanguageModifier {
        anchors.fill: parent
        Item {
        Row {
            anchors.horizontalCenter: parent.horizontalCenter; y: 20; spacing: 20
            ManagedDeviceSidebarNote { objectName: "childNote"; width: 220; viewModel: child }
            ManagedDeviceSidebarNote { objectName: "unlockedNote"; width: 220; viewModel: unlocked }
            ManagedDeviceSidebarNote { objectName: "signedOutNote"; width: 220; viewModel: signedOut }
            ManagedDeviceSidebarNote { objectName: "fleetNote"; width: 220; viewModel: fleet }
        }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter; y: 400; spacing: 12
            ManagedDeviceProfileCapsule { objectName: "childCapsule"; viewModel: child }
            ManagedDeviceProfileCapsule { objectName: "fleetCapsule"; viewModel: fleet }
            ManagedDeviceProfileCapsule { objectName: "signedOutCapsule"; viewModel: signedOut }
        }
        }
    }
    MacModalHost { anchors.fill: parent }
}
)");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("child", QVariant::fromValue<QObject*>(child.model.get()));
        scene.root->setProperty("unlocked", QVariant::fromValue<QObject*>(unlocked.model.get()));
        scene.root->setProperty("signedOut", QVariant::fromValue<QObject*>(signedOut.model.get()));
        scene.root->setProperty("fleet", QVariant::fromValue<QObject*>(fleet.model.get()));
        // Delivers what the assignments posted, such as layout work, before the items are read.
        QCoreApplication::processEvents();

        // Searches inside one note, because the four notes contain items with the same object
        // names.
        const auto within = [&](const char* note, const char* name) {
            return KitScene::findItem(scene.find(note), QString::fromLatin1(name));
        };
        // A missing item gives an empty string, so the comparison fails with a message rather than
        // on a null pointer.
        const auto text = [&](const char* note, const char* name) {
            QQuickItem* item = within(note, name);
            return item ? item->property("text").toString() : QString();
        };
        const bool arabic = QByteArray(look) == "ar";
        EXPECT_EQ(text("fleetNote", "noteTitle"), "<i>Acme</i> Schools");
        // Plain text shows the tags as characters, while Qt Quick's automatic format could take
        // <i> for markup.
        EXPECT_EQ(within("fleetNote", "noteTitle")->property("textFormat").toInt(), int(Qt::PlainText));
        EXPECT_FALSE(within("fleetNote", "parentModeButton")->isVisible());
        EXPECT_EQ(text("childNote", "noteTitle"), arabic ? QString::fromUtf8("محمي عائليًا") : "Family protected");
        EXPECT_TRUE(within("childNote", "parentModeButton")->isVisible());
        EXPECT_FALSE(within("signedOutNote", "noteStatusCard")->isVisible());
        EXPECT_EQ(text("signedOutNote", "parentModeButtonText"),
                  arabic ? QString::fromUtf8("أعد الاتصال بالوالدين") : "Reconnect to parent");
        // The words before the dot depend on the language, so just the end is compared. The clock
        // is not advanced, so the time still reads 15 minutes however long the drawing takes.
        EXPECT_TRUE(text("unlockedNote", "noteCountdownText").endsWith(QString::fromUtf8(" · 0:15:00")));
        EXPECT_EQ(text("unlockedNote", "noteUnlockError"), "Wrong lock PIN.");
        // The error has two places: noteLockedError goes with the button and noteUnlockError with
        // the countdown. The unlocked note must therefore hide the first although it has an error.
        EXPECT_TRUE(within("signedOutNote", "noteLockedError")->isVisible());
        EXPECT_EQ(text("signedOutNote", "noteLockedError"), "Your change wasn't sent. The parent's settings are shown.");
        EXPECT_FALSE(within("childNote", "noteLockedError")->isVisible());
        EXPECT_FALSE(within("unlockedNote", "noteLockedError")->isVisible());
        EXPECT_EQ(text("fleetCapsule", "capsuleTitle"), "<i>Acme</i> Schools");
        // The hover help names the organisation as given, never as markup.
        QObject* tip = scene.find("fleetNote")->findChild<QObject*>("noteHelpTip");
        ASSERT_TRUE(tip);
        // The text format that decides about markup belongs to the tip's contentItem, so it is
        // checked there and not on the tip.
        QObject* tipText = tip->property("contentItem").value<QObject*>();
        ASSERT_TRUE(tipText);
        EXPECT_EQ(tipText->property("text").toString(), fleet.model->helpText());
        EXPECT_TRUE(fleet.model->helpText().contains("<i>Acme</i> Schools"));
        EXPECT_EQ(tipText->property("textFormat").toInt(), int(Qt::PlainText));
        EXPECT_TRUE(scene.find("childCapsule")->isVisible());
        EXPECT_FALSE(scene.find("signedOutCapsule")->isVisible());
        QObject* title = within("childNote", "noteTitle");
        // LayoutMirroring is an attached property, which property() cannot reach. QQmlProperty
        // resolves it by name and needs the item's context to find the type among its imports.
        EXPECT_EQ(QQmlProperty(title, "LayoutMirroring.enabled", qmlContext(title)).read().toBool(), arabic);

        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/sidebar-note-%1.png").arg(look);
        ASSERT_TRUE(scene.root->grabWindow().save(path));
        std::cout << "sidebar note: " << path.toStdString() << std::endl;

        // The parent-mode button opens the lock-PIN sheet; its close button closes it.
        scene.click(within("childNote", "parentModeButton"));
        EXPECT_EQ(child.model->sheetKind(), "lockPin");
        EXPECT_EQ(kit.presenter.count(), 1);
        // The sheet's item may appear some time after the click, so the test waits for it before
        // using it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("lockPinSheet") != nullptr; }));
        if (!arabic && !dark) {
            // Waits for full opacity, so that the picture does not catch the sheet half faded in.
            // One look is enough for this picture.
            ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("cardSlot")->parentItem()->opacity() == 1; }));
            ASSERT_TRUE(scene.root->grabWindow().save(QCoreApplication::applicationDirPath() + "/sidebar-note-sheet-en.png"));
        }
        scene.click(scene.find("noteSheetClose"));
        // Closing has to reach both sides, the model's own state and the presenter's count.
        EXPECT_FALSE(child.model->showsSheet());
        EXPECT_EQ(kit.presenter.count(), 0);

        // "Lock now" ends the parent unlock.
        scene.click(within("unlockedNote", "lockNowButton"));
        EXPECT_FALSE(unlocked.unlock.isUnlocked());
        // The note swaps its countdown for the button with no refresh() from the test.
        EXPECT_TRUE(within("unlockedNote", "parentModeButton")->isVisible());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
