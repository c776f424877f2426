#pragma once

#include "profile/ReferralInfo.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

class GraphQLClient;

namespace platform {
class Clock;
class Defaults;
}

// The account's referral record: the account service's referral query, and the last answer kept in the
// standard defaults so that the profile's card can show it before the network answers.
//
// The cache is one data value under cacheKey, the record's stored JSON. A value that cannot be read is
// set aside as the house rule says (kept under "<key>.corrupt.<time>", one console line) and reads as
// none; it is never saved over. Nothing here logs the code, the link or the figures. GUI thread.
class ReferralService {
public:
    static constexpr const char* cacheKey = "veskruzav.referral.cachedInfo.v1";
    // The product identifier both callers ask about.
    static constexpr const char* productId = "veskruzav";

    // The referral query's text and its variables ({"productId": productId}).
    static const QString& query();
    static QJsonObject variables(const QString& productId);

    ReferralService(GraphQLClient& client, platform::Defaults& defaults, const platform::Clock& clock);
    ReferralService(const ReferralService&) = delete;
    ReferralService& operator=(const ReferralService&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static ReferralService* shared();
    static void setShared(ReferralService* instance);

    // Asks the service afresh. A record, or none when the account has no record (no "me", no "referral",
    // no code or no link); either is stored (none removes the cache). A failure of the client is passed on
    // unchanged and leaves the cache as it was.
    QCoro::Task<std::optional<ReferralInfo>> fetch(QString productId);

    // The cached record; none when nothing is cached or the cached value cannot be read (then set aside).
    std::optional<ReferralInfo> cachedInfo();

    // A record replaces the cached value; none removes it.
    void store(const std::optional<ReferralInfo>& info);

private:
    GraphQLClient& m_client;
    platform::Defaults& m_defaults;
    const platform::Clock& m_clock;
};
