/*
 * Runs three parent sheets (block an app, add a usage limit, edit a limit) in a real window,
 * inside the card cover that presents them. A test builds a model whose callbacks write into
 * locals, hands it to the window, opens the cover and clicks through the sheet, then checks the
 * callbacks, the texts and the number of dismissals. The model is set before opening, because the
 * sheet takes it from the window. Four of the five tests repeat in English, Arabic and dark.
 */
#include "block-editor/AppSelectorSheet.h"
#include "block-editor/UsageLimitSheets.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// One entry has no name and one has markup in its name; the markup must come through as plain
// characters.
const QList<InstalledApp> listedChildApps{
    {"com.whatsapp", "WhatsApp", false},
    {"com.google.android.youtube", "YouTube", false},
    {"org.example.chess", "", false},
    {"com.example.notes", "<b>Notes</b>", false},
    {"com.example.maps", "Maps", false},
};

// A window with the card host and one cover of the given size showing `sheet` over `model`; the
// window counts the cover's dismissals.
QByteArray sheetWindow(const char* sheet, const char* modelType, int width, int height)
{
    // The first arg() fills %1 with the sheet and %2 with the model type in one pass. The single
    // calls then take the lowest number left, so width goes to %3 and height to %4. `model` stays
    // null until the test sets it.
    return QStringLiteral(R"(
import VeskRuzav.BlockEditor
Window {
    id: win
    width: 900; height: 720; visible: true
    property %2 model: null
    property int dismissals: 0
    MacModalHost { anchors.fill: parent }
    MacCardCover {
        id: cover
        size: Qt.size(%3, %4)
        onDismiss: win.dismissals++
        card: Component { AppLanguageModifier { %1 { objectName: "sheet"; anchors.fill: parent; model: win.model } } }
    }
    function open() { cover.isPresented = true }
})")
        .arg(QLatin1String(sheet), QLatin1String(modelType))
        .arg(width)
        .arg(height)
        .toUtf8();
}

// The name selects what apply() does and also ends the picture's file name. "en" changes nothing
// and relies on the defaults of the environment, which each pass creates anew before apply().
struct Look {
    const char* name;
    void apply(KitTestEnvironment& kit) const
    {
        if (QByteArray(name) == "ar") {
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
            // The language change reaches the engines through posted events: let it land before a
            // scene exists, so that it does not rebuild the items a test is about to click.
            QCoreApplication::processEvents();
        }
        if (QByteArray(name) == "dark")
            AppAppearance::save(AppAppearance::dark);
    }
};
const Look looks[] = {{"en"}, {"ar"}, {"dark"}};

// The wait lets pending layout and painting finish before the grab. A failed save ends this
// helper, not the test that called it.
void saveSheet(QQuickWindow* window, const QString& name)
{
    QTest::qWait(50);
    const QImage image = window->grabWindow();
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/%1.png").arg(name);
    ASSERT_TRUE(image.save(path));
    std::cout << "screen: " << path.toStdString() << std::endl;
}

// Presents the cover and lets its card fade in.
void openSheet(KitScene& scene)
{
    ASSERT_TRUE(scene.exposed);
    // The result of the call is not looked at: if open() did not run, no sheet appears and the
    // wait below fails after 3 seconds.
    QMetaObject::invokeMethod(scene.root.get(), "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("sheet") != nullptr; }, 3000));
    QTest::qWait(300); // the card's fade-in
}

// A function that returns a value cannot use ASSERT_NE, which needs a void one. A missing object
// is therefore reported by name and yields an empty string, so the caller goes on without touching
// a null pointer.
QString text(KitScene& scene, const char* name)
{
    QObject* object = scene.find<QObject>(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->property("text").toString() : QString();
}

// The guard belongs to the fixture and outlives the scenes, which are locals of the tests, so
// warnings raised while they are destroyed count too.
class ParentSheetsScreen : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString(); }

    QmlWarningGuard guard;
};

} // namespace

TEST_F(ParentSheetsScreen, QuickBlockSheetSchedulesTheChosenAppAndCloses)
{
    for (const Look& look : looks) {
        KitTestEnvironment kit;
        look.apply(kit);
        // Both callbacks raise this counter. A final 1 together with a filled `scheduled` proves
        // that the schedule was reported once and the other callback stayed silent.
        int calls = 0;
        std::optional<BlockSchedule> scheduled;
        // The callbacks refer to the locals above and the scene gets a pointer to the model.
        // Declared in this order, they are destroyed in reverse, so the scene goes first.
        AppSelectorSheetModel model(
            "Block Apps", listedChildApps, {"com.example.maps"},
            [&](const InstalledApp&, BlockingMode, std::optional<int>) { ++calls; },
            [&](const InstalledApp&, const BlockSchedule& schedule) {
                ++calls;
                scheduled = schedule;
            });
        KitScene scene(sheetWindow("AppSelectorSheet", "AppSelectorSheetModel", 780, 640));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("model", QVariant::fromValue(&model));
        openSheet(scene);

        ASSERT_NE(scene.find("paneApp_com.whatsapp"), nullptr);
        // This app is in the list but was also passed as the model's third argument, which keeps
        // it out of the pane.
        EXPECT_EQ(scene.find("paneApp_com.example.maps"), nullptr);
        // qtTrId() looks the text up in the current language, so one expectation serves English
        // and Arabic.
        EXPECT_EQ(text(scene, "paneStatus"), qtTrId("No app selected"));
        saveSheet(scene.root.get(), QStringLiteral("quick-block-%1").arg(look.name));

        scene.click(scene.find("paneApp_com.example.notes"));
        scene.click(scene.find("quickBlockMode_Schedule"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(text(scene, "paneStatus").contains("<b>Notes</b>"));
        ASSERT_NE(scene.find("quickBlockConfirm"), nullptr);
        // No name yet: confirmed under the default name, as in the block editor.
        EXPECT_TRUE(model.canConfirm());
        // Adding Saturday means the selection is no longer just the weekdays, so the weekdays
        // shortcut must show as not selected.
        scene.click(scene.find("scheduleDay_6"));
        scene.click(scene.find("scheduleStartUp")); // the hour: 10:00
        model.draft()->setName(QStringLiteral("Weekend study"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("scheduleDay_6")->property("isSelected").toBool());
        EXPECT_FALSE(scene.find("scheduleWeekdays")->property("isSelected").toBool());
        saveSheet(scene.root.get(), QStringLiteral("quick-block-schedule-%1").arg(look.name));

        scene.click(scene.find("mainCTAButtonPill"));
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(scheduled);
        EXPECT_EQ(scheduled->startTime, QStringLiteral("10:00"));
        EXPECT_EQ(scheduled->daysOfWeek.last(), DayOfWeek::saturday);
        EXPECT_EQ(scene.root->property("dismissals").toInt(), 1);
        QTest::qWait(300); // the card's fade-out
    }
}

TEST_F(ParentSheetsScreen, QuickBlockSheetSearchesAndClosesWithoutReporting)
{
    KitTestEnvironment kit;
    int calls = 0;
    AppSelectorSheetModel model(
        "Block Apps", listedChildApps, {}, [&](const InstalledApp&, BlockingMode, std::optional<int>) { ++calls; },
        [&](const InstalledApp&, const BlockSchedule&) { ++calls; });
    KitScene scene(sheetWindow("AppSelectorSheet", "AppSelectorSheetModel", 780, 640));
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    scene.root->setProperty("model", QVariant::fromValue(&model));
    openSheet(scene);

    // The search is set on the model but cleared with the button, which covers both directions:
    // model to screen and screen to model.
    model.pane()->setSearchText("nothing like it");
    QCoreApplication::processEvents();
    EXPECT_TRUE(scene.find("paneEmpty")->isVisible());
    EXPECT_EQ(text(scene, "paneEmptyTitle"), qtTrId("No apps found"));
    scene.click(scene.find("paneSearchClear"));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.pane()->searchText(), QString());
    EXPECT_FALSE(scene.find("paneSearchClear")->isVisible());

    scene.click(scene.find("quickBlockClose"));
    QCoreApplication::processEvents();
    // Closing counts as one dismissal and must reach neither callback.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene.root->property("dismissals").toInt(), 1);
}

TEST_F(ParentSheetsScreen, AddLimitSheetReportsTheChosenLimit)
{
    for (const Look& look : looks) {
        KitTestEnvironment kit;
        look.apply(kit);
        // Empty until the callback runs. An empty optional never equals 120, so a missing report
        // fails the check below.
        std::optional<int> minutes;
        UsageLimitSheetModel model(listedChildApps, {"com.whatsapp"},
                                   [&](const InstalledApp&, int m) { minutes = m; });
        KitScene scene(sheetWindow("UsageLimitBottomSheet", "UsageLimitSheetModel", 780, 640));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("model", QVariant::fromValue(&model));
        openSheet(scene);

        scene.click(scene.find("paneApp_com.google.android.youtube"));
        // Chips are named by their minutes: 120 gives the button its "2 hours/day" text.
        scene.click(scene.find("limitChip_120"));
        QCoreApplication::processEvents();
        saveSheet(scene.root.get(), QStringLiteral("add-limit-%1").arg(look.name));
        EXPECT_EQ(text(scene, "mainCTAButtonTitle"), qtTrId("Set 2 hours/day limit"));
        ASSERT_NE(scene.find("mainCTAButtonPill"), nullptr);
        scene.click(scene.find("mainCTAButtonPill"));
        QCoreApplication::processEvents();
        EXPECT_EQ(minutes, 120);
        EXPECT_EQ(scene.root->property("dismissals").toInt(), 1);
        QTest::qWait(300); // the card's fade-out
    }
}

TEST_F(ParentSheetsScreen, EditLimitSheetKeepsAnUnlistedLimitAndRemovesAfterTheQuestion)
{
    for (const Look& look : looks) {
        KitTestEnvironment kit;
        look.apply(kit);
        std::optional<int> updated;
        int removed = 0;
        // The current limit of 90 minutes, shown as 1.5h (90 / 60), gets a chip of its own that
        // starts out selected.
        EditUsageLimitSheetModel model("<i>YouTube</i>", "com.google.android.youtube", 90,
                                       [&](int m) { updated = m; }, [&] { ++removed; });
        KitScene scene(sheetWindow("EditUsageLimitBottomSheet", "EditUsageLimitSheetModel", 720, 560));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("model", QVariant::fromValue(&model));
        openSheet(scene);

        EXPECT_EQ(text(scene, "editLimitAppName"), QStringLiteral("<i>YouTube</i>"));
        EXPECT_TRUE(text(scene, "editLimitCurrent").contains("1.5h"));
        ASSERT_NE(scene.find("limitChip_90"), nullptr);
        EXPECT_TRUE(scene.find("limitChip_90")->property("isSelected").toBool());
        EXPECT_FALSE(scene.find("limitChip_60")->property("isSelected").toBool());
        saveSheet(scene.root.get(), QStringLiteral("edit-limit-%1").arg(look.name));

        // Remove: the question first; Cancel leaves everything.
        scene.click(scene.find("editLimitRemove"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("removeLimitAlert")->isVisible());
        saveSheet(scene.root.get(), QStringLiteral("edit-limit-remove-%1").arg(look.name));
        scene.click(scene.find("removeLimitCancel"));
        QCoreApplication::processEvents();
        EXPECT_FALSE(scene.find("removeLimitAlert")->isVisible());
        EXPECT_EQ(removed, 0);

        // Both endings are covered, split by look: English confirms the untouched 90 and expects
        // an update, while Arabic and dark ask again and remove. Either way one dismissal is
        // expected in total, so the cancelled question must not have closed the sheet.
        if (QByteArray(look.name) == "en") {
            scene.click(scene.find("mainCTAButtonPill"));
            QCoreApplication::processEvents();
            EXPECT_EQ(updated, 90);
        } else {
            scene.click(scene.find("editLimitRemove"));
            scene.click(scene.find("removeLimitConfirm"));
            QCoreApplication::processEvents();
            EXPECT_EQ(removed, 1);
            EXPECT_FALSE(updated);
        }
        EXPECT_EQ(scene.root->property("dismissals").toInt(), 1);
        QTest::qWait(300); // the card's fade-out
    }
}

TEST_F(ParentSheetsScreen, AppNamesWithDollarSignsShowAsWritten)
{
    // "$$", "$&", "$'" and "$`" are plain characters of a name, never patterns of the fill.
    const QList<InstalledApp> apps{{"com.example.cash", "Cash$$", false}, {"com.example.amp", "A$&B$'$`", false}};
    // In a JavaScript replace(), "$$" in the replacement text stands for one "$" and "$&" for the
    // matched text. Filled in that way, "Cash$$" would shrink to "Cash$".
    for (const Look& look : looks) {
        KitTestEnvironment kit;
        look.apply(kit);
        {
            // The inner block ends this scene and its model before the second sheet's window is
            // created.
            AppSelectorSheetModel model(
                "Block Apps", apps, {}, [](const InstalledApp&, BlockingMode, std::optional<int>) {},
                [](const InstalledApp&, const BlockSchedule&) {});
            KitScene scene(sheetWindow("AppSelectorSheet", "AppSelectorSheetModel", 780, 640));
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            scene.root->setProperty("model", QVariant::fromValue(&model));
            openSheet(scene);
            scene.click(scene.find("paneApp_com.example.cash"));
            QCoreApplication::processEvents();
            // QString::replace() with plain strings inserts the name literally, so the expected
            // text keeps every dollar sign.
            EXPECT_EQ(text(scene, "paneStatus"), qtTrId("%@ selected").replace("%@", "Cash$$"));
            saveSheet(scene.root.get(), QStringLiteral("quick-block-dollar-%1").arg(look.name));
        }
        {
            EditUsageLimitSheetModel model("A$&B$'$`", "com.example.amp", 30, [](int) {}, [] {});
            KitScene scene(sheetWindow("EditUsageLimitBottomSheet", "EditUsageLimitSheetModel", 720, 560));
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            scene.root->setProperty("model", QVariant::fromValue(&model));
            openSheet(scene);
            scene.click(scene.find("editLimitRemove"));
            QCoreApplication::processEvents();
            // The name is filled into both the title and the message of the question, so each is
            // checked on its own.
            EXPECT_EQ(text(scene, "removeLimitTitle"), qtTrId("Remove limit for %@?").replace("%@", "A$&B$'$`"));
            EXPECT_EQ(text(scene, "removeLimitMessage"),
                      qtTrId("%@ will no longer have a daily screen time limit.").replace("%@", "A$&B$'$`"));
            saveSheet(scene.root.get(), QStringLiteral("edit-limit-remove-dollar-%1").arg(look.name));
        }
    }
}
