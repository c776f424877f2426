/*
 * Exercises the JSON decoding of a device's restrictions, the encoding of restriction inputs and
 * the lookup of a feature. The decoding tests send literal texts through the two helpers to
 * DeviceRestrictionsResponse::fromJson and look at an optional result: filled, with defaults where
 * data is lacking, or empty where a field has the wrong form. The encoding test compares whole
 * QJsonObjects, so an extra key fails it just as a missing one does.
 */
#include "backend/RestrictionWire.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonValue jsonValue(const char* text)
{
    // A text that doesn't parse gives a null document, whose object() is empty. A typo in a
    // literal therefore acts like {} and decodes successfully without a device, so check the
    // literal first when a test unexpectedly finds nothing.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

std::optional<DeviceRestrictionsResponse> decodeRestrictions(const char* text, QString* error = nullptr)
{
    return DeviceRestrictionsResponse::fromJson(jsonValue(text), error);
}

} // namespace

TEST(RestrictionWire, AnAbsentDeviceOrRestrictionListIsAnEmptyListNotAFailure)
{
    for (const char* text : {R"({"device": null})", R"({})",
                             R"({"device": {"id": "d1", "deviceName": "Mac", "restrictions": null}})"}) {
        const auto response = decodeRestrictions(text);
        ASSERT_TRUE(response) << text;
        EXPECT_TRUE(response->restrictions().isEmpty()) << text;
    }
    // Here the restrictions key is missing altogether, and the nested dnsSettings.dnsUrl comes out
    // as a direct field of the device.
    const auto named = decodeRestrictions(R"({"device": {"id": "d1", "deviceName": "Mac", "dnsSettings": {"dnsUrl": "https://dns.example/q"}}})");
    ASSERT_TRUE(named && named->device);
    EXPECT_EQ(named->device->id, "d1");
    EXPECT_EQ(named->device->dnsUrl, "https://dns.example/q");
}

TEST(RestrictionWire, MetadataKeepsTheLastValueOfANameAndSkipsNullValues)
{
    const auto response = decodeRestrictions(R"({"device": {"id": "d1", "deviceName": "Mac", "restrictions": [
        {"id": "r1", "featureId": "f", "metadata": [{"name": "a", "value": "1"}, {"name": "b", "value": null},
                                                     {"name": "a", "value": "2"}]},
        {"id": "r2", "metadata": []},
        {"id": "r3"}]}})");
    ASSERT_TRUE(response);
    const auto list = response->restrictions();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].metadata, (RestrictionMetadata{{"a", "2"}}));
    // An empty array gives a present but empty map, while r3's missing key leaves the optional
    // unset. The encoder keeps the same distinction.
    EXPECT_EQ(list[1].metadata, RestrictionMetadata{});
    EXPECT_FALSE(list[2].metadata);
    EXPECT_FALSE(list[2].rev);
    EXPECT_TRUE(list[2].restrictedItems.isEmpty());
}

TEST(RestrictionWire, UnknownEnumerationTextsFallBackAndNumbersAsTextsFailTheAnswer)
{
    const auto response = decodeRestrictions(R"({"device": {"id": "d1", "deviceName": "Mac", "restrictions": [
        {"id": "r1", "rev": 7, "restrictedItems": [
          {"id": "i1", "type": "WEB", "value": "a.com", "blockingMode": "ALWAYS"},
          {"id": "i2", "type": "web", "value": "b.com", "blockingMode": "always",
           "schedules": [{"daysOfWeek": ["MONDAY", "Someday", "FRIDAY"]}]}]}]}})");
    ASSERT_TRUE(response);
    const Restriction restriction = response->restrictions().first();
    EXPECT_EQ(restriction.rev, 7);
    EXPECT_EQ(restriction.restrictedItems[0].type, RestrictedItemType::web);
    EXPECT_EQ(restriction.restrictedItems[0].blockingMode, BlockingMode::always);
    // Matching is case-sensitive: "web" is not "WEB", so the type becomes app, while "always"
    // leaves the blocking mode unset.
    EXPECT_EQ(restriction.restrictedItems[1].type, RestrictedItemType::app);
    EXPECT_FALSE(restriction.restrictedItems[1].blockingMode);
    const BlockSchedule schedule = restriction.restrictedItems[1].schedules.first();
    // "Someday" is dropped alone; the days around it stay, in their order.
    EXPECT_EQ(schedule.daysOfWeek, (QList<DayOfWeek>{DayOfWeek::monday, DayOfWeek::friday}));
    EXPECT_FALSE(schedule.isEnabled);

    QString error;
    // One number sent as text rejects the whole response, not just its restriction, and the error
    // names the field.
    EXPECT_FALSE(decodeRestrictions(R"({"device": {"id": "d1", "deviceName": "Mac", "restrictions": [{"id": "r1", "rev": "7"}]}})", &error));
    EXPECT_TRUE(error.contains("rev")) << error.toStdString();
    EXPECT_FALSE(decodeRestrictions(R"({"device": {"id": "d1", "deviceName": "Mac", "restrictions": [
        {"id": "r1", "restrictedItems": [{"id": "i", "type": "APP", "value": "x", "duration": "30"}]}]}})"));
    EXPECT_FALSE(decodeRestrictions(R"({"device": {"deviceName": "Mac"}})"));
}

TEST(RestrictionWire, InputsLeaveOutWhatIsAbsentAndAnEmptyScheduleList)
{
    RestrictedItemInput item;
    item.type = RestrictedItemType::web;
    item.value = "a.com";
    // The list is set but empty, and the expected object has no schedules key, whereas the equally
    // empty metadata is written as [].
    item.schedules = QList<BlockScheduleInput>{};
    item.metadata = RestrictionMetadata{};
    EXPECT_EQ(restrictedItemInputToWire(item),
              (QJsonObject{{"type", "WEB"}, {"value", "a.com"}, {"metadata", QJsonArray{}}}));

    BlockScheduleInput schedule;
    // Only the outer schedule list vanishes when empty; an empty day list inside a schedule is
    // still written.
    schedule.daysOfWeek = QList<DayOfWeek>{};
    schedule.isEnabled = true;
    item.schedules = QList<BlockScheduleInput>{schedule};
    item.metadata.reset();
    item.blockingMode = BlockingMode::schedule;
    item.duration = 30;
    EXPECT_EQ(restrictedItemInputToWire(item),
              (QJsonObject{{"type", "WEB"}, {"value", "a.com"}, {"blockingMode", "SCHEDULE"}, {"duration", 30},
                           {"schedules", QJsonArray{QJsonObject{{"daysOfWeek", QJsonArray{}}, {"isEnabled", true}}}}}));
}

TEST(RestrictionWire, TheFirstRestrictionOfAFeatureDecides)
{
    // Both share a feature and differ in their flag. Since r1 must win, the lookup may not prefer
    // a later entry whose flag is true.
    Restriction off{"r1", QString("mindful_pause"), false, {}, {}, {}};
    Restriction on{"r2", QString("mindful_pause"), true, {}, {}, {}};
    const QList<Restriction> list{Restriction{"r0", QString("other"), true, {}, {}, {}}, off, on};
    ASSERT_NE(firstRestriction(list, "mindful_pause"), nullptr);
    EXPECT_EQ(firstRestriction(list, "mindful_pause")->id, "r1");
    EXPECT_EQ(firstRestriction(list, "absent"), nullptr);
}
