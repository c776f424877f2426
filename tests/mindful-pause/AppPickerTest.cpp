#include "SetupTestSupport.h"

#include "mindful-pause/AppPickerModel.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct PickerWorld : InstalledAppsWorld {
    PickerWorld()
        : InstalledAppsWorld({{"com.google.Chrome", "Google Chrome"},
                              {"com.example.chrmail", "Mail Hub"},
                              {"com.example.tab", "Tab Bar"},
                              {"com.example.notes", "notes"},
                              {"com.quorle.veskruzav.mac", "Vesk Redav"}})
    {
    }
    QStringList listed() const
    {
        QStringList ids;
        for (const MacInstalledApp& app : picker.filteredApps())
            ids << app.bundleID;
        return ids;
    }

    AppPickerModel picker{*installed, QStringLiteral("com.quorle.veskruzav.mac")};
};

} // namespace

TEST(AppPickerSearch, ListsNamesInOrderWithoutItselfAndSearchesNamesAsTyped)
{
    PickerWorld world;
    const struct {
        const char* query;
        QStringList listed;
    } cases[] = {
        {"", {"com.google.Chrome", "com.example.chrmail", "com.example.notes", "com.example.tab"}},
        {"chr", {"com.google.Chrome"}}, // not the application whose identifier alone holds the letters
        {"NOTES", {"com.example.notes"}},
        {"Bar ", {}},                  // a trailing blank is kept
        {"b B", {"com.example.tab"}},
        {"Vesk", {}},
    };
    for (const auto& c : cases) {
        world.picker.setQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(world.listed(), c.listed) << c.query;
    }

    // Without an identifier of its own nothing is left out.
    AppPickerModel anyone(*world.installed, std::nullopt);
    EXPECT_EQ(anyone.filteredApps().size(), 5);
}

TEST(AppPickerSearch, ToggleChangesOneIdentifierAndLeavesTheRestOfTheSet)
{
    PickerWorld world;
    world.picker.setSelection(QStringList{"com.example.notes", "com.example.uninstalled", "com.google.Chrome"});
    world.picker.setQuery("chr");
    QSignalSpy changes(&world.picker, &AppPickerModel::selectionChanged);

    world.picker.toggle("com.google.Chrome");
    EXPECT_EQ(world.picker.selectionSet(), (QSet<QString>{"com.example.notes", "com.example.uninstalled"}));
    world.picker.toggle("com.google.Chrome");
    EXPECT_EQ(world.picker.selectionSet(),
              (QSet<QString>{"com.example.notes", "com.example.uninstalled", "com.google.Chrome"}));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(world.picker.appRows()[0].toMap()["selected"].toBool());
}

TEST(AppPickerScreen, RendersAndTapsToggleTheOwnersSet)
{
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        if (QByteArray(look) == "ar")
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        PickerWorld world;
        world.picker.setSelection(QStringList{"com.example.notes"});
        KitScene scene(R"(
import VeskRuzav.MindfulPause
Window {
    id: win
    width: 520; height: 420; visible: true
    property AppPickerModel picker: null
    AppLanguageModifier { anchors.fill: parent
        AppPicker { anchors.fill: parent; model: win.picker }
    }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("picker", QVariant::fromValue(&world.picker));
        QCoreApplication::processEvents();
        ASSERT_NE(scene.find("pickerApp_com.example.tab"), nullptr);
        EXPECT_EQ(scene.find("pickerApp_com.quorle.veskruzav.mac"), nullptr);
        scene.click(scene.find("pickerApp_com.example.tab"));
        EXPECT_TRUE(world.picker.selectionSet().contains("com.example.tab"));
        EXPECT_EQ(scene.find("pickerMark_com.example.tab")->property("name").toString(), "checkmark.circle.fill");
        saveScreen(scene.root.get(), QStringLiteral("app-picker-%1").arg(look));

        // One result: no divider.
        world.picker.setQuery("hub");
        QCoreApplication::processEvents();
        int dividers = 0;
        for (QQuickItem* item : scene.root->contentItem()->findChildren<QQuickItem*>("pickerDivider"))
            dividers += item->isVisible();
        EXPECT_EQ(dividers, 0);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
