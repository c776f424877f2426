#include "CityTimeZone.h"

#include "CityDatabase.h"

#include <QFile>

#include <cmath>

namespace {

// Degrees from "DD[D]MM[SS]" digits with their sign.
std::optional<double> degrees(QStringView sign, QStringView digits, int degreeDigits)
{
    if (digits.size() != degreeDigits + 2 && digits.size() != degreeDigits + 4)
        return std::nullopt;
    for (const QChar c : digits) {
        if (!c.isDigit())
            return std::nullopt;
    }
    const double d = digits.left(degreeDigits).toInt();
    const double m = digits.mid(degreeDigits, 2).toInt();
    const double s = digits.size() == degreeDigits + 4 ? digits.mid(degreeDigits + 2, 2).toInt() : 0;
    if (m >= 60 || s >= 60)
        return std::nullopt;
    const double value = d + m / 60.0 + s / 3600.0;
    return sign == u'-' ? -value : value;
}

// Codes the table does not list, with the country whose zones they keep (Kosovo keeps Serbia's).
QString tableCountry(const QString& code)
{
    const QString upper = code.toUpper();
    if (upper == QLatin1String("XK"))
        return QStringLiteral("RS");
    return upper;
}

} // namespace

std::optional<std::pair<double, double>> ZoneTable::parseCoordinates(QStringView field)
{
    if (field.isEmpty() || (field[0] != u'+' && field[0] != u'-'))
        return std::nullopt;
    qsizetype split = -1;
    for (qsizetype i = 1; i < field.size(); ++i) {
        if (field[i] == u'+' || field[i] == u'-') {
            split = i;
            break;
        }
    }
    if (split < 0)
        return std::nullopt;
    const auto latitude = degrees(field.left(1), field.mid(1, split - 1), 2);
    const auto longitude = degrees(field.mid(split, 1), field.mid(split + 1), 3);
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return std::pair{*latitude, *longitude};
}

ZoneTable ZoneTable::load(const QString& path)
{
    ZoneTable table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    // The system table is a few kilobytes; anything far larger is not it.
    const QString text = QString::fromUtf8(file.read(1 << 20));
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() < 3)
            continue;
        const auto position = parseCoordinates(fields[1]);
        if (!position || fields[0].isEmpty() || fields[2].isEmpty())
            continue;
        Entry entry;
        for (const QStringView code : fields[0].split(u',', Qt::SkipEmptyParts))
            entry.countryCodes.append(code.toString());
        entry.latitude = position->first;
        entry.longitude = position->second;
        entry.zoneId = fields[2].toString();
        table.m_entries.append(std::move(entry));
    }
    return table;
}

const ZoneTable& ZoneTable::system()
{
    static const ZoneTable table = load(QString::fromLatin1(systemPath));
    return table;
}

QString ZoneTable::zoneFor(double latitude, double longitude, const std::optional<QString>& countryCode,
                           const QTimeZone& fallback) const
{
    const QString country = countryCode ? tableCountry(*countryCode) : QString();
    const auto nearest = [&](bool inCountry) -> std::optional<QString> {
        const Entry* best = nullptr;
        double bestDistance = 0;
        for (const Entry& entry : m_entries) {
            if (inCountry && !entry.countryCodes.contains(country))
                continue;
            if (!QTimeZone(entry.zoneId.toUtf8()).isValid())
                continue;
            const double distance = greatCircleKilometres(latitude, longitude, entry.latitude, entry.longitude);
            if (!best || distance < bestDistance) {
                best = &entry;
                bestDistance = distance;
            }
        }
        if (!best)
            return std::nullopt;
        return best->zoneId;
    };
    if (std::isfinite(latitude) && std::isfinite(longitude)) {
        if (!country.isEmpty()) {
            if (auto zone = nearest(true))
                return *zone;
        }
        if (auto zone = nearest(false))
            return *zone;
    }
    return QString::fromUtf8(fallback.id());
}

QString cityTimeZone(double latitude, double longitude, const std::optional<QString>& countryCode,
                     const QTimeZone& fallback)
{
    return ZoneTable::system().zoneFor(latitude, longitude, countryCode, fallback);
}
