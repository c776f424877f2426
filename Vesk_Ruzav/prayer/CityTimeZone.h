#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// The time zone of a place from its position and country: the nearest entry of tzdata's zone1970.tab
// among those that list the country (so a country with one zone gives that zone); without a country, or
// when no entry lists it, the nearest entry of all; without the table, the fallback's id. Only zones that
// QTimeZone knows are given. A guess for a place whose city carries no zone of its own: near a border
// between zones of one country the nearest entry may well be the wrong one.
QString cityTimeZone(double latitude, double longitude, const std::optional<QString>& countryCode,
                     const QTimeZone& fallback);

// The rows of a zone1970.tab file.
class ZoneTable {
public:
    static constexpr const char* systemPath = "/usr/share/zoneinfo/zone1970.tab";

    struct Entry {
        QStringList countryCodes;
        double latitude = 0;
        double longitude = 0;
        QString zoneId;
    };

    // The system's table, read once per process (empty when the file is missing).
    static const ZoneTable& system();
    // Reads a table; empty when the file cannot be read. Malformed rows are skipped.
    static ZoneTable load(const QString& path);
    // Parses one coordinate field, ±DDMM±DDDMM or ±DDMMSS±DDDMMSS, into degrees.
    static std::optional<std::pair<double, double>> parseCoordinates(QStringView field);

    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry>& entries() const { return m_entries; }
    // As cityTimeZone, over this table.
    QString zoneFor(double latitude, double longitude, const std::optional<QString>& countryCode,
                    const QTimeZone& fallback) const;

private:
    QList<Entry> m_entries;
};
