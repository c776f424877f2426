#pragma once

#include "backend/Restriction.h"
#include "blocking/PCSchedule.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

class OrgPolicy;

namespace platform {
class Clock;
class Defaults;
class NotificationCenter;
} // namespace platform

// The organisation's (or parent's) application and site blocks, as the restriction "custom_app_blocker"
// gives them: always-blocked applications and sites, schedule windows, quick blocks and daily usage
// limits. apply turns the restriction into four "org_" keys; the rest are the pure steps it is made of.
// GUI thread only.
namespace OrgAppBlocks {

// One organisation schedule window: while `schedule` is in force, `apps` and `hosts` are blocked.
struct Window {
    PCSchedule schedule; // its id begins "org-"; its own targets are the empty block list
    QStringList apps;    // bundle identifiers, ascending
    QStringList hosts;   // lower-cased site texts, ascending

    bool operator==(const Window&) const = default;

    // {"schedule": the session's JSON, "apps": [text], "hosts": [text]}; all three written always and
    // required when reading.
    QJsonObject toJson() const;
    static std::optional<Window> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The stored value under "org_custom_schedule_windows": a JSON array of windows; one undecodable window
// fails the whole list.
std::optional<QList<Window>> decodeWindows(const QByteArray& bytes, QString* error = nullptr);
QByteArray encodeWindows(const QList<Window>& windows);

// What apply works with: the standard defaults it writes the keys to, the organisation policy whose
// readers give what is stored, the clock whose time and time zone the windows and limits are built
// for, and the default centre that carries "veskBlockingPolicyChanged".
struct Context {
    platform::Defaults& standardDefaults;
    const OrgPolicy& orgPolicy;
    const platform::Clock& clock;
    platform::NotificationCenter& defaultCenter;
};

// Rewrites "org_custom_blocked_apps", "org_usage_limits", "org_custom_blocked_app_hosts" and
// "org_custom_schedule_windows" (in that order) from the restrictions, then posts
// "veskBlockingPolicyChanged" with no sender; when all four results equal what is stored, nothing is
// written or posted.
void apply(const Context& context, const QList<Restriction>& restrictions);

// An application item counts only on this platform: no "platform" metadata, or a comma-separated
// "platform" value with a piece exactly "macos". Site and category items are never filtered here.
bool passesPlatformFilter(const RestrictedItem& item);

// The always items of `type` (blocking mode ALWAYS or none, no positive or negative duration), in order.
QList<RestrictedItem> alwaysItems(RestrictedItemType type, const QList<Restriction>& restrictions);
// The always application items that pass the platform filter: unique, ascending.
QStringList blockedAppIDs(const QList<Restriction>& restrictions);
// The always site items, lower-cased: unique, ascending.
QStringList blockedHosts(const QList<Restriction>& restrictions);

// The daily limits in minutes by bundle identifier of the weekday of `date` in `zone`.
QMap<QString, qint64> usageLimits(const QList<Restriction>& restrictions, const QDateTime& date, const QTimeZone& zone);
// Adds one limited application item (positive duration, not a quick block, on this platform, scheduled
// for `today` or on no particular day) to `limits`; the smaller allowance wins.
void addUsageLimit(QMap<QString, qint64>& limits, const RestrictedItem& item, DayOfWeek today);

// The schedule windows and the quick blocks not yet over at `now`, one window per distinct time (and
// days), sorted by their key. Clock times are read in `zone`.
QList<Window> buildWindows(const QList<Restriction>& restrictions, const QDateTime& now, const QTimeZone& zone);

// One text per window: schedule id, name, applications and hosts. Two lists of windows with equal
// signatures block the same things at the same times (the id holds the times and days).
QStringList windowSignature(const QList<Window>& windows);

// A decimal integer written as an optional sign and digits, nothing else (no blanks); nullopt for any
// other text and for a number out of range.
std::optional<qint64> decimalInteger(const QString& text);

} // namespace OrgAppBlocks

// "HH:mm" as a time on the day that holds 2001-01-01T00:00:00Z in `zone` (schedules use only its hour
// and minute). Empty pieces are skipped and anything after the minute is ignored ("08:30:15" is 08:30);
// nullopt unless the first two pieces are integers, the hour 0-23 and the minute 0-59.
std::optional<QDateTime> parseClockTime(const std::optional<QString>& text, const QTimeZone& zone);

// An internet date and time: full date, "T", time with seconds and optionally a fraction (read to the
// millisecond), and "Z" or an offset from UTC; the instant in UTC. nullopt for any other text.
std::optional<QDateTime> parseInternetDateTime(const QString& text);
