#include "backend/AuthState.h"
#include "backend/Device.h"
#include "backend/DeviceRole.h"
#include "backend/TokenInfo.h"
#include "backend/UserProfile.h"
#include "backend/UserProfileUIModel.h"
#include "backend/VeskIdError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using Kind = VeskIdError::Kind;

namespace {

QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

UserProfile sampleProfile()
{
    UserProfile profile;
    profile.id = "u-1";
    profile.name = "Amina";
    profile.email = "amina@example.com";
    profile.status = "ACTIVE";
    profile.serverTime = 9007199254740993LL; // beyond a double's exact range
    profile.devices = {Device{"d-1", "Study Mac", "ID-1", VGDeviceType::mac, "2026-01-05T09:00:00Z"},
                       Device{"d-2", "Phone", "ID-2", VGDeviceType::android, std::nullopt}};
    profile.metadata = {{"plan", "family"}, {"referrer", ""}};
    return profile;
}

} // namespace

TEST(VeskIdError, DescriptionsAndCodes)
{
    const struct {
        VeskIdError error;
        const char* description;
        const char* code; // nullptr: absent
    } cases[] = {
        {VeskIdError::serverError(503, "Maintenance"), "Server error (503): Maintenance", nullptr},
        {VeskIdError::serverError(401, "x"), "Server error (401): x", nullptr},
        {VeskIdError::networkError(""), "", nullptr},
        {VeskIdError::authenticationFailed(""), "Authentication failed: ", nullptr},
        {VeskIdError::storageError("disk"), "Storage error: disk", nullptr},
        {VeskIdError::of(Kind::requestTimeout), "Request timed out. Please try again.", nullptr},
        {VeskIdError::of(Kind::invalidToken), "Invalid authentication token", nullptr},
        {VeskIdError::of(Kind::unauthorized), "Authentication required. Please login again.", "UNAUTHORIZED"},
        {VeskIdError::of(Kind::forbidden), "Access denied", "FORBIDDEN"},
        {VeskIdError::of(Kind::notFound), "Resource not found", "NOT_FOUND"},
        {VeskIdError::of(Kind::authCancelled), "Authentication was cancelled", "AUTH_CANCELLED"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.errorDescription(), QString::fromUtf8(c.description));
        EXPECT_EQ(c.error.code(), c.code ? std::optional<QString>(QString::fromLatin1(c.code)) : std::nullopt) << c.description;
    }
}

TEST(AuthState, EqualityComparesTokensAndOnlyTheCodesOfErrors)
{
    const struct {
        AuthState a;
        AuthState b;
        bool equal;
    } cases[] = {
        {AuthState::authenticated("t1"), AuthState::authenticated("t1"), true},
        {AuthState::authenticated("t1"), AuthState::authenticated("t2"), false},
        {AuthState::error(VeskIdError::networkError("a")), AuthState::error(VeskIdError::storageError("b")), true},
        {AuthState::error(VeskIdError::networkError("a")), AuthState::error(VeskIdError::networkError("b")), true},
        {AuthState::error(VeskIdError::of(Kind::unauthorized)), AuthState::error(VeskIdError::of(Kind::unauthorized)), true},
        {AuthState::error(VeskIdError::of(Kind::unauthorized)), AuthState::error(VeskIdError::of(Kind::forbidden)), false},
        {AuthState::error(VeskIdError::of(Kind::unauthorized)), AuthState::error(VeskIdError::networkError("")), false},
        {AuthState::unauthenticated(), AuthState::unauthenticated(), true},
        {AuthState::authenticating(), AuthState::authenticating(), true},
        {AuthState::authenticated(""), AuthState::unauthenticated(), false},
        {AuthState::unauthenticated(), AuthState::authenticating(), false},
        {AuthState::error(VeskIdError::networkError("")), AuthState::unauthenticated(), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
        EXPECT_EQ(cases[i].b == cases[i].a, cases[i].equal) << "case " << i << " reversed";
    }

    EXPECT_TRUE(AuthState::authenticated("tok").isAuthenticated());
    EXPECT_EQ(AuthState::authenticated("tok").accessToken(), QStringLiteral("tok"));
    for (const AuthState& other : {AuthState::error(VeskIdError::of(Kind::forbidden)), AuthState::unauthenticated(),
                                   AuthState::authenticating()}) {
        EXPECT_FALSE(other.isAuthenticated());
        EXPECT_FALSE(other.accessToken());
    }
    EXPECT_EQ(AuthState::error(VeskIdError::of(Kind::forbidden)).carriedError()->kind(), Kind::forbidden);
}

TEST(AccountEnums, RawValuesAreExact)
{
    const std::pair<VGDeviceType, const char*> types[] = {
        {VGDeviceType::android, "ANDROID"}, {VGDeviceType::ios, "IOS"}, {VGDeviceType::mac, "MAC"},
        {VGDeviceType::web, "WEB"},         {VGDeviceType::unknown, "UNKNOWN"},
    };
    for (const auto& [type, raw] : types) {
        EXPECT_EQ(vgDeviceTypeRawValue(type), QString::fromLatin1(raw));
        EXPECT_EQ(vgDeviceTypeFromRawValue(raw), type);
        EXPECT_EQ(vgDeviceTypeFromJson(vgDeviceTypeToJson(type)), type);
    }
    for (const char* bad : {"mac", "Mac", "", "DESKTOP"})
        EXPECT_FALSE(vgDeviceTypeFromRawValue(bad)) << bad;

    EXPECT_EQ(deviceRoleAllCases(), (std::array{DeviceRole::personal, DeviceRole::familyChild, DeviceRole::fleet}));
    for (DeviceRole role : deviceRoleAllCases()) {
        EXPECT_EQ(deviceRoleFromRawValue(deviceRoleRawValue(role)), role);
        EXPECT_EQ(deviceRoleFromJson(deviceRoleToJson(role)), role);
    }
    EXPECT_EQ(deviceRoleRawValue(DeviceRole::familyChild), QStringLiteral("family_child"));
    for (const char* bad : {"Personal", "FLEET", "familyChild", "family-child", ""})
        EXPECT_FALSE(deviceRoleFromRawValue(bad)) << bad;
    EXPECT_FALSE(deviceRoleFromJson(QJsonValue(1)));
}

TEST(UserProfile, RoundTripsThroughItsJsonForm)
{
    const UserProfile profile = sampleProfile();
    const QJsonObject json = profile.toJson();
    const QStringList keys = json.keys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"id", "name", "email", "status", "serverTime", "devices", "metadata"}))
        << "absent optionals are left out";
    EXPECT_EQ(json["devices"].toArray()[0].toObject()["deviceType"], QJsonValue("MAC"));
    EXPECT_FALSE(json["devices"].toArray()[1].toObject().contains("updated"));

    QString error;
    const auto decoded = UserProfile::fromJsonData(profile.toJsonData(), &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(*decoded, profile);
    EXPECT_EQ(decoded->serverTime, 9007199254740993LL);
}

TEST(UserProfile, DecodingIsStrictAboutRequiredMembersAndTypes)
{
    const char* minimal = R"({"id":"u","name":"n","status":"s","devices":[],"metadata":[]})";
    const auto plain = UserProfile::fromJson(parse(minimal));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->serverTime);
    EXPECT_FALSE(plain->email);
    EXPECT_TRUE(UserProfile::fromJson(parse(R"({"id":"u","name":"n","status":"s","devices":[],"metadata":[],
        "email":null,"serverTime":null,"extra":5})")))
        << "null optionals and unknown keys are accepted";
    EXPECT_EQ(UserProfile::fromJson(parse(R"({"id":"u","name":"n","status":"s","devices":[],"metadata":[],"serverTime":-12})"))
                  ->serverTime,
              -12);

    const struct {
        const char* why;
        const char* json;
    } failures[] = {
        {"no metadata", R"({"id":"u","name":"n","status":"s","devices":[]})"},
        {"no devices", R"({"id":"u","name":"n","status":"s","metadata":[]})"},
        {"null id", R"({"id":null,"name":"n","status":"s","devices":[],"metadata":[]})"},
        {"numeric name", R"({"id":"u","name":1,"status":"s","devices":[],"metadata":[]})"},
        {"numeric email", R"({"id":"u","name":"n","status":"s","email":2,"devices":[],"metadata":[]})"},
        {"fractional serverTime", R"({"id":"u","name":"n","status":"s","serverTime":1.5,"devices":[],"metadata":[]})"},
        {"textual serverTime", R"({"id":"u","name":"n","status":"s","serverTime":"1","devices":[],"metadata":[]})"},
        {"devices not a list", R"({"id":"u","name":"n","status":"s","devices":{},"metadata":[]})"},
        {"lower-case device type",
         R"({"id":"u","name":"n","status":"s","metadata":[],
             "devices":[{"id":"d","deviceName":"x","uniqueDeviceId":"y","deviceType":"mac"}]})"},
        {"unknown device type",
         R"({"id":"u","name":"n","status":"s","metadata":[],
             "devices":[{"id":"d","deviceName":"x","uniqueDeviceId":"y","deviceType":"TV"}]})"},
        {"metadata without value", R"({"id":"u","name":"n","status":"s","devices":[],"metadata":[{"name":"a"}]})"},
    };
    for (const auto& f : failures) {
        QString error;
        EXPECT_FALSE(UserProfile::fromJson(parse(f.json), &error)) << f.why;
        EXPECT_FALSE(error.isEmpty()) << f.why;
    }
    QString error;
    EXPECT_FALSE(UserProfile::fromJsonData("{not json", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(UserProfile::fromJsonData("[]"));
}

TEST(Device, DecodesEachTypeAndRejectsOthers)
{
    const auto device = Device::fromJson(parse(R"({"id":"d","deviceName":"x","uniqueDeviceId":"y","deviceType":"WEB","updated":"anything"})"));
    ASSERT_TRUE(device);
    EXPECT_EQ(*device, (Device{"d", "x", "y", VGDeviceType::web, QString("anything")}));
    EXPECT_FALSE(Device::fromJson(parse(R"({"id":"d","deviceName":"x","uniqueDeviceId":"y"})")));
    EXPECT_FALSE(Device::fromJson(parse(R"({"id":"d","deviceName":"x","uniqueDeviceId":"y","deviceType":"WEB","updated":3})")));
}

TEST(TokenInfo, EncodesOnlyWhatItHolds)
{
    TokenInfo info;
    info.accessToken = "tok";
    EXPECT_EQ(info.toJson(), QJsonObject({{"accessToken", "tok"}}));
    EXPECT_EQ(TokenInfo::fromJson(info.toJson()), info);

    info.userId = "u";
    info.deviceId = "d";
    EXPECT_EQ(info.toJson().size(), 3);
    EXPECT_EQ(TokenInfo::fromJson(info.toJson()), info);
    EXPECT_FALSE(TokenInfo::fromJson(parse(R"({"userId":"u"})")));
}

TEST(UserProfileUIModel, CopiesTheProfileAndGivesEveryRowANewIdentifier)
{
    UserProfile profile = sampleProfile();
    profile.metadata.append(ProfileMetadata{"plan", "family"}); // the same pair twice still makes two rows
    const UserProfileUIModel model(profile);

    EXPECT_EQ(model.id, profile.id);
    EXPECT_EQ(model.name, profile.name);
    EXPECT_EQ(model.email, profile.email);
    EXPECT_FALSE(model.phone);
    EXPECT_EQ(model.status, profile.status);
    EXPECT_FALSE(model.picture);
    ASSERT_EQ(model.metadata.size(), 3);
    static const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    QSet<QString> ids;
    for (qsizetype i = 0; i < model.metadata.size(); ++i) {
        EXPECT_TRUE(uuid.match(model.metadata[i].id).hasMatch()) << model.metadata[i].id.toStdString();
        EXPECT_EQ(model.metadata[i].name, profile.metadata[i].name);
        EXPECT_EQ(model.metadata[i].value, profile.metadata[i].value);
        ids.insert(model.metadata[i].id);
    }
    EXPECT_EQ(ids.size(), 3);

    EXPECT_NE(UserProfileUIModel(profile), model) << "new identifiers every time";
    profile.metadata.clear();
    EXPECT_EQ(UserProfileUIModel(profile), UserProfileUIModel(profile));
}
