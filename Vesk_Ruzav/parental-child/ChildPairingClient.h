#pragma once

#include "account/SessionHandOver.h"
#include "backend/AccountServiceAddress.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <set>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {
class Clock;
class Timer;
}

// The answer to a device-code request. Every member is required; a lifetime or interval given as text
// makes the answer unreadable.
struct ChildPairingCode {
    QString code;
    QString verificationUrl;
    qint64 expiresIn = 0; // seconds, counted from the start of the wait for approval
    QString mintSecret;   // a secret: sent back when redeeming, never shown or logged
    qint64 interval = 0;  // seconds between redeem polls, as the service asks

    bool operator==(const ChildPairingCode&) const = default;
    static std::optional<ChildPairingCode> fromJsonData(const QByteArray& body);
};

// An account or device as the approved session names it.
struct ChildSessionRef {
    QString id;
    std::optional<QString> name;

    bool operator==(const ChildSessionRef&) const = default;
};

// The session the service issues when the parent approves this Mac. Holds secrets (the tokens and the
// pairing credential): never log it.
struct ChildSession {
    QString mode;
    QString token;
    QString refreshToken;
    qint64 expiresIn = 0;
    qint64 refreshExpiresIn = 0;
    std::optional<QString> pairingCredential;
    ChildSessionRef user;
    std::optional<ChildSessionRef> device;

    bool operator==(const ChildSession&) const = default;
    static std::optional<ChildSession> fromJsonData(const QByteArray& body);
    // The session to hand over to this Mac: the child session's tokens, its pairing credential, the
    // device record, the family-child role.
    HandedOverSession handOver() const;
};

// The outcome of one redeem answer; `pending` never leaves the wait.
struct RedeemStep {
    enum class Kind { paired, pending, expired, superseded, unavailable, failed };
    Kind kind = Kind::failed;
    std::optional<ChildSession> session; // set only for paired

    bool operator==(const RedeemStep&) const = default;
    static RedeemStep of(Kind kind) { return RedeemStep{kind, std::nullopt}; }
    static QString kindName(Kind kind);
};

// The outcome of a lock-PIN check. The token is a secret.
struct DelegateResult {
    enum class Kind { granted, wrongPin, rateLimited, unreachable };
    Kind kind = Kind::unreachable;
    QString token;        // granted only
    qint64 expiresIn = 0; // granted only, seconds

    bool operator==(const DelegateResult&) const = default;
    static DelegateResult of(Kind kind) { return DelegateResult{kind, {}, 0}; }
};

// The account service's pairing calls: a device code for a child's Mac, the wait for the parent's
// approval, and the parent's lock-PIN check that grants a short unlock. All are POSTs of flat JSON
// objects below "api/v1/pairing/" of the account service's root address (https, or http to this
// machine's loopback only), without an authorisation header and without following redirects: the lock
// PIN, the mint secret and the pairing credential go only to that address. Nothing is logged, nothing
// is thrown and nothing is retried beyond the redeem poll.
//
// The redeem poll keeps within bounds whatever the service sends: it waits at least 5 seconds between
// polls, 5 seconds longer for the rest of the wait after each 429 or "slow_down" answer, and no request
// starts at or after the code's deadline (measured on the clock's elapsed time). GUI thread.
class ChildPairingClient : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds requestTimeout{20};
    static constexpr std::chrono::seconds shortestInterval{5};
    static constexpr std::chrono::seconds slowDownStep{5};

    struct Answer {
        int status = 0;                 // 0 when no HTTP answer arrived
        std::optional<QByteArray> data; // none when no answer arrived
    };

    explicit ChildPairingClient(platform::Clock& clock, QUrl baseURL = AccountServiceAddress::root(),
                                QObject* parent = nullptr);
    ~ChildPairingClient() override;

    QUrl baseURL() const { return m_baseURL; }

    // A device code; nothing unless the answer is 200 with a readable code.
    QCoro::Task<std::optional<ChildPairingCode>> requestCode(QString childName, QString lockPin,
                                                             QString uniqueDeviceId);
    // Polls until the parent approves, the service refuses or the code lapses; never `pending`.
    // `expired` at once for a lifetime of 0 or less, and when the wait is cancelled.
    QCoro::Task<RedeemStep> waitForApproval(ChildPairingCode code, QString uniqueDeviceId, QString deviceName);
    // One lock-PIN check.
    QCoro::Task<DelegateResult> delegate(QString deviceId, QString pairingCredential, QString lockPin);
    // The one request road: the answer's status and data, whatever the status.
    QCoro::Task<Answer> post(QString path, QMap<QString, QString> body);

    // Ends the calls under way: requests in flight are aborted (they count as no answer), a waiting
    // poll ends with `expired` without a further request, and later calls send nothing.
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // True while a redeem poll sleeps between requests.
    bool isSleeping() const { return bool(m_sleeper); }

    static RedeemStep mapRedeemStatus(int status, const QByteArray& body);
    static DelegateResult mapDelegateStatus(int status, const QByteArray& body);
    // True for an answer that asks the poll to slow down: 429, or a body whose "error" is "slow_down".
    static bool asksToSlowDown(int status, const QByteArray& body);

private:
    struct Sleep;
    // Sleeps on the clock; a cancel wakes it early.
    Sleep sleepFor(std::chrono::milliseconds duration);

    platform::Clock& m_clock;
    const QUrl m_baseURL;
    QNetworkAccessManager* m_network;
    std::set<QNetworkReply*> m_inFlight;
    bool m_cancelled = false;
    std::shared_ptr<bool> m_alive;
    std::coroutine_handle<> m_sleeper;
    std::unique_ptr<platform::Timer> m_sleepTimer;
};

// The rule a lock PIN chosen at pairing must pass: 6 to 10 ASCII digits, not all the same, not a run
// going up or down by one. The localised reason, or nothing when the PIN is acceptable.
std::optional<QString> lockPinRule(const QString& pin);
