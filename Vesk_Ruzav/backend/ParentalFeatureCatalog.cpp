/*
 * Builds the fixed feature list once and answers lookups from it. The first call that reaches
 * all() runs buildCatalogue(), which asks the installed symbol check about one icon; the check
 * therefore has to be set before any lookup. feature() searches that list by identifier and
 * features() calls it twice for each platform, so the identifiers written in the pair table and in
 * the catalogue have to agree. The raw value functions supply the text forms of the enums.
 */
#include "backend/ParentalFeatureCatalog.h"

namespace {

// Null means that no check is installed, and the preferred symbol is then taken. It is a plain
// global without a lock, so it should be set before other threads use the catalogue.
bool (*symbolAvailable)(const QString&) = nullptr;

// Fills id and featureId from the same text, which keeps them equal for every entry. The
// identifier is read as Latin-1 and the two wordings as UTF-8, so only the wordings may hold
// characters beyond Latin-1. The defaults suit a feature that needs no permission and concerns no
// particular package.
FeatureConfig entry(const char* featureId, const char* title, const char* description, QString iconName,
                    FeatureCategory category, bool requiresPermission = false, QStringList packages = {})
{
    FeatureConfig config;
    config.id = QString::fromLatin1(featureId);
    config.featureId = config.id;
    config.title = QString::fromUtf8(title);
    config.description = QString::fromUtf8(description);
    config.iconName = std::move(iconName);
    config.category = category;
    config.requiresPermission = requiresPermission;
    config.packageNames = std::move(packages);
    return config;
}

QList<FeatureConfig> buildCatalogue()
{
    using C = FeatureCategory;
    // With a check installed that answers false, the first entry gets the rectangle symbol. The
    // choice is frozen into the catalogue along with the entry.
    const QString shortsSymbol = !symbolAvailable || symbolAvailable(QStringLiteral("play.square.fill"))
                                     ? QStringLiteral("play.square.fill")
                                     : QStringLiteral("play.rectangle.fill");
    const QStringList youtube{QStringLiteral("com.google.android.youtube")};
    const QStringList instagram{QStringLiteral("com.instagram.android")};
    const QStringList facebook{QStringLiteral("com.facebook.katana")};
    const QStringList telegram{QStringLiteral("org.telegram.messenger")};
    // This platform has two packages; the other four have one each.
    const QStringList whatsapp{QStringLiteral("com.whatsapp"), QStringLiteral("com.whatsapp.w4b")};
    const QString blockSymbol = QStringLiteral("xmark.circle.fill");
    // The order here is the order all() hands out. The first ten entries are platform pairs, the
    // part block before the whole-application block, and carry package names; the remaining eight
    // carry none. The two entries that pass true need a permission.
    return {
        entry("youtube_shorts", "Block Shorts", "Block YouTube Shorts content", shortsSymbol, C::socialMedia, false,
              youtube),
        entry("block_youtube_app", "Block Youtube", "Block entire YouTube app", blockSymbol, C::socialMedia, false,
              youtube),
        entry("instagram_reels", "Block Reels", "Block Instagram Reels content", QStringLiteral("film.fill"),
              C::socialMedia, false, instagram),
        entry("block_instagram_app", "Block Instagram", "Block entire Instagram app", blockSymbol, C::socialMedia,
              false, instagram),
        entry("facebook_reels", "Block Reels", "Block Facebook Reels content", QStringLiteral("film.fill"),
              C::socialMedia, false, facebook),
        entry("block_facebook_app", "Block Facebook", "Block entire Facebook app", blockSymbol, C::socialMedia, false,
              facebook),
        entry("telegram_search", "Block Search", "Block Telegram search functionality",
              QStringLiteral("magnifyingglass"), C::socialMedia, false, telegram),
        entry("block_telegram_app", "Block Telegram", "Block entire Telegram app", blockSymbol, C::socialMedia, false,
              telegram),
        entry("whatsapp_status", "Block Status", "Block WhatsApp Status/Updates tab", QStringLiteral("eye.slash.fill"),
              C::socialMedia, false, whatsapp),
        entry("block_whatsapp_app", "Block WhatsApp", "Block entire WhatsApp app", blockSymbol, C::socialMedia, false,
              whatsapp),
        entry("group_block_social_media", "Block Social Media Apps", "Block all social media apps at once",
              QStringLiteral("person.2.slash.fill"), C::appControl),
        entry("custom_app_blocker", "Block Apps", "Block specific apps on child's device",
              QStringLiteral("app.badge.checkmark"), C::appControl),
        entry("usage_limit_blocker", "Screen Time Limits", "Set daily usage limits on specific apps",
              QStringLiteral("timer"), C::appControl),
        entry("custom_site_blocking", "Block Custom Sites", "Block specific websites and URLs",
              QStringLiteral("globe.badge.chevron.backward"), C::customSite),
        entry("dns_change_prevention", "Prevent DNS Change", "Prevent DNS settings from being changed",
              QStringLiteral("shield.checkered"), C::securityProtection, true),
        entry("uninstall_prevention", "Uninstall Prevention", "Prevent app from being uninstalled",
              QStringLiteral("lock.shield"), C::securityProtection, true),
        entry("risky_word_block", "Block Risky Words", "Detects and blocks risky content keywords",
              QStringLiteral("exclamationmark.triangle"), C::securityProtection),
        entry("disable_emergency_pause", "Disable Emergency Pause", "Remove the 5-minute emergency pause option",
              QStringLiteral("pause.circle.fill"), C::securityProtection),
    };
}

} // namespace

QString featureCategoryRawValue(FeatureCategory category)
{
    // There is no default case, so a compiler can warn when a new category lacks its text. A value
    // outside the enum falls through to a null string.
    switch (category) {
    case FeatureCategory::socialMedia: return QStringLiteral("social_media");
    case FeatureCategory::appControl: return QStringLiteral("app_control");
    case FeatureCategory::customSite: return QStringLiteral("custom_site");
    case FeatureCategory::securityProtection: return QStringLiteral("security_protection");
    }
    return {};
}

bool FeatureConfig::isAppBlocking() const
{
    // Both conditions count: "block_youtube_app" qualifies, "youtube_shorts" has packages but not
    // the prefix, and "group_block_social_media" contains "block_" only further in and has no
    // packages.
    return featureId.startsWith(QLatin1String("block_")) && !packageNames.isEmpty();
}

QString socialMediaPlatformRawValue(SocialMediaPlatform platform)
{
    switch (platform) {
    case SocialMediaPlatform::youtube: return QStringLiteral("youtube");
    case SocialMediaPlatform::instagram: return QStringLiteral("instagram");
    case SocialMediaPlatform::facebook: return QStringLiteral("facebook");
    case SocialMediaPlatform::telegram: return QStringLiteral("telegram");
    case SocialMediaPlatform::whatsapp: return QStringLiteral("whatsapp");
    }
    return {};
}

std::optional<SocialMediaPlatform> socialMediaPlatformFromRawValue(const QString& raw)
{
    // Searches by producing each platform's text, so the spellings live in one place. A new
    // platform must also join socialMediaPlatformAllCases(), or its text is not recognised here.
    for (SocialMediaPlatform platform : socialMediaPlatformAllCases()) {
        if (socialMediaPlatformRawValue(platform) == raw)
            return platform;
    }
    return std::nullopt;
}

namespace ParentalFeatureCatalog {

// Replaces the check without touching a catalogue that is already built, so a call after the first
// lookup no longer changes the icon.
void setSymbolAvailability(bool (*isAvailable)(const QString& name)) { symbolAvailable = isAvailable; }

const QList<FeatureConfig>& all()
{
    // A function-local static: built exactly once, also when several threads reach it together.
    static const QList<FeatureConfig> catalogue = buildCatalogue();
    return catalogue;
}

std::optional<FeatureConfig> feature(const QString& featureId)
{
    // A linear search is enough for 18 entries. The result is a copy, so callers can change it
    // without altering the shared list.
    for (const FeatureConfig& config : all()) {
        if (config.featureId == featureId)
            return config;
    }
    return std::nullopt;
}

QList<FeatureConfig> features(SocialMediaPlatform platform)
{
    // Rows are indexed by the enum's numeric value and must stay in the order of
    // SocialMediaPlatform: telegram is 3 and picks the fourth row, "telegram_search" with
    // "block_telegram_app". A new platform needs a row at its own position.
    static const char* const pairs[][2] = {{"youtube_shorts", "block_youtube_app"},
                                           {"instagram_reels", "block_instagram_app"},
                                           {"facebook_reels", "block_facebook_app"},
                                           {"telegram_search", "block_telegram_app"},
                                           {"whatsapp_status", "block_whatsapp_app"}};
    const auto& pair = pairs[int(platform)];
    // The lookups are dereferenced unchecked, so each identifier in the table has to exist in the
    // catalogue. Renaming one there means renaming it here too.
    return {*feature(QLatin1String(pair[0])), *feature(QLatin1String(pair[1]))};
}

} // namespace ParentalFeatureCatalog
