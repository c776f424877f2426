#include "platform/SyntheticEvents.h"

namespace platform {

bool SyntheticEvents::postText(qint64, const QString&)
{
    return false;
}

bool SimulatedSyntheticEvents::postText(qint64 processIdentifier, const QString& text)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_refusesText)
            return false;
    }
    SyntheticEvent event{SyntheticEvent::Kind::text, processIdentifier, 0, noFlags, {}};
    event.text = text;
    record(event);
    return true;
}

bool SimulatedSyntheticEvents::postKey(qint64 processIdentifier, quint16 virtualKey, quint64 flags)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_refusedKeys.contains(virtualKey))
            return false;
    }
    SyntheticEvent down{SyntheticEvent::Kind::keyDown, processIdentifier, virtualKey, flags, {}};
    record(down);
    SyntheticEvent up = down;
    up.kind = SyntheticEvent::Kind::keyUp;
    record(up);
    return true;
}

bool SimulatedSyntheticEvents::postMouseClick(const QPointF& point)
{
    record(SyntheticEvent{SyntheticEvent::Kind::mouseClick, 0, 0, noFlags, point});
    return true;
}

void SimulatedSyntheticEvents::setRefusesText(bool refuses)
{
    QMutexLocker lock(&m_mutex);
    m_refusesText = refuses;
}

void SimulatedSyntheticEvents::setRefusesKey(quint16 virtualKey, bool refuses)
{
    QMutexLocker lock(&m_mutex);
    if (refuses)
        m_refusedKeys.insert(virtualKey);
    else
        m_refusedKeys.remove(virtualKey);
}

void SimulatedSyntheticEvents::setReaction(Reaction reaction)
{
    QMutexLocker lock(&m_mutex);
    m_reaction = std::move(reaction);
}

QList<SyntheticEvent> SimulatedSyntheticEvents::events() const
{
    QMutexLocker lock(&m_mutex);
    return m_events;
}

QList<SyntheticEvent> SimulatedSyntheticEvents::keyPresses(qint64 processIdentifier) const
{
    QMutexLocker lock(&m_mutex);
    QList<SyntheticEvent> presses;
    for (const auto& event : m_events)
        if ((event.kind == SyntheticEvent::Kind::keyDown || event.kind == SyntheticEvent::Kind::text)
            && event.processIdentifier == processIdentifier)
            presses << event;
    return presses;
}

void SimulatedSyntheticEvents::clear()
{
    QMutexLocker lock(&m_mutex);
    m_events.clear();
}

void SimulatedSyntheticEvents::record(const SyntheticEvent& event)
{
    Reaction reaction;
    {
        QMutexLocker lock(&m_mutex);
        m_events << event;
        reaction = m_reaction;
    }
    // Outside the lock: the reaction may post further events.
    if (reaction)
        reaction(event);
}

QList<WindowInfo> SimulatedWindowList::onScreenWindows() const
{
    QMutexLocker lock(&m_mutex);
    return m_windows;
}

void SimulatedWindowList::setWindows(QList<WindowInfo> windows)
{
    QMutexLocker lock(&m_mutex);
    m_windows = std::move(windows);
}

} // namespace platform
