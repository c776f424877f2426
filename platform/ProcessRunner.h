#pragma once

#include "platform/Clock.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

struct ProcessResult {
    bool launched = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs a program with an argument list (never through a shell) and waits for it to end.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    ProcessResult run(const QString& program, const QStringList& arguments, Duration timeout = std::chrono::seconds(30))
    {
        return execute(program, arguments, timeout);
    }

protected:
    virtual ProcessResult execute(const QString& program, const QStringList& arguments, Duration timeout) = 0;
};

// Runs real programs with QProcess. Programs of the other system that Linux lacks (scutil, launchctl
// …) can be served by simulated tools registered under their absolute paths; those are looked up
// first. Safe to call from any thread.
class SystemProcessRunner final : public ProcessRunner {
public:
    using Tool = std::function<ProcessResult(const QStringList& arguments)>;

    void addSimulatedTool(const QString& absolutePath, Tool tool);

protected:
    ProcessResult execute(const QString& program, const QStringList& arguments, Duration timeout) override;

private:
    QMutex m_mutex;
    QHash<QString, Tool> m_tools;
};

} // namespace platform
