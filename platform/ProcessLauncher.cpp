/*
 * Hands launch requests to QProcess, or appends them to a mutex-guarded list without starting
 * anything.
 */
#include "platform/ProcessLauncher.h"

#include <QProcess>

namespace platform {

bool SystemProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool RecordingProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    QMutexLocker lock(&m_mutex);
    m_launches.append({program, arguments});
    return !m_refusing;
}

QList<RecordingProcessLauncher::Launch> RecordingProcessLauncher::launches() const
{
    // The list is copied under the lock, so the caller can read it while other threads add
    // launches.
    QMutexLocker lock(&m_mutex);
    return m_launches;
}

void RecordingProcessLauncher::setRefusing(bool refusing)
{
    QMutexLocker lock(&m_mutex);
    m_refusing = refusing;
}

} // namespace platform
