/*
 * Turns application folders into a sorted list of the programs a desktop may show, parsing each
 * file with GLib. Both single-file readers go through loadApplication, which gives an owned GLib
 * handle or null, and then entryOf, which copies the values out, so a returned entry does not
 * depend on the handle. They differ in what they reject around those two steps. The folder scan
 * builds on the stricter reader and settles which file wins when several share an identifier.
 */
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <glib.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

constexpr const char* entryGroup = "Desktop Entry";

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

// A missing or undecodable key gives nullopt, while a key written with no value gives an empty
// string. GLib hands over the buffer, so it is freed once QString has its own copy.
std::optional<QString> stringOf(GKeyFile* file, const char* key)
{
    gchar* value = g_key_file_get_string(file, entryGroup, key, nullptr);
    if (!value)
        return std::nullopt;
    QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

// For "pt_BR" GLib tries Name[pt_BR], then Name[pt], then plain Name. An empty language is passed
// as null, which makes GLib use the process's own locale.
QString localeStringOf(GKeyFile* file, const char* key, const QString& language)
{
    const QByteArray locale = language.toUtf8();
    gchar* value = g_key_file_get_locale_string(file, entryGroup, key, locale.isEmpty() ? nullptr : locale.constData(),
                                                nullptr);
    if (!value)
        return {};
    QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

// A value of "a;; b;" gives "a" and "b". For a missing key `values` stays null: the loop is
// skipped and g_strfreev accepts the null.
QStringList listOf(GKeyFile* file, const char* key)
{
    gsize length = 0;
    gchar** values = g_key_file_get_string_list(file, entryGroup, key, &length, nullptr);
    QStringList list;
    for (gsize i = 0; values && i < length; ++i) {
        const QString item = QString::fromUtf8(values[i]).trimmed();
        if (!item.isEmpty())
            list << item;
    }
    g_strfreev(values);
    return list;
}

// A missing key and a malformed value both set the error and count as false, so an entry that says
// nothing about Hidden is not hidden.
bool booleanOf(GKeyFile* file, const char* key)
{
    GError* error = nullptr;
    const gboolean value = g_key_file_get_boolean(file, entryGroup, key, &error);
    if (error) {
        g_error_free(error);
        return false;
    }
    return value;
}

// An absolute path is checked directly and must be an executable file, not a folder; a bare name
// is searched for in PATH.
bool programOnPath(const QString& program)
{
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// False when either list is empty. With no current desktop, an entry with OnlyShowIn is therefore
// rejected, while NotShowIn rejects nothing.
bool intersects(const QStringList& a, const QStringList& b)
{
    return std::any_of(a.cbegin(), a.cend(), [&b](const QString& item) { return b.contains(item, Qt::CaseInsensitive); });
}

} // namespace

QStringList desktopApplicationFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QStringList currentDesktops()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

namespace {

// An application's entry, loaded; nothing when the file cannot be read or is not an application.
KeyFile loadApplication(const QString& path)
{
    // Every translation is kept: the names are asked for in the application's language, not the process's.
    KeyFile file(g_key_file_new());
    const QByteArray localPath = QFile::encodeName(path);
    if (!g_key_file_load_from_file(file.get(), localPath.constData(), G_KEY_FILE_KEEP_TRANSLATIONS, nullptr))
        return nullptr;
    // An entry without Type holds nullopt here, which compares unequal to the text, so it is
    // rejected too.
    if (stringOf(file.get(), "Type") != QStringLiteral("Application"))
        return nullptr;
    return file;
}

// The fields of a loaded entry; an empty name when it has none.
DesktopEntry entryOf(GKeyFile* file, const QString& path, const QString& id, const QString& language)
{
    DesktopEntry entry;
    entry.id = id;
    entry.path = path;
    entry.name = localeStringOf(file, "Name", language);
    entry.exec = stringOf(file, "Exec").value_or(QString());
    entry.icon = localeStringOf(file, "Icon", language);
    entry.startupWMClass = stringOf(file, "StartupWMClass").value_or(QString());
    entry.terminal = booleanOf(file, "Terminal");
    entry.terminalEmulator = listOf(file, "Categories").contains(QStringLiteral("TerminalEmulator"));
    for (const QString& type : listOf(file, "MimeType")) {
        static const QString handler = QStringLiteral("x-scheme-handler/");
        // "x-scheme-handler/HTTPS" gives "https". The size test drops a type that ends right after
        // the slash, which would add an empty scheme.
        if (type.startsWith(handler, Qt::CaseInsensitive) && type.size() > handler.size()) {
            const QString scheme = type.mid(handler.size()).toLower();
            if (!entry.urlSchemes.contains(scheme))
                entry.urlSchemes << scheme;
        }
    }
    return entry;
}

} // namespace

std::optional<DesktopEntry> readDesktopEntry(const QString& path, const QString& id, const DesktopEntryRules& rules)
{
    const KeyFile file = loadApplication(path);
    if (!file)
        return std::nullopt;
    if (booleanOf(file.get(), "Hidden") || booleanOf(file.get(), "NoDisplay"))
        return std::nullopt;
    const QStringList onlyIn = listOf(file.get(), "OnlyShowIn");
    if (!onlyIn.isEmpty() && !intersects(onlyIn, rules.currentDesktops))
        return std::nullopt;
    if (intersects(listOf(file.get(), "NotShowIn"), rules.currentDesktops))
        return std::nullopt;
    if (const std::optional<QString> tryExec = stringOf(file.get(), "TryExec"); tryExec && !tryExec->isEmpty()) {
        // The caller's check replaces the PATH lookup entirely and receives TryExec as written,
        // absolute or not.
        const auto exists = rules.programExists ? rules.programExists : programOnPath;
        if (!exists(*tryExec))
            return std::nullopt;
    }

    DesktopEntry entry = entryOf(file.get(), path, id, rules.language);
    if (entry.name.isEmpty() || entry.exec.isEmpty())
        return std::nullopt;
    return entry;
}

std::optional<DesktopEntry> readDesktopEntryAsItStands(const QString& path, const QString& id, const QString& language)
{
    const KeyFile file = loadApplication(path);
    if (!file)
        return std::nullopt;
    DesktopEntry entry = entryOf(file.get(), path, id, language);
    if (entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

QList<DesktopEntry> readDesktopEntries(const QStringList& folders, const DesktopEntryRules& rules)
{
    // The first folder that has an id decides it, whatever it says.
    QHash<QString, std::optional<DesktopEntry>> byId;
    for (const QString& folder : folders) {
        const QDir root(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths << it.next();
        // Directory iteration has no fixed order. Sorting makes the winner predictable when
        // "a-b.desktop" and "a/b.desktop" in one folder both give the id "a-b": "-" sorts before
        // "/", so the first one is kept.
        paths.sort();
        for (const QString& path : std::as_const(paths)) {
            QString id = root.relativeFilePath(path);
            // "kde/kate.desktop" becomes "kde/kate", then "kde-kate".
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (id.isEmpty() || byId.contains(id))
                continue;
            // A rejected entry is stored as nullopt on purpose: it claims the id, so a later
            // folder cannot bring the application back.
            byId.insert(id, readDesktopEntry(path, id, rules));
        }
    }
    QList<DesktopEntry> entries;
    entries.reserve(byId.size());
    for (const std::optional<DesktopEntry>& entry : std::as_const(byId)) {
        if (entry)
            entries << *entry;
    }
    // Hash iteration order is arbitrary. The ids are unique keys, so this comparison gives one
    // definite order.
    std::sort(entries.begin(), entries.end(), [](const DesktopEntry& a, const DesktopEntry& b) { return a.id < b.id; });
    return entries;
}

} // namespace platform
