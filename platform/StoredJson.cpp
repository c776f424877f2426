#include "platform/StoredJson.h"

#include "platform/Console.h"

namespace platform {

QString quarantineStoredValue(Defaults& defaults, const Clock& clock, const QString& key, const QString& error)
{
    QString stamp = clock.now().toUTC().toString(Qt::ISODate);
    stamp.remove(QLatin1Char(':'));
    const QString base = key + QStringLiteral(".corrupt.") + stamp;
    QString corruptKey = base;
    for (int n = 2; defaults.contains(corruptKey); ++n)
        corruptKey = base + QLatin1Char('-') + QString::number(n);

    defaults.set(corruptKey, defaults.value(key));
    defaults.remove(key);
    consoleLine(QStringLiteral("⚠️ DECODE FAILED [") + key + QStringLiteral("] starting empty; original bytes kept at [")
                + corruptKey + QStringLiteral("]: ") + error);
    return corruptKey;
}

} // namespace platform
