/*
 * Turns an organisation's restrictions into stored blocking data: applications and hosts blocked
 * at all times, time windows, and usage limits per application. Mode and duration decide where an
 * item goes: always (or no mode) without a duration blocks permanently, schedule mode without one
 * gives weekly windows, quick mode gives a single window, and a positive duration in any mode but
 * quick gives a limit. Applying computes all four results, compares them with what is stored, and
 * writes and notifies only on a difference. That comparison needs stable output, so lists are
 * sorted and window ids are built from the window's own times. The parsers at the end return
 * nullopt for text they cannot read.
 */
#include "blocking/OrgAppBlocks.h"

#include "blocking/BlockingPolicyChanged.h"
#include "blocking/CalendarMath.h"
#include "blocking/JsonFields.h"
#include "blocking/OrgPolicy.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

const QString appBlockerFeature = QStringLiteral("custom_app_blocker");

// The organisation's app-block restriction when it is switched on; an absent isEnable counts as on.
const Restriction* enabledRestriction(const QList<Restriction>& restrictions)
{
    // The first restriction with this feature id decides, even if it is switched off and a later
    // one is on. The pointer leads into the caller's list and is good only while that list stays
    // unchanged.
    for (const Restriction& restriction : restrictions) {
        if (restriction.featureId == appBlockerFeature)
            return restriction.isEnable.value_or(true) ? &restriction : nullptr;
    }
    return nullptr;
}

// Absent and 0 mean the same. A negative duration is neither "none" nor a usable length, so such
// an item ends up in no result at all.
bool hasNoDuration(const RestrictedItem& item)
{
    return !item.duration || *item.duration == 0;
}

bool isAlways(const RestrictedItem& item)
{
    return (!item.blockingMode || *item.blockingMode == BlockingMode::always) && hasNoDuration(item);
}

// A site item, or an application item meant for this platform (categories never block here).
bool blocksHere(const RestrictedItem& item)
{
    // Only applications are filtered by platform; a site counts whatever its metadata says.
    return item.type == RestrictedItemType::web
        || (item.type == RestrictedItemType::app && OrgAppBlocks::passesPlatformFilter(item));
}

// DayOfWeek starts at 0 and Day at 1, so Sunday goes from 0 to 1 and Saturday from 6 to 7.
Day dayOf(DayOfWeek day)
{
    // Both count the week from Sunday.
    return *Day::fromWeekday(int(day) + 1);
}

DayOfWeek dayOfWeekOf(Day day)
{
    // The inverse, by position: it holds as long as the list of all cases runs in week order from
    // Sunday.
    return dayOfWeekAllCases()[std::size_t(day.rawValue() - 1)];
}

QStringList sortedUnique(QSet<QString> set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

// The bracketed list of quoted texts: ["a", "b"].
QString quotedList(const QStringList& strings)
{
    QStringList quoted;
    quoted.reserve(strings.size());
    for (QString text : strings) {
        // Backslashes go first, or those added for the quotes would be doubled. The escaping keeps
        // one text containing quotes and a comma from looking like two entries.
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted << QLatin1Char('"') + text + QLatin1Char('"');
    }
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

// A window while it is being gathered. The sets absorb an application or host named by several
// items; they become sorted lists at the end.
struct WindowEntry {
    PCSchedule schedule;
    QSet<QString> apps;
    QSet<QString> hosts;
};

void insertTarget(WindowEntry& entry, const RestrictedItem& item)
{
    // Application ids keep their case, hosts do not: "Example.com" and "example.com" are one host.
    if (item.type == RestrictedItemType::app)
        entry.apps.insert(item.value);
    else
        entry.hosts.insert(item.value.toLower());
}

// Finds the window for a key or creates it. For a key already present the other arguments are
// ignored, so the first item's name stays. The reference points into the map and is meant for
// immediate use, before the map changes again.
WindowEntry& entryFor(QMap<QString, WindowEntry>& entries, const QString& key, const QString& name, ScheduleType type,
                      const QDateTime& start, const QDateTime& end, const std::optional<QSet<Day>>& days)
{
    auto it = entries.find(key);
    if (it == entries.end()) {
        WindowEntry entry;
        // Built from the key alone, so the same policy gives the same id on every run; the
        // signature comparison depends on that.
        entry.schedule.id = QStringLiteral("org-") + key;
        entry.schedule.name = name;
        entry.schedule.type = type;
        entry.schedule.startTime = start;
        entry.schedule.endTime = end;
        entry.schedule.selectedDays = days;
        entry.schedule.isStrict = false;
        entry.schedule.kind = BlockKind::apps;
        // The targets stay empty; what the window covers is held in the apps and hosts beside the
        // schedule.
        entry.schedule.targets = BlockList::empty();
        it = entries.insert(key, std::move(entry));
    }
    return it.value();
}

} // namespace

// MARK: - Window

QJsonObject OrgAppBlocks::Window::toJson() const
{
    return QJsonObject{
        {QStringLiteral("schedule"), schedule.toJson()},
        {QStringLiteral("apps"), QJsonArray::fromStringList(apps)},
        {QStringLiteral("hosts"), QJsonArray::fromStringList(hosts)},
    };
}

std::optional<OrgAppBlocks::Window> OrgAppBlocks::Window::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "OrgAppBlocks.Window", error);
    QJsonObject scheduleObject;
    Window window;
    // The chain stops at the first failure, so the error names that one and is not overwritten by
    // later reads.
    if (!fields.isObject() || !fields.required("schedule", scheduleObject) || !fields.required("apps", window.apps)
        || !fields.required("hosts", window.hosts))
        return std::nullopt;
    // The inner reason is taken separately and then nested, giving: OrgAppBlocks.Window:
    // "schedule": followed by the schedule's own message.
    QString reason;
    std::optional<PCSchedule> schedule = PCSchedule::fromJson(scheduleObject, &reason);
    if (!schedule) {
        fields.fail(QStringLiteral("\"schedule\": ") + reason);
        return std::nullopt;
    }
    window.schedule = std::move(*schedule);
    return window;
}

std::optional<QList<OrgAppBlocks::Window>> OrgAppBlocks::decodeWindows(const QByteArray& bytes, QString* error)
{
    const std::optional<QJsonArray> array = blockingjson::parseArray(bytes, error);
    if (!array)
        return std::nullopt;
    // All or nothing: one window that does not decode fails the whole list.
    return blockingjson::decodeArray<Window>(
        *array, [](const QJsonValue& v, QString* e) { return Window::fromJson(v, e); }, error);
}

QByteArray OrgAppBlocks::encodeWindows(const QList<Window>& windows)
{
    QJsonArray array;
    for (const Window& window : windows)
        array.append(window.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// MARK: - Applying

void OrgAppBlocks::apply(const Context& context, const QList<Restriction>& restrictions)
{
    // One reading of clock and zone serves both windows and limits, so they agree on what "now"
    // and "today" are.
    const QDateTime now = context.clock.now();
    const QTimeZone zone = context.clock.timeZone();
    const QStringList apps = blockedAppIDs(restrictions);
    const QStringList hosts = blockedHosts(restrictions);
    const QList<Window> windows = buildWindows(restrictions, now, zone);
    const QMap<QString, qint64> limits = usageLimits(restrictions, now, zone);

    platform::Defaults& defaults = context.standardDefaults;
    // An absent key reads as an empty list, so having nothing to block and nothing stored counts
    // as no change.
    const auto stored = [&](const char* key) { return defaults.stringArray(QLatin1String(key)).value_or(QStringList()); };
    // The same restrictions can still give a difference later: a limit for Mondays drops out on
    // Tuesday, and a quick block drops out once it has ended.
    if (apps == stored(OrgPolicy::customBlockedAppsKey) && hosts == stored(OrgPolicy::customBlockedAppHostsKey)
        && windowSignature(windows) == windowSignature(context.orgPolicy.windows())
        && limits == context.orgPolicy.orgUsageLimits())
        return;

    QVariantMap storedLimits;
    for (auto it = limits.begin(); it != limits.end(); ++it)
        storedLimits.insert(it.key(), QVariant::fromValue<qint64>(it.value()));
    defaults.set(QLatin1String(OrgPolicy::customBlockedAppsKey), apps);
    defaults.set(QLatin1String(OrgPolicy::usageLimitsKey), storedLimits);
    defaults.set(QLatin1String(OrgPolicy::customBlockedAppHostsKey), hosts);
    defaults.set(QLatin1String(OrgPolicy::customScheduleWindowsKey), encodeWindows(windows));
    // Posted after all four values are written, so a listener does not meet a half-updated set.
    context.defaultCenter.post(blockingPolicyChanged);
}

bool OrgAppBlocks::passesPlatformFilter(const RestrictedItem& item)
{
    if (!item.metadata)
        return true;
    const auto platform = item.metadata->constFind(QStringLiteral("platform"));
    if (platform == item.metadata->constEnd())
        return true;
    // Without a platform entry an item is meant for every platform. With one, a piece must match
    // exactly: "ios,macos" passes, while "ios" and an empty text do not.
    return platform->split(QLatin1Char(','), Qt::SkipEmptyParts).contains(QLatin1String("macos"));
}

// The platform is not checked here; the caller that collects applications does that itself.
QList<RestrictedItem> OrgAppBlocks::alwaysItems(RestrictedItemType type, const QList<Restriction>& restrictions)
{
    const Restriction* restriction = enabledRestriction(restrictions);
    if (!restriction)
        return {};
    QList<RestrictedItem> items;
    for (const RestrictedItem& item : restriction->restrictedItems) {
        if (item.type == type && isAlways(item))
            items << item;
    }
    return items;
}

QStringList OrgAppBlocks::blockedAppIDs(const QList<Restriction>& restrictions)
{
    QSet<QString> ids;
    for (const RestrictedItem& item : alwaysItems(RestrictedItemType::app, restrictions)) {
        if (passesPlatformFilter(item))
            ids.insert(item.value);
    }
    return sortedUnique(std::move(ids));
}

QStringList OrgAppBlocks::blockedHosts(const QList<Restriction>& restrictions)
{
    QSet<QString> hosts;
    for (const RestrictedItem& item : alwaysItems(RestrictedItemType::web, restrictions))
        hosts.insert(item.value.toLower());
    return sortedUnique(std::move(hosts));
}

QMap<QString, qint64> OrgAppBlocks::usageLimits(const QList<Restriction>& restrictions, const QDateTime& date,
                                                const QTimeZone& zone)
{
    const Restriction* restriction = enabledRestriction(restrictions);
    if (!restriction)
        return {};
    // The weekday depends on the zone, since one instant can be Monday in one place and Tuesday in
    // another.
    const DayOfWeek today = dayOfWeekOf(Day::of(date, zone));
    QMap<QString, qint64> limits;
    for (const RestrictedItem& item : restriction->restrictedItems)
        addUsageLimit(limits, item, today);
    return limits;
}

void OrgAppBlocks::addUsageLimit(QMap<QString, qint64>& limits, const RestrictedItem& item, DayOfWeek today)
{
    if (item.type != RestrictedItemType::app || !passesPlatformFilter(item))
        return;
    // In quick mode the duration is the length of the block, not an allowance. An absent mode
    // passes this test.
    if (!item.duration || *item.duration <= 0 || item.blockingMode == BlockingMode::quick)
        return;
    // Every schedule's days count, switched on or not: they say on which days the allowance applies.
    bool anyDay = false;
    // Days are pooled over all schedules. With Monday in one and Friday in another, the limit
    // applies on both days and not on Tuesday; with no day listed anywhere, it applies daily.
    bool todayListed = false;
    for (const BlockSchedule& schedule : item.schedules) {
        anyDay = anyDay || !schedule.daysOfWeek.isEmpty();
        todayListed = todayListed || schedule.daysOfWeek.contains(today);
    }
    if (anyDay && !todayListed)
        return;
    const auto existing = limits.constFind(item.value);
    // When several items name one application the strictest wins: 60 and then 30 leaves 30, in
    // either order.
    limits.insert(item.value, existing == limits.constEnd() ? *item.duration : std::min(*existing, *item.duration));
}

QList<OrgAppBlocks::Window> OrgAppBlocks::buildWindows(const QList<Restriction>& restrictions, const QDateTime& now,
                                                      const QTimeZone& zone)
{
    const Restriction* restriction = enabledRestriction(restrictions);
    if (!restriction)
        return {};
    QMap<QString, WindowEntry> entries;

    // Weekly windows. Items with the same times and days share one window.
    for (const RestrictedItem& item : restriction->restrictedItems) {
        if (item.blockingMode != BlockingMode::schedule || !hasNoDuration(item) || !blocksHere(item))
            continue;
        for (const BlockSchedule& schedule : item.schedules) {
            if (!schedule.isEnabled || schedule.daysOfWeek.isEmpty())
                continue;
            // An unreadable time drops only this schedule; the item's other schedules still get
            // their windows.
            const std::optional<QDateTime> start = parseClockTime(schedule.startTime, zone);
            const std::optional<QDateTime> end = parseClockTime(schedule.endTime, zone);
            if (!start || !end)
                continue;
            QSet<Day> days;
            for (DayOfWeek day : schedule.daysOfWeek)
                days.insert(dayOf(day));
            QList<int> dayNumbers;
            for (Day day : days)
                dayNumbers << day.rawValue();
            // The set's order may vary, so the numbers are sorted before they enter the key. Nine
            // to five on Monday and Tuesday gives "09:00-17:00-[2, 3]", whichever day came first.
            std::sort(dayNumbers.begin(), dayNumbers.end());
            QStringList dayTexts;
            for (int number : dayNumbers)
                dayTexts << QString::number(number);
            // The times as received: "9:00" and "09:00" make two windows.
            const QString key = schedule.startTime.value_or(QString()) + QLatin1Char('-')
                + schedule.endTime.value_or(QString()) + QLatin1Char('-') + QLatin1Char('[')
                + dayTexts.join(QLatin1String(", ")) + QLatin1Char(']');
            insertTarget(entryFor(entries, key, schedule.name.value_or(QString()), ScheduleType::daily, *start, *end, days),
                         item);
        }
    }

    // Quick blocks still running (or yet to start) at `now`.
    for (const RestrictedItem& item : restriction->restrictedItems) {
        if (item.blockingMode != BlockingMode::quick || !blocksHere(item) || !item.startTimestamp)
            continue;
        const std::optional<QDateTime> start = parseInternetDateTime(*item.startTimestamp);
        if (!start || !item.duration || *item.duration < 1)
            continue;
        // The duration is in minutes: 90 from 10:00 ends at 11:30. A block that ends exactly at
        // now is still kept.
        const QDateTime end = start->addSecs(*item.duration * 60);
        if (end < now)
            continue;
        // Weekly keys begin with a readable clock time, so this prefix keeps the two kinds from
        // merging.
        const QString key =
            QStringLiteral("quick-") + *item.startTimestamp + QLatin1Char('-') + QString::number(*item.duration);
        insertTarget(entryFor(entries, key, QString(), ScheduleType::instant, *start, end, std::nullopt), item);
    }

    QList<Window> windows;
    windows.reserve(entries.size());
    // The map runs in key order, so the windows come out the same however the items were arranged.
    for (auto it = entries.begin(); it != entries.end(); ++it)
        windows << Window{it->schedule, sortedUnique(it->apps), sortedUnique(it->hosts)};
    return windows;
}

std::optional<qint64> OrgAppBlocks::decimalInteger(const QString& text)
{
    // Digits only: the number parser alone would also take surrounding blanks.
    static const QRegularExpression pattern(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    // The pattern sets no limit on length, so a number too large for qint64 is caught here and
    // gives nullopt, not a wrapped value. A sign is accepted: "+7" gives 7.
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Times and days need no part of their own, because the id contains them. The name is added
// because the key leaves it out. Order matters in the comparison.
QStringList OrgAppBlocks::windowSignature(const QList<Window>& windows)
{
    QStringList signature;
    signature.reserve(windows.size());
    for (const Window& window : windows) {
        signature << window.schedule.id + QLatin1Char('|') + window.schedule.name + QLatin1Char('|')
                + quotedList(window.apps) + QLatin1Char('|') + quotedList(window.hosts);
    }
    return signature;
}

// MARK: - Clock times

std::optional<QDateTime> parseClockTime(const std::optional<QString>& text, const QTimeZone& zone)
{
    // Only the first two pieces count, so "9:05:30" is read as 9:05. A piece that is no number is
    // dropped, which leaves too few and fails the size test, as do "9" and an absent text.
    const QStringList pieces = text.value_or(QString()).split(QLatin1Char(':'), Qt::SkipEmptyParts).mid(0, 2);
    QList<qint64> numbers;
    for (const QString& piece : pieces) {
        if (const std::optional<qint64> number = OrgAppBlocks::decimalInteger(piece))
            numbers << *number;
    }
    if (numbers.size() != 2 || numbers[0] < 0 || numbers[0] > 23 || numbers[1] < 0 || numbers[1] > 59)
        return std::nullopt;
    // Any fixed day serves; this one is the calendar's reference date.
    static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // West of UTC this is the last day of 2000. Only the time of day in the same zone carries
    // meaning, not the date.
    const QDate day = referenceDate.toTimeZone(zone).date();
    return calendar::wallTime(day, QTime(int(numbers[0]), int(numbers[1])), zone);
}

std::optional<QDateTime> parseInternetDateTime(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "\\A([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\\.([0-9]+))?"
        "(?:(Z)|([+-])([0-9]{2}):?([0-9]{2}))\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // The fraction is padded or cut to three digits: ".5" gives 500, ".123456" gives 123, and none
    // gives 0.
    const int milliseconds = match.captured(7).leftJustified(3, QLatin1Char('0'), true).toInt();
    const QTime time(number(4), number(5), number(6), milliseconds);
    // The pattern only counts digits; a month 13, a 30 February or a second 60 is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    if (!match.hasCaptured(8)) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // "+02:30" gives (2 * 60 + 30) * 60 = 9000 seconds, so 12:00 with that offset becomes
        // 09:30 UTC. With "Z" the offset stays 0.
        offset = (hours * 60 + minutes) * 60 * (match.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    const QDateTime instant(date, time, QTimeZone(offset));
    // An offset that QTimeZone does not accept makes the date-time invalid and ends as nullopt
    // too.
    return instant.isValid() ? std::optional<QDateTime>(instant.toUTC()) : std::nullopt;
}
