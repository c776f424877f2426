/*
 * Loads the guard cards and the toggle sheet as real QML in a window, clicks them and saves
 * pictures of them beside the test program. Each scene gets its data from a test world whose
 * environment is installed for the models that QML creates, so the environment has to be in place
 * before the scene is loaded. The rendering tests repeat this for each look and fail on any QML
 * warning gathered on the way. The last test opens no window: it collects the texts from the QML
 * sources and the group tables and looks for their translations.
 */
#include "home/RuzavCatalog.h"
#include "home/RuzavGroup.h"
#include "home/RuzavToggleSheetModel.h"

#include "GuardsWorld.h"
#include "ui-kit/KitLooks.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QStyleHints>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Writes "<name>.png" next to the executable, replacing a picture of the same name. The ASSERT
// returns from this helper only: the test is marked as failed but carries on.
void save(KitScene& scene, const QString& name)
{
    // Runs the event loop briefly so that changes from the last click can be drawn before the
    // window is grabbed.
    QTest::qWait(50);
    const QImage image = scene.root->grabWindow();
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/%1.png").arg(name);
    ASSERT_TRUE(image.save(path));
    std::cout << "screen: " << path.toStdString() << std::endl;
}

// Installs the world's environment for the models QML creates, while it lives.
struct Installed {
    // The environment is shared by the whole process. Declare this after the world and before the
    // scene: the scene is then destroyed first, and the empty environment is put back while the
    // world still exists.
    explicit Installed(const RuzavEnvironment& env) { RuzavCatalog::setEnvironment(env); }
    ~Installed() { RuzavCatalog::setEnvironment({}); }
};

QString textOf(QQuickItem* under, const char* name)
{
    QQuickItem* item = KitScene::findItem(under, QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

} // namespace

// The four cards, one in each pill state (and the words text), in English, Arabic and dark.
TEST(GuardsScreens, TheGroupCardsRenderWithoutWarnings)
{
    // Outside the loop, so one check at the end covers the warnings of every look.
    QmlWarningGuard guard;
    for (const char* look : looks) {
        GuardsWorld w;
        // With the organisation's list below, reels has one guard from each side (2 of 3), chats
        // has only the organisation's (1 of 2), words has the user's, and VPN has none.
        w.set("user_enabled_guards", QStringList{"youtube_shorts", "risky_word_block"});
        w.set("org_enabled_guards", QStringList{"instagram_reels", "telegram_search"});
        Installed installed(w.env);
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene scene(R"(
import QtQuick.Layouts
import VeskRuzav.Home
Window {
    width: 720; height: 480; visible: true
    color: Theme.palette(contentItem).appBackground
    AppLanguageModifier { anchors.fill: parent
        GridLayout { anchors.fill: parent; anchors.margins: 20; columns: 2; rowSpacing: 16; columnSpacing: 16
            RuzavGroupHomeCard { objectName: "reelsAndShorts"; group: "reelsAndShorts"; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredWidth: 1 }
            RuzavGroupHomeCard { objectName: "telegramAndWhatsApp"; group: "telegramAndWhatsApp"; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredWidth: 1 }
            RuzavGroupHomeCard { objectName: "riskyWords"; group: "riskyWords"; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredWidth: 1 }
            RuzavGroupHomeCard { objectName: "vpnAndTor"; group: "vpnAndTor"; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredWidth: 1 }
        }
    }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        // The labels are translated, so their wording is compared in the English look only.
        if (QByteArray(look) == "en") {
            EXPECT_EQ(textOf(scene.find("reelsAndShorts"), "ruzavPillLabel"), "2 of 3");
            EXPECT_EQ(textOf(scene.find("telegramAndWhatsApp"), "ruzavPillLabel"), "1 of 2");
            EXPECT_EQ(textOf(scene.find("riskyWords"), "ruzavPillLabel"), "On");
            EXPECT_EQ(textOf(scene.find("vpnAndTor"), "ruzavPillLabel"), "Off");
            EXPECT_TRUE(textOf(scene.find("riskyWords"), "ruzavWordCount").endsWith(" words"));
            // "1 of 2" does not say whose guard it is, so the state is read from the card's model.
            EXPECT_EQ(scene.find("telegramAndWhatsApp")->property("model").value<QObject*>()->property("pill"),
                      "orgLocked");
        }
        // The card is a QML type without a C++ class here, so its signal is named by the string
        // form.
        QSignalSpy tapped(scene.find("vpnAndTor"), SIGNAL(tapped()));
        scene.click(scene.find("vpnAndTor"));
        EXPECT_EQ(tapped.count(), 1);
        save(scene, QStringLiteral("guards-cards-%1").arg(look));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

namespace {

// One sheet to draw: `name` goes into the picture's file name, `group` into the QML text, and
// `unlocked` matters for a child's Mac.
struct SheetCase {
    const char* name;
    const char* group;
    DeviceRole role;
    bool unlocked;
};

const SheetCase sheetCases[] = {
    {"reels", "reelsAndShorts", DeviceRole::personal, false},
    {"chats", "telegramAndWhatsApp", DeviceRole::fleet, false},
    {"words", "riskyWords", DeviceRole::personal, false},
    {"vpn", "vpnAndTor", DeviceRole::personal, false},
    {"child-locked", "riskyWords", DeviceRole::familyChild, false},
    {"child-unlocked", "riskyWords", DeviceRole::familyChild, true},
};

} // namespace

// Each group's sheet, and a child's sheet locked and unlocked, in English, Arabic and dark; the editors
// appear where the group shows them, and a locked child's tap asks for the parent.
TEST(GuardsScreens, TheToggleSheetsRenderWithoutWarnings)
{
    QmlWarningGuard guard;
    for (const SheetCase& c : sheetCases) {
        for (const char* look : looks) {
            SCOPED_TRACE(std::string(c.name) + " " + look);
            GuardsWorld w(c.role, true, c.unlocked);
            // The VPN guard has to be on here, because the sheet shows the VPN editor only while
            // that guard is on.
            w.set("user_enabled_guards", QStringList{"youtube_shorts", "risky_word_block", "group_block_vpn_tor"});
            w.set("org_enabled_guards", QStringList{"telegram_search"});
            if (c.role == DeviceRole::familyChild) {
                // Replaces the list stored just above, so a child has the parent's word guard and
                // no "telegram_search".
                w.set("org_enabled_guards", QStringList{"risky_word_block"});
                w.set("org_risky_word_lists", QStringList{"block_medium_risk"});
            }
            Installed installed(w.env);
            KitTestEnvironment kit;
            // The kit keeps its own unlock flag beside the world's; both must say the same or the
            // controls and the model would disagree.
            kit.parentUnlocked = c.unlocked;
            applyLook(kit, look);
            // The group name is spliced between two raw strings. Starting from a QByteArray is
            // what makes `+` join them, as two plain literals cannot be added.
            KitScene scene(QByteArray(R"(
import VeskRuzav.Home
Window {
    width: 720; height: 560; visible: true
    AppLanguageModifier { anchors.fill: parent
        RuzavToggleSheet { objectName: "sheet"; anchors.fill: parent; group: ")") + c.group + R"("
            wordEditor: Component { Rectangle { objectName: "wordEditorShown"; implicitHeight: 60; color: "#334" } }
            vpnEditor: Component { Rectangle { objectName: "vpnEditorShown"; implicitHeight: 60; color: "#343" } }
        }
    }
    MacModalHost { anchors.fill: parent }
})");
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            QQuickItem* sheet = scene.find("sheet");
            ASSERT_NE(sheet, nullptr);
            const bool words = QByteArray(c.group) == "riskyWords";
            // The editors handed in are plain named rectangles, so finding one shows that the
            // sheet created that editor.
            EXPECT_EQ(scene.find("wordEditorShown") != nullptr, words);
            EXPECT_EQ(scene.find("vpnEditorShown") != nullptr, QByteArray(c.group) == "vpnAndTor");
            // Unlike the editors, this row must exist in every sheet and is merely hidden outside
            // the word group; the lookup is used without a null check.
            EXPECT_EQ(scene.find("ruzavLevelStandard")->isVisible(), words);
            const bool locked = c.role == DeviceRole::familyChild && !c.unlocked;
            EXPECT_EQ(sheet->property("controlsEnabled").toBool(), !locked);
            if (locked) {
                QSignalSpy asked(sheet, SIGNAL(parentGateRequested()));
                // A point in the middle of the 720 by 560 window, not a particular switch: a tap
                // on the locked sheet itself must ask for the parent, and just once.
                scene.click(QPointF(360, 300));
                EXPECT_EQ(asked.count(), 1);
            }
            // For example "guards-sheet-child-locked-en"; case and look together keep the names
            // apart.
            save(scene, QStringLiteral("guards-sheet-%1-%2").arg(QString::fromLatin1(c.name), QString::fromLatin1(look)));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// A tap on a switch goes to the model and the switch follows the stores; switching off with a PIN shows
// the pad and keeps the switch on.
TEST(GuardsScreens, TheSwitchFollowsTheStoresNotTheTap)
{
    QmlWarningGuard guard;
    GuardsWorld w;
    // Set before the first tap, which shows that switching on does not ask for the PIN even when
    // there is one.
    ASSERT_TRUE(w.pins.setPin("1234"));
    Installed installed(w.env);
    // The pad checks against the shared PIN.
    PinCodeManager::setShared(&w.pins);
    // The shared pointer leads into `w`. Declared after it, this guard runs first and clears the
    // pointer before the manager is destroyed.
    const auto unshare = qScopeGuard([] { PinCodeManager::setShared(nullptr); });
    KitTestEnvironment kit;
    KitScene scene(R"(
import VeskRuzav.Home
Window {
    width: 720; height: 560; visible: true
    AppLanguageModifier { anchors.fill: parent
        RuzavToggleSheet { objectName: "sheet"; anchors.fill: parent; group: "reelsAndShorts" }
    }
    MacModalHost { anchors.fill: parent }
})");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    QQuickItem* toggle = scene.find("ruzavSwitch_youtube_shorts");
    ASSERT_NE(toggle, nullptr);
    scene.click(toggle);
    EXPECT_EQ(w.userGuards(), QSet<QString>{"youtube_shorts"});
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50); // not a double click
    // The earlier pointer may belong to a deleted row, so the switch is looked up again by its
    // name.
    toggle = scene.find("ruzavSwitch_youtube_shorts"); // the rows were drawn again
    ASSERT_NE(toggle, nullptr);
    scene.click(toggle);
    // The cast gives null if the property holds another type, hence the check before the gate is
    // used.
    auto* model = scene.find("sheet")->property("model").value<RuzavToggleSheetModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->pinGate()->isAsking());
    EXPECT_EQ(w.userGuards(), QSet<QString>{"youtube_shorts"});
    // The pad is not necessarily there when the click returns, so this keeps handling events until
    // it is found or the wait runs out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pinGateEntry") != nullptr; }));
    save(scene, QStringLiteral("guards-sheet-pin"));
    model->pinGate()->cancel();
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Every text of the guard card and sheet has its English and Arabic entry.
TEST(GuardsScreens, EveryTextHasEnglishAndArabic)
{
    QSet<QString> keys;
    // Captures the literal that directly follows `qsTrId(`, `title:`, `badge:` or `detail:`, so
    // `title: "On"` yields On. Text reached through a condition or a variable is not seen and has
    // to be added to `keys` separately. Escapes are kept as written in the source.
    const QRegularExpression literal(
        QStringLiteral(R"re((?:qsTrId\(|\b(?:title|badge|detail):\s*)"((?:[^"\\]|\\.)+)")re"));
    int files = 0;
    // Kept by hand: the texts of a QML file are scanned only if its name is in this list.
    for (const char* file : {"RuzavGroupHomeCard.qml", "RuzavToggleSheet.qml", "RuzavToggleRow.qml",
                             "RiskLevelRow.qml", "RuzavIcon.qml"}) {
        QFile qml(QStringLiteral(":/qt/qml/VeskRuzav/Home/") + QString::fromLatin1(file));
        // A renamed or absent file stops the test instead of quietly contributing no texts.
        ASSERT_TRUE(qml.open(QIODevice::ReadOnly)) << file;
        ++files;
        for (auto m = literal.globalMatch(QString::fromUtf8(qml.readAll())); m.hasNext();)
            keys << m.next().captured(1);
    }
    // These titles and descriptions live in the C++ tables, where the search through the QML
    // cannot find them.
    for (const RuzavGroup group : RuzavGroups::allCases()) {
        keys << RuzavGroups::title(group) << RuzavGroups::subtitle(group);
        for (const RuzavSpec& guard : RuzavGroups::specs(group))
            keys << guard.title << guard.detail;
    }
    // Texts that the catalogue and the sheet's model supply at run time.
    keys << "Family protected" << "Set by your organisation" << "Couldn't reach Vesk ID. Try again.";
    // Four groups and seven guards with two texts each, plus the three above, make 25 at most.
    // Passing 30 therefore needs texts from the QML, so a pattern that matches nothing fails here.
    EXPECT_GT(keys.size(), 30);
    const QStringList missing = missingEnglishOrArabic(keys);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}
