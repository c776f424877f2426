#include "habits/HabitNotificationManager.h"

// Placeholder: the reminders come next.

struct HabitNotificationManager::Private {};

HabitNotificationManager::HabitNotificationManager(platform::UserNotificationCenter&, platform::Clock&, AnalyticsManager*)
    : d(std::make_unique<Private>())
{
}
HabitNotificationManager::~HabitNotificationManager() = default;
void HabitNotificationManager::scheduleMorningReminder() {}
void HabitNotificationManager::scheduleEveningReminder(int, int) {}
