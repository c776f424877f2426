#pragma once

#include "block-editor/SessionEditPolicy.h"
#include "blocking/InstalledApps.h"
#include "blocking/PCSchedule.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ScheduleStore;
class SessionWriter;

namespace platform {
class Clock;
} // namespace platform

// What the block editor reads and writes through, gathered once by the composition root
// (BlockEditorModel::setEnvironment) or built by a test.
class AppPickerViewModel;

struct BlockEditorEnvironment {
    // A new store over the stored sessions (each save and each default name reads them afresh).
    std::function<std::unique_ptr<ScheduleStore>()> makeStore;
    // Every save goes through it; it consults the edit policy itself.
    SessionWriter* writer = nullptr;
    // The same policy, asked only to show whether saving is possible at all on this Mac.
    SessionEditPolicy* policy = nullptr;
    const platform::Clock* clock = nullptr;
    // The calendar's zone (times of day, weekdays); the desktop's when none.
    std::function<QTimeZone()> timeZone;
    // Whether a session is in force at a moment (PCSchedule::isActive with the emergency pass's skips).
    std::function<bool(const PCSchedule&, const QDateTime&)> isActive;
    // An installed application's name and icon, none when it is not installed.
    std::function<std::optional<InstalledApps::Info>(const QString& bundleId)> appInfo;
    // The app picker card's model over `apps`, handing the saved set to `onSave`; none: no picker.
    std::function<std::unique_ptr<AppPickerViewModel>(const QSet<QString>& apps,
                                                      std::function<void(const QSet<QString>&)> onSave)>
        makeAppPicker;
};

// The block editor sheet's state and rules: a new block of applications or websites, or an existing
// session loaded by id, in one of three forms (now for a set time, always, on a schedule). The sheet's
// QML shows what this computes and hands every edit back here; saving builds the whole session and
// writes it through SessionWriter, which refuses what the edit policy refuses (a strict session
// stored meanwhile, a locked role, a missing PIN) whatever the sheet showed.
//
// The state is seeded once by open(); afterwards only the user's edits change it. Switching the form
// keeps the other forms' values (minutes, times, days, strict). GUI thread only.
class BlockEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // "apps" or "websites"; fixed by open().
    Q_PROPERTY(QString kind READ kind NOTIFY opened)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY opened)
    // An existing strict session: shown read-only, only the close button acts.
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY opened)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    // "daily", "instant" or "alltime".
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY changed)
    Q_PROPERTY(int minutes READ minutes WRITE setMinutes NOTIFY changed)
    Q_PROPERTY(QDateTime start READ start WRITE setStart NOTIFY changed)
    Q_PROPERTY(QDateTime end READ end WRITE setEnd NOTIFY changed)
    // Day numbers, Sunday 1 to Saturday 7.
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY changed)
    Q_PROPERTY(bool strict READ strict WRITE setStrict NOTIFY changed)
    // The applications' bundle identifiers, sorted.
    Q_PROPERTY(QStringList apps READ apps WRITE setApps NOTIFY changed)
    // The domains of the websites block's own sites, in order.
    Q_PROPERTY(QStringList sites READ sites WRITE setSites NOTIFY changed)
    // The whole target list as JSON (for a website picker that edits every website field).
    Q_PROPERTY(QVariantMap targets READ targetsJson WRITE setTargetsJson NOTIFY changed)

    Q_PROPERTY(QVariantList typeOptions READ typeOptions CONSTANT)
    Q_PROPERTY(int targetCount READ targetCount NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // False where this Mac's user may not change sessions now (an organisation's Mac, a child's Mac
    // without a parent unlock).
    Q_PROPERTY(bool mayWrite READ mayWrite NOTIFY changed)
    Q_PROPERTY(QString endsAtText READ endsAtText NOTIFY changed)
    Q_PROPERTY(QString targetSummary READ targetSummary NOTIFY changed)
    // The target row's summary line; null while nothing is chosen (the row shows "None selected").
    Q_PROPERTY(QVariant targetsDetail READ targetsDetail NOTIFY changed)
    Q_PROPERTY(QString footerHead READ footerHead NOTIFY changed)
    Q_PROPERTY(QString footerDetail READ footerDetail NOTIFY changed)
    // The schedule card's summary: the window's length and the days.
    Q_PROPERTY(QString scheduleSummary READ scheduleSummary NOTIFY changed)
    Q_PROPERTY(bool endsNextDay READ endsNextDay NOTIFY changed)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
    Q_PROPERTY(QString strictDetail READ strictDetail NOTIFY changed)
    // Up to four installed apps of the block: [{bundleId, name, icon}], icon a file URL or "".
    Q_PROPERTY(QVariantList trailingApps READ trailingApps NOTIFY changed)
    Q_PROPERTY(bool showLockedAlert READ showLockedAlert WRITE setShowLockedAlert NOTIFY changed)
    Q_PROPERTY(QString lockedAlertTitle READ lockedAlertTitle CONSTANT)
    Q_PROPERTY(QString lockedAlertMessage READ lockedAlertMessage CONSTANT)

public:
    static constexpr int defaultMinutes = 45;
    static constexpr int minimumMinutes = 5;

    explicit BlockEditorModel(QObject* parent = nullptr);
    explicit BlockEditorModel(const BlockEditorEnvironment& environment, QObject* parent = nullptr);

    // The composition root's environment, used by models the QML creates.
    static void setEnvironment(BlockEditorEnvironment environment);

    // Seeds the state: a new block of `kind` when `scheduleId` is empty or not stored, else the stored
    // session (whose own kind counts).
    Q_INVOKABLE void open(const QString& kind, const QString& scheduleId = QString());

    QString kind() const;
    BlockKind blockKind() const { return m_kind; }
    bool isEditing() const { return m_existing.has_value(); }
    bool isLocked() const { return m_existing && m_existing->isStrict; }
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString type() const { return scheduleTypeRawValue(m_type); }
    ScheduleType scheduleType() const { return m_type; }
    void setType(const QString& type);
    int minutes() const { return m_minutes; }
    void setMinutes(int minutes);
    QDateTime start() const { return m_start; }
    void setStart(const QDateTime& start);
    QDateTime end() const { return m_end; }
    void setEnd(const QDateTime& end);
    QVariantList days() const;
    void setDays(const QVariantList& days);
    QSet<Day> daySet() const { return m_days; }
    bool strict() const { return m_strict; }
    void setStrict(bool strict);
    QStringList apps() const;
    void setApps(const QStringList& apps);
    QStringList sites() const;
    void setSites(const QStringList& domains);
    QVariantMap targetsJson() const;
    void setTargetsJson(const QVariantMap& json);
    const BlockList& targetList() const { return m_targets; }
    void setTargetList(const BlockList& targets);

    static QVariantList typeOptions();
    // The installed apps among the chosen ones, or the websites; the summaries count every chosen app.
    int targetCount() const;
    bool canSave() const;
    bool mayWrite() const;
    QString endsAtText() const;
    QString targetSummary() const;
    QVariant targetsDetail() const;
    QString footerHead() const;
    QString footerDetail() const;
    QString scheduleSummary() const;
    bool endsNextDay() const;
    QString saveLabel() const;
    QString strictDetail() const;
    QVariantList trailingApps() const;
    bool showLockedAlert() const { return m_showLockedAlert; }
    void setShowLockedAlert(bool shown);
    static QString lockedAlertTitle() { return SessionEditPolicy::strictAlertTitle(); }
    static QString lockedAlertMessage() { return SessionEditPolicy::strictAlertMessage(); }

    // The session Save would store now.
    PCSchedule draftSchedule(ScheduleStore& store) const;
    // Builds the session and writes it through the writer. Accepted: `dismissRequested`, true. A strict
    // session stored under the id: the "Session Locked" alert. An edit that needs the application PIN:
    // the PIN is asked and, once entered, the same session is written. Other refusals: `refused`.
    Q_INVOKABLE bool save();
    // A new app picker card's model over this block's applications; its Save replaces them. Owned by
    // the QML that asks; null when the composition root installed no picker.
    Q_INVOKABLE QObject* makeAppPicker();

    // A domain typed into the website card as the block stores it ("" when it is none).
    Q_INVOKABLE static QString cleanDomain(const QString& text);

signals:
    void opened();
    void changed();
    void dismissRequested();
    // A refusal other than strictness ("fleet", "parentLocked", "pinRequired").
    void refused(const QString& refusal);

private:
    QTimeZone zone() const;
    QDateTime now() const;
    std::optional<QDateTime> instantAnchor() const;
    int rawTargetCount() const;
    QStringList websiteNames() const;
    bool isInstalled(const QString& bundleId) const;
    std::unique_ptr<ScheduleStore> makeStore() const;
    bool write(const PCSchedule& session);

    BlockEditorEnvironment m_env;
    BlockKind m_kind = BlockKind::apps;
    std::optional<PCSchedule> m_existing;
    QString m_name;
    ScheduleType m_type = ScheduleType::alltime;
    BlockList m_targets = BlockList::empty();
    int m_minutes = defaultMinutes;
    QDateTime m_start;
    QDateTime m_end;
    QSet<Day> m_days = Day::weekdays();
    bool m_strict = false;
    bool m_showLockedAlert = false;
};
