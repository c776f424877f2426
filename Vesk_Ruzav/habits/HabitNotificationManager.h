#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class AnalyticsManager;
class HabitStore;

namespace platform {
class Clock;
class UserNotificationCenter;
} // namespace platform

// The two habit reminders, through the application's notification centre: the morning one every day at
// 08:00 ("habit_morning_reminder") and the evening progress one at 20:00 ("habit_evening_reminder"),
// both with the user info {"action_type": "habit_reminder"}. Times are in the clock's time zone.
//
// The centre keeps one-shot requests only: the morning reminder is the next 08:00, and a minute after it
// is due the manager plans the following one, so it comes every day while the manager lives. The evening
// reminder is the next 20:00 only; it carries the counts of the day it fires on, so from 20:00 on it is
// tomorrow's (with tomorrow's counts), and it is planned again whenever the counts change.
class HabitNotificationManager {
public:
    HabitNotificationManager(platform::UserNotificationCenter& center, platform::Clock& clock,
                             AnalyticsManager* analytics = nullptr);
    ~HabitNotificationManager();

    static constexpr const char* morningIdentifier = "habit_morning_reminder";
    static constexpr const char* eveningIdentifier = "habit_evening_reminder";

    void scheduleMorningReminder();
    // The day of the next 20:00: today before 20:00, tomorrow from 20:00 on.
    QDate eveningReminderDay() const;
    // Plans the reminder at 20:00 of `day` (by default eveningReminderDay()) with that day's counts,
    // replacing the pending one; nothing is pending afterwards when `total` is below 1 or that 20:00
    // has passed.
    void scheduleEveningReminder(int completed, int total);
    void scheduleEveningReminder(int completed, int total, QDate day);
    // Plans both reminders, the evening one with the counts `store` holds for the day it fires on.
    void scheduleReminders(const HabitStore* store);
    // The evening reminder's text for these counts.
    static QString eveningBody(int completed, int total);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
