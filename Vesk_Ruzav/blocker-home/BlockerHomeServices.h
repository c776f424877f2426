#pragma once

#include "blocker-home/ActiveSessionsSource.h"

#include <memory>

class AccessibilityGuidePanel;
class AccessibilityPermissionManager;
class AnalyticsManager;
class BlockEditorServices;
class BlockingServices;
class DeviceRoleState;
class LimitWriter;
class LimitHUD;
class WatcherServices;

namespace platform {
class Platform;
}

// The Blocker area's services: the time-left pill, handed to the blocking engine (which starts and
// refreshes it) and taken back on teardown; the limit writer and the time-limits screen's environment.
class BlockerHomeServices {
public:
    BlockerHomeServices(platform::Platform& platform, BlockingServices& blocking, WatcherServices& watchers,
                        BlockEditorServices& editor, DeviceRoleState& roles, AnalyticsManager& analytics);
    ~BlockerHomeServices();
    BlockerHomeServices(const BlockerHomeServices&) = delete;
    BlockerHomeServices& operator=(const BlockerHomeServices&) = delete;

    std::unique_ptr<LimitHUD> limitHUD;
    // Saves and deletes time limits, consulting the block editor's edit policy.
    std::unique_ptr<LimitWriter> limitWriter;
    // What the Blocker tab, its home card and the active-sessions rows read.
    std::unique_ptr<ActiveSessionsSource::Services> sessions;

    void installShared();
    void uninstallShared();

private:
    WatcherServices& m_watchers;
};
