/*
 * Works out how far a session has come and how long it still runs, words that time for display,
 * and derives the progress bar's drawing values. The session's type picks the calculation: daily
 * sessions use a wall-clock window, instant ones their two fixed instants, and the remaining type
 * has no end. The bar model is independent of this: it stores its settings, computes the rest on
 * reading, and announces each change with one shared signal.
 */
#include "block-editor/SessionTimeline.h"

#include "blocking/CalendarMath.h"
#include "blocking/EmergencyPass.h"
#include "ui-kit/DisplayFormat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int minutesPerDay = 1440;

double clampUnit(double value)
{
    // NaN needs its own case, since std::clamp would hand it back unchanged.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

// Drops the seconds, so a stored 09:00:30 counts as 09:00.
QTime hourAndMinute(const QDateTime& instant, const QTimeZone& zone)
{
    const QTime local = instant.toTimeZone(zone).time();
    return QTime(local.hour(), local.minute());
}

SessionTimeline dailyTimeline(const PCSchedule& session, const QDateTime& now, const QTimeZone& zone,
                              const EmergencyPassSkips& skips)
{
    // No value means the schedule is not in force now. The value itself is in wall-clock seconds
    // and serves below as the test for zero and as a fallback for the end.
    const std::optional<double> wallLeft = session.remaining(now, zone, skips);
    if (!wallLeft)
        return {SessionTimeline::Phase::upcoming, 0, std::nullopt};
    // The end minute itself: nothing is left.
    if (*wallLeft <= 0)
        return {SessionTimeline::Phase::running, 1, 0.0};

    // The window in force now, as instants: the next time the wall clock shows the end, the last time
    // it showed the start. Where the clocks change in between, the real seconds differ from the wall's.
    const QDateTime local = now.toTimeZone(zone);
    const QTime clock = local.time();
    const QTime endTime = hourAndMinute(session.endTime, zone);
    const QTime startTime = hourAndMinute(session.startTime, zone);
    // With an end of 07:00, the end is tomorrow at 23:00, because 07:00 has already passed, and
    // today at 06:00.
    QDateTime end = calendar::wallTime(local.date().addDays(endTime <= clock ? 1 : 0), endTime, zone);
    if (!end.isValid() || end <= now) // an end in the hour that the clocks repeat, already passed once
        end = now.addMSecs(qint64(std::llround(*wallLeft * 1000)));
    // The mirror case: a start of 22:00 is today's at 23:00 but yesterday's at 06:00.
    const QDateTime start = calendar::wallTime(local.date().addDays(startTime > clock ? -1 : 0), startTime, zone);

    const double remaining = now.msecsTo(end) / 1000.0;
    // Without a usable start at or before now, the window's nominal length stands in for the real
    // one.
    const double total = start.isValid() && start <= now ? start.msecsTo(end) / 1000.0
                                                         : scheduleWindowSeconds(session, zone);
    // For 22:00 to 07:00 at 01:00, 21600 of 32400 seconds are left, so progress is 1/3. If the
    // clocks skip an hour at 02:00, 18000 of 28800 are left and progress is 0.375.
    const double progress = total > 0 ? clampUnit(1 - remaining / total) : 1;
    return {SessionTimeline::Phase::running, progress, remaining};
}

SessionTimeline instantTimeline(const PCSchedule& session, const QDateTime& now)
{
    if (now < session.startTime)
        return {SessionTimeline::Phase::upcoming, 0, std::nullopt};
    // The comparison is strict, so at the end instant itself the session is still running, with
    // progress 1 and 0 seconds left.
    if (now > session.endTime)
        return {SessionTimeline::Phase::ended, 1, 0.0};
    const double total = session.startTime.msecsTo(session.endTime) / 1000.0;
    const double progress = total > 0 ? clampUnit(session.startTime.msecsTo(now) / 1000.0 / total) : 1;
    return {SessionTimeline::Phase::running, progress, std::max(0.0, now.msecsTo(session.endTime) / 1000.0)};
}

} // namespace

SessionTimeline sessionTimeline(const PCSchedule& session, const QDateTime& now, const QTimeZone& zone,
                                const EmergencyPassSkips& skips)
{
    switch (session.type) {
    case ScheduleType::daily:
        return dailyTimeline(session, now, zone, skips);
    case ScheduleType::instant:
        return instantTimeline(session, now);
    case ScheduleType::alltime:
        break;
    }
    return {SessionTimeline::Phase::always, 1, std::nullopt};
}

double scheduleWindowSeconds(const PCSchedule& session, const QTimeZone& zone)
{
    const int end = calendar::minuteOfDay(session.endTime, zone);
    const int start = calendar::minuteOfDay(session.startTime, zone);
    int minutes = end - start;
    // 22:00 to 07:00 gives 420 - 1320 = -900, and adding 1440 makes 540 minutes. Equal times give
    // 0, which is raised to one minute below.
    if (end < start)
        minutes += minutesPerDay;
    return std::max(1, minutes) * 60.0;
}

QString sessionRemainingText(double seconds)
{
    using DisplayFormat::Unit;
    const QLocale locale = DisplayFormat::displayLocale();
    const auto twoDigits = [&locale](qint64 value) {
        return DisplayFormat::withLocaleDigits(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')), locale);
    };
    // Rounding comes before the unit is chosen, so 59.6 seconds reads as one minute rather than as
    // 60 seconds.
    const qint64 s = std::max<qint64>(0, std::llround(seconds));
    if (s < 60)
        return DisplayFormat::unit(Unit::seconds, s, locale);
    if (s < 3600) {
        const qint64 m = s / 60;
        const qint64 r = s % 60;
        if (r == 0)
            return DisplayFormat::unit(Unit::minutes, m, locale);
        return DisplayFormat::unit(Unit::minutes, m, locale) + QLatin1Char(' ') + DisplayFormat::unit(Unit::seconds, twoDigits(r));
    }
    // Minutes are shown even when zero: 3600 gives 1 hour and "00", 3725 gives 1 hour and "02".
    return DisplayFormat::unit(Unit::hours, s / 3600, locale) + QLatin1Char(' ')
           + DisplayFormat::unit(Unit::minutes, twoDigits((s % 3600) / 60));
}

SessionProgressBarModel::SessionProgressBarModel(QObject* parent)
    : QObject(parent)
{
}

template <typename T>
void SessionProgressBarModel::assign(T& field, T value)
{
    // Setting an equal value emits nothing, which keeps bindings from being evaluated again
    // without need.
    if (field == value)
        return;
    field = value;
    emit changed();
}

void SessionProgressBarModel::setProgress(double progress) { assign(m_progress, progress); }
void SessionProgressBarModel::setDimmed(bool dimmed) { assign(m_dimmed, dimmed); }
void SessionProgressBarModel::setCompact(bool compact) { assign(m_compact, compact); }
void SessionProgressBarModel::setReduceMotion(bool reduceMotion) { assign(m_reduceMotion, reduceMotion); }
void SessionProgressBarModel::setGlowing(bool glowing) { assign(m_glowing, glowing); }
void SessionProgressBarModel::setSegments(int segments) { assign(m_segments, std::max(0, segments)); }
void SessionProgressBarModel::setPlayheadRise(double rise) { assign(m_playheadRise, rise); }
void SessionProgressBarModel::setDotSize(double size) { assign(m_dotSize, size); }

// Clamped on reading only, so the progress property still returns exactly what was set.
double SessionProgressBarModel::fillFraction() const
{
    return clampUnit(m_progress);
}

double SessionProgressBarModel::outerGlowOpacity() const
{
    // Dimmed wins over compact, and compact ignores the glow setting. With reduced motion the full
    // bar holds the stronger level steadily, since it does not pulse.
    if (m_dimmed)
        return 0;
    if (m_compact)
        return 0.55;
    return m_reduceMotion || m_glowing ? 0.85 : 0.5;
}

double SessionProgressBarModel::innerGlowOpacity() const
{
    if (!showsInnerGlow())
        return 0;
    return m_reduceMotion || m_glowing ? 0.7 : 0.45;
}
