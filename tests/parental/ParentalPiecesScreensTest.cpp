/*
 * Checks the small QML pieces of the parental screen and the ProtectionTab values behind the tab
 * bar. The scene helper wraps a snippet in a window with the properties selected, presses and
 * cardTaps, which the snippet's handlers write and the test reads back from the root. Each screen
 * test repeats for the entries of looks: set the look, build the scene, save a picture, compare
 * colours and texts, and click. The picture is saved before the clicks, so it shows the starting
 * state.
 */
#include "parental/ProtectionTab.h"

#include "ParentalTestHelpers.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/SystemSymbols.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

// size is pasted in as QML properties, such as "width: 520; height: 120", and content must have
// balanced braces, as the closing text ends the Item, the modifier and the Window. selected starts
// at 2, the tab that the tab bar test expects to be lit first, and each scene built from the text
// has its own counters.
QByteArray scene(const char* size, const char* content)
{
    return QByteArray("import VeskRuzav.Parental\nWindow {\n    ") + size
        + "; visible: true\n    color: Theme.palette(contentItem).appBackground\n"
          "    property int selected: 2\n    property int presses: 0\n    property int cardTaps: 0\n"
          "    AppLanguageModifier { anchors.fill: parent\n        Item { anchors.fill: parent\n"
        + content + "\n        }\n    }\n}\n";
}

// A null item gives an invalid colour, so a missing item reaches the expectation instead of
// crashing here.
QColor colorOf(QObject* item, const char* property = "color")
{
    return item ? item->property(property).value<QColor>() : QColor();
}

// A Rectangle's border is an object of its own, with color and width, so it is fetched first and
// then read through colorOf. Null passes through.
QObject* border(QQuickItem* item)
{
    return item ? item->property("border").value<QObject*>() : nullptr;
}

// Searches below one item only. Several chips, cards or tabs in a scene carry parts with the same
// object name, so a search of the whole scene could return another one's part.
QQuickItem* child(QQuickItem* item, const char* name)
{
    return KitScene::findItem(item, QString::fromLatin1(name));
}

// Opaque, so the translucent highlight is compared with it by rgb(), which leaves alpha out.
const QColor appGreen("#34C759");

} // namespace

// 5 and -1 sit just past each end and must give no tab; a valid number must also convert back to
// itself, as 3 gives customSite and customSite gives 3.
TEST(ProtectionTab, RawValuesRunFromZeroToFour)
{
    const struct {
        int raw;
        std::optional<ProtectionTab> tab;
    } cases[] = {
        {0, ProtectionTab::socialMedia}, {1, ProtectionTab::appBlocking}, {2, ProtectionTab::screenTime},
        {3, ProtectionTab::customSite},  {4, ProtectionTab::securityProtection}, {5, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(protectionTabFromRawValue(c.raw), c.tab) << c.raw;
        EXPECT_EQ(ProtectionTabs::isTab(c.raw), c.tab.has_value()) << c.raw;
        if (c.tab)
            EXPECT_EQ(protectionTabRawValue(*c.tab), c.raw);
    }
}

TEST(ProtectionTab, EachTabHasItsSymbolAndLabelInOrder)
{
    const QVariantList all = ProtectionTabs::all();
    const QStringList icons{"message.fill", "square.grid.3x3.fill", "timer", "globe", "checkerboard.shield"};
    const QStringList labels{"Social", "Apps", "Time", "Websites", "Security"};
    ASSERT_EQ(all.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QVariantMap tab = all.at(i).toMap();
        EXPECT_EQ(tab.value("tab").toInt(), i);
        EXPECT_EQ(tab.value("icon").toString(), icons.at(i));
        EXPECT_EQ(tab.value("label").toString(), labels.at(i));
    }
    // The kit's symbol set has no "shield.pattern.checkered": the security tab takes its fallback.
    ASSERT_FALSE(SystemSymbols::has("shield.pattern.checkered"));
    // The predicate claims that only the preferred name exists, so it wins over the fallback; the
    // icon list above covers the other outcome.
    EXPECT_EQ(availableSymbolName("shield.pattern.checkered", {"checkerboard.shield"},
                                  [](const QString& name) { return name == "shield.pattern.checkered"; }),
              "shield.pattern.checkered");
}

TEST(ParentalPieces, TheTabBarHighlightsTheSelectedTabAndAsksForATappedOne)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        applyLook(kit, look);
        // A tap travels in a loop: the bar emits tabSelected, the handler writes selected, and the
        // binding brings the new value back into selectedTab.
        KitScene s(scene("width: 520; height: 120", R"(
        Item { anchors.fill: parent
            ProtectionTabBar {
                objectName: "bar"
                x: 20; y: 20; width: parent.width - 40
                selectedTab: selected
                onTabSelected: (tab) => selected = tab
            }
        })"));
        ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
        QQuickItem* bar = s.find("bar");
        ASSERT_TRUE(bar);
        saveScreen(s.root.get(), QStringLiteral("parental-tab-bar-%1").arg(look), 300);
        for (int i = 0; i < 5; ++i) {
            QQuickItem* cell = s.find(QByteArray("protectionTab" + QByteArray::number(i)).constData());
            ASSERT_TRUE(cell) << i;
            const QColor highlight = colorOf(child(cell, "protectionTabHighlight"));
            const QColor label = colorOf(child(cell, "protectionTabLabel"));
            if (i == 2) {
                EXPECT_EQ(highlight.rgb(), appGreen.rgb());
                EXPECT_NEAR(highlight.alphaF(), 0.2, 0.01);
                EXPECT_EQ(label, appGreen);
            } else {
                EXPECT_EQ(highlight.alpha(), 0) << i;
                EXPECT_NEAR(label.alphaF(), 0.7, 0.01) << i;
            }
            // The bar is 520 - 40 = 480 wide; less 8 that leaves 472, so a cell should be 94.4
            // wide, give or take half a point.
            EXPECT_NEAR(cell->width(), (bar->width() - 8) / 5, 0.5);
        }
        EXPECT_EQ(child(s.find("protectionTab0"), "protectionTabLabel")->property("text"),
                  QByteArray(look) == "ar" ? QString::fromUtf8("التواصل") : QStringLiteral("Social"));
        // Right to left the first tab stands at the right.
        const bool rtl = QByteArray(look) == "ar";
        // Comparing with rtl checks both directions: tab 0 lies right of tab 4 in Arabic and must
        // not in the other looks.
        EXPECT_EQ(s.find("protectionTab0")->x() > s.find("protectionTab4")->x(), rtl);

        s.click(s.find("protectionTab3"));
        EXPECT_EQ(s.root->property("selected").toInt(), 3);
        // The highlight moves over 0.2 s.
        EXPECT_GT(colorOf(child(s.find("protectionTab2"), "protectionTabHighlight")).alpha(), 0);
        // A real wait: 260 ms leaves 60 ms over the 200 ms animation.
        QTest::qWait(260);
        EXPECT_EQ(colorOf(child(s.find("protectionTab2"), "protectionTabHighlight")).alpha(), 0);
        EXPECT_NEAR(colorOf(child(s.find("protectionTab3"), "protectionTabHighlight")).alphaF(), 0.2, 0.01);
        s.click(s.find("protectionTab3"));
        EXPECT_EQ(s.root->property("selected").toInt(), 3);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ParentalPieces, ChipsRingOnlyTheSelectedDevice)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene s(scene("width: 420; height: 140", R"(
        Row { x: 16; y: 8; spacing: 16
            AddChildChip { objectName: "add"; onClicked: presses++ }
            DeviceChip { objectName: "lina"; childUserName: "lina"; selected: true }
            DeviceChip { objectName: "omar"; childUserName: "Omar" }
            DeviceChip { objectName: "nameless"; childUserName: "" }
        })"));
        ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
        saveScreen(s.root.get(), QStringLiteral("parental-chips-%1").arg(look));

        QQuickItem* lina = s.find("lina");
        EXPECT_EQ(colorOf(border(child(lina, "deviceChipRing"))), appGreen);
        EXPECT_EQ(border(child(lina, "deviceChipRing"))->property("width").toInt(), 3);
        EXPECT_EQ(colorOf(child(lina, "deviceChipName")), appGreen);
        EXPECT_EQ(child(lina, "deviceChipInitial")->property("text"), "L");
        QQuickItem* omar = s.find("omar");
        EXPECT_EQ(colorOf(border(child(omar, "deviceChipRing"))).alpha(), 0);
        EXPECT_NE(colorOf(child(omar, "deviceChipName")), appGreen);
        QQuickItem* nameless = s.find("nameless");
        EXPECT_EQ(child(nameless, "deviceChipInitial")->property("text"), "");
        EXPECT_EQ(child(nameless, "deviceChipName")->property("text"), "");
        // An empty name still takes up its line, so a chip without a name lines up with its
        // neighbours.
        EXPECT_EQ(nameless->height(), omar->height());
        if (QByteArray(look) == "en")
            EXPECT_EQ(child(s.find("add"), "addChildCaption")->property("text"), "Add Child");

        // Picture and caption are both part of the button, so one click on each makes 2.
        s.click(s.find("addChildPicture"));
        s.click(s.find("addChildCaption"));
        EXPECT_EQ(s.root->property("presses").toInt(), 2);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ParentalPieces, TilesAndTheDeviceCard)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        applyLook(kit, look);
        // codes adds 1 and accounts adds 10, so the total tells who fired: 10 means only accounts,
        // 11 would mean the disabled tile answered too.
        KitScene s(scene("width: 460; height: 260", R"(
        Column { x: 16; y: 16; width: parent.width - 32; spacing: 16
            Row { width: parent.width; spacing: 16
                ActionTile { objectName: "codes"; width: (parent.width - 16) / 2; symbol: "lock.fill"; text: "Emergency\nCodes"
                             enabled: false; opacity: 0.5; onClicked: presses++ }
                ActionTile { objectName: "accounts"; width: (parent.width - 16) / 2; symbol: "person.2.fill"; text: "Manage\nAccounts"
                             onClicked: presses += 10 }
            }
            DeviceCard { objectName: "unnamed"; width: parent.width
                         device: ({ childUserName: "lina", deviceName: "", deviceType: "ANDROID" })
                         onClicked: cardTaps++ }
            DeviceCard { objectName: "named"; width: parent.width
                         device: ({ childUserName: "Omar", deviceName: "Omar's Mac", deviceType: "MAC" }) }
        })"));
        ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
        saveScreen(s.root.get(), QStringLiteral("parental-tiles-card-%1").arg(look));

        // The \n in the raw string reaches QML as an escape and breaks the line there; exactly 2
        // means neither half wraps again at (428 - 16) / 2 = 206 wide.
        for (const char* tile : {"codes", "accounts"})
            EXPECT_EQ(child(s.find(tile), "actionTileText")->property("lineCount").toInt(), 2) << tile;
        s.click(s.find("codes"));
        s.click(s.find("accounts"));
        EXPECT_EQ(s.root->property("presses").toInt(), 10);

        QQuickItem* unnamed = s.find("unnamed");
        if (QByteArray(look) == "en")
            EXPECT_EQ(child(unnamed, "deviceCardDeviceName")->property("text"), "Unknown Device");
        EXPECT_EQ(child(unnamed, "deviceCardInitial")->property("text"), "L");
        EXPECT_EQ(child(unnamed, "deviceCardSymbol")->property("name"), "iphone");
        QQuickItem* named = s.find("named");
        EXPECT_EQ(child(named, "deviceCardDeviceName")->property("text"), "Omar's Mac");
        // The symbol is the same for ANDROID and MAC: it does not follow the device type in these
        // two cases.
        EXPECT_EQ(child(named, "deviceCardSymbol")->property("name"), "iphone");
        s.click(unnamed);
        s.click(child(unnamed, "deviceCardInitial"));
        EXPECT_EQ(s.root->property("cardTaps").toInt(), 2);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ParentalPieces, TheGuideAsksToContinueOnEveryPress)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene s(scene("width: 520; height: 470", R"(
        AddChildGuideSheet { objectName: "guide"; anchors.fill: parent; onContinueRequested: presses++ })"));
        ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
        saveScreen(s.root.get(), QStringLiteral("parental-add-child-guide-%1").arg(look));
        QQuickItem* guide = s.find("guide");
        const bool dark = QByteArray(look) == "dark";
        EXPECT_EQ(colorOf(guide), dark ? QColor(20, 20, 21) : QColor(246, 246, 247));
        const QColor tint = colorOf(s.find("addChildGuideStep0"));
        // The step tint is opaque in dark and half-clear white otherwise. QColor equality includes
        // alpha, so a solid white would fail.
        EXPECT_EQ(tint, dark ? QColor(27, 28, 29) : QColor::fromRgbF(1, 1, 1, 0.5));
        if (QByteArray(look) == "ar")
            EXPECT_EQ(s.find("addChildGuideTitle")->property("text"), QString::fromUtf8("جهّز جهاز طفلك"));
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.find("addChildGuideTitle")->property("text"), "Set up your child's device");
            EXPECT_EQ(child(s.find("addChildGuideStep2"), "addChildGuideStepTitle")->property("text"),
                      "Add a name and parent PIN");
        }
        QQuickItem* button = child(s.find("addChildGuideContinue"), "mainCTAButtonPill");
        ASSERT_TRUE(button);
        // Two presses show that the button does not latch after the first one. The sheet only asks
        // and stays visible, so closing it is up to its host.
        s.click(button);
        s.click(button);
        EXPECT_EQ(s.root->property("presses").toInt(), 2);
        EXPECT_TRUE(guide->isVisible());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ParentalPieces, TheirTextsAreInTheEnglishAndArabicCatalogues)
{
    QStringList keys;
    // Tab labels come from the function itself, so a new case is covered here once
    // protectionTabAllCases lists it; the other texts are typed out and must be changed along with
    // the QML.
    for (ProtectionTab tab : protectionTabAllCases())
        keys << protectionTabLabel(tab);
    keys << "Add Child" << "Unknown Device" << "Set up your child's device"
         << "Do these steps on their device to get a 6-digit code." << "Install Vesk Redav"
         << "Get the app on your child's device." << "Select the child device option"
         << "Pick it when the app first opens." << "Add a name and parent PIN" << "Then tap Get a code."
         << "I have got the code";
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}
