#include "habits/HabitServices.h"
#include "habits/HabitStore.h"
#include "platform/UserNotifications.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
