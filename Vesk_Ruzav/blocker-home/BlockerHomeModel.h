#pragma once

#include "block-editor/SessionEditPolicy.h"
#include "blocker-home/ActiveSessionsSource.h"
#include "blocker-home/BlockerRows.h"
#include "blocker-home/TimeLimitSetupModel.h"
#include "lock/PinGate.h"
#include "platform/NotificationCenter.h"

#include <QLocale>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AnalyticsManager;
class AppLimitStore;
class LimitWriter;
class ScheduleStore;

namespace platform {
class Clock;
class Timer;
} // namespace platform

// What the Blocker tab reads and writes through, gathered once by the composition root
// (BlockerHomeModel::setEnvironment) or built by a test.
struct BlockerHomeEnvironment {
    // The stores and readers the rows come from; outlives every model.
    const ActiveSessionsSource::Services* source = nullptr;
    // Drives the one-second and ten-second ticks.
    platform::Clock* clock = nullptr;
    // The block editor's edit policy: asked whether a new session may be created here (the cards' lock
    // and the guard before the editor opens); the editor's own save asks it again through its writer.
    SessionEditPolicy* policy = nullptr;
    std::function<std::unique_ptr<ScheduleStore>()> makeScheduleStore;
    // A new store over the stored limits; every save and removal goes through `writer`.
    std::function<std::unique_ptr<AppLimitStore>()> makeLimitStore;
    LimitWriter* writer = nullptr;
    AnalyticsManager* analytics = nullptr;
    // The accessibility permission as last known.
    std::function<bool()> hasPermission;
    // Asks the system whether the application is trusted for accessibility (never prompting), hands the
    // answer to the permission manager and returns it.
    std::function<bool()> checkPermission;
    // Opens the accessibility settings with the floating guide.
    std::function<void()> showAccessibilityGuide;
    // The language of the start times; the system's when none.
    std::function<QLocale()> locale;
    // The time-limit sheet's own seams.
    TimeLimitSetupEnvironment setup;
};

// The three pairs (total, active) of the section cards: App Blocking, Website Blocking, Time Limits.
struct SectionCount {
    int total = 0;
    int active = 0;
    bool operator==(const SectionCount&) const = default;
};
std::array<SectionCount, 3> sectionCounts(const ActiveSessionsSource& source, const QList<ActiveSession>& active,
                                          const QDateTime& now, const QTimeZone& zone, const EmergencyPassSkips& skips);

// What starts later: the user's sessions and the organisation's windows, by start (on equal starts the
// user's first).
QList<UpcomingSession> upcomingSessions(const ActiveSessionsSource& source, const QDateTime& now);

// The Blocker tab: the section cards with their counts, what blocks now and what starts next, and the
// ways out of it — the block editor for a new application or website block, the time-limit sheet for a
// new or an existing limit, the organisation's details, a session's detail (openSessionDetail, which
// the shell routes). Everything is computed from one ActiveSessionsSource snapshot against the clock,
// which ticks every second while the tab is shown; the limits are re-read every ten seconds, the whole
// snapshot when the tab appears, when the application becomes active and on
// "veskBlockingPolicyChanged".
//
// Opening an editor passes a guard: the edit policy first (an organisation's Mac, or a family child's
// Mac without a parent unlock, gets the organisation alert and nothing else), then the accessibility
// permission (missing: it is checked again and the guide opens). The writes themselves consult the
// policy again. GUI thread only.
class BlockerHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool hasPermission READ hasPermission NOTIFY changed)
    // Nothing is enforced because no account is signed in (a personal Mac): the tab says so, lists nothing
    // as active (the sessions in force are listed apart, under the notice) and offers the sign-in.
    Q_PROPERTY(bool showSignInNotice READ showSignInNotice NOTIFY changed)
    // Whether the policy refuses new sessions on this Mac (the cards show a lock).
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    // [{cardType, symbol, title, subtitle, footerKey, total, active}] for the three cards.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    // activeSessionRow maps, in the source's order.
    Q_PROPERTY(QVariantList activeRows READ activeRows NOTIFY changed)
    // While nothing is enforced: the user's sessions in force, which block nothing until it is (the
    // source's unenforced rows), as activeSessionRow maps; empty otherwise.
    Q_PROPERTY(QVariantList unenforcedRows READ unenforcedRows NOTIFY changed)
    // upcomingSessionRow maps, by start.
    Q_PROPERTY(QVariantList upcomingRows READ upcomingRows NOTIFY changed)
    // The first upcoming session's name and start text, for the "Next:" line ("" without one).
    Q_PROPERTY(QString nextName READ nextName NOTIFY changed)
    Q_PROPERTY(QString nextStart READ nextStart NOTIFY changed)
    // "apps" or "websites" while the block editor is open for a new block, else "".
    Q_PROPERTY(QString editorKind READ editorKind WRITE setEditorKind NOTIFY editorKindChanged)
    // The open time-limit sheet (new or existing limit), null while none is.
    Q_PROPERTY(TimeLimitSetupModel* limitSetup READ limitSetup NOTIFY limitSetupChanged)
    // The open organisation sheet, null while none is.
    Q_PROPERTY(OrgBlockDetailModel* orgDetail READ orgDetail NOTIFY orgDetailChanged)
    Q_PROPERTY(bool showOrgLimitAlert READ showOrgLimitAlert WRITE setShowOrgLimitAlert NOTIFY alertsChanged)
    // "Family protected" on a family child's Mac, else "Set by your organisation" (a key).
    Q_PROPERTY(QString orgAlertTitle READ orgAlertTitle NOTIFY alertsChanged)
    Q_PROPERTY(bool showStrictLimitAlert READ showStrictLimitAlert WRITE setShowStrictLimitAlert NOTIFY alertsChanged)
    // The PIN gate of the limit writer (edits of a limit ask for the PIN when one is set).
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

public:
    static constexpr std::chrono::seconds tickInterval{1};
    static constexpr std::chrono::seconds limitsInterval{10};

    explicit BlockerHomeModel(QObject* parent = nullptr);
    explicit BlockerHomeModel(BlockerHomeEnvironment environment, QObject* parent = nullptr);
    ~BlockerHomeModel() override;

    static void setEnvironment(BlockerHomeEnvironment environment);

    bool hasPermission() const;
    bool showSignInNotice() const { return m_signInNotice; }
    bool locked() const { return m_locked; }
    QVariantList sections() const { return m_sections; }
    QVariantList activeRows() const { return m_activeRows; }
    QVariantList unenforcedRows() const { return m_unenforcedRows; }
    QVariantList upcomingRows() const { return m_upcomingRows; }
    QString nextName() const { return m_nextName; }
    QString nextStart() const { return m_nextStart; }
    QString editorKind() const { return m_editorKind; }
    void setEditorKind(const QString& kind);
    TimeLimitSetupModel* limitSetup() const { return m_setup.get(); }
    OrgBlockDetailModel* orgDetail() const { return m_orgDetail.get(); }
    bool showOrgLimitAlert() const { return m_showOrgLimitAlert; }
    void setShowOrgLimitAlert(bool shown);
    QString orgAlertTitle() const;
    bool showStrictLimitAlert() const { return m_showStrictLimitAlert; }
    void setShowStrictLimitAlert(bool shown);
    PinGate* pinGate() const;

    const ActiveSessionsSource* source() const { return m_source.get(); }
    const std::array<SectionCount, 3>& counts() const { return m_counts; }

    // The tab came on screen: a full reload and the ticks; it went away: the ticks stop.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // The application came back to the front: a full reload while shown.
    Q_INVOKABLE void applicationBecameActive();
    // A section card: "apps", "websites" or "timelimit".
    Q_INVOKABLE void openCard(const QString& cardType);
    // A row of what blocks now, by id.
    Q_INVOKABLE void openActive(const QString& id);
    // A session's detail, or for an organisation row ("org…") its details sheet.
    Q_INVOKABLE void openSession(const QString& id);
    Q_INVOKABLE void closeLimitSetup();
    // The sign-in notice's "Sign In".
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void closeOrgDetail();

signals:
    void changed();
    void editorKindChanged();
    void limitSetupChanged();
    void orgDetailChanged();
    void alertsChanged();
    // The shell pushes the session detail route with this id.
    void openSessionDetail(const QString& id);
    // A write the policy refused for another reason than the role or strictness ("pinRequired",
    // "notFound").
    void refused(const QString& refusal);

private:
    void reload();
    void reloadLimits();
    void recompute();
    // The guard before every editor: the policy's decision for a new session (or the limit's edit), the
    // analytics event, then the permission.
    void openGuarded(const QString& cardType, const std::function<void()>& action);
    bool report(SessionEditPolicy::Refusal refusal);
    bool createAllowed() const;
    void openLimitSetup(std::optional<AppLimit> existing);
    bool saveLimit(const AppLimit& limit);
    void deleteLimit(const QString& id);

    BlockerHomeEnvironment m_env;
    std::unique_ptr<ActiveSessionsSource> m_source;
    std::unique_ptr<AppLimitStore> m_limitStore;
    platform::ObserverToken m_policyObserver;
    // The application coming to the front reloads as a policy change does.
    platform::ObserverToken m_activeObserver;
    std::unique_ptr<platform::Timer> m_tick;
    std::unique_ptr<platform::Timer> m_limitsTick;
    bool m_shown = false;

    std::array<SectionCount, 3> m_counts{};
    QVariantList m_sections;
    QVariantList m_activeRows;
    QVariantList m_unenforcedRows;
    QVariantList m_upcomingRows;
    QString m_nextName;
    QString m_nextStart;
    bool m_locked = false;
    bool m_permission = false;
    bool m_signInNotice = false;

    QString m_editorKind;
    std::unique_ptr<TimeLimitSetupModel> m_setup;
    std::unique_ptr<OrgBlockDetailModel> m_orgDetail;
    bool m_showOrgLimitAlert = false;
    bool m_showStrictLimitAlert = false;
};
