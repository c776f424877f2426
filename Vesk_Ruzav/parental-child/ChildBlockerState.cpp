/*
 * Keeps the process-wide instance behind a QPointer, so the accessor gives nullptr again once that
 * object is destroyed, and reads the generation and the pending mark from the link on each call,
 * leaving no second copy to go stale.
 */
#include "parental-child/ChildBlockerState.h"

#include "blocking/ChildBlockerLink.h"

#include <QPointer>

namespace {

QPointer<ChildBlockerState>& sharedChildBlockerState()
{
    static QPointer<ChildBlockerState> instance;
    return instance;
}

} // namespace

ChildBlockerState::ChildBlockerState(ChildBlockerLink& link, QObject* parent)
    : QObject(parent)
    , m_link(link)
{
}

ChildBlockerState* ChildBlockerState::shared()
{
    return sharedChildBlockerState().data();
}

void ChildBlockerState::setShared(ChildBlockerState* instance)
{
    sharedChildBlockerState() = instance;
}

qint64 ChildBlockerState::pushGeneration() const
{
    return m_link.localChangeGeneration();
}

bool ChildBlockerState::localPushPending() const
{
    return m_link.localPushPending();
}
