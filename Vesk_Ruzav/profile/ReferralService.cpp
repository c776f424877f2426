/*
 * Fetches the account's referral record through GraphQL and keeps the latest result in the
 * defaults under one key. A fetch runs the query, reduces the answer to a record or none, stores
 * that and returns it. An exception from the query leaves before the store step, so the cached
 * record survives a failure, whereas an answer without a record removes it. The cached record can
 * be read without a request.
 */
#include "profile/ReferralService.h"

#include "backend/GraphQLClient.h"
#include "platform/Defaults.h"
#include "platform/StoredJson.h"

namespace {

// Holds a plain pointer, null until setShared is called; whoever sets it keeps ownership and has
// to clear it before the service is destroyed.
ReferralService*& sharedReferralService()
{
    static ReferralService* instance = nullptr;
    return instance;
}

} // namespace

const QString& ReferralService::query()
{
    // The selected names must match the keys that ReferralPayload::fromJson looks up, because an
    // absent key there reads as none and raises no error. `$productId` is filled from variables().
    static const QString text = QStringLiteral("query GetReferralData($productId: String) {\n"
                                               "  me {\n"
                                               "    referral(productId: $productId) {\n"
                                               "      code\n"
                                               "      link\n"
                                               "      commissionRate\n"
                                               "      totalPurchases\n"
                                               "      totalRegistrations\n"
                                               "      totalEarnings\n"
                                               "      availableBalance\n"
                                               "      totalWithdrawn\n"
                                               "      status\n"
                                               "    }\n"
                                               "  }\n"
                                               "}");
    return text;
}

QJsonObject ReferralService::variables(const QString& productId)
{
    return QJsonObject{{QStringLiteral("productId"), productId}};
}

ReferralService::ReferralService(GraphQLClient& client, platform::Defaults& defaults, const platform::Clock& clock)
    : m_client(client)
    , m_defaults(defaults)
    , m_clock(clock)
{
}

ReferralService* ReferralService::shared()
{
    return sharedReferralService();
}

void ReferralService::setShared(ReferralService* instance)
{
    sharedReferralService() = instance;
}

QCoro::Task<std::optional<ReferralInfo>> ReferralService::fetch(QString productId)
{
    const ReferralDataResponse data =
        co_await m_client.execute<ReferralDataResponse>(query(), variables(productId), false);
    // Stays none in three cases: no "me", no "referral", or a payload without a code or a link.
    std::optional<ReferralInfo> info;
    if (data.me && data.me->referral)
        info = ReferralInfo::fromPayload(*data.me->referral);
    store(info);
    co_return info;
}

std::optional<ReferralInfo> ReferralService::cachedInfo()
{
    return platform::loadStoredJson<std::optional<ReferralInfo>>(
        m_defaults, m_clock, QString::fromLatin1(cacheKey),
        [](const QByteArray& bytes, QString* error) -> std::optional<std::optional<ReferralInfo>> {
            // The outer optional says whether the bytes decoded, the inner one is the value.
            // Returning an empty `info` directly would count as a successful decode of "no
            // record", so a failure has to return nullopt explicitly.
            std::optional<ReferralInfo> info = ReferralInfo::decode(bytes, error);
            if (!info)
                return std::nullopt;
            return info;
        },
        std::nullopt);
}

// Makes the cache mirror the latest answer, with none removing the key. The early cachedInfo()
// call is made for its effect on unreadable bytes, and its result is not used.
void ReferralService::store(const std::optional<ReferralInfo>& info)
{
    const QString key = QString::fromLatin1(cacheKey);
    // Bytes that cannot be read are set aside before anything replaces or removes them.
    cachedInfo();
    if (info)
        m_defaults.set(key, info->encoded());
    else
        m_defaults.remove(key);
}
