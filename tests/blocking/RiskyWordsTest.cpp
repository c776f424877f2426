/*
 * Checks the built-in risky-word lists and the whole-word search that runs over them. The lists
 * are held to fixed counts and entry rules, so an accidental edit shows up as a changed number.
 * The search exists in two forms, the function riskyWordIn and the prebuilt Matcher, and the tests
 * run both on the same texts so that they cannot drift apart. containsWholeWord and characters are
 * then tested directly at the edges of a text.
 */
#include "blocking/RiskyWords.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

using RiskyWords::List;

TEST(RiskyWords, LevelsHaveExactRawValues)
{
    EXPECT_EQ(RiskyWords::rawValue(List::high), "block_high_risk");
    EXPECT_EQ(RiskyWords::rawValue(List::medium), "block_medium_risk");
    for (List level : RiskyWords::allCases())
        EXPECT_EQ(RiskyWords::fromRawValue(RiskyWords::rawValue(level)), level);
    EXPECT_EQ(RiskyWords::fromRawValue("Block_High_Risk"), std::nullopt);
    EXPECT_EQ(RiskyWords::fromRawValue("high"), std::nullopt);
}

namespace {

// The values 0, 1 and 2 index the scripts array of the shape test, so the order here must match
// the checks there.
enum class Script { latin, bengali, arabic };

// The expected counts of one list. The three script counts add up to the total, as in 15 + 3 + 4 =
// 22 for the core list, while phrases and hyphenated words are counted independently of script. An
// edit to a list therefore usually means changing several numbers.
struct ListShape {
    const char* name;
    const QSet<QString>& words;
    int total;
    int phrases;
    int hyphenated;
    int latin;
    int bengali;
    int arabic;
};

// The first Bengali (U+0980 to U+09FF) or Arabic (U+0600 to U+06FF) character decides. Latin is
// what remains, so it really means neither of the two, and a phrase of mixed scripts is not
// counted as Latin.
Script scriptOf(const QString& word)
{
    for (QChar c : word) {
        if (c.unicode() >= 0x0980 && c.unicode() <= 0x09FF)
            return Script::bengali;
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return Script::arabic;
    }
    return Script::latin;
}

} // namespace

TEST(RiskyWords, BuiltInListsKeepTheirEntryRulesAndShapes)
{
    const ListShape shapes[] = {
        {"core", RiskyWords::highRiskCoreWords(), 22, 5, 0, 15, 3, 4},
        {"high", RiskyWords::highRiskWords(), 543, 321, 17, 315, 177, 51},
        {"medium", RiskyWords::mediumRiskWords(), 82, 17, 0, 55, 7, 20},
    };
    // One or two words of anything but blanks, separated by exactly one blank.
    const QRegularExpression entryForm(QStringLiteral("^\\S+( \\S+)?$"));
    for (const ListShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        int phrases = 0, hyphenated = 0, scripts[3] = {0, 0, 0};
        for (const QString& word : shape.words) {
            EXPECT_EQ(word, word.toLower()) << word.toStdString();
            EXPECT_EQ(word, word.trimmed()) << word.toStdString();
            EXPECT_TRUE(entryForm.match(word).hasMatch()) << word.toStdString();
            // Sizes are in UTF-16 units. The lower bound of 3 fits the search, which does not
            // examine a text of two units.
            EXPECT_GE(word.size(), 3) << word.toStdString();
            EXPECT_LE(word.size(), 16) << word.toStdString();
            // A bool adds 0 or 1. The form checked above allows one blank at most, so this counts
            // entries of two words.
            phrases += word.contains(QLatin1Char(' '));
            hyphenated += word.contains(QLatin1Char('-'));
            ++scripts[static_cast<int>(scriptOf(word))];
        }
        EXPECT_EQ(shape.words.size(), shape.total);
        EXPECT_EQ(phrases, shape.phrases);
        EXPECT_EQ(hyphenated, shape.hyphenated);
        EXPECT_EQ(scripts[0], shape.latin);
        EXPECT_EQ(scripts[1], shape.bengali);
        EXPECT_EQ(scripts[2], shape.arabic);
    }
    // The three lists share no entry, so their totals can be added without counting a word twice.
    EXPECT_FALSE(RiskyWords::highRiskCoreWords().intersects(RiskyWords::highRiskWords()));
    EXPECT_FALSE(RiskyWords::highRiskCoreWords().intersects(RiskyWords::mediumRiskWords()));
    EXPECT_FALSE(RiskyWords::highRiskWords().intersects(RiskyWords::mediumRiskWords()));
    // Built once: every call hands out the same set.
    EXPECT_EQ(&RiskyWords::highRiskWords(), &RiskyWords::highRiskWords());
}

TEST(RiskyWords, RiskyWordInMatchesWholeWordsOnly)
{
    // 1991 letters and the 10 units of " porn word" make 2001, one more than the limit of 2000
    // that most cases use.
    const QString longText = QString(1991, QLatin1Char('a')) + QStringLiteral(" porn word"); // 2001 units
    struct Case {
        const char* label;
        QString text;
        QSet<QString> words;
        qsizetype longest;
        std::optional<QString> expected;
    };
    // A match needs a character that is no letter or digit, or the end of the text, on both sides.
    // A combining mark or vowel sign belongs to the letter before it, so "porn" followed by U+0301
    // is a different word. Case is ignored in text and set, but the result has the set's spelling:
    // "Porn" is returned for "some porn". Blanks in a phrase must match exactly.
    const Case cases[] = {
        {"before an exclamation mark", "you saw porn!", {"porn"}, 2000, "porn"},
        {"a longer word with that start", "pornstars only", {"porn"}, 2000, std::nullopt},
        {"a digit before the word", "1porn", {"porn"}, 2000, std::nullopt},
        {"punctuation around the word", "(porn)", {"porn"}, 2000, "porn"},
        {"capitals in the text", "PORN here", {"porn"}, 2000, "porn"},
        {"capitals in the set: reported as held", "some porn", {"Porn"}, 2000, "Porn"},
        {"phrase with one blank", "watch porno video now", {"porno video"}, 2000, "porno video"},
        {"phrase with two blanks", "watch porno  video now", {"porno video"}, 2000, std::nullopt},
        {"whole text is the word", "abc", {"abc"}, 2000, "abc"},
        {"two-unit text never examined", "ab", {"ab"}, 2000, std::nullopt},
        {"text above the limit", longText, {"porn"}, 2000, std::nullopt},
        {"same text under a larger limit", longText, {"porn"}, 4000, "porn"},
        {"combining mark after the last letter", QStringLiteral("porn\u0301 site"), {"porn"}, 2000, std::nullopt},
        {"Bengali vowel sign joins the last letter", "পর্নোগ্রাফি", {"পর্ন"}, 2000, std::nullopt},
        {"Bengali word on its own", "এটা পর্ন ভিডিও", {"পর্ন"}, 2000, "পর্ন"},
        {"Arabic word between blanks", "شاهد سكس الآن", {"سكس"}, 2000, "سكس"},
        {"Arabic letter follows", "سكسي", {"سكس"}, 2000, std::nullopt},
        {"no word of the set", "hello there", {"porn", "xxx"}, 2000, std::nullopt},
        {"empty word in the set", "hello there", {""}, 2000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(RiskyWords::riskyWordIn(c.text, c.words, c.longest), c.expected);
        EXPECT_EQ(RiskyWords::Matcher(c.words).find(c.text, c.longest), c.expected);
    }
}

// The matcher built once for many texts answers as riskyWordIn does, on texts made of every built-in
// word in turn set among letters, digits, marks, capitals and other scripts, and on near misses.
TEST(RiskyWords, MatcherAgreesWithRiskyWordIn)
{
    QSet<QString> words = RiskyWords::highRiskCoreWords();
    words.unite(RiskyWords::highRiskWords());
    words.unite(RiskyWords::mediumRiskWords());
    // The built-in entries are all lower case, so these add capitals, a one-letter word and İ,
    // whose full lower-case form in Unicode is two code points. Lowering can therefore change the
    // length of a text.
    words.unite({QStringLiteral("X"), QStringLiteral("İstanbul"), QStringLiteral("Mixed Case")});
    const RiskyWords::Matcher matcher(words);

    const QStringList befores{"", " ", "a", "1", "(", "́", "ক", "ا ", "İ", "😀"};
    const QStringList afters{"", ".", "s", "9", " ok", "́", "ি", "-", "😀"};
    int found = 0, texts = 0;
    const auto check = [&](const QString& text) {
        ++texts;
        const std::optional<QString> expected = RiskyWords::riskyWordIn(text, words, 2000);
        const std::optional<QString> got = matcher.find(text, 2000);
        // Only found or not found is compared, because a text may contain several words of the set
        // and the two forms may report different ones. The reported word is then checked by itself
        // with riskyWordIn. ASSERT leaves only this lambda, so the remaining texts are still
        // checked.
        ASSERT_EQ(got.has_value(), expected.has_value()) << text.toStdString();
        if (got) {
            ++found;
            EXPECT_TRUE(words.contains(*got)) << text.toStdString();
            EXPECT_EQ(RiskyWords::riskyWordIn(text, {*got}, 2000), got) << text.toStdString();
        }
    };
    int i = 0;
    for (const QString& word : std::as_const(words)) {
        const QString before = befores[i % befores.size()];
        // The first index moves with each word and the second after every ten, so all 90 pairs of
        // surroundings come up over the roughly 650 words. Word 25, for example, gets entry 5
        // before it and entry 2 after it.
        const QString after = afters[(i / befores.size()) % afters.size()];
        ++i;
        check(QStringLiteral("some text ") + before + word + after + QStringLiteral(" more"));
        check(before + word.toUpper() + after);
        // The word without its last unit is a near miss, though it may still contain another
        // entry.
        check(word.left(word.size() - 1));
        check(QStringLiteral("pre") + word + QStringLiteral(" ") + word.mid(1));
    }
    for (const char* text : {"Nothing to see here.", "classic assessment in sussex", "xX", "X marks the spot",
                             "İSTANBUL by night", "a mixed  case", "ab"})
        check(QString::fromUtf8(text));
    // Guards against a one-sided comparison: if nearly no text matched, or all did, agreement
    // between the two forms would prove little.
    EXPECT_GT(found, texts / 4);
    EXPECT_LT(found, texts);
}

TEST(RiskyWords, ContainsWholeWordEdges)
{
    // Both arguments are split into user-perceived characters first, since containsWholeWord
    // compares those and not UTF-16 units.
    const auto chars = [](const char* s) { return RiskyWords::characters(QString::fromUtf8(s)); };
    struct Case {
        const char* text;
        const char* word;
        bool expected;
    };
    const Case cases[] = {
        {"abc", "", false},          // empty word
        {"ab", "abc", false},        // word longer than the text
        {"abc def", "def", true},    // at the end
        {"abc def", "abc", true},    // at the start
        {"abcdef abc", "abc", true}, // the first place fails, a later one counts
        {"abc_def", "abc", true},    // an underscore is neither letter nor number
        {"abc2", "abc", false},      // a number follows
        {"éabc", "abc", false},      // a non-Latin letter precedes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.word);
        EXPECT_EQ(RiskyWords::containsWholeWord(chars(c.text), chars(c.word)), c.expected);
    }
    // User-perceived characters: a letter with its combining mark is one character.
    EXPECT_EQ(RiskyWords::characters(QStringLiteral("e\u0301x")).size(), 2);
}
