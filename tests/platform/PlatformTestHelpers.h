/*
 * Gives the platform tests a short way to write UTC dates with optional milliseconds.
 */
#pragma once

// Helpers the platform tests share.

#include <QDate>
#include <QDateTime>
#include <QTime>

inline QDateTime utc(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}
