/*
 * Checks the helpers that rewrite a child's restrictions before they are written back. One group
 * takes a metadata map and returns it with a setting changed, leaving unrelated keys alone; the
 * other takes the current item list and decides which items stay, which go and where new ones are
 * appended. Lists are compared whole, so order and every compared field count as much as
 * membership. Absent and empty values are tested apart, because several helpers treat them
 * differently.
 */
#include "parental-child/ChildRestrictionHelpers.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace ChildBlocker;

namespace {

// Fields not passed here keep their defaults, so a test that needs a name or a duration sets it on
// the returned item.
RestrictedItemInput input(RestrictedItemType type, const QString& value, std::optional<BlockingMode> mode = std::nullopt,
                          std::optional<RestrictionMetadata> metadata = std::nullopt)
{
    RestrictedItemInput item;
    item.type = type;
    item.value = value;
    item.blockingMode = mode;
    item.metadata = std::move(metadata);
    return item;
}

RestrictedItemInput appInput(const QString& value, std::optional<RestrictionMetadata> metadata = std::nullopt)
{
    return input(RestrictedItemType::app, value, std::nullopt, std::move(metadata));
}

RestrictedItemInput webInput(const QString& value, std::optional<BlockingMode> mode = std::nullopt)
{
    return input(RestrictedItemType::web, value, mode);
}

RestrictedItemInput category(const QString& value)
{
    return input(RestrictedItemType::category, value);
}

RestrictionMetadata onPlatform(const QString& platform)
{
    return RestrictionMetadata{{"platform", platform}};
}

// A null argument stands for a pull that brought no allow list. That differs from an empty list,
// and also from having no ParentItems at all; the allow-list test uses all three.
ParentItems pulledAllowList(std::optional<QStringList> allowed)
{
    ParentItems items;
    items.allowedURLs = std::move(allowed);
    return items;
}

} // namespace

TEST(ChildRestrictionHelpers, RiskLevelsSetOnlyTheirOwnKey)
{
    // Switching a level off writes "false" rather than removing the key, and the other level's key
    // is neither added nor changed.
    const RestrictionMetadata stored{{"block_high_risk", "true"}, {"other", "kept"}};
    EXPECT_EQ(withRiskLevel(stored, RiskyWords::List::high, false),
              (RestrictionMetadata{{"block_high_risk", "false"}, {"other", "kept"}}));
    EXPECT_EQ(withRiskLevel(stored, RiskyWords::List::medium, true),
              (RestrictionMetadata{{"block_high_risk", "true"}, {"block_medium_risk", "true"}, {"other", "kept"}}));
}

TEST(ChildRestrictionHelpers, CustomWordsAreReadCleanAndWrittenSortedWithoutRepeats)
{
    const auto identity = [](QSet<QString> words) { return words; };
    // Anything that isn't a JSON array reads as no words, so "[]" is written. In the fourth case
    // the literal is raw, so \t is a JSON escape for a tab: the three spellings of gamble trim and
    // lowercase to one word, "ok" is dropped, and two words remain.
    const struct {
        std::optional<QString> stored;
        std::function<QSet<QString>(QSet<QString>)> transform;
        QString written;
    } cases[] = {
        {std::nullopt, identity, "[]"},
        {"not json", identity, "[]"},
        {R"({"words": ["gamble"]})", identity, "[]"},
        {R"([" Gamble ", "gamble", "GAMBLE\t", "zebra", "ok"])", identity, R"(["gamble","zebra"])"},
        {R"(["gamble"])", [](QSet<QString>) { return QSet<QString>{}; }, "[]"},
        // The transform's own words go out as it gives them.
        {R"(["gamble"])", [](QSet<QString> words) { return words << " Poker "; }, R"([" Poker ","gamble"])"},
    };
    for (const auto& c : cases) {
        RestrictionMetadata metadata{{"block_high_risk", "true"}};
        // With nothing stored the key is left out of the map, so the first case tests a missing
        // key and not an empty text.
        if (c.stored)
            metadata.insert("custom_words", *c.stored);
        const RestrictionMetadata written = withCustomWords(metadata, c.transform);
        EXPECT_EQ(written.value("custom_words"), c.written) << c.stored.value_or("(none)").toStdString();
        EXPECT_EQ(written.value("block_high_risk"), "true");
    }

    // Starts non-empty so that the check below fails if the transform is never called; a stored
    // value that can't be used must still reach it, as an empty set.
    QSet<QString> received{"sentinel"};
    withCustomWords({{"custom_words", "{}"}}, [&](QSet<QString> words) {
        received = words;
        return words;
    });
    EXPECT_TRUE(received.isEmpty());
}

TEST(ChildRestrictionHelpers, SettingAWebsiteKeepsOneApplicationItemForItAtTheEnd)
{
    // The name and metadata mark this copy, so the result shows which of the two com.pause
    // applications survives.
    RestrictedItemInput firstCopy = appInput("com.pause", RestrictionMetadata{{"grace", "5"}});
    firstCopy.name = "Pause";
    const QList<RestrictedItemInput> items{firstCopy, webInput("com.pause"), appInput("com.other"), appInput("com.pause"),
                                           appInput("COM.PAUSE")};

    // Five items go in and four come out: the first com.pause application moves to the end with
    // its name and metadata, and the second is dropped. The web item of the same value stays, and
    // so does COM.PAUSE, since values are compared with case.
    EXPECT_EQ(itemsSettingWebsite(items, "com.pause", true),
              (QList<RestrictedItemInput>{webInput("com.pause"), appInput("com.other"), appInput("COM.PAUSE"), firstCopy}));
    EXPECT_EQ(itemsSettingWebsite(items, "com.pause", false),
              (QList<RestrictedItemInput>{webInput("com.pause"), appInput("com.other"), appInput("COM.PAUSE")}));
    // With no application item to move, switching on appends a plain one, and switching off
    // returns the list unchanged.
    const QList<RestrictedItemInput> without{webInput("com.new"), appInput("com.other")};
    EXPECT_EQ(itemsSettingWebsite(without, "com.new", false), without);
    EXPECT_EQ(itemsSettingWebsite(without, "com.new", true),
              (QList<RestrictedItemInput>{webInput("com.new"), appInput("com.other"), appInput("com.new")}));
}

TEST(ChildRestrictionHelpers, GraceSecondsAndModelMetadata)
{
    const RestrictionMetadata stored{{"other", "kept"}};
    // Zero and negative seconds are written as given; this helper does no clamping.
    EXPECT_EQ(withGraceSeconds(stored, 0).value("switch_grace_seconds"), "0");
    EXPECT_EQ(withGraceSeconds(stored, -5).value("switch_grace_seconds"), "-5");
    EXPECT_EQ(withGraceSeconds({{"switch_grace_seconds", "30"}}, 120),
              (RestrictionMetadata{{"switch_grace_seconds", "120"}}));

    // An empty model means no change, so an earlier model survives it. "{}" isn't empty and is
    // stored.
    EXPECT_EQ(withModelMetadata(stored, ""), stored);
    EXPECT_EQ(withModelMetadata({{"mac_blocker_model", "old"}}, ""), (RestrictionMetadata{{"mac_blocker_model", "old"}}));
    EXPECT_EQ(withModelMetadata(stored, "{}"), (RestrictionMetadata{{"mac_blocker_model", "{}"}, {"other", "kept"}}));
}

TEST(ChildRestrictionHelpers, TheAppBlockerKeepsWhatThisMacDoesNotOwn)
{
    // Items that must survive. A platform entry protects an application unless its comma-separated
    // list holds exactly "macos": an empty text, "macOS" and " macos" after a space don't match.
    // Websites survive when their mode is always or unset.
    const QList<RestrictedItemInput> theirs{
        category("games"),
        appInput("com.android.game", onPlatform("android")),
        appInput("com.ios.game", onPlatform("ios,android")),
        appInput("com.blank", onPlatform("")),
        appInput("com.cased", onPlatform("macOS")),
        appInput("com.spaced", onPlatform("ios, macos")),
        webInput("always.com", BlockingMode::always),
        webInput("plain.com"),
    };
    // Items that are replaced: applications with no platform entry, whatever other metadata they
    // carry, or with "macos" in the list, and websites in schedule or quick mode.
    const QList<RestrictedItemInput> ours{
        appInput("com.everywhere"),
        appInput("com.other-metadata", RestrictionMetadata{{"note", "x"}}),
        appInput("com.mac", onPlatform("android,macos")),
        webInput("scheduled.com", BlockingMode::schedule),
        webInput("quick.com", BlockingMode::quick),
    };
    QList<RestrictedItemInput> current;
    // Mixes the two lists so that the result also proves the kept items hold their relative order.
    // With eight of theirs and five of ours, the index wraps and the first three of ours appear
    // twice.
    for (qsizetype i = 0; i < theirs.size(); ++i)
        current << theirs[i] << ours[i % ours.size()];
    const QList<RestrictedItemInput> newItems{appInput("com.new", std::nullopt), webInput("new.com", BlockingMode::quick)};

    // Every one of these is a block: with the blocks held out of force they all stay as they are, this
    // Mac's new blocks included in none.
    const KeptOutOfForce none;
    // The first flag holds blocks and the second holds limits.
    const KeptOutOfForce limits{false, true};
    const KeptOutOfForce blocks{true, false};
    // The list has no limits in it, so holding limits gives the same result as holding nothing.
    for (KeptOutOfForce kept : {none, limits})
        EXPECT_EQ(itemsForAppBlocker(current, kept, newItems), theirs + newItems) << kept.limits;
    EXPECT_EQ(itemsForAppBlocker(current, none, {}), theirs);
    EXPECT_EQ(itemsForAppBlocker(current, blocks, {}), current);
    EXPECT_EQ(itemsForAppBlocker(current, blocks, newItems), current);
}

TEST(ChildRestrictionHelpers, TheAppBlockerKeepsTheKindThatASwitchHoldsOutOfForce)
{
    // A limit differs from the blocks in this test by its always mode and its duration.
    const auto limit = [](const QString& value, qint64 minutes) {
        RestrictedItemInput item = input(RestrictedItemType::app, value, BlockingMode::always);
        item.duration = minutes;
        return item;
    };
    const RestrictedItemInput oldBlock = appInput("com.block");
    const RestrictedItemInput oldLimit = limit("com.game", 30);
    const QList<RestrictedItemInput> current{category("games"), oldBlock, oldLimit};
    const RestrictedItemInput newBlock = appInput("com.new");
    // Same application as the old limit but 45 minutes instead of 30, so the result shows which of
    // the two was taken.
    const RestrictedItemInput newLimit = limit("com.game", 45);
    const QList<RestrictedItemInput> mine{newBlock, newLimit};

    struct Case {
        KeptOutOfForce kept;
        QList<RestrictedItemInput> expected;
    };
    // For a held kind the old items stay and the new ones are dropped; for the other kind it is
    // the reverse. Kept items come first and new ones follow, which is why the third case has
    // oldLimit before newBlock.
    const Case cases[] = {
        {{false, false}, {category("games"), newBlock, newLimit}},
        {{true, false}, {category("games"), oldBlock, newLimit}},
        {{false, true}, {category("games"), oldLimit, newBlock}},
        {{true, true}, current},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemsForAppBlocker(current, c.kept, mine), c.expected) << c.kept.blocks << c.kept.limits;
}

TEST(ChildRestrictionHelpers, TheSiteBlockerTakesThisMacsSitesUnlessAnAllowListHolds)
{
    // Unlike in the app blocker, a website in always mode is replaced here too.
    const QList<RestrictedItemInput> current{webInput("old.com"), category("adult"), webInput("older.com", BlockingMode::always),
                                             appInput("com.x")};
    const QList<RestrictedItemInput> sites{webInput("new.com")};
    EXPECT_EQ(itemsForSiteMode(current, sites, std::nullopt),
              (QList<RestrictedItemInput>{category("adult"), appInput("com.x"), webInput("new.com")}));
    // An empty allow list still counts as one: only a null list lets the new sites in.
    EXPECT_EQ(itemsForSiteMode(current, sites, QStringList{}), current);
    EXPECT_EQ(itemsForSiteMode(current, sites, QStringList{"a.org"}), current);
}

TEST(ChildRestrictionHelpers, TheAllowListIsWrittenOnlyWhenItDiffersFromTheParentsAsASet)
{
    // The stored list matches none of the pulled ones, which shows that the comparison is with the
    // last pull and not with this metadata.
    const RestrictionMetadata stored{{"allowed_urls", R"(["kept.org"])"}, {"other", "kept"}};
    const QStringList list{"b.org", "a.org"};
    // A list is compared without regard to order or repeats, so b, a equals a, b, a and nothing is
    // written. When it is written, it keeps the caller's order. Dropping the list only turns the
    // mode to blocklist and leaves the stored addresses in place.
    const struct {
        const char* what;
        std::optional<QStringList> allowList;
        std::optional<ParentItems> last;
        RestrictionMetadata expected;
    } cases[] = {
        {"nothing pulled, no list", std::nullopt, std::nullopt, stored},
        {"both absent", std::nullopt, pulledAllowList(std::nullopt), stored},
        {"same set, other order", list, pulledAllowList(QStringList{"a.org", "b.org", "a.org"}), stored},
        {"both empty", QStringList{}, pulledAllowList(QStringList{}), stored},
        {"new list", list, pulledAllowList(std::nullopt),
         {{"allowed_urls", R"(["b.org","a.org"])"}, {"other", "kept"}, {"site_block_mode", "allowlist"}}},
        {"new list, nothing pulled", list, std::nullopt,
         {{"allowed_urls", R"(["b.org","a.org"])"}, {"other", "kept"}, {"site_block_mode", "allowlist"}}},
        {"changed list", QStringList{}, pulledAllowList(list),
         {{"allowed_urls", "[]"}, {"other", "kept"}, {"site_block_mode", "allowlist"}}},
        {"list dropped", std::nullopt, pulledAllowList(list),
         {{"allowed_urls", R"(["kept.org"])"}, {"other", "kept"}, {"site_block_mode", "blocklist"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withAllowList(stored, c.allowList, c.last), c.expected) << c.what;
}
