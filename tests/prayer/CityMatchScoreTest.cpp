#include "prayer/CityMatchScore.h"

#include <gtest/gtest.h>

namespace {

struct ScoreCase {
    const char* query;
    const char* candidate;
    float score;
};

class CityMatchScoreTable : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(CityMatchScoreTable, ScoresAsTheTableSays)
{
    const ScoreCase& c = GetParam();
    EXPECT_NEAR(cityMatchScore(QString::fromUtf8(c.query), QString::fromUtf8(c.candidate)), c.score, 0.0005f)
        << c.query << " / " << c.candidate;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CityMatchScoreTable,
    ::testing::Values(
        // Case is ignored and containment wins.
        ScoreCase{"lahore", "Lahore", 1.0f}, ScoreCase{"york", "New York", 1.0f},
        // The word "york": four matches, two mismatched pairs, one letter of common prefix.
        ScoreCase{"yrok", "New York", 0.925f},
        // The whole name beats the best word.
        ScoreCase{"kuala lumpor", "Kuala Lumpur", 0.96667f}, ScoreCase{"mecca", "Makkah", 0.62f},
        // An accented letter is another character.
        ScoreCase{"sao paulo", "São Paulo", 0.93333f},
        // The prefix bonus counts four characters at most.
        ScoreCase{"abcdefgh", "abcdefgx", 0.95f},
        // One character not contained in a name of one character.
        ScoreCase{"a", "b", 0.0f},
        // Lower-casing beyond ASCII: a Greek name in capitals.
        ScoreCase{"σοφία", "ΣΟΦΊΑ", 1.0f},
        // Canonical equivalence: a decomposed é is the composed one.
        ScoreCase{"e\xcc\x81vora", "Évora", 1.0f}, ScoreCase{"évora", "E\xcc\x81vora", 1.0f}));

TEST(CityMatchScoreTest, ASeparatorOnlyNameIsScoredOnTheWholeNameAlone)
{
    EXPECT_TRUE(cityMatchWords(QStringLiteral("-")).isEmpty());
    EXPECT_TRUE(cityMatchWords(QStringLiteral(" ,( ) - ")).isEmpty());
    EXPECT_FLOAT_EQ(cityMatchScore(QStringLiteral("ab"), QStringLiteral("-")),
                    jaroWinklerSimilarity(QStringLiteral("ab"), QStringLiteral("-")));
    EXPECT_FLOAT_EQ(cityMatchScore(QStringLiteral("x-"), QStringLiteral("-")),
                    jaroWinklerSimilarity(QStringLiteral("x-"), QStringLiteral("-")));
}

TEST(CityMatchScoreTest, WordsAreCutAtEverySeparatorWithoutEmptyPieces)
{
    EXPECT_EQ(cityMatchWords(QStringLiteral("  Saint-Denis (Réunion),,x ")),
              (QStringList{QStringLiteral("Saint"), QStringLiteral("Denis"), QStringLiteral("Réunion"),
                           QStringLiteral("x")}));
}

TEST(CityMatchScoreTest, JaroCountsGraphemeClustersNotCodeUnits)
{
    // A flag is one character of two surrogate pairs: a one-character name against another flag.
    EXPECT_FLOAT_EQ(jaroSimilarity(QString::fromUtf8("🇵🇰"), QString::fromUtf8("🇸🇦")), 0.0f);
    EXPECT_FLOAT_EQ(jaroSimilarity(QString::fromUtf8("🇵🇰"), QString::fromUtf8("🇵🇰")), 1.0f);
    // Equal strings score 1 even when empty; a longer of one character scores 0.
    EXPECT_FLOAT_EQ(jaroSimilarity(QString(), QString()), 1.0f);
    EXPECT_FLOAT_EQ(jaroSimilarity(QStringLiteral("a"), QString()), 0.0f);
    EXPECT_NEAR(jaroSimilarity(QStringLiteral("abcdefgh"), QStringLiteral("abcdefgx")), 0.91667f, 0.0001f);
}

} // namespace
