/*
 * Builds two compact JSON documents from Qt's tabular Islamic calendar: a manifest and a table of
 * month start and end dates. Both depend only on the day passed in, which is first turned into a
 * Hijri year, so two days of one Hijri year give the same bytes. Only the calendar and the month
 * names are kept between calls.
 */
#include "AccountService/HijriTables.h"

#include <QCalendar>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace hijri_tables {

namespace {

const QCalendar& islamic()
{
    static const QCalendar calendar(QCalendar::System::IslamicCivil);
    return calendar;
}

const QStringList& monthNames()
{
    static const QStringList names{"Muharram",      "Safar",        "Rabi al-Awwal", "Rabi al-Thani",
                                   "Jumada al-Awwal", "Jumada al-Thani", "Rajab",       "Shaban",
                                   "Ramadan",       "Shawwal",      "Dhu al-Qadah",  "Dhu al-Hijjah"};
    return names;
}

} // namespace

QByteArray manifest(const QDate& today)
{
    QJsonArray codes;
    for (const char* code : supportedCodes)
        codes.append(QString::fromLatin1(code));
    // The revision changes on the day the Hijri year does, which is also when the span of years in
    // table() moves on.
    const QJsonObject hijri{{"name", "hijri_date_v2"},
                            {"url", "appdata/hijri/{code}.json"},
                            {"updated_at", islamic().partsFromDate(today).year},
                            {"supported_hijri_date_codes", codes}};
    return QJsonDocument(QJsonArray{hijri}).toJson(QJsonDocument::Compact);
}

QByteArray table(const QDate& today)
{
    const int year = islamic().partsFromDate(today).year;
    QJsonArray months;
    for (int y = year - 1; y <= year + 1; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const QDate start = islamic().dateFromParts(y, m, 1);
            // Both dates belong to the month, hence the minus one: 30 days from 1 March end on 30
            // March.
            const QDate end = start.addDays(islamic().daysInMonth(m, y) - 1);
            months.append(QJsonObject{{"order", m},
                                      {"name", monthNames().at(m - 1)},
                                      {"start", start.toString(Qt::ISODate)},
                                      {"end", end.toString(Qt::ISODate)},
                                      {"hijri_year", QString::number(y)}});
        }
    }
    return QJsonDocument(months).toJson(QJsonDocument::Compact);
}

} // namespace hijri_tables
