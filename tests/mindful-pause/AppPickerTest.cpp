/*
 * Tests the application picker at two levels: the model alone, through its query, selection and
 * rows, and the QML screen drawn from that model in a window. A world struct supplies the
 * installed applications and owns the picker; a second one adds desktop entries and an icon theme.
 * The screen tests repeat their checks in a left-to-right, a right-to-left and a dark look, and
 * end by demanding that QML gave no warnings.
 */
#include "MindfulPauseTestHelpers.h"
#include "SetupTestSupport.h"

#include "mindful-pause/AppPickerModel.h"

#include "platform/DesktopEntries.h"
#include "support/QmlWarningGuard.h"
#include "support/ScratchIconTheme.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The five names serve the search cases: one identifier holds chr while its name does not, one
// name starts in lower case to test the sorting, and one application has the picker's own
// identifier.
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

platform::DesktopEntry desktopEntry(const QString& id, const QString& name, const QString& icon)
{
    platform::DesktopEntry entry;
    entry.id = id;
    entry.path = "/usr/share/applications/" + id + ".desktop";
    entry.name = name;
    entry.icon = icon;
    entry.exec = id.toLower();
    return entry;
}

// The picker over the desktop's applications: one whose icon the scratch theme has, one whose icon it
// lacks.
struct ThemedPickerWorld : PickerWorld {
    // The picker already exists when this body runs, since the base is built first; the entries
    // set here still have to reach its rows.
    ThemedPickerWorld()
    {
        theme.addThemeIcon("org.example.Calculator", QColor(0x1e, 0x88, 0xe5));
        installed->setDesktopApplications([] {
            return QList<platform::DesktopEntry>{desktopEntry("org.example.Calculator", "Calculator", "org.example.Calculator"),
                                                 desktopEntry("org.example.Unthemed", "Unthemed", "org.example.Unthemed")};
        });
    }
    QVariantMap row(const QString& bundleID) const
    {
        for (const QVariant& row : picker.appRows()) {
            if (row.toMap().value("bundleID") == bundleID)
                return row.toMap();
        }
        // An empty map means no such row, which lets a test tell a missing row from one without an
        // icon address.
        return {};
    }

    ScratchIconTheme theme;
};

// The picker alone in a window, showing the model set on the window's "picker".
constexpr const char* pickerScene = R"(
import VeskRuzav.MindfulPause
Window {
    id: win
    width: 520; height: 420; visible: true
    property AppPickerModel picker: null
    AppLanguageModifier { anchors.fill: parent
        AppPicker { anchors.fill: parent; model: win.picker }
    }
})";

} // namespace

// Matching ignores case and looks inside the name: b B is found in Tab Bar. Sorting ignores case
// as well, or notes would come after Tab Bar.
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
    // The four listed above plus the one the first picker leaves out as its own.
    EXPECT_EQ(anyone.filteredApps().size(), 5);
}

TEST(AppPickerSearch, ToggleChangesOneIdentifierAndLeavesTheRestOfTheSet)
{
    PickerWorld world;
    // Of these three only the last is in the list while the query is chr, so the test shows that
    // toggling keeps identifiers that are filtered out or not installed.
    world.picker.setSelection(QStringList{"com.example.notes", "com.example.uninstalled", "com.google.Chrome"});
    world.picker.setQuery("chr");
    // Attached after the selection is set, so that it counts the two toggles alone.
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
    // Outlives the windows made in the loop, so warnings given while one is torn down count too.
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        PickerWorld world;
        world.picker.setSelection(QStringList{"com.example.notes"});
        // Declared after world and so destroyed before it; the window never holds a picker that is
        // gone.
        KitScene scene(pickerScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("picker", QVariant::fromValue(&world.picker));
        // Gives the screen a chance to build its rows for the new model before they are looked up.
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
        // A divider may exist and stay hidden, so only visible ones are counted.
        for (QQuickItem* item : scene.root->contentItem()->findChildren<QQuickItem*>("pickerDivider"))
            dividers += item->isVisible();
        EXPECT_EQ(dividers, 0);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// A theme icon's row carries an address the screen loads as an image; an icon the theme lacks carries
// none, and the row draws the placeholder.
TEST(AppPickerSearch, ThemeIconsReachTheRowsAsImages)
{
    ThemedPickerWorld world;
    const QUrl themed = world.row("org.example.Calculator").value("iconUrl").toUrl();
    ASSERT_EQ(themed.scheme(), "data");
    const QString text = themed.toString();
    // The PNG follows the comma in base64, so the part up to and including the comma is cut off
    // before decoding.
    const QImage image = QImage::fromData(QByteArray::fromBase64(text.mid(text.indexOf(',') + 1).toLatin1()), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(24, 24), QColor(0x1e, 0x88, 0xe5));
    EXPECT_TRUE(world.row("org.example.Unthemed").value("iconUrl").toUrl().isEmpty());
    EXPECT_FALSE(world.row("org.example.Unthemed").isEmpty());
}

TEST(AppPickerScreen, DrawsThemeIconsAndThePlaceholder)
{
    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        ThemedPickerWorld world;
        world.picker.setSelection(QStringList{"org.example.Calculator"});
        KitScene scene(pickerScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("picker", QVariant::fromValue(&world.picker));
        QCoreApplication::processEvents();
        const auto iconOf = [&](const char* bundleID) -> QQuickItem* {
            // The joined name is a temporary that lives to the end of this statement, so the
            // pointer is valid during the lookup.
            QQuickItem* row = scene.find((QByteArray("pickerApp_") + bundleID).constData());
            return row ? row->findChild<QQuickItem*>("pickerIcon") : nullptr;
        };
        // These stop the test early, as the checks below use the pointers without testing them for
        // null.
        ASSERT_NE(iconOf("org.example.Calculator"), nullptr);
        ASSERT_NE(iconOf("org.example.Unthemed"), nullptr);
        // An image from an address loads in the background.
        EXPECT_TRUE(QTest::qWaitFor([&] { return iconOf("org.example.Calculator")->isVisible(); })) << look;
        EXPECT_FALSE(iconOf("org.example.Unthemed")->isVisible()) << look;
        saveScreen(scene.root.get(), QStringLiteral("app-picker-theme-icons-%1").arg(look));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
