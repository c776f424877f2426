// The program itself: its arguments, its commands, where it listens, and its state across a restart.

#include "AccountServiceTestSupport.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

namespace {

// The -1 marks a run that has not been filled in; runProgram replaces it with the process's own
// exit code.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end and collects both output streams. A run longer than 20 seconds is
// recorded as a failure but still returns a result, because a fatal ASSERT cannot be used in a
// function that returns a value.
ProgramRun runProgram(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VESK_ACCOUNT_SERVICE_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(20000));
    return ProgramRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
}

class AccountServiceProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

    // Starts the service on the state folder; its root address.
    QUrl startService()
    {
        // Replaces the process of an earlier start. Call stopService first: destroying a QProcess
        // that still runs kills it.
        service = std::make_unique<QProcess>();
        // Port 0 lets the system pick a free port, so the real one is known only from the line the
        // service prints.
        service->start(QStringLiteral(VESK_ACCOUNT_SERVICE_PROGRAM), {"--state", state, "--listen", "127.0.0.1:0"});
        // Output may arrive in pieces, so this waits for a whole line. It also ends when the
        // process exits, and the empty line then fails the check below.
        while (!service->canReadLine() && service->state() != QProcess::NotRunning)
            service->waitForReadyRead(20000);
        // Takes the first line only; the next one stays buffered for a test to read.
        const QString line = QString::fromUtf8(service->readLine()).trimmed();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]+/$")).match(line).hasMatch()) << line.toStdString();
        return QUrl(line);
    }

    // A process ended by the signal itself would count as a crash, so the service has to handle
    // the request to terminate and exit with 0.
    void stopService()
    {
        service->terminate();
        ASSERT_TRUE(service->waitForFinished(20000));
        EXPECT_EQ(service->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(service->exitCode(), 0);
    }

    // Email and password are fixed, so "create" followed by "sign-in" concerns the same account;
    // only the action varies.
    HttpAnswer signIn(const QUrl& root, const QString& action)
    {
        return httpCall(network, "POST", root.resolved(QUrl("sign-in")),
                        formBody({{"returnUrl", "com.quorle.veskruzav://auth"},
                                  {"email", "ana@example.com"},
                                  {"password", "a good password"},
                                  {"action", action}}),
                        "application/x-www-form-urlencoded");
    }

    // Must stay above state, whose initialiser uses it. Being destroyed last, it removes the
    // folder only after the service process is gone.
    QTemporaryDir scratch;
    QString state = scratch.filePath(QStringLiteral("state"));
    std::unique_ptr<QProcess> service;
    QNetworkAccessManager network;
};

} // namespace

TEST_F(AccountServiceProgramTest, ItPrintsItsRootAndListensOnLoopbackOnly)
{
    const QUrl root = startService();
    EXPECT_EQ(QString::fromUtf8(service->readLine()).trimmed(),
              QStringLiteral("prayer-data ") + root.resolved(QUrl("prayer-data/")).toString());
    EXPECT_EQ(httpCall(network, "GET", root.resolved(QUrl("prayer-data/appdata/data/data_source.json"))).status, 200);
    // None of this computer's other addresses answers on the port.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        // The service is given an IPv4 address, so only the other IPv4 addresses are tried. With
        // none, the loop checks nothing.
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        SCOPED_TRACE(address.toString().toStdString());
        QTcpSocket socket;
        socket.connectToHost(address, quint16(root.port()));
        // A refusal and a timeout both count as not listening.
        EXPECT_FALSE(socket.waitForConnected(5000));
    }
    stopService();
}

TEST_F(AccountServiceProgramTest, BadArgumentsAndCommandsAreRefusedWithAClearMessage)
{
    const struct {
        const char* name;
        QStringList arguments;
        // 2 is for arguments or commands that are malformed, 1 for well-formed commands that
        // cannot be carried out: approve-pairing without its email gives 2, with an unknown email
        // 1.
        int exitCode;
        const char* says;
    } cases[] = {
        {"every address", {"--state", state, "--listen", "0.0.0.0:0"}, 2, "listens on 127.0.0.1 only"},
        {"another address", {"--state", state, "--listen", "192.168.1.5:8080"}, 2, "listens on 127.0.0.1 only"},
        {"no port", {"--state", state, "--listen", "127.0.0.1:http"}, 2, "http is no port"},
        {"a port too large", {"--state", state, "--listen", "127.0.0.1:70000"}, 2, "70000 is no port"},
        {"no state folder", {"--listen", "127.0.0.1:0"}, 2, "--state names the folder"},
        {"an unknown command", {"--state", state, "frobnicate"}, 2, "unknown command frobnicate"},
        {"a command without its values", {"--state", state, "approve-pairing", "ABCD-EFGH"}, 2, "unknown command"},
        {"an unknown parent", {"--state", state, "approve-pairing", "ABCD-EFGH", "nobody@example.com"}, 1,
         "there is no account with the email address nobody@example.com"},
        {"an organisation without a name", {"--state", state, "make-enrolment-code", " "}, 1, "needs a name"},
        {"a site request answered neither way", {"--state", state, "decide-site-request", "request-1", "maybe"}, 2,
         "unknown command decide-site-request"},
        {"an unknown site request", {"--state", state, "decide-site-request", "request-1", "approve"}, 1,
         "there is no pending site request request-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        // The message belongs on the error stream alone.
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(AccountServiceProgramTest, CommandsChangeTheRunningServiceAndItsStateOutlivesARestart)
{
    // Not const, as the restart below may give another port.
    QUrl root = startService();
    ASSERT_EQ(signIn(root, QStringLiteral("create")).status, 303);

    // A second process works on the same state folder while the service runs; the preview request
    // then shows that the service knows the new code without a restart.
    const ProgramRun made = runProgram({"--state", state, "make-enrolment-code", "Acme School"});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString code = made.out.trimmed();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(code).hasMatch()) << code.toStdString();
    EXPECT_EQ(httpCall(network, "GET", root.resolved(QUrl("api/v1/enroll/preview?code=" + code))).json()["org"]["name"].toString(),
              QStringLiteral("Acme School"));
    stopService();

    root = startService();
    EXPECT_EQ(signIn(root, QStringLiteral("sign-in")).status, 303);
    // The account survived the restart, so its email is taken and creating it again conflicts.
    EXPECT_EQ(signIn(root, QStringLiteral("create")).status, 409);
    const ProgramRun listed = runProgram({"--state", state, "list"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.out.contains(QStringLiteral("account ana@example.com")));
    // The code made before the restart must still be listed under its organisation.
    EXPECT_TRUE(listed.out.contains(QStringLiteral("organisation Acme School: codes ") + code));
    EXPECT_FALSE(listed.out.contains(QStringLiteral("a good password")));
    stopService();
}
