#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The protections a parent can set for a child's device: a fixed catalogue of 18 features, each the
// `featureId` of the restriction that configures it. It is built into the application and never changes.

// The group a feature belongs to: "social_media", "app_control", "custom_site", "security_protection".
enum class FeatureCategory { socialMedia, appControl, customSite, securityProtection };
QString featureCategoryRawValue(FeatureCategory category);
constexpr std::array<FeatureCategory, 4> featureCategoryAllCases()
{
    return {FeatureCategory::socialMedia, FeatureCategory::appControl, FeatureCategory::customSite,
            FeatureCategory::securityProtection};
}

// One catalogue entry. `title` and `description` are text keys (their English wording), shown translated
// where a translation exists. `iconName` is a symbol name of the interface kit.
struct FeatureConfig {
    QString id; // equal to featureId
    QString featureId;
    QString title;
    QString description;
    QString iconName;
    FeatureCategory category = FeatureCategory::appControl;
    bool requiresPermission = false;
    QStringList packageNames; // the child-device applications the feature concerns

    // A whole-application block ("block_youtube_app"): an id that starts with "block_" and names packages.
    bool isAppBlocking() const;

    bool operator==(const FeatureConfig&) const = default;
};

// The five social platforms, each with a part-of-the-application feature and a whole-application one.
enum class SocialMediaPlatform { youtube, instagram, facebook, telegram, whatsapp };
// "youtube", "instagram", "facebook", "telegram", "whatsapp" (also the platform's identity).
QString socialMediaPlatformRawValue(SocialMediaPlatform platform);
std::optional<SocialMediaPlatform> socialMediaPlatformFromRawValue(const QString& raw);
constexpr std::array<SocialMediaPlatform, 5> socialMediaPlatformAllCases()
{
    return {SocialMediaPlatform::youtube, SocialMediaPlatform::instagram, SocialMediaPlatform::facebook,
            SocialMediaPlatform::telegram, SocialMediaPlatform::whatsapp};
}

namespace ParentalFeatureCatalog {
// The 18 entries in catalogue order; built once, on first use.
const QList<FeatureConfig>& all();
// A copy of the first entry whose featureId equals `featureId` exactly; nothing for any other text.
std::optional<FeatureConfig> feature(const QString& featureId);
// The platform's two entries: the part block first, then the whole-application block.
QList<FeatureConfig> features(SocialMediaPlatform platform);
} // namespace ParentalFeatureCatalog

namespace ParentalFeatureCatalog {
// Whether the interface kit draws a symbol of this name; the composition root installs the kit's answer
// before the catalogue is first used (without one, every symbol counts as drawn). The first entry's
// symbol is "play.square.fill" when it is drawn, else "play.rectangle.fill", chosen once.
void setSymbolAvailability(bool (*isAvailable)(const QString& name));
} // namespace ParentalFeatureCatalog
