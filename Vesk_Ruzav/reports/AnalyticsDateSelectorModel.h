#pragma once

#include "reports/ReportRecords.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "reports/AnalyticsDateSelection.h"

namespace platform {
class Clock;
}

// The decisions of the analytics date selector: the chosen period with its segmented control (taps and
// drags), the month and week navigators (titles, steps, the forward test that never reaches past now)
// and the day navigator's weekday strip (the last 15 days, a selection clamped into them). Steps write
// the shared AnalyticsDateSelection directly; every step and every change of period is then reported
// through selectionChange with the period and its date. The current instant and the user's calendar are
// read anew at each evaluation. GUI thread only.
class AnalyticsDateSelectorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(AnalyticsDateSelection* selection READ selection WRITE setSelection NOTIFY selectionObjectChanged)
    // "Month", "Week" or "Day".
    Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(QStringList periods READ periods CONSTANT)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY datesChanged)
    Q_PROPERTY(QString weekTitle READ weekTitle NOTIFY datesChanged)
    Q_PROPERTY(bool canGoForwardMonth READ canGoForwardMonth NOTIFY datesChanged)
    Q_PROPERTY(bool canGoForwardWeek READ canGoForwardWeek NOTIFY datesChanged)
    // The strip's days, oldest first: [{initial, number, selected}].
    Q_PROPERTY(QVariantList days READ days NOTIFY datesChanged)
    // The index of the selected day in `days`, -1 when it lies outside them.
    Q_PROPERTY(int selectedDayIndex READ selectedDayIndex NOTIFY datesChanged)

public:
    enum class Component { month, week };

    static constexpr int stripLength = 15;
    // The segments' row, without the control's padding.
    static constexpr double segmentsWidth = 272;
    // The titles of the span just before the current one, shown as they are in every language.
    static constexpr const char* thisMonthTitle = "This Month";
    static constexpr const char* lastMonthTitle = "Last Month";
    static constexpr const char* thisWeekTitle = "This Week";
    static constexpr const char* lastWeekTitle = "Last Week";

    // On the installed analytics environment's clock and calendar.
    explicit AnalyticsDateSelectorModel(QObject* parent = nullptr);
    AnalyticsDateSelectorModel(const platform::Clock& clock, std::function<ReportCalendar()> calendar,
                               QObject* parent = nullptr);

    AnalyticsDateSelection* selection() const { return m_selection; }
    void setSelection(AnalyticsDateSelection* selection);

    QString period() const { return analyticsPeriodText(m_period); }
    AnalyticsDatePeriod currentPeriod() const { return m_period; }
    // A change of period is reported; setting the same one changes nothing; unknown texts are ignored.
    void setPeriod(const QString& period);
    void setPeriod(AnalyticsDatePeriod period);
    QStringList periods() const;

    QString monthTitle() const;
    QString weekTitle() const;
    bool canGoForwardMonth() const;
    bool canGoForwardWeek() const;
    QVariantList days() const;
    int selectedDayIndex() const;

    // A pressed segment, also the one already chosen.
    Q_INVOKABLE void select(const QString& period);
    // One month or week back (-1) or forward (+1); forward only while the next span has begun.
    Q_INVOKABLE void stepMonth(int direction);
    Q_INVOKABLE void stepWeek(int direction);
    // A tapped day of the strip.
    Q_INVOKABLE void pickDay(int index);
    // The strip came on screen: a day outside it moves to its nearest end.
    Q_INVOKABLE void stripAppeared();
    // The pointer of a drag over the segments at `x` (from the leading edge of the segments' row);
    // each segment entered is chosen once.
    Q_INVOKABLE void dragMoved(double x);
    Q_INVOKABLE void dragEnded();
    // Titles and the forward test read the clock again.
    Q_INVOKABLE void refresh();

    // The rules, on given instants.
    static QString monthTitle(const QDateTime& monthDate, const QDateTime& now, const ReportCalendar& calendar);
    static QString weekTitle(const QDateTime& weekDate, const QDateTime& now, const ReportCalendar& calendar);
    static bool canGoForward(Component component, const QDateTime& date, const QDateTime& now,
                             const ReportCalendar& calendar);
    // 15 start-of-day dates, today last.
    static QList<QDateTime> stripDates(const QDateTime& now, const ReportCalendar& calendar);
    // The start of the selected day, moved to today from the future and to the oldest day from further back.
    static QDateTime clampedSelection(const QDateTime& selected, const QDateTime& now, const ReportCalendar& calendar);
    // "S", "M", "T", "W", "T", "F", "S" by weekday, whatever the first day of the week.
    static QString weekdayInitial(const QDateTime& day, const ReportCalendar& calendar);
    // The segment under `x` among `count` segments sharing the row's width.
    static int segmentAt(double x, int count);

signals:
    void selectionObjectChanged();
    void periodChanged();
    void datesChanged();
    // The choice now on screen: the period and the selection's date for it.
    void selectionChange(const QString& period, const QDateTime& date);

private:
    QDateTime now() const;
    ReportCalendar calendar() const;
    void report();
    void setDay(const QDateTime& date);

    const platform::Clock* m_clock = nullptr;
    std::function<ReportCalendar()> m_calendar;
    QPointer<AnalyticsDateSelection> m_selection;
    AnalyticsDatePeriod m_period = AnalyticsDatePeriod::day;
    std::optional<AnalyticsDatePeriod> m_dragTarget;
};
