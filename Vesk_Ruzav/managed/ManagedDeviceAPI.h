#pragma once

#include "backend/AccountServiceAddress.h"
#include "managed/ManagedDeviceService.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class RefreshCoordinator;
class VeskIdManager;

namespace platform {
class Clock;
}

// The managed-devices service over HTTP, below the account service's root address:
//   GET  "managed-devices/api/devices/<id>"                       the record
//   PUT  "managed-devices/api/devices/<id>/policy"                the policy's edit body (JSON)
//   GET  "managed-devices/api/devices/<id>/locations?from=&to="   the points, both moments in ms since 1970
//   POST "managed-devices/api/devices/<id>/locate"                "{}"
// Each request carries "Authorization: Bearer <token>", ends after 20 seconds on the given clock, follows
// no redirect (the token goes nowhere else), and gives up on an answer larger than answerByteLimit. The
// device id is one path segment whatever it holds; an id that cannot be one (empty, "." or "..") is
// sent nowhere. No retries; nothing is logged.
//
// GUI thread only. A request still running when the object goes away ends as a failure.
class ManagedDeviceAPI final : public ManagedDeviceService {
public:
    // Where the bearer token comes from: after the session's refresh when one is due; nothing when
    // signed out.
    using TokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

    static constexpr std::chrono::seconds requestTimeout{20};
    static constexpr qint64 answerByteLimit = 4 * 1024 * 1024;

    ManagedDeviceAPI(platform::Clock& clock, TokenSource tokenSource, QUrl root = AccountServiceAddress::root());
    ~ManagedDeviceAPI() override;
    ManagedDeviceAPI(const ManagedDeviceAPI&) = delete;
    ManagedDeviceAPI& operator=(const ManagedDeviceAPI&) = delete;

    QUrl baseURL() const { return m_root; }

    QCoro::Task<std::optional<QString>> accessToken() override;
    QCoro::Task<Answer> fetchDevice(QString deviceId, QString token) override;
    QCoro::Task<Answer> updatePolicy(QString deviceId, QString token, ManagedDevice::Policy policy, qint64 rev) override;
    QCoro::Task<std::optional<QList<ManagedDevice::Point>>> fetchLocations(QString deviceId, QString token,
                                                                           QDateTime from, QDateTime to) override;
    QCoro::Task<LocateResult> requestLocate(QString deviceId, QString token) override;

    // The address of a device's operation: root + "managed-devices/api/devices/" + the percent-encoded id
    // + `suffix` ("", "/policy", ...). Nothing for an id that cannot be one segment.
    static std::optional<QUrl> deviceAddress(const QUrl& root, const QString& deviceId, const QString& suffix = {});
    // The compact JSON of the policy's edit body for revision `rev`; nothing when a text of the policy
    // cannot be written as it is (it is no valid UTF-16).
    static std::optional<QByteArray> policyBody(const ManagedDevice::Policy& policy, qint64 rev);
    // A device answer: 409 stale, 404 missing, 200 with a record ok (else failed), anything else failed.
    static Answer answer(int status, const QByteArray& body);
    // A locate answer: 429 throttled, 409 conflict, 200 with an object whose "asked" is a whole number
    // asked, anything else failed.
    static LocateResult locateResult(int status, const QByteArray& body);

    // The token source of the application: asks `refresh` (when there is one) to renew the session if
    // its access token is due, then reads the account's token; nothing when signed out or when the
    // account manager is gone.
    static TokenSource tokenFrom(VeskIdManager& account, RefreshCoordinator* refresh, platform::Clock& clock);

private:
    struct Reply {
        int status = 0; // 0: no HTTP answer (transport failure, timeout, oversized answer)
        QByteArray body;
    };
    QCoro::Task<Reply> send(QByteArray method, QUrl url, QString token, std::optional<QByteArray> body);

    platform::Clock& m_clock;
    TokenSource m_tokenSource;
    QUrl m_root;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::shared_ptr<bool> m_alive;
};
