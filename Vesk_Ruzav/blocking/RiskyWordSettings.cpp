/*
 * Reads and writes the defaults that decide which risky words are matched, with nothing cached
 * between calls. Restrictions enter through applyOrgRiskyWords, which reduces them to one word
 * list and one level list and writes only on a difference. The user operations check the device
 * role first, then write their own keys. Each write comes before the policy notification, so an
 * observer that reads back at once finds the new values. RiskyWords::activeWords combines what the
 * readers return, and addUserCustomRiskyWord calls it in turn to refuse a word already in force.
 */
#include "blocking/RiskyWordSettings.h"

#include "backend/Restriction.h"
#include "blocking/BlockingPolicyChanged.h"
#include "blocking/OrgPolicy.h"
#include "blocking/RedavPreferences.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

constexpr qsizetype shortestWord = 3;
constexpr qsizetype longestWord = 200;

RiskyWordSettings* sharedSettings = nullptr;

// A tab is a control character in Unicode, not a space separator, so it needs its own test. Line
// feeds are control characters too and fail both tests, while a no-break space passes the second.
bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Trims blanks and tabs from both ends; line ends stay.
QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // On a text of blanks alone start reaches end, the second loop does not run and the result is
    // empty.
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool hasWordLength(const QString& word)
{
    // Both bounds are inclusive and count UTF-16 units: one emoji outside the basic plane is 2
    // units and fails, two of them are 4 and pass.
    return word.size() >= shortestWord && word.size() <= longestWord;
}

// The user's explicit level choices; nothing when the key is missing or any value is not a Boolean.
QVariantMap userLevelChoices(const platform::Defaults& defaults)
{
    const std::optional<QVariantMap> stored = defaults.dictionary(QLatin1String(RiskyWordSettings::userListsKey));
    if (!stored)
        return {};
    // One value of another type discards the whole map, so the next setUserRiskyWordLevel starts
    // from an empty map and overwrites what was stored.
    for (const QVariant& value : *stored) {
        if (value.typeId() != QMetaType::Bool)
            return {};
    }
    return *stored;
}

} // namespace

RiskyWordSettings::RiskyWordSettings(platform::Defaults& standardDefaults, DeviceRoleStore roleStore,
                                     platform::NotificationCenter& defaultCenter, const RedavPreferences& preferences)
    : m_defaults(standardDefaults)
    , m_roleStore(roleStore)
    , m_defaultCenter(defaultCenter)
    , m_preferences(preferences)
{
}

RiskyWordSettings* RiskyWordSettings::shared()
{
    return sharedSettings;
}

// Only the pointer is kept, without ownership: the instance must stay alive while it is installed
// here, or be replaced by null first.
void RiskyWordSettings::setShared(RiskyWordSettings* settings)
{
    sharedSettings = settings;
}

QSet<RiskyWords::List> RiskyWordSettings::orgRiskyWordLevels() const
{
    QSet<RiskyWords::List> levels;
    // Going through the set and fromRawValue drops repeated and unknown texts, so neither can
    // disturb the levels.
    for (const QString& text : storedSet(OrgPolicy::riskyWordListsKey)) {
        if (const std::optional<RiskyWords::List> level = RiskyWords::fromRawValue(text))
            levels.insert(*level);
    }
    return levels;
}

QSet<RiskyWords::List> RiskyWordSettings::userRiskyWordLevels() const
{
    const QVariantMap choices = userLevelChoices(m_defaults);
    const QString guard = QLatin1String(RiskyWords::guardId);
    // The guard id in any one of these three lists is enough to switch off the default for the
    // high level.
    const bool orgGoverns = storedSet(OrgPolicy::enabledGuardsKey).contains(guard)
        || storedSet(OrgPolicy::enabledContentRulesKey).contains(guard)
        || storedSet(OrgPolicy::blockedAppsKey).contains(guard);

    QSet<RiskyWords::List> levels;
    const QString high = RiskyWords::rawValue(RiskyWords::List::high);
    // With no entry stored and no organisation list naming the guard, high is on; with the guard
    // in one list it is off, unless the user's own entry says true. An entry of false wins in both
    // cases.
    if (choices.contains(high) ? choices.value(high).toBool() : !orgGoverns)
        levels.insert(RiskyWords::List::high);
    // A missing entry gives an invalid QVariant, which converts to false, so medium needs an
    // explicit true.
    if (choices.value(RiskyWords::rawValue(RiskyWords::List::medium)).toBool())
        levels.insert(RiskyWords::List::medium);
    return levels;
}

QStringList RiskyWordSettings::orgCustomWords() const
{
    return m_defaults.stringArray(QLatin1String(OrgPolicy::customRiskyWordsKey)).value_or(QStringList());
}

QStringList RiskyWordSettings::userCustomWords() const
{
    return m_defaults.stringArray(QLatin1String(userCustomWordsKey)).value_or(QStringList());
}

bool RiskyWordSettings::guardInForce() const
{
    const QString guard = QLatin1String(RiskyWords::guardId);
    // The organisation's list counts as stored, whether or not blocking is active; the user's
    // switch goes through enabledGuards, which is empty while blocking is inactive.
    return storedSet(OrgPolicy::enabledGuardsKey).contains(guard) || m_preferences.enabledGuards().contains(guard);
}

void RiskyWordSettings::applyOrgRiskyWords(const QList<Restriction>& restrictions)
{
    const auto restriction = std::find_if(restrictions.begin(), restrictions.end(), [](const Restriction& r) {
        return r.featureId == QLatin1String(featureId);
    });

    QStringList words;
    QStringList levels;
    // A restriction without an enable flag counts as on. When it is absent or switched off, both
    // lists stay empty and the comparison below clears whatever was stored earlier.
    if (restriction != restrictions.end() && restriction->isEnable.value_or(true)) {
        const RestrictionMetadata metadata = restriction->metadata.value_or(RestrictionMetadata());
        const std::optional<QString> customWords = metadata.contains(QStringLiteral("custom_words"))
            ? std::optional<QString>(metadata.value(QStringLiteral("custom_words")))
            : std::nullopt;
        words = parseWordList(customWords);
        // The organisation's item words only add what the built-in lists do not already hold; its
        // "custom_words" are taken as given.
        for (const RestrictedItem& item : restriction->restrictedItems) {
            const QString word = trimBlanks(item.value).toLower();
            if (hasWordLength(word) && !RiskyWords::highRiskWords().contains(word)
                && !RiskyWords::mediumRiskWords().contains(word))
                words << word;
        }
        // The first occurrence is kept, so words from "custom_words" stay ahead of the item words
        // and the stored order is repeatable.
        words.removeDuplicates();

        for (RiskyWords::List level : RiskyWords::allCases()) {
            const QString raw = RiskyWords::rawValue(level);
            // A level missing from the metadata falls back to high on and medium off: metadata
            // holding only "block_medium_risk" = "true" yields both levels. The comparison is
            // exact, so "True" or "1" leaves a level off.
            const QString fallback = level == RiskyWords::List::high ? QStringLiteral("true") : QStringLiteral("false");
            if (metadata.value(raw, fallback) == QLatin1String("true"))
                levels << raw;
        }
    }

    const QString wordsKey = QLatin1String(OrgPolicy::customRiskyWordsKey);
    const QString levelsKey = QLatin1String(OrgPolicy::riskyWordListsKey);
    // A missing key reads as an empty list, so having nothing stored and nothing to store causes
    // no write. The order counts: the same words in another order are a change.
    if (m_defaults.stringArray(wordsKey).value_or(QStringList()) == words
        && m_defaults.stringArray(levelsKey).value_or(QStringList()) == levels)
        return;
    // Both keys are written before the single post, so observers never see new words beside old
    // levels.
    m_defaults.set(wordsKey, words);
    m_defaults.set(levelsKey, levels);
    postPolicyChanged();
}

QStringList RiskyWordSettings::parseWordList(const std::optional<QString>& text)
{
    if (!text)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    const QJsonArray array = document.array();
    QStringList words;
    for (const QJsonValue& value : array) {
        // A value that is not text rejects the whole list, whereas a word of the wrong length is
        // merely left out: ["Foo Bar", "ab"] gives "foo bar", but ["foo", 5] gives nothing.
        if (!value.isString())
            return {};
        const QString word = trimBlanks(value.toString()).toLower();
        if (hasWordLength(word))
            words << word;
    }
    return words;
}

void RiskyWordSettings::setUserRiskyWordLevel(RiskyWords::List level, bool on)
{
    if (isChildMac())
        return;
    // The map is read first and written back whole, so the choice for the other level survives.
    QVariantMap choices = userLevelChoices(m_defaults);
    choices.insert(RiskyWords::rawValue(level), on);
    m_defaults.set(QLatin1String(userListsKey), choices);
    postPolicyChanged();
}

void RiskyWordSettings::saveUserCustomRiskyWords(const QSet<QString>& words)
{
    if (isChildMac())
        return;
    // A QSet has no fixed iteration order; sorting makes equal sets give equal arrays. The words
    // are stored as passed, with no trimming, lower-casing or length test here.
    QStringList sorted(words.begin(), words.end());
    std::sort(sorted.begin(), sorted.end());
    m_defaults.set(QLatin1String(userCustomWordsKey), sorted);
    postPolicyChanged();
}

bool RiskyWordSettings::addUserCustomRiskyWord(const QString& text)
{
    const QString word = text.trimmed().toLower();
    // The role is tested here as well because saveUserCustomRiskyWords returns silently on a
    // child's Mac, and this method would then report success with nothing stored.
    if (isChildMac() || !hasWordLength(word))
        return false;
    // The active words include the user's own, so a repeat is refused too. A medium-list word is
    // refused only while the medium level is active.
    if (RiskyWords::activeWords(*this).contains(word))
        return false;
    QSet<QString> words = storedSet(userCustomWordsKey);
    words.insert(word);
    saveUserCustomRiskyWords(words);
    return true;
}

bool RiskyWordSettings::isChildMac() const
{
    return m_roleStore.current() == DeviceRole::familyChild;
}

QSet<QString> RiskyWordSettings::storedSet(const char* key) const
{
    // A missing or unsuitable value becomes an empty set. Order and repeats are lost, which suits
    // membership tests but not the word lists, whose order matters.
    const std::optional<QStringList> stored = m_defaults.stringArray(QLatin1String(key));
    return stored ? QSet<QString>(stored->begin(), stored->end()) : QSet<QString>();
}

void RiskyWordSettings::postPolicyChanged()
{
    m_defaultCenter.post(blockingPolicyChanged);
}
