// vesk-prayer-moments: prints the prayer windows that the engine gives for a place and a date, or a range
// of dates, as JSON, so that anyone can compare the engine with other prayer tables.
//
//   vesk-prayer-moments --date 2025-03-15 --lat 51.5074 --lon -0.1278 --zone Europe/London
//                       --method muslimWorldLeague --madhab standard
//   vesk-prayer-moments --from 2025-03-01 --to 2025-03-31 --lat 21.4225 --lon 39.8262
//                       --zone Asia/Riyadh --method ummAlQura
//
// Without them the zone is UTC and the method and madhab are those of new prayer settings
// (muslimWorldLeague, hanafi); the Hijri date comes from the Umm al-Qura calendar.
//
// Each day gives its date, the Hijri date used to decide Ramadan (from the Umm al-Qura calendar, or
// from a month table with --hijri-mode managed --months FILE), whether the day counts as Ramadan
// (--ramadan yes|no overrides it) and its windows with the waqt, the start and the end as ISO-8601 local
// times in the zone and as seconds since 1970. Bad input exits with code 2 and a usage line.
#include "prayer-core/HijriDate.h"
#include "prayer-core/PrayerCalculation.h"
#include "prayer-core/PrayerRecords.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr int exitBadInput = 2;
// A range longer than this is refused (ten years of days).
constexpr qint64 maximumDays = 3660;

const char* const usageLine =
    "usage: vesk-prayer-moments (--date YYYY-MM-DD | --from YYYY-MM-DD --to YYYY-MM-DD) --lat DEGREES --lon DEGREES "
    "[--zone IANA-ZONE] [--method NAME] [--madhab hanafi|standard] [--hijri-mode moonCalculation|managed] "
    "[--hijri-offset DAYS] [--months FILE] [--sunset] [--ramadan yes|no]";

struct Options {
    QDate from;
    QDate to;
    PrayerSettings settings;
    QTimeZone zone;
    QList<HijriMonth> months;
    std::optional<bool> ramadan;
};

struct BadInput {
    QString message;
};

QDate parseDate(const QString& text, const char* option)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw BadInput{QStringLiteral("%1: not a date of the form YYYY-MM-DD: %2").arg(QLatin1String(option), text)};
    return date;
}

double parseDegrees(const QString& text, const char* option, double limit)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit)
        throw BadInput{QStringLiteral("%1: not a number of degrees from -%2 to %2: %3")
                           .arg(QLatin1String(option))
                           .arg(limit)
                           .arg(text)};
    return value;
}

QStringList methodNames()
{
    QStringList names;
    for (CalculationMethod method : prayer::allCalculationMethods())
        names << prayer::name(method);
    return names;
}

Options parseArguments(const QStringList& arguments)
{
    Options options;
    options.settings.timeZoneId = QStringLiteral("UTC");
    options.settings.hijriMode = HijriMode::moonCalculation;
    std::optional<double> latitude;
    std::optional<double> longitude;
    QString monthsFile;

    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString option = arguments[i];
        const auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                throw BadInput{QStringLiteral("%1 needs a value").arg(option)};
            return arguments[++i];
        };
        if (option == QLatin1String("--date")) {
            options.from = options.to = parseDate(value(), "--date");
        } else if (option == QLatin1String("--from")) {
            options.from = parseDate(value(), "--from");
        } else if (option == QLatin1String("--to")) {
            options.to = parseDate(value(), "--to");
        } else if (option == QLatin1String("--lat")) {
            latitude = parseDegrees(value(), "--lat", 90);
        } else if (option == QLatin1String("--lon")) {
            longitude = parseDegrees(value(), "--lon", 180);
        } else if (option == QLatin1String("--zone")) {
            options.settings.timeZoneId = value();
        } else if (option == QLatin1String("--method")) {
            const QString text = value();
            const std::optional<CalculationMethod> method = prayer::methodFromName(text);
            if (!method)
                throw BadInput{QStringLiteral("--method: unknown method %1 (one of %2)")
                                   .arg(text, methodNames().join(QLatin1String(", ")))};
            options.settings.method = *method;
        } else if (option == QLatin1String("--madhab")) {
            const QString text = value();
            const std::optional<Madhab> madhab = prayer::madhabFromName(text);
            if (!madhab)
                throw BadInput{QStringLiteral("--madhab: hanafi or standard, not %1").arg(text)};
            options.settings.madhab = *madhab;
        } else if (option == QLatin1String("--hijri-mode")) {
            const QString text = value();
            const std::optional<HijriMode> mode = prayer::hijriModeFromName(text);
            if (!mode)
                throw BadInput{QStringLiteral("--hijri-mode: moonCalculation or managed, not %1").arg(text)};
            options.settings.hijriMode = *mode;
        } else if (option == QLatin1String("--hijri-offset")) {
            const QString text = value();
            bool ok = false;
            options.settings.hijriOffset = text.toInt(&ok);
            if (!ok || std::abs(options.settings.hijriOffset) > 30)
                throw BadInput{QStringLiteral("--hijri-offset: a whole number of days from -30 to 30, not %1").arg(text)};
        } else if (option == QLatin1String("--months")) {
            monthsFile = value();
        } else if (option == QLatin1String("--sunset")) {
            options.settings.hijriChangesAtSunset = true;
        } else if (option == QLatin1String("--ramadan")) {
            const QString text = value();
            if (text != QLatin1String("yes") && text != QLatin1String("no"))
                throw BadInput{QStringLiteral("--ramadan: yes or no, not %1").arg(text)};
            options.ramadan = text == QLatin1String("yes");
        } else if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            throw BadInput{};
        } else {
            throw BadInput{QStringLiteral("unknown option %1").arg(option)};
        }
    }

    if (!options.from.isValid() || !options.to.isValid())
        throw BadInput{QStringLiteral("give --date, or both --from and --to")};
    if (options.to < options.from)
        throw BadInput{QStringLiteral("--to lies before --from")};
    if (options.from.daysTo(options.to) >= maximumDays)
        throw BadInput{QStringLiteral("at most %1 days at a time").arg(maximumDays)};
    if (!latitude || !longitude)
        throw BadInput{QStringLiteral("give both --lat and --lon")};
    options.settings.latitude = *latitude;
    options.settings.longitude = *longitude;

    options.zone = QTimeZone(options.settings.timeZoneId.toUtf8());
    if (!options.zone.isValid())
        throw BadInput{QStringLiteral("--zone: unknown time zone %1").arg(options.settings.timeZoneId)};

    if (!monthsFile.isEmpty()) {
        QFile file(monthsFile);
        if (!file.open(QIODevice::ReadOnly))
            throw BadInput{QStringLiteral("--months: cannot read %1").arg(monthsFile)};
        const std::optional<QList<HijriMonth>> months = prayer::decodeMonths(file.read(4 * 1024 * 1024));
        if (!months)
            throw BadInput{QStringLiteral("--months: not a Hijri month table: %1").arg(monthsFile)};
        options.months = *months;
    }
    return options;
}

// A JSON string literal of the text.
QString quoted(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

QString localTime(qint64 seconds, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(seconds, zone).toString(Qt::ISODate);
}

// One day as a JSON object, its members in reading order and one window per line.
QString dayJson(const Options& options, const QDate& date)
{
    // The Hijri month in force during the day's isha, as the schedule takes it: looked up at noon of
    // the day in the place's zone.
    const qint64 noon = QDateTime(date, QTime(12, 0), options.zone).toSecsSinceEpoch();
    const HijriDate hijri = prayer::hijriDayFor(noon, options.settings, options.months,
                                                options.settings.hijriChangesAtSunset, options.zone);
    const bool ramadan = options.ramadan.value_or(hijri.month == 9);

    QStringList windows;
    for (const PrayerMoment& moment :
         prayer::buildDayMoments(date.year(), date.month(), date.day(), options.settings.method,
                                 options.settings.madhab, ramadan, options.settings.latitude,
                                 options.settings.longitude, 0)) {
        windows << QStringLiteral("        {\"waqt\": %1, \"start\": %2, \"end\": %3, \"startSeconds\": %4, "
                                  "\"endSeconds\": %5}")
                       .arg(quoted(prayer::name(moment.waqt)), quoted(localTime(moment.start, options.zone)),
                            quoted(localTime(moment.end, options.zone)))
                       .arg(moment.start)
                       .arg(moment.end);
    }
    return QStringLiteral("    {\"date\": %1, \"hijri\": {\"day\": %2, \"month\": %3, \"year\": %4}, "
                          "\"ramadan\": %5, \"windows\": [\n%6\n    ]}")
        .arg(quoted(date.toString(Qt::ISODate)))
        .arg(hijri.day)
        .arg(hijri.month)
        .arg(hijri.year)
        .arg(ramadan ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(windows.join(QStringLiteral(",\n")));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    try {
        options = parseArguments(QCoreApplication::arguments());
    } catch (const BadInput& bad) {
        if (!bad.message.isEmpty())
            std::fprintf(stderr, "vesk-prayer-moments: %s\n", qPrintable(bad.message));
        std::fprintf(stderr, "%s\n", usageLine);
        return exitBadInput;
    }

    QStringList days;
    for (QDate date = options.from; date <= options.to; date = date.addDays(1))
        days << dayJson(options, date);
    const QString document =
        QStringLiteral("{\n  \"latitude\": %1,\n  \"longitude\": %2,\n  \"zone\": %3,\n  \"method\": %4,\n"
                       "  \"madhab\": %5,\n  \"hijriMode\": %6,\n  \"days\": [\n%7\n  ]\n}\n")
            .arg(number(options.settings.latitude), number(options.settings.longitude),
                 quoted(options.settings.timeZoneId), quoted(prayer::name(options.settings.method)),
                 quoted(prayer::name(options.settings.madhab)), quoted(prayer::name(options.settings.hijriMode)),
                 days.join(QStringLiteral(",\n")));
    const QByteArray bytes = document.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return 0;
}
