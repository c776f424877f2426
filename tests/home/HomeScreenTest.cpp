/*
 * Loads the home page's QML into a window and checks what a person would see and click there,
 * against models backed by simulated services. The scene tests share one order: prepare a world,
 * install its environment through the static setEnvironment(), create the scene, let pending work
 * settle, then find items by object name. The installed environments are shared by whole classes
 * and refer to a test's locals, so each test puts an empty one back before those locals go. The
 * last test builds no scene: it scans the QML files in the resources for text keys.
 */
#include "GuardsWorld.h"
#include "HomeWorld.h"

#include "home/GuardEditorEnvironment.h"
#include "home/RiskyWordEditorModel.h"
#include "home/VpnAllowedAppsEditorModel.h"
#include "home/SafeInternetStatusCardModel.h"
#include "account/SignInRoute.h"
#include "lock/PinGate.h"

#include "support/AnimationClock.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

// The page under test with its surroundings: the language wrapper around everything, a pass banner
// that is active from the start, and the host last, so that sheets stack above both. The object
// names "home" and "banner" are the handles for lookups. HomeView gets no model here, which is why
// an environment must be installed before this text is loaded.
const QByteArray homeScene = R"(
    import VeskRuzav.Home
    Window {
        width: 860; height: 1180; visible: true
        color: Theme.isDark ? "#141415" : "#f6f6f7"
        AppLanguageModifier {
            anchors.fill: parent
            Item {
                anchors.fill: parent
                HomeView { objectName: "home"; anchors.fill: parent }
                EmergencyPassBanner { objectName: "banner"; x: 20; y: parent.height - 60; width: 400; active: true; timeText: "12:34" }
                MacModalHost { anchors.fill: parent }
            }
        }
    })";

} // namespace

// The home screen for each role, in English, Arabic and dark, made the way the shell makes it (its
// model from the installed environment), without a QML warning: the share and support buttons only on
// a personal Mac, the "Protection" section's cards by role and pass decision, the uninstall card behind
// the parent's lock on a locked child's Mac; then the level choice over it.
TEST(HomeScreen, RendersForEveryRoleAndLook)
{
    using namespace std::chrono_literals;
    // The last two columns are compared only with zero: 2 and 1 both mean that the card must be
    // present, 0 that it must be absent. The child row has an active pass and still expects
    // neither card, so the role outweighs the pass decision there.
    const struct {
        const char* name;
        DeviceRole role;
        EmergencyPassManager::State pass;
        int pinCards;
        int passCards;
    } roles[] = {
        {"personal", DeviceRole::personal, EmergencyPassManager::State::Idle, 2, 1},
        {"fleet", DeviceRole::fleet, EmergencyPassManager::State::Unavailable, 1, 0},
        {"child", DeviceRole::familyChild, EmergencyPassManager::State::Active, 0, 0},
    };
    for (const auto& r : roles) {
        for (const QString look : {"en", "ar", "dark"}) {
            SCOPED_TRACE(std::string(r.name) + " " + look.toStdString());
            // Declared outside the inner block, so the check after that block also covers warnings
            // raised while the scene and its worlds are being destroyed.
            QmlWarningGuard warnings;
            {
                // Language and appearance are set on the kit before the scene is created, so the
                // page is built in the look under test rather than switched to it afterwards.
                KitTestEnvironment kit;
                if (look == "ar")
                    kit.language->setSelectedLanguage(QStringLiteral("ar"));
                if (look == "dark")
                    AppAppearance::save(AppAppearance::dark);
                // Declared before the scene, and therefore destroyed after it: the page's model
                // uses this world's services for as long as the scene lives.
                HomeWorld w;
                w.setRole(r.role);
                w.pass = r.pass;
                // Denied for each role, so the notification warning is expected on the page
                // whatever the role is.
                w.notifications = platform::NotificationAuthorization::denied;
                w.install(ProtectionLevel::strong);
                // Has to come before the scene, because the page takes its model's environment
                // while it is being created.
                HomeModel::setEnvironment(w.environment());

                // The sheets' slides and fades run on the test's clock.
                AnimationClock animations;
                KitScene scene(homeScene);
                ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
                // The stored configuration is loaded asynchronously. Until that load succeeds the
                // level reads as "none", and the "Strong Protection" check below would fail.
                HomeWorld::settle();
                QQuickItem* home = scene.find("home");
                ASSERT_NE(home, nullptr);
                auto* model = home->property("viewModel").value<HomeModel*>();
                ASSERT_NE(model, nullptr);
                EXPECT_EQ(model->selectedProtection(), "Strong Protection");

                const bool personal = r.role == DeviceRole::personal;
                // The share button may be missing altogether where it is not offered, hence the
                // null test. The support button is expected to exist for each role and merely be
                // hidden, so it is read directly.
                QQuickItem* share = scene.find("shareButton");
                EXPECT_EQ(share != nullptr && share->isVisible(), personal);
                EXPECT_EQ(scene.find("supportButton")->isVisible(), personal);
                EXPECT_TRUE(scene.find("notificationWarning")->isVisible());
                // Presence is the test here, not visibility: a card that the role does not get
                // must not be created at all.
                EXPECT_EQ(scene.find("protection_pin") != nullptr, r.pinCards > 0);
                EXPECT_EQ(scene.find("protection_emergencyPass") != nullptr, r.passCards > 0);
                ASSERT_NE(scene.find("protection_uninstall"), nullptr);
                EXPECT_EQ(scene.find("uninstallParentLock")->isVisible(), r.role == DeviceRole::familyChild);
                // The header is a translated text, so its wording is compared in the English look
                // alone; the dark look keeps to the structural checks.
                if (look == "en")
                    EXPECT_EQ(scene.find("protectionHeader")->property("text"), "Protection");
                saveScreen(scene.root.get(), QStringLiteral("home-%1-%2").arg(r.name, look));

                // "Allow" where the desktop has no settings to open: the warning says where to turn
                // notifications on instead.
                if (personal) {
                    // A refused opener still records the page it was asked for. One click
                    // therefore leaves exactly one entry in opened(), while the model learns that
                    // nothing opened and changes the message.
                    w.opener.setRefusing(true);
                    scene.click(scene.find("notificationWarningAllow"));
                    EXPECT_EQ(w.opener.opened(), QList{platform::DesktopSettingsPage::notifications});
                    ASSERT_TRUE(model->notificationSettingsUnavailable());
                    if (look == "en") {
                        EXPECT_TRUE(scene.find("notificationWarningMessage")
                                        ->property("text")
                                        .toString()
                                        .startsWith("Your desktop isn't showing notifications"));
                    }
                    saveScreen(scene.root.get(), QStringLiteral("home-notification-settings-missing-%1").arg(look));
                    w.opener.setRefusing(false);
                }

                // The level choice, where the role may open it: with Safe Internet on, only a personal
                // Mac may change the level.
                const bool opens = model->openLevelChoice();
                // A strong level is installed and in force. That locks the choice on the fleet
                // Mac, and the child's Mac has no parent's unlock, so openLevelChoice() returns
                // false for both.
                EXPECT_EQ(opens, r.role == DeviceRole::personal);
                // Moves the animation clock by hand past the sheet's entrance, so that the
                // screenshot shows it at rest. The same step after each closing keeps one sheet's
                // exit out of the next picture.
                animations.advance(350ms);
                if (opens && r.role == DeviceRole::personal) {
                    ASSERT_NE(scene.find("selectionTitle"), nullptr);
                    saveScreen(scene.root.get(), QStringLiteral("home-level-%1-%2").arg(r.name, look));
                }
                // Runs for the refused roles too, where the sheet is already closed and this
                // changes nothing.
                model->setShowProtectionSelectionSheet(false);
                animations.advance(350ms);

                // The cards' sheets as the page presents them: the risky-word group's sheet with its
                // word editor, then the share and support sheets where the role offers them.
                if (r.role == DeviceRole::personal) {
                    // The guards over their stores, the word and VPN guards on, with their editors.
                    GuardsWorld guards;
                    // Both guards are switched on and given one entry each, a custom word and an
                    // allowed app, so that their editors have content: the loop below looks for
                    // the first word chip and for the app chips.
                    guards.services.preferences.setRuzavEnabled(QStringLiteral("risky_word_block"), true);
                    guards.services.preferences.setRuzavEnabled(QStringLiteral("group_block_vpn_tor"), true);
                    guards.services.riskyWordSettings.addUserCustomRiskyWord(QStringLiteral("doomscroll"));
                    guards.services.preferences.setUserVpnAllowedApps({QStringLiteral("com.example.WorkVPN")});
                    RuzavCatalog::setEnvironment(guards.env);
                    // The gate, the editor environment and the guards world are locals of this
                    // block, and the editors hold raw pointers to them. The three environments are
                    // emptied at the end of the block because the scene outlives it.
                    PinGate editorGate(&guards.pins);
                    GuardEditorEnvironment editors;
                    editors.preferences = &guards.services.preferences;
                    editors.riskyWords = &guards.services.riskyWordSettings;
                    editors.roles = &guards.roles;
                    editors.pinGate = &editorGate;
                    editors.defaultCenter = &guards.t->defaultCenter();
                    // Stands in for the lookup of installed apps: the name is the last
                    // dot-separated part of the identifier, so "com.example.WorkVPN" is shown as
                    // "WorkVPN" on any machine, whether or not such an app exists.
                    editors.appInfo = [](const QString& id) -> std::optional<InstalledApps::Info> {
                        return InstalledApps::Info{id.section('.', -1), std::nullopt};
                    };
                    editors.lockCaption = [] { return QStringLiteral("Set by your organisation"); };
                    VpnAllowedAppsEditorModel::setEnvironment(editors);
                    RiskyWordEditorModel::setEnvironment(editors);
                    const struct {
                        const char* group;
                        const char* editorPart; // shown only with the group's editor in place
                    } sheets[] = {{"riskyWords", "riskyWordChip_0"}, {"vpnAndTor", "vpnChips"}};
                    for (const auto& sheet : sheets) {
                        const QString group = QString::fromLatin1(sheet.group);
                        model->tapCard(group);
                        animations.advance(350ms);
                        // Two separate conditions: the cover is presented, and the part that
                        // belongs to this group's editor is visible in it. A sheet that opened
                        // without its editor would pass the first and fail the second.
                        EXPECT_TRUE(scene.find("groupCover")->property("isPresented").toBool()) << sheet.group;
                        QQuickItem* editor = scene.find(sheet.editorPart);
                        EXPECT_TRUE(editor != nullptr && editor->isVisible()) << sheet.editorPart;
                        saveScreen(scene.root.get(), QStringLiteral("home-guards-%1-%2").arg(group, look));
                        // An empty group closes the sheet. It is closed before the next card is
                        // tapped, so each group is seen opening from the bare page.
                        model->setRuzavSheetGroup(QString());
                        animations.advance(350ms);
                    }
                    RuzavCatalog::setEnvironment({});
                    VpnAllowedAppsEditorModel::setEnvironment({});
                    RiskyWordEditorModel::setEnvironment({});
                    // Share and support are opened one after the other, each closed and animated
                    // away first, so that neither appears in the other's screenshot.
                    model->share();
                    animations.advance(350ms);
                    saveScreen(scene.root.get(), QStringLiteral("home-share-%1").arg(look));
                    model->setShowShareSheet(false);
                    animations.advance(350ms);
                    model->openSupport();
                    animations.advance(350ms);
                    saveScreen(scene.root.get(), QStringLiteral("home-support-%1").arg(look));
                    model->setShowWhatsAppSupport(false);
                    animations.advance(350ms);
                }
                // Drops the environment while the world it came from is still alive, so the next
                // look starts with none installed.
                HomeModel::setEnvironment({});
            }
            EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
        }
    }
}

// The status card offers a step only where the home screen would act on it: the card shows the home
// screen's level lock, including the cases the card cannot see itself (a locked child's Mac that does not
// filter; a stored level whose first status load failed).
TEST(HomeScreen, TheStatusCardOffersOnlyWhatTheLevelLockAllows)
{
    // Each row settles the lock by a different route. The personal Mac is free with or without a
    // configuration; the fleet Mac is locked because a state that could not be loaded counts as
    // filtering; the child's Mac is locked by its role even though nothing is installed.
    const struct {
        const char* name;
        DeviceRole role;
        bool installed;
        bool failFirstLoad;
        bool locked;
    } cases[] = {
        {"personal, on", DeviceRole::personal, true, false, false},
        {"personal, off", DeviceRole::personal, false, false, false},
        {"fleet, first load failed", DeviceRole::fleet, true, true, true},
        {"locked child, off", DeviceRole::familyChild, false, false, true},
    };
    QmlWarningGuard warnings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KitTestEnvironment kit;
        HomeWorld w;
        w.setRole(c.role);
        if (c.installed)
            w.install(ProtectionLevel::strong);
        // The failure is armed before the scene exists, so that it meets the first load the page
        // makes.
        if (c.failFirstLoad)
            w.t->simulatedDnsSettingsManager().failNext(platform::SimulatedDnsSettingsManager::Operation::load,
                                               platform::dnsSettingsErrors::invalid(QStringLiteral("Load failed")));
        HomeModel::setEnvironment(w.environment());
        // A scope guard, so the environment is cleared even when an ASSERT leaves the test early.
        // Its place between the world and the scene fixes the order of teardown: scene first, then
        // the environment, then the world.
        const auto reset = qScopeGuard([] { HomeModel::setEnvironment({}); });
        KitScene scene(homeScene);
        ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
        HomeWorld::settle();
        auto* model = scene.find("home")->property("viewModel").value<HomeModel*>();
        ASSERT_NE(model, nullptr);
        // The element named card_status is a holder; the card itself is its "item". The search for
        // statusAction below starts from that card, so it cannot pick up an item elsewhere on the
        // page.
        QQuickItem* card = qobject_cast<QQuickItem*>(scene.find("card_status")->property("item").value<QObject*>());
        ASSERT_NE(card, nullptr);
        auto* cardModel = card->property("model").value<SafeInternetStatusCardModel*>();
        ASSERT_NE(cardModel, nullptr);

        // The page's model decides and the card's model repeats the decision. Checking both shows
        // that the lock reached the card, and was not merely worked out by the page.
        EXPECT_EQ(model->isLevelLocked(), c.locked);
        EXPECT_EQ(cardModel->isLocked(), c.locked);
        EXPECT_EQ(KitScene::findItem(card, QStringLiteral("statusAction"))->isVisible(), !c.locked);
        // The card is clicked in the locked cases as well: hiding the action is not enough, the
        // tap itself must leave the level choice closed.
        scene.click(card);
        HomeWorld::settle();
        EXPECT_EQ(model->showProtectionSelectionSheet(), !c.locked);
        model->setShowProtectionSelectionSheet(false);

        // A parent's unlock lifts the lock on the child's Mac, and the card follows at once.
        if (c.role == DeviceRole::familyChild) {
            // There is no settle() between the unlock and the checks, so the card has to follow
            // synchronously, without a new status load.
            w.setRole(DeviceRole::familyChild, true);
            EXPECT_FALSE(cardModel->isLocked());
            EXPECT_TRUE(KitScene::findItem(card, QStringLiteral("statusAction"))->isVisible());
        }
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

// Signed out on a personal Mac nothing is enforced: the page says so above the cards, a guard the user
// switched on says it is not enforced, and both lead to the sign-in. Signing in takes the notice away.
TEST(HomeScreen, SignedOutThePageSaysNothingIsEnforcedAndLeadsToSignIn)
{
    // Counts the requests over all three looks. The installed route refers to this local, so the
    // guard below removes the route before the counter goes out of scope.
    int requests = 0;
    SignInRoute::install([&requests] { ++requests; });
    const auto uninstall = qScopeGuard([] { SignInRoute::install({}); });
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            if (look == "ar")
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (look == "dark")
                AppAppearance::save(AppAppearance::dark);
            GuardsWorld guards(DeviceRole::personal, false);
            // Without a guard that the user switched on, the reels card would have nothing to
            // report as not enforced, and no sign-in button to click.
            guards.set("user_enabled_guards", QStringList{"youtube_shorts"});
            RuzavCatalog::setEnvironment(guards.env);
            HomeWorld w;
            HomeEnvironment environment = w.environment();
            // Joins the two worlds: the page asks the guards world whether blocking is active, so
            // the notice and the cards depend on the same sign-in. The override must be in place
            // before the environment is installed.
            environment.isBlockingActive = [&guards] { return guards.services.blockListManager.isBlockingActive(); };
            HomeModel::setEnvironment(environment);
            const auto reset = qScopeGuard([] {
                HomeModel::setEnvironment({});
                RuzavCatalog::setEnvironment({});
            });

            KitScene scene(homeScene);
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            HomeWorld::settle();
            auto* model = scene.find("home")->property("viewModel").value<HomeModel*>();
            ASSERT_NE(model, nullptr);
            QQuickItem* notice = scene.find("signInNotice");
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(notice->isVisible());
            QQuickItem* reels = qobject_cast<QQuickItem*>(scene.find("card_reelsAndShorts")->property("item").value<QObject*>());
            ASSERT_NE(reels, nullptr);
            EXPECT_TRUE(KitScene::findItem(reels, QStringLiteral("ruzavSignIn"))->isVisible());
            if (look == "en") {
                EXPECT_EQ(scene.find("signInNoticeMessage")->property("text"),
                          "Nothing is enforced because no account is signed in on this device.");
                EXPECT_EQ(KitScene::findItem(reels, QStringLiteral("ruzavPillLabel"))->property("text"), "Not enforced");
            }
            // No animation clock is installed in this test, so real time has to pass before the
            // screenshot.
            QTest::qWait(50);
            saveScreen(scene.root.get(), QStringLiteral("home-signed-out-%1").arg(look));

            // The counter is not reset between looks, so the check is relative: the first look
            // takes it from 0 to 2, the second from 2 to 4, the third from 4 to 6.
            const int before = requests;
            scene.click(scene.find("signInNoticeButton"));
            // This button lies inside a card that is itself clickable. The click must be used up
            // by the button; if it also reached the card, the guard sheet would open, which the
            // sheet group check would show.
            scene.click(KitScene::findItem(reels, QStringLiteral("ruzavSignIn")));
            EXPECT_EQ(requests, before + 2);
            EXPECT_EQ(model->ruzavSheetGroup(), "") << "the card's sign-in does not open the guard sheet";

            guards.signIn(true);
            // The blocking state is refreshed before the notification is posted, so a listener
            // that reads it again finds the signed-in value. The post goes to the home world's
            // center, since the page was built from that world.
            guards.services.blockListManager.refreshBlockingActive();
            w.t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
            HomeWorld::settle();
            EXPECT_FALSE(notice->isVisible());
            EXPECT_FALSE(KitScene::findItem(reels, QStringLiteral("ruzavSignIn"))->isVisible());
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}

// The texts a person reads on the home screen name the product "Vesk Redav", in every language, never
// by the name its code and files carry.
TEST(HomeScreen, NamesTheProductAsItsUsersKnowIt)
{
    for (const QString language : {"en", "ar"}) {
        SCOPED_TRACE(language.toStdString());
        KitTestEnvironment kit;
        kit.language->setSelectedLanguage(language);
        HomeWorld w;
        w.setRole(DeviceRole::personal);
        // Brings the notification warning onto the page, so its text is among those examined.
        w.notifications = platform::NotificationAuthorization::denied;
        w.install(ProtectionLevel::strong);
        HomeModel::setEnvironment(w.environment());
        {
            // The inner block ends the scene before the environment is cleared below it.
            KitScene scene(homeScene);
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            HomeWorld::settle();
            QStringList texts;
            // A std::function rather than a plain lambda variable, because the body calls itself
            // by name for the children.
            const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
                const QVariant text = item->property("text");
                // Visibility in Qt Quick includes the parents, so texts under a hidden item are
                // skipped although the walk still enters it. Items without a text property yield
                // an invalid variant and fail the type test.
                if (item->isVisible() && text.typeId() == QMetaType::QString && !text.toString().isEmpty())
                    texts << text.toString();
                for (QQuickItem* child : item->childItems())
                    collect(child);
            };
            collect(scene.root->contentItem());
            // With no texts collected, the search for the internal name would succeed without
            // having examined anything.
            ASSERT_FALSE(texts.isEmpty());
            // The match ignores case but needs the two words joined, so the public name, written
            // with a space, is never caught by it.
            const QStringList internal = texts.filter(QStringLiteral("VeskRuzav"), Qt::CaseInsensitive);
            EXPECT_TRUE(internal.isEmpty()) << internal.join('\n').toStdString();
            EXPECT_FALSE(texts.filter(QStringLiteral("Vesk Redav")).isEmpty()) << texts.join('\n').toStdString();
        }
        HomeModel::setEnvironment({});
    }
}

// Every text key the area's QML names has its English and Arabic entry.
TEST(HomeScreen, EveryKeyHasItsTranslations)
{
    QSet<QString> keys;
    // Captures the key of a call whose sole argument is a string literal: qsTrId("Protection")
    // yields Protection. The second alternative steps over a backslash and the character after it,
    // so an escaped quote does not end the key early.
    const QRegularExpression literal(QStringLiteral(R"re(qsTrId\("((?:[^"\\]|\\.)+)"\))re"));
    int files = 0;
    // Walks the QML compiled into the test's resources, subfolders included, so the result does
    // not depend on the working directory.
    QDirIterator it(QStringLiteral(":/qt/qml/VeskRuzav/Home"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile qml(it.next());
        if (!qml.open(QIODevice::ReadOnly))
            continue;
        ++files;
        for (auto m = literal.globalMatch(QString::fromUtf8(qml.readAll())); m.hasNext();)
            keys << m.next().captured(1);
    }
    // Keeps the test from passing on nothing: a wrong resource path or a pattern that stopped
    // matching would leave the key set empty, and an empty set has no missing translations.
    EXPECT_GT(files, 10);
    EXPECT_TRUE(keys.contains("Protection"));
    const QStringList missing = missingEnglishOrArabic(keys);
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}
