#include "app/SingleInstanceRuzav.h"

#include "platform/RunningCopies.h"
#include "platform/SingleInstance.h"

SingleInstanceRuzav::SingleInstanceRuzav(platform::RunningCopies& copies, platform::Clock& clock,
                                         std::function<void()> exitNow)
    : m_copies(copies)
    , m_clock(clock)
    , m_exitNow(std::move(exitNow))
{
}

SingleInstanceRuzav::~SingleInstanceRuzav() = default;

bool SingleInstanceRuzav::ensureSingleInstance()
{
    const qint64 self = m_copies.ownPid();
    QList<platform::RunningCopies::Copy> others = m_copies.others();
    others.removeIf([self](const auto& copy) { return copy.pid == self; });
    if (others.isEmpty())
        return true;

    const QDateTime ownLaunch = m_copies.ownLaunch().value_or(m_clock.now());
    for (const auto& other : others) {
        if (!other.launch)
            continue;
        const bool newer = *other.launch != ownLaunch ? *other.launch > ownLaunch : other.pid > self;
        if (newer) {
            m_exitNow();
            return false;
        }
    }

    // This copy is the newest: the others are asked to quit, and ended if they are still there later.
    for (const auto& other : others) {
        if (!m_copies.isRunning(other.pid))
            continue;
        m_copies.terminate(other.pid);
        const qint64 pid = other.pid;
        auto forced = m_clock.singleShot(forceAfter, [this, pid] {
            if (m_copies.isRunning(pid))
                m_copies.forceTerminate(pid);
        });
        m_forcedEnds.append(std::shared_ptr<platform::Timer>(std::move(forced)));
    }
    return true;
}

bool SingleInstanceRuzav::ensureSingleInstance(platform::SingleInstanceChannel& channel)
{
    if (!ensureSingleInstance())
        return false;
    channel.takeOver(m_clock);
    return true;
}
