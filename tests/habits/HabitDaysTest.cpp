#include "habits/HabitDays.h"
#include "habits/HabitRecords.h"

#include <gtest/gtest.h>

#include <QTimeZone>

TEST(HabitDays, DaysFollowTheZoneAndItsSummerTime)
{
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone saoPaulo("America/Sao_Paulo");
    // 23:59 and 00:01 local time fall on two days.
    EXPECT_EQ(HabitDays::dayOf(QDateTime(QDate(2026, 3, 28), QTime(23, 59), berlin), berlin), QDate(2026, 3, 28));
    EXPECT_EQ(HabitDays::dayOf(QDateTime(QDate(2026, 3, 29), QTime(0, 1), berlin), berlin), QDate(2026, 3, 29));
    // The same instant is another day in another zone.
    const QDateTime instant(QDate(2026, 3, 29), QTime(1, 30), QTimeZone::utc());
    EXPECT_EQ(HabitDays::dayOf(instant, berlin), QDate(2026, 3, 29));
    EXPECT_EQ(HabitDays::dayOf(instant, saoPaulo), QDate(2026, 3, 28));
    EXPECT_TRUE(HabitDays::sameDay(instant, QDateTime(QDate(2026, 3, 29), QTime(22, 0), berlin), berlin));
    // A day start is the first instant of the day; the summer-time day is 23 hours long.
    const QDateTime start = HabitDays::dayStart(QDate(2026, 3, 29), berlin);
    EXPECT_EQ(start.toTimeZone(berlin).time(), QTime(0, 0));
    EXPECT_EQ(start.secsTo(HabitDays::dayStart(QDate(2026, 3, 30), berlin)), 23 * 3600);
}

TEST(HabitDays, DayTextAndMondayWeeks)
{
    EXPECT_EQ(HabitDays::dayText(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
    EXPECT_EQ(HabitDays::weekStart(QDate(2026, 12, 17)), QDate(2026, 12, 14)); // a Thursday
    EXPECT_EQ(HabitDays::weekStart(QDate(2026, 12, 14)), QDate(2026, 12, 14)); // a Monday
    EXPECT_EQ(HabitDays::weekStart(QDate(2026, 12, 20)), QDate(2026, 12, 14)); // a Sunday
}

TEST(HabitRecords, DisplayItemsAreEqualByEveryField)
{
    DisplayHabitItem a{QStringLiteral("fajr_prayer"), QStringLiteral("Fajr"), QStringLiteral("sunrise"),
                       QColor(Qt::green), 0x62B7D5, false, true, 2, 5, std::nullopt, {}};
    DisplayHabitItem b = a;
    b.isCompleted = true;
    EXPECT_NE(a, b);
    a.completedSubHabits = {QStringLiteral("prayed_in_masjid"), QStringLiteral("prayed_adhkar")};
    b = a;
    b.completedSubHabits = {QStringLiteral("prayed_adhkar"), QStringLiteral("prayed_in_masjid")};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // The sub-habits cross to QML in their listing order.
    EXPECT_EQ(a.toVariant().value(QStringLiteral("completedSubHabits")).toStringList(),
              (QStringList{QStringLiteral("prayed_in_masjid"), QStringLiteral("prayed_adhkar")}));
}
