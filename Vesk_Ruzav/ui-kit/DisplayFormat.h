#pragma once

#include <QLocale>
#include <QString>

#include <initializer_list>

// Numbers and short durations as the screens show them: in the display locale's digits and the selected
// language's unit texts, so that one screen never mixes two sets of digits or English units with
// translated ones. Nothing here is meant for storing, sending or logging.
namespace DisplayFormat {

// The locale numbers, dates and times are shown in: the desktop's own locale when it speaks the
// application's selected language (so English on a British desktop keeps the 24-hour clock), else the
// selected language's default locale.
QLocale displayLocale();
// The same, for a selected language code and a desktop locale.
QLocale displayLocale(const QString& languageCode, const QLocale& system);

// A count in `locale`'s digits, without group separators ("1204"; "١٢٠٤" in Arabic).
QString count(qint64 value, const QLocale& locale);
QString count(qint64 value);

// A whole percentage in `locale`'s digits and percent sign ("29%"; "٢٩٪" in Arabic).
QString percent(qint64 value, const QLocale& locale);
QString percent(qint64 value);

// `text` with its ASCII digits written in `locale`'s digits; for texts whose numbers come from a
// catalogue ("12 AM").
QString withLocaleDigits(QString text, const QLocale& locale);
QString withLocaleDigits(const QString& text);

enum class Unit { days, hours, minutes, seconds };

struct Part {
    Unit unit;
    qint64 value;
};

// One amount in the narrow style: "5m", "2h", "3d", "40s" in English ("%lldm", "%lldh", "%lldd",
// "%llds" of the selected language), with the count in `locale`'s digits.
QString unit(Unit unit, qint64 value, const QLocale& locale);
// The same for an amount already written ("1.5" for one and a half hours).
QString unit(Unit unit, const QString& amount);
// The parts in that order, each in the narrow style, joined by a blank ("1h 5m").
QString joined(std::initializer_list<Part> parts, const QLocale& locale);

// A short duration of whole minutes: hours and minutes, zero parts left out ("1h 30m", "2h", "45m"; "0m"
// for nothing or less).
QString duration(qint64 minutes, const QLocale& locale);
QString duration(qint64 minutes);

} // namespace DisplayFormat
