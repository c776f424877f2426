#pragma once

#include "habits/HabitRecords.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QTimeZone>

// Demonstration figures for the three habit reports, without the store: six habits whose done days are
// drawn from a small generator seeded by the period, so the same period gives the same figures on every
// run. No day after `today` is ever drawn; `zone` only dates the habits' `dateAdded` (1 January 2024).
namespace HabitReportMockData {

struct MockHabit {
    QString id;
    QString sfSymbol;
    QColor backgroundColor;
    double completionRate = 0; // the base chance of a done day
};

// The six demonstration habits: the five prayers and reading the Quran.
const QList<MockHabit>& habits();

// A xorshift generator over 64 bits: the same seed gives the same draws (a seed of 0 becomes 1).
class Generator {
public:
    explicit Generator(quint64 seed) : m_state(seed == 0 ? 1 : seed) {}
    // A value in [0, 0.9999] in steps of 1/10000.
    double next();

private:
    quint64 m_state;
};

WeeklyReportData weekReport(QDate date, QDate today, const QTimeZone& zone = QTimeZone::systemTimeZone());
MonthlyReportData monthReport(QDate date, QDate today, const QTimeZone& zone = QTimeZone::systemTimeZone());
YearlyReportData yearReport(int year, QDate today, const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace HabitReportMockData
