/*
 * Checks the restriction records: their enumeration texts, the small rules computed from their
 * members, their JSON form and their equality. Two builders supply the data, one item that counts
 * as a usage limit and one restriction with a wide spread of filled and absent members. Most tests
 * copy such a record, change one thing and compare, or run a table of JSON texts through
 * Restriction::fromJson. Writing leaves absent optionals out and reading takes them as absent, so
 * a record survives the trip through text unchanged.
 */
#include "backend/Restriction.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// A parse error is recorded as a test failure but does not stop the test; the caller then works
// with an empty object. Text whose top level is an array also gives an empty object.
QJsonObject parseValid(const char* json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.object();
}

// The baseline of the usage-limit table: an app, always blocked, 30 minutes, no start. It meets
// the conditions together, so a row that changes one member shows the effect of that member alone.
RestrictedItem appItem()
{
    RestrictedItem item;
    item.id = "item-1";
    item.type = RestrictedItemType::app;
    item.value = "com.example.game";
    item.blockingMode = BlockingMode::always;
    item.duration = 30;
    return item;
}

// The two items fill different members. The first has a duration and no schedules; the second has
// a start, schedules, metadata and a name but no duration, so both the written and the left-out
// form of these members occur.
Restriction fullRestriction()
{
    RestrictedItem scheduled;
    scheduled.id = "item-2";
    scheduled.type = RestrictedItemType::web;
    scheduled.value = "example.com";
    scheduled.blockingMode = BlockingMode::schedule;
    scheduled.startTimestamp = "2026-01-05T09:00:00Z";
    // The second schedule has no name, no times, no days and is switched off. It shows that an
    // empty day list and a false switch are still written, while the missing texts are not.
    scheduled.schedules = {BlockSchedule{"School", "08:00", "15:30", {DayOfWeek::monday, DayOfWeek::friday}, true},
                           BlockSchedule{std::nullopt, std::nullopt, std::nullopt, {}, false}};
    scheduled.metadata = RestrictionMetadata{{"source", "parent"}, {"note", ""}};
    scheduled.name = "Example";

    Restriction restriction;
    restriction.id = "r-1";
    restriction.featureId = "custom_app_blocker";
    restriction.isEnable = false;
    restriction.restrictedItems = {appItem(), scheduled};
    restriction.metadata = RestrictionMetadata{{"custom_words", "[\"a\",\"b\"]"}, {"block_high_risk", "true"}};
    restriction.rev = 9007199254740993LL; // beyond a double's exact range
    return restriction;
}

} // namespace

TEST(RestrictionVocabulary, EnumerationsTravelAsExactUpperCaseRawValues)
{
    QStringList types, modes, days;
    for (RestrictedItemType type : restrictedItemTypeAllCases()) {
        types << restrictedItemTypeRawValue(type);
        EXPECT_EQ(restrictedItemTypeFromJson(restrictedItemTypeToJson(type)), type);
    }
    for (BlockingMode mode : blockingModeAllCases()) {
        modes << blockingModeRawValue(mode);
        EXPECT_EQ(blockingModeFromJson(blockingModeToJson(mode)), mode);
    }
    for (DayOfWeek day : dayOfWeekAllCases()) {
        days << dayOfWeekRawValue(day);
        EXPECT_EQ(dayOfWeekFromJson(dayOfWeekToJson(day)), day);
    }
    // The lists are compared in order, so these lines fix the sequence of the cases as well as
    // their spelling. A new or moved case needs a change here.
    EXPECT_EQ(types, QStringList({"APP", "WEB", "CATEGORY"}));
    EXPECT_EQ(modes, QStringList({"QUICK", "ALWAYS", "SCHEDULE"}));
    EXPECT_EQ(days, QStringList({"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"}));

    // The same texts go to the three readers. Wrong case, as in "Sunday", and a leading space, as
    // in " APP", give nothing.
    for (const char* text : {"app", "App", "always", "Sunday", " APP", ""}) {
        EXPECT_EQ(restrictedItemTypeFromRawValue(text), std::nullopt) << text;
        EXPECT_EQ(blockingModeFromRawValue(text), std::nullopt) << text;
        EXPECT_EQ(dayOfWeekFromRawValue(text), std::nullopt) << text;
    }
    // A number is not taken as the position of a case.
    EXPECT_EQ(blockingModeFromJson(QJsonValue(1)), std::nullopt);
}

TEST(RestrictionVocabulary, UsageLimitIsAnAlwaysAppWithPositiveDurationAndNoStart)
{
    const struct {
        const char* label;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // with a capture would not convert to it.
        void (*change)(RestrictedItem&);
        bool isUsageLimit;
    } cases[] = {
        {"always, no start, 30 minutes", [](RestrictedItem&) {}, true},
        {"empty start timestamp", [](RestrictedItem& i) { i.startTimestamp = ""; }, true},
        {"duration 0", [](RestrictedItem& i) { i.duration = 0; }, false},
        {"negative duration", [](RestrictedItem& i) { i.duration = -5; }, false},
        {"no duration", [](RestrictedItem& i) { i.duration.reset(); }, false},
        {"a start date-time", [](RestrictedItem& i) { i.startTimestamp = "2026-01-05T09:00:00Z"; }, false},
        {"no blocking mode", [](RestrictedItem& i) { i.blockingMode.reset(); }, false},
        {"quick", [](RestrictedItem& i) { i.blockingMode = BlockingMode::quick; }, false},
        {"schedule", [](RestrictedItem& i) { i.blockingMode = BlockingMode::schedule; }, false},
        {"web", [](RestrictedItem& i) { i.type = RestrictedItemType::web; }, false},
        {"category", [](RestrictedItem& i) { i.type = RestrictedItemType::category; }, false},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so that the change of one row does not carry over into the
        // next.
        RestrictedItem item = appItem();
        c.change(item);
        EXPECT_EQ(item.isUsageLimit(), c.isUsageLimit) << c.label;
    }
}

TEST(RestrictionVocabulary, DaysSummaryCountsEntriesAndKeepsTheStoredOrder)
{
    using D = DayOfWeek;
    // The names for groups of days follow different rules. "Weekdays" and "Weekends" need the
    // right distinct days in whatever order: Friday back to Monday is "Weekdays", but five Mondays
    // are listed as "Mon" five times. "Every day" goes by the count, so seven Tuesdays reach it.
    // Other lists become short names joined by ", " in stored order, and no days give an empty
    // text.
    const struct {
        QList<DayOfWeek> days;
        const char* summary;
    } cases[] = {
        {{D::saturday, D::sunday}, "Weekends"},
        {{D::sunday, D::saturday}, "Weekends"},
        {{D::friday, D::monday}, "Fri, Mon"},
        {{D::monday, D::tuesday, D::wednesday, D::thursday, D::saturday}, "Mon, Tue, Wed, Thu, Sat"},
        {{D::friday, D::thursday, D::wednesday, D::tuesday, D::monday}, "Weekdays"},
        {{D::monday, D::monday, D::monday, D::monday, D::monday}, "Mon, Mon, Mon, Mon, Mon"},
        {QList<DayOfWeek>(7, D::tuesday), "Every day"},
        {{D::sunday, D::monday, D::tuesday, D::wednesday, D::thursday, D::friday, D::saturday}, "Every day"},
        {{D::saturday, D::saturday}, "Sat, Sat"},
        {{D::wednesday}, "Wed"},
        {{D::sunday, D::monday, D::tuesday, D::wednesday, D::thursday, D::friday}, "Sun, Mon, Tue, Wed, Thu, Fri"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        BlockSchedule schedule;
        schedule.daysOfWeek = c.days;
        EXPECT_EQ(schedule.daysSummary(), QString::fromLatin1(c.summary)) << c.summary;
    }
}

TEST(RestrictionVocabulary, ScheduleIdentityIsTheNameOrAFreshUuid)
{
    BlockSchedule named;
    named.name = "Night";
    EXPECT_EQ(named.id(), "Night");
    EXPECT_EQ(named.id(), named.id());

    const BlockSchedule unnamed;
    // An unnamed schedule makes up a new id on a further call, as the next check shows. Code that
    // needs a stable key must keep the value it got first.
    const QString first = unnamed.id();
    EXPECT_NE(first, unnamed.id());
    EXPECT_FALSE(QUuid::fromString(first).isNull()) << first.toStdString();
}

TEST(RestrictionVocabulary, JsonRoundTripKeepsEveryMemberAndLeavesAbsentOptionalsOut)
{
    const Restriction restriction = fullRestriction();
    const QJsonObject json = restriction.toJson();

    // Through text, as a cache stores it.
    QString error;
    // The JSON is turned into compact text and parsed again, so losses in number formatting would
    // show up too, which a comparison of the objects in memory would miss.
    const std::optional<Restriction> back =
        Restriction::fromJson(QJsonDocument::fromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)).object(), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, restriction);
    // The value is 2^53 + 1. A detour through a double would round it to 9007199254740992 and fail
    // here.
    EXPECT_EQ(back->rev, 9007199254740993LL);

    // QJsonObject returns its keys sorted, so the expected list is alphabetical and says nothing
    // about the order in which members were inserted.
    EXPECT_EQ(json.keys(), QStringList({"featureId", "id", "isEnable", "metadata", "restrictedItems", "rev"}));
    EXPECT_EQ(json.value("isEnable"), QJsonValue(false));
    EXPECT_EQ(json.value("metadata").toObject().value("block_high_risk"), QJsonValue("true"));
    const QJsonArray items = json.value("restrictedItems").toArray();
    ASSERT_EQ(items.size(), 2);
    // Absent optionals are left out; required lists are written even when empty.
    EXPECT_EQ(items.at(0).toObject(), parseValid(R"({"id":"item-1","type":"APP","value":"com.example.game",
                                                "blockingMode":"ALWAYS","duration":30,"schedules":[]})"));
    const QJsonObject scheduled = items.at(1).toObject();
    EXPECT_EQ(scheduled.keys(), QStringList({"blockingMode", "id", "metadata", "name", "schedules", "startTimestamp",
                                             "type", "value"}));
    EXPECT_EQ(scheduled.value("schedules").toArray().at(0).toObject(),
              parseValid(R"({"name":"School","startTime":"08:00","endTime":"15:30","daysOfWeek":["MONDAY","FRIDAY"],
                        "isEnabled":true})"));
    EXPECT_EQ(scheduled.value("schedules").toArray().at(1).toObject(), parseValid(R"({"daysOfWeek":[],"isEnabled":false})"));

    // A restriction with nothing but an id writes two members. The switch stays out because it was
    // never set; it is not written as false.
    Restriction bare;
    bare.id = "r-2";
    EXPECT_EQ(bare.toJson(), parseValid(R"({"id":"r-2","restrictedItems":[]})"));
}

TEST(RestrictionVocabulary, ReadingIsStrictAboutRequiredMembersAndEnumerationTexts)
{
    // For optional members null means absent, so the row with four nulls decodes. For required
    // members null counts as a fault, as with restrictedItems. Values are not converted: "true" is
    // no boolean, 1.5 and "3" are no revision, and 1 is no switch.
    const struct {
        const char* json;
        bool decodes;
    } cases[] = {
        {R"({"id":"r","restrictedItems":[]})", true},
        {R"({"id":"r"})", false}, // restrictedItems is required
        {R"({"id":"r","restrictedItems":null})", false},
        {R"({"restrictedItems":[]})", false},
        {R"({"id":7,"restrictedItems":[]})", false},
        {R"({"id":"r","restrictedItems":[],"featureId":null,"isEnable":null,"metadata":null,"rev":null})", true},
        {R"({"id":"r","restrictedItems":[],"isEnable":"true"})", false},
        {R"({"id":"r","restrictedItems":[],"rev":1.5})", false},
        {R"({"id":"r","restrictedItems":[],"rev":"3"})", false},
        {R"({"id":"r","restrictedItems":[],"metadata":{"a":1}})", false},
        {R"({"id":"r","restrictedItems":[],"metadata":["a","b"]})", false},
        {R"({"id":"r","restrictedItems":[],"metadata":{}})", true},
        // An item's faults fail the restriction that holds it.
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"APP","value":"v","schedules":[]}]})", true},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"APP","value":"v","schedules":[],"blockingMode":null}]})", true},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"APP","value":"v","schedules":[],"blockingMode":"always"}]})", false},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"app","value":"v","schedules":[]}]})", false},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"APP","value":"v"}]})", false},
        {R"({"id":"r","restrictedItems":[{"type":"APP","value":"v","schedules":[]}]})", false},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"APP","schedules":[]}]})", false},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"APP","value":"v","schedules":[],"duration":2.5}]})", false},
        // A schedule needs its days and its switch; the days are exact raw values.
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"WEB","value":"v","schedules":[{"daysOfWeek":[],"isEnabled":true}]}]})", true},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"WEB","value":"v","schedules":[{"isEnabled":true}]}]})", false},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"WEB","value":"v","schedules":[{"daysOfWeek":[]}]}]})", false},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"WEB","value":"v","schedules":[{"daysOfWeek":["Monday"],"isEnabled":true}]}]})", false},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"WEB","value":"v","schedules":[{"daysOfWeek":[null],"isEnabled":true}]}]})", false},
        {R"({"id":"r","restrictedItems":[{"id":"i","type":"WEB","value":"v","schedules":[{"daysOfWeek":[],"isEnabled":1}]}]})", false},
        {R"(["not an object"])", false},
    };
    for (const auto& c : cases) {
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(c.json));
        // Calling object() on an array document would give an empty object, so the array is passed
        // on as it is. That way the last row tests a value that is not an object, and not an
        // object without an id.
        const QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        // Declared inside the loop so that each row starts with an empty text; the check below
        // expects text exactly when decoding fails.
        QString error;
        const std::optional<Restriction> restriction = Restriction::fromJson(value, &error);
        EXPECT_EQ(restriction.has_value(), c.decodes) << c.json;
        EXPECT_EQ(error.isEmpty(), c.decodes) << c.json << " " << error.toStdString();
    }

    // Absent members read as absent, not as defaults.
    const auto plain = Restriction::fromJson(parseValid(R"({"id":"r","restrictedItems":[]})"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rev, std::nullopt);
    EXPECT_EQ(plain->isEnable, std::nullopt);
    EXPECT_EQ(plain->metadata, std::nullopt);

    QString error;
    EXPECT_FALSE(Restriction::fromJson(parseValid(R"({"id":"r","restrictedItems":[{"id":"i","type":"APP","value":"v",
        "schedules":[],"blockingMode":"always"}]})"), &error));
    // The message leads with the position of the faulty item, counted from 0, and names the member
    // further on, so a fault deep in the record can be found from the text alone.
    EXPECT_TRUE(error.startsWith("restrictedItems[0]: ")) << error.toStdString();
    EXPECT_TRUE(error.contains("blockingMode")) << error.toStdString();
}

TEST(RestrictionVocabulary, EqualityComparesEveryMember)
{
    // Each comparison below starts from a copy of this record and differs from it in one place.
    const Restriction base = fullRestriction();

    Restriction otherRev = base;
    otherRev.rev = 1;
    EXPECT_NE(otherRev, base);

    Restriction noRev = base;
    // An absent revision differs from a present one.
    noRev.rev.reset();
    EXPECT_NE(noRev, base);

    Restriction sameMetadata = base;
    // The same two entries are inserted in the opposite order. Metadata compares by content, so
    // this copy has to stay equal.
    RestrictionMetadata reordered;
    reordered.insert("block_high_risk", "true");
    reordered.insert("custom_words", "[\"a\",\"b\"]");
    sameMetadata.metadata = reordered;
    EXPECT_EQ(sameMetadata, base);

    Restriction emptyMetadata = base;
    // An empty map and no map are different states. Treating them as equal would hide whether the
    // member was present in the JSON.
    emptyMetadata.metadata = RestrictionMetadata();
    Restriction noMetadata = base;
    noMetadata.metadata.reset();
    EXPECT_NE(emptyMetadata, noMetadata);

    Restriction reorderedItems = base;
    // The order of the items is part of the value: the same two items swapped make a different
    // restriction.
    std::swap(reorderedItems.restrictedItems[0], reorderedItems.restrictedItems[1]);
    EXPECT_NE(reorderedItems, base);

    Restriction itemName = base;
    // QList shares its data between copies until one is changed. The non-const index detaches this
    // copy, so base keeps its own item name and the comparison is meaningful.
    itemName.restrictedItems[1].name = "Other";
    EXPECT_NE(itemName, base);

    Restriction scheduleSwitch = base;
    // Reaches two lists down, so equality has to go through items and schedules to notice it.
    scheduleSwitch.restrictedItems[1].schedules[0].isEnabled = false;
    EXPECT_NE(scheduleSwitch, base);
}
