/*
 * Computes the texts, day sets and clock arithmetic behind the editor's controls. The
 * EditorControls functions take their locale, zone and sessions as arguments or use the display
 * locale, while the EditorControlsQml methods are thin adapters that turn QML lists, maps and
 * negative "keep this" values into calls to them. The adapters share one static environment that
 * supplies the stored sessions and the zone, with fallbacks when a callback is not set. Time edits
 * pass through settingTime, which handles clock changes, and number fields pass through the
 * unitField functions.
 */
#include "block-editor/EditorControls.h"

#include "ui-kit/DisplayFormat.h"
#include "ui-kit/LanguageManager.h"
#include "ui-kit/Localization.h"

#include <algorithm>
#include <utility>

namespace EditorControls {

namespace {

// Qt numbers the days from Monday (1) to Sunday (7); Day from Sunday (1) to Saturday (7).
Qt::DayOfWeek qtDay(Day day)
{
    // Sunday moves from 1 to 7 and every other day shifts down by one: Monday 2 becomes 1,
    // Saturday 7 becomes 6.
    return Qt::DayOfWeek(day.rawValue() == Day::sunday ? 7 : day.rawValue() - 1);
}

Day dayOf(Qt::DayOfWeek day)
{
    // Each Qt day maps into 1 to 7 (Sunday to 1, Saturday 6 to 7), which is why the optional is
    // dereferenced without a test.
    return *Day::fromWeekday(day == Qt::Sunday ? 1 : int(day) + 1);
}

} // namespace

QLocale displayLocale(const QString& languageCode, const QLocale& system)
{
    return DisplayFormat::displayLocale(languageCode, system);
}

QLocale displayLocale()
{
    return DisplayFormat::displayLocale();
}

QString durationText(int minutes, const QLocale& locale)
{
    return DisplayFormat::duration(minutes, locale);
}

QString durationText(int minutes)
{
    return durationText(minutes, displayLocale());
}

bool isBlankName(const QString& name)
{
    // An empty name passes because all_of is true over an empty range.
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
}

QString defaultSessionName(const QList<PCSchedule>& schedules, const std::optional<QString>& excluding)
{
    QSet<QString> taken;
    for (const PCSchedule& schedule : schedules) {
        if (excluding && schedule.id == *excluding)
            continue;
        // The built-in names are compared in their stored English form and entered as localised
        // text, since the candidates below are localised too. Both spellings of the always-on name
        // end up as one entry.
        if (schedule.name == QLatin1String("Instant Block"))
            taken.insert(appLocalized(QStringLiteral("Instant Block")));
        else if (schedule.name == QLatin1String("Always Blocked") || schedule.name == QLatin1String("Always Block"))
            taken.insert(appLocalized(QStringLiteral("Always Block")));
        else
            taken.insert(schedule.name);
    }
    const QString base = appLocalized(QStringLiteral("Focus Session"));
    if (!taken.contains(base))
        return base;
    // Takes the lowest free number, so gaps are filled: with "Focus Session" and "Focus Session 3"
    // taken, the result is "Focus Session 2". The loop ends because the set of taken names is
    // finite.
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QString daysSummary(const QSet<Day>& days, const QLocale& locale)
{
    if (days.size() == 7)
        return appLocalized(QStringLiteral("Every day"));
    if (days.isEmpty())
        return appLocalized(QStringLiteral("Select at least one day"));
    if (days == Day::weekdays())
        return appLocalized(QStringLiteral("Weekdays"));
    if (days == Day::weekend())
        return appLocalized(QStringLiteral("Weekends"));
    QStringList names;
    // Walks the fixed day order rather than the set, whose iteration order is unspecified.
    for (Day day : Day::allCases()) {
        if (days.contains(day))
            names << shortWeekdaySymbol(day, locale);
    }
    return names.join(QStringLiteral(", "));
}

QString daysSummary(const QSet<Day>& days)
{
    return daysSummary(days, displayLocale());
}

QList<Day> orderedWeekDays(const QLocale& locale)
{
    const QList<Day>& all = Day::allCases();
    const qsizetype first = all.indexOf(dayOf(locale.firstDayOfWeek()));
    QList<Day> ordered;
    // Rotates the week with wrap-around. For a locale starting on Monday, `first` is 1, so the
    // last step takes (1 + 6) % 7 = 0, which is Sunday.
    for (qsizetype i = 0; i < all.size(); ++i)
        ordered << all[(first + i) % all.size()];
    return ordered;
}

QString shortWeekdaySymbol(Day day, const QLocale& locale)
{
    return locale.standaloneDayName(qtDay(day), QLocale::ShortFormat);
}

QString weekdaySymbol(Day day, const QLocale& locale)
{
    return locale.standaloneDayName(qtDay(day), QLocale::LongFormat);
}

bool uses24HourClock(const QLocale& locale)
{
    // The AM/PM mark is "a", "A", "ap" or "AP" in a Qt format; quoted parts are literal text.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    bool quoted = false;
    for (QChar c : format) {
        // A doubled quote, which stands for a literal quote mark, flips the flag twice and so
        // leaves it as it was.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A')))
            return false;
    }
    return true;
}

int minutesOfDay(const QDateTime& date, const QTimeZone& zone)
{
    // An invalid date counts as midnight, so hourOf and minuteOf both give 0 for it.
    if (!date.isValid())
        return 0;
    const QTime time = date.toTimeZone(zone).time();
    return time.hour() * 60 + time.minute();
}

QDateTime settingTime(const QDateTime& date, int hour, int minute, const QTimeZone& zone)
{
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return date;
    const QDate day = date.toTimeZone(zone).date();
    const QTime wanted(hour, minute);
    const QDateTime found(day, wanted, zone);
    // Depending on how Qt resolves a skipped time, the result is either invalid or moved to
    // another time of day, so both are tested.
    if (!found.isValid() || found.toTimeZone(zone).time() != wanted) {
        // The day skips that time: the first moment after the gap is where the clocks were set forward,
        // the first change of the day whose new time of day lies past the wanted one.
        QDateTime after = day.startOfDay(zone);
        // Starts at the beginning of the day and steps from one offset change to the next, at most
        // four. If clocks jump from 02:00 to 03:00 and 02:30 is wanted, the change reads 03:00
        // locally, which is past 02:30, so 03:00 is returned.
        for (int i = 0; i < 4 && after.isValid(); ++i) {
            const QTimeZone::OffsetData transition = zone.nextTransition(after);
            if (!transition.atUtc.isValid())
                break;
            const QDateTime local = transition.atUtc.toTimeZone(zone);
            if (local.date() != day)
                break;
            if (local.time() >= wanted)
                return local;
            after = transition.atUtc;
        }
        // No change on this day reaches the wanted time, so the date stays as it was.
        return date;
    }
    // A time the day has twice (clocks set back): the first of the two lies up to the offset change
    // earlier and reads the same on the clock.
    QDateTime first = found;
    // Tries offset changes of one hour, half an hour and two hours. When clocks go back from 03:00
    // to 02:00 and `found` is the second 02:30, one hour earlier also reads 02:30 and wins. On an
    // ordinary day it reads 01:30 and is rejected.
    for (int back : {3600, 1800, 7200}) {
        const QDateTime earlier = found.addSecs(-back).toTimeZone(zone);
        if (earlier.date() == day && earlier.time() == wanted && earlier < first)
            first = earlier;
    }
    return first.toTimeZone(zone);
}

int hourFromTwelveHourField(int typed, int currentHour)
{
    // The remainder turns 12 into 0, the start of a half day. With the current hour 15, typing 4
    // gives 16 and 12 gives 12 (noon); with the current hour 9, typing 12 gives 0 (midnight).
    return currentHour > 11 ? typed % 12 + 12 : typed % 12;
}

UnitFieldEdit unitFieldEdit(const QString& typed, int limit, const QLocale& locale)
{
    QString digits;
    int number = 0;
    // Stops after two digits, so `number` never exceeds 99. With a limit of 59, "1a75" keeps "17",
    // while "75" is replaced by "59".
    for (QChar c : typed) {
        if (digits.size() == 2)
            break;
        if (c.category() != QChar::Number_DecimalDigit)
            continue;
        digits += c;
        number = number * 10 + c.digitValue();
    }
    if (digits.isEmpty())
        return {QString(), std::min(0, limit)};
    if (number > limit)
        return {locale.toString(limit), limit};
    // Returns the digits as typed, so a leading zero and the user's script survive: "07" stays
    // "07" with the value 7.
    return {digits, number};
}

std::optional<int> unitFieldValue(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    int number = 0;
    for (QChar c : text) {
        // Stricter than unitFieldEdit: one character that is not a decimal digit makes the whole
        // text spell no number, where the edit would skip it.
        if (c.category() != QChar::Number_DecimalDigit)
            return std::nullopt;
        number = number * 10 + c.digitValue();
    }
    return number;
}

} // namespace EditorControls

namespace {

EditorControls::Environment& environment()
{
    // Created on first use with both callbacks empty, so callers test a callback before calling
    // it; invoking an empty std::function throws.
    static EditorControls::Environment current;
    return current;
}

QSet<Day> daySet(const QVariantList& days)
{
    QSet<Day> set;
    for (const QVariant& value : days) {
        // Numbers that name no day are dropped and repeated days collapse into one.
        if (const auto day = Day::fromWeekday(value.toInt()))
            set.insert(*day);
    }
    return set;
}

QVariantList dayList(const QSet<Day>& days)
{
    QVariantList list;
    // Emits days in the order of Day::allCases, so equal sets give equal lists whatever order QML
    // passed in.
    for (Day day : Day::allCases()) {
        if (days.contains(day))
            list << day.rawValue();
    }
    return list;
}

} // namespace

EditorControlsQml::EditorControlsQml(QObject* parent)
    : QObject(parent)
{
}

void EditorControlsQml::setEnvironment(EditorControls::Environment value)
{
    environment() = std::move(value);
}

QTimeZone EditorControlsQml::zone()
{
    return environment().timeZone ? environment().timeZone() : QTimeZone::systemTimeZone();
}

QString EditorControlsQml::durationText(int minutes)
{
    return EditorControls::durationText(minutes);
}

QString EditorControlsQml::defaultSessionName(const QString& excluding)
{
    const QList<PCSchedule> schedules = environment().schedules ? environment().schedules() : QList<PCSchedule>();
    // QML passes an empty string for a new block; it becomes "no exclusion" here, so every stored
    // session's name counts.
    return EditorControls::defaultSessionName(schedules,
                                              excluding.isEmpty() ? std::nullopt : std::optional<QString>(excluding));
}

QString EditorControlsQml::daysSummary(const QVariantList& days)
{
    return EditorControls::daysSummary(daySet(days));
}

QVariantList EditorControlsQml::orderedWeekDays()
{
    const QLocale locale = EditorControls::displayLocale();
    QVariantList days;
    for (Day day : EditorControls::orderedWeekDays(locale)) {
        days << QVariantMap{{QStringLiteral("day"), day.rawValue()},
                            {QStringLiteral("short"), EditorControls::shortWeekdaySymbol(day, locale)},
                            {QStringLiteral("full"), EditorControls::weekdaySymbol(day, locale)}};
    }
    return days;
}

QVariantList EditorControlsQml::everyDay()
{
    return dayList(QSet<Day>(Day::allCases().cbegin(), Day::allCases().cend()));
}

QVariantList EditorControlsQml::weekdays()
{
    return dayList(Day::weekdays());
}

QVariantList EditorControlsQml::weekends()
{
    return dayList(Day::weekend());
}

bool EditorControlsQml::sameDays(const QVariantList& a, const QVariantList& b)
{
    return daySet(a) == daySet(b);
}

QVariantList EditorControlsQml::toggledDay(const QVariantList& days, int day)
{
    QSet<Day> set = daySet(days);
    const auto value = Day::fromWeekday(day);
    // An unknown day number toggles nothing, but the list still comes back sorted and without
    // duplicates.
    if (!value)
        return dayList(set);
    // `remove` reports whether the day was present, so a failed removal means it has to be added:
    // toggling 4 turns [2, 4] into [2], and toggling 6 turns it into [2, 4, 6].
    if (!set.remove(*value))
        set.insert(*value);
    return dayList(set);
}

bool EditorControlsQml::uses24HourClock()
{
    return EditorControls::uses24HourClock(EditorControls::displayLocale());
}

QString EditorControlsQml::amSymbol()
{
    return EditorControls::displayLocale().amText();
}

QString EditorControlsQml::pmSymbol()
{
    return EditorControls::displayLocale().pmText();
}

int EditorControlsQml::hourOf(const QDateTime& date)
{
    return EditorControls::minutesOfDay(date, zone()) / 60;
}

int EditorControlsQml::minuteOf(const QDateTime& date)
{
    return EditorControls::minutesOfDay(date, zone()) % 60;
}

QDateTime EditorControlsQml::settingTime(const QDateTime& date, int hour, int minute)
{
    // Any negative hour or minute is filled in from the date, read in the same zone the new time
    // is set in. Values above 23 or 59 pass through, and the called function then returns the date
    // unchanged.
    return EditorControls::settingTime(date, hour < 0 ? hourOf(date) : hour, minute < 0 ? minuteOf(date) : minute,
                                       zone());
}

QDateTime EditorControlsQml::settingTwelveHour(const QDateTime& date, int typed)
{
    return settingTime(date, EditorControls::hourFromTwelveHourField(typed, hourOf(date)), -1);
}

QDateTime EditorControlsQml::togglingHalfDay(const QDateTime& date)
{
    // Adds twelve hours modulo 24 and stays on the same day: 9 becomes 21, and 21 becomes 33 % 24
    // = 9. The minute is kept.
    return settingTime(date, (hourOf(date) + 12) % 24, -1);
}

QVariantMap EditorControlsQml::unitFieldEdit(const QString& typed, int limit)
{
    const auto edit = EditorControls::unitFieldEdit(typed, limit, EditorControls::displayLocale());
    return {{QStringLiteral("text"), edit.text}, {QStringLiteral("value"), edit.value}};
}

QString EditorControlsQml::unitFieldText(int value, bool pad)
{
    const QLocale locale = EditorControls::displayLocale();
    QString text = locale.toString(value);
    // The leading zero comes from the locale, so it matches the script of the digit after it.
    if (pad && value >= 0 && value < 10)
        text.prepend(locale.toString(0));
    return text;
}

bool EditorControlsQml::unitFieldShows(const QString& text, int value)
{
    const auto shown = EditorControls::unitFieldValue(text);
    // Compares numbers rather than text, so "07" already shows 7. Text that spells no number
    // counts as 0, as an empty field does.
    return shown ? *shown == value : value == 0;
}
