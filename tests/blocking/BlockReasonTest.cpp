#include "blocking/BlockReason.h"
#include "blocking/SiteRequestService.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(BlockReason, RawValuesInDeclarationOrderAndExactParsing)
{
    const QStringList raw{"filtered", "gambling", "category", "site", "limit",
                          "org_site", "org_app", "risky_word", "whatsapp_status", "telegram_search",
                          "path_rule", "app_block", "app_limit", "dns_settings", "vpn_extension"};
    ASSERT_EQ(allBlockReasons().size(), raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const BlockReason reason = allBlockReasons()[i];
        EXPECT_EQ(int(reason), int(i)) << "declaration order";
        EXPECT_EQ(blockReasonRawValue(reason), raw[i]);
        EXPECT_EQ(blockReasonFromRawValue(raw[i]), reason);
    }
    for (const char* other : {"Filtered", "org-site", "orgSite", " site", "", "app_block "})
        EXPECT_EQ(blockReasonFromRawValue(other), std::nullopt) << other;
}

TEST(BlockReason, AskStatesRawValuesInOrderAndExactParsing)
{
    using ShieldPage::Ask;
    const QStringList raw{"on", "sent", "approved", "declined", "expired"};
    ASSERT_EQ(ShieldPage::allAsks().size(), raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const Ask ask = ShieldPage::allAsks()[i];
        EXPECT_EQ(int(ask), int(i));
        EXPECT_EQ(ShieldPage::askRawValue(ask), raw[i]);
        EXPECT_EQ(ShieldPage::askFromRawValue(raw[i]), ask);
    }
    for (const char* other : {"On", "SENT", "", "pending"})
        EXPECT_EQ(ShieldPage::askFromRawValue(other), std::nullopt) << other;
}

namespace {
class OneRequest : public SiteRequestService {
public:
    AskState shieldAskState(const QString&, BlockReason, const QUrl&, const QDateTime&) override
    {
        return {ShieldPage::Ask::sent, QStringLiteral("R1")};
    }
};
} // namespace

TEST(SiteRequestService, HasNoRequestsUntilOneIsInstalled)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    const QUrl page("https://example.invalid/blocked/?reason=org_site&lang=en");
    EXPECT_EQ(SiteRequestService::shared().shieldAskState("example.com", BlockReason::orgSite, page, now),
              SiteRequestService::AskState{});

    OneRequest installed;
    SiteRequestService::setShared(&installed);
    EXPECT_EQ(SiteRequestService::shared().shieldAskState("example.com", BlockReason::orgSite, page, now),
              (SiteRequestService::AskState{ShieldPage::Ask::sent, QStringLiteral("R1")}));
    SiteRequestService::setShared(nullptr);
    EXPECT_EQ(SiteRequestService::shared().shieldAskState("example.com", BlockReason::orgSite, page, now).requestId,
              std::nullopt);
}
