/*
 * Lists and ends other processes that run this program, either from a proc tree or from a list
 * held in memory. The proc variant resolves its own executable once, at construction, and asks
 * m_processes for the matching pids whenever it is queried. Launch dates are the boot time plus
 * the start ticks of a process's stat line. The simulated variant logs a request before looking
 * for its pid, so requests for unknown pids are recorded too.
 */
#include "platform/RunningCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray readSmallFile(const QString& path)
{
    // A file that cannot be opened gives an empty array, which the parsers below turn into "no
    // date".
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024);
}

} // namespace

// The parameter is moved from first, so the later initialisers must read m_procRoot; they rely on
// it being declared first.
ProcRunningCopies::ProcRunningCopies(QString procRoot)
    : m_procRoot(std::move(procRoot))
    , m_ownExecutable(QFileInfo(m_procRoot + QStringLiteral("/self/exe")).canonicalFilePath())
    , m_processes(m_procRoot)
{
}

qint64 ProcRunningCopies::ownPid() const { return ::getpid(); }

std::optional<QDateTime> ProcRunningCopies::ownLaunch() const { return launchOf(::getpid()); }

QList<RunningCopies::Copy> ProcRunningCopies::others() const
{
    QList<Copy> copies;
    // canonicalFilePath() is empty when the link cannot be resolved; without a path there is
    // nothing to compare with.
    if (m_ownExecutable.isEmpty())
        return copies;
    const qint64 self = ::getpid();
    for (const qint64 pid : m_processes.running(m_ownExecutable)) {
        if (pid != self)
            copies.append(Copy{pid, launchOf(pid)});
    }
    return copies;
}

bool ProcRunningCopies::isRunning(qint64 pid) const
{
    return m_processes.running(m_ownExecutable).contains(pid);
}

bool ProcRunningCopies::terminate(qint64 pid) { return pid > 0 && m_processes.terminate(pid); }

// kill() takes zero and negative pids as process groups, so they are turned away before the call.
bool ProcRunningCopies::forceTerminate(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0; }

std::optional<QDateTime> ProcRunningCopies::launchFromStat(const QByteArray& statLine, const QDateTime& bootTime,
                                                           long ticksPerSecond)
{
    // "pid (comm) state ppid …": the name may hold blanks and parentheses, so fields count from the
    // last ')'. The start time is field 22 of the line, the 20th after the name.
    const qsizetype close = statLine.lastIndexOf(')');
    if (close < 0 || ticksPerSecond <= 0 || !bootTime.isValid())
        return std::nullopt;
    // Steps over the parenthesis and the blank, which puts the state at index 0 and the start time
    // at index 19.
    const QList<QByteArray> fields = statLine.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    const qulonglong ticks = fields.at(19).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Multiplying first keeps fractions of a second: 12345 ticks at 100 per second give 123450 ms
    // after boot.
    return bootTime.addMSecs(qint64(ticks * 1000 / qulonglong(ticksPerSecond)));
}

std::optional<QDateTime> ProcRunningCopies::launchOf(qint64 pid) const
{
    const std::optional<QDateTime> boot = bootTime();
    if (!boot)
        return std::nullopt;
    return launchFromStat(readSmallFile(m_procRoot + QStringLiteral("/%1/stat").arg(pid)), *boot,
                          ::sysconf(_SC_CLK_TCK));
}

std::optional<QDateTime> ProcRunningCopies::bootTime() const
{
    const QList<QByteArray> lines = readSmallFile(m_procRoot + QStringLiteral("/stat")).split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("btime "))
            continue;
        bool ok = false;
        const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
        if (ok)
            return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    }
    return std::nullopt;
}

SimulatedRunningCopies::SimulatedRunningCopies(qint64 ownPid, std::optional<QDateTime> ownLaunch)
    : m_ownPid(ownPid)
    , m_ownLaunch(std::move(ownLaunch))
{
}

QList<RunningCopies::Copy> SimulatedRunningCopies::others() const
{
    QList<Copy> copies;
    for (const Entry& entry : m_copies)
        copies.append(entry.copy);
    return copies;
}

bool SimulatedRunningCopies::isRunning(qint64 pid) const
{
    return std::any_of(m_copies.begin(), m_copies.end(), [pid](const Entry& e) { return e.copy.pid == pid; });
}

bool SimulatedRunningCopies::terminate(qint64 pid)
{
    m_requests << QStringLiteral("terminate %1").arg(pid);
    for (qsizetype i = 0; i < m_copies.size(); ++i) {
        if (m_copies[i].copy.pid != pid)
            continue;
        // A copy that ignores the request stays listed, yet the result is true: it tells that the
        // pid was found, not that the copy ended.
        if (!m_copies[i].ignoresTerminate)
            m_copies.removeAt(i);
        return true;
    }
    return false;
}

bool SimulatedRunningCopies::forceTerminate(qint64 pid)
{
    m_requests << QStringLiteral("force %1").arg(pid);
    // Unlike terminate(), this disregards ignoresTerminate and drops every entry with the pid.
    const auto removed = m_copies.removeIf([pid](const Entry& e) { return e.copy.pid == pid; });
    return removed > 0;
}

void SimulatedRunningCopies::add(Copy copy, bool ignoresTerminate) { m_copies.append(Entry{copy, ignoresTerminate}); }

} // namespace platform
