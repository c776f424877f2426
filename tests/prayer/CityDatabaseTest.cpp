#include "prayer/CityDatabase.h"
#include "prayer/CityMatchScore.h"
#include "prayer/CityReverseGeocoder.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

QJsonObject city(qint64 id, const QString& name, double lt = 1, double ln = 2)
{
    return QJsonObject{{"id", id}, {"nm", name}, {"lt", lt}, {"ln", ln}};
}

QJsonObject country(qint64 id, const QString& name, const QJsonArray& cities, const QJsonValue& emoji = QJsonValue())
{
    QJsonObject object{{"id", id}, {"nm", name}, {"cp", name + QStringLiteral(" Capital")}, {"lt", 10.5}, {"ln", 20.25},
                       {"cities", cities}};
    if (!emoji.isUndefined())
        object.insert("emoji", emoji);
    return object;
}

// Three countries; the third holds whatever city the test gives it.
QJsonArray threeCountries(const QJsonObject& thirdCountrysCity)
{
    return QJsonArray{
        country(586, QStringLiteral("Pakistan"),
                QJsonArray{city(1, QStringLiteral("Lahore"), 31.558, 74.35071), city(2, QStringLiteral("Karachi"))},
                QString::fromUtf8("🇵🇰")),
        country(682, QStringLiteral("Saudi Arabia"), QJsonArray{city(3, QStringLiteral("Mecca"))}, QString::fromUtf8("🇸🇦")),
        country(900, QStringLiteral("Kosovo"), QJsonArray{city(4, QStringLiteral("Pristina")), thirdCountrysCity}),
    };
}

qint64 rowCount(const QString& databasePath, const char* table)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table;
    qint64 count = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

void runSql(const QString& databasePath, const char* script)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, script, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

class CityDatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString databasePath = folder.filePath(QStringLiteral("Support/VeskRuzav/cities.sqlite"));
    QString seedPath = folder.filePath(QStringLiteral("countries+cities.json"));

    void writeSeed(const QJsonArray& seed) { writeSeedBytes(QJsonDocument(seed).toJson(QJsonDocument::Compact)); }
    void writeSeedBytes(const QByteArray& bytes)
    {
        QFile file(seedPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    CityDatabase::Environment environment(bool withSeed = true) const
    {
        return {databasePath, withSeed ? std::optional<QString>(seedPath) : std::nullopt};
    }
    static int openError(const CityDatabase::Environment& environment)
    {
        try {
            CityDatabase::open(environment);
        } catch (const CityDatabaseError& error) {
            return error.domain() == QLatin1String("CityDatabase") ? error.code() : -1;
        }
        return 0;
    }
};

TEST_F(CityDatabaseTest, SeedsOnceAndFindsCitiesWithTheirCountries)
{
    writeSeed(threeCountries(city(5, QStringLiteral("Prizren"))));
    auto database = CityDatabase::open(environment());
    const QList<CitySearchResult> lahore = database->search(QStringLiteral("  lahore\n"));
    ASSERT_EQ(lahore.size(), 1);
    EXPECT_EQ(lahore[0], (CitySearchResult{1, QStringLiteral("Lahore"), QStringLiteral("Pakistan"),
                                           QString::fromUtf8("🇵🇰"), 31.558, 74.35071}));
    EXPECT_EQ(lahore[0].countryCode(), QStringLiteral("PK"));
    // A country without a flag: no emoji and no code.
    const QList<CitySearchResult> prizren = database->search(QStringLiteral("prizren"));
    ASSERT_EQ(prizren.size(), 1);
    EXPECT_EQ(prizren[0].countryEmoji, std::nullopt);
    EXPECT_EQ(prizren[0].countryCode(), std::nullopt);
    // A country's name lists its cities: those starting with the text first, then by name.
    const QList<CitySearchResult> pakistan = database->search(QStringLiteral("pakistan"));
    ASSERT_EQ(pakistan.size(), 2);
    EXPECT_EQ(pakistan[0].cityName, QStringLiteral("Karachi"));
    EXPECT_EQ(pakistan[1].cityName, QStringLiteral("Lahore"));
    database.reset();

    // A populated file is used as it is, even with a malformed seed.
    writeSeedBytes("not json");
    database = CityDatabase::open(environment());
    EXPECT_EQ(database->search(QStringLiteral("mecca")).size(), 1);
}

TEST_F(CityDatabaseTest, ARepeatedIdKeepsTheFirstRow)
{
    writeSeed(QJsonArray{country(1, QStringLiteral("Alpha"), QJsonArray{city(7, QStringLiteral("First")), city(7, QStringLiteral("Second"))}),
                         country(1, QStringLiteral("Beta"), QJsonArray{})});
    auto database = CityDatabase::open(environment());
    EXPECT_EQ(database->search(QStringLiteral("first")).size(), 1);
    EXPECT_TRUE(database->search(QStringLiteral("second")).isEmpty());
    EXPECT_TRUE(database->search(QStringLiteral("beta")).isEmpty());
}

TEST_F(CityDatabaseTest, ASeedThatCannotBeDecodedWritesNothing)
{
    struct Fault {
        const char* what;
        QJsonObject city;
    };
    const QList<Fault> faults{
        {"no latitude", QJsonObject{{"id", 5}, {"nm", "Prizren"}, {"ln", 2}}},
        {"no name", QJsonObject{{"id", 5}, {"lt", 1}, {"ln", 2}}},
        {"a fractional id", QJsonObject{{"id", 5.5}, {"nm", "Prizren"}, {"lt", 1}, {"ln", 2}}},
        {"a name that is a number", QJsonObject{{"id", 5}, {"nm", 12}, {"lt", 1}, {"ln", 2}}},
    };
    for (const Fault& fault : faults) {
        QFile::remove(databasePath);
        writeSeed(threeCountries(fault.city));
        EXPECT_EQ(openError(environment()), -1) << fault.what;
        EXPECT_EQ(rowCount(databasePath, "country"), 0) << fault.what;
        EXPECT_EQ(rowCount(databasePath, "city"), 0) << fault.what;
    }
    // The next launch, with a good seed, seeds the empty file.
    writeSeed(threeCountries(city(5, QStringLiteral("Prizren"))));
    auto database = CityDatabase::open(environment());
    EXPECT_EQ(rowCount(databasePath, "city"), 5);
}

TEST_F(CityDatabaseTest, ASeedThatFailsAtAnInsertIsRolledBack)
{
    QDir().mkpath(QFileInfo(databasePath).absolutePath());
    // The file already has the tables, empty, and refuses the third country's second city.
    runSql(databasePath,
           "CREATE TABLE country (id INTEGER PRIMARY KEY, name TEXT NOT NULL, capital TEXT NOT NULL,"
           " latitude REAL NOT NULL, longitude REAL NOT NULL, emoji TEXT);"
           "CREATE TABLE city (id INTEGER PRIMARY KEY, name TEXT NOT NULL, latitude REAL NOT NULL,"
           " longitude REAL NOT NULL, country_id INTEGER NOT NULL);"
           "CREATE TRIGGER refuse BEFORE INSERT ON city WHEN NEW.id = 5 BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    writeSeed(threeCountries(city(5, QStringLiteral("Prizren"))));
    EXPECT_EQ(openError(environment()), 4);
    EXPECT_EQ(rowCount(databasePath, "country"), 0);
    EXPECT_EQ(rowCount(databasePath, "city"), 0);
}

TEST_F(CityDatabaseTest, AFailedOpenLeavesNoConnectionBehind)
{
    // The database's path is a folder: SQLite cannot open it.
    QDir().mkpath(databasePath);
    const sqlite3_int64 before = sqlite3_memory_used();
    EXPECT_EQ(openError(environment(false)), 1);
    EXPECT_EQ(sqlite3_memory_used(), before);
}

TEST_F(CityDatabaseTest, ADamagedOrForeignFileIsMadeAgainFromTheSeed)
{
    writeSeed(threeCountries(city(5, QStringLiteral("Prizren"))));
    QDir().mkpath(QFileInfo(databasePath).absolutePath());
    {
        QFile damaged(databasePath);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(8192, 'x'));
    }
    auto database = CityDatabase::open(environment());
    EXPECT_EQ(database->search(QStringLiteral("prizren")).size(), 1);
    database.reset();

    // A file whose city table lacks the search's columns.
    QFile::remove(databasePath);
    runSql(databasePath, "CREATE TABLE city (id INTEGER PRIMARY KEY, label TEXT);");
    database = CityDatabase::open(environment());
    EXPECT_EQ(database->search(QStringLiteral("mecca")).size(), 1);
}

TEST_F(CityDatabaseTest, AForeignFileWithoutASeedIsMadeAgainEmpty)
{
    // Without a seed the remade file is empty.
    QDir().mkpath(QFileInfo(databasePath).absolutePath());
    runSql(databasePath, "CREATE TABLE city (id INTEGER PRIMARY KEY, label TEXT);");
    auto database = CityDatabase::open(environment(false));
    EXPECT_TRUE(database->search(QStringLiteral("a")).isEmpty());
}

// While it lives, the default SQLite file system is one that tells when a connection sleeps, as it does
// while it waits for a lock another connection holds.
class SleepReportingVfs {
public:
    SleepReportingVfs()
    {
        system = sqlite3_vfs_find(nullptr);
        vfs = *system;
        vfs.zName = "sleep-reporting";
        vfs.pNext = nullptr;
        vfs.xSleep = &SleepReportingVfs::sleep;
        current = this;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~SleepReportingVfs()
    {
        sqlite3_vfs_register(system, 1);
        sqlite3_vfs_unregister(&vfs);
        current = nullptr;
    }
    // Waits until a connection sleeps or finish() is called; true when it slept.
    bool waitForSleepOrFinish()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return slept || finished; });
        return slept;
    }
    void finish()
    {
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        changed.notify_all();
    }

private:
    static int sleep(sqlite3_vfs*, int microseconds)
    {
        SleepReportingVfs* self = current;
        {
            std::lock_guard lock(self->mutex);
            self->slept = true;
        }
        self->changed.notify_all();
        return self->system->xSleep(self->system, microseconds);
    }

    static inline SleepReportingVfs* current = nullptr;
    sqlite3_vfs* system = nullptr;
    sqlite3_vfs vfs{};
    std::mutex mutex;
    std::condition_variable changed;
    bool slept = false;
    bool finished = false;
};

TEST_F(CityDatabaseTest, ABusyFileIsWaitedForAndKept)
{
    writeSeed(threeCountries(city(5, QStringLiteral("Prizren"))));
    CityDatabase::open(environment()).reset();
    // A row the seed does not hold: it is gone if the file is made again.
    runSql(databasePath, "INSERT INTO city(id, name, latitude, longitude, country_id) VALUES(99, 'Marker', 1, 2, 900);");

    // Another connection (another instance of the application) holds the file locked.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &holder, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    SleepReportingVfs vfs;
    std::unique_ptr<CityDatabase> database;
    std::thread opening([&] {
        try {
            database = CityDatabase::open(environment());
        } catch (const CityDatabaseError&) {
        }
        vfs.finish();
    });
    EXPECT_TRUE(vfs.waitForSleepOrFinish());
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    opening.join();

    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->search(QStringLiteral("marker")).size(), 1);
    database.reset();

    // Still locked when the wait is over: the opening fails as busy and the file is kept.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &holder, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    CityDatabase::Environment impatient = environment();
    impatient.busyTimeout = 0ms;
    bool busy = false;
    try {
        CityDatabase::open(impatient);
    } catch (const CityDatabaseError& error) {
        busy = error.isBusy();
    }
    EXPECT_TRUE(busy);
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(CityDatabase::open(environment())->search(QStringLiteral("marker")).size(), 1);
}

TEST_F(CityDatabaseTest, AFileSeededWithoutZonesIsSeededAgainOnce)
{
    QDir().mkpath(QFileInfo(databasePath).absolutePath());
    const char* earlierFile =
        "CREATE TABLE country (id INTEGER PRIMARY KEY, name TEXT NOT NULL, capital TEXT NOT NULL,"
        " latitude REAL NOT NULL, longitude REAL NOT NULL, emoji TEXT);"
        "CREATE TABLE city (id INTEGER PRIMARY KEY, name TEXT NOT NULL, latitude REAL NOT NULL,"
        " longitude REAL NOT NULL, country_id INTEGER NOT NULL);"
        "INSERT INTO country VALUES(586, 'Pakistan', 'Islamabad', 33.7, 73.0, NULL);"
        "INSERT INTO city VALUES(1, 'Lahore', 31.558, 74.35071, 586), (77, 'Oldtown', 1, 2, 586);";
    QJsonObject zoned = city(1, QStringLiteral("Lahore"), 31.558, 74.35071);
    zoned.insert("tz", "Asia/Karachi");
    writeSeed(QJsonArray{country(586, QStringLiteral("Pakistan"), QJsonArray{zoned}, QString::fromUtf8("🇵🇰"))});

    // Without a seed, or with one that cannot be read, the earlier rows serve as they are.
    runSql(databasePath, earlierFile);
    EXPECT_EQ(CityDatabase::open(environment(false))->search(QStringLiteral("oldtown")).size(), 1);
    const QByteArray seed = [&] {
        QFile file(seedPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    writeSeedBytes("not json");
    EXPECT_EQ(CityDatabase::open(environment())->search(QStringLiteral("oldtown")).size(), 1);

    // With the seed: its rows, with their zones, replace the earlier ones.
    writeSeedBytes(seed);
    auto database = CityDatabase::open(environment());
    EXPECT_TRUE(database->search(QStringLiteral("oldtown")).isEmpty());
    const QList<CitySearchResult> lahore = database->search(QStringLiteral("lahore"));
    ASSERT_EQ(lahore.size(), 1);
    EXPECT_EQ(lahore[0].timeZoneId, QStringLiteral("Asia/Karachi"));
    EXPECT_EQ(lahore[0].countryCode(), QStringLiteral("PK"));
    database.reset();

    // Once only: a later opening keeps the file.
    runSql(databasePath, "INSERT INTO city(id, name, latitude, longitude, country_id) VALUES(99, 'Marker', 1, 2, 586);");
    EXPECT_EQ(CityDatabase::open(environment())->search(QStringLiteral("marker")).size(), 1);
}

TEST_F(CityDatabaseTest, PercentUnderscoreAndBackslashStandForThemselves)
{
    // Sixty names before the ones that hold the characters: as wildcards, "_" and "%" would fill the
    // statement's 50 rows with names that then score nothing.
    QJsonArray cities;
    for (int i = 0; i < 60; ++i)
        cities.append(city(100 + i, QStringLiteral("Aa%1").arg(i, 2, 10, QLatin1Char('0'))));
    cities.append(city(1, QStringLiteral("Zz_under")));
    cities.append(city(2, QStringLiteral("Zz 100% town")));
    cities.append(city(3, QStringLiteral("Zz\\back")));
    writeSeed(QJsonArray{country(1, QStringLiteral("Land"), cities)});
    auto database = CityDatabase::open(environment());

    const auto names = [&](const QString& query) {
        QStringList out;
        for (const CitySearchResult& r : database->search(query))
            out.append(r.cityName);
        return out;
    };
    EXPECT_EQ(names(QStringLiteral("_")), QStringList{QStringLiteral("Zz_under")});
    EXPECT_EQ(names(QStringLiteral("%")), QStringList{QStringLiteral("Zz 100% town")});
    EXPECT_EQ(names(QStringLiteral("\\")), QStringList{QStringLiteral("Zz\\back")});
    EXPECT_EQ(names(QStringLiteral("z_u")), QStringList{QStringLiteral("Zz_under")});
    EXPECT_TRUE(names(QStringLiteral("a_0")).isEmpty());
}

TEST_F(CityDatabaseTest, TheSharedSlotRetriesAFailedOpeningOncePerInterval)
{
    // The database's folder cannot be made while a file stands in its place.
    const QString blocker = folder.filePath(QStringLiteral("Support"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    writeSeed(threeCountries(city(5, QStringLiteral("Prizren"))));
    platform::ManualClock clock;
    CityDatabaseSlot slot(environment(), clock);
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(slot.openAttempts(), 1);
    QFile::remove(blocker);
    clock.advance(59s);
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(slot.openAttempts(), 1);
    clock.advance(1s);
    CityDatabase* database = slot.get();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(slot.openAttempts(), 2);
    EXPECT_EQ(slot.get(), database);
    EXPECT_EQ(database->search(QStringLiteral("karachi")).size(), 1);
}

// A slot outlives the clock that paced it (the platform's, gone with the application's services while a
// look-up on a worker thread still opens through the slot): once released, it paces by the system's.
TEST_F(CityDatabaseTest, ASlotWhoseClockWentAwayPacesByTheSystemsClock)
{
    const QString blocker = folder.filePath(QStringLiteral("Support"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto clock = std::make_unique<platform::ManualClock>();
    CityDatabaseSlot slot(environment(), *clock);
    EXPECT_EQ(slot.get(), nullptr);
    platform::ManualClock other;
    slot.releaseClock(other); // another clock: nothing changes
    slot.releaseClock(*clock);
    clock.reset();
    // Read on the system's clock, the last attempt is long ago: one more, and then paced again.
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(slot.openAttempts(), 2);
}

TEST_F(CityDatabaseTest, NearestFindsTheClosestCityAndPrefersTheFirstIdAtOneSpot)
{
    writeSeed(QJsonArray{country(1, QStringLiteral("Land"),
                                 QJsonArray{city(2000000007, QStringLiteral("Other name"), 10, 179.9),
                                            city(7, QStringLiteral("East"), 10, 179.9),
                                            city(8, QStringLiteral("West"), 10, -179.5),
                                            city(9, QStringLiteral("North"), 80, 0)})});
    auto database = CityDatabase::open(environment());
    // Across the date line.
    EXPECT_EQ(database->nearest(10, -179.95)->cityId, 7);
    EXPECT_EQ(database->nearest(10, -179.6)->cityId, 8);
    // Far from everything: still the closest.
    EXPECT_EQ(database->nearest(60, 0)->cityId, 9);
    EXPECT_EQ(database->nearest(std::nan(""), 0), std::nullopt);
}

// The application's seed.
class CityDatabaseSeedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        database = CityDatabase::open({folder->filePath(QStringLiteral("cities.sqlite")), QStringLiteral(VESK_CITY_SEED)}).release();
    }
    static void TearDownTestSuite()
    {
        delete database;
        delete folder;
    }
    static QTemporaryDir* folder;
    static CityDatabase* database;
};
QTemporaryDir* CityDatabaseSeedTest::folder = nullptr;
CityDatabase* CityDatabaseSeedTest::database = nullptr;

TEST_F(CityDatabaseSeedTest, TopResultsForWellKnownNames)
{
    struct Case {
        const char* query;
        const char* city;
        const char* country;
        double latitude;
    };
    const Case cases[] = {
        {"new york", "New York City", "United States", 40.71427},
        {"são paulo", "São Paulo", "Brazil", -23.5475},
        {"  lahore ", "Lahore", "Pakistan", 31.558},
        // An Arabic name finds its city.
        {"مكة", "مكة", "Saudi Arabia", 21.42664},
    };
    for (const Case& c : cases) {
        const QList<CitySearchResult> results = database->search(QString::fromUtf8(c.query));
        ASSERT_FALSE(results.isEmpty()) << c.query;
        EXPECT_EQ(results[0].cityName, QString::fromUtf8(c.city)) << c.query;
        EXPECT_EQ(results[0].countryName, QString::fromUtf8(c.country)) << c.query;
        EXPECT_NEAR(results[0].latitude, c.latitude, 1e-6) << c.query;
    }
    // Two cities are called Mecca; both come first, the holy city among them.
    const QList<CitySearchResult> mecca = database->search(QStringLiteral("mecca"));
    ASSERT_GE(mecca.size(), 2);
    EXPECT_EQ(mecca[0].cityName, QStringLiteral("Mecca"));
    EXPECT_EQ(mecca[1].cityName, QStringLiteral("Mecca"));
    EXPECT_TRUE(mecca[0].countryCode() == QStringLiteral("SA") || mecca[1].countryCode() == QStringLiteral("SA"));
}

TEST_F(CityDatabaseSeedTest, BlanksFindNothingWithoutTouchingTheDatabase)
{
    const int runs = database->searchRuns();
    EXPECT_TRUE(database->search(QStringLiteral(" \t\n\u2003 ")).isEmpty());
    EXPECT_EQ(database->searchRuns(), runs);
    EXPECT_TRUE(database->search(QStringLiteral("_")).isEmpty());
    EXPECT_EQ(database->searchRuns(), runs + 1);
}

TEST_F(CityDatabaseSeedTest, ACountryNameListsFiftyOfItsCities)
{
    const QList<CitySearchResult> results = database->search(QStringLiteral("Pakistan"));
    EXPECT_EQ(results.size(), 50);
    for (const CitySearchResult& r : results) {
        EXPECT_EQ(r.countryName, QStringLiteral("Pakistan"));
        EXPECT_EQ(r.countryCode(), QStringLiteral("PK"));
    }
}

TEST_F(CityDatabaseSeedTest, NearestNamesTheCityOfAPosition)
{
    const std::optional<CitySearchResult> lahore = database->nearest(31.55, 74.34);
    ASSERT_TRUE(lahore);
    EXPECT_EQ(lahore->cityName, QStringLiteral("Lahore"));
    const std::optional<CitySearchResult> mecca = database->nearest(21.4225, 39.8262);
    ASSERT_TRUE(mecca);
    EXPECT_EQ(mecca->cityName, QStringLiteral("Mecca"));
}

// The cities a search gives when every keystroke runs SQL over the file: the rows whose name or country's
// name holds the text (A-Z in either case), those starting with it first, up to 50, then scored and ranked.
QList<qint64> searchedWithSql(const QString& path, const QString& text)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT city.id, city.name, country.name FROM city JOIN country ON city.country_id = country.id\n"
                       "WHERE city.name LIKE '%' || ?1 || '%' ESCAPE '\\' OR country.name LIKE '%' || ?1 || '%' ESCAPE '\\'\n"
                       "ORDER BY CASE WHEN city.name LIKE ?1 || '%' ESCAPE '\\' THEN 1 ELSE 2 END,\n"
                       "  CASE WHEN country.name LIKE ?1 || '%' ESCAPE '\\' THEN 1 ELSE 2 END, city.name ASC LIMIT 50;",
                       -1, &statement, nullptr);
    QString pattern = text.trimmed();
    for (const char* special : {"\\", "%", "_"})
        pattern.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
    const QByteArray bound = pattern.toUtf8();
    sqlite3_bind_text(statement, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
    QList<std::pair<qint64, float>> scored;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto column = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))); };
        const float score = std::max(cityMatchScore(text.trimmed(), column(1)), cityMatchScore(text.trimmed(), column(2)));
        if (score >= CityDatabase::minimumScore)
            scored.append({sqlite3_column_int64(statement, 0), score});
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QList<qint64> ids;
    for (const auto& [id, score] : scored) {
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

TEST_F(CityDatabaseSeedTest, FindsWhatTheStatementOverTheFileFinds)
{
    const char* texts[] = {"k", "ka", "Kar", "karachi", "n", "new y", "NEW YORK", "san", "san j", "st.", "e", "a",
                           "pakistan", "united", "saudi", "xyz", "o'", "_", "ال", "الر", "كراتشي", "مكة", "é", "ü",
                           "são", "Zürich", "-", " lahore ", "ja"};
    const QString path = folder->filePath(QStringLiteral("cities.sqlite"));
    for (const char* text : texts) {
        QList<qint64> ids;
        for (const CitySearchResult& r : database->search(QString::fromUtf8(text)))
            ids.append(r.cityId);
        EXPECT_EQ(ids, searchedWithSql(path, QString::fromUtf8(text))) << text;
    }
}

TEST_F(CityDatabaseSeedTest, APlaceInACountryOfSeveralZonesGetsItsOwnZone)
{
    struct Case {
        const char* city;
        const char* country;
        double latitude;
        double longitude;
        const char* zone;
    };
    const Case cases[] = {
        {"Dallas", "US", 32.78306, -96.80667, "America/Chicago"},
        {"Seattle", "US", 47.60621, -122.33207, "America/Los_Angeles"},
        {"El Paso", "US", 31.75872, -106.48693, "America/Denver"},
        {"Kazan", "RU", 55.78874, 49.12214, "Europe/Moscow"},
        {"Yekaterinburg", "RU", 56.8519, 60.6122, "Asia/Yekaterinburg"},
        {"Odessa", "UA", 46.47747, 30.73262, "Europe/Kiev"},
        {"Perth", "AU", -31.95224, 115.8614, "Australia/Perth"},
        {"Manaus", "BR", -3.10194, -60.025, "America/Manaus"},
    };
    for (const Case& c : cases) {
        // The city found by its name (among others of that name, in its country and place).
        const QList<CitySearchResult> found = database->search(QString::fromLatin1(c.city));
        const auto inCountry = std::find_if(found.begin(), found.end(), [&](const CitySearchResult& r) {
            return r.cityName == QLatin1String(c.city) && r.countryCode() == QLatin1String(c.country)
                && std::abs(r.latitude - c.latitude) < 1e-4 && std::abs(r.longitude - c.longitude) < 1e-4;
        });
        ASSERT_NE(inCountry, found.end()) << c.city;
        EXPECT_EQ(inCountry->timeZoneId, QString::fromLatin1(c.zone)) << c.city;
        // The place found at the city's own position.
        const auto place = CityReverseGeocoder::placemarks(database, c.latitude, c.longitude, QTimeZone::utc());
        ASSERT_TRUE(place && place->size() == 1) << c.city;
        EXPECT_EQ(place->at(0).timeZoneId, QString::fromLatin1(c.zone)) << c.city;
    }
}

} // namespace
