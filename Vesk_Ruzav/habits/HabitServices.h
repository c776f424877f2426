#pragma once

#include "habits/HabitEnvironment.h"
#include "platform/NotificationCenter.h"

#include <QString>

#include <memory>
#include <utility>

class AnalyticsManager;
class HabitNotificationManager;
class HabitStore;

namespace platform {
class Platform;
class UserNotificationCenter;
} // namespace platform

// The habit area's services, made once by the composition root: the habit store in the application's
// own folder, the reminders on the shell's notification centre, and the environment the habit screens
// and the home card reach, installed while this object lives.
//
// The reminders of a store that tracks habits are planned when the services start and again when the
// computer wakes (the workspace's wake notice): the centre's timers count only waking time, so the next
// 08:00 and 20:00 are taken from the wall clock anew after a sleep.
class HabitServices {
public:
    struct Reach {
        platform::Platform& platform;
        // The centre the reminders are posted to (null: no reminders).
        platform::UserNotificationCenter* notifications = nullptr;
        // The store's folder (empty: defaultFolder of the platform's paths).
        QString folder;
        // The analytics the habit code records through (null: the shared manager).
        AnalyticsManager* analytics = nullptr;
    };

    explicit HabitServices(Reach reach);
    ~HabitServices();
    HabitServices(const HabitServices&) = delete;
    HabitServices& operator=(const HabitServices&) = delete;

    // "<Application Support>/VeskRuzav/Habits".
    static QString defaultFolder(platform::Platform& platform);

    QString folder() const { return m_folder; }
    HabitEnvironment& environment() { return m_environment; }
    // Null when no store could be opened.
    HabitStore* store() { return m_store.get(); }
    // Today's (completed, total) for the home screen's card.
    std::pair<int, int> todayProgress() const;

    // The application's data wipe: the store's files are removed and an empty store is opened in their
    // place, so that the habit screens go on working.
    void eraseKeptData();

    // Plans the morning reminder and the evening one with the counts of the day it fires on, when the
    // store tracks a habit (before the habit screen was first shown it tracks none, and nothing is planned).
    void planReminders();

private:
    Reach m_reach;
    QString m_folder;
    std::unique_ptr<HabitStore> m_store;
    std::unique_ptr<HabitNotificationManager> m_reminders;
    HabitEnvironment m_environment;
    platform::ObserverToken m_wakeObserver;
};
