// The habit reminders on a manual clock in Berlin: the daily morning one, the evening one with the
// counts of the day it fires on, before and after 20:00 and across summer time.
#include "HabitTrackerRig.h"
#include "HabitsTestHelpers.h"

#include "support/LogCapture.h"

namespace {

// Whole hours only; a test that needs 20:30 calls HabitTrackerRig::at itself.
QDateTime berlinAt(QDate day, int hour) { return HabitTrackerRig::at(day, QTime(hour, 0)); }

// Counts only the shown requests with this identifier, so a clock advance that also delivers the
// other reminder does not disturb the figure.
int shownCount(const platform::RecordingNotifications& center, const char* identifier)
{
    int count = 0;
    for (const auto& shown : center.shown())
        count += shown.request.identifier == QLatin1String(identifier) ? 1 : 0;
    return count;
}

// The morning and the evening request are both compared with this one map; what tells them apart
// is the identifier, not the user info.
const QVariantMap userInfo{{"action_type", "habit_reminder"}};

} // namespace

TEST(HabitReminders, EveningBodiesFollowTheCounts)
{
    struct Case {
        int completed;
        int total;
        const char* body;
    };
    // The rows sit on the borders between the texts. 3 of 6 is exactly half and already reads
    // "Almost there!", with 6 - 3 = 3 left, while 2 of 5 (40 percent) still reads "Keep going!".
    // More done than planned, 6 of 5, takes the all-done text with the total in it, not the 6.
    // 1200 appears without a thousands separator.
    const Case cases[] = {
        {0, 5, "You haven't started your habits today. There's still time!"},
        {2, 5, "You've completed 2 out of 5 habits. Keep going!"},
        {3, 6, "Almost there! 3/6 done, just 3 more!"},
        {4, 5, "Almost there! 4/5 done, just 1 more!"},
        {5, 5, "Masha'Allah! All 5 habits completed today!"},
        {6, 5, "Masha'Allah! All 5 habits completed today!"},
        {1, 1200, "You've completed 1 out of 1200 habits. Keep going!"},
    };
    HabitTrackerRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // One rig serves all rows, so the events of the row before must go: the check at the end
        // of the loop compares the whole list with a single event.
        rig.client.clear();
        rig.reminders.scheduleEveningReminder(c.completed, c.total);
        // From the second row on a reminder is already pending. The list still holds one
        // identifier because the new request takes the place of the old one. This is an ASSERT
        // because the next line dereferences the pending request.
        ASSERT_EQ(rig.center.pendingIdentifiers(), QStringList{QStringLiteral("habit_evening_reminder")});
        const platform::NotificationRequest request = *rig.pending(HabitNotificationManager::eveningIdentifier);
        EXPECT_EQ(request.title, QStringLiteral("Habit Tracker"));
        EXPECT_EQ(request.body, QString::fromUtf8(c.body));
        EXPECT_EQ(request.userInfo, userInfo);
        EXPECT_TRUE(request.sound);
        EXPECT_EQ(request.deliverAt, berlinAt(today, 20));
        EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_evening_notification_scheduled")),
                  (QList<QVariantMap>{{{"completed", c.completed}, {"total", c.total}}}));
    }

    // No habit: the pending reminder goes and none takes its place.
    for (int total : {0, -1}) {
        // A real reminder is planned first so that there is something to take away. Its own event
        // is cleared before the call under test, otherwise the check for no events would see it.
        rig.reminders.scheduleEveningReminder(2, 5);
        rig.client.clear();
        rig.reminders.scheduleEveningReminder(0, total);
        EXPECT_TRUE(rig.center.pendingIdentifiers().isEmpty());
        EXPECT_TRUE(rig.events().isEmpty());
    }
}

TEST(HabitReminders, TheEveningReminderBeforeAndAfterEight)
{
    struct Case {
        int hour;
        QDate firesOn;
    };
    // The border is 20:00 itself: at 19:00 the reminder still fires today, at exactly 20:00 it is
    // already tomorrow's.
    for (const Case& c : {Case{7, today}, Case{19, today}, Case{20, today.addDays(1)}, Case{23, today.addDays(1)}}) {
        SCOPED_TRACE(c.hour);
        HabitTrackerRig rig(berlinAt(today, c.hour));
        EXPECT_EQ(rig.reminders.eveningReminderDay(), c.firesOn);
        rig.reminders.scheduleEveningReminder(1, 2);
        ASSERT_TRUE(rig.pending(HabitNotificationManager::eveningIdentifier));
        EXPECT_EQ(rig.pending(HabitNotificationManager::eveningIdentifier)->deliverAt, berlinAt(c.firesOn, 20));
    }

    // Counts of a day whose evening has passed plan nothing.
    HabitTrackerRig late(HabitTrackerRig::at(today, QTime(20, 30)));
    // Without a day the counts belong to the next evening to come, so this call plans one for
    // tomorrow. The second call names today, whose 20:00 has passed at 20:30; it plans nothing and
    // also removes the reminder left by the first, which is why the list ends empty.
    late.reminders.scheduleEveningReminder(1, 2);
    late.reminders.scheduleEveningReminder(1, 2, today);
    EXPECT_TRUE(late.center.pendingIdentifiers().isEmpty());

    // It fires once, at 20:00, and is not planned again by itself.
    HabitTrackerRig rig(berlinAt(today, 19));
    rig.reminders.scheduleEveningReminder(1, 2);
    // The advance passes 20:00 on three days, so a repeating reminder would have been shown three
    // times.
    rig.clock.advanceTo(berlinAt(today.addDays(2), 21));
    EXPECT_EQ(shownCount(rig.center, HabitNotificationManager::eveningIdentifier), 1);
    EXPECT_TRUE(rig.center.pendingIdentifiers().isEmpty());
}

TEST(HabitReminders, TheTrackerPlansTheEveningWithTheCountsOfTheDayItFiresOn)
{
    // Before 20:00 with yesterday selected: today's counts.
    HabitTrackerRig rig(berlinAt(today, 19));
    rig.track(QStringLiteral("a"), today.addDays(-10));
    rig.track(QStringLiteral("b"), today.addDays(-10));
    rig.track(QStringLiteral("c"), today.addDays(-10));
    // Yesterday ends up with 3 of 3 done and today with 1 of 3. The two days differ on purpose of
    // the check below: a body built from the selected day would read 3 of 3 and not 1 of 3.
    rig.doneRange(QStringLiteral("a"), today.addDays(-1), today);
    rig.doneRange(QStringLiteral("b"), today.addDays(-1), today.addDays(-1));
    rig.doneRange(QStringLiteral("c"), today.addDays(-1), today.addDays(-1));
    auto tracker = rig.tracker();
    tracker->setSelectedDate(today.addDays(-1));
    tracker->loadAll();
    tracker->scheduleReminders();
    ASSERT_TRUE(rig.pending(HabitNotificationManager::eveningIdentifier));
    EXPECT_EQ(rig.pending(HabitNotificationManager::eveningIdentifier)->body, HabitNotificationManager::eveningBody(1, 3));
    ASSERT_TRUE(rig.pending(HabitNotificationManager::morningIdentifier));

    // Unticking yesterday leaves today's counts in the reminder; ticking today changes them.
    ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("b")));
    // Yesterday is now at 2 of 3, but the evening reminder fires today and keeps 1 of 3. The same
    // habit ticked with today selected makes it 2 of 3.
    EXPECT_EQ(rig.pending(HabitNotificationManager::eveningIdentifier)->body, HabitNotificationManager::eveningBody(1, 3));
    tracker->setSelectedDate(today);
    ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("b")));
    EXPECT_EQ(rig.pending(HabitNotificationManager::eveningIdentifier)->body, HabitNotificationManager::eveningBody(2, 3));
    // Each planning records its own event, so only the last one carries the counts of the latest
    // toggle.
    EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_evening_notification_scheduled")).last(),
              (QVariantMap{{"completed", 2}, {"total", 3}}));

    // At 20:30 the evening reminder is tomorrow's, with tomorrow's counts; a habit added today counts
    // tomorrow.
    rig.clock.advanceTo(HabitTrackerRig::at(today, QTime(20, 30)));
    rig.track(QStringLiteral("d"), today);
    // Ticking "c" today is what makes the tracker plan again. It raises today's count, not
    // tomorrow's: the new reminder has nothing done yet out of the habits a, b, c and d, so 0 of
    // 4.
    ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("c")));
    ASSERT_TRUE(rig.pending(HabitNotificationManager::eveningIdentifier));
    EXPECT_EQ(rig.pending(HabitNotificationManager::eveningIdentifier)->deliverAt, berlinAt(today.addDays(1), 20));
    EXPECT_EQ(rig.pending(HabitNotificationManager::eveningIdentifier)->body, HabitNotificationManager::eveningBody(0, 4));
    tracker->setSelectedDate(today.addDays(1));
    ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("a")));
    EXPECT_EQ(rig.pending(HabitNotificationManager::eveningIdentifier)->body, HabitNotificationManager::eveningBody(1, 4));

    // No tracker habit at all: no evening reminder.
    HabitTrackerRig empty(berlinAt(today, 10));
    // Without a store the tracker has no habit to count, so the evening total is zero and only the
    // morning reminder is planned.
    empty.environment.store = nullptr;
    auto none = empty.tracker();
    none->scheduleReminders();
    EXPECT_EQ(empty.center.pendingIdentifiers(), QStringList{QStringLiteral("habit_morning_reminder")});
}

TEST(HabitReminders, TheMorningReminderComesEveryDay)
{
    HabitTrackerRig rig(berlinAt(today, 7));
    rig.reminders.scheduleMorningReminder();
    // The second call replaces the pending request instead of adding one, yet it records a second
    // event, as the list of event names below shows.
    rig.reminders.scheduleMorningReminder();
    ASSERT_EQ(rig.center.pendingIdentifiers(), QStringList{QStringLiteral("habit_morning_reminder")});
    const platform::NotificationRequest request = *rig.pending(HabitNotificationManager::morningIdentifier);
    EXPECT_EQ(request.title, QStringLiteral("Good Morning!"));
    EXPECT_EQ(request.body, QStringLiteral("Time to start your daily habits. Open the app to track your progress."));
    EXPECT_EQ(request.userInfo, userInfo);
    EXPECT_TRUE(request.sound);
    EXPECT_EQ(request.deliverAt, berlinAt(today, 8));
    EXPECT_EQ(rig.eventNames(), (QStringList{QStringLiteral("habit_morning_notification_scheduled"),
                                             QStringLiteral("habit_morning_notification_scheduled")}));

    // Three mornings pass: three reminders, and the fourth is pending.
    rig.clock.advanceTo(berlinAt(today.addDays(2), 12));
    // From 07:00 today to 12:00 two days later, 08:00 comes three times.
    EXPECT_EQ(shownCount(rig.center, HabitNotificationManager::morningIdentifier), 3);
    EXPECT_EQ(rig.pending(HabitNotificationManager::morningIdentifier)->deliverAt, berlinAt(today.addDays(3), 8));
    EXPECT_EQ(rig.events().size(), 2); // planning it again is not an event

    // After 08:00 the first one is tomorrow's.
    HabitTrackerRig noon(berlinAt(today, 12));
    noon.reminders.scheduleMorningReminder();
    EXPECT_EQ(noon.pending(HabitNotificationManager::morningIdentifier)->deliverAt, berlinAt(today.addDays(1), 8));
}

TEST(HabitReminders, LocalTimesAcrossSummerTime)
{
    // Summer time starts in Berlin on 29 March 2026: 08:00 and 20:00 move by an hour in UTC.
    HabitTrackerRig rig(berlinAt(QDate(2026, 3, 27), 12));
    rig.reminders.scheduleMorningReminder();
    // At noon on the 27th the next 08:00 is on the 28th, still in winter time (UTC+1), so 07:00
    // UTC.
    EXPECT_EQ(rig.pending(HabitNotificationManager::morningIdentifier)->deliverAt->toUTC(),
              QDateTime(QDate(2026, 3, 28), QTime(7, 0), QTimeZone::utc()));
    rig.clock.advanceTo(berlinAt(QDate(2026, 3, 29), 9));
    EXPECT_EQ(shownCount(rig.center, HabitNotificationManager::morningIdentifier), 2);
    // The 30th is in summer time (UTC+2), so 08:00 is 06:00 UTC. Repeating every 24 hours from the
    // first delivery would give 07:00 UTC, which is 09:00 on the wall.
    EXPECT_EQ(rig.pending(HabitNotificationManager::morningIdentifier)->deliverAt->toUTC(),
              QDateTime(QDate(2026, 3, 30), QTime(6, 0), QTimeZone::utc()));

    rig.reminders.scheduleEveningReminder(0, 3);
    EXPECT_EQ(rig.pending(HabitNotificationManager::eveningIdentifier)->deliverAt->toUTC(),
              QDateTime(QDate(2026, 3, 29), QTime(18, 0), QTimeZone::utc()));

    // Summer time ends on 25 October 2026.
    HabitTrackerRig autumn(berlinAt(QDate(2026, 10, 25), 1));
    autumn.reminders.scheduleMorningReminder();
    autumn.reminders.scheduleEveningReminder(0, 3);
    EXPECT_EQ(autumn.pending(HabitNotificationManager::morningIdentifier)->deliverAt->toUTC(),
              QDateTime(QDate(2026, 10, 25), QTime(7, 0), QTimeZone::utc()));
    EXPECT_EQ(autumn.pending(HabitNotificationManager::eveningIdentifier)->deliverAt->toUTC(),
              QDateTime(QDate(2026, 10, 25), QTime(19, 0), QTimeZone::utc()));
}

TEST(HabitReminders, RefusedRequestsAreOnlyLogged)
{
    HabitTrackerRig rig;
    rig.center.setAuthorization(platform::NotificationAuthorization::denied);
    // The capture has to exist before the calls whose messages it collects.
    LogCapture log("vesk.habits", false);
    rig.reminders.scheduleMorningReminder();
    rig.reminders.scheduleEveningReminder(1, 2);
    EXPECT_TRUE(rig.center.pendingIdentifiers().isEmpty());
    // The "scheduled" events stand for accepted requests only; a refused one leaves a log line and
    // no event.
    EXPECT_TRUE(rig.events().isEmpty());
    const QList<LogCapture::Line> lines = log.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].message, QStringLiteral("Failed to schedule morning habit notification: notifications are not allowed"));
    EXPECT_EQ(lines[1].message, QStringLiteral("Failed to schedule evening habit notification: notifications are not allowed"));
}
