#pragma once

// Files a user could put where a program running as the superuser reads: a FIFO (an open for reading
// waits for a writer), a link to /dev/zero (endless bytes), a file of another owner. And a guard that
// runs a call on another thread and says whether it came back in time, releasing any FIFO the call is
// stuck on so that a failing test ends instead of hanging.

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

inline bool makeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0; }

inline bool makeLink(const QString& target, const QString& path)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

inline bool isRoot() { return ::geteuid() == 0; }

// True when `call` returned within `limit`. Otherwise every FIFO in `fifos` gets a writer that
// closes at once (the stuck open returns and reads the end), and the call is waited for.
inline bool returnsPromptly(const std::function<void()>& call, const QStringList& fifos = {},
                            std::chrono::seconds limit = std::chrono::seconds(5))
{
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(limit) == std::future_status::ready) {
        done.get();
        return true;
    }
    for (int round = 0; round < 100 && done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready;
         ++round) {
        for (const QString& fifo : fifos) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        done.wait_for(std::chrono::milliseconds(100));
    }
    done.wait();
    return false;
}
