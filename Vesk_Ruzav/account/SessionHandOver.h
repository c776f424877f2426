#pragma once

#include "backend/DeviceRole.h"

#include <QString>

#include <functional>
#include <optional>

class DeviceRoleState;
class RefreshCoordinator;

namespace platform {
class Clock;
class Defaults;
class Keychain;
}

// A session the account service issued to this Mac outside the browser sign-in: an organisation's
// (enrolment redeem) or a parent's for a child's Mac (pairing). Holds secrets: never log it.
struct HandedOverSession {
    QString accessToken;
    QString refreshToken;
    qint64 expiresIn = 0;        // seconds from now
    qint64 refreshExpiresIn = 0; // seconds from now
    // A child's Mac proves itself with this when a parent types the lock PIN; required for a child.
    std::optional<QString> pairingCredential;
    // The service's record of this Mac.
    QString deviceRecordId;
    DeviceRole role = DeviceRole::personal;
};

// Makes a handed-over session this Mac's session, as a sign-in does: the access and refresh tokens with
// both expirations in the Keychain, the pairing credential (a child's Mac) or none, the device record id,
// the device role, and then the signed-in state announced through the account client. It completes or
// leaves no session: when the Keychain refuses any part, the session items and the record id are removed
// again and the role stays what it was. GUI thread.
class SessionHandOver {
public:
    struct Services {
        platform::Keychain& keychain;
        platform::Defaults& standardDefaults;
        platform::Clock& clock;
        DeviceRoleState& roleState;
        // Forgets what it kept of the session before (may be null).
        RefreshCoordinator* refreshCoordinator = nullptr;
        // Publishes the signed-in state with the new access token (the account client's storeAccessToken).
        std::function<void(const QString& accessToken)> announceSignedIn;
    };

    explicit SessionHandOver(Services services);

    // False, with nothing kept, for a session without access token, refresh token or device record id, a
    // child's session without pairing credential, a personal role, or a Keychain that refuses.
    bool adopt(const HandedOverSession& session);

private:
    void removeSession();

    Services m_services;
};
