#include "habits/PrayerSubHabitsSheetModel.h"

#include "habits/HabitCatalogue.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitTrackerViewModel.h"
#include "habits/PrayerSubHabits.h"
#include "ui-kit/Localization.h"

#include <QVariantMap>

PrayerSubHabitsSheetModel::PrayerSubHabitsSheetModel(QObject* parent)
    : PrayerSubHabitsSheetModel(HabitEnvironment::shared(), parent)
{
}

PrayerSubHabitsSheetModel::PrayerSubHabitsSheetModel(HabitEnvironment* environment, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
{
}

void PrayerSubHabitsSheetModel::setViewModel(HabitTrackerViewModel* viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit viewModelChanged();
}

QString PrayerSubHabitsSheetModel::symbolOf(PrayerSubHabitType type)
{
    switch (type) {
    case PrayerSubHabitType::prayedInMasjid:
        return QStringLiteral("building.columns");
    case PrayerSubHabitType::prayedAdhkar:
        return QStringLiteral("hands.and.sparkles");
    case PrayerSubHabitType::recitedAyatulKursi:
        return QStringLiteral("book.closed");
    }
    return {};
}

QString PrayerSubHabitsSheetModel::habitName() const
{
    if (const auto found = findBuiltInHabit(m_habitId))
        return appLocalized(found->second.nameKey);
    return m_habitId;
}

QVariantList PrayerSubHabitsSheetModel::rows() const
{
    QVariantList list;
    for (PrayerSubHabitType type : allPrayerSubHabitTypes()) {
        const QString raw = rawValue(type);
        list.append(QVariantMap{{QStringLiteral("type"), raw},
                                {QStringLiteral("title"), PrayerSubHabits::title(type)},
                                {QStringLiteral("symbol"), symbolOf(type)},
                                {QStringLiteral("ticked"), m_states.value(raw).toBool()}});
    }
    return list;
}

void PrayerSubHabitsSheetModel::reload()
{
    m_states = m_viewModel && !m_habitId.isEmpty() ? m_viewModel->prayerSubHabitStatesVariant(m_habitId, m_day)
                                                   : QVariantMap();
    emit rowsChanged();
}

void PrayerSubHabitsSheetModel::open()
{
    if (m_viewModel) {
        m_habitId = m_viewModel->prayerSubHabitHabitId();
        m_day = m_viewModel->prayerSubHabitDay();
    }
    emit contextChanged();
    setErrorMessage({});
    reload();
    if (m_environment && !m_habitId.isEmpty())
        m_environment->capture(QStringLiteral("habit_prayer_sub_sheet_opened"), {{QStringLiteral("habitId"), m_habitId}});
}

bool PrayerSubHabitsSheetModel::toggle(const QString& subHabitType)
{
    if (!m_viewModel || m_habitId.isEmpty() || !prayerSubHabitType(subHabitType))
        return false;
    // The event names what the row showed when it was clicked.
    const bool wasTicked = m_states.value(subHabitType).toBool();
    const bool saved = m_viewModel->togglePrayerSubHabitVariant(m_habitId, m_day, subHabitType);
    reload();
    if (!saved) {
        setErrorMessage(qtTrId("Couldn't save this tick. Try again."));
        return false;
    }
    setErrorMessage({});
    if (m_environment) {
        m_environment->capture(wasTicked ? QStringLiteral("habit_prayer_sub_uncompleted")
                                         : QStringLiteral("habit_prayer_sub_completed"),
                               {{QStringLiteral("habitId"), m_habitId}, {QStringLiteral("subHabitType"), subHabitType}});
    }
    return true;
}

void PrayerSubHabitsSheetModel::setErrorMessage(const QString& message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}
