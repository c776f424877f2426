/*
 * Checks the rules of a single app limit without a store or a platform: its summary, the usage
 * that counts against it, its JSON form and the moment a block ends. Tests build a limit in code
 * or start from one shared JSON text. Usage is the sum of the tracker's seconds that match the
 * limit's keys, less a baseline of the same day, and is then compared with the allowance. Times
 * and zones are passed in, so the results do not depend on the machine's date.
 */
#include "blocking/AppLimit.h"
#include "blocking/UsageTracker.h"

#include "RecordJsonHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Holds just the required members: removing any one of them must make the limit unreadable, so an
// optional member does not belong here.
const QByteArray minimalLimit =
    R"({"id":"L1","name":"Social","emoji":"📱","apps":["com.a"],"allowedMinutes":30,"blockUntil":{"untilTomorrow":{}},"isEnabled":true})";

// Cuts off the closing brace, appends the member and closes the object again, so the argument must
// be a complete "key":value pair without a comma.
QByteArray limitWithMember(const QByteArray& member)
{
    QByteArray json = minimalLimit;
    json.chop(1);
    return json + "," + member + "}";
}

AppLimit limitWith(QSet<QString> apps, std::optional<QStringList> sites)
{
    AppLimit limit;
    limit.id = "L";
    limit.apps = std::move(apps);
    limit.sites = std::move(sites);
    return limit;
}

} // namespace

// A kind with a count of zero is left out, and an absent site list reads the same as an empty one.
TEST(AppLimit, Summary)
{
    const struct {
        QSet<QString> apps;
        std::optional<QStringList> sites;
        const char* summary;
    } cases[] = {
        {{"com.a"}, QStringList{"a.com", "b.com"}, "1 app \u00B7 2 sites"},
        {{"com.a", "com.b", "com.c"}, std::nullopt, "3 apps"},
        {{}, QStringList{"a.com"}, "1 site"},
        {{}, QStringList{}, "No items selected"},
        {{}, std::nullopt, "No items selected"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(limitWith(c.apps, c.sites).summary(), QString::fromUtf8(c.summary));
}

TEST(AppLimit, UsageKeysCountSitesWhateverTheirCaseOrWww)
{
    const AppLimit limit = limitWith({"com.a"}, QStringList{"Example.com", "https://WWW.Shop.Example.org/x", "   "});
    EXPECT_EQ(limit.usageKeys(), (QSet<QString>{"com.a", "web:example.com", "web:shop.example.org"}));
    EXPECT_EQ(limitWith({"com.a"}, std::nullopt).usageKeys(), QSet<QString>{"com.a"});

    UsageTracker usage("2026-01-05");
    // Each amount is double the one before, so the sum tells which entries were counted: 100 + 200
    // + 400 + 800 = 1500. The subdomain m.example.com counts towards example.com, and other.com
    // with its 1600 does not.
    usage.seconds = {{"web:example.com", 100}, {"web:m.example.com", 200}, {"web:shop.example.org", 400},
                     {"com.a", 800}, {"web:other.com", 1600}};
    EXPECT_EQ(limit.usedSeconds(usage), 1500);
}

// The allowance of 10 minutes is 600 seconds, and reaching it is enough to run out: 900 - 300 =
// 600 does, 900 - 301 = 599 does not. A baseline of another day is ignored, and one above the
// usage gives 0.
TEST(AppLimit, BaselineOfTheSameDayIsSubtractedAndUsageNeverGoesBelowZero)
{
    AppLimit limit = limitWith({"com.a"}, std::nullopt);
    limit.allowedMinutes = 10;
    UsageTracker usage("2026-01-05");
    usage.seconds = {{"com.a", 900}};

    const struct {
        std::optional<UsageBaseline> baseline;
        double used;
        bool runOut;
    } cases[] = {
        {std::nullopt, 900, true},
        {UsageBaseline{"2026-01-05", 300}, 600, true}, // exactly the allowance
        {UsageBaseline{"2026-01-05", 301}, 599, false},
        {UsageBaseline{"2026-01-04", 800}, 900, true},
        {UsageBaseline{"2026-01-05", 5000}, 0, false},
    };
    for (const auto& c : cases) {
        limit.startedCounting = c.baseline;
        EXPECT_EQ(limit.usedSeconds(usage), c.used);
        EXPECT_EQ(limit.hasRunOut(usage), c.runOut);
    }

    // A blank site leaves the limit with nothing to count, so it must not run out, even though 0
    // used seconds reach an allowance of 0.
    AppLimit nothing = limitWith({}, QStringList{"   "});
    nothing.allowedMinutes = 0;
    EXPECT_FALSE(nothing.hasRunOut(usage));
}

// Absent and empty are different values and both must survive: an unset member is left out of the
// JSON, while false and an empty site list are written. Days are written in weekday order, sites
// in the order given.
TEST(AppLimit, JsonRoundTripLeavesOutWhatIsUnset)
{
    const auto minimal = AppLimit::fromJson(parse(minimalLimit));
    ASSERT_TRUE(minimal);
    EXPECT_FALSE(minimal->sites);
    EXPECT_FALSE(minimal->selectedDays);
    EXPECT_FALSE(minimal->isStrict);
    EXPECT_FALSE(minimal->blockedUntilDate);
    EXPECT_FALSE(minimal->startedCounting);
    EXPECT_TRUE(minimal->blockUntil.isUntilTomorrow());
    EXPECT_EQ(minimal->toJson(), parse(minimalLimit));

    AppLimit full = *minimal;
    full.apps = {"com.b", "com.a"};
    full.sites = QStringList{"b.com", "a.com"};
    full.blockUntil = BlockUntil::duration(45);
    full.selectedDays = QSet<Day>{Day::saturday, Day::monday};
    full.isEnabled = false;
    full.blockedUntilDate = QDateTime(QDate(2026, 1, 5), QTime(10, 15, 0, 500), QTimeZone::utc());
    full.startedCounting = UsageBaseline{"2026-01-05", 120.5};
    full.isStrict = false;
    const QJsonObject json = full.toJson();
    EXPECT_EQ(json.value("selectedDays").toArray(), (QJsonArray{"monday", "saturday"}));
    EXPECT_EQ(json.value("sites").toArray(), (QJsonArray{"b.com", "a.com"}));
    EXPECT_EQ(json.value("blockUntil").toObject(), parse(R"({"duration":{"minutes":45}})"));
    EXPECT_EQ(json.value("isStrict"), QJsonValue(false));
    EXPECT_EQ(AppLimit::fromJson(json), full);

    full.sites = QStringList{};
    EXPECT_EQ(full.toJson().value("sites"), QJsonValue(QJsonArray{}));
    EXPECT_EQ(AppLimit::fromJson(full.toJson()), full);

    EXPECT_EQ(AppLimit::decodeList(AppLimit::encodeList({*minimal, full})), (QList<AppLimit>{*minimal, full}));
}

// Decoding a list is all or nothing, so one bad limit next to a good one fails both. Salvaging the
// readable ones is left to the store.
TEST(AppLimit, ABadMemberFailsTheLimitAndTheWholeList)
{
    const QJsonObject good = parse(minimalLimit);
    for (const QString& key : good.keys()) {
        QJsonObject missing = good;
        missing.remove(key);
        EXPECT_FALSE(AppLimit::fromJson(missing)) << key.toStdString();
    }
    const QByteArray bad[] = {
        limitWithMember(R"("selectedDays":[2])"),
        limitWithMember(R"("selectedDays":["Monday"])"),
        limitWithMember(R"("sites":"a.com")"),
        limitWithMember(R"("isStrict":"yes")"),
        limitWithMember(R"("blockedUntilDate":"2026-01-05")"),
        limitWithMember(R"("startedCounting":{"day":"2026-01-05"})"),
        R"({"id":"L1","name":"n","emoji":"","apps":[],"allowedMinutes":2.5,"blockUntil":{"untilTomorrow":{}},"isEnabled":true})",
    };
    for (const QByteArray& limit : bad) {
        EXPECT_FALSE(AppLimit::fromJson(parse(limit))) << limit.constData();
        EXPECT_FALSE(AppLimit::decodeList("[" + minimalLimit + "," + limit + "]")) << limit.constData();
    }
}

// Only the known keys are counted, so "later" beside "duration" does no harm, while none or both
// of the known ones is an error.
TEST(AppLimit, BlockUntilReadsExactlyOneKnownKey)
{
    const struct {
        const char* json;
        std::optional<BlockUntil> expected;
        const char* error;
    } cases[] = {
        {R"({"duration":{"minutes":30}})", BlockUntil::duration(30), nullptr},
        {R"({"untilTomorrow":{}})", BlockUntil::untilTomorrow(), nullptr},
        {R"({"duration":{"minutes":30,"unit":"m"},"later":true})", BlockUntil::duration(30), nullptr},
        {R"({})", std::nullopt, "Invalid number of keys found, expected one."},
        {R"({"duration":{"minutes":30},"untilTomorrow":{}})", std::nullopt, "Invalid number of keys found, expected one."},
        {R"({"duration":{}})", std::nullopt, "minutes"},
        {R"({"duration":{"minutes":"30"}})", std::nullopt, "minutes"},
        {R"({"untilTomorrow":true})", std::nullopt, "untilTomorrow"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(BlockUntil::fromJson(parse(c.json), &error), c.expected) << c.json;
        if (c.error) {
            EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        }
        if (c.expected) {
            EXPECT_EQ(BlockUntil::fromJson(c.expected->toJson()), c.expected);
        }
    }
    EXPECT_NE(BlockUntil::duration(30), BlockUntil::duration(45));
    EXPECT_NE(BlockUntil::duration(30), BlockUntil::untilTomorrow());
}

// Minutes are real elapsed time: 24 hours from 00:30 on the 25-hour day end at 23:30 the same day,
// before the midnight that would cap them.
TEST(AppLimit, BlockEndsAfterItsMinutesOrAtTheStartOfTheNextCalendarDay)
{
    const QTimeZone berlin("Europe/Berlin");
    const auto at = [&](QDate day, int hour, int minute) { return QDateTime(day, QTime(hour, minute), berlin); };
    const QDate monday(2026, 1, 5);
    const QDate longDay(2026, 10, 25);  // 25 hours: summer time ends
    const QDate shortDay(2026, 3, 29);  // 23 hours: summer time begins
    const struct {
        const char* name;
        BlockUntil until;
        QDateTime now, end;
    } cases[] = {
        {"5 minutes last 15", BlockUntil::duration(5), at(monday, 10, 0), at(monday, 10, 15)},
        {"30 minutes", BlockUntil::duration(30), at(monday, 10, 0), at(monday, 10, 30)},
        {"30 minutes at 23:50", BlockUntil::duration(30), at(monday, 23, 50), at(monday.addDays(1), 0, 0)},
        {"until tomorrow", BlockUntil::untilTomorrow(), at(monday, 8, 0), at(monday.addDays(1), 0, 0)},
        {"until tomorrow, early on a 25-hour day", BlockUntil::untilTomorrow(), at(longDay, 0, 30),
         at(longDay.addDays(1), 0, 0)},
        {"until tomorrow on a 23-hour day", BlockUntil::untilTomorrow(), at(shortDay, 23, 30), at(shortDay.addDays(1), 0, 0)},
        {"24 hours end before midnight on a 25-hour day", BlockUntil::duration(24 * 60), at(longDay, 0, 30),
         at(longDay, 23, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.until.blockEnd(c.now, berlin), c.end) << c.name;
}

// No day set means every day; an empty set means none.
TEST(AppLimit, DayRule)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime monday(QDate(2026, 1, 5), QTime(12, 0), berlin);
    AppLimit limit;
    EXPECT_TRUE(limit.appliesOn(monday, berlin));
    limit.selectedDays = QSet<Day>{Day::monday};
    EXPECT_TRUE(limit.appliesOn(monday, berlin));
    EXPECT_FALSE(limit.appliesOn(monday.addDays(1), berlin));
    limit.selectedDays = QSet<Day>{};
    EXPECT_FALSE(limit.appliesOn(monday, berlin));
}
