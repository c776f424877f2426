/*
 * Checks the reports' figures without opening a window. The plain functions come first, mostly by
 * tables of input and expected result: durations, axis scales, grid lines, labels and bars. The
 * model tests then check how CombinedReportModel joins these into the maps and lists the views
 * read. The model's environment is static, so each test that sets it empties it again at its end,
 * or the next test would inherit its calendar or icons.
 */
#include "reports/ReportsWorld.h"

#include "reports/CombinedReportModel.h"
#include "reports/ReportViews.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include "support/ScratchIconTheme.h"

#include <gtest/gtest.h>

using namespace ReportViewsFixtures;

namespace {

// Turns the model's untyped list into strings, so that a whole axis can be compared at once and a
// failure prints readable values.
QStringList texts(const QVariantList& list)
{
    QStringList out;
    for (const QVariant& v : list)
        out << v.toString();
    return out;
}

// The same for numbers; an entry that is no number becomes 0.
QList<double> reals(const QVariantList& list)
{
    QList<double> out;
    for (const QVariant& v : list)
        out << v.toDouble();
    return out;
}

} // namespace

// The summary's durations: minutes rounded up first, so a carried minute moves into the hours and days
// ("1h 0m", never "60m" or "1h 60m").
TEST(ReportViewsFormat, SummaryDurationRoundsMinutesBeforeSplitting)
{
    // Traced: 3661 s is a little over 61 minutes, rounds up to 62 and splits into "1h 2m"; 86399 s
    // rounds up to 1440 minutes and becomes "1d 0m". Two units are the most that is shown: from a
    // day on, the hours if there are any, otherwise the minutes, so 95400 s (1 day, 2 hours, 30
    // minutes) is "1d 2h". Negative and NaN input counts as no time.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0m"},           {30, "1m"},         {59, "1m"},         {59.5, "1m"},      {3540, "59m"},
                 {3599, "1h 0m"},     {3600, "1h 0m"},    {3661, "1h 2m"},    {7199, "2h 0m"},   {86399, "1d 0m"},
                 {86400, "1d 0m"},    {86430, "1d 1m"},   {88200, "1d 30m"},  {89999, "1d 1h"},  {90000, "1d 1h"},
                 {95400, "1d 2h"},    {-5, "0m"},         {std::nan(""), "0m"}};
    for (const auto& c : cases)
        EXPECT_EQ(SummarySection::formatDuration(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

// Unlike the summary, both of these round down to whole units: 59.9 s is "59s" in a row and "0m"
// over a bar. From one hour on the caption changes to hours with one decimal, so 3930 s, about
// 1.09 hours, becomes "1.1h".
TEST(ReportViewsFormat, RowDurationAndWeekCaption)
{
    const struct {
        double seconds;
        const char* row;
        const char* caption;
    } cases[] = {{0, "0s", "0m"},          {45, "45s", "0m"},          {59.9, "59s", "0m"},
                 {60, "1m 0s", "1m"},      {754, "12m 34s", "12m"},    {2700, "45m 0s", "45m"},
                 {3599.9, "59m 59s", "59m"}, {3600, "1h 0m 0s", "1.0h"}, {3930, "1h 5m 30s", "1.1h"},
                 {5400, "1h 30m 0s", "1.5h"}, {7200, "2h 0m 0s", "2.0h"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReportAppRowView::formattedDuration(c.seconds), QString::fromLatin1(c.row)) << c.seconds;
        EXPECT_EQ(shortDurationLabel(c.seconds), QString::fromLatin1(c.caption)) << c.seconds;
    }
}

// In Arabic every figure of a report, its durations, axis labels and captions, is written in Arabic
// digits with Arabic unit letters, as its dates are; in English nothing changes.
TEST(ReportViewsFormat, FiguresFollowTheSelectedLanguage)
{
    // The inputs are the same for both languages: 3900 s for the summary, 3725 s for the row, 5400
    // s for the caption, an axis for no use at all and one for 7 pickups.
    const struct {
        const char* language;
        const char* summary;
        const char* row;
        const char* caption;
        QStringList screenAxis;
        QStringList pickupsAxis;
        QStringList monthDays;
    } cases[] = {
        {"en", "1h 5m", "1h 2m 5s", "1.5h", {"0m", "15m", "30m"}, {"0", "5", "10"}, {"7", "14", "21", "28"}},
        {"ar", "١ س ٥ د", "١ س ٢ د ٥ ث", "١٫٥ س", {"٠ د", "١٥ د", "٣٠ د"}, {"٠", "٥", "١٠"},
         {"٧", "١٤", "٢١", "٢٨"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Created anew for each language. The formatting functions take no language argument, so
        // it has to be selected before they are called.
        KitTestEnvironment kit;
        kit.language->setSelectedLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(SummarySection::formatDuration(3900), QString::fromUtf8(c.summary));
        EXPECT_EQ(ReportAppRowView::formattedDuration(3725), QString::fromUtf8(c.row));
        EXPECT_EQ(shortDurationLabel(5400), QString::fromUtf8(c.caption));
        EXPECT_EQ(ChartSection::yAxisScale(ReportPeriod::daily, 0).labels, c.screenAxis);
        EXPECT_EQ(IntChartSection::yAxisScale(7).labels, c.pickupsAxis);
        QStringList days;
        // The captions passed in are empty, yet 7, 14, 21 and 28 come out: the month's labels are
        // numbered from the position, which lets them follow the language's digits.
        for (const AxisLabel& label : xAxisLabels(ReportPeriod::monthly, QStringList(30, QString()), 300))
            days << label.text;
        EXPECT_EQ(days, c.monthDays);
    }
}

TEST(ReportViewsScale, ScreenTimeAxisByPeriodAndMaximum)
{
    using P = ReportPeriod;
    // The axis ends at the first step that is not below the maximum: 30 minutes, 1, 2, 4 or 6
    // hours for a day; 4, 8, 12 or 24 hours for a week or month. A maximum equal to a step keeps
    // it (3600 gives 3600) and one second more moves on (3601 gives 7200). 24 hours is the last
    // step, so 90000 s still gives 86400. The labels are zero, half and full.
    const struct {
        P period;
        double max;
        double axis;
        QStringList labels;
    } cases[] = {
        {P::daily, 0, 1800, {"0m", "15m", "30m"}},      {P::daily, 1800, 1800, {"0m", "15m", "30m"}},
        {P::daily, 2400, 3600, {"0m", "30m", "1h"}},    {P::daily, 3600, 3600, {"0m", "30m", "1h"}},
        {P::daily, 3601, 7200, {"0m", "1h", "2h"}},     {P::daily, 7200, 7200, {"0m", "1h", "2h"}},
        {P::daily, 7201, 14400, {"0m", "2h", "4h"}},    {P::daily, 14401, 21600, {"0m", "3h", "6h"}},
        {P::daily, 21600, 21600, {"0m", "3h", "6h"}},   {P::weekly, 0, 14400, {"0m", "2h", "4h"}},
        {P::weekly, 14400, 14400, {"0m", "2h", "4h"}},  {P::weekly, 14401, 28800, {"0m", "4h", "8h"}},
        {P::weekly, 32400, 43200, {"0m", "6h", "12h"}}, {P::weekly, 46800, 86400, {"0m", "12h", "24h"}},
        {P::monthly, 43200, 43200, {"0m", "6h", "12h"}}, {P::monthly, 90000, 86400, {"0m", "12h", "24h"}},
    };
    for (const auto& c : cases) {
        const AxisScale<double> scale = ChartSection::yAxisScale(c.period, c.max);
        EXPECT_EQ(scale.maximum, c.axis) << int(c.period) << " " << c.max;
        EXPECT_EQ(scale.labels, c.labels) << int(c.period) << " " << c.max;
    }
}

TEST(ReportViewsScale, PickupsAxis)
{
    // The steps are 5, 10, 20, 50 and 100, then multiples of 50: 101 gives 150 and 151 gives 200.
    // Without any pickups the axis is 10, wider than the 5 used for a single one. The middle label
    // is half in whole numbers, so an axis of 5 shows "2".
    const struct {
        qint64 max;
        qint64 axis;
        QStringList labels;
    } cases[] = {{-3, 10, {"0", "5", "10"}},    {0, 10, {"0", "5", "10"}},     {1, 5, {"0", "2", "5"}},
                 {5, 5, {"0", "2", "5"}},       {7, 10, {"0", "5", "10"}},     {11, 20, {"0", "10", "20"}},
                 {21, 50, {"0", "25", "50"}},   {100, 100, {"0", "50", "100"}}, {101, 150, {"0", "75", "150"}},
                 {150, 150, {"0", "75", "150"}}, {151, 200, {"0", "100", "200"}}};
    for (const auto& c : cases)
        EXPECT_EQ(IntChartSection::yAxisScale(c.max), (AxisScale<qint64>{c.axis, c.labels})) << c.max;
}

TEST(ReportViewsGeometry, VerticalGridPerPeriod)
{
    using P = ReportPeriod;
    // All cases are 280 wide. A day is cut into four parts of 70 and a week into seven of 40, with
    // both edges included. A month has lines only at every seventh day, in the middle of its slot:
    // with 28 points a slot is 10 wide and day 7 lies at 6.5 * 10 = 65; with 14 points it is 20
    // wide, giving 130. Fewer than seven days have no line.
    const struct {
        P period;
        int points;
        QList<double> positions;
    } cases[] = {
        {P::daily, 24, {0, 70, 140, 210, 280}},
        {P::weekly, 7, {0, 40, 80, 120, 160, 200, 240, 280}},
        {P::weekly, 0, {}},
        {P::monthly, 28, {65, 135, 205, 275}}, // the centres of days 7, 14, 21 and 28
        {P::monthly, 14, {130, 270}},
        {P::monthly, 6, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verticalGridPositions(c.period, c.points, 280), c.positions) << int(c.period) << " " << c.points;
}

TEST(ReportViewsGeometry, AxisLabels)
{
    // Three labels stand at the quarters of the width, 100, 200 and 300, while the first stands at
    // 20 and not on the edge at 0. The flag marks a text that is a key to translate; weekday and
    // day labels carry false.
    EXPECT_EQ(hourAxisLabels(400), (QList<AxisLabel>{{"12 AM", 20, true}, {"6 AM", 100, true},
                                                      {"12 PM", 200, true}, {"6 PM", 300, true}}));
    // The day's labels ignore the hours' empty captions.
    EXPECT_EQ(xAxisLabels(ReportPeriod::daily, QStringList(24, QString()), 400), hourAxisLabels(400));
    EXPECT_EQ(xAxisLabels(ReportPeriod::weekly, {"S", "M", "T", "W", "T", "F", "S"}, 280).at(1),
              (AxisLabel{"M", 60, false})); // the centre of the second slot
    QStringList days;
    for (int d = 1; d <= 28; ++d)
        days << QString::number(d);
    // These are the same positions as the month's grid lines at this width, so each label stands
    // under its line; the two must be changed together.
    EXPECT_EQ(xAxisLabels(ReportPeriod::monthly, days, 280),
              (QList<AxisLabel>{{"7", 65, false}, {"14", 135, false}, {"21", 205, false}, {"28", 275, false}}));
    // Of 20 days only the 7th and the 14th have a label.
    EXPECT_EQ(xAxisLabels(ReportPeriod::monthly, days.mid(0, 20), 200).size(), 2);
}

TEST(ReportViewsGeometry, BarsFillTheirSlotAndCaptionTheWeek)
{
    // A week: 60 % of each slot, heights against the axis maximum, captions 20 points over the bar and
    // inside the chart when the bar nearly fills it; none over an empty day.
    const auto week = barGeometry(ReportPeriod::weekly, {5400, 2700, 0, 14400, -10},
                                  {"1.5h", "45m", "0m", "4.0h", "x"}, 14400, 250, 150);
    ASSERT_EQ(week.size(), 5);
    // The values are x, width, height, caption and the caption's top edge. Five bars share 250, so
    // a slot is 50 and a bar 30 wide; 5400 of 14400 over a height of 150 is 56.25.
    EXPECT_EQ(week[0], (BarGeometry{0, 30, 56.25, "1.5h", 150 - 56.25 - 20}));
    EXPECT_EQ(week[1], (BarGeometry{50, 30, 28.125, "45m", 150 - 28.125 - 20}));
    EXPECT_EQ(week[2], (BarGeometry{100, 30, 0, "", 0}));
    // A full bar would put its caption at 150 - 150 - 20 = -20, so it is held at 0.
    EXPECT_EQ(week[3], (BarGeometry{150, 30, 150, "4.0h", 0}));
    // A negative value is drawn like an empty day: no height, and the caption it was given is
    // dropped.
    EXPECT_EQ(week[4], (BarGeometry{200, 30, 0, "", 0}));

    // A day: 70 % wide, no captions; a bar at two thirds of a one-hour axis.
    const auto day = barGeometry(ReportPeriod::daily, QList<double>(24, 2400), QStringList(24, "40m"), 3600, 240, 150);
    // The last of 24 slots of width 10 begins at 230. The "40m" passed in is dropped, because a
    // day has no captions.
    EXPECT_EQ(day[23], (BarGeometry{230, 7, 100, "", 0}));
    // Nothing to scale by: every bar flat.
    EXPECT_EQ(barGeometry(ReportPeriod::monthly, {5, 10}, {}, 0, 100, 150)[1].height, 0);
    // An empty series must give no bars, without dividing the width by zero slots.
    EXPECT_TRUE(barGeometry(ReportPeriod::weekly, {}, {}, 10, 100, 150).isEmpty());
}

// The model: the summary for each period, both charts at the view's width, and the most-used rows.
TEST(ReportViewsModel, SummaryPerPeriod)
{
    // Fixes the zone and the US English locale, so that the expected date lines do not depend on
    // the machine's settings. The icon function stays empty, since no rows are read here.
    CombinedReportModel::setEnvironment(
        {{}, [] { return ReportCalendar::with(zone(), QLocale(QLocale::English, QLocale::UnitedStates)); }});
    // Writes each stat as label=value in the order given, so that one comparison covers texts,
    // values, order and number.
    const auto stats = [](const QVariantMap& summary) {
        QStringList out;
        for (const QVariant& stat : summary.value("stats").toList())
            out << stat.toMap().value("label").toString() + "=" + stat.toMap().value("value").toString();
        return out;
    };
    CombinedReportModel model;

    model.setConfiguration(QVariant::fromValue(day()));
    QVariantMap s = model.summary();
    EXPECT_EQ(s["dateLine"], "Tuesday, December 15");
    EXPECT_EQ(s["headline"], "3h 40m"); // 7200 + 3600 + 2400 seconds
    EXPECT_EQ(s["caption"], "SCREEN TIME");
    // The applications' pickups, 10 + 9 + 8, and not the hourly series, which adds up to 6.
    EXPECT_EQ(stats(s), QStringList{"PICKUPS=27"});

    // A week of 7 hours averages 1 hour a day, over all seven days; the year shows at the end only.
    CombinedReportConfiguration week7 = week(apps(1, 25200));
    // Replaces the sum taken from the applications; the four digits show that the figure is
    // written without a thousands separator.
    week7.pickups = 1234;
    model.setConfiguration(QVariant::fromValue(week7));
    s = model.summary();
    EXPECT_EQ(s["dateLine"], "Dec 27 - Jan 2, 2027");
    EXPECT_EQ(s["headline"], "1h 0m");
    EXPECT_EQ(s["caption"], "DAILY AVERAGE");
    EXPECT_EQ(stats(s), (QStringList{"SCREEN TIME=7h 0m", "PICKUPS=1234"}));

    // 28 hours over 28 days average one hour. The range ends at March 1, exclusive, so the line
    // must name February 28.
    CombinedReportConfiguration feb = month(28, apps(1, 28 * 3600));
    model.setConfiguration(QVariant::fromValue(feb));
    EXPECT_EQ(model.summary()["dateLine"], "Feb 1 - Feb 28, 2026");
    EXPECT_EQ(model.summary()["headline"], "1h 0m");

    // No series: the total divides by one.
    feb.chartData.clear();
    // With no days to divide by, the headline is the whole 28 hours, "1d 4h", instead of a
    // division by zero.
    model.setConfiguration(QVariant::fromValue(feb));
    EXPECT_EQ(model.summary()["headline"], "1d 4h");
    CombinedReportModel::setEnvironment({});
}

TEST(ReportViewsModel, ChartsFollowTheViewWidth)
{
    CombinedReportModel model;
    // The spy is connected before the first change, so both the new report and the new width have
    // to announce the charts, once each.
    QSignalSpy charts(&model, &CombinedReportModel::chartsChanged);
    model.setConfiguration(QVariant::fromValue(week()));
    model.setChartWidth(280);
    EXPECT_EQ(charts.size(), 2);

    QVariantMap screen = model.screenTimeChart();
    EXPECT_EQ(screen["title"], "Screen Time per Day");
    EXPECT_EQ(texts(screen["yLabels"].toList()), (QStringList{"0m", "4h", "8h"})); // busiest day 16,000 s
    EXPECT_EQ(reals(screen["grid"].toList()).size(), 8);
    const QVariantList bars = screen["bars"].toList();
    ASSERT_EQ(bars.size(), 7);
    EXPECT_EQ(bars[0].toMap()["caption"], "1.5h");
    EXPECT_EQ(bars[1].toMap()["caption"], "45m");
    EXPECT_EQ(bars[2].toMap()["caption"], "");
    // A slot is 280 / 7 = 40 wide, so the second bar begins at 40 and takes 60 % of it, 24.
    EXPECT_DOUBLE_EQ(bars[1].toMap()["x"].toDouble(), 40);
    EXPECT_DOUBLE_EQ(bars[1].toMap()["width"].toDouble(), 24);
    EXPECT_EQ(screen["xLabels"].toList()[0].toMap()["text"], "Sun");

    QVariantMap pickups = model.pickupsChart();
    EXPECT_EQ(pickups["title"], "Pickups per Day");
    // The busiest day has 41 pickups, which takes the axis to 50.
    EXPECT_EQ(texts(pickups["yLabels"].toList()), (QStringList{"0", "25", "50"}));
    EXPECT_EQ(pickups["bars"].toList()[4].toMap()["caption"], "41");

    // The width is not set again: a new report is laid out at the width the model already has.
    model.setConfiguration(QVariant::fromValue(day()));
    screen = model.screenTimeChart();
    EXPECT_EQ(screen["title"], "Screen Time per Hour");
    EXPECT_EQ(texts(screen["yLabels"].toList()), (QStringList{"0m", "30m", "1h"}));
    // The height is 2400 / 3600 of a chart 150 high, so the model's chart height is part of this
    // expectation.
    EXPECT_DOUBLE_EQ(screen["bars"].toList()[9].toMap()["height"].toDouble(), 100); // 2,400 s of an hour
    EXPECT_EQ(screen["bars"].toList()[9].toMap()["caption"], "");
    EXPECT_EQ(model.pickupsChart()["title"], "Pickups per Hour");
    EXPECT_EQ(texts(model.pickupsChart()["yLabels"].toList()), (QStringList{"0", "2", "5"}));
}

// An application whose desktop entry names a theme icon shows it; one the theme lacks shows the
// generic icon.
TEST(ReportViewsModel, ThemeIconsReachTheRows)
{
    // Has to exist while the rows are read, since the icon name is looked up in the theme.
    ScratchIconTheme theme;
    theme.addThemeIcon(QStringLiteral("org.example.One"));
    CombinedReportModel::setEnvironment({[](const QString& id) -> std::optional<QString> {
                                             if (id == "com.example.app1")
                                                 return QStringLiteral("org.example.One");
                                             return QStringLiteral("org.example.Unknown");
                                         },
                                         {}});
    CombinedReportModel model;
    model.setConfiguration(QVariant::fromValue(week(apps(2))));
    // A theme icon reaches the view as PNG data inside the URL, so QML can show it without knowing
    // the theme.
    EXPECT_TRUE(model.appRows()[0].toMap()["icon"].toString().startsWith("data:image/png;base64,"));
    // A name the theme lacks must become an empty string, which the rows take as the sign for the
    // generic icon.
    EXPECT_EQ(model.appRows()[1].toMap()["icon"], "");
    CombinedReportModel::setEnvironment({});
}

TEST(ReportViewsModel, MostUsedPagesByFiveAndKeepsItsCount)
{
    // The first application resolves to an absolute path, which the model has to turn into a file
    // URL; all others have no icon.
    CombinedReportModel::setEnvironment({[](const QString& id) -> std::optional<QString> {
                                             if (id == "com.example.app1")
                                                 return QStringLiteral("/apps/One.app/Contents/Resources/icon.png");
                                             return std::nullopt;
                                         },
                                         {}});
    CombinedReportModel model;
    model.setConfiguration(QVariant::fromValue(week(apps(12))));
    // Takes the number of rows and the button's state together, so that each step checks that they
    // agree.
    const auto shown = [&] { return std::pair(model.appRows().size(), model.canShowMore()); };
    EXPECT_EQ(shown(), std::pair(qsizetype(5), true));
    const QVariantMap first = model.appRows()[0].toMap();
    EXPECT_EQ(first["name"], "App <b>1</b>");
    EXPECT_EQ(first["icon"], "file:///apps/One.app/Contents/Resources/icon.png");
    EXPECT_EQ(first["duration"], "2h 0m 0s");
    EXPECT_EQ(first["fraction"], 1.0);
    EXPECT_EQ(first["pickups"], 10);
    // The fraction is measured against the longest entry: 3600 / 7200.
    EXPECT_EQ(model.appRows()[1].toMap()["fraction"], 0.5);
    EXPECT_EQ(model.appRows()[1].toMap()["icon"], ""); // not installed: the generic icon

    model.showMore();
    EXPECT_EQ(shown(), std::pair(qsizetype(10), true));
    model.showMore();
    EXPECT_EQ(shown(), std::pair(qsizetype(12), false));
    model.showMore();
    // The count grows by five on each call even when all rows are shown, so it is a limit that may
    // exceed the 12 applications, not the number of rows.
    EXPECT_EQ(model.displayCount(), 15);

    // A refreshed report keeps the count; one without applications starts it again.
    model.setConfiguration(QVariant::fromValue(week(apps(12))));
    // The limit of 15 survived the refresh; had it gone back to five, a report rebuilt while open
    // would fold the list up again.
    EXPECT_EQ(model.appRows().size(), 12);
    model.setConfiguration(QVariant::fromValue(week(apps(0))));
    EXPECT_FALSE(model.hasApps());
    model.setConfiguration(QVariant::fromValue(week(apps(5))));
    // Exactly one page of applications leaves nothing further to show, so there is no button.
    EXPECT_EQ(shown(), std::pair(qsizetype(5), false));

    // A longest entry of no time draws no bars.
    model.setConfiguration(QVariant::fromValue(day(apps(2, 0))));
    // Both durations are 0, so the fraction must be set to 0 and not come from 0 / 0, which is
    // NaN.
    EXPECT_EQ(model.appRows()[1].toMap()["fraction"], 0.0);
    CombinedReportModel::setEnvironment({});
}
