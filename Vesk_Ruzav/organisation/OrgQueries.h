#pragma once

// The GraphQL operations of the organisation check-in, its status reports and its uploads, sent character
// for character: the service matches them by their text.
namespace OrgQueries {

// The check-in: variables "uniqueDeviceId" and "client".
inline constexpr const char* checkIn =
    "mutation OrgDeviceCheckIn($uniqueDeviceId: String!, $client: OrgDeviceClientInput) {\n"
    "  orgDeviceCheckIn(uniqueDeviceId: $uniqueDeviceId, client: $client) {\n"
    "    restrictionsRev\n"
    "    dnsProfile\n"
    "  }\n"
    "}";

// The organisation's name; no variables.
inline constexpr const char* identity =
    "query OrgIdentity {\n"
    "  me {\n"
    "    managedByOrg {\n"
    "      id\n"
    "      name\n"
    "    }\n"
    "  }\n"
    "}";

// The device's restrictions: RestrictionRepository::getDeviceRestrictionsQuery, with the variables
// "deviceId", "offset" and "limit".

// The permissions report: variables "deviceId" and "permissions".
inline constexpr const char* permissionStatus =
    "mutation UpdateDevicePermissionStatus($deviceId: ID, $permissions: [PermissionInfoInput!]!) {\n"
    "  updateDevicePermissionStatus(deviceId: $deviceId, permissions: $permissions) { success error }\n"
    "}";

// The DNS settings report: variables "deviceId" and "dnsUrl".
inline constexpr const char* dnsSettings =
    "mutation UpdateDeviceDnsSettings($deviceId: ID!, $dnsUrl: String!) {\n"
    "  updateDeviceDnsSettings(deviceId: $deviceId, dnsUrl: $dnsUrl) { success error }\n"
    "}";

// The inventory: variables "deviceId" and "apps".
inline constexpr const char* installedApps =
    "mutation UpdateDeviceInstalledApps($deviceId: ID!, $apps: [InstalledAppInput!]!) {\n"
    "  updateDeviceInstalledApps(deviceId: $deviceId, apps: $apps) {\n"
    "    success\n"
    "    message\n"
    "    error\n"
    "  }\n"
    "}";

// The application usage: variables "deviceId" and "entries".
inline constexpr const char* appUsage =
    "mutation UpdateDeviceAppUsage($deviceId: ID!, $entries: [AppUsageEntryInput!]!) {\n"
    "  updateDeviceAppUsage(deviceId: $deviceId, entries: $entries) { success message error }\n"
    "}";

// The website visits: variables "deviceId" and "days".
inline constexpr const char* siteVisits =
    "mutation UpdateDeviceSiteVisits($deviceId: ID!, $days: [SiteVisitDayInput!]!) {\n"
    "  updateDeviceSiteVisits(deviceId: $deviceId, days: $days) { success message error }\n"
    "}";

// The device metadata (block counts): variables "id" and "metadata".
inline constexpr const char* deviceMetadata =
    "mutation UpdateDeviceMetadata($id: ID!, $metadata: [NameValueInput!]) {\n"
    "  updateDevice(id: $id, metadata: $metadata) { id }\n"
    "}";

} // namespace OrgQueries
