/*
 * Builds one list of applications from three sources: ".app" bundles under the search roots,
 * entries handed over by a desktop source, and programs the workspace reports as running. The
 * first request for the list reads it; after that refresh, set off by watched folders that have
 * gone quiet, replaces it, and launch notices add to it. Names, icons and the lookup by identifier
 * come from that list, with the workspace as fallback for identifiers it lacks. The browser
 * questions keep caches of their own. The desktop source has to be set before the first read to be
 * part of it, because setting it later does not read the list again.
 */
#include "blocking/InstalledApps.h"

#include "blocking/AppIconImage.h"

#include "platform/Clock.h"
#include "platform/DesktopEntries.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"
#include "platform/Workspace.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Hands out a reference, so that shared and setShared work on the same pointer. The pointer does
// not own the instance: replacing it deletes nothing.
InstalledApps*& sharedInstalledApps()
{
    static InstalledApps* instance = nullptr;
    return instance;
}

// The file name of the program an entry's Exec line starts (after "env" and its settings), as the
// workspace reads it; empty when there is none.
QString execProgramName(const QString& exec)
{
    const QStringList words = exec.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    qsizetype i = 0;
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        i = 1;
        // Skips settings and options alike: in "env LANG=C -i /usr/bin/gimp %U" the index moves
        // from 1 to 3 and the result is "gimp".
        while (i < words.size() && (words[i].contains(QLatin1Char('=')) || words[i].startsWith(QLatin1Char('-'))))
            ++i;
    }
    // Reached for an empty line and for "env" with nothing but settings after it.
    if (i >= words.size())
        return {};
    QString program = words[i];
    // The quotes go before the folder is cut off; otherwise "/usr/bin/vlc" written in quotes would
    // keep the closing one in its file name.
    program.remove(QLatin1Char('"'));
    program.remove(QLatin1Char('\''));
    return QFileInfo(program).fileName();
}

// By name, case-insensitively in the user's locale; equal names keep their order.
void sortByName(QList<MacInstalledApp>& apps)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(), [&collator](const MacInstalledApp& a, const MacInstalledApp& b) {
        return collator.compare(a.name, b.name) < 0;
    });
}

// A bundle's entry: its name ends in ".app" exactly (letter case included) after some other name.
bool isAppBundleName(const QString& fileName)
{
    return fileName.size() > 4 && fileName.endsWith(QLatin1String(".app"), Qt::CaseSensitive);
}

// Visits the ".app" entries of a folder in name order, and of its sub-folders when it is recursive
// (one level only; never inside a bundle). A folder that cannot be listed gives nothing.
void walkFolder(const QString& folder, bool recursive, const std::function<void(const QString&)>& visit)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // The name order is more than cosmetic: scan keeps the first bundle it meets with a given
    // identifier, so this decides which of two copies in a folder is listed.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // The bundle test comes first, so a folder ending in ".app" is handed over and not
        // entered. A link to a bundle is visited too, while a link to a plain folder is not
        // followed.
        if (isAppBundleName(entry.fileName()))
            visit(entry.absoluteFilePath());
        else if (recursive && entry.isDir() && !entry.isSymLink())
            walkFolder(entry.absoluteFilePath(), false, visit);
    }
}

// Roots are walked in the order given, which lets a copy in an earlier root win over one in a
// later root.
void walkRoots(const QList<InstalledApps::SearchRoot>& roots, const std::function<void(const QString&)>& visit)
{
    for (const InstalledApps::SearchRoot& root : roots)
        walkFolder(root.path, root.recursive, visit);
}

std::optional<QVariantMap> readPropertyListFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QVariant> value = platform::plist::parse(file.readAll());
    // A file that parses to something other than a dictionary counts as unreadable, so callers can
    // look up keys without checking the type.
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

// The text form of a strings table: `"key" = "value";` entries (keys and values quoted, or bare words),
// with C comments. Any fault discards the whole table, as the system does.
class StringsTableReader {
public:
    explicit StringsTableReader(QString text) : m_text(std::move(text)) {}

    std::optional<QVariantMap> read()
    {
        QVariantMap table;
        while (true) {
            if (!skipSpaceAndComments())
                return std::nullopt;
            // The text may end only here, between two entries; ending anywhere inside one is a
            // fault.
            if (atEnd())
                return table;
            std::optional<QString> key = readString();
            if (!key || !skipSpaceAndComments())
                return std::nullopt;
            QString value = *key; // `"key";` stands for `"key" = "key";`
            if (peek() == QLatin1Char('=')) {
                ++m_pos;
                if (!skipSpaceAndComments())
                    return std::nullopt;
                std::optional<QString> text = readString();
                if (!text || !skipSpaceAndComments())
                    return std::nullopt;
                value = *text;
            }
            // The semicolon is required after the last entry as well.
            if (peek() != QLatin1Char(';'))
                return std::nullopt;
            ++m_pos;
            // A key that occurs twice keeps its later value.
            table.insert(*key, value);
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end this gives a null character, which matches none of the punctuation the callers
    // look for, so they can compare without a check of their own.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    // False on a comment that never ends.
    bool skipSpaceAndComments()
    {
        while (!atEnd()) {
            const QChar c = peek();
            if (c.isSpace()) {
                ++m_pos;
            } else if (m_text.mid(m_pos, 2) == QLatin1String("/*")) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
                if (end < 0)
                    return false;
                m_pos = end + 2;
            } else if (m_text.mid(m_pos, 2) == QLatin1String("//")) {
                const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos);
                // A line comment on the last line may lack its line break; it then runs to the end
                // of the text.
                m_pos = end < 0 ? m_text.size() : end + 1;
            } else {
                return true;
            }
        }
        return true;
    }

    static int hexDigit(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    }

    static bool isBareWordCharacter(QChar c)
    {
        // The slash and the colon belong to a bare word, so "//" inside one is text. It starts a
        // comment only where a new token could begin.
        return c.isLetterOrNumber() || QStringLiteral("_$+/:.-").contains(c);
    }

    std::optional<QString> readString()
    {
        if (peek() != QLatin1Char('"')) {
            const qsizetype start = m_pos;
            while (!atEnd() && isBareWordCharacter(peek()))
                ++m_pos;
            // A bare word needs at least one character, which is how stray punctuation is refused
            // where a key or value should stand. A quoted text may be empty.
            if (m_pos == start)
                return std::nullopt;
            return m_text.mid(start, m_pos - start);
        }
        ++m_pos;
        QString out;
        while (!atEnd()) {
            // Steps past the character as it reads it, so the branches below already stand on the
            // next one. Line breaks inside the quotes are kept as they are.
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('"'))
                return out;
            if (c != QLatin1Char('\\')) {
                out.append(c);
                continue;
            }
            if (atEnd())
                return std::nullopt;
            const QChar e = m_text.at(m_pos++);
            switch (e.unicode()) {
            case 'n': out.append(QLatin1Char('\n')); break;
            case 't': out.append(QLatin1Char('\t')); break;
            case 'r': out.append(QLatin1Char('\r')); break;
            case 'a': out.append(QChar(0x07)); break;
            case 'b': out.append(QChar(0x08)); break;
            case 'f': out.append(QChar(0x0C)); break;
            case 'v': out.append(QChar(0x0B)); break;
            case 'U':
            case 'u': {
                uint code = 0;
                for (int digits = 0; digits < 4; ++digits) {
                    const int value = atEnd() ? -1 : hexDigit(m_text.at(m_pos));
                    if (value < 0)
                        return std::nullopt;
                    code = code * 16 + uint(value);
                    ++m_pos;
                }
                out.append(QChar(char16_t(code)));
                break;
            }
            default:
                if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                    // One to three octal digits: "\101" runs through 1, 8 and 65, the letter "A".
                    // A digit above 7 ends the number and is read as ordinary text.
                    uint code = e.unicode() - '0';
                    for (int digits = 1; digits < 3 && !atEnd() && peek() >= QLatin1Char('0') && peek() <= QLatin1Char('7');
                         ++digits)
                        code = code * 8 + (m_text.at(m_pos++).unicode() - '0');
                    out.append(QChar(char16_t(code)));
                } else {
                    out.append(e); // \" \\ \' and any other character stand for themselves
                }
            }
        }
        return std::nullopt; // no closing quote
    }

    QString m_text;
    qsizetype m_pos = 0;
};

// A localised "InfoPlist.strings": a property list (as the build tools usually write it) or the text
// form, in UTF-16 with a byte-order mark or in UTF-8.
std::optional<QVariantMap> readStringsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The property list is tried first. Bytes that parse to something other than a dictionary
    // still get a chance as the text form below.
    if (const std::optional<QVariant> plist = platform::plist::parse(bytes)) {
        if (plist->typeId() == QMetaType::QVariantMap)
            return plist->toMap();
    }
    // UTF-16 is recognised by its byte-order mark alone; without one the bytes are taken as UTF-8.
    QStringDecoder decoder = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
                                 ? QStringDecoder(QStringDecoder::Utf16, QStringDecoder::Flag::Stateless)
                                 : QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when the result is turned into a QString, so the type has to be
    // written out here: hasError tells something only after that.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // A mark left at the front is neither blank nor part of a word, so the reader would refuse the
    // first key and with it the whole table.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return StringsTableReader(text).read();
}

QVariantMap readLocalizedInfo(const QString& bundlePath, const QVariantMap& info)
{
    QStringList languages;
    // Each language is tried in three spellings, since folder names differ: "pt-BR" gives "pt-BR",
    // "pt_BR" and "pt". The bundle's own region and English follow, so they count only when no
    // language of the user has a table.
    for (const QString& language : QLocale().uiLanguages()) {
        languages << language << QString(language).replace(QLatin1Char('-'), QLatin1Char('_'))
                  << language.section(QLatin1Char('-'), 0, 0);
    }
    const QVariant region = info.value(QStringLiteral("CFBundleDevelopmentRegion"));
    if (region.typeId() == QMetaType::QString)
        languages << region.toString();
    languages << QStringLiteral("en") << QStringLiteral("English");

    const QString resources = bundlePath + QStringLiteral("/Contents/Resources");
    for (const QString& language : std::as_const(languages)) {
        // The region is text out of the bundle, so a name with a slash or a leading dot is passed
        // over: joined into the path it could lead away from the language folders.
        if (language.isEmpty() || language.contains(QLatin1Char('/')) || language.startsWith(QLatin1Char('.')))
            continue;
        const QString strings = resources + QLatin1Char('/') + language + QStringLiteral(".lproj/InfoPlist.strings");
        if (!QFileInfo(strings).isFile())
            continue;
        // The first table that reads is used whole. Tables are not merged, and a faulty one gives
        // way to the next language.
        if (std::optional<QVariantMap> table = readStringsFile(strings))
            return *table;
    }
    return {};
}

// The name a bundle is shown by: the first of the four name entries present, when it is text;
// otherwise the bundle's file name without its extension.
QString displayName(const AppBundle& bundle)
{
    const QString displayNameKey = QStringLiteral("CFBundleDisplayName");
    const QString nameKey = QStringLiteral("CFBundleName");
    const std::pair<const QVariantMap*, const QString*> sources[] = {
        {&bundle.localizedInfoDictionary(), &displayNameKey},
        {&bundle.localizedInfoDictionary(), &nameKey},
        {&bundle.infoDictionary(), &displayNameKey},
        {&bundle.infoDictionary(), &nameKey},
    };
    for (const auto& [dictionary, key] : sources) {
        const auto found = dictionary->constFind(*key);
        if (found == dictionary->constEnd())
            continue;
        if (found->typeId() == QMetaType::QString)
            return found->toString();
        // An entry that is present but not text ends the search: with a number as the localised
        // display name, a proper CFBundleName further down is not looked at.
        break;
    }
    // Only the last extension is cut, so "Foo 1.2.app" is shown as "Foo 1.2".
    return QFileInfo(bundle.path()).completeBaseName();
}

} // namespace

// MARK: - AppBundle

std::optional<AppBundle> AppBundle::open(const QString& bundlePath)
{
    // Made absolute and tidied once here, because the paths to the property list, the resources
    // and the icon are all joined onto it.
    const QString path = QDir::cleanPath(QFileInfo(bundlePath).absoluteFilePath());
    if (!QFileInfo(path).isDir())
        return std::nullopt;
    AppBundle bundle;
    bundle.m_path = path;
    // A missing or unreadable Info.plist does not stop the bundle from opening. It then has no
    // identifier, and scan leaves it out for that reason.
    bundle.m_info = readPropertyListFile(path + QStringLiteral("/Contents/Info.plist")).value_or(QVariantMap());
    // Has to follow the line above, since the development region is looked up in m_info.
    bundle.m_localizedInfo = readLocalizedInfo(path, bundle.m_info);
    return bundle;
}

std::optional<QString> AppBundle::bundleIdentifier() const
{
    const QVariant value = m_info.value(QStringLiteral("CFBundleIdentifier"));
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> AppBundle::iconPath() const
{
    const QVariant value = m_info.value(QStringLiteral("CFBundleIconFile"));
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    const QString resources = m_path + QStringLiteral("/Contents/Resources");
    const QString named = QDir::cleanPath(resources + QLatin1Char('/') + value.toString());
    // The icon name may contain "..", so the tidied path is checked against the resources folder.
    // A name such as "." that comes down to the folder itself is refused too.
    if (named == QDir::cleanPath(resources) || !platform::isPathInside(named, resources))
        return std::nullopt;
    QStringList candidates{named};
    // "AppIcon" is tried as it stands and then as "AppIcon.icns"; a name that brings an extension
    // is tried only as written.
    if (QFileInfo(named).suffix().isEmpty())
        candidates << named + QStringLiteral(".icns");
    for (const QString& candidate : std::as_const(candidates)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return std::nullopt;
}

QSet<QString> AppBundle::urlSchemes() const
{
    QSet<QString> schemes;
    // Values of another type turn into empty lists and maps, so a malformed declaration adds no
    // scheme and raises no error.
    for (const QVariant& type : m_info.value(QStringLiteral("CFBundleURLTypes")).toList()) {
        for (const QVariant& scheme : type.toMap().value(QStringLiteral("CFBundleURLSchemes")).toList()) {
            if (scheme.typeId() == QMetaType::QString)
                schemes.insert(scheme.toString().toLower());
        }
    }
    return schemes;
}

// MARK: - InstalledApps

InstalledApps::InstalledApps(QList<SearchRoot> roots, const platform::Workspace& workspace, const platform::Clock& clock,
                             QObject* parent)
    : QObject(parent)
    , m_roots(std::move(roots))
    , m_workspace(workspace)
    , m_clock(clock)
{
}

InstalledApps::~InstalledApps() = default;

InstalledApps* InstalledApps::shared()
{
    return sharedInstalledApps();
}

void InstalledApps::setShared(InstalledApps* instance)
{
    sharedInstalledApps() = instance;
}

QString InstalledApps::homeFolder(const platform::Paths& paths)
{
    // Goes up two levels when the preferences lie in "Library/Preferences":
    // "/Users/a/Library/Preferences" gives "/Users/a". With a layout that does not end that way,
    // the process's own home folder is used.
    const QFileInfo preferences(QDir::cleanPath(paths.preferences()));
    const QFileInfo library(preferences.absolutePath());
    if (preferences.fileName() == QLatin1String("Preferences") && library.fileName() == QLatin1String("Library"))
        return library.absolutePath();
    return QDir::homePath();
}

QList<InstalledApps::SearchRoot> InstalledApps::searchRoots(const platform::Paths& paths)
{
    // The order ranks the copies of an application, the shared folder first. Utilities needs its
    // own line because the system folder above it is not searched recursively.
    return {
        {paths.fixed(QStringLiteral("/Applications")), true},
        {homeFolder(paths) + QStringLiteral("/Applications"), true},
        {paths.fixed(QStringLiteral("/System/Applications")), false},
        {paths.fixed(QStringLiteral("/System/Applications/Utilities")), false},
    };
}

QList<MacInstalledApp> InstalledApps::scan(const QList<SearchRoot>& roots)
{
    QList<MacInstalledApp> apps;
    QSet<QString> seen;
    walkRoots(roots, [&](const QString& path) {
        const std::optional<AppBundle> bundle = AppBundle::open(path);
        if (!bundle)
            return;
        const std::optional<QString> identifier = bundle->bundleIdentifier();
        // A bundle without an identifier cannot be listed, as everything later is keyed by it. Of
        // several with the same one, the first found stays.
        if (!identifier || seen.contains(*identifier))
            return;
        seen.insert(*identifier);
        apps.append(MacInstalledApp{*identifier, displayName(*bundle), QUrl::fromLocalFile(bundle->path())});
    });

    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(), [&collator](const MacInstalledApp& a, const MacInstalledApp& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return apps;
}

QStringList InstalledApps::bundlesDeclaringScheme(const QList<SearchRoot>& roots, const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    QStringList paths;
    if (scheme.isEmpty())
        return paths;
    // Opens every bundle under the roots on each call and remembers nothing, so callers should not
    // ask often. Unlike scan, it returns each copy of an application that declares the scheme.
    walkRoots(roots, [&](const QString& path) {
        const std::optional<AppBundle> bundle = AppBundle::open(path);
        if (bundle && bundle->urlSchemes().contains(scheme))
            paths << bundle->path();
    });
    return paths;
}

namespace {

// Whether a desktop entry's Icon can be drawn: a file that is there, or a name to look up in the icon
// theme where it is drawn (appicon::url).
bool usableDesktopIcon(const QString& icon)
{
    return QDir::isAbsolutePath(icon) ? QFileInfo(icon).isFile() : appicon::isThemeName(icon);
}

// The bundles of a scan and the desktop's entries in one list sorted by name as scan sorts it; a
// bundle comes first when an entry has its identifier. `added` is told each entry taken.
QList<MacInstalledApp> mergedWithDesktop(QList<MacInstalledApp> bundles, const QList<platform::DesktopEntry>& entries,
                                         const std::function<void(const platform::DesktopEntry&)>& added = {})
{
    // Returning early without sorting relies on the bundles coming from scan, which has sorted
    // them already.
    if (entries.isEmpty())
        return bundles;
    QSet<QString> known;
    for (const MacInstalledApp& app : std::as_const(bundles))
        known.insert(app.bundleID);
    for (const platform::DesktopEntry& entry : entries) {
        if (known.contains(entry.id))
            continue;
        // Taken identifiers are added as well, so of two entries with the same one the first wins,
        // and `added` hears nothing of the second.
        known.insert(entry.id);
        bundles.append(MacInstalledApp{entry.id, entry.name, QUrl::fromLocalFile(entry.path)});
        if (added)
            added(entry);
    }
    sortByName(bundles);
    return bundles;
}

} // namespace

void InstalledApps::ensureScanned()
{
    if (m_scanned)
        return;
    // Set before the reading starts: should the desktop source ask for the list while it is being
    // read, it gets the unfinished one instead of starting the scan again without end.
    m_scanned = true;
    m_all = readList();
    for (const MacInstalledApp& app : std::as_const(m_all)) {
        if (!m_byID.contains(app.bundleID))
            m_byID.insert(app.bundleID, app);
    }
    // What runs already; later launches come through followWorkspace (the list never changes under a
    // caller that walks it).
    takeRunningPrograms();
}

// Rebuilds the icon and program tables as it goes but leaves m_all and m_byID to the caller, so
// that refresh can still compare the old list with the new one.
QList<MacInstalledApp> InstalledApps::readList()
{
    // Asked once, so that the list, the icons and the program names below are drawn from the same
    // set of entries.
    const QList<platform::DesktopEntry> entries = m_desktopSource ? m_desktopSource() : QList<platform::DesktopEntry>();
    m_desktopIcons.clear();
    // Only entries that made it into the list leave an icon here. One that lost to a bundle does
    // not, and the bundle keeps its own icon.
    QList<MacInstalledApp> apps = mergedWithDesktop(scan(m_roots), entries, [this](const platform::DesktopEntry& entry) {
        if (usableDesktopIcon(entry.icon))
            m_desktopIcons.insert(entry.id, entry.icon);
    });
    m_entryPrograms.clear();
    for (const platform::DesktopEntry& entry : entries) {
        // Window class and program name go into one set in lower case; describedByAnEntry lowers
        // its text to match.
        if (!entry.startupWMClass.isEmpty())
            m_entryPrograms.insert(entry.startupWMClass.toLower());
        if (const QString program = execProgramName(entry.exec); !program.isEmpty())
            m_entryPrograms.insert(program.toLower());
    }
    // The programs seen running without an entry, unless an application listed now has their
    // identifier or an entry listed now describes them (installed since they started).
    QSet<QString> listed;
    for (const MacInstalledApp& app : std::as_const(apps))
        listed.insert(app.bundleID);
    bool added = false;
    for (const MacInstalledApp& program : std::as_const(m_programs)) {
        // A program is left out of this list but stays in m_programs, so it shows up again at a
        // later reading if its entry is removed.
        if (!listed.contains(program.bundleID) && !describedByAnEntry(program.bundleID)) {
            apps.append(program);
            added = true;
        }
    }
    if (added)
        sortByName(apps);
    return apps;
}

// Adds running programs that nothing in the list accounts for, and tells whether there were any.
// It needs m_byID and m_entryPrograms filled for the current list, so it runs after both. Nothing
// here removes a program when it quits.
bool InstalledApps::takeRunningPrograms()
{
    QList<MacInstalledApp> found;
    for (const platform::RunningApplication& app : m_workspace.runningApplications()) {
        if (!app.bundleIdentifier || !platform::isProgramIdentifier(*app.bundleIdentifier))
            continue;
        const QString& id = *app.bundleIdentifier;
        // Looking through `found` as well keeps out a second process with the same identifier,
        // which m_byID does not know about yet.
        if (m_byID.contains(id) || describedByAnEntry(id)
            || std::any_of(found.cbegin(), found.cend(), [&](const MacInstalledApp& f) { return f.bundleID == id; }))
            continue;
        // Without a name of its own the program is shown by the part of its identifier that
        // follows the prefix.
        const QString name = app.localizedName.trimmed().isEmpty()
                                 ? id.mid(qsizetype(std::char_traits<char>::length(platform::programIdentifierPrefix)))
                                 : app.localizedName.trimmed();
        found.append(MacInstalledApp{id, name, QUrl()});
    }
    if (found.isEmpty())
        return false;
    for (const MacInstalledApp& program : std::as_const(found)) {
        m_programs.append(program);
        m_all.append(program);
        m_byID.insert(program.bundleID, program);
        // info may already have stored an answer for this identifier that came from the workspace;
        // dropping it lets the new list entry supply the name.
        m_cache.remove(program.bundleID);
    }
    sortByName(m_all);
    return true;
}

bool InstalledApps::describedByAnEntry(const QString& programID) const
{
    // Cuts off the prefix by length without looking at it, so the text passed in has to be a
    // program identifier. The callers here pass only identifiers that were checked before.
    const QString name = programID.mid(qsizetype(std::char_traits<char>::length(platform::programIdentifierPrefix)));
    return m_entryPrograms.contains(name.toLower());
}

void InstalledApps::refresh()
{
    // Before the first read there is nothing to bring up to date; whoever asks first gets a
    // current list anyway.
    if (!m_scanned)
        return;
    QList<MacInstalledApp> apps = readList();
    QHash<QString, MacInstalledApp> byID;
    for (const MacInstalledApp& app : std::as_const(apps)) {
        if (!byID.contains(app.bundleID))
            byID.insert(app.bundleID, app);
    }
    // Order counts as well as content, so a new sort position is a change. Icons take no part in
    // the comparison.
    const auto same = [](const QList<MacInstalledApp>& a, const QList<MacInstalledApp>& b) {
        return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const MacInstalledApp& x, const MacInstalledApp& y) {
            return x.bundleID == y.bundleID && x.name == y.name && x.url == y.url;
        });
    };
    // Worked out before the move below, which replaces the old list.
    const bool changed = !same(apps, m_all);
    m_all = std::move(apps);
    m_byID = std::move(byID);
    // An entry's name or icon may have changed with its file.
    m_cache.clear();
    // Runs once the new m_byID is in place, because it checks against it. Programs known from
    // before are already in the list, so it reports only those that are new.
    const bool programs = takeRunningPrograms();
    // Watches are renewed at each refresh, which brings in folders created since the last one.
    watchFolders();
    // Sent last, when list, lookup and cache agree, so that a receiver may read them straight
    // away.
    if (changed || programs)
        emit listChanged();
}

void InstalledApps::watchApplicationFolders(const QStringList& folders, platform::Clock& clock)
{
    m_watchedFolders = folders;
    for (const SearchRoot& root : m_roots)
        m_watchedFolders << root.path;
    m_settleClock = &clock;
    // Watcher and connection are made once; a second call only changes the folders and the clock.
    // The handler looks up m_settleClock when a change arrives, so the clock has to live as long
    // as changes can come in.
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
            // Each change starts the wait again: one reading once the folders are still.
            m_settle = m_settleClock->singleShot(folderSettleDelay, [this] {
                m_settle.reset();
                refresh();
            });
        });
    }
    watchFolders();
}

void InstalledApps::watchFolders()
{
    if (!m_watcher)
        return;
    QStringList wanted;
    for (const QString& folder : std::as_const(m_watchedFolders)) {
        // A folder that does not exist yet is passed over and gets its turn when a later refresh
        // comes through here.
        if (!QFileInfo(folder).isDir())
            continue;
        wanted << QDir::cleanPath(folder);
        // Entries in folders below ("kde4/…") count too; bundles are never looked inside.
        if (folder.endsWith(QLatin1String("/applications")) || folder.endsWith(QLatin1String("/applications/"))) {
            QDirIterator below(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (below.hasNext())
                wanted << QDir::cleanPath(below.next());
        }
    }
    const QStringList watched = m_watcher->directories();
    QStringList added;
    for (const QString& folder : std::as_const(wanted)) {
        // The first test keeps out folders watched already, the second those listed twice, such as
        // a sub-folder that was also named on its own. Folders no longer wanted stay watched, as
        // nothing here removes them.
        if (!watched.contains(folder) && !added.contains(folder))
            added << folder;
    }
    // Qt prints a warning when addPaths is given an empty list.
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

void InstalledApps::followWorkspace(platform::NotificationCenter& workspaceCenter)
{
    m_launches = std::make_unique<platform::ObserverToken>(workspaceCenter.addObserver(
        QString::fromLatin1(platform::workspace_notification::didLaunchApplication),
        [this](const platform::Notification&) {
            // Launches before the first read can be ignored, because that read takes in whatever
            // is running at the time.
            if (m_scanned && takeRunningPrograms())
                emit listChanged();
        }));
}

QList<MacInstalledApp> InstalledApps::freshList() const
{
    // Reads folders and entries anew and changes no member, so the shared list and its users are
    // not disturbed. Running programs without an entry are not included.
    return mergedWithDesktop(scan(m_roots), m_desktopSource ? m_desktopSource() : QList<platform::DesktopEntry>());
}

void InstalledApps::setDesktopApplications(DesktopApplications source)
{
    m_desktopSource = std::move(source);
}

const QList<MacInstalledApp>& InstalledApps::all()
{
    ensureScanned();
    // The reference leads into the member that refresh and later launches change, so a caller that
    // returns to the event loop in between should work on a copy.
    return m_all;
}

const QHash<QString, MacInstalledApp>& InstalledApps::byID()
{
    ensureScanned();
    return m_byID;
}

std::optional<InstalledApps::Info> InstalledApps::info(const QString& bundleID)
{
    // Looked up before the scan, so a known answer costs no reading. Failures are not stored: an
    // application that turns up later is found at the next question.
    if (const auto cached = m_cache.constFind(bundleID); cached != m_cache.constEnd())
        return *cached;
    ensureScanned();
    Info info;
    if (const auto scanned = m_byID.constFind(bundleID); scanned != m_byID.constEnd()) {
        info.name = scanned->name;
        // An icon from a desktop entry is a file path or theme name and is handed on as it is;
        // otherwise the path is taken for a bundle and searched for its icon.
        if (const auto icon = m_desktopIcons.constFind(bundleID); icon != m_desktopIcons.constEnd())
            info.icon = *icon;
        else if (const std::optional<AppBundle> bundle = AppBundle::open(scanned->url.toLocalFile()))
            info.icon = bundle->iconPath();
    } else {
        const std::optional<QString> path = m_workspace.urlForApplication(bundleID);
        if (!path)
            return std::nullopt;
        // The desktop's application installed after the scan: the workspace gives its entry's file.
        const std::optional<platform::DesktopEntry> entry =
            path->endsWith(QLatin1String(".desktop")) && QFileInfo(*path).isFile()
                ? platform::readDesktopEntryAsItStands(*path, bundleID, QLocale().name())
                : std::nullopt;
        if (entry) {
            info.name = entry->name;
            if (usableDesktopIcon(entry->icon))
                info.icon = entry->icon;
        } else {
            // The path is tidied first because a trailing slash, as in "/Applications/Foo.app/",
            // would leave an empty file name and so an empty name.
            info.name = QFileInfo(QDir::cleanPath(*path)).completeBaseName();
            if (const std::optional<AppBundle> bundle = AppBundle::open(*path))
                info.icon = bundle->iconPath();
        }
    }
    // Kept until refresh empties the cache or takeRunningPrograms drops this one identifier.
    m_cache.insert(bundleID, info);
    return info;
}

QString InstalledApps::appName(const QString& bundleID)
{
    if (const std::optional<Info> known = info(bundleID); known && !known->name.isEmpty())
        return known->name;
    // An application the workspace runs but cannot place in a bundle still shows a name of its own; the
    // latest launch's name is kept, so that it stays named after it quits.
    for (const platform::RunningApplication& app : m_workspace.runningApplications()) {
        // The name is tested without its blanks but stored with them. Each match replaces the one
        // before, so of several running copies the last in the workspace's order gives the name.
        if (app.bundleIdentifier == bundleID && !app.localizedName.trimmed().isEmpty())
            m_runningNames.insert(bundleID, app.localizedName);
    }
    if (const auto seen = m_runningNames.constFind(bundleID); seen != m_runningNames.constEnd())
        return *seen;
    // A program without an entry that has not run in this process is named by its window's class.
    if (platform::isProgramIdentifier(bundleID))
        return bundleID.mid(qsizetype(std::char_traits<char>::length(platform::programIdentifierPrefix)));
    return bundleID;
}

bool InstalledApps::isBrowserApp(const QString& bundleID)
{
    if (bundleID.isEmpty())
        return false;
    // A known browser is confirmed without asking how old the set is. Age matters only for a miss,
    // the one case that can lead to a rebuild.
    if (m_browsers.contains(bundleID))
        return true;
    // A clock set back also counts as stale, so that a changed system time cannot hold an old set.
    const qint64 age = m_browsersBuiltAt ? m_browsersBuiltAt->msecsTo(m_clock.now()) : 0;
    // A set exactly as old as the lifetime still counts as fresh. Until it is older, misses are
    // answered from it, which spares the search through the bundles.
    const bool stale = !m_browsersBuiltAt || age < 0 || age > std::chrono::milliseconds(browserSetLifetime).count();
    if (!stale)
        return false;
    rebuildBrowserSet();
    return m_browsers.contains(bundleID);
}

void InstalledApps::rebuildBrowserSet()
{
    // Stamped even if no browser turns up, so that an empty set is kept for its lifetime too and
    // not rebuilt at every question.
    m_browsersBuiltAt = m_clock.now();
    // The desktop's handlers of https as they are now, not as the scan found them: a browser installed
    // since counts.
    QSet<QString> browsers;
    if (m_desktopSource) {
        for (const platform::DesktopEntry& entry : m_desktopSource()) {
            if (entry.urlSchemes.contains(QStringLiteral("https")))
                browsers.insert(entry.id);
        }
    }
    for (const QString& path : applicationsOpening(QUrl(QStringLiteral("https://example.com")))) {
        if (const std::optional<AppBundle> bundle = AppBundle::open(path)) {
            if (const std::optional<QString> identifier = bundle->bundleIdentifier())
                browsers.insert(*identifier);
        }
    }
    // Replaced as a whole, so a browser that has gone is dropped along with the old set.
    m_browsers = std::move(browsers);
}

bool InstalledApps::isXULBrowserApp(const QString& bundleID)
{
    // Yes and no are both remembered, and refresh leaves this table alone.
    if (const auto known = m_xul.constFind(bundleID); known != m_xul.constEnd())
        return *known;
    const std::optional<QString> path = m_workspace.urlForApplication(bundleID);
    // Looks for a file named XUL beside the bundle's program, so that the answer needs no list of
    // identifiers. No path from the workspace means no.
    const bool answer = path && QFileInfo::exists(*path + QStringLiteral("/Contents/MacOS/XUL"));
    m_xul.insert(bundleID, answer);
    return answer;
}

QStringList InstalledApps::applicationsOpening(const QUrl& url) const
{
    // A lookup that has been set takes the place of the search through the roots and is not
    // combined with it.
    return m_urlHandlers ? m_urlHandlers(url) : bundlesDeclaringScheme(m_roots, url);
}

void InstalledApps::setURLHandlerLookup(URLHandlerLookup lookup)
{
    // An empty lookup brings the search through the roots back. The browser set already built
    // stays until it is next rebuilt.
    m_urlHandlers = std::move(lookup);
}
