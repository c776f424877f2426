#pragma once

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class RiskyWordSettings;

// The risky-word vocabulary and its matching rule: the built-in word lists, the set of words in force
// and how a text is searched for one of them. The risky-word guard (chat applications), the browser
// watcher (web pages) and the risky-word settings (refusing a custom word that is already active) share
// it. The settings that choose the words live in RiskyWordSettings.
//
// What the risky-word guard calls:
//   - RiskyWords::guardId: the guard's switch among the guards in force (OrgPolicy::orgEnabledGuards
//     together with RedavPreferences::enabledGuards).
//   - RiskyWords::activeWords(settings) (or activeWords() for the process-wide settings) once per check,
//     before walking the focused window.
//   - RiskyWords::riskyWordIn(text, words, longestText) on each element's "AXValue" and
//     "AXDescription" text during its walk over the accessibility tree (the walk itself, with its budget
//     and depth, is the guard's own), with longestText 2000 (web pages: 200).
//
// Everything here is pure or reads the defaults afresh; GUI thread, like the settings.
namespace RiskyWords {

// The guard's switch, as organisation and user guard lists name it.
inline constexpr const char* guardId = "risky_word_block";

// The risky-word levels, in this order. The raw value names the level in every defaults value and
// restriction: "block_high_risk", "block_medium_risk".
enum class List { high, medium };

QString rawValue(List level);
// Exact, case-sensitive; any other text gives nothing.
std::optional<List> fromRawValue(const QString& raw);
constexpr std::array<List, 2> allCases() { return {List::high, List::medium}; }

inline size_t qHash(List level, size_t seed = 0) noexcept { return ::qHash(static_cast<int>(level), seed); }

// The built-in lists, each built once on first use. Every entry is lower case, trimmed, one or two
// words separated by one blank and 3 to 16 UTF-16 units long; no entry is in two lists. The first two
// are always active; the medium list only with the medium level.
const QSet<QString>& highRiskCoreWords();
const QSet<QString>& highRiskWords();
const QSet<QString>& mediumRiskWords();

// The words in force now: both high-risk lists, the organisation's and the user's custom words, and the
// medium list when the organisation's levels hold medium, or when the risky-word guard is in force and
// the user's levels hold medium.
QSet<QString> activeWords(const RiskyWordSettings& settings);
// The same for RiskyWordSettings::shared(); until the composition root installs one, only the two
// always-active built-in lists.
QSet<QString> activeWords();

// The first word of `words` (as the set holds it) that occurs as a whole word in `text`, both compared
// in lower case and by user-perceived characters. Texts of 2 UTF-16 units or fewer, or longer than
// `longestText`, are not examined. When several words occur, which one is reported is not defined.
std::optional<QString> riskyWordIn(const QString& text, const QSet<QString>& words, qsizetype longestText);

// The words of one set, indexed by their first two code units in lower case, so that a text is searched
// in one pass over it rather than once for every word: made once before a walk over many texts. find
// answers as riskyWordIn does for the same words (which word, when several occur, is not defined).
class Matcher {
public:
    explicit Matcher(const QSet<QString>& words);
    std::optional<QString> find(const QString& text, qsizetype longestText) const;

private:
    struct Word {
        QString lowered;
        QString asHeld;
    };
    static quint32 openingOf(QChar first, QChar second) { return (quint32(first.unicode()) << 16) | second.unicode(); }

    QHash<quint32, QList<Word>> m_byOpening;
    // A quick first test of a text position: bit (opening mod 2^16) is set when some word may open there.
    std::vector<bool> m_mayOpen;
    // Words one code unit long in lower case.
    QList<Word> m_single;
};

// `text` split into user-perceived characters (grapheme clusters).
QStringList characters(const QString& text);

// True when `word` occurs in `text` (both lists of characters) at a position where the character before
// it, if any, and the character after it, if any, are neither a letter nor a number. An empty word, or
// one longer than the text, never occurs.
bool containsWholeWord(const QStringList& text, const QStringList& word);

} // namespace RiskyWords
