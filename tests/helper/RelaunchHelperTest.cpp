#include "RelaunchHelper.h"
#include "RelaunchTestHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A process table the test writes; exits are seen at the watch's next look unless a descriptor is given.
class FakeTable final : public platform::ProgramProcesses {
public:
    QList<qint64> running(const QString& executable) const override { return processes.value(executable); }
    int openExitDescriptor(qint64 pid) const override { return descriptors.value(pid, -1); }
    bool terminate(qint64) override { return true; }

    QHash<QString, QList<qint64>> processes;
    QHash<qint64, int> descriptors;
};

// Records each start; a started program appears in the table under the next process identifier.
class StartingLauncher final : public platform::ProcessLauncher {
public:
    explicit StartingLauncher(FakeTable& table) : m_table(table) {}
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        launches.append({program, arguments});
        m_table.processes[program].append(nextPid++);
        return true;
    }
    QList<platform::RecordingProcessLauncher::Launch> launches;
    qint64 nextPid = 100;

private:
    FakeTable& m_table;
};

struct Fixture {
    QTemporaryDir dir;
    HelperTarget target{dir.filePath("Vesk Redav.app"), appId, dir.filePath("Vesk Redav.app/Contents/MacOS/Vesk Redav")};
    // The application's side of the domain and the helper's own reading of it: two objects, one file.
    platform::Defaults application{appId, dir.filePath("prefs.plist")};
    platform::Defaults helperSide{appId, dir.filePath("prefs.plist")};
    platform::ManualClock clock{QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)};
    FakeTable table;
    StartingLauncher launcher{table};
    QList<int> exits;
    std::unique_ptr<RelaunchHelper> helper;

    explicit Fixture(QList<qint64> runningAtStart = {10})
    {
        table.processes[target.executable] = runningAtStart;
        helper = std::make_unique<RelaunchHelper>(target, helperSide, table, clock, launcher,
                                                  [this](int status) { exits.append(status); });
    }
    void end(qint64 pid)
    {
        table.processes[target.executable].removeAll(pid);
        clock.advance(platform::ProcessExitWatch::scanInterval);
    }
};

} // namespace

TEST(RelaunchHelper, OnlyAStoredBooleanTrueReopensTheApplication)
{
    const struct {
        const char* name;
        QVariant stored;
        bool reopens;
    } cases[] = {
        {"absent", {}, false},          {"true", true, true},        {"false", false, false},
        {"text YES", QStringLiteral("YES"), false}, {"integer 1", qint64(1), false},
    };
    for (const auto& c : cases) {
        Fixture f;
        if (c.stored.isValid())
            f.application.set(RelaunchHelper::sessionActiveKey, c.stored);
        f.end(10);
        if (c.reopens) {
            EXPECT_TRUE(f.exits.isEmpty()) << c.name;
            ASSERT_EQ(f.launcher.launches.size(), 1) << c.name;
            EXPECT_EQ(f.launcher.launches[0].program, f.target.executable) << c.name;
            EXPECT_EQ(f.launcher.launches[0].arguments, RelaunchHelper::openArguments) << c.name;
        } else {
            EXPECT_EQ(f.exits, QList<int>{0}) << c.name;
            EXPECT_TRUE(f.launcher.launches.isEmpty()) << c.name;
        }
    }
}

TEST(RelaunchHelper, KeepsReopeningUntilAPermittedQuitThenExits)
{
    Fixture f;
    f.application.set(RelaunchHelper::sessionActiveKey, true);
    // Other programs ending mean nothing.
    f.table.processes["/usr/bin/other"] = {50};
    f.clock.advance(platform::ProcessExitWatch::scanInterval);
    f.table.processes["/usr/bin/other"].clear();
    f.clock.advance(platform::ProcessExitWatch::scanInterval);
    EXPECT_TRUE(f.launcher.launches.isEmpty());

    f.end(10);
    ASSERT_EQ(f.launcher.launches.size(), 1);
    // The reopened copy is watched from its start.
    f.end(100);
    EXPECT_EQ(f.launcher.launches.size(), 2);

    // While a second copy still runs, the end of one opens nothing.
    f.table.processes[f.target.executable].append(7);
    f.clock.advance(platform::ProcessExitWatch::scanInterval);
    f.end(101);
    EXPECT_EQ(f.launcher.launches.size(), 2);
    EXPECT_TRUE(f.exits.isEmpty());

    // A permitted quit writes false before the application ends.
    f.application.set(RelaunchHelper::sessionActiveKey, false);
    f.end(7);
    EXPECT_EQ(f.exits, QList<int>{0});
    EXPECT_EQ(f.launcher.launches.size(), 2);
}

TEST(ProcessExitWatch, AnEndSeenThroughItsDescriptorIsReportedOnceAndAtOnce)
{
    platform::ManualClock clock{QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)};
    FakeTable table;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    table.processes["/app"] = {5, 6};
    table.descriptors[5] = ends[0]; // the watch closes it
    QList<qint64> ended;
    platform::ProcessExitWatch watch(table, clock, "/app", [&](qint64 pid) { ended.append(pid); });
    QList<qint64> watched = watch.watched();
    std::sort(watched.begin(), watched.end());
    EXPECT_EQ(watched, (QList<qint64>{5, 6}));

    // Still listed and not yet ended: nothing, however often the table is looked at.
    clock.advance(3 * platform::ProcessExitWatch::scanInterval);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended.isEmpty());

    ::close(ends[1]); // the descriptor becomes readable: the process has ended
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, QList<qint64>{5});
    table.processes["/app"] = {6};
    clock.advance(platform::ProcessExitWatch::scanInterval);
    table.processes["/app"] = {};
    clock.advance(platform::ProcessExitWatch::scanInterval);
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, (QList<qint64>{5, 6}));
}

TEST(RelaunchHelper, FindsTheApplicationFourFoldersAboveItsOwnBundle)
{
    QTemporaryDir dir;
    const QString app = dir.filePath("Applications/Vesk Redav.app");
    const QString helperProgram = app + "/Contents/Library/LoginItems/VeskRuzavHelper.app/Contents/MacOS/VeskRuzavHelper";
    QDir().mkpath(QFileInfo(helperProgram).path());
    QDir().mkpath(dir.filePath("loose"));
    const auto info = [](const QString& identifier, const QString& program) {
        return QStringLiteral(R"(<?xml version="1.0"?><plist version="1.0"><dict>%1%2</dict></plist>)")
            .arg(identifier, program)
            .toUtf8();
    };
    const QString goodId = "<key>CFBundleIdentifier</key><string>com.quorle.veskruzav.mac</string>";
    const QString goodProgram = "<key>CFBundleExecutable</key><string>Vesk Redav</string>";
    const struct {
        const char* name;
        QByteArray plist; // empty: no Info.plist
        QString helper;
        bool found;
    } cases[] = {
        {"in place", info(goodId, goodProgram), helperProgram, true},
        {"outside a bundle", info(goodId, goodProgram), dir.filePath("loose/VeskRuzavHelper"), false},
        {"no Info.plist", {}, helperProgram, false},
        {"no identifier", info("", goodProgram), helperProgram, false},
        {"identifier not text", info("<key>CFBundleIdentifier</key><integer>3</integer>", goodProgram), helperProgram, false},
        {"no program", info(goodId, ""), helperProgram, false},
        {"program outside the bundle", info(goodId, "<key>CFBundleExecutable</key><string>../../../x</string>"),
         helperProgram, false},
        {"damaged Info.plist", "<plist><dict><key>", helperProgram, false},
    };
    for (const auto& c : cases) {
        QFile::remove(app + "/Contents/Info.plist");
        if (!c.plist.isEmpty()) {
            QFile file(app + "/Contents/Info.plist");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.plist);
        }
        const auto target = helperTargetOf(c.helper);
        EXPECT_EQ(target.has_value(), c.found) << c.name;
        if (target && c.found) {
            EXPECT_EQ(target->bundlePath, QDir::cleanPath(app)) << c.name;
            EXPECT_EQ(target->bundleIdentifier, appId) << c.name;
            EXPECT_EQ(target->executable, app + "/Contents/MacOS/Vesk Redav") << c.name;
        }
    }
}
