#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// Turns a position into the names of the place: what the prayer-time service asks after a location fix.
struct Placemark {
    QString locality;
    QString administrativeArea;
    QString country;
    // Two capital letters, or nothing.
    std::optional<QString> isoCountryCode;
    // The place's IANA time zone, or nothing when it is not known.
    std::optional<QString> timeZoneId;

    bool operator==(const Placemark&) const = default;
};

class ReverseGeocoder {
public:
    virtual ~ReverseGeocoder() = default;
    // The placemarks of the position, best first; nothing when geocoding failed (an empty list: no place
    // found).
    virtual QCoro::Task<std::optional<QList<Placemark>>> reverseGeocode(double latitude, double longitude) = 0;
};
