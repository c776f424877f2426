#pragma once

#include "blocking/HostIndex.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class InstalledApps;
class OrgMindfulPause;

namespace platform {
class Defaults;
class NotificationCenter;
} // namespace platform

// One item the mindful pause guards: its guard key, an application's bundle identifier or "web:"
// followed by a domain.
struct PausedApp {
    QString rawValue;

    bool operator==(const PausedApp&) const = default;

    // The item of a valid guard key, nothing for any other: a "web:" key is valid exactly when the text
    // after "web:" holds a "." (nothing else about the domain is tested, and it is never looked up as
    // an application); any other key when `apps` knows an installed application with that bundle
    // identifier.
    static std::optional<PausedApp> init(const QString& rawValue, InstalledApps& apps);
    static bool isValidKey(const QString& rawValue, InstalledApps& apps);

    bool isWebsite() const;
    // The domain of a "web:" key; for an application the name InstalledApps::appName gives (the
    // installed name, else the name it runs under, else the key itself).
    QString displayName(InstalledApps& apps) const;
    // The icon file of an application, when InstalledApps knows one; nothing for a website (the screens
    // draw the "globe" symbol) and for an unknown application (the generic application icon).
    std::optional<QString> iconPath(InstalledApps& apps) const;
};
inline size_t qHash(const PausedApp& app, size_t seed = 0) noexcept { return qHash(app.rawValue, seed); }

// The persisted list of guarded items: the standard-defaults array "mindful_pause_guarded_apps" of
// guard keys in the order they were added (applications and websites together). Nothing is held in
// memory: every call reads the stored array afresh; a missing key or a value that is not an array of
// texts reads as the empty list. Every save posts "mindfulPauseGuardedAppsChanged" on the default
// centre, which the browser watcher re-arms on.
//
// On a family child's Mac the list the user sees and edits is the parent's: items() gives the
// applications of the organisation mindful-pause policy, and add / remove hand the change to the
// child-side sync instead of writing the local array (which stays as it was). GUI thread only.
//
// The static members are the browser watcher's read side and need no instance.
class GuardedItemsStore {
public:
    // What the store needs of the child side of parental control.
    struct ChildSide {
        // True on a family child's Mac (the stored device role, read at each call); none: never.
        std::function<bool()> isFamilyChild;
        // Starts adding (`add` true) or removing `key` in the parent's "mindful_pause" restriction,
        // followed by a forced sync; returns at once, its outcome is not waited for. None: nothing is
        // sent.
        std::function<void(const QString& key, bool add)> syncMindfulPause;
    };

    GuardedItemsStore(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                      InstalledApps& installedApps, const OrgMindfulPause& org, ChildSide childSide = {});
    GuardedItemsStore(const GuardedItemsStore&) = delete;
    GuardedItemsStore& operator=(const GuardedItemsStore&) = delete;

    // The stored array exactly as stored (duplicates and invalid keys kept).
    QStringList storedKeys() const;
    // The list the setup screen shows and edits: on a family child's Mac the keys of the policy's
    // applications sorted by plain string comparison; elsewhere the stored array. Not validated.
    QStringList items() const;
    // The stored keys that are valid guard keys, in stored order, duplicates kept.
    QStringList validItems() const;
    // validItems as items.
    QList<PausedApp> load() const;
    // Writes `keys` under "mindful_pause_guarded_apps", then posts the change. The only writer.
    void save(const QStringList& keys);
    // Appends `key` unless it is stored already (then nothing is written or posted); on a family child's
    // Mac hands the addition to the child side instead. True in every case.
    bool add(const QString& key);
    // Removes every copy of `key` and saves (also when nothing was removed: the change is posted); on a
    // family child's Mac hands the removal to the child side instead.
    void remove(const QString& key);

    bool isFamilyChild() const;
    InstalledApps& installedApps() const { return m_installedApps; }

    // Standard-defaults array of guard keys.
    static constexpr const char* guardedItemsKey = "mindful_pause_guarded_apps";
    // Posted on the default centre whenever the guarded items are saved.
    static constexpr const char* didChangeNotification = "mindfulPauseGuardedAppsChanged";
    static constexpr const char* webPrefix = "web:";

    // The guarded websites: the stored keys that begin with "web:" and whose rest holds a ".", without
    // the prefix, in stored order; empty when the key is absent or not an array of texts.
    static QStringList guardedSites(const platform::Defaults& standardDefaults);
    // guardedSites normalised (normalizeHost), as an index in stored order. Made again only when the
    // stored array changed; the answer stays valid until the next call on the same thread.
    static const HostIndex& guardedSiteIndex(const platform::Defaults& standardDefaults);

private:
    platform::Defaults& m_defaults;
    platform::NotificationCenter& m_defaultCenter;
    InstalledApps& m_installedApps;
    const OrgMindfulPause& m_org;
    ChildSide m_childSide;
};

// The grace of a guarded item after the user chose to go on to it.
namespace MindfulPauseGrace {

// Standard-defaults double "pause_grace_" + guard key: seconds since 1970 until which the item is not
// paused again.
inline constexpr const char* graceKeyPrefix = "pause_grace_";
// Standard-defaults number: the seconds of free access after a continue.
inline constexpr const char* resetSecondsKey = "mindful_pause_reset_seconds";
inline constexpr double defaultResetSeconds = 30;

QString graceKey(const QString& guardKey);
// The stored grace end, seconds since 1970; 0 when absent or not a number.
double graceUntil(const platform::Defaults& standardDefaults, const QString& guardKey);
// "mindful_pause_reset_seconds" when it holds a number, else 30.
double resetSeconds(const platform::Defaults& standardDefaults);

} // namespace MindfulPauseGrace

// What the browser's website pause needs of the mindful pause's own screens and statistics. The
// mindful-pause area provides it; until it is installed the watcher uses this base, which records
// nothing, shows no pause window and leaves the pause page without items. GUI thread only.
class MindfulPauseLink {
public:
    virtual ~MindfulPauseLink() = default;

    // True while a pause request is shown (the pause window is up).
    virtual bool isPauseShown() const { return false; }
    // A pause was offered for `guardKey` at `now`.
    virtual void recordTrigger(const QString& guardKey, const QDateTime& now);
    // How a website pause ended: `letGo` when the user went elsewhere, false when they went on.
    virtual void recordOutcome(const QString& guardKey, bool letGo);
    // The pause page's address for a tab: `resourcePage` (the application's "pause.html") with the
    // items the page shows for `guardKey`, `tabAddress` being the address the user asked for.
    virtual QUrl pausePageAddress(const QUrl& resourcePage, const QString& guardKey, const QUrl& tabAddress);
    // Shows the pause window over the browser window `frame` (none: the whole screen) of the process.
    // `walkAway` is the window's action for "I don't want to open it": it closes the browser's tab.
    // The window counts as a trigger unless `triggerRecorded` (recordTrigger was called for this pause
    // already, when its page could not be steered into the tab).
    virtual void presentWindow(const QString& guardKey, qint64 processIdentifier, std::optional<QRectF> frame,
                               std::function<void()> walkAway, bool triggerRecorded = false);
};
