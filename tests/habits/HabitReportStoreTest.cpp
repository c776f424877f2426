// The report view model over a real habit store: which habits a report covers, the completed rows
// of a period, the prayer figures, and whole reports as the screen loads them.
#include "HabitsTestHelpers.h"

#include "habits/HabitCatalogue.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitReportViewModel.h"
#include "habits/HabitStore.h"
#include "platform/Clock.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

#include <sqlite3.h>

namespace {

struct StoreRig {
    explicit StoreRig(const QDateTime& now, const QTimeZone& zone = QTimeZone::utc()) : clock(now, zone)
    {
        store = HabitStore::open(folder.path());
        environment.store = store.get();
        environment.clock = &clock;
    }

    void track(const QString& id, const QDateTime& added, const QString& category = QStringLiteral("spiritual_growth"))
    {
        ASSERT_TRUE(store->saveSelectedHabit(SelectedHabit{id, category, HabitIds::isPrayerHabit(id), added}));
    }
    void tick(const QString& id, QDate first, const QList<int>& offsets, bool isCompleted = true)
    {
        for (int offset : offsets)
            ASSERT_TRUE(store->setCompletion(id, first.addDays(offset), isCompleted));
    }

    KitTestEnvironment kit;
    QTemporaryDir folder;
    platform::ManualClock clock;
    std::unique_ptr<HabitStore> store;
    HabitEnvironment environment;
};

const QString fajrPrayer = QStringLiteral("fajr_prayer");
const QString asr = QStringLiteral("asr_prayer");
const QString quran = QStringLiteral("read_quran");

QDateTime at(QDate day, const QTimeZone& zone = utc)
{
    return QDateTime(day, QTime(9, 0), zone);
}

} // namespace

TEST(HabitReportStore, ReportsCoverTrackedCatalogueHabitsThenTrackedCustomHabits)
{
    StoreRig rig(at(QDate(2025, 3, 5)));
    ASSERT_TRUE(rig.store);
    const QDateTime added = at(QDate(2025, 2, 1));
    // Tracked out of catalogue order; the catalogue's order wins.
    rig.track(quran, added);
    rig.track(fajrPrayer, added, QStringLiteral("prayers"));
    rig.track(QStringLiteral("not_in_the_catalogue"), added);
    // Two custom habits tracked, one created but no longer tracked.
    const CustomHabit walk{QStringLiteral("custom_walk"), QStringLiteral("  Walk <b>Rex</b>"), QStringLiteral("pink"),
                           at(QDate(2024, 1, 1))};
    const CustomHabit water{QStringLiteral("custom_water"), QStringLiteral("Water"), QStringLiteral("no such colour"),
                            at(QDate(2024, 1, 1))};
    const CustomHabit dropped{QStringLiteral("custom_dropped"), QStringLiteral("Dropped"), QStringLiteral("red"),
                              at(QDate(2024, 1, 1))};
    for (const CustomHabit& habit : {walk, water, dropped})
        ASSERT_TRUE(rig.store->saveCustomHabit(habit));
    rig.track(water.habitId, at(QDate(2025, 3, 2)), QStringLiteral("my_habits"));
    rig.track(walk.habitId, at(QDate(2025, 3, 3)), QStringLiteral("my_habits"));

    HabitReportViewModel model(&rig.environment);
    const QList<HabitReportInfo> habits = model.fetchReportHabits();
    QStringList ids;
    for (const HabitReportInfo& habit : habits)
        ids << habit.habitId;
    // Custom habits in the order the store keeps them (as created).
    EXPECT_EQ(ids, (QStringList{fajrPrayer, quran, walk.habitId, water.habitId}));
    ASSERT_EQ(habits.size(), 4);

    const HabitReportInfo& builtIn = habits[1];
    EXPECT_EQ(builtIn.name, QStringLiteral("Read Quran"));
    EXPECT_EQ(builtIn.sfSymbol, QStringLiteral("book"));
    EXPECT_EQ(builtIn.backgroundColor, findBuiltInHabit(quran)->second.backgroundColor);
    EXPECT_FALSE(builtIn.isCustom);
    EXPECT_EQ(builtIn.dateAdded, added);

    const HabitReportInfo& custom = habits[2];
    EXPECT_EQ(custom.name, walk.name); // as typed
    EXPECT_EQ(custom.sfSymbol, QStringLiteral("star.fill"));
    EXPECT_EQ(custom.backgroundColor, customHabitColor(QStringLiteral("pink")));
    EXPECT_TRUE(custom.isCustom);
    EXPECT_EQ(custom.dateAdded, at(QDate(2025, 3, 3))); // when it was tracked, not created
    EXPECT_EQ(habits[3].backgroundColor, customHabitColor(QStringLiteral("no such colour")));

    // Built-in names follow the application's language; the user's own stay as typed.
    rig.kit.defaults.set(QStringLiteral("language"), QStringLiteral("ar"));
    const QList<HabitReportInfo> inArabic = model.fetchReportHabits();
    EXPECT_EQ(inArabic[1].name, QString::fromUtf8("قراءة القرآن"));
    EXPECT_EQ(inArabic[2].name, walk.name);

    // Every report has a row for each of them.
    model.loadReport();
    EXPECT_EQ(model.weeklyData()->habits.size(), 4);
    EXPECT_EQ(model.weeklyData()->completionGrid.size(), 4);
}

TEST(HabitReportStore, CompletedRowsAndPrayerFiguresOfARange)
{
    StoreRig rig(at(QDate(2025, 3, 9)));
    ASSERT_TRUE(rig.store);
    const QDate monday(2025, 3, 3);
    rig.tick(fajrPrayer, monday, {0, 1, 6});
    rig.tick(asr, monday, {1});
    rig.tick(asr, monday, {2}, false);
    rig.tick(quran, monday, {0, 7});
    rig.tick(fajrPrayer, monday, {-1});

    HabitReportViewModel model(&rig.environment);
    const QList<HabitCompletion> rows = model.fetchCompletions(monday, monday.addDays(6));
    EXPECT_EQ(rows.size(), 5);
    for (const HabitCompletion& row : rows) {
        EXPECT_TRUE(row.isCompleted);
        EXPECT_GE(row.day, monday);
        EXPECT_LE(row.day, monday.addDays(6));
    }
    EXPECT_EQ(model.countPrayerCompletions(monday, monday.addDays(6)), 4);
    EXPECT_EQ(model.countPrayerCompletions(monday.addDays(-1), monday.addDays(-1)), 1);

    // Prayers but no ticks.
    EXPECT_EQ(model.computePrayerSubHabitStats(monday, monday.addDays(6)), (PrayerSubHabitStats{0, 0, 0, 4}));
    // Nothing at all.
    EXPECT_EQ(model.computePrayerSubHabitStats(QDate(2025, 1, 1), QDate(2025, 1, 31)), std::nullopt);

    ASSERT_TRUE(rig.store->setSubHabitCompletion(fajrPrayer, monday, QStringLiteral("prayed_in_masjid"), true));
    ASSERT_TRUE(rig.store->setSubHabitCompletion(fajrPrayer, monday.addDays(1), QStringLiteral("prayed_in_masjid"), true));
    ASSERT_TRUE(rig.store->setSubHabitCompletion(fajrPrayer, monday, QStringLiteral("prayed_adhkar"), true));
    ASSERT_TRUE(rig.store->setSubHabitCompletion(asr, monday, QStringLiteral("recited_ayatul_kursi"), false));
    ASSERT_TRUE(rig.store->setSubHabitCompletion(asr, monday.addDays(7), QStringLiteral("recited_ayatul_kursi"), true));
    EXPECT_EQ(model.computePrayerSubHabitStats(monday, monday.addDays(6)), (PrayerSubHabitStats{2, 1, 0, 4}));

    // The week's report carries the same figures.
    model.loadReport();
    EXPECT_EQ(model.weeklyData()->prayerSubHabitStats, (PrayerSubHabitStats{2, 1, 0, 4}));
}

// The week of the autumn change in Berlin (Sunday 25 October 2026 has 25 hours), seen on its Sunday
// evening: a prayer added half an hour after midnight on Wednesday, Berlin time (still Tuesday in UTC),
// counts from Wednesday.
TEST(HabitReportStore, AWeekMonthAndYearInBerlin)
{
    const QTimeZone berlin("Europe/Berlin");
    StoreRig rig(QDateTime(QDate(2026, 10, 25), QTime(21, 0), berlin), berlin);
    ASSERT_TRUE(rig.store);
    const QDate monday(2026, 10, 19);
    rig.track(fajrPrayer, QDateTime(QDate(2026, 10, 21), QTime(0, 30), berlin), QStringLiteral("prayers"));
    rig.track(quran, QDateTime(QDate(2026, 1, 1), QTime(0, 30), berlin));
    rig.tick(fajrPrayer, monday, {1, 2, 3, 4, 5, 6});
    rig.tick(quran, monday, {0, 1, 2, 4, 5, 6});
    rig.tick(quran, QDate(2026, 1, 1), {0, 1, 2});

    HabitReportViewModel model(&rig.environment);
    model.loadReport();
    const WeeklyReportData& week = *model.weeklyData();
    EXPECT_EQ(week.weekDates.first(), monday);
    // Monday and Tuesday count for the Quran alone, done: perfect. Thursday the Quran was missed.
    EXPECT_EQ(week.perfectDayIndices, (QList<int>{0, 1, 2, 4, 5, 6}));
    // Tuesday's prayer tick, before the prayer was added, is shown and totalled but not counted.
    EXPECT_EQ(week.stats.totalDone, 12);
    EXPECT_EQ(week.stats.metPercentage, 91); // 11 of 12 counted cells
    EXPECT_EQ(week.stats.bestStreak, 6);
    EXPECT_EQ(week.prayerSubHabitStats, (PrayerSubHabitStats{0, 0, 0, 6}));

    model.setSelectedPeriod(HabitReportPeriod::month);
    model.loadReport();
    ASSERT_EQ(model.monthlyData()->habitCards.size(), 2);
    const MonthlyHabitCard& prayer = model.monthlyData()->habitCards[0];
    EXPECT_EQ(prayer.daysPassed, 25);
    EXPECT_EQ(prayer.completionPercentage, 100); // 21 to 25 October
    EXPECT_TRUE(prayer.isPerfect);
    EXPECT_EQ(prayer.bestStreak, 5);
    EXPECT_TRUE(prayer.completedDays.contains(20));

    model.setSelectedPeriod(HabitReportPeriod::year);
    model.loadReport();
    ASSERT_EQ(model.yearlyData()->habitRows.size(), 2);
    EXPECT_EQ(model.yearlyData()->year, 2026);
    const YearlyHabitRow& reading = model.yearlyData()->habitRows[1];
    // 1 January to 25 October is 298 days; 9 of them done.
    EXPECT_EQ(reading.completionPercentage, 3);
    EXPECT_EQ(reading.bestStreak, 3);
    EXPECT_EQ(reading.heatmapWeeks.size(), 53);
    EXPECT_EQ(model.yearlyData()->prayerSubHabitStats, (PrayerSubHabitStats{0, 0, 0, 6}));
}

// A store whose tables are gone under it (another program, a damaged disk): every read fails, and the
// reports come out empty rather than half made.
TEST(HabitReportStore, AStoreThatCannotBeReadGivesEmptyReports)
{
    StoreRig rig(at(QDate(2025, 3, 5)));
    ASSERT_TRUE(rig.store);
    rig.track(quran, at(QDate(2025, 1, 1)));
    rig.tick(quran, QDate(2025, 3, 3), {0, 1});
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(rig.store->path()).constData(), &db), SQLITE_OK);
        QStringList tables;
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        for (const QString& table : tables) {
            if (!table.startsWith(QLatin1String("sqlite_")))
                sqlite3_exec(db, QStringLiteral("DROP TABLE \"%1\"").arg(table).toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }

    HabitReportViewModel model(&rig.environment);
    EXPECT_TRUE(model.fetchReportHabits().isEmpty());
    EXPECT_TRUE(model.fetchCompletions(QDate(2025, 3, 1), QDate(2025, 3, 31)).isEmpty());
    EXPECT_FALSE(model.computePrayerSubHabitStats(QDate(2025, 3, 1), QDate(2025, 3, 31)));
    for (HabitReportPeriod period : {HabitReportPeriod::week, HabitReportPeriod::month, HabitReportPeriod::year}) {
        model.setSelectedPeriod(period);
        model.loadReport();
    }
    EXPECT_TRUE(model.weeklyData()->habits.isEmpty());
    EXPECT_TRUE(model.monthlyData()->habitCards.isEmpty());
    EXPECT_TRUE(model.yearlyData()->habitRows.isEmpty());
    EXPECT_FALSE(model.isLoading());
}
