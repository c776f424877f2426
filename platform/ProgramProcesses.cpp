/*
 * Finds the user's processes of one executable in a /proc tree and reports when they end. A
 * repeated scan picks up new pids, and each gets an exit descriptor where one can be opened, whose
 * notifier reports the end through the event loop. Without a descriptor, a later scan notices that
 * the pid is gone. Both routes lead to ended(), which takes the entry out first, so one entry is
 * reported once.
 */
#include "platform/ProgramProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

// The process state letter of a /proc stat line; 0 when the line cannot be read.
char stateOf(const QString& statPath)
{
    QFile file(statPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = file.read(4096);
    // "pid (comm) state …": the name may hold blanks and parentheses.
    const qsizetype close = line.lastIndexOf(')');
    // In "42 (a b) S 1" the last parenthesis is at index 7 and the state at 9.
    return close > 0 && line.size() > close + 2 ? line.at(close + 2) : 0;
}

} // namespace

ProcProgramProcesses::ProcProgramProcesses(QString procRoot)
    : m_procRoot(std::move(procRoot))
{
}

QList<qint64> ProcProgramProcesses::running(const QString& executable) const
{
    QList<qint64> pids;
    // Links are resolved because the exe link in /proc names the real file; a path that does not
    // exist gives an empty string and so no pids.
    const QString wanted = QFileInfo(executable).canonicalFilePath();
    if (wanted.isEmpty())
        return pids;
    const uint uid = ::getuid();
    const QStringList entries = QDir(m_procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        const QString folder = m_procRoot + QLatin1Char('/') + entry;
        if (QFileInfo(folder).ownerId() != uid)
            continue;
        if (QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget() != wanted)
            continue;
        const char state = stateOf(folder + QStringLiteral("/stat"));
        // A zombie has ended; only its parent has not collected it yet.
        if (state != 0 && state != 'Z' && state != 'X')
            pids.append(pid);
    }
    return pids;
}

int ProcProgramProcesses::openExitDescriptor(qint64 pid) const
{
#ifdef SYS_pidfd_open
    // The descriptor becomes readable when the process ends, which is what the notifier waits for.
    if (pid > 0)
        return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#endif
    return -1;
}

// The pid must be positive, since kill() takes 0 and negative values as process groups or as every
// process it may signal.
bool ProcProgramProcesses::terminate(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), SIGTERM) == 0; }

ProcessExitWatch::ProcessExitWatch(ProgramProcesses& table, Clock& clock, QString executable,
                                   std::function<void(qint64)> ended)
    : m_table(table)
    , m_executable(std::move(executable))
    , m_ended(std::move(ended))
{
    rescan();
    m_scan = clock.repeating(scanInterval, [this] { rescan(); });
}

ProcessExitWatch::~ProcessExitWatch()
{
    m_scan.reset();
    for (const auto& watched : std::as_const(m_watched)) {
        // The notifier goes before its descriptor is closed, so it never watches a closed number
        // that could be reused.
        watched->notifier.reset();
        if (watched->descriptor >= 0)
            ::close(watched->descriptor);
    }
}

void ProcessExitWatch::rescan()
{
    const QList<qint64> running = m_table.running(m_executable);
    // Gone without a word from their descriptor (there was none): ended.
    for (const qint64 pid : m_watched.keys()) {
        // The loop runs over the copy that keys() returns, so ended() can remove entries
        // meanwhile. Pids with a descriptor are left to their notifier.
        if (!running.contains(pid) && m_watched.value(pid)->descriptor < 0)
            ended(pid);
    }
    for (const qint64 pid : running) {
        if (m_watched.contains(pid))
            continue;
        auto watched = std::make_shared<Watched>();
        // If the process has ended since the listing, this can give -1; the entry is still added,
        // and the next scan reports it.
        watched->descriptor = m_table.openExitDescriptor(pid);
        if (watched->descriptor >= 0) {
            watched->notifier = std::make_unique<QSocketNotifier>(watched->descriptor, QSocketNotifier::Read);
            QObject::connect(watched->notifier.get(), &QSocketNotifier::activated, watched->notifier.get(),
                             [this, pid] { ended(pid); });
        }
        m_watched.insert(pid, std::move(watched));
    }
}

void ProcessExitWatch::ended(qint64 pid)
{
    // Taking the entry out makes a second call for the same pid return without a report.
    const std::shared_ptr<Watched> watched = m_watched.take(pid);
    if (!watched)
        return;
    if (watched->notifier) {
        watched->notifier->setEnabled(false);
        // Deleted later: this may run inside the notifier's own signal.
        watched->notifier.release()->deleteLater();
    }
    if (watched->descriptor >= 0)
        ::close(watched->descriptor);
    m_ended(pid);
}

} // namespace platform
