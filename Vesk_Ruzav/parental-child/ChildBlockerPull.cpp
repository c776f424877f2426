/*
 * Turns the restrictions downloaded from the parent into the sessions and time limits stored on
 * this Mac. The restrictions are first narrowed to a set of items, from which a model is built; a
 * complete model sent by the parent replaces the built one when both stand for the same items.
 * Items are compared as sorted text keys, so order and letter case do not count, and those keys
 * plus the model's JSON form a fingerprint. Applying a pull compares the fingerprints of the
 * merged and local models, records the merged one in the shared state, and writes the stores only
 * when the two differ.
 */
#include "parental-child/ChildBlockerPull.h"

#include "account/DeviceRoleState.h"
#include "blocking/AppLimitStore.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/LegacyBlockListMigration.h"
#include "blocking/OrgAppBlocks.h"
#include "blocking/OrgAppliers.h"
#include "blocking/ScheduleStore.h"
#include "parental-child/ChildBlockerState.h"
#include "parental-child/ChildRestrictionFields.h"
#include "platform/Clock.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcPull, "vesk.parental-child.pull", QtInfoMsg)

// What a Mac's blocker holds at most; a stored model beyond it is not this Mac's.
constexpr qsizetype maximumEntries = 256;
// Applies to each kind of target separately, not to their sum: a list with 1,000 applications and
// 1,000 sites passes, one with 1,001 applications does not.
constexpr qsizetype maximumTargets = 1000;

bool isSwitchedOff(const Restriction& restriction)
{
    return restriction.isEnable == false;
}

// An application meant for every platform (no "platform" entry) or naming "macos" among its
// comma-separated pieces (untrimmed, case-sensitive; an empty value names none).
bool meantForThisMac(const RestrictedItem& item)
{
    if (!item.metadata || !item.metadata->contains(platformKey))
        return true;
    // Pieces must match exactly: "ios,macos" names this Mac, while "ios, macos" does not, because
    // its second piece keeps the leading space.
    return item.metadata->value(platformKey).split(QLatin1Char(','), Qt::SkipEmptyParts).contains(macPlatform);
}

QString trimmedOfBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only spaces and tabs count as blanks, so a line break at either end stays in the text, where
    // QString::trimmed() would remove it.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    // The bound against start, which the first loop has already moved, keeps the two from
    // crossing: text made only of blanks ends with start equal to end and gives an empty string.
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString dayNames(const QList<DayOfWeek>& days)
{
    QStringList names;
    for (DayOfWeek day : days)
        names << dayOfWeekRawValue(day);
    // Sorts by name, not by weekday, so the same days listed in another order give the same text.
    names.sort();
    return ChildBlocker::keysText(names);
}

// Why a decoded model cannot be this Mac's; empty when it can.
QString modelFault(const ChildBlocker::Model& model)
{
    if (model.schedules.size() > maximumEntries || model.lists.size() > maximumEntries
        || model.limits.size() > maximumEntries)
        return QStringLiteral("too many entries");
    // Serves both the shared lists and the targets that each session carries itself, so the same
    // bounds hold wherever targets are kept.
    const auto listFault = [](const BlockList& list) -> QString {
        if (list.apps.size() > maximumTargets || list.sites.size() > maximumTargets
            || list.allowedSites.size() > maximumTargets || list.exemptSites.size() > maximumTargets
            || list.webCategories.size() > maximumTargets)
            return QStringLiteral("too many targets");
        return {};
    };
    for (const BlockList& list : model.lists) {
        if (list.id.isNull())
            return QStringLiteral("a list without identifier");
        if (const QString fault = listFault(list); !fault.isEmpty())
            return fault;
    }
    for (const PCSchedule& schedule : model.schedules) {
        if (schedule.id.isEmpty())
            return QStringLiteral("a session without identifier");
        if (const QString fault = listFault(schedule.targets); !fault.isEmpty())
            return fault;
    }
    for (const AppLimit& limit : model.limits) {
        if (limit.id.isEmpty())
            return QStringLiteral("a limit without identifier");
        if (limit.apps.size() > maximumTargets || limit.sites.value_or(QStringList()).size() > maximumTargets)
            return QStringLiteral("too many targets");
    }
    return {};
}

} // namespace

namespace ChildBlocker {

ParentItems parentItems(const QList<Restriction>& restrictions)
{
    ParentItems items;
    // These pointers may be null, and they point into the caller's restrictions, so they are used
    // only within this call.
    const Restriction* apps = firstRestriction(restrictions, appBlockerFeature);
    const Restriction* sites = firstRestriction(restrictions, siteBlockerFeature);
    // The application blocker's switch governs its blocks; the daily limits it keeps have their own switch.
    const bool blocksOff = apps && isSwitchedOff(*apps);
    // Dropping the pointer makes a switched-off site blocker behave like an absent one, for its
    // allow list as well as its items. The application blocker's pointer has to stay, since its
    // items may include daily limits that are still in force.
    if (sites && isSwitchedOff(*sites))
        sites = nullptr;

    if (sites && sites->metadata && sites->metadata->contains(siteModeKey)
        && trimmedOfBlanks(sites->metadata->value(siteModeKey)).toLower() == QLatin1String("allowlist")) {
        const auto urls = sites->metadata->constFind(allowedURLsKey);
        items.allowedURLs = parseHostList(urls == sites->metadata->cend() ? std::nullopt : std::optional<QString>(*urls));
    }

    const Restriction* limits = firstRestriction(restrictions, usageLimitFeature);
    const bool limitsOff = limits && isSwitchedOff(*limits);
    if (apps) {
        for (const RestrictedItem& item : apps->restrictedItems) {
            // Each item answers to one switch only. With the application blocker off and the
            // limits on, an item with a usage limit is still taken while an ordinary block is
            // skipped.
            if (item.isUsageLimit() ? limitsOff : blocksOff)
                continue;
            // Applications are filtered by platform and websites by blocking mode; a website in
            // any other mode, or an item of any other type, is left out.
            const bool taken = item.type == RestrictedItemType::app
                ? meantForThisMac(item)
                : item.type == RestrictedItemType::web
                    && (item.blockingMode == BlockingMode::quick || item.blockingMode == BlockingMode::schedule);
            if (taken)
                items.appItems << RestrictedItemInput::from(item);
        }
    }
    if (sites && !items.allowedURLs) {
        for (const RestrictedItem& item : sites->restrictedItems) {
            if (item.type == RestrictedItemType::web)
                items.siteItems << RestrictedItemInput::from(item);
        }
    }
    return items;
}

QString scheduleKey(const BlockScheduleInput& schedule)
{
    // Cutting to five characters drops seconds, so "08:30:00" and "08:30" give the same key. A
    // missing time becomes an empty string and missing days become an empty list, so the key can
    // always be formed.
    return schedule.startTime.value_or(QString()).left(5) + QLatin1Char('-') + schedule.endTime.value_or(QString()).left(5)
        + QLatin1Char('-') + dayNames(schedule.daysOfWeek.value_or(QList<DayOfWeek>()));
}

std::optional<QString> itemKey(const RestrictedItemInput& item, const QDateTime& now)
{
    QString key = restrictedItemTypeRawValue(item.type) + QLatin1Char('|') + item.value.toLower();
    if (item.blockingMode == BlockingMode::quick) {
        // The length is bounded in both directions before it is multiplied by 60 into seconds; a
        // length exactly at either bound still passes.
        if (!item.startTimestamp || !item.duration || *item.duration > maximumMinutes
            || *item.duration < -maximumMinutes)
            return std::nullopt;
        const std::optional<QDateTime> start = parseInternetDateTime(*item.startTimestamp);
        if (!start)
            return std::nullopt;
        const QDateTime end = start->addSecs(*item.duration * 60);
        // A block that ends exactly now has ended: one started at 10:00 for 30 minutes has a key
        // at 10:29 and none at 10:30. The same items can therefore give different keys over time,
        // and two sets must be compared with the same `now`.
        if (!end.isValid() || end <= now)
            return std::nullopt;
        // The start is written as whole seconds since the epoch, so timestamps that spell the same
        // moment differently, or differ only within that second, give equal keys.
        return key + QStringLiteral("|QUICK|") + QString::number(start->toMSecsSinceEpoch() / 1000) + QLatin1Char('|')
            + QString::number(*item.duration);
    }
    QStringList schedules;
    for (const BlockScheduleInput& schedule : item.schedules.value_or(QList<BlockScheduleInput>()))
        schedules << scheduleKey(schedule);
    schedules.sort();
    // Every mode other than quick and schedule is written as ALWAYS. The duration stays in the
    // key, so changing an allowance from 30 to 45 counts as a change even though the mode is the
    // same.
    const QString mode = item.blockingMode == BlockingMode::schedule ? QStringLiteral("SCHEDULE") : QStringLiteral("ALWAYS");
    return key + QLatin1Char('|') + mode + QLatin1Char('|') + QString::number(item.duration.value_or(0))
        + QLatin1Char('|') + keysText(schedules);
}

QStringList sortedItemKeys(const QList<RestrictedItemInput>& items, const QDateTime& now)
{
    QStringList keys;
    for (const RestrictedItemInput& item : items) {
        // Items without a key drop out of the comparison, so an expired quick block equals no
        // block at all. Repeated items keep their repeated keys: two equal items do not match a
        // single one.
        if (std::optional<QString> key = itemKey(item, now))
            keys << *key;
    }
    keys.sort();
    return keys;
}

QStringList comparisonKeys(const ParentItems& items, const QDateTime& now)
{
    QStringList keys;
    for (const QString& key : sortedItemKeys(items.appItems, now))
        keys << QStringLiteral("A:") + key;
    for (const QString& key : sortedItemKeys(items.siteItems, now))
        keys << QStringLiteral("S:") + key;
    if (items.allowedURLs) {
        // This marker tells an allow list without sites from no allow list: the first gives one
        // key here, the second gives none.
        keys << QStringLiteral("M:allowlist");
        // The set removes repeated sites but has no fixed order, so the sort is needed for equal
        // allow lists to give equal keys.
        QStringList urls(QSet<QString>(items.allowedURLs->cbegin(), items.allowedURLs->cend()).values());
        urls.sort();
        for (const QString& url : urls)
            keys << QStringLiteral("X:") + url;
    }
    return keys;
}

QString keysText(const QStringList& keys)
{
    QStringList quoted;
    quoted.reserve(keys.size());
    for (const QString& key : keys)
        quoted << QLatin1Char('"') + key + QLatin1Char('"');
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString modelJSON(const Model& model)
{
    Model copy;
    copy.lists = model.lists;
    for (const PCSchedule& schedule : model.schedules) {
        if (!schedule.isStrict)
            copy.schedules << schedule;
    }
    for (const AppLimit& limit : model.limits) {
        // A limit with block state, a usage baseline, sites or strictness is left out whole, not
        // stripped of those fields. In the fingerprint it can then show up only through the item
        // keys.
        if (!limit.sites && !limit.blockedUntilDate && !limit.startedCounting && !limit.isStrict)
            copy.limits << limit;
    }
    const QByteArray bytes = QJsonDocument(copy.toJson()).toJson(QJsonDocument::Compact);
    // The limit itself is already too large: 8,999 bytes are returned, 9,000 are not. The
    // fingerprint then consists of the item keys alone.
    if (bytes.isEmpty() || bytes.size() >= maximumModelJSONBytes)
        return {};
    return QString::fromUtf8(bytes);
}

QString fingerprint(const Model& model, const QDateTime& now, const QTimeZone& zone)
{
    // Running quick blocks and clock times depend on `now` and `zone`, so two fingerprints are
    // comparable only when both were taken with the same values.
    return keysText(comparisonKeys(itemsFromModel(model, now, zone), now)) + modelJSON(model);
}

std::optional<Model> storedModel(const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    const auto refuse = [&](const QString& reason) -> std::optional<Model> {
        qCWarning(lcPull, "ChildBlocker: parent's blocker model refused (%lld bytes, %s)",
                  static_cast<long long>(bytes.size()), qUtf8Printable(reason));
        return std::nullopt;
    };
    // Checked before parsing, so an oversized value costs no decoding. The bound is inclusive:
    // 65,536 bytes are still read.
    if (bytes.size() > maximumStoredModelBytes)
        return refuse(QStringLiteral("larger than %1 bytes").arg(maximumStoredModelBytes));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("not JSON"));
    // The decoder's own message names members and positions, never values.
    QString decodeError;
    // Valid JSON whose top level is an array is passed on as a null value, which lacks the
    // required members and is refused as not decoding.
    std::optional<Model> model = Model::fromJson(document.isObject() ? QJsonValue(document.object()) : QJsonValue(),
                                                 &decodeError);
    if (!model)
        return refuse(QStringLiteral("does not decode"));
    if (const QString fault = modelFault(*model); !fault.isEmpty())
        return refuse(fault);
    return model;
}

Model mergedModel(const QList<Restriction>& restrictions, const QList<AppLimit>& localLimits, const QDateTime& now,
                  const QTimeZone& zone, const QList<MacInstalledApp>& installedApps)
{
    const Restriction* modelRestriction = firstRestriction(restrictions, appBlockerFeature);
    const ParentItems parent = parentItems(restrictions);
    const Model built = modelFromItems(parent, now, zone, installedApps);
    // The built model is the fallback and stays in place when the stored one is absent, refused or
    // out of step with the items.
    QList<PCSchedule> schedules = built.schedules;
    QList<AppLimit> limits = built.limits;

    if (modelRestriction && modelRestriction->metadata && modelRestriction->metadata->contains(modelMetadataKey)) {
        const std::optional<Model> stored = storedModel(modelRestriction->metadata->value(modelMetadataKey));
        // The stored model is reduced to items and compared with the parent's current ones at the
        // same moment. If the parent has since switched off the application blocker, its blocks
        // are gone from the current items, a stored model that still holds them no longer matches,
        // and the built model wins.
        if (stored
            && comparisonKeys(itemsFromModel(*stored, now, zone), now) == comparisonKeys(parent, now)) {
            // The merged model is returned without lists, so this is the last point where the
            // stored lists are at hand for sessions that still link to them.
            schedules = migrateLegacySchedules(stored->schedules, stored->lists);
            limits = stored->limits;
        }
    }

    for (AppLimit& limit : limits) {
        const auto local = std::find_if(localLimits.cbegin(), localLimits.cend(),
                                        [&](const AppLimit& candidate) { return candidate.id == limit.id; });
        if (local == localLimits.cend())
            continue;
        // The local values replace whatever the model brought, even when they are empty. Without
        // this, a pull that rewrites the limits would lose the block and the usage baseline
        // already running on this Mac. A limit with no local counterpart keeps the values it came
        // with.
        limit.blockedUntilDate = local->blockedUntilDate;
        limit.startedCounting = local->startedCounting;
    }

    Model merged;
    merged.schedules = schedules;
    merged.limits = limits;
    return merged;
}

} // namespace ChildBlocker

// Everything but the application source is kept by reference, so those objects must outlive this
// one.
ChildBlockerPull::ChildBlockerPull(ChildBlockerState& state, DeviceRoleState& roles, platform::Defaults& defaults,
                                   platform::NotificationCenter& defaultCenter, const platform::Clock& clock,
                                   InstalledAppsSource installedApps)
    : m_state(state)
    , m_roles(roles)
    , m_defaults(defaults)
    , m_defaultCenter(defaultCenter)
    , m_clock(clock)
    , m_installedApps(std::move(installedApps))
{
}

ChildBlocker::Model ChildBlockerPull::localModel() const
{
    const ScheduleStore schedules(m_defaults, m_defaultCenter, m_clock, m_state.link());
    const AppLimitStore limits(m_defaults, m_clock, m_state.link());
    // The lists stay empty, as they do in a merged model, so the JSON parts of the two
    // fingerprints can be equal.
    ChildBlocker::Model model;
    model.schedules = schedules.schedules();
    model.limits = limits.limits();
    return model;
}

void ChildBlockerPull::apply(const QList<Restriction>& restrictions)
{
    if (m_roles.role() != DeviceRole::familyChild)
        return;
    // A local edit that has not reached the parent yet is never overwritten; the pull after its push
    // applies.
    if (m_state.localPushPending())
        return;

    m_state.setLastParentItems(ChildBlocker::parentItems(restrictions));
    const ChildBlocker::Model local = localModel();
    // Time and zone are read once and used for the merge and both fingerprints. With separate
    // readings, a quick block ending in between would look like a difference and cause a needless
    // write.
    const QDateTime now = m_clock.now();
    const QTimeZone zone = m_clock.timeZone();
    // The source is tested first because calling an empty std::function throws.
    const ChildBlocker::Model merged = ChildBlocker::mergedModel(
        restrictions, local.limits, now, zone, m_installedApps ? m_installedApps() : QList<MacInstalledApp>{});
    const QString mergedFingerprint = ChildBlocker::fingerprint(merged, now, zone);
    // Recorded before the stores are written: a push that their saves start on an unlocked Mac finds
    // nothing new to send.
    m_state.setLastFingerprint(mergedFingerprint);
    if (mergedFingerprint == ChildBlocker::fingerprint(local, now, zone))
        return;

    ScheduleStore schedules(m_defaults, m_defaultCenter, m_clock, m_state.link());
    schedules.setSchedules(merged.schedules);
    schedules.save();
    AppLimitStore limits(m_defaults, m_clock, m_state.link());
    limits.load();
    limits.setLimits(merged.limits);
    limits.save();
}
