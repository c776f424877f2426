/*
 * Turns the schedule, limit and organisation stores into rows of what blocks now and what starts
 * later. reload() copies the stores into the member snapshot, and active(), unenforced() and
 * upcoming() compute rows from it for the time passed in, so a change in a store shows only after
 * another reload() or, for time limits, reloadLimits(). Usage, the enforcement flag and the
 * emergency pass skips are read through the services by the calls that need them. The caption
 * functions at the end turn a row's counts into localisation pieces.
 */
#include "blocker-home/ActiveSessionsSource.h"

#include "blocking/AppLimitStore.h"
#include "blocking/CalendarMath.h"
#include "blocking/EmergencyPass.h"
#include "blocking/OrgPolicy.h"
#include "blocking/ScheduleStore.h"
#include "blocking/WebContentSettings.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "ui-kit/Localization.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int minutesPerDay = 1440;

double clampUnit(double value)
{
    // NaN compares false with both bounds, so std::clamp would hand it on; it counts as no
    // progress.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

double secondsBetween(const QDateTime& from, const QDateTime& to) { return from.msecsTo(to) / 1000.0; }

SessionKind kindOf(ScheduleType type)
{
    switch (type) {
    case ScheduleType::daily:
        return SessionKind::daily;
    case ScheduleType::instant:
        return SessionKind::instant;
    case ScheduleType::alltime:
        break;
    }
    return SessionKind::always;
}

// Sort key that puts rows without an end last. Two infinities are not less than each other, so
// such rows count as equal and a stable sort keeps their order.
double remainingOrInfinity(const ActiveSession& row)
{
    return row.timeline.remaining ? *row.timeline.remaining : std::numeric_limits<double>::infinity();
}

} // namespace

ActiveSessionsSource::ActiveSessionsSource(const Services& services)
    : m_services(&services)
{
}

QSet<QString> ActiveSessionsSource::installedBundleIds(const QSet<QString>& ids) const
{
    QSet<QString> installed;
    // Without a lookup nothing counts as installed, so reload() drops each application session
    // that names applications.
    if (!m_services->appInfo)
        return installed;
    for (const QString& id : ids) {
        if (m_services->appInfo(id))
            installed.insert(id);
    }
    return installed;
}

void ActiveSessionsSource::reload()
{
    ScheduleStore store(m_services->standardDefaults, m_services->defaultCenter, m_services->clock,
                        m_services->childBlocker);
    m_schedules.clear();
    for (PCSchedule schedule : store.schedules()) {
        // Only a session that loses its whole list here is dropped; one stored with an empty list
        // stays. With a and b listed and only b installed, the row counts one application.
        if (schedule.kind == BlockKind::apps && !schedule.targets.apps.isEmpty()) {
            schedule.targets.apps = installedBundleIds(schedule.targets.apps);
            if (schedule.targets.apps.isEmpty())
                continue;
        }
        m_schedules << schedule;
    }

    reloadLimits();

    const bool child = m_services->roleStore.current() == DeviceRole::familyChild;
    const int lockedApps = int(m_services->orgPolicy.orgLockedAppIDs().size());
    const int lockedSites = int(m_services->orgPolicy.orgLockedSiteHosts().size());
    // A family child's Mac gets no allow-only list, so there the summary depends on the locked
    // counts alone.
    const std::optional<QSet<QString>> allowOnly =
        child ? std::nullopt : m_services->rules.orgAllowOnlySites();
    m_organisation.reset();
    // Tests that the list is present, not that it has entries: a present but empty one still makes
    // a summary, with allowed = 0.
    if (lockedApps + lockedSites >= 1 || allowOnly) {
        ActiveSession row;
        row.id = QStringLiteral("org");
        row.name = organisationName();
        row.kind = SessionKind::always;
        row.timeline = {SessionTimeline::Phase::always, 1.0, std::nullopt};
        row.apps = lockedApps;
        row.sites = lockedSites;
        row.isLocked = true;
        if (allowOnly)
            row.allowed = int(allowOnly->size());
        m_organisation = row;
    }

    m_orgWindows = child ? QList<OrgAppBlocks::Window>() : m_services->orgPolicy.windows();
    m_orgLimits.clear();
    if (!child) {
        const QMap<QString, qint64> limits = m_services->orgPolicy.orgUsageLimits();
        for (auto it = limits.cbegin(); it != limits.cend(); ++it) {
            // Limits of applications that are not installed get no row, and without the lookup
            // none does.
            if (m_services->appInfo && m_services->appInfo(it.key()))
                m_orgLimits.insert(it.key(), it.value());
        }
    }
}

void ActiveSessionsSource::reloadLimits()
{
    AppLimitStore limits(m_services->standardDefaults, m_services->clock, m_services->childBlocker);
    m_limits = limits.limits();
}

QString ActiveSessionsSource::organisationName() const
{
    if (m_services->roleStore.current() == DeviceRole::familyChild)
        return appLocalized(QStringLiteral("Family protected"));
    const QString stored = m_services->standardDefaults.string(QString::fromLatin1(orgNameKey)).value_or(QString());
    if (!stored.isEmpty())
        return stored;
    return appLocalized(QStringLiteral("Managed by an organisation"));
}

std::pair<int, int> ActiveSessionsSource::targetCounts(const PCSchedule& schedule)
{
    if (schedule.kind == BlockKind::apps)
        return {int(schedule.targets.apps.size()), 0};
    if (schedule.targets.allowOnly)
        return {0, int(schedule.targets.allowedSites.size())};
    return {0, int(schedule.targets.blockedDomains().size())};
}

// Needs blockedUntilDate to be set; limitTimeline() checks that first. The result is at least 1,
// so it can serve as a divisor.
double ActiveSessionsSource::blockLengthSeconds(const AppLimit& limit, const QTimeZone& zone)
{
    const QDateTime end = *limit.blockedUntilDate;
    // The trip moment when the record keeps it: the block's real length.
    if (limit.blockedSinceDate && *limit.blockedSinceDate < end)
        return std::max(1.0, secondsBetween(*limit.blockedSinceDate, end));
    // An older record keeps only the end. The block began on the calendar day that its end closes (an
    // end at midnight closes the day before).
    const QDateTime dayStart = calendar::startOfDay(end.addMSecs(-1), zone);
    // The start of day stands for a block without a duration: an end at Tuesday 00:00 gives Monday
    // 00:00, so 86400 seconds on a day without a clock change.
    QDateTime tripped = dayStart;
    if (const std::optional<int> minutes = limit.blockUntil.minutes()) {
        // A duration block ends its length after the trip, cut at the next start of day; the record keeps
        // only the end, so the trip lies that length before it, and not before the day began.
        const QDateTime byLength =
            end.addSecs(-qint64(std::max(*minutes, BlockUntil::minimumMinutes)) * 60);
        // For a length of 60 minutes, an end at 15:00 gives 14:00 and 3600 seconds; an end at
        // 00:30 would give 23:30 the day before, so the start of day wins and the length is 1800.
        tripped = std::max(byLength, dayStart);
    }
    return std::max(1.0, secondsBetween(tripped, end));
}

// A block still running takes precedence and counts down to its end; otherwise the timeline fills
// with use of the allowance. A disabled limit, or one that does not apply on this day, gives no
// row even if a block end is stored.
std::optional<SessionTimeline> ActiveSessionsSource::limitTimeline(const AppLimit& limit, const UsageTracker& usage,
                                                                   const QDateTime& now, const QTimeZone& zone)
{
    if (!limit.isEnabled || !limit.appliesOn(now, zone))
        return std::nullopt;
    if (limit.blockedUntilDate && *limit.blockedUntilDate > now) {
        const double remaining = std::max(0.0, secondsBetween(now, *limit.blockedUntilDate));
        // With 900 seconds left of 3600 the progress is 0.75.
        const double length = blockLengthSeconds(limit, zone);
        return SessionTimeline{SessionTimeline::Phase::running, clampUnit(1 - remaining / length), remaining};
    }
    // Tripped today with no block still running: not listed, rather than shown as counting again.
    if (usage.trippedToday.contains(limit.id))
        return std::nullopt;
    const double used = limit.usedSeconds(usage);
    const double allowance = double(limit.allowedMinutes) * 60;
    // A zero allowance counts as full instead of dividing by zero. 600 seconds used of 30 minutes
    // give 600 / 1800, a third, with 1200 left.
    const double progress = allowance > 0 ? clampUnit(used / allowance) : 1.0;
    return SessionTimeline{SessionTimeline::Phase::running, progress, std::max(0.0, allowance - used)};
}

bool ActiveSessionsSource::isEnforcing() const
{
    return !m_services->isBlockingActive || m_services->isBlockingActive();
}

ActiveSession ActiveSessionsSource::scheduleRow(const PCSchedule& schedule, const QDateTime& now,
                                               const QTimeZone& zone) const
{
    ActiveSession row;
    row.id = schedule.id;
    row.name = schedule.displayName();
    row.kind = kindOf(schedule.type);
    row.timeline = sessionTimeline(schedule, now, zone, m_services->skips);
    std::tie(row.apps, row.sites) = targetCounts(schedule);
    row.isLocked = schedule.isStrict;
    return row;
}

// The counterpart of active(): for a given state of the flag at most one of the two returns rows.
// Time limits and organisation rows are left out here.
QList<ActiveSession> ActiveSessionsSource::unenforced(const QDateTime& now) const
{
    if (isEnforcing())
        return {};
    const QTimeZone zone = m_services->clock.timeZone();
    QList<ActiveSession> rows;
    for (const PCSchedule& schedule : m_schedules) {
        if (schedule.isActive(now, zone, m_services->skips))
            rows << scheduleRow(schedule, now, zone);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ActiveSession& a, const ActiveSession& b) {
        return remainingOrInfinity(a) < remainingOrInfinity(b);
    });
    return rows;
}

QList<ActiveSession> ActiveSessionsSource::active(const QDateTime& now) const
{
    if (!isEnforcing())
        return {};
    const UsageTracker usage = m_services->usage ? m_services->usage() : UsageTracker();
    const QTimeZone zone = m_services->clock.timeZone();
    const EmergencyPassSkips& skips = m_services->skips;
    QList<ActiveSession> rows;
    rows.reserve(m_schedules.size() + m_limits.size() + m_orgLimits.size() + m_orgWindows.size() + 1);

    // The order in which the groups are appended matters: rows with equal time left keep it
    // through the stable sort.
    for (const PCSchedule& schedule : m_schedules) {
        if (schedule.isActive(now, zone, skips))
            rows << scheduleRow(schedule, now, zone);
    }

    for (const AppLimit& limit : m_limits) {
        const std::optional<SessionTimeline> timeline = limitTimeline(limit, usage, now, zone);
        if (!timeline)
            continue;
        ActiveSession row;
        row.id = limit.id;
        row.name = limit.name;
        row.kind = SessionKind::limit;
        row.timeline = *timeline;
        row.apps = int(limit.apps.size());
        row.sites = limit.sites ? int(limit.sites->size()) : 0;
        rows << row;
    }

    for (auto it = m_orgLimits.cbegin(); it != m_orgLimits.cend(); ++it) {
        const double used = usage.appSeconds(it.key());
        const double allowance = double(it.value()) * 60;
        ActiveSession row;
        // The prefix starts with "org", which marks organisation rows, and keeps the id apart from
        // the bare application id.
        row.id = QStringLiteral("org-limit-") + it.key();
        const std::optional<InstalledApps::Info> info = m_services->appInfo ? m_services->appInfo(it.key()) : std::nullopt;
        row.name = info ? info->name : it.key();
        row.kind = SessionKind::limit;
        row.apps = 1;
        row.isLocked = true;
        // A zero allowance is spent from the start, since 0 >= 0. At 18:00 on a 24-hour day 21600
        // of 86400 seconds remain, so the progress is 0.75.
        if (used >= allowance) {
            // Spent: blocked until the next day begins.
            const QDateTime dayStart = calendar::startOfDay(now, zone);
            const QDateTime end = calendar::startOfNextDay(now, zone);
            const double remaining = std::max(0.0, secondsBetween(now, end));
            // Measured between the two day starts because a day on which the clocks change is not
            // 24 hours long.
            const double length = std::max(1.0, secondsBetween(dayStart, end));
            row.timeline = {SessionTimeline::Phase::running, clampUnit(1 - remaining / length), remaining};
        } else {
            const double progress = allowance > 0 ? clampUnit(used / allowance) : 1.0;
            row.timeline = {SessionTimeline::Phase::running, progress, std::max(0.0, allowance - used)};
        }
        rows << row;
    }

    if (m_organisation)
        rows << *m_organisation;

    if (!m_orgWindows.isEmpty()) {
        const QString orgName = organisationName();
        for (const OrgAppBlocks::Window& window : m_orgWindows) {
            // The snapshot holds the windows whatever the time, so each call picks those in force.
            if (!window.schedule.isActive(now, zone, skips))
                continue;
            ActiveSession row;
            row.id = window.schedule.id;
            row.name = window.schedule.name.isEmpty() ? orgName : window.schedule.name;
            row.kind = SessionKind::daily;
            row.timeline = sessionTimeline(window.schedule, now, zone, skips);
            row.apps = int(window.apps.size());
            row.sites = int(window.hosts.size());
            row.isLocked = true;
            rows << row;
        }
    }

    std::stable_sort(rows.begin(), rows.end(), [](const ActiveSession& a, const ActiveSession& b) {
        return remainingOrInfinity(a) < remainingOrInfinity(b);
    });
    return rows;
}

// For a daily schedule only the minute of day of the stored times counts; their dates are ignored
// and the day comes from `start`.
QDateTime ActiveSessionsSource::upcomingEnd(const PCSchedule& schedule, const QDateTime& start, const QTimeZone& zone)
{
    if (schedule.type != ScheduleType::daily)
        return schedule.endTime;
    const int startMinute = calendar::minuteOfDay(schedule.startTime, zone);
    const int endMinute = calendar::minuteOfDay(schedule.endTime, zone);
    if (startMinute == endMinute)
        return start;
    // The end as the wall clock shows it, so that a night on which the clocks change ends at the stored
    // time and not an hour off.
    const QDate day = start.toTimeZone(zone).date().addDays(endMinute < startMinute ? 1 : 0);
    // 22:00 to 06:00 is 1320 to 360, so the end falls on the day after the start.
    const QDateTime end = calendar::wallTime(day, QTime(endMinute / 60, endMinute % 60), zone);
    if (end.isValid() && end > start)
        return end;
    // Used when that wall time is invalid or not after `start`: the plain length, wrapped past
    // midnight. For 1320 to 360 this is (360 - 1320 + 1440) % 1440 = 480 minutes.
    return start.addSecs(qint64((endMinute - startMinute + minutesPerDay) % minutesPerDay) * 60);
}

UpcomingSession ActiveSessionsSource::upcomingRow(const PCSchedule& schedule, const QDateTime& start) const
{
    UpcomingSession row;
    row.id = schedule.id;
    row.name = schedule.displayName();
    row.kind = kindOf(schedule.type);
    row.start = start;
    row.end = upcomingEnd(schedule, start, m_services->clock.timeZone());
    std::tie(row.apps, row.sites) = targetCounts(schedule);
    row.isLocked = schedule.isStrict;
    return row;
}

QList<UpcomingSession> ActiveSessionsSource::upcoming(const QDateTime& now) const
{
    const QTimeZone zone = m_services->clock.timeZone();
    QList<UpcomingSession> rows;
    for (const PCSchedule& schedule : m_schedules) {
        if (schedule.isActive(now, zone, m_services->skips))
            continue;
        const std::optional<QDateTime> start = schedule.nextStart(now, zone, m_services->skips);
        if (!start)
            continue;
        rows << upcomingRow(schedule, *start);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const UpcomingSession& a, const UpcomingSession& b) { return a.start < b.start; });
    return rows;
}

// Works on the windows passed in and not on the snapshot's, so no reload() is needed first.
QList<UpcomingSession> ActiveSessionsSource::upcomingOrgWindows(const QList<OrgAppBlocks::Window>& windows,
                                                                const QString& organisationName,
                                                                const QDateTime& now) const
{
    const QTimeZone zone = m_services->clock.timeZone();
    QList<UpcomingSession> rows;
    for (const OrgAppBlocks::Window& window : windows) {
        if (window.schedule.isActive(now, zone, m_services->skips))
            continue;
        const std::optional<QDateTime> start = window.schedule.nextStart(now, zone, m_services->skips);
        if (!start)
            continue;
        // Filled as for a user's session, then adjusted: an unnamed window takes the
        // organisation's name, the counts come from the window's own lists and the row is locked
        // whatever the schedule says.
        UpcomingSession row = upcomingRow(window.schedule, *start);
        if (window.schedule.name.isEmpty())
            row.name = organisationName;
        row.apps = int(window.apps.size());
        row.sites = int(window.hosts.size());
        row.isLocked = true;
        rows << row;
    }
    return rows;
}

namespace {

// "%lld app" for one, "%lld apps" for any other count; the same for sites.
SessionMetaPiece appsPiece(int apps)
{
    return {apps == 1 ? QStringLiteral("%lld app") : QStringLiteral("%lld apps"), apps};
}

SessionMetaPiece sitesPiece(int sites)
{
    return {sites == 1 ? QStringLiteral("%lld site") : QStringLiteral("%lld sites"), sites};
}

} // namespace

// `allowed` outranks both counts, and 0 differs from absent: 5 gives "Only %lld websites open"
// with 5, 0 gives "Every website blocked". Without it, 3 applications and 1 site give two pieces,
// "%lld apps" with 3 and "%lld site" with 1.
QList<SessionMetaPiece> sessionMetaPieces(int apps, int sites, std::optional<int> allowed)
{
    if (allowed && *allowed > 0)
        return {{QStringLiteral("Only %lld websites open"), *allowed}};
    if (allowed)
        return {{QStringLiteral("Every website blocked"), -1}};
    if (apps < 1 && sites > 0)
        return {sitesPiece(sites)};
    if (apps < 1)
        return {{QStringLiteral("No list"), -1}};
    if (sites < 1)
        return {appsPiece(apps)};
    return {appsPiece(apps), sitesPiece(sites)};
}

SessionMetaCaption::SessionMetaCaption(QObject* parent)
    : QObject(parent)
{
}

QVariantList SessionMetaCaption::pieces(int apps, int sites, const QVariant& allowed) const
{
    std::optional<int> allowedCount;
    // toInt() turns undefined or null into 0, which would read as every website blocked, so both
    // must stay nullopt.
    if (allowed.isValid() && !allowed.isNull())
        allowedCount = allowed.toInt();
    QVariantList list;
    for (const SessionMetaPiece& piece : sessionMetaPieces(apps, sites, allowedCount))
        list << QVariantMap{{QStringLiteral("key"), piece.key}, {QStringLiteral("count"), piece.count}};
    return list;
}
