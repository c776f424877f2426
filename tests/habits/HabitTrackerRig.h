/*
 * Gives each habit test its own store and clock, with shortcuts to prepare data and read back
 * results. The setup helpers write straight to the store, so a tracker sees their rows once it
 * loads. Trackers reach the shared store, clock, reminders and analytics through the environment,
 * and what they report ends up in `client`, where the event getters look. A test that wants only
 * the events of its own action clears `client` after loading.
 */
#pragma once

// A tracker world for the tests: a real habit store in a temporary folder, a manual clock in a zone with
// summer time, recorded analytics, a recording notification centre with the habit reminders, and the
// environment that ties them together.

#include "backend/AnalyticsManager.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitNotificationManager.h"
#include "habits/HabitStore.h"
#include "habits/HabitTrackerViewModel.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/UserNotifications.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

struct HabitTrackerRig {
    static QTimeZone berlin() { return QTimeZone("Europe/Berlin"); }
    // Local time in Berlin.
    static QDateTime at(QDate day, QTime time) { return QDateTime(day, time, berlin()); }

    // The clock takes the instant in UTC and the zone separately: the default noon in Berlin is
    // 11:00 UTC.
    explicit HabitTrackerRig(QDateTime start = at(QDate(2026, 12, 17), QTime(12, 0)))
        : clock(start.toUTC(), berlin())
    {
        store = HabitStore::open(folder.path());
        environment.store = store.get();
        environment.clock = &clock;
        environment.reminders = &reminders;
        environment.analytics = &analytics;
    }

    // Declared first and so destroyed last: the store is gone before its folder is removed. Order
    // matters further down too, since `reminders` is built from `center`, `clock` and `analytics`.
    QTemporaryDir folder;
    platform::ManualClock clock;
    platform::RecordingAnalytics client;
    AnalyticsManager analytics{client};
    platform::RecordingNotifications center{clock, {}};
    HabitNotificationManager reminders{center, clock, &analytics};
    std::unique_ptr<HabitStore> store;
    // Holds plain pointers into this rig, so the rig must stay in place and outlive each tracker
    // made from it.
    HabitEnvironment environment;

    std::unique_ptr<HabitTrackerViewModel> tracker() { return std::make_unique<HabitTrackerViewModel>(&environment); }

    // Tracks a habit from noon of `added`.
    void track(const QString& habitId, QDate added, const QString& category = QStringLiteral("health"))
    {
        // A failed ASSERT leaves only this helper; the test is marked as failed but runs on.
        ASSERT_TRUE(store->saveSelectedHabit({habitId, category, HabitIds::isPrayerHabit(habitId), at(added, QTime(12, 0))}));
    }
    void trackPrayers(QDate added)
    {
        for (const QString& id : HabitIds::prayerHabitIds())
            track(id, added, QStringLiteral("prayers"));
    }
    void trackCustom(const QString& habitId, const QString& name, QDate added)
    {
        ASSERT_TRUE(store->saveCustomHabit({habitId, name, QStringLiteral("blue"), at(added, QTime(12, 0))}));
        track(habitId, added, QStringLiteral("my_habits"));
    }
    void done(const QString& habitId, QDate day, bool isCompleted = true)
    {
        ASSERT_TRUE(store->setCompletion(habitId, day, isCompleted));
    }
    void doneRange(const QString& habitId, QDate first, QDate last)
    {
        // Both ends are included; a `first` later than `last` writes nothing.
        for (QDate day = first; day <= last; day = day.addDays(1))
            done(habitId, day);
    }

    QList<platform::RecordingAnalytics::Event> events() const { return client.events(); }
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto& event : client.events())
            names.append(event.name);
        return names;
    }
    QList<QVariantMap> eventsNamed(const QString& name) const
    {
        // Keeps the order of sending and repeats, so tests can count how often an event was sent.
        QList<QVariantMap> found;
        for (const auto& event : client.events()) {
            if (event.name == name)
                found.append(event.properties);
        }
        return found;
    }

    std::optional<platform::NotificationRequest> pending(const char* identifier) const
    {
        for (const platform::NotificationRequest& request : center.pendingRequests()) {
            if (request.identifier == QLatin1String(identifier))
                return request;
        }
        return std::nullopt;
    }
};

// The tracker's row of a habit; nothing when it lists none.
inline const DisplayHabitItem* item(const HabitTrackerViewModel& tracker, const QString& habitId)
{
    // The first match in category order is returned.
    for (const DisplayHabitCategory& category : tracker.habitCategories()) {
        for (const DisplayHabitItem& habit : category.habits) {
            if (habit.id == habitId)
                return &habit;
        }
    }
    return nullptr;
}
