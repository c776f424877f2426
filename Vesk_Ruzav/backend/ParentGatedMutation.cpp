#include "backend/ParentGatedMutation.h"

#include <QStringMatcher>

#include <array>

bool isParentGatedMutation(const QString& query)
{
    // Every gated name follows "mutation ": look for that keyword once and test the names only where it
    // stands, rather than scanning the whole document once per name. Runs on every request.
    static constexpr QStringView keywordText = u"mutation ";
    static const QStringMatcher keyword(keywordText);
    static constexpr std::array<QStringView, 4> gated{
        u"AddRestriction",
        u"UpdateRestriction",
        u"RemoveRestriction",
        u"DeleteDevice",
    };
    const QStringView text(query);
    for (qsizetype at = keyword.indexIn(text); at >= 0; at = keyword.indexIn(text, at + 1)) {
        const QStringView rest = text.sliced(at + keywordText.size());
        for (QStringView name : gated) {
            if (rest.startsWith(name))
                return true;
        }
    }
    return false;
}
