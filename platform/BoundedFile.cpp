#include "platform/BoundedFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::bounded {

namespace {
void setError(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Fills `buffer` from `fd` up to its size; the count read, -1 on an error.
qint64 readFully(int fd, char* buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::optional<QByteArray> readOpened(int fd, const QString& what, const ReadRule& rule, QString* error)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setError(error, QStringLiteral("Cannot read %1: %2").arg(what, systemError()));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, QStringLiteral("Not a regular file: %1").arg(what));
        return std::nullopt;
    }
    if (!rule.owners.isEmpty() && !rule.owners.contains(st.st_uid)) {
        setError(error, QStringLiteral("%1 belongs to user %2").arg(what).arg(st.st_uid));
        return std::nullopt;
    }
    if (st.st_size > rule.maxSize) {
        setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(what).arg(rule.maxSize));
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew after fstat.
    QByteArray bytes(qsizetype(std::min<qint64>(st.st_size, rule.maxSize) + 1), Qt::Uninitialized);
    qint64 total = 0;
    while (true) {
        const qint64 n = readFully(fd, bytes.data() + total, bytes.size() - total);
        if (n < 0) {
            setError(error, QStringLiteral("Cannot read %1: %2").arg(what, systemError()));
            return std::nullopt;
        }
        total += n;
        if (total < bytes.size())
            break;
        if (total > rule.maxSize) {
            setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(what).arg(rule.maxSize));
            return std::nullopt;
        }
        bytes.resize(std::min<qint64>(rule.maxSize + 1, total * 2));
    }
    bytes.truncate(qsizetype(total));
    return bytes;
}

constexpr int readFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
} // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QList<uid_t> selfOwners()
{
    QList<uid_t> owners{0};
    if (::geteuid() != 0)
        owners << ::geteuid();
    return owners;
}

Descriptor openFolder(const QString& path, bool create, QString* error)
{
    if (!path.startsWith(QLatin1Char('/'))) {
        setError(error, QStringLiteral("Not an absolute path: ") + path);
        return {};
    }
    Descriptor current(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!current.isOpen())
            break;
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            setError(error, QStringLiteral("Not a plain path: ") + path);
            return {};
        }
        const QByteArray name = QFile::encodeName(part);
        int fd = ::openat(current.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT && create) {
            if (::mkdirat(current.get(), name.constData(), 0755) != 0 && errno != EEXIST) {
                setError(error, QStringLiteral("Cannot create %1 in %2: %3").arg(part, path, systemError()));
                return {};
            }
            fd = ::openat(current.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0) {
            // ELOOP and ENOTDIR: a link or a file where a folder should be.
            setError(error, QStringLiteral("Cannot open %1 of %2 as a folder: %3").arg(part, path, systemError()));
            return {};
        }
        current = Descriptor(fd);
    }
    if (!current.isOpen())
        setError(error, QStringLiteral("Cannot open ") + path);
    return current;
}

std::optional<QByteArray> readAt(int folder, const QByteArray& name, const ReadRule& rule, QString* error)
{
    const Descriptor file(::openat(folder, name.constData(), readFlags));
    if (!file.isOpen()) {
        setError(error, QStringLiteral("Cannot read %1: %2").arg(QFile::decodeName(name), systemError()));
        return std::nullopt;
    }
    return readOpened(file.get(), QFile::decodeName(name), rule, error);
}

std::optional<QByteArray> read(const QString& path, const ReadRule& rule, QString* error)
{
    const Descriptor file(::open(QFile::encodeName(path).constData(), readFlags));
    if (!file.isOpen()) {
        setError(error, QStringLiteral("Cannot read %1: %2").arg(path, systemError()));
        return std::nullopt;
    }
    return readOpened(file.get(), path, rule, error);
}

bool writeAt(int folder, const QByteArray& name, const QByteArray& bytes, mode_t mode, QString* error)
{
    const QByteArray temporary = '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
    Descriptor out(::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!out.isOpen()) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(QFile::decodeName(name), systemError()));
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(out.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    const bool written = done == bytes.size() && ::fchmod(out.get(), mode) == 0 && ::fsync(out.get()) == 0;
    if (!written || ::renameat(folder, temporary.constData(), folder, name.constData()) != 0) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(QFile::decodeName(name), systemError()));
        ::unlinkat(folder, temporary.constData(), 0);
        return false;
    }
    return true;
}

} // namespace platform::bounded
