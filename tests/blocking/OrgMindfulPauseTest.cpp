#include "blocking/OrgMindfulPause.h"

#include "blocking/OrgPolicy.h"
#include "OrgRestrictionBuilders.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Policy = OrgMindfulPause::Policy;
using Apps = QMap<QString, qint64>;

RestrictedItem limited(const QString& bundleID, const char* limit)
{
    return appItem(bundleID, std::nullopt, std::nullopt, RestrictionMetadata{{"daily_open_limit", QString::fromLatin1(limit)}});
}

Restriction pause(QList<RestrictedItem> items, std::optional<bool> isEnable = std::nullopt,
                  std::optional<RestrictionMetadata> metadata = std::nullopt)
{
    return orgRestriction("mindful_pause", std::move(items), isEnable, std::move(metadata));
}

struct PauseFixture {
    Defaults& defaults() { return t->standardDefaults(); }
    QDateTime now() { return t.clock().now(); }

    TestPlatform t;
    OrgMindfulPause pause{t->standardDefaults(), t.clock(), t->defaultCenter()};
    PolicyChangeCounter posts{t->defaultCenter()};
};

} // namespace

TEST(OrgMindfulPause, BuildReadsTheFirstRestrictionsAppsAndNumbers)
{
    const RestrictionMetadata numbers{{"pause_duration_seconds", "20"}, {"switch_grace_seconds", "+45"}};
    const struct {
        const char* label;
        QList<Restriction> restrictions;
        Policy policy;
    } cases[] = {
        {"none", {orgRestriction("custom_app_blocker", {appItem("com.a")})}, Policy{}},
        {"limits, missing and unreadable ones count as none",
         {pause({limited("three", "3"), appItem("missing"), limited("zero", "0"), limited("negative", "-2"),
                 limited("text", "many"), limited("blank", " 3"), appItem("other", {}, {}, RestrictionMetadata{{"x", "1"}})},
                std::nullopt, numbers)},
         Policy{Apps{{"three", 3}, {"missing", 0}, {"zero", 0}, {"negative", -2}, {"text", 0}, {"blank", 0}, {"other", 0}},
                20, 45}},
        {"the later item wins", {pause({limited("com.a", "5"), limited("com.a", "2")})}, Policy{Apps{{"com.a", 2}}, {}, {}}},
        {"sites, categories and other platforms are left out",
         {pause({webItem("a.com"), orgItem(RestrictedItemType::category, "games"),
                 appItem("com.ios", {}, {}, RestrictionMetadata{{"platform", "ios"}}),
                 appItem("com.mac", {}, {}, RestrictionMetadata{{"platform", "ios,macos"}})})},
         Policy{Apps{{"com.mac", 0}}, {}, {}}},
        {"disabled keeps its numbers", {pause({limited("com.a", "3")}, false, numbers)}, Policy{{}, 20, 45}},
        {"unreadable numbers",
         {pause({}, std::nullopt, RestrictionMetadata{{"pause_duration_seconds", " 20"}, {"switch_grace_seconds", "4.5"}})},
         Policy{}},
        {"only the first",
         {pause({limited("first", "1")}), pause({limited("second", "1")}, std::nullopt, numbers)},
         Policy{Apps{{"first", 1}}, {}, {}}},
    };
    for (const auto& c : cases) {
        const Policy built = OrgMindfulPause::build(c.restrictions);
        EXPECT_EQ(built.apps, c.policy.apps) << c.label;
        EXPECT_EQ(built.pauseSeconds, c.policy.pauseSeconds) << c.label;
        EXPECT_EQ(built.graceSeconds, c.policy.graceSeconds) << c.label;
    }
}

TEST(OrgMindfulPause, ApplyStoresAChangedPolicyOnce)
{
    PauseFixture f;
    const QList<Restriction> restrictions{
        pause({limited("com.a", "3")}, std::nullopt, RestrictionMetadata{{"pause_duration_seconds", "20"}})};
    f.pause.apply(restrictions);
    EXPECT_EQ(f.posts.count, 1);
    EXPECT_FALSE(f.posts.sawSender);
    EXPECT_EQ(f.pause.policy(), (Policy{Apps{{"com.a", 3}}, 20, std::nullopt}));

    f.pause.apply(restrictions);
    EXPECT_EQ(f.posts.count, 1);

    // No restriction: the empty policy replaces it.
    f.pause.apply({});
    EXPECT_EQ(f.posts.count, 2);
    EXPECT_EQ(f.pause.policy(), Policy());
    EXPECT_TRUE(f.defaults().contains(OrgPolicy::mindfulPauseKey));
}

TEST(OrgMindfulPause, StoredPolicyDecodesOrReadsAsEmpty)
{
    const struct {
        QByteArray bytes;
        std::optional<Policy> policy;
    } cases[] = {
        {R"({"apps":{"com.a":3},"pauseSeconds":20,"graceSeconds":10})", Policy{Apps{{"com.a", 3}}, 20, 10}},
        {R"({"apps":{}})", Policy{}},
        {R"({"pauseSeconds":20})", std::nullopt},
        {R"({"apps":{"com.a":"3"}})", std::nullopt},
        {R"({"apps":{},"graceSeconds":1.5})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Policy::fromJson(c.bytes), c.policy) << c.bytes.toStdString();
        PauseFixture f;
        f.defaults().set(OrgPolicy::mindfulPauseKey, c.bytes);
        EXPECT_EQ(f.pause.policy(), c.policy.value_or(Policy())) << c.bytes.toStdString();
    }
    const Policy full{Apps{{"com.a", 3}, {"com.b", 0}}, 20, std::nullopt};
    EXPECT_EQ(Policy::fromJson(full.toJson()), full);
    EXPECT_FALSE(full.toJson().contains("graceSeconds"));
}

TEST(OrgMindfulPause, GraceSecondsAreAtLeastFiveForAppsInThePolicy)
{
    const struct {
        const char* grace;
        const char* bundleID;
        std::optional<double> seconds;
    } cases[] = {
        {"2", "com.a", 5.0},
        {"30", "com.a", 30.0},
        {"30", "com.outside", std::nullopt},
        {nullptr, "com.a", std::nullopt},
    };
    for (const auto& c : cases) {
        PauseFixture f;
        RestrictionMetadata metadata;
        if (c.grace)
            metadata.insert("switch_grace_seconds", QString::fromLatin1(c.grace));
        f.pause.apply({pause({limited("com.a", "0")}, std::nullopt, metadata)});
        EXPECT_EQ(f.pause.graceSeconds(c.bundleID), c.seconds) << (c.grace ? c.grace : "none") << " " << c.bundleID;
    }
}

TEST(OrgMindfulPause, OpensCountPerDayAgainstTheDailyLimit)
{
    PauseFixture f;
    f.pause.apply({pause({limited("com.limited", "3"), limited("com.free", "0")})});
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(f.pause.isOverDailyLimit("com.limited", f.now())) << i;
        f.pause.recordOpen("com.limited", f.now());
        f.pause.recordOpen("com.free", f.now());
    }
    EXPECT_EQ(f.pause.opens("com.limited", f.now()), 3);
    EXPECT_TRUE(f.pause.isOverDailyLimit("com.limited", f.now()));
    EXPECT_FALSE(f.pause.isOverDailyLimit("com.free", f.now()));
    EXPECT_FALSE(f.pause.isOverDailyLimit("com.outside", f.now()));
    EXPECT_EQ(f.posts.count, 1); // opens are never announced

    // The next day starts from nothing, and recording on it forgets the day before.
    const QDateTime tomorrow = f.now().addDays(1);
    EXPECT_FALSE(f.pause.isOverDailyLimit("com.limited", tomorrow));
    f.pause.recordOpen("com.free", tomorrow);
    EXPECT_EQ(f.defaults().dictionary(OrgPolicy::mindfulPauseOpensKey),
              QVariantMap({{"2026-01-06|com.free", qint64(1)}}));
    EXPECT_EQ(f.pause.opens("com.limited", f.now()), 0);
}

TEST(OrgMindfulPause, OpensFollowTheUsersDayAndSurviveBadRecords)
{
    PauseFixture f;
    f.t.clock().setTimeZone(QTimeZone("Asia/Tokyo"));
    // 20:00 UTC on Monday is already Tuesday in Tokyo.
    const QDateTime evening(QDate(2026, 1, 5), QTime(20, 0), QTimeZone::utc());
    f.pause.recordOpen("com.a", evening);
    EXPECT_TRUE(f.defaults().dictionary(OrgPolicy::mindfulPauseOpensKey)->contains("2026-01-06|com.a"));

    // A count that is not an integer: that entry reads as 0, and the next open starts a fresh record.
    f.defaults().set(OrgPolicy::mindfulPauseOpensKey, QVariantMap{{"2026-01-06|com.a", qint64(4)}, {"2026-01-06|com.b", "2"}});
    EXPECT_EQ(f.pause.opens("com.a", evening), 4);
    EXPECT_EQ(f.pause.opens("com.b", evening), 0);
    f.pause.recordOpen("com.a", evening);
    EXPECT_EQ(f.defaults().dictionary(OrgPolicy::mindfulPauseOpensKey), QVariantMap({{"2026-01-06|com.a", qint64(1)}}));
}
