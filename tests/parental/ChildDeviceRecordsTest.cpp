#include "parental/ChildDevice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject cachedApp(const QString& package, const QString& name, bool system = false)
{
    return QJsonObject{{"packageName", package}, {"appName", name}, {"isSystemApp", system}};
}

// A cached device with every member present.
QJsonObject fullDevice()
{
    return QJsonObject{{"id", "d1"},
                       {"uniqueDeviceId", "u1"},
                       {"deviceName", "Tab"},
                       {"deviceType", "ANDROID"},
                       {"childUserId", "c1"},
                       {"childUserName", "Mia"},
                       {"childUserEmail", "mia@example.org"},
                       {"dnsUrl", "https://dns.example/q"},
                       {"dnsLastSyncTime", "2026-01-02T03:04:05Z"},
                       {"installedApps", QJsonArray{cachedApp("com.a", "A"), cachedApp("com.b", "B", true)}},
                       {"lastInstalledAppsSync", "2026-01-02T03:04:06Z"}};
}

QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

ChildDevice bareDevice()
{
    ChildDevice device;
    device.id = "d1";
    device.uniqueDeviceId = "u1";
    device.deviceName = "Tab";
    device.deviceType = DeviceType::mac;
    device.childUserId = "c1";
    device.childUserName = "Mia";
    return device;
}

QJsonObject permission(const QString& type, const QString& status)
{
    return QJsonObject{{"type", type}, {"status", status}, {"isRequired", false}};
}

} // namespace

TEST(ChildDeviceRecords, ACachedDeviceDecodesOnlyWithEveryRequiredMemberAndAKnownType)
{
    const QJsonValue gone(QJsonValue::Undefined); // the member is removed
    const struct {
        const char* name;
        QJsonObject device;
        bool decodes;
    } cases[] = {
        {"full", fullDevice(), true},
        {"each type", with(fullDevice(), "deviceType", "DESKTOP"), true},
        {"lower-case type", with(fullDevice(), "deviceType", "ios"), false},
        {"mixed-case type", with(fullDevice(), "deviceType", "Android"), false},
        {"unknown type", with(fullDevice(), "deviceType", "UNKNOWN"), false},
        {"empty type", with(fullDevice(), "deviceType", ""), false},
        {"no type", with(fullDevice(), "deviceType", gone), false},
        {"no installed apps", with(fullDevice(), "installedApps", gone), false},
        {"null installed apps", with(fullDevice(), "installedApps", QJsonValue::Null), false},
        {"empty installed apps", with(fullDevice(), "installedApps", QJsonArray{}), true},
        {"app without isSystemApp", with(fullDevice(), "installedApps", QJsonArray{QJsonObject{
                                                                             {"packageName", "p"}, {"appName", "n"}}}),
         false},
        {"no child name", with(fullDevice(), "childUserName", gone), false},
        {"null id", with(fullDevice(), "id", QJsonValue::Null), false},
        {"mistyped optional", with(fullDevice(), "dnsUrl", 5), false},
        {"null optional", with(fullDevice(), "childUserEmail", QJsonValue::Null), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChildDevice::fromJson(c.device).has_value(), c.decodes) << c.name;
        // One faulty device fails the whole cached list; a good one beside a good one keeps it.
        const QJsonArray list{fullDevice(), c.device};
        EXPECT_EQ(ChildDevice::listFromJson(list).has_value(), c.decodes) << c.name;
    }
    // Every raw value reads back as its own case.
    for (DeviceType type : deviceTypeAllCases()) {
        const auto device = ChildDevice::fromJson(with(fullDevice(), "deviceType", deviceTypeRawValue(type)));
        ASSERT_TRUE(device);
        EXPECT_EQ(device->deviceType, type);
    }
    EXPECT_FALSE(ChildDevice::listFromJson(QJsonObject{}));
    EXPECT_EQ(ChildDevice::listFromJson(QJsonArray{}), QList<ChildDevice>{});
}

TEST(ChildDeviceRecords, AbsentOptionalsReadAsAbsentAndWriteAsTheSevenRequiredKeys)
{
    QJsonObject bare = fullDevice();
    for (const char* key : {"childUserEmail", "dnsUrl", "dnsLastSyncTime", "lastInstalledAppsSync"})
        bare.remove(QString::fromLatin1(key));
    const std::optional<ChildDevice> read = ChildDevice::fromJson(bare);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->childUserEmail);
    EXPECT_FALSE(read->dnsUrl);
    EXPECT_FALSE(read->dnsLastSyncTime);
    EXPECT_FALSE(read->lastInstalledAppsSync);
    EXPECT_EQ(read->installedApps.size(), 2);
    EXPECT_EQ(read->installedApps.at(1), (InstalledApp{"com.b", "B", true}));

    const QJsonObject written = bareDevice().toJson();
    QStringList keys = written.keys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"childUserId", "childUserName", "deviceName", "deviceType", "id", "installedApps",
                                 "uniqueDeviceId"}));
    EXPECT_EQ(written.value("deviceType").toString(), "MAC");
    EXPECT_EQ(written.value("installedApps").toArray(), QJsonArray{});

    // Both forms survive a round trip through the cache's bytes.
    const std::optional<ChildDevice> full = ChildDevice::fromJson(fullDevice());
    ASSERT_TRUE(full);
    for (const ChildDevice& device : {bareDevice(), *full}) {
        const QByteArray bytes = QJsonDocument(ChildDevice::listToJson({device, device})).toJson(QJsonDocument::Compact);
        EXPECT_EQ(ChildDevice::listFromJson(QJsonDocument::fromJson(bytes).array()),
                  (QList<ChildDevice>{device, device}));
    }
    EXPECT_EQ(full->toJson(), fullDevice());
}

TEST(ChildDeviceRecords, APermissionStatusDecodesOnlyWithKnownTextsAndItsRequiredMembers)
{
    const QJsonObject good{{"deviceId", "d1"},
                           {"uniqueDeviceId", "u1"},
                           {"permissions", QJsonArray{permission("USAGE_STATS", "GRANTED"),
                                                      permission("BATTERY_OPTIMIZATION", "UNKNOWN")}},
                           {"lastUpdated", "2026-01-02T03:04:05Z"}};
    const QJsonValue gone(QJsonValue::Undefined); // the member is removed
    const struct {
        const char* name;
        QJsonObject status;
        bool decodes;
    } cases[] = {
        {"good", good, true},
        {"lower-case status", with(good, "permissions", QJsonArray{permission("DND", "granted")}), false},
        {"unknown status", with(good, "permissions", QJsonArray{permission("DND", "REVOKED")}), false},
        {"unknown type", with(good, "permissions", QJsonArray{permission("CAMERA", "DENIED")}), false},
        {"without isRequired",
         with(good, "permissions", QJsonArray{QJsonObject{{"type", "DND"}, {"status", "DENIED"}}}), false},
        {"no permissions", with(good, "permissions", gone), false},
        {"empty permissions", with(good, "permissions", QJsonArray{}), true},
        {"no lastUpdated", with(good, "lastUpdated", gone), true},
        {"no unique id", with(good, "uniqueDeviceId", gone), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DevicePermissionStatus::fromJson(c.status).has_value(), c.decodes) << c.name;

    const std::optional<DevicePermissionStatus> status = DevicePermissionStatus::fromJson(good);
    ASSERT_TRUE(status);
    ASSERT_EQ(status->permissions.size(), 2);
    EXPECT_EQ(status->permissions.at(0).type, PermissionType::usageStats);
    EXPECT_EQ(status->permissions.at(1).status, PermissionGrantStatus::unknown);
    EXPECT_FALSE(status->permissions.at(0).isRequired);
    EXPECT_FALSE(status->permissions.at(0).description);
    EXPECT_EQ(DevicePermissionStatus::fromJson(status->toJson()), status);
    EXPECT_EQ(status->toJson(), good);
}

TEST(ChildDeviceRecords, EqualityComparesEveryMemberAndTheAppsInOrder)
{
    ChildDevice one = bareDevice();
    one.installedApps = {InstalledApp{"com.a", "A", false}, InstalledApp{"com.b", "B", false}};
    ChildDevice swapped = one;
    swapped.installedApps = {one.installedApps.at(1), one.installedApps.at(0)};
    ChildDevice emptyMail = one;
    emptyMail.childUserEmail = QString();
    ChildDevice otherType = one;
    otherType.deviceType = DeviceType::ios;

    EXPECT_EQ(one, ChildDevice(one));
    EXPECT_EQ(qHash(one), qHash(ChildDevice(one)));
    EXPECT_NE(one, swapped);
    EXPECT_NE(one, emptyMail); // absent equals only absent
    EXPECT_NE(qHash(one), qHash(emptyMail));
    EXPECT_NE(one, otherType);

    // Same identity (the package name), not the same value.
    const InstalledApp app{"com.a", "A", false};
    const InstalledApp renamed{"com.a", "Another", false};
    EXPECT_EQ(app.packageName, renamed.packageName);
    EXPECT_NE(app, renamed);

    PermissionInfo info{PermissionType::admin, PermissionGrantStatus::denied, true, std::nullopt};
    PermissionInfo described = info;
    described.description = QString();
    EXPECT_NE(info, described);
    DevicePermissionStatus a{"d1", "u1", {info}, std::nullopt};
    DevicePermissionStatus b{"d1", "u1", {described}, std::nullopt};
    EXPECT_NE(a, b);
    EXPECT_EQ(a, (DevicePermissionStatus{"d1", "u1", {info}, std::nullopt}));
}
