#pragma once

#include "platform/Clock.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// The processes of this user that run a given program, found by their executable file, and what may be
// asked of them.
class ProgramProcesses {
public:
    virtual ~ProgramProcesses() = default;
    // The processes of this user, not yet ended, whose executable is the file at `executable`.
    virtual QList<qint64> running(const QString& executable) const = 0;
    // A descriptor that becomes readable once `pid` has ended, or -1 when the system gives none (the
    // caller then notices the end at its next look at the table). The caller closes it.
    virtual int openExitDescriptor(qint64 pid) const = 0;
    // A polite request to end (the process's own policy decides).
    virtual bool terminate(qint64 pid) = 0;
};

// The process table of /proc: owner, executable link and state of each process; ends are waited on
// through a pidfd, and the request to end is SIGTERM.
class ProcProgramProcesses final : public ProgramProcesses {
public:
    // `procRoot` is "/proc" outside tests.
    explicit ProcProgramProcesses(QString procRoot = QStringLiteral("/proc"));

    QList<qint64> running(const QString& executable) const override;
    int openExitDescriptor(qint64 pid) const override;
    bool terminate(qint64 pid) override;

private:
    QString m_procRoot;
};

// Reports every end of a process that runs one program. The table is looked at when the watch starts,
// every `scanInterval` and on request; each process found is then waited on through its exit
// descriptor (at once when it ends), or, without one, seen gone at a later look. Each end is reported
// once. GUI thread only.
class ProcessExitWatch {
public:
    static constexpr std::chrono::seconds scanInterval{2};

    ProcessExitWatch(ProgramProcesses& table, Clock& clock, QString executable, std::function<void(qint64 pid)> ended);
    ~ProcessExitWatch();
    ProcessExitWatch(const ProcessExitWatch&) = delete;
    ProcessExitWatch& operator=(const ProcessExitWatch&) = delete;

    // Looks at the table now (after starting a copy of the program, so that a short life is not missed).
    void rescan();
    QList<qint64> watched() const { return m_watched.keys(); }

private:
    struct Watched {
        int descriptor = -1;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    void ended(qint64 pid);

    ProgramProcesses& m_table;
    QString m_executable;
    std::function<void(qint64)> m_ended;
    QHash<qint64, std::shared_ptr<Watched>> m_watched;
    std::unique_ptr<Timer> m_scan;
};

} // namespace platform
