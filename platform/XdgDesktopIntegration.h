#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ServiceManager.h"

namespace platform {

class ProcessLauncher;
class ProcessRunner;
class ProgramProcesses;

// The application as the desktop knows it once it is installed: its desktop entry (name, icon,
// categories, the URL schemes it opens, made their default handler), the prayer widget's entry and its
// autostart entry, and the icon in the user's icon theme. Written from the installed bundle's paths, and
// removed again by uninstall.
class DesktopIntegration {
public:
    virtual ~DesktopIntegration() = default;

    // Writes (or rewrites) every entry for the bundle at `bundlePath`. False with a reason when a file
    // cannot be written or the bundle's paths cannot be put in an entry.
    virtual bool install(const QString& bundlePath, QString* error = nullptr) = 0;
    // Removes everything install wrote, the application's session services' autostart entries, and the
    // default-handler lines naming the application.
    virtual bool uninstall(QString* error = nullptr) = 0;
    // Whether the application's entry is installed.
    virtual bool isInstalled() const = 0;
};

// Records the calls and writes nothing: for tests and trial runs.
class RecordingDesktopIntegration final : public DesktopIntegration {
public:
    bool install(const QString& bundlePath, QString* error = nullptr) override;
    bool uninstall(QString* error = nullptr) override;
    bool isInstalled() const override { return !m_installedBundle.isEmpty(); }

    QString installedBundle() const { return m_installedBundle; }
    // "install <bundle>" and "uninstall", in order.
    QStringList calls() const { return m_calls; }

private:
    QString m_installedBundle;
    QStringList m_calls;
};

// The folders the desktop reads: the user's data folder (applications/, icons/) and configuration
// folder (autostart/, mimeapps.list).
struct XdgFolders {
    QString dataHome;
    QString configHome;

    // $XDG_DATA_HOME and $XDG_CONFIG_HOME when absolute, else ~/.local/share and ~/.config.
    static XdgFolders user();
};

// Writes a file of the user's desktop folders whole (a new file renamed over the old one), making its
// folder first. False with a reason when either fails.
bool writeUserDesktopFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// One file of the integration: its path relative to its XDG folder and its text.
struct DesktopFile {
    enum class Folder { data, config };
    Folder folder = Folder::data;
    QString relativePath;   // "applications/com.quorle.veskruzav.mac.desktop"
    QByteArray text;

    bool operator==(const DesktopFile&) const = default;
};

// `argument` as one argument of an Exec key, written as the key's value: in double quotes with
// " ` $ \ escaped, then every backslash doubled (the value's own escaping) and % written %%. Empty when
// the argument holds a control character, which no entry can carry safely.
QString desktopExecArgument(const QString& argument);

class XdgDesktopIntegration final : public DesktopIntegration {
public:
    static constexpr const char* applicationId = "com.quorle.veskruzav.mac";
    static constexpr const char* widgetId = "com.quorle.veskruzav.mac.PrayerWidget";
    // The bundle's icon, installed in the hicolor theme under the application's id.
    static constexpr const char* bundleIcon = "Contents/Resources/AppIcon.png";
    static constexpr const char* iconSize = "64x64";
    // A link to the installed program, under the data folder, that the application's entry starts: its
    // path holds no space, which the bundle's path always does ("Vesk Redav.app"), and xdg-open outside
    // a known desktop reads an entry's Exec as plain words, so a quoted path with a space never starts.
    static constexpr const char* launcherLink = "com.quorle.veskruzav.mac/vesk-redav";

    // `runner` may be null: the desktop database is then not updated (the entries work without it).
    explicit XdgDesktopIntegration(XdgFolders folders, ProcessRunner* runner = nullptr);

    bool install(const QString& bundlePath, QString* error = nullptr) override;
    bool uninstall(QString* error = nullptr) override;
    bool isInstalled() const override;

    // The URL schemes the bundle declares it opens (CFBundleURLTypes of its Info.plist), lower case.
    static QStringList urlSchemes(const QString& bundlePath);
    // The entries install writes for the bundle at `bundlePath` (the icon aside). Empty with a reason
    // when a path cannot be put in an entry. The application's entry starts `launcher` when one is
    // given (a link to the bundle's program) and needs no quoting, else the bundle's program itself.
    static QList<DesktopFile> entries(const QString& bundlePath, QString* error = nullptr,
                                      const QString& launcher = {});
    // The schemes whose default handler in mimeapps.list is the application's entry.
    QStringList defaultHandlerSchemes() const;

    QString path(const DesktopFile& file) const;
    QString iconPath() const;
    QString mimeAppsPath() const;
    QString launcherLinkPath() const;

private:
    bool setDefaultHandlers(const QStringList& schemes, QString* error);
    bool removeDefaultHandlers(QString* error);
    // Points the launcher link at `program`; empty (and no link) where the link's own path would need
    // quoting in an entry or the link cannot be made.
    QString placeLauncherLink(const QString& program);
    void updateDesktopDatabase();

    XdgFolders m_folders;
    ProcessRunner* m_runner = nullptr;
};

// The prayer widget's program in the bundle at `bundlePath`.
QString prayerWidgetProgram(const QString& bundlePath);

// The prayer widget of the installed application, a program of its own on the desktop: the application
// starts it when it starts (one copy: none when one runs already, as after the session's autostart
// entry started it), it stays when the application quits, is erased or signs out (it shows what the
// prayer files say, as a desktop widget does), and it is ended when the application leaves the desktop.
class PrayerWidgetProcess {
public:
    enum class Start { started, alreadyRunning, notInBundle, failed };

    PrayerWidgetProcess(QString bundlePath, ProgramProcesses& processes, ProcessLauncher& launcher);

    QString program() const { return m_program; }
    // Starts the widget unless a copy of this bundle's widget runs.
    Start ensureRunning();
    // Asks every running copy of this bundle's widget to end; how many were asked.
    int stop();

private:
    QString m_program;
    ProgramProcesses& m_processes;
    ProcessLauncher& m_launcher;
};

// The program and arguments that start a login item or an agent of the bundle at `bundlePath` (its paths
// taken inside the bundle), or empty when the bundle has no such service.
QStringList sessionServiceCommand(const QString& bundlePath, ServiceKind kind, const QString& name);

// The session's kinds of the service manager as XDG autostart entries: a login item (a helper
// application under Contents/Library/LoginItems, by its bundle identifier) or an agent (a property list
// under Contents/Library/LaunchAgents, by its file name) is enabled while its autostart entry
// "<config>/autostart/<name>.desktop" exists. Daemons are not the session's: notFound.
class XdgLoginItems final : public ServiceManager {
public:
    XdgLoginItems(QString bundlePath, XdgFolders folders);

    ServiceStatus status(ServiceKind kind, const QString& name) const override;
    bool registerService(ServiceKind kind, const QString& name, QString* error = nullptr) override;
    bool unregisterService(ServiceKind kind, const QString& name, QString* error = nullptr) override;

    // The autostart entry for the service, or empty with a reason when it is not in the bundle.
    QByteArray autostartEntry(ServiceKind kind, const QString& name, QString* error = nullptr) const;
    QString autostartPath(const QString& name) const;

private:
    // The program and arguments that start the service, or empty when it is not in the bundle.
    QStringList command(ServiceKind kind, const QString& name) const;

    QString m_bundlePath;
    XdgFolders m_folders;
};

} // namespace platform
