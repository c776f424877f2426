#include "CityMatchScore.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

using Characters = QList<QString>;

// The user-visible characters of a text: grapheme clusters of its canonical composition, so that two
// canonically equivalent characters compare equal.
Characters characters(const QString& text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    Characters out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, composed);
    qsizetype start = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        if (next > start)
            out.append(composed.mid(start, next - start));
        start = next;
    }
    return out;
}

bool contains(const Characters& haystack, const Characters& needle)
{
    if (needle.isEmpty())
        return true;
    if (needle.size() > haystack.size())
        return false;
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

bool isSeparator(const QString& character)
{
    static const QString separators = QStringLiteral(" -,()");
    return character.size() == 1 && separators.contains(character.at(0));
}

QList<Characters> words(const Characters& name)
{
    QList<Characters> out;
    Characters current;
    for (const QString& character : name) {
        if (isSeparator(character)) {
            if (!current.isEmpty())
                out.append(std::move(current));
            current.clear();
        } else {
            current.append(character);
        }
    }
    if (!current.isEmpty())
        out.append(std::move(current));
    return out;
}

float jaro(const Characters& a, const Characters& b)
{
    if (a == b)
        return 1.0f;
    const qsizetype la = a.size();
    const qsizetype lb = b.size();
    if (std::max(la, lb) <= 1)
        return 0.0f;
    const qsizetype window = std::max(la, lb) / 2 - 1;
    QList<bool> matchedA(la, false);
    QList<bool> matchedB(lb, false);
    qsizetype m = 0;
    for (qsizetype i = 0; i < la; ++i) {
        const qsizetype from = std::max<qsizetype>(0, i - window);
        const qsizetype to = std::min(lb, i + window + 1);
        for (qsizetype k = from; k < to; ++k) {
            if (!matchedB[k] && b[k] == a[i]) {
                matchedA[i] = true;
                matchedB[k] = true;
                ++m;
                break;
            }
        }
    }
    if (m == 0)
        return 0.0f;
    qsizetype t = 0;
    qsizetype k = 0;
    for (qsizetype i = 0; i < la; ++i) {
        if (!matchedA[i])
            continue;
        while (!matchedB[k])
            ++k;
        if (a[i] != b[k])
            ++t;
        ++k;
    }
    const float mf = float(m);
    return ((mf - 0.5f * float(t)) / mf + mf / float(la) + mf / float(lb)) / 3.0f;
}

float jaroWinkler(const Characters& a, const Characters& b)
{
    const float j = jaro(a, b);
    const qsizetype limit = std::min<qsizetype>({4, a.size(), b.size()});
    qsizetype l = 0;
    while (l < limit && a[l] == b[l])
        ++l;
    return j + 0.1f * float(l) * (1.0f - j);
}

} // namespace

float cityMatchScore(const QString& query, const QString& candidate)
{
    const Characters q = characters(query.toLower());
    const Characters c = characters(candidate.toLower());
    if (contains(c, q))
        return 1.0f;
    float wordScore = 0.0f;
    for (const Characters& word : words(c))
        wordScore = std::max(wordScore, jaroWinkler(q, word));
    return std::max(jaroWinkler(q, c), wordScore);
}

float jaroWinklerSimilarity(const QString& a, const QString& b)
{
    return jaroWinkler(characters(a), characters(b));
}

float jaroSimilarity(const QString& a, const QString& b)
{
    return jaro(characters(a), characters(b));
}

QStringList cityMatchWords(const QString& name)
{
    QStringList out;
    for (const Characters& word : words(characters(name)))
        out.append(word.join(QString()));
    return out;
}
