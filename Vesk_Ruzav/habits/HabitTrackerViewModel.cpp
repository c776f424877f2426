#include "habits/HabitTrackerViewModel.h"

#include "habits/HabitDays.h"
#include "habits/HabitEnvironment.h"

// Placeholder: the tracker's logic comes next.

HabitTrackerViewModel::HabitTrackerViewModel(QObject* parent) : HabitTrackerViewModel(HabitEnvironment::shared(), parent) {}
HabitTrackerViewModel::HabitTrackerViewModel(HabitEnvironment* environment, QObject* parent)
    : QObject(parent), m_environment(environment)
{
    m_selectedDate = environment ? environment->today() : QDate::currentDate();
}
HabitTrackerViewModel::~HabitTrackerViewModel() = default;
void HabitTrackerViewModel::setSelectedDate(QDate day)
{
    if (day == m_selectedDate)
        return;
    m_selectedDate = day;
    emit selectedDateChanged();
}
QString HabitTrackerViewModel::selectedDayText() const { return HabitDays::dayText(m_selectedDate); }
void HabitTrackerViewModel::setSelectedDayText(const QString& day) { setSelectedDate(QDate::fromString(day, QStringLiteral("yyyy-MM-dd"))); }
QString HabitTrackerViewModel::todayText() const { return HabitDays::dayText(m_environment ? m_environment->today() : QDate::currentDate()); }
void HabitTrackerViewModel::setShowDatePicker(bool show)
{
    if (show == m_showDatePicker)
        return;
    m_showDatePicker = show;
    emit showDatePickerChanged();
}
void HabitTrackerViewModel::setShowPrayerSubHabitsSheet(bool show)
{
    if (show == m_showPrayerSubHabitsSheet)
        return;
    m_showPrayerSubHabitsSheet = show;
    emit showPrayerSubHabitsSheetChanged();
}
QVariantList HabitTrackerViewModel::habitCategoriesVariant() const
{
    QVariantList list;
    for (const DisplayHabitCategory& category : m_habitCategories)
        list.append(category.toVariant());
    return list;
}
QString HabitTrackerViewModel::prayerSubHabitHabitId() const { return m_prayerSubHabitContext ? m_prayerSubHabitContext->first : QString(); }
QString HabitTrackerViewModel::prayerSubHabitDay() const { return m_prayerSubHabitContext ? HabitDays::dayText(m_prayerSubHabitContext->second) : QString(); }
int HabitTrackerViewModel::selectedCompleted() const { return selectedDayProgress().first; }
int HabitTrackerViewModel::selectedTotal() const { return selectedDayProgress().second; }
QString HabitTrackerViewModel::progressTitle() const { return {}; }
void HabitTrackerViewModel::loadAll() {}
void HabitTrackerViewModel::loadHabits() {}
void HabitTrackerViewModel::loadDailyProgress() {}
void HabitTrackerViewModel::ensurePrayerHabits() {}
std::pair<int, int> HabitTrackerViewModel::selectedDayProgress() const { return {0, 0}; }
void HabitTrackerViewModel::scheduleReminders() {}
double HabitTrackerViewModel::progressForDate(const QString& day) const { return m_dailyProgress.value(day, 0.0f); }
QVariantMap HabitTrackerViewModel::monthProgressVariant(const QString&) const { return {}; }
QHash<QString, float> HabitTrackerViewModel::monthProgress(QDate) const { return {}; }
void HabitTrackerViewModel::toggleCategoryExpansion(const QString&) {}
bool HabitTrackerViewModel::toggleCompletion(const QString&) { return false; }
bool HabitTrackerViewModel::removeHabit(const QString&) { return false; }
void HabitTrackerViewModel::openPrayerSubHabits(const QString&) {}
QVariantMap HabitTrackerViewModel::prayerSubHabitStatesVariant(const QString&, const QString&) const { return {}; }
QHash<PrayerSubHabitType, bool> HabitTrackerViewModel::prayerSubHabitStates(const QString&, QDate) const { return {}; }
bool HabitTrackerViewModel::togglePrayerSubHabitVariant(const QString&, const QString&, const QString&) { return false; }
bool HabitTrackerViewModel::togglePrayerSubHabit(const QString&, QDate, PrayerSubHabitType) { return false; }
