#include "platform/RunningCopies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Launch dates come from field 22 of the stat line, counted after the last ')' since a program's name
// may hold blanks and parentheses.
TEST(RunningCopies, LaunchDateFromTheStatLine)
{
    const QDateTime boot = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const QByteArray fields = " S 1 1 1 0 -1 4194560 100 0 0 0 5 3 0 0 20 0 1 0 12345 1000000 200";
    struct Case {
        QByteArray line;
        std::optional<QDateTime> expected;
    };
    const Case cases[] = {
        {"4242 (Vesk Redav)" + fields, boot.addMSecs(123450)},
        {"4242 (odd) name (x))" + fields, boot.addMSecs(123450)},
        {"4242 (short) S 1 2", std::nullopt},
        {"no parenthesis at all", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(platform::ProcRunningCopies::launchFromStat(c.line, boot, 100), c.expected);
    }
}

// The real process table: this test program is alone, and its own launch lies in the past.
TEST(RunningCopies, ProcessTableSeesThisProcess)
{
    platform::ProcRunningCopies copies;
    EXPECT_EQ(copies.ownPid(), QCoreApplication::applicationPid());
    EXPECT_TRUE(copies.isRunning(copies.ownPid()));
    ASSERT_TRUE(copies.ownLaunch().has_value());
    EXPECT_LE(*copies.ownLaunch(), QDateTime::currentDateTimeUtc().addSecs(1));
    EXPECT_GT(*copies.ownLaunch(), QDateTime::currentDateTimeUtc().addDays(-1));
    for (const auto& copy : copies.others())
        EXPECT_NE(copy.pid, copies.ownPid());
}
