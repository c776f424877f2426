#include "SetupTestSupport.h"

#include "mindful-pause/AppPickerModel.h"
#include "mindful-pause/MindfulPauseSetupModel.h"
#include "platform/DesktopEntries.h"
#include "platform/Workspace.h"

#include "support/ScratchIconTheme.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

platform::DesktopEntry desktopEntry(const QString& id, const QString& name)
{
    platform::DesktopEntry entry;
    entry.id = id;
    entry.path = "/usr/share/applications/" + id + ".desktop";
    entry.name = name;
    entry.icon = id;
    entry.exec = id.toLower();
    return entry;
}

// The rows a picker lists, as "id=name", with "+icon" when the row has an image to draw.
QStringList listed(const QVariantList& rows)
{
    QStringList out;
    for (const QVariant& row : rows) {
        const QVariantMap map = row.toMap();
        out << map.value("bundleID").toString() + "=" + map.value("name").toString()
                   + (map.value("iconUrl").toUrl().scheme() == "data" ? "+icon" : "");
    }
    return out;
}

} // namespace

// Every application picker lists what InstalledApps::all lists: the desktop's applications among the
// bundles, by name, each with its icon when the icon theme has it; with nothing installed, nothing (the screens then say "There are no apps to choose
// from."). The block editor's, the time limits' and the guards' pickers are the one AppPickerModel; the
// mindful pause setup lists its own rows.
TEST(PickerLists, EveryPickerListsTheDesktopsApplications)
{
    const struct {
        const char* picker;
        std::function<QVariantList(InstalledApps&, GuardedItemsFixture&, platform::NotificationCenter&)> rows;
    } pickers[] = {
        {"app picker",
         [](InstalledApps& apps, GuardedItemsFixture&, platform::NotificationCenter&) {
             return AppPickerModel(apps, QStringLiteral("com.quorle.veskruzav.mac")).appRows();
         }},
        {"mindful pause setup",
         [](InstalledApps& apps, GuardedItemsFixture& items, platform::NotificationCenter& center) {
             return MindfulPauseSetupModel(items.access(), apps, {QStringLiteral("com.quorle.veskruzav.mac")}, nullptr,
                                           center)
                 .appRows();
         }},
    };
    ScratchIconTheme theme;
    theme.addThemeIcon("org.gnome.Calculator");
    for (const auto& p : pickers) {
        InstalledAppsWorld world({{"com.example.zed", "Zed"}, {"com.quorle.veskruzav.mac", "Vesk Redav"}});
        world.installed->setDesktopApplications([] {
            return QList<platform::DesktopEntry>{desktopEntry("org.gnome.Calculator", "Calculator"),
                                                 desktopEntry("xterm", "XTerm")};
        });
        GuardedItemsFixture items;
        EXPECT_EQ(listed(p.rows(*world.installed, items, world.t->defaultCenter())),
                  (QStringList{"org.gnome.Calculator=Calculator+icon", "xterm=XTerm", "com.example.zed=Zed"}))
            << p.picker;

        InstalledAppsWorld nothing({});
        nothing.installed->setDesktopApplications([] { return QList<platform::DesktopEntry>{}; });
        EXPECT_TRUE(p.rows(*nothing.installed, items, nothing.t->defaultCenter()).isEmpty()) << p.picker;
    }
}

// Every picker follows the list while it is open: a program started without an entry joins it under its
// program identifier as its launch is announced, and the picker says its rows changed.
TEST(PickerLists, EveryPickerFollowsTheListWhileOpen)
{
    InstalledAppsWorld world(QList<std::pair<QString, QString>>{{"com.example.zed", "Zed"}});
    world.installed->followWorkspace(world.t->workspaceCenter());
    GuardedItemsFixture items;
    AppPickerModel picker(*world.installed, QStringLiteral("com.quorle.veskruzav.mac"));
    MindfulPauseSetupModel setup(items.access(), *world.installed, {}, nullptr, world.t->defaultCenter());
    ASSERT_EQ(listed(picker.appRows()), QStringList{"com.example.zed=Zed"});
    QSignalSpy pickerChanged(&picker, &AppPickerModel::appsChanged);
    QSignalSpy setupChanged(&setup, &MindfulPauseSetupModel::appsChanged);

    world.t->simulatedWorkspace().launch({platform::programIdentifier("XLogo"), "XLogo", false, std::nullopt});
    EXPECT_EQ(pickerChanged.count(), 1);
    EXPECT_EQ(setupChanged.count(), 1);
    EXPECT_EQ(listed(picker.appRows()), (QStringList{"program:XLogo=XLogo", "com.example.zed=Zed"}));
    EXPECT_EQ(listed(setup.appRows()), (QStringList{"program:XLogo=XLogo", "com.example.zed=Zed"}));
    picker.toggle("program:XLogo");
    EXPECT_EQ(picker.selection(), QStringList{"program:XLogo"});
}
