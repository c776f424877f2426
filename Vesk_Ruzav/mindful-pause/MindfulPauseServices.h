#pragma once

#include <QString>

#include <functional>

#include "mindful-pause/MindfulScreensContext.h"

#include <QString>
#include <QUrl>

#include <memory>

class BlockingServices;
class DeviceRoleState;
class MacMindfulPauseEngine;
class WatcherServices;
class GuardedItemsStore;
class MindfulPauseCoordinator;
class MindfulPauseOverlay;
class MindfulPauseStats;
class MindfulScreensContext;
class WebPauseBridge;

namespace platform {
class Platform;
}

// The mindful pause: the guarded items, the statistics, the coordinator of the pause in progress and
// the bridge through which the browser watcher's website pause records and presents. Built after the
// watchers; the browser watcher is handed the bridge here and given its default back on teardown.
class MindfulPauseServices {
public:
    // The child side's writes of the parent's "mindful_pause" restriction on a family child's Mac (none:
    // nothing is sent, and the parent's list and grace cannot be changed here).
    struct ChildWrites {
        // Starts adding (`add` true) or removing `key` in the parent's list; its outcome is not waited for.
        std::function<void(const QString& key, bool add)> syncMindfulPause;
        // Writes the parent's grace seconds and reports whether it was written.
        MindfulScreensContext::ParentMindfulPauseWriter setMindfulPause;
    };

    MindfulPauseServices(platform::Platform& platform, BlockingServices& blocking, DeviceRoleState& roleState,
                         WatcherServices& watchers, ChildWrites child = {});
    ~MindfulPauseServices();
    MindfulPauseServices(const MindfulPauseServices&) = delete;
    MindfulPauseServices& operator=(const MindfulPauseServices&) = delete;

    void installShared();
    void uninstallShared();
    // Guarded applications are paused from now on (the launch starts it after the blocking engine).
    void startEngine();

    // An address of the application's own scheme whose host is "pause", as the desktop handed it over
    // (the host is compared as written). False when it is not a pause link or was not taken.
    bool handlePauseLink(const QString& link);
    // Forgets the statistics kept in memory and removes the archive (the data wipe's last step).
    void eraseKeptData();

    std::unique_ptr<GuardedItemsStore> guardedItems;
    std::unique_ptr<MindfulPauseStats> stats;
    std::unique_ptr<MindfulPauseCoordinator> coordinator;
    std::unique_ptr<WebPauseBridge> webPause;
    // The pause window: shown for each request the coordinator publishes, hidden when it is cleared.
    std::unique_ptr<MindfulPauseOverlay> overlay;
    // Pauses guarded applications as they come to the front.
    std::unique_ptr<MacMindfulPauseEngine> engine;
    // What the mindful-pause screens read and change.
    std::unique_ptr<MindfulScreensContext> screens;

private:
    WatcherServices& m_watchers;
};
