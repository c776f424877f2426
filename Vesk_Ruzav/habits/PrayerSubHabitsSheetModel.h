#pragma once

#include "habits/HabitModels.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "habits/HabitTrackerViewModel.h"
struct HabitEnvironment;

// The prayer sub-habits sheet's model: for one prayer habit and one day (the tracker's sub-habit
// context when the sheet opens), the three deeds with their ticks as the store holds them, and the
// toggle through the tracker's view model with its events. A toggle the store refuses sends no event and
// leaves `errorMessage` set. GUI thread only.
class PrayerSubHabitsSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HabitTrackerViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QString habitId READ habitId NOTIFY contextChanged)
    Q_PROPERTY(QString day READ day NOTIFY contextChanged)
    // The prayer's localised name (the id itself for a habit the catalogue does not know).
    Q_PROPERTY(QString habitName READ habitName NOTIFY contextChanged)
    // One map per deed, in order: type (raw value), title, symbol, ticked.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    explicit PrayerSubHabitsSheetModel(QObject* parent = nullptr); // the installed environment
    explicit PrayerSubHabitsSheetModel(HabitEnvironment* environment, QObject* parent = nullptr);

    HabitTrackerViewModel* viewModel() const { return m_viewModel; }
    void setViewModel(HabitTrackerViewModel* viewModel);
    QString habitId() const { return m_habitId; }
    QString day() const { return m_day; }
    QString habitName() const;
    QVariantList rows() const;
    QString errorMessage() const { return m_errorMessage; }

    // The sheet is shown: takes the tracker's context, reads the ticks and records the opening.
    Q_INVOKABLE void open();
    // Flips one deed (a raw value). False when nothing was stored.
    Q_INVOKABLE bool toggle(const QString& subHabitType);
    // Reads the ticks again from the store.
    Q_INVOKABLE void reload();

    // The symbol of a deed: "building.columns", "hands.and.sparkles", "book.closed".
    static QString symbolOf(PrayerSubHabitType type);

signals:
    void viewModelChanged();
    void contextChanged();
    void rowsChanged();
    void errorMessageChanged();

private:
    void setErrorMessage(const QString& message);

    HabitEnvironment* m_environment = nullptr;
    QPointer<HabitTrackerViewModel> m_viewModel;
    QString m_habitId;
    QString m_day;
    QVariantMap m_states;
    QString m_errorMessage;
};
