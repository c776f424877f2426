/*
 * Saves a file by filling a locked temporary beside it and renaming that over the target. A save
 * first makes the folder, then sweeps out old temporaries, and after that creates, locks, writes,
 * syncs and renames its own. Savers and sweepers, also in different processes, coordinate through
 * flock: a temporary whose lock can be taken counts as abandoned, so a save keeps its descriptor
 * open until the rename is over.
 */
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr QLatin1StringView temporaryMarker(".saving-");
constexpr int temporaryRandomLength = 6; // mkstemp's "XXXXXX"

// The length check comes first and keeps both slices in range. For target "a.json" the name
// "a.json.saving-Ab3xY9" passes with 6 + 8 + 6 = 20 characters, while "a.json.saving-Ab3xY9.bak"
// fails on its length.
bool isTemporaryOf(const QString& name, const QString& target)
{
    const qsizetype prefix = target.size() + temporaryMarker.size();
    if (name.size() != prefix + temporaryRandomLength || !name.startsWith(target)
        || QStringView(name).sliced(target.size(), temporaryMarker.size()) != temporaryMarker)
        return false;
    for (const QChar c : QStringView(name).sliced(prefix))
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

// Removes the temporaries of `target` that no running save holds (a save keeps its temporary locked).
void removeLeftovers(const QString& folder, const QString& target)
{
    const QByteArray nativeFolder = QFile::encodeName(folder);
    const int folderFd = ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    const QStringList names = QDir(folder).entryList({target + temporaryMarker + QStringLiteral("*")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isTemporaryOf(name, target))
            continue;
        const QByteArray native = QFile::encodeName(name);
        // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps a FIFO of that
        // name from blocking the save.
        const int fd = ::openat(folderFd, native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Still the file that was checked (not a fresh save's that took the name since).
            struct stat now {};
            if (::fstatat(folderFd, native.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == info.st_dev
                && now.st_ino == info.st_ino)
                ::unlinkat(folderFd, native.constData(), 0);
        }
        ::close(fd);
    }
    ::close(folderFd);
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

bool makePrivateFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    QStringList missing;
    QString current = absolute;
    // Collects parents before children, the order mkdir needs: with only /home/u present,
    // /home/u/a/b gives [/home/u/a, /home/u/a/b].
    while (!current.isEmpty() && !QFileInfo(current).exists()) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString& folder : missing) {
        // EEXIST is accepted because another process may have made the folder since the check; if
        // a plain file has the name, the final isDir() still returns false.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(absolute).isDir();
}

bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error,
                      const std::function<void(int fd)>& beforeRename)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!makePrivateFolder(folder))
        return fail(QStringLiteral("cannot create the folder %1").arg(folder));
    removeLeftovers(folder, info.fileName());

    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // A cleaner in another process can take a temporary in the moment between its creation and its lock;
    // the rename then finds it gone, and the save starts over once.
    for (int attempt = 0;; ++attempt) {
        // Built anew for each attempt, since mkostemp replaces the X's in place and the later
        // rename and unlink need the resulting name.
        QByteArray name = target + QByteArray(temporaryMarker.data(), temporaryMarker.size()) + "XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC); // 0600
        if (fd < 0)
            return fail(errnoText(errno));
        int problem = 0;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fchmod(fd, 0600) != 0)
            problem = errno;
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at
        // offset 4 with 6 left. Empty input skips the loop and saves an empty file.
        for (qsizetype done = 0; problem == 0 && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            // A return of 0 sets no errno, so EIO stands in and ends the loop.
            if (n <= 0)
                problem = n < 0 ? errno : EIO;
            else
                done += n;
        }
        // Must come before the rename, or a crash could leave the target's name on a file whose
        // data never reached the disk.
        if (problem == 0 && ::fsync(fd) != 0)
            problem = errno;
        // Runs once per attempt, so a save that starts over calls it a second time with a new
        // descriptor.
        if (problem == 0 && beforeRename)
            beforeRename(fd);
        if (problem == 0 && ::rename(name.constData(), target.constData()) != 0)
            problem = errno;
        if (problem != 0)
            ::unlink(name.constData());
        ::close(fd);
        if (problem == ENOENT && attempt == 0)
            continue;
        if (problem != 0)
            return fail(errnoText(problem));
        return true;
    }
}

} // namespace platform
