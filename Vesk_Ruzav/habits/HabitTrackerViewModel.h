#pragma once

#include "habits/HabitEnvironment.h"
#include "habits/HabitModels.h"
#include "habits/HabitRecords.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

struct HabitEnvironment;
class HabitStore;

// The daily habit screen's model: the tracked habits of the selected day grouped by category with their
// done marks, runs and sub-habit ticks, the month's daily progress, and the operations that tick,
// untick and remove habits and tick a prayer's sub-habits. One per screen, made by the screen (it takes
// the installed HabitEnvironment) or by a test with its own. Days cross to QML as "yyyy-MM-dd" texts.
// GUI thread only.
class HabitTrackerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The selected day ("yyyy-MM-dd"); setting it changes nothing else (the screen then reloads).
    Q_PROPERTY(QString selectedDay READ selectedDayText WRITE setSelectedDayText NOTIFY selectedDateChanged)
    // Today in the clock's zone ("yyyy-MM-dd").
    Q_PROPERTY(QString today READ todayText NOTIFY selectedDateChanged)
    Q_PROPERTY(bool showDatePicker READ showDatePicker WRITE setShowDatePicker NOTIFY showDatePickerChanged)
    Q_PROPERTY(bool showPrayerSubHabitsSheet READ showPrayerSubHabitsSheet WRITE setShowPrayerSubHabitsSheet
                   NOTIFY showPrayerSubHabitsSheetChanged)
    // DisplayHabitCategory::toVariant of every category, in order.
    Q_PROPERTY(QVariantList habitCategories READ habitCategoriesVariant NOTIFY habitCategoriesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The sub-habit sheet's prayer and day ("" while none is open).
    Q_PROPERTY(QString prayerSubHabitHabitId READ prayerSubHabitHabitId NOTIFY prayerSubHabitContextChanged)
    Q_PROPERTY(QString prayerSubHabitDay READ prayerSubHabitDay NOTIFY prayerSubHabitContextChanged)
    // The selected day's counts and the progress card's heading; follow every reload.
    Q_PROPERTY(int selectedCompleted READ selectedCompleted NOTIFY dailyProgressChanged)
    Q_PROPERTY(int selectedTotal READ selectedTotal NOTIFY dailyProgressChanged)
    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY dailyProgressChanged)
    // The habits were written by a newer version of the application and are kept for it untouched.
    Q_PROPERTY(bool storeKeptForNewerVersion READ storeKeptForNewerVersion CONSTANT)

public:
    explicit HabitTrackerViewModel(QObject* parent = nullptr); // the installed environment
    explicit HabitTrackerViewModel(HabitEnvironment* environment, QObject* parent = nullptr);
    ~HabitTrackerViewModel() override;

    QDate selectedDate() const { return m_selectedDate; }
    void setSelectedDate(QDate day);
    QString selectedDayText() const;
    void setSelectedDayText(const QString& day);
    QString todayText() const;
    bool showDatePicker() const { return m_showDatePicker; }
    void setShowDatePicker(bool show);
    bool showPrayerSubHabitsSheet() const { return m_showPrayerSubHabitsSheet; }
    void setShowPrayerSubHabitsSheet(bool show);
    const QList<DisplayHabitCategory>& habitCategories() const { return m_habitCategories; }
    QVariantList habitCategoriesVariant() const;
    bool isLoading() const { return m_isLoading; }
    // The sub-habit sheet's (habit id, day), when one is open.
    std::optional<std::pair<QString, QDate>> prayerSubHabitContext() const { return m_prayerSubHabitContext; }
    QString prayerSubHabitHabitId() const;
    QString prayerSubHabitDay() const;
    // The fraction (0...1) of each day of the selected day's month, by "yyyy-MM-dd".
    const QHash<QString, float>& dailyProgress() const { return m_dailyProgress; }
    int selectedCompleted() const;
    int selectedTotal() const;
    QString progressTitle() const;
    bool storeKeptForNewerVersion() const { return m_environment && m_environment->storeKeptForNewerVersion; }

    // Seeds the prayers when nothing is tracked, then loads the list and the month's progress.
    Q_INVOKABLE void loadAll();
    Q_INVOKABLE void loadHabits();
    Q_INVOKABLE void loadDailyProgress();
    void ensurePrayerHabits();
    // (completed, total) of the selected day, read from the store.
    std::pair<int, int> selectedDayProgress() const;
    // Plans the morning reminder and the evening one, whose counts are those of the day it fires on
    // (today's before 20:00, tomorrow's from then on) whatever day is selected; the screen calls it when
    // it appears, and every tick, untick and removal plans the evening one again.
    Q_INVOKABLE void scheduleReminders();

    Q_INVOKABLE double progressForDate(const QString& day) const;
    // The fraction of each day of the month that holds `day`, by "yyyy-MM-dd"; computed, not kept.
    Q_INVOKABLE QVariantMap monthProgressVariant(const QString& day) const;
    QHash<QString, float> monthProgress(QDate day) const;

    Q_INVOKABLE void toggleCategoryExpansion(const QString& categoryId);
    // Ticks or unticks the habit on the selected day. False when the store refused the change (then
    // nothing changed, no event was sent, and `saveFailed` told why).
    Q_INVOKABLE bool toggleCompletion(const QString& habitId);
    // Removes a habit that is not a prayer with its completions, streak and (custom) definition (its
    // prayer sub-habit ticks stay). False for a prayer (nothing happens) and when the store refused the
    // change (then `saveFailed` told why and nothing changed).
    Q_INVOKABLE bool removeHabit(const QString& habitId);

    // The counts of one day: every tracked habit (the day's list shows them all, whenever each was added)
    // and how many of them are done on it; so completed never exceeds total.
    std::pair<int, int> progressOf(QDate day) const;

    // The prayer sub-habits.
    Q_INVOKABLE void openPrayerSubHabits(const QString& habitId);
    // Every sub-habit raw value with its tick on that day.
    Q_INVOKABLE QVariantMap prayerSubHabitStatesVariant(const QString& habitId, const QString& day) const;
    QHash<PrayerSubHabitType, bool> prayerSubHabitStates(const QString& habitId, QDate day) const;
    Q_INVOKABLE bool togglePrayerSubHabitVariant(const QString& habitId, const QString& day, const QString& subHabitType);
    bool togglePrayerSubHabit(const QString& habitId, QDate day, PrayerSubHabitType type);

    // Records one of the screens' own events through the view model's environment (nothing without one).
    Q_INVOKABLE void recordEvent(const QString& name, const QVariantMap& properties = {}) const;

signals:
    void selectedDateChanged();
    void showDatePickerChanged();
    void showPrayerSubHabitsSheetChanged();
    void habitCategoriesChanged();
    void isLoadingChanged();
    void prayerSubHabitContextChanged();
    void dailyProgressChanged();
    // A change could not be stored; `message` is the user's text ("Couldn't save your change. Try again.").
    void saveFailed(const QString& message);

private:
    HabitStore* store() const;
    QDate today() const;
    void setPrayerSubHabitContext(const std::optional<std::pair<QString, QDate>>& context);
    void reportSaveFailure();
    // Recounts the habit's runs and stores its streak; `milestone` gets the run when it is one to
    // report. Part of the caller's transaction.
    bool updateStreak(const QString& habitId, std::optional<qint64>* milestone);
    // After a tick on the selected day: the first-ever completion, the day, week and month goals.
    void checkDailyGoal(const QString& habitId, int completed, int total);
    void checkPerfectWeek();
    void checkPerfectMonth();
    // Whether every habit tracked on each day from `first` to `last` is done on it (and at least one is).
    bool everyDayPerfect(QDate first, QDate last) const;
    // Plans the evening reminder with the counts of the day it fires on.
    void planEveningReminder();

    HabitEnvironment* m_environment = nullptr;
    QDate m_selectedDate;
    bool m_showDatePicker = false;
    bool m_showPrayerSubHabitsSheet = false;
    QList<DisplayHabitCategory> m_habitCategories;
    QSet<QString> m_expandedCategories;
    QSet<QString> m_collapsedCategories;
    QHash<QString, float> m_dailyProgress;
    // The selected day's (completed, total) as of the last loadDailyProgress.
    std::pair<int, int> m_selectedCounts{0, 0};
    bool m_isLoading = false;
    std::optional<std::pair<QString, QDate>> m_prayerSubHabitContext;
};

inline void HabitTrackerViewModel::recordEvent(const QString& name, const QVariantMap& properties) const
{
    if (m_environment)
        m_environment->capture(name, properties);
}
