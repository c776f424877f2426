#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ChildPairingClient;
class DeviceRoleState;
class ParentUnlock;
class SessionHandOver;
struct ChildPairingCode;
struct RedeemStep;

namespace platform {
class Defaults;
}

// What a child's Mac does once, right after it was paired: it proves the lock PIN to obtain a parent
// unlock, makes sure the device has an "uninstall_prevention" restriction, and locks again. A refused or
// failed PIN check changes nothing; a failed restriction write is dropped. Always ends locked and without
// a failure text. GUI thread.
class ChildPairingSeed {
public:
    struct Services {
        // A pairing client for the one lock-PIN check.
        std::function<std::unique_ptr<ChildPairingClient>()> makeClient;
        ParentUnlock& unlock;
        DeviceRoleState& roleState;
        platform::Defaults& standardDefaults;
        // Adds the device's "uninstall_prevention" restriction unless it has one (switched on or off); may
        // throw. Without one, nothing is written.
        std::function<QCoro::Task<bool>(QStringList deviceIds)> ensureUninstallPrevention;
    };

    explicit ChildPairingSeed(Services services);

    QCoro::Task<void> seedAfterPairing(QString deviceId, QString pairingCredential, QString lockPin);

private:
    Services m_services;
};

// The family pairing form's road for callers without a form (a trial run): checks the lock PIN with
// lockPinRule (a PIN it refuses ends with `failed`, nothing sent), asks for a device code and hands it to
// `showCode`, waits for the parent's approval and hands the approved session over (a refused hand-over
// ends with `failed`). The seed is the caller's next step.
QCoro::Task<RedeemStep> pairThisMac(ChildPairingClient& client, SessionHandOver& handOver, QString childName,
                                    QString lockPin, QString uniqueDeviceId, QString deviceName,
                                    std::function<void(const ChildPairingCode&)> showCode);
