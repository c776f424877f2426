/*
 * Saves, pushes and retries are tied together by one generation number: localStoreSaved() raises
 * it and hands it to the push, and finishPush() or markUnsent() must bring the same number back to
 * have an effect. The parent's unlock is asked for at the moment of each save.
 */
#include "blocking/ChildBlockerLink.h"

#include "account/DeviceRoleState.h"

#include <algorithm>

namespace {

ChildBlockerLink*& sharedChildBlockerLink()
{
    static ChildBlockerLink* instance = nullptr;
    return instance;
}

} // namespace

ChildBlockerLink::ChildBlockerLink(DeviceRoleState* roleState)
    : m_roleState(roleState)
{
}

ChildBlockerLink* ChildBlockerLink::shared()
{
    return sharedChildBlockerLink();
}

void ChildBlockerLink::setShared(ChildBlockerLink* instance)
{
    sharedChildBlockerLink() = instance;
}

void ChildBlockerLink::setPushLocalChanges(PushLocalChanges push)
{
    m_push = std::move(push);
}

void ChildBlockerLink::finishPush(qint64 generation)
{
    // After saves 4 and 5, the end of push 4 changes nothing; the pending mark waits for push 5.
    if (generation != m_generation)
        return;
    m_pending = false;
    m_unsent = false;
    m_failedAttempts = 0;
}

void ChildBlockerLink::markUnsent(qint64 generation)
{
    if (generation != m_generation)
        return;
    m_pending = true;
    m_unsent = true;
    ++m_failedAttempts;
}

std::chrono::seconds ChildBlockerLink::retryDelay() const
{
    constexpr std::chrono::seconds first{5};
    constexpr std::chrono::seconds cap{60};
    std::chrono::seconds delay = first;
    // Failures 1 to 5 give 5, 10, 20, 40 and 80 s, the last cut to 60 s on return. Stopping at the
    // cap also keeps a long run of failures from overflowing the delay.
    for (int attempt = 1; attempt < m_failedAttempts && delay < cap; ++attempt)
        delay *= 2;
    return std::min(delay, cap);
}

bool ChildBlockerLink::dropUnsentEdit()
{
    if (!m_unsent)
        return false;
    m_pending = false;
    m_unsent = false;
    m_failedAttempts = 0;
    return true;
}

bool ChildBlockerLink::localStoreSaved()
{
    // The QPointer turns null when the role state is destroyed; saves then count nothing.
    if (!m_roleState || !m_roleState->isParentUnlocked())
        return false;
    // Counted and marked before the push starts, so that a pull of the parent's restrictions arriving
    // in between already sees a local change waiting and leaves the stores alone.
    const qint64 generation = ++m_generation;
    m_pending = true;
    if (m_push)
        m_push(generation);
    return true;
}
