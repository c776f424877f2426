#pragma once

// Real X programs for tests on a desktop of their own (tests/support/with-x-desktop.sh): a scratch
// applications folder with desktop entries for xterm ("Test Terminal"), xclock ("Test Clock") and a
// windowless script that ignores SIGTERM ("Stubborn"), the programs a test starts (all ended with the
// object, also when the test fails), and readings of their windows through a connection of its own.
#include "platform/DesktopEntries.h"
#include "platform/X11Connection.h"
#include "platform/X11Workspace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <xcb/xcb_icccm.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

class DesktopPrograms {
public:
    DesktopPrograms()
    {
        QDir().mkpath(folder());
        const QString script = writeScript("stubborn", "trap '' TERM\nwhile :; do sleep 1; done\n");
        addEntry("xterm", "Test Terminal", "xterm", "Categories=System;TerminalEmulator;\n");
        addEntry("xclock", "Test Clock", "xclock");
        addEntry("stubborn", "Stubborn", script);
    }
    ~DesktopPrograms()
    {
        for (const int pidfd : m_pidfds) {
            ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
            ::close(pidfd);
        }
        for (const auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    DesktopPrograms(const DesktopPrograms&) = delete;
    DesktopPrograms& operator=(const DesktopPrograms&) = delete;

    // The scratch applications folder.
    QString folder() const { return m_dir.path() + "/applications"; }
    QString stubbornScript() const { return scriptPath("stubborn"); }
    // A shell script in the scratch folder, its name `name` followed by this test program's process
    // identifier, so that no other test's program (the machine may run several) has its process name.
    QString scriptPath(const QString& name) const
    {
        return m_dir.path() + QStringLiteral("/%1%2").arg(name).arg(::getpid() % 100000);
    }
    QString writeScript(const QString& name, const QByteArray& body) const
    {
        const QString path = scriptPath(name);
        writeFile(QFileInfo(path).fileName(), "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString entryPath(const QString& id) const { return folder() + "/" + id + ".desktop"; }

    // Writes a file in the scratch folder (beside the applications folder); its path.
    QString writeFile(const QString& name, const QByteArray& text) const
    {
        const QString path = m_dir.path() + "/" + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
        return path;
    }
    // An application entry at <folder>/<relativePath>.desktop (with `moreLines` of its group); its path.
    QString addEntry(const QString& relativePath, const QString& name, const QString& exec,
                     const QString& moreLines = {}) const
    {
        const QString path = folder() + "/" + relativePath + ".desktop";
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n%3").arg(name, exec, moreLines).toUtf8());
        return path;
    }

    QList<platform::DesktopEntry> entries() const { return platform::readDesktopEntries({folder()}, {}); }
    platform::X11Workspace::Options workspaceOptions() const
    {
        platform::X11Workspace::Options options;
        options.entries = [this] { return entries(); };
        options.applicationFolders = {folder()};
        options.ownBundleIdentifier = QStringLiteral("com.quorle.veskruzav.mac");
        options.ownName = QStringLiteral("Vesk Redav");
        return options;
    }

    // Starts a program as a user would; ended with this object.
    QProcess& start(const QString& program, const QStringList& arguments = {},
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, arguments);
        process->waitForStarted(5000);
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }
    // A process started otherwise (through its desktop entry), killed with this object.
    // Held by a process descriptor taken now, so that the signal can never reach another process that
    // was given the identifier after this one ended (the tests may run as root).
    void endAtTeardown(qint64 pid)
    {
        if (const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0)); pidfd >= 0)
            m_pidfds.push_back(pidfd);
    }

    // The client windows (_NET_CLIENT_LIST) whose _NET_WM_PID is `pid`.
    QList<quint32> windowsOf(qint64 pid)
    {
        QList<quint32> windows;
        xcb_ewmh_connection_t* ewmh = x().ewmh();
        xcb_ewmh_get_windows_reply_t list;
        if (!xcb_ewmh_get_client_list_reply(ewmh, xcb_ewmh_get_client_list(ewmh, x().screenNumber()), &list, nullptr))
            return windows;
        for (uint32_t i = 0; i < list.windows_len; ++i) {
            uint32_t owner = 0;
            if (xcb_ewmh_get_wm_pid_reply(ewmh, xcb_ewmh_get_wm_pid(ewmh, list.windows[i]), &owner, nullptr) &&
                owner == pid)
                windows << list.windows[i];
        }
        xcb_ewmh_get_windows_reply_wipe(&list);
        return windows;
    }
    // The window's ICCCM WM_STATE (XCB_ICCCM_WM_STATE_NORMAL, _ICONIC, or _WITHDRAWN when it has none).
    uint32_t wmState(quint32 window)
    {
        const xcb_atom_t atom = x().atom("WM_STATE");
        uint32_t state = XCB_ICCCM_WM_STATE_WITHDRAWN;
        if (xcb_get_property_reply_t* reply =
                xcb_get_property_reply(x().xcb(), xcb_get_property(x().xcb(), 0, window, atom, atom, 0, 2), nullptr)) {
            if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
                state = static_cast<const uint32_t*>(xcb_get_property_value(reply))[0];
            std::free(reply);
        }
        return state;
    }
    // Whether the process runs on this test's display (DISPLAY in its environment): the machine may run
    // the same programs for other tests at the same time.
    static bool onThisDisplay(qint64 pid)
    {
        QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return file.read(1 << 20).split('\0').contains("DISPLAY=" + qgetenv("DISPLAY"));
    }
    // The process's name (/proc/<pid>/comm).
    static QString commOf(qint64 pid)
    {
        QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(64)).trimmed() : QString();
    }

private:
    platform::X11Connection& x()
    {
        if (!m_x)
            m_x = platform::X11Connection::open();
        return *m_x;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<platform::X11Connection> m_x;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::vector<int> m_pidfds;
};
