// The blocking services as the application builds them over a platform with the desktop's applications:
// the installed applications follow the platform's application folders and the workspace's launches.
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "blocking/BlockingServices.h"
#include "platform/DesktopEntries.h"
#include "platform/MemoryKeychain.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "support/Eventually.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(InstalledAppsWiring, TheServicesListEntriesAddedToThePlatformsFoldersAndProgramsLaunchedWithoutOne)
{
    QTemporaryDir root;
    const QString folder = root.filePath("share/applications");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto clock = std::make_unique<platform::ManualClock>();
    platform::ManualClock& time = *clock;
    platform::Platform::Parts parts;
    parts.clock = std::move(clock);
    parts.keychain = std::make_unique<platform::MemoryKeychain>();
    parts.paths = platform::Paths::underRoot(root.path());
    parts.mainBundleIdentifier = QStringLiteral("com.quorle.veskruzav.mac");
    parts.desktopApplications = [folder] {
        return platform::readDesktopEntries({folder}, platform::DesktopEntryRules{{}, QStringLiteral("en"), {}});
    };
    parts.applicationFolders = {folder};
    platform::Platform platform(std::move(parts));
    ParentUnlock unlock;
    DeviceRoleState roles(DeviceRoleStore(platform.keychain()), platform.standardDefaults(), platform.defaultCenter(),
                          unlock);
    BlockingServices services(platform, roles);
    InstalledApps& apps = services.installedApps;
    ASSERT_TRUE(apps.all().isEmpty());
    QSignalSpy changed(&apps, &InstalledApps::listChanged);

    QFile entry(folder + "/org.example.Notes.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n");
    entry.close();
    const int timers = time.activeTimerCount();
    ASSERT_TRUE(eventually([&] { return time.activeTimerCount() > timers; }));
    time.advance(InstalledApps::folderSettleDelay);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(apps.all().size(), 1);
    EXPECT_EQ(apps.all().first().bundleID, "org.example.Notes");

    platform.simulatedWorkspace().launch({platform::programIdentifier("XEyes"), "XEyes", false, std::nullopt});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(apps.byID().contains("program:XEyes"));
}
