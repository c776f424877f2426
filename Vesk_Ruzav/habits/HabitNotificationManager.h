#pragma once

#include <QString>

#include <functional>
#include <memory>

class AnalyticsManager;

namespace platform {
class Clock;
class UserNotificationCenter;
} // namespace platform

// The two habit reminders, through the application's notification centre: the morning one every day at
// 08:00 ("habit_morning_reminder") and the evening progress one at 20:00 ("habit_evening_reminder"),
// both with the user info {"action_type": "habit_reminder"}. Times are in the clock's time zone.
class HabitNotificationManager {
public:
    HabitNotificationManager(platform::UserNotificationCenter& center, platform::Clock& clock,
                             AnalyticsManager* analytics = nullptr);
    ~HabitNotificationManager();

    static constexpr const char* morningIdentifier = "habit_morning_reminder";
    static constexpr const char* eveningIdentifier = "habit_evening_reminder";

    void scheduleMorningReminder();
    // `completed` and `total` are today's counts.
    void scheduleEveningReminder(int completed, int total);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
