/*
 * Ties each protection level to its texts, its feature list and the height of its details sheet.
 * One switch turns a level into its raw value, and reading a text back compares it with what that
 * switch gives for each level in turn, so both directions share one table. The functions keep no
 * state.
 */
#include "safe-internet/ProtectionLevel.h"

QString protectionLevelRawValue(ProtectionLevel level)
{
    // The text also ends up in stored resolver lists, so changing one here makes lists saved with
    // the old text unreadable for that level.
    switch (level) {
    case ProtectionLevel::none:
        return QStringLiteral("No Protection");
    case ProtectionLevel::strong:
        return QStringLiteral("Strong Protection");
    case ProtectionLevel::moderate:
        return QStringLiteral("Moderate Protection");
    case ProtectionLevel::weak:
        return QStringLiteral("Weak Protection");
    }
    // Reached only for a value outside the four enumerators, such as a cast integer.
    return {};
}

std::optional<ProtectionLevel> protectionLevelFromRawValue(const QString& raw)
{
    for (ProtectionLevel level : protectionLevelAllCases()) {
        if (protectionLevelRawValue(level) == raw)
            return level;
    }
    return std::nullopt;
}

QList<ProtectionFeature> protectionLevelFeatures(ProtectionLevel level)
{
    auto feature = [](const char* title, const char* description, const char* icon) {
        return ProtectionFeature{QUuid::createUuid(), QString::fromUtf8(title), QString::fromUtf8(description),
                                 QString::fromUtf8(icon)};
    };
    if (level == ProtectionLevel::none) {
        return {feature("No Protection",
                        "Your device will use the default DNS from your internet provider, which typically doesn't "
                        "filter harmful content",
                        "xmark.shield")};
    }
    // The filtering levels share the strong level's list: moderate its first three lines, weak its first two.
    QList<ProtectionFeature> strong{
        feature("Harmful Websites Blocked", "Advanced protection against malware, phishing and explicit content websites",
                "checkmark.shield"),
        feature("Ad Blocking", "Comprehensive ad blocking for a cleaner browsing experience", "nosign"),
        feature("Safe Search", "Enforces safe search on major search engines to filter explicit content", "magnifyingglass"),
        feature("Kid-friendly Youtube", "Restricts YouTube to more appropriate content for children",
                "sparkle.magnifyingglass"),
        feature("Youtube Comments Hidden", "Prevents viewing of potentially inappropriate comments on YouTube",
                "text.bubble"),
    };
    // Here `none` has already returned, so the default case serves strong. Since first(n) counts
    // from the front, the order above carries meaning: moving Safe Search to second place would
    // give it to weak instead of Ad Blocking.
    switch (level) {
    case ProtectionLevel::moderate:
        return strong.first(3);
    case ProtectionLevel::weak:
        return strong.first(2);
    default:
        return strong;
    }
}

int protectionLevelDetailsSheetHeight(ProtectionLevel level)
{
    switch (level) {
    case ProtectionLevel::none:
        return 300;
    case ProtectionLevel::strong:
        return 630;
    case ProtectionLevel::moderate:
        return 460;
    case ProtectionLevel::weak:
        return 370;
    }
    return 0;
}
