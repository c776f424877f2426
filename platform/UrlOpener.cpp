#include "platform/UrlOpener.h"

#include <QProcess>

namespace platform {

bool SystemUrlOpener::open(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromUtf8(url.toEncoded())});
}

bool RecordingUrlOpener::open(const QUrl& url)
{
    QMutexLocker lock(&m_mutex);
    m_opened.append(url);
    return !m_refusing;
}

QList<QUrl> RecordingUrlOpener::opened() const
{
    QMutexLocker lock(&m_mutex);
    return m_opened;
}

void RecordingUrlOpener::setRefusing(bool refusing)
{
    QMutexLocker lock(&m_mutex);
    m_refusing = refusing;
}

} // namespace platform
