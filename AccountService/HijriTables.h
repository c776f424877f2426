#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// The prayer data that the local account service serves under "/prayer-data/": the manifest and the
// Hijri month tables, computed from the tabular Islamic calendar (the arithmetic one Qt knows), for the
// Hijri year of a day, the year before and the year after. The real service's tables follow the
// sighting of the moon in each country; these may differ from them by a day.
namespace hijri_tables {

// The codes the manifest lists (every one gets the same table here).
inline constexpr const char* supportedCodes[] = {"bgd", "idn", "mys", "pak", "sau"};

// [{"name": "hijri_date_v2", "url": "appdata/hijri/{code}.json", "updated_at": <revision>,
//   "supported_hijri_date_codes": [...]}]; the revision is the Hijri year of `today`.
QByteArray manifest(const QDate& today);
// The months around `today`: [{"order", "name", "start", "end", "hijri_year"}, ...].
QByteArray table(const QDate& today);

} // namespace hijri_tables
