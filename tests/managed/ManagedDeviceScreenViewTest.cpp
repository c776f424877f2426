/*
 * Runs the managed device card and screen in a QML window over an in-memory phone, checks what
 * they show and saves a picture of most states. Each test builds the fixture first, then the two
 * models over its context, then the scene, and hands the models to the window as properties.
 * Clicks go in through the items' object names; results are read back from the items, from the
 * models and from the policies the in-memory service was sent. QML warnings are gathered over the
 * whole test and must be none at its end.
 */
#include "ManagedDeviceScreenTestSupport.h"
#include "ui-kit/KitLooks.h"

#include "managed/ManagedDeviceCard.h"
#include "managed/ManagedDeviceScreen.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The Loader waits for both properties, so the card and the view are never created with a null
// model; setting just one of the two leaves the window without them.
constexpr const char* window = R"(
import QtQuick.Layouts
import VeskRuzav.Managed
Window {
    id: win
    width: 760; height: 640; visible: true
    color: Theme.appBackground
    property var screen: null
    property var card: null
    AppLanguageModifier { anchors.fill: parent
        Loader {
            anchors.fill: parent
            active: win.screen !== null && win.card !== null
            sourceComponent: Item { ColumnLayout {
                anchors.fill: parent
                anchors.leftMargin: 16; anchors.rightMargin: 16; anchors.topMargin: 16; anchors.bottomMargin: 32
                spacing: 16
                ManagedDeviceCard {
                    objectName: "card"
                    Layout.fillWidth: true
                    card: win.card
                }
                ManagedDeviceView {
                    objectName: "screen"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    screen: win.screen
                }
            } }
        }
    }
    MacModalHost { anchors.fill: parent }
})";

// A phone with two of its four setup steps open, a quick app block, a website always rule, the install
// block, location without permission, and a battery reading 20 minutes old.
ManagedDevice busyPhone(const QDateTime& now)
{
    // Only the differences from enrolledPhone are set below: the level stays "medium", nothing is
    // paused, and the three steps in `setup` stay applied.
    ManagedDevice device = enrolledPhone();
    device.policy->sites = {QStringLiteral("example.com")};
    device.policy->blockedApps = {QStringLiteral("com.apple.AppStore")};
    device.policy->location = true;
    // State 1 gives the permission note only because the policy above shares the location; with
    // sharing off the note would be "off" whatever the phone reports.
    device.location = ManagedDevice::Location{1, now};
    // This and openApp on the next line are what leave two steps open, which the permissions pill
    // counts as "2 off".
    device.screenTime = false;
    device.setup->openApp = true;
    // 120 seconds before `now` reads as "Seen 2 min. ago" on the card.
    device.lastPollAt = now.addSecs(-120);
    // At 20 minutes the reading is well under the six hours after which recentBattery gives
    // nothing, so the card still shows 64%.
    device.phone = ManagedDevice::Phone{ManagedDevice::Info{64, now.addSecs(-20 * 60)}};
    return device;
}

// A single app blocked in quick mode, begun a minute before `now`, so the block is already under
// way when the screen reads it.
QList<Restriction> quickAppBlock(const QDateTime& now)
{
    RestrictedItem item;
    item.id = QStringLiteral("i1");
    item.type = RestrictedItemType::app;
    item.value = QStringLiteral("com.chat");
    item.blockingMode = BlockingMode::quick;
    // The start is kept as text: for a `now` of 09:00 UTC it becomes "2026-01-05T08:59:00Z".
    item.startTimestamp = now.addSecs(-60).toString(Qt::ISODate);
    item.duration = 30;
    Restriction restriction;
    restriction.id = QStringLiteral("r1");
    restriction.featureId = QStringLiteral("custom_app_blocker");
    restriction.isEnable = true;
    restriction.restrictedItems = {item};
    return {restriction};
}

// A missing item turns into a text naming it, so the comparison fails with that name instead of
// the test crashing on a null pointer. An item without a `text` property gives an empty string.
QString textOf(KitScene& scene, const char* name)
{
    QQuickItem* item = scene.find(name);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

// Counts the item itself and everything below it in the visual tree, hidden items included. A
// lookup that returns one item could not tell one pad from two.
int countItems(QQuickItem* item, const QString& name)
{
    int count = item->objectName() == name ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        count += countItems(child, name);
    return count;
}

} // namespace

// A PIN asked for while a page is pushed is asked on one pad: the device screen shows the pad of the
// gate that its pages share.
TEST(ManagedDeviceScreenView, APinAskedOnAPushedPageShowsOnePad)
{
    QmlWarningGuard guard;
    KitTestEnvironment kit;
    // The fixture's trustedNow is left unset, so the screens go by the test clock; this moment has
    // to agree with that clock for the ages to come out right.
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    ManagedPhoneFixture phone(busyPhone(now));
    ASSERT_TRUE(phone.pins.setPin(QStringLiteral("1234")));
    ManagedDeviceScreenModel screen(phone.context.get());
    ManagedDeviceCardModel card(phone.context.get());
    // Declared after the models, so it is destroyed before them and no binding outlives the object
    // it reads.
    KitScene scene(window);
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    scene.root->setProperty("screen", QVariant::fromValue(&screen));
    scene.root->setProperty("card", QVariant::fromValue(&card));
    QCoreApplication::processEvents();
    // Both the card with its view and the modal host lie below the content item, so a pad shown in
    // either place is counted.
    QQuickItem* content = scene.root->contentItem();
    for (const char* opener : {"appBlockerTile", "websiteBlockerTile", "locationRow"}) {
        SCOPED_TRACE(opener);
        scene.click(scene.find(opener));
        // Without a pushed page, a count of one pad would prove nothing about pages sharing the
        // gate.
        ASSERT_NE(screen.page(), "device");
        // The action is empty because only the asking matters here; the PIN is never entered and
        // the request is cancelled below.
        phone.context->behindPin([] {});
        ASSERT_TRUE(phone.gate.isAsking());
        // Waits for at least one pad, not exactly one, so that a second pad is reported by the
        // count below and not as a timeout. The extra round of events gives a late one the chance
        // to appear.
        ASSERT_TRUE(QTest::qWaitFor([&] { return countItems(content, "pinGateEntry") > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(countItems(content, "pinGateEntry"), 1);
        phone.gate.cancel();
        // The old pad has to be gone before the next opener, or it would be counted in that round
        // too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return countItems(content, "pinGateEntry") == 0; }));
        screen.back();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ManagedDeviceScreenView, TheOverviewTheSheetsAndTheHeaderInEveryLook)
{
    // One guard spans all looks, while the phone, models and scene are built anew for each, so
    // nothing sent or opened under one look is seen by the next.
    QmlWarningGuard guard;
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
        ManagedPhoneFixture phone(busyPhone(now));
        phone.restrictions = quickAppBlock(now);
        // The context reads the list through a callback and cannot notice that it was replaced, so
        // the change has to be announced.
        phone.context->notifyRestrictionsChanged();
        ManagedDeviceScreenModel screen(phone.context.get());
        ManagedDeviceCardModel card(phone.context.get());
        card.setDeviceName(QStringLiteral("Sam's iPhone"));
        card.setDeviceType(QStringLiteral("IOS"));

        KitScene scene(window);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("screen", QVariant::fromValue(&screen));
        scene.root->setProperty("card", QVariant::fromValue(&card));
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("managedOverview")->isVisible());
        EXPECT_FALSE(scene.find("setupNotFinished")->isVisible());
        // Texts are compared for "en" alone; the other looks still go through the visibility and
        // layout checks. The QByteArray makes this a comparison of characters, where two plain
        // pointers would compare addresses.
        if (QByteArray(look) == "en") {
            EXPECT_EQ(textOf(scene, "levelPill"), "Moderate");
            EXPECT_EQ(textOf(scene, "appBlockerPill"), "active");
            EXPECT_EQ(textOf(scene, "websiteBlockerPill"), "active");
            EXPECT_EQ(textOf(scene, "permissionsPill"), "2 off");
            EXPECT_EQ(textOf(scene, "locationNote"), "Needs permission on the child's device");
            EXPECT_EQ(textOf(scene, "cardName"), "Sam's iPhone");
            EXPECT_EQ(textOf(scene, "cardStatus"), QString::fromUtf8("iOS · Seen 2 min. ago"));
            EXPECT_EQ(textOf(scene, "cardBatteryLevel"), "64%");
            EXPECT_EQ(textOf(scene, "cardBatteryAge"), "20 min. ago");
        }
        // The tiles, the location row and the header card draw their icons on the managed symbol circle.
        for (const char* holder : {"appBlockerTile", "websiteBlockerTile", "locationRow", "card"})
            EXPECT_NE(KitScene::findItem(scene.find(holder), "symbolCircleSymbol"), nullptr) << holder;
        // On because busyPhone has com.apple.AppStore among its blocked apps.
        EXPECT_TRUE(scene.find("installsSwitch")->property("checked").toBool());
        EXPECT_FALSE(scene.find("pausedSwitch")->property("checked").toBool());
        saveScreen(scene.root.get(), QStringLiteral("managed-device-%1").arg(look));

        // The permissions sheet, then the level sheet; a row closes the sheet and its level is sent once
        // the sheet has gone.
        scene.click(scene.find("permissionsTile"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("permissionsSheet") != nullptr; }));
        EXPECT_TRUE(scene.find("lastReport")->isVisible());
        // Steps done carry the check mark, the others "Off", each inside its own row.
        for (int i = 0; i < 4; ++i) {
            // The temporary byte array lives until the end of this statement, so the pointer
            // passed to find stays valid during the call.
            QQuickItem* row = scene.find(QByteArray("stepRow" + QByteArray::number(i)).constData());
            ASSERT_NE(row, nullptr);
            QQuickItem* mark = KitScene::findItem(row, i < 2 ? "stepOn" : "stepOff");
            ASSERT_NE(mark, nullptr);
            EXPECT_TRUE(mark->isVisible()) << i;
            // The mark's top left corner in the row's coordinates. A mark 20 high at y 12 ends at
            // 32 and fits a row of 44; at y 25 it would end at 45 and fail. The half pixel allows
            // for rounding.
            const QPointF at = mark->mapToItem(row, QPointF(0, 0));
            EXPECT_TRUE(at.y() >= 0 && at.y() + mark->height() <= row->height() + 0.5) << look << " step " << i;
        }
        saveScreen(scene.root.get(), QStringLiteral("managed-device-permissions-%1").arg(look));
        scene.click(scene.find("managedCardHeaderClose"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("permissionsSheet") == nullptr; }));
        // Closing from the header has to clear the model's state too, not just remove the sheet
        // from the window.
        EXPECT_EQ(screen.sheet(), "");

        scene.click(scene.find("safeInternetTile"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("levelSheet") != nullptr; }));
        saveScreen(scene.root.get(), QStringLiteral("managed-device-level-%1").arg(look));
        scene.click(scene.find("levelRow_high"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("levelSheet") == nullptr; }));
        // The level goes out only after the sheet has gone, so this follows the wait; settle then
        // runs the work that is due and the policy reaches the service.
        phone.settle();
        // Exactly one policy per tap. The check is fatal because last() must not be called on an
        // empty list.
        ASSERT_EQ(phone.service.puts.size(), 1) << look;
        EXPECT_EQ(phone.service.puts.last().level, "high");

        // The pushed pages take the screen's place; back returns to it.
        scene.click(scene.find("appBlockerTile"));
        EXPECT_EQ(screen.page(), "blocker");
        // The covered page stays in the tree and is only hidden, so it can still be found here.
        EXPECT_FALSE(scene.find("managedDevicePage")->isVisible());
        saveScreen(scene.root.get(), QStringLiteral("managed-device-blocker-%1").arg(look));
        screen.back();
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("managedDevicePage")->isVisible());
        scene.click(scene.find("locationRow"));
        EXPECT_EQ(screen.page(), "location");
        EXPECT_NE(scene.find("locationPage"), nullptr);
        saveScreen(scene.root.get(), QStringLiteral("managed-device-location-%1").arg(look));
        screen.back();
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("managedDevicePage")->isVisible());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ManagedDeviceScreenView, APhoneNotSetUpShowsOnlyTheSetupCardAndAnUnnamedDevice)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        ManagedDevice device = enrolledPhone();
        // The policy and its revision are kept, so the state alone makes this phone count as not
        // enrolled.
        device.state = QStringLiteral("pending");
        device.setup.reset();
        ManagedPhoneFixture phone(device);
        ManagedDeviceScreenModel screen(phone.context.get());
        ManagedDeviceCardModel card(phone.context.get());
        card.setDeviceType(QStringLiteral("IOS"));
        KitScene scene(window);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("screen", QVariant::fromValue(&screen));
        scene.root->setProperty("card", QVariant::fromValue(&card));
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("setupNotFinished")->isVisible());
        EXPECT_FALSE(scene.find("managedOverview")->isVisible());
        // enrolledPhone has no phone reading, so there is no battery to show; it has no last poll
        // either, which leaves the status below at "iOS" without a "Seen" part.
        EXPECT_FALSE(scene.find("cardBattery")->isVisible());
        if (QByteArray(look) == "en") {
            EXPECT_EQ(textOf(scene, "cardName"), "Unknown Device");
            EXPECT_EQ(textOf(scene, "cardStatus"), "iOS");
        }
        saveScreen(scene.root.get(), QStringLiteral("managed-device-setup-%1").arg(look));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
