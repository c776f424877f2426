#include "backend/AccountResponses.h"
#include "backend/NameValueInputs.h"
#include "backend/ParentGatedMutation.h"
#include "backend/VeskIdGraphQLQueries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(VeskIdGraphQLQueries, TextsAreExactlyTheDocuments)
{
    const struct {
        const QString& text;
        QStringList lines;
        int length;
        bool parentGated;
    } cases[] = {
        {VeskIdGraphQLQueries::getMe,
         {"query GetMe {", "  me {", "    id", "    name", "    email", "    phone", "    picture", "    status",
          "    devices {", "      id", "      uniqueDeviceId", "      deviceName", "      deviceType", "      updated",
          "    }", "    metadata {", "      name", "      value", "    }", "  }", "}"},
         227,
         false},
        {VeskIdGraphQLQueries::createDevice,
         {"mutation CreateDevice($uniqueDeviceId: String!, $deviceName: String!, $deviceType: DeviceType!) {",
          "  createDevice(uniqueDeviceId: $uniqueDeviceId, deviceName: $deviceName, deviceType: $deviceType) {",
          "    id", "    uniqueDeviceId", "    deviceName", "    deviceType", "  }", "}"},
         259,
         false},
        {VeskIdGraphQLQueries::deleteDevice, {"mutation DeleteDevice($id: ID!) {", "  deleteDevice(id: $id)", "}"}, 59, true},
        {VeskIdGraphQLQueries::updateFirebaseToken,
         {"mutation UpdateFirebaseToken($uniqueDeviceId: String!, $firebaseToken: String!) {",
          "  updateFirebaseToken(uniqueDeviceId: $uniqueDeviceId, firebaseToken: $firebaseToken) {", "    id",
          "    uniqueDeviceId", "    deviceName", "    deviceType", "  }", "}"},
         231,
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.lines.join(QLatin1Char('\n')));
        EXPECT_EQ(c.text.size(), c.length) << c.lines.first().toStdString();
        EXPECT_EQ(isParentGatedMutation(c.text), c.parentGated) << c.lines.first().toStdString();
    }
}

TEST(ParentGatedMutation, MatchesTheFourMutationsOnly)
{
    EXPECT_TRUE(isParentGatedMutation(QStringLiteral("mutation AddRestriction($a: ID!) { addRestriction(id: $a) }")));
    EXPECT_TRUE(isParentGatedMutation(QStringLiteral("x mutation UpdateRestriction(")));
    EXPECT_TRUE(isParentGatedMutation(QStringLiteral("mutation RemoveRestriction {")));
    EXPECT_FALSE(isParentGatedMutation(QStringLiteral("mutation deleteDevice($id: ID!) { deleteDevice(id: $id) }")));
    EXPECT_FALSE(isParentGatedMutation(QStringLiteral("query AddRestriction")));
    // A plain substring test: any occurrence counts, not only the first "mutation ".
    EXPECT_TRUE(isParentGatedMutation(QStringLiteral("mutation Other { a }\nmutation DeleteDevice {")));
    EXPECT_TRUE(isParentGatedMutation(QStringLiteral("mutation mutation DeleteDevices")));
    EXPECT_FALSE(isParentGatedMutation(QStringLiteral("mutation  DeleteDevice")));
    EXPECT_FALSE(isParentGatedMutation(QStringLiteral("mutation Delete")));
}

TEST(AccountResponses, GetMeMapsToAProfile)
{
    const auto response = UserProfileResponse::fromJson(json(R"({"me":{"id":"u1","name":"Ana","status":"ACTIVE",
        "email":"a@b.c","devices":[
          {"id":"d1","uniqueDeviceId":"U1","deviceName":"One","deviceType":"mac","updated":"2026-01-01"},
          {"id":"d2","uniqueDeviceId":"U2","deviceName":"Two","deviceType":"Mac"},
          {"id":"d3","uniqueDeviceId":"U3","deviceName":"Three","deviceType":"MAC"},
          {"id":"d4","uniqueDeviceId":"U4","deviceName":"Four","deviceType":"laptop"},
          {"id":"d5","uniqueDeviceId":"U5","deviceName":"Five"}],
        "metadata":[{"name":"b","value":"2"},{"name":"a","value":"1"}]}})"));
    ASSERT_TRUE(response);
    const UserProfile profile = response->me.toUserProfile();
    EXPECT_EQ(profile.id, QStringLiteral("u1"));
    EXPECT_EQ(profile.email, QStringLiteral("a@b.c"));
    EXPECT_FALSE(profile.phone);
    EXPECT_FALSE(profile.serverTime);
    ASSERT_EQ(profile.devices.size(), 5);
    const VGDeviceType types[] = {VGDeviceType::mac, VGDeviceType::mac, VGDeviceType::mac, VGDeviceType::unknown,
                                  VGDeviceType::unknown};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(profile.devices[i].id, QStringLiteral("d%1").arg(i + 1));
        EXPECT_EQ(profile.devices[i].deviceType, types[i]) << i;
    }
    EXPECT_EQ(profile.devices[0].updated, QStringLiteral("2026-01-01"));
    EXPECT_EQ(profile.metadata, (QList<ProfileMetadata>{{"b", "2"}, {"a", "1"}}));

    const auto bare = UserProfileResponse::fromJson(json(R"({"me":{"id":"u","name":"n","status":"s","devices":null}})"));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->me.toUserProfile().devices.isEmpty());
    EXPECT_TRUE(bare->me.toUserProfile().metadata.isEmpty());
}

TEST(AccountResponses, RequiredMembersFailTheWholeAnswer)
{
    const char* failing[] = {
        R"({})",
        R"({"me":null})",
        R"({"me":{"name":"n","status":"s"}})",
        R"({"me":{"id":"u","name":"n"}})",
        R"({"me":{"id":"u","name":"n","status":"s","devices":[{"id":"d","deviceName":"x"}]}})",
        R"({"me":{"id":"u","name":"n","status":"s","metadata":[{"name":"a"}]}})",
        R"({"me":{"id":"u","name":"n","status":"s","email":7}})",
    };
    for (const char* body : failing)
        EXPECT_FALSE(UserProfileResponse::fromJson(json(body))) << body;
    EXPECT_FALSE(CreateDeviceResponse::fromJson(json(R"({"createDevice":null})")));
    EXPECT_FALSE(CreateDeviceResponse::fromJson(json(R"({})")));
}

TEST(AccountResponses, OptionalAnswersDecodeAsAbsent)
{
    EXPECT_EQ(DeleteDeviceResponse::fromJson(json(R"({"deleteDevice":false})"))->deleteDevice, false);
    EXPECT_FALSE(DeleteDeviceResponse::fromJson(json(R"({"deleteDevice":null})"))->deleteDevice);
    EXPECT_FALSE(UpdateFirebaseTokenResponse::fromJson(json(R"({"updateFirebaseToken":null})"))->updateFirebaseToken);

    const auto created = CreateDeviceResponse::fromJson(
        json(R"({"createDevice":{"id":"r1","uniqueDeviceId":"U","deviceName":"Mac","deviceType":"MAC"}})"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->createDevice.asDevice(), (Device{"r1", "Mac", "U", VGDeviceType::mac, std::nullopt}));
    EXPECT_EQ(CreateDeviceResponse::fromJson(created->toJson()), created);
}

TEST(NameValueInputs, OneEntryPerPair)
{
    EXPECT_EQ(nameValueInputs(QMap<QString, QString>{{"a", "1"}}),
              (QJsonArray{QJsonObject{{"name", "a"}, {"value", "1"}}}));
    EXPECT_TRUE(nameValueInputs(QHash<QString, QString>{}).isEmpty());
}
