/*
 * Checks who may change a Mac's role and when the role pickers report a choice. A guard combines
 * the stored role, the parent unlock and the organisation's release into a hold and a list of
 * allowed roles, and both the chooser and the sign-in sheet consult it before accepting a card. In
 * the chooser a choice runs through `select`, then `continueChoice`, then, for managed roles,
 * `formCompleted`; the `chosen` signal is recorded by a spy at each stage. Some tests feed the
 * guard from plain values, others from the test platform's keychain with a real role state and
 * parent unlock.
 */
#include "onboarding/DeviceRoleChooserModel.h"
#include "onboarding/RoleChangeGuard.h"
#include "onboarding/SignInRoleSheetModel.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/StorageKeys.h"

#include "support/TestPlatform.h"

#include <QCoro/QCoroSignal>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Hold = RoleChangeGuard::Hold;

// The browser round trip of a sign-in, ended when the test says so.
class SignInGate : public QObject {
    Q_OBJECT
signals:
    // Resumes the sign-in coroutine that awaits it, so a test can inspect the sheet in mid sign-in
    // and then decide when the browser trip is over.
    void ended();
};

// Plain values standing behind the guard's three questions, so a case can set any combination
// without a keychain. The defaults describe a Mac that neither a parent nor an organisation has
// freed.
struct Mac {
    std::optional<DeviceRole> stored; // nothing: unreadable
    bool parentUnlocked = false;
    bool released = false;

    // The guard's callbacks capture `this` and read the fields when asked. The struct must
    // therefore outlive each guard made from it, including the copies handed to a chooser.
    RoleChangeGuard guard() const
    {
        return RoleChangeGuard({[this] { return stored; }, [this] { return parentUnlocked; },
                                [this] { return released; }});
    }
};

// Takes the role text from the first argument of each recorded signal, in order of emission.
// Repeats are kept, so comparing with a one-element list also proves the role was reported just
// once.
QStringList chosenRoles(const QSignalSpy& spy)
{
    QStringList roles;
    for (const QList<QVariant>& call : spy)
        roles << call.first().toString();
    return roles;
}

} // namespace

TEST(RoleChangeGuard, AManagedMacKeepsItsRoleUntilItsParentOrOrganisationLetsGo)
{
    const auto P = DeviceRole::personal;
    const auto C = DeviceRole::familyChild;
    const auto F = DeviceRole::fleet;
    // Each release frees only its own kind of hold. A child's Mac ignores the organisation's
    // release, and a fleet Mac ignores the parent unlock. An unreadable role is held too: it still
    // offers the two managed roles but not personal, and of the two releases only the parent
    // unlock lifts it.
    const struct {
        std::optional<DeviceRole> stored;
        bool parentUnlocked;
        bool released;
        Hold hold;
        QList<DeviceRole> allowed;
    } cases[] = {
        {P, false, false, Hold::none, {P, C, F}},
        {C, false, false, Hold::parent, {C}},
        {C, false, true, Hold::parent, {C}},
        {C, true, false, Hold::none, {P, C, F}},
        {F, false, false, Hold::organisation, {F}},
        {F, true, false, Hold::organisation, {F}},
        {F, false, true, Hold::none, {P, C, F}},
        {std::nullopt, false, false, Hold::unreadable, {C, F}},
        {std::nullopt, false, true, Hold::unreadable, {C, F}},
        {std::nullopt, true, false, Hold::none, {P, C, F}},
    };
    for (const auto& c : cases) {
        const Mac mac{c.stored, c.parentUnlocked, c.released};
        const RoleChangeGuard guard = mac.guard();
        SCOPED_TRACE(c.stored ? deviceRoleRawValue(*c.stored).toStdString() : "unreadable");
        EXPECT_EQ(guard.hold(), c.hold);
        // The lists are compared in order, so the guard must return personal, family child, fleet
        // in that sequence whenever all three are allowed.
        EXPECT_EQ(guard.allowedRoles(), c.allowed);
    }
}

TEST(RoleChangeGuard, ReadsTheStoredRoleAndHoldsWhenItCannotBeRead)
{
    TestPlatform t;
    platform::Keychain& keychain = t->keychain();
    // A missing item differs from an unreadable one: it gives personal, which the guard does not
    // hold, whereas an unreadable role is held.
    EXPECT_EQ(RoleChangeGuard::readStoredRole(keychain), DeviceRole::personal) << "no item: personal";
    ASSERT_TRUE(DeviceRoleStore(keychain).write(QStringLiteral("family_child")));
    EXPECT_EQ(RoleChangeGuard::readStoredRole(keychain), DeviceRole::familyChild);
    // A stored text that names no role reads as the child's role. Falling back to personal here
    // would free a managed Mac whenever its stored value was damaged.
    ASSERT_TRUE(DeviceRoleStore(keychain).write(QStringLiteral("something else")));
    EXPECT_EQ(RoleChangeGuard::readStoredRole(keychain), DeviceRole::familyChild);

    // The application's guard: the parent unlock of the role state frees a child's Mac.
    ParentUnlock unlock;
    DeviceRoleState roles(DeviceRoleStore(keychain), t->standardDefaults(), t->defaultCenter(), unlock);
    const RoleChangeGuard guard = RoleChangeGuard::forApplication(keychain, roles, nullptr);
    // The keychain still holds the unknown text, so this hold follows from reading it as a child's
    // Mac.
    EXPECT_EQ(guard.hold(), Hold::parent);
    unlock.adopt(QStringLiteral("grant"), 900);
    // The same guard object answers differently once the unlock has been adopted, which shows it
    // asks the role state on each call and keeps no earlier answer.
    EXPECT_EQ(guard.hold(), Hold::none);
}

TEST(DeviceRoleChooser, ReportsExactlyPersonalOnContinueAndManagedRolesOnlyFromTheirForms)
{
    const Mac mac{DeviceRole::personal};
    DeviceRoleChooserModel chooser(DeviceRoleChooserModel::Environment{mac.guard(), nullptr});
    QSignalSpy chosen(&chooser, &DeviceRoleChooserModel::chosen);
    EXPECT_EQ(chooser.selected(), "personal");
    EXPECT_FALSE(chooser.committed());

    // A managed card opens its form; the form's success is the only way its role is reported.
    ASSERT_TRUE(chooser.select("family_child"));
    // Selecting a card does not open its form; only `continueChoice` does. A completion that
    // arrives before that must be dropped, or a role could be reported without its pairing or
    // enrolment.
    chooser.formCompleted("family_child");
    EXPECT_TRUE(chosen.isEmpty()) << "no form was open";
    chooser.continueChoice();
    EXPECT_TRUE(chooser.committed());
    // The open form is family_child, so neither a completion for the other managed role nor one
    // for personal may be reported.
    chooser.formCompleted("fleet");
    chooser.formCompleted("personal");
    EXPECT_TRUE(chosen.isEmpty()) << "only the open form's role";
    // Pressing the same card closes the form.
    ASSERT_TRUE(chooser.select("family_child"));
    EXPECT_FALSE(chooser.committed());
    chooser.continueChoice();
    chooser.formCompleted("family_child");
    // The second completion is ignored: the role is reported once, however often the form
    // announces success.
    chooser.formCompleted("family_child");
    EXPECT_EQ(chosenRoles(chosen), QStringList{"family_child"});

    // A fresh chooser with its own spy, because the first one has already reported its role.
    DeviceRoleChooserModel fleet(DeviceRoleChooserModel::Environment{mac.guard(), nullptr});
    QSignalSpy fleetChosen(&fleet, &DeviceRoleChooserModel::chosen);
    ASSERT_TRUE(fleet.select("fleet"));
    fleet.continueChoice();
    // Continuing again while the form is open neither reports the role nor closes the form, as the
    // completion that follows is still accepted.
    fleet.continueChoice();
    EXPECT_TRUE(fleetChosen.isEmpty());
    fleet.formCompleted("fleet");
    EXPECT_EQ(chosenRoles(fleetChosen), QStringList{"fleet"});

    DeviceRoleChooserModel personal(DeviceRoleChooserModel::Environment{mac.guard(), nullptr});
    QSignalSpy personalChosen(&personal, &DeviceRoleChooserModel::chosen);
    // Personal has no form: the first continue reports it directly and leaves `committed` false,
    // and the second one is ignored.
    personal.continueChoice();
    personal.continueChoice();
    EXPECT_FALSE(personal.committed());
    EXPECT_EQ(chosenRoles(personalChosen), QStringList{"personal"});
}

TEST(DeviceRoleChooser, AChildsMacWithoutTheParentsPinOnlyPairsAgain)
{
    TestPlatform t;
    platform::Keychain& keychain = t->keychain();
    // Stored before the role state and the chooser are built, so the chooser opens with
    // family_child selected and not with personal.
    ASSERT_TRUE(DeviceRoleStore(keychain).write(DeviceRole::familyChild));
    ParentUnlock unlock;
    DeviceRoleState roles(DeviceRoleStore(keychain), t->standardDefaults(), t->defaultCenter(), unlock);
    const RoleChangeGuard guard = RoleChangeGuard::forApplication(keychain, roles, nullptr);
    DeviceRoleChooserModel chooser(DeviceRoleChooserModel::Environment{guard, &roles});
    QSignalSpy chosen(&chooser, &DeviceRoleChooserModel::chosen);

    EXPECT_EQ(chooser.selected(), "family_child");
    EXPECT_EQ(chooser.allowedRoles(), QStringList{"family_child"});
    EXPECT_EQ(chooser.hold(), "parent");
    EXPECT_FALSE(chooser.holdMessage().isEmpty());
    // A refused card returns false and leaves the selection as it was, so the continue below still
    // acts on family_child.
    EXPECT_FALSE(chooser.select("personal"));
    EXPECT_FALSE(chooser.select("fleet"));
    EXPECT_EQ(chooser.selected(), "family_child");
    // Pairing again under the same role stays possible while the hold lasts. Continuing opens the
    // form but reports nothing until that form succeeds.
    chooser.continueChoice();
    EXPECT_TRUE(chooser.committed()) << "the pairing form again";
    EXPECT_TRUE(chosen.isEmpty());

    // The sign-in card refuses the personal sign-in as well.
    int logins = 0;
    // The sheet gets the guard by address, so the guard has to outlive it. The login only counts
    // its calls and returns without suspending, which makes a start that slipped past the guard
    // visible at once.
    SignInRoleSheetModel sheet(SignInRoleSheetModel::Environment{
        [&]() -> QCoro::Task<void> {
            ++logins;
            co_return;
        },
        [] { return false; }, &guard});
    sheet.choose("personal");
    EXPECT_EQ(sheet.chosen(), "");
    EXPECT_EQ(logins, 0);

    // The parent's lock PIN frees every card.
    unlock.adopt(QStringLiteral("grant"), 900);
    // The chooser was built before the unlock and has its pairing form open. It still offers all
    // three roles now, and choosing personal replaces the open form and is reported on continue.
    EXPECT_EQ(chooser.allowedRoles(), (QStringList{"personal", "family_child", "fleet"}));
    ASSERT_TRUE(chooser.select("personal"));
    chooser.continueChoice();
    EXPECT_EQ(chosenRoles(chosen), QStringList{"personal"});
}

TEST(DeviceRoleChooser, WithoutEnvironmentOffersOnlyTheManagedForms)
{
    DeviceRoleChooserModel chooser(std::nullopt);
    QSignalSpy chosen(&chooser, &DeviceRoleChooserModel::chosen);
    // Without a guard to ask, the chooser offers the same two roles as a guard that cannot read
    // the stored role, and continuing reports nothing.
    EXPECT_EQ(chooser.allowedRoles(), (QStringList{"family_child", "fleet"}));
    EXPECT_FALSE(chooser.select("personal"));
    chooser.continueChoice();
    EXPECT_TRUE(chosen.isEmpty());
}

TEST(SignInRoleSheet, SignsInThroughTheBrowserForPersonalAndFinishesAtOnceForTheForms)
{
    // Each row gives the pressed card and what must follow. Only personal starts a browser
    // sign-in, and it finishes the sheet only if an account results; the two managed roles finish
    // at once with no sign-in.
    const struct {
        const char* role;
        bool signsIn;          // the browser sign-in ends with an account
        int logins;            // sign-ins started
        bool finished;
        const char* chosenAfter;
    } cases[] = {
        {"personal", true, 1, true, "personal"},
        {"personal", false, 1, false, ""},
        {"family_child", false, 0, true, ""},
        {"fleet", false, 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + (c.signsIn ? " signed in" : ""));
        bool signedIn = false;
        int logins = 0;
        // The gate, the counter and the flag are declared before the sheet, whose callbacks hold
        // references to them, so they are destroyed after it.
        SignInGate gate;
        SignInRoleSheetModel sheet(SignInRoleSheetModel::Environment{
            [&]() -> QCoro::Task<void> {
                ++logins;
                // The browser round trip ends when the gate's signal fires.
                co_await qCoro(&gate, &SignInGate::ended);
                // Set only after the gate has opened, so the sheet's account query answers false
                // for as long as the browser trip lasts.
                signedIn = c.signsIn;
            },
            [&] { return signedIn; }, nullptr});
        QSignalSpy finished(&sheet, &SignInRoleSheetModel::finished);
        sheet.choose(QString::fromLatin1(c.role));
        if (c.logins) {
            EXPECT_EQ(sheet.chosen(), "personal");
            EXPECT_TRUE(sheet.isSigningIn());
            // Pressing the card again while the first sign-in is suspended must not start a second
            // one; the counter stays at 1.
            sheet.choose("personal");
            EXPECT_EQ(logins, 1) << "one sign-in at a time";
            emit gate.ended();
            // Gives queued work its turn, so that the sheet has dealt with the end of the sign-in
            // before its state is checked.
            QCoreApplication::processEvents();
            EXPECT_FALSE(sheet.isSigningIn());
        }
        EXPECT_EQ(logins, c.logins);
        EXPECT_EQ(finished.count(), c.finished ? 1 : 0);
        // Concerns the row whose browser trip ends without an account: the sheet stays unfinished,
        // and the choice made when the sign-in began is taken back.
        if (!c.finished)
            EXPECT_EQ(sheet.chosen(), QString::fromLatin1(c.chosenAfter));
    }
}

// A pairing or an enrolment stores a managed role while the chooser is shown: its cards follow at once.
TEST(DeviceRoleChooser, FollowsARoleStoredWhileItIsShown)
{
    TestPlatform t;
    platform::Keychain& keychain = t->keychain();
    ParentUnlock unlock;
    DeviceRoleState roles(DeviceRoleStore(keychain), t->standardDefaults(), t->defaultCenter(), unlock);
    const RoleChangeGuard guard = RoleChangeGuard::forApplication(keychain, roles, nullptr);
    DeviceRoleChooserModel chooser(DeviceRoleChooserModel::Environment{guard, &roles});
    // The spy is in place before the card is selected, so the count of 1 further down also shows
    // that selecting and continuing do not announce a change of the allowed roles.
    QSignalSpy allowed(&chooser, &DeviceRoleChooserModel::allowedRolesChanged);
    ASSERT_TRUE(chooser.select("fleet"));
    chooser.continueChoice();
    // Nothing is stored yet, which reads as personal, so the Mac is not held and all three roles
    // are open.
    EXPECT_EQ(chooser.allowedRoles(), (QStringList{"personal", "family_child", "fleet"}));

    // Storing fleet puts the Mac under the organisation's hold. The chooser, which was given this
    // role state, must announce the change itself, narrow its cards to fleet and keep the form
    // that was open.
    ASSERT_TRUE(roles.setRole(DeviceRole::fleet));
    EXPECT_EQ(allowed.count(), 1);
    EXPECT_EQ(chooser.allowedRoles(), QStringList{"fleet"});
    EXPECT_EQ(chooser.hold(), "organisation");
    EXPECT_TRUE(chooser.committed()) << "the form that stored the role stays";
}

#include "DeviceRoleChooserModelTest.moc"
