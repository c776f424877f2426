#include "PrayerTimeline.h"

#include "platform/Clock.h"
#include "prayer-core/PrayerDocuments.h"

#include <algorithm>
#include <limits>

namespace prayerwidget {

namespace {

qint64 dayStart(qint64 t, int daysAfter, const QTimeZone& zone)
{
    const QDate day = QDateTime::fromSecsSinceEpoch(t, zone).date().addDays(daysAfter);
    const QDateTime start = day.startOfDay(zone);
    return start.isValid() ? start.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

} // namespace

QList<qint64> timelineDates(const PrayerSchedule& schedule, qint64 d, qint64 w, const QTimeZone& fallbackZone)
{
    const QTimeZone zone = schedule.settings.zone(fallbackZone);
    QList<qint64> candidates;
    candidates.reserve(schedule.moments.size() * 2 + 2);
    for (const PrayerMoment& moment : schedule.moments) {
        candidates.append(moment.start);
        candidates.append(moment.end + 1);
    }
    for (int k = 1; k <= 2; ++k) {
        const qint64 start = dayStart(d, k, zone);
        if (start != std::numeric_limits<qint64>::min())
            candidates.append(start);
    }
    QList<qint64> dates;
    for (const qint64 c : candidates) {
        if (c > d && c <= d + w)
            dates.append(c);
    }
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

qint64 nextDayStart(qint64 t, const QTimeZone& zone)
{
    return dayStart(t, 1, zone);
}

PrayerTimelineProvider::PrayerTimelineProvider(QString directory, const platform::Clock& clock, ScheduleBuilder build)
    : m_directory(std::move(directory))
    , m_clock(clock)
    , m_build(build ? std::move(build) : ScheduleBuilder(&PrayerSchedule::build))
{
}

PrayerEntry PrayerTimelineProvider::makeEntry(qint64 date) const
{
    PrayerEntry entry;
    entry.date = date;
    const auto settings = prayer::readSettingsDocument(m_directory);
    if (!settings)
        return entry;
    entry.schedule = m_build(*settings, prayer::readMonthsDocument(m_directory), date, m_clock.timeZone());
    return entry;
}

PrayerTimeline PrayerTimelineProvider::getTimeline() const
{
    return timelineAt(m_clock.now().toSecsSinceEpoch());
}

PrayerTimeline PrayerTimelineProvider::timelineAt(qint64 now) const
{
    PrayerTimeline timeline;
    const PrayerEntry first = makeEntry(now);
    if (!first.schedule) {
        timeline.entries.append(makeEntry(now));
        timeline.reloadAfter = now + retryWithoutSettingsSeconds;
        return timeline;
    }
    const QTimeZone fallback = m_clock.timeZone();
    timeline.entries.append(first);
    for (const qint64 date : timelineDates(*first.schedule, now, timelineWindowSeconds, fallback))
        timeline.entries.append(PrayerEntry{date, first.schedule});
    timeline.reloadAfter = nextDayStart(now, first.schedule->settings.zone(fallback));
    return timeline;
}

} // namespace prayerwidget
