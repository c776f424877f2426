#pragma once

#include "backend/RestrictionInput.h"
#include "blocking/AppLimit.h"
#include "blocking/BlockList.h"
#include "blocking/InstalledApps.h"
#include "blocking/PCSchedule.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLatin1String>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>

#include <optional>

// The parent's blocker items as this Mac sees them: the items of the parent's "custom_app_blocker"
// restriction that belong to this Mac, the website items of the "custom_site_blocking" restriction, and
// that restriction's allow list when it is in allow-list mode.
struct ParentItems {
    QList<RestrictedItemInput> appItems;
    // Empty in allow-list mode.
    QList<RestrictedItemInput> siteItems;
    // Present (possibly empty) only in allow-list mode.
    std::optional<QStringList> allowedURLs;

    bool operator==(const ParentItems&) const = default;
};

// The child side's blocker: what a parent-managed Mac shares with its parent, and the translation
// between the parent's restricted items and this Mac's block sessions and time limits. Everything here
// is pure computation on values.
namespace ChildBlocker {

// The whole local blocker state a parent-managed Mac shares with its parent.
struct Model {
    // Block lists that sessions may still link to through their blockListId.
    QList<BlockList> lists;
    QList<PCSchedule> schedules;
    QList<AppLimit> limits;

    // {"lists": [...], "schedules": [...], "limits": [...]}, each element in its store's own form.
    QJsonObject toJson() const;
    // All three members are required; a missing member or an element that does not decode fails the
    // whole model. Unknown members are ignored.
    static std::optional<Model> fromJson(const QJsonValue& value, QString* error = nullptr);

    bool operator==(const Model&) const = default;
};

// The identifiers and names of the sessions and limits the parent's items produce.
inline constexpr QLatin1String alwaysScheduleId{"alltimeScheduleId"};
inline constexpr QLatin1String alwaysName{"Always Blocked"};
inline constexpr QLatin1String dailyIdPrefix{"parent-"};
inline constexpr QLatin1String dailyDefaultName{"Schedule"};
inline constexpr QLatin1String instantIdPrefix{"parent-instant-"};
inline constexpr QLatin1String instantName{"Instant Block"};
inline constexpr QLatin1String limitIdPrefix{"parent-limit-"};

// The sessions and limits that stand for the parent's items, with identifiers that stay the same as long
// as the items do: an always-blocked session, one daily session per distinct enabled schedule, one
// instant session per distinct running quick block (start and end), one time limit per application item
// with an allowance. `zone` reads the schedules' clock times; `installedApps` names the limits. The
// result's sessions are already split into applications and websites halves; its lists are empty.
// A quick block whose length in milliseconds does not fit 64 bits is left out; an allowance beyond the
// largest int is held at that value.
Model modelFromItems(const ParentItems& items, const QDateTime& now, const QTimeZone& zone,
                     const QList<MacInstalledApp>& installedApps);

// The items that stand for a local model: always-blocked applications and websites, the allow list,
// scheduled and running quick blocks, and the applications of enabled time limits. Lists come out in
// ascending order, so equal models give equal items. `zone` writes the daily sessions' clock times.
ParentItems itemsFromModel(const Model& model, const QDateTime& now, const QTimeZone& zone);

// Appends the block list that links a collected session to its items and returns its identifier
// (stableUUID of `key`): the applications of the APP items, the lower-cased domains of the WEB items, and,
// when `allowList` is given, allow-only mode with those sites.
QUuid parentList(const QString& key, const QString& name, const QList<RestrictedItemInput>& items,
                 const std::optional<QStringList>& allowList, QList<BlockList>& lists);

// The days named; nullopt when all seven are.
std::optional<QSet<Day>> daySet(const QList<DayOfWeek>& days);
// The days Sunday first; all seven for nullopt.
QList<DayOfWeek> daysOfWeek(const std::optional<QSet<Day>>& days);
// "HH:mm" of `date` in `zone`; "00:00" for an invalid date.
QString clockText(const QDateTime& date, const QTimeZone& zone);

} // namespace ChildBlocker
