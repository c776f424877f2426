/*
 * Works out which habits are still on offer and starts tracking the chosen one. reload takes the
 * ids already selected in the store out of the custom habits and the catalogue, keeps the rest in
 * two member lists and emits listsChanged; the variant getters only convert those lists for QML.
 * addHabit and addCustomHabit check the id first, then both go through track, which writes and
 * reloads. Call appeared before disappeared, because the closing event counts from the number
 * noted there.
 */
#include "habits/HabitAddingModel.h"

#include "habits/HabitEnvironment.h"
#include "habits/HabitStore.h"
#include "ui-kit/Localization.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <QVariantMap>

#include <algorithm>

HabitAddingModel::HabitAddingModel(QObject* parent)
    : HabitAddingModel(HabitEnvironment::shared(), parent)
{
}

HabitAddingModel::HabitAddingModel(HabitEnvironment* environment, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
{
    // Fills the lists during construction, so the first property reads already find them; nothing
    // is connected yet to hear the signal.
    reload();
}

QString HabitAddingModel::initialOf(const QString& name)
{
    if (name.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    // An "e" followed by a combining accent is two code units but one grapheme, so end is 2 and
    // the accent stays with its letter. If no boundary is found, one code unit is taken.
    // Upper-casing can lengthen the result, as "ß" becomes "SS".
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

void HabitAddingModel::reload()
{
    HabitStore* store = m_environment ? m_environment->store : nullptr;
    QSet<QString> tracked;
    QList<CustomHabit> custom;
    // Without a store both collections stay empty, so the catalogue is offered as if nothing were
    // tracked.
    if (store) {
        for (const SelectedHabit& habit : store->selectedHabits())
            tracked.insert(habit.habitId);
        custom = store->customHabits();
    }

    m_customHabits.clear();
    for (const CustomHabit& habit : std::as_const(custom)) {
        if (!tracked.contains(habit.habitId))
            m_customHabits.append(habit);
    }

    m_categories.clear();
    for (const HabitCategoryDefinition& category : builtInHabitCatalogue()) {
        if (category.id == QLatin1String(HabitIds::prayerCategory))
            continue;
        AvailableCategory available{category.id, appLocalized(category.nameKey), category.sfSymbol, {}};
        for (const HabitDefinition& habit : category.habits) {
            if (!tracked.contains(habit.id))
                available.availableHabits.append(habit);
        }
        // A category with nothing left is dropped, which lets allAdded simply test for empty
        // lists.
        if (!available.availableHabits.isEmpty())
            m_categories.append(std::move(available));
    }
    // Emitted once both lists are complete, so a reader never sees new custom habits beside old
    // categories. It is sent even when nothing changed.
    emit listsChanged();
}

QVariantList HabitAddingModel::categoriesVariant() const
{
    QVariantList list;
    for (const AvailableCategory& category : m_categories) {
        QVariantList habits;
        for (const HabitDefinition& habit : category.availableHabits) {
            // Habit names are localised at each read, but category names were localised in reload,
            // so a language change needs a reload to reach both. fromRgb ignores the alpha bits,
            // so the icon colour is opaque whatever they hold.
            habits.append(QVariantMap{{QStringLiteral("id"), habit.id},
                                      {QStringLiteral("name"), appLocalized(habit.nameKey)},
                                      {QStringLiteral("sfSymbol"), habit.sfSymbol},
                                      {QStringLiteral("color"), habit.backgroundColor},
                                      {QStringLiteral("iconColor"), QColor::fromRgb(QRgb(habit.iconColorHex))}});
        }
        list.append(QVariantMap{{QStringLiteral("id"), category.id},
                                {QStringLiteral("name"), category.name},
                                {QStringLiteral("sfSymbol"), category.sfSymbol},
                                {QStringLiteral("habits"), habits}});
    }
    return list;
}

QVariantList HabitAddingModel::customHabitsVariant() const
{
    QVariantList list;
    for (const CustomHabit& habit : m_customHabits) {
        list.append(QVariantMap{{QStringLiteral("habitId"), habit.habitId},
                                {QStringLiteral("name"), habit.name},
                                {QStringLiteral("initial"), initialOf(habit.name)},
                                {QStringLiteral("color"), customHabitColor(habit.colorName)}});
    }
    return list;
}

int HabitAddingModel::trackedCount() const
{
    HabitStore* store = m_environment ? m_environment->store : nullptr;
    return store ? int(store->selectedHabits().size()) : 0;
}

void HabitAddingModel::appeared()
{
    // The starting count for disappeared; without this call it stays at zero and each tracked
    // habit would count as added.
    m_initialHabitCount = trackedCount();
    reload();
}

void HabitAddingModel::disappeared()
{
    if (!m_environment)
        return;
    // The count is a net difference: from 5 to 7 records 2. From 5 to 3 records 0 and not -2, as
    // habits removed in the meantime must not give a negative number.
    m_environment->capture(QStringLiteral("habit_add_screen_closed"),
                           {{QStringLiteral("habitsAddedCount"), std::max(0, trackedCount() - m_initialHabitCount)}});
}

// Stores the category as given, so the callers have to make sure it fits the habit. The early
// return for a tracked habit leaves the lists and the last error text as they were.
bool HabitAddingModel::track(const QString& habitId, const QString& categoryId)
{
    HabitStore* store = m_environment ? m_environment->store : nullptr;
    // Tracked already (a second click before the card left): nothing to write, and the day it was
    // added stays as it was.
    if (store && store->selectedHabit(habitId))
        return false;
    const SelectedHabit row{habitId, categoryId, categoryId == QLatin1String(HabitIds::prayerCategory),
                            m_environment ? m_environment->now() : QDateTime()};
    const bool saved = store && store->transaction([&] { return store->saveSelectedHabit(row); });
    if (!saved) {
        setErrorMessage(qtTrId("Couldn't add the habit. Try again."));
        // Reloads after a failure too, so the lists again show what the store really holds.
        reload();
        return false;
    }
    setErrorMessage({});
    reload();
    m_environment->capture(QStringLiteral("habit_added"),
                           {{QStringLiteral("habitId"), habitId}, {QStringLiteral("categoryId"), categoryId}});
    return true;
}

bool HabitAddingModel::addHabit(const QString& categoryId, const QString& habitId)
{
    const auto found = findBuiltInHabit(habitId);
    // The category must be the one the catalogue files the habit under, otherwise the row would be
    // stored under a wrong one.
    if (!found || found->first.id != categoryId || categoryId == QLatin1String(HabitIds::prayerCategory))
        return false;
    return track(habitId, categoryId);
}

bool HabitAddingModel::addCustomHabit(const QString& habitId)
{
    HabitStore* store = m_environment ? m_environment->store : nullptr;
    // An id the store does not know is turned away, so no row is tracked for a habit that does not
    // exist.
    if (!store || !store->customHabit(habitId))
        return false;
    return track(habitId, QString::fromLatin1(HabitIds::customCategory));
}

void HabitAddingModel::createCustomHabitPressed()
{
    if (m_environment)
        m_environment->capture(QStringLiteral("habit_create_custom_sheet_opened"));
}

void HabitAddingModel::allAddedShown()
{
    // The total is read from the store at this moment and covers all selected habits, not just
    // those added on this screen.
    if (m_environment)
        m_environment->capture(QStringLiteral("habit_all_habits_added"), {{QStringLiteral("totalHabits"), trackedCount()}});
}

void HabitAddingModel::clearError()
{
    setErrorMessage({});
}

void HabitAddingModel::setErrorMessage(const QString& message)
{
    // The signal is sent only for a real change, so clearing an empty error stays silent.
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}
