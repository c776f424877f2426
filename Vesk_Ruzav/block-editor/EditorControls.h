#pragma once

#include "blocking/PCSchedule.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The texts and small calculations behind the editor's controls (SheetHeader, MinutesCard, TimeTile,
// DaysPicker, ...), shared by the block editor, the time-limit setup sheet and the managed-device rule
// editor.
//
// What is shown follows the user: the selected language's texts and the display locale's digits, clock
// and weekdays. Nothing here is meant for storing or sending.
namespace EditorControls {

// The locale times, weekdays and numbers are shown in: the desktop's own locale when it speaks the
// application's selected language (so English on a British desktop keeps the 24-hour clock), else the
// selected language's default locale.
QLocale displayLocale();
// The same, for a selected language code and a desktop locale.
QLocale displayLocale(const QString& languageCode, const QLocale& system);

// A short duration: hours and minutes in the narrow style, zero parts left out ("1h 30m", "2h", "45m";
// "0m" for nothing), in the selected language's texts and `locale`'s digits.
QString durationText(int minutes, const QLocale& locale);
QString durationText(int minutes);

// A name the user left blank: empty or only blanks and tabs (a name of line breaks is not blank). The block
// editor and the quick-block sheet both save a blank name as their default name instead of refusing it.
bool isBlankName(const QString& name);

// The name a new block gets: "Focus Session" (localised) when no other session is called that, else
// "Focus Session 2", 3, ... whichever is free. Sessions with the id `excluding` do not count; the
// built-in names count as their localised texts (in the selected language).
QString defaultSessionName(const QList<PCSchedule>& schedules, const std::optional<QString>& excluding);

// "Every day", "Select at least one day", "Weekdays", "Weekends", or the days' short names Sunday first
// (whatever the locale's first weekday), joined by ", ". Texts in the selected language, names in `locale`.
QString daysSummary(const QSet<Day>& days, const QLocale& locale);
QString daysSummary(const QSet<Day>& days);

// The seven days starting at the locale's first weekday.
QList<Day> orderedWeekDays(const QLocale& locale);
// The locale's short and full names of a day.
QString shortWeekdaySymbol(Day day, const QLocale& locale);
QString weekdaySymbol(Day day, const QLocale& locale);

// Whether the locale writes times on a 24-hour clock (its short time format has no AM/PM mark).
bool uses24HourClock(const QLocale& locale);

// Hour × 60 + minute of `date` in `zone`.
int minutesOfDay(const QDateTime& date, const QTimeZone& zone);

// `date` with its time of day set to hour:minute:00 in `zone`, on the same day. A time that the day
// skips (a daylight-saving gap) becomes the first time after the gap; a time the day has twice is the
// first of the two. An invalid date is returned unchanged.
QDateTime settingTime(const QDateTime& date, int hour, int minute, const QTimeZone& zone);

// The hour a 12-hour clock's hour field writes: typing v keeps the half of the day the date is in.
int hourFromTwelveHourField(int typed, int currentHour);

// One edit of a numeric field of at most two digits: the digits typed (any script's decimal digits;
// the rest dropped), the first two kept, the number capped at `limit`; a capped number is written
// in `locale`'s digits.
struct UnitFieldEdit {
    QString text; // what the field shows now
    int value = 0; // the number it stands for
};
UnitFieldEdit unitFieldEdit(const QString& typed, int limit, const QLocale& locale = QLocale::c());
// The value a field's text spells, or nothing when it spells none.
std::optional<int> unitFieldValue(const QString& text);

// The seams the QML side reads: the stored sessions (for the default name) and the calendar's zone.
struct Environment {
    std::function<QList<PCSchedule>()> schedules;
    std::function<QTimeZone()> timeZone;
};

} // namespace EditorControls

// The helpers above for the editor's QML, as the singleton EditorControls. Days cross as their numbers
// (Sunday 1 ... Saturday 7), dates as JS dates.
class EditorControlsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(EditorControls)
    QML_SINGLETON
    // The accent of selections, confirm buttons and icon tiles, the same in both appearances.
    Q_PROPERTY(QColor appGreen READ appGreen CONSTANT)

public:
    explicit EditorControlsQml(QObject* parent = nullptr);

    // The composition root's seams; without them no session is stored and the desktop's zone counts.
    static void setEnvironment(EditorControls::Environment environment);

    static QColor appGreen() { return QColor(52, 199, 89); }

    Q_INVOKABLE static QString durationText(int minutes);
    // For a new block when `excluding` is empty.
    Q_INVOKABLE static QString defaultSessionName(const QString& excluding = QString());
    Q_INVOKABLE static QString daysSummary(const QVariantList& days);
    // [{day, short, full}, ...] in the locale's week order.
    Q_INVOKABLE static QVariantList orderedWeekDays();
    Q_INVOKABLE static QVariantList everyDay();
    Q_INVOKABLE static QVariantList weekdays();
    Q_INVOKABLE static QVariantList weekends();
    Q_INVOKABLE static bool sameDays(const QVariantList& a, const QVariantList& b);
    // `days` with `day` added, or removed when present.
    Q_INVOKABLE static QVariantList toggledDay(const QVariantList& days, int day);

    Q_INVOKABLE static bool uses24HourClock();
    Q_INVOKABLE static QString amSymbol();
    Q_INVOKABLE static QString pmSymbol();
    Q_INVOKABLE static int hourOf(const QDateTime& date);
    Q_INVOKABLE static int minuteOf(const QDateTime& date);
    // `date` with that hour and minute (see EditorControls::settingTime); -1 keeps the current one.
    Q_INVOKABLE static QDateTime settingTime(const QDateTime& date, int hour, int minute);
    Q_INVOKABLE static QDateTime settingTwelveHour(const QDateTime& date, int typed);
    Q_INVOKABLE static QDateTime togglingHalfDay(const QDateTime& date);

    // {text, value} after the user typed `typed` into a field capped at `limit`.
    Q_INVOKABLE static QVariantMap unitFieldEdit(const QString& typed, int limit);
    // The number a field shows when not being typed in: two digits when `pad`, in the display digits.
    Q_INVOKABLE static QString unitFieldText(int value, bool pad);
    // Whether the field's text already stands for `value` (an empty field stands for 0).
    Q_INVOKABLE static bool unitFieldShows(const QString& text, int value);

private:
    static QTimeZone zone();
};
