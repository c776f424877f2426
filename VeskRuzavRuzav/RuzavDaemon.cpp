#include "RuzavDaemon.h"

#include "platform/BoundedFile.h"
#include "platform/Clock.h"
#include "platform/CodeSignature.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

std::optional<struct stat> linkStatus(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

// Puts `from` at `to`. When `to` exists the two are swapped in one step and the old one ends at `from`.
bool renameInto(const QString& from, const QString& to)
{
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

} // namespace

// ---- paths and configuration ------------------------------------------------------------------------

RuzavPaths RuzavPaths::under(const platform::Paths& paths)
{
    RuzavPaths p;
    p.directory = paths.fixed(QString::fromLatin1(ruzavDirectory));
    p.config = paths.fixed(QString::fromLatin1(configPath));
    p.stash = paths.fixed(QString::fromLatin1(stashPath));
    p.stashTemp = paths.fixed(QString::fromLatin1(stashTempPath));
    p.daemonCopy = paths.fixed(QString::fromLatin1(daemonCopyPath));
    p.ruzavdPlist = paths.fixed(QString::fromLatin1(ruzavdPlistPath));
    p.defaultApp = paths.fixed(QString::fromLatin1(defaultAppPath));
    return p;
}

std::optional<RuzavConfig> RuzavConfig::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto parsed = platform::plist::parse(file.readAll());
    if (!parsed || parsed->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = parsed->toMap();
    const QVariant app = map.value(QStringLiteral("appBundlePath"));
    if (app.typeId() != QMetaType::QString)
        return std::nullopt;
    RuzavConfig config{app.toString(), std::nullopt};
    const QVariant owner = map.value(QStringLiteral("ownerUid"));
    if (owner.isValid()) {
        const qint64 uid = owner.toLongLong();
        if (owner.typeId() != QMetaType::LongLong || uid < 0 || uid > 0xffffffffLL)
            return std::nullopt;
        config.ownerUid = quint32(uid);
    }
    return config;
}

bool RuzavConfig::write(const QString& path, QString* error) const
{
    QVariantMap map{{QStringLiteral("appBundlePath"), appBundlePath}};
    if (ownerUid)
        map.insert(QStringLiteral("ownerUid"), qint64(*ownerUid));
    const auto bytes = platform::plist::toBinary(map, error);
    if (!bytes)
        return false;
    // QSaveFile writes a temporary file beside the target, flushes it to disk and renames it over.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(*bytes) == bytes->size() && out.commit())
        return true;
    if (error)
        *error = out.errorString();
    return false;
}

RuzavTrustRule RuzavTrustRule::forThisProcess()
{
    RuzavTrustRule rule;
    rule.owners = {0};
    if (::geteuid() != 0)
        rule.owners << ::geteuid();
    if (const group* admins = ::getgrnam("sudo"))
        rule.adminGroup = admins->gr_gid;
    return rule;
}

// ---- the machine ---------------------------------------------------------------------------------------

QList<RuzavProcess> RuzavSystem::scanProcesses(const QString& procRoot, const QString& executable)
{
    QList<RuzavProcess> found;
    const QByteArray wanted = native(QDir::cleanPath(executable));
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        const QString base = procRoot + QLatin1Char('/') + entry;
        char target[4096];
        const ssize_t length = ::readlink(native(base + QStringLiteral("/exe")).constData(), target, sizeof target);
        if (length <= 0 || size_t(length) >= sizeof target || QByteArray(target, int(length)) != wanted)
            continue;
        QFile status(base + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        std::optional<uid_t> uid;
        bool stopped = false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("State:"))
                stopped = line.mid(6).trimmed().startsWith('T');
            else if (line.startsWith("Uid:")) {
                const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
                if (ids.size() >= 2)
                    uid = ids[1].toUInt(&ok);
                if (!ok)
                    uid.reset();
            }
        }
        if (uid)
            found << RuzavProcess{pid, *uid, stopped};
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return found;
}

RuzavSystem RuzavSystem::real(const QString& seatFile, QStringList openArguments)
{
    RuzavSystem system;
    system.processesForExecutable = [](const QString& executable) {
        return scanProcesses(QStringLiteral("/proc"), executable);
    };
    system.resume = [](qint64 pid) { return ::kill(pid_t(pid), SIGCONT) == 0; };
    system.consoleUser = [source = platform::ConsoleUserSource(seatFile)] { return source.current(); };
    system.openHidden = [source = platform::ConsoleUserSource(seatFile), openArguments](const platform::ConsoleUser& user,
                                                                                       const QString& bundlePath) {
        const passwd* entry = ::getpwuid(user.uid);
        if (!entry)
            return;
        const RuzavAccount account{user.uid, entry->pw_gid, QString::fromLocal8Bit(entry->pw_name),
                                   QString::fromLocal8Bit(entry->pw_dir)};
        const auto launch = launchFor(account, source.activeSession(), bundlePath,
                                      QProcessEnvironment::systemEnvironment());
        if (!launch)
            return;
        QProcess process;
        process.setProgram(launch->program);
        process.setArguments(openArguments);
        process.setProcessEnvironment(launch->environment);
        if (launch->switchTo) {
            // Started as that user: its groups, its identity.
            const gid_t gid = launch->switchTo->gid;
            const QByteArray login = QFile::encodeName(launch->switchTo->name);
            const uid_t uid = launch->switchTo->uid;
            process.setChildProcessModifier([gid, login, uid] {
                if (::initgroups(login.constData(), gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(126);
            });
        }
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.startDetached();
    };
    system.report = [](const QString& line) { std::fprintf(stderr, "ruzav: %s\n", qPrintable(line)); };
    system.elapsed = [] {
        return std::chrono::duration_cast<platform::Duration>(std::chrono::steady_clock::now().time_since_epoch());
    };
    return system;
}

std::optional<RuzavLaunch> RuzavSystem::launchFor(const RuzavAccount& account,
                                                  const std::optional<platform::ConsoleSession>& session,
                                                  const QString& bundlePath, const QProcessEnvironment& base,
                                                  const QString& runtimeRoot)
{
    const auto name = RuzavDaemon::bundleInfoString(bundlePath, QStringLiteral("CFBundleExecutable"));
    if (!name)
        return std::nullopt;
    RuzavLaunch launch{bundlePath + QStringLiteral("/Contents/MacOS/") + *name, base, std::nullopt};
    if (account.uid == ::geteuid())
        return launch; // this process's user, in its own environment
    launch.switchTo = account;
    // This process's own session, if it has one, is not the user's.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR",
                                 "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE", "XDG_SESSION_ID"})
        launch.environment.remove(QString::fromLatin1(variable));
    QProcessEnvironment& environment = launch.environment;
    environment.insert(QStringLiteral("HOME"), account.home);
    environment.insert(QStringLiteral("USER"), account.name);
    environment.insert(QStringLiteral("LOGNAME"), account.name);
    // What the user's session is comes from logind's record and the user's runtime folder, both kept by
    // the system, never from a file the user writes.
    const QString runtime = runtimeRoot + QLatin1Char('/') + QString::number(account.uid);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const auto bus = linkStatus(runtime + QStringLiteral("/bus"));
    if (bus && S_ISSOCK(bus->st_mode))
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus"));
    if (session) {
        environment.insert(QStringLiteral("XDG_SESSION_ID"), session->id);
        if (!session->type.isEmpty())
            environment.insert(QStringLiteral("XDG_SESSION_TYPE"), session->type);
        if (session->type == QLatin1String("wayland"))
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        if (!session->display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), session->display);
    }
    return launch;
}

// ---- shared checks and file steps ---------------------------------------------------------------------

RuzavDaemon::RuzavDaemon(RuzavPaths paths, platform::JobRegistry& jobs, RuzavSystem system, RuzavTrustRule trust,
                         QByteArray publicKey)
    : m_paths(std::move(paths))
    , m_jobs(jobs)
    , m_system(std::move(system))
    , m_trust(std::move(trust))
    , m_publicKey(std::move(publicKey))
{
}

bool RuzavDaemon::exists(const QString& path) const { return linkStatus(path).has_value(); }

bool RuzavDaemon::verifyCodeSignature(const QString& path) const
{
    return platform::CodeSignature::verifyBundle(path, QString::fromLatin1(RuzavPaths::bundleIdentifier), m_publicKey)
        == platform::CodeSignature::Status::valid;
}

bool RuzavDaemon::isAdminUser(uid_t user) const
{
    const passwd* account = ::getpwuid(user);
    if (!account || !m_trust.adminGroup)
        return false;
    int count = 256;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(account->pw_name, account->pw_gid, groups.data(), &count) < 0)
        return false;
    return std::find(groups.begin(), groups.begin() + count, *m_trust.adminGroup) != groups.begin() + count;
}

bool RuzavDaemon::isTrustedOwner(uid_t uid) const { return m_trust.owners.contains(uid); }

bool RuzavDaemon::isSafeParentChain(const QString& folder) const
{
    QString current = QDir::cleanPath(QDir(folder).absolutePath());
    while (true) {
        const auto status = linkStatus(current);
        if (!status || !S_ISDIR(status->st_mode) || !isTrustedOwner(status->st_uid))
            return false;
        // A superuser's folder that everyone may write but only owners may rename or delete in (the
        // sticky bit, as /tmp) cannot have our entries moved by another user.
        const bool stickyRootFolder = status->st_uid == 0 && (status->st_mode & S_ISVTX);
        if ((status->st_mode & S_IWOTH) && !stickyRootFolder)
            return false;
        if ((status->st_mode & S_IWGRP) && !stickyRootFolder
            && (!m_trust.adminGroup || status->st_gid != *m_trust.adminGroup))
            return false;
        if (current == QLatin1String("/"))
            return true;
        current = QFileInfo(current).path();
    }
}

bool RuzavDaemon::isTrustedBundle(const QString& path) const
{
    const auto status = linkStatus(path);
    if (!status || S_ISLNK(status->st_mode))
        return false;
    if (!isTrustedOwner(status->st_uid) && !isAdminUser(status->st_uid))
        return false;
    return isSafeParentChain(QFileInfo(QDir::cleanPath(QDir(path).absolutePath())).path());
}

std::optional<QString> RuzavDaemon::bundleInfoString(const QString& bundle, const QString& key)
{
    // The bundle may be a user's: its Info.plist is read as a small plain file, never through a link.
    const auto bytes = platform::bounded::read(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!bytes)
        return std::nullopt;
    const auto parsed = platform::plist::parse(*bytes);
    if (!parsed)
        return std::nullopt;
    const QVariant value = parsed->toMap().value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

int RuzavDaemon::compareNumeric(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Leading zeros do not count; then the longer run is the larger number.
            QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            while (da.size() > 1 && da.front() == QLatin1Char('0'))
                da = da.mid(1);
            while (db.size() > 1 && db.front() == QLatin1Char('0'))
                db = db.mid(1);
            if (da.size() != db.size())
                return da.size() < db.size() ? -1 : 1;
            if (const int c = da.compare(db); c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool RuzavDaemon::copyTree(const QString& source, const QString& destination)
{
    const auto top = linkStatus(source);
    if (!top || !S_ISDIR(top->st_mode) || !QDir().mkdir(destination))
        return false;
    QFile::setPermissions(destination, QFileInfo(source).permissions());
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = destination + from.mid(source.size());
        const auto status = linkStatus(from);
        if (!status)
            return false;
        if (S_ISLNK(status->st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(native(from).constData(), target, sizeof target - 1);
            if (length < 0 || ::symlink(QByteArray(target, int(length)).constData(), native(to).constData()) != 0)
                return false;
        } else if (S_ISDIR(status->st_mode)) {
            if (!QDir().mkdir(to))
                return false;
            ::chmod(native(to).constData(), status->st_mode & 07777);
        } else if (S_ISREG(status->st_mode)) {
            if (!copyFile(from, to, status->st_mode))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool RuzavDaemon::copyFile(const QString& from, const QString& to, mode_t mode)
{
    // The user can replace a file of the installed bundle between the walk's look and this read: the
    // bounded reader opens without following a link and without blocking, and reads a regular file only.
    const std::optional<QByteArray> bytes = platform::bounded::read(from, {bundleFileLimit, {}});
    if (!bytes)
        return false;
    const platform::bounded::Descriptor out(
        ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777));
    if (!out.isOpen())
        return false;
    qint64 done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::write(out.get(), bytes->constData() + done, size_t(bytes->size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    if (done != bytes->size() || ::fchmod(out.get(), mode & 0777) != 0) {
        ::unlink(native(to).constData());
        return false;
    }
    return true;
}

bool RuzavDaemon::removeTree(const QString& path)
{
    const auto status = linkStatus(path);
    if (!status)
        return true;
    if (!S_ISDIR(status->st_mode))
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

bool RuzavDaemon::refreshStash(const QString& source) const
{
    removeTree(m_paths.stashTemp);
    if (!copyTree(source, m_paths.stashTemp)) {
        removeTree(m_paths.stashTemp);
        report(QStringLiteral("could not copy %1 to the stash").arg(source));
        return false;
    }
    if (!verifyCodeSignature(m_paths.stashTemp)) {
        removeTree(m_paths.stashTemp);
        // Said once per refused copy: the watcher tries again on every tick while it stays.
        const QString refused = source + QLatin1Char('\n')
            + bundleInfoString(source, QStringLiteral("CFBundleVersion")).value_or(QString());
        if (refused != m_lastRefused)
            report(QStringLiteral("refused %1: its copy does not verify; the stash is kept").arg(source));
        m_lastRefused = refused;
        return false;
    }
    if (!renameInto(m_paths.stashTemp, m_paths.stash)) {
        removeTree(m_paths.stashTemp);
        report(QStringLiteral("could not move the new stash into place"));
        return false;
    }
    // The previous stash, swapped out to the temporary place.
    removeTree(m_paths.stashTemp);
    report(QStringLiteral("stashed %1 (version %2)")
               .arg(source, bundleInfoString(m_paths.stash, QStringLiteral("CFBundleVersion")).value_or(QString())));
    return true;
}

void RuzavDaemon::report(const QString& line) const
{
    if (m_system.report)
        m_system.report(line);
}

void RuzavDaemon::removeGuardFiles() const
{
    QFile::remove(m_paths.ruzavdPlist);
    removeTree(m_paths.directory);
    m_jobs.bootout(QStringLiteral("system/") + QString::fromLatin1(RuzavPaths::ruzavdLabel));
}

void RuzavDaemon::uninstallRuzav() const
{
    removeGuardFiles();
    if (m_system.removeUnits)
        m_system.removeUnits();
}

// ---- install ------------------------------------------------------------------------------------------

int RuzavDaemon::install(const QString& ownExecutable, QTextStream& err) const
{
    if (ownExecutable.isEmpty())
        return 1;
    const QString resolved = QFileInfo(ownExecutable).canonicalFilePath();
    if (resolved.isEmpty())
        return 1;
    QString enclosing = resolved;
    for (int i = 0; i < 3; ++i)
        enclosing = QFileInfo(enclosing).path();

    std::optional<QString> trusted;
    for (const QString& candidate : {enclosing, m_paths.defaultApp}) {
        if (exists(candidate) && verifyCodeSignature(candidate) && isTrustedBundle(candidate)) {
            trusted = QDir::cleanPath(candidate);
            break;
        }
    }
    const auto previous = RuzavConfig::read(m_paths.config);
    if (!trusted) {
        if (previous && exists(previous->appBundlePath) && !isTrustedBundle(previous->appBundlePath))
            uninstallRuzav();
        err << "ruzav: install: no trusted app bundle" << Qt::endl;
        return 1;
    }
    const QString app = *trusted;
    const auto failed = [&err](const QString& reason) {
        err << "ruzav: install failed: " << reason << Qt::endl;
        return 1;
    };

    if (!exists(m_paths.directory)) {
        if (!QDir().mkpath(m_paths.directory))
            return failed(QStringLiteral("cannot create ") + m_paths.directory);
        ::chmod(native(m_paths.directory).constData(), 0700);
    }
    refreshStash(app);
    if (!verifyCodeSignature(m_paths.stash))
        return failed(QStringLiteral("The file couldn't be opened because it isn't in the correct format."));

    // The watcher job runs as root: only a copy of our own owner, in a folder chain no other user can write.
    QFile::remove(m_paths.daemonCopy);
    const QString stashedDaemon = m_paths.stash + QStringLiteral("/Contents/MacOS/VeskRuzavRuzav");
    if (!QFile::copy(stashedDaemon, m_paths.daemonCopy))
        return failed(QStringLiteral("cannot copy %1 to %2").arg(stashedDaemon, m_paths.daemonCopy));
    if (::chmod(native(m_paths.daemonCopy).constData(), 0755) != 0)
        return failed(QStringLiteral("cannot set the permissions of ") + m_paths.daemonCopy);
    const auto copyStatus = linkStatus(m_paths.daemonCopy);
    if (!copyStatus || !S_ISREG(copyStatus->st_mode) || !isTrustedOwner(copyStatus->st_uid)
        || (copyStatus->st_mode & (S_IWGRP | S_IWOTH)) || !isSafeParentChain(m_paths.directory))
        return failed(QStringLiteral("%1 is not in a folder chain that only the superuser can write")
                          .arg(m_paths.daemonCopy));

    QList<RuzavProcess> running;
    if (const auto name = bundleInfoString(app, QStringLiteral("CFBundleExecutable"))) {
        for (const RuzavProcess& process :
             m_system.processesForExecutable(app + QStringLiteral("/Contents/MacOS/") + *name)) {
            if (process.uid >= 501)
                running << process;
        }
    }
    const auto console = m_system.consoleUser ? m_system.consoleUser() : std::nullopt;
    std::optional<quint32> owner;
    if (previous && previous->ownerUid) {
        owner = previous->ownerUid;
    } else if (!running.isEmpty()) {
        const bool consoleRuns = console && std::any_of(running.begin(), running.end(), [&](const RuzavProcess& p) {
                                     return p.uid == console->uid;
                                 });
        owner = consoleRuns ? console->uid : running.first().uid;
    } else if (console) {
        owner = console->uid;
    }

    QString error;
    if (!RuzavConfig{app, owner}.write(m_paths.config, &error))
        return failed(error);

    const QVariantMap job{{QStringLiteral("Label"), QString::fromLatin1(RuzavPaths::ruzavdLabel)},
                          {QStringLiteral("ProgramArguments"), QStringList{m_paths.daemonCopy, QStringLiteral("watch")}},
                          {QStringLiteral("RunAtLoad"), true},
                          {QStringLiteral("KeepAlive"), true}};
    const auto xml = platform::plist::toXml(job, &error);
    if (!xml)
        return failed(error);
    QDir().mkpath(QFileInfo(m_paths.ruzavdPlist).path());
    QSaveFile out(m_paths.ruzavdPlist);
    if (!out.open(QIODevice::WriteOnly) || out.write(*xml) != xml->size() || !out.commit())
        return failed(out.errorString());
    if (::chmod(native(m_paths.ruzavdPlist).constData(), 0644) != 0)
        return failed(QStringLiteral("cannot set the permissions of ") + m_paths.ruzavdPlist);

    m_jobs.bootout(QStringLiteral("system/") + QString::fromLatin1(RuzavPaths::ruzavdLabel));
    m_jobs.bootstrap(QStringLiteral("system"), m_paths.ruzavdPlist);
    return 0;
}

// ---- the watcher --------------------------------------------------------------------------------------

bool RuzavDaemon::startWatching()
{
    m_state = WatchState{};
    m_state.config = RuzavConfig::read(m_paths.config);
    return m_state.config.has_value();
}

bool RuzavDaemon::ensureAppRunning(uid_t user, const QString& executable) const
{
    bool any = false;
    for (const RuzavProcess& process : m_system.processesForExecutable(executable)) {
        if (process.uid != user)
            continue;
        any = true;
        if (process.isStopped)
            m_system.resume(process.pid);
    }
    return any;
}

void RuzavDaemon::followApplicationsFolder(QString& bundle)
{
    if (bundle == m_paths.defaultApp || exists(bundle) || !verifyCodeSignature(m_paths.defaultApp)
        || !isTrustedBundle(m_paths.defaultApp))
        return;
    const RuzavConfig moved{m_paths.defaultApp, m_state.config->ownerUid};
    if (!moved.write(m_paths.config))
        return;
    m_state.config = moved;
    refreshStash(m_paths.defaultApp);
    bundle = m_paths.defaultApp;
}

void RuzavDaemon::restore(const QString& bundle) const
{
    if (!isSafeParentChain(QFileInfo(bundle).path())) {
        report(QStringLiteral("not restoring %1: a folder above it is writable by others").arg(bundle));
        return;
    }
    const QString restoring = bundle + QStringLiteral(".restoring");
    removeTree(restoring);
    // The copy that goes into place is the one checked.
    if (!copyTree(m_paths.stash, restoring) || !verifyCodeSignature(restoring)
        || ::rename(native(restoring).constData(), native(bundle).constData()) != 0) {
        removeTree(restoring);
        report(QStringLiteral("could not restore %1 from the stash").arg(bundle));
        return;
    }
    report(QStringLiteral("restored %1").arg(bundle));
}

bool RuzavDaemon::pastTickBudget(platform::Duration started, const QString& skipped) const
{
    if (!m_system.elapsed || m_system.elapsed() - started <= tickBudget)
        return false;
    report(QStringLiteral("this look took longer than %1 ms; skipping %2 until the next one")
               .arg(qint64(tickBudget.count()))
               .arg(skipped));
    return true;
}

RuzavDaemon::TickResult RuzavDaemon::watchTick()
{
    if (!m_state.config)
        return TickResult::carryOn;
    // The application and its stash come first and are never skipped; the looks after them are left to
    // the next tick once this one has run over its budget.
    const platform::Duration started = m_system.elapsed ? m_system.elapsed() : platform::Duration{};
    QString bundle = m_state.config->appBundlePath;
    followApplicationsFolder(bundle);

    const bool present = exists(bundle);
    if (present) {
        m_state.appMissingTicks = 0;
        const auto version = bundleInfoString(bundle, QStringLiteral("CFBundleVersion"));
        const auto stashVersion = bundleInfoString(m_paths.stash, QStringLiteral("CFBundleVersion"));
        if (version && version != stashVersion
            && compareNumeric(*version, stashVersion.value_or(QStringLiteral("0"))) >= 0)
            refreshStash(bundle);
    } else if (exists(m_paths.stash) && ++m_state.appMissingTicks >= restoreThreshold) {
        restore(bundle);
    }

    if (pastTickBudget(started, QStringLiteral("the look at the application's job and the relaunch")))
        return TickResult::carryOn;
    if (m_jobs.print(QStringLiteral("system/") + QString::fromLatin1(RuzavPaths::appJobLabel))) {
        m_state.jobMissingTicks = 0;
    } else if (++m_state.jobMissingTicks >= selfRemovalThreshold && exists(bundle)) {
        report(QStringLiteral("the application's job is gone; removing the guard"));
        uninstallRuzav();
        return TickResult::removedItself;
    }

    if (pastTickBudget(started, QStringLiteral("the relaunch")))
        return TickResult::carryOn;
    const auto console = exists(bundle) && m_system.consoleUser ? m_system.consoleUser() : std::nullopt;
    if (!console || !m_state.config->ownerUid || *m_state.config->ownerUid != console->uid) {
        m_state.appNotRunningTicks = 0;
        return TickResult::carryOn;
    }
    const auto name = bundleInfoString(m_paths.stash, QStringLiteral("CFBundleExecutable"));
    if (!name || ensureAppRunning(console->uid, bundle + QStringLiteral("/Contents/MacOS/") + *name)) {
        m_state.appNotRunningTicks = 0;
        return TickResult::carryOn;
    }
    if (++m_state.appNotRunningTicks >= relaunchThreshold) {
        m_state.appNotRunningTicks = 0;
        report(QStringLiteral("the application is not running; opening it for %1").arg(console->name));
        m_system.openHidden(*console, bundle);
    }
    return TickResult::carryOn;
}

RuzavWatchLoop::RuzavWatchLoop(RuzavDaemon& daemon, platform::Clock& clock, std::function<void(int)> exit)
    : m_daemon(daemon)
    , m_exit(std::move(exit))
{
    m_timer = clock.repeating(interval, [this] {
        if (m_daemon.watchTick() == RuzavDaemon::TickResult::removedItself) {
            m_timer.reset();
            m_exit(0);
        }
    });
}

RuzavWatchLoop::~RuzavWatchLoop() = default;
