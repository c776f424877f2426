#include "habits/HabitReportViewModel.h"

#include "habits/HabitEnvironment.h"

// Placeholder: the reports come next.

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
    return {};
}

std::optional<HabitReportPeriod> habitReportPeriod(const QString& raw)
{
    for (HabitReportPeriod period : {HabitReportPeriod::week, HabitReportPeriod::month, HabitReportPeriod::year}) {
        if (rawValue(period) == raw)
            return period;
    }
    return std::nullopt;
}

HabitReportViewModel::HabitReportViewModel(QObject* parent) : HabitReportViewModel(HabitEnvironment::shared(), parent) {}
HabitReportViewModel::HabitReportViewModel(HabitEnvironment* environment, QObject* parent)
    : QObject(parent), m_environment(environment)
{
}
HabitReportViewModel::~HabitReportViewModel() = default;
void HabitReportViewModel::setSelectedPeriod(HabitReportPeriod period)
{
    if (period == m_selectedPeriod)
        return;
    m_selectedPeriod = period;
    emit selectedPeriodChanged();
}
QString HabitReportViewModel::selectedPeriodText() const { return rawValue(m_selectedPeriod); }
void HabitReportViewModel::setSelectedPeriodText(const QString& period)
{
    if (const auto parsed = habitReportPeriod(period))
        setSelectedPeriod(*parsed);
}
QVariant HabitReportViewModel::weeklyDataVariant() const { return m_weeklyData ? QVariant(m_weeklyData->toVariant()) : QVariant(); }
QVariant HabitReportViewModel::monthlyDataVariant() const { return m_monthlyData ? QVariant(m_monthlyData->toVariant()) : QVariant(); }
QVariant HabitReportViewModel::yearlyDataVariant() const { return m_yearlyData ? QVariant(m_yearlyData->toVariant()) : QVariant(); }
QString HabitReportViewModel::periodTitle() const { return {}; }
QString HabitReportViewModel::weekRangeText() const { return {}; }
bool HabitReportViewModel::canGoForward() const { return false; }
void HabitReportViewModel::goForward() {}
void HabitReportViewModel::goBack() {}
void HabitReportViewModel::loadReport() {}
std::pair<QDate, QDate> HabitReportViewModel::weekRange(QDate day) { return {day, day}; }
QList<HabitReportInfo> HabitReportViewModel::fetchReportHabits() const { return {}; }
QList<HabitCompletion> HabitReportViewModel::fetchCompletions(QDate, QDate) const { return {}; }
std::optional<PrayerSubHabitStats> HabitReportViewModel::computePrayerSubHabitStats(QDate, QDate) const { return std::nullopt; }
qint64 HabitReportViewModel::countPrayerCompletions(QDate, QDate) const { return 0; }
