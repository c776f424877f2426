#pragma once

// Helpers the habit report tests share.

#include "habits/HabitRecords.h"

#include <QLatin1Char>
#include <QStringList>

#include <algorithm>

// The week's completion grid, one row of "x" (done) and "." per habit, the rows joined by "|".
inline QString gridText(const WeeklyReportData& report)
{
    QStringList rows;
    for (const QList<bool>& row : report.completionGrid) {
        QString text;
        for (bool cell : row)
            text += cell ? QLatin1Char('x') : QLatin1Char('.');
        rows << text;
    }
    return rows.join(QLatin1Char('|'));
}

// How many cells of a habit's year are of `kind`.
inline qsizetype countCells(const YearlyHabitRow& row, HeatmapCell kind)
{
    qsizetype count = 0;
    for (const QList<HeatmapCell>& week : row.heatmapWeeks)
        count += std::count(week.cbegin(), week.cend(), kind);
    return count;
}
