#include "SingleCopyLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prayerwidget {

SingleCopyLock::~SingleCopyLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString SingleCopyLock::pathIn(const QString& runtimeFolder)
{
    const QString folder =
        runtimeFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : runtimeFolder;
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(fileName));
}

SingleCopyLock::Outcome SingleCopyLock::acquire(const QString& path, QString* error)
{
    if (m_fd >= 0)
        return Outcome::acquired;
    const auto fail = [&](const QString& what) {
        if (error)
            *error = QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::failed;
    };
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no runtime folder for the lock");
        return Outcome::failed;
    }
    // Never through a link, never blocking on a pipe someone left there, and not handed to the programs
    // the widget may start.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return fail(QStringLiteral("cannot open"));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("%1 is not a regular file").arg(path);
        return Outcome::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK)
            return Outcome::heldByAnother;
        errno = reason;
        return fail(QStringLiteral("cannot lock"));
    }
    m_fd = fd;
    return Outcome::acquired;
}

} // namespace prayerwidget
