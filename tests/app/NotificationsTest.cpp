#include "app/AppMessageDelegate.h"
#include "app/NotificationManager.h"

#include "backend/AnalyticsManager.h"
#include "platform/Platform.h"
#include "platform/PushChannel.h"
#include "platform/UserNotifications.h"
#include "support/TestPlatform.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class MessagesTest : public ::testing::Test {
protected:
    MessagesTest()
        : analytics(t->analytics())
        , delegate(services())
    {
        for (const char* name : {"NavigateToHabitTracker", "NavigateToProtection", "ShowStatusAlert", "FCMToken"}) {
            observers.push_back(t->defaultCenter().addObserver(QString::fromLatin1(name), [this](const platform::Notification& n) {
                posted << n.name;
                if (n.name == "FCMToken")
                    announced << n.userInfo;
            }));
        }
    }

    AppMessageDelegate::Services services()
    {
        AppMessageDelegate::Services s{t.clock(), t->standardDefaults(), t->defaultCenter()};
        s.analytics = &analytics;
        s.syncRegistrationToken = [this](const QString& token) { synced << token; };
        s.reportStatus = [this](bool forced) { reports << forced; };
        s.tick = [this](bool forced) { ticks << forced; };
        s.isTicking = [this] { return ticking; };
        s.activateApplication = [this] { calls << QStringLiteral("activate"); };
        s.checkForUpdates = [this] { calls << QStringLiteral("update check"); };
        return s;
    }

    int habitEvents()
    {
        int n = 0;
        for (const auto& event : t->analytics().events())
            n += event.name == "habit_notification_tapped" && event.properties.isEmpty() ? 1 : 0;
        return n;
    }

    TestPlatform t;
    AnalyticsManager analytics;
    AppMessageDelegate delegate;
    std::vector<platform::ObserverToken> observers;
    QStringList posted;
    QList<QVariantMap> announced;
    QStringList synced;
    QList<bool> reports;
    QList<bool> ticks;
    QStringList calls;
    bool ticking = false;
};

TEST_F(MessagesTest, SilentPushesAskForAForcedReportOrCheckInAndNothingElse)
{
    struct Case {
        const char* name;
        QVariantMap message;
        int reports;
        int ticks;
    };
    const Case cases[] = {
        {"dns update", {{"type", "dns_update"}}, 1, 0},
        {"permission sync", {{"type", "permission_sync"}}, 1, 0},
        {"report wins over sync_now", {{"type", "dns_update"}, {"action", "sync_now"}}, 1, 0},
        {"restriction update", {{"type", "restriction_update"}}, 0, 1},
        {"device removed", {{"type", "device_removed"}}, 0, 1},
        {"sync_now with another type", {{"type", "hello"}, {"action", "sync_now"}}, 0, 1},
        {"type not text", {{"type", 5}, {"action", QVariantList{"sync_now"}}}, 0, 0},
        {"unknown type", {{"type", "promo"}}, 0, 0},
        {"empty", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        ticks.clear();
        delegate.didReceiveMessage(c.message);
        // Compared as counts of forced calls: Qt 6.4 compares two empty QList<bool> through a null pointer.
        EXPECT_EQ(reports.size(), c.reports);
        EXPECT_EQ(reports.count(true), c.reports);
        EXPECT_EQ(ticks.size(), c.ticks);
        EXPECT_EQ(ticks.count(true), c.ticks);
    }
    EXPECT_TRUE(posted.isEmpty()) << "a push never opens a screen";
    EXPECT_TRUE(isSyncPush(std::nullopt, QStringLiteral("sync_now")));
    EXPECT_FALSE(isSyncPush(QStringLiteral("dns_update"), std::nullopt));
}

TEST_F(MessagesTest, SyncPushDuringACheckInRunsOneForcedCheckInAfterIt)
{
    ticking = true;
    delegate.didReceiveMessage({{"action", "sync_now"}});
    delegate.didReceiveMessage({{"type", "restriction_update"}});
    EXPECT_TRUE(delegate.isWaitingForCheckIn());
    t.clock().advance(500ms);
    EXPECT_TRUE(ticks.isEmpty()) << "never beside the running check-in";

    ticking = false;
    t.clock().advance(99ms);
    EXPECT_TRUE(ticks.isEmpty());
    t.clock().advance(1ms);
    EXPECT_EQ(ticks, QList<bool>{true});
    EXPECT_FALSE(delegate.isWaitingForCheckIn());
    t.clock().advance(1s);
    EXPECT_EQ(ticks, QList<bool>{true});
}

TEST_F(MessagesTest, RegistrationTokenIsKeptAnnouncedAndSentOnlyWhenThereIsOne)
{
    platform::PushChannel channel;
    channel.setDelegate(&delegate);
    channel.registerForMessages();
    channel.setRegistrationToken(std::nullopt);
    channel.setRegistrationToken(QString());
    channel.setRegistrationToken(QStringLiteral(""));
    EXPECT_FALSE(t->standardDefaults().contains("FCMToken"));
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_TRUE(synced.isEmpty());

    platform::RecordingNotifications notifications(t.clock(), nullptr);
    NotificationManager manager(notifications, t->standardDefaults(), t->defaultCenter());
    QSignalSpy changed(&manager, &NotificationManager::fcmTokenChanged);
    channel.setRegistrationToken(QStringLiteral("tok-1"));
    EXPECT_EQ(t->standardDefaults().value("FCMToken"), "tok-1");
    EXPECT_EQ(announced, (QList<QVariantMap>{{{"token", "tok-1"}}}));
    EXPECT_EQ(synced, QStringList{"tok-1"});
    EXPECT_EQ(manager.fcmToken(), "tok-1");
    EXPECT_EQ(changed.count(), 1);

    // An announcement without a text token leaves the manager's token alone.
    t->defaultCenter().post("FCMToken", {{"token", 42}});
    EXPECT_EQ(manager.fcmToken(), "tok-1");
}

TEST_F(MessagesTest, TapsAreRoutedByKindAndIdentifierAndCountedOnce)
{
    struct Case {
        const char* name;
        QVariantMap info;
        QStringList posted;
        QStringList calls;
        int habitEvents;
    };
    const Case cases[] = {
        {"habit reminder", {{"action_type", "habit_reminder"}}, {"NavigateToHabitTracker"}, {}, 1},
        {"habit by identifier only", {{"notificationIdentifier", "habit_water"}}, {"NavigateToHabitTracker"}, {}, 1},
        {"both at once is one tap",
         {{"action_type", "habit_reminder"}, {"notificationIdentifier", "habit_water"}}, {"NavigateToHabitTracker"}, {}, 1},
        {"update offer", {{"action_type", "app_update"}}, {}, {"activate", "update check"}, 0},
        {"update offer of a habit", {{"action_type", "app_update"}, {"notificationIdentifier", "habit_x"}},
         {"NavigateToHabitTracker"}, {"activate", "update check"}, 1},
        {"protection", {{"action_type", "protection_update"}}, {"NavigateToProtection"}, {}, 0},
        {"status alert", {{"action_type", "status_alert"}}, {"ShowStatusAlert"}, {}, 0},
        {"unknown kind", {{"action_type", "promo"}, {"notificationIdentifier", "prayer_fajr"}}, {}, {}, 0},
        {"not text", {{"action_type", 3}, {"notificationIdentifier", QVariantList{"habit_x"}}}, {}, {}, 0},
        {"identifier prefix only at the start", {{"notificationIdentifier", "my_habit_x"}}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        calls.clear();
        t->analytics().clear();
        int completions = 0;
        platform::NotificationRequest request;
        request.identifier = QStringLiteral("n");
        request.userInfo = c.info;
        delegate.didReceive({request, QStringLiteral("default")}, [&] { ++completions; });
        EXPECT_EQ(posted, c.posted);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(habitEvents(), c.habitEvents);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(MessagesTest, ANotificationInFrontIsShownInFullAndItsTapIsRouted)
{
    platform::RecordingNotifications center(t.clock(), [] { return true; });
    center.setDelegate(&delegate);
    platform::NotificationRequest request;
    request.identifier = QStringLiteral("update-2.0");
    request.title = QStringLiteral("Update available");
    request.userInfo = {{"action_type", "app_update"}};
    center.add(request);
    ASSERT_EQ(center.shown().size(), 1);
    EXPECT_EQ(center.shown().first().options, platform::PresentationOptions::all());

    ASSERT_TRUE(center.tap(QStringLiteral("update-2.0")));
    EXPECT_EQ(calls, (QStringList{"activate", "update check"}));
}

TEST(NotificationManagerTest, StartsFromTheStoredTokenAndThePermissionAndAsksForIt)
{
    TestPlatform t;
    t->standardDefaults().set("FCMToken", "stored");
    platform::RecordingNotifications denied(t.clock(), nullptr, platform::NotificationAuthorization::denied);
    NotificationManager manager(denied, t->standardDefaults(), t->defaultCenter());
    EXPECT_EQ(manager.fcmToken(), "stored");
    EXPECT_FALSE(manager.isNotificationsEnabled());

    QSignalSpy enabled(&manager, &NotificationManager::isNotificationsEnabledChanged);
    QSignalSpy answered(&manager, &NotificationManager::authorizationAnswered);
    std::optional<bool> answer;
    manager.requestAuthorization([&](bool granted) { answer = granted; });
    EXPECT_EQ(answer, true);
    EXPECT_TRUE(manager.isNotificationsEnabled());
    EXPECT_EQ(enabled.count(), 1);

    denied.setAnswer(false);
    manager.requestAuthorization();
    ASSERT_EQ(answered.count(), 1);
    EXPECT_EQ(answered.first().first(), false);
    EXPECT_FALSE(manager.isNotificationsEnabled());

    platform::RecordingNotifications authorised(t.clock(), nullptr);
    t->standardDefaults().set("FCMToken", 7);
    NotificationManager fresh(authorised, t->standardDefaults(), t->defaultCenter());
    EXPECT_TRUE(fresh.isNotificationsEnabled());
    EXPECT_EQ(fresh.fcmToken(), std::nullopt);
}

} // namespace
