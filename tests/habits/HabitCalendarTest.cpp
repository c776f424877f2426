/*
 * Checks the calendar helpers in two groups. The month grid, the elapsed days and the day keys
 * depend on their arguments alone and are tested with tables of fixed dates. The titles and the
 * locale take no language argument: they read the application's language from surrounding state,
 * which AppLanguage sets up. Such a test therefore keeps an AppLanguage alive during the call and
 * gives each language its own scope. "Today" is passed in as a date, so the results do not change
 * with the day of the run.
 */
#include "habits/HabitCalendar.h"

#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

using namespace HabitCalendar;

namespace {

// The application with a stored language (none: the desktop's language stands in).
struct AppLanguage {
    // Separates "nothing stored" from "an empty text stored": std::nullopt leaves the key unset,
    // whereas an empty QString is written like another value. The language test relies on the
    // difference.
    explicit AppLanguage(const std::optional<QString>& stored, const QString& desktop = QStringLiteral("en"))
        : kit(desktop)
    {
        if (stored)
            kit.defaults.set(QStringLiteral("language"), *stored);
    }
    KitTestEnvironment kit;
};

} // namespace

// The day passed in just selects its month. The list has one empty cell for each weekday before
// the 1st, then the month's dates, and stops there: February 2026 gives 6 + 28 = 34 cells, not 35.
TEST(HabitCalendar, MonthGridStartsOnMondayAndIsNotPadded)
{
    const struct {
        QDate day;
        int empty;
        int days;
    } cases[] = {
        {QDate(2025, 9, 17), 0, 30},  // begins on a Monday
        {QDate(2025, 6, 1), 6, 30},   // begins on a Sunday
        {QDate(2025, 3, 31), 5, 31},  // 31 days from a Saturday
        {QDate(2026, 2, 14), 6, 28},  // 28 days from a Sunday: 34 cells
        {QDate(2024, 2, 29), 3, 29},  // a leap February from a Thursday
        {QDate(2024, 12, 1), 6, 31},  // a Sunday in December
        {QDate(2025, 1, 1), 2, 31},   // a Wednesday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        const QList<std::optional<QDate>> cells = monthCalendarDays(c.day);
        ASSERT_EQ(cells.size(), c.empty + c.days);
        for (int i = 0; i < c.empty; ++i)
            EXPECT_FALSE(cells[i].has_value()) << i;
        // The nth day sits at index empty + n - 1; for June 2025 the 1st is at index 6.
        for (int n = 1; n <= c.days; ++n)
            EXPECT_EQ(cells[c.empty + n - 1], QDate(c.day.year(), c.day.month(), n));
        // Its first date sits in its weekday's column, Monday first.
        EXPECT_EQ(cells[c.empty]->dayOfWeek(), c.empty + 1);
    }
    EXPECT_EQ(monthCalendarDays(QDate(2026, 2, 1)).size(), 34);
    // An invalid date gives no cells at all, not a grid of empty ones.
    EXPECT_TRUE(monthCalendarDays(QDate()).isEmpty());
}

// Both ends of a period count, and days after today do not. The week of 3 to 9 March seen on the
// 7th gives 5, and the year so far gives 31 + 28 + 7 = 66. Periods in the future and periods given
// backwards give 0, not a negative number.
TEST(HabitCalendar, ElapsedDaysOfAPeriod)
{
    const QDate today(2025, 3, 7);
    const struct {
        const char* what;
        QDate first;
        QDate last;
        qint64 days;
    } cases[] = {
        {"a week that ends today", QDate(2025, 3, 1), today, 7},
        {"a period that starts tomorrow", today.addDays(1), today.addDays(7), 0},
        {"a period that starts today", today, today.addDays(6), 1},
        {"the current week, half gone", QDate(2025, 3, 3), QDate(2025, 3, 9), 5},
        {"a past leap year", QDate(2024, 1, 1), QDate(2024, 12, 31), 366},
        {"the current year", QDate(2025, 1, 1), QDate(2025, 12, 31), 66},
        {"a future year", QDate(2026, 1, 1), QDate(2026, 12, 31), 0},
        {"a single past day", QDate(2025, 2, 1), QDate(2025, 2, 1), 1},
        {"a period given backwards", QDate(2025, 2, 10), QDate(2025, 2, 1), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(elapsedDayCount(today, c.first, c.last), c.days) << c.what;
}

TEST(HabitCalendar, ReportDayKeysAreNotPadded)
{
    EXPECT_EQ(reportDayKey(QDate(2024, 12, 31)), QStringLiteral("2024-12-31"));
    EXPECT_EQ(reportDayKey(QDate(2025, 1, 1)), QStringLiteral("2025-1-1"));
    EXPECT_EQ(reportDayKey(QDate(2025, 3, 7)), QStringLiteral("2025-3-7"));
    // The separators keep unpadded keys apart: without them both dates would read 2025111.
    EXPECT_NE(reportDayKey(QDate(2025, 1, 11)), reportDayKey(QDate(2025, 11, 1)));
}

TEST(HabitCalendar, TheLanguageComesFromTheStoredChoiceElseTheDesktop)
{
    // A stored text decides even when it is empty or unknown, and then means English; the desktop
    // is asked just when nothing is stored. Case, the separator and a region suffix do not matter.
    // A desktop language can also end in English, as pt-BR does, while fr is kept.
    const struct {
        std::optional<QString> stored;
        const char* desktop;
        QLocale::Language language;
    } cases[] = {
        {QStringLiteral("zh-Hans"), "en", QLocale::Chinese},
        {QStringLiteral("zh_CN"), "en", QLocale::Chinese},
        {QStringLiteral("ar"), "en", QLocale::Arabic},
        {QStringLiteral("AR"), "en", QLocale::Arabic},
        {QStringLiteral("de-AT"), "en", QLocale::German},
        {QStringLiteral("xx-unknown"), "fr", QLocale::English}, // a stored text wins, even an unknown one
        {QString(), "ar", QLocale::English},
        {std::nullopt, "fr", QLocale::French},
        {std::nullopt, "pt-BR", QLocale::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.stored.value_or(QStringLiteral("<none>")) + QStringLiteral(" / ") + c.desktop).toStdString());
        // Made anew on each turn, so a language stored for one case cannot reach the next, which
        // may need the key unset.
        AppLanguage app(c.stored, QString::fromLatin1(c.desktop));
        EXPECT_EQ(appLanguageLocale().language(), c.language);
    }
}

TEST(HabitCalendar, MonthTitlesInTheApplicationsLanguage)
{
    const QDate day(2025, 3, 7);
    {
        // The desktop is set to Arabic to show that the stored English wins.
        AppLanguage app(QStringLiteral("en"), QStringLiteral("ar"));
        EXPECT_EQ(monthYearTitle(day), QStringLiteral("March 2025"));
    }
    {
        AppLanguage app(QStringLiteral("zh-Hans"));
        const QString title = monthYearTitle(day);
        // Compared with Qt's own formatting because the exact wording comes from its locale data.
        // The month name checked next shows that the title really is Chinese.
        EXPECT_EQ(title, QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China)
                             .toString(day, QStringLiteral("MMMM yyyy")));
        EXPECT_TRUE(title.contains(QString::fromUtf8("三月"))) << title.toStdString();
    }
    {
        AppLanguage app(QStringLiteral("ar"));
        const QString title = monthYearTitle(day);
        EXPECT_TRUE(title.startsWith(QString::fromUtf8("مارس"))) << title.toStdString();
        EXPECT_EQ(title, QLocale(QStringLiteral("ar")).toString(day, QStringLiteral("MMMM yyyy")));
    }
    {
        // An unknown stored language gives English, not the desktop's French.
        AppLanguage app(QStringLiteral("klingon"), QStringLiteral("fr"));
        EXPECT_EQ(monthYearTitle(day), QStringLiteral("March 2025"));
    }
}

// Today and yesterday have their own wording; other days, tomorrow included, show the day and
// short month without the year. The comparison uses full dates, so 17 March of the year before is
// not today.
TEST(HabitCalendar, ProgressTitles)
{
    const QDate today(2025, 3, 17);
    const QDate earlier(2025, 3, 7);
    const QLocale arabic(QStringLiteral("ar"));
    // Built with Qt so that the expected title follows its locale data; the check after the loop
    // makes sure that this text does contain the Arabic month.
    const QString arabicDate = arabic.toString(earlier, QStringLiteral("d MMM"));
    const struct {
        const char* language;
        QDate day;
        QString title;
    } cases[] = {
        {"en", today, QStringLiteral("Today's Progress")},
        {"en", today.addDays(-1), QStringLiteral("Yesterday's Progress")},
        {"en", earlier, QStringLiteral("7 Mar Progress")},
        {"en", today.addDays(1), QStringLiteral("18 Mar Progress")},
        {"en", QDate(2024, 3, 17), QStringLiteral("17 Mar Progress")}, // a year back is not today
        {"ar", today, QString::fromUtf8("تقدّم اليوم")},
        {"ar", today.addDays(-1), QString::fromUtf8("تقدّم الأمس")},
        {"ar", earlier, QString::fromUtf8("تقدّم ") + arabicDate},
        // A language without its own texts: the English wording around the German date.
        {"de", earlier, QString::fromUtf8("7 März Progress")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.language) + QLatin1Char(' ') + c.day.toString(Qt::ISODate)).toStdString());
        // The desktop speaks another language than the one chosen in the application.
        AppLanguage app(QString::fromLatin1(c.language), QStringLiteral("fr"));
        EXPECT_EQ(progressTitle(c.day, today), c.title);
    }
    EXPECT_TRUE(arabicDate.contains(QString::fromUtf8("مارس"))) << arabicDate.toStdString();

    // Across a month's end, yesterday is the last day of the month before.
    AppLanguage english(QStringLiteral("en"));
    EXPECT_EQ(progressTitle(QDate(2025, 2, 28), QDate(2025, 3, 1)), QStringLiteral("Yesterday's Progress"));
    // Without any catalogue the fallbacks answer, and the date text carries no placeholder.
    KitTestEnvironment bare(QStringLiteral("en"), QStringLiteral("/nonexistent"));
    EXPECT_EQ(progressTitle(earlier, today), QStringLiteral("7 Mar Progress"));
    EXPECT_EQ(progressTitle(today, today), QStringLiteral("Today's Progress"));
}
