/*
 * Converts a child's blocking rules between the parent's flat items and the local model of
 * schedules and time limits, in both directions. Towards the model, items are grouped into
 * sessions that refer to temporary block lists, and migrateLegacySchedules then folds the lists
 * into the sessions. Towards the items, the sessions are taken apart into one key per application
 * or site, collected by schedule type and written out again. The current time and the time zone
 * come in as arguments. Grouping and output follow sorted keys, so the order of hash sets does not
 * show in the result.
 */
#include "parental-child/ChildBlockerModel.h"

#include "blocking/HostNormalization.h"
#include "blocking/LegacyBlockListMigration.h"
#include "blocking/OrgAppBlocks.h"
#include "blocking/StableUUID.h"
#include "parental-child/ChildRestrictionFields.h"
#include "platform/JsonCoding.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>
#include <map>

namespace {

// The result is dereferenced unchecked, which relies on each DayOfWeek value plus one being a
// valid weekday number.
Day dayOf(DayOfWeek day)
{
    // Both count the week from Sunday.
    return *Day::fromWeekday(int(day) + 1);
}

// The inverse of dayOf: raw value 1 picks index 0, so dayOfWeekAllCases() has to stay in the order
// of the Day raw values.
DayOfWeek dayOfWeekOf(Day day)
{
    return dayOfWeekAllCases()[std::size_t(day.rawValue() - 1)];
}

QString uuidText(const QUuid& uuid)
{
    return platform::json::fromUuid(uuid);
}

// Missing and zero both mean no allowance. A negative number counts as a duration here but fails
// the lower bounds of the other steps, so an entry of appItems that has one ends up in no session
// and no limit.
bool hasNoDuration(const RestrictedItemInput& item)
{
    return !item.duration || *item.duration == 0;
}

bool isAppOrWeb(const RestrictedItemInput& item)
{
    return item.type == RestrictedItemType::app || item.type == RestrictedItemType::web;
}

// The bracketed list of quoted day names, sorted as texts: ["FRIDAY", "MONDAY"].
QString dayNamesText(const QList<DayOfWeek>& days)
{
    QStringList names;
    names.reserve(days.size());
    for (DayOfWeek day : days)
        names << dayOfWeekRawValue(day);
    // Sorted so that the same days in another order give the same text; it is part of the key that
    // groups daily schedules.
    names.sort();
    for (QString& name : names)
        name = QLatin1Char('"') + name + QLatin1Char('"');
    return QLatin1Char('[') + names.join(QLatin1String(", ")) + QLatin1Char(']');
}

// Builds a session in the older form, which names its targets through `listId`. The kind and the
// empty targets are only placeholders until migrateLegacySchedules resolves the list.
PCSchedule collectedSession(const QString& id, const QString& name, ScheduleType type, const QDateTime& start,
                            const QDateTime& end, const std::optional<QSet<Day>>& days, const QUuid& listId)
{
    PCSchedule session;
    session.id = id;
    session.name = name;
    session.type = type;
    session.startTime = start;
    session.endTime = end;
    session.selectedDays = days;
    session.templateImageName.reset();
    session.isStrict = false;
    session.kind = BlockKind::apps;
    session.targets = BlockList::empty();
    session.blockListId = listId;
    return session;
}

struct DailyGroup {
    BlockScheduleInput schedule; // the first schedule met under the key
    QList<RestrictedItemInput> items;
};

// Quick blocks whose start and end fall in the same seconds; the times are those of the first one
// met.
struct InstantGroup {
    QDateTime start;
    QDateTime end;
    QList<RestrictedItemInput> items;
};

// What one target key of the local model stands for.
struct InstantBlock {
    QDateTime start;
    QDateTime end;
    // The length from start to end in whole minutes, sent as the item's duration.
    qint64 minutes = 0;
};

// The prefixes keep an application and a site with the same text apart. They also decide the
// output order: in a sorted map all "APP|" keys come before the "WEB|" keys.
const QLatin1String appKeyPrefix{"APP|"};
const QLatin1String webKeyPrefix{"WEB|"};

// Any key that lacks the application prefix is read as a site, so a third kind of key would need
// its own branch. Only type and value are set; the caller adds the blocking mode and the times.
RestrictedItemInput itemForKey(const QString& key)
{
    RestrictedItemInput item;
    if (key.startsWith(appKeyPrefix)) {
        item.type = RestrictedItemType::app;
        item.value = key.mid(appKeyPrefix.size());
    } else {
        item.type = RestrictedItemType::web;
        item.value = key.mid(webKeyPrefix.size());
    }
    return item;
}

// The iteration order of a QSet can differ between runs; sorting gives equal sets the same list.
QStringList sorted(const QSet<QString>& set)
{
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

template <typename T>
QJsonArray encodeAll(const QList<T>& records)
{
    QJsonArray array;
    for (const T& record : records)
        array.append(record.toJson());
    return array;
}

// Stops at the first record that cannot be read and names its place, as in "limits[2]: …". `out`
// then still holds the records before it, so the caller has to discard it on false. `error` may be
// null.
template <typename T>
bool decodeAll(const QJsonObject& object, const char* key, QList<T>& out, QString* error)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray()) {
        if (error)
            *error = QStringLiteral("the member \"%1\" is missing or not an array").arg(QLatin1String(key));
        return false;
    }
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString fault;
        std::optional<T> record = T::fromJson(array.at(i), &fault);
        if (!record) {
            if (error)
                *error = QStringLiteral("%1[%2]: %3").arg(QLatin1String(key)).arg(i).arg(fault);
            return false;
        }
        out << std::move(*record);
    }
    return true;
}

} // namespace

namespace ChildBlocker {

QJsonObject Model::toJson() const
{
    return QJsonObject{
        {QStringLiteral("lists"), encodeAll(lists)},
        {QStringLiteral("schedules"), encodeAll(schedules)},
        {QStringLiteral("limits"), encodeAll(limits)},
    };
}

// All three members must be present as arrays, even when empty. One unreadable record rejects the
// whole model, so a partly read one never reaches the caller.
std::optional<Model> Model::fromJson(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        if (error)
            *error = QStringLiteral("the model is not an object");
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    Model model;
    if (!decodeAll(object, "lists", model.lists, error) || !decodeAll(object, "schedules", model.schedules, error)
        || !decodeAll(object, "limits", model.limits, error))
        return std::nullopt;
    return model;
}

// Appends a list to `lists` and returns its id, which is derived from `key` alone; the name and
// the contents do not affect it. Items that are neither application nor site are skipped. Repeated
// applications merge in the set, while a repeated site is added again with the same id.
QUuid parentList(const QString& key, const QString& name, const QList<RestrictedItemInput>& items,
                 const std::optional<QStringList>& allowList, QList<BlockList>& lists)
{
    BlockList list;
    list.id = stableUUID(key);
    list.name = name;
    for (const RestrictedItemInput& item : items) {
        if (item.type == RestrictedItemType::app) {
            list.apps.insert(item.value);
        } else if (item.type == RestrictedItemType::web) {
            const QString domain = item.value.toLower();
            list.sites << WebsiteItem{stableUUID(domain), domain, false, std::nullopt};
        }
    }
    // An allow list that is present but empty still makes the list allow-only; only a missing one
    // leaves it a block list.
    list.allowOnly = allowList.has_value();
    if (allowList) {
        for (const QString& entry : *allowList)
            list.allowedSites << WebsiteItem{stableUUID(entry), entry, false, std::nullopt};
    }
    lists << list;
    return list.id;
}

// Each entry of appItems takes part in at most one of the steps below: the blocking mode and the
// presence of a duration decide between always, daily, instant and time limit. A changed condition
// in one step must therefore be weighed against the others, or an item is applied twice or lost.
Model modelFromItems(const ParentItems& items, const QDateTime& now, const QTimeZone& zone,
                     const QList<MacInstalledApp>& installedApps)
{
    QList<PCSchedule> sessions;
    QList<BlockList> lists;

    // 1. The always-blocked session.
    QList<RestrictedItemInput> always;
    for (const RestrictedItemInput& item : items.appItems) {
        if (item.type == RestrictedItemType::app
            && (!item.blockingMode || *item.blockingMode == BlockingMode::always) && hasNoDuration(item))
            always << item;
    }
    // Site items join whatever their mode or duration says.
    always << items.siteItems;
    // An allow list alone is enough for this session, as its effect does not depend on any blocked
    // item.
    if (!always.isEmpty() || items.allowedURLs) {
        // The session lasts because of its type, not its times, so start and end simply get the
        // same date.
        const QDateTime reference = platform::json::referenceDate();
        const QUuid listId = parentList(QStringLiteral("always"), alwaysName, always, items.allowedURLs, lists);
        sessions << collectedSession(alwaysScheduleId, alwaysName, ScheduleType::alltime, reference, reference,
                                     std::nullopt, listId);
    }

    // 2. One daily session per distinct enabled schedule with days, in key order.
    std::map<QString, DailyGroup> dailyGroups;
    for (const RestrictedItemInput& item : items.appItems) {
        if (!isAppOrWeb(item) || item.blockingMode != BlockingMode::schedule || !hasNoDuration(item))
            continue;
        for (const BlockScheduleInput& schedule : item.schedules.value_or(QList<BlockScheduleInput>())) {
            // A schedule that does not say whether it is enabled counts as off.
            if (!schedule.isEnabled.value_or(false) || !schedule.daysOfWeek || schedule.daysOfWeek->isEmpty())
                continue;
            // For example `Homework|16:00|18:00|["FRIDAY", "MONDAY"]`. A missing part stays empty
            // between its bars. The key uses the times as sent, so they are compared as text and
            // parsed only later.
            const QString key = schedule.name.value_or(QString()) + QLatin1Char('|')
                + schedule.startTime.value_or(QString()) + QLatin1Char('|') + schedule.endTime.value_or(QString())
                + QLatin1Char('|') + dayNamesText(*schedule.daysOfWeek);
            // try_emplace leaves an existing group alone, so items with an equal schedule gather
            // in one session. An item with several schedules enters several groups.
            auto [group, added] = dailyGroups.try_emplace(key);
            if (added)
                group->second.schedule = schedule;
            group->second.items << item;
        }
    }
    for (const auto& [key, group] : dailyGroups) {
        const std::optional<QDateTime> start = parseClockTime(group.schedule.startTime, zone);
        const std::optional<QDateTime> end = parseClockTime(group.schedule.endTime, zone);
        // Skipped before parentList is called, so a group with an unreadable time leaves no list
        // behind.
        if (!start || !end)
            continue;
        const QString name = group.schedule.name.value_or(QString(dailyDefaultName));
        const QUuid listId = parentList(key, name, group.items, std::nullopt, lists);
        sessions << collectedSession(dailyIdPrefix + uuidText(stableUUID(key)), name, ScheduleType::daily, *start,
                                     *end, daySet(*group.schedule.daysOfWeek), listId);
    }

    // 3. One instant session per distinct running quick block, in key order.
    std::map<QString, InstantGroup> instantGroups;
    for (const RestrictedItemInput& item : items.appItems) {
        // The upper bound is checked before the minutes are multiplied by 60 below, which keeps
        // the product and the end time in range.
        if (!isAppOrWeb(item) || item.blockingMode != BlockingMode::quick || !item.startTimestamp || !item.duration
            || *item.duration <= 0 || *item.duration > maximumMinutes)
            continue;
        const std::optional<QDateTime> start = parseInternetDateTime(*item.startTimestamp);
        if (!start)
            continue;
        const QDateTime end = start->addSecs(*item.duration * 60);
        // A block that ends exactly at `now` counts as over.
        if (!end.isValid() || end <= now)
            continue;
        // Start and end in whole seconds since the epoch: a 10-minute block from second 1000 gets
        // "1000|1600". Parts of a second are dropped, so blocks that differ only in those share a
        // session.
        const QString key = QString::number(start->toMSecsSinceEpoch() / 1000) + QLatin1Char('|')
            + QString::number(end.toMSecsSinceEpoch() / 1000);
        auto [group, added] = instantGroups.try_emplace(key);
        if (added) {
            group->second.start = *start;
            group->second.end = end;
        }
        group->second.items << item;
    }
    for (const auto& [key, group] : instantGroups) {
        const QUuid listId =
            parentList(QStringLiteral("instant|") + key, instantName, group.items, std::nullopt, lists);
        sessions << collectedSession(instantIdPrefix + uuidText(stableUUID(key)), instantName, ScheduleType::instant,
                                     group.start, group.end, std::nullopt, listId);
    }

    // 4. One time limit per application with an allowance.
    Model model;
    for (const RestrictedItemInput& item : items.appItems) {
        // An allowance under any mode except quick becomes a limit. Quick blocks are left out
        // because their duration is the length of the block, not an allowance.
        if (item.type != RestrictedItemType::app || !item.duration || *item.duration < 1
            || item.blockingMode == BlockingMode::quick)
            continue;
        AppLimit limit;
        limit.id = limitIdPrefix + item.value;
        // The name is taken from the installed application where there is one; otherwise the
        // identifier itself is shown.
        const auto installed = std::find_if(installedApps.cbegin(), installedApps.cend(),
                                            [&](const MacInstalledApp& app) { return app.bundleID == item.value; });
        limit.name = installed != installedApps.cend() ? installed->name : item.value;
        limit.emoji = QString(QChar(0x23F3));
        limit.apps = {item.value};
        limit.sites.reset();
        // An allowance beyond the largest count of minutes a limit holds never runs out either way.
        limit.allowedMinutes = int(std::min<qint64>(*item.duration, std::numeric_limits<int>::max()));
        limit.blockUntil = BlockUntil::untilTomorrow();
        QList<DayOfWeek> days;
        for (const BlockScheduleInput& schedule : item.schedules.value_or(QList<BlockScheduleInput>()))
            days << schedule.daysOfWeek.value_or(QList<DayOfWeek>());
        // No days at all means every day. The check is needed because daySet would turn an empty
        // list into an empty set, which stands for no day.
        limit.selectedDays = days.isEmpty() ? std::nullopt : daySet(days);
        limit.isEnabled = true;
        // Limits are known by their identifier: an application named twice keeps one limit, with the
        // smaller allowance (and that item's days).
        const auto same = std::find_if(model.limits.begin(), model.limits.end(),
                                       [&](const AppLimit& existing) { return existing.id == limit.id; });
        // With 30 minutes first and 20 later, the later limit replaces the first in its place;
        // with equal allowances the first stays.
        if (same == model.limits.end())
            model.limits << limit;
        else if (limit.allowedMinutes < same->allowedMinutes)
            *same = limit;
    }

    // 5. The sessions carry their own targets; no list is kept.
    model.schedules = migrateLegacySchedules(sessions, lists);
    return model;
}

// Reads all sessions before it writes any item, because a later session may block a key all the
// time and so make its daily or instant entries needless. Time limits are written regardless of
// that.
ParentItems itemsFromModel(const Model& model, const QDateTime& now, const QTimeZone& zone)
{
    QSet<QString> alwaysApps;
    QSet<QString> alwaysDomains;
    std::optional<QSet<QString>> allowList;
    std::map<QString, QList<BlockScheduleInput>> daily;
    std::map<QString, InstantBlock> instant;

    // The model may still refer to block lists; after this step each session is read by its own
    // targets alone.
    for (const PCSchedule& session : migrateLegacySchedules(model.schedules, model.lists)) {
        // The session's target keys, each once.
        QStringList keys;
        QSet<QString> seen;
        // Lower-casing can make two domains of a session equal. Without the check, such a site
        // would get the same daily schedule twice.
        const auto addKey = [&](const QString& key) {
            if (!seen.contains(key)) {
                seen.insert(key);
                keys << key;
            }
        };
        if (session.kind == BlockKind::apps) {
            for (const QString& app : sorted(session.targets.apps))
                addKey(appKeyPrefix + app);
        } else if (!session.targets.allowOnly) {
            // An allow-only session yields no keys, since its domains are the permitted ones; they
            // are read below for the all-time type.
            for (const QString& domain : session.targets.blockedDomains())
                addKey(webKeyPrefix + domain.toLower());
        }

        switch (session.type) {
        case ScheduleType::alltime:
            for (const QString& key : keys) {
                if (key.startsWith(appKeyPrefix))
                    alwaysApps.insert(key.mid(appKeyPrefix.size()));
                else
                    alwaysDomains.insert(key.mid(webKeyPrefix.size()));
            }
            if (session.kind == BlockKind::websites && session.targets.allowOnly) {
                // Created even if no usable host follows, so an empty allow list stays distinct
                // from none. Several allow-only sessions are merged into one set.
                if (!allowList)
                    allowList.emplace();
                for (const QString& domain : session.targets.allowedDomains().value_or(QStringList())) {
                    const QString host = normalizeHost(domain);
                    if (!host.isEmpty())
                        allowList->insert(host);
                }
            }
            break;
        case ScheduleType::daily: {
            BlockScheduleInput schedule;
            schedule.name = session.name;
            schedule.startTime = clockText(session.startTime, zone);
            schedule.endTime = clockText(session.endTime, zone);
            schedule.daysOfWeek = daysOfWeek(session.selectedDays);
            schedule.isEnabled = true;
            // One item per key carries the schedules of all daily sessions that name it.
            for (const QString& key : keys)
                daily[key] << schedule;
            break;
        }
        case ScheduleType::instant: {
            if (!session.startTime.isValid() || !session.endTime.isValid() || session.endTime <= now)
                break;
            // 90,000 ms is one full minute and a rest, so it becomes 2 minutes. Rounding down
            // would end the block early, and a block under a minute would become 0, which
            // modelFromItems drops.
            const qint64 milliseconds = session.startTime.msecsTo(session.endTime);
            if (milliseconds <= 0)
                break;
            // Whole minutes, rounded up.
            const qint64 minutes = milliseconds / 60'000 + (milliseconds % 60'000 ? 1 : 0);
            for (const QString& key : keys) {
                const auto held = instant.find(key);
                // An item holds just one quick block, so the one that ends last is kept; on an
                // equal end the first one stays.
                if (held != instant.end() && held->second.end >= session.endTime)
                    continue;
                instant[key] = InstantBlock{session.startTime, session.endTime, minutes};
            }
            break;
        }
        }
    }

    const auto isAlwaysBlocked = [&](const QString& key) {
        return key.startsWith(appKeyPrefix) ? alwaysApps.contains(key.mid(appKeyPrefix.size()))
                                            : alwaysDomains.contains(key.mid(webKeyPrefix.size()));
    };

    ParentItems result;
    for (const QString& app : sorted(alwaysApps)) {
        RestrictedItemInput item;
        item.type = RestrictedItemType::app;
        item.value = app;
        item.blockingMode = BlockingMode::always;
        result.appItems << item;
    }
    for (const auto& [key, schedules] : daily) {
        if (isAlwaysBlocked(key))
            continue;
        RestrictedItemInput item = itemForKey(key);
        item.blockingMode = BlockingMode::schedule;
        item.schedules = schedules;
        result.appItems << item;
    }
    for (const auto& [key, block] : instant) {
        if (isAlwaysBlocked(key))
            continue;
        RestrictedItemInput item = itemForKey(key);
        item.blockingMode = BlockingMode::quick;
        // Converted to UTC first, because the Z is a fixed letter in the pattern and converts
        // nothing.
        item.startTimestamp = block.start.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
        item.duration = block.minutes;
        result.appItems << item;
    }
    for (const AppLimit& limit : model.limits) {
        if (!limit.isEnabled)
            continue;
        for (const QString& app : sorted(limit.apps)) {
            RestrictedItemInput item;
            item.type = RestrictedItemType::app;
            item.value = app;
            // Together with a duration, this mode means a time limit: modelFromItems then leaves
            // the item out of the always-blocked session and makes a limit of it.
            item.blockingMode = BlockingMode::always;
            item.duration = limit.allowedMinutes;
            // The schedule only carries the days and has no times. Without one, the limit is read
            // back as valid every day.
            if (limit.selectedDays) {
                BlockScheduleInput schedule;
                schedule.daysOfWeek = daysOfWeek(limit.selectedDays);
                schedule.isEnabled = true;
                item.schedules = QList<BlockScheduleInput>{schedule};
            }
            result.appItems << item;
        }
    }

    // Either the blocked sites or the allow list is sent, not both; with an allow list, siteItems
    // stays empty.
    if (!allowList) {
        for (const QString& domain : sorted(alwaysDomains)) {
            RestrictedItemInput item;
            item.type = RestrictedItemType::web;
            item.value = domain;
            result.siteItems << item;
        }
    } else {
        result.allowedURLs = sorted(*allowList);
    }
    return result;
}

// All seven days become no value, which stands for every day. An empty list gives an empty set
// instead, and duplicates collapse.
std::optional<QSet<Day>> daySet(const QList<DayOfWeek>& days)
{
    QSet<Day> set;
    for (DayOfWeek day : days)
        set.insert(dayOf(day));
    if (set.size() == int(dayOfWeekAllCases().size()))
        return std::nullopt;
    return set;
}

// The reverse of daySet: no value gives all the days. The result follows the order of
// Day::allCases(), not that of the set.
QList<DayOfWeek> daysOfWeek(const std::optional<QSet<Day>>& days)
{
    QList<DayOfWeek> result;
    for (Day day : Day::allCases()) {
        if (!days || days->contains(day))
            result << dayOfWeekOf(day);
    }
    return result;
}

// Five past seven in `zone` gives "07:05"; seconds are dropped, and an invalid date gives "00:00".
QString clockText(const QDateTime& date, const QTimeZone& zone)
{
    const QTime time = date.isValid() ? date.toTimeZone(zone).time() : QTime(0, 0);
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace ChildBlocker
