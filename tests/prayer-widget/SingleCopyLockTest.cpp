#include "SingleCopyLock.h"
#include "WidgetTestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using prayerwidget::SingleCopyLock;

namespace {

// The widget program under the offscreen platform with `root` as its root, printing its entries.
std::unique_ptr<QProcess> startWidgetCopy(const QString& root)
{
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESK_ROOT"), root);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    program->setProcessEnvironment(environment);
    program->start(QStringLiteral(VESK_PRAYER_WIDGET_PROGRAM),
                   {"--print-entries", "--trial-clock-file", QDir(root).filePath("clock")});
    return program;
}

// Whether the copy printed its first entry (it holds the lock by then) within the time.
bool widgetCopyShows(QProcess& program)
{
    return program.waitForStarted(10000) && (program.canReadLine() || program.waitForReadyRead(20000))
        && program.readLine().startsWith("[PrayerWidget]");
}

} // namespace

// The lock is one holder's at a time, released when its holder goes, and never taken through a link or
// on something other than a plain file.
TEST(SingleCopyLock, OneHolderAtATime)
{
    QTemporaryDir dir;
    const QString path = SingleCopyLock::pathIn(dir.path());
    EXPECT_EQ(QFileInfo(path).fileName(), "vesk-redav-prayer-widget.lock");
    {
        SingleCopyLock first;
        EXPECT_EQ(first.acquire(path), SingleCopyLock::Outcome::acquired);
        EXPECT_TRUE(first.isHeld());
        EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
        SingleCopyLock second;
        EXPECT_EQ(second.acquire(path), SingleCopyLock::Outcome::heldByAnother);
        EXPECT_FALSE(second.isHeld());
    }
    SingleCopyLock after;
    EXPECT_EQ(after.acquire(path), SingleCopyLock::Outcome::acquired);

    const QString target = dir.filePath("elsewhere");
    ASSERT_TRUE(QFile::link(target, dir.filePath("linked.lock")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("folder.lock")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.lock")).constData(), 0600), 0);
    for (const QString& refused : {dir.filePath("linked.lock"), dir.filePath("folder.lock"), dir.filePath("fifo.lock"),
                                  dir.filePath("missing/x.lock"), QString()}) {
        SingleCopyLock lock;
        QString error;
        EXPECT_EQ(lock.acquire(refused, &error), SingleCopyLock::Outcome::failed) << refused.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(lock.isHeld());
    }
    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing was made through the link";
}

// Two copies of the program for one user: the second ends at once, the first goes on; once the first
// has ended a new copy runs.
TEST(SingleCopyLock, ASecondCopyOfTheWidgetEndsAtOnce)
{
    QTemporaryDir root;
    writeFile(root.path(), "clock", "2026-03-02T10:00:00Z");
    const auto first = startWidgetCopy(root.path());
    ASSERT_TRUE(widgetCopyShows(*first));

    const auto second = startWidgetCopy(root.path());
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardError().contains("another copy runs already"));
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty()) << "the second copy showed nothing";
    EXPECT_EQ(first->state(), QProcess::Running);

    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    const auto third = startWidgetCopy(root.path());
    EXPECT_TRUE(widgetCopyShows(*third));
    third->kill();
    third->waitForFinished(10000);
}
