#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

class AnalyticsManager;
class HabitNotificationManager;
class HabitStore;

namespace platform {
class Clock;
}

// What the habit view models and screens reach: the store, the clock (its time zone decides the
// calendar days), the reminders and the analytics. The habit services install the application's;
// tests install their own. A view model made by a screen takes the installed one. Not owned.
struct HabitEnvironment {
    HabitStore* store = nullptr;          // null: no store could be opened (every read gives no rows)
    platform::Clock* clock = nullptr;
    HabitNotificationManager* reminders = nullptr; // null: no reminders are planned
    AnalyticsManager* analytics = nullptr;         // null: AnalyticsManager::shared()
    // No store is open because the one in the folder was written by a newer version of the application
    // and is kept for it untouched: the tracker says so instead of offering changes that cannot be kept.
    bool storeKeptForNewerVersion = false;

    QTimeZone zone() const;
    QDateTime now() const;
    QDate today() const;
    // Records an event through `analytics` (or the shared manager; nothing without either).
    void capture(const QString& event, const QVariantMap& properties = {}) const;

    // The installed environment (null until one is installed).
    static HabitEnvironment* shared();
    static void setShared(HabitEnvironment* environment);
};
