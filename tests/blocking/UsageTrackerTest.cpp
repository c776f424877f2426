/*
 * Checks one day's usage record: time per application and site, pickups, visits and blocks by
 * hour, and its JSON form on disk. switchApp and switchSite close the open span, add its time to
 * the tables and open the next one, so time reaches the tables only when a span is closed. Sites
 * share the seconds table with applications under a "web:" prefix but have their own hourly
 * buckets. The document tests then write a day, read it back in full or in part, and check which
 * input is rejected. Open spans are not written, so comparisons clear them first.
 */
#include "blocking/UsageTracker.h"

#include "RecordJsonHelpers.h"

#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

const QTimeZone berlin("Europe/Berlin");
const QDate day(2026, 1, 5);

QDateTime at(int hour, int minute, int second = 0, QDate date = day) { return QDateTime(date, QTime(hour, minute, second), berlin); }

// Builds a full row of 24 values in which hours not named are 0, the form the tracker stores.
QList<double> hours(std::initializer_list<std::pair<int, double>> entries)
{
    QList<double> list(24);
    for (const auto& [hour, seconds] : entries)
        list[hour] = seconds;
    return list;
}

} // namespace

TEST(UsageTracker, ClosingASpanSplitsItAtTheHours)
{
    // The first span splits into 10 minutes, a full hour and 10 minutes: 600 + 3600 + 600 = 4800.
    // A span across midnight stays in the same tracker, with its later half in bucket 0. Length is
    // real elapsed time, so 1:30 to 3:30 on the long day gives 10800 seconds.
    const struct {
        const char* name;
        QDateTime since, now;
        double seconds;
        QList<double> hourly;
    } cases[] = {
        {"10:50-12:10", at(10, 50), at(12, 10), 4800, hours({{10, 600}, {11, 3600}, {12, 600}})},
        {"across midnight", at(23, 30), at(0, 30, 0, day.addDays(1)), 3600, hours({{23, 1800}, {0, 1800}})},
        {"empty span", at(9, 0), at(9, 0), 0, hours({})},
        {"clock set back", at(12, 0), at(11, 0), 0, hours({})},
        // 25 October 2026 has two hours 02:00-03:00 (summer time ends), both in bucket 2.
        {"25-hour day", QDateTime(QDate(2026, 10, 25), QTime(1, 30), berlin),
         QDateTime(QDate(2026, 10, 25), QTime(3, 30), berlin), 10800, hours({{1, 1800}, {2, 7200}, {3, 1800}})},
    };
    for (const auto& c : cases) {
        UsageTracker usage("2026-01-05");
        // Setting the span directly allows a start later than the closing time and bypasses the
        // opening call.
        usage.current = UsageTracker::AppSpan{"com.a", c.since};
        usage.switchApp(std::nullopt, c.now, berlin);
        // The default of -1 tells a stored 0 from a missing key: an empty or negative span still
        // creates an entry, and its hourly row is 24 zeros.
        EXPECT_EQ(usage.seconds.value("com.a", -1), c.seconds) << c.name;
        EXPECT_EQ(usage.hourly.value("com.a"), c.hourly) << c.name;
        EXPECT_FALSE(usage.current) << c.name;
    }
}

TEST(UsageTracker, SwitchAppCountsAPickupOnlyWhenTheApplicationChanges)
{
    UsageTracker usage("2026-01-05");
    usage.switchApp("com.a", at(9, 10), berlin);
    EXPECT_EQ(usage.pickupHours.value("com.a").value(9), 1);
    EXPECT_EQ(usage.current, (UsageTracker::AppSpan{"com.a", at(9, 10)}));

    usage.switchApp("com.a", at(9, 20), berlin); // same application: the span is closed and reopened
    EXPECT_EQ(usage.pickupHours.value("com.a").value(9), 1);
    EXPECT_EQ(usage.current, (UsageTracker::AppSpan{"com.a", at(9, 20)}));
    EXPECT_EQ(usage.seconds.value("com.a"), 600);

    usage.switchApp("com.b", at(10, 5), berlin);
    EXPECT_EQ(usage.pickupHours.value("com.b").value(10), 1);
    // 9:20 to 10:05 adds 45 minutes, or 2700 seconds, to the 600 already counted.
    EXPECT_EQ(usage.seconds.value("com.a"), 600 + 2700);

    usage.switchApp(std::nullopt, at(10, 6), berlin);
    // With no span open, a second close changes nothing.
    usage.switchApp(std::nullopt, at(10, 7), berlin);
    EXPECT_FALSE(usage.current);
    EXPECT_EQ(usage.seconds.value("com.b"), 60);
    QList<int> oncePickedUp(24);
    oncePickedUp[10] = 1;
    EXPECT_EQ(usage.pickupHours.value("com.b"), oncePickedUp);
    // Switching to no application is not a pickup and adds no row.
    EXPECT_EQ(usage.pickupHours.size(), 2);
}

TEST(UsageTracker, SiteTimeGoesToTheTokenAndToTheLowerCaseHostBuckets)
{
    UsageTracker usage("2026-01-05");
    // Seconds are kept under the token exactly as given, while the hourly site buckets use the
    // lower-case host. Both spellings therefore have their own totals but share one row of
    // buckets.
    usage.switchSite("site.example", at(9, 0), berlin);
    usage.switchSite("Site.example", at(9, 10), berlin); // a different token: a new visit
    usage.switchSite("Site.example", at(9, 20), berlin); // the same token: no visit
    usage.recordSiteBlock("SITE.example", at(9, 25), berlin);
    // Recording a block does not touch the open span, which still starts at 9:20.
    EXPECT_EQ(usage.currentSite, (UsageTracker::SiteSpan{"web:Site.example", at(9, 20)}));
    usage.switchSite(std::nullopt, at(10, 30), berlin);

    EXPECT_EQ(usage.seconds.value("web:site.example"), 600);
    // 9:10 to 9:20 gives 600 seconds and 9:20 to 10:30 gives 4200.
    EXPECT_EQ(usage.seconds.value("web:Site.example"), 600 + 4200);
    ASSERT_EQ(usage.sites.keys(), QStringList{"site.example"});
    const QList<UsageTracker::SiteHour> buckets = usage.sites.value("site.example");
    ASSERT_EQ(buckets.size(), 24);
    // The hour from 9:00 to 10:00 is filled by both spellings: 3600 seconds, two visits and one
    // block.
    EXPECT_EQ(buckets[9], (UsageTracker::SiteHour{3600, 2, 1}));
    EXPECT_EQ(buckets[10], (UsageTracker::SiteHour{1800, 0, 0}));
    EXPECT_TRUE(usage.hourly.isEmpty());
    EXPECT_FALSE(usage.currentSite);

    // A span of no length (or a negative one) adds no host bucket.
    UsageTracker empty("2026-01-05");
    for (const QDateTime& end : {at(9, 0), at(8, 0)}) {
        // Opened directly because switchSite would count a visit and so create the host bucket
        // that must stay absent.
        empty.currentSite = UsageTracker::SiteSpan{"web:quiet.example", at(9, 0)};
        empty.switchSite(std::nullopt, end, berlin);
    }
    EXPECT_EQ(empty.seconds.value("web:quiet.example", -1), 0);
    EXPECT_TRUE(empty.sites.isEmpty());
}

TEST(UsageTracker, SecondsForCountsSubdomainsOfRequestedSitesOnce)
{
    UsageTracker usage("2026-01-05");
    // Each value is twice the one before, so a sum shows exactly which entries were counted.
    usage.seconds = {{"web:example.com", 10}, {"web:shop.example.com", 20}, {"web:a.b.example.com", 40},
                     {"web:myexample.com", 80}, {"web:Example.com", 160}, {"com.a", 320}, {"com.a.helper", 640}};
    // A site key covers itself and names ending in a dot plus that key: myexample.com is not under
    // example.com. Overlapping keys count an entry once, and the match is case-sensitive.
    // Application keys match only exactly, so com.a leaves out com.a.helper, and a site name
    // without its prefix finds nothing.
    const struct {
        QSet<QString> keys;
        double seconds;
    } cases[] = {
        {{}, 0},
        {{"web:example.com"}, 10 + 20 + 40},
        {{"web:example.com", "web:b.example.com", "web:shop.example.com"}, 10 + 20 + 40},
        {{"web:b.example.com"}, 40},
        {{"com.a"}, 320},
        {{"com.a", "web:Example.com"}, 320 + 160},
        {{"web:com"}, 10 + 20 + 40 + 80 + 160},
        {{"example.com"}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(usage.secondsFor(c.keys), c.seconds) << QStringList(c.keys.begin(), c.keys.end()).join(',').toStdString();
}

TEST(UsageTracker, AppTotalsAndRunningTime)
{
    UsageTracker usage("2026-01-05");
    usage.seconds = {{"com.a", 300}, {"com.b", 600}, {"web:x.com", 1000}};
    usage.running = {{"com.a", 500}, {"com.b", 500}, {"com.c", 50}};
    // An application's time is the larger of its recorded and running seconds, not their sum: 300
    // and 500 give 500.
    EXPECT_EQ(usage.appSeconds("com.a"), 500);
    EXPECT_EQ(usage.appSeconds("com.b"), 600);
    EXPECT_EQ(usage.appSeconds("com.c"), 50);
    EXPECT_EQ(usage.appSeconds("com.none"), 0);
    // The total adds only the recorded application seconds, 300 + 600; running time and sites stay
    // out.
    EXPECT_EQ(usage.totalAppSeconds(), 900);
    EXPECT_EQ(UsageTracker::appOnly(usage.seconds), (QHash<QString, double>{{"com.a", 300}, {"com.b", 600}}));
}

TEST(UsageTracker, DropKeysLeavesSitesRunningAndTrippedAlone)
{
    UsageTracker usage("2026-01-05");
    usage.switchApp("com.apple.dock", at(9, 0), berlin);
    // Switching away closes the first span, which gives that application an entry in each of the
    // tables checked below.
    usage.switchApp("com.a", at(9, 30), berlin);
    usage.running.insert("com.apple.dock", 5);
    usage.trippedToday.insert("com.apple.dock");
    // A key with no entries is accepted and ignored.
    usage.dropKeys({"com.apple.dock", "not.recorded"});
    EXPECT_FALSE(usage.seconds.contains("com.apple.dock"));
    EXPECT_FALSE(usage.hourly.contains("com.apple.dock"));
    EXPECT_FALSE(usage.pickupHours.contains("com.apple.dock"));
    EXPECT_TRUE(usage.pickupHours.contains("com.a"));
    EXPECT_TRUE(usage.running.contains("com.apple.dock"));
    EXPECT_TRUE(usage.trippedToday.contains("com.apple.dock"));
}

TEST(UsageTracker, DayKeyIsTheDateInTheGivenZone)
{
    EXPECT_EQ(UsageTracker::dayKey(at(12, 0), berlin), "2026-01-05");
    // 23:30 UTC is already 0:30 of the next day in Berlin, so the same moment has two day keys.
    const QDateTime lateUtc(QDate(2026, 1, 4), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(UsageTracker::dayKey(lateUtc, berlin), "2026-01-05");
    EXPECT_EQ(UsageTracker::dayKey(lateUtc, QTimeZone::utc()), "2026-01-04");
    // Years are padded to four digits, which keeps the key in the fixed form isDayKey accepts.
    EXPECT_EQ(UsageTracker::dayKey(QDateTime(QDate(987, 3, 7), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc()),
              "0987-03-07");

    // Only the shape is checked, not the calendar, so an impossible date passes.
    for (const char* key : {"2026-01-05", "0000-00-00"})
        EXPECT_TRUE(UsageTracker::isDayKey(key)) << key;
    // Digits must be ASCII: full-width ones are rejected, as are separators, suffixes and paths.
    for (const char* key : {"2026-1-05", "2026-01-05.json", "../../etc", "2026/01/05", "２０２６-01-05", ""})
        EXPECT_FALSE(UsageTracker::isDayKey(QString::fromUtf8(key))) << key;
}

TEST(UsageTracker, DayDocumentRoundTripWithoutTheOpenSpans)
{
    UsageTracker usage("2026-01-05");
    usage.switchApp("com.a", at(9, 50), berlin);
    usage.switchSite("news.example", at(9, 55), berlin);
    usage.switchApp("com.b", at(10, 10), berlin);
    usage.switchSite(std::nullopt, at(10, 20), berlin);
    // A block alone creates the host's row, with no time and no visit.
    usage.recordSiteBlock("bad.example", at(11, 0), berlin);
    usage.trippedToday = {"L2", "L1"};
    usage.running = {{"com.a", 12.5}};

    const QJsonObject json = usage.toJson();
    EXPECT_EQ(json.keys(), (QStringList{"day", "hourly", "pickupHours", "running", "seconds", "sites", "trippedToday"}));
    // The set has no order of its own; it is written sorted, which keeps the document stable.
    EXPECT_EQ(json.value("trippedToday").toArray(), (QJsonArray{"L1", "L2"}));
    EXPECT_EQ(json.value("sites").toObject().value("bad.example").toArray().at(11).toObject(),
              parse(R"({"seconds":0,"visits":0,"blocked":1})"));

    const auto decoded = UsageTracker::fromJson(json);
    ASSERT_TRUE(decoded);
    UsageTracker expected = usage;
    // The site span was closed at 10:20, so only the application span has to be cleared.
    expected.current.reset();
    EXPECT_EQ(*decoded, expected);

    // The day is the only required member; absent tables read as empty.
    const auto onlyDay = UsageTracker::fromJson(parse(R"({"day":"2026-01-05"})"));
    ASSERT_TRUE(onlyDay);
    EXPECT_EQ(*onlyDay, UsageTracker("2026-01-05"));
}

TEST(UsageTracker, DayDocumentReadingRules)
{
    // One wrong value fails the whole document instead of being dropped: text in place of a
    // number, a fraction where a count is needed, an incomplete site hour or a table of the wrong
    // kind.
    const char* const failing[] = {
        R"({"seconds":{}})",
        R"({"day":5})",
        R"({"day":"2026-01-05","seconds":{"com.a":"60"}})",
        R"({"day":"2026-01-05","hourly":{"com.a":[1,"2"]}})",
        R"({"day":"2026-01-05","pickupHours":{"com.a":[1.5]}})",
        R"({"day":"2026-01-05","trippedToday":"L1"})",
        R"({"day":"2026-01-05","sites":{"a.com":[{"seconds":1,"visits":1}]}})",
        R"({"day":"2026-01-05","running":[]})",
    };
    for (const char* json : failing)
        EXPECT_FALSE(UsageTracker::fromJson(parse(json))) << json;

    // Hour lists of another length are brought to 24 entries.
    const auto odd = UsageTracker::fromJson(parse(
        R"({"day":"2026-01-05","hourly":{"com.a":[5,6]},"pickupHours":{"com.a":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,9]},
            "sites":{"a.com":[{"seconds":2,"visits":1,"blocked":0,"extra":true}]}})"));
    ASSERT_TRUE(odd);
    // A short list is filled up with zeros; in the next check a longer one is cut, which drops its
    // trailing 9.
    EXPECT_EQ(odd->hourly.value("com.a"), hours({{0, 5}, {1, 6}}));
    EXPECT_EQ(odd->pickupHours.value("com.a"), QList<int>(24, 1));
    ASSERT_EQ(odd->sites.value("a.com").size(), 24);
    // The unknown member "extra" is ignored, unlike a missing one, which fails the read.
    EXPECT_EQ(odd->sites.value("a.com").first(), (UsageTracker::SiteHour{2, 1, 0}));
    UsageTracker grown = *odd;
    // Hour 23 is indexed after reading, so the row must already have its full length; the stored 1
    // becomes 2.
    grown.switchApp("com.a", at(23, 0), berlin);
    EXPECT_EQ(grown.pickupHours.value("com.a").value(23), 2);
}

TEST(UsageTracker, CountsStoredAtTheirLimitStayThere)
{
    // A day file can hold any int; the next pickup, visit or block keeps the count at the limit.
    const auto usage = UsageTracker::fromJson(parse(
        R"({"day":"2026-01-05","pickupHours":{"com.a":[2147483647]},
            "sites":{"a.com":[{"seconds":0,"visits":2147483647,"blocked":2147483647}]}})"));
    ASSERT_TRUE(usage);
    UsageTracker grown = *usage;
    // Adding 1 to the largest int would be signed overflow, which is undefined, so each of these
    // three counters has to stop there.
    grown.switchApp("com.a", at(0, 10), berlin);
    grown.switchSite(QStringLiteral("a.com"), at(0, 10), berlin);
    grown.recordSiteBlock(QStringLiteral("a.com"), at(0, 11), berlin);
    EXPECT_EQ(grown.pickupHours.value("com.a").value(0), std::numeric_limits<int>::max());
    EXPECT_EQ(grown.sites.value("a.com").value(0).visits, std::numeric_limits<int>::max());
    EXPECT_EQ(grown.sites.value("a.com").value(0).blocked, std::numeric_limits<int>::max());
}

TEST(UsageTracker, ReadingPartOfADayLeavesOnlyTheSkippedTablesOut)
{
    using Tables = UsageTracker::Tables;
    const QByteArray site = R"({"seconds":2,"visits":1,"blocked":0})";
    // Leaving a table out must not confuse the rest of the text. The cases put the name "sites"
    // inside another table, brackets and an escaped quote inside a key, the table in first and
    // last place, and its name in escaped form. A document that breaks off inside the skipped
    // table still fails.
    const struct {
        const char* name;
        QByteArray json;
        bool reads;
    } cases[] = {
        {"written", R"({"day":"2026-01-05","hourly":{"com.a":[0,1.5]},"pickupHours":{"com.a":[0,1]},)"
                    R"("seconds":{"sites":3,"com.a":1.5},"sites":{"a.com":[)" + site + R"(]},"trippedToday":["L1"]})",
         true},
        {"spaced, sites first and last",
         " {\n \"sites\" : {\"b}\\\"[.com\":[" + site + "]} ,\"day\":\"2026-01-05\",\"sites\":{} }\n", true},
        {"sites only", R"({"sites":{},"day":"2026-01-05"})", true},
        {"no sites", R"({"day":"2026-01-05","pickupHours":{"com.a":[1,2]}})", true},
        {"escaped key", R"({"day":"2026-01-05","\u0073ites":{"a.com":[)" + site + "]}}", true},
        {"bad member beside sites", R"({"day":5,"sites":{}})", false},
        {"cut short", R"({"day":"2026-01-05","sites":{"a.com":[)", false},
        {"not an object", R"(["day"])", false},
    };
    for (const Tables tables : {Tables::withoutSites, Tables::forTotals}) {
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (tables == Tables::forTotals ? " (for totals)" : "");
            const auto full = UsageTracker::fromJsonText(c.json);
            const auto part = UsageTracker::fromJsonText(c.json, nullptr, tables);
            ASSERT_EQ(part.has_value(), c.reads) << name;
            if (!c.reads)
                continue;
            ASSERT_TRUE(full) << name;
            // The expected result is the full read minus the skipped tables, so any other
            // difference shows up. Reading for totals leaves out the hourly rows as well as the
            // sites.
            UsageTracker expected = *full;
            expected.sites.clear();
            if (tables == Tables::forTotals)
                expected.hourly.clear();
            EXPECT_EQ(*part, expected) << name;
        }
    }
    // A table that does not decode spoils only the reads that read it.
    const QByteArray badSites = R"({"day":"2026-01-05","seconds":{"com.a":4},"sites":{"a.com":[{"visits":1}]}})";
    const QByteArray badHours = R"({"day":"2026-01-05","seconds":{"com.a":4},"hourly":{"com.a":["x"]}})";
    EXPECT_FALSE(UsageTracker::fromJsonText(badSites));
    EXPECT_FALSE(UsageTracker::fromJsonText(badHours));
    // This mode still reads the hourly table, so the bad row there fails it.
    EXPECT_FALSE(UsageTracker::fromJsonText(badHours, nullptr, Tables::withoutSites));
    for (const auto& [json, tables] : {std::pair{badSites, Tables::withoutSites}, std::pair{badSites, Tables::forTotals},
                                       std::pair{badHours, Tables::forTotals}}) {
        const auto part = UsageTracker::fromJsonText(json, nullptr, tables);
        ASSERT_TRUE(part) << json.constData();
        EXPECT_EQ(part->seconds.value("com.a"), 4);
    }
}

TEST(UsageTracker, DayFileIsWrittenAndReadUnderApplicationSupport)
{
    TestPlatform t;
    const platform::Paths& paths = t->paths();
    EXPECT_EQ(UsageTracker::dayFilePath(paths, "2026-01-05"),
              t.root() + "/home/Library/Application Support/VeskRuzav/usage/2026-01-05.json");
    // A day without a file gives an empty result, not an empty tracker.
    EXPECT_FALSE(UsageTracker::loadDayFile(paths, "2026-01-05"));

    UsageTracker usage("2026-01-05");
    usage.switchApp("com.a", at(9, 0), berlin);
    usage.switchApp(std::nullopt, at(9, 45), berlin);
    ASSERT_TRUE(usage.saveDayFile(paths));
    EXPECT_EQ(UsageTracker::loadDayFile(paths, "2026-01-05"), usage);

    usage.switchApp("com.b", at(10, 0), berlin); // an open span is not written
    ASSERT_TRUE(usage.saveDayFile(paths));
    UsageTracker written = usage;
    written.current.reset();
    EXPECT_EQ(UsageTracker::loadDayFile(paths, "2026-01-05"), written);
    const QDir folder(t.root() + "/home/Library/Application Support/VeskRuzav/usage");
    // The second save replaced the first file and left no other file beside it.
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{"2026-01-05.json"});

    QFile file(*UsageTracker::dayFilePath(paths, "2026-01-05"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // JSON cut off after its first key: the load fails and, given an error string, says why.
    file.write("{\"day\":");
    file.close();
    QString error;
    EXPECT_FALSE(UsageTracker::loadDayFile(paths, "2026-01-05", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(UsageTracker, ADayThatIsNotADayKeyNeverBecomesAPath)
{
    TestPlatform t;
    for (const char* day : {"../../escape", "2026-01-05/../../x", ""}) {
        EXPECT_FALSE(UsageTracker::dayFilePath(t->paths(), day)) << day;
        // The tracker itself can hold such a day; the check takes place when a path is needed, so
        // saving fails there.
        EXPECT_FALSE(UsageTracker(day).saveDayFile(t->paths())) << day;
        EXPECT_FALSE(UsageTracker::loadDayFile(t->paths(), day)) << day;
    }
    // The refused calls must not create even the folders leading to a day file.
    EXPECT_TRUE(QDir(t.root()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}
