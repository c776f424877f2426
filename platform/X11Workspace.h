#pragma once

#include "platform/Clock.h"
#include "platform/DesktopEntries.h"
#include "platform/NotificationCenter.h"
#include "platform/Workspace.h"
#include "platform/X11Connection.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <sys/types.h>

class QFileSystemWatcher;
class QSocketNotifier;
class QTimer;

namespace platform {

// The running applications of an X11 session (also XWayland) and what may be asked of them.
//
// An application runs while a process of the user's own uid (and of this X display, when its
// environment names one) lives whose executable, command or process name matches its desktop entry's
// Exec program, or that owns a window whose WM_CLASS matches the entry's StartupWMClass. A window's
// owner is the process its _NET_WM_PID names or, where it names none, the local client that made it as
// the server tells (X-Resource). A process whose parent belongs to the same application is part
// of it (one application per instance, known by its topmost process); a process that matches no entry
// belongs to its parent's application, and when it has none but owns a window it is an application of
// its own, known by the program identifier of its window's class (programIdentifier). A process whose
// window no entry names but whose class differs from the windows of its parent's application (a program
// started from a terminal) stands apart as such a program too, with what it started. This process is the application `ownBundleIdentifier`.
//
// What happens is read from the window manager's hints (the client list, the active window, each
// client's WM_STATE and _NET_WM_STATE) as X events, from process exits through pidfds, and, for new
// processes without a window, from a look at /proc at most once a second that reads only the processes
// it has not seen. Launches, activations and terminations are posted on the workspace centre.
//
// Lives and reads its events on the thread that made it.
class X11Workspace final : public QObject, public Workspace {
public:
    struct Options {
        // The installed applications (read again when their folders change).
        std::function<QList<DesktopEntry>()> entries;
        // Their folders, most important first: watched, and searched for an identifier the list lacks.
        QStringList applicationFolders;
        QString ownBundleIdentifier;
        QString ownName;
        // How often /proc is looked at for new processes.
        std::chrono::milliseconds scanInterval{1000};
    };

    X11Workspace(std::unique_ptr<X11Connection> connection, NotificationCenter& workspaceCenter, const Clock& clock,
                 Options options);
    ~X11Workspace() override;

    QList<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::optional<RunningApplication> application(qint64 processIdentifier) const override;
    // The desktop entry's file for its desktop file id.
    std::optional<QString> urlForApplication(const QString& bundleIdentifier) const override;
    // Iconifies each of its windows.
    bool hide(qint64 processIdentifier) override;
    // SIGTERM (SIGKILL) to each of its processes of the user's own uid.
    bool terminate(qint64 processIdentifier) override;
    bool forceTerminate(qint64 processIdentifier) override;
    // Asks the window manager to make its windows active (restoring iconified ones), the topmost last.
    bool activate(qint64 processIdentifier) override;
    // Starts the desktop entry at `bundlePath` (its Exec with the field codes handled, no shell); false
    // when it is not a readable application entry.
    bool openApplication(const QString& bundlePath, bool activates) override;

    // Looks at /proc for new processes now, reading each at once.
    void scanProcesses();
    // Reads the installed applications again.
    void reloadEntries();

private:
    struct Process;
    struct Window;
    struct App;
    struct Match;

    // Event sources.
    void loadEntries();
    void readXEvents();
    void processExited(qint64 pid);

    // X.
    void readClientList();
    void readActiveWindow();
    void readWindows(const QList<quint32>& windows);
    void readWindowState(quint32 window);

    // Processes. `settled`: new processes are read once they have lived to the next look.
    void scan(bool settled);
    Process* classify(qint64 pid, int depth = 0);
    bool readProcess(qint64 pid, Process& process) const;
    void place(Process& process);
    std::optional<Match> entryMatch(const QList<int>& indexes) const;
    std::optional<Match> programMatch(const QList<int>& indexes, const Process& process) const;
    std::optional<Match> windowMatch(qint64 pid) const;
    std::optional<Match> match(const Process& process) const;
    // The program identifier of a process's own window when it stands apart from the application it
    // is part of (see claimByWindow).
    std::optional<Match> programOfItsOwn(const Process& process) const;
    void claimByWindow(Process& process);
    void join(Process& process, quint64 appKey);
    void startApp(Process& process, const Match& match);
    void endApp(quint64 appKey);
    void forget(qint64 pid);
    void rematchUnplaced();
    bool watchExit(Process& process);

    // Derived state and notifications.
    void update();
    void flush();
    bool signalApplication(qint64 processIdentifier, int signal);
    QList<quint32> windowsOf(quint64 appKey) const;
    quint64 runningKey(qint64 processIdentifier) const;

    std::unique_ptr<X11Connection> m_x;
    NotificationCenter& m_center;
    const Clock& m_clock;
    Options m_options;
    QList<DesktopEntry> m_entries;
    QHash<QString, QList<int>> m_byProgram;
    QHash<QString, QList<int>> m_byComm;
    // Each entry's Exec options (its words after the program, field codes left out), by index.
    QList<QStringList> m_entryOptions;
    QHash<QString, QList<int>> m_byWindowClass;
    qint64 m_bootSeconds = 0;
    long m_ticksPerSecond = 100;
    uid_t m_uid = 0;
    // This desktop's display ("host:number"), from DISPLAY.
    QByteArray m_display;
    qint64 m_ownPid = 0;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
    xcb_atom_t m_wmChangeState = XCB_ATOM_NONE;
    // The server answers which local process made a window (X-Resource 1.2).
    bool m_serverKnowsClientPids = false;

    std::map<qint64, std::unique_ptr<Process>> m_processes;
    QHash<qint64, quint64> m_otherProcesses; // pid -> scan generation, for processes never read again
    quint64 m_generation = 0;
    QSet<qint64> m_waiting; // listed at the last look, to be read at the next
    qint64 m_lastPid = 0;
    QHash<quint32, Window> m_windows;
    quint32 m_activeWindow = 0;
    std::map<quint64, App> m_apps; // running, by key: the order they were first seen
    quint64 m_nextAppKey = 1;
    quint64 m_frontKey = 0;
    quint64 m_revision = 0; // counts the changes to the applications and their processes
    QList<std::pair<const char*, qint64>> m_pending;
    bool m_announcing = false;

    mutable QMutex m_mutex;
    QList<RunningApplication> m_running;
    QHash<qint64, RunningApplication> m_ended;

    QSocketNotifier* m_xNotifier = nullptr;
    QTimer* m_scanTimer = nullptr;
    QTimer* m_entriesTimer = nullptr;
    QFileSystemWatcher* m_folderWatcher = nullptr;
};

} // namespace platform
