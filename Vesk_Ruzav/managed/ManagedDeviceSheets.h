#pragma once

#include "managed/ManagedDevice.h"
#include "safe-internet/ProtectionLevel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// What the managed device screen and its two card sheets show of a phone's record: the four setup
// steps, the Safe Internet levels a parent picks from, the level's short label, and the relative times
// ("5 min. ago"). Texts called keys are looked up by the screens (qsTrId) and may carry "%lld" for a
// count.
namespace ManagedDeviceSheets {

// One setup step of the phone: its title and detail keys, and whether it is done.
struct SetupStep {
    QString title;
    QString detail;
    bool on = false;
    bool operator==(const SetupStep&) const = default;
};

// The four steps, always in this order: the management profile, the internet filter, Screen Time access
// and the app opened on the device.
//
// The record's `openApp` is the service's request that the app be opened on the phone: it stays true
// while that is still needed and turns false once the app has been opened. The step is done only when the
// service says so (false); true, a missing flag and a missing setup record leave it undone.
QList<SetupStep> setupSteps(const ManagedDevice& device);
// How many of the four steps are not done (0 to 4).
int pendingCount(const ManagedDevice& device);

// One row of the level sheet: the policy's wire value, the level it stands for and that level's title and
// subtitle keys.
struct Level {
    QString key;
    ProtectionLevel level = ProtectionLevel::none;
    QString title;
    QString subtitle;
};
// "high", "medium", "low", "off" in this order.
const QList<Level>& levels();
// The tile's label key of a policy level: "Strong", "Moderate", "Weak"; "Off" for "off" and every other
// value.
QString levelLabel(const QString& key);

// A relative time as the screens write it: `key` ("%lld min. ago", "now", "yesterday") with `count`.
struct Age {
    QString key;
    qint64 count = 0;
    bool operator==(const Age&) const = default;
    // {"key", "count"} for QML.
    QVariantMap toMap() const;
};
// Numeric: every age in numbers ("0 sec. ago", "1 day ago"). Named: the first minute is "now", one day
// "yesterday", one week "last week", one month "last month", one year "last year", and the rest as
// numeric. Units are whole seconds under a minute,
// minutes under an hour, hours under a day, days under a week, weeks under 30 days, months (30 days)
// under a year (365 days), then years. A time after `now` counts as now.
enum class Presentation { numeric, named };
Age ageSince(const QDateTime& since, const QDateTime& now, Presentation presentation);

} // namespace ManagedDeviceSheets
