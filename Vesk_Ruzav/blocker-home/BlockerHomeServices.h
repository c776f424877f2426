#pragma once

#include <memory>

class BlockingServices;
class LimitHUD;
class WatcherServices;

namespace platform {
class Platform;
}

// The Blocker area's services: the time-left pill, handed to the blocking engine (which starts and
// refreshes it) and taken back on teardown.
class BlockerHomeServices {
public:
    BlockerHomeServices(platform::Platform& platform, BlockingServices& blocking, WatcherServices& watchers);
    ~BlockerHomeServices();
    BlockerHomeServices(const BlockerHomeServices&) = delete;
    BlockerHomeServices& operator=(const BlockerHomeServices&) = delete;

    std::unique_ptr<LimitHUD> limitHUD;

private:
    WatcherServices& m_watchers;
};
