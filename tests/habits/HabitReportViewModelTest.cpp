// The report view model: moving between weeks, months and years, their titles in the application's
// language, and which period's report a load replaces.
#include "habits/HabitEnvironment.h"
#include "habits/HabitReportMockData.h"
#include "habits/HabitReportViewModel.h"
#include "platform/Clock.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimeZone>

namespace {

// Drives a HabitReportViewModel against a clock the test sets and a language held in test
// settings, and checks what it shows after each step. The rig puts the language into the settings
// before starting the language manager, then points the environment at its own clock; nothing else
// is set in the environment. The rig must therefore stay in place and outlive the model, which is
// why each test declares it first. Choosing a period only changes the title, loadReport() fills
// the chosen period's report, and goBack() moves and loads in one call.
struct ReportRig {
    explicit ReportRig(QDate today, const QString& language = QStringLiteral("en"),
                       const QTimeZone& zone = QTimeZone::utc())
        : clock(QDateTime(today, QTime(10, 0), zone), zone)
    {
        // Later writes to the same key act as a change of language while a model is in use, as the
        // test of language changes does.
        kit.defaults.set(QStringLiteral("language"), language);
        kit.startLanguageManager();
        // A pointer to a member: a copied rig would still point to the clock of the first one.
        environment.clock = &clock;
    }

    KitTestEnvironment kit;
    platform::ManualClock clock;
    HabitEnvironment environment;
};

} // namespace

TEST(HabitReportViewModel, StartsOnTheCurrentWeekMonthAndYear)
{
    ReportRig rig(QDate(2025, 3, 5));
    HabitReportViewModel model(&rig.environment);
    EXPECT_EQ(model.selectedPeriod(), HabitReportPeriod::week);
    // The week's anchor is today itself, here a Wednesday, not the Monday of its week. The month's
    // anchor is the first of the month.
    EXPECT_EQ(model.weekAnchor(), QDate(2025, 3, 5));
    EXPECT_EQ(model.monthAnchor(), QDate(2025, 3, 1));
    EXPECT_EQ(model.yearAnchor(), 2025);
    // Creating the model loads nothing, so all three reports are absent until the first load.
    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(model.weeklyData());
    EXPECT_FALSE(model.monthlyData());
    EXPECT_FALSE(model.yearlyData());
    EXPECT_FALSE(model.showMockData());
}

TEST(HabitReportViewModel, WeekRangesRunMondayToSunday)
{
    const struct {
        QDate day;
        QDate monday;
    } cases[] = {
        {QDate(2025, 3, 9), QDate(2025, 3, 3)},   // a Sunday: the Monday six days before
        {QDate(2025, 3, 3), QDate(2025, 3, 3)},   // a Monday
        {QDate(2026, 1, 1), QDate(2025, 12, 29)}, // across the year
        {QDate(2026, 3, 29), QDate(2026, 3, 23)}, // the summer-time Sunday
    };
    for (const auto& c : cases) {
        // The end is the Sunday itself, six days after the start, not the Monday that follows.
        const auto [start, end] = HabitReportViewModel::weekRange(c.day);
        EXPECT_EQ(start, c.monday) << c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(end, c.monday.addDays(6));
    }
}

TEST(HabitReportViewModel, TitlesInTheApplicationsLanguage)
{
    struct Case {
        const char* language;
        QDate today;
        HabitReportPeriod period;
        int stepsBack;
        QString title;
    };
    // A week inside one month names the month once, after the last day. A week across two months
    // names both, but the year is the one of its last day: 29 December 2025 to 4 January 2026
    // shows only 2026. In Arabic the week and month titles use Arabic digits, while the year's
    // title keeps 2025 as it is.
    const Case cases[] = {
        {"en", QDate(2025, 3, 5), HabitReportPeriod::week, 0, QStringLiteral("3 - 9 Mar 2025")},
        {"en", QDate(2025, 5, 1), HabitReportPeriod::week, 0, QStringLiteral("28 Apr - 4 May 2025")},
        {"en", QDate(2026, 1, 1), HabitReportPeriod::week, 0, QStringLiteral("29 Dec - 4 Jan 2026")},
        {"en", QDate(2026, 1, 1), HabitReportPeriod::week, 1, QStringLiteral("22 - 28 Dec 2025")},
        {"en", QDate(2025, 3, 5), HabitReportPeriod::month, 0, QStringLiteral("March 2025")},
        {"en", QDate(2025, 3, 5), HabitReportPeriod::month, 3, QStringLiteral("December 2024")},
        {"en", QDate(2025, 3, 5), HabitReportPeriod::year, 0, QStringLiteral("2025")},
        {"en", QDate(2025, 3, 5), HabitReportPeriod::year, 26, QStringLiteral("1999")},
        {"ar", QDate(2025, 3, 5), HabitReportPeriod::week, 0, QString::fromUtf8("٣ - ٩ مارس ٢٠٢٥")},
        {"ar", QDate(2026, 1, 1), HabitReportPeriod::week, 0, QString::fromUtf8("٢٩ ديسمبر - ٤ يناير ٢٠٢٦")},
        {"ar", QDate(2025, 3, 5), HabitReportPeriod::month, 0, QString::fromUtf8("مارس ٢٠٢٥")},
        {"ar", QDate(2025, 3, 5), HabitReportPeriod::year, 0, QStringLiteral("2025")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + rawValue(c.period).toStdString() + " "
                     + c.today.toString(Qt::ISODate).toStdString());
        ReportRig rig(c.today, QString::fromLatin1(c.language));
        HabitReportViewModel model(&rig.environment);
        // The period comes before the steps, because goBack() moves the anchor of the selected
        // period. Three steps back from March 2025 by month give December 2024, across the new
        // year.
        model.setSelectedPeriod(c.period);
        for (int i = 0; i < c.stepsBack; ++i)
            model.goBack();
        EXPECT_EQ(model.periodTitle(), c.title);
    }
}

// The week's and the month's titles both follow the language chosen in the application, also when the
// choice changes while the screen is open.
TEST(HabitReportViewModel, TitlesFollowALanguageChange)
{
    ReportRig rig(QDate(2025, 3, 5));
    HabitReportViewModel model(&rig.environment);
    EXPECT_EQ(model.weekRangeText(), QStringLiteral("3 - 9 Mar 2025"));
    // The model is not told of the change; the next title it gives must already be in the new
    // language.
    rig.kit.defaults.set(QStringLiteral("language"), QStringLiteral("ar"));
    EXPECT_EQ(model.weekRangeText(), QString::fromUtf8("٣ - ٩ مارس ٢٠٢٥"));
    model.setSelectedPeriod(HabitReportPeriod::month);
    EXPECT_EQ(model.periodTitle(), QString::fromUtf8("مارس ٢٠٢٥"));
    rig.kit.defaults.set(QStringLiteral("language"), QStringLiteral("de"));
    EXPECT_EQ(model.periodTitle(), QStringLiteral("März 2025"));
    // The week's title was last read in Arabic. It must come out in German now, although the
    // change happened while the month was selected.
    model.setSelectedPeriod(HabitReportPeriod::week);
    EXPECT_EQ(model.periodTitle(), QStringLiteral("3 - 9 März 2025"));
}

TEST(HabitReportViewModel, GoingForwardStopsAtTheCurrentPeriod)
{
    for (HabitReportPeriod period : {HabitReportPeriod::week, HabitReportPeriod::month, HabitReportPeriod::year}) {
        SCOPED_TRACE(rawValue(period).toStdString());
        ReportRig rig(QDate(2025, 12, 10));
        HabitReportViewModel model(&rig.environment);
        model.setSelectedPeriod(period);
        const QString current = model.periodTitle();
        EXPECT_FALSE(model.canGoForward());
        // The spy starts after the period is set, since that call emits reportChanged itself and
        // would spoil the count of 0.
        QSignalSpy reports(&model, &HabitReportViewModel::reportChanged);
        model.goForward(); // nothing happens, not even a load
        EXPECT_EQ(reports.count(), 0);
        EXPECT_EQ(model.periodTitle(), current);

        // Two steps back, so that the first step forward still leaves one to go and only the
        // second reaches the current period.
        model.goBack();
        model.goBack();
        EXPECT_NE(model.periodTitle(), current);
        EXPECT_TRUE(model.canGoForward());
        model.goForward();
        EXPECT_TRUE(model.canGoForward());
        model.goForward();
        EXPECT_FALSE(model.canGoForward());
        EXPECT_EQ(model.periodTitle(), current);
    }
}

TEST(HabitReportViewModel, MonthsOfTheCurrentAndTheNextYear)
{
    // December 2025 looking at January 2025: forward allowed.
    ReportRig rig(QDate(2025, 12, 10));
    HabitReportViewModel model(&rig.environment);
    model.setSelectedPeriod(HabitReportPeriod::month);
    // Eleven steps from December reach January of the same year.
    for (int i = 0; i < 11; ++i)
        model.goBack();
    EXPECT_EQ(model.monthAnchor(), QDate(2025, 1, 1));
    EXPECT_TRUE(model.canGoForward());

    // The clock set back from January 2026 to December 2025: a month of 2026 may not go further.
    ReportRig later(QDate(2026, 1, 15));
    // Created before the clock goes back, so its anchors stay in January 2026 while today becomes
    // 10 December 2025.
    HabitReportViewModel ahead(&later.environment);
    ahead.setSelectedPeriod(HabitReportPeriod::month);
    later.clock.setNow(QDateTime(QDate(2025, 12, 10), QTime(10, 0), QTimeZone::utc()));
    // The year has to weigh before the month: January is 1 and December 12, so comparing month
    // numbers alone would allow a step forward from a month that is already ahead of today.
    EXPECT_FALSE(ahead.canGoForward());
    ahead.setSelectedPeriod(HabitReportPeriod::week);
    EXPECT_FALSE(ahead.canGoForward());
    ahead.setSelectedPeriod(HabitReportPeriod::year);
    EXPECT_FALSE(ahead.canGoForward());
}

TEST(HabitReportViewModel, ALoadReplacesOnlyTheSelectedPeriodsReport)
{
    ReportRig rig(QDate(2025, 3, 5));
    HabitReportViewModel model(&rig.environment);
    QList<bool> loading;
    // Records the flag at each change, which shows that loading was switched on and off again by
    // the time loadReport() returned.
    QObject::connect(&model, &HabitReportViewModel::isLoadingChanged, [&] { loading << model.isLoading(); });

    model.loadReport();
    EXPECT_EQ(loading, (QList<bool>{true, false}));
    // Even with no habits a load yields a report with its dates. The ASSERT guards the access to
    // its contents below.
    ASSERT_TRUE(model.weeklyData());
    EXPECT_FALSE(model.monthlyData());
    EXPECT_EQ(model.weeklyData()->weekDates.first(), QDate(2025, 3, 3));

    // A new period retitles the screen at once; its report waits for the load.
    QSignalSpy reports(&model, &HabitReportViewModel::reportChanged);
    model.setSelectedPeriod(HabitReportPeriod::month);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(model.periodTitle(), QStringLiteral("March 2025"));
    EXPECT_FALSE(model.monthlyData());
    model.loadReport();
    ASSERT_TRUE(model.monthlyData());
    EXPECT_FALSE(model.yearlyData());

    // Back to the week one week earlier: the week is rebuilt, the month stays as it was.
    model.setSelectedPeriod(HabitReportPeriod::week);
    model.goBack();
    // No loadReport() is called here: goBack() has rebuilt the week by itself, from 3 March to 24
    // February.
    EXPECT_EQ(model.weeklyData()->weekDates.first(), QDate(2025, 2, 24));
    ASSERT_TRUE(model.monthlyData());
    EXPECT_FALSE(model.yearlyData());
    EXPECT_FALSE(model.isLoading());
}

TEST(HabitReportViewModel, DemonstrationDataReplacesTheStore)
{
    ReportRig rig(QDate(2025, 3, 5));
    HabitReportViewModel model(&rig.environment);
    // The switch is set before the load, which decides there where the data comes from.
    model.setShowMockData(true);
    const QTimeZone zone = QTimeZone::utc();
    model.loadReport();
    ASSERT_TRUE(model.weeklyData());
    // Compared as variants, so the whole report is checked at once. The model has to pass on its
    // anchor and the clock's today: the same day for the week, 1 March and 5 March for the month.
    EXPECT_EQ(model.weeklyData()->toVariant(),
              HabitReportMockData::weekReport(QDate(2025, 3, 5), QDate(2025, 3, 5), zone).toVariant());
    model.setSelectedPeriod(HabitReportPeriod::month);
    model.loadReport();
    EXPECT_EQ(model.monthlyData()->toVariant(),
              HabitReportMockData::monthReport(QDate(2025, 3, 1), QDate(2025, 3, 5), zone).toVariant());
    model.setSelectedPeriod(HabitReportPeriod::year);
    // Going back loads the year 2024 at once, with today still in 2025.
    model.goBack();
    EXPECT_EQ(model.yearlyData()->toVariant(), HabitReportMockData::yearReport(2024, QDate(2025, 3, 5), zone).toVariant());
}

TEST(HabitReportViewModel, WithoutAStoreEveryReportIsEmpty)
{
    ReportRig rig(QDate(2025, 3, 5));
    HabitReportViewModel model(&rig.environment);
    // The rig sets no store, and each query then answers with its empty value: an empty list, no
    // figures, or 0.
    EXPECT_TRUE(model.fetchReportHabits().isEmpty());
    EXPECT_TRUE(model.fetchCompletions(QDate(2025, 1, 1), QDate(2025, 12, 31)).isEmpty());
    EXPECT_FALSE(model.computePrayerSubHabitStats(QDate(2025, 1, 1), QDate(2025, 12, 31)));
    EXPECT_EQ(model.countPrayerCompletions(QDate(2025, 1, 1), QDate(2025, 12, 31)), 0);
    model.loadReport();
    ASSERT_TRUE(model.weeklyData());
    EXPECT_TRUE(model.weeklyData()->habits.isEmpty());
    // With neither ticks nor prayers the figures are absent rather than a set of zeros.
    EXPECT_FALSE(model.weeklyData()->prayerSubHabitStats);
    // An empty report still makes a valid variant, while a period that was never loaded gives an
    // invalid one. That keeps "nothing to show" apart from "not loaded yet".
    EXPECT_TRUE(model.weeklyDataVariant().isValid());
    EXPECT_FALSE(model.monthlyDataVariant().isValid());
}
