#pragma once

#include "managed/ManagedDevice.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

// The managed-devices service as its callers see it: read a phone's record, write its policy with the
// revision it was read at, read its location history for a time range, ask it for a position now, and the
// bearer token for these calls. Nothing throws and nothing retries: every outcome, each failure included,
// comes back as a value. Callers fetch the token first and send nothing without one.
class ManagedDeviceService {
public:
    // The outcome of reading or writing a device.
    struct Answer {
        enum class Kind { ok, missing, stale, failed };
        Kind kind = Kind::failed;
        std::optional<ManagedDevice> device; // `ok` only

        static Answer ok(ManagedDevice device) { return {Kind::ok, std::move(device)}; }
        static Answer of(Kind kind) { return {kind, std::nullopt}; }
        bool operator==(const Answer&) const = default;
    };
    // The outcome of a locate request: the service's stamp of the request, or why there is none.
    struct LocateResult {
        enum class Kind { asked, conflict, throttled, failed };
        Kind kind = Kind::failed;
        qint64 asked = 0; // `asked` only
        bool operator==(const LocateResult&) const = default;
    };

    virtual ~ManagedDeviceService() = default;

    // The account's access token, after the session's refresh when one is due; nothing when signed out.
    virtual QCoro::Task<std::optional<QString>> accessToken() = 0;
    virtual QCoro::Task<Answer> fetchDevice(QString deviceId, QString token) = 0;
    // A PUT of the policy's body for revision `rev`. A body that cannot be written is `failed` with
    // nothing sent.
    virtual QCoro::Task<Answer> updatePolicy(QString deviceId, QString token, ManagedDevice::Policy policy,
                                             qint64 rev) = 0;
    // The points between the two moments in the service's order; nothing on any failure.
    virtual QCoro::Task<std::optional<QList<ManagedDevice::Point>>> fetchLocations(QString deviceId, QString token,
                                                                                   QDateTime from, QDateTime to) = 0;
    virtual QCoro::Task<LocateResult> requestLocate(QString deviceId, QString token) = 0;
};
