/*
 * Holds the fixed presentation of the guard groups and their guards in two compile-time tables,
 * and turns their rows into Qt values on request. Group lookups index the first table by the enum
 * value, while guards are found by scanning the second one for their group. Nothing here depends
 * on stored state, so the same call gives equal results each time.
 */
#include "home/RuzavGroup.h"

namespace {

struct GroupData {
    RuzavGroup group;
    // The text by which QML names the group; fromRawValue compares against it exactly.
    const char* raw;
    const char* title;
    const char* subtitle;
    const char* symbol;
    // Red, green and blue, each from 0 to 255.
    int r, g, b;
    const char* backdrop;
};

// clang-format off
constexpr GroupData groups[] = {
    {RuzavGroup::reelsAndShorts, "reelsAndShorts", "Reels & Shorts", "Stop the infinite scroll before it starts",
     "play.rectangle.on.rectangle.fill", 199, 125, 187, "reels_shorts_sheet"},
    {RuzavGroup::telegramAndWhatsApp, "telegramAndWhatsApp", "Telegram & WhatsApp",
     "Block global search and Status updates", "magnifyingglass.circle.fill", 125, 199, 192, "telegram_whatsapp_sheet"},
    {RuzavGroup::riskyWords, "riskyWords", "Risky Words",
     "Shield explicit terms wherever they appear — and add your own", "character.magnify", 199, 160, 125,
     "risky_words_sheet"},
    {RuzavGroup::vpnAndTor, "vpnAndTor", "VPN & Tor Block", "Stop apps that tunnel around your filter",
     "lock.shield.fill", 125, 155, 199, "vpn_tor_sheet"},
};

struct GuardRow {
    RuzavGroup group;
    // The catalog intersects these identifiers with the stored policy sets, so a changed one would
    // no longer match what is already stored.
    const char* id;
    const char* iconName;
    bool usesSymbol;
    const char* title;
    const char* detail;
};

// Row order is the display order within a group. A group may have several rows: reelsAndShorts has
// three, vpnAndTor one.
constexpr GuardRow guardTable[] = {
    {RuzavGroup::reelsAndShorts, "youtube_shorts", "youtube", false, "Block YouTube Shorts",
     "Sends /shorts links back to YouTube's home page in your browser."},
    {RuzavGroup::reelsAndShorts, "instagram_reels", "instagram", false, "Block Instagram Reels",
     "Sends /reels links back to Instagram's home page."},
    {RuzavGroup::reelsAndShorts, "facebook_reels", "facebook", false, "Block Facebook Reels",
     "Sends /reel links back to Facebook's home page."},
    {RuzavGroup::telegramAndWhatsApp, "telegram_search", "telegram", false, "Block Telegram search",
     "Closes global search in Telegram and on Telegram Web."},
    {RuzavGroup::telegramAndWhatsApp, "whatsapp_status", "whatsapp", false, "Block WhatsApp Status",
     "Sends you back to Chats when you open Updates, in the app and on WhatsApp Web."},
    {RuzavGroup::riskyWords, "risky_word_block", "text.magnifyingglass", true, "Block risky words",
     "Shields the page or window the moment an explicit term is rendered."},
    {RuzavGroup::vpnAndTor, "group_block_vpn_tor", "network.badge.shield.half.filled", true, "Block VPN & Tor",
     "Closes VPN and Tor apps, disconnects their tunnels and blocks their sites."},
};
// clang-format on

const GroupData& data(RuzavGroup group)
{
    // Indexes by the enum's value, so the table rows must stay in the order of the RuzavGroup
    // cases: vpnAndTor is 3 and must be the fourth row. A row out of place would give a group
    // another one's title and raw value.
    return groups[static_cast<int>(group)];
}

RuzavSpec guardOf(const GuardRow& d)
{
    return {QString::fromLatin1(d.id), QString::fromLatin1(d.iconName), QString::fromUtf8(d.title),
            QString::fromUtf8(d.detail), d.usesSymbol};
}

} // namespace

QVariantMap RuzavSpec::toVariant() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("iconName"), iconName},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("usesSymbol"), usesSymbol}};
}

namespace RuzavGroups {

QString rawValue(RuzavGroup group)
{
    return QString::fromLatin1(data(group).raw);
}

std::optional<RuzavGroup> fromRawValue(const QString& raw)
{
    // The comparison is case-sensitive: "riskyWords" is found, "RiskyWords" is not.
    for (const GroupData& d : groups) {
        if (raw == QLatin1String(d.raw))
            return d.group;
    }
    return std::nullopt;
}

QString title(RuzavGroup group)
{
    return QString::fromUtf8(data(group).title);
}

QString subtitle(RuzavGroup group)
{
    // Decoded as UTF-8 because the risky-word subtitle contains a dash outside Latin-1, which
    // fromLatin1 would turn into wrong characters.
    return QString::fromUtf8(data(group).subtitle);
}

QString symbol(RuzavGroup group)
{
    return QString::fromLatin1(data(group).symbol);
}

QColor tint(RuzavGroup group)
{
    const GroupData& d = data(group);
    return QColor::fromRgb(d.r, d.g, d.b);
}

QString backdropImageName(RuzavGroup group)
{
    return QString::fromLatin1(data(group).backdrop);
}

QList<RuzavSpec> specs(RuzavGroup group)
{
    QList<RuzavSpec> found;
    // Scans the whole table, so a group's rows need not be adjacent; their relative order is kept.
    for (const GuardRow& d : guardTable) {
        if (d.group == group)
            found << guardOf(d);
    }
    return found;
}

QList<RuzavSpec> catalogue()
{
    QList<RuzavSpec> all;
    for (const GuardRow& d : guardTable)
        all << guardOf(d);
    return all;
}

} // namespace RuzavGroups
