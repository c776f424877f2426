#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {
class Clock;
class Paths;
} // namespace platform

// One city found by the city search.
struct CitySearchResult {
    qint64 cityId = 0;
    QString cityName;
    QString countryName;
    // The country's flag; absent when the country has none.
    std::optional<QString> countryEmoji;
    double latitude = 0;
    double longitude = 0;
    // The city's own IANA time zone; absent when the database names none for it.
    std::optional<QString> timeZoneId;

    // The two capital letters spelt by a flag of exactly two regional-indicator symbols; else nothing.
    std::optional<QString> countryCode() const;

    bool operator==(const CitySearchResult&) const = default;
};

// An error of the city database: the domain "CityDatabase" with a code from 1 to 6 (see CityDatabase),
// or the domain of the step that failed before the database was touched ("FileSystem" when the folder
// cannot be made, "Seed" when the seed cannot be read or decoded, code 0). Never shown to the user.
class CityDatabaseError : public platform::Error {
public:
    static constexpr const char* domainName = "CityDatabase";
    CityDatabaseError(QString domain, int code) : m_domain(std::move(domain)), m_code(code) {}
    // `sqliteResult`: what SQLite answered to the step that failed (0 when not known).
    explicit CityDatabaseError(int code, int sqliteResult = 0)
        : m_domain(QString::fromLatin1(domainName)), m_code(code), m_sqliteResult(sqliteResult)
    {
    }
    QString domain() const { return m_domain; }
    int code() const { return m_code; }
    // The step failed because another connection held the file locked for longer than the busy timeout.
    bool isBusy() const;
    QString localizedDescription() const override;

private:
    QString m_domain;
    int m_code;
    int m_sqliteResult = 0;
};

// The offline city database: a SQLite file ("<Application Support>/VeskRuzav/cities.sqlite") seeded once,
// in one transaction, from the bundle's "countries+cities.json" while it holds no country. Each city keeps
// the IANA time zone the seed gives it. A file seeded by an earlier version, whose cities carry no zone,
// gets the column and is seeded again from the seed in one transaction (it holds nothing of the user's;
// when that fails its rows stay as they are).
//
// A search returns up to 50 cities whose own or whose country's name holds the trimmed text (letters
// A-Z matched in either case, every other character as it is): those whose name starts with the text
// first, then those whose country's name does, each group in the names' byte order, the first 50 of
// these scored with cityMatchScore (rows under 0.7 dropped), ranked by score (stable) and without
// repeated ids. Searches read a copy of the names held in memory, made while opening, so a keystroke
// costs no SQL; they block the caller for a few milliseconds and may run on any thread at once.
//
// Another connection that holds the file locked (another instance of the application seeding it) is
// waited for up to the environment's busy timeout; a file still locked after that fails the opening
// with a busy error and is kept as it is.
//
// Error codes (domain "CityDatabase"): 1 the file cannot be opened or created, 2 a reading statement
// cannot be prepared or run, 3 an insert statement cannot be prepared, 4 an insert step fails, 5 a
// script fails (the schema, BEGIN, COMMIT), 6 the country count cannot be read. A file whose schema or
// count cannot be read (a damaged or foreign file) is deleted and made and seeded afresh, once.
class CityDatabase {
public:
    static constexpr const char* databaseFolderName = "VeskRuzav";
    static constexpr const char* databaseFileName = "cities.sqlite";
    static constexpr const char* seedFileName = "countries+cities.json";
    static constexpr qsizetype searchLimit = 50;
    static constexpr float minimumScore = 0.7f;
    // Longer than the first seeding takes.
    static constexpr std::chrono::milliseconds defaultBusyTimeout{15000};
    // PRAGMA user_version of a file whose rows came from a seed read by this version (with the zones).
    static constexpr int seededVersion = 1;

    struct SeedCity {
        qint64 id = 0;
        QString nm;
        double lt = 0;
        double ln = 0;
        // "tz": the place's IANA time zone; optional.
        std::optional<QString> tz;
    };
    struct SeedCountry {
        qint64 id = 0;
        QString nm;
        QString cp;
        double lt = 0;
        double ln = 0;
        std::optional<QString> emoji;
        QList<SeedCity> cities;
    };

    // Where a database lives and what seeds it: the file, and the seed (nothing when there is none).
    struct Environment {
        QString databasePath;
        std::optional<QString> seedPath;
        // How long a step waits for a file another connection holds locked.
        std::chrono::milliseconds busyTimeout = defaultBusyTimeout;

        // The application's: the file under `paths`' Application Support and the seed among the bundle's
        // resources ("<bundle>/Contents/Resources/countries+cities.json"), nothing when it is not there.
        static Environment forApplication(const platform::Paths& paths, const QString& mainBundlePath);
    };

    // Opens (creating the folder and the file), prepares and, while it holds no country, seeds the
    // database. Throws CityDatabaseError.
    static std::unique_ptr<CityDatabase> open(const Environment& environment);
    ~CityDatabase();
    CityDatabase(const CityDatabase&) = delete;
    CityDatabase& operator=(const CityDatabase&) = delete;

    // Decodes a seed document: a JSON array of countries with every required key. Throws
    // CityDatabaseError("Seed", 0) on any fault.
    static QList<SeedCountry> decodeSeed(const QByteArray& json);

    // Up to 50 cities for the text; nothing for a text of blanks (the names are not looked through).
    // Never throws. Any thread, several at once.
    QList<CitySearchResult> search(const QString& query) const;

    // The city closest to a position (great-circle distance; the first id among cities at one spot), or
    // nothing when the database holds no city. Any thread; one at a time (a serial queue).
    std::optional<CitySearchResult> nearest(double latitude, double longitude) const;

    // How many searches have looked through the cities.
    int searchRuns() const { return m_searchRuns.load(); }

    // The process-wide database, opened on first use with the shared environment; nothing when opening
    // failed. Concurrent first callers wait for the one opening. After a failure a later call tries again,
    // at most once per sharedRetryInterval of the shared clock, so a broken file does not cost every
    // keystroke.
    static CityDatabase* shared();
    // Names where the shared database lives and the clock that spaces retries; the shell calls it once at
    // launch, before any search. Without it, shared() uses the application's own folders and the bundle
    // of the running program with the system clock.
    static void setSharedEnvironment(const Environment& environment, platform::Clock& clock);
    // `clock` is going away: the shared slots that pace their openings by it (also those replaced, which a
    // look-up on a worker thread may still be using) pace them by the system's clock from now on.
    static void releaseSharedClock(const platform::Clock& clock);
    static constexpr std::chrono::seconds sharedRetryInterval{60};

private:
    struct Names;

    CityDatabase();
    void openFile(const QString& path, std::chrono::milliseconds busyTimeout);
    void addZoneColumn();
    void prepare();
    void close();
    void execute(const char* script) const;
    qint64 countryCount() const;
    int userVersion() const;
    void seed(const QString& seedPath, bool replacing);
    void insertCountry(const SeedCountry& country);
    void insertCities(const QList<SeedCity>& cities, qint64 countryId);
    void loadNames();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_nearestStatement = nullptr;
    mutable std::mutex m_queue;
    // Every city's name, country and place, read once while opening; never changed afterwards.
    std::unique_ptr<const Names> m_names;
    mutable std::atomic<int> m_searchRuns = 0;
};

// Opens a database on first use and keeps it; after a failure, tries again on a later call once
// `retryInterval` has passed on `clock`. Calls from several threads wait for one opening.
class CityDatabaseSlot {
public:
    CityDatabaseSlot(CityDatabase::Environment environment, platform::Clock& clock,
                     std::chrono::milliseconds retryInterval = CityDatabase::sharedRetryInterval);
    ~CityDatabaseSlot();
    CityDatabase* get();
    int openAttempts() const;
    // From now on the openings are paced by the system's clock (never destroyed), when they were paced
    // by `clock`: that clock is going away. Waits for an opening that is reading the clock.
    void releaseClock(const platform::Clock& clock);

private:
    CityDatabase::Environment m_environment;
    platform::Clock* m_clock;
    std::chrono::milliseconds m_retryInterval;
    mutable std::mutex m_mutex;
    std::unique_ptr<CityDatabase> m_database;
    std::optional<std::chrono::milliseconds> m_lastAttempt;
    int m_attempts = 0;
};

// The distance between two positions along the earth's surface, in kilometres (a sphere of 6,371 km).
double greatCircleKilometres(double latitude1, double longitude1, double latitude2, double longitude2);
