/*
 * Computes edited metadata and item lists for the parent's restrictions, working on copies so that
 * the caller's own values stay untouched. The metadata functions overwrite their own keys and pass
 * the rest through. The item functions filter the current list in order and append this Mac's
 * entries at the end, so an edited item can move behind the ones that were kept. Storing the
 * result is left to the caller.
 */
#include "parental-child/ChildRestrictionHelpers.h"

#include "backend/RestrictionRepository.h"
#include "blocking/RiskyWordSettings.h"
#include "parental-child/ChildRestrictionFields.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString customWordsKey = QStringLiteral("custom_words");
const QString graceSecondsKey = QStringLiteral("switch_grace_seconds");
const QString modelKey = QStringLiteral("mac_blocker_model");

QString jsonArrayText(const QStringList& texts)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

// An item this Mac owns: an application item meant for every platform or for this one, or a website
// blocked on a schedule or for a while.
bool ownedByThisMac(const RestrictedItemInput& item)
{
    switch (item.type) {
    case RestrictedItemType::category:
        return false;
    case RestrictedItemType::app: {
        if (!item.metadata || !item.metadata->contains(platformKey))
            return true;
        // The list is split at commas and compared exactly: "windows,macos" matches, while "macOS"
        // or "windows, macos" with a space does not.
        return item.metadata->value(platformKey).split(QLatin1Char(',')).contains(macPlatform);
    }
    case RestrictedItemType::web:
        return item.blockingMode == BlockingMode::quick || item.blockingMode == BlockingMode::schedule;
    }
    // A type that no case names counts as not owned, so itemsForAppBlocker keeps it.
    return false;
}

} // namespace

namespace ChildBlocker {

RestrictionMetadata withRiskLevel(RestrictionMetadata metadata, RiskyWords::List level, bool enabled)
{
    // Switching a level off writes "false" instead of removing the entry, so the choice stays
    // explicit.
    metadata.insert(RiskyWords::rawValue(level), enabled ? QStringLiteral("true") : QStringLiteral("false"));
    return metadata;
}

RestrictionMetadata withCustomWords(RestrictionMetadata metadata,
                                    const std::function<QSet<QString>(QSet<QString>)>& transform)
{
    // A missing entry reaches the parser as nullopt, not as an empty text, which leaves it to the
    // parser what an absent list means.
    const auto stored = metadata.constFind(customWordsKey);
    const QStringList read = RiskyWordSettings::parseWordList(
        stored == metadata.cend() ? std::nullopt : std::optional<QString>(*stored));
    const QSet<QString> words = transform(QSet<QString>(read.cbegin(), read.cend()));
    // QSet has no fixed order; sorting gives the same words the same stored text, so {b, a}
    // becomes ["a","b"].
    QStringList sorted(words.cbegin(), words.cend());
    sorted.sort();
    metadata.insert(customWordsKey, jsonArrayText(sorted));
    return metadata;
}

QList<RestrictedItemInput> itemsSettingWebsite(const QList<RestrictedItemInput>& items, const QString& value, bool on)
{
    QList<RestrictedItemInput> result;
    std::optional<RestrictedItemInput> first;
    for (const RestrictedItemInput& item : items) {
        // Only application items match; a website item with the same value stays. With items A, B,
        // A and the value of A, `on` gives B, A and off gives B, so duplicates shrink to one.
        if (item.type == RestrictedItemType::app && item.value == value) {
            // Keeping the whole first match preserves its other fields when it is put back.
            if (!first)
                first = item;
            continue;
        }
        result << item;
    }
    if (on) {
        if (!first) {
            first.emplace();
            first->type = RestrictedItemType::app;
            first->value = value;
        }
        result << *first;
    }
    return result;
}

RestrictionMetadata withGraceSeconds(RestrictionMetadata metadata, qint64 seconds)
{
    metadata.insert(graceSecondsKey, QString::number(seconds));
    return metadata;
}

RestrictionMetadata withModelMetadata(RestrictionMetadata metadata, const QString& json)
{
    if (!json.isEmpty())
        metadata.insert(modelKey, json);
    return metadata;
}

QList<RestrictedItemInput> itemsForAppBlocker(const QList<RestrictedItemInput>& current, KeptOutOfForce kept,
                                              const QList<RestrictedItemInput>& newItems)
{
    // Applied to both lists below, so an item kind held out of force is neither dropped from the
    // old list nor added from the new one. With only `blocks` set, this Mac's old blocks stay and
    // new blocks are ignored, while its old limits give way to the new limits.
    const auto outOfForce = [kept](const RestrictedItemInput& item) {
        return RestrictionRepository::isUsageLimit(item) ? kept.limits : kept.blocks;
    };
    QList<RestrictedItemInput> result;
    for (const RestrictedItemInput& item : current) {
        if (!ownedByThisMac(item) || outOfForce(item))
            result << item;
    }
    for (const RestrictedItemInput& item : newItems) {
        if (!outOfForce(item))
            result << item;
    }
    return result;
}

QList<RestrictedItemInput> itemsForSiteMode(const QList<RestrictedItemInput>& current,
                                            const QList<RestrictedItemInput>& siteItems,
                                            const std::optional<QStringList>& allowList)
{
    // A present but empty allow list also counts as allow-list mode, and `siteItems` is then
    // ignored.
    if (allowList)
        return current;
    QList<RestrictedItemInput> result;
    for (const RestrictedItemInput& item : current) {
        // Every website goes, whatever its blocking mode, unlike in itemsForAppBlocker, which
        // keeps those this Mac does not own.
        if (item.type != RestrictedItemType::web)
            result << item;
    }
    result << siteItems;
    return result;
}

RestrictionMetadata withAllowList(RestrictionMetadata metadata, const std::optional<QStringList>& allowList,
                                  const std::optional<ParentItems>& lastParentItems)
{
    // No pull yet and a pull without an allow list both become nullopt, so having no allow list
    // now changes nothing in either case.
    const std::optional<QStringList> last = lastParentItems ? lastParentItems->allowedURLs : std::nullopt;
    const auto asSet = [](const QStringList& list) { return QSet<QString>(list.cbegin(), list.cend()); };
    // Comparing presence first makes it valid to dereference `last` in the set comparison. Order
    // and repeats don't count: [a, b] equals [b, a, a]. An empty list still differs from an absent
    // one and is written as [].
    if (allowList.has_value() == last.has_value() && (!allowList || asSet(*allowList) == asSet(*last)))
        return metadata;
    if (allowList) {
        metadata.insert(siteModeKey, QStringLiteral("allowlist"));
        metadata.insert(allowedURLsKey, jsonArrayText(*allowList));
    } else {
        metadata.insert(siteModeKey, QStringLiteral("blocklist"));
    }
    return metadata;
}

} // namespace ChildBlocker
