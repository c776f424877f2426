// When a session is in force: the timing members of PCSchedule and the functions over lists of them.

#include "blocking/CalendarMath.h"
#include "blocking/EmergencyPass.h"
#include "blocking/PCSchedule.h"

#include <algorithm>

namespace {

constexpr int secondsPerDay = 86'400;

// Cuts off the seconds, so a start stored as 09:00:37 counts as 09:00.
QTime hourAndMinute(const QDateTime& instant, const QTimeZone& zone)
{
    const QTime local = instant.toTimeZone(zone).time();
    return QTime(local.hour(), local.minute());
}

// The first instant strictly after `after` at which the wall clock of `zone` shows `time` (or, on a
// day that skips that time, the changeover).
std::optional<QDateTime> nextWallTime(const QDateTime& after, QTime time, const QTimeZone& zone)
{
    const QDate today = after.toTimeZone(zone).date();
    // Today's time may have passed already, and a candidate equal to `after` does not count, so
    // the search runs on into the following days: from 10:00, a time of 09:00 is found at offset
    // 1.
    for (int offset = 0; offset <= 2; ++offset) {
        const QDateTime candidate = calendar::wallTime(today.addDays(offset), time, zone);
        if (candidate.isValid() && candidate > after)
            return candidate;
    }
    return std::nullopt;
}

} // namespace

// A skip is tested before the type, so it lifts even an all-time session.
bool PCSchedule::isActive(const QDateTime& now, const QTimeZone& zone, const EmergencyPassSkips& skips) const
{
    if (skips.isSkippedToday(id))
        return false;
    switch (type) {
    case ScheduleType::alltime:
        return true;
    case ScheduleType::instant:
        return startTime <= now && now <= endTime;
    case ScheduleType::daily: {
        // No selection means every day. The day tested is that of `now`, so after midnight the new
        // day's selection decides.
        if (selectedDays && !selectedDays->contains(Day::of(now, zone)))
            return false;
        const int start = calendar::minuteOfDay(startTime, zone);
        const int end = calendar::minuteOfDay(endTime, zone);
        const int current = calendar::minuteOfDay(now, zone);
        // Both ends are inclusive, to the minute. A session from 22:00 to 06:00 has start 1320 and
        // end 360: 23:30 (1410) passes the first test below, 05:00 (300) the second, noon (720)
        // neither.
        if (end >= start)
            return start <= current && current <= end;
        return current >= start || current <= end; // across midnight
    }
    }
    return false;
}

std::optional<QDateTime> PCSchedule::nextStart(const QDateTime& after, const QTimeZone& zone,
                                               const EmergencyPassSkips& skips) const
{
    switch (type) {
    case ScheduleType::instant:
        return startTime > after ? std::optional(startTime) : std::nullopt;
    case ScheduleType::alltime:
        return std::nullopt;
    case ScheduleType::daily:
        break;
    }
    const QTime start = hourAndMinute(startTime, zone);
    const QDate today = after.toTimeZone(zone).date();
    // Eight days are tried because the only selected day may be today with its start already past:
    // on Monday at 10:00, a Monday session of 09:00 is found at offset 7. A skip rules out offset
    // 0 alone.
    for (int offset = 0; offset <= 7; ++offset) {
        if (offset == 0 && skips.isSkippedToday(id))
            continue;
        const QDateTime candidate = calendar::wallTime(today.addDays(offset), start, zone);
        if (!(candidate > after))
            continue;
        if (selectedDays && !selectedDays->contains(Day::of(candidate, zone)))
            continue;
        return candidate;
    }
    return std::nullopt;
}

std::optional<double> PCSchedule::remaining(const QDateTime& now, const QTimeZone& zone,
                                            const EmergencyPassSkips& skips) const
{
    if (!isActive(now, zone, skips))
        return std::nullopt;
    switch (type) {
    case ScheduleType::alltime:
        return std::nullopt;
    case ScheduleType::instant:
        return std::max(0.0, now.msecsTo(endTime) / 1000.0);
    case ScheduleType::daily:
        break;
    }
    const QTime end = endTime.toTimeZone(zone).time();
    const QTime current = now.toTimeZone(zone).time();
    // Wall-clock seconds up to the start of the end minute. At 23:00 with an end of 06:00 this is
    // 21600 - 82800 = -61200, and a day added gives 25200, seven hours. At 17:00:30 with an end of
    // 17:00 it is -30, then 86370, which the last line turns into 0.
    int left = (end.hour() * 3600 + end.minute() * 60) - (current.hour() * 3600 + current.minute() * 60 + current.second());
    if (left < 0)
        left += secondsPerDay;
    // In the last, inclusive end minute past hh:mm:00 nothing is left, not nearly a whole day.
    return left > secondsPerDay - 60 ? 0.0 : double(left);
}

// Selected days and skips are not consulted, so the instant returned may be one at which no
// session changes state.
std::optional<QDateTime> nextBoundary(const QList<PCSchedule>& sessions, const QDateTime& now, const QTimeZone& zone)
{
    std::optional<QDateTime> earliest;
    const auto consider = [&](const std::optional<QDateTime>& candidate) {
        if (candidate && (!earliest || *candidate < *earliest))
            earliest = candidate;
    };
    for (const PCSchedule& session : sessions) {
        switch (session.type) {
        case ScheduleType::daily:
            // The whole end minute is in force, so the end counts one minute later.
            consider(nextWallTime(now, hourAndMinute(session.startTime, zone), zone));
            // The minute is added before the time of day is taken, so an end of 23:59 wraps to
            // 00:00.
            consider(nextWallTime(now, hourAndMinute(session.endTime.addSecs(60), zone), zone));
            break;
        case ScheduleType::instant:
            for (const QDateTime& moment : {session.startTime, session.endTime}) {
                if (moment > now)
                    consider(moment);
            }
            break;
        case ScheduleType::alltime:
            break;
        }
    }
    return earliest;
}
