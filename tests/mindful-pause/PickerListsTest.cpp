#include "SetupTestSupport.h"

#include "mindful-pause/AppPickerModel.h"
#include "mindful-pause/MindfulPauseSetupModel.h"
#include "platform/DesktopEntries.h"

#include <gtest/gtest.h>

namespace {

platform::DesktopEntry desktopEntry(const QString& id, const QString& name)
{
    platform::DesktopEntry entry;
    entry.id = id;
    entry.path = "/usr/share/applications/" + id + ".desktop";
    entry.name = name;
    entry.exec = id.toLower();
    return entry;
}

// The rows a picker lists, as "id=name".
QStringList listed(const QVariantList& rows)
{
    QStringList out;
    for (const QVariant& row : rows)
        out << row.toMap().value("bundleID").toString() + "=" + row.toMap().value("name").toString();
    return out;
}

} // namespace

// Every application picker lists what InstalledApps::all lists: the desktop's applications among the
// bundles, by name; with nothing installed, nothing (the screens then say "There are no apps to choose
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
    for (const auto& p : pickers) {
        InstalledAppsWorld world({{"com.example.zed", "Zed"}, {"com.quorle.veskruzav.mac", "Vesk Redav"}});
        world.installed->setDesktopApplications([] {
            return QList<platform::DesktopEntry>{desktopEntry("org.gnome.Calculator", "Calculator"),
                                                 desktopEntry("xterm", "XTerm")};
        });
        GuardedItemsFixture items;
        EXPECT_EQ(listed(p.rows(*world.installed, items, world.t->defaultCenter())),
                  (QStringList{"org.gnome.Calculator=Calculator", "xterm=XTerm", "com.example.zed=Zed"}))
            << p.picker;

        InstalledAppsWorld nothing({});
        nothing.installed->setDesktopApplications([] { return QList<platform::DesktopEntry>{}; });
        EXPECT_TRUE(p.rows(*nothing.installed, items, nothing.t->defaultCenter()).isEmpty()) << p.picker;
    }
}
