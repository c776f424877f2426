/*
 * Rewrites stored sessions that point at a shared block list into sessions that carry their own
 * targets. Two pure functions work out the new sessions; the third reads both stored values, saves
 * the result and retires the old lists. The order protects the data: the merged sessions are
 * decoded once as a trial, then stored, and only after that is the legacy key removed. Every early
 * return comes before that removal.
 */
#include "blocking/LegacyBlockListMigration.h"

#include "blocking/ScheduleStore.h"
#include "blocking/StableUUID.h"

#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <algorithm>
#include <optional>

QList<PCSchedule> migrateLegacySchedule(const PCSchedule& schedule, const QList<BlockList>& legacyLists)
{
    if (!schedule.blockListId)
        return {schedule};

    // The common ground of both halves. Clearing the link also makes the merge repeatable, since a
    // converted session is returned unchanged next time.
    PCSchedule base = schedule;
    base.blockListId.reset();
    if (base.type == ScheduleType::alltime)
        base.isStrict = false;

    const auto linked = std::find_if(legacyLists.cbegin(), legacyLists.cend(),
                                     [&](const BlockList& list) { return list.id == *schedule.blockListId; });
    // Stays empty when the link leads nowhere, so neither branch below is taken. Should two lists
    // share the id, the first one counts.
    BlockList list;
    if (linked != legacyLists.cend())
        list = *linked;

    QList<PCSchedule> result;
    if (!list.apps.isEmpty()) {
        PCSchedule apps = base;
        apps.kind = BlockKind::apps;
        apps.targets = BlockList{};
        apps.targets.id = stableUUID(schedule.id);
        apps.targets.apps = list.apps;
        result << apps;
    }
    // Allow-only counts even without a single site. allowedSites alone does not lead here, but it
    // is copied along when something else does.
    if (!list.sites.isEmpty() || !list.webCategories.isEmpty() || !list.exemptSites.isEmpty() || list.allowOnly) {
        PCSchedule websites = base;
        websites.kind = BlockKind::websites;
        // A session "s1" with both kinds of target becomes "s1" and "s1-web"; with websites only
        // it stays "s1". The id must be settled before the target id is derived from it below, or
        // both halves would share one target id.
        if (!result.isEmpty())
            websites.id = base.id + legacy_block_lists::websitesIdSuffix;
        websites.targets = BlockList{};
        websites.targets.id = stableUUID(websites.id);
        websites.targets.sites = list.sites;
        websites.targets.webCategories = list.webCategories;
        websites.targets.exemptSites = list.exemptSites;
        websites.targets.allowOnly = list.allowOnly;
        websites.targets.allowedSites = list.allowedSites;
        result << websites;
    }
    // An empty list must not make the session vanish: it survives with the kind and targets it
    // already had.
    if (result.isEmpty())
        result << base;
    return result;
}

QList<PCSchedule> migrateLegacySchedules(const QList<PCSchedule>& schedules, const QList<BlockList>& legacyLists)
{
    QList<PCSchedule> result;
    for (const PCSchedule& schedule : schedules)
        result << migrateLegacySchedule(schedule, legacyLists);
    return result;
}

void migrateLegacyBlockLists(platform::Defaults& defaults, platform::NotificationCenter& defaultCenter,
                             const platform::Clock& clock)
{
    const QString legacyKey = legacy_block_lists::storageKey;
    const QString schedulesKey = ScheduleStore::storageKey;

    // 1. The legacy lists; bytes that do not decode are set aside and the merge goes on without them.
    QList<BlockList> legacyLists;
    // Set only when the lists were decoded, so step 5 leaves a quarantined value alone.
    std::optional<QByteArray> legacyBytes;
    if (const QVariant stored = defaults.value(legacyKey); stored.isValid()) {
        QString error;
        std::optional<QList<BlockList>> decoded;
        if (stored.typeId() == QMetaType::QByteArray)
            decoded = BlockList::decodeList(stored.toByteArray(), &error);
        else
            error = QStringLiteral("the stored value is not data");
        if (decoded) {
            legacyLists = std::move(*decoded);
            legacyBytes = stored.toByteArray();
        } else {
            quarantineCorruptValue(defaults, clock, legacyKey, error);
        }
    }

    // 2-4. The sessions that still point at a legacy list get their targets.
    if (const QVariant stored = defaults.value(schedulesKey); stored.isValid()) {
        if (stored.typeId() != QMetaType::QByteArray)
            return;
        const std::optional<QList<PCSchedule>> schedules = PCSchedule::decodeList(stored.toByteArray());
        // Unreadable sessions: leave everything, legacy lists included, for the next launch.
        if (!schedules)
            return;
        const bool linked = std::any_of(schedules->cbegin(), schedules->cend(),
                                        [](const PCSchedule& s) { return s.blockListId.has_value(); });
        // With no linked session nothing is rewritten or announced, but the legacy lists are still
        // retired below.
        if (linked) {
            const QByteArray merged = PCSchedule::encodeList(migrateLegacySchedules(*schedules, legacyLists));
            // Bytes that would not read back must never replace the stored sessions.
            QString error;
            if (!PCSchedule::decodeList(merged, &error)) {
                platform::consoleLine(QStringLiteral("Failed to encode migrated schedules: ") + error);
                return;
            }
            // Stored before the post, so an observer that reads the defaults in response finds the
            // merged sessions.
            defaults.set(schedulesKey, merged);
            defaultCenter.post(ScheduleStore::didChangeNotification);
        }
    }

    // 5. Retire the legacy bytes; a retired copy from an earlier merge is kept as it is.
    if (legacyBytes) {
        // Copy first, then remove: if the run ends between the two, the bytes still exist, and the
        // next run finds the copy and only removes the old key.
        if (!defaults.data(legacy_block_lists::retiredKey))
            defaults.set(legacy_block_lists::retiredKey, *legacyBytes);
        defaults.remove(legacyKey);
    }
}
