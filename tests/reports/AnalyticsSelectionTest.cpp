#include "ReportsTestHelpers.h"

#include "reports/AnalyticsCalendar.h"
#include "reports/AnalyticsDateSelection.h"
#include "reports/AnalyticsDateSelectorModel.h"

#include "platform/Clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QLocale sundayFirst(QLocale::English, QLocale::UnitedStates);
const QLocale mondayFirst(QLocale::English, QLocale::UnitedKingdom);

QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), berlin);
}

ReportCalendar calendarOf(const QLocale& locale)
{
    return ReportCalendar::with(berlin, locale);
}

// A selector over its own selection, on a manual clock at `now`, with every report recorded.
struct Selector {
    explicit Selector(const QDateTime& now, const QLocale& locale = sundayFirst)
        : clock(now.toUTC(), berlin)
        , selection(clock, calendarOf(locale))
        , model(clock, [locale] { return calendarOf(locale); })
    {
        model.setSelection(&selection);
        QObject::connect(&model, &AnalyticsDateSelectorModel::selectionChange,
                         [this](const QString& period, const QDateTime& date) { reports.push_back({period, date}); });
    }

    platform::ManualClock clock;
    AnalyticsDateSelection selection;
    AnalyticsDateSelectorModel model;
    std::vector<std::pair<QString, QDateTime>> reports;
};

} // namespace

TEST(AnalyticsSelection, StartsOnTheMonthAndTheInstantOfCreation)
{
    platform::ManualClock clock(at(2026, 3, 17, 15, 30).toUTC(), berlin);
    AnalyticsDateSelection selection(clock, calendarOf(sundayFirst));
    EXPECT_EQ(selection.selectedMonthDate(), at(2026, 3, 1));
    EXPECT_EQ(selection.selectedWeekDate(), at(2026, 3, 17, 15, 30));
    EXPECT_EQ(selection.selectedDayDate(), at(2026, 3, 17, 15, 30));
    EXPECT_EQ(selection.date(AnalyticsDatePeriod::month), selection.selectedMonthDate());
    EXPECT_EQ(selection.dateFor("Week"), selection.selectedWeekDate());
    EXPECT_FALSE(selection.dateFor("week").isValid());
}

// Each update stores its period's date only (the month at its first instant), with no bound, and
// announces it even when the value is unchanged.
TEST(AnalyticsSelection, UpdateStoresOnlyItsPeriod)
{
    const struct {
        AnalyticsDatePeriod period;
        QDateTime given;
        QDateTime stored;
    } cases[] = {
        {AnalyticsDatePeriod::month, at(2026, 1, 31, 23, 59), at(2026, 1, 1)},
        {AnalyticsDatePeriod::day, at(2026, 1, 31, 23, 59), at(2026, 1, 31, 23, 59)},
        {AnalyticsDatePeriod::week, at(2027, 6, 2, 8, 0), at(2027, 6, 2, 8, 0)}, // the future, unclamped
        {AnalyticsDatePeriod::month, at(2026, 3, 29, 12, 0), at(2026, 3, 1)},    // a summer-time day
    };
    for (const auto& c : cases) {
        platform::ManualClock clock(at(2026, 3, 17, 15, 30).toUTC(), berlin);
        AnalyticsDateSelection selection(clock, calendarOf(sundayFirst));
        const QDateTime before[] = {selection.selectedMonthDate(), selection.selectedWeekDate(),
                                    selection.selectedDayDate()};
        selection.update(c.given, c.period);
        const QList<AnalyticsDatePeriod> all = allAnalyticsPeriods();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(analyticsPeriodText(all[i]).toStdString() + " after " + c.given.toString().toStdString());
            EXPECT_EQ(selection.date(all[i]), all[i] == c.period ? c.stored : before[i]);
        }
    }

    platform::ManualClock clock(at(2026, 3, 17, 15, 30).toUTC(), berlin);
    AnalyticsDateSelection selection(clock, calendarOf(sundayFirst));
    QSignalSpy month(&selection, &AnalyticsDateSelection::selectedMonthDateChanged);
    QSignalSpy day(&selection, &AnalyticsDateSelection::selectedDayDateChanged);
    selection.update(selection.selectedMonthDate(), QStringLiteral("Month"));
    selection.update(selection.selectedDayDate(), AnalyticsDatePeriod::day);
    selection.update(at(2026, 1, 1), QStringLiteral("month")); // not a period: nothing
    EXPECT_EQ(month.count(), 1);
    EXPECT_EQ(day.count(), 1);
}

TEST(AnalyticsSelection, PeriodTexts)
{
    EXPECT_EQ(allAnalyticsPeriods(),
              (QList{AnalyticsDatePeriod::month, AnalyticsDatePeriod::week, AnalyticsDatePeriod::day}));
    EXPECT_EQ(analyticsPeriodFromText("Week"), AnalyticsDatePeriod::week);
    for (const char* text : {"week", "WEEK", "", "Weeks", " Day"})
        EXPECT_EQ(analyticsPeriodFromText(text), std::nullopt) << text;
}

// The strip's 15 days end today, each at its start (a summer-time change inside them included); a
// selection outside them is moved to the nearest end.
TEST(AnalyticsStrip, DaysAndClampedSelection)
{
    const QDateTime now = at(2026, 4, 5, 18, 45);
    const ReportCalendar calendar = calendarOf(mondayFirst);
    const QList<QDateTime> days = AnalyticsDateSelectorModel::stripDates(now, calendar);
    ASSERT_EQ(days.size(), 15);
    EXPECT_EQ(days.first(), at(2026, 3, 22));
    EXPECT_EQ(days.last(), at(2026, 4, 5));
    for (const QDateTime& day : days)
        EXPECT_EQ(day.toTimeZone(berlin).time(), QTime(0, 0)) << day.toString().toStdString();

    const struct {
        QDateTime selected;
        QDateTime clamped;
    } cases[] = {
        {at(2026, 4, 6, 0, 0), at(2026, 4, 5)},     // tomorrow -> today
        {at(2027, 1, 1, 9, 0), at(2026, 4, 5)},
        {at(2026, 4, 5, 23, 59), at(2026, 4, 5)},   // today, later in the day
        {at(2026, 3, 29, 3, 30), at(2026, 3, 29)},  // inside: its own day (the summer-time change)
        {at(2026, 3, 22, 0, 0), at(2026, 3, 22)},   // the oldest day itself
        {at(2026, 3, 21, 23, 59), at(2026, 3, 22)}, // one more back -> the oldest
        {at(2025, 1, 1), at(2026, 3, 22)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyticsDateSelectorModel::clampedSelection(c.selected, now, calendar), c.clamped)
            << c.selected.toString().toStdString();

    // Letters follow the weekday, not the week's first day.
    EXPECT_EQ(AnalyticsDateSelectorModel::weekdayInitial(at(2026, 4, 5), calendar), "S");   // Sunday
    EXPECT_EQ(AnalyticsDateSelectorModel::weekdayInitial(at(2026, 4, 2), calendar), "T");   // Thursday
    EXPECT_EQ(AnalyticsDateSelectorModel::weekdayInitial(at(2026, 4, 1), calendar), "W");
}

// Appearing moves an outside day in (one report); a day inside stays; tapping the selected day again
// changes and reports nothing; another day is stored at its start and reported.
TEST(AnalyticsStrip, AppearingAndTapping)
{
    Selector s(at(2026, 4, 5, 18, 45));
    s.selection.setSelectedDayDate(at(2026, 5, 1, 9, 0));
    s.model.stripAppeared();
    EXPECT_EQ(s.selection.selectedDayDate(), at(2026, 4, 5));
    ASSERT_EQ(s.reports.size(), 1u);
    EXPECT_EQ(s.reports[0], std::make_pair(QStringLiteral("Day"), at(2026, 4, 5)));

    s.selection.setSelectedDayDate(at(2026, 4, 1, 13, 10));
    s.model.stripAppeared();
    EXPECT_EQ(s.selection.selectedDayDate(), at(2026, 4, 1, 13, 10));
    EXPECT_EQ(s.model.selectedDayIndex(), 10);
    s.model.pickDay(10);
    EXPECT_EQ(s.selection.selectedDayDate(), at(2026, 4, 1, 13, 10));
    EXPECT_EQ(s.reports.size(), 1u);

    s.model.pickDay(0);
    EXPECT_EQ(s.selection.selectedDayDate(), at(2026, 3, 22));
    EXPECT_EQ(s.reports.size(), 2u);
    s.model.pickDay(15); // no such day
    EXPECT_EQ(s.reports.size(), 2u);
    const QVariantList days = s.model.days();
    EXPECT_TRUE(days[0].toMap()["selected"].toBool());
    EXPECT_EQ(days[0].toMap()["number"], "22");
    EXPECT_EQ(days[14].toMap()["initial"], "S");
}

// The strip's day numbers are written in the digits of the dates beside them; the weekday letters stay.
TEST(AnalyticsStrip, DayNumbersFollowTheDatesDigits)
{
    const struct {
        QLocale locale;
        const char* first;
        const char* last;
    } cases[] = {{sundayFirst, "22", "5"}, {QLocale(QLocale::Arabic, QLocale::Egypt), "٢٢", "٥"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        Selector s(at(2026, 4, 5, 18, 45), c.locale);
        const QVariantList days = s.model.days();
        ASSERT_EQ(days.size(), 15);
        EXPECT_EQ(days[0].toMap()["number"].toString(), QString::fromUtf8(c.first));
        EXPECT_EQ(days[14].toMap()["number"].toString(), QString::fromUtf8(c.last));
        EXPECT_EQ(days[14].toMap()["initial"], "S");
    }
}

TEST(AnalyticsSelector, MonthTitles)
{
    const QDateTime now = at(2026, 12, 16, 10, 0);
    const struct {
        QDateTime month;
        QLocale locale;
        QString title;
    } cases[] = {
        {at(2026, 12, 1), sundayFirst, "This Month"},
        {at(2026, 11, 1), sundayFirst, "Last Month"},
        {at(2026, 10, 1), sundayFirst, "October 2026"},
        {at(2025, 12, 1), sundayFirst, "December 2025"}, // the same month a year ago
        {at(2026, 10, 1), QLocale(QLocale::German, QLocale::Germany), "Oktober 2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyticsDateSelectorModel::monthTitle(c.month, now, calendarOf(c.locale)), c.title);
    // Early on the first of a month, the month before is the last one.
    EXPECT_EQ(AnalyticsDateSelectorModel::monthTitle(at(2026, 2, 1), at(2026, 3, 1, 0, 30), calendarOf(sundayFirst)),
              "Last Month");
}

// Weeks are told apart by their intervals: the week of New Year's Day is this week from both sides of
// it, and where it starts depends on the calendar's first weekday.
TEST(AnalyticsSelector, WeekTitlesAcrossNewYear)
{
    const QDateTime newYear = at(2026, 1, 1, 10, 0); // a Thursday
    const struct {
        QDateTime week;
        QDateTime now;
        QLocale locale;
        QString title;
    } cases[] = {
        {at(2025, 12, 29, 9, 0), newYear, sundayFirst, "This Week"},
        {at(2025, 12, 28, 9, 0), newYear, sundayFirst, "This Week"},  // Sunday opens the week
        {at(2025, 12, 28, 9, 0), newYear, mondayFirst, "Last Week"},  // Sunday closes the week before
        {at(2026, 1, 3, 23, 0), at(2025, 12, 28, 0, 5), sundayFirst, "This Week"},
        {at(2025, 12, 24, 9, 0), newYear, sundayFirst, "Last Week"},
        {at(2025, 12, 17, 9, 0), newYear, sundayFirst, "Dec 14, 2025 - Dec 20, 2025"},
        {at(2025, 12, 17, 9, 0), newYear, mondayFirst, "Dec 15, 2025 - Dec 21, 2025"},
        {at(2026, 10, 7, 9, 0), at(2026, 12, 16), sundayFirst, "Oct 4, 2026 - Oct 10, 2026"},
        {at(2026, 10, 7, 9, 0), at(2026, 12, 16), mondayFirst, "Oct 5, 2026 - Oct 11, 2026"},
        {at(2026, 3, 31, 9, 0), at(2026, 12, 16), mondayFirst, "Mar 30, 2026 - Apr 5, 2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyticsDateSelectorModel::weekTitle(c.week, c.now, calendarOf(c.locale)), c.title)
            << c.week.toString().toStdString() << " at " << c.now.toString().toStdString();
}

TEST(AnalyticsSelector, ForwardTest)
{
    const QDateTime now = at(2026, 12, 16, 10, 0);
    using C = AnalyticsDateSelectorModel::Component;
    const struct {
        C component;
        QDateTime date;
        bool can;
    } cases[] = {
        {C::month, at(2026, 12, 1), false},
        {C::month, at(2026, 11, 1), true},
        {C::month, at(2026, 11, 16, 10, 0), true},  // one month later is exactly now
        {C::month, at(2026, 11, 16, 10, 1), false},
        {C::week, at(2026, 12, 9, 10, 0), true},    // one week later is exactly now
        {C::week, at(2026, 12, 9, 10, 1), false},
        {C::week, now, false},
        {C::month, QDateTime(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyticsDateSelectorModel::canGoForward(c.component, c.date, now, calendarOf(sundayFirst)), c.can)
            << c.date.toString().toStdString();
}

// Month steps: never into a month that has not begun; each step is reported with the period's date.
TEST(AnalyticsSelector, MonthAndWeekSteps)
{
    Selector s(at(2026, 12, 16, 10, 0));
    s.model.setPeriod(AnalyticsDatePeriod::month);
    s.reports.clear();
    EXPECT_EQ(s.model.monthTitle(), "This Month");
    EXPECT_FALSE(s.model.canGoForwardMonth());
    s.model.stepMonth(1);
    EXPECT_TRUE(s.reports.empty());
    s.model.stepMonth(-1);
    EXPECT_EQ(s.model.monthTitle(), "Last Month");
    EXPECT_TRUE(s.model.canGoForwardMonth());
    s.model.stepMonth(-1);
    EXPECT_EQ(s.model.monthTitle(), "October 2026");
    s.model.stepMonth(1);
    s.model.stepMonth(1);
    EXPECT_EQ(s.model.monthTitle(), "This Month");
    ASSERT_EQ(s.reports.size(), 4u);
    EXPECT_EQ(s.reports[0], std::make_pair(QStringLiteral("Month"), at(2026, 11, 1)));
    EXPECT_EQ(s.reports[3], std::make_pair(QStringLiteral("Month"), at(2026, 12, 1)));

    s.model.setPeriod(AnalyticsDatePeriod::week);
    s.reports.clear();
    EXPECT_EQ(s.model.weekTitle(), "This Week");
    EXPECT_FALSE(s.model.canGoForwardWeek());
    s.model.stepWeek(-1);
    EXPECT_EQ(s.model.weekTitle(), "Last Week");
    s.model.stepWeek(-1);
    EXPECT_EQ(s.model.weekTitle(), "Nov 29, 2026 - Dec 5, 2026");
    EXPECT_EQ(s.selection.selectedWeekDate(), at(2026, 12, 2, 10, 0)); // whole weeks, same time of day
    s.model.stepWeek(1);
    s.model.stepWeek(1);
    s.model.stepWeek(1); // past now: refused
    EXPECT_EQ(s.model.weekTitle(), "This Week");
    EXPECT_EQ(s.reports.size(), 4u);
}

// Choosing a period reports it with its own remembered date; choosing the chosen one reports nothing.
TEST(AnalyticsSelector, PeriodChoice)
{
    Selector s(at(2026, 12, 16, 10, 0));
    EXPECT_EQ(s.model.period(), "Day");
    s.model.select("Day");
    EXPECT_TRUE(s.reports.empty());
    s.model.select("Week");
    s.model.stepWeek(-1);
    s.model.select("Month");
    s.model.select("Week");
    ASSERT_EQ(s.reports.size(), 4u);
    EXPECT_EQ(s.reports[2], std::make_pair(QStringLiteral("Month"), at(2026, 12, 1)));
    EXPECT_EQ(s.reports[3], std::make_pair(QStringLiteral("Week"), at(2026, 12, 9, 10, 0)));
    s.model.select("week");
    EXPECT_EQ(s.model.period(), "Week");
}

// A drag picks each segment it enters once; moving inside one segment picks nothing more.
TEST(AnalyticsSelector, DragAcrossSegments)
{
    const struct {
        double x;
        int segment;
    } positions[] = {{-20, 0}, {0, 0}, {90.6, 0}, {90.7, 1}, {181.4, 2}, {271, 2}, {500, 2}};
    for (const auto& p : positions)
        EXPECT_EQ(AnalyticsDateSelectorModel::segmentAt(p.x, 3), p.segment) << p.x;

    Selector s(at(2026, 12, 16, 10, 0));
    s.model.setPeriod(AnalyticsDatePeriod::month);
    s.reports.clear();
    for (double x : {12.0, 40.0, 100.0, 130.0, 200.0, 260.0, 220.0, 150.0, 170.0})
        s.model.dragMoved(x);
    s.model.dragEnded();
    std::vector<QString> chosen;
    for (const auto& r : s.reports)
        chosen.push_back(r.first);
    EXPECT_EQ(chosen, (std::vector<QString>{"Week", "Day", "Week"}));

    // A new drag that starts on the chosen segment picks nothing until it leaves it.
    s.reports.clear();
    s.model.dragMoved(120);
    s.model.dragMoved(20);
    EXPECT_EQ(s.reports.size(), 1u);
    EXPECT_EQ(s.model.period(), "Month");
}
