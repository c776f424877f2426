/*
 * Checks the plain functions behind the editor's controls without loading any QML: texts for
 * durations and day sets, week order and clock style, setting a time of day, cleaning typed digits
 * and choosing a default name. Most tests are tables of inputs and expected results. Where the
 * result is a translated text, a kit environment has to be alive during the call, and its language
 * is switched together with the locale passed in. English and Arabic environments are kept in
 * separate scopes so that they do not overlap.
 */
#include "block-editor/EditorControls.h"

#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorControls;

namespace {

// The result is a set, so the order in which a caller lists the days has no effect and a repeated
// day counts once.
QSet<Day> days(std::initializer_list<Day::Value> values)
{
    QSet<Day> set;
    for (Day::Value value : values)
        set.insert(Day(value));
    return set;
}

// Sets the two fields that the naming tests depend on; the rest of the schedule keeps its
// defaults.
PCSchedule named(const QString& id, const QString& name)
{
    PCSchedule schedule;
    schedule.id = id;
    schedule.name = name;
    return schedule;
}

const QLocale arabic(QStringLiteral("ar"));
const QLocale american(QStringLiteral("en_US"));

} // namespace

TEST(ControlsTexts, DurationTextInEnglishAndArabic)
{
    // A part that is zero is left out, so 120 gives "2h", but 0 still gives "0m" and not an empty
    // text. Hours are not turned into days: 1500 / 60 stays "25h".
    const struct {
        int minutes;
        const char* english;
        const char* arabic;
    } cases[] = {
        {90, "1h 30m", "١ س ٣٠ د"},
        {120, "2h", "٢ س"},
        {45, "45m", "٤٥ د"},
        {0, "0m", "٠ د"},
        {1439, "23h 59m", "٢٣ س ٥٩ د"},
        {1500, "25h", "٢٥ س"},
    };
    {
        // The inner block ends the English environment before the Arabic one is created.
        KitTestEnvironment kit;
        for (const auto& c : cases)
            EXPECT_EQ(durationText(c.minutes, american), QString::fromUtf8(c.english)) << c.minutes;
    }
    KitTestEnvironment kit(QStringLiteral("ar"));
    for (const auto& c : cases)
        EXPECT_EQ(durationText(c.minutes, arabic), QString::fromUtf8(c.arabic)) << c.minutes;
}

TEST(ControlsTexts, DaysSummaryNamesThePresetsAndListsOtherDaysSundayFirst)
{
    // The full set also contains the weekdays and the weekend, so this case shows that the match
    // is on the whole set and not on a part of it.
    const QSet<Day> all(Day::allCases().cbegin(), Day::allCases().cend());
    const QLocale british(QStringLiteral("en_GB")); // a week that starts on Monday
    // Presets follow the fixed sets of Day, not the locale's own weekend: Friday and Saturday are
    // listed by name in Arabic as well. An empty set gives a request to pick a day instead of an
    // empty text.
    const struct {
        QSet<Day> days;
        const char* english;
        const char* arabic;
    } cases[] = {
        {all, "Every day", "كل يوم"},
        {{}, "Select at least one day", "اختر يومًا واحدًا على الأقل"},
        {Day::weekdays(), "Weekdays", "أيام العمل"},
        {Day::weekend(), "Weekends", "عطلة نهاية الأسبوع"},
        {days({Day::monday, Day::wednesday, Day::sunday}), "Sun, Mon, Wed", "الأحد, الاثنين, الأربعاء"},
        {days({Day::saturday, Day::friday}), "Fri, Sat", "الجمعة, السبت"},
        // Weekdays and one more day is no longer the weekdays.
        {days({Day::monday, Day::tuesday, Day::wednesday, Day::thursday, Day::friday, Day::saturday}),
         "Mon, Tue, Wed, Thu, Fri, Sat", "الاثنين, الثلاثاء, الأربعاء, الخميس, الجمعة, السبت"},
    };
    {
        KitTestEnvironment kit;
        // Passing a locale that starts its week on Monday shows that the list does not follow it:
        // Sunday still comes first in "Sun, Mon, Wed".
        for (const auto& c : cases)
            EXPECT_EQ(daysSummary(c.days, british), QString::fromUtf8(c.english));
    }
    KitTestEnvironment kit(QStringLiteral("ar"));
    for (const auto& c : cases)
        EXPECT_EQ(daysSummary(c.days, arabic), QString::fromUtf8(c.arabic));
}

TEST(ControlsTexts, WeekOrderAndClockFollowTheLocale)
{
    using D = Day::Value;
    // First weekday and clock style are independent of each other: the United States and Japan
    // both begin on Sunday but differ in the clock.
    const struct {
        const char* locale;
        D first;
        bool twentyFourHour;
    } cases[] = {
        {"en_US", D::sunday, false},
        {"en_GB", D::monday, true},
        {"fr_FR", D::monday, true},
        {"de_DE", D::monday, true},
        {"ar_EG", D::saturday, false},
        {"ja_JP", D::sunday, true},
    };
    for (const auto& c : cases) {
        const QLocale locale{QString::fromLatin1(c.locale)};
        const QList<Day> order = orderedWeekDays(locale);
        // An ASSERT, because the loop below indexes up to 6 and would run past the end of a
        // shorter list.
        ASSERT_EQ(order.size(), 7) << c.locale;
        EXPECT_EQ(order.front(), Day(c.first)) << c.locale;
        // The days have to follow each other in a circle: after Saturday, 7 % 7 + 1 gives 1,
        // Sunday. Together with the first day this fixes the whole order.
        for (int i = 1; i < 7; ++i)
            EXPECT_EQ(order[i].rawValue(), order[i - 1].rawValue() % 7 + 1) << c.locale;
        EXPECT_EQ(uses24HourClock(locale), c.twentyFourHour) << c.locale;
    }

    // The desktop's locale counts when it speaks the selected language.
    EXPECT_EQ(displayLocale("en", QLocale("en_GB")), QLocale("en_GB"));
    // A German desktop does not speak English, so its regional habits are dropped and the plain
    // language locale is used.
    EXPECT_EQ(displayLocale("en", QLocale("de_DE")), QLocale("en"));
    EXPECT_EQ(displayLocale("ar", QLocale("ar_SA")), QLocale("ar_SA"));
    // Sharing the language is not enough: Taiwan writes Chinese in the traditional script, the
    // selected language is the simplified one.
    EXPECT_EQ(displayLocale("zh-Hans", QLocale("zh_TW")), QLocale("zh-Hans"));
}

TEST(ControlsTexts, SettingTheTimeKeepsTheDayAndStepsOverTheClockChange)
{
    const QTimeZone berlin("Europe/Berlin");
    const auto at = [&](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), berlin); };
    // Converts a result back to Berlin, so that the checks read wall-clock time in whatever zone
    // the function returns it.
    const auto local = [&](const QDateTime& date) { return date.toTimeZone(berlin); };

    EXPECT_EQ(local(settingTime(at(2024, 6, 3, 9, 30), 21, 5, berlin)), at(2024, 6, 3, 21, 5));
    // Counts minutes from midnight in the given zone: 21 * 60 + 5 = 1265.
    EXPECT_EQ(minutesOfDay(at(2024, 6, 3, 21, 5), berlin), 21 * 60 + 5);
    // 02:30 does not exist on 31 March 2024: the clocks jump from 02:00 to 03:00.
    const QDateTime gap = settingTime(at(2024, 3, 31, 9, 0), 2, 30, berlin);
    // The result is the first moment after the gap, not 03:30, which is where carrying the missing
    // half hour over would end.
    EXPECT_EQ(local(gap).time(), QTime(3, 0));
    EXPECT_EQ(local(gap).date(), QDate(2024, 3, 31));
    // 02:30 happens twice on 27 October 2024: the first, still in summer time.
    const QDateTime twice = settingTime(at(2024, 10, 27, 9, 0), 2, 30, berlin);
    EXPECT_EQ(local(twice).time(), QTime(2, 30));
    // Both passes read 02:30 locally, so UTC has to tell them apart: 00:30 is the one at two hours
    // ahead, the second would be 01:30.
    EXPECT_EQ(twice.toUTC().time(), QTime(0, 30));
    // An invalid date stays invalid instead of turning into a time on some default day.
    EXPECT_FALSE(settingTime(QDateTime(), 3, 0, berlin).isValid());

    // A 12-hour clock's hour field keeps the half of the day: at 21:30 typing 12 gives noon-thirty, in
    // the morning midnight-thirty.
    EXPECT_EQ(hourFromTwelveHourField(12, 21), 12);
    // The second argument is the hour before the edit and decides the half: 12 counts as 0 in the
    // morning, and 7 becomes 7 + 12 = 19 when the hour was 15.
    EXPECT_EQ(hourFromTwelveHourField(12, 9), 0);
    EXPECT_EQ(hourFromTwelveHourField(7, 15), 19);
    EXPECT_EQ(hourFromTwelveHourField(7, 3), 7);
}

TEST(ControlsTexts, UnitFieldKeepsTwoDigitsWithinItsLimit)
{
    // The steps have an order: other characters are removed first, then the text is cut to two
    // digits, then the limit applies. "123" therefore gives 12; checking the limit first would
    // have given 59. The leading zero of "05" stays in the text while the value is 5.
    const struct {
        const char* typed;
        int limit;
        const char* text;
        int value;
    } cases[] = {
        {"7x8", 59, "59", 59},  // 78 is above the limit
        {"123", 59, "12", 12},  // a third digit is dropped
        {"", 59, "", 0},        // all digits deleted
        {"abc", 23, "", 0},     // pasted text without digits
        {"05", 59, "05", 5},
        {"24", 23, "23", 23},
        {"١٢", 59, "١٢", 12},   // Arabic-Indic digits count as digits
    };
    for (const auto& c : cases) {
        const UnitFieldEdit edit = unitFieldEdit(QString::fromUtf8(c.typed), c.limit);
        EXPECT_EQ(edit.text, QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(edit.value, c.value) << c.typed;
    }
    // When the limit replaces the typed number, the new text is written in the digits of the
    // locale passed in.
    EXPECT_EQ(unitFieldEdit("٩٩", 59, arabic).text, QString::fromUtf8("٥٩"));
    EXPECT_EQ(unitFieldValue("09"), 9);
    // Reading a field is stricter than editing one: empty text has no value here, where the edit
    // above reports 0, and "1a" is refused instead of being stripped to 1.
    EXPECT_EQ(unitFieldValue(""), std::nullopt);
    EXPECT_EQ(unitFieldValue("1a"), std::nullopt);
}

TEST(ControlsTexts, DefaultSessionNameTakesTheFirstFreeNumber)
{
    {
    KitTestEnvironment kit;
    // The first name carries no number; counting starts with 2 once the plain name is taken.
    EXPECT_EQ(defaultSessionName({}, std::nullopt), "Focus Session");
    EXPECT_EQ(defaultSessionName({named("a", "Focus Session"), named("b", "Focus Session 2")}, std::nullopt),
              "Focus Session 3");
    // The session being edited does not count against itself.
    EXPECT_EQ(defaultSessionName({named("a", "Focus Session"), named("b", "Reading")}, QStringLiteral("a")),
              "Focus Session");
    // A gap is filled: with the plain name and 3 in use the answer is 2, not one more than the
    // highest.
    EXPECT_EQ(defaultSessionName({named("a", "Focus Session"), named("b", "Focus Session 3")}, std::nullopt),
              "Focus Session 2");
    }

    // In Arabic the base is the localised name; built-in names count as their localised texts.
    KitTestEnvironment arabicKit(QStringLiteral("ar"));
    const QString base = QString::fromUtf8("جلسة تركيز");
    // A session stored under the English text does not occupy the Arabic base, so the base itself
    // is free; the next check stores the Arabic text and gets 2.
    EXPECT_EQ(defaultSessionName({named("a", "Focus Session")}, std::nullopt), base);
    EXPECT_EQ(defaultSessionName({named("a", base)}, std::nullopt), base + " 2");
}
