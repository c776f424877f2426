/*
 * Checks the display helpers for managed phones on their own, then a set of QML card elements
 * together in one scene. The helper tests run tables of inputs against expected hues, initials,
 * durations and counts. The scene test loads the same window in an English, an Arabic and a dark
 * look and drives it with clicks, a key press and property writes. Icon addresses come from one
 * shared AppIcons object, which must be set before a helper or an icon can show any. The window
 * reports back through its log and dismissed properties, and a small failure model opens and
 * closes the error alert.
 */
#include "managed/ManagedViewHelpers.h"

#include "account/AppIcons.h"
#include "account/AppLookupAddress.h"

#include "support/Eventually.h"
#include "support/FakeAppLookup.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

// Each scalar folds into the running hue as hue × 31 + scalar, mod 360, beginning with the start
// value. For "a" from 10 that is 10 × 31 + 97 = 407, so 47. Empty text leaves the start value as
// it is.
TEST(ManagedViewHelpers, StableHueRunsOverUnicodeScalarsFromTheStartValue)
{
    // The last row compares the function with itself, so it pins only that leaving out the second
    // argument means a start of 0, not a particular hue.
    const struct {
        QString text;
        int start;
        int hue;
    } cases[] = {
        {"", 0, 0},
        {"", 123, 123},
        {"a", 0, 97},
        {"ab", 0, 225},                      // (97 × 31 + 98) mod 360
        {QString(QChar(0x00E9)), 0, 233},    // é: its scalar, not its two UTF-8 bytes
        {QString::fromUcs4(U"\U0001F600"), 0, 0x1F600 % 360}, // one scalar, not two UTF-16 units
        {"a", 10, (10 * 31 + 97) % 360},
        {"com.example.app", 0, ManagedView::stableHue("com.example.app")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManagedView::stableHue(c.text, c.start), c.hue) << c.text.toStdString();
    // Long texts stay within the range.
    const int hue = ManagedView::stableHue(QString(100000, QChar(0xFFFF)));
    // The lower bound matters as much as the upper one: a sum that overflowed to a negative int
    // would give a negative remainder in C++.
    EXPECT_GE(hue, 0);
    EXPECT_LT(hue, 360);
}

TEST(ManagedViewHelpers, InitialsDurationsAndCounts)
{
    // The initial is the first Unicode scalar in upper case, not the first QChar. The emoji takes
    // two UTF-16 units, and cutting after one would leave half a surrogate pair. Digits and signs
    // pass through unchanged.
    const struct {
        QString name;
        QString initial;
    } initials[] = {
        {"whatsApp", "W"}, {"9GAG", "9"}, {"#tag", "#"}, {"", ""}, {"élan", "É"},
        {QString::fromUcs4(U"\U0001F600x"), QString::fromUcs4(U"\U0001F600")},
    };
    for (const auto& c : initials)
        EXPECT_EQ(ManagedView::initial(c.name), c.initial) << c.name.toStdString();

    // The locale is passed in explicitly so that the expected texts do not depend on the machine's
    // settings.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        int minutes;
        // A part that is zero is left out: 60 gives "1h" and not "1h 0m", and 45 has no hours.
        // Hours do not roll over into days, so 1440 stays "24h".
        const char* text;
    } durations[] = {{90, "1h 30m"}, {60, "1h"}, {45, "45m"}, {1440, "24h"}};
    for (const auto& c : durations)
        EXPECT_EQ(ManagedView::durationText(c.minutes, english), c.text) << c.minutes;

    // Three values are shown as icons, and the text counts the rest: 7 − 3 gives "+4". Up to three
    // values there is nothing left to count, and the text is empty.
    const struct {
        int values;
        const char* more;
    } counts[] = {{0, ""}, {3, ""}, {4, "+1"}, {5, "+2"}, {7, "+4"}};
    for (const auto& c : counts)
        EXPECT_EQ(ManagedView::moreCount(c.values), c.more) << c.values;
}

TEST(ManagedViewHelpers, FollowsTheSharedIconsAndTheirChanges)
{
    TestPlatform t;
    t->standardDefaults().set("managedAppIcons", QVariantMap{{"org.a", "https://cdn.example/a.png"},
                                                             {"org.b", "http://cdn.example/b.png"}});
    // The helpers exist before any AppIcons is shared. In that state an address is empty and a
    // name falls back to the bundle id itself.
    ManagedViewHelpers helpers;
    EXPECT_EQ(helpers.iconAddress("org.a"), QUrl());
    EXPECT_EQ(helpers.appName("com.apple.Maps"), "com.apple.Maps");
    {
        // The new object takes its addresses from the map stored under managedAppIcons above, so
        // no lookup has to run first.
        AppIcons icons(t->standardDefaults());
        AppIcons::setShared(&icons);
        // The spy starts after setShared, so the single signal counted below comes from clear()
        // alone.
        QSignalSpy changed(&helpers, &ManagedViewHelpers::iconsChanged);
        EXPECT_EQ(helpers.iconAddress("org.a"), QUrl("https://cdn.example/a.png"));
        EXPECT_EQ(helpers.iconAddress("org.b"), QUrl()); // never plain http from elsewhere
        EXPECT_EQ(helpers.appName("com.apple.Maps"), "Maps");
        icons.clear();
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(helpers.iconAddress("org.a"), QUrl());
    }
    // Destroying the AppIcons at the end of the block also withdraws it as the shared one, with no
    // setShared(nullptr) call. Otherwise the helpers would follow a dangling pointer in the next
    // call.
    EXPECT_EQ(AppIcons::shared(), nullptr);
    EXPECT_EQ(helpers.iconAddress("org.a"), QUrl());
}

namespace {

// The managed phone's model as the error alert reads it.
class FailingModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureChanged)

public:
    QString failure() const { return m_failure; }
    QString failureText() const
    {
        // Only "changed" has a text of its own. Any other non-empty kind gets the general text,
        // and an empty kind means that there is no failure.
        return m_failure == "changed" ? "This was changed somewhere else. Check it and try again."
             : m_failure.isEmpty()    ? QString()
                                      : "Could not save. Please try again.";
    }
    void fail(const QString& kind)
    {
        // The new kind is stored before the signal goes out, because bindings read both properties
        // again while the signal is being delivered.
        m_failure = kind;
        emit failureChanged();
    }
    // Clearing goes through fail() with an empty kind, so the QML bindings are notified just as
    // they are for a new failure.
    Q_INVOKABLE void clearFailure() { fail({}); }

signals:
    void failureChanged();

private:
    QString m_failure;
};

// Points the app lookup at another root for as long as the object lives. The destructor takes the
// override back even when an ASSERT leaves the test early, so later tests do not inherit it.
struct LookupOverride {
    explicit LookupOverride(const QString& root) { AppLookupAddress::setOverride(root); }
    ~LookupOverride() { AppLookupAddress::setOverride(std::nullopt); }
};

// The test steers this window through failing and alertActive and reads log and dismissed back.
// The log is replaced with a concatenated copy on each entry, which keeps the order of calls.
// iconLate has a bundle id but no name, and its id is unknown to the lookup at first.
const QByteArray elementsScene = R"(
import QtQuick.Layouts
import VeskRuzav.Managed
Window {
    id: win
    width: 520; height: 720; visible: true
    color: Theme.appBackground
    property var failing: null
    property bool alertActive: false
    property int dismissed: 0
    property var log: []
    AppLanguageModifier { anchors.fill: parent
        Item {
            anchors.fill: parent
            MacCardEnvironment.dismissKey: function () { win.dismissed++; win.log = win.log.concat(["dismiss"]) }
            ColumnLayout {
                anchors.fill: parent; anchors.margins: 16; spacing: 12
                ManagedCardHeader { objectName: "header"; Layout.fillWidth: true; title: "Block Apps" }
                ManagedCard {
                    objectName: "card"
                    RowLayout {
                        spacing: 10
                        AppIcon { objectName: "iconLoaded"; bundleId: "com.example.chat"; size: 30 }
                        AppIcon { objectName: "iconFallback"; bundleId: "org.none"; name: "zebra"; size: 30 }
                        AppIcon { objectName: "iconEmpty"; bundleId: ""; name: ""; size: 30 }
                        AppIcon { objectName: "iconBig"; bundleId: "com.example.games"; size: 60 }
                        AppIcon { objectName: "iconLate"; bundleId: "com.example.late"; size: 30 }
                        SymbolCircle { objectName: "symbol"; name: "clock"; size: 40 }
                        Text { text: "Chat"; textFormat: Text.PlainText; color: Theme.palette(parent).primaryLabel }
                    }
                }
                ManagedCard {
                    ColumnLayout {
                        spacing: 8
                        ManagedIconStack { objectName: "stack3"; values: ["com.example.chat", "com.example.games", "org.none"]; apps: true }
                        ManagedIconStack { objectName: "stack4"; values: ["com.example.chat", "com.example.games", "org.none", "org.x"]; apps: true }
                        ManagedIconStack { objectName: "stack7"; values: ["a.example", "b.example", "c.example", "d.example", "e.example", "f.example", "g.example"]; apps: false }
                        ManagedIconStack { objectName: "stack0"; values: []; apps: true }
                    }
                }
                BlockDurationRow { objectName: "durations"; label: "Duration"; minutes: 45; initialShown: [15, 30, 45, 60, 90, 1440] }
                SheetDeleteButton {
                    objectName: "delete"; Layout.fillWidth: true; title: "Delete Rule"
                    deleteAction: function () { win.log = win.log.concat(["action"]) }
                }
                Item { Layout.fillHeight: true }
            }
            ManagedErrorAlert { objectName: "alert"; model: win.failing; active: win.alertActive }
        }
    }
})";

} // namespace

// One AppIcons object serves all three looks while the window is built anew for each, so icons
// found in the first pass are already known in the later ones.
TEST(ManagedCardElementsScreen, LoadInEveryLookWithIconsFromTheLookup)
{
    QmlWarningGuard guard;
    TestPlatform t;
    FakeAppLookup fake;
    ASSERT_TRUE(fake.start());
    // Declared after the fake lookup and therefore destroyed before it, so the override does not
    // outlast the server it points to.
    LookupOverride lookup(fake.rootAddress().toString());
    fake.addApp("com.example.chat", "chat Pal");
    fake.addApp("com.example.games", "Games Hub");
    AppIcons::Environment env;
    env.clock = &t.clock();
    AppIcons icons(t->standardDefaults(), env);
    AppIcons::setShared(&icons);
    // The icons are looked up before a scene exists. "org.none" was not added to the fake, which
    // is why three ids give two addresses.
    QCoro::waitFor(icons.lookUp({"com.example.chat", "com.example.games", "org.none"}));
    ASSERT_EQ(icons.urls().size(), 2);

    for (const char* look : {"en", "ar", "dark"}) {
        // The language and the appearance are set after the kit environment is made and before the
        // scene is loaded, so the elements are created in the chosen look.
        KitTestEnvironment kit;
        if (QByteArray(look) == "ar")
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        KitScene scene(elementsScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        FailingModel failing;
        scene.root->setProperty("failing", QVariant::fromValue(static_cast<QObject*>(&failing)));

        // The looked-up icon shows its image; the others their tile and letter.
        QQuickItem* loaded = scene.find("iconLoaded");
        // The image arrives asynchronously, so its state is polled instead of read once.
        ASSERT_TRUE(eventually([&] { return loaded->property("showsImage").toBool(); })) << look;
        EXPECT_FALSE(KitScene::findItem(loaded, "appIconLetter")->isVisible());
        // An icon whose lookup answers while it is shown redraws with its image.
        QQuickItem* late = scene.find("iconLate");
        // This part can run only in the first pass: from then on the shared icons know the late
        // app, and the placeholder letter would not be there to see. The letter is "C" because the
        // id "com.example.late" takes the place of the missing name.
        if (QByteArray(look) == "en") {
            EXPECT_FALSE(late->property("showsImage").toBool());
            EXPECT_EQ(KitScene::findItem(late, "appIconLetter")->property("text").toString(), "C");
            fake.addApp("com.example.late", "Late");
            QCoro::waitFor(icons.lookUp({"com.example.late"}));
        }
        EXPECT_TRUE(eventually([&] { return late->property("showsImage").toBool(); })) << look;
        QQuickItem* fallback = scene.find("iconFallback");
        EXPECT_FALSE(fallback->property("showsImage").toBool());
        EXPECT_EQ(KitScene::findItem(fallback, "appIconLetter")->property("text").toString(), "Z");
        // Both sizes follow from the icon size of 30: the corner radius is a quarter of it, 7.5,
        // and the letter is half of it, 15 pixels.
        EXPECT_EQ(fallback->property("cornerRadius").toDouble(), 7.5);
        EXPECT_EQ(KitScene::findItem(fallback, "appIconLetter")->property("font").value<QFont>().pixelSize(), 15);
        EXPECT_EQ(KitScene::findItem(scene.find("iconEmpty"), "appIconLetter")->property("text").toString(), "");
        // With neither name nor id the tile has no letter, and its hue is the one that empty text
        // gives, 0.
        EXPECT_EQ(scene.find("iconEmpty")->property("hue").toDouble(), 0);
        EXPECT_EQ(KitScene::findItem(loaded, "appIconImage")->property("imageSize").toSize(), QSize(64, 64));

        // Stacks: three icons at most, then the count.
        const struct {
            const char* name;
            int icons;
            const char* more;
        } stacks[] = {{"stack3", 3, ""}, {"stack4", 3, "+1"}, {"stack7", 3, "+4"}, {"stack0", 0, ""}};
        for (const auto& s : stacks) {
            QQuickItem* stack = scene.find(s.name);
            QQuickItem* row = KitScene::findItem(stack, "managedIconStackIcons");
            int shown = 0;
            // Children are counted by object name, so any other item in the row does not distort
            // the number of icons.
            for (QQuickItem* child : row->childItems())
                shown += child->objectName() == "managedIconStackIcon";
            EXPECT_EQ(shown, s.icons) << s.name;
            QQuickItem* more = KitScene::findItem(stack, "managedIconStackMore");
            EXPECT_EQ(more->isVisible(), QByteArray(s.more) != "") << s.name;
            // In Arabic only the visibility of the count is checked; its text is compared in the
            // other two looks.
            if (QByteArray(look) != "ar") {
                EXPECT_EQ(KitScene::findItem(stack, "managedIconStackMoreText")->property("text").toString(), s.more);
            }
        }

        QQuickItem* symbol = KitScene::findItem(scene.find("symbol"), "symbolCircleSymbol");
        // The symbol is drawn at 0.4 of the circle's size: 40 gives 16.
        EXPECT_EQ(symbol->property("pointSize").toDouble(), 16);

        // Duration chips: 45 marked; choosing one moves the mark; an outside value marks none.
        QQuickItem* durations = scene.find("durations");
        // The index follows the order of initialShown in the scene, so chip 2 is 45 minutes and
        // chip 3 is 60.
        const auto chip = [&](int i) {
            return KitScene::findItem(durations, QStringLiteral("blockDurationChip%1").arg(i));
        };
        EXPECT_TRUE(chip(2)->property("selected").toBool());
        if (QByteArray(look) == "en") {
            const char* texts[] = {"15m", "30m", "45m", "1h", "1h 30m", "24h"};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(KitScene::findItem(chip(i), "blockDurationChipText")->property("text").toString(), texts[i]);
        }
        scene.click(chip(3));
        EXPECT_EQ(durations->property("minutes").toInt(), 60);
        EXPECT_TRUE(chip(3)->property("selected").toBool());
        EXPECT_FALSE(chip(2)->property("selected").toBool());
        // The chip list is taken once, at creation. Replacing initialShown with a single value
        // must leave six chips, and 20 minutes matches none of them.
        durations->setProperty("initialShown", QVariantList{5});
        durations->setProperty("minutes", 20);
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(chip(i)->property("selected").toBool()) << i;
        EXPECT_EQ(durations->property("shown").toList().size(), 6); // later lists are not taken over
        // Restores a marked chip, so that the saved picture shows the usual state.
        durations->setProperty("minutes", 45);

        saveScreen(scene.root.get(), QStringLiteral("managed-card-elements-%1").arg(look));

        // The delete button acts, then closes the card; the header's close button closes it.
        scene.click(scene.find("delete"));
        // The order counts: the delete action has to run before the card is dismissed.
        EXPECT_EQ(scene.root->property("log").toStringList(), (QStringList{"action", "dismiss"}));
        scene.click(KitScene::findItem(scene.find("header"), "managedCardHeaderClose"));
        // Two dismissals by now: one from the delete button and one from the header's close
        // button.
        EXPECT_EQ(scene.root->property("dismissed").toInt(), 2);

        // The alert: only while active with a failure; OK clears it.
        auto* alert = scene.find<QObject>("alert");
        failing.fail("save");
        // A poll cannot prove that something does not happen, so pending events are run once
        // before checking that the inactive alert stayed closed.
        QCoreApplication::processEvents();
        EXPECT_FALSE(alert->property("opened").toBool());
        scene.root->setProperty("alertActive", true);
        ASSERT_TRUE(eventually([&] { return alert->property("opened").toBool(); }));
        if (QByteArray(look) == "en") {
            EXPECT_EQ(scene.find("managedErrorAlertTitle")->property("text").toString(), "Error");
            EXPECT_EQ(scene.find("managedErrorAlertMessage")->property("text").toString(),
                      "Could not save. Please try again.");
        }
        saveScreen(scene.root.get(), QStringLiteral("managed-error-alert-%1").arg(look));
        scene.click(scene.find("managedErrorAlertOK"));
        EXPECT_EQ(failing.failure(), "");
        // Waits until the alert has really gone, so that the next failure does not meet one that
        // is still closing.
        ASSERT_TRUE(eventually([&] { return !alert->property("visible").toBool(); }));

        // Made inactive (a pushed screen shows its own), it closes and the failure stays.
        failing.fail("save");
        ASSERT_TRUE(eventually([&] { return alert->property("opened").toBool(); }));
        scene.root->setProperty("alertActive", false);
        ASSERT_TRUE(eventually([&] { return !alert->property("visible").toBool(); }));
        // Closing through alertActive must not count as an answer by the user. The failure is
        // kept, and making the alert active again shows it without a new signal from the model.
        EXPECT_EQ(failing.failure(), "save");
        scene.root->setProperty("alertActive", true);
        ASSERT_TRUE(eventually([&] { return alert->property("opened").toBool(); }));
        // The other direction: a failure cleared by the model itself closes the open alert.
        failing.clearFailure();
        ASSERT_TRUE(eventually([&] { return !alert->property("visible").toBool(); }));

        // Escape dismisses it and clears the failure too.
        failing.fail("changed");
        ASSERT_TRUE(eventually([&] { return alert->property("opened").toBool(); }));
        QTest::keyClick(scene.root.get(), Qt::Key_Escape);
        EXPECT_EQ(failing.failure(), "");
    }
    AppIcons::setShared(nullptr);
    // Checked after the last window has been destroyed, so warnings raised during teardown count
    // too.
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

#include "ManagedCardElementsTest.moc"
