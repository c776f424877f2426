#pragma once

#include "habits/HabitModels.h"
#include "habits/HabitRecords.h"

#include <QDate>
#include <QList>
#include <QTimeZone>

#include <functional>
#include <optional>

// The habit reports as pure functions of the report's habits, the completion rows of the period, the
// anchor and today (a calendar day of `zone`, which also decides the day each habit was added on).
// Weeks run Monday to Sunday. A habit's days count from the day it was added up to today: a day before
// it or after today never counts against the habit, so no percentage can pass 100.
namespace HabitReportBuilders {

// The first day that counts for a habit: the day of its `dateAdded` in `zone` (none when it has no
// valid date, and then every day counts).
std::optional<QDate> firstCountedDay(const HabitReportInfo& habit, const QTimeZone& zone);

// The Monday-to-Sunday week that holds `anchor`. Rows of other days or not completed are ignored.
// `prayerSubHabitStats` is left empty (the caller fills it).
WeeklyReportData buildWeeklyReport(const QList<HabitReportInfo>& habits, const QList<HabitCompletion>& completions,
                                   QDate anchor, QDate today, const QTimeZone& zone);

// The month that holds `anchor`.
MonthlyReportData buildMonthlyReport(const QList<HabitReportInfo>& habits, const QList<HabitCompletion>& completions,
                                     QDate anchor, QDate today, const QTimeZone& zone);

// The calendar year `year`, with a Monday-first heat map per habit.
YearlyReportData buildYearlyReport(const QList<HabitReportInfo>& habits, const QList<HabitCompletion>& completions,
                                   int year, QDate today, const QTimeZone& zone);

// The completed rows of the five prayers among `completions`.
// The Monday-first weeks covering `year` (at most 54), each day completed, missed, future (after `today`)
// or empty (outside the year, or before `added`).
QList<QList<HeatmapCell>> yearHeatmap(int year, QDate today, std::optional<QDate> added,
                                      const std::function<bool(QDate)>& isDone);

qint64 countPrayerCompletions(const QList<HabitCompletion>& completions);

// The prayer figures of a period from its sub-habit ticks and its number of completed prayers; none
// when the period has neither a completed tick nor a completed prayer. Ticks are counted as rows.
std::optional<PrayerSubHabitStats> prayerSubHabitStats(const QList<PrayerSubHabitCompletion>& ticks,
                                                       qint64 prayerCompletions);

} // namespace HabitReportBuilders
