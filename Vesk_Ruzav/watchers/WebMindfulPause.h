#pragma once

#include "blocking/HostIndex.h"

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {
class Defaults;
} // namespace platform

// One item the mindful pause guards: its guard key, an application's bundle identifier or "web:"
// followed by a domain.
struct PausedApp {
    QString rawValue;

    bool operator==(const PausedApp&) const = default;
};

// The guarded items as the browser watcher reads them. The mindful pause's own screens keep the list;
// this only reads it afresh on every call.
class GuardedItemsStore {
public:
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
    virtual void presentWindow(const QString& guardKey, qint64 processIdentifier, std::optional<QRectF> frame,
                               std::function<void()> walkAway);
};
