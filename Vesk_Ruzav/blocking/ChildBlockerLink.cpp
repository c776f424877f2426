#include "blocking/ChildBlockerLink.h"

#include "account/DeviceRoleState.h"

namespace {

ChildBlockerLink*& sharedInstance()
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
    return sharedInstance();
}

void ChildBlockerLink::setShared(ChildBlockerLink* instance)
{
    sharedInstance() = instance;
}

void ChildBlockerLink::setPushLocalChanges(PushLocalChanges push)
{
    m_push = std::move(push);
}

void ChildBlockerLink::finishPush(qint64 generation)
{
    if (generation == m_generation)
        m_pending = false;
}

bool ChildBlockerLink::localStoreSaved()
{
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
