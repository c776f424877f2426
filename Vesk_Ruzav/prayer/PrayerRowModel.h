#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QColor>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

#include <optional>

// One row of the Prayers screen's Today list: a prayer window on a segment of the day's time rail, with
// the rail's colours and fills, the marker and the start time as number and suffix. A plain value that
// the screen builds anew at every minute tick; the QML row only draws what it holds.
struct PrayerRow {
    PrayerMoment moment;
    // The list element before and after this row; none for the first and for the last row.
    std::optional<PrayerMoment> previous;
    std::optional<PrayerMoment> following;
    int index = 0;
    int count = 1;
    // The schedule's settings: their zone and language are used.
    PrayerSettings settings;
    // The minute tick the list was built for (seconds since 1970).
    qint64 now = 0;
    bool isCurrent = false;
    bool isPreviewed = false;
    // The computer's zone, standing in for a settings zone identifier that names no zone.
    QTimeZone fallbackZone = QTimeZone::systemTimeZone();

    enum class Marker { current, started, upcoming };

    // The window has started (start <= now) or ended (end <= now).
    bool hasStarted() const { return moment.start <= now; }
    bool hasEnded() const { return moment.end <= now; }
    // The text is drawn at 45 % when the window has ended and the row is not the current one.
    bool isDimmed() const { return hasEnded() && !isCurrent; }
    Marker marker() const;

    // Positions on the rail, as fractions of the whole list.
    double topPosition() const;
    double centrePosition() const;
    double bottomPosition() const;

    // The start of the calendar day of the window's start in the settings' zone, and the next midnight.
    qint64 startOfDay() const;
    qint64 nextMidnight() const;
    // How much of the upper and the lower half of the rail is coloured, 0 to 1.
    double upperFill() const;
    double lowerFill() const;

    // Everything the QML row binds: title (the localised waqt title), number, suffix, upperFill, lowerFill, upperTop, upperBottom,
    // lowerTop, lowerBottom, markerColor, marker ("current", "started", "upcoming"), dimmed, isCurrent,
    // isPreviewed, waqt, index.
    QVariantMap toVariant() const;
};

namespace prayer {

// The time text of a row split into its number ("5:12") and its suffix ("AM"): the number runs up to the
// first letter and is trimmed; the suffix is what follows the trimmed number's length, trimmed.
struct TimeParts {
    QString number;
    QString suffix;

    bool operator==(const TimeParts&) const = default;
};
TimeParts timeParts(const QString& timeText);

// The rail's colour at position x of the day (clamped to 0...1, not a number reading as 0), between the
// five stops from pink through violet and blue to cyan.
QColor prayerDayColor(double x);

// "HH : MM : SS" for the seconds left until `targetMs` at `nowMs` (milliseconds since 1970): fractions
// dropped, a target in the past reading zero, hours not wrapped at 24; in the digits of `locale`.
QString liveCountdownText(qint64 targetMs, qint64 nowMs, const QLocale& locale = QLocale::c());

} // namespace prayer
