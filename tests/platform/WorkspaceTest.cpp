#include "platform/Workspace.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
namespace wn = platform::workspace_notification;

namespace {
struct Recorder {
    QStringList events;
    std::vector<ObserverToken> tokens;
    explicit Recorder(NotificationCenter& center)
    {
        tokens.push_back(center.addObserver(QString(), [this](const Notification& n) {
            const QVariant pid = n.userInfo.value(QString::fromLatin1(wn::applicationKey));
            events << (pid.isValid() ? n.name + QLatin1Char(' ') + pid.toString() : n.name);
        }));
    }
};
} // namespace

TEST(SimulatedWorkspace, LaunchActivateAndQuitPostTheSystemNotifications)
{
    NotificationCenter center;
    ManualClock clock;
    SimulatedWorkspace workspace(center, clock);
    Recorder recorder(center);

    const qint64 safari = workspace.launch({"com.apple.Safari", "Safari"});
    clock.advance(std::chrono::seconds(5));
    const qint64 noBundle = workspace.launch({std::nullopt, "tool"});
    EXPECT_TRUE(workspace.activate(safari));
    ASSERT_TRUE(workspace.frontmostApplication().has_value());
    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, "com.apple.Safari");
    EXPECT_EQ(workspace.application(noBundle)->launchDate, clock.now());
    EXPECT_TRUE(workspace.quit(safari));
    EXPECT_FALSE(workspace.frontmostApplication().has_value());
    EXPECT_FALSE(workspace.activate(safari)); // a terminated application cannot come back
    workspace.sleep();
    workspace.wake();

    const QString s = QString::number(safari), t = QString::number(noBundle);
    EXPECT_EQ(recorder.events, (QStringList{QString(wn::didLaunchApplication) + ' ' + s, QString(wn::didLaunchApplication) + ' ' + t,
                                            QString(wn::didActivateApplication) + ' ' + s, QString(wn::didTerminateApplication) + ' ' + s,
                                            wn::willSleep, wn::didWake}));
    ASSERT_EQ(workspace.runningApplications().size(), 1);
    EXPECT_TRUE(workspace.application(safari)->isTerminated);
}

TEST(SimulatedWorkspace, HideTerminateAndForceTerminateAreRecordedAndApplied)
{
    NotificationCenter center;
    ManualClock clock;
    SimulatedWorkspace workspace(center, clock);
    const qint64 polite = workspace.launch({"com.example.polite", "Polite"});
    const qint64 stubborn = workspace.launch({"com.example.stubborn", "Stubborn", /*ignoresTerminate*/ true});
    workspace.activate(stubborn);

    EXPECT_TRUE(workspace.hide(stubborn));
    EXPECT_TRUE(workspace.application(stubborn)->isHidden);
    EXPECT_FALSE(workspace.frontmostApplication().has_value());
    EXPECT_TRUE(workspace.terminate(polite));
    EXPECT_TRUE(workspace.terminate(stubborn));
    EXPECT_TRUE(workspace.application(polite)->isTerminated);
    EXPECT_FALSE(workspace.application(stubborn)->isTerminated);
    EXPECT_TRUE(workspace.forceTerminate(stubborn));
    EXPECT_TRUE(workspace.application(stubborn)->isTerminated);
    EXPECT_FALSE(workspace.terminate(stubborn));
    EXPECT_FALSE(workspace.hide(424242));

    const QString p = QString::number(polite), s = QString::number(stubborn);
    EXPECT_EQ(workspace.requests(), (QStringList{"hide " + s, "terminate " + p, "terminate " + s, "force " + s}));
}

TEST(SimulatedWorkspace, OpenApplicationLaunchesABundleOnceAndActivatesOnlyWhenAsked)
{
    NotificationCenter center;
    ManualClock clock;
    SimulatedWorkspace workspace(center, clock);
    QTemporaryDir dir;
    const QString bundle = dir.filePath("VeskRuzavHelper.app");
    QDir().mkpath(bundle + "/Contents");
    QFile info(bundle + "/Contents/Info.plist");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
        <key>CFBundleIdentifier</key><string>com.quorle.veskruzav.mac.Helper</string>
        <key>CFBundleName</key><string>VeskRuzavHelper</string></dict></plist>)");
    info.close();

    EXPECT_TRUE(workspace.openApplication(bundle, false));
    EXPECT_TRUE(workspace.openApplication(bundle, false));
    const auto running = workspace.runningApplications();
    ASSERT_EQ(running.size(), 1);
    EXPECT_EQ(running[0].bundleIdentifier, "com.quorle.veskruzav.mac.Helper");
    EXPECT_EQ(running[0].localizedName, "VeskRuzavHelper");
    EXPECT_FALSE(workspace.frontmostApplication().has_value());
    EXPECT_TRUE(workspace.openApplication(bundle, true));
    EXPECT_EQ(workspace.frontmostApplication()->processIdentifier, running[0].processIdentifier);
    EXPECT_FALSE(workspace.openApplication(dir.filePath("Missing.app"), true));
}
