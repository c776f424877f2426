#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The documents of the shared prayer directory (prayer::sharedPrayerDirectory): the settings, the Hijri
// month table and the Hijri feed's stamp. The application writes them and the widget reads them; a
// missing, oversized or unreadable document reads as nothing set.
namespace prayer {

// The largest document a reader accepts; anything larger reads as unreadable.
inline constexpr qint64 documentSizeLimit = 1024 * 1024;

// "<directory>/<baseName>.json".
QString documentPath(const QString& directory, const QString& baseName);

// The settings document ("prayer_settings.json"), or nothing when it is missing or unreadable.
std::optional<PrayerSettings> readSettingsDocument(const QString& directory);
// The month table ("hijri_months.json"); empty when it is missing or unreadable.
QList<HijriMonth> readMonthsDocument(const QString& directory);
// The Hijri feed's stamp ("hijri_feed_stamp.json", one JSON string), or nothing.
std::optional<QString> readStampDocument(const QString& directory);
// The stamp document's bytes: `stamp` as one JSON string.
QByteArray encodeStamp(const QString& stamp);

// Creates the directory (with the folders above it) and replaces "<baseName>.json" atomically with
// `bytes`, or removes the file when `bytes` is nothing. Failures are ignored: the readers then see the
// previous document, or none.
// Whether the document is now as asked (written, or gone).
bool writeDocument(const QString& directory, const QString& baseName, const std::optional<QByteArray>& bytes);

} // namespace prayer
