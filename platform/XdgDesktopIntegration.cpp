/*
 * Registers an application bundle with a freedesktop session and takes that registration back.
 * Installing reads the URL schemes from the bundle's Info.plist, builds the desktop entries as
 * text, writes them with the icon under the user's data and config folders, and then edits
 * mimeapps.list so that the application comes first for its schemes. Uninstalling works out the
 * same paths again from the folders and identifiers, because no record of what was written is
 * kept. The login items use the same quoting, entry and file helpers to put one autostart entry
 * per bundled service. The widget process is started and stopped by its program path.
 */
#include "platform/XdgDesktopIntegration.h"

#include "platform/ProcessLauncher.h"
#include "platform/ProcessRunner.h"
#include "platform/ProgramProcesses.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVariantMap>

namespace platform {

namespace {

// Limit in bytes (1 MiB) for whatever is read whole into memory here: property lists, the icon and
// mimeapps.list. A longer file counts as unreadable and is not cut short.
constexpr qint64 xdgMaxReadSize = 1024 * 1024;
const QString xdgDefaultGroup = QStringLiteral("[Default Applications]");
const QString xdgAddedGroup = QStringLiteral("[Added Associations]");

QString xdgAppEntryName()
{
    return QString::fromLatin1(XdgDesktopIntegration::applicationId) + QStringLiteral(".desktop");
}

QString xdgWidgetEntryName()
{
    return QString::fromLatin1(XdgDesktopIntegration::widgetId) + QStringLiteral(".desktop");
}

// Nothing when the file cannot be opened or is longer than the limit; an empty file gives empty
// bytes, which callers must tell apart from nothing.
std::optional<QByteArray> xdgReadBounded(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is asked for, so a file of exactly 1048576 bytes passes while
    // one of 1048577 is seen to be too long, without trusting a size taken beforehand.
    QByteArray bytes = file.read(xdgMaxReadSize + 1);
    if (bytes.size() > xdgMaxReadSize)
        return std::nullopt;
    return bytes;
}

std::optional<QVariantMap> xdgReadPlist(const QString& path)
{
    const auto bytes = xdgReadBounded(path);
    if (!bytes)
        return std::nullopt;
    const auto parsed = plist::parse(*bytes);
    if (!parsed)
        return std::nullopt;
    // A list whose root is not a dictionary becomes an empty map here, so callers find their keys
    // absent and need no check of their own.
    return parsed->toMap();
}


// Succeeds when there is nothing to remove, which lets an uninstall be repeated.
bool xdgRemoveFile(const QString& path, QString* error)
{
    // exists() follows a link and is false when its target is gone, so isSymLink() is asked as
    // well; without it a dangling launcher link would be taken as already removed.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return true;
    if (QFile::remove(path))
        return true;
    if (error)
        *error = QStringLiteral("cannot remove %1").arg(path);
    return false;
}

// A path an Exec key may carry without quotes, which every reader of the key takes as one word: an
// absolute path of ASCII letters, digits and / . _ - + , @ = : only.
bool xdgIsPlainExecWord(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        // The ranges are compared by code unit because QChar's own letter and digit tests also
        // accept characters outside ASCII.
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                           || QStringView(u"/._-+,@=:").contains(c);
        if (!plain)
            return false;
    }
    return true;
}

// An Exec value for a command: every argument quoted.
QString xdgExec(const QStringList& command, QString* error)
{
    QStringList parts;
    for (const QString& argument : command) {
        const QString quoted = desktopExecArgument(argument);
        // An empty argument comes back as a pair of quotes, so an empty result can only mean that
        // the argument holds a control character. The whole command is then given up, since
        // leaving one argument out would change its meaning.
        if (quoted.isEmpty()) {
            if (error)
                *error = QStringLiteral("the path cannot be put in a desktop entry: %1").arg(argument);
            return {};
        }
        parts << quoted;
    }
    return parts.join(QLatin1Char(' '));
}

// Keys are written in the order given and values exactly as they are: escaping is the caller's
// part, done by desktopExecArgument for Exec and xdgStringValue for TryExec. A raw newline in a
// value would start another key.
QByteArray xdgEntryText(const QList<std::pair<QString, QString>>& keys)
{
    QString text = QStringLiteral("[Desktop Entry]\n");
    for (const auto& [key, value] : keys)
        text += key + QLatin1Char('=') + value + QLatin1Char('\n');
    return text.toUtf8();
}

// The file name holds a space, so this path can never pass xdgIsPlainExecWord whatever folder the
// bundle is in. That is why install makes a link with a plain name.
QString xdgApplicationProgram(const QString& bundlePath)
{
    return bundlePath + QStringLiteral("/Contents/MacOS/Vesk Redav");
}

// A string value of an entry (TryExec): backslashes written \\; empty for a control character.
QString xdgStringValue(const QString& value)
{
    QString out;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
        if (c == QLatin1Char('\\'))
            out += c;
        out += c;
    }
    return out;
}

bool xdgIsSchemeKey(const QString& key)
{
    return key.startsWith(QLatin1String("x-scheme-handler/"));
}

} // namespace

QString prayerWidgetProgram(const QString& bundlePath)
{
    return bundlePath + QStringLiteral("/Contents/PlugIns/VeskRuzavPrayerWidget.appex/Contents/MacOS/VeskRuzavPrayerWidget");
}

// The path is cleaned once here, so that the lookup of running processes and the launch use the
// same spelling: "/opt/x/" and "/opt/x" give one program path.
PrayerWidgetProcess::PrayerWidgetProcess(QString bundlePath, ProgramProcesses& processes, ProcessLauncher& launcher)
    : m_program(prayerWidgetProgram(QDir::cleanPath(bundlePath)))
    , m_processes(processes)
    , m_launcher(launcher)
{
}

// Looks for a running copy before launching, so repeated calls do not pile up widgets. A missing
// or non-executable program is reported apart from a launch that failed.
PrayerWidgetProcess::Start PrayerWidgetProcess::ensureRunning()
{
    if (!QFileInfo(m_program).isExecutable())
        return Start::notInBundle;
    if (!m_processes.running(m_program).isEmpty())
        return Start::alreadyRunning;
    return m_launcher.startDetached(m_program, {}) ? Start::started : Start::failed;
}

// Goes through every process found for the program, not just the first. The count is of the
// requests that terminate() accepted, so zero means either that none ran or that none could be
// asked.
int PrayerWidgetProcess::stop()
{
    int asked = 0;
    for (const qint64 pid : m_processes.running(m_program))
        asked += m_processes.terminate(pid) ? 1 : 0;
    return asked;
}

// Replaces the file as a whole and makes the missing folders above it. On failure `error`, when
// given, names the path.
bool writeUserDesktopFile(const QString& path, const QByteArray& bytes, QString* error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a short write or a
    // full disk leaves the earlier file as it was. This matters most for mimeapps.list, which
    // holds other programs' settings too.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Touches no files: it keeps the bundle path and adds to the list of calls, so that a caller can
// look at what was asked and in which order. It always succeeds and leaves the error string alone.
bool RecordingDesktopIntegration::install(const QString& bundlePath, QString*)
{
    m_installedBundle = bundlePath;
    m_calls << QStringLiteral("install ") + bundlePath;
    return true;
}

bool RecordingDesktopIntegration::uninstall(QString*)
{
    m_installedBundle.clear();
    m_calls << QStringLiteral("uninstall");
    return true;
}

// An unset, empty or relative variable gives the default below the home folder; the base directory
// specification tells programs to ignore relative paths.
XdgFolders XdgFolders::user()
{
    const QString home = QDir::homePath();
    XdgFolders folders;
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    folders.dataHome = QDir::isAbsolutePath(data) ? QDir::cleanPath(data) : home + QStringLiteral("/.local/share");
    folders.configHome = QDir::isAbsolutePath(config) ? QDir::cleanPath(config) : home + QStringLiteral("/.config");
    return folders;
}

// Escapes in two layers, as the Exec key is read twice: first as a string value, then as a quoted
// argument. For a$b the loop gives a\$b, the quotes go round it, and doubling the backslashes
// gives "a\\$b" in the file. Empty for a control character, which callers take as failure.
QString desktopExecArgument(const QString& argument)
{
    if (argument.isEmpty())
        return QStringLiteral("\"\"");
    QString quoted;
    for (const QChar c : argument) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    QString value = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Must come after the loop: it doubles the backslashes the loop added as well as those of the
    // argument, so one backslash in a path ends up as four.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A single percent sign would start a field code; a folder named 50%u would otherwise have the
    // URL put into its name.
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return value;
}

XdgDesktopIntegration::XdgDesktopIntegration(XdgFolders folders, ProcessRunner* runner)
    : m_folders(std::move(folders))
    , m_runner(runner)
{
}

// The bundle's Info.plist is the only source of the schemes, for the entry's MimeType and for
// mimeapps.list alike, which keeps the two in step. Without a readable list there are none, and
// the rest of the installation still goes on.
QStringList XdgDesktopIntegration::urlSchemes(const QString& bundlePath)
{
    QStringList schemes;
    const auto info = xdgReadPlist(bundlePath + QStringLiteral("/Contents/Info.plist"));
    if (!info)
        return schemes;
    for (const QVariant& type : info->value(QStringLiteral("CFBundleURLTypes")).toList()) {
        for (const QVariant& scheme : type.toMap().value(QStringLiteral("CFBundleURLSchemes")).toList()) {
            // Schemes do not depend on case, so they are lowered before the check for duplicates:
            // "Foo" and "foo" in the list give one entry.
            const QString name = scheme.toString().toLower();
            // RFC 3986: a letter, then letters, digits, "+", "-" and ".".
            bool valid = !name.isEmpty() && name.at(0).isLetter() && name.at(0).unicode() < 0x80;
            for (const QChar c : name)
                valid = valid && c.unicode() < 0x80
                        && (c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'));
            if (valid && !schemes.contains(name))
                schemes << name;
        }
    }
    return schemes;
}

// Builds the text only and writes nothing. An empty list means that a program path cannot be
// written in an Exec key, and `error` then says which.
QList<DesktopFile> XdgDesktopIntegration::entries(const QString& bundlePath, QString* error, const QString& launcher)
{
    // The launcher's path is written bare: xdg-open outside a known desktop would keep the quotes.
    const QString appExec = launcher.isEmpty() || !xdgIsPlainExecWord(launcher)
                                ? xdgExec({xdgApplicationProgram(bundlePath)}, error)
                                : launcher;
    // The same widget path is used for TryExec further down; a control character in it ends the
    // method here, so that value cannot come out empty.
    const QString widgetExec = xdgExec({prayerWidgetProgram(bundlePath)}, error);
    if (appExec.isEmpty() || widgetExec.isEmpty())
        return {};
    // Each scheme adds one item closed by a semicolon: "foo" and "bar" give
    // x-scheme-handler/foo;x-scheme-handler/bar; and no schemes leave the key out altogether.
    QString mimeTypes;
    for (const QString& scheme : urlSchemes(bundlePath))
        mimeTypes += QStringLiteral("x-scheme-handler/") + scheme + QLatin1Char(';');

    // The field code %u is added after the escaping, since desktopExecArgument would turn it into
    // a literal %%u. A launcher takes it out or puts one URL in its place.
    QList<std::pair<QString, QString>> app{
        {QStringLiteral("Type"), QStringLiteral("Application")},
        {QStringLiteral("Version"), QStringLiteral("1.4")},
        {QStringLiteral("Name"), QStringLiteral("Vesk Redav")},
        {QStringLiteral("Comment"), QStringLiteral("Focus, screen time and family safety")},
        {QStringLiteral("Icon"), QString::fromLatin1(applicationId)},
        {QStringLiteral("Exec"), appExec + QStringLiteral(" %u")},
        {QStringLiteral("Terminal"), QStringLiteral("false")},
        {QStringLiteral("Categories"), QStringLiteral("Utility;")},
        {QStringLiteral("StartupWMClass"), QStringLiteral("Vesk Redav")},
    };
    if (!mimeTypes.isEmpty())
        app.append({QStringLiteral("MimeType"), mimeTypes});

    // The widget is listed on its own (a small window of prayer times), and starts with the session.
    const QList<std::pair<QString, QString>> widget{
        {QStringLiteral("Type"), QStringLiteral("Application")},
        {QStringLiteral("Version"), QStringLiteral("1.4")},
        {QStringLiteral("Name"), QStringLiteral("Vesk Redav Prayer Times")},
        {QStringLiteral("Comment"), QStringLiteral("Today's prayer times")},
        {QStringLiteral("Icon"), QString::fromLatin1(applicationId)},
        {QStringLiteral("Exec"), widgetExec},
        {QStringLiteral("Terminal"), QStringLiteral("false")},
        {QStringLiteral("Categories"), QStringLiteral("Utility;")},
        {QStringLiteral("StartupWMClass"), QStringLiteral("VeskRuzavPrayerWidget")},
    };
    // At login only while the bundle still holds the widget (TryExec: a removed copy starts nothing).
    QList<std::pair<QString, QString>> widgetAutostart = widget;
    // The copy for autostart is hidden from menus, where the entry in the applications folder
    // already lists the widget.
    widgetAutostart.append({QStringLiteral("NoDisplay"), QStringLiteral("true")});
    widgetAutostart.append({QStringLiteral("TryExec"), xdgStringValue(prayerWidgetProgram(bundlePath))});

    // uninstall lists these three paths again by hand; a file added or renamed here must be
    // changed there too, or it stays behind.
    return {
        {DesktopFile::Folder::data, QStringLiteral("applications/") + xdgAppEntryName(), xdgEntryText(app)},
        {DesktopFile::Folder::data, QStringLiteral("applications/") + xdgWidgetEntryName(), xdgEntryText(widget)},
        {DesktopFile::Folder::config, QStringLiteral("autostart/") + xdgWidgetEntryName(), xdgEntryText(widgetAutostart)},
    };
}

QString XdgDesktopIntegration::path(const DesktopFile& file) const
{
    return (file.folder == DesktopFile::Folder::data ? m_folders.dataHome : m_folders.configHome) + QLatin1Char('/')
           + file.relativePath;
}

// The file's base name must equal the Icon key of the entries, by which desktops look it up in the
// icon theme.
QString XdgDesktopIntegration::iconPath() const
{
    return m_folders.dataHome + QStringLiteral("/icons/hicolor/") + QLatin1String(iconSize) + QStringLiteral("/apps/")
           + QLatin1String(applicationId) + QStringLiteral(".png");
}

QString XdgDesktopIntegration::mimeAppsPath() const
{
    return m_folders.configHome + QStringLiteral("/mimeapps.list");
}

QString XdgDesktopIntegration::launcherLinkPath() const
{
    return m_folders.dataHome + QLatin1Char('/') + QLatin1String(launcherLink);
}

// Gives the link's path, or an empty string when the link's own path is not plain (a home folder
// with a space, say) or the link cannot be made. install treats that as no failure: entries() then
// falls back to the quoted program path.
QString XdgDesktopIntegration::placeLauncherLink(const QString& program)
{
    const QString link = launcherLinkPath();
    if (!xdgIsPlainExecWord(link))
        return {};
    // The old link goes first because QFile::link does not replace an existing file; a repeated
    // install, perhaps from a moved bundle, would otherwise fail to point it at the new program.
    if (!xdgRemoveFile(link, nullptr) || !QDir().mkpath(QFileInfo(link).absolutePath())
        || !QFile::link(program, link))
        return {};
    return link;
}

// Stops at the first failure and leaves in place what was already written; running it again
// overwrites those files, and uninstall removes them. The link has to come first, as its path goes
// into the entry's text, and the handlers come after the entry they name.
bool XdgDesktopIntegration::install(const QString& bundlePath, QString* error)
{
    // Without the link the entry names the program itself, which the desktops' own launchers start.
    const QString launcher = placeLauncherLink(xdgApplicationProgram(bundlePath));
    const QList<DesktopFile> files = entries(bundlePath, error, launcher);
    if (files.isEmpty())
        return false;
    for (const DesktopFile& file : files)
        if (!writeUserDesktopFile(path(file), file.text, error))
            return false;
    // The icon may be absent: a bundle without one, or with one above the read limit, installs all
    // the same. Only a failure to write it counts.
    if (const auto icon = xdgReadBounded(bundlePath + QLatin1Char('/') + QLatin1String(bundleIcon))) {
        if (!writeUserDesktopFile(iconPath(), *icon, error))
            return false;
    }
    if (!setDefaultHandlers(urlSchemes(bundlePath), error))
        return false;
    // Comes last, once the MimeType keys it gathers are on disk.
    updateDesktopDatabase();
    return true;
}

// Carries on past failures and returns false if any step failed; `error` then holds the message of
// the last step that set it.
bool XdgDesktopIntegration::uninstall(QString* error)
{
    bool ok = true;
    const QList<DesktopFile> written{
        {DesktopFile::Folder::data, QStringLiteral("applications/") + xdgAppEntryName(), {}},
        {DesktopFile::Folder::data, QStringLiteral("applications/") + xdgWidgetEntryName(), {}},
        {DesktopFile::Folder::config, QStringLiteral("autostart/") + xdgWidgetEntryName(), {}},
    };
    // The removal stands on the left of && so that it runs even when `ok` is already false; the
    // other way round, the first failure would skip every later file.
    for (const DesktopFile& file : written)
        ok = xdgRemoveFile(path(file), error) && ok;
    ok = xdgRemoveFile(iconPath(), error) && ok;
    ok = xdgRemoveFile(launcherLinkPath(), error) && ok;
    // rmdir takes away an empty folder only, so the result is not looked at: a folder that holds
    // something else stays.
    QDir().rmdir(QFileInfo(launcherLinkPath()).absolutePath());
    // The session's services of the application (XdgLoginItems) start nothing once it is gone.
    const QDir autostart(m_folders.configHome + QStringLiteral("/autostart"));
    // QDir::System makes the listing include links whose target no longer exists, which
    // QDir::Files alone leaves out.
    for (const QString& entry :
         autostart.entryList({QLatin1String(applicationId) + QStringLiteral(".*.desktop")}, QDir::Files | QDir::System))
        ok = xdgRemoveFile(autostart.filePath(entry), error) && ok;
    // Nor do their units of the user's systemd (UserSystemdServices), with the links that enable them:
    // what the user's manager did not take away itself.
    const QString units = m_folders.configHome + QStringLiteral("/systemd/user");
    const QStringList ours{QLatin1String(applicationId) + QStringLiteral(".*.service")};
    // The units' own folder and each *.wants folder beside it are searched with the same name
    // pattern, as enabling a unit puts a link of the same name into a wants folder.
    QStringList folders{units};
    for (const QString& wants : QDir(units).entryList({QStringLiteral("*.wants")}, QDir::Dirs | QDir::NoDotAndDotDot))
        folders << units + QLatin1Char('/') + wants;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& entry : dir.entryList(ours, QDir::Files | QDir::System))
            ok = xdgRemoveFile(dir.filePath(entry), error) && ok;
    }
    ok = removeDefaultHandlers(error) && ok;
    updateDesktopDatabase();
    return ok;
}

// The main entry alone decides. A missing icon, widget entry or handler line does not show here.
bool XdgDesktopIntegration::isInstalled() const
{
    return QFileInfo(m_folders.dataHome + QStringLiteral("/applications/") + xdgAppEntryName()).isFile();
}

// Reads back what setDefaultHandlers wrote: a line x-scheme-handler/foo=ours;other.desktop; gives
// "foo" when ours is this application's entry, but gives nothing when other.desktop stands first.
QStringList XdgDesktopIntegration::defaultHandlerSchemes() const
{
    QStringList schemes;
    const auto bytes = xdgReadBounded(mimeAppsPath());
    if (!bytes)
        return schemes;
    bool inDefaults = false;
    for (const QString& raw : QString::fromUtf8(*bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inDefaults = line == xdgDefaultGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inDefaults || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QStringList handlers = line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // The first installed handler decides; ours is written first.
        if (xdgIsSchemeKey(key) && !handlers.isEmpty() && handlers.first().trimmed() == xdgAppEntryName())
            schemes << key.mid(int(qstrlen("x-scheme-handler/")));
    }
    return schemes;
}

// mimeapps.list is edited in place rather than through `xdg-mime default`: that tool picks its file
// and its method by the desktop it detects, and cannot take a registration back. Here only the lines
// for the application's schemes are written, and uninstall removes only the application's own name
// from the lines that list it, leaving every other program's line as it was.
bool XdgDesktopIntegration::setDefaultHandlers(const QStringList& schemes, QString* error)
{
    if (schemes.isEmpty())
        return true;
    const QString file = mimeAppsPath();
    QStringList lines;
    // A missing file is normal and starts from no lines, while one that exists but cannot be read
    // ends the method, since writing then would lose everybody else's associations.
    if (QFileInfo::exists(file)) {
        const auto bytes = xdgReadBounded(file);
        if (!bytes) {
            if (error)
                *error = QStringLiteral("cannot read %1").arg(file);
            return false;
        }
        lines = QString::fromUtf8(*bytes).split(QLatin1Char('\n'));
        // Splitting text that ends in a newline leaves an empty last item. It is dropped because
        // the write at the end adds a newline again; kept, the file would grow by a blank line
        // with each install.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    // Keys still to be written. The scan below takes out those it finds in the group, and what is
    // left is added as new lines.
    QStringList pending;
    for (const QString& scheme : schemes)
        pending << QStringLiteral("x-scheme-handler/") + scheme;
    const QString value = xdgAppEntryName() + QLatin1Char(';');

    // Header index of the first default group, or -1 until it is found. groupEnd is the index
    // after the group; while it equals the number of lines, no later header has been seen.
    qsizetype groupStart = -1;
    qsizetype groupEnd = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            if (groupStart >= 0 && groupEnd == lines.size())
                groupEnd = i;
            if (line == xdgDefaultGroup && groupStart < 0)
                groupStart = i;
            continue;
        }
        if (groupStart < 0 || groupEnd != lines.size())
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? QString() : line.left(equals).trimmed();
        // Lines without an equals sign have an empty key, which `pending` never holds. With ours
        // as the application's entry, x-scheme-handler/foo=a.desktop;ours; becomes
        // x-scheme-handler/foo=ours;a.desktop;, so a second install changes nothing more.
        if (pending.contains(key)) {
            // First in the list, before the handlers named there already, which take over again when
            // the application's name is taken out.
            QStringList handlers;
            for (const QString& handler : line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (handler.trimmed() != xdgAppEntryName())
                    handlers << handler.trimmed();
            handlers.prepend(xdgAppEntryName());
            lines[i] = key + QLatin1Char('=') + handlers.join(QLatin1Char(';')) + QLatin1Char(';');
            pending.removeAll(key);
        }
    }
    if (groupStart < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << xdgDefaultGroup;
        groupStart = lines.size() - 1;
        groupEnd = lines.size();
    }
    // New keys go at the group's end, before its trailing blank lines.
    qsizetype at = groupEnd;
    // With the group's header at 0, one key at 1, a blank line at 2 and the next header at 3, `at`
    // goes from 3 to 2 and the new key lands before the blank line. The bound keeps it below the
    // header when the group is empty.
    while (at > groupStart + 1 && at - 1 < lines.size() && lines[at - 1].trimmed().isEmpty())
        --at;
    // Moving `at` along with each insertion keeps the new keys in the order of the schemes.
    for (const QString& key : pending)
        lines.insert(at++, key + QLatin1Char('=') + value);
    return writeUserDesktopFile(file, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), error);
}

// Undoes setDefaultHandlers for every scheme key that names the application, not just the bundle's
// present schemes, so it needs no bundle. The file is written only when a line has changed.
bool XdgDesktopIntegration::removeDefaultHandlers(QString* error)
{
    const QString file = mimeAppsPath();
    if (!QFileInfo::exists(file))
        return true;
    const auto bytes = xdgReadBounded(file);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(file);
        return false;
    }
    const QString ours = xdgAppEntryName();
    QStringList lines = QString::fromUtf8(*bytes).split(QLatin1Char('\n'));
    // Remembered so that a file without a final newline is written back without one.
    const bool endsWithNewline = !lines.isEmpty() && lines.last().isEmpty();
    if (endsWithNewline)
        lines.removeLast();

    // Lines of the two groups that name the application lose its name, and go when nothing is left; a
    // group left empty by that goes too.
    QStringList kept;
    // Index in `kept`, not in `lines`, of the current group's header, or -1 outside the two
    // groups.
    qsizetype header = -1;
    bool inGroup = false;
    bool removedInGroup = false;
    bool changed = false;
    // Runs before the next header is added to `kept`, so everything from `header` to the end
    // belongs to the group being closed. A group that was empty beforehand stays, because
    // removedInGroup is false for it; a comment line also keeps its group.
    auto closeGroup = [&] {
        if (header < 0 || !removedInGroup)
            return;
        bool empty = true;
        for (qsizetype i = header + 1; i < kept.size(); ++i)
            empty = empty && kept[i].trimmed().isEmpty();
        if (empty)
            kept.erase(kept.begin() + header, kept.end());
    };
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            closeGroup();
            inGroup = line == xdgDefaultGroup || line == xdgAddedGroup;
            header = inGroup ? kept.size() : -1;
            removedInGroup = false;
            kept << raw;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inGroup && equals > 0 && xdgIsSchemeKey(line.left(equals).trimmed())) {
            QStringList handlers = line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            // For a.desktop as the other handler, foo=ours;a.desktop; keeps foo=a.desktop; while
            // foo=ours; loses its whole line.
            if (handlers.removeAll(ours) > 0) {
                changed = true;
                removedInGroup = true;
                if (!handlers.isEmpty())
                    kept << line.left(equals).trimmed() + QLatin1Char('=') + handlers.join(QLatin1Char(';')) + QLatin1Char(';');
                continue;
            }
        }
        kept << raw;
    }
    // The last group has no header after it to close it.
    closeGroup();
    if (!changed)
        return true;
    bool blank = true;
    for (const QString& line : kept)
        blank = blank && line.trimmed().isEmpty();
    // Nothing but blank lines left means the file held only this application's lines, so it is
    // deleted rather than left empty.
    if (blank)
        return xdgRemoveFile(file, error);
    return writeUserDesktopFile(file, (kept.join(QLatin1Char('\n')) + (endsWithNewline ? QStringLiteral("\n") : QString())).toUtf8(),
                        error);
}

// Best effort: without a runner or the tool nothing is done, and the outcome of the run is not
// passed on, so install and uninstall do not fail over it.
void XdgDesktopIntegration::updateDesktopDatabase()
{
    if (!m_runner)
        return;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (tool.isEmpty())
        return;
    m_runner->run(tool, {QStringLiteral("--quiet"), m_folders.dataHome + QStringLiteral("/applications")});
}

XdgLoginItems::XdgLoginItems(QString bundlePath, XdgFolders folders)
    : m_bundlePath(std::move(bundlePath))
    , m_folders(std::move(folders))
{
}

// The six characters of ".plist" are cut, so a job file "x.plist" and an identifier "x" both give
// autostart/x.desktop. uninstall finds these files by the application identifier and a dot at the
// start of the name.
QString XdgLoginItems::autostartPath(const QString& name) const
{
    QString base = name;
    if (base.endsWith(QLatin1String(".plist")))
        base.chop(6);
    return m_folders.configHome + QStringLiteral("/autostart/") + base + QStringLiteral(".desktop");
}

QStringList XdgLoginItems::command(ServiceKind kind, const QString& name) const
{
    return sessionServiceCommand(m_bundlePath, kind, name);
}

// Finds the program and arguments of a service inside the bundle; an empty list means that the
// bundle has no such service, and daemons always get one. Whether the program file exists is not
// checked.
QStringList sessionServiceCommand(const QString& bundlePath, ServiceKind kind, const QString& name)
{
    // The name becomes part of file paths, here and in autostartPath, so a slash or a leading dot
    // is refused to keep it a single name within its folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    const QString library = bundlePath + QStringLiteral("/Contents/Library/");
    if (kind == ServiceKind::loginItem) {
        const QDir items(library + QStringLiteral("LoginItems"));
        // A login item is known by the identifier in its Info.plist, not by its folder's name, so
        // each application folder has to be read until one matches.
        for (const QString& app : items.entryList({QStringLiteral("*.app")}, QDir::Dirs)) {
            const auto info = xdgReadPlist(items.filePath(app) + QStringLiteral("/Contents/Info.plist"));
            if (!info || info->value(QStringLiteral("CFBundleIdentifier")).toString() != name)
                continue;
            const QString executable = info->value(QStringLiteral("CFBundleExecutable")).toString();
            if (executable.isEmpty() || executable.contains(QLatin1Char('/')) || executable.startsWith(QLatin1Char('.')))
                return {};
            return {items.filePath(app) + QStringLiteral("/Contents/MacOS/") + executable};
        }
        return {};
    }
    if (kind == ServiceKind::agent) {
        const auto job = xdgReadPlist(library + QStringLiteral("LaunchAgents/") + name);
        if (!job)
            return {};
        // Paths in the job are the bundle's: relative ones are taken from the bundle's folder.
        QStringList arguments;
        for (const QVariant& argument : job->value(QStringLiteral("ProgramArguments")).toList())
            arguments << argument.toString();
        const QString program = job->value(QStringLiteral("BundleProgram")).toString();
        // BundleProgram counts only when ProgramArguments is absent or empty.
        if (arguments.isEmpty() && !program.isEmpty())
            arguments << program;
        if (arguments.isEmpty() || arguments.first().isEmpty())
            return {};
        // Cleaning moves any climb out of the bundle to the front, where the next test sees it:
        // "a/../../b" becomes "../b" and is refused, while "./Contents/MacOS/tool" becomes
        // "Contents/MacOS/tool" and is put below the bundle's folder.
        const QString first = QDir::cleanPath(arguments.first());
        if (QDir::isAbsolutePath(first) || first.startsWith(QLatin1String("..")))
            return {};
        arguments[0] = bundlePath + QLatin1Char('/') + first;
        return arguments;
    }
    return {};
}

// Empty bytes mean failure, with the reason in `error`. The entry is hidden from menus, as it is
// there only for the session to start.
QByteArray XdgLoginItems::autostartEntry(ServiceKind kind, const QString& name, QString* error) const
{
    const QStringList program = command(kind, name);
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 is not in the application bundle").arg(name);
        return {};
    }
    const QString exec = xdgExec(program, error);
    if (exec.isEmpty())
        return {};
    return xdgEntryText({
        {QStringLiteral("Type"), QStringLiteral("Application")},
        {QStringLiteral("Version"), QStringLiteral("1.4")},
        {QStringLiteral("Name"), kind == ServiceKind::agent ? QStringLiteral("Vesk Redav")
                                                            : QStringLiteral("Vesk Redav Helper")},
        {QStringLiteral("Exec"), exec},
        {QStringLiteral("Terminal"), QStringLiteral("false")},
        {QStringLiteral("NoDisplay"), QStringLiteral("true")},
    });
}

// The bundle is asked before the autostart folder, so a service that the bundle lacks is notFound
// even if an entry for it lies there.
ServiceStatus XdgLoginItems::status(ServiceKind kind, const QString& name) const
{
    if (kind == ServiceKind::daemon || command(kind, name).isEmpty())
        return ServiceStatus::notFound;
    return QFileInfo(autostartPath(name)).isFile() ? ServiceStatus::enabled : ServiceStatus::notRegistered;
}

bool XdgLoginItems::registerService(ServiceKind kind, const QString& name, QString* error)
{
    if (kind == ServiceKind::daemon) {
        if (error)
            *error = QStringLiteral("a daemon is not started by the session");
        return false;
    }
    const QByteArray entry = autostartEntry(kind, name, error);
    // An empty entry must not reach the write, which would otherwise leave an empty file that
    // status() reports as enabled.
    return !entry.isEmpty() && writeUserDesktopFile(autostartPath(name), entry, error);
}

bool XdgLoginItems::unregisterService(ServiceKind kind, const QString& name, QString* error)
{
    if (kind == ServiceKind::daemon || command(kind, name).isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 is not in the application bundle").arg(name);
        return false;
    }
    // A service known to the bundle but never registered also gives true, as a missing file counts
    // as removed.
    return xdgRemoveFile(autostartPath(name), error);
}

} // namespace platform
