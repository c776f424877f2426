/*
 * Drives the habit report screen: it keeps one anchor per period, moves the anchor of the selected
 * period, and fills that period's report from the store or from the demonstration generator.
 * Navigation moves an anchor and then calls loadReport, which reads the habits and the rows of the
 * range, hands them to HabitReportBuilders and keeps the result; the reports of the other two
 * periods stay as they were last built. Changing the period or the demonstration switch loads
 * nothing by itself, so a caller follows it with loadReport. A store read that fails counts as an
 * empty one, so a report is still built.
 */
#include "habits/HabitReportViewModel.h"

#include "habits/HabitCalendar.h"
#include "habits/HabitCatalogue.h"
#include "habits/HabitDays.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitReportBuilders.h"
#include "habits/HabitReportMockData.h"
#include "habits/HabitStore.h"
#include "ui-kit/Localization.h"

#include <QHash>

#include <tuple>

QString rawValue(HabitReportPeriod period)
{
    switch (period) {
    case HabitReportPeriod::week:
        return QStringLiteral("week");
    case HabitReportPeriod::month:
        return QStringLiteral("month");
    case HabitReportPeriod::year:
        return QStringLiteral("year");
    }
    // Reached only by a number cast to the enum that names no period.
    return {};
}

// Parses by comparing with rawValue, so the texts are written in one place; the match is exact,
// and "Week" gives nullopt.
std::optional<HabitReportPeriod> habitReportPeriod(const QString& raw)
{
    for (HabitReportPeriod period : {HabitReportPeriod::week, HabitReportPeriod::month, HabitReportPeriod::year}) {
        if (rawValue(period) == raw)
            return period;
    }
    return std::nullopt;
}

// The shared environment is looked up once, here: one installed later is not picked up by this
// object.
HabitReportViewModel::HabitReportViewModel(QObject* parent) : HabitReportViewModel(HabitEnvironment::shared(), parent) {}

// The environment is borrowed and must outlive this object. Null is allowed: the day and zone then
// come from the system and the store reads give nothing.
HabitReportViewModel::HabitReportViewModel(HabitEnvironment* environment, QObject* parent)
    : QObject(parent), m_environment(environment)
{
    // One reading of the day serves all three anchors, so they agree even when midnight passes
    // during construction.
    const QDate now = today();
    m_weekAnchor = now;
    m_monthAnchor = QDate(now.year(), now.month(), 1);
    // An invalid day has no month to take the 1st of; the anchor then stays invalid, and
    // canGoForward answers false for it.
    if (!m_monthAnchor.isValid())
        m_monthAnchor = now;
    m_yearAnchor = now.year();
}

HabitReportViewModel::~HabitReportViewModel() = default;

QDate HabitReportViewModel::today() const
{
    return m_environment ? m_environment->today() : QDate::currentDate();
}

QTimeZone HabitReportViewModel::zone() const
{
    return m_environment ? m_environment->zone() : QTimeZone::systemTimeZone();
}

// The anchors are left alone, so going back to a period shows the place it was left at.
void HabitReportViewModel::setSelectedPeriod(HabitReportPeriod period)
{
    if (period == m_selectedPeriod)
        return;
    m_selectedPeriod = period;
    emit selectedPeriodChanged();
    // The title and the forward button follow the period at once; the reports wait for loadReport.
    emit reportChanged();
}

QString HabitReportViewModel::selectedPeriodText() const { return rawValue(m_selectedPeriod); }

// Text that names no period is ignored: the selection stays and no signal is sent.
void HabitReportViewModel::setSelectedPeriodText(const QString& period)
{
    if (const auto parsed = habitReportPeriod(period))
        setSelectedPeriod(*parsed);
}

void HabitReportViewModel::setShowMockData(bool show)
{
    if (show == m_showMockData)
        return;
    m_showMockData = show;
    emit showMockDataChanged();
}

// An absent report is an invalid QVariant rather than an empty map, so a page can tell "not built
// yet" from "built without figures".
QVariant HabitReportViewModel::weeklyDataVariant() const { return m_weeklyData ? QVariant(m_weeklyData->toVariant()) : QVariant(); }
QVariant HabitReportViewModel::monthlyDataVariant() const { return m_monthlyData ? QVariant(m_monthlyData->toVariant()) : QVariant(); }
QVariant HabitReportViewModel::yearlyDataVariant() const { return m_yearlyData ? QVariant(m_yearlyData->toVariant()) : QVariant(); }

QString HabitReportViewModel::periodTitle() const
{
    switch (m_selectedPeriod) {
    case HabitReportPeriod::week:
        return weekRangeText();
    case HabitReportPeriod::month:
        return HabitCalendar::monthYearTitle(m_monthAnchor, HabitCalendar::appLanguageLocale());
    case HabitReportPeriod::year:
        return QString::number(m_yearAnchor);
    }
    return {};
}

QString HabitReportViewModel::weekRangeText() const
{
    // In the application's language, like the month's title.
    const QLocale locale = HabitCalendar::appLanguageLocale();
    const auto [start, end] = weekRange(m_weekAnchor);
    // The first day leaves out its month when both ends share it: in English, 8 to 14 January 2024
    // reads "8 - 14 Jan 2024", while the week from 29 January reads "29 Jan - 4 Feb 2024". The
    // year is written once, at the end.
    const QString first = locale.toString(start, start.month() == end.month() ? QStringLiteral("d") : QStringLiteral("d MMM"));
    return first + QStringLiteral(" - ") + locale.toString(end, QStringLiteral("d MMM yyyy"));
}

// Forward is offered only while the shown period lies wholly before today, so the period holding
// today is the last one reached.
bool HabitReportViewModel::canGoForward() const
{
    const QDate now = today();
    switch (m_selectedPeriod) {
    case HabitReportPeriod::week:
        // The week's Sunday decides: on Wednesday 10 January 2024 the week of 1 to 7 January can
        // move on (7 < 10), the week of 8 to 14 January cannot.
        return weekRange(m_weekAnchor).second < now;
    case HabitReportPeriod::month:
        if (!m_monthAnchor.isValid() || !now.isValid())
            return false;
        return m_monthAnchor.year() < now.year()
            || (m_monthAnchor.year() == now.year() && m_monthAnchor.month() < now.month());
    case HabitReportPeriod::year:
        return m_yearAnchor < now.year();
    }
    return false;
}

void HabitReportViewModel::goForward()
{
    // Checked here as well as through the property, since QML can call this method whatever the
    // button shows.
    if (!canGoForward())
        return;
    switch (m_selectedPeriod) {
    case HabitReportPeriod::week:
        // Seven days keep the anchor's weekday, so the anchor may be any day of its week.
        if (const QDate next = m_weekAnchor.addDays(7); next.isValid())
            m_weekAnchor = next;
        break;
    case HabitReportPeriod::month:
        // The month anchor is a 1st, so addMonths has no day to shorten, as it would have going
        // from 31 January to February.
        if (const QDate next = m_monthAnchor.addMonths(1); next.isValid())
            m_monthAnchor = next;
        break;
    case HabitReportPeriod::year:
        ++m_yearAnchor;
        break;
    }
    loadReport();
}

void HabitReportViewModel::goBack()
{
    switch (m_selectedPeriod) {
    case HabitReportPeriod::week:
        if (const QDate previous = m_weekAnchor.addDays(-7); previous.isValid())
            m_weekAnchor = previous;
        break;
    case HabitReportPeriod::month:
        if (const QDate previous = m_monthAnchor.addMonths(-1); previous.isValid())
            m_monthAnchor = previous;
        break;
    case HabitReportPeriod::year:
        // QDate has no year 0, so going back stops at year 1.
        if (QDate(m_yearAnchor - 1, 1, 1).isValid())
            --m_yearAnchor;
        break;
    }
    loadReport();
}

void HabitReportViewModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

// Works synchronously: isLoading is true only during this call, and reportChanged comes after it
// is false again, so a handler of reportChanged finds both the flag and the report finished.
void HabitReportViewModel::loadReport()
{
    setLoading(true);
    // Day and zone are read once, so the whole report is built for the same day.
    const QDate now = today();
    const QTimeZone timeZone = zone();
    if (m_showMockData) {
        switch (m_selectedPeriod) {
        case HabitReportPeriod::week:
            m_weeklyData = HabitReportMockData::weekReport(m_weekAnchor, now, timeZone);
            break;
        case HabitReportPeriod::month:
            m_monthlyData = HabitReportMockData::monthReport(m_monthAnchor, now, timeZone);
            break;
        case HabitReportPeriod::year:
            m_yearlyData = HabitReportMockData::yearReport(m_yearAnchor, now, timeZone);
            break;
        }
    } else {
        const QList<HabitReportInfo> habits = fetchReportHabits();
        QDate first;
        QDate last;
        switch (m_selectedPeriod) {
        case HabitReportPeriod::week:
            std::tie(first, last) = weekRange(m_weekAnchor);
            break;
        case HabitReportPeriod::month:
            first = QDate(m_monthAnchor.year(), m_monthAnchor.month(), 1);
            // The 1st counts as a day, hence the minus one: February 2024 has 29 days, and the 1st
            // plus 28 is the 29th.
            last = first.addDays(first.daysInMonth() - 1);
            break;
        case HabitReportPeriod::year:
            first = QDate(m_yearAnchor, 1, 1);
            last = QDate(m_yearAnchor, 12, 31);
            break;
        }
        // One range read serves the report and the prayer count.
        const QList<HabitCompletion> completions = fetchCompletions(first, last);
        const std::optional<PrayerSubHabitStats> prayerStats =
            HabitReportBuilders::prayerSubHabitStats(fetchSubHabitTicks(first, last),
                                                     HabitReportBuilders::countPrayerCompletions(completions));
        switch (m_selectedPeriod) {
        case HabitReportPeriod::week:
            m_weeklyData = HabitReportBuilders::buildWeeklyReport(habits, completions, m_weekAnchor, now, timeZone);
            m_weeklyData->prayerSubHabitStats = prayerStats;
            break;
        case HabitReportPeriod::month:
            m_monthlyData = HabitReportBuilders::buildMonthlyReport(habits, completions, m_monthAnchor, now, timeZone);
            m_monthlyData->prayerSubHabitStats = prayerStats;
            break;
        case HabitReportPeriod::year:
            m_yearlyData = HabitReportBuilders::buildYearlyReport(habits, completions, m_yearAnchor, now, timeZone);
            m_yearlyData->prayerSubHabitStats = prayerStats;
            break;
        }
    }
    setLoading(false);
    emit reportChanged();
}

std::pair<QDate, QDate> HabitReportViewModel::weekRange(QDate day)
{
    const QDate monday = HabitDays::weekStart(day);
    return {monday, monday.addDays(6)};
}

// Walks the catalogue instead of the selection, so built-in habits come in catalogue order and
// custom ones follow in the store's order. A selected id found in neither place is left out.
QList<HabitReportInfo> HabitReportViewModel::fetchReportHabits() const
{
    // The store is looked up on each call and not kept, because wiping the data replaces it and it
    // is null when none could be opened.
    HabitStore* store = m_environment ? m_environment->store : nullptr;
    if (!store)
        return {};
    bool ok = true;
    const QList<SelectedHabit> selected = store->selectedHabits(&ok);
    if (!ok)
        return {};
    QHash<QString, SelectedHabit> byId;
    byId.reserve(selected.size());
    for (const SelectedHabit& habit : selected)
        byId.insert(habit.habitId, habit);

    QList<HabitReportInfo> habits;
    for (const HabitCategoryDefinition& category : builtInHabitCatalogue()) {
        for (const HabitDefinition& definition : category.habits) {
            const auto found = byId.constFind(definition.id);
            if (found == byId.cend())
                continue;
            habits.append(HabitReportInfo{definition.id, appLocalized(definition.nameKey), definition.sfSymbol,
                                          definition.backgroundColor, false, found->dateAdded});
        }
    }
    bool customOk = true;
    const QList<CustomHabit> custom = store->customHabits(&customOk);
    // When only the custom habits cannot be read, the built-in ones already gathered are still
    // returned.
    if (customOk) {
        for (const CustomHabit& habit : custom) {
            const auto found = byId.constFind(habit.habitId);
            if (found == byId.cend())
                continue;
            // The name as the user typed it.
            habits.append(HabitReportInfo{habit.habitId, habit.name, QStringLiteral("star.fill"),
                                          customHabitColor(habit.colorName), true, found->dateAdded});
        }
    }
    return habits;
}

QList<HabitCompletion> HabitReportViewModel::fetchCompletions(QDate first, QDate last) const
{
    HabitStore* store = m_environment ? m_environment->store : nullptr;
    if (!store)
        return {};
    bool ok = true;
    QList<HabitCompletion> rows = store->completionsBetween(first, last, &ok);
    if (!ok)
        return {};
    // An unticked day can remain in the store as a row with isCompleted false, so such rows are
    // dropped here and callers receive done days only.
    rows.removeIf([](const HabitCompletion& row) { return !row.isCompleted; });
    return rows;
}

QList<PrayerSubHabitCompletion> HabitReportViewModel::fetchSubHabitTicks(QDate first, QDate last) const
{
    HabitStore* store = m_environment ? m_environment->store : nullptr;
    if (!store)
        return {};
    bool ok = true;
    QList<PrayerSubHabitCompletion> ticks = store->subHabitCompletionsBetween(first, last, &ok);
    if (!ok)
        return {};
    return ticks;
}

// Makes its own two reads; loadReport gets the same figures from rows it has already read.
std::optional<PrayerSubHabitStats> HabitReportViewModel::computePrayerSubHabitStats(QDate first, QDate last) const
{
    return HabitReportBuilders::prayerSubHabitStats(fetchSubHabitTicks(first, last), countPrayerCompletions(first, last));
}

qint64 HabitReportViewModel::countPrayerCompletions(QDate first, QDate last) const
{
    return HabitReportBuilders::countPrayerCompletions(fetchCompletions(first, last));
}
