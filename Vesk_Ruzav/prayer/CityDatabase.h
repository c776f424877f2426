#pragma once

#include <QList>
#include <QString>

#include <optional>

// One city found by the city search.
struct CitySearchResult {
    qint64 cityId = 0;
    QString cityName;
    QString countryName;
    // The country's flag; absent when the country has none.
    std::optional<QString> countryEmoji;
    double latitude = 0;
    double longitude = 0;

    // The two capital letters spelt by a flag of exactly two regional-indicator symbols; else nothing.
    std::optional<QString> countryCode() const;

    bool operator==(const CitySearchResult&) const = default;
};

// The offline city database (SQLite, seeded once from the bundle's "countries+cities.json"). See
// CityDatabase.cpp. Its owner declares the rest of the class here.
