#include "parental/ParentalWire.h"

#include "backend/GraphQLResponse.h"
#include "backend/RestrictionRepository.h"

#include "support/StdoutCapture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The `data` member of a recorded answer in tests/parental/fixtures.
QJsonValue fixture(const QString& name)
{
    QFile file(QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("tests/parental/fixtures/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << name.toStdString();
    return document.object().value(QStringLiteral("data"));
}

QJsonValue json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// One answer of GetChildDevices whose only device is `device` (a JSON object's text).
QJsonValue oneDevice(const QString& device)
{
    const QString text = QStringLiteral(R"({"me": {"id": "p", "relationships": [{"id": "r", "type": "SUPERVISOR",
        "status": "ACCEPTED", "whom": {"id": "c", "devices": [%1]}}]}})")
                             .arg(device);
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

TEST(ParentalWire, ChildDevicesComeFromAcceptedSupervisionsOnlyInAnswerOrder)
{
    StdoutCapture console;
    const auto response = ChildDevicesResponse::fromJson(fixture("child-devices.json"));
    ASSERT_TRUE(response);
    const QList<ChildDevice> devices = response->childDevices();
    const QString printed = console.finish();

    // rel-1's two devices, then rel-6's two (the same dev-1 again): pending, lower-case, empty and
    // absent supervisions contribute nothing.
    ASSERT_EQ(devices.size(), 4);
    QStringList ids;
    for (const ChildDevice& device : devices)
        ids << device.id;
    EXPECT_EQ(ids, QStringList({"dev-1", "dev-2", "dev-6", "dev-1"}));

    ChildDevice first;
    first.id = "dev-1";
    first.uniqueDeviceId = "u-1";
    first.deviceName = "Mia's Tablet";
    first.deviceType = DeviceType::ios;
    first.childUserId = "child-1";
    first.childUserName = "Mia";
    first.childUserEmail = "mia@example.org";
    first.dnsUrl = "https://dns.example/mia";
    first.dnsLastSyncTime = "2026-01-02T03:04:05Z";
    first.installedApps = {InstalledApp{"com.example.chat", "Chat", false},
                           InstalledApp{"com.example.settings", "Settings", true}};
    first.lastInstalledAppsSync = "2026-01-02T03:00:00Z";
    EXPECT_EQ(devices.at(0), first);

    // A lower-case type is no raw value: Android. No DNS settings, no apps.
    EXPECT_EQ(devices.at(1).deviceType, DeviceType::android);
    EXPECT_FALSE(devices.at(1).dnsUrl);
    EXPECT_FALSE(devices.at(1).dnsLastSyncTime);
    EXPECT_TRUE(devices.at(1).installedApps.isEmpty());
    EXPECT_FALSE(devices.at(1).lastInstalledAppsSync);
    // A child without a name is "Child", without an e-mail address none.
    EXPECT_EQ(devices.at(2).childUserName, "Child");
    EXPECT_FALSE(devices.at(2).childUserEmail);
    EXPECT_EQ(devices.at(2).deviceType, DeviceType::mac);
    EXPECT_EQ(devices.at(3).deviceType, DeviceType::web);
    EXPECT_EQ(devices.at(3).childUserId, "child-6");

    // One line per device with its count; no application, name or package, is ever printed.
    const QStringList lines = printed.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList({"[GraphQL] Device: Mia's Tablet - Total installed apps: 2",
                                  "[GraphQL] Device: Mia's Phone - Total installed apps: 0",
                                  "[GraphQL] Device: Desk - Total installed apps: 0",
                                  "[GraphQL] Device: Mia's Tablet - Total installed apps: 0"}));
    for (const char* secret : {"Chat", "com.example", "Settings", "system:"})
        EXPECT_FALSE(printed.contains(QLatin1String(secret))) << secret;

    // The ids answer counts the same supervisions and repeats the same device.
    const auto ids2 = ChildDeviceIdsResponse::fromJson(fixture("child-devices.json"));
    ASSERT_TRUE(ids2);
    EXPECT_EQ(ids2->childDeviceIds(), ids);
}

TEST(ParentalWire, AbsentContainersGiveEmptyResults)
{
    for (const char* text : {R"({})", R"({"me": null})", R"({"me": {"id": "p"}})",
                             R"({"me": {"id": "p", "relationships": null}})",
                             R"({"me": {"id": "p", "relationships": []}})"}) {
        const auto devices = ChildDevicesResponse::fromJson(json(text));
        const auto ids = ChildDeviceIdsResponse::fromJson(json(text));
        const auto permissions = DevicePermissionsResponse::fromJson(json(text));
        ASSERT_TRUE(devices && ids && permissions) << text;
        EXPECT_TRUE(devices->childDevices().isEmpty()) << text;
        EXPECT_TRUE(ids->childDeviceIds().isEmpty()) << text;
        EXPECT_TRUE(permissions->permissionStatusByDevice().isEmpty()) << text;
    }
    const auto noDevices = ChildDeviceIdsResponse::fromJson(json(
        R"({"me": {"id": "p", "relationships": [{"id": "r", "type": "SUPERVISOR", "status": "ACCEPTED", "whom": {}}]}})"));
    ASSERT_TRUE(noDevices);
    EXPECT_TRUE(noDevices->childDeviceIds().isEmpty());
}

TEST(ParentalWire, OneFaultyMemberFailsTheWholeAnswer)
{
    const QString good = R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n"})";
    const struct {
        const char* name;
        QString device;
        bool decodes;
    } cases[] = {
        {"minimal", good, true},
        {"unknown members", R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n", "updated": "t", "x": [1]})", true},
        {"metadata value null", R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n",
                                   "metadata": [{"name": "a", "value": null}]})", false},
        {"app without isSystemApp", R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n",
                                       "installedApps": [{"packageName": "p", "appName": "a"}]})", false},
        {"app isSystemApp as text", R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n",
                                       "installedApps": [{"packageName": "p", "appName": "a", "isSystemApp": "false"}]})",
         false},
        {"apps not a list", R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n", "installedApps": {}})", false},
        {"dns settings a text", R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n", "dnsSettings": "x"})", false},
        {"dns url a number", R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n", "dnsSettings": {"dnsUrl": 1}})",
         false},
        {"sync time a number", R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n", "lastInstalledAppsSync": 5})",
         false},
        {"type a number", R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n", "deviceType": 1})", false},
        {"no unique id", R"({"id": "d", "deviceName": "n"})", false},
        {"null name", R"({"id": "d", "uniqueDeviceId": "u", "deviceName": null})", false},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(ChildDevicesResponse::fromJson(oneDevice(good + ", " + c.device), &error).has_value(), c.decodes)
            << c.name;
        if (!c.decodes) {
            EXPECT_FALSE(error.isEmpty()) << c.name;
        }
    }

    // Faults above the devices fail the answer too.
    const char* failing[] = {
        R"({"me": {"relationships": []}})",
        R"({"me": {"id": "p", "relationships": [{"id": "r", "type": "SUPERVISOR"}]}})",
        R"({"me": {"id": "p", "relationships": [{"id": "r", "type": "SUPERVISOR", "status": "ACCEPTED", "whom": {}}]}})",
        R"({"me": {"id": "p", "relationships": [{"id": "r", "type": "S", "status": "A", "whom": {"id": "c", "isSupervised": "yes"}}]}})",
        R"({"me": {"id": "p", "relationships": [{"id": "r", "type": "S", "status": "A", "from": {"name": "x"}}]}})",
        R"({"me": {"id": "p", "relationships": {}}})",
        R"({"me": []})",
    };
    for (const char* text : failing)
        EXPECT_FALSE(ChildDevicesResponse::fromJson(json(text))) << text;
    EXPECT_FALSE(ChildDevicesResponse::fromJson(QJsonValue(QJsonArray{})));
    // The ids answer asks only for ids: a device without one fails it, a relationship without a kind too.
    EXPECT_FALSE(ChildDeviceIdsResponse::fromJson(json(
        R"({"me": {"id": "p", "relationships": [{"id": "r", "type": "S", "status": "A", "whom": {"devices": [{}]}}]}})")));
    EXPECT_FALSE(ChildDeviceIdsResponse::fromJson(json(R"({"me": {"id": "p", "relationships": [{"id": "r"}]}})")));
}

TEST(ParentalWire, PermissionStatusesKeepKnownEntriesAndTheLaterStatusOfADevice)
{
    const auto response = DevicePermissionsResponse::fromJson(fixture("child-device-permissions.json"));
    ASSERT_TRUE(response);
    const QHash<QString, DevicePermissionStatus> statuses = response->permissionStatusByDevice();
    ASSERT_EQ(statuses.size(), 2);

    // dev-1's second status replaces its first; its absent list is an empty one.
    EXPECT_EQ(statuses.value("dev-1"), (DevicePermissionStatus{"dev-1", "u-1", {}, "2026-02-01T00:00:00Z"}));
    // Unknown type and lower-case status dropped; a missing isRequired counts as required.
    EXPECT_EQ(statuses.value("dev-2"),
              (DevicePermissionStatus{"dev-2",
                                      "u-2",
                                      {PermissionInfo{PermissionType::usageStats, PermissionGrantStatus::granted, false,
                                                      "Usage"},
                                       PermissionInfo{PermissionType::overlay, PermissionGrantStatus::unknown, true,
                                                      std::nullopt}},
                                      std::nullopt}));

    const char* failing[] = {
        R"({"me": {"id": "p", "relationships": [{"whom": {"devices": [{"permissionStatus": {"deviceId": "d"}}]}}]}})",
        R"({"me": {"id": "p", "relationships": [{"whom": {"devices": [{"permissionStatus": {"deviceId": "d",
            "uniqueDeviceId": "u", "permissions": [{"type": "DND"}]}}]}}]}})",
        R"({"me": {"id": "p", "relationships": [{"whom": {"devices": [{"permissionStatus": {"deviceId": "d",
            "uniqueDeviceId": "u", "permissions": [{"type": "DND", "status": "GRANTED", "isRequired": 1}]}}]}}]}})",
    };
    for (const char* text : failing)
        EXPECT_FALSE(DevicePermissionsResponse::fromJson(json(text))) << text;
}

TEST(ParentalWire, TheTwoDeviceTypeReadingsDiffer)
{
    const struct {
        std::optional<QString> text;
        DeviceType child;
        VGDeviceType account;
    } cases[] = {
        {"ios", DeviceType::android, VGDeviceType::ios},
        {"IOS", DeviceType::ios, VGDeviceType::ios},
        {std::nullopt, DeviceType::android, VGDeviceType::unknown},
        {"DESKTOP", DeviceType::desktop, VGDeviceType::unknown},
        {"Mac", DeviceType::android, VGDeviceType::mac},
        {"TOASTER", DeviceType::android, VGDeviceType::unknown},
    };
    for (const auto& c : cases) {
        const QString type = c.text ? QStringLiteral(R"(, "deviceType": "%1")").arg(*c.text) : QString();
        const QString device = QStringLiteral(R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n"%1})").arg(type);
        const auto response = ChildDevicesResponse::fromJson(oneDevice(device));
        ASSERT_TRUE(response);
        StdoutCapture quiet;
        EXPECT_EQ(response->childDevices().value(0).deviceType, c.child) << c.text.value_or("none").toStdString();
        quiet.finish();
        const auto account = ChildDeviceResponse::fromJson(QJsonDocument::fromJson(device.toUtf8()).object());
        ASSERT_TRUE(account);
        EXPECT_EQ(account->device.asDevice().deviceType, c.account) << c.text.value_or("none").toStdString();
    }
}

TEST(ParentalWire, ADeviceRecordWritesBackUnderItsOwnNames)
{
    const QJsonObject full = json(R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n", "deviceType": "MAC",
        "metadata": [{"name": "a", "value": "1"}], "dnsSettings": {"dnsUrl": "https://x"},
        "installedApps": [{"packageName": "p", "appName": "a", "isSystemApp": true}],
        "lastInstalledAppsSync": "t"})")
                                 .toObject();
    const auto read = ChildDeviceResponse::fromJson(full);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toJson(), full);
    EXPECT_EQ(ChildDeviceResponse::fromJson(read->toJson()), read);
    const QJsonObject bare = json(R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n"})").toObject();
    EXPECT_EQ(ChildDeviceResponse::fromJson(bare)->toJson(), bare);
}

TEST(ParentalWire, ASyncAnswerCarriesOnlyItsOwnMember)
{
    const auto dns = SyncMutationResponse::fromJson(json(R"({"triggerDnsSync": {"success": true, "message": "ok"}})"));
    ASSERT_TRUE(dns);
    EXPECT_EQ(dns->triggerDnsSync, (SyncResultResponse{true, "ok", std::nullopt}));
    EXPECT_FALSE(dns->triggerPermissionSync);
    EXPECT_FALSE(dns->triggerInstalledAppsSync);
    const auto none = SyncMutationResponse::fromJson(json(R"({"triggerDnsSync": null})"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->triggerDnsSync);
    for (const char* text : {R"({"triggerDnsSync": {}})", R"({"triggerDnsSync": {"success": "true"}})",
                             R"({"triggerPermissionSync": {"success": true, "error": 3}})",
                             R"({"triggerInstalledAppsSync": true})"})
        EXPECT_FALSE(SyncMutationResponse::fromJson(json(text))) << text;
}

TEST(ParentalWire, AnAddAnswerHasOnlyItsOwnListAndNoRevision)
{
    const auto response = RestrictionMutationResponse::fromJson(fixture("add-restriction.json"));
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->updateRestriction);
    EXPECT_FALSE(response->removeRestriction);
    ASSERT_TRUE(response->addRestriction);
    ASSERT_EQ(response->addRestriction->size(), 2);
    const RestrictionResultResponse& stored = response->addRestriction->at(0);
    ASSERT_TRUE(stored.restriction);
    EXPECT_FALSE(stored.restriction->rev);
    EXPECT_FALSE(stored.restriction->metadata);
    EXPECT_EQ(stored.restriction->restrictedItems.value(0).duration, 30);
    EXPECT_EQ(response->addRestriction->at(1).code, "NOT_FOUND");
    EXPECT_FALSE(response->addRestriction->at(1).restriction);
}

TEST(ParentalWire, TheGraphQLRoadDecodesEveryRecord)
{
    // GraphQLClient::execute<T> reads the data member through GraphQLDataCoding<T>.
    const QByteArray body = QJsonDocument(QJsonObject{{"data", fixture("child-devices.json")}}).toJson();
    StdoutCapture quiet;
    EXPECT_EQ(GraphQLResponse<ChildDevicesResponse>::decode(body).data->childDevices().size(), 4);
    quiet.finish();
    EXPECT_EQ(GraphQLResponse<ChildDeviceIdsResponse>::decode(body).data->childDeviceIds().size(), 4);
    EXPECT_THROW(GraphQLResponse<SyncMutationResponse>::decode(R"({"data": {"triggerDnsSync": {}}})"),
                 JsonDecodingError);
}
