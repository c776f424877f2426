/*
 * Pins the texts and rules behind the tabs' rows: remaining times, limits, application names, mode
 * pills, which blocks still count and which sites may be added. Many tests are tables of inputs
 * with exact results, fed to the free functions of ParentalTabs. ParentalTabText and
 * QuickBlockCountdown are tested with maps as QML passes them, with modes as strings and durations
 * as doubles. Those two take the time from a shared environment, so a test that installs one
 * removes it again before its clock goes. The English texts double as translation keys, which one
 * test looks up in both languages.
 */
#include "parental/ParentalTabText.h"

#include "parental/ChildDeviceControlViewModel.h"

#include "platform/Clock.h"
#include "ui-kit/CatalogueCheck.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ParentalTabs;

namespace {

// The fixed moment the tables are built around, 10:00 UTC. Naming the zone keeps the results the
// same on a machine in any time zone.
const QDateTime start(QDate(2025, 1, 1), QTime(10, 0), QTimeZone::utc());

// Takes the start as raw text and lets both values be absent, so that unreadable and incomplete
// blocks can be built as well as whole ones.
RestrictedItem quick(std::optional<QString> startText, std::optional<qint64> minutes)
{
    RestrictedItem item;
    item.id = QStringLiteral("q");
    item.value = QStringLiteral("com.example.game");
    item.blockingMode = BlockingMode::quick;
    item.startTimestamp = startText;
    item.duration = minutes;
    return item;
}

// With minutes above zero this is a daily limit. With 0 it is a plain block, which the tests below
// use to get one. The id stays empty.
RestrictedItem limit(const QString& package, qint64 minutes)
{
    RestrictedItem item;
    item.value = package;
    item.blockingMode = BlockingMode::always;
    item.duration = minutes;
    return item;
}

} // namespace

TEST(ParentalTabText, FormatRemainingShowsTheLargestTwoUnits)
{
    // Units are rounded down and a zero second unit is dropped. For example, 3599 seconds give 59
    // minutes, and 89940 seconds are one day and 59 minutes but read "1d left", because the unit
    // after days is hours and there is no full one.
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {0, "0m left"},        {59, "0m left"},          {60, "1m left"},        {3599, "59m left"},
        {3600, "1h left"},     {3660, "1h 1m left"},     {7500, "2h 5m left"},   {86399, "23h 59m left"},
        {86400, "1d left"},    {89940, "1d left"},       {90000, "1d 1h left"},  {183600, "2d 3h left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatRemaining(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(ParentalTabText, FormatTimeReadsHoursAndMinutesOnly)
{
    // Hour 0 reads as 12 AM and hour 12 as 12 PM. Text without two numbers comes back unchanged,
    // so "8" stays "8". Empty parts are skipped: ":7:5" leaves 7 and 5, which become "7:05 AM".
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"00:30", "12:30 AM"}, {"12:00", "12:00 PM"}, {"21:05", "9:05 PM"}, {"08:00", "8:00 AM"},
        {"15:30", "3:30 PM"},  {"8", "8"},            {"ab:cd", "ab:cd"},   {"", ""},
        {":7:5", "7:05 AM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTime(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
}

TEST(ParentalTabText, RowAndTileNames)
{
    // The first package begins with "com.example.notes", which the rows below look up on its own.
    // The last has no name, which sends the lookup on to the known names.
    const QList<InstalledApp> installed{
        {"com.example.notespro", "notes pro", false},
        {"com.whatsapp.w4b", "WhatsApp Business", false},
        {"org.telegram.messenger", "", false},
    };
    // The order of the sources matters: the installed name, then the table of known packages, then
    // the package's last part. The installed name is recapitalised word by word, which turns
    // "WhatsApp Business" into "Whatsapp Business". Packages match as a whole: "com.example.notes"
    // must not pick up the name of "com.example.notespro".
    const struct {
        const char* package;
        const char* name;
    } rows[] = {
        {"com.example.notespro", "Notes Pro"},         // installed, capitalised
        {"COM.WHATSAPP.W4B", "Whatsapp Business"},     // compared without case
        {"org.telegram.messenger", "Telegram"},        // installed without a name: the table
        {"com.twitter.android", "X"},
        {"x.android", "X"},
        {"com.android.chrome", "Chrome"},
        {"com.example.notes", "Notes"},                // the package's last part
        {"solitaire", "Solitaire"},
    };
    for (const auto& c : rows)
        EXPECT_EQ(rowAppName(QString::fromLatin1(c.package), installed), QString::fromLatin1(c.name)) << c.package;

    // A tile shows the stored name untouched, then a known name, and otherwise "App"; it does not
    // fall back on the package as a row does. The asset depends on the package alone, so a renamed
    // YouTube keeps its picture. "com.twitter.android" is known to the rows as "X" but has neither
    // name nor asset here.
    const struct {
        InstalledApp app;
        const char* name;
        const char* asset;
    } tiles[] = {
        {{"com.google.android.youtube", "", false}, "YouTube", "youtube"},
        {{"com.google.android.youtube", "YT for kids", false}, "YT for kids", "youtube"},
        {{"com.example.chat", "", false}, "App", ""},
        {{"com.facebook.orca", "Messenger", true}, "Messenger", "facebook"},
        {{"com.twitter.android", "", false}, "App", ""},
    };
    for (const auto& c : tiles) {
        EXPECT_EQ(tileDisplayName(c.app), QString::fromLatin1(c.name)) << c.app.packageName.toStdString();
        EXPECT_EQ(tileAsset(c.app.packageName), QString::fromLatin1(c.asset)) << c.app.packageName.toStdString();
    }

    // The limit's name: exact package only, the stored name as it is.
    EXPECT_EQ(usageLimitAppName("org.telegram.messenger", installed), "Messenger");
    // Keeps the capitals that rowAppName changes for the same package.
    EXPECT_EQ(usageLimitAppName("com.whatsapp.w4b", installed), "WhatsApp Business");
    // In another case the package is not found among the installed ones, so the name is made from
    // its last part: "W4B" becomes "W4b".
    EXPECT_EQ(usageLimitAppName("COM.WHATSAPP.W4B", installed), "W4b");
    EXPECT_EQ(usageLimitAppName("com.example.chat", installed), "Chat");
}

TEST(ParentalTabText, QuickBlocksCountDownAndExpireAtTheirEnd)
{
    // An empty expected value means no text and not expired. With 30 minutes from 10:00, 59
    // seconds are left at 10:29:01, which reads "0m left" and is not yet over; at 10:30:00 it is.
    // 12:00+02:00 is the same instant as 10:00Z. The largest duration has no end that fits the
    // type, so the block is treated as one without an end.
    const struct {
        RestrictedItem item;
        QDateTime now;
        RemainingTime expected;
    } cases[] = {
        {quick("2025-01-01T10:00:00.000Z", 30), start, {"30m left", false}},
        {quick("2025-01-01T10:00:00Z", 30), start.addSecs(29 * 60 + 1), {"0m left", false}},
        {quick("2025-01-01T10:00:00Z", 30), start.addSecs(30 * 60), {"Expired", true}}, // at the end
        {quick("2025-01-01T12:00:00+02:00", 30), start.addSecs(30 * 60), {"Expired", true}},
        {quick("2025-01-01T10:00:00Z", 0), start, {"Expired", true}},
        {quick("2025-01-01T10:00:00Z", 10080), start, {"7d left", false}},
        {quick("2025-01-01 10:00", 30), start.addDays(9), {}},         // neither internet form
        {quick("2025-01-01T10:00:00", 30), start.addDays(9), {}},      // no zone
        {quick(std::nullopt, 30), start.addDays(9), {}},
        {quick("2025-01-01T10:00:00Z", std::nullopt), start.addDays(9), {}},
        {quick("2025-01-01T10:00:00Z", std::numeric_limits<qint64>::max()), start.addDays(9), {}},
    };
    // The countdown text and the expiry test are separate functions, and a row would contradict
    // itself if they disagreed, so each case goes through both.
    for (const auto& c : cases) {
        const std::string what = c.item.startTimestamp.value_or("none").toStdString();
        EXPECT_EQ(remainingTime(c.item, c.now), c.expected) << what;
        EXPECT_EQ(isQuickBlockExpired(c.item, c.now), c.expected.isExpired) << what;
    }
    // The start and the one-minute duration are left in place, so only the mode keeps this item
    // from expiring a day later.
    RestrictedItem always = quick("2025-01-01T10:00:00Z", 1);
    always.blockingMode = BlockingMode::always;
    EXPECT_FALSE(isQuickBlockExpired(always, start.addDays(1)));
    EXPECT_EQ(remainingTime(always, start.addDays(1)), RemainingTime{});
}

TEST(ParentalTabText, TheRowAndTheEditorReadAStartTimeAlike)
{
    // A 30-minute block started at 10:00 UTC, in each written form: the row's countdown and the
    // editor's expiry (which decides what its clean-up removes) read the same forms.
    const struct {
        const char* text;
        bool readable;
    } cases[] = {
        {"2025-01-01T10:00:00Z", true},
        {"2025-01-01t10:00:00z", true},          // lower-case separators
        {"2025-01-01T10:00:00.250Z", true},      // fractional seconds
        {"2025-01-01T12:00:00.5+02:00", true},   // fraction and offset
        {"2025-01-01T12:00:00+0200", false},     // an offset without its colon
        {"2025-01-01T10:00:00.Z", false},
        {"2025-01-01T10:00Z", false},
    };
    for (const auto& c : cases) {
        const RestrictedItem item = quick(QString::fromLatin1(c.text), 30);
        // Ten minutes into the block, so 20 are left; the second moment is one minute past its
        // end.
        const QDateTime during = start.addSecs(10 * 60);
        const QDateTime after = start.addSecs(31 * 60);
        EXPECT_EQ(parseStartTimestamp(item.startTimestamp.value()).has_value(), c.readable) << c.text;
        // A start that cannot be read yields no countdown at all, rather than a wrong one.
        const RemainingTime counting = c.readable ? RemainingTime{"20m left", false} : RemainingTime{};
        EXPECT_EQ(remainingTime(item, during), counting) << c.text;
        // False for every form, for two reasons: a readable block is still running, and an
        // unreadable one has no end.
        EXPECT_FALSE(ChildDeviceControlViewModel::isQuickBlockExpired(item, during)) << c.text;
        EXPECT_EQ(remainingTime(item, after).isExpired, c.readable) << c.text;
        EXPECT_EQ(isQuickBlockExpired(item, after), c.readable) << c.text;
        // If the editor read fewer forms than the row, a block shown as expired would never be
        // cleaned up; if it read more, a block would be removed while its row showed no end.
        EXPECT_EQ(ChildDeviceControlViewModel::isQuickBlockExpired(item, after), c.readable) << c.text;
    }
}

TEST(ParentalTabText, ModePillsFollowTheMode)
{
    // Without a mode, the start text and the duration play no part, and the pill falls back to
    // "Blocked".
    RestrictedItem none = quick("x", 30);
    none.blockingMode.reset();
    RestrictedItem always = limit("a", 0);
    RestrictedItem schedule;
    schedule.blockingMode = BlockingMode::schedule;
    // Three variants of a scheduled item: one without schedules, one with a named schedule and one
    // whose schedule has no name. Only the named one changes the label.
    RestrictedItem school = schedule;
    BlockSchedule named;
    named.name = QStringLiteral("School");
    school.schedules << named;
    RestrictedItem unnamed = schedule;
    unnamed.schedules << BlockSchedule{};

    // The pill does not work out the time itself: the caller passes the expired flag and the
    // remaining text, so the same block can give "12m left" or "Expired". When the text is empty,
    // the label falls back to the length, "30 min", and without a length to "Quick block".
    const struct {
        RestrictedItem item;
        bool expired;
        const char* remaining;
        ModePill pill;
    } cases[] = {
        {quick("2025-01-01T10:00:00Z", 30), false, "12m left", {"timer", "12m left", "green"}},
        {quick("2025-01-01T10:00:00Z", 30), true, "Expired", {"timer", "Expired", "gray"}},
        {quick("2025-01-01 10:00", 30), false, "", {"timer", "30 min", "green"}},
        {quick("2025-01-01T10:00:00Z", std::nullopt), false, "", {"timer", "Quick block", "green"}},
        {always, false, "", {"nosign", "Always blocked", "red"}},
        {schedule, false, "", {"clock.fill", "Scheduled", "blue"}},
        {unnamed, false, "", {"clock.fill", "Scheduled", "blue"}},
        {school, false, "", {"clock.fill", "School", "blue"}},
        {none, false, "", {"nosign", "Blocked", "red"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modePill(c.item, c.expired, QString::fromLatin1(c.remaining)), c.pill) << c.pill.label.toStdString();
}

TEST(ParentalTabText, SocialMediaAppsMatchWithoutCaseAndCountOnce)
{
    // A package counts when it contains a listed one, so variants with an extra suffix such as
    // ".go" are found too.
    const QList<InstalledApp> installed{
        {"com.example.notes", "Notes", false},
        {"COM.Instagram.Android", "Instagram", false},
        {"com.twitter.android.lite", "", false},           // holds two entries: counted once
        {"com.google.android.youtube", "YouTube", true},   // a system app counts
        {"com.zhiliaoapp.musically.go", "TikTok Lite", false},
    };
    // The result keeps the installed order and the original spelling of the package, which the
    // checks by position rely on.
    const QList<InstalledApp> found = installedSocialMediaApps(installed);
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found.at(0).packageName, "COM.Instagram.Android");
    EXPECT_EQ(found.at(1).packageName, "com.twitter.android.lite");
    EXPECT_EQ(found.at(3).packageName, "com.zhiliaoapp.musically.go");
    // Pins the length of the list: adding or removing a package there means changing this number
    // as well.
    EXPECT_EQ(socialMediaPackages().size(), 17);
    EXPECT_TRUE(installedSocialMediaApps({{"com.example.notes", "Notes", false}}).isEmpty());

    // The key keeps its %lld placeholder and the count travels beside it, so the text can be
    // translated before the number is put in. When the device does not report its applications the
    // count is dropped, even if it is 2.
    const struct {
        qsizetype count;
        bool enabled;
        bool reportsApps;
        CountedKey key;
    } subtitles[] = {
        {3, true, true, {"Blocking %lld apps", 3}},
        {3, false, true, {"%lld apps available", 3}},
        {0, true, true, {"No social media apps installed", 0}},
        {0, false, true, {"No social media apps installed", 0}},
        // A device that does not report its applications: no count, and no claim that none is there.
        {0, true, false, {"Blocking social media apps", 0}},
        {0, false, false, {"Blocks the social media apps the device has", 0}},
        {2, true, false, {"Blocking social media apps", 0}},
    };
    for (const auto& c : subtitles)
        EXPECT_EQ(groupBlockSubtitle(c.count, c.enabled, c.reportsApps), c.key) << c.count << c.enabled;
    // The QML-facing form takes the device type as a string and decides from it whether
    // applications are reported: "MAC" does not report them and "ANDROID" does, so the same zero
    // gives different texts.
    EXPECT_EQ(ParentalTabText().groupBlockSubtitle(0, false, "MAC").value("key").toString(),
              "Blocks the social media apps the device has");
    EXPECT_EQ(ParentalTabText().groupBlockSubtitle(0, false, "ANDROID").value("key").toString(),
              "No social media apps installed");
}

TEST(ParentalTabText, ActiveBlockedAppsLeaveOutLimitsAndBlocksThatAreOver)
{
    RestrictedItem always = limit("com.always", 0);
    RestrictedItem running = quick("2025-01-01T10:00:00Z", 60);
    running.value = "com.running";
    // Started at 09:00 for 60 minutes, this block ends exactly at the moment of the check, and the
    // end itself already counts as over.
    RestrictedItem over = quick("2025-01-01T09:00:00Z", 60);
    over.value = "com.over";
    // Its one minute cannot be placed in time without a readable start, so it stays in the list
    // instead of silently dropping out.
    RestrictedItem unreadable = quick("yesterday", 1);
    unreadable.value = "com.unreadable";
    // The 45-minute limit is left out because it restricts use without blocking. The remaining
    // items keep their order.
    const QList<RestrictedItem> active =
        activeBlockedApps({always, limit("com.limit", 45), running, over, unreadable}, start);
    QStringList values;
    for (const RestrictedItem& item : active)
        values << item.value;
    EXPECT_EQ(values, QStringList({"com.always", "com.running", "com.unreadable"}));
}

TEST(ParentalTabText, UsageLimitTexts)
{
    // Below an hour the text is in minutes; from 60 on it is in hours with at most one decimal.
    // 100 minutes are 1.666 hours and read "1.7h", while 120 read "2h" without a decimal.
    const struct {
        qint64 minutes;
        const char* text;
    } limits[] = {{15, "15m"}, {45, "45m"}, {60, "1h"}, {90, "1.5h"}, {100, "1.7h"}, {120, "2h"}, {480, "8h"}};
    for (const auto& c : limits) {
        EXPECT_EQ(formatLimitMinutes(limit("a", c.minutes)), QString::fromLatin1(c.text)) << c.minutes;
        // The edit card gets the stored minutes and not the rounded text, so opening a 100-minute
        // limit does not turn it into 102.
        EXPECT_EQ(editLimitMinutes(limit("a", c.minutes)), c.minutes);
    }
    // Not a limit: 0m, and the edit card starts at an hour.
    EXPECT_EQ(formatLimitMinutes(quick("2025-01-01T10:00:00Z", 90)), "0m");
    EXPECT_EQ(editLimitMinutes(quick("2025-01-01T10:00:00Z", 90)), 60);

    // The singular is a text of its own for a count of 1, and zero has its own sentence. When the
    // feature is off, the count is ignored.
    EXPECT_EQ(usageLimitSubtitle(true, 1), "1 app with limits");
    EXPECT_EQ(usageLimitSubtitle(true, 3), "3 apps with limits");
    EXPECT_EQ(usageLimitSubtitle(true, 0), "No limits configured yet");
    EXPECT_EQ(usageLimitSubtitle(false, 3), "Set daily usage caps on specific apps");
}

TEST(ParentalTabText, NewSitesAreHostsNotYetListed)
{
    // The capital in "News.org" is deliberate input: a listed site must be recognised whatever its
    // case, or it could be added twice.
    const QStringList listed{"example.com", "News.org"};
    const struct {
        const char* typed;
        NewSite site;
    } cases[] = {
        {"https://www.Video.net/watch?v=1", {"video.net", ""}},
        {"EXAMPLE.COM", {"", "This URL is already blocked"}},
        {"news.org", {"", "This URL is already blocked"}},
        {"not a host", {"", ""}},
        {"localhost", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkNewSite(QString::fromLatin1(c.typed), listed), c.site) << c.typed;
}

TEST(ParentalTabText, PlatformsAndSecurityCardsInTheirOrder)
{
    ParentalTabText text;
    const QVariantList platforms = text.platforms();
    ASSERT_EQ(platforms.size(), 5);
    // These arrays run in parallel with the platform list, so a change in the order or number of
    // platforms has to be made in all three.
    const char* names[] = {"YouTube", "Instagram", "Facebook", "Telegram", "WhatsApp"};
    const char* colors[] = {"red", "purple", "blue", "cyan", "green"};
    const char* symbols[] = {"play.rectangle", "film", "film", "minus.magnifyingglass", "eye.slash"};
    for (int i = 0; i < 5; ++i) {
        const QVariantMap platform = platforms.at(i).toMap();
        EXPECT_EQ(platform.value("name").toString(), names[i]);
        EXPECT_EQ(platform.value("color").toString(), colors[i]);
        EXPECT_EQ(platform.value("asset").toString(), platform.value("raw").toString());
        const QVariantList features = platform.value("features").toList();
        // The checks below rely on the order within each pair: the first feature has a symbol that
        // depends on the platform, and the second is the one whose id starts with "block_".
        ASSERT_EQ(features.size(), 2);
        EXPECT_EQ(features.at(0).toMap().value("symbol").toString(), symbols[i]);
        EXPECT_EQ(features.at(1).toMap().value("symbol").toString(), "nosign");
        EXPECT_TRUE(features.at(1).toMap().value("featureId").toString().startsWith("block_"));
    }
    QStringList security;
    for (const QVariant& feature : text.securityFeatures())
        security << feature.toMap().value("featureId").toString();
    // Compares the whole list, so a card that is added, removed or moved fails here.
    EXPECT_EQ(security, QStringList({"dns_change_prevention", "uninstall_prevention", "risky_word_block",
                                     "disable_emergency_pause"}));
}

TEST(ParentalTabText, CountdownRefreshesEveryMinuteAndReportsTheEndOnce)
{
    // The clock starts at 10:58 and the block runs from 10:00 to 11:00, so two minutes are left.
    platform::ManualClock clock(start.addSecs(58 * 60));
    // The environment points to the local clock. The inner block destroys the countdowns while the
    // clock is still installed, and the environment is cleared afterwards.
    ParentalTabText::setSharedEnvironment(ParentalTabText::Environment{&clock});
    {
        QuickBlockCountdown countdown;
        // Connected before the item is set, so a report sent too early would be counted as well.
        QSignalSpy expired(&countdown, &QuickBlockCountdown::expired);
        countdown.setItem({{"id", "q"},
                           {"value", "com.example.game"},
                           {"blockingMode", "QUICK"},
                           {"startTimestamp", "2025-01-01T10:00:00.000Z"},
                           {"duration", 60.0}});
        EXPECT_EQ(countdown.remainingTime(), "2m left");
        // Nothing is called on the countdown here: it refreshes itself as the clock advances.
        clock.advance(std::chrono::seconds(60));
        EXPECT_EQ(countdown.remainingTime(), "1m left");
        EXPECT_EQ(expired.count(), 0);
        clock.advance(std::chrono::seconds(60));
        EXPECT_TRUE(countdown.isExpired());
        EXPECT_EQ(countdown.remainingTime(), "Expired");
        // Five minutes past the end the count must still be 1: a finished countdown keeps its
        // state and does not report at later refreshes.
        clock.advance(std::chrono::minutes(5));
        EXPECT_EQ(expired.count(), 1);

        // A block over before the row is made reports at once, once.
        QuickBlockCountdown late;
        // The report comes while the item is being set, so a spy made after that call would miss
        // it.
        QSignalSpy lateExpired(&late, &QuickBlockCountdown::expired);
        // The clock stands at 11:05 and this block ended at 09:01. The id and the value are left
        // out, since the countdown needs only mode, start and duration.
        late.setItem({{"blockingMode", "QUICK"}, {"startTimestamp", "2025-01-01T09:00:00Z"}, {"duration", 1.0}});
        EXPECT_EQ(lateExpired.count(), 1);
        clock.advance(std::chrono::minutes(2));
        EXPECT_EQ(lateExpired.count(), 1);
    }
    ParentalTabText::setSharedEnvironment(std::nullopt);

    // Without a clock nothing counts down and nothing is over.
    QuickBlockCountdown alone;
    QSignalSpy aloneExpired(&alone, &QuickBlockCountdown::expired);
    // The same block as before, but with no environment there is no time to compare with, so the
    // text is empty and no end is reported.
    alone.setItem({{"blockingMode", "QUICK"}, {"startTimestamp", "2025-01-01T09:00:00Z"}, {"duration", 1.0}});
    EXPECT_EQ(alone.remainingTime(), QString());
    EXPECT_EQ(aloneExpired.count(), 0);
    ParentalTabText text;
    // Without a time the list cannot tell that the block is over, so it keeps it.
    EXPECT_EQ(text.activeBlockedApps({QVariantMap{{"blockingMode", "QUICK"},
                                                  {"startTimestamp", "2025-01-01T09:00:00Z"},
                                                  {"duration", 1.0}}})
                  .size(),
              1);
}

TEST(ParentalTabText, TheTabsTextKeysAreInEnglishAndArabic)
{
    // Besides the bare formats ("%lld", "%@ - %@"), which read the same in every language.
    QStringList keys{"Group Block", "App Blocker", "Blocked Apps", "Add Apps", "Block Apps", "Reduce screen time",
                     "Block Social Media Apps", "Unblock", "Unblock %@",
                     "Are you sure you want to disable this protection? This may expose your child to potentially "
                     "harmful content",
                     "Block Custom Sites", "%lld URLs blocked", "Add URLs to Block", "Blocked URLs", "Invalid URL",
                     "OK", "Screen Time Limits", "Apps with Limits", "%@/day", "Remove limit for %@?",
                     "%@ will no longer have a daily screen time limit.", "Cancel", "Remove"};
    // A zero and a non-zero count with both flags reach each subtitle the function can give.
    // Taking the keys from the function means that a reworded text is looked up too.
    for (int n : {0, 3})
        for (bool on : {false, true})
            for (bool reports : {false, true})
                keys << ParentalTabs::groupBlockSubtitle(n, on, reports).key;
    // The site is already in the list passed along, which is what makes the function return its
    // error text.
    keys << ParentalTabs::checkNewSite("example.com", {"example.com"}).errorKey;
    for (const FeatureConfig& feature : ParentalTabs::securityFeatures())
        keys << feature.title << feature.description;
    for (SocialMediaPlatform platform : socialMediaPlatformAllCases()) {
        for (const FeatureConfig& feature : ParentalFeatureCatalog::features(platform))
            keys << feature.title;
    }
    // Several combinations above yield the same key; without this, a missing one would be listed
    // more than once.
    keys.removeDuplicates();
    // The comparison with an empty list prints the keys that lack a translation when the test
    // fails.
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}

TEST(ParentalTabText, TheTrustedTimeJudgesQuickBlocksWhenOneIsGiven)
{
    // The clock was set back an hour; the trusted time was not.
    platform::ManualClock clock(start);
    // The second member supplies the trusted time, 11:00, while the clock says 10:00. The block
    // runs from 10:00 to 10:30, so it has just begun by the clock and is over by the trusted time.
    ParentalTabText::setSharedEnvironment(ParentalTabText::Environment{&clock, [] { return start.addSecs(3600); }});
    const QVariantMap item{{"id", "q"}, {"blockingMode", "QUICK"}, {"startTimestamp", "2025-01-01T10:00:00Z"},
                           {"duration", 30.0}};
    {
        // Both the row's countdown and the list are checked, because a row could otherwise count
        // down a block that the list no longer holds.
        QuickBlockCountdown countdown;
        countdown.setItem(item);
        EXPECT_TRUE(countdown.isExpired());
        EXPECT_TRUE(ParentalTabText().activeBlockedApps({item}).isEmpty());
    }
    // The same item and clock without a trusted time: the clock decides again, and at 10:00 the
    // block still has its full 30 minutes.
    ParentalTabText::setSharedEnvironment(ParentalTabText::Environment{&clock});
    EXPECT_EQ(ParentalTabText().activeBlockedApps({item}).size(), 1);
    // Cleared before the clock goes out of scope, as the environment would otherwise keep a
    // pointer to it for the next test.
    ParentalTabText::setSharedEnvironment(std::nullopt);
}
