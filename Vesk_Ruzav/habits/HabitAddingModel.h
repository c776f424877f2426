#pragma once

#include "habits/HabitCatalogue.h"
#include "habits/HabitModels.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

struct HabitEnvironment;

// The "Add Habits" screen's model: the built-in habits not tracked yet, by catalogue category (the
// prayers are never offered: the tracker keeps them), and the user's own habits not tracked yet; one call
// starts tracking one of them. The lists are read from the store on every reload. A write the store
// refuses leaves `errorMessage` set and sends no event. GUI thread only.
class HabitAddingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // One map per offered category: id, name, sfSymbol, habits (maps: id, name, sfSymbol, color,
    // iconColor), in catalogue order.
    Q_PROPERTY(QVariantList categories READ categoriesVariant NOTIFY listsChanged)
    // One map per untracked custom habit: habitId, name, initial, color; in the store's order.
    Q_PROPERTY(QVariantList customHabits READ customHabitsVariant NOTIFY listsChanged)
    // Nothing is left to offer.
    Q_PROPERTY(bool allAdded READ allAdded NOTIFY listsChanged)
    // The user's text of the last refused write ("" while none).
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    struct AvailableCategory {
        QString id;
        QString name;   // localised
        QString sfSymbol;
        QList<HabitDefinition> availableHabits;
    };

    explicit HabitAddingModel(QObject* parent = nullptr); // the installed environment
    explicit HabitAddingModel(HabitEnvironment* environment, QObject* parent = nullptr);

    const QList<AvailableCategory>& availableCategories() const { return m_categories; }
    const QList<CustomHabit>& availableCustomHabits() const { return m_customHabits; }
    QVariantList categoriesVariant() const;
    QVariantList customHabitsVariant() const;
    bool allAdded() const { return m_categories.isEmpty() && m_customHabits.isEmpty(); }
    QString errorMessage() const { return m_errorMessage; }

    // Reads both lists again from the store.
    Q_INVOKABLE void reload();
    // The screen appeared: notes how many habits are tracked now and reloads.
    Q_INVOKABLE void appeared();
    // The screen went away: records how many habits it added since it appeared.
    Q_INVOKABLE void disappeared();
    // Starts tracking a built-in habit of that category. False when nothing was stored (unknown or
    // prayer habit, or the store refused the write).
    Q_INVOKABLE bool addHabit(const QString& categoryId, const QString& habitId);
    // Starts tracking one of the user's own habits. False when nothing was stored.
    Q_INVOKABLE bool addCustomHabit(const QString& habitId);
    // The "Create Custom Habit" button was pressed (recorded before the sheet opens).
    Q_INVOKABLE void createCustomHabitPressed();
    // The "All habits added!" block came into view.
    Q_INVOKABLE void allAddedShown();
    Q_INVOKABLE void clearError();

    // The first character (a whole grapheme, so an emoji stays whole) of a name, upper-cased.
    static QString initialOf(const QString& name);

signals:
    void listsChanged();
    void errorMessageChanged();

private:
    int trackedCount() const;
    bool track(const QString& habitId, const QString& categoryId);
    void setErrorMessage(const QString& message);

    HabitEnvironment* m_environment = nullptr;
    QList<AvailableCategory> m_categories;
    QList<CustomHabit> m_customHabits;
    int m_initialHabitCount = 0;
    QString m_errorMessage;
};
