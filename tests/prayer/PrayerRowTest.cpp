/*
 * Checks a single row of the prayer list as a plain value. Each test fills the window, its
 * neighbours, the settings and `now` by hand, then reads the fills, positions and colours, or the
 * map that toVariant() hands to the screen. No clock takes part, so a moment is just a number of
 * seconds. The free functions for time text, day colour and countdown text are checked next to the
 * row. Most tests run a table of cases, with a trace that names the failing one.
 */
#include "prayer/PrayerRowModel.h"

#include <QDateTime>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Seconds since 1970 of a wall time on 2026-03-10 in `zone`.
qint64 at(int hour, int minute, const QTimeZone& zone = QTimeZone::utc(), int second = 0)
{
    return QDateTime(QDate(2026, 3, 10), QTime(hour, minute, second), zone).toSecsSinceEpoch();
}

PrayerMoment window(Waqt waqt, qint64 start, qint64 end)
{
    return PrayerMoment{waqt, start, end};
}

// Three windows of a day in UTC: fajr 05:00-06:00, dhuhr 12:00-15:00, isha 20:00-05:00.
struct ThreeRows {
    // The end is the last second that belongs to the window, hence the minus one: fajr runs from
    // 05:00:00 to 05:59:59.
    PrayerMoment fajr = window(Waqt::fajr, at(5, 0), at(6, 0) - 1);
    PrayerMoment dhuhr = window(Waqt::dhuhr, at(12, 0), at(15, 0) - 1);
    // at() knows one date only, so the end on the next morning is reached by adding a day's 86400
    // seconds, which is exact in UTC.
    PrayerMoment isha = window(Waqt::isha, at(20, 0), at(5, 0) + 86400);

    // `index` must be 0 to 2. The first row gets no previous window and the last no following one;
    // these gaps make the row measure from the start of the day and to the next midnight instead.
    PrayerRow row(int index, qint64 now) const
    {
        const PrayerMoment list[] = {fajr, dhuhr, isha};
        PrayerRow r;
        r.moment = list[index];
        if (index > 0)
            r.previous = list[index - 1];
        if (index < 2)
            r.following = list[index + 1];
        r.index = index;
        r.count = 3;
        // Must match the zone at() uses by default, or the day's midnights would not line up with
        // the windows.
        r.settings.timeZoneId = QStringLiteral("UTC");
        r.now = now;
        return r;
    }
};

// Three decimals hide the rounding of the colour channels, so expected colours can be written as
// text. Alpha is left out and needs its own check.
QString rgb(const QColor& c)
{
    return QString::asprintf("%.3f %.3f %.3f", c.redF(), c.greenF(), c.blueF());
}

} // namespace

// Only a time that begins with its digits is split; "AM 5:12" goes whole into the suffix. The
// blank between the parts is dropped, the narrow no-break space U+202F included, and so is a
// trailing one.
TEST(PrayerRowTime, SplitsTheTimeTextIntoNumberAndSuffix)
{
    const struct {
        const char* text;
        const char* number;
        const char* suffix;
    } cases[] = {
        {"5:12 AM", "5:12", "AM"},
        {"05:12", "05:12", ""},
        {"5:12\u202fPM", "5:12", "PM"},
        {"AM 5:12", "", "AM 5:12"},
        {"7:03 pm ", "7:03", "pm"},
        {"", "", ""},
        // Arabic: the day-period letter follows the Arabic-Indic digits.
        {"\u0665:\u0661\u0662 \u0635", "\u0665:\u0661\u0662", "\u0635"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const prayer::TimeParts parts = prayer::timeParts(QString::fromUtf8(c.text));
        EXPECT_EQ(parts.number, QString::fromUtf8(c.number));
        EXPECT_EQ(parts.suffix, QString::fromUtf8(c.suffix));
    }
}

TEST(PrayerRowColour, RunsThroughTheStopsAndClamps)
{
    // Every ordering comparison with NaN is false, so it could slip through a plain clamp; the
    // table pins it to the first colour. Between stops the mix is linear: 0.1 lies 40 % of the way
    // from 0 to 0.25, so red is 0.925 - 0.4 * 0.074 = 0.895.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x;
        const char* rgb;
    } cases[] = {
        {0.0, "0.925 0.282 0.600"},   {0.25, "0.851 0.275 0.937"}, {0.5, "0.545 0.361 0.965"},
        {0.75, "0.231 0.510 0.965"},  {1.0, "0.133 0.827 0.933"},  {0.1, "0.895 0.279 0.735"},
        {0.9, "0.172 0.700 0.946"}, {-3.0, "0.925 0.282 0.600"}, {7.0, "0.133 0.827 0.933"},
        {nan, "0.925 0.282 0.600"},
        {std::numeric_limits<double>::infinity(), "0.133 0.827 0.933"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(rgb(prayer::prayerDayColor(c.x)), QString::fromLatin1(c.rgb));
        EXPECT_EQ(prayer::prayerDayColor(c.x).alphaF(), 1.0);
    }
}

// An upper half fills from the midpoint after the previous start up to the row's own start, a
// lower half from there to the midpoint before the next start. Window ends play no part: at 06:45
// fajr is over, yet its lower half is at 105 of 210 minutes, 0.5. The last row's lower half runs
// to midnight, not to isha's end, so 22:00 is halfway from 20:00 to 24:00.
TEST(PrayerRowFill, FollowsTheStartsAcrossTheDay)
{
    const ThreeRows day;
    // The midpoints between the starts: 08:30 (fajr-dhuhr), 16:00 (dhuhr-isha).
    const struct {
        const char* what;
        qint64 now;
        double fills[6]; // upper, lower of fajr, dhuhr, isha
    } cases[] = {
        {"midnight", at(0, 0), {0, 0, 0, 0, 0, 0}},
        {"before the first start", at(2, 30), {0.5, 0, 0, 0, 0, 0}},
        {"at the first start", at(5, 0), {1, 0, 0, 0, 0, 0}},
        {"a quarter to the midpoint", at(6, 45), {1, 0.5, 0, 0, 0, 0}},
        {"halfway between fajr and dhuhr", at(8, 30), {1, 1, 0, 0, 0, 0}},
        {"three quarters to dhuhr", at(10, 15), {1, 1, 0.5, 0, 0, 0}},
        {"at dhuhr", at(12, 0), {1, 1, 1, 0, 0, 0}},
        {"halfway between dhuhr and isha", at(16, 0), {1, 1, 1, 1, 0, 0}},
        {"at isha", at(20, 0), {1, 1, 1, 1, 1, 0}},
        {"after the last start", at(22, 0), {1, 1, 1, 1, 1, 0.5}},
        {"at the next midnight", at(0, 0) + 86400, {1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) {
            const PrayerRow row = day.row(i, c.now);
            EXPECT_DOUBLE_EQ(row.upperFill(), c.fills[2 * i]) << "row " << i;
            EXPECT_DOUBLE_EQ(row.lowerFill(), c.fills[2 * i + 1]) << "row " << i;
        }
    }
}

TEST(PrayerRowFill, MidnightIsTheSettingsZonesAndShortSpansCountOneSecond)
{
    const QTimeZone karachi("Asia/Karachi");
    PrayerRow row;
    row.moment = window(Waqt::fajr, at(5, 0, karachi), at(6, 0, karachi));
    row.following = window(Waqt::dhuhr, at(12, 0, karachi), at(15, 0, karachi));
    row.settings.timeZoneId = QStringLiteral("Asia/Karachi");
    // Differs from the settings' zone on purpose: 02:30 in Karachi is 21:30 UTC of the day before,
    // so measuring from a UTC midnight would not give 0.5.
    row.fallbackZone = QTimeZone::utc();
    row.now = at(2, 30, karachi);
    EXPECT_EQ(row.startOfDay(), at(0, 0, karachi));
    EXPECT_DOUBLE_EQ(row.upperFill(), 0.5);

    // An identifier that names no zone reads as the computer's zone.
    row.settings.timeZoneId = QStringLiteral("Nowhere/Atlantis");
    row.fallbackZone = karachi;
    EXPECT_EQ(row.startOfDay(), at(0, 0, karachi));
    EXPECT_EQ(row.nextMidnight(), at(0, 0, karachi) + 86400);

    // A window starting at midnight: the span to it is at most a second and counts as one.
    row.settings.timeZoneId = QStringLiteral("UTC");
    row.moment = window(Waqt::fajr, at(0, 0), at(1, 0));
    row.now = at(0, 0);
    EXPECT_DOUBLE_EQ(row.upperFill(), 0.0);
    row.now = at(0, 0, QTimeZone::utc(), 1);
    EXPECT_DOUBLE_EQ(row.upperFill(), 1.0);
    // Two windows starting together: the lower half is full as soon as one second has passed.
    row.following = window(Waqt::duha, at(0, 0), at(2, 0));
    row.now = at(0, 0);
    EXPECT_DOUBLE_EQ(row.lowerFill(), 0.0);
    row.now = at(0, 0, QTimeZone::utc(), 1);
    EXPECT_DOUBLE_EQ(row.lowerFill(), 1.0);
    // A next window that starts earlier is a negative span, used as one second as well.
    row.following = window(Waqt::duha, at(0, 0) - 10, at(2, 0));
    // The midpoint lies 5 seconds before the start. Five seconds passed over a span of one would
    // be 5, which is clamped to 1.
    row.now = at(0, 0, QTimeZone::utc(), 5);
    EXPECT_DOUBLE_EQ(row.lowerFill(), 1.0);
}

TEST(PrayerRowRail, PositionsColoursAndMarkers)
{
    PrayerRow single;
    single.moment = window(Waqt::dhuhr, at(12, 0), at(15, 0));
    // A lone row covers the whole rail from 0 to 1 with its marker in the middle, so its colours
    // are those at 0, 0.5 and 1.
    single.count = 1;
    EXPECT_DOUBLE_EQ(single.topPosition(), 0.0);
    EXPECT_DOUBLE_EQ(single.centrePosition(), 0.5);
    EXPECT_DOUBLE_EQ(single.bottomPosition(), 1.0);
    const QVariantMap drawn = single.toVariant();
    EXPECT_EQ(drawn.value("upperTop").value<QColor>(), prayer::prayerDayColor(0));
    EXPECT_EQ(drawn.value("upperBottom").value<QColor>(), prayer::prayerDayColor(0.5));
    EXPECT_EQ(drawn.value("lowerBottom").value<QColor>(), prayer::prayerDayColor(1));
    EXPECT_EQ(drawn.value("markerColor").value<QColor>(), prayer::prayerDayColor(0.5));

    const ThreeRows day;
    // "current" wins over the other markers and also prevents dimming. Otherwise a row is
    // "started" from its first second on, and dimmed once `now` reaches its end: dhuhr ends at
    // 14:59:59 and is dimmed in that very second.
    const struct {
        const char* what;
        int index;
        qint64 now;
        bool isCurrent;
        const char* marker;
        bool dimmed;
    } cases[] = {
        {"ended", 0, at(13, 0), false, "started", true},
        {"current", 1, at(13, 0), true, "current", false},
        {"upcoming", 2, at(13, 0), false, "upcoming", false},
        {"started, not current, not ended", 1, at(14, 0), false, "started", false},
        {"at its start", 2, at(20, 0), false, "started", false},
        {"at its end second", 1, at(15, 0) - 1, false, "started", true},
        {"current after its end", 0, at(13, 0), true, "current", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrayerRow row = day.row(c.index, c.now);
        // The row takes this flag from its caller and does not work it out from `now`: dhuhr at
        // 14:00 with the flag unset is merely "started".
        row.isCurrent = c.isCurrent;
        const QVariantMap v = row.toVariant();
        EXPECT_EQ(v.value("marker").toString(), QString::fromLatin1(c.marker));
        EXPECT_EQ(v.value("dimmed").toBool(), c.dimmed);
    }
}

TEST(PrayerRowRail, CarriesTheTitleAndTheTimeParts)
{
    PrayerRow row;
    row.moment = window(Waqt::maghrib, at(18, 7), at(19, 30));
    row.settings.timeZoneId = QStringLiteral("UTC");
    row.settings.language = QStringLiteral("en");
    row.isPreviewed = true;
    const QVariantMap v = row.toVariant();
    EXPECT_EQ(v.value("title").toString(), "Maghrib");
    EXPECT_EQ(v.value("waqt").toString(), "maghrib");
    EXPECT_EQ(v.value("number").toString(), "6:07");
    EXPECT_EQ(v.value("suffix").toString(), "PM");
    EXPECT_TRUE(v.value("isPreviewed").toBool());
    EXPECT_FALSE(v.value("isCurrent").toBool());

    // toVariant() reads the fields afresh on each call, so the same row can be changed and asked
    // again. The title stays English under German settings, while the time turns to 24 hours and
    // loses its suffix.
    row.moment.waqt = Waqt::sunrise;
    row.settings.language = QStringLiteral("de");
    const QVariantMap german = row.toVariant();
    EXPECT_EQ(german.value("title").toString(), "Prohibited Time");
    EXPECT_EQ(german.value("number").toString(), "18:07");
    EXPECT_EQ(german.value("suffix").toString(), "");
}

TEST(LiveCountdownText, DropsFractionsAndNeverWraps)
{
    // Milliseconds, unlike the seconds of the rows. Only the distance to the target matters here:
    // 3'661'000 ms is one hour, one minute and one second. Fractions are cut, so 59'900 ms shows
    // 59; a target in the past shows zero; hours go on past 24 and take a third digit when needed.
    const qint64 target = 1'000'000'000'000;
    const struct {
        qint64 beforeMs;
        const char* text;
    } cases[] = {
        {59'900, "00 : 00 : 59"},
        {60'000, "00 : 01 : 00"},
        {999, "00 : 00 : 00"},
        {0, "00 : 00 : 00"},
        {-5'000, "00 : 00 : 00"},
        {3'661'000, "01 : 01 : 01"},
        {86'399'000, "23 : 59 : 59"},
        {86'400'000, "24 : 00 : 00"},
        {100LL * 3'600'000, "100 : 00 : 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beforeMs);
        EXPECT_EQ(prayer::liveCountdownText(target, target - c.beforeMs), QString::fromLatin1(c.text));
    }
    // In the digits of the language it is shown in.
    EXPECT_EQ(prayer::liveCountdownText(target, target - 3'661'000, QLocale(QStringLiteral("ar"))),
              QStringLiteral("٠١ : ٠١ : ٠١"));
    EXPECT_EQ(prayer::liveCountdownText(target, target - 100LL * 3'600'000, QLocale(QStringLiteral("bn"))),
              QStringLiteral("১০০ : ০০ : ০০"));
    EXPECT_EQ(prayer::liveCountdownText(target, target - 3'661'000, QLocale(QStringLiteral("fr"))), "01 : 01 : 01");
}
