/*
 * Turns the two stores of a phone's rules into rows, and an edited row back into restriction
 * inputs. On the way in, rows feeds the policy list and the result of fromItem for each
 * restriction item into one table indexed by key, so values whose rules have equal keys share a
 * row. On the way out, updatedItems reads the stored items again through fromItem, compares keys
 * to find those that leave, and has itemInput write the values still absent. Both directions
 * depend on key giving the same text for a rule before and after it is stored. The functions keep
 * no state between calls, and the current time is passed in.
 */
#include "managed/ManagedRule.h"

#include <QMap>
#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace {

const QString siteFeature = QStringLiteral("custom_site_blocking");
const QString appFeature = QStringLiteral("custom_app_blocker");


// A rule's duration in minutes as an int, however large the stored number.
int clampedMinutes(qint64 minutes)
{
    // Only the upper end is limited; the callers pass values of at least 1.
    return int(std::min<qint64>(minutes, std::numeric_limits<int>::max()));
}

// Two digits for each part, so 425 gives "07:05". Both the key and the stored schedule times use
// this form.
QString clockText(int minutes)
{
    return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

// Sunday = 1 ... Saturday = 7 for both, so the two enumerations map by position.
Day dayOf(DayOfWeek day) { return Day(Day::Value(int(day) + 1)); }
// The enumeration counts from 0 and Day's raw value from 1, so Sunday's raw value 1 becomes
// position 0.
DayOfWeek dayOfWeekOf(Day day) { return DayOfWeek(day.rawValue() - 1); }

// The item counts for the phone when its "platform" setting lists "ios" (a missing setting does).
bool isForPhone(const RestrictedItem& item)
{
    QString platform = QStringLiteral("ios");
    if (item.metadata) {
        const auto found = item.metadata->constFind(QStringLiteral("platform"));
        if (found != item.metadata->constEnd())
            platform = *found;
    }
    // The setting is a comma-separated list whose pieces may have blanks around them: "android,
    // ios" counts. A setting that is present but empty yields no pieces, so the item does not
    // count.
    const QStringList pieces = platform.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return std::any_of(pieces.begin(), pieces.end(),
                       [](const QString& piece) { return piece.trimmed() == QLatin1String("ios"); });
}

// Widened before multiplying, because minutes may be as large as the int maximum and 60 times that
// does not fit an int.
QDateTime quickEnd(const ManagedRule& rule) { return rule.start.addSecs(qint64(rule.minutes) * 60); }

// An integer as written: an optional sign and decimal digits only.
std::optional<int> wholeNumber(const QString& text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    // Covers both an empty text and a sign with nothing after it.
    if (at == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // The running value stops at 2147483648, one above the int maximum, so a long row of
        // digits cannot overflow qint64. A positive text that reaches the stop fails the range
        // test below.
        value = std::min<qint64>(value * 10 + (c.unicode() - '0'), qint64(std::numeric_limits<int>::max()) + 1);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

ManagedRule plainRule(ScheduleType mode, bool fromRow, std::optional<int> limit = std::nullopt)
{
    ManagedRule rule;
    rule.mode = mode;
    rule.fromRow = fromRow;
    rule.limit = limit;
    return rule;
}

} // namespace

QDateTime ManagedRule::distantPast()
{
    // Fixed to UTC so that the placeholder is the same instant in whatever zone the program runs.
    static const QDateTime past(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
    return past;
}

QSet<Day> ManagedRule::allDays()
{
    static const QSet<Day> days(Day::allCases().begin(), Day::allCases().end());
    return days;
}

const QList<ManagedRule::Kind>& ManagedRule::kinds()
{
    // Always and Time Limit share the alltime mode and differ by whether a limit is set. The
    // Always template has fromRow false, so its key is "always", the key of the policy list's
    // values, and not "row always".
    static const QList<Kind> table{
        {plainRule(ScheduleType::alltime, false), QStringLiteral("Always"), QStringLiteral("Until I stop it"),
         QStringLiteral("infinity")},
        {plainRule(ScheduleType::instant, false), QStringLiteral("Now"), QStringLiteral("e.g. 30m"),
         QStringLiteral("bolt.fill")},
        {plainRule(ScheduleType::daily, false), QStringLiteral("Schedule"), QStringLiteral("e.g. 9–5, Daily"),
         QStringLiteral("calendar")},
        {plainRule(ScheduleType::alltime, true, 60), QStringLiteral("Time Limit"), QStringLiteral("e.g. 1h a day"),
         QStringLiteral("hourglass")},
    };
    return table;
}

QString ManagedRule::key(const ManagedRule& rule)
{
    // Tested before the mode because limit rules are alltime rules too; fromRow plays no part in
    // their key.
    if (rule.limit)
        return QStringLiteral("limit %1").arg(*rule.limit);
    switch (rule.mode) {
    case ScheduleType::alltime:
        return rule.fromRow ? QStringLiteral("row always") : QStringLiteral("always");
    case ScheduleType::instant:
        // Whole seconds, the fraction cut off toward zero.
        return QStringLiteral("now %1 %2").arg(rule.start.toMSecsSinceEpoch() / 1000).arg(rule.minutes);
    case ScheduleType::daily:
        break;
    }
    QList<int> numbers;
    numbers.reserve(rule.days.size());
    for (const Day day : rule.days)
        numbers.append(day.rawValue());
    // A QSet has no dependable order. Without sorting, the same days could give two keys and split
    // one rule into two rows; days 6, 2 and 4 always read "2, 4, 6".
    std::sort(numbers.begin(), numbers.end());
    QStringList dayTexts;
    dayTexts.reserve(numbers.size());
    for (const int n : numbers)
        dayTexts.append(QString::number(n));
    QStringList otherKeys;
    otherKeys.reserve(rule.others.size());
    // Further windows keep their list order, so the same windows in another order make another
    // key.
    for (const ManagedRule& other : rule.others) {
        QString text = key(other);
        // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
        // added for the quotes would be doubled as well.
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        otherKeys.append(QLatin1Char('"') + text + QLatin1Char('"'));
    }
    return QStringLiteral("schedule %1 %2 [%3] [%4]")
        .arg(clockText(rule.from), clockText(rule.to), dayTexts.join(QLatin1String(", ")),
             otherKeys.join(QLatin1String(", ")));
}

QList<ManagedRule> ManagedRule::rows(BlockKind kind, const QList<Restriction>& restrictions,
                                     const ManagedDevice& device, const QDateTime& now)
{
    const bool websites = kind == BlockKind::websites;
    QMap<QString, ManagedRule> table;
    // The first rule seen under a key supplies the row's fields; later ones only contribute their
    // value, once.
    const auto add = [&table](const ManagedRule& rule, const QString& value) {
        const QString k = key(rule);
        auto found = table.find(k);
        if (found == table.end())
            found = table.insert(k, rule);
        if (!found->items.contains(value))
            found->items.append(value);
    };

    // Policy values go in under "always", while a restriction item without a limit reads as "row
    // always". A value present in both stores therefore shows up in two rows.
    if (device.policy) {
        const QStringList listed = websites ? device.policy->sites : visibleApps(device.policy->blockedApps);
        const ManagedRule always = plainRule(ScheduleType::alltime, false);
        for (const QString& value : listed)
            add(always, value);
    }

    const Restriction* restriction = firstRestriction(restrictions, websites ? siteFeature : appFeature);
    // A restriction that does not say whether it is enabled counts as enabled.
    if (restriction && restriction->isEnable.value_or(true)) {
        const RestrictedItemType wanted = websites ? RestrictedItemType::web : RestrictedItemType::app;
        for (const RestrictedItem& item : restriction->restrictedItems) {
            if (item.type != wanted)
                continue;
            if (const std::optional<ManagedRule> rule = fromItem(item, now))
                add(*rule, item.value);
        }
    }
    // QMap returns its values in key order, which is text order: "limit 120" comes before "limit
    // 60".
    return table.values();
}

std::optional<ManagedRule> ManagedRule::fromItem(const RestrictedItem& item, const QDateTime& now)
{
    if (!isForPhone(item))
        return std::nullopt;
    // An item without a mode is blocked at all times, like one in always mode without a duration.
    if (!item.blockingMode)
        return plainRule(ScheduleType::alltime, true);
    switch (*item.blockingMode) {
    case BlockingMode::quick: {
        std::optional<ManagedRule> rule = fromQuickItem(item);
        // The end itself is outside the block: 30 minutes from 10:00 still give a rule at 10:29:59
        // and none at 10:30. A start in the future gives a rule too.
        if (!rule || now >= quickEnd(*rule))
            return std::nullopt;
        return rule;
    }
    case BlockingMode::always:
        // A positive duration turns an always item into a daily limit, which exists for apps only.
        // A missing, zero or negative duration leaves a plain always rule.
        if (item.duration && *item.duration > 0) {
            if (item.type != RestrictedItemType::app)
                return std::nullopt;
            return plainRule(ScheduleType::alltime, true, clampedMinutes(*item.duration));
        }
        return plainRule(ScheduleType::alltime, true);
    case BlockingMode::schedule:
        break;
    }
    QList<ManagedRule> windows;
    // Disabled windows and those with an unreadable time are skipped one by one, so the remaining
    // windows still make a rule.
    for (const BlockSchedule& schedule : item.schedules) {
        if (!schedule.isEnabled)
            continue;
        const std::optional<int> from = parseTime(schedule.startTime);
        const std::optional<int> to = parseTime(schedule.endTime);
        if (!from || !to)
            continue;
        ManagedRule window = plainRule(ScheduleType::daily, false);
        window.from = *from;
        window.to = *to;
        // A new rule starts with every day set; without clearing, inserting the schedule's days
        // would change nothing.
        window.days.clear();
        for (const DayOfWeek day : schedule.daysOfWeek)
            window.days.insert(dayOf(day));
        windows.append(window);
    }
    if (windows.isEmpty())
        return std::nullopt;
    // The first usable window becomes the rule itself and the rest its others, in stored order.
    // itemInput writes them back in that order, which keeps the key stable.
    ManagedRule rule = windows.takeFirst();
    rule.others = windows;
    return rule;
}

// Reads the item without asking whether the block has run out or is meant for this phone; the
// callers decide that.
std::optional<ManagedRule> ManagedRule::fromQuickItem(const RestrictedItem& item)
{
    if (item.blockingMode != BlockingMode::quick || !item.startTimestamp)
        return std::nullopt;
    const std::optional<QDateTime> start = parseManagedDate(*item.startTimestamp);
    if (!start)
        return std::nullopt;
    ManagedRule rule = plainRule(ScheduleType::instant, false);
    rule.start = *start;
    // A missing duration or one below 1 counts as an hour.
    rule.minutes = item.duration && *item.duration >= 1 ? clampedMinutes(*item.duration) : 60;
    return rule;
}

bool ManagedRule::isExpiredQuickItem(const RestrictedItem& item, const QDateTime& now)
{
    if (item.blockingMode != BlockingMode::quick)
        return false;
    const std::optional<ManagedRule> rule = fromQuickItem(item);
    // A quick item whose start is missing or unreadable counts as run out, so updatedItems clears
    // it away too. The platform is not looked at here.
    return !rule || now >= quickEnd(*rule);
}

RestrictedItemInput ManagedRule::itemInput(const QString& value, RestrictedItemType type, const ManagedRule& rule)
{
    RestrictedItemInput input;
    input.type = type;
    input.value = value;
    switch (rule.mode) {
    case ScheduleType::instant:
        input.blockingMode = BlockingMode::quick;
        // The 'Z' is literal text in the format, so the time must be converted to UTC first.
        // Fractions of a second are lost, which is harmless to the key because it counts whole
        // seconds.
        input.startTimestamp = rule.start.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
        input.duration = rule.minutes;
        break;
    case ScheduleType::alltime:
        // fromRow is not stored: an alltime rule without a limit comes back from fromItem as "row
        // always", even if its key was "always".
        input.blockingMode = BlockingMode::always;
        if (rule.limit)
            input.duration = *rule.limit;
        break;
    case ScheduleType::daily: {
        input.blockingMode = BlockingMode::schedule;
        QList<BlockScheduleInput> schedules;
        const auto write = [&schedules](const ManagedRule& window) {
            BlockScheduleInput schedule;
            schedule.startTime = clockText(window.from);
            schedule.endTime = clockText(window.to);
            QList<DayOfWeek> days;
            // Walking allCases instead of the set writes the days in a fixed order.
            for (const Day day : Day::allCases()) {
                if (window.days.contains(day))
                    days.append(dayOfWeekOf(day));
            }
            schedule.daysOfWeek = days;
            schedule.isEnabled = true;
            schedules.append(schedule);
        };
        // The rule's own window must come first, since fromItem takes the first one as the rule.
        write(rule);
        for (const ManagedRule& other : rule.others)
            write(other);
        input.schedules = schedules;
        break;
    }
    }
    return input;
}

QStringList ManagedRule::addedItems(const std::optional<ManagedRule>& edited) const
{
    // With an equal key only the unticked values leave: items a and b edited to b and c give a.
    // With another key, or after deletion, the whole list leaves.
    if (!edited || key(*edited) != key(*this))
        return items;
    QStringList leaving;
    for (const QString& value : items) {
        if (!edited->items.contains(value))
            leaving.append(value);
    }
    return leaving;
}

// Example: a "limit 60" rule holding a and b is edited to "limit 30" holding only a, with both
// values in dropped. The two stored items go, and a is appended with 30 minutes.
QList<RestrictedItemInput> ManagedRule::updatedItems(const QList<RestrictedItem>& items,
                                                     const QList<RestrictedItemInput>& inputs,
                                                     const QStringList& dropped,
                                                     const std::optional<ManagedRule>& oldRule,
                                                     const std::optional<ManagedRule>& newRule, bool isWebsite,
                                                     const QDateTime& now)
{
    // Items are used to judge and inputs to write, so a kept entry passes through exactly as
    // given. Entries beyond the shorter list are left out.
    const qsizetype count = std::min(items.size(), inputs.size());
    const std::optional<QString> oldKey = oldRule ? std::optional(key(*oldRule)) : std::nullopt;
    const std::optional<QString> newKey = newRule ? std::optional(key(*newRule)) : std::nullopt;
    const auto ruleKey = [&now](const RestrictedItem& item) -> std::optional<QString> {
        const std::optional<ManagedRule> rule = fromItem(item, now);
        return rule ? std::optional(key(*rule)) : std::nullopt;
    };

    QList<RestrictedItemInput> result;
    QSet<QString> alreadyUnderNew; // values a kept item already stores under the new rule
    for (qsizetype i = 0; i < count; ++i) {
        const RestrictedItem& item = items[i];
        // Run-out quick blocks are removed on every edit, whatever rule is being changed.
        if (isExpiredQuickItem(item, now))
            continue;
        // The value alone is not enough to remove an item; its key must match the old rule as
        // well, so the same site under a different rule stays.
        const bool droppable = oldKey && dropped.contains(item.value);
        // The key is worked out only when one of the two comparisons below can need it.
        const bool tested = droppable || (newKey && !alreadyUnderNew.contains(item.value));
        const std::optional<QString> itemKey = tested ? ruleKey(item) : std::nullopt;
        if (droppable && itemKey == oldKey)
            continue;
        if (newKey && itemKey == newKey)
            alreadyUnderNew.insert(item.value);
        result.append(inputs[i]);
    }
    if (newRule) {
        const RestrictedItemType type = isWebsite ? RestrictedItemType::web : RestrictedItemType::app;
        for (const QString& value : newRule->items) {
            // Values that a kept item already stores under this rule are not written a second
            // time.
            if (!alreadyUnderNew.contains(value))
                result.append(itemInput(value, type, *newRule));
        }
    }
    return result;
}

QStringList ManagedRule::visibleApps(const QStringList& bundleIds)
{
    QStringList visible;
    visible.reserve(bundleIds.size());
    for (const QString& id : bundleIds) {
        // Order and repeats are kept. ManagedRuleEditorModel::pickerApps passes a single
        // identifier and takes an empty answer to mean the app is hidden.
        if (id != QLatin1String("com.apple.AppStore") && id != QLatin1String("com.quorle.veskruzav"))
            visible.append(id);
    }
    return visible;
}

std::optional<int> ManagedRule::parseTime(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Empty pieces are dropped before counting, so ":30" has one piece and is refused.
    const QStringList pieces = text->split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    const std::optional<int> hour = wholeNumber(pieces[0]);
    const std::optional<int> minute = wholeNumber(pieces[1]);
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return std::nullopt;
    // The result lies in 0-1439; "22:30" gives 22 * 60 + 30 = 1350.
    return *hour * 60 + *minute;
}
