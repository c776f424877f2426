#pragma once

#include <QString>

namespace prayerwidget {

// One copy of the widget per user: a lock (flock) on a file in the user's runtime folder, held for as
// long as the program runs and released by the system when it ends, however it ends. At login the
// autostart entry and the application may both start the widget; the second copy finds the lock taken
// and ends at once.
class SingleCopyLock {
public:
    enum class Outcome { acquired, heldByAnother, failed };

    static constexpr const char* fileName = "vesk-redav-prayer-widget.lock";

    SingleCopyLock() = default;
    ~SingleCopyLock();
    SingleCopyLock(const SingleCopyLock&) = delete;
    SingleCopyLock& operator=(const SingleCopyLock&) = delete;

    // The lock's file: in `runtimeFolder` when given (a trial run's or a test's own), otherwise in the
    // user's runtime folder ($XDG_RUNTIME_DIR, which only the user may enter); empty when there is none.
    static QString pathIn(const QString& runtimeFolder = {});

    // Takes the lock on the file at `path` (made when missing, never through a link), without waiting.
    // `failed` (with the reason in `error`) when the file cannot be opened or locked.
    Outcome acquire(const QString& path, QString* error = nullptr);
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace prayerwidget
