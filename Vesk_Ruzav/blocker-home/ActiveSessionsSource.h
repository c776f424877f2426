#pragma once

#include "account/DeviceRoleStore.h"
#include "block-editor/SessionTimeline.h"
#include "blocking/AppLimit.h"
#include "blocking/InstalledApps.h"
#include "blocking/OrgAppBlocks.h"
#include "blocking/PCSchedule.h"
#include "blocking/UsageTracker.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class ChildBlockerLink;
class EmergencyPassSkips;
class OrgPolicy;
class WebContentRules;

namespace platform {
class Clock;
class Defaults;
class NotificationCenter;
} // namespace platform

// The kind of a row of what blocks: picks its icon and where a tap on it leads.
enum class SessionKind { instant, always, daily, limit };

// One row of what blocks now: a session, a time limit, an organisation limit, the organisation summary or
// an organisation window. Every organisation row's id begins with "org".
struct ActiveSession {
    QString id;
    QString name;
    SessionKind kind = SessionKind::instant;
    SessionTimeline timeline;
    int apps = 0;
    // Websites blocked, or left open by an allow-only session.
    int sites = 0;
    // Strict sessions and everything the organisation or a parent set.
    bool isLocked = false;
    // Only on the organisation summary: the websites its allow-only list leaves open (0: every website
    // is blocked).
    std::optional<int> allowed;

    bool operator==(const ActiveSession&) const = default;
};

// One session that starts later, with the end that belongs to that start.
struct UpcomingSession {
    QString id;
    QString name;
    SessionKind kind = SessionKind::instant;
    QDateTime start;
    QDateTime end;
    int apps = 0;
    int sites = 0;
    bool isLocked = false;

    bool operator==(const UpcomingSession&) const = default;
};

// What blocks this Mac now and which sessions start later, as display-ready rows. A snapshot of the
// stores taken by reload(); the rows themselves follow the clock and today's usage, which active() reads
// at every call. Each holder keeps its own copy; nothing here writes. GUI thread only.
class ActiveSessionsSource {
public:
    // Where a reload and the rows read from. The holder keeps these alive while the source lives.
    struct Services {
        platform::Defaults& standardDefaults;
        platform::NotificationCenter& defaultCenter;
        const platform::Clock& clock;
        ChildBlockerLink& childBlocker;
        const EmergencyPassSkips& skips;
        const OrgPolicy& orgPolicy;
        // The organisation's allow-only list.
        const WebContentRules& rules;
        DeviceRoleStore roleStore;
        // The name of an installed application; nothing when it is not installed.
        std::function<std::optional<InstalledApps::Info>(const QString& bundleID)> appInfo;
        // A copy of the engine's usage of the day; without it nothing counts as used.
        std::function<UsageTracker()> usage;
        // Whether this Mac enforces blocking at all (BlockListManager::isBlockingActive: managed, or an
        // account signed in); without it, it does.
        std::function<bool()> isBlockingActive;
    };

    // The default value: nothing loaded yet, no rows.
    explicit ActiveSessionsSource(const Services& services);

    // Replaces the snapshot from the stores: the schedules (application sessions reduced to installed
    // applications, dropped when none is left), the time limits, the organisation summary, windows and
    // limits (none of the last two on a family child's Mac).
    void reload();

    // The rows that block at `now`: sessions, time limits, organisation limits, the summary and windows,
    // ordered by time left (rows without an end last, equal times in that order). None while blocking is
    // not enforced (isEnforcing): the engine and the web filter then block none of them, and the emergency
    // pass has nothing to pause (it reads the same flag).
    QList<ActiveSession> active(const QDateTime& now) const;
    // The user's own sessions in force at `now` while blocking is not enforced, as rows like active()'s and
    // in its order; none while it is enforced. They block nothing until it is, and are listed apart so that
    // they can still be opened, changed and deleted.
    QList<ActiveSession> unenforced(const QDateTime& now) const;
    // The snapshot's sessions that start after `now`, by start.
    QList<UpcomingSession> upcoming(const QDateTime& now) const;
    // The same for organisation windows, in the windows' own order.
    QList<UpcomingSession> upcomingOrgWindows(const QList<OrgAppBlocks::Window>& windows, const QString& organisationName,
                                              const QDateTime& now) const;

    // Blocking is enforced on this Mac (Services::isBlockingActive); read afresh.
    bool isEnforcing() const;

    // The title of organisation rows: "Family protected" on a family child's Mac, else the stored
    // organisation name, else "Managed by an organisation".
    QString organisationName() const;

    // The applications of `ids` that are installed here.
    QSet<QString> installedBundleIds(const QSet<QString>& ids) const;

    const QList<PCSchedule>& schedules() const { return m_schedules; }
    const QList<AppLimit>& limits() const { return m_limits; }
    const std::optional<ActiveSession>& organisation() const { return m_organisation; }
    const QList<OrgAppBlocks::Window>& orgWindows() const { return m_orgWindows; }
    const QMap<QString, qint64>& orgLimits() const { return m_orgLimits; }

    // Re-reads the stored time limits alone (the views follow edits of limits between reloads).
    void reloadLimits();

    // The stored key of the organisation's display name.
    static constexpr const char* orgNameKey = "vesk_id_managed_org_name";

    // A session's application and website counts: applications for an application session; for a website
    // session its allowed sites in allow-only mode, else its blocked domains.
    static std::pair<int, int> targetCounts(const PCSchedule& schedule);
    // The timeline of a tripped or counting time limit at `now`; nullopt when the limit is not listed.
    static std::optional<SessionTimeline> limitTimeline(const AppLimit& limit, const UsageTracker& usage,
                                                        const QDateTime& now, const QTimeZone& zone);
    // How long a tripped limit's block lasts: from the moment the limit tripped to its block end.
    static double blockLengthSeconds(const AppLimit& limit, const QTimeZone& zone);
    // The end that belongs to an upcoming `start` of `schedule`: a daily one at its end time on the day of
    // the start, or the next day when that time is earlier (the same instant for equal times); any other
    // at its stored end.
    static QDateTime upcomingEnd(const PCSchedule& schedule, const QDateTime& start, const QTimeZone& zone);

private:
    ActiveSession scheduleRow(const PCSchedule& schedule, const QDateTime& now, const QTimeZone& zone) const;
    UpcomingSession upcomingRow(const PCSchedule& schedule, const QDateTime& start) const;

    const Services* m_services;
    QList<PCSchedule> m_schedules;
    QList<AppLimit> m_limits;
    std::optional<ActiveSession> m_organisation;
    QList<OrgAppBlocks::Window> m_orgWindows;
    QMap<QString, qint64> m_orgLimits;
};

// The caption under a row, from its three counts, as pieces: a localisation key with "%lld" and the count
// it takes (a key without a number has count -1). Two pieces are joined with " · ".
struct SessionMetaPiece {
    QString key;
    int count = -1;
    bool operator==(const SessionMetaPiece&) const = default;
};
QList<SessionMetaPiece> sessionMetaPieces(int apps, int sites, std::optional<int> allowed);

// The caption's pieces for the SessionMeta view: [{"key": text, "count": number}].
class SessionMetaCaption : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SessionMetaCaption(QObject* parent = nullptr);
    // `allowed` is a number, or undefined / null when absent.
    Q_INVOKABLE QVariantList pieces(int apps, int sites, const QVariant& allowed) const;
};
