#pragma once

#include "CityDatabase.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Timer;
} // namespace platform

// The city search field's model: every assignment of `query` schedules a search that waits out the
// debounce on the clock and then runs the provider on a worker thread; a newer keystroke drops the
// older search's answer. It opens the database ahead of the first search (warmUp) and offers up to five
// cities named after the computer's time zone (loadSuggestions). Published state changes on the GUI thread.
//
// A city in `results`, `suggestions` and `selectedCity` is a map {cityId (the 64-bit id as decimal text),
// cityName, countryName, countryCode ("" when none), countryEmoji ("" when none), latitude, longitude,
// timeZone (the city's own IANA zone, "" when none)}.
class CitySearchStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by C++ with its search provider")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList results READ resultsList NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList suggestions READ suggestionsList NOTIFY suggestionsChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY isPreparingChanged)
    Q_PROPERTY(QString selectedCityId READ selectedCityId NOTIFY selectedChanged)
    Q_PROPERTY(QVariantMap selectedCity READ selectedCity NOTIFY selectedChanged)

public:
    // Runs one search; called on worker threads, so it must be safe on any thread.
    using SearchProvider = std::function<QList<CitySearchResult>(const QString&)>;
    using DatabaseProvider = std::function<CityDatabase*()>;

    static constexpr int settingsDebounceMillis = 150;
    static constexpr qsizetype suggestionLimit = 5;

    // `currentZoneId` gives the computer's zone (the clock's when not given); `database` gives the
    // database the warm-up opens and the suggestions search (CityDatabase::shared when not given).
    CitySearchStore(int debounceMillis, SearchProvider provider, platform::Clock& clock,
                    std::function<QString()> currentZoneId = {}, DatabaseProvider database = {},
                    QObject* parent = nullptr);
    ~CitySearchStore() override;

    // The standard provider: CityDatabase::search on the database `database` gives (the shared one when
    // not given); nothing when there is none.
    static SearchProvider databaseSearch(DatabaseProvider database = {});

    QString query() const { return m_query; }
    // Every assignment schedules a search, even of the same text.
    void setQuery(const QString& query);
    void scheduleSearch(const QString& text);
    Q_INVOKABLE void warmUp();
    Q_INVOKABLE void loadSuggestions();

    const QList<CitySearchResult>& results() const { return m_results; }
    const QList<CitySearchResult>& suggestions() const { return m_suggestions; }
    QVariantList resultsList() const;
    QVariantList suggestionsList() const;
    bool isSearching() const { return m_isSearching; }
    bool isPreparing() const { return m_isPreparing; }

    // The city of that id among the results, the suggestions and the picked city.
    std::optional<CitySearchResult> find(const QString& cityId) const;
    // Records the city the user picked.
    void select(const CitySearchResult& city);
    // Picks the city of that id (see find); false when there is none.
    Q_INVOKABLE bool selectCity(const QString& cityId);
    Q_INVOKABLE void clearSelection();
    const std::optional<CitySearchResult>& selected() const { return m_selected; }
    QString selectedCityId() const;
    QVariantMap selectedCity() const;

    static QVariantMap cityMap(const CitySearchResult& city);

signals:
    void queryChanged();
    void resultsChanged();
    void suggestionsChanged();
    void isSearchingChanged();
    void isPreparingChanged();
    void selectedChanged();

private:
    void setSearching(bool searching);
    void runSearch(quint64 generation, const QString& text);

    int m_debounceMillis;
    SearchProvider m_provider;
    platform::Clock& m_clock;
    std::function<QString()> m_currentZoneId;
    DatabaseProvider m_database;

    QString m_query;
    QList<CitySearchResult> m_results;
    QList<CitySearchResult> m_suggestions;
    bool m_isSearching = false;
    bool m_isPreparing = false;
    bool m_warmedUp = false;
    std::optional<CitySearchResult> m_selected;
    // The search in hand: its number (a newer one drops older answers) and its debounce timer.
    quint64 m_generation = 0;
    std::unique_ptr<platform::Timer> m_debounce;
};

// The city a time-zone identifier is named after: its last piece with "_" as blanks ("Asia/Karachi" ->
// "Karachi", "America/Argentina/Buenos_Aires" -> "Buenos Aires"); nothing for an identifier without "/"
// or one of "Etc/".
std::optional<QString> timeZoneCityName(const QString& zoneId);
