// The profile screen in its states, its sheets, the sign-out alerts and the parent's prompt, in English,
// Arabic and dark, failing on any QML warning.
#include "profile/AccountDeletionPage.h"
#include "profile/ProfileRowActions.h"
#include "profile/ProfileViewModel.h"

#include "ProfileTestHelpers.h"
#include "ProfileWorld.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The lookups below go by object name, so "profile" here is what actionsOf() relies on.
// MacModalHost comes after ProfileView among the same parent's children, so it stacks above the
// profile and what it shows covers the rows.
const QByteArray scene = R"(import VeskRuzav.Profile
Window {
    width: 760; height: 900; visible: true
    color: Theme.appBackground
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            ProfileView { objectName: "profile"; anchors.fill: parent }
            MacModalHost { anchors.fill: parent }
        }
    }
}
)";

// The profile's environments over a world, installed while it lives.
struct Installed {
    // The environments hold raw pointers into the world, so a test declares the world first, then
    // Installed, then the scene. Locals are destroyed in reverse order: the scene goes while its
    // environments are still installed, and the world goes last.
    explicit Installed(ProfileWorld& w)
    {
        ProfileViewModel::Environment view;
        view.account = &w.account;
        view.roleState = &w.roleState;
        view.standardDefaults = &w.platform->standardDefaults();
        view.shortVersion = QStringLiteral("2.4.1");
        view.buildVersion = QStringLiteral("311");
        ProfileViewModel::setSharedEnvironment(view);
        ProfileRowActions::setSharedEnvironment(w.rowEnvironment());
    }
    ~Installed()
    {
        // Both shared environments outlive a single test round, so they are emptied here.
        // Otherwise the next round, or a view model built without an environment, would find
        // pointers into a world that is gone.
        ProfileViewModel::setSharedEnvironment(std::nullopt);
        ProfileRowActions::setSharedEnvironment(std::nullopt);
    }
};

// Takes the row actions the running view itself holds, so that activating a row here changes the
// sheets and alerts of that scene. The view is dereferenced unchecked, so call this only once the
// scene's root has been asserted.
ProfileRowActions* actionsOf(KitScene& s)
{
    return s.find("profile")->property("actions").value<ProfileRowActions*>();
}

int rowsIn(KitScene& s, const char* card)
{
    int rows = 0;
    // The lambda calls itself, which needs a named std::function captured by reference. It walks
    // the whole subtree of visual children and counts by name prefix alone, so a row that is
    // present but hidden counts too.
    std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
        if (item->objectName().startsWith("profileRow_"))
            ++rows;
        for (QQuickItem* child : item->childItems())
            count(child);
    };
    count(s.find(card));
    return rows;
}

} // namespace

TEST(ProfileScreens, EachRoleAndAccountInEveryLook)
{
    // Expected rows and cards for each state. Signing in on a personal device takes the second
    // card from 8 rows to 10 and swaps the prompt for the profile card; the referral card is for
    // the signed-in personal state alone.
    const struct {
        const char* name;
        DeviceRole role;
        bool signedIn;
        int contact, others;
        bool prompt, card, referral;
    } states[] = {
        {"signed-out", DeviceRole::personal, false, 5, 8, true, false, false},
        {"personal", DeviceRole::personal, true, 5, 10, false, true, true},
        {"child", DeviceRole::familyChild, true, 4, 6, false, true, false},
        {"fleet", DeviceRole::fleet, true, 4, 5, false, true, false},
    };
    // One guard spans all twelve rounds (three looks by four states) and is read once after the
    // loops, so a warning from any scene fails the test, including one raised while a scene is
    // torn down.
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        for (const auto& st : states) {
            SCOPED_TRACE(look.toStdString() + " " + st.name);
            // A fresh kit each round keeps the language and the dark setting of one look out of
            // the next. The look is applied before the scene is built, so the first frame already
            // has it.
            KitTestEnvironment kit;
            applyLook(kit, look);
            ProfileWorld w(st.role, st.signedIn);
            // Set for every role, not only fleet, so the row counts show that a stored
            // organisation name does not by itself change a personal or child profile.
            w.platform->standardDefaults().set(QString(StorageKeys::managedOrgName), QStringLiteral("Acme School"));
            Installed installed(w);
            KitScene s(scene);
            ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
            EXPECT_EQ(rowsIn(s, "contactCard"), st.contact);
            EXPECT_EQ(rowsIn(s, "othersCard"), st.others);
            EXPECT_EQ(s.find("signInPrompt")->isVisible(), st.prompt);
            EXPECT_EQ(s.find("profileCard")->isVisible(), st.card);
            EXPECT_EQ(s.find("referralCardSlot")->isVisible(), st.referral);
            // Nothing here calls for a refresh, so the count shows that the view asked for one
            // when it appeared. It is a lower bound because the scene may show the view more than
            // once.
            EXPECT_GE(w.refreshes, 1);
            saveScreen(s.root.get(), QStringLiteral("profile-%1-%2").arg(st.name, look));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ProfileScreens, SheetsAlertsAndTheParentPrompt)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        KitTestEnvironment kit;
        applyLook(kit, look);
        {
            ProfileWorld w;
            Installed installed(w);
            KitScene s(scene);
            ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
            ProfileRowActions* rows = actionsOf(s);
            for (const char* sheet : {"language", "appearance", "whatsappSupport"}) {
                rows->activate(sheet);
                // Wrapping the name in QByteArray compares the characters; a plain == on two const
                // char* would compare addresses. The support sheet has no object name to wait for,
                // so it gets nullptr and is only pictured and closed.
                const char* shown = QByteArray(sheet) == "language"     ? "languageSelectionSheet"
                                    : QByteArray(sheet) == "appearance" ? "appearanceSelectionSheet"
                                                                        : nullptr;
                // The sheet need not exist when activate() returns, so this runs the event loop
                // until the name can be found or the wait times out.
                if (shown)
                    EXPECT_TRUE(QTest::qWaitFor([&] { return s.find(shown) != nullptr; })) << sheet;
                saveScreen(s.root.get(), QStringLiteral("profile-sheet-%1-%2").arg(sheet, look));
                rows->closeSheet();
            }
            // The row environment reads this member through a lambda at each call, so changing it
            // takes effect on the next activate() without installing anything again. Armed
            // protection refuses the sign-out; the same row with protection off, further down,
            // asks for confirmation.
            w.protectionState = ProfileRowActions::ProtectionState::armed;
            rows->activate("logout");
            EXPECT_TRUE(s.find("uninstallBlockedAlert")->isVisible());
            saveScreen(s.root.get(), QStringLiteral("profile-signout-refused-%1").arg(look));
            rows->dismissAlert();
            w.protectionState = ProfileRowActions::ProtectionState::off;
            rows->activate("logout");
            EXPECT_TRUE(s.find("signOutConfirmation")->isVisible());
            saveScreen(s.root.get(), QStringLiteral("profile-signout-confirm-%1").arg(look));
            rows->dismissAlert();
        }
        {
            // Signed out on a personal device is the state that shows the sign-in prompt, so its
            // button is there to be clicked.
            ProfileWorld w(DeviceRole::personal, false);
            Installed installed(w);
            KitScene s(scene);
            ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
            s.click(s.find("signInButton"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return s.find("signInRoleSheet") != nullptr; }));
            saveScreen(s.root.get(), QStringLiteral("profile-sheet-signin-%1").arg(look));
        }
        {
            ProfileWorld w(DeviceRole::familyChild);
            Installed installed(w);
            KitScene s(scene);
            ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
            // On a child's device the same row leads to the parent's entry first, and neither the
            // refusal nor the confirmation is expected yet.
            actionsOf(s)->activate("logout");
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.find("parentSignOutEntry") != nullptr; }));
            saveScreen(s.root.get(), QStringLiteral("profile-parent-pin-%1").arg(look));

            // The parent's PIN is accepted, but the child mode requires protection: the alert says so.
            w.protection.required = [&] { return w.roleState.role() != DeviceRole::personal; };
            w.protectionState = ProfileRowActions::ProtectionState::armed;
            // The unlock is adopted before parentUnlocked() is called, so the sign-out carries on
            // with the parent's token already in place.
            w.unlock.adopt(QStringLiteral("parent-token"), 930);
            actionsOf(s)->parentUnlocked();
            QQuickItem* refusal = s.find("childModeRequiredAlert");
            ASSERT_TRUE(refusal);
            EXPECT_TRUE(refusal->isVisible());
            // Protection is armed in both refusals, so the two alerts must be told apart: where
            // the mode requires protection, the general one stays hidden.
            EXPECT_FALSE(s.find("uninstallBlockedAlert")->isVisible());
            // These English texts are expected in the Arabic round as well, so the alert's title
            // and message properties must hold the source text and not its translation.
            EXPECT_EQ(refusal->property("title").toString(), "Uninstall Protection Active");
            EXPECT_EQ(refusal->property("message").toString(), "Child mode requires Uninstall Protection on this computer.");
            saveScreen(s.root.get(), QStringLiteral("profile-parent-refused-%1").arg(look));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
