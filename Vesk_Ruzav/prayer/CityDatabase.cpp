#include "CityDatabase.h"

#include "CityMatchScore.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <limits>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char* schemaScript =
    "CREATE TABLE IF NOT EXISTS country (\n"
    "    id INTEGER PRIMARY KEY, name TEXT NOT NULL, capital TEXT NOT NULL,\n"
    "    latitude REAL NOT NULL, longitude REAL NOT NULL, emoji TEXT);\n"
    "CREATE TABLE IF NOT EXISTS city (\n"
    "    id INTEGER PRIMARY KEY, name TEXT NOT NULL, latitude REAL NOT NULL,\n"
    "    longitude REAL NOT NULL, country_id INTEGER NOT NULL);";

constexpr const char* searchStatement =
    "SELECT city.id, city.name, city.latitude, city.longitude, country.name AS country_name, country.emoji\n"
    "FROM city\n"
    "JOIN country ON city.country_id = country.id\n"
    "WHERE city.name LIKE '%' || ? || '%'\n"
    "   OR country.name LIKE '%' || ? || '%'\n"
    "ORDER BY\n"
    "  CASE WHEN city.name LIKE ? || '%' THEN 1 ELSE 2 END,\n"
    "  CASE WHEN country.name LIKE ? || '%' THEN 1 ELSE 2 END,\n"
    "  city.name ASC\n"
    "LIMIT 50;";

// The same search for a text that holds "%", "_" or a backslash: the text goes into the LIKE patterns
// with the backslash as the escape character, so that those characters stand for themselves. ESCAPE
// makes every LIKE slower, so a text without them takes the statement above, which finds the same rows
// in the same order.
constexpr const char* escapedSearchStatement =
    "SELECT city.id, city.name, city.latitude, city.longitude, country.name AS country_name, country.emoji\n"
    "FROM city\n"
    "JOIN country ON city.country_id = country.id\n"
    "WHERE city.name LIKE '%' || ? || '%' ESCAPE '\\'\n"
    "   OR country.name LIKE '%' || ? || '%' ESCAPE '\\'\n"
    "ORDER BY\n"
    "  CASE WHEN city.name LIKE ? || '%' ESCAPE '\\' THEN 1 ELSE 2 END,\n"
    "  CASE WHEN country.name LIKE ? || '%' ESCAPE '\\' THEN 1 ELSE 2 END,\n"
    "  city.name ASC\n"
    "LIMIT 50;";

// Every search reads the whole city table: a page cache that holds it and a memory map of the file keep
// those reads off the file system (failures leave SQLite's defaults).
constexpr const char* connectionSettings = "PRAGMA cache_size = -32768; PRAGMA mmap_size = 134217728;";

constexpr const char* nearestStatement =
    "SELECT city.id, city.name, city.latitude, city.longitude, country.name, country.emoji\n"
    "FROM city\n"
    "JOIN country ON city.country_id = country.id\n"
    "WHERE city.latitude BETWEEN ?1 AND ?2 AND city.longitude BETWEEN ?3 AND ?4;";

constexpr const char* countStatement = "SELECT COUNT(*) FROM country;";
constexpr const char* insertCountryStatement =
    "INSERT OR IGNORE INTO country(id, name, capital, latitude, longitude, emoji) VALUES(?, ?, ?, ?, ?, ?);";
constexpr const char* insertCityStatement =
    "INSERT OR IGNORE INTO city(id, name, latitude, longitude, country_id) VALUES(?, ?, ?, ?, ?);";

constexpr double earthRadiusKilometres = 6371.0;
constexpr double kilometresPerDegree = earthRadiusKilometres * std::numbers::pi / 180.0;

bool needsEscape(const QString& text)
{
    return text.contains(u'\\') || text.contains(u'%') || text.contains(u'_');
}

QString escapedForLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text)
        return {};
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

CitySearchResult rowResult(sqlite3_stmt* statement, const QString& cityName, const QString& countryName)
{
    CitySearchResult result;
    result.cityId = sqlite3_column_int64(statement, 0);
    result.cityName = cityName;
    result.countryName = countryName;
    if (sqlite3_column_type(statement, 5) != SQLITE_NULL)
        result.countryEmoji = columnText(statement, 5);
    result.latitude = sqlite3_column_double(statement, 2);
    result.longitude = sqlite3_column_double(statement, 3);
    return result;
}

[[noreturn]] void seedFault()
{
    throw CityDatabaseError(QStringLiteral("Seed"), 0);
}

qint64 requiredInteger(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        seedFault();
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number)
        seedFault();
    constexpr qint64 invalid = std::numeric_limits<qint64>::min();
    const qint64 integer = value.toInteger(invalid);
    if (integer == invalid)
        seedFault();
    return integer;
}

double requiredNumber(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        seedFault();
    return value.toDouble();
}

QString requiredString(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        seedFault();
    return value.toString();
}

} // namespace

std::optional<QString> CitySearchResult::countryCode() const
{
    if (!countryEmoji)
        return std::nullopt;
    const QList<uint> scalars = countryEmoji->toUcs4();
    if (scalars.size() != 2)
        return std::nullopt;
    QString code;
    for (const uint scalar : scalars) {
        if (scalar < 0x1F1E6 || scalar > 0x1F1FF)
            return std::nullopt;
        code.append(QChar(u'A' + char16_t(scalar - 0x1F1E6)));
    }
    return code;
}

QString CityDatabaseError::localizedDescription() const
{
    return QStringLiteral("%1 error %2").arg(m_domain).arg(m_code);
}

CityDatabase::Environment CityDatabase::Environment::forApplication(const platform::Paths& paths,
                                                                   const QString& mainBundlePath)
{
    Environment environment;
    environment.databasePath = QDir(paths.applicationSupport())
                                   .filePath(QLatin1String(databaseFolderName) + u'/' + QLatin1String(databaseFileName));
    if (!mainBundlePath.isEmpty()) {
        const QString seed =
            QDir(mainBundlePath).filePath(QStringLiteral("Contents/Resources/") + QLatin1String(seedFileName));
        if (QFileInfo(seed).isFile())
            environment.seedPath = seed;
    }
    return environment;
}

std::unique_ptr<CityDatabase> CityDatabase::open(const Environment& environment)
{
    const QString folder = QFileInfo(environment.databasePath).absolutePath();
    if (!QDir().mkpath(folder))
        throw CityDatabaseError(QStringLiteral("FileSystem"), 0);

    std::unique_ptr<CityDatabase> database(new CityDatabase);
    bool madeAfresh = false;
    for (;;) {
        try {
            database->openFile(environment.databasePath);
            database->execute(schemaScript);
            database->prepare();
            const qint64 count = database->countryCount();
            if (count == 0 && environment.seedPath)
                database->seed(*environment.seedPath);
            return database;
        } catch (const CityDatabaseError& error) {
            database->close();
            // A damaged or foreign file fails at its schema, its statements or its count: it holds nothing
            // of the user's, so it is made again from the seed, once.
            const bool fileFault = error.domain() == QLatin1String(CityDatabaseError::domainName)
                && (error.code() == 2 || error.code() == 5 || error.code() == 6);
            if (!fileFault || madeAfresh)
                throw;
            madeAfresh = true;
            for (const char* suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(environment.databasePath + QLatin1String(suffix));
        }
    }
}

CityDatabase::~CityDatabase()
{
    close();
}

void CityDatabase::close()
{
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    sqlite3_finalize(m_escapedStatement);
    m_escapedStatement = nullptr;
    sqlite3_finalize(m_nearestStatement);
    m_nearestStatement = nullptr;
    sqlite3_close(m_db);
    m_db = nullptr;
}

void CityDatabase::openFile(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    sqlite3* db = nullptr;
    const int result =
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (result != SQLITE_OK) {
        // SQLite hands back a connection even when it cannot open the file; it is closed here.
        sqlite3_close(db);
        throw CityDatabaseError(1);
    }
    m_db = db;
    char* message = nullptr;
    sqlite3_exec(m_db, connectionSettings, nullptr, nullptr, &message);
    sqlite3_free(message);
}

void CityDatabase::prepare()
{
    if (sqlite3_prepare_v2(m_db, searchStatement, -1, &m_statement, nullptr) != SQLITE_OK)
        throw CityDatabaseError(2);
    if (sqlite3_prepare_v2(m_db, escapedSearchStatement, -1, &m_escapedStatement, nullptr) != SQLITE_OK)
        throw CityDatabaseError(2);
    if (sqlite3_prepare_v2(m_db, nearestStatement, -1, &m_nearestStatement, nullptr) != SQLITE_OK)
        throw CityDatabaseError(2);
}

void CityDatabase::execute(const char* script) const
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, script, nullptr, nullptr, &message) != SQLITE_OK) {
        sqlite3_free(message);
        throw CityDatabaseError(5);
    }
}

qint64 CityDatabase::countryCount() const
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, countStatement, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw CityDatabaseError(6);
    }
    if (sqlite3_step(statement) != SQLITE_ROW) {
        sqlite3_finalize(statement);
        throw CityDatabaseError(6);
    }
    const qint64 count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

QList<CityDatabase::SeedCountry> CityDatabase::decodeSeed(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        seedFault();
    const QJsonArray array = document.array();
    QList<SeedCountry> countries;
    countries.reserve(array.size());
    for (const QJsonValue& countryValue : array) {
        if (!countryValue.isObject())
            seedFault();
        const QJsonObject object = countryValue.toObject();
        SeedCountry country;
        country.id = requiredInteger(object, QLatin1StringView("id"));
        country.nm = requiredString(object, QLatin1StringView("nm"));
        country.cp = requiredString(object, QLatin1StringView("cp"));
        country.lt = requiredNumber(object, QLatin1StringView("lt"));
        country.ln = requiredNumber(object, QLatin1StringView("ln"));
        const QJsonValue emoji = object.value(QLatin1StringView("emoji"));
        if (emoji.isString())
            country.emoji = emoji.toString();
        else if (!emoji.isUndefined() && !emoji.isNull())
            seedFault();
        const QJsonValue cities = object.value(QLatin1StringView("cities"));
        if (!cities.isArray())
            seedFault();
        const QJsonArray cityArray = cities.toArray();
        country.cities.reserve(cityArray.size());
        for (const QJsonValue& cityValue : cityArray) {
            if (!cityValue.isObject())
                seedFault();
            const QJsonObject cityObject = cityValue.toObject();
            SeedCity city;
            city.id = requiredInteger(cityObject, QLatin1StringView("id"));
            city.nm = requiredString(cityObject, QLatin1StringView("nm"));
            city.lt = requiredNumber(cityObject, QLatin1StringView("lt"));
            city.ln = requiredNumber(cityObject, QLatin1StringView("ln"));
            country.cities.append(std::move(city));
        }
        countries.append(std::move(country));
    }
    return countries;
}

void CityDatabase::seed(const QString& seedPath)
{
    QFile file(seedPath);
    if (!file.open(QIODevice::ReadOnly))
        seedFault();
    const QByteArray json = file.readAll();
    if (file.error() != QFileDevice::NoError)
        seedFault();
    file.close();
    const QList<SeedCountry> countries = decodeSeed(json);

    execute("BEGIN TRANSACTION;");
    try {
        for (const SeedCountry& country : countries) {
            insertCountry(country);
            insertCities(country.cities, country.id);
        }
        execute("COMMIT;");
    } catch (...) {
        char* message = nullptr;
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, &message);
        sqlite3_free(message);
        throw;
    }
}

void CityDatabase::insertCountry(const SeedCountry& country)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, insertCountryStatement, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw CityDatabaseError(3);
    }
    sqlite3_bind_int64(statement, 1, country.id);
    bindText(statement, 2, country.nm);
    bindText(statement, 3, country.cp);
    sqlite3_bind_double(statement, 4, country.lt);
    sqlite3_bind_double(statement, 5, country.ln);
    if (country.emoji)
        bindText(statement, 6, *country.emoji);
    else
        sqlite3_bind_null(statement, 6);
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE)
        throw CityDatabaseError(4);
}

void CityDatabase::insertCities(const QList<SeedCity>& cities, qint64 countryId)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, insertCityStatement, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw CityDatabaseError(3);
    }
    for (const SeedCity& city : cities) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_bind_int64(statement, 1, city.id);
        bindText(statement, 2, city.nm);
        sqlite3_bind_double(statement, 3, city.lt);
        sqlite3_bind_double(statement, 4, city.ln);
        sqlite3_bind_int64(statement, 5, countryId);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            sqlite3_finalize(statement);
            throw CityDatabaseError(4);
        }
    }
    sqlite3_finalize(statement);
}

QList<CitySearchResult> CityDatabase::search(const QString& query) const
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return {};
    const bool escaped = needsEscape(trimmed);
    const QString pattern = escaped ? escapedForLike(trimmed) : trimmed;

    struct Scored {
        CitySearchResult result;
        float score;
    };
    QList<Scored> kept;
    {
        std::lock_guard lock(m_queue);
        sqlite3_stmt* statement = escaped ? m_escapedStatement : m_statement;
        sqlite3_reset(statement);
        bindText(statement, 1, pattern);
        bindText(statement, 2, pattern);
        bindText(statement, 3, pattern + u'%');
        bindText(statement, 4, pattern + u'%');
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const QString cityName = columnText(statement, 1);
            const QString countryName = columnText(statement, 4);
            const float score = std::max(cityMatchScore(trimmed, cityName), cityMatchScore(trimmed, countryName));
            if (score < minimumScore)
                continue;
            kept.append(Scored{rowResult(statement, cityName, countryName), score});
        }
        sqlite3_reset(statement);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    QList<CitySearchResult> results;
    results.reserve(kept.size());
    std::unordered_set<qint64> seen;
    for (Scored& s : kept) {
        if (seen.insert(s.result.cityId).second)
            results.append(std::move(s.result));
    }
    return results;
}

std::optional<CitySearchResult> CityDatabase::nearest(double latitude, double longitude) const
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return std::nullopt;
    // Boxes of growing size around the position: the closest city of a box is the closest of all once it
    // lies no farther than the box's nearest edge.
    for (const double halfDegrees : {0.5, 2.0, 8.0, 32.0, 360.0}) {
        const double minLatitude = latitude - halfDegrees;
        const double maxLatitude = latitude + halfDegrees;
        const double cosine = std::cos(latitude * std::numbers::pi / 180.0);
        const double halfLongitude = cosine > 0.01 ? halfDegrees / cosine : 360.0;
        double minLongitude = longitude - halfLongitude;
        double maxLongitude = longitude + halfLongitude;
        if (minLongitude < -180.0 || maxLongitude > 180.0) {
            minLongitude = -180.0;
            maxLongitude = 180.0;
        }
        std::optional<CitySearchResult> best;
        double bestDistance = 0;
        std::lock_guard lock(m_queue);
        sqlite3_reset(m_nearestStatement);
        sqlite3_bind_double(m_nearestStatement, 1, minLatitude);
        sqlite3_bind_double(m_nearestStatement, 2, maxLatitude);
        sqlite3_bind_double(m_nearestStatement, 3, minLongitude);
        sqlite3_bind_double(m_nearestStatement, 4, maxLongitude);
        while (sqlite3_step(m_nearestStatement) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(m_nearestStatement, 0);
            const double distance = greatCircleKilometres(latitude, longitude, sqlite3_column_double(m_nearestStatement, 2),
                                                          sqlite3_column_double(m_nearestStatement, 3));
            if (!best || distance < bestDistance || (distance == bestDistance && id < best->cityId)) {
                best = rowResult(m_nearestStatement, columnText(m_nearestStatement, 1), columnText(m_nearestStatement, 4));
                bestDistance = distance;
            }
        }
        sqlite3_reset(m_nearestStatement);
        if (best && (halfDegrees >= 360.0 || bestDistance <= halfDegrees * kilometresPerDegree * 0.99))
            return best;
        if (halfDegrees >= 360.0)
            return std::nullopt;
    }
    return std::nullopt;
}

int CityDatabase::searchStatementRuns() const
{
    std::lock_guard lock(m_queue);
    return sqlite3_stmt_status(m_statement, SQLITE_STMTSTATUS_RUN, 0)
        + sqlite3_stmt_status(m_escapedStatement, SQLITE_STMTSTATUS_RUN, 0);
}

double greatCircleKilometres(double latitude1, double longitude1, double latitude2, double longitude2)
{
    constexpr double radians = std::numbers::pi / 180.0;
    const double dLatitude = (latitude2 - latitude1) * radians;
    const double dLongitude = (longitude2 - longitude1) * radians;
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2)
        + std::cos(latitude1 * radians) * std::cos(latitude2 * radians) * std::sin(dLongitude / 2) * std::sin(dLongitude / 2);
    return 2 * earthRadiusKilometres * std::asin(std::min(1.0, std::sqrt(a)));
}

CityDatabaseSlot::CityDatabaseSlot(CityDatabase::Environment environment, platform::Clock& clock,
                                   std::chrono::milliseconds retryInterval)
    : m_environment(std::move(environment)), m_clock(clock), m_retryInterval(retryInterval)
{
}

CityDatabaseSlot::~CityDatabaseSlot() = default;

CityDatabase* CityDatabaseSlot::get()
{
    std::lock_guard lock(m_mutex);
    if (m_database)
        return m_database.get();
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.elapsed());
    if (m_lastAttempt && now - *m_lastAttempt < m_retryInterval)
        return nullptr;
    m_lastAttempt = now;
    ++m_attempts;
    try {
        m_database = CityDatabase::open(m_environment);
    } catch (const std::exception&) {
        m_database.reset();
    }
    return m_database.get();
}

int CityDatabaseSlot::openAttempts() const
{
    std::lock_guard lock(m_mutex);
    return m_attempts;
}

namespace {

struct SharedSlot {
    std::mutex mutex;
    std::unique_ptr<CityDatabaseSlot> slot;
    // Slots replaced by a later environment stay alive: a search may still be opening through one.
    std::vector<std::unique_ptr<CityDatabaseSlot>> replaced;
};

SharedSlot& sharedSlot()
{
    static SharedSlot shared;
    return shared;
}

} // namespace

void CityDatabase::setSharedEnvironment(const Environment& environment, platform::Clock& clock)
{
    SharedSlot& shared = sharedSlot();
    std::lock_guard lock(shared.mutex);
    if (shared.slot)
        shared.replaced.push_back(std::move(shared.slot));
    shared.slot = std::make_unique<CityDatabaseSlot>(environment, clock);
}

CityDatabase* CityDatabase::shared()
{
    SharedSlot& shared = sharedSlot();
    CityDatabaseSlot* slot = nullptr;
    {
        std::lock_guard lock(shared.mutex);
        if (!shared.slot) {
            static platform::SystemClock systemClock;
            const QString bundle = QCoreApplication::instance()
                ? platform::Platform::bundlePathOfExecutable(QCoreApplication::applicationFilePath())
                : QString();
            shared.slot = std::make_unique<CityDatabaseSlot>(
                Environment::forApplication(platform::Paths::forApplication(), bundle), systemClock);
        }
        slot = shared.slot.get();
    }
    return slot->get();
}
