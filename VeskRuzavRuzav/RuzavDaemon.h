#pragma once

#include "platform/Clock.h"
#include "platform/ConsoleUser.h"
#include "platform/JobRegistry.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QTextStream>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace platform {
class Paths;
} // namespace platform

// The guard's fixed places, each mapped under the platform root (platform::Paths::fixed).
struct RuzavPaths {
    static constexpr const char* ruzavDirectory = "/Library/Application Support/VeskRuzav/Redav";
    static constexpr const char* configPath = "/Library/Application Support/VeskRuzav/Redav/config.plist";
    static constexpr const char* stashPath = "/Library/Application Support/VeskRuzav/Redav/Stashed.app";
    static constexpr const char* stashTempPath = "/Library/Application Support/VeskRuzav/Redav/.Stashed.app.tmp";
    static constexpr const char* daemonCopyPath = "/Library/Application Support/VeskRuzav/Redav/VeskRuzavRuzav";
    static constexpr const char* ruzavdPlistPath = "/Library/LaunchDaemons/com.quorle.veskruzav.mac.ruzavd.plist";
    static constexpr const char* defaultAppPath = "/Applications/Vesk Redav.app";
    static constexpr const char* jobRegistryFolder = platform::JobRegistry::systemFolder;
    static constexpr const char* seatFile = "/run/systemd/seats/seat0";

    static constexpr const char* ruzavdLabel = "com.quorle.veskruzav.mac.ruzavd";
    static constexpr const char* appJobLabel = "com.quorle.veskruzav.mac.ruzav";
    static constexpr const char* bundleIdentifier = "com.quorle.veskruzav.mac";

    QString directory;
    QString config;
    QString stash;
    QString stashTemp;
    QString daemonCopy;
    QString ruzavdPlist;
    QString defaultApp;

    static RuzavPaths under(const platform::Paths& paths);
};

// What the guard remembers between runs (config.plist, a binary property list).
struct RuzavConfig {
    QString appBundlePath;
    std::optional<quint32> ownerUid;
    bool operator==(const RuzavConfig&) const = default;

    // Nothing when the file cannot be read or decoded.
    static std::optional<RuzavConfig> read(const QString& path);
    // Atomically: a temporary file beside it, flushed to disk, renamed over the old one.
    bool write(const QString& path, QString* error = nullptr) const;
};

struct RuzavProcess {
    qint64 pid = 0;
    uid_t uid = 0;
    bool isStopped = false;
    bool operator==(const RuzavProcess&) const = default;
};

// Who may own the guard's files and every folder above them: the superuser and the user the daemon
// runs as (the same when it runs as root). A folder may be writable by its group only when that group
// is the administrators' group ("sudo"), and never by others.
struct RuzavTrustRule {
    QList<uid_t> owners;
    std::optional<gid_t> adminGroup;

    // {0, the effective user}, the "sudo" group.
    static RuzavTrustRule forThisProcess();
};

// A user's account as the user database gives it.
struct RuzavAccount {
    uid_t uid = 0;
    gid_t gid = 0;
    QString name;
    QString home;
};

// How the watcher opens the application for a user: the program, the environment it starts with, and
// the account it becomes (nothing: it stays this process's user).
struct RuzavLaunch {
    QString program;
    QProcessEnvironment environment;
    std::optional<RuzavAccount> switchTo;
};

// The daemon's contact with the rest of the machine. The defaults read /proc, send real signals, read
// logind's seat file and start the application as the console user.
struct RuzavSystem {
    std::function<QList<RuzavProcess>(const QString& executable)> processesForExecutable;
    std::function<bool(qint64 pid)> resume; // SIGCONT
    std::function<std::optional<platform::ConsoleUser>()> consoleUser;
    // Opens the application as that user, in that user's session, without bringing it to the front.
    std::function<void(const platform::ConsoleUser& user, const QString& bundlePath)> openHidden;
    // One line on what the guard did (a restore, a refused copy, its own removal); may be empty.
    std::function<void(const QString& line)> report;
    // Time gone by from a fixed point, for the watcher's budget per tick; may be empty (no budget).
    std::function<platform::Duration()> elapsed;
    // Stops, disables and removes the daemon's init-system units (the guard's own last); may be empty
    // (no init system runs the daemon).
    std::function<void()> removeUnits;

    // `openArguments`: what the application is opened with (nothing, as at login, outside trial runs).
    static RuzavSystem real(const QString& seatFile, QStringList openArguments = {});
    // The launch of the application in `bundlePath` for `account` in its session: starting from `base`
    // (this process's environment), the account's HOME, USER and LOGNAME, its runtime folder
    // "<runtimeRoot>/<uid>" as XDG_RUNTIME_DIR, its session bus there ("bus") when that socket exists,
    // and the display of its session as logind records it (DISPLAY of an X11 session; WAYLAND_DISPLAY
    // "wayland-0" for a Wayland one, whose name logind does not keep). Nothing of this process's own
    // session stays. Nothing when the bundle names no executable.
    static std::optional<RuzavLaunch> launchFor(const RuzavAccount& account,
                                                const std::optional<platform::ConsoleSession>& session,
                                                const QString& bundlePath, const QProcessEnvironment& base,
                                                const QString& runtimeRoot = QStringLiteral("/run/user"));
    // The processes in /proc (under `procRoot`) whose executable is exactly `executable`.
    static QList<RuzavProcess> scanProcesses(const QString& procRoot, const QString& executable);
};

// The root daemon: `install` (stash the trusted application, copy itself beside the stash, record the
// owner and load the watcher job) and the watcher's tick (follow /Applications, refresh the stash,
// restore a removed application, remove itself once the application's own job is gone, reopen the
// application for its owner).
//
// The stash is replaced only by a copy that has been verified after copying, and it is swapped with the
// new copy in one rename, so some verified stash exists at every moment. A restore likewise copies the
// stash beside the application, verifies that copy and renames it into place.
class RuzavDaemon {
public:
    static constexpr int restoreThreshold = 3;
    static constexpr int selfRemovalThreshold = 10;
    static constexpr int relaunchThreshold = 4;
    // How long one tick may look before it leaves the optional looks to the next (ticks are 3 s apart).
    static constexpr platform::Duration tickBudget{2000};

    RuzavDaemon(RuzavPaths paths, platform::JobRegistry& jobs, RuzavSystem system, RuzavTrustRule trust,
                QByteArray publicKey);

    const RuzavPaths& paths() const { return m_paths; }

    // The checks and file steps that install and the watcher share.
    bool verifyCodeSignature(const QString& path) const;
    bool isAdminUser(uid_t user) const;
    bool isSafeParentChain(const QString& folder) const;
    bool isTrustedBundle(const QString& path) const;
    // Copies the source beside the stash, verifies the copy and swaps it in. False when nothing changed.
    bool refreshStash(const QString& source) const;
    // Removes the watcher job and the guard folder, then the daemon's units.
    void uninstallRuzav() const;
    // The files of that removal alone: the watcher job and the guard folder (for the units' own removal,
    // which stops the guard before it could remove itself).
    void removeGuardFiles() const;

    // The install verb. `ownExecutable`: this program's path, empty when unknown. Returns the exit status.
    int install(const QString& ownExecutable, QTextStream& err) const;

    // The watcher. startWatching() reads the configuration; false when it cannot be read.
    bool startWatching();
    enum class TickResult { carryOn, removedItself };
    TickResult watchTick();
    bool ensureAppRunning(uid_t user, const QString& executable) const;

    struct WatchState {
        std::optional<RuzavConfig> config;
        qint64 appMissingTicks = 0;
        qint64 jobMissingTicks = 0;
        qint64 appNotRunningTicks = 0;
    };
    const WatchState& watchState() const { return m_state; }

    static std::optional<QString> bundleInfoString(const QString& bundle, const QString& key);
    // Digit runs compare by value, everything else character by character: <0, 0, >0.
    static int compareNumeric(const QString& a, const QString& b);
    // Folders, files with their permissions and links as links.
    static bool copyTree(const QString& source, const QString& destination);
    // Copies the regular file `from` to the new file `to` with the permissions of `mode`. False, with
    // nothing read, when `from` is no longer a regular file (a link, a FIFO, a device) or is larger than
    // `bundleFileLimit`.
    static bool copyFile(const QString& from, const QString& to, mode_t mode);
    static constexpr qint64 bundleFileLimit = qint64(1) << 30;
    static bool removeTree(const QString& path);

private:
    void report(const QString& line) const;
    // True, with a report line naming what is skipped, once the tick begun at `started` is over budget.
    bool pastTickBudget(platform::Duration started, const QString& skipped) const;
    bool isTrustedOwner(uid_t uid) const;
    bool exists(const QString& path) const;
    void restore(const QString& bundle) const;
    void followApplicationsFolder(QString& bundle);

    RuzavPaths m_paths;
    platform::JobRegistry& m_jobs;
    RuzavSystem m_system;
    RuzavTrustRule m_trust;
    QByteArray m_publicKey;
    WatchState m_state;
    // The copy last refused for the stash (path and version), so that a refusal is reported once.
    mutable QString m_lastRefused;
};

// Runs the watcher's tick every 3 seconds on `clock` until the daemon removes itself; then `exit(0)`.
class RuzavWatchLoop {
public:
    static constexpr std::chrono::seconds interval{3};

    RuzavWatchLoop(RuzavDaemon& daemon, platform::Clock& clock, std::function<void(int status)> exit);
    ~RuzavWatchLoop();

private:
    RuzavDaemon& m_daemon;
    std::unique_ptr<platform::Timer> m_timer;
    std::function<void(int)> m_exit;
};
