#pragma once

#include "ReverseGeocoder.h"

#include <QTimeZone>

#include <functional>

class CityDatabase;

// Names a position from the offline city database: the nearest city within 50 km gives the place
// (locality = the city, country and its code from the flag, the city's own zone); a nearest city farther
// away, up to 500 km, gives only its country and its zone; beyond that (open sea, polar ice) nothing is
// found (an empty list). A city without a zone of its own gets the zone of the position and the country.
// Without a database the geocoding fails (nothing).
class CityReverseGeocoder final : public ReverseGeocoder {
public:
    static constexpr double localityKilometres = 50;
    static constexpr double countryKilometres = 500;

    // `database` is asked off the GUI thread (opening the shared database may seed it); the default is
    // CityDatabase::shared. `fallbackZone` is the zone given when the zone table cannot be read.
    explicit CityReverseGeocoder(std::function<CityDatabase*()> database = {}, QTimeZone fallbackZone = QTimeZone::utc());

    // Looks the position up on a worker thread and answers on the caller's.
    QCoro::Task<std::optional<QList<Placemark>>> reverseGeocode(double latitude, double longitude) override;

    // The lookup itself; any thread.
    static std::optional<QList<Placemark>> placemarks(const CityDatabase* database, double latitude, double longitude,
                                                      const QTimeZone& fallbackZone);

private:
    std::function<CityDatabase*()> m_database;
    QTimeZone m_fallbackZone;
};
