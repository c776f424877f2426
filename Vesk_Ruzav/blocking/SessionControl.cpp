/*
 * Takes a user's start or stop through a fixed order: reload the store, test the stored session
 * for strictness, then write and post the policy change. The post follows the write, so an
 * observer that reads the store in response finds the new list. Start and stop events share one
 * set of common properties, to which a start adds figures that depend on the session's type.
 */
#include "blocking/SessionControl.h"

#include "backend/AnalyticsManager.h"
#include "blocking/BlockingPolicyChanged.h"
#include "blocking/ScheduleStore.h"

#include "platform/NotificationCenter.h"

namespace {

// Not owned: setShared neither deletes the previous instance nor keeps the new one alive, so it
// must be cleared before the installed object goes away.
SessionControl* sharedControl = nullptr;

QVariantMap commonProperties(const QString& type, const QString& id, bool strict)
{
    return {
        {QStringLiteral("block_type"), type},
        {QStringLiteral("schedule_id"), id},
        {QStringLiteral("strict_mode"), strict},
    };
}

} // namespace

SessionControl::SessionControl(platform::NotificationCenter& defaultCenter, AnalyticsManager& analytics)
    : m_defaultCenter(defaultCenter)
    , m_analytics(analytics)
{
}

SessionControl* SessionControl::shared()
{
    return sharedControl;
}

void SessionControl::setShared(SessionControl* instance)
{
    sharedControl = instance;
}

QVariantMap SessionControl::startedProperties(const PCSchedule& session)
{
    QVariantMap properties = commonProperties(scheduleTypeRawValue(session.type), session.id, session.isStrict);
    properties.insert(QStringLiteral("app_count"), int(session.targets.apps.size()));
    switch (session.type) {
    case ScheduleType::daily:
        // No selection means every day, hence 7.
        properties.insert(QStringLiteral("days_count"),
                          session.selectedDays ? int(session.selectedDays->size()) : 7);
        break;
    case ScheduleType::instant:
        // Whole minutes, the fraction cut off (towards zero).
        properties.insert(QStringLiteral("duration_minutes"),
                          int(session.startTime.secsTo(session.endTime) / 60));
        break;
    case ScheduleType::alltime:
        break;
    }
    return properties;
}

bool SessionControl::startSession(const PCSchedule& session, ScheduleStore& store)
{
    // Reloading first lets the test see a strict session that another store has saved. Only the
    // stored session's strictness counts; the new one may itself be strict.
    store.load();
    if (const auto stored = store.schedule(session.id); stored && stored->isStrict)
        return false;
    store.add(session);
    postPolicyChanged();
    m_analytics.capture(QStringLiteral("block_started"), startedProperties(session));
    return true;
}

void SessionControl::stopSession(const QString& id, ScheduleStore& store)
{
    store.load();
    const auto session = store.schedule(id);
    if (!session || session->isStrict)
        return;
    // `session` is a copy taken before the deletion. Strict sessions have returned above, so
    // strict_mode is false here.
    m_analytics.capture(QStringLiteral("block_stopped"), commonProperties(scheduleTypeRawValue(session->type), id, false));
    store.deleteSchedule(id);
    postPolicyChanged();
}

void SessionControl::stopLoadedSession(const PCSchedule& session, ScheduleStore& store)
{
    // The caller's session supplies the properties, so strict_mode can be true in this event.
    m_analytics.capture(QStringLiteral("block_stopped"),
                        commonProperties(scheduleTypeRawValue(session.type), session.id, session.isStrict));
    store.deleteSchedule(session.id);
    postPolicyChanged();
}

void SessionControl::postPolicyChanged()
{
    m_defaultCenter.post(blockingPolicyChanged);
}
