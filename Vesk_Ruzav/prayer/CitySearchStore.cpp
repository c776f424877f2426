#include "CitySearchStore.h"

#include "platform/Clock.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

CitySearchStore::DatabaseProvider orShared(CitySearchStore::DatabaseProvider database)
{
    return database ? std::move(database) : CitySearchStore::DatabaseProvider(&CityDatabase::shared);
}

// Runs `work` on a worker thread and hands its value to `done` on the store's thread, unless the store
// has gone by then.
template <typename T>
void runInBackground(QObject* owner, std::function<T()> work, std::function<void(T)> done)
{
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, owner, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace

CitySearchStore::CitySearchStore(int debounceMillis, SearchProvider provider, platform::Clock& clock,
                                 std::function<QString()> currentZoneId, DatabaseProvider database, QObject* parent)
    : QObject(parent),
      m_debounceMillis(debounceMillis),
      m_provider(std::move(provider)),
      m_clock(clock),
      m_currentZoneId(std::move(currentZoneId)),
      m_database(orShared(std::move(database)))
{
    if (!m_currentZoneId)
        m_currentZoneId = [&clock] { return QString::fromUtf8(clock.timeZone().id()); };
}

CitySearchStore::~CitySearchStore() = default;

CitySearchStore::SearchProvider CitySearchStore::databaseSearch(DatabaseProvider database)
{
    return [database = orShared(std::move(database))](const QString& text) -> QList<CitySearchResult> {
        const CityDatabase* db = database();
        return db ? db->search(text) : QList<CitySearchResult>{};
    };
}

void CitySearchStore::setQuery(const QString& query)
{
    const bool changed = query != m_query;
    m_query = query;
    if (changed)
        emit queryChanged();
    scheduleSearch(query);
}

void CitySearchStore::scheduleSearch(const QString& text)
{
    ++m_generation;
    m_debounce.reset();
    if (text.trimmed().isEmpty()) {
        if (!m_results.isEmpty()) {
            m_results.clear();
            emit resultsChanged();
        }
        setSearching(false);
        return;
    }
    setSearching(true);
    const quint64 generation = m_generation;
    m_debounce = m_clock.continuousSingleShot(platform::Duration(m_debounceMillis), [this, generation, text] {
        runSearch(generation, text);
    });
}

void CitySearchStore::runSearch(quint64 generation, const QString& text)
{
    if (generation != m_generation)
        return;
    // The provider runs to its end even when a newer search overtakes it; its list is then dropped.
    runInBackground<QList<CitySearchResult>>(
        this, [provider = m_provider, text] { return provider(text); },
        [this, generation](QList<CitySearchResult> results) {
            if (generation != m_generation)
                return;
            m_results = std::move(results);
            emit resultsChanged();
            setSearching(false);
        });
}

void CitySearchStore::setSearching(bool searching)
{
    if (m_isSearching == searching)
        return;
    m_isSearching = searching;
    emit isSearchingChanged();
}

void CitySearchStore::warmUp()
{
    if (m_warmedUp)
        return;
    m_warmedUp = true;
    m_isPreparing = true;
    emit isPreparingChanged();
    runInBackground<bool>(
        this, [database = m_database] { return database() != nullptr; },
        [this](bool) {
            m_isPreparing = false;
            emit isPreparingChanged();
        });
}

void CitySearchStore::loadSuggestions()
{
    if (!m_suggestions.isEmpty())
        return;
    const std::optional<QString> name = timeZoneCityName(m_currentZoneId());
    if (!name)
        return;
    runInBackground<QList<CitySearchResult>>(
        this,
        [database = m_database, text = *name] {
            const CityDatabase* db = database();
            return db ? db->search(text) : QList<CitySearchResult>{};
        },
        [this](QList<CitySearchResult> found) {
            if (found.size() > suggestionLimit)
                found.resize(suggestionLimit);
            m_suggestions = std::move(found);
            emit suggestionsChanged();
        });
}

QVariantMap CitySearchStore::cityMap(const CitySearchResult& city)
{
    return QVariantMap{
        {QStringLiteral("cityId"), QString::number(city.cityId)},
        {QStringLiteral("cityName"), city.cityName},
        {QStringLiteral("countryName"), city.countryName},
        {QStringLiteral("countryCode"), city.countryCode().value_or(QString())},
        {QStringLiteral("countryEmoji"), city.countryEmoji.value_or(QString())},
        {QStringLiteral("latitude"), city.latitude},
        {QStringLiteral("longitude"), city.longitude},
        {QStringLiteral("timeZone"), city.timeZoneId.value_or(QString())},
    };
}

QVariantList CitySearchStore::resultsList() const
{
    QVariantList out;
    for (const CitySearchResult& city : m_results)
        out.append(cityMap(city));
    return out;
}

QVariantList CitySearchStore::suggestionsList() const
{
    QVariantList out;
    for (const CitySearchResult& city : m_suggestions)
        out.append(cityMap(city));
    return out;
}

std::optional<CitySearchResult> CitySearchStore::find(const QString& cityId) const
{
    bool ok = false;
    const qint64 id = cityId.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    for (const QList<CitySearchResult>* list : {&m_results, &m_suggestions}) {
        for (const CitySearchResult& city : *list) {
            if (city.cityId == id)
                return city;
        }
    }
    if (m_selected && m_selected->cityId == id)
        return m_selected;
    return std::nullopt;
}

void CitySearchStore::select(const CitySearchResult& city)
{
    if (m_selected == city)
        return;
    m_selected = city;
    emit selectedChanged();
}

bool CitySearchStore::selectCity(const QString& cityId)
{
    const std::optional<CitySearchResult> city = find(cityId);
    if (!city)
        return false;
    select(*city);
    return true;
}

void CitySearchStore::clearSelection()
{
    if (!m_selected)
        return;
    m_selected.reset();
    emit selectedChanged();
}

QString CitySearchStore::selectedCityId() const
{
    return m_selected ? QString::number(m_selected->cityId) : QString();
}

QVariantMap CitySearchStore::selectedCity() const
{
    return m_selected ? cityMap(*m_selected) : QVariantMap();
}

std::optional<QString> timeZoneCityName(const QString& zoneId)
{
    if (!zoneId.contains(u'/') || zoneId.startsWith(QLatin1String("Etc/")))
        return std::nullopt;
    const QStringList pieces = zoneId.split(u'/', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    QString name = pieces.last();
    name.replace(u'_', u' ');
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

// Compiled here rather than with the area's other meta-objects, so that linking the store needs only this file.
#include "moc_CitySearchStore.cpp"
