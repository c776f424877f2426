#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// The application's own data (preferences, usage day files, app-group containers) is the user's alone:
// files are owner-only (0600) and the folders made for them owner-only (0700), whatever the umask.

// Makes `path` and every missing folder above it, each new one 0700. Folders that exist keep their bits.
bool makePrivateFolder(const QString& path);

// Writes `bytes` to `path` atomically: a temporary "<path>.saving-XXXXXX" (0600) beside it is written,
// synced and renamed over `path`, so a reader sees the old file or the new one. The folder is made with
// makePrivateFolder. `beforeRename` is called with the temporary's descriptor once its bytes are on disk.
//
// A save holds a lock on its temporary while it runs; temporaries beside `path` that no save holds any
// more (left by a save that was killed) are removed first. False with the reason in *error on failure.
bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                      const std::function<void(int fd)>& beforeRename = {});

} // namespace platform
