#pragma once

#include "backend/Restriction.h"
#include "backend/RestrictionInput.h"
#include "blocking/RiskyWords.h"
#include "parental-child/ChildBlockerModel.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The new metadata or items of one of the parent's restrictions when a parent-unlocked child Mac edits
// it: each function takes the restriction's current metadata (an empty map when it has none) or items and
// returns them with its own change; every other entry or item stays as it was. Pure.
namespace ChildBlocker {

// "block_medium_risk" or "block_high_risk" set to "true" or "false".
RestrictionMetadata withRiskLevel(RestrictionMetadata metadata, RiskyWords::List level, bool enabled);

// "custom_words" set to the words `transform` makes of the stored ones (read as the risky-word settings
// read them), as a compact JSON array sorted ascending. The transform's words go out as it returns them.
RestrictionMetadata withCustomWords(RestrictionMetadata metadata,
                                    const std::function<QSet<QString>(QSet<QString>)>& transform);

// The "mindful_pause" items with the application item of `value` (compared exactly) removed, and, when
// `on`, one put back at the end: the first one the list held, or a bare new one.
QList<RestrictedItemInput> itemsSettingWebsite(const QList<RestrictedItemInput>& items, const QString& value, bool on);

// "switch_grace_seconds" set to the decimal text of `seconds`.
RestrictionMetadata withGraceSeconds(RestrictionMetadata metadata, qint64 seconds);

// "mac_blocker_model" set to `json`; an empty text leaves the metadata as it is.
RestrictionMetadata withModelMetadata(RestrictionMetadata metadata, const QString& json);

// Which of this Mac's own "custom_app_blocker" items a switch of the parent's keeps out of force: its
// blocks while the app blocker is switched off, its daily limits while their own switch is off. The
// parent keeps such items for the day the switch goes on again; this Mac neither sees nor replaces them.
struct KeptOutOfForce {
    bool blocks = false;
    bool limits = false;
};

// The "custom_app_blocker" items: those of other devices and of the parent (categories, applications
// meant for other platforms only, websites blocked always) and this Mac's items that `kept` holds out of
// force, kept in order, then this Mac's new items of the kinds in force in place of its old ones.
QList<RestrictedItemInput> itemsForAppBlocker(const QList<RestrictedItemInput>& current, KeptOutOfForce kept,
                                              const QList<RestrictedItemInput>& newItems);

// The "custom_site_blocking" items: unchanged in allow-list mode; otherwise the items that are not
// websites, then this Mac's site items.
QList<RestrictedItemInput> itemsForSiteMode(const QList<RestrictedItemInput>& current,
                                            const QList<RestrictedItemInput>& siteItems,
                                            const std::optional<QStringList>& allowList);

// The site mode and allow list of "custom_site_blocking". When the allow list equals, as a set, the one
// last pulled from the parent (`lastParentItems`, none before any pull), or both are absent, nothing
// changes. Otherwise an allow list sets "site_block_mode" to "allowlist" and "allowed_urls" to the list
// as a JSON array in its order; no allow list sets "site_block_mode" to "blocklist" and leaves
// "allowed_urls" alone.
RestrictionMetadata withAllowList(RestrictionMetadata metadata, const std::optional<QStringList>& allowList,
                                  const std::optional<ParentItems>& lastParentItems);

} // namespace ChildBlocker
