#include "PrayerCoreTestHelpers.h"

#include "prayer-core/HijriDate.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

const QTimeZone newYork("America/New_York");

const HijriMonth ramadan1445{9, QStringLiteral("Ramadan"), QStringLiteral("2024-03-11"), QStringLiteral("2024-04-09"),
                             QStringLiteral("1445")};

PrayerSettings settings(HijriMode mode, int offset = 0)
{
    PrayerSettings s;
    s.timeZoneId = QStringLiteral("Asia/Riyadh");
    s.hijriMode = mode;
    s.hijriOffset = offset;
    return s;
}

qint64 at(int year, int month, int day, int hour, int minute, const QTimeZone& zone = riyadh)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), zone).toSecsSinceEpoch();
}

HijriDate date(int day, int month, int year) { return HijriDate{day, month, year}; }

std::string text(const HijriDate& d)
{
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

} // namespace

TEST(HijriDay, ManagedTableAndItsFallbacks)
{
    struct Case {
        const char* what;
        HijriMode mode;
        int offset;
        QList<HijriMonth> months;
        qint64 t;
        bool afterSunset;
        HijriDate expected;
    };
    HijriMonth shawwal{10, QStringLiteral("Shawwal"), QStringLiteral("2024-04-10"), QStringLiteral("2024-05-08"),
                       QStringLiteral("1445")};
    HijriMonth late = ramadan1445;
    late.order = 10;
    late.start = QStringLiteral("2024-03-12");
    HijriMonth unpadded = ramadan1445;
    unpadded.start = QStringLiteral("2024-3-11");
    unpadded.end = QStringLiteral("2024-4-9");
    HijriMonth badYear = ramadan1445;
    badYear.hijriYear = QStringLiteral("14x5");
    HijriMonth spacedYear = ramadan1445;
    spacedYear.hijriYear = QStringLiteral(" 1445");
    HijriMonth signedYear = ramadan1445;
    signedYear.hijriYear = QStringLiteral("+1445");
    HijriMonth badStart = ramadan1445;
    badStart.start = QStringLiteral("2024-03-11x");

    const Case cases[] = {
        {"first day of the table's month", HijriMode::managed, 0, {ramadan1445}, at(2024, 3, 11, 0, 0), false, date(1, 9, 1445)},
        {"its last day", HijriMode::managed, 0, {ramadan1445}, at(2024, 4, 9, 23, 59), false, date(30, 9, 1445)},
        {"the day after: the next covering month", HijriMode::managed, 0, {ramadan1445, shawwal},
         at(2024, 4, 10, 12, 0), false, date(1, 10, 1445)},
        {"the day after with no month: the calendar", HijriMode::managed, 0, {ramadan1445}, at(2024, 4, 10, 12, 0),
         false, date(1, 10, 1445)},
        {"the offset is ignored in managed mode", HijriMode::managed, -1, {ramadan1445}, at(2024, 3, 11, 12, 0),
         false, date(1, 9, 1445)},
        {"and in the calendar fallback of managed mode", HijriMode::managed, -1, {}, at(2024, 3, 11, 12, 0), false,
         date(1, 9, 1445)},
        {"overlapping months: the earlier element", HijriMode::managed, 0, {ramadan1445, late}, at(2024, 3, 12, 12, 0),
         false, date(2, 9, 1445)},
        {"overlapping months the other way", HijriMode::managed, 0, {late, ramadan1445}, at(2024, 3, 12, 12, 0), false,
         date(1, 10, 1445)},
        {"bounds without zero padding match nothing", HijriMode::managed, 0, {unpadded}, at(2024, 3, 20, 12, 0),
         false, date(10, 9, 1445)},
        {"unreadable year: the calendar, later months untried", HijriMode::managed, 5, {badYear, late},
         at(2024, 3, 12, 12, 0), false, date(2, 9, 1445)},
        {"a year with a blank is unreadable", HijriMode::managed, 0, {spacedYear}, at(2024, 3, 11, 12, 0), false,
         date(1, 9, 1445)},
        {"a signed year reads", HijriMode::managed, 0, {signedYear}, at(2024, 3, 11, 12, 0), false, date(1, 9, 1445)},
        {"unreadable start: the calendar", HijriMode::managed, 0, {badStart, late}, at(2024, 3, 12, 12, 0), false,
         date(2, 9, 1445)},
        {"after sunset: the next day's date", HijriMode::managed, 0, {ramadan1445}, at(2024, 3, 11, 19, 0), true,
         date(2, 9, 1445)},
        {"after sunset on the last day: the calendar", HijriMode::managed, 0, {ramadan1445}, at(2024, 4, 9, 19, 0),
         true, date(1, 10, 1445)},
        {"moon calculation", HijriMode::moonCalculation, 0, {}, at(2024, 3, 11, 12, 0), false, date(1, 9, 1445)},
        {"moon calculation one day earlier", HijriMode::moonCalculation, -1, {}, at(2024, 3, 11, 12, 0), false,
         date(29, 8, 1445)},
        {"moon calculation two days later", HijriMode::moonCalculation, 2, {}, at(2024, 3, 11, 12, 0), false,
         date(3, 9, 1445)},
        {"moon calculation passes the table by", HijriMode::moonCalculation, 1, {late}, at(2024, 3, 12, 12, 0), false,
         date(3, 9, 1445)},
        {"moon calculation with offset and sunset", HijriMode::moonCalculation, 1, {}, at(2024, 3, 10, 19, 0), true,
         date(2, 9, 1445)},
    };
    for (const Case& c : cases) {
        const HijriDate got = prayer::hijriDayFor(c.t, settings(c.mode, c.offset), c.months, c.afterSunset, riyadh);
        EXPECT_EQ(got, c.expected) << c.what << ": " << text(got);
    }
}

TEST(HijriDay, TheDayIsTakenInTheGivenZone)
{
    // 22:30 UTC on 10 March is already 11 March in Riyadh, still 10 March in New York.
    const qint64 t = QDateTime(QDate(2024, 3, 10), QTime(22, 30), QTimeZone::utc()).toSecsSinceEpoch();
    const PrayerSettings managed = settings(HijriMode::managed);
    EXPECT_EQ(prayer::hijriDayFor(t, managed, {ramadan1445}, false, riyadh), date(1, 9, 1445));
    EXPECT_EQ(prayer::hijriDayFor(t, managed, {ramadan1445}, false, newYork), date(29, 8, 1445));
    EXPECT_EQ(prayer::hijriDayFor(t, settings(HijriMode::moonCalculation), {}, false, riyadh), date(1, 9, 1445));
    EXPECT_EQ(prayer::hijriDayFor(t, settings(HijriMode::moonCalculation), {}, false, newYork), date(29, 8, 1445));
}

TEST(HijriDay, DayKeysReadLeniently)
{
    struct Case {
        const char* text;
        std::optional<QDate> day;
    };
    const Case cases[] = {
        {"2024-03-11", QDate(2024, 3, 11)},
        {"2024--03-11-", QDate(2024, 3, 11)},
        {"2024-03-x-11", QDate(2024, 3, 11)},
        {"2024-3-9", QDate(2024, 3, 9)},
        {"2024-13-01", QDate(2025, 1, 1)},
        {"2024-03-00", QDate(2024, 2, 29)},
        {"2024-02-30", QDate(2024, 3, 1)},
        {"2024-03", std::nullopt},
        {"2024-03-11-5", std::nullopt},
        {"2024/03/11", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QDateTime> got = prayer::hijriDateFromDayKey(QString::fromLatin1(c.text), riyadh);
        ASSERT_EQ(got.has_value(), c.day.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->toTimeZone(riyadh).date(), *c.day) << c.text;
            EXPECT_EQ(got->toTimeZone(riyadh).time(), QTime(0, 0)) << c.text;
        }
    }
    // Where the day starts later than midnight (the clocks go forward at midnight), its first instant.
    const QTimeZone santiago("America/Santiago");
    const std::optional<QDateTime> skipped = prayer::hijriDateFromDayKey(QStringLiteral("2024-09-08"), santiago);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->toTimeZone(santiago).date(), QDate(2024, 9, 8));
    EXPECT_EQ(skipped->toTimeZone(santiago).time(), QTime(1, 0));
}

TEST(HijriText, DayMonthNameAndYearInTheLocale)
{
    EXPECT_EQ(prayer::hijriDateText(QLocale(QStringLiteral("en")), date(1, 9, 1445)), "1 Ramadan 1445");
    EXPECT_EQ(prayer::hijriDateText(QLocale(QStringLiteral("en")), date(12, 10, 12345)), "12 Shawwal 12345");
    // Arabic: the locale's own month name and Arabic-Indic digits.
    EXPECT_EQ(prayer::hijriDateText(QLocale(QStringLiteral("ar")), date(1, 9, 1445)),
              QString::fromUtf8("\xD9\xA1 \xD8\xB1\xD9\x85\xD8\xB6\xD8\xA7\xD9\x86 \xD9\xA1\xD9\xA4\xD9\xA4\xD9\xA5"));
    EXPECT_EQ(prayer::hijriDateText(QLocale(QStringLiteral("de")), date(1, 9, 1445)), "1 Ramadan 1445");
    // A month without a name shows its number.
    EXPECT_EQ(prayer::hijriDateText(QLocale(QStringLiteral("en")), date(1, 13, 1445)), "1 13 1445");
    EXPECT_EQ(prayer::hijriDateText(QLocale(QStringLiteral("en")), date(1, 0, 1445)), "1 0 1445");
}

TEST(HijriText, PrayerTimesFollowTheLanguageAndThePlaceZone)
{
    // 02:05 UTC on 11 March 2024: 05:05 in Riyadh, 22:05 the evening before in New York.
    const qint64 t = QDateTime(QDate(2024, 3, 11), QTime(2, 5), QTimeZone::utc()).toSecsSinceEpoch();
    struct Case {
        const char* language;
        QTimeZone zone;
        QString expected;
    };
    const Case cases[] = {
        {"en", riyadh, QStringLiteral("5:05 AM")},
        {"en", newYork, QStringLiteral("10:05 PM")},
        {"de", riyadh, QStringLiteral("05:05")},
        {"ar", riyadh, QString::fromUtf8("\xD9\xA5:\xD9\xA0\xD9\xA5 \xD8\xB5")},
        {"ar", newYork, QString::fromUtf8("\xD9\xA1\xD9\xA0:\xD9\xA0\xD9\xA5 \xD9\x85")},
        {"bn", riyadh, QString::fromUtf8("\xE0\xA7\xAB:\xE0\xA7\xA6\xE0\xA7\xAB AM")},
        {"tr", newYork, QStringLiteral("22:05")},
    };
    for (const Case& c : cases) {
        PrayerSettings s;
        s.language = QString::fromLatin1(c.language);
        EXPECT_EQ(prayer::prayerTimeText(t, s, c.zone), c.expected) << c.language << " " << c.zone.id().constData();
    }
}
