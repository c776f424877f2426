#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Why something is blocked: the vocabulary the shield page shows. The raw values travel in the shield
// page's address (the `reason` item).
enum class BlockReason {
    filtered,       // "filtered": a site of the adult website category
    gambling,       // "gambling": a site of the gambling website category
    category,       // "category": a site of any other chosen website category
    site,           // "site": a site the user blocked, outside an allow-only list, or a page that cannot be read
    limit,          // "limit": a site whose daily time limit is used up
    orgSite,        // "org_site": a site the organisation blocks or leaves out of its allow-only list
    orgApp,         // "org_app": an application the organisation blocks, and the sites of its application rules
    riskyWord,      // "risky_word": a risky word found in an application or a web page
    whatsappStatus, // "whatsapp_status": WhatsApp's Updates screen
    telegramSearch, // "telegram_search": Telegram's search field
    pathRule,       // "path_rule": a URL path rule (short-video and reel pages)
    appBlock,       // "app_block": an application blocked by a session or schedule
    appLimit,       // "app_limit": an application whose daily time limit or open limit is used up
    dnsSettings,    // "dns_settings": the system's network-filter settings while they are protected
    vpnExtension,   // "vpn_extension": a VPN extension inside a browser
};

QString blockReasonRawValue(BlockReason reason);
// Exact, case-sensitive; any other text gives nothing.
std::optional<BlockReason> blockReasonFromRawValue(const QString& raw);
// Every reason, in declaration order.
const QList<BlockReason>& allBlockReasons();

// The shield page's own vocabulary, and how its address is written. The page exists as the
// application's resource "shield.html" (the shield window, some tab steering) and as a web copy (tab
// steering); one contract covers both.
namespace ShieldPage {

// The state of the user's request to open a blocked site, sent to the page in the `ask` item.
enum class Ask {
    on,       // "on": no request sent yet; the page may offer one
    sent,     // "sent"
    approved, // "approved"
    declined, // "declined"
    expired,  // "expired"
};

QString askRawValue(Ask ask);
// Exact, case-sensitive; any other text gives nothing.
std::optional<Ask> askFromRawValue(const QString& raw);
const QList<Ask>& allAsks();

// The names of the address items. The page answers in a browser tab by adding `close`, `ext` or
// `askgo` (milliseconds since 1970) to its own address, keeping every other item; `tab` is the token
// the browser watcher gives each page it writes into a tab, so that only its own pages are listened to.
inline constexpr const char* reasonItem = "reason";
inline constexpr const char* langItem = "lang";
inline constexpr const char* hostItem = "host";
inline constexpr const char* footItem = "foot";
inline constexpr const char* askItem = "ask";
inline constexpr const char* ridItem = "rid";
inline constexpr const char* subjectItem = "d";
inline constexpr const char* secondNameItem = "n";
inline constexpr const char* closeItem = "close";
inline constexpr const char* extItem = "ext";
inline constexpr const char* askGoItem = "askgo";
inline constexpr const char* tabItem = "tab";

// What one page address carries.
struct Items {
    BlockReason reason = BlockReason::site;
    // One of the twelve language codes.
    QString lang = QStringLiteral("en");
    // `host` = "app": the page is shown in the shield window.
    bool inShieldWindow = false;
    // `foot` = "web": the shield window covers a browser window. Only written with inShieldWindow.
    bool overBrowser = false;
    // `ask` and `rid`: written only together, only when both are given.
    std::optional<Ask> ask;
    std::optional<QString> requestId;
    // `d` and `n`, in the fragment. `d` is never written for the reasons filtered and gambling.
    std::optional<QString> subject;
    std::optional<QString> secondName;
};

// A value encoded as a URL query item value: the characters a query allows stay, "&", "=", "#" and
// everything else outside them are percent-encoded (UTF-8), and then "+" is written "%2B" so that a
// page reading "+" as a blank still gets the plus sign.
QString encodeItemValue(const QString& value);

// The fragment: `d` and `n` in that order as a query string, items without a value left out; empty
// when nothing is left, and always empty for the reasons filtered and gambling.
QString fragment(const Items& items);

// The page address: `page` with the query `reason`, `lang`, then `host` and `foot`, or `ask` and
// `rid`, and the fragment. When the address cannot be built (an invalid page URL), `page` as given.
QUrl address(const QUrl& page, const Items& items);

} // namespace ShieldPage
