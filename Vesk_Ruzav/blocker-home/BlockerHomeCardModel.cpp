/*
 * Keeps the two counts behind the home screen card and derives its state from them. Cards made
 * without explicit services take them from a process-wide pointer, so setServices() must run
 * before such a card is created. appeared() and the two notifications all end in load(), which
 * compares the counts before it signals.
 */
#include "blocker-home/BlockerHomeCardModel.h"

#include "platform/Workspace.h"

#include "platform/Clock.h"

namespace {

const ActiveSessionsSource::Services*& sharedServices()
{
    // Null until setServices() runs; a card keeps the value it was constructed with.
    static const ActiveSessionsSource::Services* services = nullptr;
    return services;
}

} // namespace

BlockerHomeCardModel::BlockerHomeCardModel(QObject* parent)
    : BlockerHomeCardModel(sharedServices(), parent)
{
}

BlockerHomeCardModel::BlockerHomeCardModel(const ActiveSessionsSource::Services* services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    if (m_services) {
        m_policyObserver = m_services->defaultCenter.addObserver(QString::fromLatin1(policyChangedNotification),
                                                                 [this](const platform::Notification&) { load(); });
        m_activeObserver = m_services->defaultCenter.addObserver(
            QString::fromLatin1(platform::application_notification::didBecomeActive),
            [this](const platform::Notification&) { applicationBecameActive(); });
    }
}

void BlockerHomeCardModel::setServices(const ActiveSessionsSource::Services* services)
{
    sharedServices() = services;
}

void BlockerHomeCardModel::setScheduleCount(int count)
{
    if (count == m_scheduleCount)
        return;
    m_scheduleCount = count;
    emit countsChanged();
}

void BlockerHomeCardModel::setActiveCount(int count)
{
    if (count == m_activeCount)
        return;
    m_activeCount = count;
    emit countsChanged();
}

// Clearing the flag loads nothing by itself; the given counts stay until the next load().
void BlockerHomeCardModel::setInjected(bool injected)
{
    if (injected == m_injected)
        return;
    m_injected = injected;
    emit countsChanged();
}

// Organisation rows count as active but not as schedules, so 0 schedules and 2 active give
// "active"; 3 and 0 give "off".
QString BlockerHomeCardModel::state() const
{
    if (m_scheduleCount == 0 && m_activeCount == 0)
        return QStringLiteral("new");
    return m_activeCount <= 0 ? QStringLiteral("off") : QStringLiteral("active");
}

void BlockerHomeCardModel::appeared()
{
    load();
}

void BlockerHomeCardModel::applicationBecameActive()
{
    load();
}

void BlockerHomeCardModel::load()
{
    if (m_injected || !m_services)
        return;
    ActiveSessionsSource source(*m_services);
    source.reload();
    const int scheduleCount = int(source.schedules().size() + source.limits().size());
    const int activeCount = int(source.active(m_services->clock.now()).size());
    // Both counts change before the one signal; going through the setters could signal twice, the
    // first time with a half-updated pair.
    if (scheduleCount == m_scheduleCount && activeCount == m_activeCount)
        return;
    m_scheduleCount = scheduleCount;
    m_activeCount = activeCount;
    emit countsChanged();
}
