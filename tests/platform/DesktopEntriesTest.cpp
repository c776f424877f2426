/*
 * Writes small desktop entry files into temporary folders, reads them back through the platform
 * functions and compares the results with expected fields, identifiers or folder lists. Two ways
 * of reading are covered: the listing, where rules for language, session desktops and program
 * lookup decide what comes back, and the direct read of one file, which takes its identifier and
 * language from the caller. The search folders and session desktops also come from environment
 * variables, which belong to the whole process, so that test saves them first and puts them back
 * last.
 */
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes a desktop entry under `folder` (subfolders made as needed).
void writeEntry(const QString& folder, const QString& relativePath, const QByteArray& text)
{
    // An ASSERT that fails in here ends only this helper, not the calling test, which then goes on
    // without the file. The text is flushed to disk when `file` goes out of scope on return,
    // before the caller reads the folder.
    const QString path = folder + QLatin1Char('/') + relativePath;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray application(const QByteArray& name, const QByteArray& extra = {})
{
    // `extra` lands in the same group as the other keys, so it holds whole lines that each end in
    // a newline. For "Plain" the command becomes "plain %U".
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower() + " %U\n" + extra;
}

QStringList ids(const QList<platform::DesktopEntry>& entries)
{
    QStringList list;
    for (const platform::DesktopEntry& entry : entries)
        list << entry.id;
    return list;
}

} // namespace

// An entry's fields as the picker and the workspace read them: the localised name, the icon as written,
// the command, the window class and the URL schemes of its scheme-handler types only.
TEST(DesktopEntries, AnEntryGivesItsNameIconCommandWindowClassAndSchemes)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/share/applications");
    // The text mixes in what must be ignored: a leading comment, a MIME type that is not a scheme
    // handler, a handler with an empty scheme, and an action group whose Name and Exec must not
    // replace those of the main group. "HTTP" is expected back in lower case.
    writeEntry(folder, QStringLiteral("org.example.Browser.desktop"),
               "# a comment\n[Desktop Entry]\nType=Application\nName=Browser\nName[ar]=\xd9\x85\xd8\xaa\xd8\xb5\xd9\x81\xd8\xad\n"
               "Icon=org.example.Browser\nExec=/usr/bin/browser --new-window %U\nStartupWMClass=ExampleBrowser\n"
               "Terminal=false\nMimeType=text/html;x-scheme-handler/HTTP;x-scheme-handler/https;x-scheme-handler/;\n"
               "[Desktop Action private]\nName=Private window\nExec=/usr/bin/browser --private\n");
    platform::DesktopEntryRules rules;
    const QList<platform::DesktopEntry> english = platform::readDesktopEntries({folder}, rules);
    // Stops the test on a wrong count, because first() below needs a list that is not empty.
    ASSERT_EQ(english.size(), 1);
    const platform::DesktopEntry& entry = english.first();
    EXPECT_EQ(entry.id, "org.example.Browser");
    EXPECT_EQ(entry.path, folder + QStringLiteral("/org.example.Browser.desktop"));
    EXPECT_EQ(entry.name, "Browser");
    EXPECT_EQ(entry.icon, "org.example.Browser");
    EXPECT_EQ(entry.exec, "/usr/bin/browser --new-window %U");
    EXPECT_EQ(entry.startupWMClass, "ExampleBrowser");
    EXPECT_FALSE(entry.terminal);
    EXPECT_EQ(entry.urlSchemes, (QStringList{"http", "https"}));

    // The file has no Name[ar_EG], so the language with its country has to fall back on Name[ar].
    rules.language = QStringLiteral("ar_EG");
    EXPECT_EQ(platform::readDesktopEntries({folder}, rules).first().name, QString::fromUtf8("متصفح"));
}

// Which entries are listed, by the desktop entry rules; the first folder that has an identifier decides
// it (a user's copy replaces the system's, and hides it when it says Hidden), and a file in a subfolder is
// known by its path with "-".
TEST(DesktopEntries, TheStandardRulesDecideWhatIsListed)
{
    QTemporaryDir root;
    const QString user = root.path() + QStringLiteral("/home/applications");
    const QString system = root.path() + QStringLiteral("/usr/applications");
    writeEntry(system, QStringLiteral("plain.desktop"), application("Plain"));
    // Listed as "kde-kate": the folder separator becomes "-" and the suffix is dropped.
    writeEntry(system, QStringLiteral("kde/kate.desktop"), application("Kate"));
    writeEntry(system, QStringLiteral("replaced.desktop"), application("System copy"));
    writeEntry(user, QStringLiteral("replaced.desktop"), application("User copy"));
    writeEntry(system, QStringLiteral("removed.desktop"), application("Removed"));
    writeEntry(user, QStringLiteral("removed.desktop"), application("Removed", "Hidden=true\n"));
    writeEntry(system, QStringLiteral("menuless.desktop"), application("Menuless", "NoDisplay=true\n"));
    writeEntry(system, QStringLiteral("kde-only.desktop"), application("KdeOnly", "OnlyShowIn=KDE;\n"));
    writeEntry(system, QStringLiteral("not-gnome.desktop"), application("NotGnome", "NotShowIn=GNOME;\n"));
    writeEntry(system, QStringLiteral("tried.desktop"), application("Tried", "TryExec=present-program\n"));
    writeEntry(system, QStringLiteral("untried.desktop"), application("Untried", "TryExec=absent-program\n"));
    // This entry and the next three each miss one condition and appear in no expected list: a type
    // other than Application, no Exec, keys without a group header, and a file name without the
    // .desktop suffix.
    writeEntry(system, QStringLiteral("link.desktop"), "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.com\n");
    writeEntry(system, QStringLiteral("no-exec.desktop"), "[Desktop Entry]\nType=Application\nName=NoExec\n");
    writeEntry(system, QStringLiteral("no-group.desktop"), "Type=Application\nName=Bare\nExec=bare\n");
    writeEntry(system, QStringLiteral("not-an-entry.txt"), application("Text"));

    platform::DesktopEntryRules rules;
    // Answers the TryExec question from a fixed name, so the result does not depend on what the
    // machine has installed.
    rules.programExists = [](const QString& program) { return program == QLatin1String("present-program"); };
    // The lists are in identifier order, and the comparison below depends on order. With "ubuntu"
    // and "GNOME" both named, NotShowIn=GNOME still excludes "not-gnome", as one matching name is
    // enough. With no desktop named, an OnlyShowIn entry drops out while a NotShowIn entry stays.
    const struct {
        const char* name;
        QStringList desktops;
        QStringList listed;
    } cases[] = {
        {"GNOME", {"GNOME"}, {"kde-kate", "plain", "replaced", "tried"}},
        {"KDE", {"KDE"}, {"kde-kate", "kde-only", "not-gnome", "plain", "replaced", "tried"}},
        {"ubuntu:GNOME", {"ubuntu", "GNOME"}, {"kde-kate", "plain", "replaced", "tried"}},
        {"none named", {}, {"kde-kate", "not-gnome", "plain", "replaced", "tried"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rules.currentDesktops = c.desktops;
        // The user's folder has to come first, since the first folder holding an identifier
        // decides it.
        const QList<platform::DesktopEntry> entries = platform::readDesktopEntries({user, system}, rules);
        EXPECT_EQ(ids(entries), c.listed);
        for (const platform::DesktopEntry& entry : entries) {
            // Both copies share one identifier, so only the name shows which of them was read.
            if (entry.id == QLatin1String("replaced"))
                EXPECT_EQ(entry.name, "User copy");
        }
    }
}

// The folders come from the XDG variables, the user's first; a relative folder is left out.
TEST(DesktopEntries, TheFoldersFollowTheXdgVariables)
{
    // An unset variable reads as a null array, which `restore` below uses to tell it from one that
    // was set but empty.
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_DATA_HOME", "/home/someone/.data");
    // Of the four parts, the relative one is dropped, the trailing slash of "/usr/share/" causes
    // no doubled slash, and the second "/opt/share" is not repeated. That leaves two system
    // folders after the user's own.
    qputenv("XDG_DATA_DIRS", "/opt/share:relative/share:/usr/share/:/opt/share");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    // These checks are EXPECTs, so a mismatch does not leave the test before the variables are
    // restored.
    EXPECT_EQ(platform::desktopApplicationFolders(),
              (QStringList{"/home/someone/.data/applications", "/opt/share/applications", "/usr/share/applications"}));
    EXPECT_EQ(platform::currentDesktops(), (QStringList{"ubuntu", "GNOME"}));
    // Without the variable the two standard system folders are expected; mid(1) skips the user's
    // folder, which is still set.
    qunsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(platform::desktopApplicationFolders().mid(1),
              (QStringList{"/usr/local/share/applications", "/usr/share/applications"}));
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("XDG_DATA_HOME", home);
    restore("XDG_DATA_DIRS", dirs);
    restore("XDG_CURRENT_DESKTOP", desktop);
}

// An entry read as it stands (for an application the workspace names by its file): its localised Name
// and its Icon, whatever would keep it off the list; nothing for a file that is not an application or has
// no Name.
TEST(DesktopEntries, AnEntryAsItStandsIgnoresTheListingRules)
{
    QTemporaryDir root;
    const QString folder = root.path();
    const struct {
        const char* file;
        QByteArray text;
        const char* name; // nullptr: nothing read
        const char* icon;
    } cases[] = {
        {"listed.desktop", application("Listed", "Icon=listed\nName[ar]=\xd9\x82\xd8\xa7\xd8\xa6\xd9\x85\xd8\xa9\n"),
         "\xd9\x82\xd8\xa7\xd8\xa6\xd9\x85\xd8\xa9", "listed"},
        {"hidden-from-menus.desktop", application("Tucked", "NoDisplay=true\nOnlyShowIn=Nowhere;\nTryExec=/no/such/program\n"),
         "Tucked", ""},
        {"no-exec.desktop", "[Desktop Entry]\nType=Application\nName=Bare\nIcon=/icons/bare.png\n", "Bare", "/icons/bare.png"},
        {"link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.com\n", nullptr, nullptr},
        {"nameless.desktop", "[Desktop Entry]\nType=Application\nExec=x\n", nullptr, nullptr},
        {"broken.desktop", "not a key file [", nullptr, nullptr},
        {"missing.desktop", {}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.file);
        // An empty text writes no file, which is how "missing.desktop" tests a path that does not
        // exist.
        if (!c.text.isEmpty())
            writeEntry(folder, QLatin1String(c.file), c.text);
        const std::optional<platform::DesktopEntry> entry =
            platform::readDesktopEntryAsItStands(path, QStringLiteral("org.example.Id"), QStringLiteral("ar"));
        // A case without a name expects no entry at all, so it must skip the field checks, which
        // dereference the result.
        if (!c.name) {
            EXPECT_EQ(entry, std::nullopt) << c.file;
            continue;
        }
        ASSERT_TRUE(entry) << c.file;
        // The identifier is the one passed in, not one derived from the file name.
        EXPECT_EQ(entry->id, "org.example.Id") << c.file;
        EXPECT_EQ(entry->path, path) << c.file;
        EXPECT_EQ(entry->name, QString::fromUtf8(c.name)) << c.file;
        // The "Tucked" entry has no Icon key and is expected to give an empty icon.
        EXPECT_EQ(entry->icon, QString::fromUtf8(c.icon)) << c.file;
    }
}
