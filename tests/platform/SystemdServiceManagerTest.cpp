#include "platform/SystemdServiceManager.h"
#include "platform/MemoryKeychain.h"
#include "platform/Platform.h"
#include "platform/UserSystemdServices.h"
#include "support/TestPlatform.h"

#include "FakeSystemd.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QString systemdJobName = QStringLiteral("com.quorle.veskruzav.mac.ruzav.plist");

bool writeSystemdTestFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeOther);
}

QString systemdUnitText(const QList<platform::SystemdUnit>& units, const char* name)
{
    for (const auto& unit : units) {
        if (unit.name == QLatin1String(name))
            return unit.text;
    }
    return {};
}

// A scratch machine: a unit folder, the daemon program at a path that needs quoting, a private bus
// with a fake systemd on it, and the manager's connection to that bus.
struct SystemdScratch {
    QTemporaryDir dir;
    QString unitFolder = dir.filePath("etc/systemd/system");
    QString program = dir.filePath("Vesk Redav 100% $HOME.app/Contents/MacOS/VeskRuzavRuzav");
    PrivateBus bus;
    FakeSystemd systemd{unitFolder};
    bool ready = false;

    SystemdScratch()
    {
        QDir().mkpath(unitFolder);
        ready = !bus.address.isEmpty() && writeSystemdTestFile(program, "#!/bin/sh\n", true)
            && systemd.serveOn(bus, QStringLiteral("fake-systemd"));
    }
    platform::SystemdUnitControl::Options control()
    {
        platform::SystemdUnitControl::Options options;
        options.bus = bus.connect(QStringLiteral("manager"));
        options.unitFolder = unitFolder;
        options.callTimeoutMs = 5000;
        return options;
    }
    // The consents that ended, as "verb: error".
    QStringList consents;
    platform::SystemdServiceManager manager(bool root, const QString& pkexec = {}, int consentTimeoutMs = 30000)
    {
        platform::SystemdServiceManager::Options options;
        options.consentTimeoutMs = consentTimeoutMs;
        options.consentFinished = [this](const QString& verb, const QString& error) { consents << verb + ": " + error; };
        options.daemonJobName = systemdJobName;
        options.daemonProgram = program;
        options.control = control();
        options.pkexecProgram = pkexec;
        options.policyFile = dir.filePath("no-policy-installed");
        options.isRoot = [root] { return root; };
        return platform::SystemdServiceManager(options);
    }
};

} // namespace

TEST(SystemdUnits, QuoteTheProgramAsUnitFilesReadIt)
{
    const struct {
        const char* program;
        const char* exec; // nullptr: refused, as no unit can carry it
    } cases[] = {
        {"/opt/Vesk Redav.app/x", R"("/opt/Vesk Redav.app/x")"},
        {"/100%/$HOME", R"("/100%%/$HOME")"},
        // systemd refuses these in a program's name, however escaped (the checker below shows it).
        {R"(/a"b)", nullptr},
        {R"(/a\b)", nullptr},
        {"/it's", nullptr},
        {"/a\nExecStartPre=/bin/sh", nullptr},
        {"relative/VeskRuzavRuzav", nullptr},
    };
    for (const auto& c : cases) {
        const auto units = platform::SystemdDaemonUnits::forProgram(QString::fromUtf8(c.program));
        ASSERT_EQ(units.has_value(), c.exec != nullptr) << c.program;
        if (!units)
            continue;
        EXPECT_TRUE(systemdUnitText(*units, platform::SystemdDaemonUnits::guardUnit)
                        .contains(QStringLiteral("\nExecStart=%1 watch\n").arg(QString::fromUtf8(c.exec))))
            << c.program;
    }
}

// Each unit runs its verb, comes back whatever ends it, starts at boot; the Safe Internet service is
// confined to its files and port, the guard keeps what the application it opens needs.
TEST(SystemdUnits, RunEachVerbRestartedAndConfinedAsItsWorkAllows)
{
    const auto units = platform::SystemdDaemonUnits::forProgram("/opt/Vesk Redav.app/Contents/MacOS/VeskRuzavRuzav");
    ASSERT_TRUE(units);
    const QString dns = systemdUnitText(*units, platform::SystemdDaemonUnits::dnsUnit);
    const QString guard = systemdUnitText(*units, platform::SystemdDaemonUnits::guardUnit);
    const struct {
        const QString& text;
        QStringList has;
        QStringList hasNot;
    } cases[] = {
        {dns,
         {"ExecStart=\"/opt/Vesk Redav.app/Contents/MacOS/VeskRuzavRuzav\" dns\n", "Restart=always\n",
          "StartLimitIntervalSec=0\n", "WantedBy=multi-user.target\n", "ProtectSystem=strict\n", "ReadWritePaths=/etc\n",
          "StateDirectory=vesk-redav\n", "RuntimeDirectory=vesk-redav\n", "ProtectHome=yes\n", "PrivateTmp=yes\n",
          "NoNewPrivileges=yes\n", "CapabilityBoundingSet=CAP_NET_BIND_SERVICE "},
         {"KillMode"}},
        {guard,
         {"ExecStart=\"/opt/Vesk Redav.app/Contents/MacOS/VeskRuzavRuzav\" watch\n", "Restart=always\n",
          "StartLimitIntervalSec=0\n", "WantedBy=multi-user.target\n", "KillMode=process\n", "CAP_SETUID CAP_SETGID"},
         {"ProtectSystem", "ProtectHome", "PrivateTmp", "NoNewPrivileges", "CAP_NET_BIND_SERVICE"}},
    };
    for (const auto& c : cases) {
        for (const QString& line : c.has)
            EXPECT_TRUE(c.text.contains(line)) << line.toStdString() << "\n" << c.text.toStdString();
        for (const QString& word : c.hasNot)
            EXPECT_FALSE(c.text.contains(word)) << word.toStdString() << "\n" << c.text.toStdString();
    }
    EXPECT_EQ(units->last().name, platform::SystemdDaemonUnits::guardUnit); // stopped last

    // Where the daemon's copy lies in a home (root's own folders), the service must still reach its
    // program: the homes are read-only instead of hidden.
    const struct {
        const char* program;
        const char* protectHome;
    } homes[] = {
        {"/root/.local/share/VeskRedav/System/Library/Application Support/VeskRuzav/Redav/VeskRuzavRuzav", "read-only"},
        {"/home/ada/VeskRuzavRuzav", "read-only"},
        {"/run/user/0/VeskRuzavRuzav", "read-only"},
        {"/homeless/VeskRuzavRuzav", "yes"},
        {"/opt/VeskRuzavRuzav", "yes"},
    };
    for (const auto& c : homes) {
        const auto placed = platform::SystemdDaemonUnits::forProgram(QString::fromUtf8(c.program));
        ASSERT_TRUE(placed);
        EXPECT_TRUE(systemdUnitText(*placed, platform::SystemdDaemonUnits::dnsUnit)
                        .contains(QStringLiteral("\nProtectHome=%1\n").arg(QString::fromLatin1(c.protectHome))))
            << c.program;
    }
}

// systemd's own checker reads the units, the quoted program found at its path; the same units for a
// program that is not there fail, so the path was read as written. Its unit path is the scratch folder,
// where stand-ins for the targets every service depends on keep it from the machine's own units.
TEST(SystemdUnits, PassSystemdsChecker)
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed (scripts/install-deps brings it)";
    QTemporaryDir dir;
    const QString program = dir.filePath("Vesk Redav 100% $HOME.app/VeskRuzavRuzav");
    const auto verify = [&](const QString& programPath) {
        const auto units = platform::SystemdDaemonUnits::forProgram(programPath);
        QStringList files;
        for (const auto& unit : *units) {
            files << dir.filePath("units/" + unit.name);
            EXPECT_TRUE(writeSystemdTestFile(files.last(), unit.text.toUtf8()));
        }
        for (const char* target : {"sysinit.target", "basic.target", "shutdown.target", "multi-user.target"})
            EXPECT_TRUE(writeSystemdTestFile(dir.filePath(QStringLiteral("units/") + target), "[Unit]\n"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SYSTEMD_UNIT_PATH", dir.filePath("units"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(analyze, QStringList{"verify", "--man=no"} + files);
        EXPECT_TRUE(process.waitForFinished(60000));
        return std::pair{process.exitCode(), QString::fromUtf8(process.readAll())};
    };
    ASSERT_TRUE(writeSystemdTestFile(program, "#!/bin/sh\n", true));
    const auto [status, output] = verify(program);
    EXPECT_EQ(status, 0) << output.toStdString();
    EXPECT_FALSE(output.contains("vesk-redav")) << output.toStdString();

    const auto [missingStatus, missingOutput] = verify(program + "-missing");
    EXPECT_NE(missingStatus, 0) << missingOutput.toStdString();
    // A program systemd would refuse is never written into a unit.
    for (const char* name : {R"(a"b)", R"(a\b)", "it's"}) {
        const QString refused = dir.filePath(QString::fromUtf8(name) + "/VeskRuzavRuzav");
        ASSERT_TRUE(writeSystemdTestFile(refused, "#!/bin/sh\n", true));
        EXPECT_EQ(platform::SystemdDaemonUnits::forProgram(refused), std::nullopt) << name;
    }
}

TEST(SystemdServiceManager, SeesSystemdOnlyWhenItOwnsItsNameAndRuns)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QTemporaryDir run;
    QDBusConnection owner = bus.connect(QStringLiteral("owner"));
    const QDBusConnection looker = bus.connect(QStringLiteral("looker"));
    const QString booted = run.filePath("systemd/system");
    EXPECT_FALSE(platform::systemdIsRunning(looker, booted));
    ASSERT_TRUE(owner.registerService(QStringLiteral("org.freedesktop.systemd1")));
    EXPECT_FALSE(platform::systemdIsRunning(looker, booted)); // not booted by systemd
    ASSERT_TRUE(QDir().mkpath(booted));
    EXPECT_TRUE(platform::systemdIsRunning(looker, booted));
    ASSERT_TRUE(owner.unregisterService(QStringLiteral("org.freedesktop.systemd1")));
    EXPECT_FALSE(platform::systemdIsRunning(looker, booted));
}

// The unit files written, then systemd told in order; the manager's status read back; the removal in
// its own order, the guard stopped last.
TEST(SystemdServiceManager, InstallsReportsAndRemovesTheUnitsOverTheBus)
{
    SystemdScratch s;
    if (!s.ready)
        GTEST_SKIP() << "dbus-daemon is not available";
    const platform::SystemdUnitControl units(s.control());
    auto manager = s.manager(true);
    const auto daemon = platform::ServiceKind::daemon;
    EXPECT_EQ(manager.status(daemon, systemdJobName), platform::ServiceStatus::notRegistered);
    EXPECT_EQ(manager.status(daemon, "other.plist"), platform::ServiceStatus::notFound);
    s.systemd.takeCalls();

    QString error;
    ASSERT_TRUE(units.install(s.program, &error)) << error.toStdString();
    EXPECT_EQ(s.systemd.takeCalls(),
              (QStringList{"Reload() [vesk-redav-dns.service,vesk-redav-ruzavd.service]",
                           "EnableUnitFiles(asbb) [vesk-redav-dns.service,vesk-redav-ruzavd.service] false true",
                           "RestartUnit(ss) vesk-redav-dns.service replace",
                           "RestartUnit(ss) vesk-redav-ruzavd.service replace"}));
    QFile guard(s.unitFolder + "/vesk-redav-ruzavd.service");
    ASSERT_TRUE(guard.open(QIODevice::ReadOnly));
    EXPECT_TRUE(guard.readAll().contains(platform::systemdExecArgument(s.program, true).toUtf8() + " watch\n"));
    EXPECT_EQ(guard.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther), 0);
    EXPECT_EQ(manager.status(daemon, systemdJobName), platform::ServiceStatus::enabled);

    s.systemd.setFileState("vesk-redav-dns.service", "disabled"); // one of the pair switched off by hand
    EXPECT_EQ(manager.status(daemon, systemdJobName), platform::ServiceStatus::notRegistered);
    s.systemd.takeCalls();

    ASSERT_TRUE(units.remove(&error)) << error.toStdString();
    EXPECT_EQ(s.systemd.takeCalls(),
              (QStringList{"DisableUnitFiles(asb) [vesk-redav-dns.service,vesk-redav-ruzavd.service] false",
                           "Reload() []", "StopUnit(ss) vesk-redav-dns.service replace",
                           "StopUnit(ss) vesk-redav-ruzavd.service replace"}));
    EXPECT_EQ(manager.status(daemon, systemdJobName), platform::ServiceStatus::notRegistered);
    // Removing what is not loaded any more stops nothing and is no failure.
    EXPECT_TRUE(units.remove(&error)) << error.toStdString();
}

// A call systemd refuses ends the installation with systemd's words; a removal goes on past it.
TEST(SystemdServiceManager, AFailingCallGivesSystemdsError)
{
    SystemdScratch s;
    if (!s.ready)
        GTEST_SKIP() << "dbus-daemon is not available";
    const platform::SystemdUnitControl units(s.control());
    s.systemd.setFailing("EnableUnitFiles");
    QString error;
    EXPECT_FALSE(units.install(s.program, &error));
    EXPECT_EQ(error, "systemd: EnableUnitFiles: Access denied");
    EXPECT_EQ(s.systemd.takeCalls().size(), 2); // no start after the refusal

    s.systemd.setFailing("DisableUnitFiles");
    error.clear();
    EXPECT_FALSE(units.remove(&error));
    EXPECT_EQ(error, "systemd: DisableUnitFiles: Access denied");
    EXPECT_FALSE(QFileInfo::exists(s.unitFolder + "/vesk-redav-dns.service"));
    EXPECT_EQ(s.systemd.takeCalls().size(), 4);
}

// Registration runs the daemon program's install-units verb: itself as root, through the consent
// program otherwise, whose refusal is "requires approval" until the next registration or removal. The
// consent is awaited on the event loop: the call returns at once with "requires approval".
TEST(SystemdServiceManager, RunsTheDaemonsVerbWithTheAdministratorsConsent)
{
    SystemdScratch s;
    if (!s.ready)
        GTEST_SKIP() << "dbus-daemon is not available";
    const QString heard = s.dir.filePath("heard-arguments");
    const auto standIn = [&](const QString& path, int exitCode) {
        return writeSystemdTestFile(
            path, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n").arg(heard).arg(exitCode).toUtf8(),
            true);
    };
    const QString approval = "The operation requires the user's approval.";
    const struct {
        bool root;
        int exitCode;
        platform::ServiceStatus status;
        QString error;
    } cases[] = {
        {false, 0, platform::ServiceStatus::enabled, ""},
        {false, 126, platform::ServiceStatus::requiresApproval, approval},
        {false, 127, platform::ServiceStatus::requiresApproval, approval},
        {false, 1, platform::ServiceStatus::notRegistered, "install-units failed (status 1)."},
        {true, 0, platform::ServiceStatus::enabled, ""},
        {true, 126, platform::ServiceStatus::notRegistered, "install-units failed (status 126)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("root %1, status %2").arg(c.root).arg(c.exitCode).toStdString());
        const QString pkexec = s.dir.filePath("pkexec");
        QFile::remove(heard);
        s.consents.clear();
        ASSERT_TRUE(standIn(c.root ? s.program : pkexec, c.exitCode));
        for (const char* unit : {"vesk-redav-dns.service", "vesk-redav-ruzavd.service"})
            s.systemd.setFileState(unit, c.exitCode == 0 ? "enabled" : "disabled");
        auto manager = s.manager(c.root, pkexec);
        QString error;
        const bool registered = manager.registerService(platform::ServiceKind::daemon, systemdJobName, &error);
        if (c.root) {
            EXPECT_EQ(registered, c.exitCode == 0);
            EXPECT_TRUE(c.error.isEmpty() ? error.isEmpty() : error.endsWith(c.error)) << error.toStdString();
            EXPECT_TRUE(s.consents.isEmpty());
        } else {
            EXPECT_FALSE(registered);
            EXPECT_EQ(error, approval);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !s.consents.isEmpty(); }, 10000));
            ASSERT_EQ(s.consents.size(), 1);
            EXPECT_TRUE(s.consents[0].startsWith("install-units: ") && s.consents[0].endsWith(c.error))
                << s.consents[0].toStdString();
            EXPECT_EQ(s.consents[0] == "install-units: ", c.error.isEmpty());
        }
        EXPECT_EQ(manager.status(platform::ServiceKind::daemon, systemdJobName), c.status);
        QFile arguments(heard);
        ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
        EXPECT_EQ(arguments.readAll(), (c.root ? QByteArray() : s.program.toUtf8() + "\n") + "install-units\n");
        if (c.status == platform::ServiceStatus::requiresApproval) {
            ASSERT_TRUE(standIn(pkexec, 0));
            s.consents.clear();
            EXPECT_FALSE(manager.unregisterService(platform::ServiceKind::daemon, systemdJobName, &error));
            EXPECT_EQ(error, approval);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !s.consents.isEmpty(); }, 10000));
            EXPECT_EQ(s.consents, QStringList{"remove-units: "});
            EXPECT_EQ(manager.status(platform::ServiceKind::daemon, systemdJobName), platform::ServiceStatus::notRegistered);
            ASSERT_TRUE(arguments.seek(0));
            EXPECT_EQ(arguments.readAll(), s.program.toUtf8() + "\nremove-units\n");
        }
    }
}

// A consent program's stand-in at `program` that waits on a fifo the test writes (or never does):
// `script` names the file it records in as %1 and the fifo as %2.
namespace {
bool writeWaitingConsent(const QString& program, const QString& fifo, const QString& record, const char* script)
{
    return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0
        && writeSystemdTestFile(program, QString::fromUtf8(script).arg(record, fifo).toUtf8(), true);
}
} // namespace

// The consent never holds the asking thread: the call returns while the administrator has not answered
// (the stand-in waits on a fifo the test writes), the daemon reads "requires approval" meanwhile, a second
// call starts no second consent, and the answer brings the units' real state.
TEST(SystemdServiceManager, AwaitsTheConsentWithoutBlocking)
{
    SystemdScratch s;
    if (!s.ready)
        GTEST_SKIP() << "dbus-daemon is not available";
    const QString fifo = s.dir.filePath("answer");
    const QString starts = s.dir.filePath("starts");
    const QString pkexec = s.dir.filePath("pkexec");
    ASSERT_TRUE(writeWaitingConsent(pkexec, fifo, starts, "#!/bin/sh\necho started >> '%1'\nread answer < '%2'\nexit \"$answer\"\n"));
    for (const char* unit : {"vesk-redav-dns.service", "vesk-redav-ruzavd.service"})
        s.systemd.setFileState(unit, "disabled");
    auto manager = s.manager(false, pkexec);
    const auto daemonStatus = [&] { return manager.status(platform::ServiceKind::daemon, systemdJobName); };
    EXPECT_EQ(daemonStatus(), platform::ServiceStatus::notRegistered);

    QString error;
    EXPECT_FALSE(manager.registerService(platform::ServiceKind::daemon, systemdJobName, &error));
    EXPECT_EQ(error, "The operation requires the user's approval.");
    EXPECT_TRUE(manager.isConsentPending());
    EXPECT_EQ(daemonStatus(), platform::ServiceStatus::requiresApproval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(starts).size() > 0; }, 10000));
    // A removal asked meanwhile and then taken back by another registration: the last wish is the one
    // pending, so nothing more is asked afterwards.
    EXPECT_FALSE(manager.unregisterService(platform::ServiceKind::daemon, systemdJobName));
    error.clear();
    EXPECT_FALSE(manager.registerService(platform::ServiceKind::daemon, systemdJobName, &error));
    EXPECT_EQ(error, "The operation requires the user's approval.");
    EXPECT_TRUE(s.consents.isEmpty());

    // The administrator agrees: the verb installed the units.
    for (const char* unit : {"vesk-redav-dns.service", "vesk-redav-ruzavd.service"})
        s.systemd.setFileState(unit, "enabled");
    {
        QFile answer(fifo);
        ASSERT_TRUE(answer.open(QIODevice::WriteOnly));
        answer.write("0\n");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.consents.isEmpty(); }, 10000));
    EXPECT_EQ(s.consents, QStringList{"install-units: "});
    EXPECT_FALSE(manager.isConsentPending());
    EXPECT_EQ(daemonStatus(), platform::ServiceStatus::enabled);
    QFile started(starts);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll(), "started\n") << "one consent for the three calls";
}

// An administrator who never answers: the consent is ended at its bound, the stand-in killed, and the
// daemon reads "requires approval" as after a refusal. A consent program that cannot start is told too.
TEST(SystemdServiceManager, EndsAConsentNobodyAnswers)
{
    SystemdScratch s;
    if (!s.ready)
        GTEST_SKIP() << "dbus-daemon is not available";
    const QString fifo = s.dir.filePath("never");
    const QString pidFile = s.dir.filePath("pid");
    const QString pkexec = s.dir.filePath("pkexec");
    ASSERT_TRUE(writeWaitingConsent(pkexec, fifo, pidFile, "#!/bin/sh\necho $$ > '%1'\nexec 3<> '%2'\nread answer <&3\nexit 0\n"));
    auto manager = s.manager(false, pkexec, 1000);
    EXPECT_FALSE(manager.registerService(platform::ServiceKind::daemon, systemdJobName));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.consents.isEmpty(); }, 10000));
    EXPECT_EQ(s.consents, QStringList{"install-units: The administrator's consent was not given in time."});
    EXPECT_EQ(manager.status(platform::ServiceKind::daemon, systemdJobName), platform::ServiceStatus::requiresApproval);
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t standIn = pid.readAll().trimmed().toInt();
    ASSERT_GT(standIn, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(standIn)); }, 10000))
        << "the stand-in was killed";

    s.consents.clear();
    auto missing = s.manager(false, s.dir.filePath("no-such-pkexec"));
    EXPECT_FALSE(missing.registerService(platform::ServiceKind::daemon, systemdJobName));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.consents.isEmpty(); }, 10000));
    EXPECT_TRUE(s.consents[0].startsWith("install-units: The administrator's consent cannot be asked")) << s.consents[0].toStdString();
    EXPECT_FALSE(missing.isConsentPending());
}

// The login item and the launch agent are the session's: systemd's manager of the system knows only the
// daemon, and the machine's manager sends each kind to its own (here the autostart entries of a session
// without a user systemd).
TEST(SystemdServiceManager, SendsTheSessionsServicesToTheSessionsManager)
{
    SystemdScratch s;
    if (!s.ready)
        GTEST_SKIP() << "dbus-daemon is not available";
    const QString bundle = s.dir.filePath("Vesk Redav.app");
    const QString agent = "com.quorle.veskruzav.mac.agent.plist";
    QFile shipped(QStringLiteral(VESK_SOURCE_DIR "/bundle/") + agent);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    ASSERT_TRUE(writeSystemdTestFile(bundle + "/Contents/Library/LaunchAgents/" + agent, shipped.readAll()));
    const auto daemonOnly = s.manager(true);
    EXPECT_EQ(daemonOnly.status(platform::ServiceKind::agent, agent), platform::ServiceStatus::notFound);

    platform::SystemdServiceManager::Options options;
    options.daemonJobName = systemdJobName;
    options.daemonProgram = s.program;
    options.control = s.control();
    options.isRoot = [] { return true; };
    const platform::XdgFolders folders{s.dir.filePath("data"), s.dir.filePath("config")};
    PrivateBus session; // no user systemd on it
    ASSERT_FALSE(session.address.isEmpty());
    auto manager = platform::makeSystemdServiceManager(bundle, options, folders, session.connect("session"));
    QString error;
    EXPECT_TRUE(manager->registerService(platform::ServiceKind::agent, agent, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folders.configHome + "/autostart/com.quorle.veskruzav.mac.agent.desktop"));
    EXPECT_EQ(manager->status(platform::ServiceKind::agent, agent), platform::ServiceStatus::enabled);
    EXPECT_EQ(s.systemd.takeCalls(), QStringList());
    for (const char* unit : {"vesk-redav-dns.service", "vesk-redav-ruzavd.service"})
        s.systemd.setFileState(unit, "enabled");
    EXPECT_EQ(manager->status(platform::ServiceKind::daemon, systemdJobName), platform::ServiceStatus::enabled);
    EXPECT_EQ(s.systemd.takeCalls().size(), 2);
    EXPECT_TRUE(manager->unregisterService(platform::ServiceKind::agent, agent));
    EXPECT_EQ(manager->status(platform::ServiceKind::agent, agent), platform::ServiceStatus::notRegistered);
}

// Only systemd's daemon waits for an approval that its registration asks (the administrator's consent),
// so that registering it again asks again; the session's kinds are approved elsewhere, the simulation
// keeps its approval to be given, and the machine's manager answers by kind as its parts do.
TEST(SystemdServiceManager, AsksTheDaemonsApprovalAgainByRegisteringIt)
{
    QTemporaryDir dir;
    const QString bundle = dir.filePath("Vesk Redav.app");
    platform::SystemdServiceManager systemd{platform::SystemdServiceManager::Options{}};
    platform::SimulatedServiceManager simulated(bundle);
    platform::SplitServiceManager split(std::make_unique<platform::SimulatedServiceManager>(bundle),
                                        std::make_unique<platform::SystemdServiceManager>(platform::SystemdServiceManager::Options{}));
    for (const auto kind : {platform::ServiceKind::loginItem, platform::ServiceKind::agent, platform::ServiceKind::daemon}) {
        const bool daemon = kind == platform::ServiceKind::daemon;
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(systemd.approvalIsAskedAgainByRegistering(kind), daemon);
        EXPECT_EQ(split.approvalIsAskedAgainByRegistering(kind), daemon);
        EXPECT_FALSE(simulated.approvalIsAskedAgainByRegistering(kind));
    }
}

// Tests and trial runs drive the simulated manager over the job registry; a platform given a manager (as
// the application's is where systemd runs) hands out that one and has no simulated one.
TEST(PlatformServiceManager, SimulatedUnlessOneIsGiven)
{
    TestPlatform t;
    EXPECT_TRUE(t->isServiceManagerSimulated());
    EXPECT_EQ(&t->serviceManager(), &t->simulatedServiceManager());

    QTemporaryDir root;
    const auto trial = platform::Platform::createForTrialRun(QStringLiteral("com.example.trial"), root.path());
    EXPECT_TRUE(trial->isServiceManagerSimulated());

    platform::Platform::Parts parts;
    parts.clock = std::make_unique<platform::ManualClock>(QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()));
    parts.keychain = std::make_unique<platform::MemoryKeychain>();
    parts.paths = platform::Paths::underRoot(root.filePath(QStringLiteral("app")));
    parts.mainBundleIdentifier = QStringLiteral("com.example.app");
    platform::ServiceManager* given = nullptr;
    parts.serviceManager = [&given](platform::NotificationCenter&) {
        auto manager = std::make_unique<platform::SystemdServiceManager>(platform::SystemdServiceManager::Options{});
        given = manager.get();
        return std::unique_ptr<platform::ServiceManager>(std::move(manager));
    };
    platform::Platform real(std::move(parts));
    EXPECT_FALSE(real.isServiceManagerSimulated());
    EXPECT_EQ(&real.serviceManager(), given);
}

// Our polkit action: a well-formed policy (xmllint agrees where it is installed) that keeps the
// administrator's consent for a while and names the program, read back only from a file that only its
// owner may write.
TEST(SystemdConsentPolicy, NamesTheInstalledProgramAndIsReadOnlyFromItsOwnersFile)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("Vesk & <Redav>.app/Contents/MacOS/VeskRuzavRuzav");
    const QByteArray text = platform::SystemdConsentPolicy::forProgram(program);
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    for (const char* part : {"<action id=\"com.quorle.veskruzav.mac.guard-units\">",
                             "<allow_active>auth_admin</allow_active>", "<allow_any>auth_admin</allow_any>",
                             "<annotate key=\"org.freedesktop.policykit.exec.path\">"})
        EXPECT_TRUE(text.contains(part)) << part;
    EXPECT_TRUE(platform::SystemdConsentPolicy::forProgram("relative/VeskRuzavRuzav").isEmpty());

    const QString file = dir.filePath("com.quorle.veskruzav.mac.policy");
    ASSERT_TRUE(writeSystemdTestFile(file, text));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    if (const QString xmllint = QStandardPaths::findExecutable("xmllint"); !xmllint.isEmpty()) {
        QProcess lint;
        lint.setProcessChannelMode(QProcess::MergedChannels);
        lint.start(xmllint, {"--noout", "--nonet", file});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAll().toStdString();
    }
    const uid_t me = ::geteuid();
    EXPECT_EQ(platform::SystemdConsentPolicy::installedProgram(file, me), program);

    const QString linked = dir.filePath("linked.policy");
    ASSERT_TRUE(QFile::link(file, linked));
    const QString writable = dir.filePath("writable.policy");
    ASSERT_TRUE(writeSystemdTestFile(writable, text));
    ASSERT_TRUE(QFile::setPermissions(writable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteOther));
    const QString otherAction = dir.filePath("other.policy");
    ASSERT_TRUE(writeSystemdTestFile(otherAction, QByteArray(text).replace("guard-units", "other")));
    const QString broken = dir.filePath("broken.policy");
    ASSERT_TRUE(writeSystemdTestFile(broken, text.left(text.size() - 20)));
    const struct {
        QString file;
        uid_t owner;
    } refused[] = {{file, me + 1}, {linked, me}, {writable, me}, {otherAction, me}, {broken, me}, {dir.filePath("none"), me}};
    for (const auto& c : refused)
        EXPECT_EQ(platform::SystemdConsentPolicy::installedProgram(c.file, c.owner), std::nullopt) << c.file.toStdString();
}

// Our action keeps the consent for a while, so it may name only a program that no one but its owner can
// swap: every folder up to / its owner's and closed to others, no link on the way.
TEST(SystemdConsentPolicy, NamesOnlyAProgramNoOneElseCanChange)
{
    // The system's own programs are root's alone (read, never changed, by the test).
    EXPECT_TRUE(platform::SystemdConsentPolicy::isOwnersOnly("/usr/bin/env", 0));

    // A scratch folder beside the test program, closed to others; the faults below are each one change
    // to a copy of it.
    const uid_t me = ::geteuid();
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + "/consent-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString program = dir.filePath("safe/VeskRuzavRuzav");
    ASSERT_TRUE(writeSystemdTestFile(program, "#!/bin/sh\n", true));
    QString why;
    if (!platform::SystemdConsentPolicy::isOwnersOnly(program, me, &why))
        GTEST_SKIP() << "the folders above the test program are not closed to others: " << why.toStdString();

    const QString writable = dir.filePath("writable/VeskRuzavRuzav");
    ASSERT_TRUE(writeSystemdTestFile(writable, "#!/bin/sh\n", true));
    ASSERT_TRUE(QFile::setPermissions(QFileInfo(writable).path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                     | QFileDevice::ExeOwner | QFileDevice::WriteOther
                                                                     | QFileDevice::ExeOther));
    const QString groupWritableFile = dir.filePath("file/VeskRuzavRuzav");
    ASSERT_TRUE(writeSystemdTestFile(groupWritableFile, "#!/bin/sh\n", true));
    ASSERT_TRUE(QFile::setPermissions(groupWritableFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                             | QFileDevice::ExeOwner | QFileDevice::WriteGroup));
    ASSERT_TRUE(QFile::link(dir.filePath("safe"), dir.filePath("linked")));
    const struct {
        QString program;
        uid_t owner;
    } refused[] = {{program, me + 1},
                   {writable, me},
                   {groupWritableFile, me},
                   {dir.filePath("linked/VeskRuzavRuzav"), me},
                   {dir.filePath("safe"), me},
                   {dir.filePath("missing"), me},
                   {"relative/VeskRuzavRuzav", me}};
    for (const auto& c : refused) {
        QString reason;
        EXPECT_FALSE(platform::SystemdConsentPolicy::isOwnersOnly(c.program, c.owner, &reason)) << c.program.toStdString();
        EXPECT_FALSE(reason.isEmpty());
    }
}

// Where our action is installed for the daemon program, the consent road names the program as the
// policy does (pkexec then asks for our action); a policy for another program is not ours to use. A
// refusal is still "requires approval".
TEST(SystemdServiceManager, AsksConsentThroughOurActionWhereItIsInstalled)
{
    SystemdScratch s;
    if (!s.ready)
        GTEST_SKIP() << "dbus-daemon is not available";
    const QString heard = s.dir.filePath("heard-arguments");
    const QString pkexec = s.dir.filePath("pkexec");
    const QString viaLink = s.dir.filePath("via-link/VeskRuzavRuzav");
    ASSERT_TRUE(QFile::link(QFileInfo(s.program).path(), s.dir.filePath("via-link")));
    const QString other = s.dir.filePath("other/VeskRuzavRuzav");
    ASSERT_TRUE(writeSystemdTestFile(other, "#!/bin/sh\n", true));
    const QString policy = s.dir.filePath("actions/com.quorle.veskruzav.mac.policy");
    const struct {
        QString policyProgram;
        int exitCode;
        QString heardProgram;
    } cases[] = {
        {s.program, 0, s.program}, {s.program, 126, s.program}, {other, 0, viaLink}, {QString(), 0, viaLink}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policyProgram.toStdString() + " " + std::to_string(c.exitCode));
        QFile::remove(policy);
        if (!c.policyProgram.isEmpty()) {
            ASSERT_TRUE(writeSystemdTestFile(policy, platform::SystemdConsentPolicy::forProgram(c.policyProgram)));
        }
        ASSERT_TRUE(writeSystemdTestFile(
            pkexec, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n").arg(heard).arg(c.exitCode).toUtf8(),
            true));
        platform::SystemdServiceManager::Options options;
        options.daemonJobName = systemdJobName;
        options.daemonProgram = viaLink;
        options.control = s.control();
        options.pkexecProgram = pkexec;
        options.policyFile = policy;
        options.policyOwner = ::geteuid();
        options.isRoot = [] { return false; };
        QString finished;
        bool done = false;
        options.consentFinished = [&](const QString&, const QString& error) {
            finished = error;
            done = true;
        };
        platform::SystemdServiceManager manager(options);
        EXPECT_FALSE(manager.registerService(platform::ServiceKind::daemon, systemdJobName));
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        EXPECT_EQ(finished.isEmpty(), c.exitCode == 0) << finished.toStdString();
        QFile arguments(heard);
        ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
        EXPECT_EQ(arguments.readAll(), c.heardProgram.toUtf8() + "\ninstall-units\n");
        if (c.exitCode != 0) {
            EXPECT_EQ(manager.status(platform::ServiceKind::daemon, systemdJobName),
                      platform::ServiceStatus::requiresApproval);
        }
    }
}
