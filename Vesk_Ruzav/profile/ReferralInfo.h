#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The signed-in account's standing in the account service's referral programme.
enum class ReferralStatus { active, suspended, banned, unknown };

namespace referral_status {
// "active", "suspended", "banned", "unknown".
QString rawValue(ReferralStatus status);
// Exactly one of the four raw values; anything else is none.
std::optional<ReferralStatus> fromRawValue(const QString& raw);
// The service's text, compared without regard to case: "Active" is active; none or any other text is
// unknown.
ReferralStatus fromServiceText(const std::optional<QString>& text);
} // namespace referral_status

// The referral member of the service's answer: every member may be missing or null, but a member of the
// wrong JSON type makes the answer undecodable.
struct ReferralPayload {
    std::optional<QString> code;
    std::optional<QString> link;
    std::optional<double> commissionRate;
    std::optional<qint64> totalPurchases;
    std::optional<qint64> totalRegistrations;
    std::optional<double> totalEarnings;
    std::optional<double> availableBalance;
    std::optional<double> totalWithdrawn;
    std::optional<QString> status;
    // The ISO 4217 code of the amounts, as the service names it.
    std::optional<QString> currency;

    static std::optional<ReferralPayload> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The data member of the referral query's answer: {"me": {"referral": payload}}, where a missing or null
// "me" or "referral" reads as none.
struct ReferralDataResponse {
    struct Me {
        std::optional<ReferralPayload> referral;
    };
    std::optional<Me> me;

    static std::optional<ReferralDataResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The account's referral record, as the application keeps it. The amounts are in the currency the
// service named; when it named none, the amounts are shown as bare numbers.
struct ReferralInfo {
    QString code;
    QString link;
    double commissionRate = 0;
    qint64 totalPurchases = 0;
    qint64 totalRegistrations = 0;
    double totalEarnings = 0;
    double availableBalance = 0;
    double totalWithdrawn = 0;
    ReferralStatus status = ReferralStatus::unknown;
    std::optional<QString> currency;

    bool operator==(const ReferralInfo&) const = default;

    // The record from the service's payload: none without a code or a link (the account has no record);
    // missing figures are 0, a missing or unknown status is unknown, a currency that is not a
    // three-letter code is none.
    static std::optional<ReferralInfo> fromPayload(const ReferralPayload& payload);

    // The stored form: every member required ("currency" only when there is one), numbers as JSON numbers,
    // the status as its raw value. Anything else does not decode.
    QJsonObject toJson() const;
    static std::optional<ReferralInfo> fromJson(const QJsonValue& value, QString* error = nullptr);
    QByteArray encoded() const;
    static std::optional<ReferralInfo> decode(const QByteArray& bytes, QString* error = nullptr);
};

namespace referral_currency {
// `text` trimmed and upper-cased when it is then three letters A to Z; none otherwise.
std::optional<QString> normalisedCode(const QString& text);
} // namespace referral_currency
