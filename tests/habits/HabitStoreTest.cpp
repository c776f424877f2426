/*
 * Exercises HabitStore against real SQLite files in a temporary folder: file creation and modes,
 * rows read back, transactions, migration, unusable or locked files, erasing, and the day count
 * from todayHabitProgress. The fixture gives each test an own folder and opens the store there.
 * RawFile is a second connection to the same file, used to plant states before the store opens or
 * to check what is on disk afterwards. Order matters throughout: a planted file is finished and
 * closed before the store opens it, save where a held lock is the point, and a store is reset
 * before it is reopened or erased.
 */
#include "HabitsTestHelpers.h"

#include "habits/HabitStore.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <stdexcept>

namespace {

// The odd 7 seconds and 250 milliseconds are there so that a store which cut times to whole
// minutes or seconds would fail the round trip.
QDateTime instant(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, 7, 250), QTimeZone::utc());
}

// The mask drops the file type bits, so a regular file with mode 0100600 gives 0600. A path that
// cannot be read gives -1, which equals no mode and so fails the comparison.
int modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

// The prayer flag follows from the category, and the date added is the same fixed instant for each
// call. Two calls with the same arguments therefore compare equal, which lets tests build the
// expected row by calling this again.
SelectedHabit selected(const QString& id, const QString& category = QStringLiteral("health"))
{
    return {id, category, category == QLatin1String("prayers"), instant(1, 9)};
}

// A connection of the test's own to the store's file, for what the store's interface cannot do
// (writing an old schema, a raw duplicate row).
class RawFile {
public:
    // Opening makes the file if it is missing but not its folder, so tests call mkpath first. A
    // constructor cannot use a fatal assertion, hence ADD_FAILURE: the test is marked failed and
    // goes on.
    explicit RawFile(const QString& path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString();
    }
    // Tests put the object in a block of its own where the close must come before the next step,
    // as closing releases its locks and lets SQLite fold a write-ahead log back into the file.
    ~RawFile() { sqlite3_close(m_db); }
    // Runs several statements from one string and stops at the first that fails, so SQLITE_OK
    // means that all of them ran. The code is returned unchecked for the caller to compare.
    int run(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    // Gives the first column of the first row, or -1 when the statement does not compile or yields
    // no row. Finalizing a null statement does nothing, so both paths end the same way.
    int number(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        int value = -1;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }
    // Works as number() does, with an empty string for no result. The text belongs to the
    // statement, so it is copied into a QString before the statement is finalized.
    QString text(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        QString value;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

// The first schema as the first version of the store wrote it: no unique index on the day rows.
constexpr const char* firstSchema =
    "CREATE TABLE selected_habit (id INTEGER PRIMARY KEY, habit_id TEXT NOT NULL, category_id TEXT NOT NULL,"
    "  is_prayer INTEGER NOT NULL, date_added INTEGER);"
    "CREATE UNIQUE INDEX selected_habit_habit_id ON selected_habit(habit_id);"
    "CREATE TABLE habit_completion (id INTEGER PRIMARY KEY, habit_id TEXT NOT NULL, day TEXT NOT NULL,"
    "  is_completed INTEGER NOT NULL);"
    "CREATE TABLE habit_streak (id INTEGER PRIMARY KEY, habit_id TEXT NOT NULL, current_streak INTEGER NOT NULL,"
    "  best_streak INTEGER NOT NULL, last_completed_date TEXT);"
    "CREATE UNIQUE INDEX habit_streak_habit_id ON habit_streak(habit_id);"
    "CREATE TABLE custom_habit (id INTEGER PRIMARY KEY, habit_id TEXT NOT NULL, name TEXT NOT NULL,"
    "  color_name TEXT NOT NULL, date_created INTEGER);"
    "CREATE UNIQUE INDEX custom_habit_habit_id ON custom_habit(habit_id);"
    "CREATE TABLE prayer_sub_habit_completion (id INTEGER PRIMARY KEY, habit_id TEXT NOT NULL, day TEXT NOT NULL,"
    "  sub_habit_type TEXT NOT NULL, is_completed INTEGER NOT NULL);"
    "PRAGMA user_version = 1;";

// The store's folder lies two levels below the temporary one and neither level exists at the
// start, so opening the store must make both. A test that plants a file has to make them itself.
class HabitStoreTest : public ::testing::Test {
protected:
    QString folder() const { return m_dir.filePath(QStringLiteral("data/habits")); }
    QString file() const { return QDir(folder()).filePath(QStringLiteral("habits.sqlite")); }
    // Returns a value, so it can only record a failure and not stop the test. Callers assert the
    // pointer again before they use it.
    std::unique_ptr<HabitStore> open()
    {
        auto store = HabitStore::open(folder());
        EXPECT_TRUE(store);
        return store;
    }
    // The pattern also matches companions such as a moved "-wal" file. Sorting by name puts the
    // database first, as its name is a prefix of theirs, so first() is the database.
    QStringList damagedFiles() const
    {
        return QDir(folder()).entryList({QStringLiteral("habits.sqlite.damaged-*")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
};

TEST_F(HabitStoreTest, AFreshStoreIsMadeOwnerOnlyAtTheNewestVersion)
{
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->path(), file());
    EXPECT_EQ(store->schemaVersion(), HabitStore::currentSchemaVersion());
    // The line above holds for any number. This one pins it, so raising the schema version shows
    // up here and in the migration test.
    EXPECT_EQ(HabitStore::currentSchemaVersion(), 2);
    EXPECT_EQ(modeOf(folder()), 0700);
    EXPECT_EQ(modeOf(file()), 0600);
    // Tells an empty table from a failed read, as both give an empty list. It starts as false so
    // that the first check passes only if the call sets it.
    bool ok = false;
    EXPECT_TRUE(store->selectedHabits(&ok).isEmpty());
    EXPECT_TRUE(ok);
    EXPECT_TRUE(store->completions(&ok).isEmpty());
    EXPECT_TRUE(ok);

    // The log is looked at while the store is still open, because SQLite normally removes it when
    // the last connection closes.
    ASSERT_TRUE(store->setCompletion(QStringLiteral("read"), today, true));
    // Written ahead of the file, with the file's owner-only bits.
    EXPECT_TRUE(QFileInfo::exists(file() + QStringLiteral("-wal")));
    EXPECT_EQ(modeOf(file() + QStringLiteral("-wal")), 0600);
    RawFile raw(file());
    EXPECT_EQ(raw.text("PRAGMA journal_mode;"), QStringLiteral("wal"));
    // Days are kept as ISO text, which both the raw inserts and the range queries below rely on.
    // It also shows which day the shared constant today stands for in these tests.
    EXPECT_EQ(raw.text("SELECT day FROM habit_completion;"), QStringLiteral("2026-12-17"));
}

TEST_F(HabitStoreTest, EveryRowRoundTripsWithItsFields)
{
    auto store = open();
    ASSERT_TRUE(store);
    // Texts reach SQLite as values: quotes and statement text are stored as typed.
    const CustomHabit custom{QStringLiteral("custom_1'); DROP TABLE custom_habit; --"), QStringLiteral("Tea \"without\" sugar ☕"),
                             QStringLiteral("mint"), instant(3, 22, 41)};
    // Takes over the custom habit's awkward id, so the same quotes and statement text pass through
    // a second table and through the lookups by id further down.
    const SelectedHabit habit{custom.habitId, QStringLiteral("my_habits"), false, instant(3, 22, 42)};
    const HabitStreak streak{QStringLiteral("fajr_prayer"), 4, 9, QDate(2026, 12, 16)};
    // A missing last day must come back as no value, not as an invalid date.
    const HabitStreak noLastDay{QStringLiteral("read"), 0, 3, std::nullopt};
    ASSERT_TRUE(store->saveCustomHabit(custom));
    ASSERT_TRUE(store->saveSelectedHabit(habit));
    ASSERT_TRUE(store->saveStreak(streak));
    ASSERT_TRUE(store->saveStreak(noLastDay));
    ASSERT_TRUE(store->setSubHabitCompletion(QStringLiteral("fajr_prayer"), today, QStringLiteral("prayed_adhkar"), true));

    // The old store is closed before the new one opens. Assigning open() directly would open the
    // second connection while the first still lived, and the reset also makes sure that what
    // follows is read from the file.
    store.reset();
    store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->customHabits(), QList<CustomHabit>{custom});
    EXPECT_EQ(store->customHabit(custom.habitId), custom);
    EXPECT_EQ(store->selectedHabits(), QList<SelectedHabit>{habit});
    // Compares the stored instant by its millisecond count, so that the check does not hang on how
    // SelectedHabit compares its dates.
    EXPECT_EQ(store->selectedHabit(custom.habitId)->dateAdded.toMSecsSinceEpoch(), habit.dateAdded.toMSecsSinceEpoch());
    EXPECT_EQ(store->streaks(), (QList<HabitStreak>{streak, noLastDay}));
    EXPECT_EQ(store->streak(QStringLiteral("read")), noLastDay);
    EXPECT_EQ(store->subHabitCompletions(),
              (QList<PrayerSubHabitCompletion>{{QStringLiteral("fajr_prayer"), today, QStringLiteral("prayed_adhkar"), true}}));
    // An unknown id gives no value rather than a row with default fields.
    EXPECT_FALSE(store->selectedHabit(QStringLiteral("absent")));
    EXPECT_FALSE(store->streak(QStringLiteral("absent")));
}

TEST_F(HabitStoreTest, OneRowPerHabitAndDay)
{
    auto store = open();
    ASSERT_TRUE(store);
    const QString read = QStringLiteral("read");
    // The habit is ticked, unticked and ticked again with another habit's write in between. Three
    // writes for the same day must leave one row holding the last value.
    ASSERT_TRUE(store->setCompletion(read, today, true));
    ASSERT_TRUE(store->setCompletion(QStringLiteral("walk"), today, true));
    ASSERT_TRUE(store->setCompletion(read, today, false));
    ASSERT_TRUE(store->setCompletion(read, today, true));
    // The habit written last still comes first, which shows that its row was updated and not
    // deleted and inserted anew.
    EXPECT_EQ(store->completions(),
              (QList<HabitCompletion>{{read, today, true}, {QStringLiteral("walk"), today, true}}));
    EXPECT_EQ(store->completion(read, today), (HabitCompletion{read, today, true}));
    EXPECT_FALSE(store->completion(read, today.addDays(1)));

    const QString fajr = QStringLiteral("fajr_prayer");
    const QString masjid = QStringLiteral("prayed_in_masjid");
    ASSERT_TRUE(store->setSubHabitCompletion(fajr, today, masjid, true));
    // Unticking a sub-habit keeps its row with a false value, as the list below expects. Sub-habit
    // rows are told apart by type as well, so the second type on the same day is a row of its own.
    ASSERT_TRUE(store->setSubHabitCompletion(fajr, today, masjid, false));
    ASSERT_TRUE(store->setSubHabitCompletion(fajr, today, QStringLiteral("prayed_adhkar"), true));
    EXPECT_EQ(store->subHabitCompletionsOf(fajr, today),
              (QList<PrayerSubHabitCompletion>{{fajr, today, masjid, false}, {fajr, today, QStringLiteral("prayed_adhkar"), true}}));

    // The file itself refuses a second row, whoever writes it.
    RawFile raw(file());
    // These inserts go past the store's own update logic, so only a unique index in the file can
    // refuse them.
    EXPECT_EQ(raw.run("INSERT INTO habit_completion(habit_id, day, is_completed) VALUES('read', '2026-12-17', 0);"),
              SQLITE_CONSTRAINT);
    EXPECT_EQ(raw.run("INSERT INTO prayer_sub_habit_completion(habit_id, day, sub_habit_type, is_completed)"
                      " VALUES('fajr_prayer', '2026-12-17', 'prayed_in_masjid', 1);"),
              SQLITE_CONSTRAINT);
    // One row for each of the two habits: the refused insert left nothing behind.
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM habit_completion;"), 2);

    // A day that cannot be stored is refused, not written as something else.
    EXPECT_FALSE(store->setCompletion(read, QDate(), true));
    EXPECT_FALSE(store->setSubHabitCompletion(fajr, QDate(), masjid, true));
}

TEST_F(HabitStoreTest, SavingAnIdAgainUpdatesItsRowInPlace)
{
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->saveSelectedHabit(selected(QStringLiteral("read"))));
    ASSERT_TRUE(store->saveSelectedHabit(selected(QStringLiteral("walk"))));
    // Differs from the first save in both category and date, so a save that updated only some
    // fields would not compare equal.
    const SelectedHabit later{QStringLiteral("read"), QStringLiteral("mind"), false, instant(5, 8)};
    ASSERT_TRUE(store->saveSelectedHabit(later));
    // The updated habit keeps its place ahead of the other. A replace that deleted the row and
    // inserted a new one could move it to the end.
    EXPECT_EQ(store->selectedHabits(), (QList<SelectedHabit>{later, selected(QStringLiteral("walk"))}));

    const CustomHabit first{QStringLiteral("custom_a"), QStringLiteral("Tea"), QStringLiteral("mint"), instant(2, 8)};
    const CustomHabit second{QStringLiteral("custom_b"), QStringLiteral("Run"), QStringLiteral("red"), instant(2, 9)};
    const CustomHabit renamed{QStringLiteral("custom_a"), QStringLiteral("Green tea"), QStringLiteral("blue"), instant(2, 8)};
    ASSERT_TRUE(store->saveCustomHabit(first));
    ASSERT_TRUE(store->saveCustomHabit(second));
    ASSERT_TRUE(store->saveCustomHabit(renamed));
    EXPECT_EQ(store->customHabits(), (QList<CustomHabit>{renamed, second}));

    const HabitStreak a{QStringLiteral("read"), 1, 1, today.addDays(-1)};
    const HabitStreak b{QStringLiteral("walk"), 2, 5, today};
    // Saving a streak without a last day must clear the day stored earlier, not keep it.
    const HabitStreak recounted{QStringLiteral("read"), 0, 1, std::nullopt};
    ASSERT_TRUE(store->saveStreak(a));
    ASSERT_TRUE(store->saveStreak(b));
    ASSERT_TRUE(store->saveStreak(recounted));
    EXPECT_EQ(store->streaks(), (QList<HabitStreak>{recounted, b}));
}

TEST_F(HabitStoreTest, DayRangesIncludeBothEnds)
{
    auto store = open();
    ASSERT_TRUE(store);
    // Seven rows, from three days before today to three days after, done on the even offsets only.
    // The range below covers offsets -1, 0 and 1, of which two are undone, so its count of 3 shows
    // that undone rows are returned too.
    for (int offset = -3; offset <= 3; ++offset)
        ASSERT_TRUE(store->setCompletion(QStringLiteral("read"), today.addDays(offset), offset % 2 == 0));
    // Ten days back lies outside the first range, so that range also shows that other days are
    // left out.
    ASSERT_TRUE(store->setCompletion(QStringLiteral("walk"), today.addDays(-10), true));
    const QList<HabitCompletion> rows = store->completionsBetween(today.addDays(-1), today.addDays(1));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.first().day, today.addDays(-1));
    EXPECT_EQ(rows.last().day, today.addDays(1));
    EXPECT_EQ(store->completionsOf(QStringLiteral("walk")).size(), 1);
    // Text order is day order across months and years.
    ASSERT_TRUE(store->setCompletion(QStringLiteral("walk"), QDate(2027, 1, 2), true));
    // The year changes inside the range: "2027-01-02" sorts after "2026-12-31" as text. The other
    // habit's last row is for 20 December, so exactly one row is left.
    EXPECT_EQ(store->completionsBetween(QDate(2026, 12, 31), QDate(2027, 1, 31)).size(), 1);

    ASSERT_TRUE(store->setSubHabitCompletion(QStringLiteral("asr_prayer"), today, QStringLiteral("prayed_adhkar"), true));
    ASSERT_TRUE(store->setSubHabitCompletion(QStringLiteral("asr_prayer"), today.addDays(-8), QStringLiteral("prayed_adhkar"), true));
    // The range starts seven days back and the older tick is eight days back, one day too early,
    // so only today's is found.
    EXPECT_EQ(store->subHabitCompletionsBetween(today.addDays(-7), today).size(), 1);
}

TEST_F(HabitStoreTest, RemovingAHabitLeavesItsSubHabitTicks)
{
    auto store = open();
    ASSERT_TRUE(store);
    const QString fajr = QStringLiteral("fajr_prayer");
    ASSERT_TRUE(store->saveSelectedHabit(selected(fajr, QStringLiteral("prayers"))));
    ASSERT_TRUE(store->saveSelectedHabit(selected(QStringLiteral("walk"))));
    ASSERT_TRUE(store->setCompletion(fajr, today, true));
    ASSERT_TRUE(store->setCompletion(QStringLiteral("walk"), today, true));
    ASSERT_TRUE(store->saveStreak({fajr, 1, 1, today}));
    ASSERT_TRUE(store->setSubHabitCompletion(fajr, today, QStringLiteral("prayed_in_masjid"), true));
    ASSERT_TRUE(store->setSubHabitCompletion(fajr, today.addDays(-1), QStringLiteral("prayed_adhkar"), true));

    // The removals are joined with &&, so the first that fails makes the work return false and
    // rolls back the ones before it. The habit has no custom row, so removing nothing must count
    // as success for the transaction to commit.
    ASSERT_TRUE(store->transaction([&] {
        return store->removeSelectedHabit(fajr) && store->removeCompletions(fajr) && store->removeStreak(fajr)
            && store->removeCustomHabit(fajr);
    }));
    EXPECT_EQ(store->selectedHabits(), QList<SelectedHabit>{selected(QStringLiteral("walk"))});
    // Only the other habit's completion is left. The two sub-habit ticks stay, since none of the
    // four removals touches them.
    EXPECT_EQ(store->completions().size(), 1);
    EXPECT_TRUE(store->streaks().isEmpty());
    EXPECT_EQ(store->subHabitCompletions().size(), 2);

    // Unticking the prayer for a day removes that day's ticks only.
    ASSERT_TRUE(store->removeSubHabitCompletions(fajr, today));
    EXPECT_EQ(store->subHabitCompletions(),
              (QList<PrayerSubHabitCompletion>{{fajr, today.addDays(-1), QStringLiteral("prayed_adhkar"), true}}));
}

TEST_F(HabitStoreTest, TransactionsCommitWholeOrNotAtAll)
{
    auto store = open();
    ASSERT_TRUE(store);
    const QString read = QStringLiteral("read");

    // The work says no: nothing of it is kept.
    EXPECT_FALSE(store->transaction([&] {
        // The results of the writes are ignored on purpose here: only the final return value
        // decides.
        store->saveSelectedHabit(selected(read));
        store->setCompletion(read, today, true);
        return false;
    }));
    // A write inside fails (a day that cannot be stored) though the work says yes.
    EXPECT_FALSE(store->transaction([&] {
        store->saveSelectedHabit(selected(read));
        // The failed write's result is dropped and the work returns true, so the transaction
        // itself has to remember that a write inside it failed.
        store->setCompletion(read, QDate(), true);
        return true;
    }));
    // An inner transaction that fails takes the outer one with it.
    EXPECT_FALSE(store->transaction([&] {
        store->saveSelectedHabit(selected(read));
        // The inner write succeeds and "&& false" then turns the inner answer into a no. The outer
        // work ignores that and returns true, yet nothing may be committed, not even the outer
        // write made before it.
        store->transaction([&] { return store->setCompletion(read, today, true) && false; });
        return true;
    }));
    // The work throws: rolled back, and the error goes on.
    EXPECT_THROW(store->transaction([&]() -> bool {
        store->saveSelectedHabit(selected(read));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    // Checked once for all four attempts, as each tried to save the same habit. A leftover from
    // one of them would show here, and the next transaction also needs the earlier ones to be
    // fully closed.
    EXPECT_TRUE(store->selectedHabits().isEmpty());
    EXPECT_TRUE(store->completions().isEmpty());

    // Nested work that succeeds is committed with the outer transaction, and reads inside see it.
    EXPECT_TRUE(store->transaction([&] {
        const bool inner = store->transaction([&] { return store->saveSelectedHabit(selected(read)); });
        // Reads the habit before the outer commit, so it is seen through the same connection's
        // open transaction.
        return inner && store->selectedHabits().size() == 1 && store->setCompletion(read, today, true);
    }));
    EXPECT_EQ(store->selectedHabits().size(), 1);
    EXPECT_EQ(store->completions().size(), 1);

    // Grouping many writes stays quick enough for a year of fifty habits.
    QList<QString> ids;
    // The ids are 7 characters long up to habit_9 and 8 from habit_10 on, which shifts the done
    // pattern below between the two groups. On day 1, habit_0 gives 8 % 3 = 2 and is done, while
    // habit_10 gives 9 % 3 = 0 and is not.
    for (int habit = 0; habit < 50; ++habit)
        ids.append(QStringLiteral("habit_%1").arg(habit));
    // All 18250 writes share one commit. Written singly, each would be a transaction of its own.
    ASSERT_TRUE(store->transaction([&] {
        for (int day = 0; day < 365; ++day) {
            for (const QString& id : ids) {
                if (!store->setCompletion(id, QDate(2025, 1, 1).addDays(day), (day + id.size()) % 3 != 0))
                    return false;
            }
        }
        return true;
    }));
    // 2025 has 365 days, so the last offset, 364, is 31 December and the range holds all the rows.
    // The completion saved earlier for today falls in 2026 and is not counted.
    EXPECT_EQ(store->completionsBetween(QDate(2025, 1, 1), QDate(2025, 12, 31)).size(), 50 * 365);
}

TEST_F(HabitStoreTest, AFirstVersionFileIsMigratedWithItsDuplicateDaysFolded)
{
    // SQLite makes the file but not the folders above it.
    ASSERT_TRUE(QDir().mkpath(folder()));
    {
        RawFile raw(file());
        ASSERT_EQ(raw.run(firstSchema), SQLITE_OK);
        ASSERT_EQ(raw.run(
                      "INSERT INTO selected_habit(habit_id, category_id, is_prayer, date_added) VALUES"
                      "  ('fajr_prayer', 'prayers', 1, 1765900000000), ('read', 'mind', 0, 1765900000000);"
                      "INSERT INTO habit_completion(habit_id, day, is_completed) VALUES"
                      "  ('fajr_prayer', '2026-12-15', 0),"   // undone, then done: done wins
                      "  ('read', '2026-12-15', 1),"
                      "  ('fajr_prayer', '2026-12-15', 1),"
                      "  ('read', '2026-12-15', 0),"          // done, then undone: done wins
                      "  ('read', '2026-12-16', 0),"          // twice undone: stays undone
                      "  ('read', '2026-12-16', 0),"
                      "  ('fajr_prayer', '2026-12-16', 1);"
                      "INSERT INTO prayer_sub_habit_completion(habit_id, day, sub_habit_type, is_completed) VALUES"
                      "  ('fajr_prayer', '2026-12-15', 'prayed_adhkar', 0),"
                      "  ('fajr_prayer', '2026-12-15', 'prayed_in_masjid', 1),"
                      "  ('fajr_prayer', '2026-12-15', 'prayed_adhkar', 1),"
                      "  ('fajr_prayer', '2026-12-15', 'prayed_in_masjid', 1);"
                      "INSERT INTO habit_streak(habit_id, current_streak, best_streak, last_completed_date) VALUES"
                      "  ('read', 2, 6, '2026-12-15');"),
                  SQLITE_OK);
    }
    // Capturing starts after the file is planted, so it covers the opening alone. A migration that
    // works must log nothing.
    LogCapture log("default", false);
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(store->schemaVersion(), 2);
    // The old file is upgraded where it lies, not set aside as unusable.
    EXPECT_TRUE(damagedFiles().isEmpty());
    const QString fajr = QStringLiteral("fajr_prayer");
    const QString read = QStringLiteral("read");
    const QDate d15(2026, 12, 15), d16(2026, 12, 16);
    // Seven rows fold into four: 0 and 1 give done in either order, two zeros stay undone, and a
    // day with one row is unchanged.
    EXPECT_EQ(store->completions(), (QList<HabitCompletion>{{fajr, d15, true}, {read, d15, true}, {read, d16, false},
                                                            {fajr, d16, true}}));
    EXPECT_EQ(store->subHabitCompletions(),
              (QList<PrayerSubHabitCompletion>{{fajr, d15, QStringLiteral("prayed_adhkar"), true},
                                               {fajr, d15, QStringLiteral("prayed_in_masjid"), true}}));
    EXPECT_EQ(store->selectedHabits().size(), 2);
    // The streak is carried over as it was, not counted again from the folded days.
    EXPECT_EQ(store->streak(read), (HabitStreak{read, 2, 6, d15}));
    // Both tracked habits are done on the 15th once their duplicates are folded, hence two of two.
    EXPECT_EQ(todayHabitProgress(store.get(), d15), std::make_pair(2, 2));

    store.reset();
    RawFile raw(file());
    EXPECT_EQ(raw.number("PRAGMA user_version;"), 2);
    // That habit already has a row for the 16th, so the refusal shows that the migration put the
    // unique index into the file itself, not just the new version number.
    EXPECT_EQ(raw.run("INSERT INTO habit_completion(habit_id, day, is_completed) VALUES('read', '2026-12-16', 1);"),
              SQLITE_CONSTRAINT);
}

// What the file holds when the store opens it; each must be set aside and a fresh store made.
struct UnusableFile {
    const char* name;
    // Called with the store's file path after the folder has been emptied and made again. It must
    // leave a file there with no connection open, as its bytes are read next.
    std::function<void(const QString& path)> make;
    bool withLog = false; // a write-ahead log was left beside it
};

// Replaces whatever the file held. The assertions need a function returning void, and a failure
// ends only this function, not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

TEST_F(HabitStoreTest, AFileThatIsNoUsableStoreIsSetAsideAndAFreshOneMade)
{
    const QList<UnusableFile> cases = {
        {"garbage bytes",
         [](const QString& path) {
             // The bytes follow a fixed formula, starting 7, 138, 18, so they are the same on
             // every run and do not begin with SQLite's file header.
             QByteArray bytes;
             for (int i = 0; i < 8192; ++i)
                 bytes.append(char((i * 131 + 7) % 251));
             writeBytes(path, bytes);
             writeBytes(path + QStringLiteral("-wal"), "not a log either");
         },
         true},
        {"day indexes of the newest version that are not unique, with a day counted twice",
         [](const QString& path) {
             RawFile raw(path);
             // The schema script sets version 1 and the next script raises it to 2. The file then
             // claims to need no migration, so the duplicate day would stay unless the store looks
             // at the indexes themselves.
             raw.run(firstSchema);
             raw.run("CREATE INDEX habit_completion_habit_day ON habit_completion(habit_id, day);"
                     "CREATE UNIQUE INDEX prayer_sub_habit_completion_habit_day_type"
                     "  ON prayer_sub_habit_completion(habit_id, day, sub_habit_type);"
                     "INSERT INTO habit_completion(habit_id, day, is_completed) VALUES"
                     "  ('read', '2026-12-15', 1), ('read', '2026-12-15', 1);"
                     "PRAGMA user_version = 2;");
         }},
        {"a unique day index that holds only for some rows",
         [](const QString& path) {
             RawFile raw(path);
             raw.run(firstSchema);
             // The index has the expected name, columns and uniqueness, but its condition leaves
             // out rows whose value is 0 or 1. Two rows for one day would both be accepted.
             raw.run("CREATE UNIQUE INDEX habit_completion_habit_day ON habit_completion(habit_id, day)"
                     "  WHERE is_completed > 1;"
                     "CREATE UNIQUE INDEX prayer_sub_habit_completion_habit_day_type"
                     "  ON prayer_sub_habit_completion(habit_id, day, sub_habit_type);"
                     "PRAGMA user_version = 2;");
         }},
        {"a unique index named as the store's over other columns",
         [](const QString& path) {
             RawFile raw(path);
             raw.run(firstSchema);
             // With the primary key among its columns the index can never find two equal rows, so
             // it is unique in name but forbids no duplicate day.
             raw.run("CREATE UNIQUE INDEX habit_completion_habit_day ON habit_completion(id, habit_id, day);"
                     "CREATE UNIQUE INDEX prayer_sub_habit_completion_habit_day_type"
                     "  ON prayer_sub_habit_completion(habit_id, day, sub_habit_type);"
                     "PRAGMA user_version = 2;");
         }},
        {"a store damaged inside a table's pages",
         [](const QString& path) {
             {
                 // A real store writes this file, so the schema, indexes and version are right and
                 // only the damage done below can make it unusable.
                 auto store = HabitStore::open(QFileInfo(path).absolutePath());
                 ASSERT_TRUE(store);
                 ASSERT_TRUE(store->saveSelectedHabit(selected(QStringLiteral("read"))));
                 ASSERT_TRUE(store->transaction([&] {
                     // Both ends are included, which makes 2001 rows, written in one transaction.
                     for (QDate day = today.addDays(-2000); day <= today; day = day.addDays(1)) {
                         if (!store->setCompletion(QStringLiteral("read"), day, true))
                             return false;
                     }
                     return true;
                 }));
             }
             int root = 0;
             int pageSize = 0;
             {
                 RawFile raw(path);
                 root = raw.number("SELECT rootpage FROM sqlite_master WHERE name = 'habit_completion';");
                 pageSize = raw.number("PRAGMA page_size;");
             }
             // Page 1 holds SQLite's own schema table, so a root above 1 is certain to be another
             // page. The check also stops the case when the query failed and gave -1.
             ASSERT_GT(root, 1);
             // A log left beside the file could hold a good copy of the page and hide the damage.
             ASSERT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
             // The table's first page loses its header: the schema and the version still read well.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // SQLite numbers pages from 1, so page 5 with 4096-byte pages starts at byte 16384.
             ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
             // Covers the page header, whose first byte names the kind of page. 0x7f is none of
             // the kinds SQLite knows, so reading the table fails while the schema on page 1 is
             // untouched.
             file.write(QByteArray(12, char(0x7f)));
         }},
        {"tables of another shape",
         [](const QString& path) {
             RawFile raw(path);
             // The version says newest, so no migration would run, but the columns differ and the
             // other tables are absent.
             raw.run("CREATE TABLE selected_habit (habit_id TEXT, colour TEXT); PRAGMA user_version = 2;");
         }},
        {"a table of the same name that is not the store's",
         [](const QString& path) {
             RawFile raw(path);
             // The version stays at SQLite's default of 0, as in a new file, yet one of the names
             // the store needs is already taken.
             raw.run("CREATE TABLE habit_completion (something TEXT);");
         }},
    };
    for (const UnusableFile& unusable : cases) {
        SCOPED_TRACE(unusable.name);
        HabitStore::erase(folder());
        // Erasing leaves files that are not the store's live ones, so the whole folder goes as
        // well. A file set aside by the previous case would otherwise be found by damagedFiles()
        // in this one.
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        unusable.make(file());
        QFile original(file());
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // Read before the store opens, since opening moves the file away. The copy set aside is
        // compared with these bytes.
        const QByteArray originalBytes = original.readAll();
        original.close();

        // Started only after the file was made, because one case opens a store of its own while
        // making it. The single line expected below must come from this opening.
        LogCapture log("default", false);
        auto store = HabitStore::open(folder());
        const QList<LogCapture::Line> lines = log.lines();
        log.finish();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->schemaVersion(), HabitStore::currentSchemaVersion());
        bool ok = false;
        EXPECT_TRUE(store->selectedHabits(&ok).isEmpty());
        EXPECT_TRUE(ok);
        // The fresh store has to take writes, not just open.
        EXPECT_TRUE(store->setCompletion(QStringLiteral("read"), today, true));

        const QStringList aside = damagedFiles();
        ASSERT_FALSE(aside.isEmpty());
        // The name ends in a UTC stamp of eight digits, T, six digits and Z. The anchors make sure
        // that this is the database and not one of its companions.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^habits\\.sqlite\\.damaged-\\d{8}T\\d{6}Z$"))
                        .match(aside.first())
                        .hasMatch())
            << aside.first().toStdString();
        // The log moves under the same new name, so that it stays with its database and is not
        // applied to the fresh one.
        if (unusable.withLog) {
            EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath(aside.first() + QStringLiteral("-wal"))));
        }
        QFile moved(QDir(folder()).filePath(aside.first()));
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(moved.readAll() == originalBytes) << "the file set aside is not the file as it was";
        // One warning for each file set aside, and it must name that file so that the user can
        // find it.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first().type, QtWarningMsg);
        EXPECT_TRUE(lines.first().message.contains(aside.first())) << lines.first().message.toStdString();
    }
}

TEST_F(HabitStoreTest, AStoreOfANewerVersionIsLeftAsItIsAndNotOpened)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    {
        RawFile raw(file());
        ASSERT_EQ(raw.run(firstSchema), SQLITE_OK);
        // Everything but the version fits the first schema, so the version number alone has to
        // make the store refuse the file.
        ASSERT_EQ(raw.run("INSERT INTO selected_habit(habit_id, category_id, is_prayer, date_added)"
                          " VALUES('read', 'mind', 0, 0);"
                          "INSERT INTO habit_completion(habit_id, day, is_completed) VALUES('read', '2026-12-15', 1);"
                          "PRAGMA user_version = 7;"),
                  SQLITE_OK);
    }
    QFile original(file());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray originalBytes = original.readAll();
    original.close();

    // Opened twice, as by an older version started again: each time refused, the file untouched.
    for (int attempt = 0; attempt < 2; ++attempt) {
        LogCapture log("default", false);
        EXPECT_FALSE(HabitStore::open(folder()));
        const QList<LogCapture::Line> lines = log.lines();
        log.finish();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first().type, QtWarningMsg);
        EXPECT_TRUE(lines.first().message.contains(QStringLiteral("newer version"))) << lines.first().message.toStdString();
        // A newer store is not a damaged one: it may be neither renamed nor replaced.
        EXPECT_TRUE(damagedFiles().isEmpty());
        QFile kept(file());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Even switching the file to a write-ahead log would change its header, so the version has
        // to be checked before anything is written.
        EXPECT_TRUE(kept.readAll() == originalBytes) << "the newer store was changed";
    }

    // The newer version finds its habits where it left them.
    RawFile raw(file());
    EXPECT_EQ(raw.number("PRAGMA user_version;"), 7);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM habit_completion;"), 1);
}

TEST_F(HabitStoreTest, AStoreLockedByAnotherProgramIsLeftAlone)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    // This connection must live to the end of the test, since the lock taken next lasts only as
    // long as its transaction.
    RawFile other(file());
    ASSERT_EQ(other.run(firstSchema), SQLITE_OK);
    // The transaction is left open on purpose. With the default rollback journal an exclusive lock
    // keeps out readers too, so the store cannot even read the version.
    ASSERT_EQ(other.run("INSERT INTO selected_habit(habit_id, category_id, is_prayer, date_added)"
                        " VALUES('read', 'mind', 0, 0); BEGIN EXCLUSIVE;"),
              SQLITE_OK);
    {
        LogCapture log("default", false);
        EXPECT_FALSE(HabitStore::open(folder()));
        EXPECT_EQ(log.lines().size(), 1);
    }
    // A busy file must not be mistaken for a broken one, or a lock held for a moment would cost
    // the user the habits in it.
    EXPECT_TRUE(damagedFiles().isEmpty());
    ASSERT_EQ(other.run("COMMIT;"), SQLITE_OK);
    // With the lock gone the same file opens, is migrated from version 1 and still has its habit.
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->selectedHabits().size(), 1);
}

TEST_F(HabitStoreTest, NoFolderNoStore)
{
    // A file stands where the folder should be made.
    writeBytes(m_dir.filePath(QStringLiteral("data")), "a file");
    LogCapture log("default", false);
    EXPECT_FALSE(HabitStore::open(folder()));
    EXPECT_EQ(log.lines().size(), 1);
    // Without a store the progress is none of none, so callers can pass a null pointer.
    EXPECT_EQ(todayHabitProgress(nullptr, today), std::make_pair(0, 0));
}

TEST_F(HabitStoreTest, TheWipeRemovesTheFileAndItsCompanions)
{
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->saveSelectedHabit(selected(QStringLiteral("read"))));
    ASSERT_TRUE(store->setCompletion(QStringLiteral("read"), today, true));
    // Erasing works on the folder, not on the open store, so the connection is closed first.
    store.reset();
    // The store writes ahead and does not leave a rollback journal itself, so one is planted to
    // see that it is removed too.
    writeBytes(file() + QStringLiteral("-journal"), "left by a crash");
    writeBytes(QDir(folder()).filePath(QStringLiteral("other.txt")), "not the store's");

    EXPECT_TRUE(HabitStore::erase(folder()));
    // The empty suffix stands for the database file itself.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFileInfo::exists(file() + QLatin1String(suffix))) << suffix;
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("other.txt"))));
    // Removing nothing counts as success, so a wipe can be repeated.
    EXPECT_TRUE(HabitStore::erase(folder())); // nothing left to remove

    store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->selectedHabits().isEmpty());
    EXPECT_EQ(todayHabitProgress(store.get(), today), std::make_pair(0, 0));
}

TEST_F(HabitStoreTest, TodaysProgressCountsTrackedHabitsDoneToday)
{
    // The cases below need five ids here: they use indexes 0 and 3 and expect totals of five.
    const QStringList prayers = HabitIds::prayerHabitIds();
    struct Case {
        const char* name;
        std::function<void(HabitStore&)> fill;
        // First the number done today, then the number of tracked habits.
        std::pair<int, int> expected;
    };
    const QList<Case> cases = {
        {"an empty store", [](HabitStore&) {}, {0, 0}},
        {"two of five prayers done",
         [&](HabitStore& store) {
             for (const QString& id : prayers)
                 store.saveSelectedHabit(selected(id, QStringLiteral("prayers")));
             store.setCompletion(prayers[0], today, true);
             store.setCompletion(prayers[3], today, true);
         },
         {2, 5}},
        {"yesterday's, today's undone and an untracked habit's rows count for nothing",
         [&](HabitStore& store) {
             store.saveSelectedHabit(selected(QStringLiteral("read")));
             store.saveSelectedHabit(selected(QStringLiteral("walk")));
             store.setCompletion(QStringLiteral("read"), today.addDays(-1), true);
             store.setCompletion(QStringLiteral("walk"), today, false);
             store.setCompletion(QStringLiteral("removed_habit"), today, true);
         },
         {0, 2}},
        {"never six of five",
         [&](HabitStore& store) {
             // Six rows are done today, but the sixth belongs to a habit that is not selected.
             // Counting rows without matching them to the selected habits would give six of five.
             for (const QString& id : prayers) {
                 store.saveSelectedHabit(selected(id, QStringLiteral("prayers")));
                 store.setCompletion(id, today, true);
             }
             store.setCompletion(QStringLiteral("custom_gone"), today, true);
         },
         {5, 5}},
        {"a habit done tomorrow is not done today",
         [&](HabitStore& store) {
             store.saveSelectedHabit(selected(QStringLiteral("read")));
             // Only rows for the very day count, so a later day is left out just as an earlier one
             // is.
             store.setCompletion(QStringLiteral("read"), today.addDays(1), true);
         },
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the rows of the previous case. Its store was already closed at the end of that
        // pass of the loop.
        HabitStore::erase(folder());
        auto store = open();
        ASSERT_TRUE(store);
        c.fill(*store);
        EXPECT_EQ(todayHabitProgress(store.get(), today), c.expected);
    }
}

} // namespace
