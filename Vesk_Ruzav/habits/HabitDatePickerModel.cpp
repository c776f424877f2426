/*
 * Drives a month grid: it keeps a displayed month, a marked day and the month's progress map, and
 * rebuilds the cell list from them whenever it is read. Starting over or changing month refreshes
 * the progress before the signals go out, so a reader that reacts to them sees matching data.
 * Marking a day touches only the selection; the tracker's own selected date is read but not
 * written here.
 */
#include "habits/HabitDatePickerModel.h"

#include "habits/HabitCalendar.h"
#include "habits/HabitDays.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitTrackerViewModel.h"

#include <QVariantMap>

HabitDatePickerModel::HabitDatePickerModel(QObject* parent)
    : HabitDatePickerModel(HabitEnvironment::shared(), parent)
{
}

HabitDatePickerModel::HabitDatePickerModel(HabitEnvironment* environment, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
{
    m_displayedMonth = today();
    m_selection = m_displayedMonth;
}

QDate HabitDatePickerModel::today() const
{
    // A default environment has no clock, so the system's time and zone apply.
    return m_environment ? m_environment->today() : HabitEnvironment{}.today();
}

void HabitDatePickerModel::setViewModel(HabitTrackerViewModel* viewModel)
{
    // Setting the same tracker again must not restart the picker, which would drop the month and
    // day the user has moved to.
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit viewModelChanged();
    start();
}

void HabitDatePickerModel::start()
{
    const QDate current = m_viewModel && m_viewModel->selectedDate().isValid() ? m_viewModel->selectedDate() : today();
    m_displayedMonth = current;
    m_selection = current;
    loadProgress();
    emit monthChanged();
    emit selectionChanged();
    emit cellsChanged();
}

void HabitDatePickerModel::loadProgress()
{
    m_progress = m_viewModel ? m_viewModel->monthProgress(m_displayedMonth) : QHash<QString, float>();
}

QString HabitDatePickerModel::displayedMonthText() const
{
    return HabitDays::dayText(m_displayedMonth);
}

QString HabitDatePickerModel::selectionText() const
{
    return HabitDays::dayText(m_selection);
}

QString HabitDatePickerModel::title() const
{
    return HabitCalendar::monthYearTitle(m_displayedMonth);
}

QVariantList HabitDatePickerModel::cells() const
{
    // Read once, so all cells of one list are judged against the same day even if midnight passes.
    const QDate now = today();
    QVariantList list;
    for (const std::optional<QDate>& cell : HabitCalendar::monthCalendarDays(m_displayedMonth)) {
        if (!cell) {
            list.append(QVariantMap{{QStringLiteral("empty"), true}});
            continue;
        }
        const QString key = HabitDays::dayText(*cell);
        list.append(QVariantMap{{QStringLiteral("empty"), false},
                                {QStringLiteral("day"), key},
                                {QStringLiteral("number"), cell->day()},
                                {QStringLiteral("isToday"), *cell == now},
                                {QStringLiteral("isFuture"), *cell > now},
                                {QStringLiteral("isSelected"), *cell == m_selection},
                                {QStringLiteral("progress"), double(m_progress.value(key, 0.0f))}});
    }
    return list;
}

// Leaves the marked day alone, so it can lie outside the month on show. From 31 March, next gives
// 30 April and then 30 May: only the month matters to the grid.
void HabitDatePickerModel::changeMonth(int offset, const QString& direction)
{
    // A later day of the month that the target month lacks becomes its last day.
    const QDate moved = m_displayedMonth.addMonths(offset);
    if (!moved.isValid())
        return;
    m_displayedMonth = moved;
    loadProgress();
    emit monthChanged();
    emit cellsChanged();
    if (m_environment)
        m_environment->capture(QStringLiteral("habit_date_picker_month_changed"), {{QStringLiteral("direction"), direction}});
}

void HabitDatePickerModel::previousMonth()
{
    changeMonth(-1, QStringLiteral("previous"));
}

void HabitDatePickerModel::nextMonth()
{
    changeMonth(1, QStringLiteral("next"));
}

bool HabitDatePickerModel::select(const QString& day)
{
    const QDate date = QDate::fromString(day, Qt::ISODate);
    if (!date.isValid() || date > today())
        return false;
    // Marking the marked day again still succeeds, but emits nothing.
    if (date != m_selection) {
        m_selection = date;
        emit selectionChanged();
        emit cellsChanged();
    }
    return true;
}

// Thresholds are tested from the top, so 0.6 fails 0.75, passes 0.5 and gives blue. QColor ignores
// the alpha bits of a QRgb, so these values without alpha are opaque.
QColor HabitDatePickerModel::ringColor(double progress, bool dark)
{
    if (progress >= 0.75)
        return QColor(QRgb(dark ? 0x1A804D : 0x29B373));
    if (progress >= 0.5)
        return QColor(QRgb(dark ? 0x2659B3 : 0x338CF2));
    if (progress >= 0.25)
        return QColor(QRgb(dark ? 0xD99A2E : 0xFFC73F));
    return QColor(QRgb(dark ? 0xBF2E2E : 0xFF5252));
}
