#pragma once

#include <QString>
#include <QStringList>

// The GraphQL documents of the account client's conversation with the account service, sent exactly as
// written here (lines joined by a single line feed, two blanks per nesting level, no final line feed).
namespace VeskIdGraphQLQueries {

// data: UserProfileResponse.
inline const QString getMe = QStringLiteral(
    "query GetMe {\n"
    "  me {\n"
    "    id\n"
    "    name\n"
    "    email\n"
    "    phone\n"
    "    picture\n"
    "    status\n"
    "    devices {\n"
    "      id\n"
    "      uniqueDeviceId\n"
    "      deviceName\n"
    "      deviceType\n"
    "      updated\n"
    "    }\n"
    "    metadata {\n"
    "      name\n"
    "      value\n"
    "    }\n"
    "  }\n"
    "}");

// Variables uniqueDeviceId, deviceName, deviceType ("MAC"); data: CreateDeviceResponse.
inline const QString createDevice = QStringLiteral(
    "mutation CreateDevice($uniqueDeviceId: String!, $deviceName: String!, $deviceType: DeviceType!) {\n"
    "  createDevice(uniqueDeviceId: $uniqueDeviceId, deviceName: $deviceName, deviceType: $deviceType) {\n"
    "    id\n"
    "    uniqueDeviceId\n"
    "    deviceName\n"
    "    deviceType\n"
    "  }\n"
    "}");

// Variable id; data: DeleteDeviceResponse. Parent-gated.
inline const QString deleteDevice = QStringLiteral(
    "mutation DeleteDevice($id: ID!) {\n"
    "  deleteDevice(id: $id)\n"
    "}");

// Variables uniqueDeviceId, firebaseToken; data: UpdateFirebaseTokenResponse.
inline const QString updateFirebaseToken = QStringLiteral(
    "mutation UpdateFirebaseToken($uniqueDeviceId: String!, $firebaseToken: String!) {\n"
    "  updateFirebaseToken(uniqueDeviceId: $uniqueDeviceId, firebaseToken: $firebaseToken) {\n"
    "    id\n"
    "    uniqueDeviceId\n"
    "    deviceName\n"
    "    deviceType\n"
    "  }\n"
    "}");

// Every document above, in the order written: the whole of what the client sends. A new document joins
// this list, so that the checks that go over all of them see it.
inline QStringList all()
{
    return {getMe, createDevice, deleteDevice, updateFirebaseToken};
}

} // namespace VeskIdGraphQLQueries
