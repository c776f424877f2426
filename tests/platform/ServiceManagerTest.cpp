/*
 * Lays out a small application bundle in a temporary folder and runs SimulatedServiceManager
 * against it. One test registers services of each kind and expects success just where the bundle
 * holds a matching item in the folder of that kind. The other follows a single daemon from
 * unregistered, through waiting for approval, to enabled and back. A manager keeps its
 * registrations between calls, so the order of the steps matters.
 */
#include "platform/ServiceManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {
// The ASSERT leaves only this helper, so a failed open marks the test as failed but lets it run
// on.
void writeBundleFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct Bundle {
    QTemporaryDir dir;
    // Initialised from dir, so it must stay declared after it.
    QString path = dir.filePath("Vesk Redav.app");
    Bundle()
    {
        // The login item is looked up by the identifier inside this Info.plist, not by its folder
        // name; the agent and the daemon go by file name, so an empty plist is enough for them.
        writeBundleFile(path + "/Contents/Library/LoginItems/VeskRuzavHelper.app/Contents/Info.plist",
                        R"(<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.quorle.veskruzav.mac.Helper</string></dict></plist>)");
        writeBundleFile(path + "/Contents/Library/LaunchAgents/com.quorle.veskruzav.mac.agent.plist", "<plist/>");
        writeBundleFile(path + "/Contents/Library/LaunchDaemons/com.quorle.veskruzav.mac.ruzav.plist", "<plist/>");
    }
};
} // namespace

TEST(SimulatedServiceManager, RegistersOnlyServicesThatShipInTheBundle)
{
    Bundle bundle;
    SimulatedServiceManager manager(bundle.path);
    const struct {
        ServiceKind kind;
        const char* name;
        bool inBundle;
    } cases[] = {
        {ServiceKind::loginItem, "com.quorle.veskruzav.mac.Helper", true},
        {ServiceKind::agent, "com.quorle.veskruzav.mac.agent.plist", true},
        {ServiceKind::daemon, "com.quorle.veskruzav.mac.ruzav.plist", true},
        {ServiceKind::loginItem, "com.quorle.veskruzav.mac.Other", false},
        {ServiceKind::daemon, "com.quorle.veskruzav.mac.agent.plist", false}, // an agent is not a daemon
        {ServiceKind::daemon, "../LaunchAgents/com.quorle.veskruzav.mac.agent.plist", false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(manager.status(c.kind, name), c.inBundle ? ServiceStatus::notRegistered : ServiceStatus::notFound) << c.name;
        QString error;
        EXPECT_EQ(manager.registerService(c.kind, name, &error), c.inBundle) << c.name;
        // An error text is expected exactly when registration is refused.
        EXPECT_EQ(error.isEmpty(), c.inBundle) << c.name;
        EXPECT_EQ(manager.status(c.kind, name), c.inBundle ? ServiceStatus::enabled : ServiceStatus::notFound) << c.name;
    }
}

TEST(SimulatedServiceManager, UnregisterAndApproval)
{
    Bundle bundle;
    SimulatedServiceManager manager(bundle.path);
    const QString daemon = "com.quorle.veskruzav.mac.ruzav.plist";
    EXPECT_FALSE(manager.unregisterService(ServiceKind::daemon, daemon));

    manager.setRequiresApproval(true);
    QString error;
    EXPECT_FALSE(manager.registerService(ServiceKind::daemon, daemon, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(manager.status(ServiceKind::daemon, daemon), ServiceStatus::requiresApproval);
    manager.approve(ServiceKind::daemon, daemon);
    EXPECT_EQ(manager.status(ServiceKind::daemon, daemon), ServiceStatus::enabled);
    EXPECT_TRUE(manager.registerService(ServiceKind::daemon, daemon));
    // Two registerService calls were made for this daemon, the one left waiting and the one after
    // approval.
    EXPECT_EQ(manager.registrationCount(ServiceKind::daemon, daemon), 2);

    EXPECT_TRUE(manager.unregisterService(ServiceKind::daemon, daemon));
    // The plist is still in the bundle, hence notRegistered and not notFound.
    EXPECT_EQ(manager.status(ServiceKind::daemon, daemon), ServiceStatus::notRegistered);
}
