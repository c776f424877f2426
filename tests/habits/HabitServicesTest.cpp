#include "habits/HabitNotificationManager.h"
#include "habits/HabitServices.h"
#include "habits/HabitStore.h"
#include "platform/UserNotifications.h"
#include "platform/Workspace.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sqlite3.h>

// The services open the store in the application's own folder and install the environment the habit
// screens take; the data wipe removes the file and leaves an empty store in its place; the environment
// goes with the services.
TEST(HabitServices, TheStoreLivesInItsFolderAndTheWipeLeavesAnEmptyOne)
{
    TestPlatform t;
    platform::RecordingNotifications center(t.clock(), {});
    {
        HabitServices services({t.platform(), &center, {}, nullptr});
        EXPECT_EQ(services.folder(), HabitServices::defaultFolder(t.platform()));
        EXPECT_TRUE(services.folder().startsWith(t->paths().applicationSupport()));
        ASSERT_NE(services.store(), nullptr);
        EXPECT_EQ(HabitEnvironment::shared(), &services.environment());
        EXPECT_EQ(services.environment().store, services.store());
        EXPECT_EQ(services.environment().clock, &t.clock());
        EXPECT_NE(services.environment().reminders, nullptr);

        const QDate today = services.environment().today();
        ASSERT_TRUE(services.store()->saveSelectedHabit({QStringLiteral("drink_water"), QStringLiteral("health_wellness"),
                                                         false, services.environment().now()}));
        ASSERT_TRUE(services.store()->setCompletion(QStringLiteral("drink_water"), today, true));
        EXPECT_EQ(services.todayProgress(), std::make_pair(1, 1));
        const QString file = QDir(services.folder()).filePath(HabitStore::fileName());
        EXPECT_TRUE(QFile::exists(file));

        services.eraseKeptData();
        ASSERT_NE(services.store(), nullptr);
        EXPECT_EQ(services.environment().store, services.store());
        EXPECT_TRUE(services.store()->selectedHabits().isEmpty());
        EXPECT_TRUE(services.store()->completions().isEmpty());
        EXPECT_EQ(services.todayProgress(), std::make_pair(0, 0));
        // The fresh store takes writes.
        EXPECT_TRUE(services.store()->saveSelectedHabit({QStringLiteral("read_quran"), QStringLiteral("spiritual_growth"),
                                                         false, services.environment().now()}));
    }
    EXPECT_EQ(HabitEnvironment::shared(), nullptr);
}

// The reminders of a store that tracks habits are planned when the services start (not only when the
// habit screen is shown) and again when the computer wakes, so that a sleep never makes them late.
TEST(HabitServices, RemindersArePlannedAtStartAndAgainOnWake)
{
    TestPlatform t;
    const QTimeZone zone = t.clock().timeZone();
    const QDate day = t.clock().localNow().date();
    t.clock().setNow(QDateTime(day, QTime(12, 0), zone));
    const auto pendingAt = [](const platform::RecordingNotifications& center, const char* identifier) {
        std::optional<QDateTime> at;
        for (const platform::NotificationRequest& request : center.pendingRequests()) {
            if (request.identifier == QLatin1String(identifier))
                at = request.deliverAt;
        }
        return at;
    };
    const auto shownAt = [&](const platform::RecordingNotifications& center, const char* identifier) {
        int count = 0;
        for (const auto& shown : center.shown())
            count += shown.request.identifier == QLatin1String(identifier) ? 1 : 0;
        return count;
    };

    {
        // A first start tracks nothing: nothing is planned.
        platform::RecordingNotifications center(t.clock(), {});
        HabitServices services({t.platform(), &center, {}, nullptr});
        EXPECT_TRUE(center.pendingIdentifiers().isEmpty());
        ASSERT_TRUE(services.store()->saveSelectedHabit({QStringLiteral("drink_water"), QStringLiteral("health_wellness"),
                                                         false, services.environment().now()}));
        ASSERT_TRUE(services.store()->setCompletion(QStringLiteral("drink_water"), day, true));
    }

    // The next start plans both, the evening one with the counts of its day.
    platform::RecordingNotifications center(t.clock(), {});
    HabitServices services({t.platform(), &center, {}, nullptr});
    EXPECT_EQ(pendingAt(center, HabitNotificationManager::morningIdentifier), QDateTime(day.addDays(1), QTime(8, 0), zone));
    EXPECT_EQ(pendingAt(center, HabitNotificationManager::eveningIdentifier), QDateTime(day, QTime(20, 0), zone));
    ASSERT_EQ(center.pendingRequests().size(), 2);
    for (const platform::NotificationRequest& request : center.pendingRequests()) {
        if (request.identifier == QLatin1String(HabitNotificationManager::eveningIdentifier))
            EXPECT_EQ(request.body, HabitNotificationManager::eveningBody(1, 1));
    }

    // Asleep from noon to ten at night: on waking, the evening is tomorrow's and the morning comes on time.
    t.clock().sleep(std::chrono::hours(10));
    t->workspaceCenter().post(QString::fromLatin1(platform::workspace_notification::didWake));
    EXPECT_EQ(pendingAt(center, HabitNotificationManager::eveningIdentifier),
              QDateTime(day.addDays(1), QTime(20, 0), zone));
    t.clock().advanceTo(QDateTime(day.addDays(1), QTime(8, 0, 1), zone));
    EXPECT_EQ(shownAt(center, HabitNotificationManager::morningIdentifier), 1);
    EXPECT_EQ(shownAt(center, HabitNotificationManager::eveningIdentifier), 0);
    for (const platform::NotificationRequest& request : center.pendingRequests()) {
        if (request.identifier == QLatin1String(HabitNotificationManager::eveningIdentifier))
            EXPECT_EQ(request.body, HabitNotificationManager::eveningBody(0, 1));
    }
}

// A store written by a newer version stays as it is: no store is open, the environment says why, and no
// reminder speaks of habits that cannot be read.
TEST(HabitServices, AStoreOfANewerVersionIsKeptAndNoneOpened)
{
    TestPlatform t;
    const QString folder = HabitServices::defaultFolder(t.platform());
    {
        auto store = HabitStore::open(folder);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->saveSelectedHabit({QStringLiteral("drink_water"), QStringLiteral("health_wellness"), false,
                                              t.clock().now()}));
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(QDir(folder).filePath(HabitStore::fileName())).constData(), &db),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 9;", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    platform::RecordingNotifications center(t.clock(), {});
    HabitServices services({t.platform(), &center, {}, nullptr});
    EXPECT_EQ(services.store(), nullptr);
    EXPECT_TRUE(services.environment().storeKeptForNewerVersion);
    EXPECT_TRUE(center.pendingIdentifiers().isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(HabitStore::fileName())));

    // The data wipe removes it all the same and leaves a fresh store.
    services.eraseKeptData();
    ASSERT_NE(services.store(), nullptr);
    EXPECT_FALSE(services.environment().storeKeptForNewerVersion);
}
