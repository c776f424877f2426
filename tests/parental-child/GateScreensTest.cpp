/*
 * Loads the real QML screens and checks that a locked control on a child's Mac asks for the
 * parent's PIN and opens after a grant. A click opens the shared sheet, its entry model sends the
 * PIN to a local HTTP service, and a granted token unlocks the shared ParentUnlock that the
 * screens follow. The environments the screens read are global pointers to objects local to a
 * test, so they are set before a scene loads and cleared before those objects go. Most tests
 * repeat in English, Arabic and dark mode, and all of them require that QML printed no warnings.
 */
#include "parental-child/ChildPairingClient.h"
#include "parental-child/LockPinEntryModel.h"

#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "app/MainViewWorld.h"
#include "blocking/InstalledApps.h"
#include "blocking/OrgMindfulPause.h"
#include "home/HomeWorld.h"
#include "mindful-pause/MindfulPauseHomeViewModel.h"
#include "mindful-pause/MindfulScreensContext.h"

#include "support/Eventually.h"
#include "support/LocalHttpServer.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

#include <gtest/gtest.h>

namespace {

// A lock-PIN service that grants 15 minutes for "482913" and refuses every other PIN, and the prompt's
// environment over it for a paired child's Mac.
struct PinService {
    // Sets up both ends: the server that checks the PIN and the stored pairing data the prompt
    // works from. The platform, clock and unlock are kept by address, so they must outlive this
    // object; tests declare it after the world that owns them.
    PinService(platform::Platform& platform, platform::Clock& clock, ParentUnlock& unlock,
               std::chrono::milliseconds grantDelay = std::chrono::milliseconds(0))
    {
        server.route("POST", "/api/v1/pairing/delegate", [this, grantDelay](const LocalHttpServer::Request& request) {
            ++received;
            // A body that is not JSON or lacks the PIN yields an empty string here, so it is
            // refused like a wrong PIN.
            if (QJsonDocument::fromJson(request.body).object().value("lockPin").toString() != "482913")
                return LocalHttpServer::Response{401, "{}", "application/json"};
            // The delay holds back the grant alone; refusals are answered at once. Read as
            // seconds, 930 is fifteen and a half minutes, and the first test expects the sheet to
            // speak of 15.
            return LocalHttpServer::Response{200, R"({"token":"parent-token","expires_in":930})", "application/json",
                                             {}, grantDelay};
        });
        EXPECT_TRUE(server.start());
        // The record id and the credential below stand for a Mac that has already been paired.
        platform.standardDefaults().set(QString(StorageKeys::deviceRecordId), QStringLiteral("rec-1"));
        SessionTokenStore(platform.keychain(), StorageKeys::sessionService)
            .write(StorageKeys::pairingCredential, QStringLiteral("credential-1"));
        // The environment is global and its factory captures this object, asking for the server's
        // address each time a client is made, so it must not outlive the service.
        LockPinEntryModel::setSharedEnvironment(LockPinEntryModel::Environment{
            &platform.standardDefaults(), &platform.keychain(),
            [this, &clock] { return std::make_unique<ChildPairingClient>(clock, server.url()); }, &unlock});
    }
    ~PinService() { LockPinEntryModel::setSharedEnvironment(std::nullopt); }

    // Checks received so far (counted when they arrive, before any answer).
    std::atomic<int> received{0};
    // Declared after the counter so that it is destroyed first: its handler writes to the counter.
    LocalHttpServer server;
};

void applyLook(KitTestEnvironment& kit, const QString& look)
{
    // "dark" is not a language but a look, so it runs in English with the dark appearance saved;
    // "en" and "ar" are passed on as language codes.
    kit.language->setSelectedLanguage(look == "dark" ? QStringLiteral("en") : look);
    if (look == "dark")
        kit.appearance.save(AppAppearance::dark);
}

// Null when no sheet is open or when its model has another type, so callers assert the result
// before using it. The model belongs to the open sheet: fetch it again after reopening.
LockPinEntryModel* entryModel(KitScene& scene)
{
    QQuickItem* entry = scene.find("parentGateEntry");
    return entry ? entry->property("model").value<LockPinEntryModel*>() : nullptr;
}

// The mindful-pause screens' reading and writing over nothing recorded yet.
MindfulScreensContext::Core emptyMindfulCore()
{
    // Readers return empty results and writers do nothing, so the screen loads without any
    // recorded data and a test cannot change any.
    MindfulScreensContext::Core core;
    core.trackedApps = [] { return QStringList(); };
    core.totals = [](const std::optional<QString>&, const std::optional<QDateTime>&) { return MindfulPauseStats::Totals(); };
    core.totalsByApp = [] { return QHash<QString, MindfulPauseStats::Totals>(); };
    core.today = [] { return MindfulPauseRate::Today(); };
    core.forget = [](const QString&) {};
    core.removeGuarded = [](const QString&) {};
    core.isValidKey = [](const QString&) { return false; };
    core.creditMinutes = [](const QString&) { return 3; };
    core.resetOptions = [] {
        return QList<QPair<int, QString>>{{20, "Immediately"}, {30, "30 seconds"}, {60, "1 minute"},
                                          {300, "5 minutes"}, {900, "15 minutes"}};
    };
    // Answers with the first option offered above, so the choice shown is one that is in the list.
    core.nearestReset = [](double) { return 20; };
    core.storeReset = [](int) {};
    return core;
}

} // namespace

// A gated screen on a locked child's Mac: a tap asks for the PIN in the sheet; a wrong PIN is told, the
// right one closes the sheet and opens the content; when the unlock ends the content locks again.
TEST(ParentGate, ATapAsksForThePinAndAGrantOpensTheContent)
{
    // Lives outside the loop, so the check at the end covers the warnings of every look.
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        // A new world for each look, so an unlock granted in one pass cannot open the gate in the
        // next.
        MainViewWorld w(DeviceRole::familyChild);
        applyLook(w.kit, look);
        PinService service(w.platform.platform(), w.platform.clock(), w.unlock);
        // Declared last and so destroyed first, while the world and the PIN environment its items
        // use still exist.
        KitScene scene(R"(import VeskRuzav.App
Window {
    width: 720; height: 560; visible: true
    color: Theme.appBackground
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            ParentGate {
                objectName: "gate"
                anchors.fill: parent
                Rectangle {
                    objectName: "gatedContent"
                    anchors.fill: parent; anchors.margins: 40; radius: 20
                    color: Theme.palette(this).cardBackground
                    Text { anchors.centerIn: parent; text: "Settings"; color: Theme.palette(this).primaryLabel }
                }
            }
            MacModalHost { anchors.fill: parent }
        }
    }
}
)");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* gate = scene.find("gate");
        EXPECT_TRUE(gate->property("locked").toBool());
        // The lock disables the item that holds the content and not the content itself, so the
        // parent is the one to check.
        EXPECT_FALSE(scene.find("gatedContent")->parentItem()->isEnabled());
        saveScreen(scene.root.get(), QStringLiteral("parent-gate-locked-%1").arg(look));

        // A tap on empty space inside the gated area asks.
        scene.click(QPointF(60, 60));
        // The sheet appears through the event loop after the click, so the test waits for it
        // instead of looking once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("parentGateSheet") != nullptr; }));
        EXPECT_TRUE(gate->property("asking").toBool());
        QQuickItem* title = KitScene::findItem(scene.find("parentGateEntry"), "lockPinTitle");
        EXPECT_EQ(title->property("text").toString(),
                  look == "ar" ? QString::fromUtf8("للوالدين: أدخل رمز القفل") : QStringLiteral("Parent: enter the lock PIN"));
        EXPECT_EQ(scene.find("parentGateSheet")->width(), 360);
        // Lets the newly opened sheet settle before its entry is used and its picture saved.
        QTest::qWait(300);
        LockPinEntryModel* model = entryModel(scene);
        ASSERT_TRUE(model);
        model->setPin("111111");
        model->submit();
        // The answer comes over HTTP, so the message is read after the model stops being busy.
        ASSERT_TRUE(eventually([&] { return !model->busy(); }));
        EXPECT_EQ(model->errorMessage(), look == "ar" ? QString::fromUtf8("رمز القفل غير صحيح.")
                                                      : QStringLiteral("Wrong lock PIN."));
        saveScreen(scene.root.get(), QStringLiteral("parent-gate-sheet-%1").arg(look));

        // The same sheet and model take the second try: a refusal must leave the entry open for
        // another PIN.
        model->setPin("482913");
        model->submit();
        ASSERT_TRUE(eventually([&] { return !gate->property("locked").toBool(); }));
        EXPECT_FALSE(gate->property("asking").toBool());
        // The token in the service's answer has reached the world's own unlock, which is what
        // opened the gate.
        EXPECT_EQ(w.unlock.token(), QStringLiteral("parent-token"));
        // The sheet may still be leaving after the gate has opened, so its removal is waited for
        // separately.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.kit.presenter.count() == 0; }));
        EXPECT_TRUE(scene.find("gatedContent")->parentItem()->isEnabled());

        // The unlock ends: the content locks again without reopening the screen.
        w.unlock.lock();
        // Checked without a wait: the gate has to follow the unlock at once, with no event pass in
        // between.
        EXPECT_TRUE(gate->property("locked").toBool());
        // The next sheet tells the real length of the last unlock.
        scene.click(QPointF(60, 60));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("parentGateSheet") != nullptr; }));
        QQuickItem* subtitle = KitScene::findItem(scene.find("parentGateEntry"), "lockPinSubtitle");
        if (look != "ar")
            EXPECT_EQ(subtitle->property("text").toString(),
                      QStringLiteral("Unlocking lets you change this computer's settings for 15 minutes."));
        // Closing without a PIN must also end the asking state, or the gate would go on believing
        // that its sheet is open.
        scene.click(scene.find("parentGateSheetClose"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.kit.presenter.count() == 0; }));
        EXPECT_FALSE(gate->property("asking").toBool());
        // One wrong and one right PIN make two requests; opening and closing the second sheet
        // sends nothing.
        EXPECT_EQ(service.server.requests().size(), 2);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ParentGate, OnOtherMacsATapNeverAsks)
{
    QmlWarningGuard guard;
    // The lock depends on the role: a tap here must pass without a sheet although no parent unlock
    // has been granted.
    for (DeviceRole role : {DeviceRole::personal, DeviceRole::fleet}) {
        MainViewWorld w(role);
        KitScene scene(R"(import VeskRuzav.App
Window {
    width: 400; height: 300; visible: true
    Item {
        anchors.fill: parent
        ParentGate { objectName: "gate"; anchors.fill: parent; Item { anchors.fill: parent } }
        MacModalHost { anchors.fill: parent }
    }
}
)");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.click(QPointF(100, 100));
        // There is no event to wait for when nothing should happen, so a short fixed pause gives a
        // wrongly opened sheet time to show up.
        QTest::qWait(100);
        EXPECT_FALSE(scene.find("gate")->property("asking").toBool());
        EXPECT_EQ(w.kit.presenter.count(), 0);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Closing the sheet while the PIN is being checked leaves the Mac locked, even when the service grants.
TEST(ParentGate, ClosingTheSheetDuringTheCheckDropsTheGrant)
{
    QmlWarningGuard guard;
    MainViewWorld w(DeviceRole::familyChild);
    // The 400 ms delay keeps the check under way long enough to close the sheet in the middle of
    // it.
    PinService service(w.platform.platform(), w.platform.clock(), w.unlock, std::chrono::milliseconds(400));
    KitScene scene(R"(import VeskRuzav.App
Window {
    width: 720; height: 560; visible: true
    Item {
        anchors.fill: parent
        ParentGate { objectName: "gate"; anchors.fill: parent; Item { anchors.fill: parent } }
        MacModalHost { anchors.fill: parent }
    }
}
)");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    scene.click(QPointF(60, 60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("parentGateSheet") != nullptr; }));
    QTest::qWait(300);
    LockPinEntryModel* model = entryModel(scene);
    ASSERT_TRUE(model);
    model->setPin("482913");
    model->submit();
    // The count rises on arrival, before the delayed answer, so from here the service has accepted
    // the PIN but the model has not heard of it.
    ASSERT_TRUE(eventually([&] { return service.received == 1; }));
    ASSERT_TRUE(model->busy());
    scene.click(scene.find("parentGateSheetClose"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.kit.presenter.count() == 0; }));
    // Longer than the 400 ms delay, so a grant that was still going to be applied would have
    // landed before the checks below.
    QTest::qWait(600);
    EXPECT_FALSE(w.unlock.isUnlocked());
    EXPECT_TRUE(scene.find("gate")->property("locked").toBool());
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The home screen's locked gates (the status card and the uninstall card) open the same sheet.
TEST(HomeParentGates, ATapOnALockedCardAsksForThePin)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        // The two cards run in separate worlds, because the first grant would unlock the other
        // card too.
        for (const char* gateName : {"uninstallParentGateTap", "statusParentGateTap"}) {
            SCOPED_TRACE(look.toStdString() + " " + gateName);
            // Unlike the main-view world, the home world is used here with a separate kit, which
            // supplies the language, appearance and presenter.
            KitTestEnvironment kit;
            applyLook(kit, look);
            HomeWorld w;
            w.setRole(DeviceRole::familyChild);
            // HomeModel reads this global when the scene creates it, so it has to be in place
            // before the QML loads.
            HomeModel::setEnvironment(w.environment());
            PinService service(w.t.platform(), w.t.clock(), w.unlock);
            KitScene scene(R"(import VeskRuzav.Home
Window {
    width: 860; height: 1180; visible: true
    color: Theme.appBackground
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            HomeView { objectName: "home"; anchors.fill: parent }
            MacModalHost { anchors.fill: parent }
        }
    }
}
)");
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            HomeWorld::settle();
            QQuickItem* tap = scene.find(gateName);
            ASSERT_TRUE(tap);
            ASSERT_TRUE(tap->isVisible());
            scene.click(tap);
            ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("parentGateSheet") != nullptr; }));
            // Both cards open the same sheet, so one picture for each look is enough.
            if (QByteArray(gateName) == "uninstallParentGateTap") {
                QTest::qWait(300);
                saveScreen(scene.root.get(), QStringLiteral("home-parent-gate-%1").arg(look));
            }
            LockPinEntryModel* model = entryModel(scene);
            ASSERT_TRUE(model);
            model->setPin("482913");
            model->submit();
            ASSERT_TRUE(QTest::qWaitFor([&] { return kit.presenter.count() == 0; }));
            EXPECT_TRUE(w.roles.isParentUnlocked());
            // After the unlock the tap area may be hidden or gone, and either will do. It is
            // looked up again because the earlier pointer may no longer be valid.
            EXPECT_FALSE(scene.find(gateName) && scene.find(gateName)->isVisible());
            // The environment refers to this pass's world, so it is emptied before that world is
            // destroyed.
            HomeModel::setEnvironment({});
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The PIN and emergency-pass cards are not listed on a child's Mac; shown locked as the uninstall card is
// there, each is disabled under the lock and a tap on it asks for the PIN in the same sheet.
TEST(HomeParentGates, ALockedPinOrPassCardAsksForThePin)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        for (const char* gate : {"pin", "emergencyPass"}) {
            SCOPED_TRACE(look.toStdString() + " " + gate);
            KitTestEnvironment kit;
            applyLook(kit, look);
            HomeWorld w;
            // The role is personal so that these cards are listed at all; lockedChild in the QML
            // below then puts them under the lock.
            w.setRole(DeviceRole::personal);
            HomeModel::setEnvironment(w.environment());
            PinService service(w.t.platform(), w.t.clock(), w.unlock);
            KitScene scene(R"(import VeskRuzav.Home
Window {
    width: 860; height: 1180; visible: true
    color: Theme.appBackground
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            HomeView { objectName: "home"; anchors.fill: parent; lockedChild: true }
            MacModalHost { anchors.fill: parent }
        }
    }
}
)");
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            HomeWorld::settle();
            // The object name is the gate name plus a fixed ending, such as "pinParentGateTap".
            QQuickItem* tap = scene.find((QByteArray(gate) + "ParentGateTap").constData());
            ASSERT_TRUE(tap);
            ASSERT_TRUE(tap->isVisible());
            if (QByteArray(gate) == "pin") {
                QQuickItem* card = scene.find("pinSectionPill");
                ASSERT_TRUE(card);
                // The card is disabled while its tap area stays visible, so the click can reach
                // the lock and not the card.
                EXPECT_FALSE(card->isEnabled());
            }
            scene.click(tap);
            ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("parentGateSheet") != nullptr; }));
            EXPECT_TRUE(scene.find("home")->property("askingParent").toBool());
            // The tap reached the lock, not the card: nothing of the PIN's own opened.
            EXPECT_EQ(scene.find("pinSetupFlow"), nullptr);
            if (QByteArray(gate) == "pin") {
                QTest::qWait(300);
                saveScreen(scene.root.get(), QStringLiteral("home-pin-parent-gate-%1").arg(look));
            }
            scene.click(scene.find("parentGateSheetClose"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return kit.presenter.count() == 0; }));
            // The sheet is closed without a PIN, which has to reset the asking state and leave the
            // Mac without a PIN of its own.
            EXPECT_FALSE(scene.find("home")->property("askingParent").toBool());
            EXPECT_FALSE(w.pins.isPinSet());
            HomeModel::setEnvironment({});
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The mindful-pause screen on a locked child's Mac: its controls are disabled, a tap on each opens the
// lock-PIN sheet, and the parent's PIN closes it and opens the controls.
TEST(MindfulPauseParentGate, ATapOnALockedControlAsksForThePin)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        MainViewWorld w(DeviceRole::familyChild);
        applyLook(w.kit, look);
        PinService service(w.platform.platform(), w.platform.clock(), w.unlock);
        InstalledApps apps{InstalledApps::searchRoots(w.platform->paths()), w.platform->simulatedWorkspace(),
                           w.platform.clock()};
        OrgMindfulPause org{w.platform->standardDefaults(), w.platform.clock(), w.platform->defaultCenter()};
        // The role state passed last tells the screen whether this Mac is locked. The context is
        // built over local objects, so it must be gone from the shared pointer before they are.
        MindfulScreensContext context(emptyMindfulCore(), w.platform->standardDefaults(), w.platform->defaultCenter(),
                                      w.platform.clock(), org, apps, &w.roleState);
        MindfulScreensContext::setShared(&context);
        {
            // The inner block destroys the scene while the shared context is still set, so the
            // screen's items never outlive what they read from.
            KitScene scene(R"(import QtQuick
import VeskRuzav.MindfulPause
Window {
    width: 720; height: 900; visible: true
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            MindfulPauseHomeView { objectName: "mindful"; anchors.fill: parent }
            MacModalHost { anchors.fill: parent }
        }
    }
}
)");
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            auto* model = scene.find("mindful")->property("viewModel").value<MindfulPauseHomeViewModel*>();
            ASSERT_TRUE(model);
            // The tile may not exist right after loading, and the lookups below depend on it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("addTile") != nullptr; }));
            saveScreen(scene.root.get(), QStringLiteral("mindful-parent-gate-locked-%1").arg(look));

            // "reset" has to stay last: its pass leaves the loop with the sheet open, and the PIN
            // is entered into that sheet.
            for (const char* gate : {"addTile", "add", "howItWorks", "reset"}) {
                SCOPED_TRACE(gate);
                QQuickItem* tap = scene.find((QByteArray(gate) + "ParentGateTap").constData());
                ASSERT_TRUE(tap);
                ASSERT_TRUE(tap->isVisible());
                // The control is the first child of the item that also holds the tap area, so this
                // checks that the control under the tap is disabled.
                EXPECT_FALSE(tap->parentItem()->childItems().first()->isEnabled());
                scene.click(tap);
                ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("parentGateSheet") != nullptr; }));
                EXPECT_TRUE(model->property("askingParent").toBool());
                // A locked tap must not also do the control's own work, so neither the setup nor
                // the reset choice may open behind the sheet.
                EXPECT_FALSE(model->showSetup());
                EXPECT_FALSE(scene.find<QObject>("resetCover")->property("isPresented").toBool());
                if (QByteArray(gate) == "reset") {
                    QTest::qWait(300);
                    saveScreen(scene.root.get(), QStringLiteral("mindful-parent-gate-sheet-%1").arg(look));
                    // Leaves the sheet open on purpose; closing it here would leave no entry for
                    // the PIN below.
                    break;
                }
                scene.click(scene.find("parentGateSheetClose"));
                ASSERT_TRUE(QTest::qWaitFor([&] { return w.kit.presenter.count() == 0; }));
                // Has to be cleared before the next gate is tapped, or that pass could see the
                // asking state of this one.
                EXPECT_FALSE(model->property("askingParent").toBool());
            }

            // The parent's PIN closes the sheet and opens the controls.
            LockPinEntryModel* entry = entryModel(scene);
            // Null would mean that the loop did not leave its last sheet open.
            ASSERT_TRUE(entry);
            entry->setPin("482913");
            entry->submit();
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.kit.presenter.count() == 0; }));
            EXPECT_FALSE(model->property("askingParent").toBool());
            EXPECT_TRUE(model->canChangeSettings());
            // The tap area covers the control, so the test waits until it is hidden before
            // clicking what lies beneath.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !scene.find("resetParentGateTap")->isVisible(); }));
            EXPECT_TRUE(scene.find("resetRow")->isEnabled());
            // The tile that asked for the PIN before now opens the setup, which shows that the
            // click reaches the control itself.
            scene.click(scene.find("addTile"));
            EXPECT_TRUE(model->showSetup());
        }
        // Runs after the scene has gone and before the context does, so nothing is left pointing
        // at a destroyed context.
        MindfulScreensContext::setShared(nullptr);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
