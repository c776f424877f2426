#pragma once

#include "account/SessionHandOver.h"
#include "backend/AccountServiceAddress.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;

namespace platform {
class Clock;
}

// Why an enrolment call failed. Each has one user text (orgEnrollErrorText).
enum class OrgEnrollError {
    invalidRequest,
    invalidCode,
    locked,
    rateLimited,
    orgSuspended,
    personNotInOrg,
    seatLimit,
    tokenExhausted,
    network,
    unknown,
};

// The case name ("invalidCode"); every case in declaration order.
QString orgEnrollErrorName(OrgEnrollError error);
QList<OrgEnrollError> allOrgEnrollErrors();
// The user text of a failure, localised.
QString orgEnrollErrorText(OrgEnrollError error);
// The case a server's error code names ("seat_limit"), matched exactly; nothing for any other text.
std::optional<OrgEnrollError> enrolmentErrorMapping(const QString& code);

// A call's end: the decoded answer or one error.
template <typename Payload>
struct OrgEnrollOutcome {
    std::variant<Payload, OrgEnrollError> value;

    static OrgEnrollOutcome success(Payload payload) { return OrgEnrollOutcome{std::move(payload)}; }
    static OrgEnrollOutcome failure(OrgEnrollError error) { return OrgEnrollOutcome{error}; }
    bool isSuccess() const { return std::holds_alternative<Payload>(value); }
    const Payload* payload() const { return std::get_if<Payload>(&value); }
    std::optional<OrgEnrollError> error() const
    {
        if (const OrgEnrollError* e = std::get_if<OrgEnrollError>(&value))
            return *e;
        return std::nullopt;
    }
    bool operator==(const OrgEnrollOutcome&) const = default;
};

// What an enrolment code (or link token) belongs to. "kind" and "expiresAt" are carried, not read.
struct OrgPreviewResponse {
    struct Person {
        QString id;
        QString name;
        bool operator==(const Person&) const = default;
    };
    QString orgName;
    std::optional<QString> kind;
    std::optional<QString> expiresAt;
    std::optional<Person> person;

    bool operator==(const OrgPreviewResponse&) const = default;
    static std::optional<OrgPreviewResponse> fromJsonData(const QByteArray& body);
};

// The organisation session the service issues for this Mac, with the organisation, person and device
// record as it recorded them. The two tokens are secrets: never log them.
struct OrgRedeemResponse {
    struct Named {
        QString id;
        QString name;
        bool operator==(const Named&) const = default;
    };
    struct Device {
        QString id;
        QString uniqueDeviceId;
        bool operator==(const Device&) const = default;
    };
    QString token;
    QString refreshToken;
    qint64 expiresIn = 0;
    qint64 refreshExpiresIn = 0;
    Named org;
    Named person;
    Device device;
    std::optional<QString> fleetRef;

    bool operator==(const OrgRedeemResponse&) const = default;
    static std::optional<OrgRedeemResponse> fromJsonData(const QByteArray& body);
    // The session to hand over to this Mac: the organisation's tokens, the device record, the fleet role.
    HandedOverSession handOver() const;
};

// The redeem request's JSON form.
struct OrgRedeemRequest {
    std::optional<QString> code;
    std::optional<QString> token;
    QString clientId;
    QString uniqueDeviceId;
    QString deviceName;
    QString deviceType;
    QString appVersion;
    std::optional<QString> personName;
    std::optional<QString> personId;

    QByteArray toJson() const;
};

// The REST client with which a Mac joins an organisation: `preview` looks an enrolment code up, `redeem`
// spends it for this Mac. Both talk to the account service's root address (https, or http to this
// machine's loopback only), send no authorisation header, follow no redirect, wait at most 20 seconds
// (on the clock) and end in an outcome: never a throw, a retry or a log line. As the service's contract
// has it, the preview carries the code (or link token) in its query string ("code" or "t"). GUI thread.
class OrgEnrollClient : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds requestTimeout{20};

    explicit OrgEnrollClient(platform::Clock& clock, QUrl baseURL = AccountServiceAddress::root(),
                             QObject* parent = nullptr);
    ~OrgEnrollClient() override;

    QUrl baseURL() const { return m_baseURL; }

    QCoro::Task<OrgEnrollOutcome<OrgPreviewResponse>> preview(QString code, bool isToken);
    // `person` is the preview's person id (`personIsId`) or a name the user typed.
    QCoro::Task<OrgEnrollOutcome<OrgRedeemResponse>> redeem(QString code, bool isToken, QString person,
                                                             bool personIsId, QString uniqueDeviceId,
                                                             QString deviceName, QString appVersion);

    // The error for a refused answer: the body's known code first, else the status.
    static OrgEnrollError mapFailure(int status, const QByteArray& body);

private:
    struct Answer {
        int status = 0;
        std::optional<QByteArray> data; // none when no answer arrived
    };
    QCoro::Task<Answer> send(QByteArray method, QUrl url, QByteArray body);

    platform::Clock& m_clock;
    const QUrl m_baseURL;
    QNetworkAccessManager* m_network;
    std::shared_ptr<bool> m_alive;
};

// What an enrolment found and made: the organisation as previewed and the session as redeemed.
struct OrgEnrolment {
    OrgPreviewResponse preview;
    OrgRedeemResponse redeemed;
    bool operator==(const OrgEnrolment&) const = default;
};

// The enrolment form's road for callers without a form (a trial run): previews the code, redeems it for
// this Mac (naming the previewed person by id when the code belongs to one, else `personName`) and hands
// the session over. A hand-over that the Keychain refuses ends with `unknown`.
QCoro::Task<OrgEnrollOutcome<OrgEnrolment>> enrolThisMac(OrgEnrollClient& client, SessionHandOver& handOver,
                                                         QString code, QString personName, QString uniqueDeviceId,
                                                         QString deviceName, QString appVersion);
