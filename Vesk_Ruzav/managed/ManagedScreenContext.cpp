/*
 * Answers the screens' questions from the Reach handed over at construction. Time and zone fall
 * back to the clock when the Reach gives none, so the clock must not be null, while absent
 * restrictions read as an empty list.
 */
#include "managed/ManagedScreenContext.h"

#include "lock/PinGate.h"
#include "platform/Clock.h"

#include <QPointer>

ManagedScreenContext::ManagedScreenContext(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
    Q_ASSERT(m_reach.clock);
}

ManagedScreenContext::~ManagedScreenContext() = default;

platform::Clock& ManagedScreenContext::clock() const
{
    return *m_reach.clock;
}

QDateTime ManagedScreenContext::now() const
{
    return m_reach.now ? m_reach.now() : m_reach.clock->now();
}

QTimeZone ManagedScreenContext::zone() const
{
    return m_reach.zone.isValid() ? m_reach.zone : m_reach.clock->timeZone();
}

QList<Restriction> ManagedScreenContext::restrictions() const
{
    return m_reach.restrictions ? m_reach.restrictions() : QList<Restriction>();
}

QCoro::Task<void> ManagedScreenContext::reloadRestrictions()
{
    if (!m_reach.reloadRestrictions)
        co_return;
    // Copied into the coroutine's frame, so the function and its captures outlive a suspension
    // even if this context is destroyed meanwhile.
    const std::function<QCoro::Task<void>()> reload = m_reach.reloadRestrictions;
    co_await reload();
}

void ManagedScreenContext::setChildName(const QString& name)
{
    if (name == m_reach.childName)
        return;
    m_reach.childName = name;
    emit childChanged();
}

void ManagedScreenContext::behindPin(std::function<void()> work)
{
    if (!m_reach.pinGate)
        return;
    // If the gate runs this after the context is destroyed, the guard is null and the work is
    // dropped.
    QPointer<ManagedScreenContext> self(this);
    m_reach.pinGate->run([self, work = std::move(work)] {
        if (self)
            work();
    });
}
