#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include <sys/types.h>

// Reading and writing files that another user may be able to replace, as a program running as the
// superuser must: a file is opened without blocking (a FIFO in its place never stalls the reader) and
// without following a final link (a link to /dev/zero or to another user's file is refused), then
// accepted only when it is a regular file of an expected owner and of a bounded size. Folders are
// walked from "/" one component at a time, never through a link, so that nothing is read or written
// outside the tree that was named.
namespace platform::bounded {

// The cap for the small records of the system (job records, seat and session files, Info.plist).
constexpr qint64 smallFileLimit = 64 * 1024;

struct ReadRule {
    qint64 maxSize = smallFileLimit;
    // Who may own the file; empty: anyone.
    QList<uid_t> owners;
};

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    Descriptor(Descriptor&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The superuser and this process's own user: whose files a process trusts as its own.
QList<uid_t> selfOwners();

// Opens the folder at the absolute `path`, walking from "/" without following any link; with
// `create`, missing folders are made (mode 0755). Not open when a component is a link, not a folder,
// missing (without `create`) or cannot be opened.
Descriptor openFolder(const QString& path, bool create = false, QString* error = nullptr);

// The whole of the file `name` in the folder `folder`, by the rule; nothing with a reason otherwise.
std::optional<QByteArray> readAt(int folder, const QByteArray& name, const ReadRule& rule = {},
                                 QString* error = nullptr);
// The same for a path; only its last component is refused as a link (use openFolder and readAt where
// the folders above may be another user's).
std::optional<QByteArray> read(const QString& path, const ReadRule& rule = {}, QString* error = nullptr);

// Writes `bytes` as `name` in `folder`: a new temporary file in the same folder, flushed, then renamed
// over `name` (a link there is replaced, never followed).
bool writeAt(int folder, const QByteArray& name, const QByteArray& bytes, mode_t mode = 0644,
             QString* error = nullptr);

} // namespace platform::bounded
