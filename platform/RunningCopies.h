#pragma once

#include "platform/ProgramProcesses.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace platform {

// The other running copies of this application (same program, same user), with what may be asked of
// them. On Linux the process table says which processes run the application's program; the simulated
// copies serve tests and trial runs, which must never reach a real copy.
class RunningCopies {
public:
    struct Copy {
        qint64 pid = 0;
        // When the system reports that copy was launched.
        std::optional<QDateTime> launch;
        bool operator==(const Copy&) const = default;
    };

    virtual ~RunningCopies() = default;

    virtual qint64 ownPid() const = 0;
    // This process's launch date, when the system reports it.
    virtual std::optional<QDateTime> ownLaunch() const = 0;
    // Every other running copy, in the order the system lists them.
    virtual QList<Copy> others() const = 0;
    virtual bool isRunning(qint64 pid) const = 0;
    // A polite request (the copy's own quit policy decides), and the forced end.
    virtual bool terminate(qint64 pid) = 0;
    virtual bool forceTerminate(qint64 pid) = 0;
};

// The process table: processes of this user whose executable is the same file as this process's (found
// through ProcProgramProcesses). Launch dates come from the process start time and the system's boot
// time; requests are SIGTERM and SIGKILL.
class ProcRunningCopies final : public RunningCopies {
public:
    // `procRoot` is "/proc" outside tests.
    explicit ProcRunningCopies(QString procRoot = QStringLiteral("/proc"));

    qint64 ownPid() const override;
    std::optional<QDateTime> ownLaunch() const override;
    QList<Copy> others() const override;
    bool isRunning(qint64 pid) const override;
    bool terminate(qint64 pid) override;
    bool forceTerminate(qint64 pid) override;

    // The launch date of a process from its stat line, given the boot time and the clock's ticks per
    // second; none when the line cannot be read.
    static std::optional<QDateTime> launchFromStat(const QByteArray& statLine, const QDateTime& bootTime,
                                                   long ticksPerSecond);

private:
    std::optional<QDateTime> launchOf(qint64 pid) const;
    std::optional<QDateTime> bootTime() const;

    QString m_procRoot;
    QString m_ownExecutable;
    ProcProgramProcesses m_processes;
};

// Copies a test or a trial run declares; requests are recorded and a polite one ends the copy unless
// it is made to ignore them.
class SimulatedRunningCopies final : public RunningCopies {
public:
    SimulatedRunningCopies(qint64 ownPid, std::optional<QDateTime> ownLaunch);

    qint64 ownPid() const override { return m_ownPid; }
    std::optional<QDateTime> ownLaunch() const override { return m_ownLaunch; }
    QList<Copy> others() const override;
    bool isRunning(qint64 pid) const override;
    bool terminate(qint64 pid) override;
    bool forceTerminate(qint64 pid) override;

    void add(Copy copy, bool ignoresTerminate = false);
    // "terminate <pid>", "force <pid>", in order.
    QStringList requests() const { return m_requests; }

private:
    struct Entry {
        Copy copy;
        bool ignoresTerminate = false;
    };
    qint64 m_ownPid;
    std::optional<QDateTime> m_ownLaunch;
    QList<Entry> m_copies;
    QStringList m_requests;
};

} // namespace platform
