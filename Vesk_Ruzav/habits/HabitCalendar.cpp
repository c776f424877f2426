#include "habits/HabitCalendar.h"

// Placeholder: the calendar helpers come next.

namespace HabitCalendar {
QLocale appLanguageLocale() { return QLocale(QLocale::English); }
QList<std::optional<QDate>> monthCalendarDays(QDate) { return {}; }
QString monthYearTitle(QDate day, const QLocale& locale) { return locale.toString(day, QStringLiteral("MMMM yyyy")); }
QString progressTitle(QDate, QDate, const QLocale&) { return QStringLiteral("Today's Progress"); }
qint64 elapsedDayCount(QDate, QDate, QDate) { return 0; }
QString reportDayKey(QDate day) { return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day()); }
} // namespace HabitCalendar
