#include "protection/MacRelaunchRuzav.h"

#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::ServiceKind;
using platform::ServiceStatus;

namespace {
const QString helperId = QString::fromLatin1(MacRelaunchRuzav::helperBundleIdentifier);

// A bundle folder with (or without) the helper application inside.
struct RelaunchFixture {
    QTemporaryDir dir;
    QString bundle;
    std::unique_ptr<TestPlatform> t;
    std::unique_ptr<MacRelaunchRuzav> guard;

    explicit RelaunchFixture(bool withHelper = true)
    {
        bundle = dir.filePath("Vesk Redav.app");
        const QString helper = bundle + "/Contents/Library/LoginItems/VeskRuzavHelper.app/Contents";
        QDir().mkpath(helper);
        if (withHelper) {
            QFile info(helper + "/Info.plist");
            info.open(QIODevice::WriteOnly);
            info.write(R"(<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleIdentifier</key>)"
                       R"(<string>com.quorle.veskruzav.mac.Helper</string><key>CFBundleName</key><string>VeskRuzavHelper</string></dict></plist>)");
        } else {
            QDir(bundle + "/Contents/Library/LoginItems/VeskRuzavHelper.app").removeRecursively();
        }
        t = std::make_unique<TestPlatform>(bundle);
        guard = std::make_unique<MacRelaunchRuzav>(t->platform());
    }

    int runningHelpers() const
    {
        int n = 0;
        for (const auto& app : t->platform().simulatedWorkspace().runningApplications())
            n += app.bundleIdentifier == helperId;
        return n;
    }
    std::optional<bool> preference() const
    {
        const QVariant v = t->platform().standardDefaults().value(MacRelaunchRuzav::sessionActiveKey);
        return v.isValid() ? std::optional<bool>(v.toBool()) : std::nullopt;
    }
    ServiceStatus loginItem() const { return t->platform().serviceManager().status(ServiceKind::loginItem, helperId); }
};
} // namespace

TEST(MacRelaunchRuzav, SessionActiveRegistersAndLaunchesTheHelperOnce)
{
    RelaunchFixture f;
    f.guard->setSessionActive(true);
    f.guard->setSessionActive(true);
    EXPECT_EQ(f.preference(), true);
    EXPECT_EQ(f.t->platform().simulatedServiceManager().registrationCount(ServiceKind::loginItem, helperId), 1);
    EXPECT_EQ(f.loginItem(), ServiceStatus::enabled);
    EXPECT_EQ(f.runningHelpers(), 1);
    EXPECT_FALSE(f.t->platform().simulatedWorkspace().frontmostApplication().has_value()); // opened without activating

    f.guard->setSessionActive(false);
    EXPECT_EQ(f.preference(), false);
    EXPECT_EQ(f.loginItem(), ServiceStatus::notRegistered);
    EXPECT_EQ(f.runningHelpers(), 0);
}

TEST(MacRelaunchRuzav, AForceQuitHelperIsReopenedWhileASessionIsActive)
{
    RelaunchFixture f;
    f.guard->setSessionActive(true);
    auto& workspace = f.t->platform().simulatedWorkspace();
    const auto helper = workspace.runningApplications().first().processIdentifier;
    workspace.forceTerminate(helper);
    EXPECT_EQ(f.runningHelpers(), 1);
    // Another application's termination is not the helper's.
    const qint64 other = workspace.launch({"com.example.other", "Other"});
    workspace.quit(other);
    EXPECT_EQ(f.runningHelpers(), 1);
}

TEST(MacRelaunchRuzav, AllowQuitTakesTheGuardDownForGood)
{
    RelaunchFixture f;
    f.guard->setSessionActive(true);
    f.guard->allowQuit();
    EXPECT_TRUE(f.guard->allowsQuit());
    EXPECT_FALSE(f.guard->sessionActive());
    EXPECT_EQ(f.preference(), false);
    EXPECT_EQ(f.runningHelpers(), 0);
    f.guard->setSessionActive(true);
    EXPECT_EQ(f.preference(), false);
    EXPECT_EQ(f.loginItem(), ServiceStatus::notRegistered);
}

TEST(MacRelaunchRuzav, UpdateSuspendsForTwoMinutesOnceAndRearms)
{
    RelaunchFixture f;
    f.guard->setSessionActive(true);
    f.guard->suspendForUpdate();
    EXPECT_EQ(f.runningHelpers(), 0);
    f.t->clock().advance(60s);
    f.guard->setSessionActive(true); // the engine keeps asking; ignored while updating
    f.guard->suspendForUpdate();     // a second call neither re-arms nor extends
    EXPECT_EQ(f.preference(), false);
    f.t->clock().advance(59s);
    EXPECT_TRUE(f.guard->isUpdating());
    f.t->clock().advance(1s);
    EXPECT_FALSE(f.guard->isUpdating());
    EXPECT_FALSE(f.guard->allowsQuit());
    EXPECT_EQ(f.preference(), true);
    EXPECT_EQ(f.runningHelpers(), 1);
}

TEST(MacRelaunchRuzav, AMissingHelperBundleIsTriedButNotLaunched)
{
    RelaunchFixture f(/*withHelper*/ false);
    f.guard->setSessionActive(true);
    EXPECT_TRUE(f.guard->sessionActive());
    EXPECT_EQ(f.preference(), true);
    EXPECT_EQ(f.loginItem(), ServiceStatus::notFound);
    EXPECT_EQ(f.runningHelpers(), 0);
}

namespace {
// A process table the test writes; a started program appears in it under the next identifier.
class FakeProcesses final : public platform::ProgramProcesses, public platform::ProcessLauncher {
public:
    QList<qint64> running(const QString& executable) const override { return table.value(executable); }
    int openExitDescriptor(qint64) const override { return -1; }
    bool terminate(qint64 pid) override
    {
        terminated.append(pid);
        for (auto& pids : table)
            pids.removeAll(pid);
        return true;
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started.append(program + (arguments.isEmpty() ? QString() : " " + arguments.join(' ')));
        table[program].append(nextPid++);
        return true;
    }

    QHash<QString, QList<qint64>> table;
    QStringList started;
    QList<qint64> terminated;
    qint64 nextPid = 500;
};
} // namespace

TEST(MacRelaunchRuzav, TheHelperProgramIsStartedRestartedAfterItsEndAndEndedWithTheSession)
{
    QTemporaryDir dir;
    const QString bundle = dir.filePath("Vesk Redav.app");
    const QString helperBundle = bundle + "/Contents/Library/LoginItems/VeskRuzavHelper.app";
    const QString program = helperBundle + "/Contents/MacOS/VeskRuzavHelper";
    QDir().mkpath(QFileInfo(program).path());
    TestPlatform t(bundle);
    FakeProcesses processes;
    MacRelaunchRuzav guard(t.platform(), std::make_unique<ProcessRelaunchHelperControl>(helperBundle, processes,
                                                                                       t.clock(), processes));
    guard.setSessionActive(true);
    EXPECT_EQ(processes.started, QStringList{program});

    // Its end is noticed and it is started again; a running one is not started twice.
    processes.table[program].clear();
    t.clock().advance(platform::ProcessExitWatch::scanInterval);
    EXPECT_EQ(processes.started, (QStringList{program, program}));
    guard.launchHelperIfNeeded();
    EXPECT_EQ(processes.started.size(), 2);

    // A permitted quit asks it to end and does not start it again.
    guard.allowQuit();
    EXPECT_EQ(processes.terminated, QList<qint64>{501});
    t.clock().advance(2 * platform::ProcessExitWatch::scanInterval);
    EXPECT_EQ(processes.started.size(), 2);
}
