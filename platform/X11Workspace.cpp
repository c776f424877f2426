#include "platform/X11Workspace.h"

// GIO's headers name struct members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <glib.h>
#pragma pop_macro("signals")

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/res.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
// This glibc's header declares the pidfd calls without C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

namespace wn = workspace_notification;

// Reads a process's file in /proc into `buffer` (at most `size` bytes); the bytes read, 0 when it
// cannot be read.
qsizetype readProcFile(qint64 pid, const char* file, char* buffer, qsizetype size)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/%s", static_cast<long long>(pid), file);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return 0;
    qsizetype used = 0;
    while (used < size) {
        const ssize_t n = ::read(fd, buffer + used, size_t(size - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        used += n;
    }
    ::close(fd);
    return used;
}

// The display a DISPLAY value names, as "host:number" (":1", ":1.0" and "unix:1" are one display);
// empty when it names none.
QByteArray displayKey(QByteArrayView value)
{
    const qsizetype colon = value.lastIndexOf(':');
    if (colon < 0)
        return {};
    QByteArrayView host = value.first(colon);
    if (host == "unix")
        host = {};
    QByteArrayView number = value.sliced(colon + 1);
    if (const qsizetype dot = number.indexOf('.'); dot >= 0)
        number = number.first(dot);
    if (number.isEmpty())
        return {};
    return host.toByteArray() + ':' + number.toByteArray();
}

// The DISPLAY of a process's environment (read up to its first 32 KB); empty when it has none.
QByteArray processDisplay(qint64 pid)
{
    static constexpr QByteArrayView name("DISPLAY=");
    char environment[32768];
    const qsizetype length = readProcFile(pid, "environ", environment, sizeof environment);
    const QByteArrayView all(environment, length);
    for (qsizetype at = 0; at < length;) {
        qsizetype end = all.indexOf('\0', at);
        if (end < 0)
            end = length;
        const QByteArrayView variable = all.sliced(at, end - at);
        if (variable.startsWith(name))
            return variable.sliced(name.size()).toByteArray();
        at = end + 1;
    }
    return {};
}

// The real uid of a process (its status file's first Uid), or nothing.
std::optional<uid_t> realUid(qint64 pid)
{
    char status[4096];
    const qsizetype length = readProcFile(pid, "status", status, sizeof status - 1);
    status[length] = '\0';
    const char* at = std::strstr(status, "\nUid:");
    if (!at)
        return std::nullopt;
    char* end = nullptr;
    const unsigned long long uid = std::strtoull(at + 5, &end, 10);
    if (end == at + 5)
        return std::nullopt;
    return uid_t(uid);
}

QString baseName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// The program a command line runs: its first word's base name, past a leading "env VAR=value …".
QString programOf(const QStringList& arguments)
{
    qsizetype i = 0;
    if (!arguments.isEmpty() && baseName(arguments.first()) == QLatin1String("env")) {
        i = 1;
        while (i < arguments.size() &&
               (arguments[i].contains(QLatin1Char('=')) || arguments[i].startsWith(QLatin1Char('-'))))
            ++i;
    }
    return i < arguments.size() ? baseName(arguments[i]) : QString();
}

// The words of a desktop entry's Exec line (quoted as a shell would quote it); empty when it cannot be read.
QStringList execArguments(const QString& exec)
{
    const QByteArray utf8 = exec.toUtf8();
    gint argc = 0;
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(utf8.constData(), &argc, &argv, nullptr))
        return {};
    QStringList arguments;
    for (gint i = 0; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    g_strfreev(argv);
    return arguments;
}

// The program of a desktop entry's Exec line.
QString execProgram(const QString& exec)
{
    return programOf(execArguments(exec));
}

// The words an entry's Exec line gives its program, without the field codes ("%U", "%f" …) that
// stand for what it is opened with: what tells apart entries that start one program ("chrome
// --app-id=…", "flatpak run org.example.App").
QStringList execOptions(const QString& exec)
{
    QStringList words = execArguments(exec);
    const QString program = programOf(words);
    while (!words.isEmpty() && baseName(words.first()) != program)
        words.removeFirst();
    if (!words.isEmpty())
        words.removeFirst();
    words.removeIf([](const QString& word) { return word.size() == 2 && word.startsWith(QLatin1Char('%')); });
    return words;
}

qint64 bootSeconds()
{
    const int fd = ::open("/proc/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    qsizetype used = 0;
    while (used < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n <= 0)
            break;
        used += n;
    }
    ::close(fd);
    bytes.truncate(used);
    const qsizetype at = bytes.indexOf("\nbtime ");
    if (at < 0)
        return 0;
    return bytes.mid(at + 7, bytes.indexOf('\n', at + 7) - at - 7).trimmed().toLongLong();
}

// The last process identifier the kernel gave out (/proc/loadavg's last field); 0 when unknown.
qint64 lastProcessIdentifier()
{
    char text[128];
    const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (length <= 0)
        return 0;
    text[length] = '\0';
    const char* last = std::strrchr(text, ' ');
    return last ? std::strtoll(last + 1, nullptr, 10) : 0;
}

double secondsSinceBoot()
{
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A process is read again for a few seconds after it started: between fork and exec it carries its
// parent's names.
constexpr double youngSeconds = 3;

QString hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// The readable application entry at `path`, or nothing.
std::unique_ptr<GDesktopAppInfo, GObjectDeleter> applicationEntry(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    return std::unique_ptr<GDesktopAppInfo, GObjectDeleter>(g_desktop_app_info_new_from_filename(file.constData()));
}

} // namespace

struct X11Workspace::Process {
    qint64 pid = 0;
    qint64 parent = 0;
    quint64 startTicks = 0;
    QString executable; // base names of /proc/<pid>/exe, of its command's program, and its process name
    QString command;
    QString name;
    QStringList arguments; // its command line's first words
    quint64 appKey = 0;
    bool young = true;
    quint64 generation = 0;
    int pidfd = -1;
    QSocketNotifier* exitNotifier = nullptr;

    void unwatch()
    {
        if (exitNotifier) {
            // It may be the notifier whose signal runs now.
            exitNotifier->setEnabled(false);
            exitNotifier->deleteLater();
            exitNotifier = nullptr;
        }
        if (pidfd >= 0)
            ::close(pidfd);
        pidfd = -1;
    }
    ~Process() { unwatch(); }
};

struct X11Workspace::Window {
    qint64 pid = 0;
    QString instance;
    QString windowClass;
    bool iconic = false;            // WM_STATE Iconic
    bool hidden = false;            // _NET_WM_STATE_HIDDEN
};

struct X11Workspace::App {
    RunningApplication info;
    // The desktop file id, this application's own identifier, or the program identifier of a window
    // without an entry.
    std::optional<QString> entryId;
    QList<qint64> members;
};

struct X11Workspace::Match {
    std::optional<QString> id;
    QString name;
};

X11Workspace::X11Workspace(std::unique_ptr<X11Connection> connection, NotificationCenter& workspaceCenter,
                           const Clock& clock, Options options)
    : m_x(std::move(connection))
    , m_center(workspaceCenter)
    , m_clock(clock)
    , m_options(std::move(options))
{
    m_uid = ::getuid();
    m_ownPid = ::getpid();
    m_display = displayKey(qgetenv("DISPLAY"));
    m_ticksPerSecond = std::max(1L, ::sysconf(_SC_CLK_TCK));
    m_bootSeconds = bootSeconds();
    loadEntries();

    if (m_x) {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_x->xcb(), m_x->root(), XCB_CW_EVENT_MASK, &mask);
        m_wmState = m_x->atom("WM_STATE");
        m_wmChangeState = m_x->atom("WM_CHANGE_STATE");
        // The server tells the process of a local client (X-Resource 1.2) where a window names none.
        const xcb_query_extension_reply_t* res = xcb_get_extension_data(m_x->xcb(), &xcb_res_id);
        if (res && res->present) {
            if (xcb_res_query_version_reply_t* version =
                    xcb_res_query_version_reply(m_x->xcb(), xcb_res_query_version(m_x->xcb(), 1, 2), nullptr)) {
                m_serverKnowsClientPids = version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2);
                std::free(version);
            }
        }
        readClientList();
        readActiveWindow();
        m_xNotifier = new QSocketNotifier(m_x->fileDescriptor(), QSocketNotifier::Read, this);
        connect(m_xNotifier, &QSocketNotifier::activated, this, [this] { readXEvents(); });
    }
    scanProcesses();
    // What runs already was not launched or activated now: announcing starts from here.
    m_pending.clear();
    m_announcing = true;

    m_scanTimer = new QTimer(this);
    m_scanTimer->setTimerType(Qt::CoarseTimer);
    connect(m_scanTimer, &QTimer::timeout, this, [this] { scan(true); });
    m_scanTimer->start(m_options.scanInterval);

    m_entriesTimer = new QTimer(this);
    m_entriesTimer->setSingleShot(true);
    m_entriesTimer->setInterval(std::chrono::milliseconds(500));
    connect(m_entriesTimer, &QTimer::timeout, this, [this] { reloadEntries(); });
    m_folderWatcher = new QFileSystemWatcher(this);
    for (const QString& folder : std::as_const(m_options.applicationFolders)) {
        if (QFileInfo(folder).isDir())
            m_folderWatcher->addPath(folder);
    }
    connect(m_folderWatcher, &QFileSystemWatcher::directoryChanged, m_entriesTimer, qOverload<>(&QTimer::start));
}

X11Workspace::~X11Workspace()
{
    // Nothing is read from the connection or the processes once they are gone.
    delete m_xNotifier;
    m_xNotifier = nullptr;
    m_processes.clear();
}

// ---------------------------------------------------------------------------------------------------
// Reading

QList<RunningApplication> X11Workspace::runningApplications() const
{
    QMutexLocker lock(&m_mutex);
    return m_running;
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() const
{
    QMutexLocker lock(&m_mutex);
    for (const RunningApplication& app : m_running) {
        if (app.isActive)
            return app;
    }
    return std::nullopt;
}

std::optional<RunningApplication> X11Workspace::application(qint64 processIdentifier) const
{
    QMutexLocker lock(&m_mutex);
    for (const RunningApplication& app : m_running) {
        if (app.processIdentifier == processIdentifier)
            return app;
    }
    const auto ended = m_ended.constFind(processIdentifier);
    if (ended != m_ended.cend())
        return *ended;
    return std::nullopt;
}

std::optional<QString> X11Workspace::urlForApplication(const QString& bundleIdentifier) const
{
    if (bundleIdentifier.isEmpty())
        return std::nullopt;
    {
        QMutexLocker lock(&m_mutex);
        for (const DesktopEntry& entry : m_entries) {
            if (entry.id == bundleIdentifier)
                return entry.path;
        }
    }
    // An entry installed since the list was read: the id's "-" may stand for a folder's "/", and the
    // first folder that has the id decides.
    const QStringList parts = bundleIdentifier.split(QLatin1Char('-'));
    if (parts.size() > 9 || bundleIdentifier.contains(QLatin1Char('/')) || bundleIdentifier.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const int joins = int(parts.size()) - 1;
    for (const QString& folder : m_options.applicationFolders) {
        for (int slashes = 0; slashes < (1 << joins); ++slashes) {
            QString relative = parts.first();
            for (int i = 0; i < joins; ++i)
                relative += ((slashes >> i) & 1 ? QLatin1Char('/') : QLatin1Char('-')) + parts[i + 1];
            const QString path = folder + QLatin1Char('/') + relative + QStringLiteral(".desktop");
            if (!QFileInfo(path).isFile())
                continue;
            if (!applicationEntry(path))
                return std::nullopt;
            return path;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------
// Requests

quint64 X11Workspace::runningKey(qint64 processIdentifier) const
{
    for (const auto& [key, app] : m_apps) {
        if (app.info.processIdentifier == processIdentifier)
            return key;
    }
    return 0;
}

QList<quint32> X11Workspace::windowsOf(quint64 appKey) const
{
    QList<quint32> windows;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
        const auto process = m_processes.find(it->pid);
        if (process != m_processes.end() && process->second->appKey == appKey)
            windows << it.key();
    }
    return windows;
}

bool X11Workspace::hide(qint64 processIdentifier)
{
    const quint64 key = runningKey(processIdentifier);
    if (key == 0)
        return false;
    if (!m_x)
        return true;
    for (const quint32 window : windowsOf(key)) {
        // ICCCM: a client asks to be iconified with WM_CHANGE_STATE to the root window.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_wmChangeState;
        event.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
        xcb_send_event(m_x->xcb(), 0, m_x->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(m_x->xcb());
    return true;
}

bool X11Workspace::activate(qint64 processIdentifier)
{
    const quint64 key = runningKey(processIdentifier);
    if (key == 0)
        return false;
    if (!m_x)
        return true;
    QList<quint32> windows = windowsOf(key);
    // Bottom to top, so that its topmost window ends active.
    xcb_ewmh_connection_t* ewmh = m_x->ewmh();
    xcb_ewmh_get_windows_reply_t stacking;
    if (xcb_ewmh_get_client_list_stacking_reply(ewmh, xcb_ewmh_get_client_list_stacking(ewmh, m_x->screenNumber()),
                                                &stacking, nullptr)) {
        QList<quint32> order(stacking.windows, stacking.windows + stacking.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&stacking);
        std::stable_sort(windows.begin(), windows.end(),
                         [&order](quint32 a, quint32 b) { return order.indexOf(a) < order.indexOf(b); });
    }
    for (const quint32 window : std::as_const(windows))
        xcb_ewmh_request_change_active_window(ewmh, m_x->screenNumber(), window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                              XCB_CURRENT_TIME, m_activeWindow);
    xcb_flush(m_x->xcb());
    // The reply may have brought events along that the descriptor no longer announces.
    QMetaObject::invokeMethod(this, [this] { readXEvents(); }, Qt::QueuedConnection);
    return true;
}

bool X11Workspace::terminate(qint64 processIdentifier) { return signalApplication(processIdentifier, SIGTERM); }

bool X11Workspace::forceTerminate(qint64 processIdentifier) { return signalApplication(processIdentifier, SIGKILL); }

bool X11Workspace::signalApplication(qint64 processIdentifier, int signal)
{
    const quint64 key = runningKey(processIdentifier);
    if (key == 0 || processIdentifier == m_ownPid)
        return false;
    for (const qint64 pid : std::as_const(m_apps.at(key).members)) {
        const auto it = m_processes.find(pid);
        if (it == m_processes.end() || it->second->pidfd < 0 || pid == m_ownPid || pid <= 1)
            continue;
        // Only the user's own processes: the real uid now. The pidfd (opened for this very process)
        // still being alive afterwards shows the status read was this process's, not a reused pid's.
        if (realUid(pid) != m_uid)
            continue;
        if (::pidfd_send_signal(it->second->pidfd, 0, nullptr, 0) != 0)
            continue;
        ::pidfd_send_signal(it->second->pidfd, signal, nullptr, 0);
    }
    return true;
}

bool X11Workspace::openApplication(const QString& bundlePath, bool activates)
{
    // A new program's window is put in front by the window manager as it maps it.
    Q_UNUSED(activates);
    const auto entry = applicationEntry(bundlePath);
    if (!entry)
        return false;
    GError* error = nullptr;
    const bool launched = g_app_info_launch(G_APP_INFO(entry.get()), nullptr, nullptr, &error);
    if (error) {
        qWarning("Could not start %s: %s", qPrintable(bundlePath), error->message);
        g_error_free(error);
    }
    return launched;
}

// ---------------------------------------------------------------------------------------------------
// Installed applications

void X11Workspace::loadEntries()
{
    QList<DesktopEntry> entries = m_options.entries ? m_options.entries() : QList<DesktopEntry>{};
    m_byProgram.clear();
    m_byComm.clear();
    m_byWindowClass.clear();
    m_entryOptions.clear();
    for (int i = 0; i < entries.size(); ++i) {
        m_entryOptions << execOptions(entries[i].exec);
        const QString program = execProgram(entries[i].exec);
        if (!program.isEmpty()) {
            m_byProgram[program] << i;
            // The kernel keeps 15 bytes of a process's name.
            m_byComm[QString::fromUtf8(program.toUtf8().left(15))] << i;
        }
        if (!entries[i].startupWMClass.isEmpty())
            m_byWindowClass[entries[i].startupWMClass] << i;
    }
    QMutexLocker lock(&m_mutex);
    m_entries = std::move(entries);
}

void X11Workspace::reloadEntries()
{
    loadEntries();
    rematchUnplaced();
    update();
    flush();
}

void X11Workspace::rematchUnplaced()
{
    for (auto& [pid, process] : m_processes) {
        if (process->appKey == 0)
            place(*process);
    }
}

std::optional<X11Workspace::Match> X11Workspace::entryMatch(const QList<int>& indexes) const
{
    if (indexes.isEmpty())
        return std::nullopt;
    const DesktopEntry& entry = m_entries[indexes.first()];
    return Match{entry.id, entry.name};
}

std::optional<X11Workspace::Match> X11Workspace::programMatch(const QList<int>& indexes, const Process& process) const
{
    // Of the entries that start this program, the one whose Exec options the process was given, the
    // most of them winning ("chrome --app-id=x" is that web application, plain "chrome" the browser);
    // entries as specific as each other leave the process unplaced rather than named at random.
    int best = -1;
    qsizetype bestCount = -1;
    bool tied = false;
    for (const int index : indexes) {
        const QStringList& options = m_entryOptions.value(index);
        const bool given = std::all_of(options.cbegin(), options.cend(),
                                       [&](const QString& option) { return process.arguments.contains(option); });
        if (!given)
            continue;
        if (options.size() > bestCount) {
            best = index;
            bestCount = options.size();
            tied = false;
        } else if (options.size() == bestCount) {
            tied = true;
        }
    }
    if (best < 0 || tied)
        return std::nullopt;
    return Match{m_entries[best].id, m_entries[best].name};
}

std::optional<X11Workspace::Match> X11Workspace::windowMatch(qint64 pid) const
{
    for (const Window& window : m_windows) {
        if (window.pid != pid)
            continue;
        for (const QString& wmClass : {window.instance, window.windowClass}) {
            if (!wmClass.isEmpty())
                if (auto found = entryMatch(m_byWindowClass.value(wmClass)))
                    return found;
        }
    }
    return std::nullopt;
}

std::optional<X11Workspace::Match> X11Workspace::match(const Process& process) const
{
    if (auto found = windowMatch(process.pid))
        return found;
    for (const QString& program : {process.executable, process.command}) {
        if (!program.isEmpty())
            if (auto found = programMatch(m_byProgram.value(program), process))
                return found;
    }
    if (!process.name.isEmpty())
        return programMatch(m_byComm.value(process.name), process);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------
// Processes

bool X11Workspace::readProcess(qint64 pid, Process& process) const
{
    // Read at every process's first sight: a few small reads into buffers of their own.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld", static_cast<long long>(pid));
    struct stat info {};
    // The folder's owner is the process's effective uid (root for a process that cannot be dumped).
    if (::stat(path, &info) != 0 || info.st_uid != m_uid)
        return false;
    // A process that names another X display belongs to another desktop (another login's, a nested
    // or virtual one); one that names none (started from a console) may be anybody's, and counts.
    if (!m_display.isEmpty()) {
        const QByteArray theirs = displayKey(processDisplay(pid));
        if (!theirs.isEmpty() && theirs != m_display)
            return false;
    }
    char stat[1024];
    const qsizetype statLength = readProcFile(pid, "stat", stat, sizeof stat - 1);
    stat[statLength] = '\0';
    const char* open = std::strchr(stat, '(');
    const char* close = std::strrchr(stat, ')');
    if (!open || !close || close < open || close[1] != ' ')
        return false;
    // The fields after the name, from the third (state) on.
    const char* field = close + 2;
    const char state = *field;
    if (state == 'Z' || state == 'X')
        return false;
    unsigned long long values[20] = {};
    for (int i = 1; i < 20; ++i) {
        field = std::strchr(field, ' ');
        if (!field)
            return false;
        values[i] = std::strtoull(++field, nullptr, 10);
    }
    constexpr unsigned long long kernelThread = 0x00200000; // PF_KTHREAD
    if (values[6] & kernelThread)
        return false;

    process.pid = pid;
    process.parent = qint64(values[1]);
    process.startTicks = values[19];
    process.name = QString::fromUtf8(open + 1, close - open - 1);
    char target[4096];
    std::snprintf(path, sizeof path, "/proc/%lld/exe", static_cast<long long>(pid));
    const ssize_t length = ::readlink(path, target, sizeof target - 1);
    process.executable.clear();
    if (length > 0) {
        QByteArrayView executable(target, length);
        if (executable.endsWith(" (deleted)"))
            executable.chop(10);
        const qsizetype slash = executable.lastIndexOf('/');
        process.executable = QFile::decodeName(executable.sliced(slash + 1).toByteArray());
    }
    char commandLine[1024];
    const qsizetype commandLength = readProcFile(pid, "cmdline", commandLine, sizeof commandLine);
    QStringList arguments;
    for (qsizetype at = 0; at < commandLength && arguments.size() < 16;) {
        const qsizetype end = std::find(commandLine + at, commandLine + commandLength, '\0') - commandLine;
        if (end > at)
            arguments << QFile::decodeName(QByteArray(commandLine + at, end - at));
        at = end + 1;
    }
    process.command = programOf(arguments);
    process.arguments = arguments;
    return true;
}

X11Workspace::Process* X11Workspace::classify(qint64 pid, int depth)
{
    if (pid <= 0)
        return nullptr;
    if (const auto it = m_processes.find(pid); it != m_processes.end())
        return it->second.get();
    if (m_otherProcesses.contains(pid))
        return nullptr;
    auto process = std::make_unique<Process>();
    process->generation = m_generation;
    if (!readProcess(pid, *process)) {
        m_otherProcesses.insert(pid, m_generation);
        return nullptr;
    }
    process->young = secondsSinceBoot() - double(process->startTicks) / double(m_ticksPerSecond) < youngSeconds;
    Process& placed = *m_processes.emplace(pid, std::move(process)).first->second;
    // Its parent first: whether it is part of an application depends on the parent's.
    if (depth < 64 && placed.parent > 1)
        classify(placed.parent, depth + 1);
    place(placed);
    return &placed;
}

void X11Workspace::place(Process& process)
{
    if (process.appKey != 0)
        return;
    if (process.pid == m_ownPid) {
        startApp(process, Match{m_options.ownBundleIdentifier.isEmpty() ? std::nullopt
                                                                         : std::optional(m_options.ownBundleIdentifier),
                                m_options.ownName.isEmpty() ? process.name : m_options.ownName});
        return;
    }
    quint64 parentKey = 0;
    if (const auto parent = m_processes.find(process.parent); parent != m_processes.end())
        parentKey = parent->second->appKey;
    if (const std::optional<Match> found = match(process)) {
        const auto parentApp = m_apps.find(parentKey);
        if (parentApp != m_apps.end() && parentApp->second.entryId == found->id)
            join(process, parentKey);
        else
            startApp(process, *found);
        return;
    }
    if (parentKey != 0) {
        join(process, parentKey);
        // Its window may already be there (a window's owner is read on its first sight).
        if (process.appKey == parentKey)
            claimByWindow(process);
        return;
    }
    // A program of its own window that no entry describes: known by its window's class, so that it can
    // be blocked, limited and paused like any application.
    for (const Window& window : std::as_const(m_windows)) {
        if (window.pid == process.pid) {
            const QString name = !window.windowClass.isEmpty() ? window.windowClass
                                 : !window.instance.isEmpty() ? window.instance
                                                              : process.name;
            startApp(process, Match{programIdentifier(name), name});
            return;
        }
    }
}

bool X11Workspace::watchExit(Process& process)
{
    if (process.pidfd >= 0)
        return true;
    const int pidfd = int(::pidfd_open(pid_t(process.pid), 0));
    if (pidfd < 0)
        return false;
    // The descriptor is of the process read only when the pid still names a process of that start.
    Process now;
    if (!readProcess(process.pid, now) || now.startTicks != process.startTicks) {
        ::close(pidfd);
        return false;
    }
    process.pidfd = pidfd;
    process.exitNotifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
    const qint64 pid = process.pid;
    connect(process.exitNotifier, &QSocketNotifier::activated, this, [this, pid] { processExited(pid); });
    return true;
}

void X11Workspace::join(Process& process, quint64 appKey)
{
    if (!watchExit(process))
        return;
    process.appKey = appKey;
    m_apps.at(appKey).members << process.pid;
    ++m_revision;
}

void X11Workspace::startApp(Process& process, const Match& match)
{
    if (!watchExit(process))
        return;
    const quint64 key = m_nextAppKey++;
    App app;
    app.entryId = match.id;
    app.members << process.pid;
    app.info.processIdentifier = process.pid;
    app.info.bundleIdentifier = match.id;
    app.info.localizedName = match.name;
    const qint64 startMs = qint64(double(process.startTicks) * 1000.0 / double(m_ticksPerSecond));
    app.info.launchDate = m_bootSeconds > 0 ? QDateTime::fromMSecsSinceEpoch(m_bootSeconds * 1000 + startMs, QTimeZone::utc())
                                            : m_clock.now();
    process.appKey = key;
    m_apps.emplace(key, std::move(app));
    m_pending.append({wn::didLaunchApplication, process.pid});
    ++m_revision;
}

void X11Workspace::processExited(qint64 pid)
{
    const auto it = m_processes.find(pid);
    if (it == m_processes.end())
        return;
    const quint64 key = it->second->appKey;
    const auto app = m_apps.find(key);
    if (app != m_apps.end() && app->second.info.processIdentifier == pid) {
        endApp(key);
    } else {
        if (app != m_apps.end())
            app->second.members.removeAll(pid);
        m_processes.erase(pid);
    }
    update();
    flush();
}

void X11Workspace::endApp(quint64 appKey)
{
    auto node = m_apps.extract(appKey);
    App& app = node.mapped();
    const qint64 pid = app.info.processIdentifier;
    app.info.isTerminated = true;
    app.info.isActive = false;
    {
        QMutexLocker lock(&m_mutex);
        m_ended.insert(pid, app.info);
    }
    m_pending.append({wn::didTerminateApplication, pid});
    m_processes.erase(pid);
    // What it left running stands on its own now, oldest first (parents before children).
    QList<Process*> survivors;
    for (const qint64 member : std::as_const(app.members)) {
        const auto it = m_processes.find(member);
        if (it == m_processes.end())
            continue;
        it->second->appKey = 0;
        it->second->unwatch();
        survivors << it->second.get();
    }
    std::sort(survivors.begin(), survivors.end(),
              [](const Process* a, const Process* b) { return a->startTicks < b->startTicks; });
    for (Process* survivor : std::as_const(survivors))
        place(*survivor);
}

void X11Workspace::scanProcesses() { scan(false); }

void X11Workspace::scan(bool settled)
{
    if (settled) {
        // Nothing to list when no process has started since the last look (the last pid given out
        // is the same) and none is young enough to be read again.
        const qint64 lastPid = lastProcessIdentifier();
        const bool young = std::any_of(m_processes.cbegin(), m_processes.cend(),
                                       [](const auto& item) { return item.second->young; });
        if (lastPid != 0 && lastPid == m_lastPid && m_waiting.isEmpty() && !young)
            return;
        m_lastPid = lastPid;
    }
    const quint64 revision = m_revision;
    ++m_generation;
    QList<qint64> fresh;
    QSet<qint64> waiting;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
                continue;
            const qint64 pid = std::strtoll(entry->d_name, nullptr, 10);
            if (const auto known = m_processes.find(pid); known != m_processes.end()) {
                known->second->generation = m_generation;
                continue;
            }
            if (const auto other = m_otherProcesses.find(pid); other != m_otherProcesses.end()) {
                *other = m_generation;
                continue;
            }
            // A new process is read once it has lived to the next look: most that start and end
            // within a second (a build's, a script's) are never read.
            if (!settled || m_waiting.contains(pid))
                fresh << pid;
            else
                waiting.insert(pid);
        }
        ::closedir(proc);
    }
    m_waiting = std::move(waiting);
    // Gone: those of no application (an application's processes leave through their exit notice).
    m_otherProcesses.removeIf([this](const auto& item) { return item.value() != m_generation; });
    std::erase_if(m_processes,
                  [this](const auto& item) { return item.second->appKey == 0 && item.second->generation != m_generation; });

    // Young processes are read again: one caught between fork and exec has become its program since.
    const double now = secondsSinceBoot();
    for (auto& [pid, process] : m_processes) {
        if (!process->young)
            continue;
        if (now - double(process->startTicks) / double(m_ticksPerSecond) >= youngSeconds)
            process->young = false;
        Process current;
        if (!readProcess(pid, current) || current.startTicks != process->startTicks)
            continue;
        process->parent = current.parent;
        if (current.executable == process->executable && current.command == process->command &&
            current.name == process->name)
            continue;
        process->executable = current.executable;
        process->command = current.command;
        process->name = current.name;
        const auto app = m_apps.find(process->appKey);
        if (app != m_apps.end() && app->second.info.processIdentifier == pid)
            continue; // an application's own process keeps its application
        if (app != m_apps.end()) {
            app->second.members.removeAll(pid);
            process->appKey = 0;
            process->unwatch();
            ++m_revision;
        }
        place(*process);
    }

    std::sort(fresh.begin(), fresh.end());
    for (const qint64 pid : std::as_const(fresh))
        classify(pid);
    if (m_revision != revision)
        update();
    flush();
}

// ---------------------------------------------------------------------------------------------------
// X

void X11Workspace::readXEvents()
{
    if (!m_x)
        return;
    xcb_connection_t* c = m_x->xcb();
    bool clientList = false;
    bool active = false;
    QList<quint32> states;
    QList<quint32> owners;
    xcb_generic_event_t* event = xcb_poll_for_event(c);
    while (event) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            xcb_ewmh_connection_t* ewmh = m_x->ewmh();
            if (property->window == m_x->root()) {
                clientList = clientList || property->atom == ewmh->_NET_CLIENT_LIST;
                active = active || property->atom == ewmh->_NET_ACTIVE_WINDOW;
            } else if (m_windows.contains(property->window)) {
                if (property->atom == m_wmState || property->atom == ewmh->_NET_WM_STATE) {
                    if (!states.contains(property->window))
                        states << property->window;
                } else if (property->atom == ewmh->_NET_WM_PID || property->atom == XCB_ATOM_WM_CLASS) {
                    if (!owners.contains(property->window))
                        owners << property->window;
                }
            }
        }
        std::free(event);
        event = xcb_poll_for_event(c);
        if (!event && (clientList || active || !states.isEmpty() || !owners.isEmpty())) {
            if (clientList)
                readClientList();
            if (active)
                readActiveWindow();
            for (const quint32 window : std::as_const(states))
                readWindowState(window);
            for (const quint32 window : std::as_const(owners)) {
                m_windows.remove(window);
                readWindows({window});
            }
            clientList = active = false;
            states.clear();
            owners.clear();
            // Events that came in with the replies.
            event = xcb_poll_for_queued_event(c);
        }
    }
    if (xcb_connection_has_error(c) && m_xNotifier) {
        qWarning("The connection to the X server is lost: running applications are no longer followed");
        m_xNotifier->setEnabled(false);
    }
    update();
    flush();
}

void X11Workspace::readClientList()
{
    xcb_ewmh_connection_t* ewmh = m_x->ewmh();
    xcb_ewmh_get_windows_reply_t list;
    QList<quint32> current;
    if (xcb_ewmh_get_client_list_reply(ewmh, xcb_ewmh_get_client_list(ewmh, m_x->screenNumber()), &list, nullptr)) {
        current = QList<quint32>(list.windows, list.windows + list.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&list);
    }
    m_windows.removeIf([&current](const auto& item) { return !current.contains(item.key()); });
    QList<quint32> added;
    for (const quint32 window : std::as_const(current)) {
        if (!m_windows.contains(window))
            added << window;
    }
    if (!added.isEmpty())
        readWindows(added);
}

void X11Workspace::readWindows(const QList<quint32>& windows)
{
    xcb_connection_t* c = m_x->xcb();
    xcb_ewmh_connection_t* ewmh = m_x->ewmh();
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    struct Cookies {
        xcb_get_property_cookie_t pid, wmClass, machine;
    };
    QList<Cookies> cookies;
    for (const quint32 window : windows) {
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
        cookies << Cookies{xcb_ewmh_get_wm_pid(ewmh, window), xcb_icccm_get_wm_class(c, window),
                           xcb_icccm_get_wm_client_machine(c, window)};
    }
    static const QString localHost = hostName();
    QList<Window> read;
    // Windows that name no process themselves (Xt's tools such as xeyes and xlogo set no _NET_WM_PID) and
    // are not another machine's.
    QList<qsizetype> unnamed;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        Window window;
        uint32_t pid = 0;
        if (xcb_ewmh_get_wm_pid_reply(ewmh, cookies[i].pid, &pid, nullptr))
            window.pid = pid;
        xcb_icccm_get_wm_class_reply_t wmClass;
        if (xcb_icccm_get_wm_class_reply(c, cookies[i].wmClass, &wmClass, nullptr)) {
            window.instance = QString::fromLocal8Bit(wmClass.instance_name);
            window.windowClass = QString::fromLocal8Bit(wmClass.class_name);
            xcb_icccm_get_wm_class_reply_wipe(&wmClass);
        }
        bool remote = false;
        xcb_icccm_get_text_property_reply_t machine;
        if (xcb_icccm_get_wm_client_machine_reply(c, cookies[i].machine, &machine, nullptr)) {
            // A window of a program on another machine names a process there.
            const QString name = QString::fromLocal8Bit(machine.name, int(machine.name_len));
            remote = !localHost.isEmpty() && name != localHost && name != QLatin1String("localhost");
            if (remote)
                window.pid = 0;
            xcb_icccm_get_text_property_reply_wipe(&machine);
        }
        if (window.pid == 0 && !remote)
            unnamed << i;
        read << window;
    }
    // For those the server's own word: the process of the local client that made the window.
    if (m_serverKnowsClientPids && !unnamed.isEmpty()) {
        QList<xcb_res_query_client_ids_cookie_t> asked;
        for (const qsizetype i : std::as_const(unnamed)) {
            const xcb_res_client_id_spec_t whose{windows[i], XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            asked << xcb_res_query_client_ids(c, 1, &whose);
        }
        for (qsizetype n = 0; n < unnamed.size(); ++n) {
            xcb_res_query_client_ids_reply_t* reply = xcb_res_query_client_ids_reply(c, asked[n], nullptr);
            if (!reply)
                continue;
            for (auto it = xcb_res_query_client_ids_ids_iterator(reply); it.rem > 0; xcb_res_client_id_value_next(&it)) {
                if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0
                    && xcb_res_client_id_value_value_length(it.data) >= 1) {
                    read[unnamed[n]].pid = qint64(xcb_res_client_id_value_value(it.data)[0]);
                    break;
                }
            }
            std::free(reply);
        }
    }
    QList<qint64> owners;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const Window& window = read[i];
        m_windows.insert(windows[i], window);
        if (window.pid > 0 && !owners.contains(window.pid))
            owners << window.pid;
    }
    for (const quint32 window : windows)
        readWindowState(window);
    // A window may make its process an application (its WM_CLASS, or a window of its own).
    for (const qint64 pid : std::as_const(owners)) {
        const auto known = m_processes.find(pid);
        if (known == m_processes.end())
            classify(pid);
        else if (known->second->appKey == 0)
            place(*known->second);
        else
            claimByWindow(*known->second);
    }
}

std::optional<X11Workspace::Match> X11Workspace::programOfItsOwn(const Process& process) const
{
    const auto app = m_apps.find(process.appKey);
    if (app == m_apps.end() || app->second.info.processIdentifier == process.pid
        || app->second.info.processIdentifier == m_ownPid)
        return std::nullopt;
    // Only what a terminal (or a program without an entry) starts stands apart: a game started by its
    // launcher, or a helper window of an application, stays the application's, so that a block or a
    // limit of the application covers it.
    const std::optional<QString>& entryId = app->second.entryId;
    if (entryId && !entryId->isEmpty() && !isProgramIdentifier(*entryId)) {
        const auto entry = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                        [&entryId](const DesktopEntry& e) { return e.id == *entryId; });
        if (entry != m_entries.cend() && !entry->terminalEmulator)
            return std::nullopt;
    }
    const qint64 top = app->second.info.processIdentifier;
    QSet<QString> topClasses;
    QString name;
    bool topHasWindow = false;
    for (const Window& window : m_windows) {
        if (window.pid == top) {
            topHasWindow = true;
            topClasses << window.instance << window.windowClass;
        } else if (window.pid == process.pid && name.isEmpty()) {
            name = !window.windowClass.isEmpty() ? window.windowClass
                   : !window.instance.isEmpty()  ? window.instance
                                                 : process.name;
        }
    }
    // A launcher (a script without windows) stays one with what it started, as does a window of the
    // application's own class.
    if (name.isEmpty() || !topHasWindow || topClasses.contains(name))
        return std::nullopt;
    return Match{programIdentifier(name), name};
}

void X11Workspace::claimByWindow(Process& process)
{
    // The entry whose StartupWMClass its window carries decides, also for a process first seen without
    // a window: part of its launcher's application, or taken for another entry by its program. A window
    // of another class than the application's own windows, that no entry names, is a program of its
    // own: what a terminal (or any windowed application) starts stands apart from it.
    std::optional<Match> found = windowMatch(process.pid);
    if (!found)
        found = programOfItsOwn(process);
    const auto app = m_apps.find(process.appKey);
    if (!found || app == m_apps.end() || app->second.entryId == found->id || app->second.info.processIdentifier == m_ownPid)
        return;
    App& current = app->second;
    if (current.info.processIdentifier == process.pid) {
        current.entryId = found->id;
        current.info.bundleIdentifier = found->id;
        current.info.localizedName = found->name;
        m_pending.append({wn::didLaunchApplication, process.pid});
        ++m_revision;
        return;
    }
    // It leaves its launcher's application with the processes it started.
    QList<Process*> moving{&process};
    for (bool grew = true; grew;) {
        grew = false;
        for (const qint64 member : std::as_const(current.members)) {
            const auto it = m_processes.find(member);
            if (it == m_processes.end() || moving.contains(it->second.get()))
                continue;
            const bool child = std::any_of(moving.cbegin(), moving.cend(),
                                           [&](const Process* mover) { return mover->pid == it->second->parent; });
            if (child) {
                moving << it->second.get();
                grew = true;
            }
        }
    }
    for (Process* mover : std::as_const(moving))
        current.members.removeAll(mover->pid);
    process.appKey = 0;
    startApp(process, *found);
    const quint64 key = process.appKey;
    for (Process* mover : std::as_const(moving)) {
        if (mover == &process)
            continue;
        mover->appKey = key;
        if (key != 0)
            m_apps.at(key).members << mover->pid;
    }
    ++m_revision;
}

void X11Workspace::readWindowState(quint32 window)
{
    const auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    xcb_connection_t* c = m_x->xcb();
    xcb_ewmh_connection_t* ewmh = m_x->ewmh();
    const auto wmStateCookie = xcb_get_property(c, 0, window, m_wmState, m_wmState, 0, 2);
    const auto netStateCookie = xcb_ewmh_get_wm_state(ewmh, window);
    bool iconic = false;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, wmStateCookie, nullptr)) {
        if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            iconic = static_cast<const uint32_t*>(xcb_get_property_value(reply))[0] == XCB_ICCCM_WM_STATE_ICONIC;
        std::free(reply);
    }
    bool hidden = false;
    xcb_ewmh_get_atoms_reply_t states;
    if (xcb_ewmh_get_wm_state_reply(ewmh, netStateCookie, &states, nullptr)) {
        for (uint32_t i = 0; i < states.atoms_len; ++i)
            hidden = hidden || states.atoms[i] == ewmh->_NET_WM_STATE_HIDDEN;
        xcb_ewmh_get_atoms_reply_wipe(&states);
    }
    it->iconic = iconic;
    it->hidden = hidden;
}

void X11Workspace::readActiveWindow()
{
    xcb_ewmh_connection_t* ewmh = m_x->ewmh();
    xcb_window_t active = XCB_NONE;
    if (!xcb_ewmh_get_active_window_reply(ewmh, xcb_ewmh_get_active_window(ewmh, m_x->screenNumber()), &active,
                                          nullptr))
        active = XCB_NONE;
    m_activeWindow = active;
}

// ---------------------------------------------------------------------------------------------------
// Derived state

void X11Workspace::update()
{
    struct Count {
        int windows = 0;
        int iconified = 0;
    };
    QHash<quint64, Count> counts;
    quint64 activeKey = 0;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
        const auto process = m_processes.find(it->pid);
        if (process == m_processes.end() || process->second->appKey == 0)
            continue;
        Count& count = counts[process->second->appKey];
        ++count.windows;
        if (it->iconic || it->hidden)
            ++count.iconified;
        if (it.key() == m_activeWindow)
            activeKey = process->second->appKey;
    }
    QList<RunningApplication> running;
    for (auto& [key, app] : m_apps) {
        const Count count = counts.value(key);
        app.info.isHidden = count.windows > 0 && count.iconified == count.windows;
        app.info.isActive = key == activeKey;
        running << app.info;
    }
    if (activeKey != m_frontKey) {
        m_frontKey = activeKey;
        if (activeKey != 0)
            m_pending.append({wn::didActivateApplication, m_apps.at(activeKey).info.processIdentifier});
    }
    std::stable_sort(running.begin(), running.end(), [](const RunningApplication& a, const RunningApplication& b) {
        return a.launchDate < b.launchDate;
    });
    QMutexLocker lock(&m_mutex);
    m_running = std::move(running);
}

void X11Workspace::flush()
{
    const auto pending = std::exchange(m_pending, {});
    if (!m_announcing)
        return;
    for (const auto& [name, pid] : pending) {
        QVariantMap info;
        info.insert(QString::fromLatin1(wn::applicationKey), pid);
        m_center.post(QString::fromLatin1(name), info, this);
    }
}

} // namespace platform
