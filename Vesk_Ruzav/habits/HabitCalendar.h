#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// Calendar arithmetic and date texts of the habit screens. Weeks run Monday to Sunday whatever the
// region prefers. Texts are in the application's language (appLanguageLocale).
namespace HabitCalendar {

// The locale of the language chosen in the application ("language" in the standard defaults, else the
// system's default language), mapped to one of the application's languages.
QLocale appLanguageLocale();

// The cells of the month that holds `day`: one empty cell per weekday before the 1st (Monday first),
// then every date of the month; not padded at the end.
QList<std::optional<QDate>> monthCalendarDays(QDate day);
// "MMMM yyyy" in `locale` ("March 2025").
QString monthYearTitle(QDate day, const QLocale& locale = appLanguageLocale());
// The progress card's heading for `day` seen from `today`: "Today's Progress", "Yesterday's Progress",
// or "<d MMM> Progress" (each through appLocalized with its key).
QString progressTitle(QDate day, QDate today, const QLocale& locale = appLanguageLocale());
// The days of the period [first, last] up to and including today.
qint64 elapsedDayCount(QDate today, QDate first, QDate last);
// "2025-3-7": year, month and day without padding.
QString reportDayKey(QDate day);

} // namespace HabitCalendar
