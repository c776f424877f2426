#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One real copy of the start-up program (see copies/RunningCopyProgram.cpp), read line by line.
struct Copy {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QByteArrayList lines;

    Copy(const QString& socket, const QStringList& more = {})
    {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(VESK_RUNNING_COPY_PROGRAM), QStringList{socket} + more);
    }
    ~Copy()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    // Waits (at most 10 seconds) until the copy has printed `line`.
    bool said(const QByteArray& line)
    {
        const QDeadlineTimer deadline(10000);
        for (;;) {
            while (process->canReadLine())
                lines << process->readLine().trimmed();
            if (lines.contains(line))
                return true;
            if (deadline.hasExpired() || !process->waitForReadyRead(int(deadline.remainingTime()))) {
                while (process->canReadLine())
                    lines << process->readLine().trimmed();
                return lines.contains(line);
            }
        }
    }
    bool endedCleanly() { return process->waitForFinished(10000) && process->exitStatus() == QProcess::NormalExit; }
};

} // namespace

// A newer copy ends the older one and takes its address channel over: an address handed off afterwards
// reaches it, and the launch that handed it off ends instead of becoming a third copy.
TEST(RunningCopies, TheNewerOfTwoRealCopiesSurvivesAndTakesTheAddressChannel)
{
    QTemporaryDir folder;
    const QString socket = folder.filePath(QStringLiteral("copies.socket"));
    const QByteArray before("com.quorle.veskruzav://auth?token=first");
    const QByteArray after("com.quorle.veskruzav://auth?token=second%2B");

    Copy older(socket);
    ASSERT_TRUE(older.said("listening"));
    Copy handing(socket, {QString::fromLatin1(before)});
    EXPECT_TRUE(handing.said("handed off"));
    EXPECT_TRUE(older.said("url " + before));

    Copy newer(socket);
    EXPECT_TRUE(older.endedCleanly()) << "the older copy is asked to quit";
    ASSERT_TRUE(newer.said("listening")) << "the survivor holds the channel once the older copy has ended";

    Copy third(socket, {QString::fromLatin1(after)});
    EXPECT_TRUE(third.said("handed off"));
    EXPECT_TRUE(third.endedCleanly());
    EXPECT_EQ(third.process->exitCode(), 0);
    EXPECT_TRUE(newer.said("url " + after));
    EXPECT_EQ(newer.process->state(), QProcess::Running);
}
