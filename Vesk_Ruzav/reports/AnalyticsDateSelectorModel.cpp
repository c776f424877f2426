/*
 * Turns the dates of an AnalyticsDateSelection into titles, forward flags and a strip of days, and
 * turns taps, steps and drags into new dates or periods. Instance methods fetch the clock and
 * calendar and pass them to static functions that hold the rules. A step or day choice writes the
 * selection, whose signals come back as datesChanged; report() then emits selectionChange for the
 * current period. Without a selection, titles are empty and steps do nothing.
 */
#include "reports/AnalyticsDateSelectorModel.h"

#include "platform/Clock.h"
#include "reports/AnalyticsCalendar.h"
#include "reports/AnalyticsEnvironment.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace cal = AnalyticsCalendar;

// The clock pointer is taken once, here, while the calendar function asks the environment at each
// call; a later install() therefore reaches the calendar but not the clock. The clock is not owned
// and must outlive the model.
AnalyticsDateSelectorModel::AnalyticsDateSelectorModel(QObject* parent)
    : QObject(parent)
    , m_clock(AnalyticsEnvironment::current().clock)
    , m_calendar([] { return AnalyticsEnvironment::calendarOf(AnalyticsEnvironment::current()); })
{
}

AnalyticsDateSelectorModel::AnalyticsDateSelectorModel(const platform::Clock& clock,
                                                       std::function<ReportCalendar()> calendar, QObject* parent)
    : QObject(parent)
    , m_clock(&clock)
    , m_calendar(std::move(calendar))
{
}

QDateTime AnalyticsDateSelectorModel::now() const
{
    static const platform::SystemClock system;
    return (m_clock ? *m_clock : static_cast<const platform::Clock&>(system)).now();
}

ReportCalendar AnalyticsDateSelectorModel::calendar() const
{
    return m_calendar ? m_calendar() : ReportCalendar::current();
}

void AnalyticsDateSelectorModel::setSelection(AnalyticsDateSelection* selection)
{
    if (m_selection == selection)
        return;
    // Otherwise the former selection's changes would keep raising datesChanged here.
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    // Stored before the signals, so handlers already read the new selection. The QPointer turns
    // null by itself when the selection is destroyed.
    m_selection = selection;
    if (selection) {
        for (auto changed : {&AnalyticsDateSelection::selectedMonthDateChanged,
                             &AnalyticsDateSelection::selectedWeekDateChanged,
                             &AnalyticsDateSelection::selectedDayDateChanged})
            connect(selection, changed, this, &AnalyticsDateSelectorModel::datesChanged);
    }
    emit selectionObjectChanged();
    emit datesChanged();
}

void AnalyticsDateSelectorModel::setPeriod(const QString& period)
{
    if (const auto known = analyticsPeriodFromText(period))
        setPeriod(*known);
}

void AnalyticsDateSelectorModel::setPeriod(AnalyticsDatePeriod period)
{
    if (period == m_period)
        return;
    m_period = period;
    emit periodChanged();
    report();
}

QStringList AnalyticsDateSelectorModel::periods() const
{
    QStringList texts;
    for (const AnalyticsDatePeriod period : allAnalyticsPeriods())
        texts << analyticsPeriodText(period);
    return texts;
}

void AnalyticsDateSelectorModel::report()
{
    // Sends the date of the current period, which need not be the one just stepped; without a
    // selection there is no date to send.
    if (m_selection)
        emit selectionChange(period(), m_selection->date(m_period));
}

void AnalyticsDateSelectorModel::select(const QString& period)
{
    setPeriod(period);
}

// Titles and steps.

QString AnalyticsDateSelectorModel::monthTitle(const QDateTime& monthDate, const QDateTime& now,
                                               const ReportCalendar& calendar)
{
    if (cal::sameMonth(monthDate, now, calendar))
        return QString::fromLatin1(thisMonthTitle);
    // The month step clamps the day, so from 31 March it lands on the last day of February and not
    // back in March.
    const QDateTime monthAgo = cal::addMonths(now, -1, calendar);
    if (monthAgo.isValid() && cal::sameMonth(monthDate, monthAgo, calendar))
        return QString::fromLatin1(lastMonthTitle);
    return calendar.locale.toString(cal::local(monthDate, calendar).date(), QStringLiteral("MMMM yyyy"));
}

QString AnalyticsDateSelectorModel::weekTitle(const QDateTime& weekDate, const QDateTime& now,
                                              const ReportCalendar& calendar)
{
    // Weeks are told apart by their intervals, so the week that holds New Year's Day is one week.
    if (cal::sameWeek(weekDate, now, calendar))
        return QString::fromLatin1(thisWeekTitle);
    const QDateTime weekAgo = cal::addDays(now, -7, calendar);
    if (weekAgo.isValid() && cal::sameWeek(weekDate, weekAgo, calendar))
        return QString::fromLatin1(lastWeekTitle);
    const auto week = cal::weekInterval(weekDate, calendar);
    if (!week)
        return {};
    // week->end already belongs to the next week, so the title ends six days after the start: a
    // week from Monday 4 March 2024 reads "Mar 4, 2024 - Mar 10, 2024" in an English locale.
    QDateTime end = cal::addDays(week->start, 6, calendar);
    if (!end.isValid())
        end = week->end;
    const QString pattern = QStringLiteral("MMM d, yyyy");
    return calendar.locale.toString(cal::local(week->start, calendar).date(), pattern) + QStringLiteral(" - ")
        + calendar.locale.toString(cal::local(end, calendar).date(), pattern);
}

bool AnalyticsDateSelectorModel::canGoForward(Component component, const QDateTime& date, const QDateTime& now,
                                              const ReportCalendar& calendar)
{
    // The stepped instant itself is compared with now. A month date of 1 March opens April from
    // its first instant; a week date of Wednesday 10:00 needs the following Wednesday 10:00 to be
    // reached.
    const QDateTime next = component == Component::month ? cal::addMonths(date, 1, calendar)
                                                         : cal::addDays(date, 7, calendar);
    return next.isValid() && next <= now;
}

QString AnalyticsDateSelectorModel::monthTitle() const
{
    return m_selection ? monthTitle(m_selection->selectedMonthDate(), now(), calendar()) : QString();
}

QString AnalyticsDateSelectorModel::weekTitle() const
{
    return m_selection ? weekTitle(m_selection->selectedWeekDate(), now(), calendar()) : QString();
}

bool AnalyticsDateSelectorModel::canGoForwardMonth() const
{
    return m_selection && canGoForward(Component::month, m_selection->selectedMonthDate(), now(), calendar());
}

bool AnalyticsDateSelectorModel::canGoForwardWeek() const
{
    return m_selection && canGoForward(Component::week, m_selection->selectedWeekDate(), now(), calendar());
}

void AnalyticsDateSelectorModel::stepMonth(int direction)
{
    if (!m_selection || direction == 0)
        return;
    const ReportCalendar c = calendar();
    const QDateTime current = m_selection->selectedMonthDate();
    const QDateTime target = cal::addMonths(current, direction > 0 ? 1 : -1, c);
    if (!target.isValid())
        return;
    if (direction > 0 && !canGoForward(Component::month, current, now(), c))
        return;
    // The store comes first because report() reads the date back from the selection.
    m_selection->setSelectedMonthDate(m_selection->startOfMonth(target));
    report();
}

void AnalyticsDateSelectorModel::stepWeek(int direction)
{
    if (!m_selection || direction == 0)
        return;
    const ReportCalendar c = calendar();
    const QDateTime current = m_selection->selectedWeekDate();
    const QDateTime target = cal::addDays(current, direction > 0 ? 7 : -7, c);
    if (!target.isValid())
        return;
    if (direction > 0 && !canGoForward(Component::week, current, now(), c))
        return;
    m_selection->setSelectedWeekDate(target);
    report();
}

void AnalyticsDateSelectorModel::refresh()
{
    emit datesChanged();
}

// The weekday strip.

QList<QDateTime> AnalyticsDateSelectorModel::stripDates(const QDateTime& now, const ReportCalendar& calendar)
{
    const QDateTime today = cal::startOfDay(now, calendar);
    QList<QDateTime> dates;
    for (int i = 0; i < stripLength; ++i) {
        // Offsets run from -14 (i = 0) to 0, which is today. Adding days keeps the local time, so
        // if today began at 01:00 because midnight was skipped, the other days would also fall at
        // 01:00; the second startOfDay() moves them to their own start.
        const QDateTime day = cal::startOfDay(cal::addDays(today, i - (stripLength - 1), calendar), calendar);
        if (day.isValid())
            dates << day;
    }
    return dates;
}

QDateTime AnalyticsDateSelectorModel::clampedSelection(const QDateTime& selected, const QDateTime& now,
                                                       const ReportCalendar& calendar)
{
    const QDateTime today = cal::startOfDay(now, calendar);
    const QDateTime day = cal::startOfDay(selected, calendar);
    // An invalid selected date also falls to today.
    if (!day.isValid() || day > today)
        return today;
    const QDateTime oldest = cal::startOfDay(cal::addDays(today, -(stripLength - 1), calendar), calendar);
    if (oldest.isValid() && day < oldest)
        return oldest;
    return day;
}

QString AnalyticsDateSelectorModel::weekdayInitial(const QDateTime& day, const ReportCalendar& calendar)
{
    // Monday (1) to Sunday (7).
    static const char* const initials[] = {"M", "T", "W", "T", "F", "S", "S"};
    const int weekday = cal::local(day, calendar).date().dayOfWeek();
    // An invalid date has weekday 0 and gives an empty text instead of an index of -1.
    return weekday >= 1 && weekday <= 7 ? QString::fromLatin1(initials[weekday - 1]) : QString();
}

QVariantList AnalyticsDateSelectorModel::days() const
{
    const ReportCalendar c = calendar();
    // Without a selection this date is invalid, so sameDay() marks no row, but the strip is still
    // filled.
    const QDateTime selected = m_selection ? m_selection->selectedDayDate() : QDateTime();
    QVariantList rows;
    for (const QDateTime& day : stripDates(now(), c)) {
        rows << QVariantMap{{QStringLiteral("initial"), weekdayInitial(day, c)},
                            {QStringLiteral("number"), c.locale.toString(cal::local(day, c).date().day())},
                            {QStringLiteral("selected"), cal::sameDay(day, selected, c)}};
    }
    return rows;
}

int AnalyticsDateSelectorModel::selectedDayIndex() const
{
    if (!m_selection)
        return -1;
    const ReportCalendar c = calendar();
    const QList<QDateTime> dates = stripDates(now(), c);
    for (int i = 0; i < dates.size(); ++i) {
        if (cal::sameDay(dates[i], m_selection->selectedDayDate(), c))
            return i;
    }
    return -1;
}

void AnalyticsDateSelectorModel::setDay(const QDateTime& date)
{
    // A day already chosen keeps its stored instant, time of day included, and is not reported
    // again.
    if (!m_selection || cal::sameDay(date, m_selection->selectedDayDate(), calendar()))
        return;
    m_selection->setSelectedDayDate(date);
    report();
}

void AnalyticsDateSelectorModel::pickDay(int index)
{
    const QList<QDateTime> dates = stripDates(now(), calendar());
    if (index >= 0 && index < dates.size())
        setDay(dates[index]);
}

void AnalyticsDateSelectorModel::stripAppeared()
{
    if (!m_selection)
        return;
    // A day inside the strip comes back as its own start, which setDay() ignores as the same day;
    // only a moved one is stored and reported.
    setDay(clampedSelection(m_selection->selectedDayDate(), now(), calendar()));
}

// The segmented control's drag.

int AnalyticsDateSelectorModel::segmentAt(double x, int count)
{
    if (count <= 0)
        return 0;
    const double width = segmentsWidth / count;
    const double index = std::trunc(x / width);
    // With three segments each is about 90.7 wide: x = 100 gives 1, x = 300 gives 3 and is clamped
    // to 2, and a negative x ends at 0. Clamping before the cast keeps a far-off x within int
    // range.
    return int(std::clamp(index, 0.0, double(count - 1)));
}

void AnalyticsDateSelectorModel::dragMoved(double x)
{
    const QList<AnalyticsDatePeriod> all = allAnalyticsPeriods();
    const AnalyticsDatePeriod target = all[segmentAt(x, int(all.size()))];
    if (m_dragTarget == target)
        return;
    // Remembered even when it is the current period, so further moves inside the segment stop
    // above.
    m_dragTarget = target;
    if (target != m_period)
        setPeriod(target);
}

void AnalyticsDateSelectorModel::dragEnded()
{
    // Without this, a drag to Week, a tap on Day and a new drag straight onto Week would leave Day
    // chosen.
    m_dragTarget.reset();
}
