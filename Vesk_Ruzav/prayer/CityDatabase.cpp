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
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char* schemaScript =
    "CREATE TABLE IF NOT EXISTS country (\n"
    "    id INTEGER PRIMARY KEY, name TEXT NOT NULL, capital TEXT NOT NULL,\n"
    "    latitude REAL NOT NULL, longitude REAL NOT NULL, emoji TEXT);\n"
    "CREATE TABLE IF NOT EXISTS city (\n"
    "    id INTEGER PRIMARY KEY, name TEXT NOT NULL, latitude REAL NOT NULL,\n"
    "    longitude REAL NOT NULL, country_id INTEGER NOT NULL, time_zone TEXT);";

// A file made by an earlier version has no zone column.
constexpr const char* zoneColumnProbe = "SELECT time_zone FROM city LIMIT 0;";
constexpr const char* zoneColumnScript = "ALTER TABLE city ADD COLUMN time_zone TEXT;";

// Connection settings (failures leave SQLite's defaults): the page cache and a memory map of the file
// keep the reads of the opening and of the nearest city off the file system.
constexpr const char* connectionSettings = "PRAGMA cache_size = -32768; PRAGMA mmap_size = 134217728;";

constexpr const char* nearestStatement =
    "SELECT city.id, city.name, city.latitude, city.longitude, country.name, country.emoji, city.time_zone\n"
    "FROM city\n"
    "JOIN country ON city.country_id = country.id\n"
    "WHERE city.latitude BETWEEN ?1 AND ?2 AND city.longitude BETWEEN ?3 AND ?4;";

// What the searches read, in the order of the names' bytes (then of the ids); cities whose country is
// missing are left out, as a join leaves them out.
constexpr const char* countriesStatement = "SELECT id, name, emoji FROM country;";
constexpr const char* citiesStatement =
    "SELECT id, name, latitude, longitude, country_id, time_zone FROM city ORDER BY name, id;";

constexpr const char* countStatement = "SELECT COUNT(*) FROM country;";
constexpr const char* userVersionStatement = "PRAGMA user_version;";
constexpr const char* clearTables = "DELETE FROM city; DELETE FROM country;";
constexpr const char* insertCountryStatement =
    "INSERT OR IGNORE INTO country(id, name, capital, latitude, longitude, emoji) VALUES(?, ?, ?, ?, ?, ?);";
constexpr const char* insertCityStatement =
    "INSERT OR IGNORE INTO city(id, name, latitude, longitude, country_id, time_zone) VALUES(?, ?, ?, ?, ?, ?);";

constexpr double earthRadiusKilometres = 6371.0;
constexpr double kilometresPerDegree = earthRadiusKilometres * std::numbers::pi / 180.0;

// The text with the letters A-Z made small; every other byte (UTF-8 sequences included) stays.
std::string foldedAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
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

std::optional<QString> optionalColumnText(sqlite3_stmt* statement, int column)
{
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    return columnText(statement, column);
}

CitySearchResult rowResult(sqlite3_stmt* statement, const QString& cityName, const QString& countryName)
{
    CitySearchResult result;
    result.cityId = sqlite3_column_int64(statement, 0);
    result.cityName = cityName;
    result.countryName = countryName;
    result.countryEmoji = optionalColumnText(statement, 5);
    result.latitude = sqlite3_column_double(statement, 2);
    result.longitude = sqlite3_column_double(statement, 3);
    result.timeZoneId = optionalColumnText(statement, 6);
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

bool CityDatabaseError::isBusy() const
{
    const int primary = m_sqliteResult & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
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

// What the searches read: every city's name twice in one buffer each (as stored, and with A-Z made
// small), in the order of the names' bytes and then of the ids, each name ended by a zero byte.
struct CityDatabase::Names {
    struct Country {
        QString name;
        std::string folded;
        std::optional<QString> emoji;
    };
    struct City {
        qint64 id = 0;
        double latitude = 0;
        double longitude = 0;
        // Where the name starts in `text` and `folded`.
        quint32 start = 0;
        quint32 length = 0;
        quint32 country = 0;
        // An index into `zones`; 0 for none.
        quint32 zone = 0;
    };

    std::string text;
    std::string folded;
    std::vector<City> cities;
    std::vector<Country> countries;
    QStringList zones{QString()};

    CitySearchResult result(const City& city) const
    {
        const Country& country = countries[city.country];
        CitySearchResult out;
        out.cityId = city.id;
        out.cityName = QString::fromUtf8(text.data() + city.start, city.length);
        out.countryName = country.name;
        out.countryEmoji = country.emoji;
        out.latitude = city.latitude;
        out.longitude = city.longitude;
        if (city.zone != 0)
            out.timeZoneId = zones[city.zone];
        return out;
    }

    // The cities whose name or whose country's name holds the text (its UTF-8 bytes, not empty), letters
    // A-Z in either case; those whose name starts with it first, then those whose country's name does,
    // then the rest, each group in name order; at most `limit`.
    std::vector<const City*> matches(const std::string& text, qsizetype limit) const
    {
        const std::string pattern = foldedAscii(text);
        std::vector<char> countryHolds(countries.size(), 0);
        std::vector<char> countryStarts(countries.size(), 0);
        for (size_t i = 0; i < countries.size(); ++i) {
            const std::string& name = countries[i].folded;
            countryHolds[i] = name.find(pattern) != std::string::npos;
            countryStarts[i] = name.starts_with(pattern);
        }
        // Four groups: the name starts with the text and the country's name does, the name only, the
        // country's name only, neither. The cities come in name order, so each group fills in order and
        // the search ends once the first group is full.
        std::array<std::vector<const City*>, 4> groups;
        const auto limitSize = size_t(limit);
        const char* base = folded.data();
        const size_t size = folded.size();
        // The next place at or after the city in hand where the text stands (`size` when nowhere).
        size_t hit = 0;
        bool searched = false;
        for (const City& city : cities) {
            if (!searched || hit < city.start) {
                const void* found = memmem(base + city.start, size - city.start, pattern.data(), pattern.size());
                hit = found ? size_t(static_cast<const char*>(found) - base) : size;
                searched = true;
            }
            const bool nameHolds = hit + pattern.size() <= size_t(city.start) + city.length;
            if (!nameHolds && !countryHolds[city.country])
                continue;
            const int group = (nameHolds && hit == city.start ? 0 : 2) + (countryStarts[city.country] ? 0 : 1);
            if (groups[group].size() < limitSize)
                groups[group].push_back(&city);
            if (groups[0].size() >= limitSize)
                break;
        }
        std::vector<const City*> out;
        for (const std::vector<const City*>& group : groups) {
            for (const City* city : group) {
                if (out.size() >= limitSize)
                    return out;
                out.push_back(city);
            }
        }
        return out;
    }
};

CityDatabase::CityDatabase() = default;

std::unique_ptr<CityDatabase> CityDatabase::open(const Environment& environment)
{
    const QString folder = QFileInfo(environment.databasePath).absolutePath();
    if (!QDir().mkpath(folder))
        throw CityDatabaseError(QStringLiteral("FileSystem"), 0);

    std::unique_ptr<CityDatabase> database(new CityDatabase);
    bool madeAfresh = false;
    for (;;) {
        try {
            database->openFile(environment.databasePath, environment.busyTimeout);
            database->execute(schemaScript);
            database->addZoneColumn();
            database->prepare();
            const qint64 count = database->countryCount();
            if (count == 0 && environment.seedPath) {
                database->seed(*environment.seedPath, false);
            } else if (environment.seedPath && database->userVersion() < seededVersion) {
                // Rows from an earlier seed, without the cities' zones: seeded again, or kept as they are
                // when the seed cannot be read or written.
                try {
                    database->seed(*environment.seedPath, true);
                } catch (const CityDatabaseError& error) {
                    if (error.isBusy())
                        throw;
                }
            }
            database->loadNames();
            return database;
        } catch (const CityDatabaseError& error) {
            database->close();
            // A file another connection holds is in use, not damaged: it is left alone.
            if (error.isBusy())
                throw;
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
    sqlite3_finalize(m_nearestStatement);
    m_nearestStatement = nullptr;
    sqlite3_close(m_db);
    m_db = nullptr;
}

void CityDatabase::openFile(const QString& path, std::chrono::milliseconds busyTimeout)
{
    const QByteArray file = QFile::encodeName(path);
    sqlite3* db = nullptr;
    const int result =
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (result != SQLITE_OK) {
        // SQLite hands back a connection even when it cannot open the file; it is closed here.
        sqlite3_close(db);
        throw CityDatabaseError(1, result);
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, int(std::clamp<qint64>(busyTimeout.count(), 0, std::numeric_limits<int>::max())));
    char* message = nullptr;
    sqlite3_exec(m_db, connectionSettings, nullptr, nullptr, &message);
    sqlite3_free(message);
}

void CityDatabase::addZoneColumn()
{
    sqlite3_stmt* probe = nullptr;
    const int result = sqlite3_prepare_v2(m_db, zoneColumnProbe, -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (result == SQLITE_OK)
        return;
    if ((result & 0xff) == SQLITE_BUSY || (result & 0xff) == SQLITE_LOCKED)
        throw CityDatabaseError(5, result);
    execute(zoneColumnScript);
}

void CityDatabase::prepare()
{
    const int result = sqlite3_prepare_v2(m_db, nearestStatement, -1, &m_nearestStatement, nullptr);
    if (result != SQLITE_OK)
        throw CityDatabaseError(2, result);
}

void CityDatabase::execute(const char* script) const
{
    char* message = nullptr;
    const int result = sqlite3_exec(m_db, script, nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        sqlite3_free(message);
        throw CityDatabaseError(5, result);
    }
}

qint64 CityDatabase::countryCount() const
{
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(m_db, countStatement, -1, &statement, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw CityDatabaseError(6, result);
    }
    result = sqlite3_step(statement);
    if (result != SQLITE_ROW) {
        sqlite3_finalize(statement);
        throw CityDatabaseError(6, result);
    }
    const qint64 count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

int CityDatabase::userVersion() const
{
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(m_db, userVersionStatement, -1, &statement, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_step(statement);
    if (result != SQLITE_ROW) {
        sqlite3_finalize(statement);
        throw CityDatabaseError(6, result);
    }
    const int version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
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
            const QJsonValue zone = cityObject.value(QLatin1StringView("tz"));
            if (zone.isString())
                city.tz = zone.toString();
            else if (!zone.isUndefined() && !zone.isNull())
                seedFault();
            country.cities.append(std::move(city));
        }
        countries.append(std::move(country));
    }
    return countries;
}

void CityDatabase::seed(const QString& seedPath, bool replacing)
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
        if (replacing)
            execute(clearTables);
        for (const SeedCountry& country : countries) {
            insertCountry(country);
            insertCities(country.cities, country.id);
        }
        execute(QByteArray("PRAGMA user_version = " + QByteArray::number(seededVersion) + ';').constData());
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
        if (city.tz)
            bindText(statement, 6, *city.tz);
        else
            sqlite3_bind_null(statement, 6);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            sqlite3_finalize(statement);
            throw CityDatabaseError(4);
        }
    }
    sqlite3_finalize(statement);
}

void CityDatabase::loadNames()
{
    auto names = std::make_unique<Names>();
    std::unordered_map<qint64, quint32> countryIndex;
    std::unordered_map<QString, quint32> zoneIndex;
    const auto run = [this](const char* sql, const auto& row) {
        sqlite3_stmt* statement = nullptr;
        int result = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        if (result == SQLITE_OK) {
            while ((result = sqlite3_step(statement)) == SQLITE_ROW)
                row(statement);
        }
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE)
            throw CityDatabaseError(2, result);
    };
    run(countriesStatement, [&](sqlite3_stmt* statement) {
        const QString name = columnText(statement, 1);
        countryIndex.emplace(sqlite3_column_int64(statement, 0), quint32(names->countries.size()));
        names->countries.push_back({name, foldedAscii(name.toStdString()), optionalColumnText(statement, 2)});
    });
    run(citiesStatement, [&](sqlite3_stmt* statement) {
        const auto country = countryIndex.find(sqlite3_column_int64(statement, 4));
        if (country == countryIndex.end())
            return;
        Names::City city;
        city.id = sqlite3_column_int64(statement, 0);
        city.latitude = sqlite3_column_double(statement, 2);
        city.longitude = sqlite3_column_double(statement, 3);
        city.country = country->second;
        if (const std::optional<QString> zone = optionalColumnText(statement, 5)) {
            const auto [found, added] = zoneIndex.emplace(*zone, quint32(names->zones.size()));
            if (added)
                names->zones.append(*zone);
            city.zone = found->second;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const std::string_view name(text ? text : "", size_t(sqlite3_column_bytes(statement, 1)));
        city.start = quint32(names->text.size());
        city.length = quint32(name.size());
        names->text.append(name);
        names->text.push_back('\0');
        names->cities.push_back(city);
    });
    names->folded = foldedAscii(names->text);
    m_names = std::move(names);
}

QList<CitySearchResult> CityDatabase::search(const QString& query) const
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty() || !m_names)
        return {};
    ++m_searchRuns;

    struct Scored {
        CitySearchResult result;
        float score;
    };
    QList<Scored> kept;
    for (const Names::City* city : m_names->matches(trimmed.toStdString(), searchLimit)) {
        CitySearchResult result = m_names->result(*city);
        const float score =
            std::max(cityMatchScore(trimmed, result.cityName), cityMatchScore(trimmed, result.countryName));
        if (score < minimumScore)
            continue;
        kept.append(Scored{std::move(result), score});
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
    : m_environment(std::move(environment)), m_clock(&clock), m_retryInterval(retryInterval)
{
}

namespace {

// The clock of slots whose own clock went away; never destroyed, as a worker thread may read it while
// the process ends.
platform::Clock& lastingClock()
{
    static platform::SystemClock& clock = *new platform::SystemClock;
    return clock;
}

} // namespace

void CityDatabaseSlot::releaseClock(const platform::Clock& clock)
{
    std::lock_guard lock(m_mutex);
    if (m_clock == &clock)
        m_clock = &lastingClock();
}

CityDatabaseSlot::~CityDatabaseSlot() = default;

CityDatabase* CityDatabaseSlot::get()
{
    std::lock_guard lock(m_mutex);
    if (m_database)
        return m_database.get();
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock->elapsed());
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
    // Never destroyed: a look-up on a worker thread may still be opening through it while the process
    // ends, after the statics' destructors have run.
    static SharedSlot& shared = *new SharedSlot;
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

void CityDatabase::releaseSharedClock(const platform::Clock& clock)
{
    SharedSlot& shared = sharedSlot();
    std::lock_guard lock(shared.mutex);
    if (shared.slot)
        shared.slot->releaseClock(clock);
    for (const std::unique_ptr<CityDatabaseSlot>& replaced : shared.replaced)
        replaced->releaseClock(clock);
}

CityDatabase* CityDatabase::shared()
{
    SharedSlot& shared = sharedSlot();
    CityDatabaseSlot* slot = nullptr;
    {
        std::lock_guard lock(shared.mutex);
        if (!shared.slot) {
            const QString bundle = QCoreApplication::instance()
                ? platform::Platform::bundlePathOfExecutable(QCoreApplication::applicationFilePath())
                : QString();
            shared.slot = std::make_unique<CityDatabaseSlot>(
                Environment::forApplication(platform::Paths::forApplication(), bundle), lastingClock());
        }
        slot = shared.slot.get();
    }
    return slot->get();
}
