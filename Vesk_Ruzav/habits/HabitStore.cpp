/*
 * Keeps habits, done days, streaks and prayer ticks in one SQLite file. Opening decides the fate
 * of the file: it is used, migrated, left alone when it is newer or unavailable, or set aside for
 * a fresh one when it is damaged. Afterwards reads go through readRows and writes through a Query
 * over statements cached in the connection, and a failed write marks the running transaction so
 * that it is rolled back. The caches have no lock and the connection is opened without SQLite's
 * own mutex, so a store must not be used by two threads at once.
 */
#include "habits/HabitStore.h"

#include "platform/PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimeZone>
#include <QtGlobal>

#include <sqlite3.h>

#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The numbered schema steps. Step 1 is the first schema (completions and sub-habit ticks without a
// unique index, as the first version wrote them); step 2 folds the duplicate day rows that version could
// leave into one (a done row wins) and makes them unique. A new step is appended here, never edited.
constexpr const char* migration1 =
    "CREATE TABLE selected_habit (\n"
    "    id INTEGER PRIMARY KEY, habit_id TEXT NOT NULL, category_id TEXT NOT NULL,\n"
    "    is_prayer INTEGER NOT NULL, date_added INTEGER);\n"
    "CREATE UNIQUE INDEX selected_habit_habit_id ON selected_habit(habit_id);\n"
    "CREATE TABLE habit_completion (\n"
    "    id INTEGER PRIMARY KEY, habit_id TEXT NOT NULL, day TEXT NOT NULL, is_completed INTEGER NOT NULL);\n"
    "CREATE TABLE habit_streak (\n"
    "    id INTEGER PRIMARY KEY, habit_id TEXT NOT NULL, current_streak INTEGER NOT NULL,\n"
    "    best_streak INTEGER NOT NULL, last_completed_date TEXT);\n"
    "CREATE UNIQUE INDEX habit_streak_habit_id ON habit_streak(habit_id);\n"
    "CREATE TABLE custom_habit (\n"
    "    id INTEGER PRIMARY KEY, habit_id TEXT NOT NULL, name TEXT NOT NULL, color_name TEXT NOT NULL,\n"
    "    date_created INTEGER);\n"
    "CREATE UNIQUE INDEX custom_habit_habit_id ON custom_habit(habit_id);\n"
    "CREATE TABLE prayer_sub_habit_completion (\n"
    "    id INTEGER PRIMARY KEY, habit_id TEXT NOT NULL, day TEXT NOT NULL, sub_habit_type TEXT NOT NULL,\n"
    "    is_completed INTEGER NOT NULL);\n";

// The order of the statements matters: the updates must see the twins before the deletes remove
// them, and the unique indexes can be made only once no duplicates are left. Rows 1 (not done) and
// 5 (done) of the same habit and day end as row 1, done.
constexpr const char* migration2 =
    // The first row of each habit and day keeps its place and becomes done when any of its twins was.
    "UPDATE habit_completion SET is_completed = 1\n"
    "WHERE id IN (SELECT MIN(id) FROM habit_completion GROUP BY habit_id, day\n"
    "             HAVING MAX(is_completed <> 0) = 1);\n"
    "DELETE FROM habit_completion\n"
    "WHERE id NOT IN (SELECT MIN(id) FROM habit_completion GROUP BY habit_id, day);\n"
    "UPDATE prayer_sub_habit_completion SET is_completed = 1\n"
    "WHERE id IN (SELECT MIN(id) FROM prayer_sub_habit_completion GROUP BY habit_id, day, sub_habit_type\n"
    "             HAVING MAX(is_completed <> 0) = 1);\n"
    "DELETE FROM prayer_sub_habit_completion\n"
    "WHERE id NOT IN (SELECT MIN(id) FROM prayer_sub_habit_completion GROUP BY habit_id, day, sub_habit_type);\n"
    "CREATE UNIQUE INDEX habit_completion_habit_day ON habit_completion(habit_id, day);\n"
    "CREATE UNIQUE INDEX prayer_sub_habit_completion_habit_day_type\n"
    "    ON prayer_sub_habit_completion(habit_id, day, sub_habit_type);\n";

// The position is the version: migrations[n] takes a file from version n to n + 1, and the file's
// user_version says how many steps it has had.
constexpr const char* migrations[] = {migration1, migration2};
// Follows the array, two steps giving version 2, so appending a step also raises the version.
constexpr int latestVersion = int(std::size(migrations));

// The columns each table must have, in order, and the unique indexes the writes rely on.
struct TableShape {
    const char* table;
    QStringList columns;
};
// A schema step that adds or changes a column must change this list too; otherwise prepareSchema
// takes the file it has just migrated for a damaged one.
const QList<TableShape>& tableShapes()
{
    static const QList<TableShape> shapes = {
        {"selected_habit", {"id", "habit_id", "category_id", "is_prayer", "date_added"}},
        {"habit_completion", {"id", "habit_id", "day", "is_completed"}},
        {"habit_streak", {"id", "habit_id", "current_streak", "best_streak", "last_completed_date"}},
        {"custom_habit", {"id", "habit_id", "name", "color_name", "date_created"}},
        {"prayer_sub_habit_completion", {"id", "habit_id", "day", "sub_habit_type", "is_completed"}},
    };
    return shapes;
}
// Each must be unique over exactly these columns and for every row (no condition), or a day could count
// twice and the upserts would add rows instead of updating them.
struct UniqueIndex {
    const char* name;
    const char* table;
    QStringList columns;
};
// The upserts name these same columns in ON CONFLICT, which SQLite accepts only when such a unique
// index exists.
const QList<UniqueIndex>& uniqueIndexes()
{
    static const QList<UniqueIndex> indexes = {
        {"selected_habit_habit_id", "selected_habit", {"habit_id"}},
        {"habit_streak_habit_id", "habit_streak", {"habit_id"}},
        {"custom_habit_habit_id", "custom_habit", {"habit_id"}},
        {"habit_completion_habit_day", "habit_completion", {"habit_id", "day"}},
        {"prayer_sub_habit_completion_habit_day_type", "prayer_sub_habit_completion", {"habit_id", "day", "sub_habit_type"}},
    };
    return indexes;
}

// WAL lets readers in other connections (the home card's) see a consistent store while a write runs;
// NORMAL syncing is safe with WAL (a crash loses at most the last commits, never the file).
constexpr const char* connectionSettings =
    "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = OFF;";
// How long a statement waits for another connection's lock before it fails as busy. The calling
// thread is blocked for that time.
constexpr int busyTimeoutMs = 3000;

// The first two belong to write-ahead mode; the third belongs to the rollback journal, which a new
// file still uses while it is migrated, since write-ahead mode is turned on after that.
constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

// Statements.
constexpr const char* selectSelected =
    "SELECT habit_id, category_id, is_prayer, date_added FROM selected_habit ORDER BY id;";
constexpr const char* selectSelectedOne =
    "SELECT habit_id, category_id, is_prayer, date_added FROM selected_habit WHERE habit_id = ?1;";
// A conflict updates the row in place and keeps its id, so saving a habit again does not move it
// in the lists, which are ordered by id. A habit that is removed and saved again gets a new row.
constexpr const char* upsertSelected =
    "INSERT INTO selected_habit(habit_id, category_id, is_prayer, date_added) VALUES(?1, ?2, ?3, ?4)\n"
    "ON CONFLICT(habit_id) DO UPDATE SET category_id = excluded.category_id, is_prayer = excluded.is_prayer,\n"
    "    date_added = excluded.date_added;";
constexpr const char* deleteSelected = "DELETE FROM selected_habit WHERE habit_id = ?1;";

constexpr const char* selectCustom =
    "SELECT habit_id, name, color_name, date_created FROM custom_habit ORDER BY id;";
constexpr const char* selectCustomOne =
    "SELECT habit_id, name, color_name, date_created FROM custom_habit WHERE habit_id = ?1;";
constexpr const char* upsertCustom =
    "INSERT INTO custom_habit(habit_id, name, color_name, date_created) VALUES(?1, ?2, ?3, ?4)\n"
    "ON CONFLICT(habit_id) DO UPDATE SET name = excluded.name, color_name = excluded.color_name,\n"
    "    date_created = excluded.date_created;";
constexpr const char* deleteCustom = "DELETE FROM custom_habit WHERE habit_id = ?1;";

constexpr const char* selectCompletions = "SELECT habit_id, day, is_completed FROM habit_completion ORDER BY id;";
// Both ends belong to the range, so passing the same day twice reads that one day, as
// todayHabitProgress does.
constexpr const char* selectCompletionsBetween =
    "SELECT habit_id, day, is_completed FROM habit_completion WHERE day BETWEEN ?1 AND ?2 ORDER BY id;";
constexpr const char* selectCompletionsOf =
    "SELECT habit_id, day, is_completed FROM habit_completion WHERE habit_id = ?1 ORDER BY id;";
constexpr const char* selectCompletionOne =
    "SELECT habit_id, day, is_completed FROM habit_completion WHERE habit_id = ?1 AND day = ?2;";
// The conflict target is the pair of habit and day, so ticking and unticking a day keep changing
// one row.
constexpr const char* upsertCompletion =
    "INSERT INTO habit_completion(habit_id, day, is_completed) VALUES(?1, ?2, ?3)\n"
    "ON CONFLICT(habit_id, day) DO UPDATE SET is_completed = excluded.is_completed;";
constexpr const char* deleteCompletions = "DELETE FROM habit_completion WHERE habit_id = ?1;";

constexpr const char* selectStreaks =
    "SELECT habit_id, current_streak, best_streak, last_completed_date FROM habit_streak ORDER BY id;";
constexpr const char* selectStreakOne =
    "SELECT habit_id, current_streak, best_streak, last_completed_date FROM habit_streak WHERE habit_id = ?1;";
constexpr const char* upsertStreak =
    "INSERT INTO habit_streak(habit_id, current_streak, best_streak, last_completed_date) VALUES(?1, ?2, ?3, ?4)\n"
    "ON CONFLICT(habit_id) DO UPDATE SET current_streak = excluded.current_streak,\n"
    "    best_streak = excluded.best_streak, last_completed_date = excluded.last_completed_date;";
constexpr const char* deleteStreak = "DELETE FROM habit_streak WHERE habit_id = ?1;";

constexpr const char* selectSubHabits =
    "SELECT habit_id, day, sub_habit_type, is_completed FROM prayer_sub_habit_completion ORDER BY id;";
constexpr const char* selectSubHabitsBetween =
    "SELECT habit_id, day, sub_habit_type, is_completed FROM prayer_sub_habit_completion\n"
    "WHERE day BETWEEN ?1 AND ?2 ORDER BY id;";
constexpr const char* selectSubHabitsOf =
    "SELECT habit_id, day, sub_habit_type, is_completed FROM prayer_sub_habit_completion\n"
    "WHERE habit_id = ?1 AND day = ?2 ORDER BY id;";
constexpr const char* upsertSubHabit =
    "INSERT INTO prayer_sub_habit_completion(habit_id, day, sub_habit_type, is_completed) VALUES(?1, ?2, ?3, ?4)\n"
    "ON CONFLICT(habit_id, day, sub_habit_type) DO UPDATE SET is_completed = excluded.is_completed;";
constexpr const char* deleteSubHabits = "DELETE FROM prayer_sub_habit_completion WHERE habit_id = ?1 AND day = ?2;";

// Days are stored as "yyyy-MM-dd" (so that text order is day order); only years 1 to 9999 fit.
bool storableDay(QDate day) { return day.isValid() && day.year() >= 1 && day.year() <= 9999; }

// Expects a day that storableDay accepts: exactly ten characters are kept, so 7 March 2024 gives
// "2024-03-07", while a five-digit year would lose its last character.
QByteArray dayBytes(QDate day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year(), day.month(), day.day());
    return QByteArray(text, 10);
}

// Gives -1 as soon as a character is not a digit, which no real number here can be. The callers
// ask for at most four digits, so the value cannot overflow.
int digits(const unsigned char* text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The day of a stored "yyyy-MM-dd" text; invalid for anything else.
QDate parseDay(const unsigned char* text, int size)
{
    // The null and length tests come first, because the fixed positions read afterwards lie inside
    // the text only when it has ten bytes.
    if (!text || size != 10 || text[4] != '-' || text[7] != '-')
        return {};
    const int year = digits(text, 4), month = digits(text + 5, 2), day = digits(text + 8, 2);
    if (year < 1 || month < 0 || day < 0)
        return {};
    // Impossible days are left to QDate: "2023-02-29" has the right form and still gives an
    // invalid date.
    return QDate(year, month, day);
}

QString errorText(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Whether an error says the file is not a usable SQLite database (rather than busy, locked or unreadable
// for a passing reason, which must never cost the user their file).
bool isDamage(int code)
{
    // The low byte is the primary code, and extended codes add detail above it:
    // SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, which is SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Makes the store's file owner-only before SQLite creates it; SQLite gives its companions the bits of
// the database file.
bool createPrivateFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the call fail when the file exists, so an existing store is not touched here.
    // Creating the file with its mode in one step leaves no moment in which others could open it.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        // The new file is empty, which SQLite reads as a database of version 0, so a fresh store
        // goes through the same migrations as an old one.
        return true;
    }
    // A file that is already there is the usual case on every start after the first, and counts as
    // success.
    return errno == EEXIST;
}

} // namespace

namespace habit_store {

// The open connection with its cached statements.
struct Connection {
    QString path;
    // Null before a file is opened and after close; the reads and writes test it before they ask
    // for a statement.
    sqlite3* db = nullptr;
    // Set by HabitStore::open once the file has been accepted; 0 until then.
    int version = 0;
    int depth = 0;           // transaction() nesting
    bool failed = false;     // a write or an inner transaction failed inside the running transaction
    // Keyed by the address of the SQL text, not by its content, so statement() must be given the
    // constants above and not text built on the fly.
    mutable std::unordered_map<const char*, sqlite3_stmt*> statements;
    // The most rows each read statement gave, to reserve room for the next read.
    mutable std::unordered_map<const char*, qsizetype> sizeHints;
    // Habit ids read back share their text, so long reads allocate one string per habit, not per row.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // The transparent hash and std::equal_to<> let idText search with a string_view, so a hit
    // makes no std::string. Entries stay until the connection object is destroyed.
    mutable std::unordered_map<std::string, QString, TextHash, std::equal_to<>> idTexts;

    ~Connection() { close(); }

    // The statements go first, because sqlite3_close refuses a connection that still has some.
    // Calling this twice does no harm, since closing a null connection does nothing;
    // HabitStore::open relies on that when it closes a rejected file and later tries a fresh one.
    void close()
    {
        for (auto& [sql, statement] : statements)
            sqlite3_finalize(statement);
        statements.clear();
        sqlite3_close(db);
        db = nullptr;
    }

    // A cached prepared statement, reset and unbound; null when it cannot be prepared.
    sqlite3_stmt* statement(const char* sql) const
    {
        const auto found = statements.find(sql);
        if (found != statements.end())
            return found->second;
        sqlite3_stmt* prepared = nullptr;
        // The persistent flag tells SQLite that the statement will be kept for long, which suits
        // this cache.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
            sqlite3_finalize(prepared);
            // A failure is not cached, so the next call tries to prepare the statement again.
            return nullptr;
        }
        statements.emplace(sql, prepared);
        return prepared;
    }

    QString idText(sqlite3_stmt* statement, int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        if (!text)
            return {};
        // The length is asked for after the text, so it counts the UTF-8 bytes just returned.
        // Those bytes belong to SQLite and last only until the statement steps or resets, so a new
        // entry copies them.
        const std::string_view key(text, std::size_t(sqlite3_column_bytes(statement, column)));
        const auto found = idTexts.find(key);
        if (found != idTexts.end())
            return found->second;
        QString value = QString::fromUtf8(key.data(), qsizetype(key.size()));
        idTexts.emplace(std::string(key), value);
        return value;
    }

    int execute(const char* script) const
    {
        return sqlite3_exec(db, script, nullptr, nullptr, nullptr);
    }

    // Notes a failed write so that the transaction around it is rolled back.
    bool wrote(bool stored)
    {
        // Outside a transaction there is nothing else to undo, since a single failed statement
        // leaves no change behind, so no mark is made.
        if (!stored && depth > 0)
            failed = true;
        return stored;
    }
};

} // namespace habit_store

struct HabitStore::Private : habit_store::Connection {};

namespace {

using habit_store::Connection;

// Binds and runs one cached statement; resets it when done.
class Query {
public:
    Query(sqlite3_stmt* statement) : m_statement(statement) {}
    // The reset ends the read that a SELECT would otherwise hold open, and the cleared bindings
    // keep the values of one use out of the next. Since statements are cached, two Query objects
    // over the same SQL must not be alive at once.
    ~Query()
    {
        if (m_statement) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool valid() const { return m_statement; }
    sqlite3_stmt* get() const { return m_statement; }

    void bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local array is
        // gone before the statement runs.
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, QDate day)
    {
        const QByteArray text = dayBytes(day);
        sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    // An absent day and a day the text form cannot hold are both stored as NULL, which reads back
    // as no day.
    void bind(int index, const std::optional<QDate>& day)
    {
        if (day && storableDay(*day))
            bind(index, *day);
        else
            sqlite3_bind_null(m_statement, index);
    }
    // Stored as milliseconds since 1970 in UTC, so midnight UTC on 1 January 2024 is
    // 1704067200000. The zone of the value is not kept, and columnInstant gives it back in UTC. An
    // invalid instant becomes NULL.
    void bind(int index, const QDateTime& instant)
    {
        if (instant.isValid())
            sqlite3_bind_int64(m_statement, index, instant.toMSecsSinceEpoch());
        else
            sqlite3_bind_null(m_statement, index);
    }
    void bind(int index, qint64 number) { sqlite3_bind_int64(m_statement, index, number); }
    void bind(int index, bool flag) { sqlite3_bind_int(m_statement, index, flag ? 1 : 0); }

    // Runs a statement that returns no rows.
    bool run() { return m_statement && sqlite3_step(m_statement) == SQLITE_DONE; }

    // Steps to the next row; false at the end, and with *error set when the step failed.
    bool next(bool* error)
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            *error = true;
        return false;
    }

private:
    sqlite3_stmt* m_statement;
};

QString columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text)
        return {};
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// A NULL column gives a null pointer, which parseDay turns into an invalid day.
QDate columnDay(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return parseDay(text, sqlite3_column_bytes(statement, column));
}

QDateTime columnInstant(sqlite3_stmt* statement, int column)
{
    // NULL has to be asked for first: sqlite3_column_int64 reads it as 0, which would come back as
    // 1 January 1970.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return {};
    return QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(statement, column), QTimeZone::utc());
}

// Every nonzero number counts as set, the same rule by which migration2 folds duplicates.
bool columnFlag(sqlite3_stmt* statement, int column) { return sqlite3_column_int64(statement, column) != 0; }

// Reads every row of a statement into a list; `row` returns whether the row is kept (rows whose day
// text cannot be read stand for no day and are left out).
template <typename Row, typename Bind, typename Read>
QList<Row> readRows(const Connection& d, const char* sql, bool* ok, Bind bind, Read read)
{
    // Rows are reserved for as many as this read gave last time: a list of these rows copies them when it
    // grows, and room reserved but not filled costs nothing.
    QList<Row> rows;
    // References into an unordered_map stay valid when entries are added, so the hint can still be
    // written after the read.
    qsizetype& hint = d.sizeHints[sql];
    // A quarter more and sixteen spare rows: after a read of 100 rows the next reserves 100 + 25 +
    // 16 = 141, and a first read reserves 16.
    rows.reserve(hint + hint / 4 + 16);
    Query query(d.db ? d.statement(sql) : nullptr);
    // A store without a connection and a statement that cannot be prepared both count as a failed
    // read, not as an empty table.
    bool error = !query.valid();
    if (!error) {
        bind(query);
        while (query.next(&error)) {
            Row row;
            // A row that is left out is no error: the read goes on and *ok stays true.
            if (read(query.get(), row))
                rows.append(std::move(row));
        }
    }
    if (ok)
        *ok = !error;
    // Rows gathered before the failure are thrown away, so a caller does not take part of the
    // table for all of it.
    if (error)
        return {};
    // The hint only grows, so one short range does not shrink the room reserved for the next long
    // one.
    hint = std::max(hint, rows.size());
    return rows;
}

const auto noBinding = [](Query&) {};

bool readSelected(const Connection& d, sqlite3_stmt* s, SelectedHabit& row)
{
    row.habitId = d.idText(s, 0);
    row.categoryId = d.idText(s, 1);
    row.isPrayer = columnFlag(s, 2);
    row.dateAdded = columnInstant(s, 3);
    // Kept even without a readable date: dateAdded is then invalid and the habit still counts as
    // tracked.
    return true;
}

bool readCustom(const Connection& d, sqlite3_stmt* s, CustomHabit& row)
{
    row.habitId = d.idText(s, 0);
    // Names are free text that hardly repeats, so they bypass the table of shared ids, where they
    // would take room without saving any.
    row.name = columnText(s, 1);
    row.colorName = d.idText(s, 2);
    row.dateCreated = columnInstant(s, 3);
    return true;
}

bool readCompletion(const Connection& d, sqlite3_stmt* s, HabitCompletion& row)
{
    row.habitId = d.idText(s, 0);
    row.day = columnDay(s, 1);
    row.isCompleted = columnFlag(s, 2);
    // False makes readRows leave the row out of the list; the row itself stays in the table.
    return row.day.isValid();
}

bool readStreak(const Connection& d, sqlite3_stmt* s, HabitStreak& row)
{
    row.habitId = d.idText(s, 0);
    row.currentStreak = sqlite3_column_int64(s, 1);
    row.bestStreak = sqlite3_column_int64(s, 2);
    const QDate last = columnDay(s, 3);
    // A missing or unreadable last day does not cost the row: the two streak numbers are still
    // returned.
    row.lastCompletedDate = last.isValid() ? std::optional<QDate>(last) : std::nullopt;
    return true;
}

bool readSubHabit(const Connection& d, sqlite3_stmt* s, PrayerSubHabitCompletion& row)
{
    row.habitId = d.idText(s, 0);
    row.day = columnDay(s, 1);
    row.subHabitType = d.idText(s, 2);
    row.isCompleted = columnFlag(s, 3);
    return row.day.isValid();
}

// Used with queries on a unique key, which give one row at most. An empty list can also mean that
// the read failed.
template <typename Row>
std::optional<Row> firstOf(const QList<Row>& rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// Whether an opened file is a store this version can use; a damaged one is set aside, an unavailable one
// (locked, unreadable for now) left alone.
// A store of a newer version is left as it is (going back to this version and forward again keeps it).
enum class OpenFault { none, damaged, unavailable, newer };
// The reason is text for the log, filled when there is a fault; the version is set only when there
// is none.
struct OpenOutcome {
    OpenFault fault = OpenFault::none;
    QString reason;
    int version = 0;
};

// Gives -1 when no version could be read, but a file can carry a negative version too, so callers
// must look at *result first. A step without a row leaves *result different from SQLITE_OK and so
// counts as a failure.
int readUserVersion(sqlite3* db, int* result)
{
    sqlite3_stmt* statement = nullptr;
    *result = sqlite3_prepare_v2(db, "PRAGMA user_version;", -1, &statement, nullptr);
    int version = -1;
    if (*result == SQLITE_OK) {
        *result = sqlite3_step(statement);
        if (*result == SQLITE_ROW) {
            version = sqlite3_column_int(statement, 0);
            *result = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return version;
}

// Compares the column names and their order exactly, then the unique indexes, and stops at the
// first difference with its reason. It catches a file that carries a known version number but was
// laid out by something else.
bool hasExpectedShape(sqlite3* db, QString* reason)
{
    for (const TableShape& shape : tableShapes()) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = QByteArray("PRAGMA table_info(") + shape.table + ");";
        QStringList columns;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                columns.append(columnText(statement, 1));
        }
        sqlite3_finalize(statement);
        // A table that does not exist gives no rows, so its empty column list fails here as well.
        if (columns != shape.columns) {
            *reason = QStringLiteral("the table %1 is not as expected").arg(QLatin1String(shape.table));
            return false;
        }
    }
    for (const UniqueIndex& index : uniqueIndexes()) {
        sqlite3_stmt* statement = nullptr;
        bool unique = false;
        if (sqlite3_prepare_v2(db, "SELECT \"unique\", partial FROM pragma_index_list(?1) WHERE name = ?2;", -1,
                               &statement, nullptr)
            == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, index.table, -1, SQLITE_STATIC);
            sqlite3_bind_text(statement, 2, index.name, -1, SQLITE_STATIC);
            unique = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 1
                && sqlite3_column_int(statement, 1) == 0;
        }
        sqlite3_finalize(statement);
        statement = nullptr;
        QStringList columns;
        // Ordered by position within the index, so (day, habit_id) would not pass for (habit_id,
        // day). Skipped when the index has already failed, as the test below then rejects it
        // anyway.
        if (unique
            && sqlite3_prepare_v2(db, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno;", -1, &statement, nullptr)
                == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, index.name, -1, SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW)
                columns.append(columnText(statement, 0));
        }
        sqlite3_finalize(statement);
        if (!unique || columns != index.columns) {
            *reason = QStringLiteral("the index %1 is missing or not unique over %2")
                          .arg(QLatin1String(index.name), index.columns.join(QStringLiteral(", ")));
            return false;
        }
    }
    return true;
}

// Whether SQLite finds every page of the file sound (PRAGMA quick_check): a file damaged inside a
// table's pages opens and reads its schema well, and fails only when that table is used.
int checkIntegrity(sqlite3* db, QString* reason)
{
    sqlite3_stmt* statement = nullptr;
    // The 1 stops the check at the first problem, which is enough for a yes or no. The check reads
    // through the file, so opening takes longer as the store grows.
    int result = sqlite3_prepare_v2(db, "PRAGMA quick_check(1);", -1, &statement, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW) {
            const QString verdict = columnText(statement, 0);
            // Damage is reported as a row of text while the step itself succeeds, so anything but
            // "ok" is turned into an error code here for isDamage to recognise.
            result = verdict == QLatin1String("ok") ? SQLITE_OK : SQLITE_CORRUPT;
            if (result != SQLITE_OK)
                *reason = QStringLiteral("its integrity check failed: %1").arg(verdict);
        }
    }
    sqlite3_finalize(statement);
    // No reason yet means that the check did not come to a verdict, because the file was locked
    // for instance, so SQLite's own message is used.
    if (result != SQLITE_OK && reason->isEmpty())
        *reason = QStringLiteral("checking its integrity: %1").arg(errorText(db));
    return result;
}

// Brings the schema of an open connection to the newest version, one step per transaction.
OpenOutcome prepareSchema(sqlite3* db)
{
    OpenOutcome outcome;
    int result = SQLITE_OK;
    // Sorts an error into damaged or unavailable, which decides whether the file may be moved
    // aside. The message is that of the connection's latest call, so this must run before another
    // statement replaces it.
    auto fail = [&](int code, const QString& what) {
        outcome.fault = isDamage(code) ? OpenFault::damaged : OpenFault::unavailable;
        outcome.reason = QStringLiteral("%1: %2").arg(what, errorText(db));
        return outcome;
    };
    // Set before the first read, so that even the version query waits for another process that
    // holds the file.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    int version = readUserVersion(db, &result);
    if (result != SQLITE_OK)
        return fail(result, QStringLiteral("reading its version"));
    // Tested before the shape of the tables is looked at, so that a newer layout is not taken for
    // damage.
    if (version > latestVersion) {
        outcome.fault = OpenFault::newer;
        outcome.reason = QStringLiteral("it was written by a newer version of the application (store version %1, "
                                        "this one knows up to %2)")
                             .arg(version)
                             .arg(latestVersion);
        return outcome;
    }
    // The version is used as an index into migrations further down, and a negative one would reach
    // before its start.
    if (version < 0) {
        outcome.fault = OpenFault::damaged;
        outcome.reason = QStringLiteral("its version %1 is not one this store knows").arg(version);
        return outcome;
    }
    {
        QString reason;
        // Runs before the migrations, so that no step rewrites a file whose pages are already
        // broken.
        result = checkIntegrity(db, &reason);
        if (result != SQLITE_OK) {
            outcome.fault = isDamage(result) ? OpenFault::damaged : OpenFault::unavailable;
            outcome.reason = reason;
            return outcome;
        }
    }
    // A new file goes through both steps, a file of version 1 through the second only, and a
    // current file through none.
    while (version < latestVersion) {
        // IMMEDIATE takes the write lock at once, so the version read next cannot change before
        // this transaction ends.
        result = sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
        if (result != SQLITE_OK)
            return fail(result, QStringLiteral("starting migration %1").arg(version + 1));
        // Another process may have migrated the file while this one waited for the lock.
        const int seen = readUserVersion(db, &result);
        // If this process read version 0 and another brought the file to 2 while it waited,
        // running the first step again would fail on tables that exist. The transaction is dropped
        // and the loop goes on from version 2, which ends it.
        if (result == SQLITE_OK && seen != version) {
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
            if (seen > latestVersion) {
                outcome.fault = OpenFault::newer;
                outcome.reason = QStringLiteral("a newer version of the application took it over while opening "
                                                "(store version %1)")
                                     .arg(seen);
                return outcome;
            }
            if (seen < version) {
                outcome.fault = OpenFault::damaged;
                outcome.reason = QStringLiteral("its version changed to %1 while opening").arg(seen);
                return outcome;
            }
            version = seen;
            continue;
        }
        if (result == SQLITE_OK)
            result = sqlite3_exec(db, migrations[version], nullptr, nullptr, nullptr);
        if (result == SQLITE_OK) {
            const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(version + 1) + ';';
            result = sqlite3_exec(db, setVersion.constData(), nullptr, nullptr, nullptr);
        }
        if (result == SQLITE_OK)
            result = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        if (result != SQLITE_OK) {
            // The outcome is taken before the rollback, which would replace the connection's error
            // message.
            const OpenOutcome failed = fail(result, QStringLiteral("migration %1").arg(version + 1));
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
            // A step that fails on a file SQLite reads (tables of another program, say) means the file
            // is not a habit store of any version.
            if ((result & 0xff) == SQLITE_ERROR || (result & 0xff) == SQLITE_CONSTRAINT)
                outcome.fault = OpenFault::damaged;
            else
                outcome.fault = failed.fault;
            outcome.reason = failed.reason;
            return outcome;
        }
        ++version;
    }
    // Done for files that needed no step too, since another program's database can carry the same
    // version number.
    if (!hasExpectedShape(db, &outcome.reason)) {
        outcome.fault = OpenFault::damaged;
        return outcome;
    }
    // Set only once the file is known to be a habit store: a file set aside keeps the bytes it had.
    result = sqlite3_exec(db, connectionSettings, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        return fail(result, QStringLiteral("setting it up"));
    outcome.version = version;
    return outcome;
}

// The database file comes first, then the companions, which may not exist; a caller tests each
// one.
QStringList storeFiles(const QString& path)
{
    QStringList files{path};
    for (const char* suffix : companionSuffixes)
        files.append(path + QLatin1String(suffix));
    return files;
}

// Moves the file and its companions aside under one new name; the name of the moved file, or "".
QString setAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    // Two files set aside within one second would get the same name, so the second has "-2" added,
    // the third "-3", until a free name is found.
    for (int attempt = 2; QFileInfo::exists(target); ++attempt)
        target = path + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(attempt);
    // The database file moves first. When that fails nothing has been changed, and the empty
    // result makes open give up.
    if (QFileInfo::exists(path) && !QFile::rename(path, target))
        return {};
    for (const char* suffix : companionSuffixes) {
        const QString companion = path + QLatin1String(suffix);
        // A companion that cannot follow is removed: under its old name it would lie beside the
        // fresh store and be taken for that store's own log.
        if (QFileInfo::exists(companion) && !QFile::rename(companion, target + QLatin1String(suffix)))
            QFile::remove(companion);
    }
    return target;
}

// The schema version in the header of an SQLite file, read without SQLite (which would make the
// companions of a file in write-ahead mode beside it); nothing for a file that is not one.
std::optional<int> headerVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(100);
    // The length is given because the closing zero byte belongs to the signature, and a plain C
    // string would stop before it.
    static const QByteArray magic("SQLite format 3\0", 16);
    // A file made a moment ago is empty and ends here with no version, which lets open carry on.
    if (header.size() < 100 || !header.startsWith(magic))
        return std::nullopt;
    const auto byte = [&](int at) { return quint32(quint8(header[at])); };
    // The version is stored highest byte first at offset 60: the bytes 0, 0, 0, 2 give 2 and 0, 0,
    // 1, 0 give 256. Each byte passes through quint8 so that values above 127 are not
    // sign-extended.
    return int(byte(60) << 24 | byte(61) << 16 | byte(62) << 8 | byte(63));
}

sqlite3* openConnection(const QString& path, int* result)
{
    sqlite3* db = nullptr;
    *result = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (*result != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it has to be closed
        // all the same.
        sqlite3_close(db);
        return nullptr;
    }
    // From here on codes carry their detail in the upper bits, which is why isDamage and the
    // migration test look at the low byte only.
    sqlite3_extended_result_codes(db, 1);
    return db;
}

} // namespace

QString HabitStore::fileName() { return QStringLiteral("habits.sqlite"); }

int HabitStore::currentSchemaVersion() { return latestVersion; }

// Returns a store that is ready for use, or null when none can be used; each null is logged with
// its reason. The caller owns the store, and the files are closed when it is destroyed.
std::unique_ptr<HabitStore> HabitStore::open(const QString& folder, bool* keptForNewerVersion)
{
    // Cleared before anything can return, so a flag left from an earlier call does not survive, as
    // when HabitServices opens a store again after a wipe.
    if (keptForNewerVersion)
        *keptForNewerVersion = false;
    if (folder.isEmpty() || !platform::makePrivateFolder(folder)) {
        qWarning("Habit store: the folder %s cannot be made; habits are not kept.", qPrintable(folder));
        return nullptr;
    }
    const QString path = QDir(folder).filePath(fileName());
    std::unique_ptr<HabitStore> store(new HabitStore(path));
    // Two rounds at most: a damaged file is set aside and the second round makes a fresh one. A
    // fault in the second round gives up, so a folder that spoils every file does not fill with
    // set-aside copies.
    for (bool madeAfresh = false;; madeAfresh = true) {
        int result = SQLITE_OK;
        if (!createPrivateFile(path)) {
            qWarning("Habit store: %s cannot be created; habits are not kept.", qPrintable(path));
            return nullptr;
        }
        OpenOutcome outcome;
        // Looks at the header without opening the database, so a newer store gets no companions
        // and no change. The header can lag behind a version that is still only in the write-ahead
        // log, so prepareSchema compares again.
        if (const std::optional<int> version = headerVersion(path); version && *version > latestVersion) {
            qWarning("Habit store: %s is kept as it is and not used, since it was written by a newer version of the "
                     "application (store version %d, this one knows up to %d); habits are not kept until that "
                     "version runs again.",
                     qPrintable(path), *version, latestVersion);
            if (keptForNewerVersion)
                *keptForNewerVersion = true;
            return nullptr;
        }
        store->d->db = openConnection(path, &result);
        if (!store->d->db) {
            outcome.fault = isDamage(result) ? OpenFault::damaged : OpenFault::unavailable;
            // There is no connection left to ask for a message, so the text is looked up from the
            // code alone.
            outcome.reason = QString::fromUtf8(sqlite3_errstr(result));
        } else {
            outcome = prepareSchema(store->d->db);
        }
        if (outcome.fault == OpenFault::none) {
            store->d->version = outcome.version;
            return store;
        }
        if (store->d->db) {
            // SQLite removes the write-ahead log when its last connection closes; the log of a file that
            // is set aside goes with it.
            int keep = 1;
            sqlite3_file_control(store->d->db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
        }
        // Closed before the files are renamed, and the statement cache is emptied with it, so the
        // next round starts on a fresh connection.
        store->d->close();
        if (outcome.fault == OpenFault::newer) {
            qWarning("Habit store: %s is kept as it is and not used, since %s; habits are not kept until that "
                     "version runs again.",
                     qPrintable(path), qPrintable(outcome.reason));
            if (keptForNewerVersion)
                *keptForNewerVersion = true;
            return nullptr;
        }
        // An unavailable file is left where it is, so a later start can use it once the lock or
        // the fault has passed.
        if (outcome.fault == OpenFault::unavailable || madeAfresh) {
            qWarning("Habit store: %s cannot be opened (%s); habits are not kept.", qPrintable(path),
                     qPrintable(outcome.reason));
            return nullptr;
        }
        const QString movedTo = setAside(path);
        if (movedTo.isEmpty()) {
            qWarning("Habit store: %s is not a usable habit store (%s) and cannot be moved aside; habits are not kept.",
                     qPrintable(path), qPrintable(outcome.reason));
            return nullptr;
        }
        qWarning("Habit store: %s is not a usable habit store (%s); it was set aside as %s and a fresh store was made.",
                 qPrintable(path), qPrintable(outcome.reason), qPrintable(QFileInfo(movedTo).fileName()));
    }
}

// Goes on after a file that cannot be removed, so as much as possible is deleted, and returns
// false if one is left. Files that do not exist count as gone. The store on this folder must be
// closed first, as HabitServices::eraseKeptData does.
bool HabitStore::erase(const QString& folder)
{
    const QString path = QDir(folder).filePath(fileName());
    bool gone = true;
    for (const QString& file : storeFiles(path)) {
        if (QFileInfo::exists(file) && !QFile::remove(file))
            gone = false;
    }
    return gone;
}

// Only notes the path: open() sets the connection and the version afterwards.
HabitStore::HabitStore(QString path) : d(std::make_unique<Private>())
{
    d->path = std::move(path);
}

HabitStore::~HabitStore() = default;

QString HabitStore::path() const { return d->path; }

int HabitStore::schemaVersion() const { return d->version; }

// Commits only when the outermost work returns true and no write inside has failed. Nested calls
// join the running transaction and have no savepoint of their own, so an inner part cannot be
// undone alone.
bool HabitStore::transaction(const std::function<bool()>& work)
{
    if (!d->db)
        return false;
    if (d->depth > 0) {
        // Joins the running transaction: a failure inside rolls the whole of it back.
        ++d->depth;
        bool done = false;
        try {
            done = work();
        } catch (...) {
            // The depth is put back before the exception goes on; if the outer work catches it,
            // the mark still prevents the commit.
            --d->depth;
            d->failed = true;
            throw;
        }
        --d->depth;
        if (!done)
            d->failed = true;
        // True says only that nothing has failed so far: the outermost call decides whether the
        // changes are kept.
        return done && !d->failed;
    }
    // Waits for the write lock here, up to the busy timeout, rather than at the first write, so
    // the work does not start when the lock cannot be had.
    if (d->execute("BEGIN IMMEDIATE;") != SQLITE_OK)
        return false;
    d->depth = 1;
    d->failed = false;
    bool done = false;
    try {
        done = work();
    } catch (...) {
        // The counters are cleared before the exception leaves, so the store can start a new
        // transaction afterwards.
        d->depth = 0;
        d->failed = false;
        d->execute("ROLLBACK;");
        throw;
    }
    d->depth = 0;
    // Covers work that returns true although it ignored a write that returned false: the mark set
    // by wrote() still stops the commit.
    const bool commit = done && !d->failed;
    d->failed = false;
    if (commit && d->execute("COMMIT;") == SQLITE_OK)
        return true;
    // A failed COMMIT leaves the transaction open (busy readers, a full disk): it is rolled back too.
    if (!sqlite3_get_autocommit(d->db))
        d->execute("ROLLBACK;");
    return false;
}

// Selected habits.

QList<SelectedHabit> HabitStore::selectedHabits(bool* ok) const
{
    return readRows<SelectedHabit>(*d, selectSelected, ok, noBinding,
                                   [this](sqlite3_stmt* s, SelectedHabit& row) { return readSelected(*d, s, row); });
}

// An id that is not there and a read that failed both give nullopt; selectedHabits with its ok
// flag tells them apart.
std::optional<SelectedHabit> HabitStore::selectedHabit(const QString& habitId) const
{
    return firstOf(readRows<SelectedHabit>(
        *d, selectSelectedOne, nullptr, [&](Query& q) { q.bind(1, habitId); },
        [this](sqlite3_stmt* s, SelectedHabit& row) { return readSelected(*d, s, row); }));
}

bool HabitStore::saveSelectedHabit(const SelectedHabit& habit)
{
    // Without a connection the statement is null too, so both cases end in the same failed write
    // below.
    Query query(d->db ? d->statement(upsertSelected) : nullptr);
    if (!query.valid())
        return d->wrote(false);
    query.bind(1, habit.habitId);
    query.bind(2, habit.categoryId);
    query.bind(3, habit.isPrayer);
    query.bind(4, habit.dateAdded);
    return d->wrote(query.run());
}

// Removing an id that is not there succeeds, since the statement ends normally with no row
// deleted. Completions, streak and custom habit of the same id stay; each has its own call.
bool HabitStore::removeSelectedHabit(const QString& habitId)
{
    Query query(d->db ? d->statement(deleteSelected) : nullptr);
    if (!query.valid())
        return d->wrote(false);
    query.bind(1, habitId);
    return d->wrote(query.run());
}

// Custom habits.

QList<CustomHabit> HabitStore::customHabits(bool* ok) const
{
    return readRows<CustomHabit>(*d, selectCustom, ok, noBinding,
                                 [this](sqlite3_stmt* s, CustomHabit& row) { return readCustom(*d, s, row); });
}

std::optional<CustomHabit> HabitStore::customHabit(const QString& habitId) const
{
    return firstOf(readRows<CustomHabit>(
        *d, selectCustomOne, nullptr, [&](Query& q) { q.bind(1, habitId); },
        [this](sqlite3_stmt* s, CustomHabit& row) { return readCustom(*d, s, row); }));
}

// Writes the definition only. The reports show a custom habit when a selected row with the same id
// exists as well.
bool HabitStore::saveCustomHabit(const CustomHabit& habit)
{
    Query query(d->db ? d->statement(upsertCustom) : nullptr);
    if (!query.valid())
        return d->wrote(false);
    query.bind(1, habit.habitId);
    query.bind(2, habit.name);
    query.bind(3, habit.colorName);
    query.bind(4, habit.dateCreated);
    return d->wrote(query.run());
}

bool HabitStore::removeCustomHabit(const QString& habitId)
{
    Query query(d->db ? d->statement(deleteCustom) : nullptr);
    if (!query.valid())
        return d->wrote(false);
    query.bind(1, habitId);
    return d->wrote(query.run());
}

// Completions.

QList<HabitCompletion> HabitStore::completions(bool* ok) const
{
    return readRows<HabitCompletion>(*d, selectCompletions, ok, noBinding,
                                     [this](sqlite3_stmt* s, HabitCompletion& row) { return readCompletion(*d, s, row); });
}

QList<HabitCompletion> HabitStore::completionsBetween(QDate first, QDate last, bool* ok) const
{
    // A day outside the years 1 to 9999 has no text form to compare with, so no query runs: the
    // list is empty, and *ok says only whether a store is open.
    if (!storableDay(first) || !storableDay(last)) {
        if (ok)
            *ok = d->db != nullptr;
        return {};
    }
    return readRows<HabitCompletion>(
        *d, selectCompletionsBetween, ok,
        [&](Query& q) {
            q.bind(1, first);
            q.bind(2, last);
        },
        [this](sqlite3_stmt* s, HabitCompletion& row) { return readCompletion(*d, s, row); });
}

QList<HabitCompletion> HabitStore::completionsOf(const QString& habitId, bool* ok) const
{
    return readRows<HabitCompletion>(
        *d, selectCompletionsOf, ok, [&](Query& q) { q.bind(1, habitId); },
        [this](sqlite3_stmt* s, HabitCompletion& row) { return readCompletion(*d, s, row); });
}

// The habit and day are unique together, so there is one row at most. Nullopt means that the day
// was never written or could not be read; a day ticked and then unticked gives a row that is not
// completed.
std::optional<HabitCompletion> HabitStore::completion(const QString& habitId, QDate day) const
{
    if (!storableDay(day))
        return std::nullopt;
    return firstOf(readRows<HabitCompletion>(
        *d, selectCompletionOne, nullptr,
        [&](Query& q) {
            q.bind(1, habitId);
            q.bind(2, day);
        },
        [this](sqlite3_stmt* s, HabitCompletion& row) { return readCompletion(*d, s, row); }));
}

// Unticking writes false into the row and does not delete it, so readers must look at isCompleted
// and not merely at whether a row exists.
bool HabitStore::setCompletion(const QString& habitId, QDate day, bool isCompleted)
{
    // A day that cannot be stored gets no statement and so counts as a failed write, which also
    // rolls back a transaction around it.
    Query query(d->db && storableDay(day) ? d->statement(upsertCompletion) : nullptr);
    if (!query.valid())
        return d->wrote(false);
    query.bind(1, habitId);
    query.bind(2, day);
    query.bind(3, isCompleted);
    return d->wrote(query.run());
}

// Clears the habit's whole history, done and undone days alike.
bool HabitStore::removeCompletions(const QString& habitId)
{
    Query query(d->db ? d->statement(deleteCompletions) : nullptr);
    if (!query.valid())
        return d->wrote(false);
    query.bind(1, habitId);
    return d->wrote(query.run());
}

// Streaks.

QList<HabitStreak> HabitStore::streaks(bool* ok) const
{
    return readRows<HabitStreak>(*d, selectStreaks, ok, noBinding,
                                 [this](sqlite3_stmt* s, HabitStreak& row) { return readStreak(*d, s, row); });
}

std::optional<HabitStreak> HabitStore::streak(const QString& habitId) const
{
    return firstOf(readRows<HabitStreak>(
        *d, selectStreakOne, nullptr, [&](Query& q) { q.bind(1, habitId); },
        [this](sqlite3_stmt* s, HabitStreak& row) { return readStreak(*d, s, row); }));
}

// The numbers are stored as given and not checked against the completions, so a caller that
// changes both keeps them in step by doing so inside one transaction().
bool HabitStore::saveStreak(const HabitStreak& streak)
{
    Query query(d->db ? d->statement(upsertStreak) : nullptr);
    if (!query.valid())
        return d->wrote(false);
    query.bind(1, streak.habitId);
    query.bind(2, streak.currentStreak);
    query.bind(3, streak.bestStreak);
    query.bind(4, streak.lastCompletedDate);
    return d->wrote(query.run());
}

bool HabitStore::removeStreak(const QString& habitId)
{
    Query query(d->db ? d->statement(deleteStreak) : nullptr);
    if (!query.valid())
        return d->wrote(false);
    query.bind(1, habitId);
    return d->wrote(query.run());
}

// Prayer sub-habit ticks.

QList<PrayerSubHabitCompletion> HabitStore::subHabitCompletions(bool* ok) const
{
    return readRows<PrayerSubHabitCompletion>(
        *d, selectSubHabits, ok, noBinding,
        [this](sqlite3_stmt* s, PrayerSubHabitCompletion& row) { return readSubHabit(*d, s, row); });
}

QList<PrayerSubHabitCompletion> HabitStore::subHabitCompletionsBetween(QDate first, QDate last, bool* ok) const
{
    if (!storableDay(first) || !storableDay(last)) {
        if (ok)
            *ok = d->db != nullptr;
        return {};
    }
    return readRows<PrayerSubHabitCompletion>(
        *d, selectSubHabitsBetween, ok,
        [&](Query& q) {
            q.bind(1, first);
            q.bind(2, last);
        },
        [this](sqlite3_stmt* s, PrayerSubHabitCompletion& row) { return readSubHabit(*d, s, row); });
}

// The rows come in the order in which the types were first written for that day, since later ticks
// keep the row's id.
QList<PrayerSubHabitCompletion> HabitStore::subHabitCompletionsOf(const QString& habitId, QDate day, bool* ok) const
{
    if (!storableDay(day)) {
        if (ok)
            *ok = d->db != nullptr;
        return {};
    }
    return readRows<PrayerSubHabitCompletion>(
        *d, selectSubHabitsOf, ok,
        [&](Query& q) {
            q.bind(1, habitId);
            q.bind(2, day);
        },
        [this](sqlite3_stmt* s, PrayerSubHabitCompletion& row) { return readSubHabit(*d, s, row); });
}

// The type is part of the key: two types ticked for one habit on one day are two rows, and each is
// switched without touching the other.
bool HabitStore::setSubHabitCompletion(const QString& habitId, QDate day, const QString& subHabitType, bool isCompleted)
{
    Query query(d->db && storableDay(day) ? d->statement(upsertSubHabit) : nullptr);
    if (!query.valid())
        return d->wrote(false);
    query.bind(1, habitId);
    query.bind(2, day);
    query.bind(3, subHabitType);
    query.bind(4, isCompleted);
    return d->wrote(query.run());
}

// Limited to one day of one habit, unlike removeCompletions, which takes every day.
bool HabitStore::removeSubHabitCompletions(const QString& habitId, QDate day)
{
    Query query(d->db && storableDay(day) ? d->statement(deleteSubHabits) : nullptr);
    if (!query.valid())
        return d->wrote(false);
    query.bind(1, habitId);
    query.bind(2, day);
    return d->wrote(query.run());
}

// Gives {0, 0} without a store or when one of the two reads fails, so a read error looks the same
// as tracking nothing.
std::pair<int, int> todayHabitProgress(const HabitStore* store, QDate today)
{
    if (!store)
        return {0, 0};
    bool selectedOk = false;
    bool completionsOk = false;
    const QList<SelectedHabit> tracked = store->selectedHabits(&selectedOk);
    const QList<HabitCompletion> done = store->completionsBetween(today, today, &completionsOk);
    // Both reads must succeed: with the completions missing, the result would claim that none of
    // the tracked habits is done.
    if (!selectedOk || !completionsOk)
        return {0, 0};
    QSet<QString> doneToday;
    for (const HabitCompletion& completion : done) {
        if (completion.isCompleted)
            doneToday.insert(completion.habitId);
    }
    int completed = 0;
    // Counts over the tracked habits, so done rows of a habit that is no longer tracked do not
    // matter: with three tracked and done rows for two of them and one other, the result is {2,
    // 3}, and completed cannot exceed the total.
    for (const SelectedHabit& habit : tracked) {
        if (doneToday.contains(habit.habitId))
            ++completed;
    }
    return {completed, int(tracked.size())};
}
