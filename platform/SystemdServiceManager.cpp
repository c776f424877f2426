#include "platform/SystemdServiceManager.h"

#include <utility>

#include "platform/Paths.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

namespace platform {

namespace {

const QString systemdService = QStringLiteral("org.freedesktop.systemd1");
const QString systemdPath = QStringLiteral("/org/freedesktop/systemd1");
const QString systemdManager = QStringLiteral("org.freedesktop.systemd1.Manager");

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

} // namespace

QString systemdExecArgument(const QString& argument, bool program)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (isControl(c)
            || (program && (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('\''))))
            return {};
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        else if (c == QLatin1Char('%') || (c == QLatin1Char('$') && !program))
            out += c;
        out += c;
    }
    return out + QLatin1Char('"');
}

namespace {

// Both units: restarted whatever ends them, however often (each [Unit] section sets no start limit),
// wanted at boot, and kept from the kernel's modules, its log and the clock.
QString commonServiceLines()
{
    return QStringLiteral("Restart=always\n"
                          "RestartSec=2\n"
                          "ProtectKernelModules=yes\n"
                          "ProtectKernelLogs=yes\n"
                          "ProtectClock=yes\n"
                          "LockPersonality=yes\n"
                          "SystemCallArchitectures=native\n");
}

// The folders ProtectHome= hides.
constexpr const char* homeFolders[] = {"/home", "/root", "/run/user"};

QString installSection()
{
    return QStringLiteral("\n[Install]\nWantedBy=multi-user.target\n");
}

} // namespace

std::optional<QList<SystemdUnit>> SystemdDaemonUnits::forProgram(const QString& program)
{
    if (!QDir::isAbsolutePath(program))
        return std::nullopt;
    const QString exec = systemdExecArgument(QDir::cleanPath(program), true);
    if (exec.isEmpty())
        return std::nullopt;

    // A program in a home (root's own folders hold the daemon's copy when the machine's folders are
    // root's XDG folders) could not be started from a hidden home: the homes are then read-only.
    const bool inHome = std::any_of(std::begin(homeFolders), std::end(homeFolders),
                                    [&](const char* home) { return isPathInside(program, QString::fromLatin1(home)); });

    // The Safe Internet service: the resolver files under /etc (replaced by a rename there, the browsers'
    // policy folders made when missing), its state and its control socket; port 53 on loopback; the
    // console user's id from logind's seat file; systemd and NetworkManager on the system bus.
    const QString dns = QStringLiteral("[Unit]\n"
                                       "Description=Vesk Redav Safe Internet\n"
                                       "After=network.target\n"
                                       "StartLimitIntervalSec=0\n"
                                       "\n[Service]\n"
                                       "Type=simple\n"
                                       "ExecStart=%1 dns\n")
                            .arg(exec)
        + commonServiceLines()
        + QStringLiteral("ProtectSystem=strict\n"
                         "ReadWritePaths=/etc\n"
                         "StateDirectory=vesk-redav\n"
                         "RuntimeDirectory=vesk-redav\n")
        + (inHome ? QStringLiteral("ProtectHome=read-only\n") : QStringLiteral("ProtectHome=yes\n"))
        + QStringLiteral("PrivateTmp=yes\n"
                         "PrivateDevices=yes\n"
                         "NoNewPrivileges=yes\n"
                         "ProtectKernelTunables=yes\n"
                         "ProtectControlGroups=yes\n"
                         "ProtectHostname=yes\n"
                         "RestrictNamespaces=yes\n"
                         "RestrictRealtime=yes\n"
                         "RestrictSUIDSGID=yes\n"
                         "RestrictAddressFamilies=AF_UNIX AF_INET AF_INET6 AF_NETLINK\n"
                         "CapabilityBoundingSet=CAP_NET_BIND_SERVICE CAP_CHOWN CAP_FOWNER CAP_DAC_OVERRIDE\n")
        + installSection();

    // The guard copies the application anywhere it was installed, and opens it for the console user as
    // that user, in that user's session: the application inherits the guard's namespaces and bounds, so
    // the file system stays as it is (no read-only /usr or home, the desktop's /tmp sockets seen, the
    // consent program's set-user-id kept). A stop or restart of the guard leaves the application it
    // opened running.
    const QString guard = QStringLiteral("[Unit]\n"
                                         "Description=Vesk Redav guard\n"
                                         "After=systemd-logind.service\n"
                                         "StartLimitIntervalSec=0\n"
                                         "\n[Service]\n"
                                         "Type=simple\n"
                                         "ExecStart=%1 watch\n")
                              .arg(exec)
        + commonServiceLines()
        + QStringLiteral("KillMode=process\n"
                         "CapabilityBoundingSet=CAP_CHOWN CAP_FOWNER CAP_DAC_OVERRIDE CAP_DAC_READ_SEARCH CAP_KILL "
                         "CAP_SETUID CAP_SETGID CAP_SYS_PTRACE CAP_AUDIT_WRITE\n")
        + installSection();

    return QList<SystemdUnit>{{QString::fromLatin1(dnsUnit), dns}, {QString::fromLatin1(guardUnit), guard}};
}

bool systemdIsRunning(const QDBusConnection& bus, const QString& runFolder)
{
    if (!bus.isConnected() || !QFileInfo(runFolder).isDir())
        return false;
    const auto* interface = bus.interface();
    return interface && interface->isServiceRegistered(systemdService).value();
}

// ---- the units over D-Bus -------------------------------------------------------------------------------

SystemdUnitControl::SystemdUnitControl(Options options)
    : m_options(std::move(options))
{
}

std::optional<QVariantList> SystemdUnitControl::call(const QString& method, const QVariantList& arguments,
                                                     QString* error, QString* errorName) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(systemdService, systemdPath, systemdManager, method);
    message.setArguments(arguments);
    const QDBusConnection bus = m_options.bus ? *m_options.bus : QDBusConnection::systemBus();
    const QDBusMessage reply = bus.call(message, QDBus::Block, m_options.callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply.arguments();
    if (errorName)
        *errorName = reply.errorName();
    if (error)
        *error = QStringLiteral("systemd: %1: %2").arg(method, reply.errorMessage().isEmpty() ? reply.errorName()
                                                                                               : reply.errorMessage());
    return std::nullopt;
}

bool SystemdUnitControl::install(const QString& program, QString* error) const
{
    const auto units = SystemdDaemonUnits::forProgram(program);
    if (!units) {
        if (error)
            *error = QStringLiteral("The program's path cannot be written into a unit: ") + program;
        return false;
    }
    if (!QDir().mkpath(m_options.unitFolder)) {
        if (error)
            *error = QStringLiteral("Cannot create ") + m_options.unitFolder;
        return false;
    }
    QStringList names;
    for (const SystemdUnit& unit : *units) {
        // A new file renamed over the old name: a link there is replaced, never followed.
        QSaveFile file(m_options.unitFolder + QLatin1Char('/') + unit.name);
        const QByteArray text = unit.text.toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther)
            || !file.commit()) {
            if (error)
                *error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        names << unit.name;
    }
    if (!call(QStringLiteral("Reload"), {}, error)
        || !call(QStringLiteral("EnableUnitFiles"), {names, false, true}, error))
        return false;
    // Started, or started again when it runs: install replaced the program, and a unit already running
    // would go on with the old one.
    for (const QString& name : names) {
        if (!call(QStringLiteral("RestartUnit"), {name, QStringLiteral("replace")}, error))
            return false;
    }
    return true;
}

bool SystemdUnitControl::remove(QString* error) const
{
    const QStringList names = SystemdDaemonUnits::names();
    bool ok = true;
    QString first;
    const auto step = [&](bool done) {
        if (!done)
            ok = false;
    };
    step(call(QStringLiteral("DisableUnitFiles"), {names, false}, ok ? &first : nullptr).has_value());
    for (const QString& name : names) {
        const QString path = m_options.unitFolder + QLatin1Char('/') + name;
        if (QFileInfo(path).isSymLink() || QFileInfo::exists(path)) {
            if (!QFile::remove(path) && ok) {
                ok = false;
                first = QStringLiteral("Cannot remove ") + path;
            }
        }
    }
    step(call(QStringLiteral("Reload"), {}, ok ? &first : nullptr).has_value());
    // A unit systemd has not loaded is stopped already.
    for (const QString& name : names) {
        QString stopError;
        QString errorName;
        if (!call(QStringLiteral("StopUnit"), {name, QStringLiteral("replace")}, &stopError, &errorName)
            && errorName != QLatin1String("org.freedesktop.systemd1.NoSuchUnit")) {
            if (ok)
                first = stopError;
            ok = false;
        }
    }
    if (!ok && error)
        *error = first;
    return ok;
}

QStringList SystemdUnitControl::unitFileStates(QString* error) const
{
    QStringList states;
    for (const QString& name : SystemdDaemonUnits::names()) {
        const auto reply = call(QStringLiteral("GetUnitFileState"), {name}, error);
        if (reply && !reply->isEmpty())
            states << reply->first().toString();
    }
    return states;
}

// ---- the consent policy --------------------------------------------------------------------------------

QByteArray SystemdConsentPolicy::forProgram(const QString& program)
{
    if (!QDir::isAbsolutePath(program) || std::any_of(program.begin(), program.end(), isControl))
        return {};
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE policyconfig PUBLIC \"-//freedesktop//DTD PolicyKit Policy Configuration "
                                "1.0//EN\" \"http://www.freedesktop.org/standards/PolicyKit/1/policyconfig.dtd\">"));
    xml.writeStartElement(QStringLiteral("policyconfig"));
    xml.writeTextElement(QStringLiteral("vendor"), QStringLiteral("Vesk Redav"));
    xml.writeStartElement(QStringLiteral("action"));
    xml.writeAttribute(QStringLiteral("id"), QString::fromLatin1(actionId));
    xml.writeTextElement(QStringLiteral("description"), QStringLiteral("Install or remove the Vesk Redav guard"));
    xml.writeTextElement(QStringLiteral("message"),
                         QStringLiteral("Vesk Redav needs an administrator to install or remove the guard that "
                                        "protects it."));
    xml.writeStartElement(QStringLiteral("defaults"));
    xml.writeTextElement(QStringLiteral("allow_any"), QStringLiteral("auth_admin"));
    xml.writeTextElement(QStringLiteral("allow_inactive"), QStringLiteral("auth_admin"));
    // Every consent asks again: a kept one would let any program of the session run the daemon's verbs
    // (its removal among them) without a password for a while.
    xml.writeTextElement(QStringLiteral("allow_active"), QStringLiteral("auth_admin"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("annotate"));
    xml.writeAttribute(QStringLiteral("key"), QString::fromLatin1(execPathKey));
    xml.writeCharacters(QDir::cleanPath(program));
    xml.writeEndElement();
    xml.writeEndElement(); // action
    xml.writeEndElement(); // policyconfig
    xml.writeEndDocument();
    return out;
}

bool SystemdConsentPolicy::isOwnersOnly(const QString& program, uid_t owner, QString* why)
{
    if (!QDir::isAbsolutePath(program)) {
        if (why)
            *why = QStringLiteral("%1 is not an absolute path").arg(program);
        return false;
    }
    QString path = QDir::cleanPath(program);
    bool first = true;
    while (true) {
        struct stat status {};
        const bool ok = ::lstat(QFile::encodeName(path).constData(), &status) == 0
            && (first ? S_ISREG(status.st_mode) : S_ISDIR(status.st_mode)) && status.st_uid == owner
            && !(status.st_mode & (S_IWGRP | S_IWOTH));
        if (!ok) {
            if (why)
                *why = QStringLiteral("%1 is not a %2 that only its owner (user %3) can change")
                           .arg(path, first ? QStringLiteral("file") : QStringLiteral("folder"))
                           .arg(owner);
            return false;
        }
        if (path == QLatin1String("/"))
            return true;
        path = QFileInfo(path).path();
        first = false;
    }
}

std::optional<QString> SystemdConsentPolicy::installedProgram(const QString& file, uid_t owner)
{
    // Opened without following a link or blocking on a pipe, then checked as opened.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile policy;
    struct stat status {};
    constexpr qint64 maxSize = 64 * 1024;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != owner
        || (status.st_mode & (S_IWGRP | S_IWOTH)) || status.st_size > maxSize
        || !policy.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QXmlStreamReader xml(policy.read(maxSize));
    bool inOurAction = false;
    std::optional<QString> program;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("action"))
            inOurAction = xml.attributes().value(QStringLiteral("id")) == QLatin1String(actionId);
        else if (xml.isEndElement() && xml.name() == QLatin1String("action"))
            inOurAction = false;
        else if (inOurAction && xml.isStartElement() && xml.name() == QLatin1String("annotate")
                 && xml.attributes().value(QStringLiteral("key")) == QLatin1String(execPathKey))
            program = xml.readElementText();
    }
    if (xml.hasError() || !program || !QDir::isAbsolutePath(*program))
        return std::nullopt;
    return QDir::cleanPath(*program);
}

// ---- the service manager --------------------------------------------------------------------------------

SystemdServiceManager::SystemdServiceManager(Options options)
    : m_options(std::move(options))
    , m_control(m_options.control)
{
    if (!m_options.isRoot)
        m_options.isRoot = [] { return ::geteuid() == 0; };
}

bool SystemdServiceManager::isDaemon(ServiceKind kind, const QString& name) const
{
    return kind == ServiceKind::daemon && name == m_options.daemonJobName;
}

SystemdServiceManager::~SystemdServiceManager()
{
    // A consent still pending ends with the manager: nothing is left to hear its answer.
    delete m_consentTimer.data();
    if (m_consent) {
        // Let go rather than waited for: a consent already running as root cannot be killed by this user.
        m_consent->disconnect();
        QObject::connect(m_consent.data(), &QProcess::finished, m_consent.data(), &QObject::deleteLater);
        m_consent->kill();
    }
}

bool SystemdServiceManager::isConsentPending() const
{
    QMutexLocker lock(&m_mutex);
    return !m_consentVerb.isEmpty();
}

ServiceStatus SystemdServiceManager::status(ServiceKind kind, const QString& name) const
{
    if (!isDaemon(kind, name) || !QFileInfo(m_options.daemonProgram).isFile())
        return ServiceStatus::notFound;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_consentVerb.isEmpty())
            return ServiceStatus::requiresApproval;
    }
    const QStringList states = m_control.unitFileStates();
    if (states.size() == SystemdDaemonUnits::names().size()
        && std::all_of(states.begin(), states.end(), [](const QString& s) { return s == QLatin1String("enabled"); }))
        return ServiceStatus::enabled;
    QMutexLocker lock(&m_mutex);
    return m_approvalRefused ? ServiceStatus::requiresApproval : ServiceStatus::notRegistered;
}

namespace {

const QString systemdApprovalText = QStringLiteral("The operation requires the user's approval.");

} // namespace

int SystemdServiceManager::runAsRoot(const QString& verb, QString* error) const
{
    // The arguments go to the program as they are: no shell reads them.
    QProcess process;
    process.setProgram(m_options.daemonProgram);
    process.setArguments({verb});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted() || !process.waitForFinished(m_options.consentTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        if (error)
            *error = QStringLiteral("%1 %2 did not end in time.").arg(m_options.daemonProgram, verb);
        return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        if (error)
            *error = QStringLiteral("%1 %2 ended abnormally.").arg(m_options.daemonProgram, verb);
        return -1;
    }
    return process.exitCode();
}

bool SystemdServiceManager::startConsent(const QString& verb, QString* error)
{
    if (isConsentPending()) {
        // The last wish counts: a request made while another consent is waiting is asked for once that
        // one has ended (the administrator answers them one at a time).
        QMutexLocker lock(&m_mutex);
        m_nextVerb = verb == m_consentVerb ? QString() : verb;
        return true;
    }
    const QString pkexec = !m_options.pkexecProgram.isEmpty()
        ? m_options.pkexecProgram
        : QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty()) {
        if (error)
            *error = QStringLiteral("The administrator's consent cannot be asked: pkexec is not installed.");
        return false;
    }
    // pkexec asks for the action whose policy names the program's path as given: ours where it was
    // installed for this program (then the program is named as the policy names it), else pkexec's own.
    // The arguments go to the program as they are: no shell reads them.
    const auto installed = SystemdConsentPolicy::installedProgram(m_options.policyFile, m_options.policyOwner);
    const QString canonical = QFileInfo(m_options.daemonProgram).canonicalFilePath();
    const bool ours = installed && !canonical.isEmpty() && QFileInfo(*installed).canonicalFilePath() == canonical;
    auto* process = new QProcess;
    process->setProgram(pkexec);
    process->setArguments({ours ? *installed : m_options.daemonProgram, verb});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, [this, process](int code, QProcess::ExitStatus how) {
        if (process != m_consent)
            return;
        finishConsent(how == QProcess::NormalExit ? code : -1,
                      how == QProcess::NormalExit
                          ? QString()
                          : QStringLiteral("%1 %2 ended abnormally.").arg(m_options.daemonProgram, m_consentVerb));
    });
    // A consent program that never started sends no "finished". Heard on the next turn of the event loop,
    // so that the caller has returned before its owner is told.
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [this, process](QProcess::ProcessError failure) {
            if (process == m_consent && failure == QProcess::FailedToStart)
                finishConsent(-1, QStringLiteral("The administrator's consent cannot be asked: ")
                                      + process->errorString());
        },
        Qt::QueuedConnection);
    // The consent's bound: a real process, measured in real time.
    auto* timer = new QTimer(process);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, process, [this, process] {
        if (process != m_consent)
            return;
        // Never waited for here: a consent already running as root cannot be killed by this user. The
        // process is let go and released once it has ended.
        process->disconnect();
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->kill();
        m_consent.clear();
        finishConsent(consentNotGiven, QStringLiteral("The administrator's consent was not given in time."));
    });
    {
        QMutexLocker lock(&m_mutex);
        m_consentVerb = verb;
        if (verb == QLatin1String("remove-units"))
            m_approvalRefused = false;
    }
    m_consent = process;
    m_consentTimer = timer;
    timer->start(m_options.consentTimeoutMs);
    process->start();
    return true;
}

void SystemdServiceManager::finishConsent(int status, const QString& failure)
{
    QString verb;
    QString next;
    {
        QMutexLocker lock(&m_mutex);
        verb = m_consentVerb;
        m_consentVerb.clear();
        next = std::exchange(m_nextVerb, QString());
        // A refusal of the units' installation is "requires approval" until the next registration or removal.
        const bool refused = status == consentRefused || status == consentNotGiven;
        if (verb == QLatin1String("install-units"))
            m_approvalRefused = refused;
    }
    QString error;
    if (status == 0)
        error.clear();
    else if (!failure.isEmpty())
        error = failure;
    else if (status == consentRefused || status == consentNotGiven)
        error = systemdApprovalText;
    else
        error = QStringLiteral("%1 %2 failed (status %3).").arg(m_options.daemonProgram, verb).arg(status);
    if (m_consentTimer)
        m_consentTimer->stop();
    if (m_consent) {
        m_consent->disconnect();
        m_consent->deleteLater();
    }
    m_consent.clear();
    m_consentTimer.clear();
    if (m_options.consentFinished)
        m_options.consentFinished(verb, error);
    if (!next.isEmpty() && next != verb) {
        QString startError;
        if (!startConsent(next, &startError) && m_options.consentFinished)
            m_options.consentFinished(next, startError);
    }
}

bool SystemdServiceManager::registerService(ServiceKind kind, const QString& name, QString* error)
{
    if (!isDaemon(kind, name) || !QFileInfo(m_options.daemonProgram).isFile()) {
        if (error)
            *error = QStringLiteral("No such service in the application: ") + name;
        return false;
    }
    if (!m_options.isRoot()) {
        // Started, or already pending: either way the administrator's answer is awaited.
        if (startConsent(QStringLiteral("install-units"), error) && error)
            *error = systemdApprovalText;
        return false;
    }
    const int status = runAsRoot(QStringLiteral("install-units"), error);
    {
        QMutexLocker lock(&m_mutex);
        m_approvalRefused = false;
    }
    if (status == 0)
        return true;
    if (error && status > 0)
        *error = QStringLiteral("%1 install-units failed (status %2).").arg(m_options.daemonProgram).arg(status);
    return false;
}

bool SystemdServiceManager::unregisterService(ServiceKind kind, const QString& name, QString* error)
{
    if (!isDaemon(kind, name)) {
        if (error)
            *error = QStringLiteral("The service is not registered: ") + name;
        return false;
    }
    if (!m_options.isRoot()) {
        if (startConsent(QStringLiteral("remove-units"), error) && error)
            *error = systemdApprovalText;
        return false;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_approvalRefused = false;
    }
    const int status = runAsRoot(QStringLiteral("remove-units"), error);
    if (status == 0)
        return true;
    if (error && status > 0)
        *error = QStringLiteral("%1 remove-units failed (status %2).").arg(m_options.daemonProgram).arg(status);
    return false;
}

} // namespace platform
