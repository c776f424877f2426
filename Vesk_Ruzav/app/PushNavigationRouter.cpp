/*
 * Holds one pending destination, which handle() sets through a queued call to
 * setPendingDestination().
 */
#include "app/PushNavigationRouter.h"

#include <QPointer>

namespace {
QPointer<PushNavigationRouter> sharedRouter;
}

PushNavigationRouter::PushNavigationRouter(QObject* parent)
    : QObject(parent)
{
}

PushNavigationRouter* PushNavigationRouter::shared()
{
    return sharedRouter;
}

void PushNavigationRouter::setShared(PushNavigationRouter* instance)
{
    sharedRouter = instance;
}

void PushNavigationRouter::handle(const PushDestination& destination)
{
    // The lambda owns a copy, since the caller's reference may be gone by then; with `this` as
    // context, Qt drops the call if the router is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, destination] { setPendingDestination(destination); }, Qt::QueuedConnection);
}

void PushNavigationRouter::setPendingDestination(const std::optional<PushDestination>& destination)
{
    if (m_pending == destination)
        return;
    m_pending = destination;
    emit pendingDestinationChanged();
}
