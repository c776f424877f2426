#include "platform/ConsoleUser.h"
#include "platform/JobRegistry.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {
QString writeJob(const QTemporaryDir& dir, const QString& name, const QVariantMap& job)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*plist::toXml(job));
    return path;
}
} // namespace

// Two registries over one folder stand for two processes: what one loads, the other prints.
TEST(JobRegistry, JobsAreSharedThroughTheirFolder)
{
    QTemporaryDir dir;
    JobRegistry app(dir.filePath("db")), daemon(dir.filePath("db"));
    const QString plist = writeJob(dir, "watch.plist",
                                   {{"Label", "com.example.watch"},
                                    {"ProgramArguments", QStringList{"/bin/watcher", "watch"}},
                                    {"RunAtLoad", true},
                                    {"KeepAlive", true}});
    ASSERT_TRUE(app.bootstrap("system", plist));
    QString error;
    EXPECT_FALSE(app.bootstrap("system", plist, &error));
    EXPECT_TRUE(error.contains("already loaded")) << error.toStdString();

    const auto job = daemon.print("system/com.example.watch");
    ASSERT_TRUE(job);
    EXPECT_EQ(job->programArguments, (QStringList{"/bin/watcher", "watch"}));
    EXPECT_TRUE(job->runAtLoad);
    EXPECT_TRUE(job->keepAlive);
    EXPECT_EQ(job->path, QDir::cleanPath(plist));
    EXPECT_FALSE(daemon.print("gui/501/com.example.watch"));

    EXPECT_TRUE(daemon.bootout("system/com.example.watch"));
    EXPECT_FALSE(app.print("system/com.example.watch"));
    EXPECT_FALSE(app.bootout("system/com.example.watch"));
}

TEST(JobRegistry, RefusesWhatIsNotAJobAndTargetsThatCouldLeaveItsFolder)
{
    QTemporaryDir dir;
    JobRegistry registry(dir.filePath("db"));
    const struct {
        const char* name;
        QVariantMap job;
        const char* domain;
    } cases[] = {
        {"no label", {{"ProgramArguments", QStringList{"/bin/x"}}}, "system"},
        {"no program", {{"Label", "a"}}, "system"},
        {"label with a slash", {{"Label", "../../evil"}, {"ProgramArguments", QStringList{"/bin/x"}}}, "system"},
        {"unknown domain", {{"Label", "a"}, {"ProgramArguments", QStringList{"/bin/x"}}}, "../x"},
        {"user domain without a number", {{"Label", "a"}, {"ProgramArguments", QStringList{"/bin/x"}}}, "gui/me"},
    };
    for (const auto& c : cases) {
        const QString plist = writeJob(dir, "job.plist", c.job);
        EXPECT_FALSE(registry.bootstrap(c.domain, plist)) << c.name;
    }
    EXPECT_FALSE(registry.bootstrap("system", dir.filePath("missing.plist")));
    EXPECT_FALSE(registry.print("system/.."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil.plist")));
}

TEST(ConsoleUserSource, ReadsTheActiveUserOfTheSeatFile)
{
    QTemporaryDir dir;
    const QString seat = dir.filePath("seat0");
    ConsoleUserSource source(seat);
    EXPECT_FALSE(source.current()); // no file
    ASSERT_TRUE(ConsoleUserSource::writeSeatFile(seat, ConsoleUser{0, "root"}));
    EXPECT_EQ(source.current(), (ConsoleUser{0, "root"}));
    ASSERT_TRUE(ConsoleUserSource::writeSeatFile(seat, std::nullopt));
    EXPECT_FALSE(source.current());
    // A real logind file: the name comes from the user database.
    QFile f(seat);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# This is private data. Do not parse.\nIS_SEAT0=1\nACTIVE=c2\nACTIVE_UID=0\nSESSIONS=c2\nUIDS=0\n");
    f.close();
    EXPECT_EQ(source.current(), (ConsoleUser{0, "root"}));
}
