#include "platform/JobRegistry.h"
#include "platform/PropertyList.h"
#include "platform/ServiceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

// With a registry, the application's daemon job is loaded while enabled (after approval, when the
// system asks for it) and unloaded when unregistered; the root daemon looks for it there.
TEST(SimulatedServiceManager, LoadsEnabledDaemonJobsIntoTheRegistry)
{
    QTemporaryDir dir;
    const QString bundle = dir.filePath("Vesk Redav.app");
    const QString plist = bundle + "/Contents/Library/LaunchDaemons/com.quorle.veskruzav.mac.ruzav.plist";
    QDir().mkpath(QFileInfo(plist).path());
    QFile f(plist);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*plist::toXml(QVariantMap{{"Label", "com.quorle.veskruzav.mac.ruzav"},
                                      {"ProgramArguments", QStringList{"Contents/MacOS/VeskRuzavRuzav", "install"}}}));
    f.close();

    JobRegistry jobs(dir.filePath("db"));
    SimulatedServiceManager manager(bundle, &jobs);
    const QString name = "com.quorle.veskruzav.mac.ruzav.plist";
    const QString target = "system/com.quorle.veskruzav.mac.ruzav";

    manager.setRequiresApproval(true);
    EXPECT_FALSE(manager.registerService(ServiceKind::daemon, name));
    EXPECT_FALSE(jobs.print(target));
    manager.approve(ServiceKind::daemon, name);
    ASSERT_TRUE(jobs.print(target));
    EXPECT_EQ(jobs.print(target)->programArguments.last(), "install");
    EXPECT_TRUE(manager.registerService(ServiceKind::daemon, name)); // already enabled: stays loaded
    EXPECT_TRUE(jobs.print(target));

    EXPECT_TRUE(manager.unregisterService(ServiceKind::daemon, name));
    EXPECT_FALSE(jobs.print(target));
}
