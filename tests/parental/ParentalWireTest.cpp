/*
 * Feeds GraphQL answers, recorded or written inline, through the parental records' fromJson and
 * checks the decoded result or the refusal. The helpers produce the data member's JSON: fixture()
 * from a recorded file, json() and oneDevice() from literal text, and withMember() makes a copy of
 * such a value with one member spoiled. A decoder hands back an optional that is empty when the
 * answer is refused, so the tests check it before reading the record. Flattening calls such as
 * childDevices() and permissionStatusByDevice() then work on the decoded record, and their device
 * lines on standard output are captured. The last test goes through GraphQLResponse instead, where
 * a refusal is an exception.
 */
#include "parental/ParentalWire.h"

#include "backend/GraphQLResponse.h"
#include "backend/RestrictionRepository.h"
#include "backend/RestrictionWire.h"

#include "support/StdoutCapture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The `data` member of a recorded answer in tests/parental/fixtures.
QJsonValue fixture(const QString& name)
{
    QFile file(QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("tests/parental/fixtures/") + name));
    // EXPECT is used because gtest's ASSERT macros need a function returning void. A file that
    // cannot be opened is therefore reported twice, here and as a parse error on the empty text,
    // and the function still returns, with an undefined value.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << name.toStdString();
    // Only the data member is handed on, since fromJson takes what lies inside it. A test that
    // needs the whole response body has to wrap the value again.
    return document.object().value(QStringLiteral("data"));
}

// Text that does not parse, or whose top level is not an object, silently becomes an empty object
// here. Several decoders accept an empty object, so a typing slip in a literal can change what a
// test proves.
QJsonValue json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// One answer of GetChildDevices whose only device is `device` (a JSON object's text).
QJsonValue oneDevice(const QString& device)
{
    // The device text is pasted between the list brackets as it stands, so a caller may also pass
    // several objects separated by commas. The surrounding relationship is an accepted
    // supervision, which is what lets its devices reach childDevices().
    const QString text = QStringLiteral(R"({"me": {"id": "p", "relationships": [{"id": "r", "type": "SUPERVISOR",
        "status": "ACCEPTED", "whom": {"id": "c", "devices": [%1]}}]}})")
                             .arg(device);
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// `root` with the member at `path` (object keys, or list indexes written as numbers) set to `value`.
QJsonValue withMember(const QJsonValue& root, QStringList path, const QJsonValue& value)
{
    // The end of the path is reached, so the new value replaces whatever stood here, of whatever
    // JSON type. The callers above rebuild their own level around it.
    if (path.isEmpty())
        return value;
    // The path is a by-value copy, so taking its first step leaves the caller's list alone. For
    // "device/restrictions/0/rev" the calls see device, restrictions, 0 and rev in turn, then an
    // empty path.
    const QString step = path.takeFirst();
    bool isIndex = false;
    const int index = step.toInt(&isIndex);
    // A step that reads as a number is taken for a list index, so an object key made of digits
    // cannot be reached.
    if (isIndex) {
        QJsonArray array = root.toArray();
        // The index must already exist in the list, as assigning through QJsonArray's operator[]
        // does not extend it.
        array[index] = withMember(array.at(index), path, value);
        return array;
    }
    // toObject() gives a copy, so the root passed in keeps its value. Unlike a list index, a key
    // that is missing is added, so a misspelt path creates a new member instead of failing.
    QJsonObject object = root.toObject();
    object[step] = withMember(object.value(step), path, value);
    return object;
}

} // namespace

// Goes through one recorded answer for restrictions, two of the restriction mutations and the
// three sync triggers, checking the fallbacks as well as the plain values.
TEST(ParentalWire, RecordedRestrictionAnswersDecode)
{
    // GetDeviceRestrictions: the device, its DNS address and every restriction in answer order.
    const auto read = DeviceRestrictionsResponse::fromJson(fixture("device-restrictions.json"));
    // ASSERT rather than EXPECT before each dereference: reading through an empty optional is
    // undefined behaviour, so the test has to stop here when decoding was refused.
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->device);
    EXPECT_EQ(read->device->id, "dev-1");
    EXPECT_EQ(read->device->deviceName, "Mia's Phone");
    // In the answer the address is nested, at device/dnsSettings/dnsUrl; the record offers it
    // directly on the device.
    EXPECT_EQ(read->device->dnsUrl, "https://dns.example/mia");
    const QList<Restriction> rows = read->restrictions();
    ASSERT_EQ(rows.size(), 3);

    const Restriction& apps = rows.at(0);
    EXPECT_EQ(apps.id, "r-1");
    EXPECT_EQ(apps.featureId, "custom_app_blocker");
    EXPECT_EQ(apps.isEnable, true);
    EXPECT_EQ(apps.rev, 7);
    // An entry without a value is skipped; a later entry of a name replaces an earlier one.
    EXPECT_EQ(apps.metadata, (RestrictionMetadata{{"blockerModel", "gentle"}}));
    ASSERT_EQ(apps.restrictedItems.size(), 3);
    const RestrictedItem& quick = apps.restrictedItems.at(0);
    EXPECT_EQ(quick.type, RestrictedItemType::app);
    EXPECT_EQ(quick.blockingMode, BlockingMode::quick);
    EXPECT_EQ(quick.startTimestamp, "2026-01-05T09:00:00.250Z"); // the service's text, unparsed
    EXPECT_EQ(quick.duration, 30);
    EXPECT_EQ(quick.name, "Chat");
    const RestrictedItem& scheduled = apps.restrictedItems.at(1);
    EXPECT_EQ(scheduled.blockingMode, BlockingMode::schedule);
    EXPECT_EQ(scheduled.metadata, (RestrictionMetadata{{"source", "parent"}}));
    ASSERT_EQ(scheduled.schedules.size(), 2);
    EXPECT_EQ(scheduled.schedules.at(0).name, "School");
    EXPECT_EQ(scheduled.schedules.at(0).daysOfWeek, (QList<DayOfWeek>{DayOfWeek::monday, DayOfWeek::friday}));
    EXPECT_TRUE(scheduled.schedules.at(0).isEnabled);
    EXPECT_FALSE(scheduled.schedules.at(1).name);
    EXPECT_TRUE(scheduled.schedules.at(1).daysOfWeek.isEmpty());
    EXPECT_FALSE(scheduled.schedules.at(1).isEnabled);
    // Texts that are no raw value fall back: the type to APP, the mode to none.
    const RestrictedItem& odd = apps.restrictedItems.at(2);
    EXPECT_EQ(odd.type, RestrictedItemType::app);
    EXPECT_FALSE(odd.blockingMode);
    EXPECT_FALSE(odd.startTimestamp);
    EXPECT_EQ(odd.duration, 45);
    EXPECT_TRUE(odd.schedules.isEmpty());

    // Compared with false instead of negated: an optional holding false equals false, while an
    // empty one does not. This tells a restriction that is switched off from one whose state was
    // not sent.
    EXPECT_EQ(rows.at(1).isEnable, false);
    // QList::value(0) gives a default-constructed item when the list is empty, so a lost item
    // shows up as a failed comparison rather than an out-of-range access.
    EXPECT_EQ(rows.at(1).restrictedItems.value(0).type, RestrictedItemType::web);
    EXPECT_EQ(rows.at(1).restrictedItems.value(0).value, "games.example.net");
    // Null optionals are absent; an absent item list is an empty one.
    const Restriction& bare = rows.at(2);
    // Each operand tests whether the optional is filled, not what it holds. An isEnable of false
    // would still make this expression true and fail the check.
    EXPECT_FALSE(bare.featureId || bare.isEnable || bare.metadata || bare.rev);
    EXPECT_TRUE(bare.restrictedItems.isEmpty());

    // UpdateRestriction: one result per device, the stored restriction without revision or metadata.
    const auto updated = RestrictionMutationResponse::fromJson(fixture("update-restriction.json"));
    ASSERT_TRUE(updated);
    EXPECT_FALSE(updated->addRestriction);
    EXPECT_FALSE(updated->removeRestriction);
    ASSERT_TRUE(updated->updateRestriction);
    ASSERT_EQ(updated->updateRestriction->size(), 2);
    const RestrictionResultResponse& stored = updated->updateRestriction->at(0);
    EXPECT_TRUE(stored.success);
    EXPECT_FALSE(stored.error);
    ASSERT_TRUE(stored.restriction);
    EXPECT_EQ(stored.restriction->isEnable, false);
    EXPECT_FALSE(stored.restriction->rev);
    EXPECT_EQ(stored.restriction->restrictedItems.value(0).value, "games.example.net");
    EXPECT_FALSE(stored.restriction->restrictedItems.value(0).blockingMode);
    // A device that refuses the change is still a well-formed result: success is false and code
    // and error say why, while the answer as a whole decodes. Callers therefore have to look at
    // each result, not only at whether decoding worked.
    const RestrictionResultResponse& conflict = updated->updateRestriction->at(1);
    EXPECT_EQ(conflict.deviceId, "dev-2");
    EXPECT_FALSE(conflict.success);
    EXPECT_EQ(conflict.code, "CONFLICT");
    EXPECT_EQ(conflict.error, "Revision conflict");
    EXPECT_FALSE(conflict.restriction);

    // RemoveRestriction: results without a restriction.
    const auto removed = RestrictionMutationResponse::fromJson(fixture("remove-restriction.json"));
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->addRestriction || removed->updateRestriction);
    ASSERT_TRUE(removed->removeRestriction);
    ASSERT_EQ(removed->removeRestriction->size(), 2);
    EXPECT_TRUE(removed->removeRestriction->at(0).success);
    EXPECT_FALSE(removed->removeRestriction->at(0).restriction);
    EXPECT_EQ(removed->removeRestriction->at(1).code, "NOT_FOUND");

    // The three sync triggers: each answer carries its own member only.
    const auto dns = SyncMutationResponse::fromJson(fixture("trigger-dns-sync.json"));
    ASSERT_TRUE(dns);
    // The positions are success, message and error. A message with no error goes with the success
    // here; the permission answer below has it the other way round.
    EXPECT_EQ(dns->triggerDnsSync, (SyncResultResponse{true, "DNS sync requested", std::nullopt}));
    EXPECT_FALSE(dns->triggerPermissionSync || dns->triggerInstalledAppsSync);
    const auto permissions = SyncMutationResponse::fromJson(fixture("trigger-permission-sync.json"));
    ASSERT_TRUE(permissions);
    EXPECT_EQ(permissions->triggerPermissionSync, (SyncResultResponse{false, std::nullopt, "Device is offline"}));
    EXPECT_FALSE(permissions->triggerDnsSync || permissions->triggerInstalledAppsSync);
    const auto apps2 = SyncMutationResponse::fromJson(fixture("trigger-installed-apps-sync.json"));
    ASSERT_TRUE(apps2);
    EXPECT_EQ(apps2->triggerInstalledAppsSync, (SyncResultResponse{true, "Installed apps sync requested", std::nullopt}));
    EXPECT_FALSE(apps2->triggerDnsSync || apps2->triggerPermissionSync);
}

// Starts from answers known to decode and changes one member at a time, so each refusal can be
// pinned on that member.
TEST(ParentalWire, ARecordedAnswerWithOneMistypedOrMissingMemberFailsWhole)
{
    enum class Kind { restrictions, mutation, sync };
    // Brings the three record types down to one yes or no, so a single table can cover fixtures
    // that decode into different types.
    const auto decodes = [](Kind kind, const QJsonValue& data) {
        switch (kind) {
        case Kind::restrictions:
            return DeviceRestrictionsResponse::fromJson(data).has_value();
        case Kind::mutation:
            return RestrictionMutationResponse::fromJson(data).has_value();
        case Kind::sync:
            return SyncMutationResponse::fromJson(data).has_value();
        }
        return false;
    };
    // Schedules are reached through item 1, which has two of them in this fixture; item 2 has
    // none, so its list would offer no index to change.
    const QString item = QStringLiteral("device/restrictions/0/restrictedItems/0");
    const QString schedule = QStringLiteral("device/restrictions/0/restrictedItems/1/schedules/0");
    // Null stands for a missing required member, such as an id or a success flag; an optional
    // member would accept null as absent, so those rows use a wrong type instead. Nothing is
    // converted: "7" is no revision and "true" no boolean. Whole numbers are required too, so 7.5
    // and 30.5 are refused. An item type of null fails, although an unknown type text only falls
    // back to APP.
    const struct {
        const char* file;
        Kind kind;
        QString path;
        QJsonValue value;
    } cases[] = {
        {"device-restrictions.json", Kind::restrictions, "device/id", QJsonValue::Null},
        {"device-restrictions.json", Kind::restrictions, "device/deviceName", 5},
        {"device-restrictions.json", Kind::restrictions, "device/dnsSettings", "https://dns.example"},
        {"device-restrictions.json", Kind::restrictions, "device/dnsSettings/dnsUrl", true},
        {"device-restrictions.json", Kind::restrictions, "device/restrictions", QJsonObject{}},
        {"device-restrictions.json", Kind::restrictions, "device/restrictions/0/id", QJsonValue::Null},
        {"device-restrictions.json", Kind::restrictions, "device/restrictions/0/isEnable", "true"},
        {"device-restrictions.json", Kind::restrictions, "device/restrictions/0/rev", "7"},
        {"device-restrictions.json", Kind::restrictions, "device/restrictions/0/rev", 7.5},
        {"device-restrictions.json", Kind::restrictions, "device/restrictions/0/featureId", 1},
        {"device-restrictions.json", Kind::restrictions, "device/restrictions/0/metadata/0/name", QJsonValue::Null},
        {"device-restrictions.json", Kind::restrictions, "device/restrictions/0/metadata/0/value", 3},
        {"device-restrictions.json", Kind::restrictions, item + "/type", QJsonValue::Null},
        {"device-restrictions.json", Kind::restrictions, item + "/value", QJsonArray{}},
        {"device-restrictions.json", Kind::restrictions, item + "/duration", "30"},
        {"device-restrictions.json", Kind::restrictions, item + "/duration", 30.5},
        {"device-restrictions.json", Kind::restrictions, item + "/startTimestamp", 1767603600},
        {"device-restrictions.json", Kind::restrictions, item + "/blockingMode", false},
        {"device-restrictions.json", Kind::restrictions, item + "/name", QJsonObject{}},
        {"device-restrictions.json", Kind::restrictions, schedule + "/isEnabled", "yes"},
        {"device-restrictions.json", Kind::restrictions, schedule + "/daysOfWeek", "MONDAY"},
        {"device-restrictions.json", Kind::restrictions, schedule + "/daysOfWeek/0", 1},
        {"device-restrictions.json", Kind::restrictions, schedule + "/startTime", 800},
        {"update-restriction.json", Kind::mutation, "updateRestriction/0/deviceId", QJsonValue::Null},
        {"update-restriction.json", Kind::mutation, "updateRestriction/0/success", "true"},
        {"update-restriction.json", Kind::mutation, "updateRestriction/0/restriction/isEnable", 0},
        {"update-restriction.json", Kind::mutation, "updateRestriction/0/restriction/restrictedItems/0/id", 4},
        {"update-restriction.json", Kind::mutation, "updateRestriction/1/code", 409},
        {"update-restriction.json", Kind::mutation, "updateRestriction/1/error", QJsonArray{}},
        {"update-restriction.json", Kind::mutation, "updateRestriction", QJsonObject{}},
        {"remove-restriction.json", Kind::mutation, "removeRestriction/0/success", QJsonValue::Null},
        {"remove-restriction.json", Kind::mutation, "removeRestriction/1/deviceId", 2},
        {"trigger-dns-sync.json", Kind::sync, "triggerDnsSync/success", QJsonValue::Null},
        {"trigger-dns-sync.json", Kind::sync, "triggerDnsSync/message", 1},
        {"trigger-permission-sync.json", Kind::sync, "triggerPermissionSync/error", false},
        {"trigger-permission-sync.json", Kind::sync, "triggerPermissionSync", "ok"},
        {"trigger-installed-apps-sync.json", Kind::sync, "triggerInstalledAppsSync/success", 1},
    };
    for (const auto& c : cases) {
        const QJsonValue recorded = fixture(QString::fromLatin1(c.file));
        // The untouched fixture has to decode first. Otherwise a broken fixture would make every
        // row below pass for the wrong reason.
        ASSERT_TRUE(decodes(c.kind, recorded)) << c.file;
        const QJsonValue faulty = withMember(recorded, c.path.split(u'/'), c.value);
        // The value is wrapped in a list only for printing, because a QJsonDocument holds an
        // object or a list at its top level and not a bare number or text.
        EXPECT_FALSE(decodes(c.kind, faulty))
            << c.file << " " << c.path.toStdString() << " = " << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
    }
}

// Covers the flattening of relationships into one device list: which relationships count, which
// child details each device takes along, and what is printed meanwhile.
TEST(ParentalWire, ChildDevicesComeFromAcceptedSupervisionsOnlyInAnswerOrder)
{
    // The capture opens before decoding and closes after flattening, so printed holds the output
    // of both steps and the exact comparison below would notice an extra line from either.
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
    // A device reached through two supervisions is listed twice, not merged. Code that uses these
    // ids as unique keys must allow for that.
    EXPECT_EQ(ids, QStringList({"dev-1", "dev-2", "dev-6", "dev-1"}));

    // The expected record mixes three levels of the answer: the device's own members, the child's
    // id, name and e-mail address from the relationship, and the two DNS members.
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
    // The second dev-1 is built from its own entry and not copied from the first: here it is a web
    // device of child-6, while devices.at(0) is an iOS device of child-1.
    EXPECT_EQ(devices.at(3).deviceType, DeviceType::web);
    EXPECT_EQ(devices.at(3).childUserId, "child-6");

    // One line per device with its count; no application, name or package, is ever printed.
    const QStringList lines = printed.split('\n', Qt::SkipEmptyParts);
    // The count also belongs to the entry, not to the device id: "Mia's Tablet" is printed with 2
    // for the first dev-1 and with 0 for the second. Skipping empty parts drops the piece after
    // the last newline.
    EXPECT_EQ(lines, QStringList({"[GraphQL] Device: Mia's Tablet - Total installed apps: 2",
                                  "[GraphQL] Device: Mia's Phone - Total installed apps: 0",
                                  "[GraphQL] Device: Desk - Total installed apps: 0",
                                  "[GraphQL] Device: Mia's Tablet - Total installed apps: 0"}));
    // Repeats the privacy rule in its own terms, so that if the line format changes on purpose,
    // application names and packages are still kept out of the output.
    for (const char* secret : {"Chat", "com.example", "Settings", "system:"})
        EXPECT_FALSE(printed.contains(QLatin1String(secret))) << secret;

    // The ids answer counts the same supervisions and repeats the same device.
    const auto ids2 = ChildDeviceIdsResponse::fromJson(fixture("child-devices.json"));
    ASSERT_TRUE(ids2);
    EXPECT_EQ(ids2->childDeviceIds(), ids);
}

// Nothing to show is not an error: a missing or null me, and missing, null or empty relationships,
// all decode and flatten to nothing in each of the three records.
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
    // An accepted supervision whose whom is empty is fine for the ids record. ChildDevicesResponse
    // refuses the same text, because it needs the child's id.
    const auto noDevices = ChildDeviceIdsResponse::fromJson(json(
        R"({"me": {"id": "p", "relationships": [{"id": "r", "type": "SUPERVISOR", "status": "ACCEPTED", "whom": {}}]}})"));
    ASSERT_TRUE(noDevices);
    EXPECT_TRUE(noDevices->childDeviceIds().isEmpty());
}

// A fault is never handled by dropping the device it sits in: the whole answer is refused, so a
// caller cannot mistake a shortened list for the full one.
TEST(ParentalWire, OneFaultyMemberFailsTheWholeAnswer)
{
    const QString good = R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n"})";
    // Unknown members are ignored, but known ones must have their exact type. Metadata is stricter
    // here than in a restriction: a null value fails the answer, where a restriction skips an
    // entry without a value.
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
        // Each answer holds two devices, a good one and then the one under test. A decoder that
        // kept the good device and dropped the faulty one would return a record and fail this
        // check.
        EXPECT_EQ(ChildDevicesResponse::fromJson(oneDevice(good + ", " + c.device), &error).has_value(), c.decodes)
            << c.name;
        // The error text is required only on refusal; what it holds after a success is left open.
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
    // The rows with type "S" and status "A" are not accepted supervisions and would add no device,
    // yet a fault inside them still fails the answer. Decoding covers every relationship before
    // the filter for supervisions is applied.
    for (const char* text : failing)
        EXPECT_FALSE(ChildDevicesResponse::fromJson(json(text))) << text;
    // The data itself must be an object. The list is passed directly because json() would turn it
    // into an empty object, which decodes.
    EXPECT_FALSE(ChildDevicesResponse::fromJson(QJsonValue(QJsonArray{})));
    // The ids answer asks only for ids: a device without one fails it, a relationship without a kind too.
    EXPECT_FALSE(ChildDeviceIdsResponse::fromJson(json(
        R"({"me": {"id": "p", "relationships": [{"id": "r", "type": "S", "status": "A", "whom": {"devices": [{}]}}]}})")));
    EXPECT_FALSE(ChildDeviceIdsResponse::fromJson(json(R"({"me": {"id": "p", "relationships": [{"id": "r"}]}})")));
}

// Unknown values and malformed ones part ways here: a permission with an unknown type or status
// text is left out, while one lacking its status makes the answer fail.
TEST(ParentalWire, PermissionStatusesKeepKnownEntriesAndTheLaterStatusOfADevice)
{
    const auto response = DevicePermissionsResponse::fromJson(fixture("child-device-permissions.json"));
    ASSERT_TRUE(response);
    const QHash<QString, DevicePermissionStatus> statuses = response->permissionStatusByDevice();
    // The hash has one entry per device id, in no fixed order, so the statuses are looked up by id
    // below. The size check proves that the repeated dev-1 did not add a third entry.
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
    // Each text has one fault: no uniqueDeviceId, a permission without a status, and an isRequired
    // given as a number. Only a missing isRequired falls back to true; a mistyped one does not.
    for (const char* text : failing)
        EXPECT_FALSE(DevicePermissionsResponse::fromJson(json(text))) << text;
}

// The same text can give two different kinds, depending on the record that reads it, so the two
// readings must not be swapped or merged.
TEST(ParentalWire, TheTwoDeviceTypeReadingsDiffer)
{
    // The child reading wants the exact raw value and otherwise falls back to Android; the account
    // reading ignores case and falls back to unknown. So "Mac" is Android for the one and Mac for
    // the other, and "DESKTOP" is desktop for the one and unknown for the other.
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
        // With no text the member is left out altogether instead of being sent as null. The comma
        // belongs to the optional part, so the object stays valid JSON either way.
        const QString type = c.text ? QStringLiteral(R"(, "deviceType": "%1")").arg(*c.text) : QString();
        const QString device = QStringLiteral(R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n"%1})").arg(type);
        const auto response = ChildDevicesResponse::fromJson(oneDevice(device));
        ASSERT_TRUE(response);
        // Opened only to keep the line that childDevices() prints out of the test's own output;
        // the captured text is dropped.
        StdoutCapture quiet;
        EXPECT_EQ(response->childDevices().value(0).deviceType, c.child) << c.text.value_or("none").toStdString();
        quiet.finish();
        // Reads the very same device text, this time as a record on its own without a relationship
        // around it, so any difference in the result comes from the reading and not from the
        // input.
        const auto account = ChildDeviceResponse::fromJson(QJsonDocument::fromJson(device.toUtf8()).object());
        ASSERT_TRUE(account);
        EXPECT_EQ(account->device.asDevice().deviceType, c.account) << c.text.value_or("none").toStdString();
    }
}

// Checks the round trip in both directions: JSON to record to JSON, and the record read again from
// what it wrote.
TEST(ParentalWire, ADeviceRecordWritesBackUnderItsOwnNames)
{
    const QJsonObject full = json(R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n", "deviceType": "MAC",
        "metadata": [{"name": "a", "value": "1"}], "dnsSettings": {"dnsUrl": "https://x"},
        "installedApps": [{"packageName": "p", "appName": "a", "isSystemApp": true}],
        "lastInstalledAppsSync": "t"})")
                                 .toObject();
    const auto read = ChildDeviceResponse::fromJson(full);
    ASSERT_TRUE(read);
    // QJsonObject compares by keys and values and not by the order they were written in, so the
    // writer is free to choose its order. An added, lost or renamed member breaks equality.
    EXPECT_EQ(read->toJson(), full);
    EXPECT_EQ(ChildDeviceResponse::fromJson(read->toJson()), read);
    const QJsonObject bare = json(R"({"id": "d", "uniqueDeviceId": "u", "deviceName": "n"})").toObject();
    // Three members in, three members out: optionals that are not set are left out, not written as
    // null or as empty lists.
    EXPECT_EQ(ChildDeviceResponse::fromJson(bare)->toJson(), bare);
}

TEST(ParentalWire, ASyncAnswerCarriesOnlyItsOwnMember)
{
    const auto dns = SyncMutationResponse::fromJson(json(R"({"triggerDnsSync": {"success": true, "message": "ok"}})"));
    ASSERT_TRUE(dns);
    EXPECT_EQ(dns->triggerDnsSync, (SyncResultResponse{true, "ok", std::nullopt}));
    EXPECT_FALSE(dns->triggerPermissionSync);
    EXPECT_FALSE(dns->triggerInstalledAppsSync);
    // A trigger that is null reads the same as one that is absent, so the answer decodes but
    // carries no result. Callers have to check for the member even after a successful decode.
    const auto none = SyncMutationResponse::fromJson(json(R"({"triggerDnsSync": null})"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->triggerDnsSync);
    // Once a trigger's object is there, success is required and must be a boolean, and the
    // optional texts must be texts. The rows spread this over all three triggers.
    for (const char* text : {R"({"triggerDnsSync": {}})", R"({"triggerDnsSync": {"success": "true"}})",
                             R"({"triggerPermissionSync": {"success": true, "error": 3}})",
                             R"({"triggerInstalledAppsSync": true})"})
        EXPECT_FALSE(SyncMutationResponse::fromJson(json(text))) << text;
}

// The stored restriction comes back without revision and metadata, so a caller that needs either
// cannot take it from this answer.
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

// Checks the layer above fromJson: the records must also be reachable through the generic response
// decoder.
TEST(ParentalWire, TheGraphQLRoadDecodesEveryRecord)
{
    // GraphQLClient::execute<T> reads the data member through GraphQLDataCoding<T>.
    const QByteArray body = QJsonDocument(QJsonObject{{"data", fixture("child-devices.json")}}).toJson();
    StdoutCapture quiet;
    EXPECT_EQ(GraphQLResponse<ChildDevicesResponse>::decode(body).data->childDevices().size(), 4);
    quiet.finish();
    EXPECT_EQ(GraphQLResponse<ChildDeviceIdsResponse>::decode(body).data->childDeviceIds().size(), 4);
    // Here a refusal is thrown, whereas fromJson returns an empty optional for the same faulty
    // member. Code using this path has to catch JsonDecodingError instead of testing a result.
    EXPECT_THROW(GraphQLResponse<SyncMutationResponse>::decode(R"({"data": {"triggerDnsSync": {}}})"),
                 JsonDecodingError);
}
