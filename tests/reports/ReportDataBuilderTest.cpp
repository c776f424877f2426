#include "ReportsTestHelpers.h"

#include "reports/ReportBuilder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

const QLocale usEnglish(QLocale::English, QLocale::UnitedStates); // weeks start on Sunday
const QLocale ukEnglish(QLocale::English, QLocale::UnitedKingdom); // weeks start on Monday

QDateTime local(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), berlin);
}

QList<double> hours(std::initializer_list<std::pair<int, double>> values, int size = UsageTracker::hoursPerDay)
{
    QList<double> list(size, 0.0);
    for (const auto& [hour, seconds] : values)
        list[hour] = seconds;
    return list;
}

QList<int> pickupHours(std::initializer_list<std::pair<int, int>> values)
{
    QList<int> list(UsageTracker::hoursPerDay, 0);
    for (const auto& [hour, count] : values)
        list[hour] = count;
    return list;
}

// Day records by day key, as the engine would load them; days not stored read as empty records.
struct DayStore {
    QHash<QString, UsageTracker> days;
    QHash<QString, QString> names;
    QStringList loaded;

    UsageTracker& day(int year, int month, int dayOfMonth)
    {
        const QString key = UsageTracker::dayKey(local(year, month, dayOfMonth), berlin);
        auto it = days.find(key);
        if (it == days.end())
            it = days.insert(key, UsageTracker(key));
        return *it;
    }

    ReportServices services()
    {
        return {[this](const QString& key) {
                    loaded << key;
                    return days.value(key, UsageTracker(key));
                },
                [this](const QString& id) -> std::optional<InstalledApps::Info> {
                    if (!names.contains(id))
                        return std::nullopt;
                    return InstalledApps::Info{names.value(id), std::nullopt};
                }};
    }

    CombinedReportConfiguration build(AnalyticsDatePeriod period, const QDateTime& date, const QLocale& locale = usEnglish)
    {
        return build(period, date, ReportCalendar::with(berlin, locale));
    }
    CombinedReportConfiguration build(AnalyticsDatePeriod period, const QDateTime& date, const ReportCalendar& calendar)
    {
        loaded.clear();
        return ReportBuilder::build(period, date, calendar, services());
    }
};

QStringList labels(const CombinedReportConfiguration& report)
{
    QStringList list;
    for (const ScreenTimeDataPoint& point : report.chartData)
        list << point.label;
    return list;
}

QList<double> values(const CombinedReportConfiguration& report)
{
    QList<double> list;
    for (const ScreenTimeDataPoint& point : report.chartData)
        list << point.value;
    return list;
}

QList<qint64> pickupValues(const CombinedReportConfiguration& report)
{
    QList<qint64> list;
    for (const IntChartDataPoint& point : report.pickupsChartData)
        list << point.value;
    return list;
}

QStringList appOrder(const CombinedReportConfiguration& report)
{
    QStringList list;
    for (const AppActivityData& app : report.apps)
        list << app.bundleIdentifier;
    return list;
}

} // namespace

// The span, the number of bars and their captions of each period; the week begins on the calendar's
// first weekday, the month has its own length, and every day of the span is read once.
TEST(ReportDataBuilder, SpansAndBarsOfEachPeriod)
{
    struct Case {
        const char* name;
        AnalyticsDatePeriod period;
        QDateTime date;
        QLocale locale;
        std::optional<Qt::DayOfWeek> firstDay; // the locale's when none
        QDateTime start;
        QDateTime end;
        QStringList captions;
    };
    const QStringList sundayFirst{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const QStringList mondayFirst{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QStringList february, january;
    for (int day = 1; day <= 31; ++day) {
        january << QString::number(day);
        if (day <= 28)
            february << QString::number(day);
    }
    const Case cases[] = {
        {"day", AnalyticsDatePeriod::day, local(2026, 12, 15, 23, 59), usEnglish, {}, local(2026, 12, 15, 0),
         local(2026, 12, 16, 0), QStringList(24, QString())},
        {"week from Sunday", AnalyticsDatePeriod::week, local(2026, 12, 30), usEnglish, {}, local(2026, 12, 27, 0),
         local(2027, 1, 3, 0), sundayFirst},
        {"week from Saturday", AnalyticsDatePeriod::week, local(2026, 12, 25), usEnglish, Qt::Saturday,
         local(2026, 12, 19, 0), local(2026, 12, 26, 0), {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"}},
        {"week from Monday", AnalyticsDatePeriod::week, local(2026, 12, 27), ukEnglish, {}, local(2026, 12, 21, 0),
         local(2026, 12, 28, 0), mondayFirst},
        {"week on its first day", AnalyticsDatePeriod::week, local(2026, 12, 21, 0), ukEnglish, {},
         local(2026, 12, 21, 0), local(2026, 12, 28, 0), mondayFirst},
        {"February", AnalyticsDatePeriod::month, local(2027, 2, 28, 23, 59), usEnglish, {}, local(2027, 2, 1, 0),
         local(2027, 3, 1, 0), february},
        {"January", AnalyticsDatePeriod::month, local(2027, 1, 1, 0), usEnglish, {}, local(2027, 1, 1, 0),
         local(2027, 2, 1, 0), january},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayStore store;
        ReportCalendar calendar = ReportCalendar::with(berlin, c.locale);
        calendar.firstDayOfWeek = c.firstDay.value_or(calendar.firstDayOfWeek);
        const auto report = store.build(c.period, c.date, calendar);
        EXPECT_EQ(report.period, reportPeriod(c.period));
        EXPECT_EQ(report.rangeStart, c.start);
        EXPECT_EQ(report.rangeEnd, c.end);
        EXPECT_EQ(report.referenceDate, c.start);
        EXPECT_EQ(labels(report), c.captions);
        ASSERT_EQ(report.pickupsChartData.size(), report.chartData.size());
        const int dayCount = c.period == AnalyticsDatePeriod::day ? 1 : int(c.captions.size());
        ASSERT_EQ(store.loaded.size(), dayCount);
        EXPECT_EQ(store.loaded.first(), UsageTracker::dayKey(c.start, berlin));
        for (qsizetype i = 0; i < report.chartData.size(); ++i) {
            const auto& point = report.chartData[i];
            EXPECT_EQ(report.pickupsChartData[i].label, point.label);
            if (c.period == AnalyticsDatePeriod::day) {
                EXPECT_FALSE(point.date.has_value());
            } else {
                ASSERT_TRUE(point.date.has_value());
                EXPECT_EQ(*point.date, c.start.date().addDays(i).startOfDay(berlin));
                EXPECT_EQ(store.loaded[i], UsageTracker::dayKey(*point.date, berlin));
            }
        }
        // Nothing stored: zeros everywhere, no rows; each point still its own item.
        EXPECT_EQ(report.totalScreenTime, 0);
        EXPECT_EQ(report.pickups, 0);
        EXPECT_EQ(report.maxScreenTime, 0);
        EXPECT_EQ(report.maxPickups, 0);
        EXPECT_TRUE(report.apps.isEmpty());
        EXPECT_NE(report.chartData[0].id, report.chartData[1].id);
    }
}

// A daylight-saving day is one report day from local midnight to the next (23 or 25 hours); a week
// over the change still has seven days.
TEST(ReportDataBuilder, DaylightSavingDaysEndAtTheNextMidnight)
{
    struct Case {
        QDate day;
        qint64 hours;
    };
    for (const Case& c : {Case{QDate(2026, 3, 29), 23}, Case{QDate(2026, 10, 25), 25}, Case{QDate(2026, 10, 26), 24}}) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        DayStore store;
        store.day(c.day.year(), c.day.month(), c.day.day()).hourly.insert("com.a", hours({{0, 60}, {23, 120}}));
        const auto report = store.build(AnalyticsDatePeriod::day, QDateTime(c.day, QTime(23, 30), berlin));
        EXPECT_EQ(report.rangeStart, c.day.startOfDay(berlin));
        EXPECT_EQ(report.rangeEnd, c.day.addDays(1).startOfDay(berlin));
        EXPECT_EQ(report.rangeStart.secsTo(report.rangeEnd), c.hours * 3600);
        EXPECT_EQ(store.loaded, QStringList{c.day.toString(Qt::ISODate)});
        EXPECT_EQ(report.chartData.size(), 24);
        EXPECT_EQ(report.chartData[23].value, 120);

        const auto week = store.build(AnalyticsDatePeriod::week, QDateTime(c.day, QTime(1, 0), berlin));
        EXPECT_EQ(week.chartData.size(), 7);
        EXPECT_EQ(week.rangeEnd.toTimeZone(berlin).time(), QTime(0, 0));
    }
}

// Several days are read at once with only the tables the report draws: a day without the websites'
// hours, a week or a month without any hour of seconds. The reports equal those of whole records.
TEST(ReportDataBuilder, ReadsOnlyTheTablesItDraws)
{
    using Tables = UsageTracker::Tables;
    DayStore store;
    for (int dayOfMonth = 14; dayOfMonth <= 16; ++dayOfMonth) {
        UsageTracker& day = store.day(2026, 12, dayOfMonth);
        day.seconds = {{"com.mail", 600.0 * dayOfMonth}, {"web:news.example", 60}};
        day.hourly = {{"com.mail", hours({{10, 600.0 * dayOfMonth}})}};
        day.pickupHours = {{"com.mail", pickupHours({{10, dayOfMonth}})}};
        day.sites.insert("news.example", QList<UsageTracker::SiteHour>(UsageTracker::hoursPerDay, {60, 1, 0}));
    }
    const struct {
        AnalyticsDatePeriod period;
        Tables tables;
    } cases[] = {{AnalyticsDatePeriod::day, Tables::withoutSites},
                 {AnalyticsDatePeriod::week, Tables::forTotals},
                 {AnalyticsDatePeriod::month, Tables::forTotals}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.period));
        const CombinedReportConfiguration whole = store.build(c.period, local(2026, 12, 15));
        std::optional<Tables> asked;
        ReportServices services = store.services();
        services.loadUsageDays = [&](const QStringList& keys, Tables tables) {
            asked = tables;
            QList<UsageTracker> records;
            for (const QString& key : keys) {
                UsageTracker record = store.days.value(key, UsageTracker(key));
                record.sites.clear();
                if (tables == Tables::forTotals)
                    record.hourly.clear();
                records << record;
            }
            return records;
        };
        const CombinedReportConfiguration part =
            ReportBuilder::build(c.period, local(2026, 12, 15), ReportCalendar::with(berlin, usEnglish), services);
        EXPECT_EQ(asked, c.tables);
        EXPECT_EQ(values(part), values(whole));
        EXPECT_EQ(pickupValues(part), pickupValues(whole));
        EXPECT_EQ(part.totalScreenTime, whole.totalScreenTime);
        EXPECT_EQ(part.pickups, whole.pickups);
        EXPECT_GT(part.totalScreenTime, 0);
    }
}

// Website time counts nowhere: with "web:" keys added to the seconds, the hours and the pickups, every
// bar, total and row stays as it was. The hourly bars add the applications' hours only, so no hour
// exceeds the hour itself when a browser's own hours are stored beside its sites.
TEST(ReportDataBuilder, WebKeysChangeNothing)
{
    for (const AnalyticsDatePeriod period : {AnalyticsDatePeriod::day, AnalyticsDatePeriod::week, AnalyticsDatePeriod::month}) {
        SCOPED_TRACE(int(period));
        DayStore store;
        UsageTracker& day = store.day(2026, 12, 15);
        day.seconds = {{"com.browser", 3600}, {"com.mail", 600}};
        day.hourly = {{"com.browser", hours({{9, 3600}})}, {"com.mail", hours({{10, 600}})}};
        day.pickupHours = {{"com.browser", pickupHours({{9, 2}})}, {"com.mail", pickupHours({{10, 1}})}};
        store.day(2026, 12, 16).seconds = {{"com.mail", 30}};
        const auto without = store.build(period, local(2026, 12, 15));

        day.seconds.insert("web:video.example", 3000);
        day.hourly.insert("web:video.example", hours({{9, 3000}}));
        day.pickupHours.insert("web:video.example", pickupHours({{9, 5}}));
        store.day(2026, 12, 16).seconds.insert("web:news.example", 900);
        const auto with = store.build(period, local(2026, 12, 15));

        EXPECT_EQ(values(with), values(without));
        EXPECT_EQ(pickupValues(with), pickupValues(without));
        EXPECT_EQ(appOrder(with), appOrder(without));
        EXPECT_EQ(with.totalScreenTime, without.totalScreenTime);
        EXPECT_EQ(with.pickups, without.pickups);
        EXPECT_EQ(with.maxScreenTime, without.maxScreenTime);
        EXPECT_EQ(with.maxPickups, without.maxPickups);
        if (period == AnalyticsDatePeriod::day) {
            EXPECT_EQ(with.maxScreenTime, 3600);
            EXPECT_EQ(with.totalScreenTime, 4200);
        } else {
            EXPECT_EQ(with.totalScreenTime, 4230);
        }
    }
}

// The rows: every application with seconds or pickups over the span, summed over its days; the longer
// first, equal durations by name then identifier (never by the map's order), applications only switched
// to last with 0 s; the totals are the rows' sums and the maxima the largest bars.
TEST(ReportDataBuilder, RowsTotalsAndMaxima)
{
    DayStore store;
    store.names = {{"com.zeta", "Alpha"}, {"com.alpha", "Alpha"}, {"com.b", "beta"}, {"com.long", "Long"}};
    UsageTracker& monday = store.day(2026, 12, 14);
    monday.seconds = {{"com.long", 5000}, {"com.zeta", 300}, {"com.b", 100}, {"org.unknown", 300}};
    monday.pickupHours = {{"com.switched", pickupHours({{8, 3}, {9, 1}})}, {"com.long", pickupHours({{8, 1}})}};
    UsageTracker& tuesday = store.day(2026, 12, 15);
    tuesday.seconds = {{"com.alpha", 300}, {"com.b", 200}};
    tuesday.pickupHours = {{"com.b", pickupHours({{1, 2}})}};

    const auto report = store.build(AnalyticsDatePeriod::week, local(2026, 12, 16));
    EXPECT_EQ(appOrder(report),
              (QStringList{"com.long", "com.alpha", "com.zeta", "com.b", "org.unknown", "com.switched"}));
    EXPECT_EQ(report.apps[3].duration, 300);
    EXPECT_EQ(report.apps[3].pickups, 2);
    EXPECT_EQ(report.apps[4].appName, "org.unknown");
    EXPECT_EQ(report.apps[5].duration, 0);
    EXPECT_EQ(report.apps[5].pickups, 4);
    EXPECT_EQ(report.totalScreenTime, 5000 + 300 + 300 + 300 + 200 + 100);
    EXPECT_EQ(report.pickups, 4 + 1 + 2);
    EXPECT_EQ(values(report), (QList<double>{0, 5700, 500, 0, 0, 0, 0}));
    EXPECT_EQ(pickupValues(report), (QList<qint64>{0, 5, 2, 0, 0, 0, 0}));
    EXPECT_EQ(report.maxScreenTime, 5700);
    EXPECT_EQ(report.maxPickups, 5);
}

// Many equal durations: the rows come by name (ignoring case), then by bundle identifier, whatever order
// the records hold them in.
TEST(ReportDataBuilder, EqualDurationsKeepOneOrder)
{
    DayStore store;
    UsageTracker& day = store.day(2026, 12, 15);
    QStringList expected;
    for (int i = 0; i < 12; ++i) {
        const QString id = QStringLiteral("com.app%1").arg(11 - i, 2, 10, QLatin1Char('0'));
        // Names "a" to "f" in either case, each given to two applications (first the larger identifier).
        store.names.insert(id, QString(QChar(i % 4 == 0 ? 'a' + i / 2 : 'A' + i / 2)));
        day.seconds.insert(id, 60);
    }
    for (int i = 0; i < 12; i += 2) {
        const QString first = QStringLiteral("com.app%1").arg(11 - i, 2, 10, QLatin1Char('0'));
        const QString second = QStringLiteral("com.app%1").arg(11 - i - 1, 2, 10, QLatin1Char('0'));
        expected << second << first;
    }
    day.seconds.insert("com.first", 61);
    expected.prepend("com.first");
    EXPECT_EQ(appOrder(store.build(AnalyticsDatePeriod::day, local(2026, 12, 15))), expected);
}

// An hour list of the wrong length adds the hours it has within the day and disturbs no other key.
TEST(ReportDataBuilder, OddHourListsStayInTheirHours)
{
    DayStore store;
    UsageTracker& day = store.day(2026, 12, 15);
    day.hourly = {{"com.short", hours({{0, 10}, {4, 40}}, 5)},
                  {"com.long", hours({{23, 5}, {29, 999}}, 30)},
                  {"com.empty", {}},
                  {"com.normal", hours({{4, 1}, {23, 1}})}};
    day.pickupHours = {{"com.short", QList<int>{1, 2}}, {"com.normal", pickupHours({{1, 1}})}};
    const auto report = store.build(AnalyticsDatePeriod::day, local(2026, 12, 15));
    QList<double> expected(24, 0.0);
    expected[0] = 10;
    expected[4] = 41;
    expected[23] = 6;
    EXPECT_EQ(values(report), expected);
    QList<qint64> expectedPickups(24, 0);
    expectedPickups[0] = 1;
    expectedPickups[1] = 3;
    EXPECT_EQ(pickupValues(report), expectedPickups);
    EXPECT_EQ(report.maxScreenTime, 41);
}

// The summary's date line: the day spelled out; a week or month from its first to its last day, the
// year on the end only, never the day after the span.
TEST(ReportDataRecords, DateRangeText)
{
    struct Case {
        AnalyticsDatePeriod period;
        QDateTime date;
        const char* text;
    };
    const Case cases[] = {
        {AnalyticsDatePeriod::day, local(2026, 12, 15, 0, 0), "Tuesday, December 15"},
        {AnalyticsDatePeriod::week, local(2026, 12, 16), "Dec 13 - Dec 19, 2026"},
        {AnalyticsDatePeriod::week, local(2027, 1, 1), "Dec 27 - Jan 2, 2027"},
        {AnalyticsDatePeriod::month, local(2026, 12, 31, 23, 59), "Dec 1 - Dec 31, 2026"},
        {AnalyticsDatePeriod::month, local(2026, 3, 29, 12), "Mar 1 - Mar 31, 2026"},
    };
    for (const Case& c : cases) {
        DayStore store;
        EXPECT_EQ(store.build(c.period, c.date).dateRangeText(usEnglish, berlin), QString::fromUtf8(c.text));
    }
}

TEST(ReportDataRecords, ShortDurationLabel)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0m"}, {59, "0m"}, {60, "1m"}, {3599, "59m"}, {3599.9, "59m"}, {3600, "1.0h"}, {5400, "1.5h"}, {86400, "24.0h"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(shortDurationLabel(seconds), QString::fromLatin1(text)) << seconds;
}
