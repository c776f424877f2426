/*
 * Inspects a built application bundle on disk, at the folder the build passes in as
 * VESK_BUNDLE_DIR. The tests read its property lists, check that the programs those lists point at
 * can be executed, and register the services with a simulated manager. The last test starts the
 * daemon program itself and reads its answer.
 */
#include "platform/PropertyList.h"
#include "platform/ServiceManager.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
const QString bundle = QStringLiteral(VESK_BUNDLE_DIR);

// Takes a path relative to the bundle. A missing file, a parse failure or a root that is not a
// dictionary all give an empty map, so the caller fails on the values it compares.
QVariantMap readPlist(const QString& relative)
{
    QFile f(bundle + '/' + relative);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const auto parsed = platform::plist::parse(f.readAll());
    return parsed ? parsed->toMap() : QVariantMap{};
}
} // namespace

TEST(Bundle, InfoPlistNamesTheApplicationItsVersionAndUrlScheme)
{
    const QVariantMap info = readPlist("Contents/Info.plist");
    EXPECT_EQ(info.value("CFBundleIdentifier").toString(), "com.quorle.veskruzav.mac");
    EXPECT_EQ(info.value("CFBundleExecutable").toString(), "Vesk Redav");
    EXPECT_FALSE(info.value("CFBundleVersion").toString().isEmpty());
    const QVariantList types = info.value("CFBundleURLTypes").toList();
    // first() on an empty list is undefined, so the test has to stop here.
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(types.first().toMap().value("CFBundleURLSchemes").toList().value(0).toString(), "com.quorle.veskruzav");

    const QVariantMap helper = readPlist("Contents/Library/LoginItems/VeskRuzavHelper.app/Contents/Info.plist");
    EXPECT_EQ(helper.value("CFBundleIdentifier").toString(), "com.quorle.veskruzav.mac.Helper");
}

TEST(Bundle, ProgramsSitWhereTheirRegistrationsPoint)
{
    for (const char* program : {"Contents/MacOS/Vesk Redav", "Contents/MacOS/VeskRuzavRuzav",
                                "Contents/Library/LoginItems/VeskRuzavHelper.app/Contents/MacOS/VeskRuzavHelper",
                                "Contents/PlugIns/VeskRuzavPrayerWidget.appex/Contents/MacOS/VeskRuzavPrayerWidget"}) {
        EXPECT_TRUE(QFileInfo(bundle + '/' + program).isExecutable()) << program;
    }
    const QVariantMap daemon = readPlist("Contents/Library/LaunchDaemons/com.quorle.veskruzav.mac.ruzav.plist");
    EXPECT_EQ(daemon.value("Label").toString(), "com.quorle.veskruzav.mac.ruzav");
    EXPECT_TRUE(QFileInfo(bundle + '/' + daemon.value("BundleProgram").toString()).isExecutable());
    // Index 0 is the program itself, so index 1 is the verb the daemon is started with. It has to
    // be one of those in the usage line below.
    EXPECT_EQ(daemon.value("ProgramArguments").toList().value(1).toString(), "install");
    const QVariantMap agent = readPlist("Contents/Library/LaunchAgents/com.quorle.veskruzav.mac.agent.plist");
    EXPECT_TRUE(QFileInfo(bundle + '/' + agent.value("BundleProgram").toString()).isExecutable());

    // The login item is registered by its bundle identifier, the agent and the daemon by the file
    // names of their property lists.
    platform::SimulatedServiceManager manager(bundle);
    using platform::ServiceKind;
    EXPECT_TRUE(manager.registerService(ServiceKind::loginItem, "com.quorle.veskruzav.mac.Helper"));
    EXPECT_TRUE(manager.registerService(ServiceKind::agent, "com.quorle.veskruzav.mac.agent.plist"));
    EXPECT_TRUE(manager.registerService(ServiceKind::daemon, "com.quorle.veskruzav.mac.ruzav.plist"));
}

TEST(Bundle, DaemonAnswersAnUnknownVerbWithItsUsageLine)
{
    QProcess daemon;
    daemon.start(bundle + "/Contents/MacOS/VeskRuzavRuzav", {"status"});
    // Also false when the program cannot be started, which keeps the exit code below from being
    // read without a run.
    ASSERT_TRUE(daemon.waitForFinished(10000));
    EXPECT_EQ(daemon.exitCode(), 2);
    EXPECT_EQ(daemon.readAllStandardError(), "usage: VeskRuzavRuzav install|install-units|remove-units|watch|dns\n");
}
