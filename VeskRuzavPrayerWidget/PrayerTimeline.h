#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace platform {
class Clock;
}

// The widget's timeline: the entries it shows one after the other and the date at which it asks for a
// new one. It is built from the two documents the application writes into the shared prayer directory
// and nothing else; every request reads them again, so nothing is kept between requests.
namespace prayerwidget {

// One entry of the timeline: the instant from which it is shown, and the schedule built from the
// documents (none when no usable settings document exists).
struct PrayerEntry {
    qint64 date = 0;
    std::optional<PrayerSchedule> schedule;
};

struct PrayerTimeline {
    QList<PrayerEntry> entries;
    // The instant after which the timeline is asked for again.
    qint64 reloadAfter = 0;
};

// The widget's constants: the timeline's window, the retry without settings.
inline constexpr qint64 timelineWindowSeconds = 172800;
inline constexpr qint64 retryWithoutSettingsSeconds = 3600;
// The instants after `d` at which the shown content changes, within the window `w` (seconds): each
// moment's start and its end + 1 s (every moment, sunrise and zawal included) and the next two day
// starts of the settings' zone (`fallbackZone` when it names none); strictly after d, at most d + w,
// without duplicates, ascending.
QList<qint64> timelineDates(const PrayerSchedule& schedule, qint64 d, qint64 w, const QTimeZone& fallbackZone);

// The start of the day after the one holding `t`, by calendar arithmetic in `zone`.
qint64 nextDayStart(qint64 t, const QTimeZone& zone);

// Builds a schedule from the settings and months for an instant; the prayer calculation by default.
using ScheduleBuilder = std::function<PrayerSchedule(const PrayerSettings&, const QList<HijriMonth>&, qint64,
                                                     const QTimeZone&)>;

// Reads the documents of one directory and builds the entries of the timeline. Stateless: each call
// reads the files again. The computer's zone and the time come from `clock`.
class PrayerTimelineProvider {
public:
    PrayerTimelineProvider(QString directory, const platform::Clock& clock, ScheduleBuilder build = {});

    QString directory() const { return m_directory; }

    // The entry for `date`: the documents read now and the schedule built for that date.
    PrayerEntry makeEntry(qint64 date) const;
    // The timeline from the clock's current time.
    PrayerTimeline getTimeline() const;
    // The same from `now` (the clock read once by the caller).
    PrayerTimeline timelineAt(qint64 now) const;

private:
    QString m_directory;
    const platform::Clock& m_clock;
    ScheduleBuilder m_build;
};

} // namespace prayerwidget
