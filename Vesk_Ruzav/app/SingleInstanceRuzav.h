#pragma once

#include "platform/Clock.h"

#include <QList>

#include <chrono>
#include <functional>
#include <memory>

namespace platform {
class RunningCopies;
class SingleInstanceChannel;
} // namespace platform

// Only one copy of the application runs: the most recently launched copy survives (equal launch dates:
// the greater process identifier). A copy that finds a newer one ends at once; the newest asks every
// other copy to quit (their own quit policy decides) and ends any still running 3 seconds later.
class SingleInstanceRuzav {
public:
    static constexpr std::chrono::seconds forceAfter{3};

    // `exitNow` ends this process at once with status 0 (no quit policy, no clean-up).
    SingleInstanceRuzav(platform::RunningCopies& copies, platform::Clock& clock, std::function<void()> exitNow);
    ~SingleInstanceRuzav();

    // True when this process continues; otherwise `exitNow` has been called and the result is false.
    bool ensureSingleInstance();
    // The same check, after which the copy that continues takes over the channel through which later
    // launches hand over their addresses: at once, or once the older copies that still listen on it have
    // ended. A copy that yields leaves the channel alone.
    bool ensureSingleInstance(platform::SingleInstanceChannel& channel);

private:
    platform::RunningCopies& m_copies;
    platform::Clock& m_clock;
    std::function<void()> m_exitNow;
    // The pending forced ends; each lives until it fires.
    QList<std::shared_ptr<platform::Timer>> m_forcedEnds;
};
