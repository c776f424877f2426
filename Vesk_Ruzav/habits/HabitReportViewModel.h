#pragma once

#include "habits/HabitDays.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitModels.h"
#include "habits/HabitRecords.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

struct HabitEnvironment;

// The report periods, in order; their raw texts are "week", "month", "year".
enum class HabitReportPeriod { week, month, year };
QString rawValue(HabitReportPeriod period);
std::optional<HabitReportPeriod> habitReportPeriod(const QString& raw);

// The habit report screen's model: one week, month or year around its anchor (each period keeps its
// own, starting at today), built from the store, titled in the application's language. One per screen,
// made by the screen (the installed HabitEnvironment) or by a test with its own. GUI thread only.
class HabitReportViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "week", "month" or "year"; setting it changes nothing else (the screen then loads).
    Q_PROPERTY(QString selectedPeriod READ selectedPeriodText WRITE setSelectedPeriodText NOTIFY selectedPeriodChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The reports as maps (HabitRecords' toVariant), or null while absent.
    Q_PROPERTY(QVariant weeklyData READ weeklyDataVariant NOTIFY reportChanged)
    Q_PROPERTY(QVariant monthlyData READ monthlyDataVariant NOTIFY reportChanged)
    Q_PROPERTY(QVariant yearlyData READ yearlyDataVariant NOTIFY reportChanged)
    Q_PROPERTY(QString periodTitle READ periodTitle NOTIFY reportChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY reportChanged)
    Q_PROPERTY(QString weekRangeText READ weekRangeText NOTIFY reportChanged)
    // Build the reports from the demonstration generator instead of the store (off unless set).
    Q_PROPERTY(bool showMockData READ showMockData WRITE setShowMockData NOTIFY showMockDataChanged)
    // Today in the clock's zone, "yyyy-MM-dd" : the pages dim the days after it.
    Q_PROPERTY(QString today READ todayText NOTIFY reportChanged)

public:
    explicit HabitReportViewModel(QObject* parent = nullptr); // the installed environment
    explicit HabitReportViewModel(HabitEnvironment* environment, QObject* parent = nullptr);
    ~HabitReportViewModel() override;

    HabitReportPeriod selectedPeriod() const { return m_selectedPeriod; }
    void setSelectedPeriod(HabitReportPeriod period);
    QString selectedPeriodText() const;
    void setSelectedPeriodText(const QString& period);
    bool isLoading() const { return m_isLoading; }
    const std::optional<WeeklyReportData>& weeklyData() const { return m_weeklyData; }
    const std::optional<MonthlyReportData>& monthlyData() const { return m_monthlyData; }
    const std::optional<YearlyReportData>& yearlyData() const { return m_yearlyData; }
    QVariant weeklyDataVariant() const;
    QVariant monthlyDataVariant() const;
    QVariant yearlyDataVariant() const;

    bool showMockData() const { return m_showMockData; }
    void setShowMockData(bool show);

    // The shown week (any day of it), month (its 1st) and year.
    QDate weekAnchor() const { return m_weekAnchor; }
    QDate monthAnchor() const { return m_monthAnchor; }
    int yearAnchor() const { return m_yearAnchor; }

    QString periodTitle() const;
    QString weekRangeText() const;
    bool canGoForward() const;
    Q_INVOKABLE void goForward();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void loadReport();
    QString todayText() const { return HabitDays::dayText(today()); }
    // The screen's own events, through the environment's analytics.
    Q_INVOKABLE void recordEvent(const QString& name, const QVariantMap& properties)
    {
        if (m_environment)
            m_environment->capture(name, properties);
    }

    // The Monday-to-Sunday week of `day`.
    static std::pair<QDate, QDate> weekRange(QDate day);
    // The habits a report covers, in report order.
    QList<HabitReportInfo> fetchReportHabits() const;
    // The completed rows of the days from `first` to `last`.
    QList<HabitCompletion> fetchCompletions(QDate first, QDate last) const;
    std::optional<PrayerSubHabitStats> computePrayerSubHabitStats(QDate first, QDate last) const;
    qint64 countPrayerCompletions(QDate first, QDate last) const;

signals:
    void selectedPeriodChanged();
    void isLoadingChanged();
    void reportChanged();
    void showMockDataChanged();

private:
    QDate today() const;
    QTimeZone zone() const;
    // The prayer sub-habit rows of the days from `first` to `last` (none when the store cannot be read).
    QList<PrayerSubHabitCompletion> fetchSubHabitTicks(QDate first, QDate last) const;
    void setLoading(bool loading);

    HabitEnvironment* m_environment = nullptr;
    HabitReportPeriod m_selectedPeriod = HabitReportPeriod::week;
    QDate m_weekAnchor;
    QDate m_monthAnchor;
    int m_yearAnchor = 0;
    bool m_isLoading = false;
    bool m_showMockData = false;
    std::optional<WeeklyReportData> m_weeklyData;
    std::optional<MonthlyReportData> m_monthlyData;
    std::optional<YearlyReportData> m_yearlyData;
};
