#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// One application of the desktop, as its freedesktop.org desktop entry (a ".desktop" file) describes
// it. Its identifier is the desktop file id without ".desktop": the file's path under its
// "applications" folder with "/" written as "-" ("org.gnome.Calculator", "kde-kate").
struct DesktopEntry {
    QString id;
    QString path;              // the file it was read from
    QString name;              // Name, in the language asked for when the entry has it
    QString icon;              // Icon as written: a theme icon name or an absolute file path
    QString exec;              // Exec as written, field codes and quoting included
    QString startupWMClass;    // StartupWMClass, when given
    QStringList urlSchemes;    // the schemes of its "x-scheme-handler/<scheme>" MIME types, lower case
    bool terminal = false;     // Terminal
    bool terminalEmulator = false; // Categories names TerminalEmulator: what it starts are programs of their own

    bool operator==(const DesktopEntry&) const = default;
};

// What decides whether an entry is listed: the desktop environments the session names
// (XDG_CURRENT_DESKTOP, for OnlyShowIn and NotShowIn), the language of the localised names ("ar",
// "pt_BR"), and how a TryExec program is looked for (on PATH when none is given).
struct DesktopEntryRules {
    QStringList currentDesktops;
    QString language;
    std::function<bool(const QString& program)> programExists;
};

// The "applications" folders of the XDG data folders, most important first: $XDG_DATA_HOME (or
// ~/.local/share), then each of $XDG_DATA_DIRS (or /usr/local/share and /usr/share), as Qt's standard
// paths give them.
QStringList desktopApplicationFolders();
// The session's desktop environments, from XDG_CURRENT_DESKTOP (colon-separated).
QStringList currentDesktops();

// The entry in `path` known as `id`, or nullopt when it cannot be read, is not an application, or is
// not listed under `rules` (Hidden, NoDisplay, OnlyShowIn, NotShowIn, a TryExec program that is not
// there, no Name or no Exec).
std::optional<DesktopEntry> readDesktopEntry(const QString& path, const QString& id, const DesktopEntryRules& rules);

// The entry in `path` known as `id` as it stands, whatever would keep it off the list (Hidden, NoDisplay,
// OnlyShowIn, NotShowIn, TryExec, no Exec): for an application found by its file rather than in the
// list. Its Name and Icon in `language`. Nullopt when it cannot be read, is not an application or has
// no Name.
std::optional<DesktopEntry> readDesktopEntryAsItStands(const QString& path, const QString& id, const QString& language);

// Every listed application of `folders` (most important first, as desktopApplicationFolders gives
// them), by identifier: for an id found in several folders the first file decides, also when it hides
// the application (Hidden, NoDisplay or a desktop it is not shown in). Ordered by identifier.
QList<DesktopEntry> readDesktopEntries(const QStringList& folders, const DesktopEntryRules& rules);

} // namespace platform
