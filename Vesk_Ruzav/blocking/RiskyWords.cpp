/*
 * Assembles the set of active words from the built-in lists and the settings, and searches texts
 * for them as whole words. Two searches share one rule: riskyWordIn tries each word against the
 * text, while Matcher walks the text once using an index of word openings. Both lower the text,
 * look for matching code units first, and only then split into grapheme clusters and let
 * containsWholeWord decide. The cheap test can only rule words out, so the final answer rests on
 * the cluster comparison.
 */
#include "blocking/RiskyWords.h"

#include "blocking/RiskyWordSettings.h"

#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// The letter-or-number test of one user-perceived character goes by its first code point.
bool isLetterOrNumber(const QString& character)
{
    if (character.isEmpty())
        return false;
    char32_t first = character.at(0).unicode();
    // A letter outside the basic plane takes two code units; testing the high surrogate alone
    // would not recognise it as a letter. Combining marks after the first code point do not affect
    // the answer.
    if (character.at(0).isHighSurrogate() && character.size() > 1 && character.at(1).isLowSurrogate())
        first = QChar::surrogateToUcs4(character.at(0), character.at(1));
    return QChar::isLetterOrNumber(first);
}

} // namespace

QString RiskyWords::rawValue(List level)
{
    switch (level) {
    case List::high:
        return QStringLiteral("block_high_risk");
    case List::medium:
        return QStringLiteral("block_medium_risk");
    }
    // Reached only for a value outside the enumeration; the switch has no default, so compilers
    // can warn when a new level is not handled.
    return {};
}

std::optional<RiskyWords::List> RiskyWords::fromRawValue(const QString& raw)
{
    // Searching through rawValue keeps the two directions in step: a level added to allCases and
    // rawValue is recognised here without further change.
    for (List level : allCases()) {
        if (rawValue(level) == raw)
            return level;
    }
    return std::nullopt;
}

QSet<QString> RiskyWords::activeWords(const RiskyWordSettings& settings)
{
    QSet<QString> words = highRiskCoreWords();
    words.unite(highRiskWords());
    for (const QString& word : settings.orgCustomWords())
        words.insert(word);
    for (const QString& word : settings.userCustomWords())
        words.insert(word);
    // The high level only decides what the screens show: its lists are matched whatever it says.
    if (settings.orgRiskyWordLevels().contains(List::medium)
        || (settings.guardInForce() && settings.userRiskyWordLevels().contains(List::medium)))
        words.unite(mediumRiskWords());
    return words;
}

QSet<QString> RiskyWords::activeWords()
{
    if (const RiskyWordSettings* settings = RiskyWordSettings::shared())
        return activeWords(*settings);
    QSet<QString> words = highRiskCoreWords();
    words.unite(highRiskWords());
    return words;
}

std::optional<QString> RiskyWords::riskyWordIn(const QString& text, const QSet<QString>& words, qsizetype longestText)
{
    if (text.size() <= 2 || text.size() > longestText)
        return std::nullopt;
    const QString lowered = text.toLower();
    std::optional<QStringList> textCharacters; // split only once some word occurs at all
    for (const QString& word : words) {
        // The lowered form is used for comparing, but the word is returned as the set holds it.
        const QString loweredWord = word.isLower() ? word : word.toLower();
        // Matching characters are matching code units, so a word whose code units do not occur cannot match;
        // this keeps the grapheme split off the common path of a guard scanning thousands of elements.
        if (loweredWord.isEmpty() || !lowered.contains(loweredWord))
            continue;
        if (!textCharacters)
            textCharacters = characters(lowered);
        // Occurring as a substring is not enough: "art" is found inside "party" by the test above,
        // then refused here because the letter "p" stands before it.
        if (containsWholeWord(*textCharacters, characters(loweredWord)))
            return word;
    }
    return std::nullopt;
}

RiskyWords::Matcher::Matcher(const QSet<QString>& words)
    : m_mayOpen(1 << 16, false)
{
    for (const QString& word : words) {
        Word entry{word.isLower() ? word : word.toLower(), word};
        if (entry.lowered.isEmpty())
            continue;
        // A word of one unit has no second unit to index, and reading at(1) would run past its
        // end, so such words are kept apart.
        if (entry.lowered.size() == 1) {
            m_single << std::move(entry);
            continue;
        }
        const quint32 opening = openingOf(entry.lowered.at(0), entry.lowered.at(1));
        // The low 16 bits are the second code unit alone. For "cat" the opening is 0x00630061 and
        // the flag set is 0x0061, which every word with "a" as its second unit shares.
        m_mayOpen[opening & 0xFFFF] = true;
        // The opening is computed before this line because the entry's text is moved away here.
        m_byOpening[opening] << std::move(entry);
    }
}

std::optional<QString> RiskyWords::Matcher::find(const QString& text, qsizetype longestText) const
{
    if (text.size() <= 2 || text.size() > longestText)
        return std::nullopt;
    const QString lowered = text.toLower();
    // As riskyWordIn: the grapheme split only for a word whose code units occur; each word judged once.
    std::optional<QStringList> textCharacters;
    std::vector<const Word*> judged;
    const auto occursWhole = [&](const Word& word) {
        // Words are told apart by address, which is stable because find changes neither list. A
        // word seen before can be skipped: containsWholeWord already examined the entire text, and
        // a success would have ended the search.
        if (std::find(judged.cbegin(), judged.cend(), &word) != judged.cend())
            return false;
        judged.push_back(&word);
        if (!textCharacters)
            textCharacters = characters(lowered);
        return containsWholeWord(*textCharacters, characters(word.lowered));
    };
    for (const Word& word : m_single) {
        if (lowered.contains(word.lowered) && occursWhole(word))
            return word.asHeld;
    }
    const QStringView view(lowered);
    // The last unit alone cannot open a word of two units, and stopping before it keeps view[i +
    // 1] in range.
    for (qsizetype i = 0; i + 1 < view.size(); ++i) {
        const quint32 opening = openingOf(view[i], view[i + 1]);
        if (!m_mayOpen[opening & 0xFFFF])
            continue;
        // A set flag may come from a word with a different first unit, so the full opening is
        // looked up to confirm it.
        const auto candidates = m_byOpening.constFind(opening);
        if (candidates == m_byOpening.cend())
            continue;
        // The first two units are equal by the index; the rest compared in place.
        const QChar* at = view.data() + i;
        const qsizetype left = view.size() - i;
        for (const Word& word : *candidates) {
            const qsizetype length = word.lowered.size();
            // Without this test the comparison below could read past the end of the text.
            if (length > left)
                continue;
            const QChar* units = word.lowered.constData();
            qsizetype k = 2;
            while (k < length && units[k] == at[k])
                ++k;
            // In "a cat", "cat" opens at i = 2 with 3 units left; k runs from 2 to 3, equals the
            // length, and the whole-word check then accepts it.
            if (k == length && occursWhole(word))
                return word.asHeld;
        }
    }
    return std::nullopt;
}

QStringList RiskyWords::characters(const QString& text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder starts at 0 and each step ends one cluster. An "e" followed by a combining acute
    // is one character, so "cafe" does not match that spelling of "café" although its code units
    // occur.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            result << text.mid(start, end - start);
        start = end;
    }
    return result;
}

bool RiskyWords::containsWholeWord(const QStringList& text, const QStringList& word)
{
    const qsizetype length = word.size();
    // Besides settling the empty case, this ensures that at least one start position fits in the
    // loop below.
    if (length == 0 || length > text.size())
        return false;
    for (qsizetype start = 0; start + length <= text.size(); ++start) {
        // The neighbours are tested before the characters are compared. Punctuation, blanks and
        // the ends of the text count as boundaries: "art" is found in "art-work" but not in
        // "art1". A refused position does not end the search, since a later one may still match.
        if (start > 0 && isLetterOrNumber(text.at(start - 1)))
            continue;
        const qsizetype end = start + length;
        if (end < text.size() && isLetterOrNumber(text.at(end)))
            continue;
        bool equal = true;
        for (qsizetype i = 0; i < length && equal; ++i)
            equal = text.at(start + i) == word.at(i);
        if (equal)
            return true;
    }
    return false;
}
