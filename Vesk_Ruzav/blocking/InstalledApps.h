#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace platform {
class Clock;
class NotificationCenter;
class ObserverToken;
class Paths;
class Timer;
class Workspace;
struct DesktopEntry;
} // namespace platform

// One installed application: its bundle identifier, the name shown for it and its ".app" bundle.
// Equality and hashing use the bundle identifier alone.
struct MacInstalledApp {
    QString bundleID;
    QString name;
    QUrl url; // file URL of the bundle folder

    const QString& id() const { return bundleID; }

    friend bool operator==(const MacInstalledApp& a, const MacInstalledApp& b) { return a.bundleID == b.bundleID; }
};
inline size_t qHash(const MacInstalledApp& app, size_t seed = 0) noexcept { return qHash(app.bundleID, seed); }

// What is read of one application bundle: "<bundle>/Contents/Info.plist" and, for the localised name,
// "<bundle>/Contents/Resources/<language>.lproj/InfoPlist.strings".
class AppBundle {
public:
    // nullopt when the path is not a folder. A bundle whose Info.plist is missing or unreadable opens
    // with an empty information dictionary (and so without an identifier).
    static std::optional<AppBundle> open(const QString& bundlePath);

    const QString& path() const { return m_path; }
    const QVariantMap& infoDictionary() const { return m_info; }
    // The localised entries of the information dictionary, in the first of the user's languages the
    // bundle has, else its development region, else English; empty when there are none.
    const QVariantMap& localizedInfoDictionary() const { return m_localizedInfo; }
    // "CFBundleIdentifier" when it is a non-empty text.
    std::optional<QString> bundleIdentifier() const;
    // The icon file that "CFBundleIconFile" names inside Contents/Resources ("AppIcon" may stand for
    // "AppIcon.icns"), when it exists there. A name that would lead out of the folder gives nothing.
    std::optional<QString> iconPath() const;
    // The URL schemes the bundle declares it opens ("CFBundleURLTypes" / "CFBundleURLSchemes"), lower case.
    QSet<QString> urlSchemes() const;

private:
    QString m_path;
    QVariantMap m_info;
    QVariantMap m_localizedInfo;
};

// Which applications are installed: one scan of the application folders, on first use, and the
// questions the rest of the application asks of it (an application's name and icon, whether it is a
// web browser, whether it is a browser of the Firefox family). Beside them it lists the running programs
// that no desktop entry describes (known by their program identifier, platform::isProgramIdentifier),
// each from the first time it is seen running for the life of the process, so that they can be picked
// for a block, a limit or a pause. Where the desktop's application folders are watched, an entry added
// or removed there is listed or dropped without a restart. GUI thread only; no locks.
class InstalledApps : public QObject {
    Q_OBJECT

public:
    // A folder to scan; a recursive one is also scanned one level down.
    struct SearchRoot {
        QString path;
        bool recursive = false;
        bool operator==(const SearchRoot&) const = default;
    };

    // An application's name and icon. The icon is the path of the bundle's icon file, when it has one;
    // for a desktop entry, the file or the icon theme's name its Icon gives. Screens draw it through
    // appicon::url (blocking/AppIconImage.h).
    struct Info {
        QString name;
        std::optional<QString> icon;
        bool operator==(const Info&) const = default;
    };

    // The bundle paths of the applications that open an address, by its scheme. The workspace's
    // answer, when the composition root can give one; see setURLHandlerLookup.
    using URLHandlerLookup = std::function<QStringList(const QUrl&)>;
    // Reads the desktop's own applications (its desktop entries), when the platform has them.
    using DesktopApplications = std::function<QList<platform::DesktopEntry>()>;

    // How long a browser set stays good before a miss may rebuild it.
    static constexpr std::chrono::seconds browserSetLifetime{60};
    // How long the watched folders must stay still before the list is read again: installing a
    // package writes several files in a row.
    static constexpr std::chrono::milliseconds folderSettleDelay{500};

    // `roots` are the folders scanned on first use (searchRoots in the application); `workspace`
    // finds applications outside them and runs the programs listed beside them; `clock` times the
    // browser set.
    InstalledApps(QList<SearchRoot> roots, const platform::Workspace& workspace, const platform::Clock& clock,
                  QObject* parent = nullptr);
    ~InstalledApps() override;
    InstalledApps(const InstalledApps&) = delete;
    InstalledApps& operator=(const InstalledApps&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static InstalledApps* shared();
    static void setShared(InstalledApps* instance);

    // "/Applications" (recursive), the user's own Applications folder (recursive),
    // "/System/Applications" and "/System/Applications/Utilities", the fixed folders under `paths`.
    static QList<SearchRoot> searchRoots(const platform::Paths& paths);
    // The user's home folder under `paths`: the folder that holds the preferences' Library, or the
    // real home folder when the preferences live elsewhere (the XDG layout).
    static QString homeFolder(const platform::Paths& paths);

    // Every ".app" bundle with an identifier in the roots, in root order (a recursive root one folder
    // down as well; nothing inside a bundle); when an identifier occurs more than once, the first one
    // met wins. Sorted by name, case-insensitively in the user's locale, equal names in scan order.
    // A folder that cannot be listed yields nothing. Touches no instance.
    static QList<MacInstalledApp> scan(const QList<SearchRoot>& roots);
    // The bundles in the roots (walked as scan walks them) that declare the scheme of `url`.
    static QStringList bundlesDeclaringScheme(const QList<SearchRoot>& roots, const QUrl& url);

    // A list taken now, as all would be if the scan ran now (bundles and the desktop's applications,
    // merged and sorted as all is); the instance keeps nothing of it. For the organisation sync's upload.
    QList<MacInstalledApp> freshList() const;

    // The scanned applications, sorted by name; the scan runs at the first call of these or of info.
    const QList<MacInstalledApp>& all();
    const QHash<QString, MacInstalledApp>& byID();

    // The name and icon of an application: a scanned one by its record, any other by what the workspace
    // gives for the identifier: a desktop entry's file (named and iconned by the entry, whether or not it
    // is listed), else a bundle (named after the bundle's file). Answers are kept; nothing is kept for an
    // application the workspace does not know, so a later call asks again.
    std::optional<Info> info(const QString& bundleID);
    // The name to show for an application: info's name when it has one, else the name the application
    // runs under in the workspace (kept for the life of the process once seen, so an application that
    // has quit keeps it), else the identifier itself (a program identifier without its "program:").
    QString appName(const QString& bundleID);

    // Whether the application opens https addresses. A miss rebuilds the set of such applications
    // when the last rebuild is more than browserSetLifetime old; a hit never does. A rebuild reads the
    // desktop's applications again, so that a browser installed after the scan counts.
    bool isBrowserApp(const QString& bundleID);
    // Whether the workspace's bundle for the identifier carries "Contents/MacOS/XUL". The first answer
    // for an identifier is kept for the life of the process, also a "no" for an absent application.
    bool isXULBrowserApp(const QString& bundleID);

    // The applications (bundle paths) that open `url`: the lookup when one is installed, otherwise the
    // bundles in the search roots that declare its scheme.
    QStringList applicationsOpening(const QUrl& url) const;
    void setURLHandlerLookup(URLHandlerLookup lookup);

    // The desktop's own applications join the scan beside the bundles (before the first use): each is
    // known by its desktop file id, named and iconned by its entry, and is a browser when it opens https
    // addresses. A bundle with the same identifier comes first.
    void setDesktopApplications(DesktopApplications source);

    // Watches `folders` (the desktop's application folders, and the folders below them) and the search
    // roots: a change there reads the list again once the folders have been still for
    // folderSettleDelay on `clock`. A folder that does not exist yet is not watched.
    void watchApplicationFolders(const QStringList& folders, platform::Clock& clock);
    // Lists a program without an entry as soon as the workspace announces its launch (on
    // `workspaceCenter`); otherwise it is listed at the next reading of the list.
    void followWorkspace(platform::NotificationCenter& workspaceCenter);
    // Reads the application folders again now (when the list has been read at all), keeping the running
    // programs already seen; names and icons are looked up afresh. listChanged when the list differs.
    void refresh();

signals:
    // The list (all, byID) changed after its first reading.
    void listChanged();

private:
    void ensureScanned();
    QList<MacInstalledApp> readList();
    // Adds the running programs without an entry that the list lacks; true when it added one.
    bool takeRunningPrograms();
    // Whether a listed entry starts the program (its Exec program) or names its window class.
    bool describedByAnEntry(const QString& programID) const;
    void watchFolders();
    void rebuildBrowserSet();

    const QList<SearchRoot> m_roots;
    const platform::Workspace& m_workspace;
    const platform::Clock& m_clock;
    URLHandlerLookup m_urlHandlers;

    DesktopApplications m_desktopSource;
    bool m_scanned = false;
    QList<MacInstalledApp> m_all;
    QHash<QString, QString> m_desktopIcons;  // desktop file id → the icon file or theme icon name the entry gives
    QHash<QString, MacInstalledApp> m_byID;
    QHash<QString, Info> m_cache;
    QHash<QString, QString> m_runningNames; // bundle identifier → the name it ran under
    QList<MacInstalledApp> m_programs;       // running programs without an entry, as first seen
    QSet<QString> m_entryPrograms;           // the listed entries' programs and window classes, lower case

    QStringList m_watchedFolders;
    QFileSystemWatcher* m_watcher = nullptr;
    platform::Clock* m_settleClock = nullptr;
    std::unique_ptr<platform::Timer> m_settle;
    std::unique_ptr<platform::ObserverToken> m_launches;

    QSet<QString> m_browsers;
    std::optional<QDateTime> m_browsersBuiltAt; // none: never built
    QHash<QString, bool> m_xul;
};
