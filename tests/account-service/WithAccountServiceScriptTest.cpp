// scripts/with-account-service, the part of `make run` that starts the local account service and points
// the machine's service configuration at it, run on a scratch configuration file and data folder.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QByteArray mark = "# written by scripts/run-app for the local account service";

} // namespace

TEST(WithAccountServiceScriptTest, ItPointsTheConfigurationAtTheServiceForTheRunAndLeavesOthersFilesAlone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the configuration the script writes is root's (install -o root)";
    const struct {
        const char* name;
        std::optional<QByteArray> before; // the configuration file before the run
        bool started;
    } cases[] = {
        {"no configuration", std::nullopt, true},
        {"a configuration left by an earlier run", mark + "\naccount = http://127.0.0.1:1/\n", true},
        {"a configuration that names a service", "# ours\naccount = https://accounts.example.org/\n", false},
        {"a configuration without an account service", "prayer-data = https://prayer.example.org/\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QString config = scratch.filePath(QStringLiteral("etc/vesk-redav/services.conf"));
        if (c.before) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(config).path()));
            QFile file(config);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.before);
        }
        const QString state = scratch.filePath(QStringLiteral("data/vesk-redav-account-service"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), scratch.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
        QProcess run;
        run.setProcessEnvironment(environment);
        // The command shows the configuration while it runs, asks the service's folder for its state, and
        // ends with a status of its own.
        run.start(QStringLiteral(VESK_SOURCE_DIR "/scripts/with-account-service"),
                  {"--config", config, QFileInfo(QStringLiteral(VESK_ACCOUNT_SERVICE_PROGRAM)).path() + "/..", "sh", "-c",
                   "cat \"$0\" 2>/dev/null; [ -d \"$2\" ] && \"$1\" --state \"$2\" list >/dev/null && echo state-ok; exit 3",
                   config, QStringLiteral(VESK_ACCOUNT_SERVICE_PROGRAM), state});
        ASSERT_TRUE(run.waitForFinished(30000));
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        const QString err = QString::fromUtf8(run.readAllStandardError());
        EXPECT_EQ(run.exitCode(), 3) << err.toStdString();
        if (c.started) {
            EXPECT_TRUE(out.startsWith(QString::fromUtf8(mark) + u'\n')) << out.toStdString();
            const QRegularExpressionMatch account =
                QRegularExpression(QStringLiteral("\naccount = (http://127\\.0\\.0\\.1:[0-9]+/)\n")).match(out);
            ASSERT_TRUE(account.hasMatch()) << out.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("prayer-data = ") + account.captured(1) + QStringLiteral("prayer-data/")));
            EXPECT_TRUE(out.contains(QStringLiteral("state-ok")));
            EXPECT_TRUE(err.contains(QStringLiteral("the local account service answers at ") + account.captured(1)));
            EXPECT_TRUE(err.contains(QStringLiteral("stopped the local account service")));
            EXPECT_FALSE(QFile::exists(config)) << "the run's configuration goes with it";
            // And so does its folder when the run made it; one that was there before stays.
            EXPECT_EQ(QFileInfo(QFileInfo(config).path()).isDir(), c.before.has_value());
        } else {
            EXPECT_EQ(out.toUtf8(), *c.before);
            EXPECT_TRUE(err.contains(QStringLiteral("the local account service is not started"))) << err.toStdString();
            QFile file(config);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), *c.before);
        }
    }
}

namespace {

// The script on a scratch configuration and data folder, running `command` (sh -c) with the path of the
// configuration as $0 and `commandArguments` after it.
struct ScriptRun {
    QTemporaryDir scratch;
    QString config = scratch.filePath(QStringLiteral("etc/vesk-redav/services.conf"));
    QProcess process;

    void start(const QString& command, const QStringList& options = {}, const QStringList& commandArguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), scratch.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VESK_SOURCE_DIR "/scripts/with-account-service"),
                      QStringList{"--config", config} + options
                          + QStringList{QFileInfo(QStringLiteral(VESK_ACCOUNT_SERVICE_PROGRAM)).path() + "/..", "sh", "-c",
                                        command, config}
                          + commandArguments);
    }

    // The first line the command printed; "" when it printed none within 30 s.
    QByteArray firstLine()
    {
        const QDeadlineTimer deadline(30000);
        while (!process.canReadLine() && process.state() != QProcess::NotRunning) {
            if (deadline.hasExpired())
                return {};
            process.waitForReadyRead(int(deadline.remainingTime()));
        }
        return process.readLine().trimmed();
    }

    QByteArray configuration() const
    {
        QFile file(config);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST(WithAccountServiceScriptTest, AKilledRunStillTakesItsConfigurationAndItsServiceAway)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the configuration the script writes is root's (install -o root)";
    ScriptRun run;
    ASSERT_TRUE(run.scratch.isValid());
    // The command outlives the script: it ends when the test closes its input.
    run.start(QStringLiteral("echo started; exec cat"));
    ASSERT_EQ(run.firstLine(), "started");
    const QRegularExpressionMatch account =
        QRegularExpression(QStringLiteral("\naccount = http://127\\.0\\.0\\.1:([0-9]+)/\n")).match(QString::fromUtf8(run.configuration()));
    ASSERT_TRUE(account.hasMatch()) << run.configuration().toStdString();
    const quint16 port = quint16(account.captured(1).toUInt());

    run.process.kill(); // SIGKILL: no trap of the script runs
    ASSERT_TRUE(run.process.waitForFinished(30000));
    // The run's configuration goes, and so does the folder the run made for it.
    EXPECT_TRUE(eventually([&] { return !QFileInfo::exists(QFileInfo(run.config).path()); }, std::chrono::seconds(20)))
        << run.configuration().toStdString();
    EXPECT_TRUE(eventually([&] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return !socket.waitForConnected(1000);
    }, std::chrono::seconds(20))) << "the service still listens";
}

TEST(WithAccountServiceScriptTest, AConfigurationAnotherRunWroteMeanwhileIsLeftToIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the configuration the script writes is root's (install -o root)";
    ScriptRun run;
    ASSERT_TRUE(run.scratch.isValid());
    const QByteArray other = mark + "\naccount = http://127.0.0.1:9/\nprayer-data = http://127.0.0.1:9/prayer-data/\n";
    run.start(QStringLiteral("printf '%s' '") + QString::fromUtf8(other) + QStringLiteral("' > \"$0\"; exit 0"));
    ASSERT_TRUE(run.process.waitForFinished(30000));
    EXPECT_EQ(run.process.exitCode(), 0) << run.process.readAllStandardError().toStdString();
    EXPECT_EQ(run.configuration(), other);
}

TEST(WithAccountServiceScriptTest, TheServiceStaysWhileACopyOfTheApplicationFromTheRunStillRuns)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the configuration the script writes is root's (install -o root)";
    ScriptRun run;
    ASSERT_TRUE(run.scratch.isValid());
    // The application: a program in a bundle of its own, which reads its input until it ends.
    const QString program = run.scratch.filePath(QStringLiteral("Vesk Redav.app/Contents/MacOS/Vesk Redav"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/cat"), program));
    // The command starts a copy that outlives it, as the application reopened by its helper does.
    run.start(QStringLiteral("exec 3<&0; \"$1\" <&3 >/dev/null 3<&- & echo started"), {"--while-running", program}, {program});
    ASSERT_EQ(run.firstLine(), "started");
    QByteArray said;
    EXPECT_TRUE(eventually([&] {
        said += run.process.readAllStandardError();
        return said.contains("the application runs on");
    }, std::chrono::seconds(20))) << said.toStdString();
    EXPECT_TRUE(run.configuration().startsWith(mark)) << "the configuration goes only with the copy";
    EXPECT_EQ(run.process.state(), QProcess::Running);

    run.process.closeWriteChannel(); // the copy ends
    ASSERT_TRUE(run.process.waitForFinished(30000));
    EXPECT_EQ(run.process.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(run.config));
}
