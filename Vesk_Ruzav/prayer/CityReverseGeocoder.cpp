#include "CityReverseGeocoder.h"

#include "CityDatabase.h"
#include "CityTimeZone.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

CityReverseGeocoder::CityReverseGeocoder(std::function<CityDatabase*()> database, QTimeZone fallbackZone)
    : m_database(database ? std::move(database) : std::function<CityDatabase*()>(&CityDatabase::shared)),
      m_fallbackZone(std::move(fallbackZone))
{
}

QCoro::Task<std::optional<QList<Placemark>>> CityReverseGeocoder::reverseGeocode(double latitude, double longitude)
{
    // A named future and a named result: a temporary in a co_await expression is destroyed twice by this
    // compiler's coroutines.
    auto database = m_database;
    const QTimeZone fallback = m_fallbackZone;
    QFuture<std::optional<QList<Placemark>>> lookup = QtConcurrent::run([database, fallback, latitude, longitude] {
        return placemarks(database(), latitude, longitude, fallback);
    });
    std::optional<QList<Placemark>> found = co_await lookup;
    co_return found;
}

std::optional<QList<Placemark>> CityReverseGeocoder::placemarks(const CityDatabase* database, double latitude,
                                                                double longitude, const QTimeZone& fallbackZone)
{
    if (!database)
        return std::nullopt;
    const std::optional<CitySearchResult> city = database->nearest(latitude, longitude);
    if (!city)
        return QList<Placemark>{};
    const double distance = greatCircleKilometres(latitude, longitude, city->latitude, city->longitude);
    if (distance > countryKilometres)
        return QList<Placemark>{};
    Placemark placemark;
    if (distance <= localityKilometres)
        placemark.locality = city->cityName;
    placemark.country = city->countryName;
    placemark.isoCountryCode = city->countryCode();
    // The nearest city's own zone; the zone table's guess only for a city without one.
    if (city->timeZoneId && QTimeZone(city->timeZoneId->toUtf8()).isValid())
        placemark.timeZoneId = city->timeZoneId;
    else
        placemark.timeZoneId = cityTimeZone(latitude, longitude, placemark.isoCountryCode, fallbackZone);
    return QList<Placemark>{placemark};
}
