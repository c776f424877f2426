/*
 * Checks the two ways a referral record comes into being, which differ in strictness. The
 * service's answer goes through ReferralDataResponse and then fromPayload(), where missing figures
 * become defaults and a status or currency may be tidied or dropped. The stored form goes through
 * encoded() and decode(), which accept only what a complete record would have written. Both report
 * an error text when they refuse.
 */
#include "profile/ReferralInfo.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Folds several outcomes into nullopt: an undecodable answer, no "me", no referral, and a referral
// that fromPayload() turns down. A test that must tell a decoding failure from an empty answer
// calls fromJson() itself.
std::optional<ReferralInfo> fromData(const char* json)
{
    const std::optional<ReferralDataResponse> data =
        ReferralDataResponse::fromJson(QJsonDocument::fromJson(json).object());
    if (!data || !data->me || !data->me->referral)
        return std::nullopt;
    return ReferralInfo::fromPayload(*data->me->referral);
}

// The figures are all different from zero and the status is a known one, so a field lost in the
// stored form would make the round trip unequal. It is also the valid record that the refusal
// cases damage.
ReferralInfo full()
{
    ReferralInfo info;
    info.code = "ABC123";
    info.link = "https://id.example.com/r/ABC123";
    info.commissionRate = 0.2;
    info.totalPurchases = 3;
    info.totalRegistrations = 1500;
    info.totalEarnings = 1234.5;
    info.availableBalance = 10;
    info.totalWithdrawn = 200;
    info.status = ReferralStatus::suspended;
    info.currency = "BDT";
    return info;
}

} // namespace

TEST(ReferralInfo, ThePayloadGivesARecordOrNone)
{
    // The expected records start from the type's defaults and set only what a case adds, so "bare"
    // also stands for answers whose optional members are null or not recognised.
    ReferralInfo bare;
    bare.code = "C";
    bare.link = "L";
    ReferralInfo withCurrency = bare;
    withCurrency.currency = "USD";
    ReferralInfo active = bare;
    active.status = ReferralStatus::active;
    ReferralInfo suspended = bare;
    suspended.status = ReferralStatus::suspended;
    const struct {
        const char* data;
        std::optional<ReferralInfo> expected;
    } cases[] = {
        {R"({"me":null})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"me":{}})", std::nullopt},
        {R"({"me":{"referral":null}})", std::nullopt},
        {R"({"me":{"referral":{"code":"","link":"L"}}})", std::nullopt},
        {R"({"me":{"referral":{"code":"C","link":""}}})", std::nullopt},
        {R"({"me":{"referral":{"code":"C"}}})", std::nullopt},
        // A code and a link and nothing else: every figure 0, status unknown, no currency.
        {R"({"me":{"referral":{"code":"C","link":"L"}}})", bare},
        {R"({"me":{"referral":{"code":"C","link":"L","commissionRate":null,"status":null,"currency":null}}})", bare},
        // Members the record does not know are ignored.
        {R"({"me":{"id":"u1","referral":{"code":"C","link":"L","tier":"gold"}}})", bare},
        {R"({"me":{"referral":{"code":"C","link":"L","status":"ACTIVE"}}})", active},
        {R"({"me":{"referral":{"code":"C","link":"L","status":"Suspended"}}})", suspended},
        {R"({"me":{"referral":{"code":"C","link":"L","status":"paused"}}})", bare},
        // The currency is the service's: normalised when it is a code, none when it is not one.
        {R"({"me":{"referral":{"code":"C","link":"L","currency":" usd "}}})", withCurrency},
        {R"({"me":{"referral":{"code":"C","link":"L","currency":"dollars"}}})", bare},
        {R"({"me":{"referral":{"code":"C","link":"L","currency":"$"}}})", bare},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(fromData(c.data), c.expected);
    }
}

TEST(ReferralInfo, AMemberOfTheWrongTypeMakesTheAnswerUndecodable)
{
    // Null or a missing member is accepted as absent, but a wrong type is not, even for an
    // optional member. One bad member refuses the whole answer. A purchase count of 1.5 is a
    // number but not a whole one, so it belongs here.
    for (const char* data : {R"({"me":{"referral":{"code":5,"link":"L"}}})",
                             R"({"me":{"referral":{"code":"C","link":"L","commissionRate":"0.2"}}})",
                             R"({"me":{"referral":{"code":"C","link":"L","totalPurchases":1.5}}})",
                             R"({"me":{"referral":{"code":"C","link":"L","status":1}}})",
                             R"({"me":{"referral":{"code":"C","link":"L","currency":978}}})",
                             R"({"me":{"referral":"C"}})", R"({"me":[]})"}) {
        SCOPED_TRACE(data);
        QString error;
        EXPECT_FALSE(ReferralDataResponse::fromJson(QJsonDocument::fromJson(data).object(), &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ReferralInfo, TheStoredFormRoundTripsAndRefusesAnythingLess)
{
    // The second record comes from a lambda called on the spot: a record without a currency must
    // come back without one, not with an empty text.
    for (ReferralInfo info : {full(), [] {
             ReferralInfo noCurrency = full();
             noCurrency.currency.reset();
             return noCurrency;
         }()}) {
        EXPECT_EQ(ReferralInfo::decode(info.encoded()), info);
    }
    // Starts from a valid object and takes out one key, so a refusal can only be due to that key.
    // The helper below does the same by replacing or adding one value.
    const auto without = [](const char* key) {
        QJsonObject object = full().toJson();
        object.remove(key);
        return QJsonDocument(object).toJson();
    };
    const auto with = [](const char* key, const QJsonValue& value) {
        QJsonObject object = full().toJson();
        object.insert(key, value);
        return QJsonDocument(object).toJson();
    };
    // Stricter than the service's answer: "Active" and "usd" would be accepted and normalised
    // there, but the stored form must already be exact. A missing figure is refused here too
    // instead of becoming 0. "[]" is valid JSON but not an object, and the last entry is not valid
    // UTF-8.
    const QByteArray refused[] = {
        without("totalWithdrawn"), without("status"), without("code"),
        with("status", "paused"), with("status", "Active"), with("totalPurchases", 1.5),
        with("totalEarnings", "12"), with("code", ""), with("currency", "usd"), with("currency", 978),
        "", "[]", "{", "null", "\xff\xfe",
    };
    for (const QByteArray& bytes : refused) {
        SCOPED_TRACE(bytes.toStdString());
        QString error;
        EXPECT_FALSE(ReferralInfo::decode(bytes, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // Extra members of a stored object are ignored; the keys' order does not matter.
    EXPECT_EQ(ReferralInfo::decode(with("note", "x")), full());
}
