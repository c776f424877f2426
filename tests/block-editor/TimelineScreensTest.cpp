/*
 * Draws the progress bar and the app picker in real QML windows, in English, Arabic and the dark
 * look, and checks positions, clicks, analytics events and the set handed to the caller. Each look
 * gets its own KitTestEnvironment, and applyLook runs before the scene is built. The picker edits
 * a draft, and the caller's set changes only when save passes the draft to the callback. A
 * QmlWarningGuard spans all looks of a screen test, which ends by expecting no warnings. The last
 * test covers saving on the model alone.
 */
#include "block-editor/AppPickerViewModel.h"

#include "backend/AnalyticsManager.h"

#include "mindful-pause/SetupTestSupport.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The look en matches neither branch and keeps the environment's own settings.
void applyLook(KitTestEnvironment& kit, const QString& look)
{
    if (look == "ar")
        kit.language->setSelectedLanguage(QStringLiteral("ar"));
    if (look == "dark")
        AppAppearance::save(AppAppearance::dark);
}

} // namespace

TEST(SessionProgressBarScreen, DrawsFullDimmedAndCompactBarsFromTheLeadingEdge)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        // The last bar is given a progress of 1.7, beyond the full range; it has to load and draw
        // without a QML warning.
        KitScene scene(R"(
import VeskRuzav.BlockEditor
Window {
    width: 420; height: 200; visible: true
    color: "#26303a"
    AppLanguageModifier { anchors.fill: parent
        Item { Column {
            x: 30; y: 10; width: 360; spacing: 14
            SessionProgressBar { objectName: "fullBar"; width: parent.width; progress: 0.4 }
            SessionProgressBar { objectName: "dimmedBar"; width: parent.width; progress: 0.4; isDimmed: true }
            SessionProgressBar { objectName: "compactBar"; width: parent.width; progress: 0.7; compact: true }
            SessionProgressBar { objectName: "overBar"; width: parent.width; progress: 1.7; reduceMotion: true; segments: 1 }
        } }
    }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* full = scene.find("fullBar");
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(full->height(), 32);
        EXPECT_EQ(scene.find("compactBar")->height(), 6);
        // The pin stands at the fill's end: 40 % in from the leading edge.
        const double leading = look == "ar" ? 360 - 144 : 144;
        QQuickItem* pin = KitScene::findItem(full, QStringLiteral("playhead"));
        // Waits because the pin may still be moving when the scene first appears, and compares its
        // centre, not its left edge.
        EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(pin->x() + pin->width() / 2 - leading) < 0.5; }))
            << look.toStdString() << " " << pin->x();
        // The pin exists in these bars but is hidden, so the check is on visibility and not on a
        // missing item.
        EXPECT_FALSE(KitScene::findItem(scene.find("dimmedBar"), QStringLiteral("playhead"))->isVisible());
        EXPECT_FALSE(KitScene::findItem(scene.find("compactBar"), QStringLiteral("playhead"))->isVisible());
        saveScreen(scene.root.get(), QStringLiteral("timeline-progress-bar-%1").arg(look));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(AppPickerViewScreen, SaveHandsTheDraftBackCancelAndClosingLeaveTheCallersSet)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        InstalledAppsWorld world({{"com.example.notes", "Notes"}, {"com.example.tab", "Tab Bar"},
                                  {"com.quorle.veskruzav.mac", "Vesk Redav"}});
        AnalyticsManager analytics(world.t->analytics());
        // The second identifier is not among the installed apps, so it gets no row and cannot be
        // unchecked; it must survive the edits all the same.
        const QSet<QString> before{"com.example.notes", "com.example.uninstalled"};
        QSet<QString> callers = before;
        int saves = 0;
        // The callback writes to locals by reference, so they are declared before the model and
        // outlive it.
        AppPickerViewModel model(*world.installed, QStringLiteral("com.quorle.veskruzav.mac"), callers,
                                 [&](const QSet<QString>& apps) {
                                     callers = apps;
                                     ++saves;
                                 },
                                 analytics);
        KitScene scene(R"(
import VeskRuzav.BlockEditor
Window {
    id: root
    width: 820; height: 720; visible: true
    property var viewModel: null
    property bool open: false
    MacCardCover {
        isPresented: root.open
        size: Qt.size(720, 660)
        card: Component { AppLanguageModifier { AppPickerView { objectName: "pickerView"; viewModel: root.viewModel } } }
    }
    MacModalHost { anchors.fill: parent }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        // The property holds a bare pointer. The model is declared before the scene, so the scene
        // is torn down first.
        scene.root->setProperty("viewModel", QVariant::fromValue(&model));
        // Opened only after the model is set, so the picker does not start out on the window's
        // null viewModel.
        scene.root->setProperty("open", true);
        // The clicks below need these rows to exist, so the test stops here if they do not appear.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pickerApp_com.example.tab") != nullptr; }));
        using Event = platform::RecordingAnalytics::Event;
        EXPECT_EQ(world.t->analytics().events(), (QList<Event>{{"app_picker_opened", {}}}));

        // Checking and unchecking edits the draft only.
        scene.click(scene.find("pickerApp_com.example.tab"));
        scene.click(scene.find("pickerApp_com.example.notes"));
        // The tab app was added and the notes app removed; the identifier without a row is
        // untouched.
        EXPECT_EQ(model.draft(), (QSet<QString>{"com.example.tab", "com.example.uninstalled"}));
        EXPECT_EQ(callers, before);
        saveScreen(scene.root.get(), QStringLiteral("timeline-app-picker-view-%1").arg(look));

        // Each look tries one way out: save in English, cancel in Arabic, a click on the backdrop
        // in the dark look. A look added to the list would take the last branch.
        if (look == "en") {
            // The identifier that is no longer installed stays, and counts.
            scene.click(scene.find("appPickerSave"));
            EXPECT_EQ(callers, (QSet<QString>{"com.example.tab", "com.example.uninstalled"}));
            // The count of 2 is the tab app plus the identifier that is not installed.
            EXPECT_EQ(world.t->analytics().events().last(), (Event{"app_picker_saved", {{"app_count", 2}}}));
        } else if (look == "ar") {
            scene.click(scene.find("appPickerCancel"));
            EXPECT_EQ(world.t->analytics().events().last(), (Event{"app_picker_cancelled", {}}));
        } else {
            // The window is 100 wider and 60 taller than the card, which leaves a margin to click
            // in.
            scene.click(QPointF(10, 10)); // the backdrop: no write, no event
            // The one event is still app_picker_opened.
            EXPECT_EQ(world.t->analytics().events().size(), 1);
        }
        EXPECT_EQ(saves, look == "en" ? 1 : 0) << look.toStdString();
        if (look != "en") {
            EXPECT_EQ(callers, before);
        }
        // Each of the three ways must also take the card off the screen.
        EXPECT_TRUE(kit.presenter.isEmpty()) << look.toStdString();
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// A picker with nothing to list says so in one line: no application at all, or none matching the search.
TEST(AppPickerViewScreen, AnEmptyListSaysSo)
{
    QmlWarningGuard guard;
    for (const QString look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        InstalledAppsWorld none(QList<std::pair<QString, QString>>{});
        InstalledAppsWorld some(QList<std::pair<QString, QString>>{{"com.example.notes", "Notes"}});
        AnalyticsManager analytics(none.t->analytics());
        AppPickerViewModel empty(*none.installed, std::nullopt, {}, [](const QSet<QString>&) {}, analytics);
        AppPickerViewModel searched(*some.installed, std::nullopt, {}, [](const QSet<QString>&) {}, analytics);
        KitScene scene(R"(
import VeskRuzav.BlockEditor
Window {
    id: root
    width: 720; height: 660; visible: true
    property var viewModel: null
    AppLanguageModifier { anchors.fill: parent
        AppPickerView { anchors.fill: parent; viewModel: root.viewModel }
    }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        const bool arabic = look == "ar";
        // The rows run in order on the same two models. The third clears the query that the second
        // left behind, and its null texts mean that the line must be hidden.
        const struct {
            AppPickerViewModel* model;
            const char* query;
            const char* english;
            const char* arabic;
            const char* png;
        } cases[] = {
            {&empty, "", "There are no apps to choose from.", "لا توجد تطبيقات للاختيار منها.", "app-picker-view-empty"},
            {&searched, "zz", "No app matches your search.", "لا يوجد تطبيق يطابق بحثك.", "app-picker-view-no-match"},
            {&searched, "", nullptr, nullptr, nullptr},
        };
        for (const auto& c : cases) {
            c.model->picker()->setQuery(QString::fromUtf8(c.query));
            // The second and third rows set the same model, so between them the line has to follow
            // the query and not a change of model.
            scene.root->setProperty("viewModel", QVariant::fromValue(c.model));
            // Lets queued updates run before the line is read.
            QCoreApplication::processEvents();
            QQuickItem* line = scene.find("pickerEmpty");
            // The line is expected in the scene even when it is hidden; only its visibility
            // changes.
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->isVisible(), c.english != nullptr) << c.query;
            // A hidden line has no text to compare and no picture to save.
            if (!c.english)
                continue;
            EXPECT_EQ(line->property("text").toString(), QString::fromUtf8(arabic ? c.arabic : c.english));
            saveScreen(scene.root.get(), QStringLiteral("%1-%2").arg(QLatin1String(c.png), look));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(AppPickerViewModel, SavingUntouchedOrEmptyWritesTheWholeSet)
{
    InstalledAppsWorld world({{"com.example.notes", "Notes"}, {"com.example.tab", "Tab Bar"}});
    AnalyticsManager analytics(world.t->analytics());
    // Empty until the callback runs, so a save that wrote nothing could not pass for one that
    // wrote an empty set.
    std::optional<QSet<QString>> written;
    // Builds a new picker on the given set; all of them write to the same variable and share one
    // analytics recorder.
    const auto picker = [&](QSet<QString> apps) {
        return std::make_unique<AppPickerViewModel>(*world.installed, std::nullopt, std::move(apps),
                                                    [&](const QSet<QString>& set) { written = set; }, analytics);
    };
    // The temporary picker lives until the end of this statement, so save has to call back before
    // it returns.
    picker({"com.example.notes", "com.example.gone"})->save();
    EXPECT_EQ(written, (QSet<QString>{"com.example.notes", "com.example.gone"}));
    // Counts the identifier that is not installed too.
    EXPECT_EQ(world.t->analytics().events().last().properties.value("app_count"), 2);

    auto cleared = picker({"com.example.notes"});
    cleared->picker()->toggle("com.example.notes");
    cleared->save();
    // Unchecking the only app leaves nothing, and saving that must replace the two identifiers
    // written before with an empty set instead of being skipped.
    EXPECT_EQ(written, QSet<QString>{});
    EXPECT_EQ(world.t->analytics().events().last().properties.value("app_count"), 0);
}
