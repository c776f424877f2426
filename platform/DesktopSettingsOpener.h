#pragma once

#include "platform/ProcessLauncher.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A page of the desktop's own settings that the application sends the user to.
enum class DesktopSettingsPage {
    // Which applications may show notifications.
    notifications,
    // Accessibility (assistive technologies).
    accessibility,
    // The programs started at login (autostart).
    startAtLogin,
    // Network connections.
    network,
};

// Opens the desktop's own settings at a page: the settings program of whichever desktop the session runs.
class DesktopSettingsOpener {
public:
    virtual ~DesktopSettingsOpener() = default;
    // False when no settings program for the page could be started, so that the caller can say what to
    // do instead.
    virtual bool open(DesktopSettingsPage page) = 0;
};

// The desktop's settings programs: the ones of the desktops the session names (XDG_CURRENT_DESKTOP, in
// its order) first, then those of any other known desktop, found in the search path; the first program
// found is started detached with fixed arguments, never through a shell. A desktop whose settings have
// no such page opens its settings' main window instead.
class SystemDesktopSettingsOpener final : public DesktopSettingsOpener {
public:
    // One way to open a page: a program (looked up in the search path) and its fixed arguments.
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command&) const = default;
    };

    // `searchPath`: the folders programs are looked up in, in order (the session's PATH; relative ones
    // are skipped). `currentDesktop`:
    // the session's desktop names, colon-separated, as XDG_CURRENT_DESKTOP gives them. `launcher` starts
    // the program and must outlive this object.
    SystemDesktopSettingsOpener(QStringList searchPath, QString currentDesktop, ProcessLauncher& launcher);

    // The desktop session this process runs in: its PATH and XDG_CURRENT_DESKTOP.
    static QStringList sessionSearchPath();
    static QString sessionCurrentDesktop();

    // The ways to open `page` on the session's desktop, most fitting first (nothing is looked up).
    static QList<Command> candidates(DesktopSettingsPage page, const QString& currentDesktop);
    // The first candidate whose program is in `searchPath`, with the program's full path.
    static std::optional<Command> resolve(DesktopSettingsPage page, const QString& currentDesktop,
                                          const QStringList& searchPath);

    bool open(DesktopSettingsPage page) override;

private:
    QStringList m_searchPath;
    QString m_currentDesktop;
    ProcessLauncher& m_launcher;
};

// Opens nothing: records each page asked for, in order, and answers as told. Used by tests and trial
// runs, where no settings window should appear.
class RecordingDesktopSettingsOpener final : public DesktopSettingsOpener {
public:
    bool open(DesktopSettingsPage page) override;

    QList<DesktopSettingsPage> opened() const;
    // While set, every request is recorded and refused, as on a desktop without settings programs.
    void setRefusing(bool refusing);

private:
    mutable QMutex m_mutex;
    QList<DesktopSettingsPage> m_opened;
    bool m_refusing = false;
};

// "notifications", "accessibility", "startAtLogin", "network": for logs and trial scripts.
QString desktopSettingsPageName(DesktopSettingsPage page);

} // namespace platform
