/*
 * Converts referral records between the service's JSON, the record in memory and the stored JSON.
 * The service's side is lenient: fromJson accepts absent members and fromPayload fills the gaps or
 * decides that there is no record. The stored side is strict, since toJson is its counterpart and
 * writes the members that fromJson demands. Each decoder fills a local object and returns it only
 * after the last check, so a caller never receives a half-read record.
 */
#include "profile/ReferralInfo.h"

#include "backend/JsonFields.h"

#include <QJsonDocument>
#include <QJsonParseError>

using accountjson::fail;
using accountjson::missing;
using accountjson::mistyped;

namespace {

// The order must follow ReferralStatus, because the position is cast to the enum and back. A new
// status also needs the loop bound in fromRawValue raised, or its name would be written but not
// recognised.
constexpr const char* statusNames[] = {"active", "suspended", "banned", "unknown"};

bool readOptionalDouble(const QJsonObject& object, const QString& key, std::optional<double>& out, QString* error)
{
    out.reset();
    const QJsonValue value = object.value(key);
    // QJsonObject::value gives Undefined for an absent key, so absence and an explicit null take
    // the same path.
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return fail(error, mistyped(key, "a number"));
    out = value.toDouble();
    return true;
}

// Builds on the optional reader and turns its empty result into an error, so null counts as
// missing here. `out` is written only on success.
bool readDouble(const QJsonObject& object, const QString& key, double& out, QString* error)
{
    std::optional<double> value;
    if (!readOptionalDouble(object, key, value, error))
        return false;
    if (!value)
        return fail(error, missing(key));
    out = *value;
    return true;
}

// A member that may be missing or null but is otherwise an object.
bool readOptionalObject(const QJsonObject& object, const QString& key, std::optional<QJsonObject>& out, QString* error)
{
    // Cleared first, so that a value left from an earlier use cannot pass for one that was read.
    out.reset();
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isObject())
        return fail(error, mistyped(key, "an object"));
    out = value.toObject();
    return true;
}

} // namespace

namespace referral_status {

QString rawValue(ReferralStatus status)
{
    return QString::fromLatin1(statusNames[static_cast<int>(status)]);
}

std::optional<ReferralStatus> fromRawValue(const QString& raw)
{
    for (int i = 0; i < 4; ++i) {
        if (raw == QLatin1String(statusNames[i]))
            return static_cast<ReferralStatus>(i);
    }
    return std::nullopt;
}

ReferralStatus fromServiceText(const std::optional<QString>& text)
{
    if (!text)
        return ReferralStatus::unknown;
    // Lower-casing comes first because fromRawValue compares exactly: "Banned" becomes "banned"
    // and matches, while "paused" matches nothing and ends as unknown.
    return fromRawValue(text->toLower()).value_or(ReferralStatus::unknown);
}

} // namespace referral_status

namespace referral_currency {

std::optional<QString> normalisedCode(const QString& text)
{
    // The length is checked on the trimmed, upper-cased text: " usd " gives "USD", "US" fails on
    // length and "US1" on its last character.
    const QString code = text.trimmed().toUpper();
    if (code.size() != 3)
        return std::nullopt;
    for (const QChar c : code) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return std::nullopt;
    }
    return code;
}

} // namespace referral_currency

std::optional<ReferralPayload> ReferralPayload::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    if (!accountjson::readObject(value, object, error))
        return std::nullopt;
    ReferralPayload payload;
    using namespace accountjson;
    // The chain stops at the first member that fails, and the whole payload is then refused.
    if (!readOptionalText(object, QStringLiteral("code"), payload.code, error)
        || !readOptionalText(object, QStringLiteral("link"), payload.link, error)
        || !readOptionalDouble(object, QStringLiteral("commissionRate"), payload.commissionRate, error)
        || !readOptionalInt64(object, QStringLiteral("totalPurchases"), payload.totalPurchases, error)
        || !readOptionalInt64(object, QStringLiteral("totalRegistrations"), payload.totalRegistrations, error)
        || !readOptionalDouble(object, QStringLiteral("totalEarnings"), payload.totalEarnings, error)
        || !readOptionalDouble(object, QStringLiteral("availableBalance"), payload.availableBalance, error)
        || !readOptionalDouble(object, QStringLiteral("totalWithdrawn"), payload.totalWithdrawn, error)
        || !readOptionalText(object, QStringLiteral("status"), payload.status, error)
        || !readOptionalText(object, QStringLiteral("currency"), payload.currency, error))
        return std::nullopt;
    return payload;
}

std::optional<ReferralDataResponse> ReferralDataResponse::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    if (!accountjson::readObject(value, object, error))
        return std::nullopt;
    ReferralDataResponse response;
    std::optional<QJsonObject> me;
    if (!readOptionalObject(object, QStringLiteral("me"), me, error))
        return std::nullopt;
    // An answer without "me" is a valid one, so this returns an empty response instead of none,
    // which would mean a decoding failure.
    if (!me)
        return response;
    response.me = Me{};
    std::optional<QJsonObject> referral;
    if (!readOptionalObject(*me, QStringLiteral("referral"), referral, error))
        return std::nullopt;
    if (referral) {
        // A malformed payload fails the whole answer. Reading it as an absent referral would let
        // ReferralService::fetch take it for "no record" and remove the cached one.
        response.me->referral = ReferralPayload::fromJson(*referral, error);
        if (!response.me->referral)
            return std::nullopt;
    }
    return response;
}

std::optional<ReferralInfo> ReferralInfo::fromPayload(const ReferralPayload& payload)
{
    // Only the code and the link decide whether a record exists; a suspended or banned account
    // that has both still gets one.
    if (!payload.code || payload.code->isEmpty() || !payload.link || payload.link->isEmpty())
        return std::nullopt;
    ReferralInfo info;
    info.code = *payload.code;
    info.link = *payload.link;
    info.commissionRate = payload.commissionRate.value_or(0);
    info.totalPurchases = payload.totalPurchases.value_or(0);
    info.totalRegistrations = payload.totalRegistrations.value_or(0);
    info.totalEarnings = payload.totalEarnings.value_or(0);
    info.availableBalance = payload.availableBalance.value_or(0);
    info.totalWithdrawn = payload.totalWithdrawn.value_or(0);
    info.status = referral_status::fromServiceText(payload.status);
    // Normalising here keeps the record within what the stored form accepts: "usd" becomes "USD",
    // and "dollars" becomes none.
    if (payload.currency)
        info.currency = referral_currency::normalisedCode(*payload.currency);
    return info;
}

// Keep this in step with fromJson. A member added there as required makes records stored without
// it undecodable.
QJsonObject ReferralInfo::toJson() const
{
    QJsonObject object{{QStringLiteral("code"), code},
                       {QStringLiteral("link"), link},
                       {QStringLiteral("commissionRate"), commissionRate},
                       {QStringLiteral("totalPurchases"), totalPurchases},
                       {QStringLiteral("totalRegistrations"), totalRegistrations},
                       {QStringLiteral("totalEarnings"), totalEarnings},
                       {QStringLiteral("availableBalance"), availableBalance},
                       {QStringLiteral("totalWithdrawn"), totalWithdrawn},
                       {QStringLiteral("status"), referral_status::rawValue(status)}};
    accountjson::putOptional(object, QStringLiteral("currency"), currency);
    return object;
}

std::optional<ReferralInfo> ReferralInfo::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    if (!accountjson::readObject(value, object, error))
        return std::nullopt;
    ReferralInfo info;
    QString status;
    using namespace accountjson;
    if (!readText(object, QStringLiteral("code"), info.code, error)
        || !readText(object, QStringLiteral("link"), info.link, error)
        || !readDouble(object, QStringLiteral("commissionRate"), info.commissionRate, error)
        || !readInt64(object, QStringLiteral("totalPurchases"), info.totalPurchases, error)
        || !readInt64(object, QStringLiteral("totalRegistrations"), info.totalRegistrations, error)
        || !readDouble(object, QStringLiteral("totalEarnings"), info.totalEarnings, error)
        || !readDouble(object, QStringLiteral("availableBalance"), info.availableBalance, error)
        || !readDouble(object, QStringLiteral("totalWithdrawn"), info.totalWithdrawn, error)
        || !readText(object, QStringLiteral("status"), status, error)
        || !readOptionalText(object, QStringLiteral("currency"), info.currency, error))
        return std::nullopt;
    // The same rule as in fromPayload, so a stored record cannot be one that the service's answer
    // would not have produced.
    if (info.code.isEmpty() || info.link.isEmpty()) {
        fail(error, QStringLiteral("the code or the link is empty"));
        return std::nullopt;
    }
    // The exact match is used here, not fromServiceText: "Active" is accepted from the service but
    // refused in stored bytes, which hold raw values.
    const std::optional<ReferralStatus> known = referral_status::fromRawValue(status);
    if (!known) {
        fail(error, QStringLiteral("the member \"status\" is not a known status"));
        return std::nullopt;
    }
    info.status = *known;
    // Compares the stored text with its own normalised form. "usd" normalises to "USD" and
    // differs; "US" normalises to none, which differs from any present text. Both are refused, and
    // only a code already in normal form passes.
    if (info.currency && referral_currency::normalisedCode(*info.currency) != info.currency) {
        fail(error, QStringLiteral("the member \"currency\" is not a currency code"));
        return std::nullopt;
    }
    return info;
}

QByteArray ReferralInfo::encoded() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

// Decodes in two steps, so bytes that hold an array or broken JSON fail before any member is
// looked at.
std::optional<ReferralInfo> ReferralInfo::decode(const QByteArray& bytes, QString* error)
{
    const std::optional<QJsonObject> object = accountjson::jsonObjectOf(bytes);
    if (!object) {
        fail(error, QStringLiteral("the bytes are not a JSON object"));
        return std::nullopt;
    }
    return fromJson(*object, error);
}
