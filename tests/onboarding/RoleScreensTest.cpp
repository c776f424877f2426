/*
 * Shows the role chooser, its pairing and enrolment forms and the sign-in sheet in real windows,
 * in each look, against a fake organisation service. The fixture hands every model its environment
 * through static setters, because QML creates the models and the tests only find them afterwards
 * through their items. A test then calls the model, waits until its state changes and saves a
 * picture. Waiting states are reached by holding back a service answer or the end of the browser
 * trip. Teardown clears the environments, ends any trip still open and checks for QML warnings.
 */
#include "FormsTestSupport.h"
#include "ui-kit/KitLooks.h"

#include "onboarding/DeviceRoleChooserModel.h"
#include "onboarding/SignInRoleSheetModel.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QCoro/QCoroSignal>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

namespace {

// The browser round trip of a sign-in, ended when the test says so.
class SignInBrowser : public QObject {
    Q_OBJECT
signals:
    // Awaited by the sign-in environment made in SetUp. As the class sits in a source file, its
    // Q_OBJECT needs the .moc include at the end.
    void ended();
};

// Gives null when no item has that name or when its "model" property holds an object of another
// type, so callers assert on the result before using it.
template <typename T>
T* modelOf(const KitScene& scene, const char* itemName)
{
    QQuickItem* item = scene.find(itemName);
    return item ? qobject_cast<T*>(item->property("model").value<QObject*>()) : nullptr;
}

// A service answer held back until the test lets it go (the screens' waiting states).
struct HeldAnswer {
    // Atomic because two threads use them: the test sets release while the service's handler is
    // still waiting inside hold().
    std::atomic<bool> received{false};
    std::atomic<bool> release{false};

    FakeOrgService::Answer hold(FakeOrgService::Answer answer)
    {
        // Set before the wait, so the test knows that the request has arrived and the form is
        // showing its waiting state.
        received = true;
        // After five seconds the answer goes out anyway, so a test that fails before releasing it
        // does not leave the service's thread spinning for ever.
        const QDeadlineTimer deadline(5000);
        while (!release && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        return answer;
    }
};

class RoleScreens : public FormsTest {
protected:
    void SetUp() override
    {
        // The base comes first: the service, the keychain and the role state used below come from
        // it.
        FormsTest::SetUp();
        org.addOrganisation(QStringLiteral("Northfield School"), orgCode);
        // Made before the environments, which refer to it without owning it; the fixture keeps it
        // alive for the whole test.
        guard = std::make_unique<RoleChangeGuard>(RoleChangeGuard::forApplication(t->keychain(), *roleState, nullptr));
        DeviceRoleChooserModel::setSharedEnvironment(DeviceRoleChooserModel::Environment{*guard, roleState.get()});
        FamilyChildLoginFormModel::setSharedEnvironment(childEnvironment());
        FleetEnrollFormModel::setSharedEnvironment(fleetEnvironment());
        // The first callback is the browser trip, suspended until the browser object emits ended.
        // The second answers false each time, so a trip ends here without an account.
        SignInRoleSheetModel::setSharedEnvironment(SignInRoleSheetModel::Environment{
            [this]() -> QCoro::Task<void> { co_await qCoro(&browser, &SignInBrowser::ended); },
            [] { return false; }, guard.get()});
    }
    void TearDown() override
    {
        // Cleared in the reverse order of SetUp, before the objects they refer to go away.
        SignInRoleSheetModel::setSharedEnvironment(std::nullopt);
        FleetEnrollFormModel::setSharedEnvironment(std::nullopt);
        FamilyChildLoginFormModel::setSharedEnvironment(std::nullopt);
        DeviceRoleChooserModel::setSharedEnvironment(std::nullopt);
        // A test may leave a sign-in suspended on this signal. Emitting it and draining lets that
        // coroutine finish while the objects it uses still exist.
        emit browser.ended();
        drain();
        EXPECT_TRUE(guard_.warnings().isEmpty()) << guard_.warnings().join('\n').toStdString();
        FormsTest::TearDown();
    }

    // The content is a QML type name: "SignInRoleSheet" becomes an element of that type filling
    // the window.
    static QByteArray chooserScene(const char* content)
    {
        return QByteArray(R"(
import VeskRuzav.Onboarding
Window {
    width: 1000; height: 680; visible: true
    AppLanguageModifier { anchors.fill: parent
        )") + content + R"( { anchors.fill: parent }
    }
})";
    }

    // Collects QML warnings for the whole test. The similarly named member below is the guard for
    // role changes.
    QmlWarningGuard guard_;
    std::unique_ptr<RoleChangeGuard> guard;
    SignInBrowser browser;
};

} // namespace

// Each look goes through all the forms in one scene, so every step starts from the state the one
// before it left. Moving a block means restoring that state first.
TEST_F(RoleScreens, TheChooserShowsEachRoleAndItsForm)
{
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene scene(chooserScene("DeviceRoleChooserView"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        auto* chooser = modelOf<DeviceRoleChooserModel>(scene, "deviceRoleChooserView");
        ASSERT_NE(chooser, nullptr);
        // The first card's title ("This is my own computer") is read whole, not cut short.
        ASSERT_NE(scene.find("roleCardTitle"), nullptr);
        EXPECT_FALSE(scene.find("roleCardTitle")->property("truncated").toBool());
        for (const char* role : {"personal", "family_child", "fleet"}) {
            ASSERT_TRUE(chooser->select(QString::fromLatin1(role)));
            // The first story fades in.
            saveScreen(scene.root.get(), QStringLiteral("role-chooser-%1-%2").arg(role, look), 250);
        }

        // The pairing form: an entry with its error, then the code with its link.
        ASSERT_TRUE(chooser->select("family_child"));
        chooser->continueChoice();
        auto* pairing = modelOf<FamilyChildLoginFormModel>(scene, "familyChildLoginForm");
        ASSERT_NE(pairing, nullptr);
        EXPECT_FALSE(scene.find("roleContinueButton")->isVisible());
        pairing->setChildName(QStringLiteral("Mia"));
        pairing->setPin(QStringLiteral("482913"));
        // One digit short of the PIN above, so asking for a code must stop at the validation
        // message.
        pairing->setPinAgain(QStringLiteral("48291"));
        pairing->getCode();
        EXPECT_EQ(pairing->errorMessage(), pairing->validationMessage());
        // Needed beside the comparison above, which two empty strings would also pass.
        EXPECT_FALSE(pairing->errorMessage().isEmpty());
        saveScreen(scene.root.get(), QStringLiteral("pairing-entry-error-%1").arg(look), 50);
        pairing->setPinAgain(QStringLiteral("482913"));
        pairing->getCode();
        ASSERT_TRUE(eventually([&] { return pairing->hasCode(); }));
        EXPECT_TRUE(scene.find("verificationLink")->property("font").value<QFont>().underline());
        saveScreen(scene.root.get(), QStringLiteral("pairing-waiting-%1").arg(look), 50);
        // Pressing the card again closes the form and ends its wait.
        ASSERT_TRUE(chooser->select("family_child"));
        // The form goes away some time after the press. Without this wait the next lookup, which
        // goes by item name, could return the model of the form being closed.
        ASSERT_TRUE(eventually([&] { return scene.find("familyChildLoginForm") == nullptr; }));

        // A verification address on another host is shown as text only.
        org.answerNext(QStringLiteral("/api/v1/pairing/device-code"), 200,
                       R"({"code":"K7Q2XP","verification_url":"https://pair.example.net/link","expires_in":600,
                           "mint_secret":"m","interval":5})");
        chooser->continueChoice();
        // Looked up again because the earlier pointer belonged to the form that was closed.
        pairing = modelOf<FamilyChildLoginFormModel>(scene, "familyChildLoginForm");
        ASSERT_NE(pairing, nullptr);
        pairing->setChildName(QStringLiteral("Mia"));
        pairing->setPin(QStringLiteral("482913"));
        pairing->setPinAgain(QStringLiteral("482913"));
        pairing->getCode();
        ASSERT_TRUE(eventually([&] { return pairing->hasCode(); }));
        // The code is still accepted and only the link is refused: hasCode() turns true while the
        // link stays empty and the text loses its underline.
        EXPECT_TRUE(pairing->verificationLink().isEmpty());
        EXPECT_FALSE(scene.find("verificationLink")->property("font").value<QFont>().underline());
        saveScreen(scene.root.get(), QStringLiteral("pairing-link-refused-%1").arg(look), 50);

        // The enrolment form in each phase.
        ASSERT_TRUE(chooser->select("fleet"));
        chooser->continueChoice();
        auto* enrol = modelOf<FleetEnrollFormModel>(scene, "fleetEnrollForm");
        ASSERT_NE(enrol, nullptr);
        // Five Arabic-Indic digits, 48291, show a partly typed code in digits other than Latin
        // ones.
        enrol->setCode(QStringLiteral("٤٨٢٩١"));
        saveScreen(scene.root.get(), QStringLiteral("enrol-code-entry-%1").arg(look), 50);

        HeldAnswer preview;
        org.override(QStringLiteral("/api/v1/enroll/preview"), [&](const FakeOrgService::Request&) {
            return preview.hold(FakeOrgService::Answer::json(200, QJsonObject{{"org", QJsonObject{{"name", "Northfield School"}}}}));
        });
        enrol->setCode(orgCode);
        enrol->checkCode();
        // Waiting for the request to arrive guarantees that the picture shows the checking phase,
        // as the answer cannot come before the release below.
        ASSERT_TRUE(eventually([&] { return preview.received.load(); }));
        saveScreen(scene.root.get(), QStringLiteral("enrol-checking-%1").arg(look), 50);
        preview.release = true;
        ASSERT_TRUE(eventually([&] { return enrol->phase() == FleetEnrollFormModel::Phase::confirming; }));
        saveScreen(scene.root.get(), QStringLiteral("enrol-confirming-%1").arg(look), 50);

        // A refusal for want of seats comes back to the confirming page with its message. The
        // invalid code further down goes back to code entry instead, as another code is needed
        // there.
        org.answerNext(QStringLiteral("/api/v1/enroll/redeem"), 403, R"({"error":"seat_limit"})");
        enrol->setPersonName(QStringLiteral("Sam Lee"));
        enrol->join();
        ASSERT_TRUE(eventually([&] { return enrol->phase() == FleetEnrollFormModel::Phase::confirming; }));
        EXPECT_EQ(enrol->errorMessage(), orgEnrollErrorText(OrgEnrollError::seatLimit));
        saveScreen(scene.root.get(), QStringLiteral("enrol-confirming-error-%1").arg(look), 50);

        HeldAnswer redeem;
        org.override(QStringLiteral("/api/v1/enroll/redeem"), [&](const FakeOrgService::Request&) {
            return redeem.hold(FakeOrgService::Answer::json(404, QJsonObject{{"error", "invalid_code"}}));
        });
        enrol->join();
        ASSERT_TRUE(eventually([&] { return redeem.received.load(); }));
        saveScreen(scene.root.get(), QStringLiteral("enrol-joining-%1").arg(look), 50);
        redeem.release = true;
        ASSERT_TRUE(eventually([&] { return enrol->phase() == FleetEnrollFormModel::Phase::enteringCode; }));
        saveScreen(scene.root.get(), QStringLiteral("enrol-entry-error-%1").arg(look), 50);
        // The handler refers to the local held answer, so it is removed before that goes out of
        // scope at the end of the loop body.
        org.clearOverride(QStringLiteral("/api/v1/enroll/redeem"));

        // A code that names its person.
        org.override(QStringLiteral("/api/v1/enroll/preview"), [](const FakeOrgService::Request&) {
            // The person object beside the organisation is what brings up the person line checked
            // below.
            return FakeOrgService::Answer::json(200, QJsonObject{{"org", QJsonObject{{"name", "Northfield School"}}},
                                                                 {"person", QJsonObject{{"id", "p-1"}, {"name", "Ana Ruiz"}}}});
        });
        // The code is not set again: the failed attempt left it in the form.
        enrol->checkCode();
        ASSERT_TRUE(eventually([&] { return enrol->phase() == FleetEnrollFormModel::Phase::confirming; }));
        EXPECT_TRUE(scene.find("enrolPersonLine")->isVisible());
        saveScreen(scene.root.get(), QStringLiteral("enrol-confirming-person-%1").arg(look), 50);
        org.clearOverride(QStringLiteral("/api/v1/enroll/preview"));
        ASSERT_TRUE(chooser->select("personal"));
    }
}

TEST_F(RoleScreens, AChildsMacOffersOnlyPairingAndTheParentsPin)
{
    // Stored before any scene is built, and kept by the fixture, so the chooser opens already held
    // in each look.
    ASSERT_TRUE(roleState->setRole(DeviceRole::familyChild));
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene scene(chooserScene("DeviceRoleChooserView"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        auto* chooser = modelOf<DeviceRoleChooserModel>(scene, "deviceRoleChooserView");
        ASSERT_NE(chooser, nullptr);
        EXPECT_FALSE(scene.find("roleCard_personal")->isEnabled());
        EXPECT_TRUE(scene.find("roleCard_family_child")->isEnabled());
        EXPECT_NE(scene.find("roleParentPin"), nullptr);
        saveScreen(scene.root.get(), QStringLiteral("role-chooser-held-%1").arg(look), 250);
    }
}

TEST_F(RoleScreens, TheSignInCardChoosesThenContinuesInTheBrowser)
{
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene scene(chooserScene("SignInRoleSheet"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        auto* sheet = modelOf<SignInRoleSheetModel>(scene, "signInRoleSheet");
        ASSERT_NE(sheet, nullptr);
        saveScreen(scene.root.get(), QStringLiteral("sign-in-sheet-choosing-%1").arg(look), 250);
        auto* chooser = modelOf<DeviceRoleChooserModel>(scene, "deviceRoleChooserView");
        ASSERT_NE(chooser, nullptr);
        // Nothing was selected first, so continuing takes the choice the chooser starts with,
        // "personal".
        chooser->continueChoice();
        EXPECT_EQ(sheet->chosen(), "personal");
        EXPECT_TRUE(scene.find("signInBrowserText")->isVisible());
        saveScreen(scene.root.get(), QStringLiteral("sign-in-sheet-browser-%1").arg(look), 50);
        // The browser sign-in ends without an account: the chooser comes back.
        emit browser.ended();
        // The model clears its choice once the coroutine resumes, and the view is created again
        // after that, so each is waited for separately.
        ASSERT_TRUE(eventually([&] { return sheet->chosen().isEmpty(); }));
        ASSERT_TRUE(eventually([&] { return scene.find("deviceRoleChooserView") != nullptr; }));
    }
}

#include "RoleScreensTest.moc"
