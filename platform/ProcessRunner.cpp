/*
 * Runs a program to its end or its timeout and gathers exit code and output, unless a simulated
 * tool is registered for it.
 */
#include "platform/ProcessRunner.h"

#include <QProcess>

#include <limits>

namespace platform {

ProcessResult SystemProcessRunner::execute(const QString& program, const QStringList& arguments, Duration timeout)
{
    Tool tool;
    {
        QMutexLocker lock(&m_mutex);
        // Copied out so that the tool runs without the mutex held; an unknown program gives an
        // empty function.
        tool = m_tools.value(program);
    }
    if (tool)
        return tool(arguments);

    ProcessResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(std::min<qint64>(timeout.count(), 30000))))
        return result;
    result.launched = true;
    if (!process.waitForFinished(int(std::min<qint64>(timeout.count(), std::numeric_limits<int>::max())))) {
        process.kill();
        process.waitForFinished(1000);
    }
    // A program that crashed or was killed at the timeout reports -1, and what it had written is
    // still returned.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

void SystemProcessRunner::addSimulatedTool(const QString& absolutePath, Tool tool)
{
    QMutexLocker lock(&m_mutex);
    m_tools.insert(absolutePath, std::move(tool));
}

} // namespace platform
