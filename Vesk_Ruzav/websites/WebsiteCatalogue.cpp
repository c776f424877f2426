/*
 * Turns one constant table into two process-wide category lists: the full catalogue and the
 * shorter list offered in the picker. buildCatalogue() converts the table's raw text into
 * WebsiteCategory values once, and pickerCategories() filters copies of that result, so both lists
 * share identifiers, keys and order. Both are constant after they are built, and callers get
 * references to them, never lists to edit. A choice made by the user lives in a block list's own
 * copy of a category.
 */
#include "websites/WebsiteCategory.h"

#include <array>

// The built-in categories. Their identifiers are the categories' identities in stored block lists and
// never change; their domains are bare and lower case, none twice within a category.
namespace {

// One row of the table, in plain pointers, so the data needs no Qt objects until the catalogue is
// first asked for. An initializer_list only refers to its elements: they live as long as the table
// because each row is brace-initialised in place there. Giving this struct a constructor that
// takes the list would end that and leave the pointers dangling.
struct CatalogueEntry {
    // UUID text without braces. Text that does not parse would become the null UUID, and the
    // picker's lookup, which parses the ids it is given, would then match this row for any
    // unreadable id.
    const char* id;
    // The part after "category." in the localisation key. pickerCategories() and categorySymbol()
    // compare the full key literally, so a new name has to be changed there as well: a renamed
    // "adult" would show up in the picker, and a renamed "news" would fall back to the general
    // symbol.
    const char* shortName;
    // Plain ASCII, because the text is read as Latin-1. The order here is the order of the site
    // rows in the picker and of the "websites" array in stored JSON.
    std::initializer_list<const char*> websites;
};

// The row order is the order of the picker's chips. The size is part of the type: a seventeenth
// row does not compile until the number is raised, while a missing row leaves a zeroed one at the
// end, which would become a category with a null id, the key "category." and no sites. A domain
// may stand in several rows, as facebook.com does in "social", "meta" and "time_wasters", so
// totals over categories must count distinct domains.
const std::array<CatalogueEntry, 16> entries{{
    {"A1B2C3D4-E5F6-4A5B-6C7D-8E9F0A1B2C3D", "social",
     {
        "facebook.com", "instagram.com", "x.com", "twitter.com", "tiktok.com", "snapchat.com", "reddit.com",
        "pinterest.com", "linkedin.com", "tumblr.com", "quora.com", "threads.net", "bsky.app",
        "mastodon.social", "vk.com", "weibo.com", "flickr.com", "imgur.com", "9gag.com", "discord.com",
        "slack.com", "zoom.us", "teams.microsoft.com", "meet.google.com", "bereal.com", "likee.video",
        "triller.co", "vsco.co", "nextdoor.com", "stackexchange.com",
     }},
    {"B2C3D4E5-F6A7-4B5C-6D7E-8F9A0B1C2D3E", "meta",
     {
        "facebook.com", "fb.com", "fb.me", "fbcdn.net", "facebook.net", "instagram.com", "cdninstagram.com",
        "messenger.com", "m.me", "whatsapp.com", "whatsapp.net", "wa.me", "threads.net", "oculus.com",
        "meta.com", "workplace.com",
     }},
    {"C3D4E5F6-A7B8-4C5D-6E7F-8A9B0C1D2E3F", "messaging",
     {
        "whatsapp.com", "web.whatsapp.com", "messenger.com", "telegram.org", "web.telegram.org", "signal.org",
        "discord.com", "slack.com", "skype.com", "zoom.us", "teams.microsoft.com", "meet.google.com",
        "chat.google.com", "viber.com", "line.me", "wechat.com", "kakaocorp.com", "wire.com", "element.io",
        "threema.ch", "webex.com", "gotomeeting.com", "whereby.com", "jitsi.org", "messages.google.com",
        "imo.im", "snapchat.com", "kik.com", "chatroulette.com", "omegle.com",
     }},
    {"D4E5F6A7-B8C9-4D5E-6F7A-8B9C0D1E2F3A", "search_engines",
     {
        "google.com", "bing.com", "yahoo.com", "duckduckgo.com", "baidu.com", "yandex.com", "ecosia.org",
        "startpage.com", "qwant.com", "brave.com", "ask.com", "aol.com", "search.yahoo.com", "you.com",
        "perplexity.ai", "kagi.com", "mojeek.com", "seznam.cz", "naver.com", "swisscows.com",
     }},
    {"E5F6A7B8-C9D0-4E5F-6A7B-8C9D0E1F2A3B", "news",
     {
        "cnn.com", "bbc.com", "bbc.co.uk", "nytimes.com", "theguardian.com", "washingtonpost.com",
        "foxnews.com", "nbcnews.com", "abcnews.go.com", "cbsnews.com", "reuters.com", "apnews.com",
        "bloomberg.com", "wsj.com", "usatoday.com", "npr.org", "aljazeera.com", "news.google.com",
        "news.yahoo.com", "huffpost.com", "dailymail.co.uk", "independent.co.uk", "latimes.com", "nypost.com",
        "time.com", "newsweek.com", "axios.com", "ft.com", "economist.com", "msn.com",
     }},
    {"F6A7B8C9-D0E1-4F5A-6B7C-8D9E0F1A2B3C", "politics",
     {
        "politico.com", "thehill.com", "realclearpolitics.com", "fivethirtyeight.com", "rollcall.com",
        "factcheck.org", "politifact.com", "snopes.com", "nationalreview.com", "thenation.com",
        "motherjones.com", "reason.com", "theatlantic.com", "newrepublic.com", "slate.com", "brookings.edu",
        "heritage.org", "cato.org", "cfr.org", "amnesty.org", "hrw.org", "ballotpedia.org", "votesmart.org",
        "opensecrets.org", "gallup.com",
     }},
    {"A7B8C9D0-E1F2-4A5B-6C7D-8E9F0A1B2C3D", "shopping",
     {
        "amazon.com", "ebay.com", "etsy.com", "walmart.com", "target.com", "bestbuy.com", "aliexpress.com",
        "alibaba.com", "temu.com", "shein.com", "wish.com", "zalando.com", "asos.com", "hm.com", "zara.com",
        "uniqlo.com", "nike.com", "adidas.com", "wayfair.com", "ikea.com", "costco.com", "homedepot.com",
        "lowes.com", "macys.com", "nordstrom.com", "newegg.com", "rakuten.com", "shopify.com",
        "mercadolibre.com", "flipkart.com",
     }},
    {"B8C9D0E1-F2A3-4B5C-6D7E-8F9A0B1C2D3E", "tv_video",
     {
        "youtube.com", "netflix.com", "hulu.com", "disneyplus.com", "primevideo.com", "max.com", "hbomax.com",
        "paramountplus.com", "peacocktv.com", "tv.apple.com", "twitch.tv", "vimeo.com", "dailymotion.com",
        "crunchyroll.com", "pluto.tv", "tubitv.com", "roku.com", "sling.com", "fubo.tv", "plex.tv", "mubi.com",
        "curiositystream.com", "rumble.com", "bilibili.com", "kick.com", "youku.com", "iq.com", "viki.com",
        "starz.com", "showtime.com",
     }},
    {"C9D0E1F2-A3B4-4C5D-6E7F-8A9B0C1D2E3F", "sports",
     {
        "espn.com", "nba.com", "nfl.com", "mlb.com", "nhl.com", "fifa.com", "uefa.com", "premierleague.com",
        "bleacherreport.com", "cbssports.com", "skysports.com", "goal.com", "marca.com", "as.com",
        "livescore.com", "flashscore.com", "sofascore.com", "theathletic.com", "si.com", "foxsports.com",
        "eurosport.com", "olympics.com", "formula1.com", "atptour.com", "wtatennis.com", "pgatour.com",
        "ufc.com", "transfermarkt.com", "365scores.com", "sportingnews.com",
     }},
    {"D0E1F2A3-B4C5-4D6E-7F8A-9B0C1D2E3F4A", "blogs",
     {
        "medium.com", "substack.com", "wordpress.com", "blogger.com", "tumblr.com", "ghost.org", "wix.com",
        "squarespace.com", "weebly.com", "dev.to", "hashnode.com", "techcrunch.com", "theverge.com",
        "engadget.com", "wired.com", "arstechnica.com", "mashable.com", "gizmodo.com", "lifehacker.com",
        "businessinsider.com", "forbes.com", "fastcompany.com", "inc.com", "entrepreneur.com", "hbr.org",
        "seths.blog", "daringfireball.net", "kottke.org", "boingboing.net", "producthunt.com",
     }},
    {"E1F2A3B4-C5D6-4E7F-8A9B-0C1D2E3F4A5B", "food_delivery",
     {
        "ubereats.com", "doordash.com", "grubhub.com", "postmates.com", "deliveroo.com", "just-eat.com",
        "justeat.com", "glovoapp.com", "wolt.com", "foodpanda.com", "swiggy.com", "zomato.com", "instacart.com",
        "gopuff.com", "seamless.com", "caviar.com", "hellofresh.com", "blueapron.com", "homechef.com",
        "factor75.com", "dominos.com", "pizzahut.com", "papajohns.com", "mcdonalds.com", "burgerking.com",
        "kfc.com", "wendys.com", "tacobell.com", "starbucks.com", "dunkindonuts.com",
     }},
    {"F2A3B4C5-D6E7-4F8A-9B0C-1D2E3F4A5B6C", "games",
     {
        "store.steampowered.com", "steamcommunity.com", "epicgames.com", "gog.com", "origin.com", "ea.com",
        "ubisoft.com", "battle.net", "blizzard.com", "riotgames.com", "playstation.com", "xbox.com",
        "nintendo.com", "roblox.com", "minecraft.net", "ign.com", "gamespot.com", "polygon.com", "kotaku.com",
        "pcgamer.com", "miniclip.com", "poki.com", "crazygames.com", "kongregate.com", "armorgames.com",
        "addictinggames.com", "itch.io", "chess.com", "lichess.org", "agar.io",
     }},
    {"A3B4C5D6-E7F8-4A9B-0C1D-2E3F4A5B6C7D", "time_wasters",
     {
        "9gag.com", "buzzfeed.com", "boredpanda.com", "cracked.com", "theonion.com", "knowyourmeme.com",
        "imgur.com", "ifunny.co", "cheezburger.com", "funnyordie.com", "wikipedia.org", "fandom.com",
        "sporcle.com", "imdb.com", "rottentomatoes.com", "letterboxd.com", "weather.com", "accuweather.com",
        "zillow.com", "realtor.com", "redfin.com", "cars.com", "autotrader.com", "craigslist.org", "reddit.com",
        "youtube.com", "facebook.com", "instagram.com", "tiktok.com", "x.com",
     }},
    {"B4C5D6E7-F8A9-4B0C-1D2E-3F4A5B6C7D8E", "dating",
     {
        "tinder.com", "bumble.com", "hinge.co", "match.com", "okcupid.com", "pof.com", "eharmony.com",
        "zoosk.com", "badoo.com", "grindr.com", "her.app", "coffeemeetsbagel.com", "elitesingles.com",
        "christianmingle.com", "jdate.com", "shaadi.com", "jeevansathi.com", "bharatmatrimony.com",
        "meetic.com", "parship.com", "lovoo.com", "tagged.com", "happn.com", "feeld.co", "raya.app",
        "theleague.com", "silversingles.com", "ourtime.com", "plentyoffish.com", "lovescout24.de",
     }},
    {"C5D6E7F8-A9B0-4C1D-2E3F-4A5B6C7D8E9F", "gambling",
     {
        "bet365.com", "williamhill.com", "paddypower.com", "betfair.com", "draftkings.com", "fanduel.com",
        "betmgm.com", "caesars.com", "pokerstars.com", "partypoker.com", "888casino.com", "888poker.com",
        "unibet.com", "bwin.com", "ladbrokes.com", "coral.co.uk", "skybet.com", "betway.com", "stake.com",
        "roobet.com", "bovada.lv", "betonline.ag", "pointsbet.com", "betrivers.com", "ggpoker.com",
        "leovegas.com", "casumo.com", "mrgreen.com", "betsson.com", "1xbet.com",
     }},
    {"D6E7F8A9-B0C1-4D2E-3F4A-5B6C7D8E9F0A", "adult",
     {
        "pornhub.com", "xvideos.com", "onlyfans.com",
     }},
}};

// Makes the list afresh on each call; catalogue() calls it just once and keeps the result.
QList<WebsiteCategory> buildCatalogue()
{
    QList<WebsiteCategory> categories;
    categories.reserve(int(entries.size()));
    for (const CatalogueEntry& entry : entries) {
        WebsiteCategory category;
        // Parsing ignores letter case, so the upper-case text here equals the same id stored in
        // lower case.
        category.id = QUuid::fromString(QLatin1String(entry.id));
        // For example "tv_video" gives the name key "category.tv_video" and, from it, the
        // description key "category.tv_video.description". The description is derived from the
        // finished name key, so the two cannot drift apart.
        category.nameKey = QStringLiteral("category.") + QLatin1String(entry.shortName);
        category.descriptionKey = category.nameKey + QStringLiteral(".description");
        // Each domain becomes a QString of its own, so a category copied into a block list does
        // not depend on the table.
        for (const char* site : entry.websites)
            category.websites << QLatin1String(site);
        // Disabled marks the unchosen template; WebsiteTargets::setCategory() sets the flag on the
        // copy it stores. Since operator== compares the flag too, a chosen copy never equals its
        // catalogue original, and the two have to be matched by id.
        category.isEnabled = false;
        categories << category;
    }
    return categories;
}

} // namespace

const QList<WebsiteCategory>& WebsiteCategory::catalogue()
{
    // A function-local static is initialised exactly once, and other threads that arrive meanwhile
    // wait for it. The list is never modified, so references and pointers to its elements stay
    // valid while the program runs.
    static const QList<WebsiteCategory> built = buildCatalogue();
    return built;
}

// Leaving a category out here hides its chip and row, but does not remove it from a block list
// that already holds it: the picker's draft still decodes it, counts its sites and writes it back
// on saving.
const QList<WebsiteCategory>& WebsiteCategory::pickerCategories()
{
    // Calling catalogue() from the initialiser makes sure the full list exists first, whichever of
    // the two functions is called first.
    static const QList<WebsiteCategory> offered = [] {
        QList<WebsiteCategory> kept;
        for (const WebsiteCategory& category : catalogue()) {
            // Both conditions must hold, so a category is dropped when its key equals either text.
            // The match is on the whole key and case-sensitive, and the remaining fourteen keep
            // their relative order.
            if (category.nameKey != QLatin1String("category.adult") && category.nameKey != QLatin1String("category.gambling"))
                kept << category;
        }
        return kept;
    }();
    return offered;
}
