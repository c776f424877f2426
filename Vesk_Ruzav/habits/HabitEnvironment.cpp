/*
 * Answers time, zone and analytics requests from the services it points to, falling back to the
 * system clock or the shared analytics manager when a pointer is null.
 */
#include "habits/HabitEnvironment.h"

#include "backend/AnalyticsManager.h"
#include "habits/HabitDays.h"
#include "platform/Clock.h"

namespace {
// Not owned, so an installed environment must outlive its use through shared().
HabitEnvironment* installed = nullptr;
}

QTimeZone HabitEnvironment::zone() const
{
    return clock ? clock->timeZone() : QTimeZone::systemTimeZone();
}

QDateTime HabitEnvironment::now() const
{
    return clock ? clock->now() : QDateTime::currentDateTimeUtc();
}

QDate HabitEnvironment::today() const
{
    return HabitDays::dayOf(now(), zone());
}

void HabitEnvironment::capture(const QString& event, const QVariantMap& properties) const
{
    if (AnalyticsManager* manager = analytics ? analytics : AnalyticsManager::shared())
        manager->capture(event, properties);
}

HabitEnvironment* HabitEnvironment::shared()
{
    return installed;
}

void HabitEnvironment::setShared(HabitEnvironment* environment)
{
    installed = environment;
}
