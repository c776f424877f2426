/*
 * Checks how RiskyWordSettings turns organisation restrictions and user choices into stored risk
 * levels and word lists, and how those decide the set RiskyWords::activeWords gives. Each test
 * builds a SettingsFixture, in which the settings and a RedavPreferences share one set of
 * defaults, one keychain role and one notification center. Organisation data comes in through
 * applyOrgRiskyWords or is written straight to the "org_" keys, while user data goes through the
 * setters or the "user_" keys. The post count shows whether a call really changed anything. The
 * last test installs a process-wide settings pointer and has to take it back.
 */
#include "blocking/RiskyWordSettings.h"

#include "backend/Restriction.h"
#include "blocking/RedavPreferences.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using RiskyWords::List;

namespace {

using Levels = QSet<List>;

// The settings are given the preferences, so that member must stay declared before them. The role
// is written in the constructor body, after both exist.
struct SettingsFixture {
    explicit SettingsFixture(DeviceRole role = DeviceRole::personal)
    {
        EXPECT_TRUE(DeviceRoleStore(t->keychain()).write(role));
        observer = t->defaultCenter().addObserver("veskBlockingPolicyChanged", [this](const Notification& n) {
            ++posts;
            EXPECT_EQ(n.sender, nullptr);
        });
    }

    Defaults& defaults() { return t->standardDefaults(); }
    QVariant stored(const char* key) { return defaults().value(QLatin1String(key)); }

    TestPlatform t;
    // Tests may set this after construction, since the callback below reads the member each time
    // it is called.
    bool blockingActive = true;
    RedavPreferences preferences{t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(),
                                 [this] { return blockingActive; }};
    RiskyWordSettings settings{t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(), preferences};
    int posts = 0;
    ObserverToken observer;
};

// Builds a "risky_word_block" restriction with one web item for each text. An absent isEnable or
// absent metadata differs from false or an empty map, and the tests rely on that: an absent
// isEnable still counts as enabled.
Restriction riskyRestriction(std::optional<bool> isEnable, std::optional<RestrictionMetadata> metadata,
                             const QStringList& items = {})
{
    Restriction restriction;
    restriction.id = QStringLiteral("r1");
    restriction.featureId = QStringLiteral("risky_word_block");
    restriction.isEnable = isEnable;
    restriction.metadata = std::move(metadata);
    for (const QString& value : items) {
        RestrictedItem item;
        item.id = value;
        item.type = RestrictedItemType::web;
        item.value = value;
        restriction.restrictedItems << item;
    }
    return restriction;
}

const QString highLevel = QStringLiteral("block_high_risk");
const QString mediumLevel = QStringLiteral("block_medium_risk");

} // namespace

TEST(RiskyWordSettings, UserLevelsTakeDefaultsFromTheOrganisation)
{
    struct Case {
        const char* label;
        QVariant userChoices;
        const char* orgKey; // where "risky_word_block" is stored, if anywhere
        Levels expected;
    };
    // The high level is on by default unless the organisation already has the guard under one of
    // three keys; an explicit user choice beats both. One value that is not a Boolean voids all
    // choices: {high: false, medium: "true"} reads as nothing stored, so high comes back on and
    // medium stays off.
    const Case cases[] = {
        {"nothing stored", {}, nullptr, {List::high}},
        {"organisation guard", {}, "org_enabled_guards", {}},
        {"organisation content rule", {}, "org_enabled_content_rules", {}},
        {"organisation app guard", {}, "org_blocked_apps", {}},
        {"explicit high beats the organisation", QVariantMap{{highLevel, true}}, "org_enabled_guards", {List::high}},
        {"explicit high off", QVariantMap{{highLevel, false}}, nullptr, {}},
        {"medium on", QVariantMap{{mediumLevel, true}}, nullptr, {List::high, List::medium}},
        {"a non-Boolean value voids the dictionary", QVariantMap{{highLevel, false}, {mediumLevel, "true"}}, nullptr,
         {List::high}},
        {"not a dictionary", QVariantList{true}, nullptr, {List::high}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SettingsFixture f;
        if (c.userChoices.isValid())
            f.defaults().set("user_risky_word_lists", c.userChoices);
        if (c.orgKey)
            f.defaults().set(c.orgKey, QStringList{"risky_word_block"});
        EXPECT_EQ(f.settings.userRiskyWordLevels(), c.expected);
    }
}

TEST(RiskyWordSettings, OrgLevelsIgnoreUnknownTexts)
{
    SettingsFixture f;
    EXPECT_EQ(f.settings.orgRiskyWordLevels(), Levels());
    f.defaults().set("org_risky_word_lists", QStringList{"block_medium_risk", "block_low_risk", "BLOCK_HIGH_RISK"});
    // Of the three texts only the exact "block_medium_risk" is a known level; the unknown one and
    // the one in capitals are skipped without harming the rest.
    EXPECT_EQ(f.settings.orgRiskyWordLevels(), Levels{List::medium});
    f.defaults().set("org_risky_word_lists", QVariantList{"block_high_risk", 3});
    // A number in the array is a different matter from an unknown text: it voids the whole list,
    // so the valid high level beside it is lost too.
    EXPECT_EQ(f.settings.orgRiskyWordLevels(), Levels());
}

TEST(RiskyWordSettings, ParseWordList)
{
    struct Case {
        const char* label;
        std::optional<QString> text;
        QStringList expected;
    };
    // Input that is not a JSON array of texts gives an empty list, even when just one item is
    // wrong. Accepted words are trimmed and lowered, need 3 to 200 UTF-16 units and may repeat.
    // The two long words sit on either side of the upper limit, 200 kept and 201 dropped.
    const Case cases[] = {
        {"no text", std::nullopt, {}},
        {"not JSON", "abc, def", {}},
        {"an object", R"({"w": "abc"})", {}},
        {"a non-text item", R"(["abc", 4])", {}},
        {"trimmed, lowered, short dropped, repeats kept", "[\" AbC\\t\", \"ab\", \"abc\", \"x y z\"]",
         {"abc", "abc", "x y z"}},
        {"line ends are not trimmed", R"(["abc\n"])", {"abc\n"}},
        {"length counted in UTF-16 units", QStringLiteral("[\"%1\", \"%2\"]").arg(QString(200, 'a'), QString(201, 'b')),
         {QString(200, 'a')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(RiskyWordSettings::parseWordList(c.text), c.expected);
    }
}

TEST(RiskyWordSettings, ApplyOrgRiskyWordsTurnsTheRestrictionIntoKeys)
{
    // A QSet has no fixed order, so this can be a different word from run to run, and the cases
    // below must hold for any entry of the list.
    const QString builtIn = *RiskyWords::highRiskWords().begin();
    const QString builtInMedium = *RiskyWords::mediumRiskWords().begin();
    struct Case {
        const char* label;
        QList<Restriction> restrictions;
        QStringList words;
        QStringList levels;
    };
    // In the item case custom_words gives the built-in word and "foo", as that list is not checked
    // against the built-ins. Of the seven items, "ab" is too short, the 201 letters are too long,
    // two are built-in words, "foo" is already there and "bad word" comes twice, so only one "bad
    // word" is added. A level missing from the metadata means on for high and off for medium, and
    // in the last case a disabled restriction hides the enabled one after it.
    const Case cases[] = {
        {"no metadata: high only", {riskyRestriction(std::nullopt, std::nullopt)}, {}, {highLevel}},
        {"medium on, high missing", {riskyRestriction(true, RestrictionMetadata{{mediumLevel, "true"}})}, {},
         {highLevel, mediumLevel}},
        {"only the exact text true counts",
         {riskyRestriction(true, RestrictionMetadata{{highLevel, "TRUE"}, {mediumLevel, "true"}})}, {}, {mediumLevel}},
        {"item words trimmed, lowered, sized and checked against built-ins",
         {riskyRestriction(true, RestrictionMetadata{{"custom_words", QStringLiteral("[\"%1\", \"Foo\"]").arg(builtIn)}},
                           {" \tBad Word\t ", "ab", QString(201, 'x'), builtIn, builtInMedium.toUpper(), "foo", "bad word"})},
         {builtIn, "foo", "bad word"}, {highLevel}},
        {"malformed custom_words: items still apply",
         {riskyRestriction(true, RestrictionMetadata{{"custom_words", "[\"abc\""}}, {"Evil"})}, {"evil"}, {highLevel}},
        {"disabled", {riskyRestriction(false, RestrictionMetadata{{"custom_words", "[\"abc\"]"}})}, {}, {}},
        {"no risky-word restriction", {}, {}, {}},
        {"the first risky-word restriction counts",
         {riskyRestriction(false, std::nullopt), riskyRestriction(true, std::nullopt, {"later"})}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SettingsFixture f;
        f.defaults().set("org_custom_risky_words", QStringList{"stale"}); // so that every case writes
        f.settings.applyOrgRiskyWords(c.restrictions);
        EXPECT_EQ(f.defaults().stringArray("org_custom_risky_words"), c.words);
        EXPECT_EQ(f.defaults().stringArray("org_risky_word_lists"), c.levels);
        // Words and levels are two keys but one change, so even a case that rewrites both posts
        // just once.
        EXPECT_EQ(f.posts, 1);
    }
}

TEST(RiskyWordSettings, ApplyOrgRiskyWordsWritesAndPostsOnlyOnChange)
{
    SettingsFixture f;
    const QList<Restriction> disabled{riskyRestriction(false, std::nullopt)};
    f.settings.applyOrgRiskyWords(disabled); // nothing stored reads as two empty lists: no change
    EXPECT_FALSE(f.defaults().contains("org_custom_risky_words"));
    EXPECT_EQ(f.posts, 0);

    const QList<Restriction> enabled{riskyRestriction(true, std::nullopt, {"abc"})};
    f.settings.applyOrgRiskyWords(enabled);
    // Applying the same restriction again gives the lists already stored, so only the first call
    // posts.
    f.settings.applyOrgRiskyWords(enabled);
    EXPECT_EQ(f.posts, 1);

    // Disabling clears the words and the levels together. The repeat finds both lists empty
    // already and stays silent.
    f.settings.applyOrgRiskyWords(disabled);
    f.settings.applyOrgRiskyWords(disabled);
    EXPECT_EQ(f.posts, 2);
    // Emptied lists stay as empty arrays.
    EXPECT_EQ(f.defaults().stringArray("org_custom_risky_words"), QStringList());
    EXPECT_EQ(f.defaults().stringArray("org_risky_word_lists"), QStringList());
}

TEST(RiskyWordSettings, UserLevelWrites)
{
    SettingsFixture f;
    // The text under "junk" makes the whole dictionary unreadable, and so the stored choice for
    // high is lost with it.
    f.defaults().set("user_risky_word_lists", QVariantMap{{highLevel, false}, {"junk", "text"}});
    f.settings.setUserRiskyWordLevel(List::medium, true);
    // A dictionary with a non-Boolean value is replaced by one holding only the level just written.
    EXPECT_EQ(f.stored("user_risky_word_lists"), QVariant(QVariantMap{{mediumLevel, true}}));
    f.settings.setUserRiskyWordLevel(List::high, false);
    // The dictionary now holds only Booleans, so the second write adds to it and keeps the medium
    // choice.
    EXPECT_EQ(f.stored("user_risky_word_lists"), QVariant(QVariantMap{{mediumLevel, true}, {highLevel, false}}));
    EXPECT_EQ(f.settings.userRiskyWordLevels(), Levels{List::medium});
    // Only the two setter calls post; writing the defaults directly, as the test did first, does
    // not.
    EXPECT_EQ(f.posts, 2);

    f.settings.saveUserCustomRiskyWords({"zeta", "alpha", "mid"});
    // The words are passed unsorted and stored in sorted order, which keeps the stored array the
    // same for the same set.
    EXPECT_EQ(f.defaults().stringArray("user_custom_risky_words"), QStringList({"alpha", "mid", "zeta"}));
    EXPECT_EQ(f.posts, 3);
}

TEST(RiskyWordSettings, ChildMacIgnoresTheUserOperations)
{
    SettingsFixture f(DeviceRole::familyChild);
    f.defaults().set("user_risky_word_lists", QVariantMap{{mediumLevel, true}});
    // The stored choice is the opposite of the one requested, so a write that got through would
    // show in the checks below.
    f.settings.setUserRiskyWordLevel(List::medium, false);
    f.settings.saveUserCustomRiskyWords({"abc"});
    EXPECT_FALSE(f.settings.addUserCustomRiskyWord("fresh"));
    EXPECT_EQ(f.stored("user_risky_word_lists"), QVariant(QVariantMap{{mediumLevel, true}}));
    EXPECT_FALSE(f.defaults().contains("user_custom_risky_words"));
    EXPECT_EQ(f.posts, 0);
}

TEST(RiskyWordSettings, AddUserCustomRiskyWordRefusesBadAndActiveWords)
{
    const QString builtIn = *RiskyWords::highRiskWords().begin();
    const QString core = *RiskyWords::highRiskCoreWords().begin();
    const QString medium = *RiskyWords::mediumRiskWords().begin();
    SettingsFixture f;
    // Together with the built-in high lists, these two words are already active, so adding either
    // again must be refused.
    f.defaults().set("org_custom_risky_words", QStringList{"orgword"});
    f.defaults().set("user_custom_risky_words", QStringList{"mine"});
    struct Case {
        QString text;
        bool added;
    };
    // This input is trimmed of line ends as well, unlike the items of parseWordList: " Mine\n"
    // becomes "mine", which the user already has. The medium word is accepted because no level
    // setting or guard puts the medium list in force here.
    const Case cases[] = {
        {"  ab  ", false},          // two letters after trimming
        {QString(201, 'x'), false}, // too long
        {builtIn.toUpper(), false}, {core, false}, {"orgword", false}, {" Mine\n", false},
        {"\t Abc\n", true},         // trimmed of white space and line ends, lowered
        {medium, true},             // the medium list is off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // All cases share one fixture, so an accepted word is stored and active for the cases
        // after it.
        EXPECT_EQ(f.settings.addUserCustomRiskyWord(c.text), c.added);
    }
    QStringList expected{"abc", medium, "mine"};
    // Where the medium word falls depends on which one the set handed out, so the expected order
    // is computed and not written down.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(f.defaults().stringArray("user_custom_risky_words"), expected);
    // Two of the eight texts were accepted, and each posted once; a refusal posts nothing.
    EXPECT_EQ(f.posts, 2);
}

TEST(RiskyWordSettings, ActiveWordsFollowTheLevelsAndCustomWords)
{
    const QString medium = *RiskyWords::mediumRiskWords().begin();
    struct Case {
        const char* label;
        QStringList orgLevels;
        bool orgGuard;
        bool userGuard;
        bool blockingActive;
        bool userMedium;
        bool mediumActive;
    };
    // The organisation's medium level counts by itself. The user's medium choice counts only while
    // the guard is on, through the organisation or through the user's own switch. That switch
    // needs active blocking: in the last case the guard is stored, yet medium stays out because
    // blockingActive is false.
    const Case cases[] = {
        {"medium off everywhere", {highLevel}, false, true, true, false, false},
        {"organisation's medium level", {mediumLevel}, false, false, true, false, true},
        {"user's medium without the guard", {}, false, false, true, true, false},
        {"user's medium with the organisation's guard", {}, true, false, true, true, true},
        {"user's medium with the user's guard", {}, false, true, true, true, true},
        {"user's guard while blocking is not active", {}, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SettingsFixture f;
        f.blockingActive = c.blockingActive;
        f.defaults().set("org_risky_word_lists", c.orgLevels);
        f.defaults().set("org_custom_risky_words", QStringList{"orgword"});
        f.defaults().set("user_custom_risky_words", QStringList{"userword"});
        if (c.orgGuard)
            f.defaults().set("org_enabled_guards", QStringList{"risky_word_block"});
        if (c.userGuard)
            f.defaults().set("user_enabled_guards", QStringList{"risky_word_block"});
        // The choice is stored even when it is false, so each case has a readable dictionary.
        f.defaults().set("user_risky_word_lists", QVariantMap{{mediumLevel, c.userMedium}});

        const QSet<QString> words = RiskyWords::activeWords(f.settings);
        EXPECT_TRUE(words.contains(RiskyWords::highRiskCoreWords()));
        // The high lists and both custom lists are expected in every case, including the third,
        // where the organisation has no level and neither guard is on. Only the medium list
        // varies.
        EXPECT_TRUE(words.contains(RiskyWords::highRiskWords()));
        EXPECT_TRUE(words.contains("orgword"));
        EXPECT_TRUE(words.contains("userword"));
        EXPECT_EQ(words.contains(medium), c.mediumActive);
    }
}

TEST(RiskyWordSettings, SharedActiveWords)
{
    SettingsFixture f;
    f.defaults().set("user_custom_risky_words", QStringList{"userword"});
    // The shared pointer belongs to the whole process, so the fallback below can be tested only if
    // no earlier test left one installed.
    ASSERT_EQ(RiskyWordSettings::shared(), nullptr);
    QSet<QString> builtIn = RiskyWords::highRiskCoreWords();
    builtIn.unite(RiskyWords::highRiskWords());
    // With no shared settings the result is the two high lists alone. The stored "userword" is out
    // of reach.
    EXPECT_EQ(RiskyWords::activeWords(), builtIn);
    RiskyWordSettings::setShared(&f.settings);
    EXPECT_TRUE(RiskyWords::activeWords().contains("userword"));
    // The pointer refers to a member of the local fixture and would dangle once this test returns.
    // The check above is an EXPECT, so this line is reached even if that check fails.
    RiskyWordSettings::setShared(nullptr);
}
