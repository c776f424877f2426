#include "blocking/InstalledApps.h"

#include "platform/DesktopEntries.h"
#include "platform/PropertyList.h"
#include "platform/Workspace.h"
#include "support/Eventually.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A bundle folder with its Info.plist; a missing `info` leaves the Info.plist out.
QString makeBundle(const QString& path, const std::optional<QVariantMap>& info)
{
    EXPECT_TRUE(QDir().mkpath(path + "/Contents/MacOS"));
    if (info)
        writeFile(path + "/Contents/Info.plist", *platform::plist::toXml(*info));
    return path;
}

QString makeApp(const QString& path, const QString& bundleID, const QVariantMap& extra = {})
{
    QVariantMap info = extra;
    info.insert("CFBundleIdentifier", bundleID);
    return makeBundle(path, info);
}

QStringList ids(const QList<MacInstalledApp>& apps)
{
    QStringList out;
    for (const MacInstalledApp& app : apps)
        out << app.bundleID;
    return out;
}

// A private platform and the application folders of its root.
struct Folders {
    TestPlatform t;
    QString applications = t->paths().fixed("/Applications");
    QString userApplications = InstalledApps::homeFolder(t->paths()) + "/Applications";
    QString system = t->paths().fixed("/System/Applications");
    QString utilities = t->paths().fixed("/System/Applications/Utilities");

    QList<InstalledApps::SearchRoot> roots() { return InstalledApps::searchRoots(t->paths()); }
};

} // namespace

TEST(InstalledApps, SearchRootsAreTheFourApplicationFoldersUnderTheRoot)
{
    Folders f;
    EXPECT_EQ(f.userApplications, f.t.root() + "/home/Applications");
    const QList<InstalledApps::SearchRoot> expected{
        {f.t.root() + "/Applications", true},
        {f.t.root() + "/home/Applications", true},
        {f.t.root() + "/System/Applications", false},
        {f.t.root() + "/System/Applications/Utilities", false},
    };
    EXPECT_EQ(f.roots(), expected);
}

TEST(InstalledApps, ScanReachesOneLevelBelowARecursiveRootAndNeverIntoABundle)
{
    Folders f;
    makeApp(f.applications + "/Top.app", "top");
    makeApp(f.applications + "/.Hidden.app", "hidden");
    makeApp(f.applications + "/Utilities/Util.app", "util");
    makeApp(f.applications + "/Deep/Deeper/Deep.app", "deep");
    makeApp(f.applications + "/Top.app/Contents/Helpers/Inner.app", "inner");
    makeApp(f.applications + "/Upper.APP", "upper-case-extension");
    makeApp(f.applications + "/Folder/Nested.app/Contents/Plugins/Plugin.app", "plugin");
    makeApp(f.userApplications + "/Mine.app", "mine");
    makeApp(f.userApplications + "/Games/Game.app", "game");
    makeApp(f.system + "/Calculator.app", "calculator");
    makeApp(f.system + "/Sub/NotScanned.app", "system-sub");
    makeApp(f.utilities + "/Terminal.app", "terminal");
    // Left out: no identifier, an empty or non-text identifier, no Info.plist, an unreadable
    // Info.plist, and a plain file named like a bundle.
    makeBundle(f.applications + "/NoID.app", QVariantMap{{"CFBundleName", "No ID"}});
    makeBundle(f.applications + "/EmptyID.app", QVariantMap{{"CFBundleIdentifier", ""}});
    makeBundle(f.applications + "/NumberID.app", QVariantMap{{"CFBundleIdentifier", 7}});
    makeBundle(f.applications + "/NoPlist.app", std::nullopt);
    makeBundle(f.applications + "/Broken.app", std::nullopt);
    writeFile(f.applications + "/Broken.app/Contents/Info.plist", "<plist><dict><key>CFBundleIdentifier");
    writeFile(f.applications + "/File.app", "not a folder");

    QStringList found = ids(InstalledApps::scan(f.roots()));
    found.sort();
    EXPECT_EQ(found, QStringList({"calculator", "game", "hidden", "mine", "terminal", "top", "util"}));
}

TEST(InstalledApps, TheFirstCopyOfAnIdentifierWinsAndFoldersThatCannotBeListedGiveNothing)
{
    Folders f;
    const QString first = makeApp(f.applications + "/Editor.app", "com.example.editor", {{"CFBundleName", "Editor"}});
    makeApp(f.userApplications + "/Editor Copy.app", "com.example.editor", {{"CFBundleName", "Editor Copy"}});
    makeApp(f.system + "/Editor.app", "com.example.editor");
    writeFile(f.t.root() + "/not-a-folder", "x");

    QList<InstalledApps::SearchRoot> roots = f.roots();
    roots.prepend({f.t.root() + "/missing", true});
    roots.append({f.t.root() + "/not-a-folder", true});
    const QList<MacInstalledApp> apps = InstalledApps::scan(roots);
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0].name, "Editor");
    EXPECT_EQ(apps[0].url, QUrl::fromLocalFile(first));
    EXPECT_TRUE(InstalledApps::scan({{f.t.root() + "/missing", true}}).isEmpty());
}

TEST(InstalledApps, NameIsTheFirstPresentOfTheFourNameEntries)
{
    // The localised table of a bundle, in each of the forms it may take on disk.
    const auto textTable = [](const QString& text) { return text.toUtf8(); };
    const auto utf16Table = [](const QString& text) {
        QStringEncoder encoder(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
    };
    const auto plistTable = [](const QVariantMap& map) { return *platform::plist::toBinary(map); };

    const struct {
        const char* file;
        QVariantMap info;
        std::optional<QByteArray> localized;
        const char* name;
    } cases[] = {
        {"A.app", {{"CFBundleDisplayName", "Plain Display"}, {"CFBundleName", "Plain"}},
         textTable("/* Localised */\n\"CFBundleDisplayName\" = \"Local Display\";\n// end\n"), "Local Display"},
        {"B.app", {{"CFBundleDisplayName", "Plain Display"}},
         utf16Table(QString::fromUtf8("\"CFBundleName\" = \"Lokal \\\"N\\U00E4me\\\"\";")), "Lokal \"N\u00e4me\""},
        {"C.app", {{"CFBundleName", "Plain"}}, plistTable({{"CFBundleDisplayName", "From Plist"}}), "From Plist"},
        {"D.app", {{"CFBundleDisplayName", "Plain Display"}, {"CFBundleName", "Plain"}}, std::nullopt, "Plain Display"},
        {"E.app", {{"CFBundleName", "Plain"}}, std::nullopt, "Plain"},
        {"My.Tool.app", {}, std::nullopt, "My.Tool"},
        {"F.app", {{"CFBundleDisplayName", 42}, {"CFBundleName", "Plain"}}, std::nullopt, "F"},
        {"G.app", {{"CFBundleDisplayName", ""}, {"CFBundleName", "Plain"}}, std::nullopt, ""},
        // A table that cannot be read counts as none.
        {"H.app", {{"CFBundleName", "Plain"}}, textTable("\"CFBundleName\" = \"Broken"), "Plain"},
        {"I.app", {{"CFBundleName", "Plain"}}, textTable("CFBundleName = Bare;"), "Bare"},
    };
    for (const auto& c : cases) {
        Folders f;
        QVariantMap info = c.info;
        info.insert("CFBundleDevelopmentRegion", "en");
        const QString path = makeApp(f.applications + "/" + c.file, "com.example.app", info);
        if (c.localized)
            writeFile(path + "/Contents/Resources/en.lproj/InfoPlist.strings", *c.localized);
        const QList<MacInstalledApp> apps = InstalledApps::scan(f.roots());
        ASSERT_EQ(apps.size(), 1) << c.file;
        EXPECT_EQ(apps[0].name, QString::fromUtf8(c.name)) << c.file;
    }
}

TEST(InstalledApps, SortsByNameIgnoringCaseAndKeepsScanOrderForEqualNames)
{
    Folders f;
    // Listed in file-name order: a1 .. a5.
    makeApp(f.applications + "/a1.app", "zeta", {{"CFBundleName", "zeta"}});
    makeApp(f.applications + "/a2.app", "beta", {{"CFBundleName", "Beta"}});
    makeApp(f.applications + "/a3.app", "alpha-lower", {{"CFBundleName", "alpha"}});
    makeApp(f.applications + "/a4.app", "alpha-upper", {{"CFBundleName", "ALPHA"}});
    makeApp(f.applications + "/a5.app", "alpha-lower-again", {{"CFBundleName", "alpha"}});
    EXPECT_EQ(ids(InstalledApps::scan(f.roots())),
              QStringList({"alpha-lower", "alpha-upper", "alpha-lower-again", "beta", "zeta"}));
}

TEST(InstalledApps, ScannedOnceOnFirstUse)
{
    Folders f;
    makeApp(f.applications + "/One.app", "one");
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());
    makeApp(f.applications + "/Two.app", "two"); // installed before the first use
    EXPECT_EQ(ids(apps.all()), QStringList({"one", "two"}));
    makeApp(f.applications + "/Three.app", "three");
    EXPECT_EQ(ids(apps.all()), QStringList({"one", "two"}));
    EXPECT_EQ(apps.byID().keys().size(), 2);
    EXPECT_EQ(apps.byID().value("two").url, QUrl::fromLocalFile(f.applications + "/Two.app"));
}

TEST(InstalledApps, InfoGivesNameAndIconOfScannedAndWorkspaceApplications)
{
    Folders f;
    const QString scanned = makeApp(f.applications + "/Scanned.app", "scanned",
                                    {{"CFBundleName", "Scanned Name"}, {"CFBundleIconFile", "AppIcon"}});
    writeFile(scanned + "/Contents/Resources/AppIcon.icns", "icns");
    makeApp(f.applications + "/Escape.app", "escape", {{"CFBundleIconFile", "../../../Scanned.app/Contents/Info.plist"}});
    makeApp(f.applications + "/NoIcon.app", "no-icon", {{"CFBundleIconFile", "Missing.icns"}});
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());

    EXPECT_EQ(apps.info("scanned"), (InstalledApps::Info{"Scanned Name", scanned + "/Contents/Resources/AppIcon.icns"}));
    EXPECT_EQ(apps.info("escape"), (InstalledApps::Info{"Escape", std::nullopt}));
    EXPECT_EQ(apps.info("no-icon"), (InstalledApps::Info{"NoIcon", std::nullopt}));

    // Not scanned: the workspace's bundle, named after its file; nothing while the workspace does not know it.
    EXPECT_EQ(apps.info("later"), std::nullopt);
    const QString later = makeApp(f.t.root() + "/Elsewhere/Later Tool.app", "later",
                                  {{"CFBundleName", "Ignored"}, {"CFBundleIconFile", "Tool.png"}});
    writeFile(later + "/Contents/Resources/Tool.png", "png");
    EXPECT_EQ(apps.info("later"), std::nullopt); // still unknown to the workspace
    f.t->simulatedWorkspace().installApplication("later", later);
    EXPECT_EQ(apps.info("later"), (InstalledApps::Info{"Later Tool", later + "/Contents/Resources/Tool.png"}));

    // Answers are kept.
    QDir(later).removeRecursively();
    QDir(scanned).removeRecursively();
    EXPECT_EQ(apps.info("later")->name, "Later Tool");
    EXPECT_EQ(apps.info("scanned")->name, "Scanned Name");
}

// The name shown for an application: the installed one's; else the name it runs under (kept after it
// quits); else the identifier.
TEST(InstalledApps, AppNameIsTheInstalledNameElseTheRunningNameElseTheIdentifier)
{
    Folders f;
    makeApp(f.applications + "/Scanned.app", "com.example.scanned", {{"CFBundleName", "Scanned Name"}});
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());
    auto& workspace = f.t->simulatedWorkspace();
    workspace.launch({QStringLiteral("com.example.scanned"), QStringLiteral("Running Scanned"), false});
    const qint64 game = workspace.launch({QStringLiteral("com.example.Game"), QStringLiteral("Game"), false});
    workspace.launch({QStringLiteral("com.example.blank"), QStringLiteral(" "), false});

    const struct {
        const char* bundleID;
        const char* shown;
    } cases[] = {
        {"com.example.scanned", "Scanned Name"},
        {"com.example.Game", "Game"},
        {"com.example.blank", "com.example.blank"}, // a blank name is no name
        {"com.example.unknown", "com.example.unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(apps.appName(c.bundleID), c.shown) << c.bundleID;

    // Still named after it quits; info still says it is not installed.
    ASSERT_TRUE(workspace.quit(game));
    EXPECT_EQ(apps.appName("com.example.Game"), "Game");
    EXPECT_EQ(apps.info("com.example.Game"), std::nullopt);
}

TEST(InstalledApps, BrowserSetIsRebuiltOnAMissAtMostOncePerMinute)
{
    Folders f;
    const QString browser = makeApp(f.applications + "/Browser.app", "com.example.browser");
    const QString later = makeApp(f.applications + "/Later.app", "com.example.later");
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());
    QStringList handlers{browser, f.t.root() + "/gone.app"};
    QList<QUrl> asked;
    apps.setURLHandlerLookup([&](const QUrl& url) {
        asked << url;
        return handlers;
    });

    EXPECT_FALSE(apps.isBrowserApp(""));
    EXPECT_TRUE(asked.isEmpty());

    EXPECT_TRUE(apps.isBrowserApp("com.example.browser")); // first miss rebuilds
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].scheme(), "https");

    handlers << later;
    const struct {
        std::chrono::milliseconds advance;
        const char* bundleID;
        bool isBrowser;
        int lookups;
    } steps[] = {
        {0ms, "com.example.later", false, 1},        // miss within the minute: no rebuild
        {59'999ms, "com.example.later", false, 1},
        {1ms, "com.example.later", false, 1},        // exactly 60 seconds: still no rebuild
        {1ms, "com.example.browser", true, 1},       // a hit never rebuilds
        {0ms, "com.example.later", true, 2},         // more than 60 seconds: rebuilt
        {0ms, "com.example.notes", false, 2},
        {61s, "com.example.notes", false, 3},
    };
    for (const auto& s : steps) {
        f.t.clock().advance(s.advance);
        EXPECT_EQ(apps.isBrowserApp(s.bundleID), s.isBrowser) << s.bundleID << " after " << s.advance.count();
        EXPECT_EQ(asked.size(), s.lookups) << s.bundleID;
    }

    // A clock set back does not hold the old set for the time it went back.
    f.t.clock().setNow(f.t.clock().now().addDays(-1));
    EXPECT_FALSE(apps.isBrowserApp("com.example.notes"));
    EXPECT_EQ(asked.size(), 4);
}

TEST(InstalledApps, WithoutALookupTheBundlesThatDeclareTheSchemeOpenIt)
{
    Folders f;
    makeApp(f.applications + "/Web.app", "web",
            {{"CFBundleURLTypes", QVariantList{QVariantMap{{"CFBundleURLSchemes", QVariantList{"http", "HTTPS"}}}}}});
    makeApp(f.applications + "/Mail.app", "mail",
            {{"CFBundleURLTypes", QVariantList{QVariantMap{{"CFBundleURLSchemes", QVariantList{"mailto"}}}}}});
    makeApp(f.applications + "/Plain.app", "plain");
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());

    EXPECT_EQ(apps.applicationsOpening(QUrl("https://example.com/a")), QStringList{f.applications + "/Web.app"});
    EXPECT_EQ(apps.applicationsOpening(QUrl("mailto:a@example.com")), QStringList{f.applications + "/Mail.app"});
    EXPECT_TRUE(apps.applicationsOpening(QUrl("ftp://example.com")).isEmpty());
    EXPECT_TRUE(apps.isBrowserApp("web"));
    EXPECT_FALSE(apps.isBrowserApp("mail"));
}

TEST(InstalledApps, XulAnswerIsKeptForTheLifeOfTheProcess)
{
    Folders f;
    const QString firefox = makeApp(f.applications + "/Firefox.app", "org.example.firefox");
    writeFile(firefox + "/Contents/MacOS/XUL", "lib");
    const QString chrome = makeApp(f.applications + "/Chrome.app", "com.example.chrome");
    f.t->simulatedWorkspace().installApplication("org.example.firefox", firefox);
    f.t->simulatedWorkspace().installApplication("com.example.chrome", chrome);
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());

    EXPECT_TRUE(apps.isXULBrowserApp("org.example.firefox"));
    EXPECT_FALSE(apps.isXULBrowserApp("com.example.chrome"));

    // Not installed when first asked: stays false after it is installed.
    EXPECT_FALSE(apps.isXULBrowserApp("org.example.waterfox"));
    const QString waterfox = makeApp(f.applications + "/Waterfox.app", "org.example.waterfox");
    writeFile(waterfox + "/Contents/MacOS/XUL", "lib");
    f.t->simulatedWorkspace().installApplication("org.example.waterfox", waterfox);
    EXPECT_FALSE(apps.isXULBrowserApp("org.example.waterfox"));

    QFile::remove(firefox + "/Contents/MacOS/XUL");
    EXPECT_TRUE(apps.isXULBrowserApp("org.example.firefox"));
}

TEST(InstalledApps, RecordsAreEqualAndHashedByBundleIdentifierAlone)
{
    const MacInstalledApp a{"com.example.a", "A", QUrl::fromLocalFile("/Applications/A.app")};
    const MacInstalledApp renamed{"com.example.a", "Other", QUrl::fromLocalFile("/elsewhere/A.app")};
    const MacInstalledApp b{"com.example.b", "A", QUrl::fromLocalFile("/Applications/A.app")};
    EXPECT_EQ(a, renamed);
    EXPECT_NE(a, b);
    EXPECT_EQ(qHash(a), qHash(renamed));
    EXPECT_EQ(QSet<MacInstalledApp>({a, renamed, b}).size(), 2);
}

// The desktop's own applications join the bundles: listed by name among them, known by their desktop file
// id, named and iconned by their entries, browsers when they open https; a bundle of the same identifier
// comes first. Without a desktop source (tests, trial runs) only bundles are listed.
TEST(InstalledApps, TheDesktopsApplicationsAreListedBesideTheBundles)
{
    Folders f;
    makeApp(f.applications + "/Zed.app", "zed", {{"CFBundleName", "Zed"}});
    makeApp(f.applications + "/Shared.app", "org.example.Shared", {{"CFBundleName", "Shared Bundle"}});
    const QString icon = f.t.root() + "/icons/calc.png";
    writeFile(icon, "png");
    const auto entry = [](QString id, QString name, QString iconName, QStringList schemes) {
        platform::DesktopEntry e;
        e.id = std::move(id);
        e.path = "/usr/share/applications/" + e.id + ".desktop";
        e.name = std::move(name);
        e.icon = std::move(iconName);
        e.exec = e.id.toLower();
        e.urlSchemes = std::move(schemes);
        return e;
    };
    const QList<platform::DesktopEntry> entries{
        entry("org.example.Calculator", "Calculator", icon, {}),
        entry("org.example.Browser", "browser", "org.example.Browser", {"http", "https"}),
        entry("org.example.Shared", "Shared Entry", "", {}),
    };
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());
    int reads = 0;
    apps.setDesktopApplications([&] {
        ++reads;
        return entries;
    });

    EXPECT_EQ(ids(apps.all()), (QStringList{"org.example.Browser", "org.example.Calculator", "org.example.Shared", "zed"}));
    EXPECT_EQ(apps.byID().value("org.example.Shared").name, "Shared Bundle");
    EXPECT_EQ(apps.byID().value("org.example.Calculator").url,
              QUrl::fromLocalFile("/usr/share/applications/org.example.Calculator.desktop"));
    EXPECT_EQ(apps.info("org.example.Calculator"), (InstalledApps::Info{"Calculator", icon}));
    EXPECT_EQ(apps.info("org.example.Browser"), (InstalledApps::Info{"browser", "org.example.Browser"}));
    EXPECT_EQ(apps.appName("org.example.Calculator"), "Calculator");
    EXPECT_TRUE(apps.isBrowserApp("org.example.Browser"));
    EXPECT_FALSE(apps.isBrowserApp("org.example.Calculator"));
    EXPECT_EQ(reads, 2); // the scan, and the browser set's rebuild, which asks the desktop again

    InstalledApps bundlesOnly(f.roots(), f.t->simulatedWorkspace(), f.t.clock());
    bundlesOnly.setDesktopApplications(f.t->desktopApplications());
    EXPECT_EQ(ids(bundlesOnly.all()), (QStringList{"org.example.Shared", "zed"}));
}

namespace {

// A desktop entry file under `folder`: an application named `name` with `extra` lines.
QString writeDesktopEntry(const QString& folder, const QString& id, const QByteArray& name, const QByteArray& extra = {})
{
    const QString path = folder + "/" + id + ".desktop";
    writeFile(path, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + id.toUtf8() + " %U\n" + extra);
    return path;
}

// The desktop's applications as the application reads them: the entries of `folder`, read again at
// each call.
InstalledApps::DesktopApplications readingFolder(const QString& folder, int* reads = nullptr)
{
    return [folder, reads] {
        if (reads)
            ++*reads;
        return platform::readDesktopEntries({folder}, platform::DesktopEntryRules{{}, QStringLiteral("en"), {}});
    };
}

} // namespace

// An application installed after the scan is not listed, but info finds it through the workspace,
// which gives its desktop entry's file: named and iconned by the entry, not by the file's name.
TEST(InstalledApps, InfoReadsTheDesktopEntryTheWorkspaceGivesForAnApplicationInstalledLater)
{
    Folders f;
    const QString folder = f.t.root() + "/share/applications";
    writeDesktopEntry(folder, "org.example.Early", "Early");
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());
    apps.setDesktopApplications(readingFolder(folder));
    EXPECT_EQ(ids(apps.all()), QStringList{"org.example.Early"});

    const QString later = writeDesktopEntry(folder, "org.example.Later", "Later Editor", "Icon=org.example.Later\n");
    const QString icon = f.t.root() + "/icons/tucked.png";
    writeFile(icon, "png");
    const QString tucked =
        writeDesktopEntry(folder, "org.example.Tucked", "Tucked Away", "NoDisplay=true\nIcon=" + icon.toUtf8() + "\n");
    const QString notAnApplication = folder + "/org.example.Link.desktop";
    writeFile(notAnApplication, "[Desktop Entry]\nType=Link\nName=A Link\nURL=https://example.com\n");
    EXPECT_EQ(apps.info("org.example.Later"), std::nullopt); // the workspace does not know it yet

    f.t->simulatedWorkspace().installApplication("org.example.Later", later);
    f.t->simulatedWorkspace().installApplication("org.example.Tucked", tucked);
    f.t->simulatedWorkspace().installApplication("org.example.Link", notAnApplication);
    EXPECT_EQ(apps.info("org.example.Later"), (InstalledApps::Info{"Later Editor", "org.example.Later"}));
    EXPECT_EQ(apps.info("org.example.Tucked"), (InstalledApps::Info{"Tucked Away", icon}));
    EXPECT_EQ(apps.info("org.example.Link"), (InstalledApps::Info{"org.example.Link", std::nullopt}));
    EXPECT_EQ(apps.appName("org.example.Later"), "Later Editor");
    EXPECT_EQ(ids(apps.all()), QStringList{"org.example.Early"}); // the scan runs once
}

// The browser set's rebuild asks the desktop again: a browser installed after start counts once the
// set is rebuilt (at most once a minute, on a miss), and one removed stops counting.
TEST(InstalledApps, TheBrowserSetReadsTheDesktopsCurrentHandlersOfHttps)
{
    Folders f;
    const QString folder = f.t.root() + "/share/applications";
    const QString old = writeDesktopEntry(folder, "org.example.Old", "Old Browser", "MimeType=x-scheme-handler/https;\n");
    writeDesktopEntry(folder, "org.example.Notes", "Notes", "MimeType=text/plain;\n");
    int reads = 0;
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());
    apps.setDesktopApplications(readingFolder(folder, &reads));

    EXPECT_TRUE(apps.isBrowserApp("org.example.Old"));
    EXPECT_FALSE(apps.isBrowserApp("org.example.Notes"));
    EXPECT_FALSE(apps.isBrowserApp("org.example.New"));
    writeDesktopEntry(folder, "org.example.New", "New Browser", "MimeType=text/html;x-scheme-handler/HTTPS;\n");
    ASSERT_TRUE(QFile::remove(old));

    f.t.clock().advance(60s);
    EXPECT_FALSE(apps.isBrowserApp("org.example.New")); // within the minute: the set stands
    EXPECT_TRUE(apps.isBrowserApp("org.example.Old"));
    const int readsBefore = reads;
    f.t.clock().advance(1ms);
    EXPECT_TRUE(apps.isBrowserApp("org.example.New"));
    EXPECT_EQ(reads, readsBefore + 1);
    EXPECT_FALSE(apps.isBrowserApp("org.example.Old"));
    EXPECT_FALSE(apps.isBrowserApp("org.example.Notes"));
}

// The organisation sync's fresh list: the bundles and the desktop's applications as the pickers list
// them, scanned again at each call, while the list of the process stays as first scanned.
TEST(InstalledApps, AFreshListHoldsTheDesktopsApplicationsOfNow)
{
    Folders f;
    makeApp(f.applications + "/Zed.app", "zed", {{"CFBundleName", "Zed"}});
    const QString folder = f.t.root() + "/share/applications";
    writeDesktopEntry(folder, "org.example.Early", "Early");
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());
    apps.setDesktopApplications(readingFolder(folder));
    ASSERT_EQ(ids(apps.all()), (QStringList{"org.example.Early", "zed"}));

    writeDesktopEntry(folder, "org.example.Calculator", "Calculator");
    makeApp(f.applications + "/Alpha.app", "alpha", {{"CFBundleName", "Alpha"}});
    const QList<MacInstalledApp> fresh = apps.freshList();
    EXPECT_EQ(ids(fresh), (QStringList{"alpha", "org.example.Calculator", "org.example.Early", "zed"}));
    EXPECT_EQ(fresh[1].name, "Calculator");
    EXPECT_EQ(ids(apps.all()), (QStringList{"org.example.Early", "zed"}));

    InstalledApps bundlesOnly(f.roots(), f.t->simulatedWorkspace(), f.t.clock());
    EXPECT_EQ(ids(bundlesOnly.freshList()), (QStringList{"alpha", "zed"}));
}

// The desktop's application folders are watched: an entry added, one in a folder below and one removed
// while the application runs are listed or dropped without a restart, in one reading once the folders
// have been still for the settling delay (each change starts the wait again), and listChanged tells the
// pickers.
TEST(InstalledApps, EntriesAddedOrRemovedWhileRunningAreFollowedOnceTheFoldersAreStill)
{
    Folders f;
    const QString folder = f.t.root() + "/share/applications";
    const QString early = writeDesktopEntry(folder, "org.example.Early", "Early");
    ASSERT_TRUE(QDir().mkpath(folder + "/vendor"));
    int reads = 0;
    InstalledApps apps(f.roots(), f.t->simulatedWorkspace(), f.t.clock());
    apps.setDesktopApplications(readingFolder(folder, &reads));
    apps.watchApplicationFolders({folder, f.t.root() + "/share/missing/applications"}, f.t.clock());
    ASSERT_EQ(ids(apps.all()), QStringList{"org.example.Early"});
    QSignalSpy changed(&apps, &InstalledApps::listChanged);
    const int readsBefore = reads;
    const int timersBefore = f.t.clock().activeTimerCount();
    // The watcher's word on a change arrives through the event loop; the wait is on the manual clock.
    const auto noticed = [&] {
        return eventually([&] { return f.t.clock().activeTimerCount() > timersBefore; });
    };

    writeDesktopEntry(folder, "org.example.Later", "Later");
    ASSERT_TRUE(noticed());
    f.t.clock().advance(InstalledApps::folderSettleDelay - 1ms);
    EXPECT_EQ(changed.count(), 0);
    writeDesktopEntry(folder + "/vendor", "game", "Game");
    ASSERT_TRUE(eventually([&] { return f.t.clock().nextFireDate() > f.t.clock().now() + InstalledApps::folderSettleDelay - 1ms; }));
    f.t.clock().advance(InstalledApps::folderSettleDelay - 1ms);
    EXPECT_EQ(changed.count(), 0) << "the second change started the wait again";
    f.t.clock().advance(1ms);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reads, readsBefore + 1);
    EXPECT_EQ(ids(apps.all()), (QStringList{"org.example.Early", "vendor-game", "org.example.Later"}));
    EXPECT_EQ(apps.info("vendor-game"), (InstalledApps::Info{"Game", std::nullopt}));

    ASSERT_TRUE(QFile::remove(early));
    ASSERT_TRUE(noticed());
    f.t.clock().advance(InstalledApps::folderSettleDelay);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(ids(apps.all()), (QStringList{"vendor-game", "org.example.Later"}));
    EXPECT_FALSE(apps.byID().contains("org.example.Early"));

    // A change that leaves the list as it was tells nobody.
    writeFile(folder + "/notes.txt", "not an entry");
    ASSERT_TRUE(noticed());
    f.t.clock().advance(InstalledApps::folderSettleDelay);
    EXPECT_EQ(changed.count(), 2);
}

// The programs the workspace runs without an entry are listed beside the applications, under their
// program identifier and name, from the first time they are seen for the life of the process: those
// running at the first reading, and those launched since as soon as the launch is announced. A program
// that an entry describes (its Exec program or window class, installed after it started) is not listed
// twice; an ordinary identifier the list lacks is not a program.
TEST(InstalledApps, RunningProgramsWithoutAnEntryAreListedOnce)
{
    Folders f;
    makeApp(f.applications + "/Zed.app", "zed", {{"CFBundleName", "Zed"}});
    const QString folder = f.t.root() + "/share/applications";
    writeDesktopEntry(folder, "org.example.Clock", "Clock", "StartupWMClass=VeskClock\n");
    platform::SimulatedWorkspace& workspace = f.t->simulatedWorkspace();
    const auto launch = [&](const QString& id, const QString& name) {
        return workspace.launch({id, name, false, std::nullopt});
    };
    launch(platform::programIdentifier("XLogo"), "XLogo");
    launch(platform::programIdentifier("VeskClock"), "VeskClock");
    InstalledApps apps(f.roots(), workspace, f.t.clock());
    apps.setDesktopApplications(readingFolder(folder));
    apps.followWorkspace(f.t->workspaceCenter());
    QSignalSpy changed(&apps, &InstalledApps::listChanged);

    EXPECT_EQ(ids(apps.all()), (QStringList{"org.example.Clock", "program:XLogo", "zed"}));
    EXPECT_EQ(apps.info("program:XLogo"), (InstalledApps::Info{"XLogo", std::nullopt}));
    EXPECT_EQ(apps.appName("program:XLogo"), "XLogo");

    const qint64 eyes = launch(platform::programIdentifier("XEyes"), "XEyes");
    launch("com.example.Unlisted", "Unlisted");
    launch(platform::programIdentifier("org.example.clock"), "org.example.clock"); // the entry's own program
    launch(platform::programIdentifier("XLogo"), "XLogo");                         // a second copy
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ids(apps.all()), (QStringList{"org.example.Clock", "program:XEyes", "program:XLogo", "zed"}));
    EXPECT_EQ(apps.byID().value("program:XEyes").name, "XEyes");

    ASSERT_TRUE(workspace.quit(eyes));
    apps.refresh();
    EXPECT_TRUE(apps.byID().contains("program:XEyes")) << "kept once seen";
    EXPECT_EQ(apps.appName("program:XCalc"), "XCalc") << "never seen: named by its class";
    EXPECT_EQ(platform::isProgramIdentifier("program:"), false);
    EXPECT_EQ(platform::isProgramIdentifier("org.example.Clock"), false);
}
