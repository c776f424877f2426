#pragma once

#include <QColor>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "habits/HabitTrackerViewModel.h"
struct HabitEnvironment;

// The month date picker's model: the month on show with each day's progress ring, the marked day (not
// yet confirmed), and the moves between months. Days after today cannot be marked. It reads the month's
// progress through the tracker's view model and changes nothing outside itself. GUI thread only.
class HabitDatePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HabitTrackerViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // Any day of the month on show, and the marked day ("yyyy-MM-dd").
    Q_PROPERTY(QString displayedMonth READ displayedMonthText NOTIFY monthChanged)
    Q_PROPERTY(QString selection READ selectionText NOTIFY selectionChanged)
    // "MMMM yyyy" of the month on show, in the application's language.
    Q_PROPERTY(QString title READ title NOTIFY monthChanged)
    // One map per cell: empty (no day), day ("yyyy-MM-dd"), number, isToday, isFuture, isSelected,
    // progress (0...1).
    Q_PROPERTY(QVariantList cells READ cells NOTIFY cellsChanged)

public:
    explicit HabitDatePickerModel(QObject* parent = nullptr); // the installed environment
    explicit HabitDatePickerModel(HabitEnvironment* environment, QObject* parent = nullptr);

    HabitTrackerViewModel* viewModel() const { return m_viewModel; }
    void setViewModel(HabitTrackerViewModel* viewModel);
    QDate displayedMonth() const { return m_displayedMonth; }
    QString displayedMonthText() const;
    QDate selection() const { return m_selection; }
    QString selectionText() const;
    QString title() const;
    QVariantList cells() const;

    // Starts over from the tracker's selected day and reads that month's progress.
    Q_INVOKABLE void start();
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    // Marks a day of the month on show; a day after today is refused (false).
    Q_INVOKABLE bool select(const QString& day);

    // The ring's colour for a day's fraction: green from 0.75, blue from 0.5, amber from 0.25, else red.
    Q_INVOKABLE static QColor ringColor(double progress, bool dark);

signals:
    void viewModelChanged();
    void monthChanged();
    void selectionChanged();
    void cellsChanged();

private:
    QDate today() const;
    void changeMonth(int offset, const QString& direction);
    void loadProgress();

    HabitEnvironment* m_environment = nullptr;
    QPointer<HabitTrackerViewModel> m_viewModel;
    QDate m_displayedMonth;
    QDate m_selection;
    QHash<QString, float> m_progress;
};
