#pragma once

#include "backend/Restriction.h"
#include "backend/RestrictionInput.h"
#include "blocking/AppLimit.h"
#include "blocking/InstalledApps.h"
#include "parental-child/ChildBlockerModel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <optional>

class ChildBlockerState;
class DeviceRoleState;

namespace platform {
class Clock;
class Defaults;
class NotificationCenter;
} // namespace platform

// The pull: the parent's restrictions, as every restriction download brings them, become this Mac's
// local block sessions and time limits on a family child's Mac. The comparison rules here are shared
// with the push of local edits.
namespace ChildBlocker {

inline constexpr QLatin1String appBlockerFeature{"custom_app_blocker"};
inline constexpr QLatin1String siteBlockerFeature{"custom_site_blocking"};
// The switch of the daily limits: while its restriction is switched off, the limits kept in the app
// blocker are not in force on this Mac (the parent turns limits off without losing them).
inline constexpr QLatin1String usageLimitFeature{"usage_limit_blocker"};
inline constexpr QLatin1String modelMetadataKey{"mac_blocker_model"};

// The largest "mac_blocker_model" value read, in UTF-8 bytes; a larger one is refused unread.
inline constexpr qsizetype maximumStoredModelBytes = 64 * 1024;
// A model JSON of this many UTF-8 bytes or more is not written to the parent.
inline constexpr qsizetype maximumModelJSONBytes = 9000;

// The parent's items for this Mac. The first restriction of each feature decides: the app blocker's
// items (those meant for this Mac: applications for every platform or for "macos", websites blocked for
// a while or on a schedule): its blocks unless it is switched off, its daily limits unless the limits'
// own switch is off; the site blocker's websites, or its allow list in allow-list mode, unless it is
// switched off.
ParentItems parentItems(const QList<Restriction>& restrictions);

// The key of one schedule: start and end times (five characters each) and the sorted day names.
QString scheduleKey(const BlockScheduleInput& schedule);
// The key of one item: type, lower-cased value and how it blocks; none for a quick block that has no
// valid start or length or has ended by `now`.
std::optional<QString> itemKey(const RestrictedItemInput& item, const QDateTime& now);
// The keys of the items that have one, sorted.
QStringList sortedItemKeys(const QList<RestrictedItemInput>& items, const QDateTime& now);
// The canonical comparison of two item sets: "A:" and "S:" keys, then the allow list.
QStringList comparisonKeys(const ParentItems& items, const QDateTime& now);
// ["a", "b"]: the keys in order, each quoted.
QString keysText(const QStringList& keys);

// The model's value for "mac_blocker_model": its lists, its schedules that are not strict and its
// limits without sites, block state, usage baseline or strictness, as compact JSON. Empty (the key is
// then not written) when it cannot be encoded or has 9,000 UTF-8 bytes or more.
QString modelJSON(const Model& model);
// Equal fingerprints mean that the parent's copy and this Mac's hold the same: the comparison keys of
// the model's items at `now`, then its model JSON.
QString fingerprint(const Model& model, const QDateTime& now, const QTimeZone& zone);

// The parent's stored model from a "mac_blocker_model" value: refused whole when it is larger than 64 KB,
// does not decode, or holds more than a Mac's blocker can (more than 256 sessions, lists or limits, more
// than 1,000 applications or sites in one of them) or an entry without identifier. A refusal is logged
// with the value's size and the reason, never its content.
std::optional<Model> storedModel(const QString& value);

// The model this Mac must hold after a pull: the parent's stored model while its items still match the
// parent's current items, else the model built from those items; each limit keeps the local block state
// and usage baseline of the local limit with its identifier.
Model mergedModel(const QList<Restriction>& restrictions, const QList<AppLimit>& localLimits, const QDateTime& now,
                  const QTimeZone& zone, const QList<MacInstalledApp>& installedApps);

} // namespace ChildBlocker

// Applies the parent's restrictions to this Mac's schedules and limits (on a family child's Mac only,
// and never while a local edit waits to reach the parent). The stores are written, through fresh stores
// that notify as any save does, only when the merged model differs from the local one. GUI thread only.
class ChildBlockerPull {
public:
    // The installed applications that name the limits; empty when none is given.
    using InstalledAppsSource = std::function<QList<MacInstalledApp>()>;

    // `defaults` are the standard defaults and `defaultCenter` the default centre (the stores' own).
    ChildBlockerPull(ChildBlockerState& state, DeviceRoleState& roles, platform::Defaults& defaults,
                     platform::NotificationCenter& defaultCenter, const platform::Clock& clock,
                     InstalledAppsSource installedApps = {});

    // The check-in's hand-over after every restriction download.
    void apply(const QList<Restriction>& restrictions);

    // The schedules and limits as stored now (no lists).
    ChildBlocker::Model localModel() const;

private:
    ChildBlockerState& m_state;
    DeviceRoleState& m_roles;
    platform::Defaults& m_defaults;
    platform::NotificationCenter& m_defaultCenter;
    const platform::Clock& m_clock;
    InstalledAppsSource m_installedApps;
};
