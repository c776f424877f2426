/*
 * Pins the fixed parental feature catalogue: its size and order, exact lookup by id, how many
 * entries fall in each category, and which ones belong to one social platform.
 */
#include "backend/ParentalFeatureCatalog.h"

#include <gtest/gtest.h>

TEST(ParentalFeatureCatalog, HoldsEighteenEntriesInOrderAndLooksUpExactly)
{
    const QList<FeatureConfig>& all = ParentalFeatureCatalog::all();
    // ASSERT stops the test on a wrong size, since at(16) below needs at least 17 entries.
    ASSERT_EQ(all.size(), 18);
    EXPECT_EQ(all.first().featureId, "youtube_shorts");
    EXPECT_EQ(all.last().featureId, "disable_emergency_pause");
    EXPECT_EQ(all.at(16).featureId, "risky_word_block");

    ASSERT_TRUE(ParentalFeatureCatalog::feature("custom_site_blocking"));
    EXPECT_EQ(ParentalFeatureCatalog::feature("custom_site_blocking")->title, "Block Custom Sites");
    // Lookup neither folds case nor accepts an empty id: each of these gives no feature.
    for (const char* unknown : {"CUSTOM_SITE_BLOCKING", "", "mindful_pause"})
        EXPECT_FALSE(ParentalFeatureCatalog::feature(QString::fromLatin1(unknown))) << unknown;

    int permissions = 0;
    QHash<FeatureCategory, int> counts;
    for (const FeatureConfig& feature : all) {
        permissions += feature.requiresPermission ? 1 : 0;
        counts[feature.category] += 1;
        EXPECT_EQ(feature.id, feature.featureId);
    }
    EXPECT_EQ(permissions, 2);
    // 10 + 3 + 1 + 4 = 18, so together with the size check above no entry is left outside these
    // four categories.
    EXPECT_EQ(counts.value(FeatureCategory::socialMedia), 10);
    EXPECT_EQ(counts.value(FeatureCategory::appControl), 3);
    EXPECT_EQ(counts.value(FeatureCategory::customSite), 1);
    EXPECT_EQ(counts.value(FeatureCategory::securityProtection), 4);

    const QList<FeatureConfig> whatsapp = ParentalFeatureCatalog::features(SocialMediaPlatform::whatsapp);
    ASSERT_EQ(whatsapp.size(), 2);
    EXPECT_EQ(whatsapp.at(0).featureId, "whatsapp_status");
    EXPECT_EQ(whatsapp.at(1).featureId, "block_whatsapp_app");
    for (const FeatureConfig& feature : whatsapp)
        EXPECT_EQ(feature.packageNames, QStringList({"com.whatsapp", "com.whatsapp.w4b"}));
}
