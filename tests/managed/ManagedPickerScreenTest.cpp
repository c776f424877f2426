/*
 * Runs the ManagedPicker QML over a real ManagedPickerModel and checks that clicks reach the model
 * and that model state reaches the screen. The scene starts with a null picker; a test builds its
 * offer, creates the model and assigns it through the window's picker property. Queries are set on
 * the model directly, while rows, buttons and the alert are clicked. Since the scene holds a plain
 * pointer, a picker must outlive the scene or be detached from it first.
 */
#include "managed/ManagedPickerModel.h"

#include "ui-kit/KitLooks.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The window's dones property counts the picker's done signals, so a test can check that Done was
// announced exactly once.
constexpr const char* pickerScene = R"(
import VeskRuzav.Managed
Window {
    id: win
    width: 640; height: 660; visible: true
    property ManagedPickerModel picker: null
    property int dones: 0
    AppLanguageModifier { anchors.fill: parent
        ManagedPicker { anchors.fill: parent; model: win.picker; onDone: win.dones++ }
    }
})";

ManagedDevice::App offeredApp(const QString& id, const QString& name)
{
    ManagedDevice::App a;
    a.id = id;
    a.name = name;
    return a;
}

} // namespace

TEST(ManagedPickerScreen, AppsAreTickedByClicksInEveryLook)
{
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        // A new environment for each look, so that language and appearance do not carry over to
        // the next pass.
        KitTestEnvironment kit;
        applyLook(kit, look);
        ManagedPickerModel::Offer offer;
        offer.kind = BlockKind::apps;
        offer.apps = {offeredApp("com.example.chat", "Chat"), offeredApp("com.example.maps", "Maps"),
                      offeredApp("com.example.video", "Video")};
        offer.chosen = {"com.example.maps"};
        // Declared before the scene and therefore destroyed after it, so the QML never refers to a
        // picker that is gone.
        ManagedPickerModel picker(offer);
        AnimationClock animations;
        KitScene scene(pickerScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("picker", QVariant::fromValue(&picker));
        // One frame lays the list out before the row is clicked where it is drawn (without it the click
        // could land before the window's own frame had placed the rows, on another row).
        animations.advance(AnimationClock::frame);
        scene.click(scene.find("managedPickerRow_com.example.chat"));
        // The newly ticked app goes to the end of the chosen list, behind Maps, although Chat
        // comes first on the screen.
        EXPECT_EQ(picker.chosen(), (QStringList{"com.example.maps", "com.example.chat"})) << look;
        EXPECT_TRUE(scene.find("managedPickerMark_com.example.chat")->isVisible()) << look;
        EXPECT_FALSE(scene.find("managedPickerEmpty")->isVisible()) << look;
        saveScreen(scene.root.get(), QStringLiteral("managed-picker-apps-%1").arg(look));

        // The query matches none of the three names, so the empty notice must replace the rows.
        // Done still has to work in that state.
        picker.setQuery("nothing like it");
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("managedPickerEmpty")->isVisible()) << look;
        scene.click(scene.find("managedPickerDone"));
        EXPECT_EQ(scene.root->property("dones").toInt(), 1);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ManagedPickerScreen, ARefusedDomainRaisesTheAlert)
{
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        ManagedPickerModel::Offer offer;
        offer.kind = BlockKind::websites;
        offer.sites = {"example.com", "news.example"};
        offer.chosen = offer.sites;
        offer.taken = {"taken.com"};
        ManagedPickerModel picker(offer);
        KitScene scene(pickerScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("picker", QVariant::fromValue(&picker));
        QCoreApplication::processEvents();
        // The search field belongs to the app list; for websites it stays hidden.
        EXPECT_FALSE(scene.find("managedPickerSearch")->isVisible());
        saveScreen(scene.root.get(), QStringLiteral("managed-picker-websites-%1").arg(look));

        picker.setQuery("taken.com");
        // The domain is well formed but held by another rule, so addSite refuses it and sets the
        // invalid flag that the alert follows.
        picker.addSite();
        QCoreApplication::processEvents();
        ASSERT_TRUE(scene.find("managedAlertOK")->isVisible()) << look;
        saveScreen(scene.root.get(), QStringLiteral("managed-picker-invalid-%1").arg(look));
        scene.click(scene.find("managedAlertOK"));
        // Dismissing the alert must clear the flag in the model too, or the same refusal would
        // still be pending after OK.
        EXPECT_FALSE(picker.invalid()) << look;
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The field holds back only what names no host (no dot, or a blank); every other text reaches the picker,
// which adds it or raises "Invalid URL".
TEST(ManagedPickerScreen, TheFieldHandsEveryHostToThePicker)
{
    QmlWarningGuard guard;
    KitTestEnvironment kit;
    KitScene scene(pickerScene);
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    // added means the domain is stored, alert that the picker refused it, and hint that the field
    // kept the text back, so the picker was never asked and its invalid flag stays false.
    enum Outcome { added, alert, hint };
    const struct {
        const char* typed;
        Outcome outcome;
    } cases[] = {
        {"-example.com", added},   {"example-.com", added}, {"under_score.com", alert}, {"a..b.com", alert},
        {"taken.com", alert},      {"localhost", hint},     {"exa mple.com", hint},
    };
    // One scene serves the whole table, so state must not leak between cases: localhost follows
    // three refused domains and still expects the alert to be hidden.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ManagedPickerModel::Offer offer;
        offer.kind = BlockKind::websites;
        offer.taken = {"taken.com"};
        ManagedPickerModel picker(offer);
        scene.root->setProperty("picker", QVariant::fromValue(&picker));
        picker.setQuery(QString::fromUtf8(c.typed));
        // The first event pass brings the query into the field before Add is clicked; the second
        // lets the alert or hint appear before it is checked.
        QCoreApplication::processEvents();
        scene.click(scene.find("domainFieldAdd"));
        QCoreApplication::processEvents();
        EXPECT_EQ(picker.chosen(), c.outcome == added ? QStringList{QString::fromUtf8(c.typed)} : QStringList());
        EXPECT_EQ(picker.invalid(), c.outcome == alert);
        EXPECT_EQ(scene.find("managedAlertOK")->isVisible(), c.outcome == alert);
        // Text and visibility are joined into one value, so a hint with the right words that is
        // not shown counts as no hint.
        EXPECT_EQ(scene.find("domainFieldHintText")->property("text").toString() == "Enter a domain, like example.com"
                      && scene.find("domainFieldHint")->isVisible(),
                  c.outcome == hint);
        // This picker dies at the end of the loop body while the scene lives on, so the scene must
        // let go of it first.
        scene.root->setProperty("picker", QVariant::fromValue<QObject*>(nullptr));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
