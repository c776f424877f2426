#pragma once

#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The house rule for a stored JSON value that cannot be decoded: its bytes are copied to
// "<key>.corrupt.<UTC time, ISO 8601 without colons>" (made unique with "-2", "-3", … when that key is
// taken), the key is removed, and one console line says so. Returns the key the bytes were kept at.
QString quarantineStoredValue(Defaults& defaults, const Clock& clock, const QString& key, const QString& error);

// Reads the JSON bytes under `key` and decodes them with `decode`
// (std::optional<T>(const QByteArray&, QString* error)). A missing key gives `empty`; a value that is
// not data or does not decode is quarantined and gives `empty`.
template <typename T, typename Decode>
T loadStoredJson(Defaults& defaults, const Clock& clock, const QString& key, Decode decode, T empty = T{})
{
    const QVariant stored = defaults.value(key);
    if (!stored.isValid())
        return empty;
    QString error;
    if (stored.typeId() == QMetaType::QByteArray) {
        if (std::optional<T> decoded = decode(stored.toByteArray(), &error))
            return std::move(*decoded);
    } else {
        error = QStringLiteral("the stored value is not data");
    }
    quarantineStoredValue(defaults, clock, key, error);
    return empty;
}

} // namespace platform
