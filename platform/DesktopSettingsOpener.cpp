/*
 * Works out which settings program to start for a page and starts it through the process launcher.
 * A fixed table holds the commands of each known desktop; candidates() flattens it into one
 * ordered list, with the session's desktops first. resolve() and open() both walk that list
 * against a search path, the first only reporting a match, the second launching it and moving on
 * when a launch fails. The recording opener uses none of this and only keeps a mutex-guarded log
 * of requests.
 */
#include "platform/DesktopSettingsOpener.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace platform {

namespace {

using Command = SystemDesktopSettingsOpener::Command;

// One desktop's settings: the names XDG_CURRENT_DESKTOP gives it, the ways to open each page (most
// fitting first) and the settings' main window, used where a page cannot be opened directly.
struct DesktopSettingsPrograms {
    QStringList names;
    QList<Command> notifications;
    QList<Command> accessibility;
    QList<Command> startAtLogin;
    QList<Command> network;
    QList<Command> mainWindow;

    // Returns a reference to the member itself, which appendAll relies on when it takes the
    // address of the result. The switch has no default, so a compiler can point out a page added
    // to the enum but not here; a value outside the enum gets the main window.
    const QList<Command>& forPage(DesktopSettingsPage page) const
    {
        switch (page) {
        case DesktopSettingsPage::notifications:
            return notifications;
        case DesktopSettingsPage::accessibility:
            return accessibility;
        case DesktopSettingsPage::startAtLogin:
            return startAtLogin;
        case DesktopSettingsPage::network:
            return network;
        }
        return mainWindow;
    }
};

// The same module through three programs, in order of preference. Where only kcmshell5 is
// installed, the first two are not found and the third opens the module.
QList<Command> kdeModule(const QString& module)
{
    return {{QStringLiteral("systemsettings"), {module}},
            {QStringLiteral("kcmshell6"), {module}},
            {QStringLiteral("kcmshell5"), {module}}};
}

// For settings programs that take the page as their single argument, such as "gnome-control-center
// network".
QList<Command> panels(const QString& program, const QString& panel)
{
    return {{program, {panel}}};
}

// For a program that needs no argument, either because it is itself the page or because it is the
// main window.
QList<Command> one(const QString& program)
{
    return {{program, {}}};
}

// The known desktops, in the order they are tried when the session names none of them.
const QList<DesktopSettingsPrograms>& knownDesktops()
{
    // Built once, on the first call, and kept for the life of the process, so the returned
    // reference stays valid.
    static const QList<DesktopSettingsPrograms> desktops = [] {
        const QString gnome = QStringLiteral("gnome-control-center");
        const QString budgie = QStringLiteral("budgie-control-center");
        const QString cinnamon = QStringLiteral("cinnamon-settings");
        const QString connectionEditor = QStringLiteral("nm-connection-editor");
        QList<DesktopSettingsPrograms> list;
        // The values are positional: names, notifications, accessibility, start at login, network,
        // main window. The last five have the same type, so two swapped lists would still compile
        // and open the wrong page.
        list.append({{QStringLiteral("GNOME"), QStringLiteral("Unity")},
                     panels(gnome, QStringLiteral("notifications")),
                     panels(gnome, QStringLiteral("universal-access")),
                     // GNOME's settings have no autostart page; its session properties or tweaks do.
                     {{QStringLiteral("gnome-session-properties"), {}}, {QStringLiteral("gnome-tweaks"), {}}},
                     panels(gnome, QStringLiteral("network")),
                     one(gnome)});
        list.append({{QStringLiteral("KDE")},
                     kdeModule(QStringLiteral("kcm_notifications")),
                     kdeModule(QStringLiteral("kcm_access")),
                     kdeModule(QStringLiteral("kcm_autostart")),
                     kdeModule(QStringLiteral("kcm_networkmanagement")),
                     {{QStringLiteral("systemsettings"), {}}, {QStringLiteral("systemsettings5"), {}}}});
        // Here the pages are separate programs rather than panels of one. The connection editor
        // also serves MATE and LXQt; appendAll keeps only its first occurrence.
        list.append({{QStringLiteral("XFCE")},
                     one(QStringLiteral("xfce4-notifyd-config")),
                     one(QStringLiteral("xfce4-accessibility-settings")),
                     one(QStringLiteral("xfce4-session-settings")),
                     one(connectionEditor),
                     one(QStringLiteral("xfce4-settings-manager"))});
        // Either name selects this row, so a session may report the desktop in both forms.
        list.append({{QStringLiteral("X-Cinnamon"), QStringLiteral("Cinnamon")},
                     panels(cinnamon, QStringLiteral("notifications")),
                     panels(cinnamon, QStringLiteral("universal-access")),
                     panels(cinnamon, QStringLiteral("startup")),
                     panels(cinnamon, QStringLiteral("network")),
                     one(cinnamon)});
        list.append({{QStringLiteral("MATE")},
                     one(QStringLiteral("mate-notification-properties")),
                     one(QStringLiteral("mate-at-properties")),
                     one(QStringLiteral("mate-session-properties")),
                     one(connectionEditor),
                     one(QStringLiteral("mate-control-center"))});
        // The empty list is the start-at-login page. It adds no command, so appendAll goes
        // straight on to this desktop's main window.
        list.append({{QStringLiteral("Budgie")},
                     panels(budgie, QStringLiteral("notifications")),
                     panels(budgie, QStringLiteral("universal-access")),
                     {},
                     panels(budgie, QStringLiteral("network")),
                     one(budgie)});
        // The accessibility list is empty, so that page opens lxqt-config.
        list.append({{QStringLiteral("LXQt")},
                     one(QStringLiteral("lxqt-config-notificationd")),
                     {},
                     one(QStringLiteral("lxqt-config-session")),
                     one(connectionEditor),
                     one(QStringLiteral("lxqt-config"))});
        return list;
    }();
    return desktops;
}

// Only absolute folders: a relative one ("." or empty in PATH) would make the lookup depend on the
// current folder.
QStringList absoluteFolders(const QStringList& folders)
{
    QStringList absolute;
    for (const QString& folder : folders) {
        if (QDir::isAbsolutePath(folder))
            absolute.append(folder);
    }
    return absolute;
}

// Compares whole names without regard to case: "kde" matches "KDE", but "GNOME-Classic" does not
// match "GNOME".
bool namesDesktop(const DesktopSettingsPrograms& desktop, const QString& name)
{
    for (const QString& known : desktop.names) {
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Adds the page's commands, then the main window as this desktop's fallback. A command counts as a
// duplicate only if program and arguments both match, so "gnome-control-center network" and plain
// "gnome-control-center" are both kept. The first occurrence keeps its place, which preserves the
// order of preference.
void appendAll(QList<Command>& into, const DesktopSettingsPrograms& desktop, DesktopSettingsPage page)
{
    for (const QList<Command>* list : {&desktop.forPage(page), &desktop.mainWindow}) {
        for (const Command& command : *list) {
            if (!into.contains(command))
                into.append(command);
        }
    }
}

} // namespace

// Relative folders are dropped once here, so open() can pass the stored path straight to the
// lookup.
SystemDesktopSettingsOpener::SystemDesktopSettingsOpener(QStringList searchPath, QString currentDesktop,
                                                         ProcessLauncher& launcher)
    : m_searchPath(absoluteFolders(searchPath))
    , m_currentDesktop(std::move(currentDesktop))
    , m_launcher(launcher)
{
}

QStringList SystemDesktopSettingsOpener::sessionSearchPath()
{
    const QString path = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH"));
    return path.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString SystemDesktopSettingsOpener::sessionCurrentDesktop()
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
}

// For "ubuntu:GNOME" the first name matches no row, the second puts GNOME's commands at the front,
// and the other desktops follow in table order. The result is not empty even for an empty session
// name, since each row has a main window.
QList<Command> SystemDesktopSettingsOpener::candidates(DesktopSettingsPage page, const QString& currentDesktop)
{
    const QList<DesktopSettingsPrograms>& desktops = knownDesktops();
    QList<Command> commands;
    // Marks rows already added. "GNOME:Unity" names the same row twice, and the second loop must
    // add only the rows the session did not name.
    QList<bool> taken(desktops.size(), false);
    for (const QString& name : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        for (qsizetype i = 0; i < desktops.size(); ++i) {
            if (!taken[i] && namesDesktop(desktops[i], name.trimmed())) {
                taken[i] = true;
                appendAll(commands, desktops[i], page);
            }
        }
    }
    for (qsizetype i = 0; i < desktops.size(); ++i) {
        if (!taken[i])
            appendAll(commands, desktops[i], page);
    }
    return commands;
}

// Starts nothing. The arguments are carried over unchanged; only the program name is replaced by
// the path found.
std::optional<Command> SystemDesktopSettingsOpener::resolve(DesktopSettingsPage page, const QString& currentDesktop,
                                                            const QStringList& searchPath)
{
    const QStringList folders = absoluteFolders(searchPath);
    // An empty list would make the lookup fall back on this process's own PATH.
    if (folders.isEmpty())
        return std::nullopt;
    for (const Command& command : candidates(page, currentDesktop)) {
        const QString found = QStandardPaths::findExecutable(command.program, folders);
        if (!found.isEmpty())
            return Command{found, command.arguments};
    }
    return std::nullopt;
}

// True means that the launcher reported a start, not that the page is showing.
bool SystemDesktopSettingsOpener::open(DesktopSettingsPage page)
{
    // Stops here for the same reason as resolve(): with no folders given, findExecutable would
    // search the process's PATH.
    if (m_searchPath.isEmpty())
        return false;
    // A program that is there but cannot be started gives way to the next one found.
    for (const Command& command : candidates(page, m_currentDesktop)) {
        const QString found = QStandardPaths::findExecutable(command.program, m_searchPath);
        if (!found.isEmpty() && m_launcher.startDetached(found, command.arguments))
            return true;
    }
    return false;
}

// The request is logged before the answer is chosen, so refused ones are recorded too. One lock
// covers both, so a concurrent setRefusing takes effect wholly before or wholly after this
// request.
bool RecordingDesktopSettingsOpener::open(DesktopSettingsPage page)
{
    QMutexLocker lock(&m_mutex);
    m_opened.append(page);
    return !m_refusing;
}

// Returns a copy taken under the lock, so the caller can read it while further requests arrive.
QList<DesktopSettingsPage> RecordingDesktopSettingsOpener::opened() const
{
    QMutexLocker lock(&m_mutex);
    return m_opened;
}

void RecordingDesktopSettingsOpener::setRefusing(bool refusing)
{
    QMutexLocker lock(&m_mutex);
    m_refusing = refusing;
}

// A value outside the enum gives a null string. As in forPage, there is no default, so a new page
// can be noticed by the compiler.
QString desktopSettingsPageName(DesktopSettingsPage page)
{
    switch (page) {
    case DesktopSettingsPage::notifications:
        return QStringLiteral("notifications");
    case DesktopSettingsPage::accessibility:
        return QStringLiteral("accessibility");
    case DesktopSettingsPage::startAtLogin:
        return QStringLiteral("startAtLogin");
    case DesktopSettingsPage::network:
        return QStringLiteral("network");
    }
    return {};
}

} // namespace platform
