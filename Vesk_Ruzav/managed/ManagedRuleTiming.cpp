#include "managed/ManagedRule.h"

#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// Timing is judged in the zone given (the parent's own), never the process's local zone: a window's
// minutes are wall-clock minutes there, and a day is that zone's calendar day.

namespace {

constexpr int minutesPerDay = 1440;
constexpr int minutesPerWeek = 7 * minutesPerDay;
constexpr int daysLookedAhead = 9; // today and the next eight days

struct Interval {
    int start = 0; // minutes from today's midnight
    int end = 0;   // not included
    int shownEnd = 0;
};

int offsetAt(const QTimeZone& zone, qint64 secs)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc()));
}

// The first moment at which the wall clock of `zone` reads `local` (seconds of that wall-clock time
// counted as if it were UTC). A time that occurs twice gives its first occurrence; a time skipped by a
// change of offset gives the first moment after the gap.
std::optional<QDateTime> firstMomentAt(const QTimeZone& zone, qint64 local)
{
    if (!zone.isValid())
        return std::nullopt;
    // Offsets can only change at transitions, and no zone has two within a day of each other.
    std::array<int, 3> offsets{offsetAt(zone, local - 86400), offsetAt(zone, local), offsetAt(zone, local + 86400)};
    std::optional<qint64> first;
    for (const int offset : offsets) {
        const qint64 instant = local - offset;
        if (offsetAt(zone, instant) == offset && (!first || instant < *first))
            first = instant;
    }
    if (!first) {
        // In a gap: the wall clock jumps over `local` at the transition between the smallest and the
        // largest offset, the first instant whose wall-clock reading is past `local`.
        const auto [low, high] = std::minmax_element(offsets.begin(), offsets.end());
        qint64 before = local - *high; // reads before `local`
        qint64 after = local - *low;   // reads after it
        while (after - before > 1) {
            const qint64 mid = before + (after - before) / 2;
            if (mid + offsetAt(zone, mid) >= local)
                after = mid;
            else
                before = mid;
        }
        first = after;
    }
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(*first, QTimeZone::utc()).toTimeZone(zone);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

} // namespace

ManagedRule::Reading ManagedRule::clockReading(const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime local = zone.isValid() ? now.toTimeZone(zone) : now;
    const QTime time = local.time();
    Reading reading;
    reading.minute = time.isValid() ? time.hour() * 60 + time.minute() : 0;
    // Qt numbers Monday 1 ... Sunday 7; the index runs Sunday 0 ... Saturday 6.
    const int weekday = local.date().dayOfWeek();
    reading.weekday = weekday >= 1 ? weekday % 7 : 0;
    return reading;
}

QList<ManagedRule::Window> ManagedRule::windows(const ManagedRule& rule)
{
    QList<Window> list;
    list.reserve(1 + rule.others.size());
    list.append(Window{rule.from, rule.to, rule.days});
    for (const ManagedRule& other : rule.others)
        list.append(Window{other.from, other.to, other.days});
    return list;
}

bool ManagedRule::isActive(const QDateTime& now, const QTimeZone& zone, const QList<Window>& windows)
{
    const Reading reading = clockReading(now, zone);
    const Day today(Day::Value(reading.weekday + 1));
    const int m = reading.minute;
    return std::any_of(windows.begin(), windows.end(), [&](const Window& window) {
        if (!window.days.contains(today))
            return false;
        // A window across midnight holds, on each of its days, from midnight to its end and from its
        // start to midnight: the phone enforces it so, and the rule stays as the parent wrote it.
        if (window.from < window.to)
            return window.from <= m && m <= window.to;
        return m >= window.from || m <= window.to;
    });
}

bool ManagedRule::isInForce(const ManagedRule& rule, const QDateTime& now, const QTimeZone& zone)
{
    switch (rule.mode) {
    case ScheduleType::daily:
        return isActive(now, zone, windows(rule));
    case ScheduleType::instant:
        return now < rule.start.addSecs(qint64(rule.minutes) * 60);
    case ScheduleType::alltime:
        break;
    }
    return true;
}

std::optional<QDateTime> ManagedRule::nextChange(bool active, const QDateTime& now, const QTimeZone& zone,
                                                 const QList<Window>& windows)
{
    const Reading reading = clockReading(now, zone);
    const int m = reading.minute;
    QList<Interval> intervals;
    for (int i = 0; i < daysLookedAhead; ++i) {
        const Day day(Day::Value((reading.weekday + i) % 7 + 1));
        const int d = i * minutesPerDay;
        for (const Window& window : windows) {
            if (!window.days.contains(day))
                continue;
            if (window.from < window.to) {
                intervals.append({d + window.from, d + window.to + 1, d + window.to});
            } else {
                intervals.append({d, d + window.to + 1, d + window.to});
                intervals.append({d + window.from, d + minutesPerDay, d + minutesPerDay});
            }
        }
    }
    std::stable_sort(intervals.begin(), intervals.end(),
                     [](const Interval& a, const Interval& b) { return a.start < b.start; });

    if (!active) {
        const auto next = std::find_if(intervals.begin(), intervals.end(),
                                       [m](const Interval& interval) { return interval.start > m; });
        if (next == intervals.end())
            return std::nullopt;
        return dateAtOffset(next->start, zone, now);
    }
    // Follow the run of windows that holds now to its end.
    int f = m;
    int g = m;
    for (const Interval& interval : intervals) {
        if (interval.start <= f && f < interval.end) {
            f = interval.end;
            g = interval.shownEnd;
        }
    }
    if (f == m || f - m >= minutesPerWeek)
        return std::nullopt;
    return dateAtOffset(g, zone, now);
}

std::optional<QDateTime> ManagedRule::dateAtOffset(int minuteOffset, const QTimeZone& zone, const QDateTime& now)
{
    if (!zone.isValid() || !now.isValid())
        return std::nullopt;
    const int days = minuteOffset >= 0 ? minuteOffset / minutesPerDay : -((-minuteOffset + minutesPerDay - 1) / minutesPerDay);
    const int minuteOfDay = minuteOffset - days * minutesPerDay;
    const QDate day = now.toTimeZone(zone).date().addDays(days);
    if (!day.isValid())
        return std::nullopt;
    const QDateTime wall(day, QTime(minuteOfDay / 60, minuteOfDay % 60), QTimeZone::utc());
    if (!wall.isValid())
        return std::nullopt;
    return firstMomentAt(zone, wall.toSecsSinceEpoch());
}

ManagedRule::Pill ManagedRule::pill(const ManagedRule& rule, const QDateTime& now, const QTimeZone& zone)
{
    Pill pill;
    if (rule.limit) {
        pill.kind = Pill::Kind::limit;
        pill.minutes = *rule.limit;
        return pill;
    }
    switch (rule.mode) {
    case ScheduleType::alltime:
        pill.kind = Pill::Kind::always;
        return pill;
    case ScheduleType::instant: {
        const qint64 leftMs = now.msecsTo(rule.start.addSecs(qint64(rule.minutes) * 60));
        pill.kind = Pill::Kind::left;
        // Clamped into an int's range before the conversion: a start and duration far from now would
        // not fit.
        pill.minutes = int(std::clamp(std::ceil(double(leftMs) / 60000.0), double(std::numeric_limits<int>::min()),
                                      double(std::numeric_limits<int>::max())));
        return pill;
    }
    case ScheduleType::daily:
        break;
    }
    const QList<Window> list = windows(rule);
    const bool active = isActive(now, zone, list);
    const std::optional<QDateTime> next = nextChange(active, now, zone, list);
    if (next) {
        pill.kind = active ? Pill::Kind::until : Pill::Kind::starts;
        pill.at = *next;
    } else {
        pill.kind = active ? Pill::Kind::always : Pill::Kind::off;
    }
    return pill;
}

QDateTime ManagedRule::todayAt(int minuteOfDay, const QDateTime& now, const QTimeZone& zone)
{
    if (minuteOfDay < 0 || minuteOfDay >= minutesPerDay)
        return now;
    return dateAtOffset(minuteOfDay, zone, now).value_or(now);
}

QString ManagedRule::timeText(int minuteOfDay, const QLocale& locale)
{
    const int minute = ((minuteOfDay % minutesPerDay) + minutesPerDay) % minutesPerDay;
    return locale.toString(QTime(minute / 60, minute % 60), QLocale::ShortFormat);
}
